#include "items/Workplace.h"

#include "platform/runtime/Serialize.h"

namespace {
const bool registered = engine::RegisterComponent<Workplace, engine::Component>("Workplace", [](auto& t) {
    t.field("_workerCapacity", &Workplace::_workerCapacity, engine::FieldRange{0, 1000});
    t.field("_priority", &Workplace::_priority);
});
}  // namespace

void Workplace::Update() {
    std::erase_if(workers, [](const engine::Ref<engine::Component>& w) { return !w; });
}
