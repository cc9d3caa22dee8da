// The pages' value tween: entrance after a delay on real time, endless yoyo pulses, restarts.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/ScreenTween.h"
#include "support/EngineFixture.h"

namespace {

using engine::Vec3;

// Each test gets a fresh object at the default scale of 1. Only x is read back, which is enough
// because the scale targets here are the same on all axes.
class ScreenTweenTest : public testing_support::EngineFixture {
protected:
    ScreenTweenTest() { button = engine::GameObject::CreateWith<engine::ui::RectTransform>("b"); }
    // The time scale is global. Resetting it in the destructor restores it even when an assertion
    // ends a test early.
    ~ScreenTweenTest() override { engine::Time::SetTimeScale(1); }
    float Scale() const { return button->GetTransform()->LocalScale().x; }
    engine::GameObject* button = nullptr;
};

TEST_F(ScreenTweenTest, AnEntranceWaitsItsDelayAndRunsOnRealTimeWhenAsked) {
    auto* open = ScreenTween::Scale(button, Vec3(1), 0.5f)->SetDelay(1.0f)->SetUnscaled(true);
    int completions = 0;
    open->OnComplete([&] { ++completions; });
    // The scale is set to zero after the tween was made, so growth from zero shows that the start
    // value is not fixed at creation.
    button->GetTransform()->SetLocalScale(Vec3(0));
    engine::Time::SetTimeScale(0);
    StepSeconds(0.5f);
    EXPECT_FALSE(open->IsPlaying());  // made paused
    EXPECT_FLOAT_EQ(Scale(), 0);
    open->Restart();
    // The whole run lasts 1.5 seconds: 1.0 of delay and 0.5 of growth. The checks fall at 0.95
    // (still waiting), 1.25 (half-way through the growth) and 1.55 (past the end).
    StepSeconds(0.95f);
    EXPECT_FLOAT_EQ(Scale(), 0);
    StepSeconds(0.3f);
    EXPECT_GT(Scale(), 0.3f);
    EXPECT_LT(Scale(), 1.0f);
    StepSeconds(0.3f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_TRUE(open->IsComplete());
    EXPECT_EQ(completions, 1);

    // Reusable: shrunk again, it grows again from zero.
    button->GetTransform()->SetLocalScale(Vec3(0));
    // Restart brings the delay back too: 0.5 seconds in, the scale is still zero, and at 1.7 it is
    // done. The completion callback stays attached and fires a second time.
    open->Restart();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 0);
    StepSeconds(1.2f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    EXPECT_EQ(completions, 2);
}

TEST_F(ScreenTweenTest, AGameTimeTweenHoldsWhileTheGameIsPaused) {
    auto* grow = ScreenTween::Scale(button, Vec3(2), 0.5f);
    grow->Play();
    engine::Time::SetTimeScale(0);
    // A full second of frames is twice the tween's length, so it would have finished here if it
    // ignored the time scale.
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 1.0f);
    engine::Time::SetTimeScale(1);
    StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
}

TEST_F(ScreenTweenTest, AnEndlessYoyoPulseGoesUpAndBackAndHoldsWhenPaused) {
    auto* pulse =
        ScreenTween::Scale(button, Vec3(1.1f), 1.0f)->SetLoops(ScreenTween::INFINITE_LOOPS, true);
    pulse->Play();
    // Both start outside what they look for, at 1 and 2, so the loop has to supply the real
    // extremes.
    float highest = 1, lowestLate = 2;
    for (int frame = 0; frame < 300; ++frame) {  // five seconds
        Step(1);
        highest = std::max(highest, Scale());
        // The pulse starts at 1.0, so the first second, its way up, is left out; otherwise the
        // start itself would satisfy the check for the way back. Later low points come near two
        // and four seconds.
        if (frame > 60) lowestLate = std::min(lowestLate, Scale());
    }
    EXPECT_NEAR(highest, 1.1f, 0.002f);
    EXPECT_NEAR(lowestLate, 1.0f, 0.002f);
    EXPECT_FALSE(pulse->IsComplete());
    pulse->Pause();
    const float held = Scale();
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), held);
}

// A held or finished tween waits out of the frame's Update walk; Play and Restart bring it
// back, resuming where it was held or starting again.
TEST_F(ScreenTweenTest, AHeldTweenResumesOnPlayAndAFinishedOneRestarts) {
    // Linear easing makes the middle values easy to work out: half of the way from 1 to 2 is 1.5,
    // and a quarter second more gives 1.75. The tolerance of 0.02 is just over one frame's change,
    // 1/60.
    auto* grow = ScreenTween::Scale(button, Vec3(2), 1.0f)->SetEase(Vantor::Ease::Type::Linear);
    grow->Play();
    StepSeconds(0.5f);
    grow->Pause();
    const float held = Scale();
    EXPECT_NEAR(held, 1.5f, 0.02f);
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(Scale(), held);
    grow->Play();
    StepSeconds(0.25f);
    EXPECT_NEAR(Scale(), 1.75f, 0.02f) << "resumed from where it was held";
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    EXPECT_TRUE(grow->IsComplete());
    grow->Play();  // a finished tween stays finished on Play
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(Scale(), 2.0f);
    button->GetTransform()->SetLocalScale(Vec3(1));
    // The new target counts from the next start: from 1 to 3 in one second, so half a second gives
    // 2. Each frame now changes the scale by 2/60, hence the wider tolerance.
    grow->SetTo(Vec3(3))->Restart();
    StepSeconds(0.5f);
    EXPECT_NEAR(Scale(), 2.0f, 0.04f);
}

TEST_F(ScreenTweenTest, ARelativeMoveGoesByTheOffsetFromWhereItStarts) {
    auto* rect = engine::ui::RectTransform::Of(button);
    rect->SetAnchoredPosition({100, 200});
    // With SetRelative the vector is an offset and not a destination. From (100, 200) the end is
    // (130, 160), and half of the 0.5 seconds gives (115, 180).
    auto* move = ScreenTween::Move(button, {30, -40}, 0.5f)
                     ->SetRelative(true)
                     ->SetEase(Vantor::Ease::Type::Linear);
    move->Restart();
    StepSeconds(0.25f);
    EXPECT_NEAR(rect->AnchoredPosition().x, 115, 0.6f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 180, 0.8f);
    StepSeconds(0.3f);
    // At 0.55 seconds the tween is past its end, so the position must be exactly the target, with
    // no overshoot.
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(130, 160));
}

}  // namespace
