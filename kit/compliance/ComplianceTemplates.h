// ComplianceTemplates: registers the default look of the compliance screens
// ("UI/RealNameAuthCanvas", "UI/CADPACanvas", "UI/ProtocolCanvas") unless the app registered
// its own.
#pragma once

namespace Vantor {

class ComplianceTemplates {
public:
    static void RegisterDefaults();
};

}  // namespace Vantor
