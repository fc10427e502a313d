#pragma once
// Pointer and keyboard input of the current world, read like the engine's static Input.
//
// The platform (the headless script, the desktop's event loop, a test) feeds events through
// InputFeed between frames. A press or release is visible to the whole next frame — FixedUpdate,
// Update, LateUpdate — as its edge (GetMouseButtonDown, GetKeyUp...) and is cleared at the end of
// that frame; held state lasts until the release. There is one pointer: the mouse's left button and
// touch 0 are the same finger (multi-touch is off). Pointer positions are screen pixels, origin
// bottom left. The canvas event system takes the frame's pointer samples in feed order.
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/input/KeyCode.h"
#include "platform/math/Vec.h"
#include "platform/runtime/WorldSystem.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 rawPosition{};
    Vec2 deltaPosition{};
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class PointerAction { Down, Move, Up };

struct PointerSample {
    PointerAction action = PointerAction::Move;
    Vec2 position{};
};

// The input state of one world.
class InputSystem : public WorldSystem {
public:
    explicit InputSystem(World& world) : WorldSystem(world) {}

    // Feeding (buttons 0 left, 1 right, 2 middle; only the left button is the pointer of the canvas).
    void PointerDown(Vec2 position, int button = 0);
    void PointerMove(Vec2 position);
    void PointerUp(Vec2 position, int button = 0);
    void KeyDown(KeyCode key);
    void KeyUp(KeyCode key);
    // Releases every held key and button (focus lost).
    void ReleaseAll();
    // A stick direction set by a script (the headless "joystick x y" command); zero releases it.
    void SetStickDirection(Vec2 direction);
    Vec2 stickDirection() const { return stick_; }

    bool mouseButton(int button) const;
    bool mouseButtonDown(int button) const;
    bool mouseButtonUp(int button) const;
    Vec2 pointerPosition() const { return position_; }
    // Whether any pointer event has been fed yet (before that there is no position to hover).
    bool pointerKnown() const { return pointerKnown_; }
    bool key(KeyCode k) const { return held_.count(static_cast<int>(k)) > 0; }
    bool keyDown(KeyCode k) const { return downs_.count(static_cast<int>(k)) > 0; }
    bool keyUp(KeyCode k) const { return ups_.count(static_cast<int>(k)) > 0; }
    bool anyKey() const;
    bool anyKeyDown() const;
    // "Horizontal" and "Vertical": raw is -1, 0 or 1 from A/D or Left/Right and S/W or Down/Up;
    // the smoothed axis moves toward it at 3 units per second (back to 0 at 3), jumping to 0 on a reversal.
    float axisRaw(const std::string& name) const;
    float axis(const std::string& name) const;
    int touchCount() const;
    Touch touch(int index) const;
    // This frame's pointer events of the left button, in feed order.
    const std::vector<PointerSample>& pointerSamples() const { return samples_; }

    void OnPreUpdate() override;
    void OnEndOfFrame() override;

private:
    float rawOf(int axis) const;

    bool held_buttons_[3] = {false, false, false};
    bool down_[3] = {false, false, false};
    bool up_[3] = {false, false, false};
    Vec2 position_{};
    Vec2 frameStartPosition_{};
    bool pointerKnown_ = false;
    std::unordered_set<int> held_, downs_, ups_;
    float axes_[2] = {0, 0};
    Vec2 stick_{};
    std::vector<PointerSample> samples_;
};

class Input {
public:
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vec3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By input-manager name ("space", "a", "left shift"); an unknown name logs an error and reads false.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    // Any key or mouse button held / pressed this frame.
    static bool anyKey();
    static bool anyKeyDown();
    static bool touchSupported() { return true; }
    static InputSystem& system();  // of the current world
};

// What the platform calls to deliver input to the current world.
class InputFeed {
public:
    static void PointerDown(Vec2 position, int button = 0) { Input::system().PointerDown(position, button); }
    static void PointerMove(Vec2 position) { Input::system().PointerMove(position); }
    static void PointerUp(Vec2 position, int button = 0) { Input::system().PointerUp(position, button); }
    static void KeyDown(KeyCode key) { Input::system().KeyDown(key); }
    static void KeyUp(KeyCode key) { Input::system().KeyUp(key); }
    // By name; false (and an error line) for an unknown name.
    static bool KeyDown(const std::string& name);
    static bool KeyUp(const std::string& name);
    static void ReleaseAll() { Input::system().ReleaseAll(); }
    // Steers every on-screen stick as a drag would, until set back to zero (length clamped to 1).
    static void Joystick(Vec2 direction) { Input::system().SetStickDirection(direction); }
};

}  // namespace engine
