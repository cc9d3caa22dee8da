/*
 * Builds the audio configuration from a JSON asset and draws random music names from it. Parse
 * starts from a default object and overwrites only the fields the asset holds, reading through a
 * DataReader so that a bad value throws with the file and field named. The caller owns the result;
 * a throw part-way discards the unfinished object.
 */
#include "game/model/AudioConfig.h"

#include <utility>

#include "engine/core/Random.h"
#include "game/model/DataReader.h"

namespace {

void ReadName(const DataReader& r, const nlohmann::json& asset, const char* key,
              std::string& field) {
    // A missing key leaves the field untouched; a key that is present must hold a string, so a
    // JSON null fails.
    if (const nlohmann::json* v = DataReader::Optional(asset, key)) field = r.String(*v, key);
}

void ReadLength(const DataReader& r, const nlohmann::json& asset, const char* key,
                std::int64_t& field) {
    // The field's current value is the fallback, so a missing key keeps the default from the
    // class, such as 30 for shortVibration.
    const int ms = r.IntOr(asset, key, static_cast<int>(field));
    // Both defaults are positive, so a negative value can only have come from the asset and
    // at(key) is sure to find it.
    if (ms < 0) r.FailValue(key, asset.at(key), "is a negative length");
    field = ms;
}

}  // namespace

std::string AudioConfig::GetRandomMusic(engine::Rng& rng) const {
    // Returns early so that the draw never runs over an empty range and the index never reaches
    // into an empty vector.
    if (musicAudioClips.empty()) return {};
    return musicAudioClips[static_cast<size_t>(
        rng.Range(0, static_cast<int>(musicAudioClips.size())))];
}

std::unique_ptr<AudioConfig> AudioConfig::Parse(const nlohmann::json& asset,
                                                const std::string& file) {
    DataReader r(file);
    // Needed up front: Optional treats a non-object as having no members, so an array here would
    // otherwise pass as a configuration full of defaults.
    r.Object(asset, "");
    auto c = std::make_unique<AudioConfig>();
    // Pairs each JSON key with the address of its field. The pointers stay valid because c owns
    // the object for the whole parse. A new cue needs a line here as well as a member.
    const std::pair<const char*, std::string*> names[] = {
        {"buttonSound", &c->buttonSound},
        {"finishAudioClip", &c->finishAudioClip},
        {"obstacleHitAudioClip", &c->obstacleHitAudioClip},
        {"drivingAwayAudioClip", &c->drivingAwayAudioClip},
        {"finalCoinCollectClip", &c->finalCoinCollectClip},
        {"bounceSpawnAudioClip", &c->bounceSpawnAudioClip},
        {"bounceHideAudioClip", &c->bounceHideAudioClip},
        {"hornShort", &c->hornShort},
        {"hornLong", &c->hornLong},
        {"success", &c->success},
        {"percentage", &c->percentage},
        {"coin", &c->coin},
        {"blood", &c->blood},
        {"fail", &c->fail},
        {"storeEnter", &c->storeEnter},
        {"storeOut", &c->storeOut},
        {"skin", &c->skin},
        {"skinButton", &c->skinButton},
        {"randomResult", &c->randomResult},
    };
    for (const auto& [key, field] : names) ReadName(r, asset, key, *field);
    if (const nlohmann::json* list = DataReader::Optional(asset, "musicAudioClips")) {
        r.Array(*list, "musicAudioClips");
        // One entry that is not a string fails the whole asset; entries are not skipped.
        for (const nlohmann::json& name : *list) {
            c->musicAudioClips.push_back(r.String(name, "musicAudioClips"));
        }
    }
    ReadLength(r, asset, "shortVibration", c->shortVibration);
    ReadLength(r, asset, "longVibration", c->longVibration);
    return c;
}
