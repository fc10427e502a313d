/*
 * Keeps the process-wide store in a function-local static, made on first use; SetStore never
 * leaves it null, which the unchecked dereference in store() relies on.
 */
#include "platform/runtime/PlayerPrefs.h"

#include "platform/runtime/MemoryPreferences.h"

namespace engine {

std::shared_ptr<PreferencesStore>& PlayerPrefs::current() {
    static std::shared_ptr<PreferencesStore> store = std::make_shared<MemoryPreferences>();
    return store;
}

void PlayerPrefs::SetStore(std::shared_ptr<PreferencesStore> store) {
    current() = store ? std::move(store) : std::make_shared<MemoryPreferences>();
}

std::shared_ptr<PreferencesStore> PlayerPrefs::Store() { return current(); }

}  // namespace engine
