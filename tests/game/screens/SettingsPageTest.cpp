/*
 * Drives the settings page with taps, direct handler calls and key events, then reads the result
 * from the page's faces, the static audio and vibration managers, and the recorded sounds, events
 * and service calls. Most tests reach the page through OpenFromMain, which goes through the main
 * page's button and so already leaves one click in the sound count. Counts only grow, so later
 * checks compare with a count taken just before the tap. Opening and closing are animated, so
 * simulated time has to pass before a page's state is read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ScreensWorld.h"
#include "engine/core/Time.h"
#include "engine/input/InputQueue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/UIPages.h"
#include "game/screens/MainPage.h"
#include "game/screens/SettingsPage.h"
#include "kit/audio/AudioManager.h"
#include "kit/audio/VibrateManager.h"
#include "kit/compliance/RealNameAuthCanvas.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "engine/ui/Text.h"
#include "support/LogCapture.h"

namespace {

using Page = UIPages::Page;
using screens_testing::ScreensWorld;
using Vantor::AudioManager;
using Vantor::VibrateManager;

class SettingsPageTest : public ScreensWorld {
protected:
    // The real-name manager keeps its state in statics, which outlive the fixture. Without this
    // reset the name, age and canvas set by one test would still be there for the next.
    ~SettingsPageTest() override { Vantor::RealNameAuthManager::ResetForTests(); }

    // Starts a level with one won before it, so the main page shows its buttons, and opens the
    // settings from there with a tap.
    SettingsPage* OpenFromMain() {
        StartLevels(3, 2);
        auto* main = PageOf<MainPage>(Page::Main);
        // Returning null leaves the failure to the caller's ASSERT_NE instead of crashing on the
        // button below.
        if (main == nullptr) return nullptr;
        Tap(main->settingsButton.Get());
        StepSeconds(0.6f);  // the page's opening animation
        return Page_();
    }
    static SettingsPage* Page_() { return PageOf<SettingsPage>(Page::Settings); }
    static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->ActiveSelf(); }
    static const engine::ui::Graphic* TargetOf(const engine::Ref<engine::ui::Button>& b) {
        return b->TargetGraphic();
    }
    // Gives the image as a Graphic pointer, so it can be compared by address with what TargetOf
    // returns: equal pointers mean that the button tints exactly this face.
    static const engine::ui::Graphic* ImageOf(const engine::Ref<engine::GameObject>& o) {
        return o->GetComponent<engine::ui::Image>();
    }
};

TEST_F(SettingsPageTest, TheMainPagesSettingsButtonOpensItWithEverySwitchOn) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(IsOpen(Page::Settings));
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), 1);  // the main page's button
    EXPECT_EQ(events.Count("Page Setting user"), 1);
    EXPECT_TRUE(Shown(page->soundOnImage));
    EXPECT_TRUE(Shown(page->musicOnImage));
    EXPECT_FALSE(Shown(page->musicOffImage));
    EXPECT_TRUE(Shown(page->vibrationOnImage));
    EXPECT_FALSE(Shown(page->vibrationOffImage));
    EXPECT_EQ(TargetOf(page->soundButton), ImageOf(page->soundOnImage));
    // The user centre shows; the agreement link's row and the play-time notice do not.
    EXPECT_TRUE(page->userCenter->GetGameObject()->ActiveInHierarchy());
    // The row around the link is what is hidden, so the parent is asked. The user centre above is
    // checked with ActiveInHierarchy instead, which also fails when one of its parents is off.
    EXPECT_FALSE(page->userProtocol->GetGameObject()->Parent()->ActiveSelf());
    EXPECT_FALSE(page->antiAddicInfoBtn->GetGameObject()->ActiveSelf());
}

TEST_F(SettingsPageTest, EachSwitchTurnsOffAndOnWithItsFacesAndTheClickAfterIt) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    struct Case {
        const char* name;
        engine::Ref<engine::ui::Button> button;
        engine::Ref<engine::GameObject> on, off;
        std::function<bool()> isOn;
        bool offFaceToggles;  // the sound switch leaves its off face alone
        // The click comes after the switch has changed. Turning sound off therefore silences its
        // own click (0), while turning music or vibration off still lets it be heard (1).
        int clicksWhenSwitchedOff;
    };
    const Case cases[] = {
        {"sound", page->soundButton, page->soundOnImage, page->soundOffImage,
         [] { return AudioManager::IsAudioEnabled(); }, false, 0},
        {"music", page->musicButton, page->musicOnImage, page->musicOffImage,
         [] { return AudioManager::IsMusicEnabled(); }, true, 1},
        {"vibration", page->vibrationButton, page->vibrationOnImage, page->vibrationOffImage,
         [] { return VibrateManager::IsVibrateEnabled(); }, true, 1},
    };
    // The order is no obstacle because each pass ends with its switch on again. The music and
    // vibration passes need the sound back on, or their expected clicks would not be counted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int clicks = Sounds(&AudioConfig::buttonSound);
        Tap(c.button.Get());
        EXPECT_FALSE(c.isOn());
        EXPECT_FALSE(Shown(c.on));
        EXPECT_TRUE(Shown(c.off));
        EXPECT_EQ(TargetOf(c.button), ImageOf(c.off));
        EXPECT_EQ(Sounds(&AudioConfig::buttonSound), clicks + c.clicksWhenSwitchedOff);

        clicks = Sounds(&AudioConfig::buttonSound);
        Tap(c.button.Get());
        EXPECT_TRUE(c.isOn());
        EXPECT_TRUE(Shown(c.on));
        // For sound, offFaceToggles is false, so the off face must still be shown beside the on
        // face. For music and vibration it is true, so the off face must be gone.
        EXPECT_EQ(Shown(c.off), !c.offFaceToggles);
        EXPECT_EQ(TargetOf(c.button), ImageOf(c.on));
        EXPECT_EQ(Sounds(&AudioConfig::buttonSound), clicks + 1);  // switched on, then the click
    }
}

TEST_F(SettingsPageTest, OpenedWithMusicOffItShowsTheOffFaceAndATapPlaysMusicAgain) {
    // Set before the page exists, so the faces checked below come from what the page reads on
    // opening and not from a tap.
    AudioManager::SetIsMusicEnabled(false);
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_FALSE(Shown(page->musicOnImage));
    EXPECT_TRUE(Shown(page->musicOffImage));
    Tap(page->musicButton.Get());
    // An assertion and not an expectation, because the next line indexes the first entry and an
    // empty list would be read out of range.
    ASSERT_EQ(AudioManager::ActiveMusic().size(), 1u);
    EXPECT_TRUE(AudioManager::ActiveMusic()[0]->IsPlaying());
    EXPECT_TRUE(Shown(page->musicOnImage));
}

TEST_F(SettingsPageTest, TheDocumentButtonsOpenTheAgreementAndThePrivacyPolicy) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    const int clicks = Sounds(&AudioConfig::buttonSound);
    Tap(page->userCenter.Get());
    EXPECT_EQ(services.userProtocols, 1);
    Tap(page->privacyPolicy.Get());
    EXPECT_EQ(services.privacyPolicies, 1);
    // Called directly because a link in a hidden row cannot be tapped. It still plays a click,
    // which makes three with the two taps above.
    page->OnUserProtocolClick();  // the hidden link does the same as the user centre
    EXPECT_EQ(services.userProtocols, 2);
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), clicks + 3);
}

TEST_F(SettingsPageTest, ThePlayTimeNoticeOpensTheRealNameInformationWhileTheSwitchIsOn) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    using Vantor::RealNameAuthManager;
    RealNameAuthManager::SetRealNameAuthRealName("王小明");
    RealNameAuthManager::SetRealNameAuthIDCard("11010519491231002X");
    RealNameAuthManager::SetRealNameAuthAge(19);
    page->OnFangChenMiXinxiClick();  // the remote switch is off: nothing opens
    EXPECT_EQ(RealNameAuthManager::Canvas(), nullptr);

    // The same call as before now opens the pane, so the remote switch alone makes the difference;
    // the personal data was already set for the first call.
    services.switchesOn = {"real_name_certification_switch"};
    page->OnFangChenMiXinxiClick();
    Vantor::RealNameAuthCanvas* canvas = RealNameAuthManager::Canvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->IsShowing(Vantor::RealNameAuthPaneId::Info));
    // Only the first character of the name stays readable. Of the 18 characters of the card number
    // the first four and last four stay, with ten stars between them.
    EXPECT_EQ(canvas->info_textName->GetText(), "王**");
    EXPECT_EQ(canvas->info_textIDCard->GetText(), "1101**********002X");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);  // the game waits under the pane
}

TEST_F(SettingsPageTest, TheCloseButtonClosesIt) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    const int clicks = Sounds(&AudioConfig::buttonSound);
    Tap(page->closeButton.Get());
    StepSeconds(1.0f);
    EXPECT_FALSE(IsOpen(Page::Settings));
    EXPECT_EQ(Sounds(&AudioConfig::buttonSound), clicks + 1);
}

TEST_F(SettingsPageTest, TheLevelCompleteAndDefeatPagesCloseIt) {
    for (Page closer : {Page::Settle, Page::Defeat}) {
        SCOPED_TRACE(UIPages::TemplateOf(closer));
        // The first pass may leave the main page closed, so levels are started again only when it
        // is missing.
        if (!IsOpen(Page::Main)) StartLevels(3, 2);
        UIPages::Open(Page::Settings);
        Step(2);
        // Proves that the page was up before the closer opened. Otherwise the check after it would
        // pass for a page that never appeared.
        ASSERT_TRUE(IsOpen(Page::Settings));
        UIPages::Open(closer);
        StepSeconds(1.0f);
        EXPECT_FALSE(IsOpen(Page::Settings));
        // The closer is shut too, so that the second pass does not begin with the level-complete
        // page still open.
        UIPages::Close(closer);
        StepSeconds(1.0f);
    }
}

TEST_F(SettingsPageTest, SwitchesChangedByTheKeysShowWhileThePageIsUp) {
    SettingsPage* page = OpenFromMain();
    ASSERT_NE(page, nullptr);
    // Both keys are queued for coming frames: down on the next one and up on the one after. The
    // three steps below cover press and release, and the page has to pick up the change without
    // being reopened.
    engine::InputQueue::Main().KeyDown(engine::Key::S, engine::Time::FrameCount() + 1);
    engine::InputQueue::Main().KeyUp(engine::Key::S, engine::Time::FrameCount() + 2);
    engine::InputQueue::Main().KeyDown(engine::Key::M, engine::Time::FrameCount() + 1);
    engine::InputQueue::Main().KeyUp(engine::Key::M, engine::Time::FrameCount() + 2);
    Step(3);
    EXPECT_FALSE(AudioManager::IsAudioEnabled());
    EXPECT_FALSE(AudioManager::IsMusicEnabled());
    EXPECT_TRUE(AudioManager::ActiveMusic().empty());
    EXPECT_FALSE(Shown(page->soundOnImage));
    EXPECT_FALSE(Shown(page->musicOnImage));
    EXPECT_TRUE(Shown(page->musicOffImage));
    EXPECT_TRUE(VibrateManager::IsVibrateEnabled());  // no key for it
}

}  // namespace
