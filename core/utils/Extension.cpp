/*
 * Registers the component by name during static initialisation, with no fields.
 */
#include "core/utils/Extension.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool extensionRegistered = engine::RegisterComponent<Extension, engine::Component>("Extension");
}
