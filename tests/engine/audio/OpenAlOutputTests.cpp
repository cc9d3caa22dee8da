// The OpenAL output through OpenAL Soft's loopback device: the mix is rendered into memory and
// looked at. A played clip is heard at once, volume scales it, pitch shortens it, a loop keeps
// sounding until stopped, sources mix; buffers are made once per clip and voices are released
// with their sources. A device that cannot be opened leaves the null output, with one warning.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipSynth.h"
#include "engine/audio/openal/OpenAlOutput.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

constexpr int MIX_RATE = 44100;
constexpr float SILENT = 1e-3f;  // peak below this counts as silence

// A steady sine tone clip of `seconds` at 22050 Hz.
std::unique_ptr<AudioClip> Tone(float hz, float seconds, float amplitude = 0.5f) {
    const int count = static_cast<int>(seconds * 22050);
    std::vector<int16_t> samples(count);
    for (int i = 0; i < count; ++i) {
        samples[i] = static_cast<int16_t>(amplitude * 32767 *
                                          std::sin(2 * std::numbers::pi * hz * i / 22050.0));
    }
    return std::make_unique<AudioClip>("tone", std::move(samples), 22050);
}

class OpenAlOutputTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        if (!OpenAlOutput::HasLoopback())
            GTEST_SKIP() << "this OpenAL library has no ALC_SOFT_loopback extension";
        Reopen();
    }
    ~OpenAlOutputTest() override {
        scene.Clear();
        AudioOutput::Install(nullptr);
    }

    // A fresh loopback output (the previous one and its voices go).
    void Reopen() {
        auto out = OpenAlOutput::OpenLoopback(MIX_RATE);
        ASSERT_NE(out, nullptr);
        output = out.get();
        AudioOutput::Install(std::move(out));
    }

    AudioSource* Source(const AudioClip* clip, float volume = 1, float pitch = 1,
                        bool loop = false) {
        auto* s = GameObject::Create("speaker")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->SetVolume(volume);
        s->SetPitch(pitch);
        s->SetLoop(loop);
        return s;
    }

    // The next `seconds` of the mix, left channel.
    std::vector<float> Render(float seconds) {
        output->Render(stereo, static_cast<int>(seconds * MIX_RATE));
        std::vector<float> left(stereo.size() / 2);
        for (size_t i = 0; i < left.size(); ++i) left[i] = stereo[2 * i];
        return left;
    }
    static float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
        float peak = 0;
        for (size_t i = from; i < std::min(to, s.size()); ++i)
            peak = std::max(peak, std::abs(s[i]));
        return peak;
    }
    // Seconds from the start to the last sample above silence.
    static float AudibleSeconds(const std::vector<float>& s) {
        for (size_t i = s.size(); i-- > 0;) {
            if (std::abs(s[i]) > SILENT) return static_cast<float>(i + 1) / MIX_RATE;
        }
        return 0;
    }

    OpenAlOutput* output = nullptr;
    std::vector<float> stereo;
};

TEST_F(OpenAlOutputTest, APlayedClickIsHeardWithinFiftyMilliseconds) {
    ClipSynth::RegisterAll();
    AudioSource* s = Source(AudioClips::Find("Click"));
    EXPECT_LT(Peak(Render(0.1f)), SILENT) << "nothing plays before Play";
    s->Play();
    EXPECT_NE(s->Voice(), 0u);
    EXPECT_TRUE(output->IsSounding(s->Voice()));
    EXPECT_GT(Peak(Render(0.05f)), 0.05f);
    AudioClips::Clear();
}

TEST_F(OpenAlOutputTest, VolumeScalesTheSamples) {
    const auto tone = Tone(440, 0.5f);
    const float levels[] = {1.0f, 0.5f, 0.25f};
    float full = 0;
    for (float volume : levels) {
        Reopen();
        Source(tone.get(), volume)->Play();
        const auto mix = Render(0.4f);
        const float peak = Peak(mix, MIX_RATE / 10);  // past the start ramp
        if (volume == 1) full = peak;
        ASSERT_GT(full, 0.1f);
        EXPECT_NEAR(peak / full, volume, 0.03f) << "volume " << volume;
    }
    // A volume change while playing reaches the voice.
    Reopen();
    AudioSource* s = Source(tone.get());
    s->Play();
    Render(0.1f);
    s->SetVolume(0.5f);
    EXPECT_NEAR(Peak(Render(0.2f), MIX_RATE / 20) / full, 0.5f, 0.03f);
}

TEST_F(OpenAlOutputTest, PitchDividesTheAudibleLength) {
    const auto tone = Tone(300, 0.4f);
    const struct { float pitch, seconds; } cases[] = {{1, 0.4f}, {2, 0.2f}, {0.5f, 0.8f}};
    for (const auto& c : cases) {
        Reopen();
        Source(tone.get(), 1, c.pitch)->Play();
        EXPECT_NEAR(AudibleSeconds(Render(1.2f)), c.seconds, 0.02f) << "pitch " << c.pitch;
    }
}

