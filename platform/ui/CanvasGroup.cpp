/*
 * Walks from an object up through its parents and folds each enabled group into one state: alphas
 * multiply, so 0.5 under 0.8 gives 0.4, and a flag stays on only if all agree.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/runtime/GameObject.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Transform.h"
#include "platform/ui/UiLookup.h"

namespace engine {

CanvasGroup::State CanvasGroup::Effective(const GameObject& go) {
    State s;
    for (const Transform* t = &go.transform(); t; t = t->parent()) {
        bool stop = false;
        ui::ForEach<CanvasGroup>(t->gameObject(), [&](CanvasGroup* g) {
            if (!g->enabled()) return;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so other groups on the same object still count before the walk
            // ends.
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) break;
    }
    return s;
}

static const bool groupRegistered = RegisterComponent<CanvasGroup, Component>("CanvasGroup", [](auto& t) {
    t.field("alpha", &CanvasGroup::alpha);
    t.field("interactable", &CanvasGroup::interactable);
    t.field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
});

}  // namespace engine
