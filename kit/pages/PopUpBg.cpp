/*
 * Builds the black, stretched background object with its own canvas group and offers it as a
 * fallback template.
 */
#include "kit/pages/PopUpBg.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Vantor {

engine::GameObject* PopUpBg::Build() {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("PopUpBg");
    auto* rt = engine::ui::RectTransform::Of(go);
    // Anchors on opposite corners with a zero size delta make the rectangle follow its parent's
    // size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    go->AddComponent<engine::ui::Image>()->SetColor(engine::Color::Black());
    // It starts invisible; UIBasePage::OnOpen fades it in.
    go->AddComponent<engine::ui::CanvasGroup>()->SetAlpha(0);
    return go;
}

void PopUpBg::RegisterDefaultTemplate() {
    engine::Resources::RegisterTemplateIfMissing(TEMPLATE, &Build);
}

}  // namespace Vantor
