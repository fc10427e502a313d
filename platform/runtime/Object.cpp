/*
 * Numbers objects from 1 and clears each one's token at destruction, so Refs read null.
 */
#include "platform/runtime/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : id_(nextId++), life_(std::make_shared<LifeToken>()) { life_->object = this; }
Object::~Object() { life_->object = nullptr; }

}  // namespace engine
