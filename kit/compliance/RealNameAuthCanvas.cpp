/*
 * Runs the real-name screen as one canvas on which a single pane is shown at a time. Awake finds
 * the panes by path and binds the buttons, and SwitchPane pauses the game, swaps panes and fills
 * the new one from the manager's stored values. OnSubmit checks the typed name and number and
 * passes them to RealNameAuthManager, which answers by opening another pane. The typed values stay
 * in the canvas until the information pane is opened, so a failed attempt can be corrected. Pane
 * names in BuildTemplate and the paths in PanePath must agree.
 */
#include "kit/compliance/RealNameAuthCanvas.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/AppManager.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/compliance/ComplianceTemplates.h"
#include "kit/compliance/ComplianceWidgets.h"
#include "kit/compliance/RealNameAuthManager.h"
#include "kit/core/TimeManager.h"

namespace Vantor {
namespace {

using engine::GameObject;
using W = ComplianceWidgets;

// Awake looks up the panes listed here and SwitchPane hides them, so a new pane must be added to
// this list as well as to PanePath and BuildTemplate. One left out would be neither found nor
// hidden.
constexpr RealNameAuthPaneId ALL_PANES[] = {
    RealNameAuthPaneId::Register, RealNameAuthPaneId::RegisterSucc,
    RealNameAuthPaneId::RegisterFail, RealNameAuthPaneId::Info, RealNameAuthPaneId::TimeLimit};

template <typename F>
void Bind(const engine::Ref<engine::ui::Button>& button, F action) {
    // An unset reference is skipped, so a template without one of the buttons still works for the
    // rest.
    if (auto* b = button.Get()) b->onClick.AddListener(std::move(action));
}

void Show(GameObject* object, bool shown) {
    if (object != nullptr) object->SetActive(shown);
}

template <typename T>
void Show(const engine::Ref<T>& ref, bool shown) {
    if (auto* c = ref.Get()) {
        // A GameObject is switched directly, while a component such as a button is switched
        // through the object that carries it.
        if constexpr (std::is_same_v<T, GameObject>) {
            c->SetActive(shown);
        } else {
            c->GetGameObject()->SetActive(shown);
        }
    }
}

void SetField(const engine::Ref<engine::ui::InputField>& field, const std::string& text) {
    if (auto* f = field.Get()) f->SetTextWithoutNotify(text);
}

std::string FieldText(const engine::Ref<engine::ui::InputField>& field) {
    auto* f = field.Get();
    return f ? f->GetText() : std::string();
}

}  // namespace

std::string_view RealNameAuthCanvas::PanePath(RealNameAuthPaneId pane) {
    switch (pane) {
        case RealNameAuthPaneId::Register:
            return "bg/paneRegister";
        case RealNameAuthPaneId::RegisterSucc:
            return "bg/paneRegisterSucc";
        case RealNameAuthPaneId::RegisterFail:
            return "bg/paneRegisterFail";
        case RealNameAuthPaneId::Info:
            return "bg/paneInfo";
        case RealNameAuthPaneId::TimeLimit:
            return "bg/paneTimeLimit";
    }
    // Reached when the value is none of the listed panes; the switch has no default, so compilers
    // can warn about a pane without a path.
    return {};
}

RealNameAuthCanvas* RealNameAuthCanvas::Create() {
    ComplianceTemplates::RegisterDefaults();
    GameObject* object = engine::Instantiate(TEMPLATE);
    if (object == nullptr) return nullptr;
    object->DontDestroyOnLoad();
    // Stays hidden until SwitchPane activates it, so creating the canvas does not by itself show
    // anything.
    object->SetActive(false);
    return object->GetComponentInChildren<RealNameAuthCanvas>(true);
}

void RealNameAuthCanvas::Awake() {
    for (RealNameAuthPaneId pane : ALL_PANES) {
        GameObject* found = GetGameObject()->Find(PanePath(pane));
        if (found == nullptr) {
            engine::Log::Error("RealNameAuthCanvas: the template has no pane at \"{}\"",
                               PanePath(pane));
        }
        // A pane that was not found is stored as null; Pane then returns null and Show ignores it,
        // so the other panes keep working.
        panes[pane] = found;
    }
    Bind(register_btnExit, [this] { OnQuit(); });
    Bind(timeLimit_btnExit, [this] { OnQuit(); });
    Bind(register_btnContinuePlay, [this] { OnContinuePlay(); });
    Bind(registerSucc_btnContinuePlay, [this] { OnContinuePlay(); });
    Bind(info_btnContinuePlay, [this] { OnContinuePlay(); });
    Bind(register_btnRegister, [this] { OnSubmit(); });
    // Goes through the manager and not straight to SwitchPane, so the feature switch tested in
    // OpenPane applies here too.
    const auto renew = [] { RealNameAuthManager::OpenPane(RealNameAuthPaneId::Register); };
    Bind(registerFail_btnTryAgain, renew);
    Bind(info_btnRenewInfo, renew);
    Bind(timeLimit_btnRenewInfo, renew);
    if (auto* name = register_inputFieldName.Get()) name->SetCharacterLimit(NAME_LENGTH);
    if (auto* id = register_inputFieldID.Get()) {
        // Digits and the check letter only; a typed "x" becomes "X".
        id->SetCharacterLimit(ID_LENGTH);
        id->onValidateInput = [](char32_t c, int) -> char32_t {
            if (c >= '0' && c <= '9') return c;
            if (c == 'x' || c == 'X') return U'X';
            return 0;
        };
    }
    // Until the player has seen the information pane, the register pane offers no way back.
    Show(register_btnContinuePlay, false);
    // Quitting is the only way out at first. SwitchPane swaps the two buttons when it shows the
    // information pane, and nothing swaps them back, so the choice lasts as long as this canvas.
    Show(register_btnExit, true);
}

// Null for a pane that was not found in Awake, and also before Awake has filled the map.
GameObject* RealNameAuthCanvas::Pane(RealNameAuthPaneId pane) const {
    const auto it = panes.find(pane);
    return it == panes.end() ? nullptr : it->second.Get();
}

bool RealNameAuthCanvas::IsShowing(RealNameAuthPaneId pane) const {
    GameObject* object = Pane(pane);
    // Asks for the state in the hierarchy, because a pane can still be marked active itself after
    // OnContinuePlay has hidden the whole canvas.
    return object != nullptr && object->ActiveInHierarchy();
}

void RealNameAuthCanvas::SwitchPane(RealNameAuthPaneId pane) {
    TimeManager::PauseGame();
    GetGameObject()->SetActive(true);
    // All panes are hidden before the wanted one is shown, so the result does not depend on which
    // pane was up before.
    for (RealNameAuthPaneId other : ALL_PANES) Show(Pane(other), false);
    Show(Pane(pane), true);
    switch (pane) {
        case RealNameAuthPaneId::Register:
            // Warnings from an earlier attempt are cleared, and the fields are refilled with what
            // OnSubmit last kept. After a failure the player therefore corrects the entry instead
            // of typing it again.
            Show(register_textWarningName, false);
            Show(register_textWarningID, false);
            SetField(register_inputFieldName, inputRealName);
            SetField(register_inputFieldID, inputIDCard);
            break;
        case RealNameAuthPaneId::Info:
            if (auto* t = info_textName.Get())
                t->SetText(RealNameAuthManager::RealNameAuthHidedName());
            if (auto* t = info_textIDCard.Get())
                t->SetText(RealNameAuthManager::RealNameAuthHidedIDCard());
            if (auto* t = info_textAge.Get())
                t->SetText(std::to_string(RealNameAuthManager::RealNameAuthAge()));
            // The remembered input is dropped here together with the field contents, so a renewal
            // started from this pane begins with empty fields. Clearing the strings alone would
            // leave the old text in the fields until the register pane is next opened.
            inputRealName.clear();
            inputIDCard.clear();
            SetField(register_inputFieldName, {});
            SetField(register_inputFieldID, {});
            Show(register_btnContinuePlay, true);
            Show(register_btnExit, false);
            break;
        case RealNameAuthPaneId::TimeLimit:
            // The tip has one {} placeholder for the stored age. With fmt::runtime the format
            // string is checked when this line runs, so a changed text must still fit a single
            // number.
            if (auto* t = timeLimit_textTip.Get())
                t->SetText(fmt::format(fmt::runtime(TIME_LIMIT_TIP),
                                       RealNameAuthManager::RealNameAuthAge()));
            break;
        // These two panes carry fixed text from the template and need no filling.
        case RealNameAuthPaneId::RegisterSucc:
        case RealNameAuthPaneId::RegisterFail:
            break;
    }
}

void RealNameAuthCanvas::OnSubmit() {
    // Kept even when the checks below fail, since SwitchPane refills the fields from these
    // strings.
    inputRealName = FieldText(register_inputFieldName);
    inputIDCard = FieldText(register_inputFieldID);
    // Both checks run before either decides anything, so both warnings can appear at once. A blank
    // name with a valid number shows the name warning alone and sends no request.
    const bool nameValid = RealNameAuthManager::IsRealNameValid(inputRealName);
    const bool idValid = RealNameAuthManager::IsIDValid(inputIDCard);
    Show(register_textWarningName, !nameValid);
    Show(register_textWarningID, !idValid);
    if (nameValid && idValid)
        RealNameAuthManager::RealNameCertifyRequest(inputRealName, inputIDCard);
}

void RealNameAuthCanvas::OnContinuePlay() {
    // CheckTimeLimit opens the time-limit pane itself when play is not allowed, so this must
    // return before the game is resumed and the canvas hidden.
    if (RealNameAuthManager::CheckTimeLimit()) return;
    TimeManager::StartGame();
    GetGameObject()->SetActive(false);
}

void RealNameAuthCanvas::OnQuit() {
    engine::Log::Info("RealNameAuthCanvas: quitting the game");
    // The host closes a phone app; the desktop's frame loop ends on the quit request.
    if (AppManager::Handler() != nullptr) AppManager::ExitGame();
    // Requested with or without a host handler.
    engine::Input::RequestQuit();
}

void RealNameAuthCanvas::ShowWaitingTip() {
    Show(waitingTip, true);
    // Unscaled time is used because the game is paused while this canvas is up, and the timeout in
    // Update must go on counting.
    loadingShowStartTime = engine::Time::UnscaledTime();
}

void RealNameAuthCanvas::CloseWaitingTip() {
    Show(waitingTip, false);
}

// Ends the waiting tip after waitDuration: one shown at 100.0 seconds closes on the first frame at
// or after 106.5. It hides the tip and leaves the request running.
void RealNameAuthCanvas::Update() {
    GameObject* tip = waitingTip.Get();
    if (tip == nullptr || !tip->ActiveSelf()) return;
    // A service that does not answer must not lock the pane; its late answer still counts.
    if (engine::Time::UnscaledTime() - loadingShowStartTime >= waitDuration) CloseWaitingTip();
}

// Builds the whole canvas in code and stores references to the parts that change at run time. The
// names "bg" and "pane..." are looked up by PanePath, so renaming one here breaks the search in
// Awake.
GameObject* RealNameAuthCanvas::BuildTemplate() {
    using engine::Color;
    using engine::ui::TextAnchor;
    GameObject* root = W::Canvas("RealNameAuthCanvas", 950);
    GameObject* bg =
        W::Dim("bg", root);
    auto* self = root->AddComponent<RealNameAuthCanvas>();

    // Register: name, number, submit, and quit or back to the game.
    GameObject* reg = W::Card("paneRegister", bg, {920, 1180}, "实名认证");
    W::Text("Intro", reg, {0, 330}, {800, 180},
            "根据国家相关规定，游戏用户需使用有效身份信息完成实名认证。", 40, W::INK);
    W::Text("NameLabel", reg, {0, 200}, {780, 60}, "真实姓名", 40, W::QUIET,
            TextAnchor::MiddleLeft);
    self->register_inputFieldName =
        W::Field("InputName", reg, {0, 110}, {780, 120}, "请输入您的真实姓名");
    auto* nameWarning = W::Text("WarningName", reg, {0, 25}, {780, 50}, "请输入正确的姓名", 36,
                                W::WARNING, TextAnchor::MiddleLeft);
    // The warnings are kept as objects and not as texts, because their wording is fixed and they
    // are merely shown or hidden.
    self->register_textWarningName = nameWarning->GetGameObject();
    W::Text("IDLabel", reg, {0, -50}, {780, 60}, "身份证号码", 40, W::QUIET,
            TextAnchor::MiddleLeft);
    self->register_inputFieldID =
        W::Field("InputID", reg, {0, -140}, {780, 120}, "请输入18位身份证号码");
    auto* idWarning = W::Text("WarningID", reg, {0, -225}, {780, 50}, "请输入正确的身份证号码", 36,
                              W::WARNING, TextAnchor::MiddleLeft);
    self->register_textWarningID = idWarning->GetGameObject();
    self->register_btnRegister =
        W::Button("BtnRegister", reg, {170, -400}, {360, 130}, "提交认证", W::WARM);
    self->register_btnExit =
        W::Button("BtnExit", reg, {-200, -400}, {300, 130}, "退出游戏", W::QUIET);
    // Has the same position and size as BtnExit: the two share one slot on the card, so they must
    // not be visible together.
    self->register_btnContinuePlay =
        W::Button("BtnContinuePlay", reg, {-200, -400}, {300, 130}, "返回游戏", W::QUIET);

    GameObject* succ = W::Card("paneRegisterSucc", bg, {900, 700}, "认证成功");
    W::Text("Tip", succ, {0, 60}, {780, 220}, "您已完成实名认证，祝您游戏愉快！", 48, W::INK);
    self->registerSucc_btnContinuePlay =
        W::Button("BtnContinuePlay", succ, {0, -220}, {460, 130}, "进入游戏", W::WARM);

    GameObject* fail = W::Card("paneRegisterFail", bg, {900, 700}, "认证失败");
    W::Text("Tip", fail, {0, 60}, {780, 220}, "实名认证未通过，请核对姓名与身份证号码后重试。", 46,
            W::INK);
    self->registerFail_btnTryAgain =
        W::Button("BtnTryAgain", fail, {0, -220}, {460, 130}, "重新认证", W::WARM);

    GameObject* info = W::Card("paneInfo", bg, {900, 980}, "实名信息");
    W::Text("NameLabel", info, {-250, 230}, {260, 80}, "姓名", 44, W::QUIET,
            TextAnchor::MiddleLeft);
    // This text, the number and the age start empty; SwitchPane sets them each time the pane is
    // opened, so they follow a renewed verification.
    self->info_textName =
        W::Text("TextName", info, {120, 230}, {480, 80}, "", 46, W::INK, TextAnchor::MiddleLeft);
    W::Text("IDLabel", info, {-250, 110}, {260, 80}, "身份证号", 44, W::QUIET,
            TextAnchor::MiddleLeft);
    self->info_textIDCard =
        W::Text("TextIDCard", info, {120, 110}, {480, 80}, "", 46, W::INK, TextAnchor::MiddleLeft);
    W::Text("AgeLabel", info, {-250, -10}, {260, 80}, "年龄", 44, W::QUIET, TextAnchor::MiddleLeft);
    self->info_textAge =
        W::Text("TextAge", info, {120, -10}, {480, 80}, "", 46, W::INK, TextAnchor::MiddleLeft);
    W::Text("Rules", info, {0, -150}, {780, 120},
            "未成年人仅可在周五、周六、周日及法定节假日20时至21时进行游戏。", 34, W::QUIET);
    self->info_btnRenewInfo =
        W::Button("BtnRenewInfo", info, {-200, -340}, {340, 130}, "重新认证", W::QUIET);
    self->info_btnContinuePlay =
        W::Button("BtnContinuePlay", info, {200, -340}, {340, 130}, "返回游戏", W::WARM);

    GameObject* limit = W::Card("paneTimeLimit", bg, {900, 800}, "防沉迷提示");
    // Left empty here, because the sentence contains the stored age and is formatted when the pane
    // opens.
    self->timeLimit_textTip = W::Text("TextTip", limit, {0, 70}, {780, 300}, "", 46, W::INK);
    self->timeLimit_btnRenewInfo =
        W::Button("BtnRenewInfo", limit, {-200, -270}, {340, 130}, "重新认证", W::QUIET);
    self->timeLimit_btnExit =
        W::Button("BtnExit", limit, {200, -270}, {340, 130}, "退出游戏", W::WARM);

    // Over the panes, so nothing is pressed twice while the answer is awaited.
    GameObject* waiting =
        CanvasBuilder::Panel("waitingTip", root, {0, 0}, {1, 1}, Color(0, 0, 0, 0.35f));
    // Both anchors are the centre point, so the bubble gets its size from the size delta below and
    // not from its parent.
    GameObject* bubble = CanvasBuilder::Panel("Bubble", waiting, {0.5f, 0.5f}, {0.5f, 0.5f},
                                              Color(0.1f, 0.12f, 0.18f, 0.92f));
    engine::ui::RectTransform::Of(bubble)->SetSizeDelta({620, 200});
    // Relies on CanvasBuilder::Panel having put an Image on the object.
    bubble->GetComponent<engine::ui::Image>()->SetCornerRadius(50);
    CanvasBuilder::Label(bubble, "正在认证，请稍候…", 48, Color::White());
    self->waitingTip = waiting;
    // Hidden in the template, which also keeps Update idle until ShowWaitingTip is called.
    waiting->SetActive(false);
    // No pane is active in a fresh instance, so the first SwitchPane decides what is seen.
    for (GameObject* pane : {reg, succ, fail, info, limit}) pane->SetActive(false);
    return root;
}

}  // namespace Vantor
