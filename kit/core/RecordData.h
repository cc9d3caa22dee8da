// RecordData: the player's progress record that is not a preference: gift-progress bar,
// sign-in counters, the store's random-unlock counters and the first-opening flag. Written to
// and read from JSON with the public fields and properties as keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

namespace Vantor {

class RecordData {
public:
    // Owned skins when every skin of the catalogue is owned.
    static constexpr std::size_t ALL_SKIN_COUNT = 27;

    std::int32_t RewardSliderValue = 0;  // gift-progress bar, percent 0..100 in steps of 10
    std::int32_t loginDayNum = 0;        // days on which the game was started
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;  // day of the month of the last counted start
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    bool firstLogin = false;  // the main page has been opened at least once
    // The fewest swipes the player has won each level with, by level database index.
    std::map<std::int32_t, std::int32_t> bestSwipes;
    // Keeps `swipes` for the level when it beats the best so far; the best after it.
    std::int32_t RecordSwipes(std::int32_t level, std::int32_t swipes);

    std::int32_t StoreCarBuyClickTime() const { return storeCarBuyClickTime; }
    void SetStoreCarBuyClickTime(std::int32_t v) { storeCarBuyClickTime = v; }
    std::int32_t StoreEnvironmentBuyClickTime() const { return storeEnvironmentBuyClickTime; }
    void SetStoreEnvironmentBuyClickTime(std::int32_t v) { storeEnvironmentBuyClickTime = v; }
    std::int32_t StorePeopleBuyClickTime() const { return storePeopleBuyClickTime; }
    void SetStorePeopleBuyClickTime(std::int32_t v) { storePeopleBuyClickTime = v; }
    std::int32_t StoreCarParticleBuyClickTime() const { return storeCarParticleBuyClickTime; }
    void SetStoreCarParticleBuyClickTime(std::int32_t v) { storeCarParticleBuyClickTime = v; }

    std::int32_t GETRewardTimes() const { return getRewardTimes; }
    // Stores the count and broadcasts GameEvent::On_REWARD_TIME_UPDATE on the event bus.
    void SetGETRewardTimes(std::int32_t value);

    // Whether every skin is owned, asked of the store (see OwnedSkinCount) and remembered; the
    // remembered value when no store is connected.
    bool AllSkinGet();
    void SetAllSkinGet(bool value) { allSkinGet = value; }

    // How many skins the player owns; set by the store model, which this record cannot include.
    static inline std::function<std::size_t()> OwnedSkinCount;

    friend void to_json(nlohmann::json& json, const RecordData& data);
    // Throws IOUtils::DataError naming the field and value that do not fit.
    friend void from_json(const nlohmann::json& json, RecordData& data);

private:
    bool CurrentAllSkinGet() const;

    std::int32_t storeCarBuyClickTime = 0;
    std::int32_t storeEnvironmentBuyClickTime = 0;
    std::int32_t storePeopleBuyClickTime = 0;
    std::int32_t storeCarParticleBuyClickTime = 0;
    std::int32_t getRewardTimes = 0;
    bool allSkinGet = false;
};

}  // namespace Vantor
