// Input: scripted events reach per-frame state and listeners in order and in the right
// frame; keys, text, touches, app focus and pause, quit, listener changes mid-dispatch.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

// Cuts the fraction off so the expected lines stay short; the positions used in these tests are
// whole numbers.
std::string Fmt(const Vec2& v) {
    return std::to_string(int(v.x)) + "," + std::to_string(int(v.y));
}

// Notes every event with the frame it arrived in.
class EventLog : public InputListener {
public:
    std::vector<std::string> lines;
    void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
    void OnPointerDrag(const PointerEvent& e) override { Note("drag", e); }
    void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
    void OnPointerMove(const PointerEvent& e) override { Note("move", e); }
    void OnKeyDown(Key k, bool repeat) override {
        // Reads as frame, "key", the key's number and an "r" for a repeat, so "2:key1r" is key 1
        // repeating in frame 2.
        lines.push_back(Frame() + "key" + std::to_string(int(k)) + (repeat ? "r" : ""));
    }
    void OnKeyUp(Key k) override { lines.push_back(Frame() + "keyup" + std::to_string(int(k))); }
    void OnTextInput(std::string_view t) override {
        lines.push_back(Frame() + "text:" + std::string(t));
    }

private:
    static std::string Frame() { return std::to_string(Time::FrameCount()) + ":"; }
    // One line holds the pointer's id, where it is, where it was pressed and how far it moved
    // since its last event, so a single comparison checks all four.
    void Note(const char* what, const PointerEvent& e) {
        lines.push_back(Frame() + what + std::to_string(e.pointerId) + "@" + Fmt(e.position) +
                        " from " + Fmt(e.pressPosition) + " d " + Fmt(e.delta));
    }
};

// What game code sees when it polls in Update.
class Poller : public Component {
public:
    // One entry for each Update, so the index also shows that no frame was skipped.
    std::vector<std::string> frames;

protected:
    // D, H and U stand for pressed this frame, held and released this frame. They are asked
    // separately, so a press and release within one frame shows as "DU" with no H.
    void Update() override {
        std::string s = std::to_string(Time::FrameCount()) + ":";
        if (Input::GetMouseButtonDown(0)) s += "D";
        if (Input::GetMouseButton(0)) s += "H";
        if (Input::GetMouseButtonUp(0)) s += "U";
        s += " " + Fmt(Input::MousePosition());
        for (int i = 0; i < Input::TouchCount(); ++i) {
            // Indexed by the phase's number, so the order of these names must match the order of
            // the enum.
            static const char* phases[] = {"began", "moved", "still", "ended"};
            s += std::string(" t") + std::to_string(Input::GetTouch(i).fingerId) + ":" +
                 phases[int(Input::GetTouch(i).phase)];
        }
        frames.push_back(s);
    }
};

// Keeps the application's pause and focus calls in one list, so their order relative to each other
// can be checked.
class AppEars : public Component {
public:
    std::vector<std::string> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { heard.push_back(focused ? "focus" : "blur"); }
};

class InputTest : public testing_support::EngineFixture {
protected:
    InputTest() {
        // Input is static and may still hold state from an earlier test, so it is reset before it
        // is hooked into this test's loop.
        Input::Reset();
        Input::Install(loop);
        Input::AddListener(&log);
        poller = GameObject::Create("poller")->AddComponent<Poller>();
    }
    // Members are destroyed after this body runs, so Input is reset while the log it was given is
    // still alive.
    ~InputTest() override { Input::Reset(); }

    // The process-wide queue, not one of this fixture's own, so events left in it would be seen by
    // whichever test runs next.
    InputQueue& queue = InputQueue::Main();
    EventLog log;
    Poller* poller = nullptr;
};

TEST_F(InputTest, ASwipeArrivesDownDragUpInItsFrames) {
    // Three moves starting in frame 2. The 300 units are split into steps of 100 for frames 3, 4
    // and 5, and the release shares frame 5 with the last move.
    queue.Swipe({100, 200}, {100, 500}, 3, 2);
    Step(6);
    // The delta counts from the previous event and the "from" part stays at the press point. The
    // release comes at the place of the last drag, hence its delta of 0,0.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "2:down0@100,200 from 100,200 d 0,0",
                             "3:drag0@100,300 from 100,200 d 0,100",
                             "4:drag0@100,400 from 100,200 d 0,100",
                             "5:drag0@100,500 from 100,200 d 0,100",
                             "5:up0@100,500 from 100,200 d 0,0",
                         }));
    // In frame 5 the button already reads as released, so there is a U without H and the touch is
    // "ended", although it also moved in that frame. In frame 6 the touch is gone, while the mouse
    // position stays where it was.
    EXPECT_EQ(poller->frames, (std::vector<std::string>{
                                  "1: 0,0",
                                  "2:DH 100,200 t0:began",
                                  "3:H 100,300 t0:moved",
                                  "4:H 100,400 t0:moved",
                                  "5:U 100,500 t0:ended",
                                  "6: 100,500",
                              }));
    EXPECT_TRUE(queue.Empty());
}

