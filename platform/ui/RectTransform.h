#pragma once
// The layout box of a UI object, carried beside its Transform.
//
// The box is placed in its parent's box by anchors (normalized points of the parent box), a pivot (a
// normalized point of its own box), an anchored position (the pivot's offset from the anchor reference
// point) and a size delta (the size beyond the anchors' span). The Transform's local x/y is kept equal
// to anchor reference point + anchored position: setters write it at once, the canvas layout pass
// re-applies it when a parent box changes, and a move made through the Transform is adopted as the new
// anchored position (so is a change of parent). Until its first layout a box's authored anchored position wins over whatever
// position its Transform holds (templates and copies). Rotation and scale are the Transform's.
// Every change of the box (its setters, a move or re-parent of its Transform, its activation) asks the
// canvas to lay it out again; boxes nobody changed are left alone.
#include <array>

#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class Transform;

class RectTransform : public Component {
public:
    enum class Axis { Horizontal, Vertical };
    enum class Edge { Left, Right, Top, Bottom };

    Vec2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vec2 v);
    Vec2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vec2 v);
    Vec2 pivot() const { return pivot_; }
    void setPivot(Vec2 v);
    Vec2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vec2 v);
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 p);
    Vec3 anchoredPosition3D() const;
    void setAnchoredPosition3D(Vec3 p);
    // The lower-left and upper-right corners relative to their anchors.
    Vec2 offsetMin() const;
    void setOffsetMin(Vec2 v);
    Vec2 offsetMax() const;
    void setOffsetMax(Vec2 v);
    // Keeps the anchors and sets the size along one axis.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Pins the box to one parent edge (anchors on that edge) at an inset, with a size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
    // Stretches to fill the parent (anchors 0..1, no offsets).
    void StretchToParent();

    // The box in its own local space: position is -pivot * size.
    Rect rect() const;
    // The same for a known parent box (none: the box has no parent box).
    Rect rectInParent(const Rect* parentRect) const;
    float width() const { return rect().width; }
    float height() const { return rect().height; }
    // Corners bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    // World corners; under a screen-space canvas world units are screen pixels.
    std::array<Vec3, 4> GetWorldCorners();
    void GetWorldCorners(Vec3 out[4]);
    // The screen-pixel bounds of the box (through the canvas camera for world-space canvases).
    Rect screenRect();

    RectTransform* parentRect() const;
    // The closest canvas at or above this object.
    Canvas* canvas() const;

    // Brings this box and its ancestors' positions up to date now (the layout pass does it every frame).
    void ForceUpdate();
    // Re-applies this box's position from its parent box (layout pass use: the parent is already done).
    void SyncFromParent(const Rect* parentRect);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The RectTransform of an object, added when it has none.
    static RectTransform& Ensure(GameObject& go);

private:
    Vec2 anchorReference(const Rect* parentRect) const;
    bool movedOutside() const;
    void applyPosition();
    void childrenFollow();
    void markForLayout();
    friend class LayoutScheduler;

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_{};
    Vec2 sizeDelta_{100, 100};
    // The local x/y this box last wrote to its Transform; a differing Transform means someone moved it.
    Vec2 lastWritten_{};
    const Transform* lastParent_ = nullptr;  // compared only: a new parent means the Transform was re-placed
    bool synced_ = false;
    bool layoutPending_ = false;  // waiting in the canvas's list of boxes to lay out again
    uint64_t laidOutInPass_ = 0;  // the canvas layout pass that last laid this box out

    static const bool registered_;
};

}  // namespace engine
