/*
 * Keeps a box's anchors, pivot, size delta and anchored position in step with its Transform. Sizes
 * are computed on demand up the chain of parent boxes, while positions are written into the
 * Transform by SyncFromParent, which the setters, ForceUpdate and the layout pass share. The
 * values last written there let it tell a move made through the Transform from its own writes.
 * Setters also ask for a new layout and, outside a layout pass, place the boxes below at once.
 */
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {
// Multiplies component by component.
Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

// Looks at the direct parent only: if that object has no box, this one counts as having none, even
// when a box exists higher up.
RectTransform* RectTransform::parentRect() const {
    Transform* p = transform().parent();
    return p ? ui::Find<RectTransform>(p->gameObject()) : nullptr;
}

Canvas* RectTransform::canvas() const { return ui::FindInParents<Canvas>(gameObject()); }

Rect RectTransform::rectInParent(const Rect* parentRect) const {
    Vec2 size = sizeDelta_;
    // The anchors' span of the parent is added to the size delta. With a parent 800 wide, anchors
    // 0.25 to 0.75 and a size delta of -20, the width is 400 - 20 = 380; a pivot of 0.5 then puts
    // the left edge at -190.
    if (parentRect) size += Mul(parentRect->size(), anchorMax_ - anchorMin_);
    return Rect(-Mul(pivot_, size), size);
}

Rect RectTransform::rect() const {
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        return rectInParent(&pr);
    }
    return rectInParent(nullptr);
}

Vec2 RectTransform::anchorReference(const Rect* parentRect) const {
    if (!parentRect) return {};
    // The pivot picks a point between the two anchors. With anchors 0.25 to 0.75 and pivot 0, a is
    // 0.25, so in a parent running from -400 to 400 the reference is -400 + 200 = -200.
    Vec2 a = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parentRect->min() + Mul(parentRect->size(), a);
}

bool RectTransform::movedOutside() const {
    // Before the first sync nothing has been written, so there is nothing to compare with and the
    // stored anchored position stands.
    if (!synced_) return false;
    Vec3 lp = transform().localPosition();
    return lp.x != lastWritten_.x || lp.y != lastWritten_.y || transform().parent() != lastParent_;
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 lp = transform().localPosition();
    RectTransform* p = parentRect();
    if (!p) return {lp.x, lp.y};
    // Being const, this only works out the position that an outside move implies; SyncFromParent
    // is what stores it.
    if (movedOutside()) {
        Rect pr = p->rect();
        return Vec2{lp.x, lp.y} - anchorReference(&pr);
    }
    return anchoredPosition_;
}

void RectTransform::SyncFromParent(const Rect* parentRect) {
    Vec3 lp = transform().localPosition();
    if (!parentRect) {
        // A box without a parent box is placed by its Transform alone.
        anchoredPosition_ = {lp.x, lp.y};
        lastWritten_ = anchoredPosition_;
        lastParent_ = transform().parent();
        synced_ = true;
        return;
    }
    Vec2 ref = anchorReference(parentRect);
    // An outside move is taken over before the target is computed, otherwise the next line would
    // undo it. With the reference at 200 and the Transform moved from 210 to 250, the anchored
    // position becomes 50, the target is 250 again and nothing is written.
    if (movedOutside()) anchoredPosition_ = Vec2{lp.x, lp.y} - ref;
    Vec2 want = ref + anchoredPosition_;
    // Writing only on a difference avoids reporting a move for a box that is already in place. The
    // local z is kept.
    if (lp.x != want.x || lp.y != want.y) transform().setLocalPosition({want.x, want.y, lp.z});
    lastWritten_ = want;
    lastParent_ = transform().parent();
    synced_ = true;
}

void RectTransform::applyPosition() {
    RectTransform* p = parentRect();
    if (!p) { SyncFromParent(nullptr); return; }
    Rect pr = p->rect();
    SyncFromParent(&pr);
}

// Places all boxes below this one, each from its parent's current rect. A child object without a
// box ends the walk on that branch.
void RectTransform::childrenFollow() {
    if (CanvasSystem::inLayoutPass()) return;  // the pass walks the children itself
    Rect r = rect();
    for (Transform* c : transform().children()) {
        if (RectTransform* rt = ui::Find<RectTransform>(c->gameObject())) {
            rt->SyncFromParent(&r);
            rt->childrenFollow();
        }
    }
}

void RectTransform::markForLayout() { CanvasSystem::MarkForLayout(gameObject()); }