// Game time and the mix advance together here, so the source's state can be held against what
// is heard: a pitch change and looping switched off mid-play reach the voice and the clock alike.
TEST_F(OpenAlOutputTest, ChangesWhilePlayingReachTheVoiceAndTheStateAgrees) {
    const auto tone = Tone(300, 0.4f);
    const auto advance = [this](float seconds) {
        StepSeconds(seconds);
        return Render(seconds);
    };
    // Pitch 2 after 0.1 s: the remaining 0.3 s of clip take 0.15 s.
    AudioSource* s = Source(tone.get());
    s->Play();
    advance(0.1f);
    s->SetPitch(2);
    EXPECT_GT(Peak(advance(0.13f)), 0.1f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(AudibleSeconds(advance(0.1f)), 0.02f, 0.01f);
    EXPECT_FALSE(s->IsPlaying());

    // Looping off in the second pass: that pass is the last.
    Reopen();
    s = Source(tone.get(), 1, 1, true);
    s->Play();
    advance(0.5f);
    s->SetLoop(false);
    EXPECT_GT(Peak(advance(0.28f)), 0.1f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(AudibleSeconds(advance(0.1f)), 0.02f, 0.01f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(OpenAlOutputTest, ALoopKeepsSoundingPastItsLengthUntilStopped) {
    const auto tone = Tone(500, 0.2f);
    AudioSource* s = Source(tone.get(), 1, 1, true);
    s->Play();
    const auto mix = Render(0.7f);
    EXPECT_GT(Peak(mix, mix.size() - MIX_RATE / 20), 0.1f) << "still sounding at 0.65 s";
    s->Stop();
    Render(0.02f);  // the device fades the voice out
    EXPECT_LT(Peak(Render(0.1f)), SILENT);
    EXPECT_FALSE(output->IsSounding(s->Voice()));
}

TEST_F(OpenAlOutputTest, TwoSourcesMixAsTheSumOfEach) {
    const auto low = Tone(220, 0.3f, 0.3f);
    const auto high = Tone(660, 0.3f, 0.3f);
    Source(low.get())->Play();
    const auto lowOnly = Render(0.25f);
    Reopen();
    Source(high.get())->Play();
    const auto highOnly = Render(0.25f);
    Reopen();
    Source(low.get())->Play();
    Source(high.get())->Play();
    const auto both = Render(0.25f);
    ASSERT_GT(Peak(lowOnly), 0.05f);
    ASSERT_GT(Peak(highOnly), 0.05f);
    float worst = 0;
    for (size_t i = 0; i < both.size(); ++i)
        worst = std::max(worst, std::abs(both[i] - lowOnly[i] - highOnly[i]));
    EXPECT_LT(worst, 1e-3f);
}

TEST_F(OpenAlOutputTest, OneBufferPerClipOneVoicePerSourceReleasedWithIt) {
    const auto tone = Tone(440, 0.2f);
    AudioSource* a = Source(tone.get());
    AudioSource* b = Source(tone.get());
    EXPECT_EQ(output->VoiceCount(), 0) << "voices are made on first play";
    a->Play();
    b->Play();
    a->Play();
    EXPECT_EQ(output->VoiceCount(), 2);
    EXPECT_EQ(output->BufferCount(), 1);
    EXPECT_NE(a->Voice(), b->Voice());
    Destroy(a->GetGameObject());
    Step();
    EXPECT_EQ(output->VoiceCount(), 1);
}

TEST_F(OpenAlOutputTest, AClipGoingAwayStopsItsVoicesAndDropsItsBuffer) {
    auto tone = Tone(440, 1.0f);
    AudioSource* s = Source(tone.get(), 1, 1, true);
    s->Play();
    Render(0.05f);
    s->SetClip(nullptr);
    tone.reset();
    EXPECT_EQ(output->BufferCount(), 0);
    Render(0.02f);
    EXPECT_LT(Peak(Render(0.1f)), SILENT);
}

TEST_F(OpenAlOutputTest, SourcesOutliveAnOutputAndPlayOnTheNextOne) {
    const auto tone = Tone(440, 0.5f);
    AudioSource* s = Source(tone.get());
    s->Play();
    AudioOutput::Install(nullptr);
    EXPECT_EQ(s->Voice(), 0u);
    s->Play();  // on the null output
    EXPECT_TRUE(s->IsPlaying());
    Reopen();
    s->Play();
    EXPECT_NE(s->Voice(), 0u);
    EXPECT_GT(Peak(Render(0.05f)), 0.05f);
}

TEST(OpenAlDevice, AnUnknownDeviceLeavesTheNullOutputWithOneWarning) {
    testing_support::LogCapture log;
    EXPECT_FALSE(InstallOpenAlOutput("no such sound device"));
    EXPECT_EQ(AudioOutput::Current().Name(), "null");
    EXPECT_EQ(log.Count(LogType::Warning), 1) << ::testing::PrintToString(log.lines);
    EXPECT_TRUE(log.AnyContains("no such sound device"));
    AudioOutput::Install(nullptr);
}

}  // namespace
