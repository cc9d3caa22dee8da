// The compliance screens in a real GL window (a private Xvfb when there is no display): the
// register pane with a typed Chinese name and the age-rating notice are drawn, text and all.
// Skipped without a display or Xvfb.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "ComplianceWorld.h"
#include "support/VirtualDisplay.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kit/compliance/CADPACanvas.h"

namespace compliance_testing {
namespace {

// Holds one frame read back from the renderer, four bytes per pixel with the top row first.
struct Pixels {
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgba;
    // (x, y) in screen pixels, origin bottom-left.
    const std::uint8_t* At(int x, int y) const {
        // Turns the bottom-left origin into the stored row order: with h = 600, y = 0 reads row
        // 599. Nothing is range-checked, so x and y must lie inside the frame.
        return &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
    }
    // Pixels inside the control's rectangle that pass the test.
    template <typename F>
    int Count(const engine::Component* c, F test) const {
        auto* rect = engine::ui::RectTransform::Of(c->GetGameObject());
        rect->Sync();
        const auto r = rect->WorldRect();
        int n = 0;
        // The rectangle is cut to the window, so a control partly off screen counts only its
        // visible pixels. Fractions are dropped at both ends: an upper edge of 10.7 ends the loop
        // after row 9.
        for (int y = std::max(0, static_cast<int>(r.y)); y < std::min<int>(h, r.y + r.height);
             ++y) {
            for (int x = std::max(0, static_cast<int>(r.x)); x < std::min<int>(w, r.x + r.width);
                 ++x) {
                n += test(At(x, y)) ? 1 : 0;
            }
        }
        return n;
    }
};

// Blue may go up to 149 while red and green must stay below 130, so dark text with a blue tint
// still counts.
bool Ink(const std::uint8_t* c) {
    return c[0] < 130 && c[1] < 130 && c[2] < 150;
}
bool White(const std::uint8_t* c) {
    return c[0] > 240 && c[1] > 240 && c[2] > 240;
}

// Without a display or a GL context SetUp skips the test, leaving renderer and camera null.
class ComplianceRender : public ComplianceWorld {
protected:
    void SetUp() override {
        if (!testing_support::VirtualDisplay::Ensure())
            GTEST_SKIP() << "no display and no Xvfb: the screens are not drawn here";
        engine::WindowOptions o;
        o.fitToDisplay = false;
        o.vsync = false;
        renderer = engine::GlRenderer::Create(o);
        if (!renderer) GTEST_SKIP() << "no OpenGL 3.3 context on this display";
        // Layout uses the window's real pixel size, so a control's rectangle and the pixels read
        // back share one coordinate system.
        engine::Screen::SetResolution(renderer->PixelWidth(), renderer->PixelHeight());
        engine::GameObject* eye = engine::GameObject::Create("Camera");
        camera = eye->AddComponent<engine::Camera>();
        camera->SetClearFlags(engine::CameraClearFlags::SolidColor);
        // As bytes this is about (89, 166, 115). Its green is too high for Ink and too low for
        // White, so bare background never adds to either count.
        camera->SetBackgroundColor(engine::Color(0.35f, 0.65f, 0.45f, 1));
    }
    // googletest also runs this after a skip in SetUp, so it must not touch the renderer, which
    // may be null.
    void TearDown() override { scene.Clear(); }

    // Steps and draws three times and reads the last result, so changes made just before the call
    // have three updates to take effect. The picture is saved only when the environment variable
    // names a directory.
    Pixels Frame(const char* shot) {
        for (int i = 0; i < 3; ++i) {
            Step();
            renderer->Render(&scene, *camera, &ui->GetDrawList());
        }
        if (const char* dir = std::getenv("UNPARK_TEST_SCREENSHOTS")) {
            renderer->SaveScreenshot(std::string(dir) + "/" + shot + ".png");
        }
        Pixels p;
        p.rgba = renderer->ReadPixels(p.w, p.h);
        return p;
    }

