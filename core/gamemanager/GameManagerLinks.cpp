/*
 * Keeps one pointer per kind of link in a static slot, together with the life token of the object
 * it was registered with. A setter overwrites the whole slot, so the last registration wins and a
 * null link clears it. A getter tests the token on each call and gives null before the first
 * registration, so callers should ask again each time instead of keeping the pointer.
 */
#include "core/gamemanager/GameManagerLinks.h"

#include <memory>

namespace {
template <class T>
struct Slot {
    T* link = nullptr;
    std::shared_ptr<engine::LifeToken> owner;
    bool owned = false;
    void set(T* l, const engine::Object* o) {
        link = l;
        owned = o != nullptr;
        owner = o ? o->lifeToken() : nullptr;
    }
    // The flag tells two cases of an empty token apart: a link set without an owner is returned
    // until it is replaced, while one set with an owner needs a token whose object is still there.
    T* get() const { return owned && !(owner && owner->object) ? nullptr : link; }
};
// Function-local statics are built on first use, so a part that registers during static
// initialisation finds its slot ready.
Slot<IManagedAdPacing>& adPacing() { static Slot<IManagedAdPacing> s; return s; }
Slot<IManagedQuestCounters>& questCounters() { static Slot<IManagedQuestCounters> s; return s; }
Slot<IManagedFloorsWindow>& floorsWindow() { static Slot<IManagedFloorsWindow> s; return s; }
Slot<IManagedSettingsWindow>& settingsWindow() { static Slot<IManagedSettingsWindow> s; return s; }
Slot<IManagedMessages>& messages() { static Slot<IManagedMessages> s; return s; }
Slot<IManagedStore>& store() { static Slot<IManagedStore> s; return s; }
}  // namespace

void GameManagerLinks::SetAdPacing(IManagedAdPacing* link, const engine::Object* owner) { adPacing().set(link, owner); }
IManagedAdPacing* GameManagerLinks::AdPacing() { return adPacing().get(); }
void GameManagerLinks::SetQuestCounters(IManagedQuestCounters* link, const engine::Object* owner) {
    questCounters().set(link, owner);
}
IManagedQuestCounters* GameManagerLinks::QuestCounters() { return questCounters().get(); }
void GameManagerLinks::SetFloorsWindow(IManagedFloorsWindow* link, const engine::Object* owner) {
    floorsWindow().set(link, owner);
}
IManagedFloorsWindow* GameManagerLinks::FloorsWindow() { return floorsWindow().get(); }
void GameManagerLinks::SetSettingsWindow(IManagedSettingsWindow* link, const engine::Object* owner) {
    settingsWindow().set(link, owner);
}
IManagedSettingsWindow* GameManagerLinks::SettingsWindow() { return settingsWindow().get(); }
void GameManagerLinks::SetMessages(IManagedMessages* link, const engine::Object* owner) { messages().set(link, owner); }
IManagedMessages* GameManagerLinks::Messages() { return messages().get(); }
void GameManagerLinks::SetStore(IManagedStore* link, const engine::Object* owner) { store().set(link, owner); }
IManagedStore* GameManagerLinks::Store() { return store().get(); }
