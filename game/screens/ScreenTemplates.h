// ScreenTemplates: registers the object templates of the game screens under the paths the page
// configuration names (main, level-complete, defeat, settings, present, coin fly-in and bubble
// pages, and the flying coin), and an empty page for each configured page that has no template
// yet (the sign-in page until it exists). Call before the game scene is built.
#pragma once

class ScreenTemplates {
public:
    // Registers (or re-registers) every screen template; placeholders only where nothing is
    // registered.
    static void RegisterAll();
};
