// AdButton: a rewarded-video button: shows a loading state until a video is ready (polling
// every 3 s of real time), and reports its display and click to analytics. Showing the video
// is left to the page's own click listener.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class AdButton : public engine::ui::Button {
public:
    static constexpr double checkInterval = 3.0;  // seconds of real time

    // The ad scene reported to analytics; empty: "Ad Scene Id is NONE." is logged instead.
    std::string AdSceneId;

    bool AdEnabled() const { return adEnabled; }
    // Shows or hides both icons with it.
    void SetAdEnabled(bool value);
    bool IsVideoReady() const { return isVideoReady; }

    // Asks the ads manager whether a video is ready and shows the matching state.
    void CheckVideoState();
    // Replays the shine effect, when the button has one.
    void PlayShiny();
    void OnClick();

    // The effect enabled exactly while a video is ready (optional).
    engine::Ref<engine::Component> shineEffect;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ShowIcon(const engine::Ref<engine::GameObject>& icon, bool visible);

    bool adEnabled = true;
    engine::Ref<engine::GameObject> adIcon;
    engine::Ref<engine::GameObject> loadingIcon;
    bool isVideoReady = false;
    double lastCheckTime = 0;
};

}  // namespace Vantor