TEST_F(InputTest, EventsWithoutAFrameArriveTogetherAtTheNextFrameInOrder) {
    // Uses up frame 1 so the events pushed next, which name no frame, are seen to arrive in frame
    // 2.
    Step();
    queue.PointerDown({10, 10});
    queue.PointerMove({30, 10});
    queue.PointerMove({30, 50});
    queue.PointerUp({40, 60});
    EXPECT_TRUE(log.lines.empty()) << "nothing before the frame starts";
    Step();
    // Listeners get each of the four events, none merged: 30,10 less 10,10 gives 20,0, and the
    // last step from 30,50 to 40,60 gives 10,10.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "2:down0@10,10 from 10,10 d 0,0",
                             "2:drag0@30,10 from 10,10 d 20,0",
                             "2:drag0@30,50 from 10,10 d 0,40",
                             "2:up0@40,60 from 10,10 d 10,10",
                         }));
    // Polling sees only the end of the frame: the press and the release are both reported, nothing
    // is held any more, and the touch shows its last phase and not "began".
    EXPECT_EQ(poller->frames.back(), "2:DU 40,60 t0:ended");
    Step();
    EXPECT_EQ(poller->frames.back(), "3: 40,60") << "a released pointer is gone the frame after";
}

TEST_F(InputTest, ASecondDrainInTheSameFrameKeepsTheFramesState) {
    // The queue is now drained twice in each frame. The second drain finds nothing and must not
    // clear the press noted by the first one.
    Input::Install(loop, 50);  // installed twice by mistake
    queue.PointerDown({3, 4});
    Step();
    EXPECT_EQ(poller->frames.back(), "1:DH 3,4 t0:began");
    // Two entries would mean that the listener was told of the same press twice.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(InputTest, AnEventNotYetDueHoldsBackTheOnesPushedAfterIt) {
    // The last argument is the frame it is due in, here 3.
    queue.PointerDown({1, 1}, 0, 3);
    queue.KeyDown(Key::Escape);  // due now, but pushed after a frame-3 event
    Step(2);
    EXPECT_TRUE(log.lines.empty());
    Step();
    // The key waited for the press ahead of it. Order in the queue wins over being due, so a
    // script cannot have its events overtake each other.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"3:down0@1,1 from 1,1 d 0,0", "3:key1"}));
}

