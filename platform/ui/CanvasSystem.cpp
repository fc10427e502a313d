/*
 * Flattens the active root canvases into one list of draw items, bottom to top, and answers hit
 * tests by reading that same list backwards, so hits follow the drawing order. A builder walks
 * each root's object tree, handing alpha, clipping and raycast state down by value, and gathers
 * items into batches that are sorted once at the end. The system also keeps the canvases, the
 * selectables and the holds that hide world-space canvases. Layout work is forwarded to the
 * scheduler and must run before a list is built, because building reads the boxes as they stand.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>
#include <unordered_map>

#include "platform/camera/Camera.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/runtime/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {

// Shared by every CanvasSystem, since it is not a member. A depth rather than a flag, so a nested
// pass that ends does not report the outer one as finished.
int layoutDepth = 0;

// Compared before any sorting order: a world-space canvas of order 100 still lies under an overlay
// canvas of order 0.
int Category(RenderMode m) {
    switch (m) {
        case RenderMode::WorldSpace: return 0;
        case RenderMode::ScreenSpaceCamera: return 1;
        case RenderMode::ScreenSpaceOverlay:
        default: return 2;
    }
}

// A Transform's local-to-world map, composed top-down while the canvas tree is walked so each
// corner costs one multiply instead of a walk up the parents.
struct Affine {
    Vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1}, t{};
    Vec3 apply(Vec3 p) const { return t + x * p.x + y * p.y + z * p.z; }
    Vec3 linear(Vec3 v) const { return x * v.x + y * v.y + z * v.z; }
    // The child's scaled and rotated axes go through the linear part only, its position through
    // the full map. With a parent of scale 2 at x = 10, a child at local x = 3 lands at 10 + 2 * 3
    // = 16.
    Affine then(const Transform& child) const {
        Quat r = child.localRotation();
        Vec3 s = child.localScale();
        Affine m;
        m.x = linear(r * Vec3{s.x, 0, 0});
        m.y = linear(r * Vec3{0, s.y, 0});
        m.z = linear(r * Vec3{0, 0, s.z});
        m.t = apply(child.localPosition());
        return m;
    }
    // The chain is gathered from the transform up to its topmost parent and composed in reverse,
    // because then() expects the parent's map on its left. A root canvas may itself sit under
    // moved or scaled objects, so the walk has to start from this full map.
    static Affine Of(const Transform& t) {
        std::vector<const Transform*> chain;
        for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
        Affine m;
        for (size_t i = chain.size(); i-- > 0;) m = m.then(*chain[i]);
        return m;
    }
};

// Items that sort as one block. Inside a batch they keep the order of the tree walk, so parents
// come before children and earlier siblings before later ones.
struct Batch {
    int category = 0;
    int order = 0;
    int seq = 0;
    std::vector<UiDrawItem> items;
};

// What an object inherits from those above it. It is passed by value, so changes made for one
// branch never reach its siblings.
struct VisitState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool raycaster = false;
    bool clipped = false;
    Rect clip;
};

class DrawListBuilder {
public:
    explicit DrawListBuilder(const std::vector<Selectable*>& selectables) {
        // Tints are collected before the walk and keyed by graphic, since a selectable may tint a
        // graphic on another object. When two selectables share a target, the later one in the
        // list wins.
        for (Selectable* s : selectables)
            if (s->isActiveAndEnabled())
                if (Graphic* g = s->targetGraphic.get()) tints_[g] = s->currentTint();
    }

    void AddRoot(Canvas& root) {
        // The camera stays null for both screen-space modes; toScreen then takes world x and y
        // directly as screen coordinates.
        Camera* cam = root.renderMode == RenderMode::WorldSpace ? root.eventCamera() : nullptr;
        if (root.renderMode == RenderMode::WorldSpace && !cam) return;  // nothing can see it
        root_ = &root;
        camera_ = cam;
        size_t b = newBatch(Category(root.renderMode), root.sortingOrder);
        visit(root.gameObject(), VisitState{}, b, Affine::Of(root.transform()));
    }

    UiDrawList Finish() {
        // Sequence numbers break ties, so batches of equal category and order stay in the order
        // they were opened.
        std::stable_sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) {
            if (a.category != b.category) return a.category < b.category;
            if (a.order != b.order) return a.order < b.order;
            return a.seq < b.seq;
        });
        UiDrawList out;
        for (auto& b : batches_)
            for (auto& it : b.items) {
                // Depth is the index in the finished list, so it can only be given after sorting.
                it.depth = static_cast<int>(out.size());
                out.push_back(std::move(it));
            }
        return out;
    }

private:
    size_t newBatch(int category, int order) {
        Batch b;
        b.category = category;
        b.order = order;
        b.seq = static_cast<int>(batches_.size());
        batches_.push_back(std::move(b));
        return batches_.size() - 1;
    }

    void visit(GameObject& go, VisitState st, size_t batch, const Affine& m) {
        if (!go.activeSelf()) return;
        // AddRoot's caller has already checked the root, so only nested canvases are tested here.
        // A disabled one hides its whole subtree.
        if (Canvas* c = ui::Find<Canvas>(go); c && c != root_) {
            if (!c->enabled()) return;
            // The new batch competes with every batch of the root's category, not just those of
            // its own root: a nested canvas of order 5 draws above another root of order 3.
            // Descendants stay in this batch unless they override sorting too.
            if (c->overrideSorting) batch = newBatch(Category(root_->renderMode), c->sortingOrder);
        }
        // Groups multiply down the tree: 0.5 inside 0.5 gives 0.25. A group that ignores its
        // parents resets the inherited state first and then applies its own values, so objects
        // below it start from that group alone.
        ui::ForEach<CanvasGroup>(go, [&](CanvasGroup* g) {
            if (!g->enabled()) return;
            if (g->ignoreParentGroups) {
                st.alpha = 1;
                st.interactable = st.blocksRaycasts = true;
            }
            st.alpha *= g->alpha;
            st.interactable = st.interactable && g->interactable;
            st.blocksRaycasts = st.blocksRaycasts && g->blocksRaycasts;
        });
        // Once an enabled raycaster is met, everything below it can be hit as well; nothing
        // further down switches this off.
        if (GraphicRaycaster* r = ui::Find<GraphicRaycaster>(go); r && r->enabled()) st.raycaster = true;
        // An object without a RectTransform draws and clips nothing, but its children are still
        // visited.
        RectTransform* rt = ui::Find<RectTransform>(go);
        if (rt) {
            std::array<Vec3, 4> corners = rt->GetLocalCorners();
            for (auto& p : corners) p = m.apply(p);
            ui::ForEach<Graphic>(go, [&](Graphic* g) {
                if (g->enabled()) emit(*g, *rt, corners, st, batch);
            });
            // Applied after the object's own graphics were emitted, so a mask clips its
            // descendants and not itself. Nested masks can only narrow the area.
            if (RectMask2D* mask = ui::Find<RectMask2D>(go); mask && mask->enabled()) {
                // The clip area is the upright bounding box of the four projected corners, so a
                // rotated mask clips to a larger area than its own shape.
                Rect r = screenRect(corners);
                st.clip = st.clipped ? Rect::Intersect(st.clip, r) : r;
                st.clipped = true;
            }
        }
        for (Transform* c : go.transform().children())
            if (c->gameObject().activeSelf()) visit(c->gameObject(), st, batch, m.then(*c));
    }

    Vec2 toScreen(Vec3 w) const {
        if (!camera_) return {w.x, w.y};
        Vec3 s = camera_->WorldToScreenPoint(w);
        return {s.x, s.y};
    }

    Rect screenRect(const std::array<Vec3, 4>& w) const {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (auto& p : w) {
            Vec2 s = toScreen(p);
            x0 = std::min(x0, s.x); y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x); y1 = std::max(y1, s.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }

    // A world-space graphic with a corner behind the camera's near plane is not drawn: the projection of
    // such a corner is turned over or thrown far off, and the quad between it and the other corners can
    // cover the whole view (a label just behind the camera darkened everything under the HUD).
    bool crossesNearPlane(const std::array<Vec3, 4>& corners) const {
        if (!camera_) return false;
        for (const Vec3& p : corners)
            if (camera_->WorldToViewportPoint(p).z < camera_->nearClipPlane) return true;
        return false;
    }

    void emit(Graphic& g, RectTransform& rt, const std::array<Vec3, 4>& corners, const VisitState& st, size_t batch) {
        if (crossesNearPlane(corners)) return;
        UiDrawItem it;
        it.graphic = &g;
        it.rectTransform = &rt;
        it.canvas = root_;
        it.renderMode = root_->renderMode;
        it.camera = camera_;
        it.sortingOrder = batches_[batch].order;
        it.worldCorners = corners;
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (int i = 0; i < 4; ++i) {
            Vec2 s = toScreen(it.worldCorners[i]);
            it.screenCorners[i] = s;
            x0 = std::min(x0, s.x); y0 = std::min(y0, s.y);
            x1 = std::max(x1, s.x); y1 = std::max(y1, s.y);
        }
        it.screenRect = Rect::MinMaxRect(x0, y0, x1, y1);
        Color c = g.color * g.canvasRendererColor();
        // The tint multiplies the whole color, while group alpha touches only the alpha channel:
        // 0.8 under a group alpha of 0.5 becomes 0.4.
        if (auto t = tints_.find(&g); t != tints_.end()) c = c * t->second;
        c.a *= st.alpha;
        it.color = c;
        it.clipped = st.clipped;
        it.clipRect = st.clip;
        // Interactable is carried separately and plays no part here: a graphic in a
        // non-interactable group can still be hit and cover what lies below it.
        it.raycastable = g.raycastTarget && st.raycaster && st.blocksRaycasts;
        it.interactable = st.interactable;
        batches_[batch].items.push_back(it);
    }

    std::unordered_map<const Graphic*, Color> tints_;
    std::vector<Batch> batches_;
    Canvas* root_ = nullptr;
    Camera* camera_ = nullptr;
};

}  // namespace

bool CanvasSystem::inLayoutPass() { return layoutDepth > 0; }

void CanvasSystem::Register(Canvas& c) {
    // Registering twice keeps the first position, which matters because list order decides between
    // canvases that sort equally.
    if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void CanvasSystem::Unregister(Canvas& c) { std::erase(canvases_, &c); }

void CanvasSystem::RegisterSelectable(Selectable& s) {
    if (std::find(selectables_.begin(), selectables_.end(), &s) == selectables_.end()) selectables_.push_back(&s);
}

void CanvasSystem::UnregisterSelectable(Selectable& s) { std::erase(selectables_, &s); }

std::vector<Canvas*> CanvasSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Same ranking as the draw list; the stable sort leaves equal canvases in registration order.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        int ca = Category(a->renderMode), cb = Category(b->renderMode);
        return ca != cb ? ca < cb : a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void CanvasSystem::UpdateLayout() {
    ++layoutDepth;
    layout_.Run(canvases_);
    --layoutDepth;
}

void CanvasSystem::RequestFullLayout() { layout_.MarkAll(canvases_); }

// Looks the system up without creating it, so marking does nothing in a world that has none.
// WatchController instead uses system(), because a watch must have a scheduler to be stored in.
void CanvasSystem::MarkForLayout(GameObject& go) {
    if (World* w = go.world())
        if (CanvasSystem* s = w->findSystem<CanvasSystem>()) s->layout_.Mark(go);
}

void CanvasSystem::WatchController(Component& controller, LayoutScheduler::ReadInputs read) {
    if (World* w = controller.gameObject().world()) w->system<CanvasSystem>().layout_.Watch(controller, read);
}

void CanvasSystem::UnwatchController(Component& controller) {
    if (World* w = controller.gameObject().world())
        if (CanvasSystem* s = w->findSystem<CanvasSystem>()) s->layout_.Unwatch(controller);
}

UiDrawList CanvasSystem::BuildDrawList() const {
    DrawListBuilder b(selectables_);
    for (Canvas* c : canvases_)
        if (c->isActiveAndEnabled() && c->isRootCanvas() && WorldLabelShown(*c)) b.AddRoot(*c);
    return b.Finish();
}

void CanvasSystem::HoldWorldLabels(const void* holder, GameObject* keepUnder) {
    // One entry per holder, so a single release is enough however often the holder asked.
    for (LabelHold& h : labelHolds_)
        if (h.holder == holder) {
            h.keepUnder.reset(keepUnder);
            return;
        }
    labelHolds_.push_back({holder, Ref<GameObject>(keepUnder)});
}

void CanvasSystem::ReleaseWorldLabels(const void* holder) {
    std::erase_if(labelHolds_, [holder](const LabelHold& h) { return h.holder == holder; });
}

// Every hold must allow the canvas: with two holds on separate branches, no world-space canvas
// passes both. A hold whose root reads null hides them all. Screen-space canvases are unaffected.
bool CanvasSystem::WorldLabelShown(const Canvas& root) const {
    if (root.renderMode != RenderMode::WorldSpace) return true;
    for (const LabelHold& h : labelHolds_) {
        const GameObject* keep = h.keepUnder.get();
        if (!keep || !root.transform().IsChildOf(keep->transform())) return false;
    }
    return true;
}

std::vector<RaycastResult> CanvasSystem::RaycastAll(Vec2 p) const {
    std::vector<RaycastResult> out;
    UiDrawList list = BuildDrawList();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        const UiDrawItem& d = *it;
        if (!d.raycastable) continue;
        if (d.clipped && !d.clipRect.Contains(p)) continue;
        // A cheap test against the bounding box, ahead of the exact rectangle test in Raycast.
        if (p.x < d.screenRect.xMin() || p.x > d.screenRect.xMax() || p.y < d.screenRect.yMin() || p.y > d.screenRect.yMax()) continue;
        Transform& gt = d.graphic->transform();
        GraphicRaycaster* rc = ui::Find<GraphicRaycaster>(d.canvas->gameObject());
        // The setting is read from the root canvas's object; without a raycaster there, reversed
        // graphics are skipped.
        if (!rc || rc->ignoreReversedGraphics) {
            Vec3 viewForward = d.camera ? d.camera->transform().forward() : Vec3::forward();
            // A graphic facing along the view gives 1, one turned half around gives -1, and one
            // seen edge-on gives 0 and is skipped too.
            if (Vec3::Dot(viewForward, gt.forward()) <= 0) continue;
        }
        if (!d.graphic->Raycast(p, d.camera)) continue;
        RaycastResult r;
        r.gameObject.reset(&d.graphic->gameObject());
        r.graphic.reset(d.graphic);
        r.canvas.reset(d.canvas);
        r.eventCamera = d.camera;
        r.screenPosition = p;
        Vec3 w{p.x, p.y, 0};
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*d.rectTransform, p, d.camera, w);
        r.worldPosition = w;
        // Measured along the camera's forward axis rather than in a straight line; without a
        // camera the distance keeps its default of 0.
        if (d.camera) r.distance = Vec3::Dot(w - d.camera->transform().position(), d.camera->transform().forward());
        r.sortingOrder = d.sortingOrder;
        r.depth = d.depth;
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace engine
