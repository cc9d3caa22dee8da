// The age-rating notice and the consent screen: their texts, pausing, the links and the agree
// callback, and destroying themselves after closing.
#include <gtest/gtest.h>

#include "ComplianceWorld.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/ExternalBrowser.h"
#include "kit/compliance/CADPACanvas.h"
#include "kit/compliance/ProtocolCanvas.h"

namespace compliance_testing {
namespace {

using Vantor::CADPACanvas;
using Vantor::ProtocolCanvas;

// Adds a recording browser launcher to the compliance world, so that tapping a link leaves an
// address in a list and starts no browser.
class NoticeScreens : public ComplianceWorld {
protected:
    NoticeScreens() {
        // The address is the last argument of the command line. Returning true reports a
        // successful launch.
        Vantor::ExternalBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
    }
    // The launcher captures this fixture, so it is taken away before the list it writes to is
    // destroyed.
    ~NoticeScreens() override { Vantor::ExternalBrowser::SetLauncher(nullptr); }
    std::vector<std::string> opened;
};

TEST_F(NoticeScreens, TheAgeRatingNoticeShowsTheAppsTextPausesAndGoesTwoSecondsAfterOk) {
    // Replaces the whole asset the base fixture wrote. The \r\n is a JSON escape inside a raw
    // string; parsing turns it into the two control characters expected below.
    content.Write("AppConfig", R"({"CADPADesc":"适龄提示：8岁以上。\r\n"})");
    RealNameAuthManager::ShowCADPACanvas();
    auto* notice = scene.FindObjectOfType<CADPACanvas>(false);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->infoText->GetText(), "适龄提示：8岁以上。\r\n");
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap(notice->btnOK);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // With false the search skips inactive objects, with true it includes them. The notice is
    // therefore hidden at once but still exists until its delay runs out.
    EXPECT_EQ(scene.FindObjectOfType<CADPACanvas>(false), nullptr);
    // The tap has already stepped 3 frames, about 0.05 s, so this reaches roughly 1.55 s, and the
    // next 0.7 s passes the two-second mark.
    StepSeconds(1.5f);
    EXPECT_NE(scene.FindObjectOfType<CADPACanvas>(true), nullptr);
    StepSeconds(0.7f);
    EXPECT_EQ(scene.FindObjectOfType<CADPACanvas>(true), nullptr);
}

TEST_F(NoticeScreens, WithoutItsOwnTextTheNoticeShowsTheKitsDefault) {
    content.Write("AppConfig", "{}");
    RealNameAuthManager::ShowCADPACanvas();
    auto* notice = scene.FindObjectOfType<CADPACanvas>(false);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->infoText->GetText(), Vantor::AppConfig::DefaultCADPADesc());
}

TEST_F(NoticeScreens, TheConsentScreenOpensBothDocumentsAndAgreesOnce) {
    ProtocolCanvas* consent = ProtocolCanvas::Create();
    ASSERT_NE(consent, nullptr);
    int agreed = 0;
    // The callback is counted, not just flagged, so that a second call would show.
    consent->OnOpen([&] { ++agreed; });
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    Tap(consent->btnProtocol);
    Tap(consent->btnPrivacy);
    // The addresses come from the AppConfig that the base fixture wrote; comparing the vector also
    // pins which button opens which.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/agreement",
                                                "https://example.com/privacy"}));
    Tap(consent->btnAgree);
    EXPECT_EQ(agreed, 1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    // Called directly because the closed screen can no longer be tapped. The pointer is still good
    // here, as the object outlives its closing by about two seconds.
    consent->OnAgreeClick();  // the callback was cleared
    EXPECT_EQ(agreed, 1);
    StepSeconds(2.1f);
    EXPECT_EQ(scene.FindObjectOfType<ProtocolCanvas>(true), nullptr);
}

}  // namespace
}  // namespace compliance_testing
