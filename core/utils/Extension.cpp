#include "core/utils/Extension.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool registered = engine::RegisterComponent<Extension, engine::Component>("Extension");
}
