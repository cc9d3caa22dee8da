#include "kit/bridge/BridgeTemplates.h"

#include <string>

#include "engine/core/Resources.h"
#include "kit/bridge/AdsDummyCanvas.h"
#include "kit/bridge/AdsInterVideoTipCanvas.h"
#include "kit/bridge/RateCanvas.h"

namespace Vantor {
namespace {

void RegisterIfMissing(std::string_view path, engine::Resources::TemplateBuilder builder) {
    if (!engine::Resources::HasTemplate(path)) {
        engine::Resources::RegisterTemplate(std::string(path), std::move(builder));
    }
}

}  // namespace

void BridgeTemplates::RegisterDefaults() {
    RegisterIfMissing(AdsDummyCanvas::TEMPLATE, &AdsDummyCanvas::BuildTemplate);
    RegisterIfMissing(AdsInterVideoTipCanvas::TEMPLATE, &AdsInterVideoTipCanvas::BuildTemplate);
    RegisterIfMissing(RateCanvas::TEMPLATE, &RateCanvas::BuildTemplate);
}

}  // namespace Vantor
