/*
 * Reads the movement settings and the list of collision tilt stages from a JSON asset. Load finds
 * the asset and hands it to Parse, and both throw on bad data; TryLoad wraps Load for callers that
 * prefer a null pointer and a log entry. The stages keep their order in the asset.
 */
#include "game/model/GameConfigurations.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "game/model/DataReader.h"
#include "game/model/LevelDataError.h"

std::unique_ptr<GameConfigurations> GameConfigurations::Parse(const nlohmann::json& asset,
                                                              const std::string& file) {
    DataReader r(file);
    r.Object(asset, "");
    auto c = std::make_unique<GameConfigurations>();
    // Speed and acceleration may be missing and then become 0, unlike collisionData below, which
    // must be present.
    c->maxSpeed = r.FloatOr(asset, "maxSpeed", 0.0f);
    c->acceleration = r.FloatOr(asset, "acceleration", 0.0f);
    // An empty array is accepted and gives no stages.
    const auto& stages = r.Array(r.Field(asset, "collisionData"), "collisionData");
    for (size_t i = 0; i < stages.size(); ++i) {
        // The nested reader puts the stage's index into its messages, so a fault in the third
        // stage is reported under collisionData[2].
        DataReader sr = r.Sub(fmt::format("collisionData[{}]", i));
        const auto& s = sr.Object(stages[i], "");
        ::CollisionData stage;
        stage.easeFunction = sr.Ease(sr.Field(s, "easeFunction"), "easeFunction");
        stage.duration = sr.Float(sr.Field(s, "duration"), "duration");
        // Zero is refused as well as negative lengths, so every stored stage has a positive
        // duration.
        if (stage.duration <= 0) sr.FailValue("duration", s["duration"], "must be above 0");
        stage.offset = sr.Float(sr.Field(s, "offset"), "offset");
        c->collisionData.push_back(stage);
    }
    return c;
}

std::unique_ptr<GameConfigurations> GameConfigurations::Load(std::string_view path) {
    const auto* asset = engine::Resources::LoadJson(path);
    // Resolved before the null test because the error message needs the file name too.
    const std::string file = engine::Resources::JsonFile(path).string();
    if (asset == nullptr)
        throw LevelDataError(file + ": game configurations are missing or not valid JSON");
    return Parse(*asset, file);
}

std::unique_ptr<GameConfigurations> GameConfigurations::TryLoad(std::string_view path) {
    try {
        // One bad stage makes the whole load fail; no partly read configuration is returned.
        return Load(path);
    } catch (const std::exception& e) {
        engine::Log::Error("GameConfigurations: {}", e.what());
        return nullptr;
    }
}
