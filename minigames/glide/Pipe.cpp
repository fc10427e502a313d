/*
 * Awake picks and builds a random gap once; Update then scrolls the pipe while the manager is
 * playing and destroys it beyond DestroyX.
 */
#include "minigames/glide/Pipe.h"

#include "minigames/glide/GlideGameManager.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Random.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/Time.h"
#include "platform/runtime/World.h"

using namespace engine;

namespace {
const bool pipeRegistered = RegisterComponent<Pipe, Component>("Pipe", [](auto& t) {
    t.field("speed", &Pipe::speed);
    t.field("lowRods", &Pipe::lowRods);
    t.field("highRods", &Pipe::highRods);
    t.field("lowHeads", &Pipe::lowHeads);
    t.field("highHeads", &Pipe::highHeads);
});

// Indices out of range and empty entries are passed over, so a rod list shorter than the head list
// just shows fewer rods.
void Show(const std::vector<Ref<GameObject>>& list, int index) {
    if (index >= 0 && index < static_cast<int>(list.size()) && list[static_cast<size_t>(index)])
        list[static_cast<size_t>(index)]->SetActive(true);
}
}  // namespace

void Pipe::Awake() { Init(-1, -1); }

void Pipe::Init(int lowCount, int highCount) {
    if (lowCount != -1 || highCount != -1 || lowHeads.empty()) return;
    const int a = Random::Range(0, static_cast<int>(lowHeads.size()));
    Log::Info(Format::ToText(a));
    BuildGap(a);
}

// The two columns share a fixed total, so the gap moves without changing size: with n = 5 and a =
// 1, low head 1 has rods 0..1 and high head 3 has rods 0..3. Segments are only switched on here,
// so they must be inactive in the prefab.
void Pipe::BuildGap(int a) {
    const int n = static_cast<int>(lowHeads.size());
    if (a < 0 || a >= n) return;
    gapIndex = a;
    Show(lowHeads, a);
    for (int i = 0; i <= a; ++i) Show(lowRods, i);
    Show(highHeads, n - 1 - a);
    for (int i = 0; i <= n - a - 1; ++i) Show(highRods, i);
}

void Pipe::Update() {
    GlideGameManager* game = GlideGameManager::instance.get();
    if (game && game->IsPlaying) {
        Vec3 p = transform().position();
        p.x -= speed * Time::deltaTime();
        transform().setPosition(p);
    }
    if (transform().position().x < DestroyX) Destroy(&gameObject());
}
