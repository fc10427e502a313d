/*
 * Keeps the pointer, button and key state of one world and answers questions about the current
 * frame. Fed events change the held state and record edges and left-button samples; the static
 * Input calls read them through the current world's system. OnPreUpdate moves the smoothed axes
 * toward the held keys, and OnEndOfFrame drops the edges and samples but keeps what is held. Mouse
 * buttons are also stored as keys, so key queries and anyKey see them.
 */
#include "platform/input/Input.h"

#include <set>

#include "platform/runtime/Log.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {

// In units per second: from rest, a held key brings its axis to 1 in a third of a second.
constexpr float kAxisSensitivity = 3.f;
constexpr float kAxisGravity = 3.f;

// Relies on the mouse key codes being consecutive from Mouse0 on.
KeyCode MouseKey(int button) { return static_cast<KeyCode>(static_cast<int>(KeyCode::Mouse0) + button); }

int AxisIndex(const std::string& name) {
    if (name == "Horizontal") return 0;
    if (name == "Vertical") return 1;
    // Axes tend to be read every frame, so an unknown name is logged once per run and then just
    // reads 0.
    static std::set<std::string> reported;
    if (reported.insert(name).second) Log::Error("Input Axis " + name + " is not set up");
    return -1;
}

std::optional<KeyCode> NamedKey(const std::string& name) {
    auto k = KeyCodeFromName(name);
    if (!k) Log::Error("Input Key named: " + name + " is unknown");
    return k;
}

}  // namespace

void InputSystem::PointerDown(Vec2 position, int button) {
    if (button < 0 || button > 2) return;
    pointerKnown_ = true;
    position_ = position;
    // A repeated press still updates the position, but makes no second edge or sample.
    if (held_buttons_[button]) return;
    held_buttons_[button] = true;
    down_[button] = true;
    KeyDown(MouseKey(button));
    if (button == 0) samples_.push_back({PointerAction::Down, position});
}

void InputSystem::PointerMove(Vec2 position) {
    pointerKnown_ = true;
    // An unchanged position adds no sample, yet the pointer already counts as known: a first move
    // to (0, 0) does just that.
    if (position == position_) return;
    position_ = position;
    samples_.push_back({PointerAction::Move, position});
}

void InputSystem::PointerUp(Vec2 position, int button) {
    if (button < 0 || button > 2) return;
    pointerKnown_ = true;
    // A release may arrive at a new place. The extra Move lets a drag reach that place before the
    // Up that ends it.
    if (position != position_ && held_buttons_[0]) samples_.push_back({PointerAction::Move, position});
    position_ = position;
    if (!held_buttons_[button]) return;
    held_buttons_[button] = false;
    up_[button] = true;
    KeyUp(MouseKey(button));
    if (button == 0) samples_.push_back({PointerAction::Up, position});
}

void InputSystem::KeyDown(KeyCode k) {
    int c = static_cast<int>(k);
    // Repeated downs of a held key, such as keyboard auto-repeat, give a single edge.
    if (k == KeyCode::None || held_.count(c)) return;
    held_.insert(c);
    downs_.insert(c);
}

void InputSystem::KeyUp(KeyCode k) {
    int c = static_cast<int>(k);
    // A release with no press before it leaves no edge.
    if (!held_.erase(c)) return;
    ups_.insert(c);
}

void InputSystem::ReleaseAll() {
    // Buttons go through PointerUp because KeyUp alone would leave held_buttons_ set and the
    // canvas without its Up sample.
    for (int b = 0; b < 3; ++b)
        if (held_buttons_[b]) PointerUp(position_, b);
    // Works on a copy, since KeyUp erases from held_ and would break a loop running over it.
    std::vector<int> keys(held_.begin(), held_.end());
    for (int k : keys) KeyUp(static_cast<KeyCode>(k));
}

void InputSystem::SetStickDirection(Vec2 d) {
    float m = d.magnitude();
    // Only longer vectors are scaled: (3, 4) becomes (0.6, 0.8), while (0.3, 0) keeps its partial
    // tilt.
    stick_ = m > 1 ? d / m : d;
}

bool InputSystem::mouseButton(int b) const { return b >= 0 && b < 3 && held_buttons_[b]; }
bool InputSystem::mouseButtonDown(int b) const { return b >= 0 && b < 3 && down_[b]; }
bool InputSystem::mouseButtonUp(int b) const { return b >= 0 && b < 3 && up_[b]; }
bool InputSystem::anyKey() const { return !held_.empty(); }
bool InputSystem::anyKeyDown() const { return !downs_.empty(); }

