// GameWorld: the headless game scene on levels written in the test, with a fresh preference
// store and data folder per test and recording stand-ins for the ads, analytics and
// app-service handlers. Shared by the flow, play, screens, autoplay and scenario tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "game/model/LevelDatabase.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"
#include "support/StubHandlers.h"

class MovableController;

namespace game_testing {

// Ads handler that has every ad ready and records the requests.
class RecordingAds final : public testing_support::StubAds {
public:
    std::vector<std::string> interstitials;  // scene ids, in request order
    int rewardedRequests = 0;

    bool IsInterVideoReady() override { return true; }
    void ShowInterVideo(std::string_view sceneId, std::string_view) override {
        interstitials.emplace_back(sceneId);
    }
    bool IsRewardVideoReady() override { return true; }
    void ShowRewardVideo(std::string_view, std::string_view, Vantor::RewardCallback) override {
        ++rewardedRequests;
    }
};

// Analytics handler that records the level events (their level ids).
class RecordingAnalytics final : public testing_support::StubAnalytics {
public:
    std::vector<std::string> starts, wins;

    void OnLevelStart(std::string_view id, std::string_view) override { starts.emplace_back(id); }
    void OnLevelWin(std::string_view id, std::string_view) override { wins.emplace_back(id); }
};

// App services with remote integers set by the test and a count of exit requests.
class FakeApp final : public testing_support::StubApp {
public:
    std::map<std::string, int, std::less<>> remoteInts;
    int exitRequests = 0;

    void ExitGame() override { ++exitRequests; }
    std::int32_t GetInt(std::string_view key) override {
        const auto it = remoteInts.find(key);
        return it == remoteInts.end() ? 0 : it->second;
    }
};

class GameWorld : public testing_support::EngineFixture {
protected:
    GameWorld();
    ~GameWorld() override;

    // The shipped catalogues (car and obstacle kinds, palette) with these level records, each
    // {"size": [w, h], "movableObjects": [[kind, x, y, angle], ...], "obstacles": [...],
    // "wayPoints": [[x, y], ...]}.
    static std::shared_ptr<LevelDatabase> Database(const std::vector<nlohmann::json>& levels);
    // A level of `cars` cars of kind 0 standing upright in a row, and `obstacles` cones.
    static nlohmann::json RowLevel(int cars, int obstacles = 0, bool pedestrian = false);
    // A park of this size with one upright car of kind 0 on cell (0, 0) and nothing else.
    static nlohmann::json Park(int width, int height);

    // Builds the game scene on the database and runs its first frame.
    void Start(std::shared_ptr<const LevelDatabase> levels, std::optional<int> levelNumber = {});
    // Lets the opening bounce-in and the input delay run out.
    void Settle() { StepSeconds(1.5f); }

    // A car drives out of the level: it leaves the field and reports at the end of its route.
    void DriveOut(MovableController* car);
    // The world position a car record is placed at.
    static engine::Vec3 StartingPosition(const MovableObjectData& record, int levelHeight);

    int Errors() const { return engine::Log::Count(engine::LogType::Error) - errorsAtStart_; }
    // The error lines logged since the test began, and the first of them ("" when none).
    testing_support::ErrorCapture errorLog;
    std::string FirstError() const { return errorLog.lines.empty() ? "" : errorLog.lines.front(); }

    RecordingAds ads;
    RecordingAnalytics analytics;
    FakeApp app;
    std::shared_ptr<const LevelDatabase> db;

private:
    testing_support::ScratchDataDir dataDir_;
    int errorsAtStart_ = 0;
};

}  // namespace game_testing
