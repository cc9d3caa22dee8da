// AudioSwitchKeys: the desktop keys for the player's switches: M toggles music, S toggles sound.
// They set the same kit switches as the settings page, so they persist.
#pragma once

#include "engine/core/Component.h"
#include "engine/input/KeyCode.h"

class AudioSwitchKeys : public engine::Component {
public:
    static constexpr engine::Key MUSIC_KEY = engine::Key::M;
    static constexpr engine::Key SOUND_KEY = engine::Key::S;

protected:
    void Update() override;
};