void RectTransform::setAnchoredPosition(Vec2 p) {
    markForLayout();
    RectTransform* parent = parentRect();
    if (!parent) {
        Vec3 lp = transform().localPosition();
        // With no parent box the Transform holds the position, so it is written first and
        // SyncFromParent then reads it back into the fields.
        transform().setLocalPosition({p.x, p.y, lp.z});
        SyncFromParent(nullptr);
        return;
    }
    anchoredPosition_ = p;
    synced_ = false;  // the new value wins over the Transform
    Rect pr = parent->rect();
    SyncFromParent(&pr);
}

Vec3 RectTransform::anchoredPosition3D() const {
    Vec2 a = anchoredPosition();
    return {a.x, a.y, transform().localPosition().z};
}

void RectTransform::setAnchoredPosition3D(Vec3 p) {
    Vec3 lp = transform().localPosition();
    // Depth goes first with x and y unchanged, so it does not look like an outside move;
    // setAnchoredPosition then keeps the new z.
    if (lp.z != p.z) transform().setLocalPosition({lp.x, lp.y, p.z});
    setAnchoredPosition({p.x, p.y});
}

void RectTransform::setAnchorMin(Vec2 v) {
    markForLayout();
    // The first call settles any outside move against the old anchors, and the one after the
    // change places the box from the new ones. Without the first, such a move would be measured
    // from the wrong reference point. The anchored position is kept, so under a parent box it is
    // the box that moves.
    applyPosition();
    anchorMin_ = v;
    applyPosition();
    childrenFollow();
}

void RectTransform::setAnchorMax(Vec2 v) {
    markForLayout();
    applyPosition();
    anchorMax_ = v;
    applyPosition();
    childrenFollow();
}

void RectTransform::setPivot(Vec2 v) {
    markForLayout();
    // Settles outside moves first, as in setAnchorMin. The pivot shifts both the reference point
    // and this box's own rect, so the children have to follow.
    applyPosition();
    pivot_ = v;
    applyPosition();
    childrenFollow();
}

// The box's own position needs no update, since its reference point depends on the parent's size
// and not on its own.
void RectTransform::setSizeDelta(Vec2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    markForLayout();
    childrenFollow();
}

// With anchored position 10, size delta 100 and pivot 0.5, offsetMin is -40 and offsetMax is 60.
Vec2 RectTransform::offsetMin() const { return anchoredPosition() - Mul(sizeDelta_, pivot_); }
Vec2 RectTransform::offsetMax() const { return anchoredPosition() + Mul(sizeDelta_, Vec2{1, 1} - pivot_); }

void RectTransform::setOffsetMin(Vec2 v) {
    markForLayout();
    // Moves the lower-left corner and leaves the other in place. From position 10, size delta 100
    // and pivot 0.5, setting -30 gives d = 10, size delta 90 and position 15, so offsetMax is
    // still 15 + 45 = 60.
    Vec2 d = v - offsetMin();
    Vec2 a = anchoredPosition();
    sizeDelta_ -= d;
    setAnchoredPosition(a + Mul(d, Vec2{1, 1} - pivot_));
    childrenFollow();
}

void RectTransform::setOffsetMax(Vec2 v) {
    markForLayout();
    // The mirror case: the size grows by d and the position moves by the pivot's share of it,
    // which keeps offsetMin where it was.
    Vec2 d = v - offsetMax();
    Vec2 a = anchoredPosition();
    sizeDelta_ += d;
    setAnchoredPosition(a + Mul(d, pivot_));
    childrenFollow();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int i = axis == Axis::Horizontal ? 0 : 1;
    Vec2 parentSize{};
    if (RectTransform* p = parentRect()) parentSize = p->rect().size();
    Vec2 sd = sizeDelta_;
    // The part of the size that the anchors already supply. In a parent 800 wide with anchors 0.25
    // to 0.75 the span is 400, so a size of 300 needs a size delta of -100. Without a parent box
    // the span is 0.
    float span = i == 0 ? parentSize.x * (anchorMax_.x - anchorMin_.x) : parentSize.y * (anchorMax_.y - anchorMin_.y);
    (i == 0 ? sd.x : sd.y) = size - span;
    setSizeDelta(sd);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    bool vertical = edge == Edge::Top || edge == Edge::Bottom;
    bool end = edge == Edge::Top || edge == Edge::Right;
    // Read before the anchors change, so an outside move is measured from the old reference and
    // the axis not being set keeps its position.
    Vec2 a = anchoredPosition();
    Vec2 amin = anchorMin_, amax = anchorMax_, sd = sizeDelta_;
    markForLayout();
    float anchor = end ? 1.f : 0.f;
    float piv = vertical ? pivot_.y : pivot_.x;
    // Gives the pivot's distance from the edge, negative when measured inward from the top or
    // right. For the right edge with inset 20, size 100 and pivot 0.25 it is -20 - 75 = -95, which
    // puts the box's right side at -20.
    float pos = end ? -inset - size * (1 - piv) : inset + size * piv;
    if (vertical) { amin.y = amax.y = anchor; sd.y = size; a.y = pos; }
    else { amin.x = amax.x = anchor; sd.x = size; a.x = pos; }
    anchorMin_ = amin;
    anchorMax_ = amax;
    sizeDelta_ = sd;
    setAnchoredPosition(a);
    childrenFollow();
}

