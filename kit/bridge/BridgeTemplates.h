// BridgeTemplates: registers the default look of the bridge's own screens ("UI/AdsDummyCanvas",
// "UI/AdsInterVideoTipCanvas", "UI/RateCanvas") unless the app registered its own.
#pragma once

namespace Vantor {

class BridgeTemplates {
public:
    static void RegisterDefaults();
};

}  // namespace Vantor
