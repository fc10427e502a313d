/*
 * Turns presses and drags on the object's area into a stick vector, and chooses what steers while
 * no press is held. OnPointerDown places the background and hands over to OnDrag, which stores
 * input_ and moves the handle; OnPointerUp undoes this through release(). Readers call
 * Direction(), which picks its source anew at each call, with pressed_ deciding whether input_
 * counts first.
 */
#include "platform/input/DynamicJoystick.h"

#include "platform/input/Input.h"
#include "platform/math/Color.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"

namespace engine {

Vec2 DynamicJoystick::applyAxes(Vec2 v) const {
    if (axisOptions == AxisOptions::Horizontal) v.y = 0;
    if (axisOptions == AxisOptions::Vertical) v.x = 0;
    return v;
}

Vec2 DynamicJoystick::Direction() const {
    // A held press wins even when its vector is zero, so the keys cannot steer while a finger
    // rests in the dead zone.
    if (pressed_) return input_;
    // The axis filter runs before the test for zero: on a Horizontal stick a purely vertical
    // scripted direction falls through to the keys.
    Vec2 scripted = applyAxes(Input::system().stickDirection());
    if (scripted != Vec2{}) return scripted;
    if (!useKeyboard) return input_;
    Vec2 keys = applyAxes({Input::GetAxisRaw("Horizontal"), Input::GetAxisRaw("Vertical")});
    float m = keys.magnitude();
    // Two keys at once give (1, 1), of length 1.41; this brings it back to about (0.71, 0.71).
    return m > 1 ? keys / m : keys;
}

// Half the background's width, so a box 200 wide gives 100. The last fallback of 1 keeps OnDrag
// from dividing by zero or by a negative radius.
float DynamicJoystick::radiusOf() const {
    if (RectTransform* b = background.get()) {
        Vec2 size = b->rect().size();
        if (size.x > 0) return size.x * 0.5f;
    }
    return radius > 0 ? radius : 1.f;
}

void DynamicJoystick::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    pressed_ = true;
    input_ = {};
    if (RectTransform* b = background.get()) {
        Vec3 w;
        if (RectTransformUtility::ScreenPointToWorldPointInRectangle(*b, e.position, e.pressEventCamera(), w))
            b->transform().setPosition(w);
        b->gameObject().SetActive(true);
    }
    if (RectTransform* h = handle.get()) h->setAnchoredPosition({});
    // Comes after the background has been moved and shown, because OnDrag measures the press
    // against it.
    OnDrag(e);
}

void DynamicJoystick::OnDrag(PointerEventData& e) {
    if (!pressed_) return;
    float r = radiusOf();
    Vec2 local;
    RectTransform* b = background.get();
    RectTransform& ref = b ? *b : RectTransform::Ensure(gameObject());
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ref, e.position, e.pressEventCamera(), local)) return;
    if (!b) {
        // Without a background the press point is the centre.
        Vec2 start;
        if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(ref, e.pressPosition, e.pressEventCamera(), start)) return;
        local = local - start;
    }
    Vec2 v = applyAxes(local / r);
    float m = v.magnitude();
    // With a radius of 100 and a threshold of 1, a finger 150 to the right gives m = 1.5: the
    // background shifts by 50 and v becomes (1, 0). The axis filter has already run, so a
    // Horizontal stick's background is pulled only along its own x axis.
    if (b && m > moveThreshold) {
        // Pull the background along so the stick stays under the finger.
        Vec2 shift = v.normalized() * ((m - moveThreshold) * r);
        b->transform().setPosition(b->transform().TransformPoint({shift.x, shift.y, 0}));
        v = v.normalized() * moveThreshold;
        m = moveThreshold;
    }
    // Lengths above 1 still arrive here without a background, or with a moveThreshold above 1.
    if (m <= deadZone) v = {};
    else if (m > 1) v = v / m;
    input_ = v;
    // handleRange changes only how far the handle is drawn from the centre, not the direction
    // reported.
    if (RectTransform* h = handle.get()) h->setAnchoredPosition(input_ * r * handleRange);
}

void DynamicJoystick::release() {
    pressed_ = false;
    input_ = {};
    if (RectTransform* h = handle.get()) h->setAnchoredPosition({});
    if (RectTransform* b = background.get()) b->gameObject().SetActive(false);
}

void DynamicJoystick::OnPointerUp(PointerEventData& e) {
    if (e.button == PointerEventData::InputButton::Left) release();
}

void DynamicJoystick::Awake() {
    if (!GetComponent<Graphic>()) {
        Image* area = gameObject().AddComponent<Image>();
        area->color = Color::clear();
    }
    if (RectTransform* b = background.get()) b->gameObject().SetActive(false);
}

// Ends a press cut short by disabling, so Direction() does not go on returning the last drag.
void DynamicJoystick::OnDisable() {
    pressed_ = false;
    input_ = {};
}

static const bool joystickRegistered = [] {
    RegisterEnum<DynamicJoystick::AxisOptions>({{"Both", DynamicJoystick::AxisOptions::Both},
                                                {"Horizontal", DynamicJoystick::AxisOptions::Horizontal},
                                                {"Vertical", DynamicJoystick::AxisOptions::Vertical}});
    RegisterComponent<DynamicJoystick, Component>("DynamicJoystick", [](auto& t) {
        t.field("background", &DynamicJoystick::background);
        t.field("handle", &DynamicJoystick::handle);
        t.field("handleRange", &DynamicJoystick::handleRange);
        t.field("deadZone", &DynamicJoystick::deadZone);
        t.field("moveThreshold", &DynamicJoystick::moveThreshold);
        t.field("axisOptions", &DynamicJoystick::axisOptions);
        t.field("useKeyboard", &DynamicJoystick::useKeyboard);
        t.field("radius", &DynamicJoystick::radius);
    });
    return true;
}();

}  // namespace engine
