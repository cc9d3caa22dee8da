// FlowHooks: the calls play makes up to the game flow - the level won, the defeat page due, the
// next level asked for, a skip or a developer jump - bound by the flow controller when it wakes,
// so that play names nothing above it. A call before the binding logs and does nothing.
#pragma once

#include <functional>

class FlowHooks {
public:
    struct Bindings {
        std::function<void()> finishLevel;     // the last car has left
        std::function<void()> openDefeatPage;  // the struck pedestrian has fallen
        std::function<void(bool)> nextLevel;   // with or without the transition
        std::function<void()> skipLevel;       // after the skip button's video
        std::function<void()> firstLevelDev;   // developer panel
        std::function<void()> prevLevelDev;    // developer panel
    };

    static void Bind(Bindings bindings) { bound_ = std::move(bindings); }
    static void Unbind() { bound_ = {}; }

    static void FinishLevel();
    static void OpenDefeatPage();
    static void NextLevel(bool withTransition);
    static void SkipLevel();
    static void FirstLevelDev();
    static void PrevLevelDev();

private:
    static inline Bindings bound_;
};
