#include "kit/compliance/ComplianceTemplates.h"

#include <string>

#include "engine/core/Resources.h"
#include "kit/compliance/CADPACanvas.h"
#include "kit/compliance/ProtocolCanvas.h"
#include "kit/compliance/RealNameAuthCanvas.h"

namespace Vantor {
namespace {

void RegisterIfMissing(std::string_view path, engine::Resources::TemplateBuilder builder) {
    if (!engine::Resources::HasTemplate(path)) {
        engine::Resources::RegisterTemplate(std::string(path), std::move(builder));
    }
}

}  // namespace

void ComplianceTemplates::RegisterDefaults() {
    RegisterIfMissing(RealNameAuthCanvas::TEMPLATE, &RealNameAuthCanvas::BuildTemplate);
    RegisterIfMissing(CADPACanvas::TEMPLATE, &CADPACanvas::BuildTemplate);
    RegisterIfMissing(ProtocolCanvas::TEMPLATE, &ProtocolCanvas::BuildTemplate);
}

}  // namespace Vantor
