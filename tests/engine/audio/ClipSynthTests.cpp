// The synthesised clips: every name the game's audio configuration uses exists, sounds and has
// the right shape (short effects, long seamless tunes, bounces that rise or fall).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipSynth.h"

using namespace engine;

namespace {

// Fills the shared clip registry before each test and empties it afterwards, so a clip pointer got
// from Find is good only within one test. The tests look clips up by name and judge the raw 16-bit
// samples: Peak for loudness, CrossingRate for the movement of pitch. Looking up a tune is also
// what makes it, so a check that a tune is still unmade has to come before the first Find of it.
// The closing test leaves the fixture out and puts small hand-made clips into the registry.
class ClipSynthTest : public ::testing::Test {
protected:
    void SetUp() override { ClipSynth::RegisterAll(); }
    void TearDown() override { AudioClips::Clear(); }

    static int Peak(const AudioClip& c) {
        // An empty clip gives 0. The peak is held as int because -32768 becomes 32768, one more
        // than int16_t can hold.
        int peak = 0;
        for (int16_t s : c.Samples()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        return peak;
    }
    // Zero crossings a second over a stretch of the clip (from, to as fractions of it).
    static float CrossingRate(const AudioClip& c, float from, float to) {
        const auto& s = c.Samples();
        // The stretch must cover at least one sample, or the division by b - a below has a zero
        // divisor.
        const size_t a = static_cast<size_t>(from * s.size());
        const size_t b = static_cast<size_t>(to * s.size());
        int crossings = 0;
        // A step counts when the sign changes, with 0 taken as positive. A pure tone crosses twice
        // a cycle, so 440 Hz gives about 880: good for comparing two stretches, but not a
        // frequency in hertz.
        for (size_t i = a + 1; i < b; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
        return crossings * static_cast<float>(c.SampleRate()) / static_cast<float>(b - a);
    }
};

TEST_F(ClipSynthTest, EveryClipTheGameNamesExistsAndSounds) {
    const char* expected[] = {"Click",      "BounceIn",   "BounceOut",    "CarHit",     "HornShort",
                              "HornLong",   "DriveAway",  "Barrier",      "Coin",       "Success",
                              "Percentage", "Blood",      "Fail",         "StoreEnter", "StoreOut",
                              "Skin",       "SkinButton", "RandomResult", "MusicA",     "MusicB"};
    // The loop below only proves that the expected names exist; the equal count makes a newly
    // added clip fail here until it is listed.
    EXPECT_EQ(ClipSynth::Names().size(), std::size(expected));
    // The two iterators come from separate calls, so MusicNames has to return the same storage
    // each time.
    const std::set<std::string_view> music(ClipSynth::MusicNames().begin(),
                                           ClipSynth::MusicNames().end());
    EXPECT_EQ(music, (std::set<std::string_view>{"MusicA", "MusicB"}));
    for (const char* name : expected) {
        const AudioClip* c = AudioClips::Find(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->Name(), name);
        EXPECT_EQ(c->SampleRate(), ClipSynth::SAMPLE_RATE) << name;
        // 8000 is about a quarter of the 16-bit full scale of 32767.
        EXPECT_GT(Peak(*c), 8000) << name << " is near silent";
        if (music.count(name)) {
            EXPECT_GE(c->Length(), 20.0f) << name;
        } else {
            EXPECT_GT(c->Length(), 0.02f) << name;
            EXPECT_LT(c->Length(), 1.0f) << name << " is an effect, kept short";
        }
    }
    EXPECT_GT(AudioClips::Find("HornLong")->Length(), 2 * AudioClips::Find("HornShort")->Length());
}

TEST_F(ClipSynthTest, EffectsFadeOutAndTunesLoopWithoutASeam) {
    for (std::string_view name : ClipSynth::Names()) {
        const auto& s = AudioClips::Find(name)->Samples();
        const bool isMusic = name.starts_with("Music");
        // The limit of 600 is under 2% of full scale, so a clip may end slightly off zero.
        if (!isMusic) {
            // Ends at rest: no click when the voice stops.
            EXPECT_LT(std::abs(static_cast<int>(s.back())), 600) << name;
            continue;
        }
        // The step from the last sample to the first is no bigger than steps inside the tune.
        int largest = 0;
        // Samples are subtracted as int, so even a jump from -32768 to 32767 does not overflow.
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest) << name;
        // Only tunes get this far. Two names sharing one set of samples would pass the seam check,
        // so they are compared with each other too.
        EXPECT_NE(AudioClips::Find("MusicA")->Samples(), AudioClips::Find("MusicB")->Samples());
    }
}

TEST_F(ClipSynthTest, BouncesRiseInAndFallOut) {
    const struct {
        const char* name;
        bool rising;
    } cases[] = {
        {"BounceIn", true}, {"BounceOut", false}, {"StoreEnter", true}, {"StoreOut", false}};
    for (const auto& c : cases) {
        const AudioClip& clip = *AudioClips::Find(c.name);
        // Both windows span a quarter of the clip and keep clear of its very start and end. A head
        // of 800 and a tail of 1200 crossings a second count as rising; equal rates count as not
        // rising.
        const float head = CrossingRate(clip, 0.05f, 0.3f);
        const float tail = CrossingRate(clip, 0.6f, 0.85f);
        EXPECT_EQ(tail > head, c.rising) << c.name << ": " << head << " -> " << tail << " /s";
    }
}

TEST_F(ClipSynthTest, RegisteringAgainReplacesTheClips) {
    const AudioClip* first = AudioClips::Find("Coin");
    // Copied, because the pointer must not be read once RegisterAll has replaced the clip.
    const std::vector<int16_t> samples = first->Samples();
    ClipSynth::RegisterAll();
    const AudioClip* again = AudioClips::Find("Coin");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Samples(), samples) << "synthesis is deterministic";
}

// The clips registered at start-up (the effects at once, the tunes when first asked for) are,
// name for name, the clips made one at a time.
TEST_F(ClipSynthTest, EveryRegisteredClipIsTheClipMadeAlone) {
    for (std::string_view name : ClipSynth::Names()) {
        SCOPED_TRACE(std::string(name));
        // For a tune this lookup runs the deferred make, so both ways of registering are held
        // against Make.
        const AudioClip* registered = AudioClips::Find(name);
        ASSERT_NE(registered, nullptr);
        const auto alone = ClipSynth::Make(name);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(registered->Name(), alone->Name());
        EXPECT_EQ(registered->SampleRate(), alone->SampleRate());
        // Comparing inside EXPECT_TRUE keeps sample values out of the failure text.
        EXPECT_TRUE(registered->Samples() == alone->Samples());
    }
}

// A tune is a megabyte and a game plays one: registering makes the effects, each tune waits
// for its first play and is then made once.
TEST_F(ClipSynthTest, TunesAreMadeWhenFirstAskedForAndOnce) {
    for (std::string_view name : ClipSynth::Names()) {
        const bool music = name.starts_with("Music");
        // IsMade answers without making the clip, so this loop leaves the tunes unmade for the
        // steps below.
        EXPECT_EQ(AudioClips::IsMade(name), !music) << name;
    }
    const AudioClip* a = AudioClips::Find("MusicA");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(AudioClips::IsMade("MusicA"));
    EXPECT_FALSE(AudioClips::IsMade("MusicB")) << "the other tune stays unmade";
    EXPECT_EQ(AudioClips::Find("MusicA"), a) << "made once";

    // From here on the pointer a is stale; the tune is deferred again and the last Find makes a
    // new one.
    ClipSynth::RegisterAll();
    EXPECT_FALSE(AudioClips::IsMade("MusicA")) << "registering again replaces the made tune";
    ASSERT_NE(AudioClips::Find("MusicA"), nullptr);
}

TEST(AudioClipsTest, DeferredClipsGiveWayToAddedOnesAndGoWithClear) {
    int made = 0;
    // Builds a make function that counts its runs in made. It keeps the name as a bare pointer,
    // which suits the string literals passed here.
    auto maker = [&made](const char* name) {
        return [&made, name] {
            ++made;
            return std::make_unique<AudioClip>(name, std::vector<int16_t>(10, 1), 8000);
        };
    };
    AudioClips::AddDeferred("Later", maker("Later"));
    AudioClips::AddDeferred("Replaced", maker("Replaced"));
    AudioClips::AddDeferred("Broken", [] { return std::unique_ptr<AudioClip>(); });
    EXPECT_EQ(made, 0) << "nothing made before it is asked for";
    EXPECT_FALSE(AudioClips::IsMade("Later"));

    // Three samples instead of the maker's ten, and made must stay 0: the deferred maker for this
    // name is dropped, not run.
    const AudioClip* added = AudioClips::Add(
        std::make_unique<AudioClip>("Replaced", std::vector<int16_t>(3, 2), 8000));
    EXPECT_EQ(AudioClips::Find("Replaced"), added) << "an added clip wins over a deferred one";
    EXPECT_EQ(AudioClips::Find("Broken"), nullptr) << "a make that fails leaves no clip";
    EXPECT_EQ(AudioClips::Find("Broken"), nullptr);
    EXPECT_EQ(made, 0);

    const AudioClip* later = AudioClips::Find("Later");
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->Samples().size(), 10u);
    EXPECT_EQ(AudioClips::Find("Later"), later);
    EXPECT_EQ(made, 1);

    // Clear has to drop both kinds: a clip still waiting and one already made. With made staying
    // at 1, neither maker runs again for the lookups that follow.
    AudioClips::AddDeferred("Gone", maker("Gone"));
    AudioClips::Clear();
    EXPECT_EQ(AudioClips::Find("Gone"), nullptr) << "cleared before it was made";
    EXPECT_EQ(AudioClips::Find("Later"), nullptr);
    EXPECT_EQ(made, 1);
}

}  // namespace
