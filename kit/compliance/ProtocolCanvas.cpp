/*
 * Builds the consent screen as a template and runs its instances. Create makes an instance, Awake
 * wires the buttons, and the caller then passes its callback to OnOpen, which pauses the game.
 * Agreeing runs the callback, resumes the game and removes the screen. A caller that skips OnOpen
 * gets a screen that neither pauses nor reports back.
 */
#include "kit/compliance/ProtocolCanvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AppConfig.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/ExternalBrowser.h"
#include "kit/bridge/KitServices.h"
#include "kit/compliance/ComplianceTemplates.h"
#include "kit/compliance/ComplianceWidgets.h"
#include "kit/core/ResourcesManager.h"
#include "kit/core/TimeManager.h"

namespace Vantor {

using W = ComplianceWidgets;

namespace {

// The pointer to member lets both link buttons share this function. The config is fetched at each
// click, and without one the click does nothing.
void OpenAddress(std::string AppConfig::*field, std::string_view what) {
    if (auto config = ResourcesManager::GetAsset<AppConfig>()) {
        ExternalBrowser::Open((*config).*field, what);
    }
}

}  // namespace

ProtocolCanvas* ProtocolCanvas::Create() {
    // The template must be registered before Instantiate looks it up by name.
    ComplianceTemplates::RegisterDefaults();
    engine::GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    return object->GetComponentInChildren<ProtocolCanvas>(true);
}

void ProtocolCanvas::Awake() {
    if (auto* b = btnProtocol.Get())
        b->onClick.AddListener(
            [] { OpenAddress(&AppConfig::ProtocolURL, "AppConfig.ProtocolURL"); });
    if (auto* b = btnPrivacy.Get())
        b->onClick.AddListener([] { OpenAddress(&AppConfig::PrivacyURL, "AppConfig.PrivacyURL"); });
    if (auto* b = btnAgree.Get()) b->onClick.AddListener([this] { OnAgreeClick(); });
}

void ProtocolCanvas::OnOpen(std::function<void()> onAgree) {
    OnAgreeProtocol = std::move(onAgree);
    TimeManager::PauseGame();
}

void ProtocolCanvas::OnAgreeClick() {
    // The callback is taken out before it runs, so a second click finds none and cannot run it
    // twice, and a callback that sets a new one does not have it wiped afterwards.
    auto callback = std::move(OnAgreeProtocol);
    OnAgreeProtocol = nullptr;
    if (callback) callback();
    TimeManager::StartGame();
    W::HideThenDestroy(GetGameObject(), DESTROY_DELAY);
}

engine::GameObject* ProtocolCanvas::BuildTemplate() {
    using engine::Color;
    engine::GameObject* root = W::Canvas("ProtocolCanvas", 970);
    auto* self = root->AddComponent<ProtocolCanvas>();
    engine::GameObject* dim =
        W::Dim("Dim", root);
    engine::GameObject* card = W::Card("Panel", dim, {920, 1000}, "用户协议与隐私政策");
    W::Text("Text", card, {0, 180}, {800, 360},
            "欢迎来到游戏！请您在使用前仔细阅读《用户协议》与《隐私政策》。点击“同意”即表示您已阅读"
            "并同意上述条款。",
            42, W::INK);
    // The button references are stored on the template's component; Awake reads them on the
    // instance and skips any that are unset.
    self->btnProtocol =
        W::Button("BtnProtocol", card, {-200, -90}, {340, 110}, "用户协议", W::ACCENT);
    self->btnPrivacy = W::Button("BtnPrivacy", card, {200, -90}, {340, 110}, "隐私政策", W::ACCENT);
    self->btnAgree = W::Button("BtnAgree", card, {0, -330}, {520, 130}, "同意", W::WARM);
    return root;
}

}  // namespace Vantor