void RectTransform::StretchToParent() {
    markForLayout();
    anchorMin_ = {0, 0};
    anchorMax_ = {1, 1};
    sizeDelta_ = {0, 0};
    setAnchoredPosition({0, 0});
    childrenFollow();
}

std::array<Vec3, 4> RectTransform::GetLocalCorners() const {
    Rect r = rect();
    return {Vec3{r.xMin(), r.yMin(), 0}, Vec3{r.xMin(), r.yMax(), 0}, Vec3{r.xMax(), r.yMax(), 0}, Vec3{r.xMax(), r.yMin(), 0}};
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() {
    // Ancestors may have changed since the last layout, so their positions are settled before the
    // corners are transformed.
    ForceUpdate();
    auto c = GetLocalCorners();
    for (auto& p : c) p = transform().TransformPoint(p);
    return c;
}

void RectTransform::GetWorldCorners(Vec3 out[4]) {
    auto c = GetWorldCorners();
    for (int i = 0; i < 4; ++i) out[i] = c[i];
}

Rect RectTransform::screenRect() {
    auto c = GetWorldCorners();
    Canvas* cv = canvas();
    Canvas* root = cv ? cv->rootCanvas() : nullptr;
    // Only a world-space canvas needs projecting. Without a camera the world x and y are used as
    // pixels directly.
    Camera* cam = root && root->renderMode == RenderMode::WorldSpace ? root->eventCamera() : nullptr;
    // The bounds start inverted, so the first corner replaces all four values.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (auto& p : c) {
        Vec3 s = cam ? cam->WorldToScreenPoint(p) : p;
        x0 = std::min(x0, s.x); y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x); y1 = std::max(y1, s.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

void RectTransform::ForceUpdate() {
    std::vector<RectTransform*> chain;
    for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
    RectTransform* top = chain.back();
    if (Canvas* c = ui::Find<Canvas>(top->gameObject()); c && c->isRootCanvas()) c->ApplyScreen();
    top->SyncFromParent(nullptr);
    // The chain runs from this box up to the topmost, so it is walked backwards to place parents
    // before children. For three boxes i takes the values 1 and 0; for a single box the loop does
    // not run.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        Rect pr = chain[i + 1]->rect();
        chain[i]->SyncFromParent(&pr);
    }
}

void RectTransform::Awake() { transform().watchAsBox(); }

void RectTransform::OnEnable() {
    transform().watchAsBox();
    // If no sync has happened yet, this places the box from its stored anchored position;
    // otherwise it takes over a move made while the box was disabled. A box without a parent box
    // takes its Transform's position in both cases.
    applyPosition();
    markForLayout();
}

// Leaving the layout (deactivated or disabled) changes the layout group it was in.
void RectTransform::OnDisable() { markForLayout(); }

RectTransform& RectTransform::Ensure(GameObject& go) {
    if (RectTransform* r = ui::Find<RectTransform>(go)) return *r;
    return *go.AddComponent<RectTransform>();
}

// Moves, re-parents and sibling changes of a box's Transform reach the canvas through this hook.
static const bool boxHookInstalled = [] {
    Transform::SetBoxChangeHook([](Transform& t) { CanvasSystem::MarkForLayout(t.gameObject()); });
    return true;
}();

// The fields are bound to the members and not to the setters, so loading them places nothing; the
// position reaches the Transform at the next sync.
const bool RectTransform::registered_ = RegisterComponent<RectTransform, Component>("RectTransform", [](auto& t) {
    t.field("anchorMin", &RectTransform::anchorMin_);
    t.field("anchorMax", &RectTransform::anchorMax_);
    t.field("pivot", &RectTransform::pivot_);
    t.field("anchoredPosition", &RectTransform::anchoredPosition_);
    t.field("sizeDelta", &RectTransform::sizeDelta_);
});

}  // namespace engine
