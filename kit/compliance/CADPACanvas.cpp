/*
 * Shows a notice with the caller's text and holds the game paused until OK is clicked. Create
 * makes the screen from its template, Awake wires the button, OnOpen fills in the text and pauses,
 * and OnOKClick resumes and disposes of the screen.
 */
#include "kit/compliance/CADPACanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/KitServices.h"
#include "kit/compliance/ComplianceTemplates.h"
#include "kit/compliance/ComplianceWidgets.h"
#include "kit/core/TimeManager.h"

namespace Vantor {

using W = ComplianceWidgets;

CADPACanvas* CADPACanvas::Create() {
    ComplianceTemplates::RegisterDefaults();
    engine::GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<CADPACanvas>(true);
}

void CADPACanvas::Awake() {
    if (auto* b = btnOK.Get()) b->onClick.AddListener([this] { OnOKClick(); });
}

void CADPACanvas::OnOpen(std::string text) {
    // A template without a text widget still pauses the game; only the text is dropped.
    if (auto* t = infoText.Get()) t->SetText(std::move(text));
    TimeManager::PauseGame();
}

void CADPACanvas::OnOKClick() {
    // Resumes before scheduling the destruction, whose delay runs on scaled time and would not
    // advance during a pause.
    TimeManager::StartGame();
    W::HideThenDestroy(GetGameObject(), DESTROY_DELAY);
}

engine::GameObject* CADPACanvas::BuildTemplate() {
    using engine::Color;
    engine::GameObject* root = W::Canvas("CADPACanvas", 960);
    auto* self = root->AddComponent<CADPACanvas>();
    engine::GameObject* dim =
        W::Dim("Dim", root);
    engine::GameObject* card = W::Card("Panel", dim, {960, 1440}, "适龄提示");
    // Left empty for OnOpen to fill. In the 1440 high card it spans from 480 above the centre to
    // 520 below, clear of the title band, which ends at 570 above.
    self->infoText = W::Text("InfoText", card, {0, -20}, {840, 1000}, "", 38, W::INK,
                             engine::ui::TextAnchor::UpperLeft);
    self->btnOK = W::Button("BtnOK", card, {0, -590}, {460, 130}, "我知道了", W::WARM);
    return root;
}

}  // namespace Vantor
