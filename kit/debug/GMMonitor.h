// GMMonitor: the console's small frame-time and memory overlay: frame milliseconds (smoothed),
// frames per second, resident memory and the renderer's draw calls, in a corner of the screen.
// Made on the first "显示/隐藏 统计Monitor" press; later presses show or hide it.
#pragma once

namespace engine::immediate {
class ImmediateContext;
}

namespace Vantor {

class GMMonitor {
public:
    bool Exists() const { return exists_; }
    // Makes it and shows it.
    void Enable();
    bool Visible() const { return exists_ && visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    // Once a frame (real seconds of the frame).
    void Sample(float unscaledDelta);
    // Its ImGui window (inside a frame).
    void Draw(engine::immediate::ImmediateContext& context);

    float FrameMilliseconds() const { return frameMs_; }
    int Fps() const { return fps_; }
    long ResidentKilobytes() const { return residentKb_; }

private:
    bool exists_ = false;
    bool visible_ = false;
    float frameMs_ = 0.0f;
    int fps_ = 0;
    int frames_ = 0;
    float elapsed_ = 0.0f;
    long residentKb_ = 0;
};

}  // namespace Vantor
