// RealNameAuthCanvas: the real-name canvas ("UI/RealNameAuthCanvas") with its five panes
// (register, success, failure, information, time limit) found by path under it, and the
// waiting tip shown while a verification request runs. It pauses the game while it is up and
// survives scene loads; RealNameAuthManager opens its panes.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "kit/compliance/RealNameAuthPaneId.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class InputField;
class Text;
}  // namespace engine::ui

namespace Vantor {

class RealNameAuthCanvas : public engine::Component {
public:
    static constexpr std::string_view TEMPLATE = "UI/RealNameAuthCanvas";
    // Identity-card numbers have at most 18 characters.
    static constexpr int ID_LENGTH = 18;
    // Room for long names (with the middle dot of transcribed names), not for pasted essays.
    static constexpr int NAME_LENGTH = 32;
    static constexpr const char* TIME_LIMIT_TIP =
        "根据国家要求，您的实名信息为{}岁，当前时段不允许进入游戏。";

    // The path of each pane under the canvas.
    static std::string_view PanePath(RealNameAuthPaneId pane);

    // A new canvas from its template, inactive and kept across scene loads; nullptr when the
    // template cannot be built (logged).
    static RealNameAuthCanvas* Create();
    static engine::GameObject* BuildTemplate();

    // Pauses the game, shows the canvas and only the given pane, and fills it.
    void SwitchPane(RealNameAuthPaneId pane);
    void ShowWaitingTip();
    void CloseWaitingTip();

    // Button actions.
    void OnSubmit();
    // Back to the game unless the play time is over (then the time-limit pane stays up).
    void OnContinuePlay();
    // Ends the app as a quit would (saves are written by then).
    void OnQuit();

    engine::GameObject* Pane(RealNameAuthPaneId pane) const;
    // The pane shown now, if any.
    bool IsShowing(RealNameAuthPaneId pane) const;

    // Set on the template.
    engine::Ref<engine::ui::Button> register_btnExit;
    engine::Ref<engine::ui::Button> register_btnContinuePlay;
    engine::Ref<engine::ui::Button> register_btnRegister;
    engine::Ref<engine::ui::InputField> register_inputFieldName;
    engine::Ref<engine::ui::InputField> register_inputFieldID;
    engine::Ref<engine::GameObject> register_textWarningName;
    engine::Ref<engine::GameObject> register_textWarningID;
    engine::Ref<engine::ui::Button> registerSucc_btnContinuePlay;
    engine::Ref<engine::ui::Button> registerFail_btnTryAgain;
    engine::Ref<engine::ui::Text> info_textName;
    engine::Ref<engine::ui::Text> info_textIDCard;
    engine::Ref<engine::ui::Text> info_textAge;
    engine::Ref<engine::ui::Button> info_btnContinuePlay;
    engine::Ref<engine::ui::Button> info_btnRenewInfo;
    engine::Ref<engine::ui::Button> timeLimit_btnRenewInfo;
    engine::Ref<engine::ui::Button> timeLimit_btnExit;
    engine::Ref<engine::ui::Text> timeLimit_textTip;
    engine::Ref<engine::GameObject> waitingTip;

    // Run-time state.
    std::map<RealNameAuthPaneId, engine::Ref<engine::GameObject>> panes;
    std::string inputRealName;
    std::string inputIDCard;
    double loadingShowStartTime = 0;
    float waitDuration = 6.5f;

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace Vantor
