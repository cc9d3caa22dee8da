/*
 * Forwards each call from play to the function bound for it, through one helper that tests the
 * slot first, so an empty slot ends in an error log instead of std::bad_function_call.
 */
#include "game/play/FlowHooks.h"

#include "engine/core/Log.h"

namespace {

// Each slot is tested on its own, so a partly filled Bindings still serves the calls it has.
template <typename Hook, typename... Args>
void Call(const Hook& hook, const char* name, Args... args) {
    if (hook) {
        hook(args...);
    } else {
        engine::Log::Error("FlowHooks: {} before the game flow was bound; nothing happens", name);
    }
}

}  // namespace

void FlowHooks::FinishLevel() {
    Call(bound_.finishLevel, "FinishLevel");
}
void FlowHooks::OpenDefeatPage() {
    Call(bound_.openDefeatPage, "OpenDefeatPage");
}
void FlowHooks::NextLevel(bool withTransition) {
    Call(bound_.nextLevel, "NextLevel", withTransition);
}
void FlowHooks::SkipLevel() {
    Call(bound_.skipLevel, "SkipLevel");
}
void FlowHooks::FirstLevelDev() {
    Call(bound_.firstLevelDev, "FirstLevelDev");
}
void FlowHooks::PrevLevelDev() {
    Call(bound_.prevLevelDev, "PrevLevelDev");
}
