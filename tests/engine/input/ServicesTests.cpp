// Haptics and Desktop: calls reach the installed backend, nothing happens without one, and the
// SDL backends refuse an empty address and rumble nothing without a controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Desktop.h"
#include "engine/input/Haptics.h"
#include "engine/input/SdlServices.h"

using namespace engine;

namespace {

// The log lives outside the backends because their ownership passes to Haptics and Desktop; the
// test can still read it after a backend has been removed.
struct Calls {
    std::vector<int> rumbles;
    std::vector<std::string> urls;
};

class RecordingHaptics final : public HapticsBackend {
public:
    explicit RecordingHaptics(Calls& calls) : calls_(calls) {}
    void Rumble(int milliseconds) override { calls_.rumbles.push_back(milliseconds); }

private:
    Calls& calls_;
};

class RecordingDesktop final : public DesktopBackend {
public:
    explicit RecordingDesktop(Calls& calls) : calls_(calls) {}
    bool OpenUrl(std::string_view url) override {
        // Builds an owned string, since the view need not outlive the call.
        calls_.urls.emplace_back(url);
        // Accepts whatever arrives, so a false from Desktop::OpenUrl while this is installed comes
        // from Desktop itself.
        return true;
    }

private:
    Calls& calls_;
};

class ServicesTest : public ::testing::Test {
protected:
    // Backends are static and hold references to calls. This body runs before the members are
    // destroyed, so no backend is left pointing at a dead log, and the next test starts without
    // one.
    ~ServicesTest() override {
        Haptics::SetBackend(nullptr);
        Desktop::SetBackend(nullptr);
    }
    Calls calls;
};

TEST_F(ServicesTest, CallsReachTheBackendAndNothingHappensWithoutOne) {
    EXPECT_FALSE(Haptics::HasBackend());
    EXPECT_FALSE(Desktop::HasBackend());
    Haptics::Rumble(40);
    EXPECT_FALSE(Desktop::OpenUrl("https://example.org/privacy"));

    Haptics::SetBackend(std::make_unique<RecordingHaptics>(calls));
    Desktop::SetBackend(std::make_unique<RecordingDesktop>(calls));
    Haptics::Rumble(40);
    Haptics::Rumble(0);  // nothing to feel
    Haptics::Rumble(-5);
    Haptics::Rumble(400);
    EXPECT_TRUE(Desktop::OpenUrl("https://example.org/privacy"));
    EXPECT_FALSE(Desktop::OpenUrl(""));
    // Zero and negative durations are filtered before the backend. The first Rumble(40), made with
    // no backend, was dropped rather than saved for later.
    EXPECT_EQ(calls.rumbles, (std::vector<int>{40, 400}));
    EXPECT_EQ(calls.urls, (std::vector<std::string>{"https://example.org/privacy"}));

    Haptics::SetBackend(nullptr);
    Haptics::Rumble(40);
    EXPECT_EQ(calls.rumbles.size(), 2u);
}

TEST_F(ServicesTest, SdlBackendsRefuseAnEmptyAddressAndNeedAController) {
    auto desktop = CreateSdlDesktop();
    // Asked directly, not through Desktop, so the refusal is the backend's own.
    EXPECT_FALSE(desktop->OpenUrl(""));
    Haptics::SetBackend(CreateSdlHaptics());
    Haptics::Rumble(50);  // no controller attached here: nothing happens, nothing fails
    // HasBackend reports that a backend is installed, not that a device can rumble.
    EXPECT_TRUE(Haptics::HasBackend());
}

}  // namespace