    std::unique_ptr<engine::GlRenderer> renderer;
    engine::Camera* camera = nullptr;
};

// The pane is drawn before and after typing. The empty field must hold no Ink at all, so the ink
// counted later can only come from the typed text.
TEST_F(ComplianceRender, TheRegisterPaneShowsTheTypedChineseNameAndItsLabels) {
    RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
    RealNameAuthCanvas* canvas = Canvas();
    ASSERT_NE(canvas, nullptr);
    const Pixels empty = Frame("register-empty");
    auto* nameField = canvas->register_inputFieldName.Get();
    const int placeholderInk = empty.Count(nameField->TextComponent(), Ink);

    FillIn("王小明", "11010519491231002X");
    const Pixels filled = Frame("register-filled");
    // The typed name is drawn in dark ink where the grey placeholder was.
    EXPECT_GT(filled.Count(nameField->TextComponent(), Ink), 150);
    EXPECT_EQ(placeholderInk, 0);
    EXPECT_GT(filled.Count(canvas->register_inputFieldID->TextComponent(), Ink), 150);
    // The white card carries the submit button's white label on orange.
    auto* submit = canvas->register_btnRegister.Get();
    EXPECT_GT(filled.Count(submit,
                           [](const std::uint8_t* c) {
                               // Accepts orange only: a white pixel fails on green and blue, so
                               // the button's face and its label are counted separately.
                               return c[0] > 220 && c[1] > 110 && c[1] < 180 && c[2] < 90;
                           }),
              5000);
    EXPECT_GT(filled.Count(submit, White), 100);
}

TEST_F(ComplianceRender, EveryPaneIsDrawnWithItsCardAndTheWaitingTipOverIt) {
    // Name, number and age are set before any pane opens, so the information pane has something to
    // show.
    RealNameAuthManager::SetRealNameAuthRealName("王小明");
    RealNameAuthManager::SetRealNameAuthIDCard("11010519491231002X");
    RealNameAuthManager::SetRealNameAuthAge(16);
    const std::pair<RealNameAuthPaneId, const char*> panes[] = {
        {RealNameAuthPaneId::RegisterSucc, "pane-success"},
        {RealNameAuthPaneId::RegisterFail, "pane-failure"},
        {RealNameAuthPaneId::Info, "pane-info"},
        {RealNameAuthPaneId::TimeLimit, "pane-time-limit"}};
    for (const auto& [pane, shot] : panes) {
        SCOPED_TRACE(shot);
        RealNameAuthManager::OpenPane(pane);
        const Pixels p = Frame(shot);
        const engine::Component* card = Canvas()->Pane(pane)->GetComponent<engine::ui::Image>();
        ASSERT_NE(card, nullptr);
        EXPECT_GT(p.Count(card, White), 40000) << "the white card";
    }
    // The information pane's masked texts are drawn.
    RealNameAuthManager::OpenPane(RealNameAuthPaneId::Info);
    EXPECT_GT(Frame("pane-info").Count(Canvas()->info_textIDCard.Get(), Ink), 150);
    // The waiting tip darkens the card it covers.
    RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register);
    // The label's white pixels are counted on the same button without and with the tip. The
    // comparison is relative because the tip need only push some of them down to 240 or below.
    const int before = Frame("register").Count(Canvas()->register_btnRegister.Get(), White);
    Canvas()->ShowWaitingTip();
    const Pixels waiting = Frame("waiting");
    EXPECT_LT(waiting.Count(Canvas()->register_btnRegister.Get(), White), before);
}

// A full notice needs far more ink than a single field, hence a limit of 3000 where the name and
// ID fields use 150.
TEST_F(ComplianceRender, TheAgeRatingNoticeShowsItsText) {
    RealNameAuthManager::ShowCADPACanvas();
    auto* notice = scene.FindObjectOfType<Vantor::CADPACanvas>(false);
    ASSERT_NE(notice, nullptr);
    const Pixels p = Frame("notice");
    EXPECT_GT(p.Count(notice->infoText.Get(), Ink), 3000) << "the notice's lines of text";
    EXPECT_GT(p.Count(notice->btnOK.Get(), White), 100) << "the OK button's label";
}

}  // namespace
}  // namespace compliance_testing
