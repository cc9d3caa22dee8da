/*
 * Checks the state AudioManager keeps for its players, without listening to any output. The tests
 * call its static functions, then read back the player list, the lists of active sounds and music,
 * and the remembered music clip and factor. Players are taken from a shared list that grows when
 * all are busy, and music and sounds both draw on it. The volume and the two switches are
 * preferences and can be set before Init, as some tests do. Because this state is global, the
 * fixture resets it around each test.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/core/GameObject.h"
#include "kit/audio/AudioManager.h"
#include "kit/core/GameSettingsPrefs.h"
#include "support/LogCapture.h"

namespace {

using Vantor::AudioManager;
using AudioManagerTest = audio_test::AudioFixture;

TEST_F(AudioManagerTest, StartsWithFourIdleSoundPlayersOnItsOwnObject) {
    AudioManager::Init();
    // A second call must leave the player list alone; otherwise there would be eight players
    // below.
    AudioManager::Init();  // once only
    const auto& players = AudioManager::AudioSources();
    ASSERT_EQ(players.size(), 4u);
    for (const auto& p : players) {
        EXPECT_FALSE(p->IsPlaying());
        EXPECT_FALSE(p->Loop());
        EXPECT_EQ(p->Clip(), nullptr);
        EXPECT_FLOAT_EQ(p->Pitch(), 1.0f);
        EXPECT_EQ(p->GetGameObject(), AudioManager::Instance()->GetGameObject());
    }
    EXPECT_EQ(AudioManager::Instance()->GetGameObject()->Name(), "AudioManager");
}

TEST_F(AudioManagerTest, ASoundTakesTheFirstIdlePlayerWithVolumeAndPitch) {
    Vantor::GameSettingsPrefs::SetFloat(AudioManager::VOLUME_KEY, 0.5f);
    AudioManager::Init();
    engine::AudioSource* first = AudioManager::PlaySound(click, 0.8f, 1.25f);
    ASSERT_NE(first, nullptr);
    // Players are tried in list order, so with all of them idle the first one is taken.
    EXPECT_EQ(first, AudioManager::AudioSources()[0].Get());
    EXPECT_TRUE(first->IsPlaying());
    EXPECT_FALSE(first->Loop());
    EXPECT_EQ(first->Clip(), click);
    EXPECT_EQ(first->ClipName(), "Click");
    EXPECT_FLOAT_EQ(first->Volume(), 0.4f);
    EXPECT_FLOAT_EQ(first->Pitch(), 1.25f);

    // No frame has been stepped since the first click, so that player is still busy and the second
    // one is taken.
    engine::AudioSource* second = AudioManager::PlaySound(click);
    EXPECT_EQ(second, AudioManager::AudioSources()[1].Get());
    first->Stop();
    // The stopped first player is idle again and comes first.
    EXPECT_EQ(AudioManager::PlaySound(click), first);
    // Three sounds were started on two players. The reused first player must appear once in the
    // active list, not twice.
    EXPECT_EQ(AudioManager::ActiveSounds().size(), 2u);  // no duplicates
}

TEST_F(AudioManagerTest, FiveSoundsAtOnceMakeAFifthPlayerThatIsKept) {
    AudioManager::Init();
    // The four players made by Init are used up by the fourth sound, and the fifth sound adds a
    // new one.
    for (int i = 0; i < 5; ++i) ASSERT_NE(AudioManager::PlaySound(click), nullptr);
    EXPECT_EQ(AudioManager::AudioSources().size(), 5u);
    EXPECT_EQ(Playing(), 5);
    for (const auto& p : AudioManager::AudioSources()) p->Stop();
    // A few frames with every player idle show that the extra one is not removed later.
    Step(3);
    EXPECT_EQ(AudioManager::AudioSources().size(), 5u);
    // With five idle players, the next sound reuses one and the list does not grow.
    AudioManager::PlaySound(click);
    EXPECT_EQ(AudioManager::AudioSources().size(), 5u);
}

TEST_F(AudioManagerTest, WithSoundOffNoSoundPlaysAndNoPlayerIsTaken) {
    AudioManager::Init();
    AudioManager::SetIsAudioEnabled(false);
    EXPECT_EQ(AudioManager::PlaySound(click), nullptr);
    // With sound off even a missing clip takes no player, unlike with sound on, where one is
    // returned.
    EXPECT_EQ(AudioManager::PlaySound(nullptr), nullptr);
    EXPECT_EQ(Playing(), 0);
    EXPECT_EQ(AudioManager::AudioSources().size(), 4u);
    EXPECT_TRUE(AudioManager::ActiveSounds().empty());
}

TEST_F(AudioManagerTest, SwitchingSoundOffLetsPlayingSoundsGoOn) {
    AudioManager::Init();
    engine::AudioSource* playing = AudioManager::PlaySound(click);
    // The switch is consulted when a sound starts; turning it off does not stop what is already
    // playing.
    AudioManager::SetIsAudioEnabled(false);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(AudioManager::IsAudioEnabled());
}

TEST_F(AudioManagerTest, MusicLoopsAtVolumeTimesFactorAndIsRemembered) {
    Vantor::GameSettingsPrefs::SetFloat(AudioManager::VOLUME_KEY, 0.5f);
    AudioManager::Init();
    AudioManager::PlayMusic(music, 0.8f);
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);
    // A reference into the active list. ReleaseMusic empties that list, so player must not be used
    // after the call.
    const auto& player = AudioManager::ActiveMusic()[0];
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->Loop());
    EXPECT_EQ(player->Clip(), music);
    EXPECT_FLOAT_EQ(player->Volume(), 0.4f);
    EXPECT_EQ(AudioManager::CurMusicClip(), music);
    // The factor is remembered on its own, without the volume: 0.8, and not the product 0.5 x 0.8
    // = 0.4 that the player has.
    EXPECT_FLOAT_EQ(AudioManager::MusicVolumePercentage(), 0.8f);

    AudioManager::ReleaseMusic();
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_EQ(Playing(), 0);
    // Releasing also takes the clip off the player and does not merely stop it.
    for (const auto& p : AudioManager::AudioSources()) EXPECT_EQ(p->Clip(), nullptr);
}

TEST_F(AudioManagerTest, MusicOffAndOnRestartsTheLastClipAtFactorOne) {
    Vantor::GameSettingsPrefs::SetFloat(AudioManager::VOLUME_KEY, 0.6f);
    AudioManager::Init();
    AudioManager::PlayMusic(music, 0.5f);
    // Switching music off releases its player but keeps the clip, which the later switch-on needs.
    AudioManager::SetIsMusicEnabled(false);
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_EQ(Playing(), 0);
    EXPECT_FALSE(AudioManager::IsMusicEnabled());

    AudioManager::SetIsMusicEnabled(true);
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);
    const auto& player = AudioManager::ActiveMusic()[0];
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(player->Loop());
    EXPECT_EQ(player->Clip(), music);
    // The earlier factor of 0.5 is not restored; that would give 0.3.
    EXPECT_FLOAT_EQ(player->Volume(), 0.6f);  // "Volume" x 1
    EXPECT_FLOAT_EQ(AudioManager::MusicVolumePercentage(), 1.0f);
}

TEST_F(AudioManagerTest, MusicDoesNotStartWithSoundOffButIsRemembered) {
    // Only the sound switch is off here, yet it holds back music as well.
    AudioManager::SetIsAudioEnabled(false);
    AudioManager::Init();
    AudioManager::PlayMusic(music, 0.8f);
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_EQ(Playing(), 0);
    // The clip is stored even though nothing was started.
    EXPECT_EQ(AudioManager::CurMusicClip(), music);
}

TEST_F(AudioManagerTest, MissingClipsAreReported) {
    AudioManager::Init();
    testing_support::LogCapture log(engine::LogType::Warning);
    // A missing sound clip is reported and takes a player, which is free again at once: the
    // next sound gets the same one rather than a new player each time.
    const size_t players = AudioManager::AudioSources().size();
    engine::AudioSource* player = AudioManager::PlaySound(nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_FALSE(player->IsPlaying());
    // These three calls and the one above make the four warnings counted below.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(AudioManager::PlaySound(nullptr), player);
    EXPECT_EQ(AudioManager::AudioSources().size(), players);
    // Missing music is reported and changes nothing.
    AudioManager::PlayMusic(music, 0.7f);
    // The null clip must leave the earlier call's clip, factor 0.7 and playing music as they are,
    // and not store 0.3.
    AudioManager::PlayMusic(nullptr, 0.3f);
    EXPECT_EQ(AudioManager::CurMusicClip(), music);
    EXPECT_FLOAT_EQ(AudioManager::MusicVolumePercentage(), 0.7f);
    EXPECT_EQ(AudioManager::ActiveMusic().size(), 1u);
    EXPECT_EQ(log.Count("[AudioManager]: Audio clip is null"), 4);
    EXPECT_EQ(log.Count("Music is null."), 1);
}

TEST_F(AudioManagerTest, TheSwitchesAreKitPreferencesThatSurviveARestart) {
    // Nothing has been written yet, so these are the defaults: both switches on and full volume.
    EXPECT_TRUE(AudioManager::IsAudioEnabled());
    EXPECT_TRUE(AudioManager::IsMusicEnabled());
    EXPECT_FLOAT_EQ(AudioManager::Volume(), 1.0f);
    AudioManager::SetIsAudioEnabled(false);
    AudioManager::SetIsMusicEnabled(false);
    // Cached values are dropped here, so the checks below read what was really stored.
    prefs.Restart();
    EXPECT_FALSE(AudioManager::IsAudioEnabled());
    EXPECT_FALSE(AudioManager::IsMusicEnabled());
    // The fallback of -1 tells a missing key from a stored "off", which is 0. The key names are
    // part of the saved format, so renaming one would lose the player's setting.
    EXPECT_EQ(engine::Prefs::GetInt("settings_IsAudioEnabled", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("settings_IsMusicEnabled", -1), 0);
}

TEST_F(AudioManagerTest, TheListenerHearsEveryStart) {
    AudioManager::Init();
    std::vector<std::pair<AudioManager::AudioType, std::string>> heard;
    // The listener holds heard by reference, which is gone once the test body ends; the fixture
    // removes the listener before anything else.
    AudioManager::SetPlayListener([&](AudioManager::AudioType type, const engine::AudioSource& p) {
        heard.emplace_back(type, p.ClipName());
    });
    AudioManager::PlaySound(click);
    AudioManager::PlayMusic(music, 1.0f);
    AudioManager::SetIsAudioEnabled(false);
    // With sound off nothing starts, so the listener is not called and the count stays at two.
    AudioManager::PlaySound(click);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_EQ(heard[0], std::make_pair(AudioManager::AudioType::Sound, std::string("Click")));
    EXPECT_EQ(heard[1], std::make_pair(AudioManager::AudioType::Music, std::string("MusicA")));
}

}  // namespace
