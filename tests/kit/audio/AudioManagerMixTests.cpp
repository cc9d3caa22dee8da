// The audio manager heard through OpenAL Soft's loopback device: its switches and the master
// volume act on what comes out of the mix, not only on the players' state.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AudioFixture.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "kit/audio/AudioManager.h"
#include "kit/core/GameSettingsPrefs.h"

namespace {

using Vantor::AudioManager;

constexpr int MIX_RATE = 44100;
// Amplitude below which the mix counts as silent, used for both peak and RMS values.
constexpr float SILENT = 1e-3f;

// A loopback device produces sound only when asked, so time in these tests moves by the samples
// rendered and not by the clock.
class AudioManagerMixTest : public audio_test::AudioFixture {
protected:
    void SetUp() override {
        if (!engine::OpenAlOutput::HasLoopback())
            GTEST_SKIP() << "this OpenAL library has no ALC_SOFT_loopback extension";
        auto out = engine::OpenAlOutput::OpenLoopback(MIX_RATE);
        ASSERT_NE(out, nullptr);
        // The raw pointer is taken before the move, because Install receives the ownership while
        // the tests still have to render.
        output = out.get();
        engine::AudioOutput::Install(std::move(out));
        // The game's own sounds, as start-up makes them.
        click = engine::AudioClips::Add(engine::ClipSynth::Make("Click"));
        music = engine::AudioClips::Add(engine::ClipSynth::Make("MusicA"));
    }
    // Runs before the base fixture's destructor, so the scene and its players are gone while the
    // output still exists. The base class then clears the scene a second time.
    ~AudioManagerMixTest() override {
        scene.Clear();
        engine::AudioOutput::Install(nullptr);
    }

    // The next `seconds` of the mix, left channel.
    std::vector<float> Render(float seconds) {
        // The samples are interleaved left and right, so the even positions are the left channel.
        // Half a second is 22050 frames, or 44100 floats.
        std::vector<float> stereo;
        output->Render(stereo, static_cast<int>(seconds * MIX_RATE));
        std::vector<float> left(stereo.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
        return left;
    }
    static float Peak(const std::vector<float>& s) {
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::abs(v));
        return peak;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        // Summed in double so that small squares are not lost over tens of thousands of samples.
        for (float v : s) sum += static_cast<double>(v) * v;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / s.size()));
    }

    engine::OpenAlOutput* output = nullptr;
};

TEST_F(AudioManagerMixTest, AClickIsHeardAtOnce) {
    AudioManager::Init();
    // Silence beforehand shows that what is heard next comes from the click.
    EXPECT_LT(Peak(Render(0.05f)), SILENT);
    ASSERT_NE(AudioManager::PlaySound(click), nullptr);
    EXPECT_GT(Peak(Render(0.05f)), SILENT) << "nothing within 50 ms of the click";
}

TEST_F(AudioManagerMixTest, SoundOffSilencesTheNextClickWhileTheMusicPlaysOn) {
    AudioManager::Init();
    AudioManager::PlayMusic(music, 1.0f);
    const float musicAlone = Rms(Render(0.5f));
    ASSERT_GT(musicAlone, SILENT);

    AudioManager::SetIsAudioEnabled(false);
    EXPECT_EQ(AudioManager::PlaySound(click), nullptr);
    EXPECT_GT(Rms(Render(0.5f)), SILENT) << "the music already playing goes on";
    int sounding = 0;
    for (const auto& p : AudioManager::AudioSources()) sounding += p->IsPlaying() ? 1 : 0;
    EXPECT_EQ(sounding, 1) << "only the music";
}

TEST_F(AudioManagerMixTest, MusicOffAndOnRestartsTheLastClipAtFactorOne) {
    AudioManager::Init();
    AudioManager::PlayMusic(music, 0.5f);
    // This measures the clip's first second. The restart below is measured over the same stretch,
    // so only the gain differs between the two values.
    const float half = Rms(Render(1.0f));
    ASSERT_GT(half, SILENT);

    AudioManager::SetIsMusicEnabled(false);
    EXPECT_LT(Peak(Render(0.2f)), SILENT);

    AudioManager::SetIsMusicEnabled(true);
    // From the start of the same clip, at twice the volume.
    EXPECT_NEAR(Rms(Render(1.0f)) / half, 2.0f, 0.1f);
}

TEST_F(AudioManagerMixTest, TheMasterVolumeScalesEverySound) {
    AudioManager::Init();
    AudioManager::PlaySound(click);
    const float full = Peak(Render(0.1f));
    ASSERT_GT(full, SILENT);
    Render(1.0f);  // the click is over

    Vantor::GameSettingsPrefs::SetFloat(AudioManager::VOLUME_KEY, 0.5f);
    // Started after the volume change, so it must peak at about half of the first click, within
    // 0.45 to 0.55.
    AudioManager::PlaySound(click);
    EXPECT_NEAR(Peak(Render(0.1f)) / full, 0.5f, 0.05f);
}

TEST_F(AudioManagerMixTest, FiveCuesAtOnceAreAllHeardOnFivePlayers) {
    AudioManager::Init();
    AudioManager::PlaySound(click);
    const float one = Peak(Render(0.1f));
    // The measured click must not sound into the five that follow, and its player has to be idle
    // again.
    for (const auto& p : AudioManager::AudioSources()) p->Stop();

    // Nothing is rendered between the starts, so all five begin on the same sample and their peaks
    // add. Four audible clicks would give a ratio near 4, outside the allowed 4.5 to 5.5.
    for (int i = 0; i < 5; ++i) ASSERT_NE(AudioManager::PlaySound(click), nullptr);
    EXPECT_EQ(AudioManager::AudioSources().size(), 5u);
    // Five copies of the same click in step add up.
    EXPECT_NEAR(Peak(Render(0.1f)) / one, 5.0f, 0.5f);
}

}  // namespace
