/*
 * Checks how the game's audio cues turn into clips, music and vibrations, and how their
 * configuration is read. Two tests use AudioConfig alone, without a game world. The others run
 * inside one, where a recorder collects what was sounded and the tests count it by the clip names
 * in the configuration. Switches and stored settings that should affect the launch are set before
 * the game starts, because music and the opening bounce-in begin with it. Cues with a time gap or
 * a delay are tested by stepping the game's time between calls.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "game/audio/GameAudioController.h"
#include "game/model/AudioConfig.h"
#include "game/model/ConfigManager.h"
#include "game/persistence/Key.h"
#include "game/persistence/PrefsSettings.h"
#include "game/play/LevelObjectsSpawner.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "support/AudioRecorder.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using Vantor::AudioManager;
using Vantor::VibrateManager;

// The game is not started during setup. Each test calls StartGame itself, so that it can first
// change a switch, a stored setting or the available clips.
class GameAudioTest : public game_testing::GameWorld {
protected:
    void StartGame() { Start(Database({RowLevel(2)})); }
    // Lets the opening bounce-in and everything it sounds run out, then forgets what sounded.
    void Quiet() {
        // Settling must come before clearing, because the opening sounds arrive while it runs and
        // would otherwise count towards the test.
        Settle();
        audio.played.clear();
        audio.vibrations.clear();
    }
    // Dereferences without a check, so the configuration must already be loaded.
    static const AudioConfig& Clips() { return *ConfigManager::AudioConfig(); }
    // Takes a member of AudioConfig instead of a clip name, so tests name the cue and keep working
    // when the configuration gives it another clip. Two cues sharing a clip would be counted
    // together.
    int Sounds(std::string AudioConfig::*clip) const { return audio.Sounds(Clips().*clip); }

    // Built after the game world base and before the test body, and destroyed before the base.
    testing_support::AudioRecorder audio;
};

TEST(AudioConfig, ReadsNamesListsAndLengthsAndRefusesBadOnes) {
    auto c = AudioConfig::Parse(nlohmann::json::parse(R"({"buttonSound": "Click",
        "musicAudioClips": ["A", "B"], "shortVibration": 25})"),
                                "AudioConfig.json");
    EXPECT_EQ(c->buttonSound, "Click");
    EXPECT_EQ(c->hornShort, "");  // missing: silent
    EXPECT_EQ(c->musicAudioClips, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(c->shortVibration, 25);
    // The JSON does not give this field, so it keeps its default.
    EXPECT_EQ(c->longVibration, 300);

    // Covers a number in place of a name, a name in place of a list, a list with one wrong
    // element, and a negative length. The second column is the field that the error must mention.
    const char* bad[][2] = {
        {R"({"coin": 3})", "coin"},
        {R"({"musicAudioClips": "MusicA"})", "musicAudioClips"},
        {R"({"musicAudioClips": ["MusicA", 2]})", "musicAudioClips"},
        {R"({"longVibration": -5})", "longVibration"},
    };
    for (const auto& [json, field] : bad) {
        try {
            AudioConfig::Parse(nlohmann::json::parse(json), "AudioConfig.json");
            // Reached only when Parse accepts the bad input. It records the failure without
            // stopping, so the remaining cases still run.
            ADD_FAILURE() << json;
        } catch (const std::exception& e) {
            const std::string m = e.what();
            // The message has to name both the file and the field, so that someone editing the
            // configuration can find the mistake.
            EXPECT_NE(m.find("AudioConfig.json"), std::string::npos) << m;
            EXPECT_NE(m.find(field), std::string::npos) << m;
        }
    }
}

TEST(AudioConfig, PicksEveryMusicAtRandomAndNoneFromAnEmptyList) {
    AudioConfig config;
    // A fixed seed makes the fifty draws the same on each run, so the check that both names turn
    // up does not pass or fail by chance.
    engine::Rng rng(7);
    EXPECT_EQ(config.GetRandomMusic(rng), "");
    config.musicAudioClips = {"MusicA", "MusicB"};
    std::set<std::string> picked;
    for (int i = 0; i < 50; ++i) picked.insert(config.GetRandomMusic(rng));
    EXPECT_EQ(picked, (std::set<std::string>{"MusicA", "MusicB"}));
}

TEST_F(GameAudioTest, TheShippedConfigurationNamesOnlySynthesisedClips) {
    const AudioConfig* c = ConfigManager::AudioConfig();
    ASSERT_NE(c, nullptr);
    const std::set<std::string> known = {
        "Click",    "BounceIn", "BounceOut",  "CarHit",       "HornShort", "HornLong", "DriveAway",
        "Barrier",  "Coin",     "Success",    "Percentage",   "Blood",     "Fail",     "StoreEnter",
        "StoreOut", "Skin",     "SkinButton", "RandomResult", "MusicA",    "MusicB"};
    // The fields are listed by hand. A clip field added to AudioConfig is not checked until it is
    // added here too.
    for (const std::string* name :
         {&c->buttonSound, &c->finishAudioClip, &c->obstacleHitAudioClip, &c->drivingAwayAudioClip,
          &c->finalCoinCollectClip, &c->bounceSpawnAudioClip, &c->bounceHideAudioClip,
          &c->hornShort, &c->hornLong, &c->success, &c->percentage, &c->coin, &c->blood, &c->fail,
          &c->storeEnter, &c->storeOut, &c->skin, &c->skinButton, &c->randomResult}) {
        EXPECT_TRUE(known.count(*name)) << *name;
    }
    EXPECT_EQ(c->musicAudioClips, (std::vector<std::string>{"MusicA", "MusicB"}));
    EXPECT_GT(c->shortVibration, 0);
    EXPECT_GT(c->longVibration, c->shortVibration);
}

TEST_F(GameAudioTest, TheGameSceneStartsOneOfTheMusicsAtTheBackgroundVolume) {
    StartGame();
    ASSERT_NE(GameAudioController::Instance(), nullptr);
    // Stops the test unless there is exactly one player, since the next line takes the first
    // element.
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);
    const auto& player = AudioManager::ActiveMusic()[0];
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->Loop());
    // The music is drawn at random, so either name is right.
    EXPECT_TRUE(player->ClipName() == "MusicA" || player->ClipName() == "MusicB")
        << player->ClipName();
    EXPECT_FLOAT_EQ(player->Volume(), ConfigManager::GameConfig()->bgmVolumePercentage);
    // The kit's players stand on the audio manager's own object.
    EXPECT_EQ(player->GetGameObject(), AudioManager::Instance()->GetGameObject());
    EXPECT_GE(AudioManager::AudioSources().size(), 4u);
}

TEST_F(GameAudioTest, WithMusicOffTheMusicJustStartedIsSilencedAtOnce) {
    AudioManager::SetIsMusicEnabled(false);
    StartGame();
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    // Bounce-in sounds may still be playing. The loop flag tells music apart from them, so only a
    // looping player that is still playing is an error.
    for (const auto& p : AudioManager::AudioSources()) EXPECT_FALSE(p->IsPlaying() && p->Loop());
    // The chosen clip is remembered although it was silenced, which gives the switch below
    // something to play.
    ASSERT_NE(AudioManager::CurMusicClip(), nullptr);
    // Switched on later, it plays at factor 1, not at the background volume.
    AudioManager::SetIsMusicEnabled(true);
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);
    EXPECT_FLOAT_EQ(AudioManager::ActiveMusic()[0]->Volume(), 1.0f);
}

TEST_F(GameAudioTest, WithSoundOffNoMusicStartsAtLaunch) {
    // This is the sound switch, not the music switch of the previous test. There the music was
    // started and then silenced; here it must not start at all, so the recorder's count is checked
    // as well as the active list.
    AudioManager::SetIsAudioEnabled(false);
    StartGame();
    Settle();
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_EQ(audio.Music(), 0);
    EXPECT_TRUE(audio.played.empty());  // not the bounce-in either
}

TEST_F(GameAudioTest, GatedCuesAcceptOneCuePerSeventyMilliseconds) {
    StartGame();
    Quiet();
    // Each case brings its own way of counting, because vibrations are recorded as a list of
    // lengths and sounds by clip name.
    struct Case {
        const char* name;
        std::function<void()> cue;
        std::function<int()> heard;
    };
    const Case cases[] = {
        {"short vibration", [] { GameAudioController::VibrateShort(); },
         [&] { return static_cast<int>(audio.vibrations.size()); }},
        {"bounce-in", [] { GameAudioController::PlayBounceSpawn(1.0f); },
         [&] { return Sounds(&AudioConfig::bounceSpawnAudioClip); }},
        {"bounce-out", [] { GameAudioController::PlayBounceHide(1.0f); },
         [&] { return Sounds(&AudioConfig::bounceHideAudioClip); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Longer than the gap, so a cue accepted earlier cannot block the first one here.
        StepSeconds(0.2f);
        // Results are compared with this count, so only the cues fired below matter.
        const int before = c.heard();
        c.cue();
        c.cue();  // two collisions in one step
        EXPECT_EQ(c.heard(), before + 1);
        StepSeconds(0.05f);
        c.cue();  // 0.05 s later: still inside the gap
        EXPECT_EQ(c.heard(), before + 1);
        StepSeconds(0.05f);
        // Also shows that a refused cue does not restart the gap. If the one at 0.05 s had done
        // so, this one would come only 0.05 s later and be refused.
        c.cue();  // 0.1 s after the first: accepted
        EXPECT_EQ(c.heard(), before + 2);
    }
    // Four short vibrations were asked for and two accepted, each with the configured length. The
    // sound cases added none.
    EXPECT_EQ(audio.vibrations,
              (std::vector<std::int64_t>{Clips().shortVibration, Clips().shortVibration}));
}

TEST_F(GameAudioTest, TheVibrationGapIsTakenEvenWithVibrationOff) {
    StartGame();
    Quiet();
    VibrateManager::SetIsVibrateEnabled(false);
    // Silent because of the switch, yet it uses up the time slot. The next call comes at the same
    // moment with vibration back on and is refused by the gap alone.
    GameAudioController::VibrateShort();
    VibrateManager::SetIsVibrateEnabled(true);
    GameAudioController::VibrateShort();
    EXPECT_TRUE(audio.vibrations.empty());
    StepSeconds(0.1f);
    GameAudioController::VibrateShort();
    EXPECT_EQ(audio.vibrations.size(), 1u);
}

TEST_F(GameAudioTest, BounceInStaysSilentWhileTheTemplateCoreVolumeIsZero) {
    Brenvale::PrefsSettings::SetFloat(Brenvale::Key::Volume, 0.0f);
    StartGame();
    Settle();  // the opening bounce-in of every car
    // The sound switch is still on, so the silence comes from the stored volume and not from the
    // switch.
    EXPECT_TRUE(AudioManager::IsAudioEnabled());
    EXPECT_EQ(Sounds(&AudioConfig::bounceSpawnAudioClip), 0);
    // Called again after the opening has settled, so that the time gap cannot be the reason for
    // the silence.
    GameAudioController::PlayBounceSpawn(1.0f);
    EXPECT_EQ(Sounds(&AudioConfig::bounceSpawnAudioClip), 0);
    GameAudioController::PlayBounceHide(1.0f);  // the bounce-out has no such gate
    EXPECT_EQ(Sounds(&AudioConfig::bounceHideAudioClip), 1);
}

TEST_F(GameAudioTest, TheOpeningBounceInSoundsWithRisingPitch) {
    Start(Database({RowLevel(4)}));
    Settle();
    const auto bounces = audio.SoundsOf(Clips().bounceSpawnAudioClip);
    // Only one sound is required, because cars that bounce in within the time gap can share one.
    // The check also protects the call to front below.
    ASSERT_GE(bounces.size(), 1u);
    EXPECT_FLOAT_EQ(bounces.front().pitch, 0.75f);
    // Each pitch must be strictly higher than the one before, starting at 0.75 and staying below
    // 1.25.
    for (size_t i = 1; i < bounces.size(); ++i) EXPECT_GT(bounces[i].pitch, bounces[i - 1].pitch);
    for (const auto& b : bounces) EXPECT_LT(b.pitch, 1.25f);
}

TEST_F(GameAudioTest, TheHornStrikesNowAndHonksATenthOfASecondLater) {
    StartGame();
    Quiet();
    GameAudioController::PlayHornShortAudio();
    EXPECT_EQ(Sounds(&AudioConfig::obstacleHitAudioClip), 1);
    EXPECT_EQ(Sounds(&AudioConfig::hornShort), 0);
    // The hit sounds at once and the horn 0.1 s later. The two steps look at 0.05 s, before it is
    // due, and at 0.15 s, after it.
    StepSeconds(0.05f);
    EXPECT_EQ(Sounds(&AudioConfig::hornShort), 0);
    StepSeconds(0.1f);
    ASSERT_EQ(Sounds(&AudioConfig::hornShort), 1);
    EXPECT_FLOAT_EQ(audio.SoundsOf(Clips().hornShort)[0].volume, 1.0f);
}

TEST_F(GameAudioTest, CuesPlayTheirClipsAtTheirVolumes) {
    StartGame();
    Quiet();
    GameAudioController::PlayFinishAudio();
    GameAudioController::PlayButtonAudio();
    // Both cues were fired at the same moment and both must sound, each at its own volume: the
    // finish at the configured pass volume, the button at full.
    ASSERT_EQ(Sounds(&AudioConfig::finishAudioClip), 1);
    EXPECT_FLOAT_EQ(audio.SoundsOf(Clips().finishAudioClip)[0].volume,
                    ConfigManager::GameConfig()->passVolumePercentage);
    ASSERT_EQ(Sounds(&AudioConfig::buttonSound), 1);
    EXPECT_FLOAT_EQ(audio.SoundsOf(Clips().buttonSound)[0].volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.SoundsOf(Clips().buttonSound)[0].pitch, 1.0f);
}

TEST_F(GameAudioTest, TheLevelFinishVibrationFollowsTheSwitch) {
    StartGame();
    Quiet();
    GameAudioController::VibrateLevelFinish();
    GameAudioController::VibrateLevelFinish();  // not gated
    VibrateManager::SetIsVibrateEnabled(false);
    GameAudioController::VibrateLevelFinish();
    // Two calls at the same moment both count, unlike the short vibration, and the third is
    // dropped because of the switch. That leaves exactly two long ones.
    EXPECT_EQ(audio.vibrations,
              (std::vector<std::int64_t>{Clips().longVibration, Clips().longVibration}));
}

TEST_F(GameAudioTest, WinningALevelVibratesLong) {
    StartGame();
    Quiet();
    DriveOut(LevelObjectsSpawner::GetCar(0));
    // The index is the same on purpose: once the first car has left, index 0 refers to the next
    // one.
    DriveOut(LevelObjectsSpawner::GetCar(0));
    Step(2);
    // Counts only the long length, so short vibrations made while the cars drive do not disturb
    // the result.
    EXPECT_EQ(std::count(audio.vibrations.begin(), audio.vibrations.end(), Clips().longVibration),
              1);
}

TEST_F(GameAudioTest, MissingClipsAreReportedAndNothingFails) {
    engine::AudioClips::Clear();  // before the clips are made
    // Created before the game starts, because the warning about the missing music is logged during
    // the launch.
    testing_support::LogCapture log(engine::LogType::Warning);
    StartGame();
    GameAudioController::PlayButtonAudio();
    EXPECT_EQ(log.Count("Music is null."), 1);
    // At least one and not an exact number, since sounds other than the button's can also find
    // their clip missing. The missing clips must produce warnings, not errors.
    EXPECT_GE(log.Count("[AudioManager]: Audio clip is null"), 1);
    EXPECT_EQ(Errors(), 0);
}

}  // namespace
