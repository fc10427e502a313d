/*
 * Schedules the destruction of its own object once, at start, so changing the lifetime afterwards
 * does not move the end.
 */
#include "characters/npc/EmojiEffect.h"

#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool emojiEffectRegistered = RegisterComponent<EmojiEffect, Component>(
    "EmojiEffect", [](auto& t) { t.field("_lifetime", &EmojiEffect::_lifetime); });
}  // namespace

void EmojiEffect::Start() { world().Destroy(&gameObject(), _lifetime); }
