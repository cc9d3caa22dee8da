// GMManager: the testers' debug console. Made at start-up only when the build enables the
// console or a debug text (BuildConfig IsGMEnabled, AdDebug, AnalyticsDebug), it keeps its
// canvas ("UI/GMCanvas": the corner texts and the gm button) across scene loads, captures
// every log line of the app (any thread: through the log queue, drained each frame), measures
// the frame rate, and draws the "DEBUGGER" window with the engine's immediate-mode layer:
// shrunk, the "FPS:" button alone; expanded, six tabs (commands, log console, system, screen,
// quality, environment). The commands are the drawers other managers add to the kit's list.
//
// Index: start-up - canvas texts - log - frame rate - drawing - tabs.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "kit/core/Singleton.h"
#include "kit/debug/DebugType.h"
#include "kit/debug/GMLogBook.h"
#include "kit/debug/GMMonitor.h"

namespace engine {
class GameObject;
class LogQueue;
enum class LogType;
namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui
namespace immediate {
class ImmediateContext;
}
}  // namespace engine

namespace Vantor {

class GMManager : public Singleton<GMManager> {
public:
    static constexpr std::string_view TEMPLATE = "UI/GMCanvas";
    static inline const engine::Vec2 NativeResolution{720.0f, 720.0f};
    static inline float _guiScaleFactor = -1.0f;

    // ---- start-up ------------------------------------------------------------------------------
    // When any of the three build switches is set: builds the console from TEMPLATE (the
    // default template when the game registered none); otherwise nothing.
    static void Init();
    // Registers the default TEMPLATE unless one is registered.
    static void RegisterDefaultTemplate();
    // The console, or nullptr when the build has none.
    static GMManager* Current();

    // ---- canvas texts --------------------------------------------------------------------------
    engine::Ref<engine::ui::Text> gm, adDebug, analyticDebug;
    engine::Ref<engine::ui::Button> gmButton;
    bool isShowDebugText = true;
    bool isShowDebugWindow = false;
    void UpdateDebugText();
    void OnGMClick();

    // ---- log -----------------------------------------------------------------------------------
    void LogHandler(std::string_view message, std::string_view stackTrace, engine::LogType type);
    GMLogBook& Log() { return log_; }
    // Clear: the list, the counts, the selection, the button colour.
    void ClearLog();

    // ---- frame rate ----------------------------------------------------------------------------
    int Fps() const { return _fps; }
    engine::Color FpsColor() const { return _fpsColor; }

    // ---- drawing -------------------------------------------------------------------------------
    // The scale for a screen of `screenHeight` pixels: height / 720 x 0.7.
    static float GuiScaleFor(float screenHeight);
    void UIResizing();
    bool Expanded() const { return _expansion; }
    DebugType CurrentTab() const { return _debugType; }
    engine::Vec2 WindowPosition() const { return {_windowRect.x, _windowRect.y}; }
    engine::Vec2 WindowSize() const { return {_windowRect.z, _windowRect.w}; }
    engine::ui::CanvasGroup* Background() const { return bgCanvas.Get(); }
    GMMonitor& Monitor() { return monitor_; }

    // The window's two contents (inside the window).
    void ExpansionGUIWindow(int windowId);
    void ShrinkGUIWindow(int windowId);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetExpanded(bool expanded);
    void DrawGUI();
    void DrawInstruct();
    void DrawConsole();
    void DrawSystem();
    void DrawScreen();
    void DrawQuality();
    void DrawEnvironment();
    bool FpsButton(float width);
    // A button noted under its label (so scripts find it) with its glyphs in the atlas.
    bool Button(std::string_view label, float width = -1.0f, float height = 0.0f);
    void Text(std::string_view text);

    GMLogBook log_;
    GMMonitor monitor_;
    DebugType _debugType = DebugType::Console;
    bool _expansion = false;
    engine::Vec4 _windowRect{0.0f};  // x, y, width, height in design units
    bool placeWindow_ = true;        // the next frame puts the window at _windowRect
    float _shrinkHeight = 60.0f;
    int _fps = 0;
    engine::Color _fpsColor = engine::Color::White();
    int _frameNumber = 0;
    double _lastShowFPSTime = 0.0;
    engine::Ref<engine::ui::CanvasGroup> bgCanvas;
    std::unique_ptr<engine::LogQueue> logQueue_;
    int drawerId_ = 0;
    engine::immediate::ImmediateContext* context_ = nullptr;
};

}  // namespace Vantor
