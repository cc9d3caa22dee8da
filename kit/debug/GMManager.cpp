/*
 * Runs the debug console: canvas labels and a button, and an ImGui window that the button or a key
 * toggles. Init builds it from a template when a build flag asks for it, Awake wires the canvas
 * parts, and Start opens the log queue and registers the drawer. Update moves queued lines into
 * log_ and measures the frame rate, while DrawGUI draws the monitor and the window. The window is
 * either a small frame-rate button or the expanded view, whose tab is chosen by _debugType.
 * SetExpanded switches between the two by changing _windowRect, which the next DrawGUI applies.
 */
#include "kit/debug/GMManager.h"

#include <imgui.h>

#include <ctime>
#include <string>
#include <vector>

#include "engine/core/EngineInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/LogQueue.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/SystemInfo.h"
#include "engine/core/Time.h"
#include "engine/immediate/ImmediateLayer.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "kit/bridge/BuildConfig.h"
#include "kit/bridge/CanvasBuilder.h"
#include "kit/bridge/KitServices.h"
#include "kit/core/IOUtils.h"
#include "kit/debug/GMPlatform.h"
#include "kit/debug/ImGuiSurface.h"
#include "kit/pages/UIManager.h"

namespace Vantor {
namespace {

using engine::ui::RectTransform;

// Above every page and the kit's notices.
constexpr int CANVAS_ORDER = 32000;

const ImVec4 WHITE(1, 1, 1, 1);
const ImVec4 GREY(0.55f, 0.55f, 0.55f, 1);
const ImVec4 RED(1.0f, 0.25f, 0.25f, 1);
const ImVec4 YELLOW(1.0f, 0.92f, 0.016f, 1);

ImVec4 ToImGui(const engine::Color& c) {
    return ImVec4(c.r, c.g, c.b, c.a);
}

std::string Now() {
    const std::time_t t = std::time(nullptr);
    // localtime_r fills a local struct rather than the static buffer localtime shares between
    // callers. The text needs 8 characters and a terminator, so 16 bytes are enough.
    std::tm local{};
    localtime_r(&t, &local);
    char text[16];
    std::strftime(text, sizeof text, "%H:%M:%S", &local);
    return text;
}

engine::ui::Text* CornerText(engine::GameObject* canvas, std::string name, std::string text,
                             float top) {
    // Both anchors and the pivot sit at the same corner, so the position is a plain offset from
    // it. top is a distance downwards and is therefore negated.
    engine::GameObject* object = CanvasBuilder::Panel(std::move(name), canvas, {0, 1}, {0, 1});
    auto* rect = RectTransform::Of(object);
    rect->SetPivot({0, 1});
    rect->SetSizeDelta({420, 34});
    rect->SetAnchoredPosition({16, -top});
    auto* label = object->AddComponent<engine::ui::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(24);
    label->SetBold(true);
    label->SetColor(engine::Color(1.0f, 0.35f, 0.3f, 0.9f));
    label->SetAlignment(engine::ui::TextAnchor::MiddleLeft);
    return label;
}

const BuildConfig* Build() {
    return KitServices::Build();
}

}  // namespace

// ---- start-up --------------------------------------------------------------------------------

void GMManager::RegisterDefaultTemplate() {
    // A template already registered under this name is kept, which also makes a second call
    // harmless.
    if (engine::Resources::HasTemplate(TEMPLATE)) return;
    engine::Resources::RegisterTemplate(std::string(TEMPLATE), [] {
        engine::GameObject* root = CanvasBuilder::Canvas("GMCanvas", CANVAS_ORDER);
        auto* scaler = root->AddComponent<engine::ui::CanvasScaler>();
        scaler->SetReferenceResolution({720, 1280});
        scaler->SetMatchWidthOrHeight(1.0f);
        auto* manager = root->AddComponent<GMManager>();
        manager->gm = CornerText(root, "gm", "GM", 12);
        manager->adDebug = CornerText(root, "adDebug", "AD DEBUG", 42);
        manager->analyticDebug = CornerText(root, "analyticDebug", "ANALYTICS DEBUG", 72);
        engine::ui::Button* button = CanvasBuilder::Button(
            "gmButton", root, {0, 0}, {72, 44}, "GM", engine::Color(0.1f, 0.1f, 0.12f, 0.7f));
        auto* rect = RectTransform::Of(button->GetGameObject());
        rect->SetAnchors({0, 1}, {0, 1});
        rect->SetPivot({0, 1});
        rect->SetAnchoredPosition({20, -330});
        manager->gmButton = button;
        return root;
    });
}

void GMManager::Init() {
    // Any one of the three flags starts the console, but the button and the keys also need
    // IsGMEnabled. A build with only AdDebug set captures the log and shows its label, without a
    // way to open the window by button or key.
    const BuildConfig* build = Build();
    if (build == nullptr || !(build->IsGMEnabled || build->AdDebug || build->AnalyticsDebug))
        return;
    // Once per process: a second console would capture every line twice.
    if (Current() != nullptr) return;
    // Tester builds keep a plain JSON twin of every encrypted file and log what is read.
    IOUtils::SetGMEnabled(build->IsGMEnabled);
    // The template has to be registered before Instantiate asks for it by name.
    RegisterDefaultTemplate();
    engine::GameObject* canvas = engine::Instantiate(TEMPLATE);
    if (canvas == nullptr) {
        engine::Log::Error("GMManager: the template {} built nothing; no debug console", TEMPLATE);
        return;
    }
    canvas->DontDestroyOnLoad();
    // Called only after the canvas exists, so that the search finds the component on it. Without
    // one, Instance would create a bare object with no labels or button.
    Instance();
}

GMManager* GMManager::Current() {
    // Unlike Instance, this only searches and creates nothing, so Init can use it to test for an
    // existing console. The scene is not asked for during shutdown or when there is none.
    if (IsShuttingDown() || !engine::Scene::HasCurrent()) return nullptr;
    return engine::Scene::Current().FindObjectOfType<GMManager>(true);
}

void GMManager::Awake() {
    isShowDebugText = true;
    isShowDebugWindow = false;
    // Reads isShowDebugText, so it must follow the assignment above.
    UpdateDebugText();
    const BuildConfig* build = Build();
    if (engine::ui::Button* button = gmButton.Get()) {
        button->onClick.AddListener([this] { OnGMClick(); });
        // A null build counts as disabled, so the button is hidden rather than left in the state
        // the template gave it.
        button->GetGameObject()->SetActive(build != nullptr && build->IsGMEnabled);
    }
}

void GMManager::Start() {
    // The four values are x, y, width and height in GUI units. placeWindow_ makes the first drawn
    // window take this position.
    _windowRect = {100.0f, 10.0f, 100.0f, _shrinkHeight};
    placeWindow_ = true;
    logQueue_ = std::make_unique<engine::LogQueue>();
    auto& layer = engine::immediate::ImmediateLayer::Acquire();
    // Set before the drawer is registered, because DrawGUI and several tabs dereference it without
    // a null test.
    context_ = &layer.Context();
    // The first callback tells whether there is anything to draw. It includes the monitor, which
    // can stay visible while the window is closed.
    drawerId_ = layer.AddDrawer([this] { return isShowDebugWindow || monitor_.Visible(); },
                                [this] { DrawGUI(); });
}

void GMManager::OnDestroy() {
    // The drawer's callbacks capture this, so they must be removed before the object goes away.
    // The layer may already be gone by then, hence the null test.
    if (auto* layer = engine::immediate::ImmediateLayer::Current()) layer->RemoveDrawer(drawerId_);
    logQueue_.reset();
    // bgCanvas is set only while the window is expanded, so this hides the backdrop of a console
    // destroyed in that state.
    if (engine::ui::CanvasGroup* bg = bgCanvas.Get()) bg->GetGameObject()->SetActive(false);
}

// ---- canvas texts ----------------------------------------------------------------------------

void GMManager::UpdateDebugText() {
    // Each label needs both the shared isShowDebugText switch and its own build flag. A missing
    // build turns all three off.
    const BuildConfig* build = Build();
    const bool gmOn = build != nullptr && build->IsGMEnabled;
    const bool adOn = build != nullptr && build->AdDebug;
    const bool analyticsOn = build != nullptr && build->AnalyticsDebug;
    if (auto* t = gm.Get()) t->GetGameObject()->SetActive(isShowDebugText && gmOn);
    if (auto* t = adDebug.Get()) t->GetGameObject()->SetActive(isShowDebugText && adOn);
    if (auto* t = analyticDebug.Get())
        t->GetGameObject()->SetActive(isShowDebugText && analyticsOn);
}

void GMManager::OnGMClick() {
    isShowDebugWindow = !isShowDebugWindow;
}

// ---- log -------------------------------------------------------------------------------------

void GMManager::LogHandler(std::string_view message, std::string_view stackTrace,
                           engine::LogType type) {
    log_.Add(Now(), message, stackTrace, type);
    // Only the error count matters here: an assert is counted as "Fatal" and leaves the colour
    // alone. The red stays until ClearLog, even after the error line has dropped out of the list.
    if (log_.ShowsError()) _fpsColor = engine::Color(1, 0, 0, 1);
}

void GMManager::ClearLog() {
    log_.Clear();
    _fpsColor = engine::Color::White();
}

// ---- frame rate ------------------------------------------------------------------------------

void GMManager::Update() {
    if (logQueue_) {
        // log_ has no lock of its own, so captured lines are handed over here in Update rather
        // than written from wherever they were logged.
        logQueue_->Drain([this](const engine::LogLine& line) {
            LogHandler(line.message, line.stackTrace, line.type);
        });
    }
    ++_frameNumber;
    const double now = engine::Time::UnscaledTime();
    // Dividing by the time that really passed keeps the figure right when a frame overshoots the
    // second: 61 frames in 1.02 s give 59.8, shown as 59. Unscaled time keeps it working while the
    // game is paused at time scale 0.
    if (now - _lastShowFPSTime >= 1.0) {
        _fps = static_cast<int>(_frameNumber / (now - _lastShowFPSTime));
        _frameNumber = 0;
        _lastShowFPSTime = now;
    }
    monitor_.Sample(engine::Time::UnscaledDeltaTime());
    // The desktop's keys for the window (the phone has the gm button alone).
    const BuildConfig* build = Build();
    if (build != nullptr && build->IsGMEnabled &&
        (engine::Input::GetKeyDown(engine::Key::F12) ||
         engine::Input::GetKeyDown(engine::Key::BackQuote))) {
        OnGMClick();
    }
}

// ---- drawing ---------------------------------------------------------------------------------

float GMManager::GuiScaleFor(float screenHeight) {
    // At the native height the scale is 0.7, and at twice that height 1.4, so the window covers
    // the same share of the screen's height at any resolution.
    return screenHeight / NativeResolution.y * 0.7f;
}

void GMManager::UIResizing() {
    // Recomputed on each draw, so a change of screen height needs no event of its own.
    _guiScaleFactor = GuiScaleFor(static_cast<float>(engine::Screen::Height()));
    if (context_) context_->SetScale(_guiScaleFactor);
}

void GMManager::Text(std::string_view text) {
    if (context_) context_->UseGlyphs(text);
    // Passing both ends means the view needs no terminator, and a percent sign in the text is not
    // read as a format.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool GMManager::Button(std::string_view label, float width, float height) {
    if (context_) context_->UseGlyphs(label);
    // ImGui::Button expects a terminated string, which a string_view does not promise, so the
    // label is copied.
    const std::string text(label);
    const bool pressed = ImGui::Button(text.c_str(), ImVec2(width, height));
    // Only the visible part is noted: "Save##2" becomes "Save", and a label without "##" is passed
    // whole because find returns npos.
    if (context_) context_->NoteItem(label.substr(0, label.find("##")));
    return pressed;
}

bool GMManager::FpsButton(float width) {
    // ImGui takes the ID from the part starting at "###", so the button keeps its identity while
    // the number changes. With the number in the ID, a press held across an update would be lost.
    const std::string label = "FPS:" + std::to_string(_fps) + "###fps";
    ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(_fpsColor));
    const bool pressed = ImGui::Button(label.c_str(), ImVec2(width, 30));
    ImGui::PopStyleColor();
    if (context_) context_->NoteItem("FPS:");
    return pressed;
}