TEST_F(InputTest, KeysAreDownForOneFrameAndHeldUntilReleased) {
    std::vector<std::string> seen;
    struct KeyPoller : Component {
        std::vector<std::string>* out;
        void Update() override {
            out->push_back(std::string(Input::GetKeyDown(Key::Escape) ? "D" : "") +
                           (Input::GetKey(Key::Escape) ? "H" : "") +
                           (Input::GetKeyUp(Key::Escape) ? "U" : "") +
                           (Input::AnyKeyDown() ? "*" : ""));
        }
    };
    // The pointer is filled in right after the component is added and before any Step, so the
    // first Update already finds it set.
    GameObject::Create("keys")->AddComponent<KeyPoller>()->out = &seen;
    queue.KeyDown(Key::Escape, 1);
    // Built by hand to set the repeat flag, which is the last argument; the frame is filled in
    // afterwards.
    InputEvent repeat =
        InputEvent::KeyEvent(InputEventType::KeyDown, Key::Escape, true);  // held down
    repeat.frame = 2;
    queue.Push(repeat);
    queue.KeyUp(Key::Escape, 4);
    queue.KeyUp(Key::Escape, 5);  // a second release is noise
    Step(5);
    // The repeat in frame 2 does not count as a new press, so there is no D or *, though listeners
    // do hear it. Frame 4 gives the one U, and the second release in frame 5 changes nothing for
    // either side.
    EXPECT_EQ(seen, (std::vector<std::string>{"DH*", "H", "H", "U", ""}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1:key1", "2:key1r", "4:keyup1"}));
}

TEST_F(InputTest, TypedTextIsCollectedPerFrameAndSplitAtCharacterBoundaries) {
    const std::string text = "Zhang Wei 张伟 — überall ✓ 0123456789 abcdefghij";
    queue.PushText(text);
    // The bytes are not valid UTF-8, yet they must come through unchanged and not hold up the text
    // around them.
    queue.PushText(std::string("ok\x80!"));  // a stray continuation byte inside
    Step();
    // Both pushes land in the same frame and are joined in order into one string, byte for byte.
    EXPECT_EQ(Input::InputString(), text + "ok\x80!");
    std::string joined;
    for (const auto& line : log.lines) {
        // "1:text:" is seven characters, which is why the piece starts at 7. It is an ASSERT
        // because substr would throw on a shorter line.
        ASSERT_EQ(line.rfind("1:text:", 0), 0u);
        const std::string piece = line.substr(7);
        // Strictly less: a piece never fills the event's whole text buffer.
        EXPECT_LT(piece.size(), size_t(InputEvent::kTextBytes));
        joined += piece;
    }
    EXPECT_EQ(joined, text + "ok\x80!");
    // Only two texts were pushed, so more than two events shows that the long one was split. The
    // joined pieces above prove that nothing was lost at the cuts.
    EXPECT_GT(log.lines.size(), 2u) << "long text came in several events";
    Step();
    EXPECT_TRUE(Input::InputString().empty());
    // Garbage with no character boundary to cut at is skipped a byte at a time, not looped on.
    queue.PushText(std::string(40, '\x80') + "ok");
    Step();
    EXPECT_TRUE(Input::InputString().ends_with("ok"));
    // 40 stray bytes and 2 letters make 42 at most. Some of the strays may be dropped, but none
    // may be doubled.
    EXPECT_LE(Input::InputString().size(), 42u);
}

TEST_F(InputTest, FocusAndPauseReachComponentsOnceEachChange) {
    auto* ears = GameObject::Create("app")->AddComponent<AppEars>();
    auto* asleep = GameObject::Create("asleep")->AddComponent<AppEars>();
    // Switched off before any event arrives, so it must hear nothing at all.
    asleep->GetGameObject()->SetActive(false);
    queue.Push(InputEvent::FocusEvent(false));
    queue.Push(InputEvent::PauseEvent(true));
    queue.Push(InputEvent::PauseEvent(true));  // minimised twice is still one pause
    Step();
    EXPECT_TRUE(Input::Paused());
    EXPECT_FALSE(Input::Focused());
    queue.Push(InputEvent::PauseEvent(false));
    queue.Push(InputEvent::FocusEvent(true));
    queue.Push(InputEvent::FocusEvent(true));
    Step();
    // Six events went in and four came out: the second pause and the second gain of focus report a
    // state already in force, so they are not passed on.
    EXPECT_EQ(ears->heard, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_TRUE(asleep->heard.empty());
    EXPECT_FALSE(Input::QuitRequested());
    // Quitting only raises a flag that can be asked for; the frame itself still runs to its end.
    queue.Push(InputEvent::QuitEvent());
    Step();
    EXPECT_TRUE(Input::QuitRequested());
}

TEST_F(InputTest, FingersAreSeparatePointersAndStrayEventsAreIgnored) {
    queue.PointerUp({5, 5}, 0);    // released without a press
    queue.PointerMove({9, 9}, 2);  // a finger that is not down
    queue.PointerMove({7, 8}, 0);  // the mouse hovering
    queue.PointerDown({100, 100}, 0);
    queue.PointerDown({300, 300}, 1);
    queue.PointerDown({101, 101}, 0);  // a duplicate press report
    Step();
    // Six events leave three lines. The release without a press, the move of a finger that is not
    // down and the second press of finger 0 are dropped. The hovering mouse is heard as a move,
    // its delta counted from 0,0 where the mouse started.
    EXPECT_EQ(log.lines, (std::vector<std::string>{"1:move0@7,8 from 7,8 d 7,8",
                                                   "1:down0@100,100 from 100,100 d 0,0",
                                                   "1:down1@300,300 from 300,300 d 0,0"}));
    // The position is still 100,100, so the repeated press at 101,101 did not even move the
    // pointer.
    EXPECT_EQ(poller->frames.back(), "1:DH 100,100 t0:began t1:began");
    log.lines.clear();
    queue.PointerMove({320, 340}, 1);
    Step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"2:drag1@320,340 from 300,300 d 20,40"}));
    // The mouse position follows finger 0 alone. Finger 1 moved by 20,40 while finger 0, still
    // down, reads as "still".
    EXPECT_EQ(poller->frames.back(), "2:H 100,100 t0:still t1:moved");
    EXPECT_EQ(Input::GetTouch(1).deltaPosition, Vec2(20, 40));
    queue.PointerUp({320, 340}, 1);
    // One frame to report the release and one more for the ended touch to disappear, which leaves
    // finger 0.
    Step(2);
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "finger 1 is not the mouse";
}

TEST_F(InputTest, ListenersHearInOrderAndMayChangeTheListMidDispatch) {
    // Writes its name on each press and then runs a hook, if set, which lets a listener change the
    // list while it is being walked.
    struct Named : InputListener {
        std::string name;
        std::vector<std::string>* out;
        std::function<void()> onDown;
        void OnPointerDown(const PointerEvent&) override {
            out->push_back(name);
            if (onDown) onDown();
        }
    };
    std::vector<std::string> order;
    Named late, early, added;
    late.name = "late";
    early.name = "early";
    added.name = "added";
    late.out = early.out = added.out = &order;
    // Lower numbers hear first, so early at -10 comes before late at 10, whatever the order they
    // were added in.
    Input::AddListener(&late, 10);
    Input::AddListener(&early, -10);
    // The early listener removes the late one and adds another: neither hears this press.
    early.onDown = [&] {
        Input::RemoveListener(&late);
        Input::AddListener(&added, 5);
        early.onDown = nullptr;
    };
    // All three events fall in one frame, so a list refreshed only once per frame would fail.
    // Releases are not noted, since Named overrides only the press.
    queue.PointerDown({1, 1});
    queue.PointerUp({1, 1});
    queue.PointerDown({2, 2});
    Step();
    // First press: early alone, as late was removed before its turn and added came too late.
    // Second press: early at -10, then added at 5.
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early", "added"}));
}

}  // namespace
