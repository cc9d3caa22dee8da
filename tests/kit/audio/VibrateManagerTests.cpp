/*
 * Checks where a vibration request ends up. With a fake host installed, a request becomes a call
 * on a vibrator service fetched from the activity; without a host it goes to a desktop callback,
 * if one is set. The fixture installs no host by itself, so tests that need one call InstallHost
 * first. The on/off switch is tested apart, as a stored preference that the vibrate call itself
 * does not consult.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AudioFixture.h"
#include "kit/audio/VibrateManager.h"
#include "kit/bridge/FakeHost.h"
#include "kit/bridge/HostBridge.h"

namespace {

using Vantor::VibrateManager;

class VibrateManagerTest : public audio_test::AudioFixture {
protected:
    // The bridge is global, so a host left installed would still be there for the next test, and
    // the desktop test relies on there being none.
    ~VibrateManagerTest() override { Vantor::HostBridge::Uninstall(); }

    bridge_test::FakeHost& InstallHost() {
        host = std::make_shared<bridge_test::FakeHost>();
        Vantor::HostBridge::Install(host);
        return *host;
    }

    std::shared_ptr<bridge_test::FakeHost> host;
};

TEST_F(VibrateManagerTest, OnTheHostAsksForTheVibratorOnceAndVibratesPerCall) {
    bridge_test::FakeHost& fake = InstallHost();
    VibrateManager::Vibrate(30);
    VibrateManager::Vibrate(300);
    VibrateManager::Vibrate(30);

    EXPECT_EQ(fake.activityRequests, 1);
    const auto services = fake.ObjectCalls("getSystemService");
    ASSERT_EQ(services.size(), 1u);
    EXPECT_EQ(services[0].object, fake.activity.handle);
    ASSERT_EQ(services[0].args.size(), 1u);
    EXPECT_EQ(std::get<std::string>(services[0].args[0]), "vibrator");

    const auto vibrations = fake.ObjectCalls("vibrate");
    ASSERT_EQ(vibrations.size(), 3u);
    const std::int64_t lengths[] = {30, 300, 30};
    for (size_t i = 0; i < vibrations.size(); ++i) {
        // The fake names an object after the method that returned it, so this shows the call went
        // to the fetched service and not to the activity.
        EXPECT_EQ(fake.objects.at(vibrations[i].object).className, "getSystemService");
        ASSERT_EQ(vibrations[i].args.size(), 1u);
        // A 64-bit length, as the host's vibrate(long) takes it.
        ASSERT_TRUE(std::holds_alternative<std::int64_t>(vibrations[i].args[0]));
        EXPECT_EQ(std::get<std::int64_t>(vibrations[i].args[0]), lengths[i]);
    }
    EXPECT_TRUE(fake.calls.empty());  // no static calls
}

TEST_F(VibrateManagerTest, VibrateDoesNotReadTheSwitch) {
    bridge_test::FakeHost& fake = InstallHost();
    VibrateManager::SetIsVibrateEnabled(false);
    VibrateManager::Vibrate(40);
    EXPECT_EQ(fake.ObjectCalls("vibrate").size(), 1u);
}

TEST_F(VibrateManagerTest, WithoutAHostTheDesktopVibratorVibratesIfSet) {
    VibrateManager::Vibrate(30);  // nothing bound: nothing happens
    std::vector<std::int64_t> felt;
    VibrateManager::SetDesktopVibrator([&](std::int64_t ms) { felt.push_back(ms); });
    VibrateManager::Vibrate(30);
    VibrateManager::Vibrate(300);
    EXPECT_EQ(felt, (std::vector<std::int64_t>{30, 300}));
}

TEST_F(VibrateManagerTest, TheSwitchIsAKitPreferenceThatSurvivesARestart) {
    EXPECT_TRUE(VibrateManager::IsVibrateEnabled());
    VibrateManager::SetIsVibrateEnabled(false);
    prefs.Restart();
    EXPECT_FALSE(VibrateManager::IsVibrateEnabled());
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt("settings_IsVibrateEnabled", -1), 0);
}

}  // namespace
