/*
 * Converts the player's record to and from JSON and holds the setters and queries that do more
 * than copy a field. Reading goes through ReadInt and ReadBool, which check a member and then hand
 * it to a setter. Fields are assigned one by one, so when one is refused, those read before it
 * already hold their new values. The skin flag follows the store's count through
 * CurrentAllSkinGet, both when asked for and when written.
 */
#include "kit/core/RecordData.h"

#include <fmt/format.h>

#include <charconv>

#include "engine/core/JsonRead.h"
#include "kit/core/GameEvent.h"
#include "kit/core/IOUtils.h"
#include "kit/core/Messenger.h"

namespace Vantor {
namespace {

// Every member the record writes must be there with its type: a missing or renamed member is
// damage to be reported (and the previous generation used), not a reason to reset it.
void ReadInt(const nlohmann::json& json, const char* name,
             const std::function<void(std::int32_t)>& set) {
    const auto it = json.find(name);
    if (it == json.end()) throw IOUtils::DataError(fmt::format("field \"{}\" is missing", name));
    // The range is tested on the 64-bit value before narrowing, so 2147483648 is refused instead
    // of wrapping to a negative number. A number such as 3.0 is refused too, as the JSON library
    // holds it as floating point.
    if (!it->is_number_integer() || it->get<std::int64_t>() < INT32_MIN ||
        it->get<std::int64_t>() > INT32_MAX) {
        throw IOUtils::DataError(
            fmt::format("field \"{}\" = {} is not a 32-bit integer", name, engine::json::Brief(*it)));
    }
    set(it->get<std::int32_t>());
}

void ReadBool(const nlohmann::json& json, const char* name, const std::function<void(bool)>& set) {
    const auto it = json.find(name);
    if (it == json.end()) throw IOUtils::DataError(fmt::format("field \"{}\" is missing", name));
    if (!it->is_boolean()) {
        throw IOUtils::DataError(
            fmt::format("field \"{}\" = {} is not true or false", name, engine::json::Brief(*it)));
    }
    set(it->get<bool>());
}

}  // namespace

std::int32_t RecordData::RecordSwipes(std::int32_t level, std::int32_t swipes) {
    // emplace inserts only when the level has no entry, so a first result is stored as it is. With
    // 12 stored, 9 replaces it and is returned, while 15 leaves it and 12 is returned.
    auto [it, fresh] = bestSwipes.emplace(level, swipes);
    if (!fresh && swipes < it->second) it->second = swipes;
    return it->second;
}

void RecordData::SetGETRewardTimes(std::int32_t value) {
    // Stored before the broadcast, so a listener that reads GETRewardTimes gets the new count. The
    // broadcast also goes out when the value is unchanged.
    getRewardTimes = value;
    Messenger::Broadcast<>(GameEvent::On_REWARD_TIME_UPDATE);
}

bool RecordData::CurrentAllSkinGet() const {
    // Calling an empty std::function throws, so without a store the remembered flag answers. With
    // one, 27 owned skins give true and 26 give false.
    return OwnedSkinCount ? OwnedSkinCount() == ALL_SKIN_COUNT : allSkinGet;
}

bool RecordData::AllSkinGet() {
    allSkinGet = CurrentAllSkinGet();
    return allSkinGet;
}

// The record is const here, so the skin flag is computed through CurrentAllSkinGet and written
// without being remembered in the object.
void to_json(nlohmann::json& json, const RecordData& d) {
    json = nlohmann::json{
        {"RewardSliderValue", d.RewardSliderValue},
        {"loginDayNum", d.loginDayNum},
        {"year", d.year},
        {"month", d.month},
        {"day", d.day},
        {"hour", d.hour},
        {"minute", d.minute},
        {"firstLogin", d.firstLogin},
        {"StoreCarBuyClickTime", d.StoreCarBuyClickTime()},
        {"StoreEnvironmentBuyClickTime", d.StoreEnvironmentBuyClickTime()},
        {"StorePeopleBuyClickTime", d.StorePeopleBuyClickTime()},
        {"StoreCarParticleBuyClickTime", d.StoreCarParticleBuyClickTime()},
        {"GETRewardTimes", d.GETRewardTimes()},
        {"AllSkinGet", d.CurrentAllSkinGet()},
    };
    // Starts as an object so that an empty map is written as {} and not as null, which from_json
    // would refuse.
    nlohmann::json best = nlohmann::json::object();
    // JSON keys are text: level 7 won in 12 swipes is written as "7": 12.
    for (const auto& [level, swipes] : d.bestSwipes) best[std::to_string(level)] = swipes;
    json["bestSwipes"] = std::move(best);
}

void from_json(const nlohmann::json& json, RecordData& d) {
    if (!json.is_object()) {
        throw IOUtils::DataError(fmt::format("the record is {}, not an object", json.type_name()));
    }
    ReadInt(json, "RewardSliderValue", [&](std::int32_t v) { d.RewardSliderValue = v; });
    ReadInt(json, "loginDayNum", [&](std::int32_t v) { d.loginDayNum = v; });
    ReadInt(json, "year", [&](std::int32_t v) { d.year = v; });
    ReadInt(json, "month", [&](std::int32_t v) { d.month = v; });
    ReadInt(json, "day", [&](std::int32_t v) { d.day = v; });
    ReadInt(json, "hour", [&](std::int32_t v) { d.hour = v; });
    ReadInt(json, "minute", [&](std::int32_t v) { d.minute = v; });
    ReadBool(json, "firstLogin", [&](bool v) { d.firstLogin = v; });
    ReadInt(json, "StoreCarBuyClickTime", [&](std::int32_t v) { d.SetStoreCarBuyClickTime(v); });
    ReadInt(json, "StoreEnvironmentBuyClickTime",
            [&](std::int32_t v) { d.SetStoreEnvironmentBuyClickTime(v); });
    ReadInt(json, "StorePeopleBuyClickTime",
            [&](std::int32_t v) { d.SetStorePeopleBuyClickTime(v); });
    ReadInt(json, "StoreCarParticleBuyClickTime",
            [&](std::int32_t v) { d.SetStoreCarParticleBuyClickTime(v); });
    // This value counts only until a connected store is asked, as AllSkinGet then overwrites it.
    ReadBool(json, "AllSkinGet", [&](bool v) { d.SetAllSkinGet(v); });
    // Last, through the property: readers hear the count once it is in place.
    ReadInt(json, "GETRewardTimes", [&](std::int32_t v) { d.SetGETRewardTimes(v); });
    // Unlike the members above, this one may be absent; the map in d then stays as it was.
    if (const auto it = json.find("bestSwipes"); it != json.end()) {
        if (!it->is_object()) {
            throw IOUtils::DataError(
                fmt::format("field \"bestSwipes\" is {}, not an object", it->type_name()));
        }
        // Drops the levels d held before, so the result does not mix two records.
        d.bestSwipes.clear();
        for (const auto& [key, value] : it->items()) {
            std::int32_t level = -1;
            const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), level);
            // The whole key must be a number: "7" passes, "7a" stops short of the end, "x" sets
            // ec, and "-1" parses but is negative. Zero is accepted for both level and swipes.
            if (ec != std::errc{} || end != key.data() + key.size() || level < 0 ||
                !value.is_number_integer() || value.get<std::int64_t>() < 0 ||
                value.get<std::int64_t>() > INT32_MAX) {
                throw IOUtils::DataError(fmt::format(
                    "field \"bestSwipes\": level \"{}\" with {} swipes is not a level and a count",
                    key, value.is_primitive() ? value.dump() : std::string(value.type_name())));
            }
            d.bestSwipes[level] = value.get<std::int32_t>();
        }
    }
}

}  // namespace Vantor
