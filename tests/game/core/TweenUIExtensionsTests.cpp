// The UI tween cases and their shortcuts on both tween instances: anchored position, colour,
// image fade (alpha only) and group fade; a destroyed target ends its case without callbacks.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Tween.h"
#include "game/core/TweenInitModule.h"
#include "game/core/TweenUIExtensions.h"
#include "kit/tween/TweenManager.h"
#include "kit/tween/TweenUIExtensions.h"
#include "support/UIPageFixture.h"

namespace kit_ui_testing {
namespace {

using Vantor::TweenCasePtr;
using Vantor::TweenType;

// Runs one set of UI tween checks against both tween instances, with a flag choosing whose
// functions start each case. The fixture puts a rect, an image and a canvas group on a single
// target under a canvas, so position, colour and alpha can be tweened side by side. Small helpers
// hide the choice of instance and return the started case; tests then advance time and read the
// components back.
class UiTweens : public UIPageFixture {
protected:
    UiTweens() {
        GameObject* initialiser = GameObject::Create("Initialiser");
        Brenvale::TweenInitModule().CreateComponent(*initialiser);
        canvas = GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        target = GameObject::CreateWith<ui::RectTransform>("target", canvas);
        rect = ui::RectTransform::Of(target);
        image = target->AddComponent<ui::Image>();
        image->SetColor({1, 0, 0, 1});
        group = target->AddComponent<ui::CanvasGroup>();
    }
    GameObject* canvas;
    // Destroying this object takes rect, image and group with it, so none of the three may be read
    // afterwards.
    GameObject* target;
    ui::RectTransform* rect;
    ui::Image* image;
    ui::CanvasGroup* group;
};

struct Shortcut {
    const char* name;
    bool game;  // the game's Tween instead of the kit's TweenManager
};

class UiTweenShortcuts : public UiTweens, public testing::WithParamInterface<Shortcut> {
protected:
    TweenCasePtr AnchoredTo(engine::Vec2 v, float s) {
        return GetParam().game ? Brenvale::AnchoredPositionTo(rect, v, s)
                               : Vantor::AnchoredPositionTo(rect, v, s);
    }
    TweenCasePtr ColorTo(engine::Color c, float s) {
        return GetParam().game ? Brenvale::ColorTo(image, c, s) : Vantor::ColorTo(image, c, s);
    }
    TweenCasePtr FadeImage(float a, float s) {
        return GetParam().game ? Brenvale::FadeTo(image, a, s) : Vantor::FadeTo(image, a, s);
    }
    TweenCasePtr FadeGroup(float a, float s, bool unscaled = false) {
        return GetParam().game ? Brenvale::FadeTo(group, a, s, unscaled)
                               : Vantor::FadeTo(group, a, s, unscaled);
    }
};

TEST_P(UiTweenShortcuts, MoveTheirPropertyFromItsValueAtCreation) {
    rect->SetAnchoredPosition({100, 0});
    auto move = AnchoredTo({200, 50}, 0.5f);
    auto colour = ColorTo({0, 0, 1, 0.5f}, 0.5f);
    auto fadeGroup = FadeGroup(0, 0.5f);
    StepSeconds(0.25f);
    // Half of the 0.5 seconds has passed: x is 100 + (200 - 100) * 0.5 = 150, and the image's
    // alpha is 1 + (0.5 - 1) * 0.5 = 0.75. The tolerances leave room for stepped time that misses
    // 0.25 slightly.
    EXPECT_NEAR(rect->AnchoredPosition().x, 150, 1);
    EXPECT_NEAR(rect->AnchoredPosition().y, 25, 1);
    EXPECT_NEAR(image->GetColor().r, 0.5f, 0.02f);
    EXPECT_NEAR(image->GetColor().a, 0.75f, 0.02f);
    EXPECT_NEAR(group->Alpha(), 0.5f, 0.02f);
    // Brings the total to about 0.55 seconds, past the end, so exact final values can be expected.
    StepSeconds(0.3f);
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(200, 50));
    EXPECT_EQ(image->GetColor(), engine::Color(0, 0, 1, 0.5f));
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
    EXPECT_TRUE(move->isCompleted);
}

TEST_P(UiTweenShortcuts, AnImageFadeMovesOnlyTheAlpha) {
    image->SetColor({0.2f, 0.4f, 0.6f, 1});
    auto fade = FadeImage(0, 0.2f);
    image->SetColor({0.9f, 0.4f, 0.6f, 1});  // colour changes during the fade stay
    StepSeconds(0.3f);
    // Red was changed after the fade began; a case that wrote back its whole starting colour would
    // return it to 0.2.
    EXPECT_EQ(image->GetColor(), engine::Color(0.9f, 0.4f, 0.6f, 0));
}

TEST_P(UiTweenShortcuts, ScaledFadesStopWithTheGameUnscaledOnesRunOn) {
    engine::Time::SetTimeScale(0);
    FadeGroup(0, 0.2f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    // The time scale is still 0, so this fade can finish its 0.2 seconds only by counting unscaled
    // time.
    FadeGroup(0, 0.2f, true);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(group->Alpha(), 0);
}

TEST_P(UiTweenShortcuts, ADestroyedTargetEndsTheCaseWithoutCallbacks) {
    bool called = false;
    auto fade = FadeGroup(0, 0.5f);
    fade->OnComplete([&] { called = true; });
    Step();
    scene.DestroyImmediate(target);
    // Longer than the whole fade, so a case still alive would have completed and set the flag.
    StepSeconds(0.6f);
    EXPECT_FALSE(called);
    EXPECT_EQ(fade->activeId, -1);
}

INSTANTIATE_TEST_SUITE_P(BothInstances, UiTweenShortcuts,
                         testing::Values(Shortcut{"kit", false}, Shortcut{"game", true}),
                         [](const testing::TestParamInfo<Shortcut>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
}  // namespace kit_ui_testing
