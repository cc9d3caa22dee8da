/*
 * Registers the builders of three bridge screens under the template names their classes define.
 * Only function addresses are passed, so no canvas is built here, and a name that is already
 * registered keeps its template.
 */
#include "kit/bridge/BridgeTemplates.h"

#include "engine/core/Resources.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsInterVideoTipCanvas.h"
#include "kit/bridge/RateCanvas.h"

namespace Vantor {

void BridgeTemplates::RegisterDefaults() {
    using engine::Resources;
    Resources::RegisterTemplateIfMissing(AdsDummyCanvas::TEMPLATE, &AdsDummyCanvas::BuildTemplate);
    Resources::RegisterTemplateIfMissing(AdsInterVideoTipCanvas::TEMPLATE,
                                         &AdsInterVideoTipCanvas::BuildTemplate);
    Resources::RegisterTemplateIfMissing(RateCanvas::TEMPLATE, &RateCanvas::BuildTemplate);
}

}  // namespace Vantor
