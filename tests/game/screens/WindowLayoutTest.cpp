// The screens at the desktop's window shapes (a portrait phone-sized window, a landscape one, a
// small landscape one), laid out as they are drawn: the host-less banner stays a strip of at
// most 8 % of the height; every car of the park shows above it; and no button of one page,
// of the game screen or of the banner sits on a button of another page that can be up with
// it. Rectangles are the buttons' drawn rectangles in screen pixels.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "game/flow/UIPages.h"
#include "game/model/LevelDatabase.h"
#include "game/play/CameraController.h"
#include "game/play/GameUIController.h"
#include "game/play/LevelObjectsSpawner.h"
#include "game/play/MovableController.h"
#include "game/screens/PausePage.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsManager.h"
#include "kit/pages/UIManager.h"
#include "support/GamePages.h"
#include "support/GameWorld.h"
#include "support/ReadyDummyAds.h"

namespace {

using engine::ui::Rect;
using Page = UIPages::Page;

struct Shape {
    const char* name;
    int width, height;
    int level;  // 1-based, of the shipped set
};

struct Named {
    std::string name;
    Rect rect;
};

bool Overlap(const Rect& a, const Rect& b) {
    // Touching edges do not count; a pixel of shared area does.
    return a.x + a.width > b.x + 1 && b.x + b.width > a.x + 1 && a.y + a.height > b.y + 1 &&
           b.y + b.height > a.y + 1;
}

// The buttons a player can see under `root`: shown, grown in, smaller than the screen (the
// pop-ups' full-screen shade is no button a player aims at).
void Buttons(const engine::GameObject* root, const std::string& group, std::vector<Named>& out) {
    if (root == nullptr || !root->ActiveInHierarchy()) return;
    if (const auto* b = root->GetComponent<engine::ui::Button>(); b && b->IsActiveAndEnabled()) {
        if (const auto* rect = engine::ui::RectTransform::Of(root)) {
            rect->Sync();
            const Rect r = rect->WorldRect();
            const float screen = static_cast<float>(engine::Screen::Width()) *
                                 static_cast<float>(engine::Screen::Height());
            if (r.width > 1 && r.height > 1 && r.width * r.height < 0.5f * screen)
                out.push_back({group + "/" + root->Name(), r});
        }
    }
    for (int i = 0; i < root->ChildCount(); ++i) Buttons(root->Child(i), group, out);
}

class WindowLayoutTest : public game_testing::GameWorld,
                         protected testing_support::GamePages,
                         public testing::WithParamInterface<Shape> {
protected:
    WindowLayoutTest() {
        readyAds.Init();
        Vantor::AdsManager::SetHandler(&readyAds);
        engine::Screen::SetResolution(GetParam().width, GetParam().height);
    }
    ~WindowLayoutTest() override { Vantor::AdsManager::SetHandler(nullptr); }

    void StartShipped() {
        Start(LevelDatabase::Load(), GetParam().level);
        Settle();
        Step(2);
    }
    Rect Banner() const {
        Vantor::AdsDummyCanvas* canvas = readyAds.Dummy().Canvas();
        if (canvas == nullptr || !canvas->bannerObject || !canvas->bannerObject->ActiveSelf())
            return {};
        canvas->BannerRect()->Sync();
        return canvas->BannerRect()->WorldRect();
    }
    static const engine::GameObject* PageObject(std::string_view path) {
        const auto* page = Vantor::UIManager::GetPage(path);
        return page ? page->GetGameObject() : nullptr;
    }
    // Every pair of buttons from two different groups that overlap, named.
    std::vector<std::string> Clashes(const std::vector<std::string_view>& pages) const {
        std::vector<Named> all;
        for (std::string_view path : pages)
            Buttons(PageObject(path), std::string(Vantor::UIManager::TemplateName(path)), all);
        if (const auto* hud = engine::Scene::Current().FindObjectOfType<GameUIController>())
            Buttons(hud->GetGameObject(), "GameScreen", all);
        if (const Rect banner = Banner(); banner.width > 0) all.push_back({"Banner", banner});
        std::vector<std::string> clashes;
        for (size_t i = 0; i < all.size(); ++i) {
            for (size_t j = i + 1; j < all.size(); ++j) {
                const std::string gi = all[i].name.substr(0, all[i].name.find('/'));
                const std::string gj = all[j].name.substr(0, all[j].name.find('/'));
                if (gi != gj && Overlap(all[i].rect, all[j].rect))
                    clashes.push_back(all[i].name + " on " + all[j].name);
            }
        }
        return clashes;
    }

    testing_support::ReadyDummyAds readyAds;
    engine::ui::UISystem ui{loop};
};

TEST_P(WindowLayoutTest, TheBannerIsAStripAndEveryCarShowsAboveIt) {
    StartShipped();
    const float h = static_cast<float>(GetParam().height);
    const float w = static_cast<float>(GetParam().width);
    const Rect banner = Banner();
    ASSERT_GT(banner.height, 0) << "the main page shows the banner";
    EXPECT_LE(banner.height, 0.08f * h + 0.5f);
    EXPECT_NEAR(banner.y, 0, 0.5f);
    EXPECT_NEAR(banner.width, w, 1.0f);

    const engine::Camera* camera = CameraController::MainCamera;
    ASSERT_NE(camera, nullptr);
    ASSERT_GT(LevelObjectsSpawner::MovablesCount(), 0);
    for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i) {
        const MovableController* car = LevelObjectsSpawner::GetCar(i);
        for (const engine::Vec3& p : {car->BackPosition(), car->ForwardPosition(),
                                      car->Position() + engine::Vec3(0, 1.2f, 0)}) {
            const engine::Vec3 s = camera->WorldToScreenPoint(p);
            EXPECT_GE(s.x, 0) << "car " << i;
            EXPECT_LE(s.x, w) << "car " << i;
            EXPECT_GE(s.y, banner.y + banner.height) << "car " << i << " under the banner";
            EXPECT_LE(s.y, h) << "car " << i;
        }
    }
}