void GMManager::SetExpanded(bool expanded) {
    _expansion = expanded;
    if (expanded) {
        // Without a pop-up background the window still expands, just with no backdrop. bgCanvas
        // remembers the one used, so that collapsing hides that same object.
        if (engine::ui::CanvasGroup* bg = UIManager::GetPopUpBg()) {
            bg->GetGameObject()->SetAsLastSibling();
            bg->SetAlpha(0.5f);
            bgCanvas = bg;
        }
        // Expanding starts on the Instruct tab each time, whichever tab was open before.
        _debugType = DebugType::Instruct;
        // Only width and height change, so the window grows and shrinks from its top-left corner.
        // The size was already handed to ImGui for the current frame and so changes on the next
        // one.
        _windowRect.z = 360.0f;
        _windowRect.w = 760.0f;
    } else {
        if (engine::ui::CanvasGroup* bg = bgCanvas.Get()) bg->GetGameObject()->SetActive(false);
        bgCanvas.Reset();
        _windowRect.z = 100.0f;
        _windowRect.w = _shrinkHeight;
    }
}

void GMManager::DrawGUI() {
    // Comes first so that the monitor and the window are drawn at the same, current scale.
    UIResizing();
    // Drawn before the early return, because the monitor does not depend on the window being open.
    monitor_.Draw(*context_);
    if (!isShowDebugWindow) return;
    if (placeWindow_) {
        // The position is forced for a single frame. Forcing it on each one would undo the user's
        // dragging.
        ImGui::SetNextWindowPos(ImVec2(_windowRect.x, _windowRect.y), ImGuiCond_Always);
        placeWindow_ = false;
    }
    // The size, by contrast, is forced on each frame, which is how a change made by SetExpanded
    // takes effect.
    ImGui::SetNextWindowSize(ImVec2(_windowRect.z, _windowRect.w), ImGuiCond_Always);
    // The whole width of the 20-unit title strip drags the window.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 2.5f));
    // This second push stays in force until after End, while the frame padding below it on the
    // stack is what the title bar uses. Pushes and pops must match on both branches.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(8, 6));
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoScrollbar |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    if (ImGui::Begin("DEBUGGER", nullptr, flags)) {
        // ImGui pops in reverse order, so this takes off the window padding, which Begin has
        // already read. The content padding pushed next is popped at the end of this branch,
        // leaving one entry for the pop after End.
        ImGui::PopStyleVar();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(4, 4));
        if (_expansion) {
            ExpansionGUIWindow(0);
        } else {
            ShrinkGUIWindow(0);
        }
        ImGui::PopStyleVar();
        const ImVec2 pos = ImGui::GetWindowPos();
        _windowRect.x = pos.x;
        _windowRect.y = pos.y;
    } else {
        ImGui::PopStyleVar();
    }
    // ImGui requires End after Begin even when Begin returns false, so it stays outside the
    // branch.
    ImGui::End();
    ImGui::PopStyleVar();
}

