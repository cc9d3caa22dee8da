/*
 * Drives two independent timers over one animator: Update rolls for an idle blink, while Tap steps
 * the top arrow through a cycle of four.
 */
#include "game/play/ArrowSign.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

int ArrowSign::BottomArrowTrigger() {
    static const int hash = engine::Animator::StringToHash("Bottom Arrow Trigger");
    return hash;
}

int ArrowSign::MiddleArrowTrigger() {
    static const int hash = engine::Animator::StringToHash("Middle Arrow Trigger");
    return hash;
}

int ArrowSign::TopArrowTrigger(int state) {
    static const int hashes[] = {
        engine::Animator::StringToHash("Top Arrow First Trigger"),
        engine::Animator::StringToHash("Top Arrow Second Trigger"),
        engine::Animator::StringToHash("Top Arrow Third Trigger"),
        engine::Animator::StringToHash("Top Arrow Fourth Trigger"),
    };
    // The mask keeps the index inside the table: state 5 picks entry 1.
    return hashes[state & 3];
}

void ArrowSign::Awake() {
    animator = GetComponent<engine::Animator>();
    arrowState = 0;
    // Both waits start now, so a tap in the first 2 seconds is ignored.
    lastTime = lastTimeBottomArrows = engine::Time::TimeSinceStart();
}

void ArrowSign::Update() {
    const double now = engine::Time::TimeSinceStart();
    if (now - lastTimeBottomArrows < IDLE_EVERY) return;
    lastTimeBottomArrows = now;
    // Two separate rolls: about half the intervals stay dark, and each lower arrow gets about a
    // quarter.
    if (engine::Random::Value() <= 0.5f && animator) {
        animator->SetTrigger(engine::Random::Value() > 0.5f ? BottomArrowTrigger()
                                                            : MiddleArrowTrigger());
    }
}

void ArrowSign::Tap() {
    const double now = engine::Time::TimeSinceStart();
    // A refused tap leaves lastTime alone, so rapid tapping does not prolong the wait.
    if (now - lastTime < TapGap(arrowState)) return;
    lastTime = now;
    if (animator) animator->SetTrigger(TopArrowTrigger(arrowState));
    arrowState = (arrowState + 1) % 4;
}