TEST_P(WindowLayoutTest, NoButtonOfOnePageSitsOnAnotherPagesButton) {
    StartShipped();
    const std::string main = UIPages::TemplateOf(Page::Main);
    ASSERT_TRUE(UIPages::IsOpened(Page::Main));
    EXPECT_EQ(Clashes({main}), std::vector<std::string>{}) << "the game screen alone";
    // The pop-ups that can come up over the game screen, each in turn.
    const std::vector<std::pair<std::string, std::function<void(bool)>>> popUps = {
        {UIPages::TemplateOf(Page::Defeat),
         [](bool open) { open ? UIPages::Open(Page::Defeat) : UIPages::Close(Page::Defeat); }},
        {UIPages::TemplateOf(Page::Settings),
         [](bool open) { open ? UIPages::Open(Page::Settings) : UIPages::Close(Page::Settings); }},
        {UIPages::TemplateOf(Page::SignIn),
         [](bool open) { open ? UIPages::Open(Page::SignIn) : UIPages::Close(Page::SignIn); }},
        {std::string(PausePage::TEMPLATE),
         [](bool open) { open ? PausePage::Open() : PausePage::Close(); }},
    };
    for (const auto& [path, toggle] : popUps) {
        SCOPED_TRACE(path);
        toggle(true);
        StepSeconds(2.0f);  // opened, and its buttons grown in
        EXPECT_EQ(Clashes({main, path}), std::vector<std::string>{});
        toggle(false);
        StepSeconds(1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, WindowLayoutTest,
    testing::Values(Shape{"portrait_720x1280_level1", 686, 1220, 1},
                    Shape{"portrait_720x1280_level6", 686, 1220, 6},
                    Shape{"landscape_1280x720_level3", 1173, 660, 3},
                    Shape{"landscape_1280x720_level6", 1173, 660, 6},
                    Shape{"small_700x450_level2", 693, 390, 2},
                    Shape{"small_700x450_level5", 693, 390, 5}),
    [](const testing::TestParamInfo<Shape>& i) { return std::string(i.param.name); });

}  // namespace