void GMManager::ShrinkGUIWindow(int) {
    if (FpsButton(80)) {
        SetExpanded(true);
    }
}

void GMManager::ExpansionGUIWindow(int) {
    if (FpsButton(-1)) {
        // The state is now the collapsed one, so the tabs are skipped for the rest of this frame.
        SetExpanded(false);
        return;
    }
    // The order must match the values of DebugType, because the loop index is cast to and from
    // that enum. A new tab needs an entry here, a higher loop limit and a case in the switch.
    static const char* const TABS[] = {"Instruct", "Console", "System",
                                       "Screen",   "Quality", "Environment"};
    // Three buttons share a row with two gaps: 344 units with a spacing of 8 leave (344 - 16) / 3,
    // about 109.3 each.
    const float width = (ImGui::GetContentRegionAvail().x - 2 * ImGui::GetStyle().ItemSpacing.x) / 3;
    for (int i = 0; i < 6; ++i) {
        if (i % 3 != 0) ImGui::SameLine();
        // Taken before the button is handled, so a click changes the content below in this frame
        // and the highlight in the next.
        const bool current = static_cast<int>(_debugType) == i;
        ImGui::PushStyleColor(ImGuiCol_Text, current ? WHITE : GREY);
        if (Button(TABS[i], width)) _debugType = static_cast<DebugType>(i);
        ImGui::PopStyleColor();
    }
    ImGui::Separator();
    switch (_debugType) {
        case DebugType::Instruct: DrawInstruct(); break;
        case DebugType::Console: DrawConsole(); break;
        case DebugType::System: DrawSystem(); break;
        case DebugType::Screen: DrawScreen(); break;
        case DebugType::Quality: DrawQuality(); break;
        case DebugType::Environment: DrawEnvironment(); break;
    }
}

