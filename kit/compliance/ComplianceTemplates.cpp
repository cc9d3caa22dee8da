/*
 * Links each compliance screen's template name to the function that builds its default look. Names
 * already registered are left alone, so a screen's Create can call this every time.
 */
#include "kit/compliance/ComplianceTemplates.h"

#include "engine/core/Resources.h"
#include "kit/compliance/CADPACanvas.h"
#include "kit/compliance/ProtocolCanvas.h"
#include "kit/compliance/RealNameAuthCanvas.h"

namespace Vantor {

void ComplianceTemplates::RegisterDefaults() {
    using engine::Resources;
    // Passes the builder's address, so nothing is built during registration.
    Resources::RegisterTemplateIfMissing(RealNameAuthCanvas::TEMPLATE,
                                         &RealNameAuthCanvas::BuildTemplate);
    Resources::RegisterTemplateIfMissing(CADPACanvas::TEMPLATE, &CADPACanvas::BuildTemplate);
    Resources::RegisterTemplateIfMissing(ProtocolCanvas::TEMPLATE, &ProtocolCanvas::BuildTemplate);
}

}  // namespace Vantor
