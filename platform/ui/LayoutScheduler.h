#pragma once
// The canvas layout pass, run over only the boxes that changed since they were last laid out.
//
// A box is marked when something that can move or size it changes: its RectTransform setters, a move,
// re-parent or sibling change of its Transform, its activation, a layout controller or canvas coming
// up or going. A mark lays out the box with everything under it, and climbs to a parent layout group
// (which places its children). Inputs that are plain fields (a label's text feeding a fitter, a group's
// spacing, a layout element's sizes, a scaler's settings) are compared each pass with what the
// controller that reads them saw before. Roots are fitted to the screen only when the screen, their
// scaler's factor or their Transform changed.
//
// Boxes are laid out top-down, each once per pass; a mark raised while a pass runs, on a box that
// pass has already done, waits for the next pass, as it did when every box was laid out every frame.
#include <cstdint>
#include <vector>

#include "platform/runtime/Object.h"
#include "platform/ui/LayoutInputs.h"
#include "platform/ui/Rect.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class RectTransform;
class Transform;

class LayoutScheduler {
public:
    // What the passes did, for tests and benchmarks.
    struct Counters {
        uint64_t passes = 0;
        uint64_t boxesLaidOut = 0;    // boxes synced to their parent and run through their controllers
        uint64_t subtreesLaidOut = 0;  // marked boxes laid out (with what is under them)
    };

    using ReadInputs = void (*)(const Component& controller, LayoutInputs& out);

    // Lays out this object's box and everything under it in the next pass.
    void Mark(GameObject& go);
    // Marks every root canvas whole.
    void MarkAll(const std::vector<Canvas*>& canvases);
    // Layout groups and fitters while enabled: their inputs are compared each pass.
    void Watch(Component& controller, ReadInputs read);
    void Unwatch(Component& controller);

    // One layout pass over the enabled canvases.
    void Run(const std::vector<Canvas*>& canvases);

    const Counters& counters() const { return counters_; }

private:
    struct Watched {
        Component* controller;
        ReadInputs read;
        LayoutInputs seen;
        bool fresh = true;  // nothing seen yet
    };
    struct Work {
        int depth;
        GameObject* go;
        RectTransform* rt;
        Transform* root;  // its root canvas's Transform
    };

    void pollControllers();
    bool reachable(GameObject& go, int& depth, Transform*& root) const;
    bool doneThisPass(GameObject& go) const;
    void layOut(Transform& t, const Rect* parentRect);

    std::vector<Ref<GameObject>> pending_;
    std::vector<Ref<GameObject>> taking_;
    std::vector<Work> work_;
    std::vector<Canvas*> roots_;  // sorted by address, for the reachability test
    std::vector<const Transform*> plainDone_;  // marked objects without a box laid out this pass
    std::vector<const Transform*> chain_;
    std::vector<Watched> watched_;
    LayoutInputs scratch_;
    uint64_t pass_ = 0;
    Counters counters_;
};

}  // namespace engine