// ---- tabs ------------------------------------------------------------------------------------

void GMManager::DrawInstruct() {
    // A size of 0 takes the remaining room. The child scrolls by itself, which matters because the
    // outer window has scrolling switched off and the app's drawers can add any number of rows.
    ImGui::BeginChild("instruct", ImVec2(0, 0), false);
    ImGui::Dummy(ImVec2(1, 10));
    if (Button("显示/隐藏 统计Monitor")) {
        // While there is no monitor yet the press enables it; after that it only flips the
        // visibility.
        if (!monitor_.Exists()) {
            monitor_.Enable();
        } else {
            monitor_.SetVisible(!monitor_.Visible());
        }
    }
    ImGui::Dummy(ImVec2(1, 10));
    if (Button("显示/隐藏 左上角Debug信息文字")) {
        isShowDebugText = !isShowDebugText;
        UpdateDebugText();
    }
    ImGuiSurface surface(*context_);
    int index = 0;
    for (const auto& drawer : KitServices::GMDrawers()) {
        // The pushed index gives each drawer its own ID scope, so two drawers can use the same
        // label without their controls clashing.
        ImGui::PushID(index++);
        drawer(surface);
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void GMManager::DrawConsole() {
    // Handled before the counts and the visible list are read, so a cleared log is shown empty in
    // the same frame and no old index is used.
    if (Button("Clear", 0.0f)) ClearLog();
    // Each row points at the filter flag inside log_, so the checkbox writes it directly and the
    // list built below already follows the change.
    const struct {
        const char* name;
        int count;
        bool* shown;
    } toggles[] = {{"Info", log_.InfoCount(), &log_._showInfoLog},
                   {"Warning", log_.WarningCount(), &log_._showWarningLog},
                   {"Error", log_.ErrorCount(), &log_._showErrorLog},
                   {"Fatal", log_.FatalCount(), &log_._showFatalLog}};
    for (int i = 0; i < 4; ++i) {
        if (i % 2 != 0) ImGui::SameLine(ImGui::GetContentRegionAvail().x * 0.5f + 8);
        const auto& t = toggles[i];
        // The count changes as lines arrive, so the ID is fixed by the "###" part: "Info
        // [3]###Info" and "Info [4]###Info" are the same checkbox.
        const std::string label =
            std::string(t.name) + " [" + std::to_string(t.count) + "]###" + t.name;
        ImGui::PushStyleColor(ImGuiCol_Text, *t.shown ? WHITE : GREY);
        ImGui::Checkbox(label.c_str(), t.shown);
        ImGui::PopStyleColor();
    }
    // The visible lines; hidden ones keep their index for the selection.
    std::vector<int> visible;
    visible.reserve(log_.Lines().size());
    for (size_t i = 0; i < log_.Lines().size(); ++i) {
        if (log_.ShowsLine(i)) visible.push_back(static_cast<int>(i));
    }
    ImGui::BeginChild("log", ImVec2(0, 165), true, ImGuiWindowFlags_HorizontalScrollbar);
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(visible.size()));
    // The clipper yields only the rows in view, so labels are not built for the lines scrolled out
    // of sight.
    while (clipper.Step()) {
        for (int row = clipper.DisplayStart; row < clipper.DisplayEnd; ++row) {
            const int index = visible[static_cast<size_t>(row)];
            const LogData& line = log_.Lines()[static_cast<size_t>(index)];
            const ImVec4 colour = line.type == "Fatal" || line.type == "Error" ? RED
                                  : line.type == "Warning"                     ? YELLOW
                                                                               : WHITE;
            context_->UseGlyphs(line.message);
            // The index after "##" is not displayed but keeps the IDs apart when the same message
            // was logged twice in one second.
            const std::string label =
                "[" + line.type + "] [" + line.time + "] " + line.message + "##" +
                std::to_string(index);
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
            // Selecting stores the index in the whole log, not the row, so the selection stays on
            // its line when a filter changes.
            if (ImGui::Selectable(label.c_str(), log_.SelectedIndex() == index)) log_.Select(index);
            ImGui::PopStyleColor();
        }
    }
    ImGui::EndChild();
    ImGui::BeginChild("detail", ImVec2(0, 100), true);
    // Read after the list, so a line clicked in this frame has its details shown at once.
    const std::string detail = log_.Detail();
    context_->UseGlyphs(detail);
    // The text goes in as an argument, because a logged message may contain percent signs that
    // would be read as a format.
    ImGui::TextWrapped("%s", detail.c_str());
    ImGui::EndChild();
}

void GMManager::DrawSystem() {
    Text("System Information");
    ImGui::BeginChild("system", ImVec2(0, 0), true);
    const engine::GraphicsInfo& g = engine::SystemInfo::Graphics();
    const std::pair<std::string_view, std::string> rows[] = {
        {"操作系统：", engine::SystemInfo::OperatingSystem()},
        {"语言：", engine::SystemInfo::SystemLanguage()},
        {"系统内存：", std::to_string(engine::SystemInfo::SystemMemorySize()) + "MB"},
        {"处理器：", engine::SystemInfo::ProcessorType()},
        {"处理器数量：", std::to_string(engine::SystemInfo::ProcessorCount())},
        {"显卡：", g.deviceName},
        {"显卡类型：", g.deviceType},
        {"API版本：", g.deviceVersion},
        {"显存：", std::to_string(g.memorySizeMb) + "MB"},
        {"显卡标识：", std::to_string(g.deviceId)},
        {"显卡供应商：", g.deviceVendor},
        {"显卡供应商标识码：", std::to_string(g.vendorId)},
        {"设备模式：", engine::SystemInfo::DeviceModel()},
        {"设备名称：", engine::SystemInfo::DeviceName()},
        {"设备类型：",
         engine::SystemInfo::DeviceTypeName(engine::SystemInfo::GetDeviceType())},
        {"设备标识：", engine::SystemInfo::DeviceUniqueIdentifier()},
    };
    // Label and value are joined before wrapping, so a long value continues under its label
    // instead of being cut at the window's edge.
    for (const auto& [label, value] : rows) {
        const std::string line = std::string(label) + value;
        context_->UseGlyphs(line);
        ImGui::TextWrapped("%s", line.c_str());
    }
    ImGui::EndChild();
}

void GMManager::DrawScreen() {
    Text("Screen Information");
    Text("DPI：" + std::to_string(static_cast<int>(engine::Screen::Dpi())));
    Text("分辨率：" + std::to_string(engine::Screen::Width()) + " x " +
         std::to_string(engine::Screen::Height()) + " @ " +
         std::to_string(engine::Screen::RefreshRate()) + "Hz");
    if (Button("全屏"))
        engine::Screen::SetFullScreen(!engine::Screen::FullScreen());
}

void GMManager::DrawQuality() {
    Text("Quality Information");
    const GMPlatform& p = GMPlatform::Current();
    // The platform hooks are optional. Without them the list is empty and current is -1, which
    // shows "n/a" and makes both buttons do nothing.
    const std::vector<GMQualityLevel> levels =
        p.qualityLevels ? p.qualityLevels() : std::vector<GMQualityLevel>{};
    const int current = p.qualityLevel ? p.qualityLevel() : -1;
    std::string line = "图形质量：";
    if (current >= 0 && current < static_cast<int>(levels.size())) {
        line += levels[static_cast<size_t>(current)].name;
        // The two tests are independent, so a platform with a single level gets both marks.
        if (current == 0) line += " [最低]";
        if (current == static_cast<int>(levels.size()) - 1) line += " [最高]";
    } else {
        line += "n/a";
    }
    Text(line);
    if (current >= 0 && current < static_cast<int>(levels.size()))
        Text(levels[static_cast<size_t>(current)].detail);
    // Button stands first in the condition because calling it is also what draws it; after a false
    // test it would vanish. At level 0 the press has no effect.
    if (Button("降低一级图形质量") && p.setQualityLevel && current > 0)
        p.setQualityLevel(current - 1);
    // With three levels and current at 2, 2 + 1 is not below 3, so the highest level stays. The
    // text above was built from the old level and follows on the next frame.
    if (Button("提升一级图形质量") && p.setQualityLevel && current >= 0 &&
        current + 1 < static_cast<int>(levels.size()))
        p.setQualityLevel(current + 1);
}

void GMManager::DrawEnvironment() {
    const GMPlatform& p = GMPlatform::Current();
    Text("Environment Information");
    Text("项目名称：" + p.productName);
    Text("项目版本：" + p.version);
    Text(std::string(engine::EngineInfo::NAME) + "版本：" + std::string(engine::EngineInfo::VERSION));
    Text("公司名称：" + p.companyName);
    if (Button("退出程序")) engine::Input::RequestQuit();
}

}  // namespace Vantor