float InputSystem::rawOf(int axis) const {
    bool pos = axis == 0 ? key(KeyCode::D) || key(KeyCode::RightArrow) : key(KeyCode::W) || key(KeyCode::UpArrow);
    bool neg = axis == 0 ? key(KeyCode::A) || key(KeyCode::LeftArrow) : key(KeyCode::S) || key(KeyCode::DownArrow);
    // Opposite keys cancel out: A and D held together give 0.
    return (pos ? 1.f : 0.f) - (neg ? 1.f : 0.f);
}

float InputSystem::axisRaw(const std::string& name) const {
    int i = AxisIndex(name);
    return i < 0 ? 0.f : rawOf(i);
}

float InputSystem::axis(const std::string& name) const {
    int i = AxisIndex(name);
    return i < 0 ? 0.f : axes_[i];
}

// The finger still counts in the frame of its release, so that its Ended phase can be read.
int InputSystem::touchCount() const { return held_buttons_[0] || up_[0] ? 1 : 0; }

Touch InputSystem::touch(int index) const {
    Touch t;
    if (index != 0 || touchCount() == 0) return t;
    t.position = t.rawPosition = position_;
    // Measured from where the pointer stood at the end of the last frame, so several moves in one
    // frame add up to a single delta.
    t.deltaPosition = position_ - frameStartPosition_;
    t.deltaTime = world().time().unscaledDeltaTime;
    // The order decides frames with several edges: a press and release in one frame reads Ended,
    // while a release followed by a new press reads Began.
    if (up_[0] && !held_buttons_[0]) t.phase = TouchPhase::Ended;
    else if (down_[0]) t.phase = TouchPhase::Began;
    else t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    return t;
}

void InputSystem::OnPreUpdate() {
    // Unscaled time, so slowing or stopping game time does not hold the axes back.
    float dt = world().time().unscaledDeltaTime;
    for (int i = 0; i < 2; ++i) {
        float target = rawOf(i);
        float& v = axes_[i];
        if (target != 0) {
            // At -0.8 with right now held and dt = 0.02, the value goes to 0 and then to 0.06 in
            // the same update.
            if (v != 0 && (v > 0) != (target > 0)) v = 0;  // a reversal starts from the middle
            v = Mathf::MoveTowards(v, target, kAxisSensitivity * dt);
        } else {
            v = Mathf::MoveTowards(v, 0, kAxisGravity * dt);
        }
    }
}

void InputSystem::OnEndOfFrame() {
    for (int b = 0; b < 3; ++b) down_[b] = up_[b] = false;
    downs_.clear();
    ups_.clear();
    samples_.clear();
    // The base for the next frame's touch delta.
    frameStartPosition_ = position_;
}

// Looked up at each call, so the static readers follow whichever world is current.
InputSystem& Input::system() { return World::Get().system<InputSystem>(); }
bool Input::GetMouseButton(int b) { return system().mouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return system().mouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return system().mouseButtonUp(b); }
Vec3 Input::mousePosition() {
    Vec2 p = system().pointerPosition();
    return {p.x, p.y, 0};
}
int Input::touchCount() { return system().touchCount(); }
Touch Input::GetTouch(int index) { return system().touch(index); }
bool Input::GetKey(KeyCode k) { return system().key(k); }
bool Input::GetKeyDown(KeyCode k) { return system().keyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return system().keyUp(k); }
bool Input::GetKey(const std::string& name) { auto k = NamedKey(name); return k && GetKey(*k); }
bool Input::GetKeyDown(const std::string& name) { auto k = NamedKey(name); return k && GetKeyDown(*k); }
bool Input::GetKeyUp(const std::string& name) { auto k = NamedKey(name); return k && GetKeyUp(*k); }
float Input::GetAxis(const std::string& name) { return system().axis(name); }
float Input::GetAxisRaw(const std::string& name) { return system().axisRaw(name); }
bool Input::anyKey() { return system().anyKey(); }
bool Input::anyKeyDown() { return system().anyKeyDown(); }

// The result tells whether the name is known, not whether the state changed: pressing a key
// already held also returns true.
bool InputFeed::KeyDown(const std::string& name) {
    auto k = NamedKey(name);
    if (k) Input::system().KeyDown(*k);
    return k.has_value();
}

bool InputFeed::KeyUp(const std::string& name) {
    auto k = NamedKey(name);
    if (k) Input::system().KeyUp(*k);
    return k.has_value();
}

}  // namespace engine
