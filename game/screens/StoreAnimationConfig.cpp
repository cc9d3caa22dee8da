/*
 * Turns the store's animation asset into typed lists of stages. Load reads twelve lists through
 * ReadList, which takes the shared timing from Read and the end values from a converter for the
 * list's type. Helpers report bad data by throwing, and Load turns this into a logged nullptr.
 */
#include "game/screens/StoreAnimationConfig.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"

namespace {

using nlohmann::json;

// The position in the table is the enum value, so "QuadOut" gives 2. The names must keep the
// enum's order and number at least TYPE_COUNT, or the loop returns wrong eases or reads past the
// end. Matching is case-sensitive.
Vantor::Ease::Type EaseNamed(const std::string& name) {
    static const char* const names[] = {
        "Linear",       "QuadIn",  "QuadOut",  "QuadOutIn",  "CubicIn",   "CubicOut",
        "CubicInOut",   "QuartIn", "QuartOut", "QuartInOut", "QuintIn",   "QuintOut",
        "QuintInOut",   "SineIn",  "SineOut",  "SineInOut",  "CircIn",    "CircOut",
        "CircInOut",    "ExpoIn",  "ExpoOut",  "ExpoInOut",  "ElasticIn", "ElasticOut",
        "ElasticInOut", "BackIn",  "BackOut",  "BackInOut",  "BounceIn",  "BounceOut",
        "BounceInOut"};
    for (int i = 0; i < Vantor::Ease::TYPE_COUNT; ++i) {
        if (name == names[i]) return static_cast<Vantor::Ease::Type>(i);
    }
    throw std::runtime_error("unknown ease \"" + name + "\"");
}

// Absent timing fields fall back to zero and a linear ease; a present field of the wrong type
// throws.
void Read(const json& j, AnimationStage& s) {
    s.delay = j.value("delay", 0.0f);
    s.duration = j.value("duration", 0.0f);
    s.ease = EaseNamed(j.value("ease", std::string("Linear")));
    if (s.delay < 0 || s.duration < 0) throw std::runtime_error("negative delay or duration");
}

float Fade(const json& j) {
    return j.get<float>();
}
engine::Vec2 Vec2Of(const json& j) {
    return {j.at(0).get<float>(), j.at(1).get<float>()};
}
// A single number is a uniform scale: 1.5 stands for 1.5 on all three axes. An array needs at
// least three numbers, or at() throws.
engine::Vec3 Vec3Of(const json& j) {
    if (j.is_number()) return engine::Vec3(j.get<float>());
    return {j.at(0).get<float>(), j.at(1).get<float>(), j.at(2).get<float>()};
}
engine::Color ColorOf(const json& j) {
    const auto c = engine::Color::FromHex(j.get<std::string>());
    if (!c) throw std::runtime_error("bad colour " + j.dump());
    return *c;
}

// A missing key is allowed and leaves the list empty, with a duration of 0. Within a stage,
// however, minValue and maxValue are required.
template <typename Stage, typename F>
void ReadList(const json& asset, const char* key, std::vector<Stage>& out, F value) {
    out.clear();
    if (!asset.contains(key)) return;
    for (const json& j : asset.at(key)) {
        Stage s;
        Read(j, s);
        s.minValue = value(j.at("minValue"));
        s.maxValue = value(j.at("maxValue"));
        out.push_back(s);
    }
}

}  // namespace

// Stages in a list add up, while the lists are compared: stages of 0.1 + 0.3 and 0 + 0.2 make 0.6,
// which wins if the other five are shorter. Call it again after changing a closing list.
void StoreAnimationConfig::UpdateBackDuration() {
    backDuration =
        std::max({GetListDuration(circleScaleBack), GetListDuration(circleColorBack),
                  GetListDuration(panelPositionBack), GetListDuration(panelFadeBack),
                  GetListDuration(previewPositionBack), GetListDuration(previewFadeBack)});
}

std::shared_ptr<StoreAnimationConfig> StoreAnimationConfig::Load(const std::string& path) {
    const json* asset = engine::Resources::LoadJson(path);
    if (!asset) {
        engine::Log::Error(
            "StoreAnimationConfig: no asset \"{}\"; the store opens without "
            "its animations",
            path);
        return nullptr;
    }
    auto config = std::make_shared<StoreAnimationConfig>();
    // One bad stage rejects the whole asset; the partly filled config is dropped, so callers get a
    // complete one or nullptr.
    try {
        ReadList(*asset, "circleScale", config->circleScale, Vec3Of);
        ReadList(*asset, "circleScaleBack", config->circleScaleBack, Vec3Of);
        ReadList(*asset, "circleColor", config->circleColor, ColorOf);
        ReadList(*asset, "circleColorBack", config->circleColorBack, ColorOf);
        ReadList(*asset, "panelPosition", config->panelPosition, Vec2Of);
        ReadList(*asset, "panelPositionBack", config->panelPositionBack, Vec2Of);
        ReadList(*asset, "panelFade", config->panelFade, Fade);
        ReadList(*asset, "panelFadeBack", config->panelFadeBack, Fade);
        ReadList(*asset, "previewPosition", config->previewPosition, Vec2Of);
        ReadList(*asset, "previewPositionBack", config->previewPositionBack, Vec2Of);
        ReadList(*asset, "previewFade", config->previewFade, Fade);
        ReadList(*asset, "previewFadeBack", config->previewFadeBack, Fade);
    } catch (const std::exception& e) {
        engine::Log::Error(
            "StoreAnimationConfig: \"{}\" is bad ({}); the store opens without "
            "its animations",
            path, e.what());
        return nullptr;
    }
    // Needs the closing lists filled, so it comes after the last read.
    config->UpdateBackDuration();
    return config;
}
