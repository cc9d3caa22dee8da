// UIControllerTemplates: builds the game screen's UI controller: the black start-up fade and
// the heads-up display (replay, skip and shop buttons, developer panel) on their own canvases.
#pragma once

namespace engine {
class GameObject;
}

class UIControllerTemplates {
public:
    static constexpr int FADE_SORTING_ORDER = 1000;
    static constexpr int HUD_SORTING_ORDER = 10;

    // A "UIController" object with its canvases, in the current scene.
    static engine::GameObject* Build();
};
