#include "platform/ui/LayoutScheduler.h"

#include <algorithm>

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLookup.h"

namespace engine {

namespace {

// The box a subtree's top is laid out in: its parent's, composed from the root canvas down the way
// the pass does it (an object without a box gives its children none).
const Rect* ParentBox(const Transform& top, const Transform& root, std::vector<const Transform*>& chain, Rect& out) {
    if (&top == &root) return nullptr;
    chain.clear();
    for (const Transform* t = top.parent(); t; t = t->parent()) {
        chain.push_back(t);
        if (t == &root) break;
    }
    const Rect* box = nullptr;
    for (size_t i = chain.size(); i-- > 0;) {
        if (const RectTransform* rt = ui::Find<RectTransform>(chain[i]->gameObject())) {
            Rect own = rt->rectInParent(box);
            out = own;
            box = &out;
        } else {
            box = nullptr;
        }
    }
    return box;
}

}  // namespace

void LayoutScheduler::Mark(GameObject& go) {
    RectTransform* rt = ui::Find<RectTransform>(go);
    if (!rt || !rt->layoutPending_) {
        if (rt) rt->layoutPending_ = true;
        pending_.emplace_back(&go);
    }
    // A layout group places its children, so a child's change is its parent's too.
    Transform* parent = go.transform().parent();
    if (!parent) return;
    const LayoutGroup* group = ui::Find<LayoutGroup>(parent->gameObject());
    if (!group || !group->enabled()) return;
    if (const LayoutElement* e = ui::Find<LayoutElement>(go); e && e->enabled() && e->ignoreLayout) return;
    Mark(parent->gameObject());
}

void LayoutScheduler::MarkAll(const std::vector<Canvas*>& canvases) {
    for (Canvas* c : canvases)
        if (c->isRootCanvas()) Mark(c->gameObject());
}

void LayoutScheduler::Watch(Component& controller, ReadInputs read) {
    for (const Watched& w : watched_)
        if (w.controller == &controller) return;
    watched_.push_back({&controller, read, {}, true});
}

void LayoutScheduler::Unwatch(Component& controller) {
    std::erase_if(watched_, [&](const Watched& w) { return w.controller == &controller; });
}

void LayoutScheduler::pollControllers() {
    for (Watched& w : watched_) {
        if (w.controller->destroyRequested()) continue;  // the pass no longer finds it
        scratch_.clear();
        w.read(*w.controller, scratch_);
        if (!w.fresh && scratch_ == w.seen) continue;
        w.seen.swap(scratch_);
        w.fresh = false;
        Mark(w.controller->gameObject());
    }
}

// Laid out by the pass: active all the way up, under a root canvas the pass lays out.
bool LayoutScheduler::reachable(GameObject& go, int& depth, Transform*& root) const {
    depth = 0;
    Canvas* top = nullptr;
    for (Transform* t = &go.transform(); t; t = t->parent()) {
        GameObject& g = t->gameObject();
        if (!g.activeSelf()) return false;
        if (Canvas* c = ui::Find<Canvas>(g)) top = c;
        ++depth;
    }
    if (!top || !std::binary_search(roots_.begin(), roots_.end(), top)) return false;
    root = &top->transform();
    return true;
}

bool LayoutScheduler::doneThisPass(GameObject& go) const {
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        if (const RectTransform* rt = ui::Find<RectTransform>(t->gameObject()); rt && rt->laidOutInPass_ == pass_) return true;
        if (std::find(plainDone_.begin(), plainDone_.end(), t) != plainDone_.end()) return true;
    }
    return false;
}

void LayoutScheduler::layOut(Transform& t, const Rect* parentRect) {
    RectTransform* rt = ui::Find<RectTransform>(t.gameObject());
    Rect own;
    const Rect* childParent = nullptr;
    if (rt) {
        rt->SyncFromParent(parentRect);
        LayoutUtility::ApplyControllers(*rt);
        // Marks from its own sync and controllers, and from its parent's group, are done with; one
        // raised later (a child's fitter resizing it for its parent's group) waits for the next pass.
        rt->layoutPending_ = false;
        rt->laidOutInPass_ = pass_;
        ++counters_.boxesLaidOut;
        own = rt->rectInParent(parentRect);
        childParent = &own;
    }
    for (Transform* c : t.children())
        if (c->gameObject().activeSelf()) layOut(*c, childParent);
}

void LayoutScheduler::Run(const std::vector<Canvas*>& canvases) {
    ++counters_.passes;
    ++pass_;
    roots_.clear();
    for (Canvas* c : canvases)
        if (c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    for (Canvas* c : roots_) c->ApplyScreenIfChanged();
    std::sort(roots_.begin(), roots_.end());
    pollControllers();

    // Marks raised from here on go to the next pass, unless the box they name is still to come.
    taking_.swap(pending_);
    work_.clear();
    for (const Ref<GameObject>& ref : taking_) {
        GameObject* go = ref.get();
        if (!go) continue;
        RectTransform* rt = ui::Find<RectTransform>(*go);
        if (rt) {
            if (!rt->layoutPending_) continue;  // laid out since it was marked
            rt->layoutPending_ = false;
        }
        Work w{0, go, rt, nullptr};
        if (reachable(*go, w.depth, w.root)) work_.push_back(w);
    }
    taking_.clear();
    // Parents before children, so that a marked box under another is done with it, once.
    std::stable_sort(work_.begin(), work_.end(), [](const Work& a, const Work& b) { return a.depth < b.depth; });
    plainDone_.clear();
    for (const Work& w : work_) {
        if (w.rt ? w.rt->laidOutInPass_ == pass_ : doneThisPass(*w.go)) continue;
        Rect box;
        const Rect* parentBox = ParentBox(w.go->transform(), *w.root, chain_, box);
        layOut(w.go->transform(), parentBox);
        if (!w.rt) plainDone_.push_back(&w.go->transform());
        ++counters_.subtreesLaidOut;
    }
}

}  // namespace engine
