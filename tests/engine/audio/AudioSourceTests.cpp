// AudioSource on the null output: the state the kit and tweens drive (volume, pitch, loop,
// clip, playing), and the end of a non-looping clip in unscaled time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioOutput.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class AudioSourceTest : public testing_support::EngineFixture {
protected:
    AudioSourceTest() { AudioOutput::Install(nullptr); }

    AudioSource* MakeSource() { return GameObject::Create("speaker")->AddComponent<AudioSource>(); }
    // A silent clip of this many seconds at 1000 samples a second.
    const AudioClip* ClipOf(float seconds) {
        clips.push_back(std::make_unique<AudioClip>(
            "clip", std::vector<int16_t>(static_cast<size_t>(seconds * 1000)), 1000));
        return clips.back().get();
    }

    std::vector<std::unique_ptr<AudioClip>> clips;
};

TEST_F(AudioSourceTest, KeepsItsSettingsAndClampsVolume) {
    AudioSource* s = MakeSource();
    EXPECT_EQ(s->Volume(), 1);
    EXPECT_EQ(s->Pitch(), 1);
    EXPECT_FALSE(s->Loop());
    EXPECT_FALSE(s->IsPlaying());
    const struct {
        float set, expected;
    } volumes[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {1, 1}, {0, 0}};
    for (const auto& v : volumes) {
        s->SetVolume(v.set);
        EXPECT_EQ(s->Volume(), v.expected) << v.set;
    }
    const AudioClip* clip = ClipOf(1);
    s->SetClip(clip, "Click");
    s->SetPitch(1.5f);
    s->SetLoop(true);
    EXPECT_EQ(s->Clip(), clip);
    EXPECT_EQ(s->ClipName(), "Click");
    EXPECT_EQ(s->Pitch(), 1.5f);
    EXPECT_TRUE(s->Loop());
    EXPECT_EQ(s->Voice(), 0u) << "the null output makes no voices";
}

TEST_F(AudioSourceTest, LoopingItPlaysUntilStoppedOrDisabled) {
    AudioSource* looping = MakeSource();
    AudioSource* stopped = MakeSource();
    for (AudioSource* s : {looping, stopped}) {
        s->SetClip(ClipOf(0.2f));
        s->SetLoop(true);
        s->Play();
    }
    StepSeconds(5);
    EXPECT_TRUE(looping->IsPlaying());
    EXPECT_TRUE(stopped->IsPlaying());
    stopped->Stop();
    EXPECT_FALSE(stopped->IsPlaying());
    looping->GetGameObject()->SetActive(false);
    EXPECT_FALSE(looping->IsPlaying()) << "disabling stops";
    EXPECT_EQ(looping->PlaybackTime(), 0);
}

// Nothing sounds without a clip, so nothing is playing (a player pool waiting for such a source
// to end would keep it for ever); a clip given while started plays from its start.
TEST_F(AudioSourceTest, WithoutAClipItIsNotPlayingUntilItGetsOne) {
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        AudioSource* s = MakeSource();
        s->SetLoop(loop);
        s->Play();
        EXPECT_FALSE(s->IsPlaying());
        EXPECT_EQ(s->PlaybackTime(), 0);
        StepSeconds(1);
        s->SetClip(ClipOf(0.5f));
        EXPECT_TRUE(s->IsPlaying());
        StepSeconds(0.25f);
        EXPECT_NEAR(s->PlaybackTime(), 0.25f, 0.02f);
        s->SetClip(nullptr);
        EXPECT_FALSE(s->IsPlaying());
    }
}

// A non-looping clip ends after its length over the pitch, counted in unscaled time.
TEST_F(AudioSourceTest, ANonLoopingClipEndsAfterItsLengthOverThePitch) {
    const struct {
        float length, pitch, timeScale, stepped;
        bool playing;
    } cases[] = {
        {1.0f, 1, 1, 0.9f, true},   {1.0f, 1, 1, 1.1f, false},   {1.0f, 2, 1, 0.45f, true},
        {1.0f, 2, 1, 0.55f, false}, {1.0f, 0.5f, 1, 1.9f, true}, {1.0f, 0.5f, 1, 2.1f, false},
        {1.0f, 1, 0, 1.1f, false},  // a paused game does not hold sounds
    };
    for (const auto& c : cases) {
        Time::Reset();
        Time::SetTimeScale(c.timeScale);
        AudioSource* s = MakeSource();
        s->SetClip(ClipOf(c.length));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        StepSeconds(c.stepped);
        EXPECT_EQ(s->IsPlaying(), c.playing)
            << "length " << c.length << " pitch " << c.pitch << " time scale " << c.timeScale
            << " after " << c.stepped << " s";
    }
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, PitchChangesAndPlayAgainCountFromWhereTheClipIs) {
    AudioSource* s = MakeSource();
    s->SetClip(ClipOf(1));
    s->Play();
    StepSeconds(0.5f);
    EXPECT_NEAR(s->PlaybackTime(), 0.5f, 0.02f);
    s->SetPitch(2);  // the second half now takes a quarter second
    StepSeconds(0.2f);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->PlaybackTime(), 0.9f, 0.04f);
    StepSeconds(0.1f);
    EXPECT_FALSE(s->IsPlaying());

    s->Play();  // from the start again
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.4f);
    EXPECT_TRUE(s->IsPlaying());

    // A new clip on a playing source plays from its start.
    s->SetPitch(1);
    s->SetClip(ClipOf(0.3f));
    StepSeconds(0.2f);
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.2f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, LoopingOffFinishesThePassItIsIn) {
    AudioSource* s = MakeSource();
    s->SetClip(ClipOf(0.5f));
    s->SetLoop(true);
    s->Play();
    StepSeconds(1.2f);  // 0.2 s into the third pass
    EXPECT_NEAR(s->PlaybackTime(), 0.2f, 0.02f);
    s->SetLoop(false);
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.25f);
    EXPECT_TRUE(s->IsPlaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(s->IsPlaying());
}

}  // namespace
