// AdsInterVideoTipCanvas: the short notice before an interstitial ("UI/AdsInterVideoTipCanvas"):
// requests the ad itself once 1 s of real time has passed and hides after 1.5 s.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Vantor {

class AdsInterVideoTipCanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/AdsInterVideoTipCanvas";
    static constexpr double REQUEST_DELAY = 1.0;
    static constexpr double HIDE_DELAY = 1.5;

    // A new notice from its template (kept across scene loads, inactive); nullptr when the
    // template cannot be built (logged).
    static AdsInterVideoTipCanvas* Create();
    // Builds the default look of the template.
    static engine::GameObject* BuildTemplate();

    // Shows the notice; callback runs once, on the first frame after REQUEST_DELAY.
    void Show(std::function<void()> callback);

    std::function<void()> OnFullScreenVideoTipShowed;
    double openTime = 0;  // real time of the last Show

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Vantor
