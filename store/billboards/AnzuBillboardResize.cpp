/*
 * The fit takes two steps that depend on their order. Start records the frame's local scale
 * divided by the mesh's, and each playback start multiplies the mesh's current scale by that
 * record. The ratio has to come from the authored scales: taken after the mesh was resized, it
 * would hold a different proportion.
 */
#include "store/billboards/AnzuBillboardResize.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Serialize.h"

using namespace engine;

namespace {
const bool anzuBillboardResizeRegistered = RegisterComponent<AnzuBillboardResize, Component>("AnzuBillboardResize", [](auto& t) {
    t.field("_anzuMesh", &AnzuBillboardResize::_anzuMesh);
    t.field("_billboardParent", &AnzuBillboardResize::_billboardParent);
});

// Only an exact zero falls back to 1. A frame of 3 over a mesh of 2 gives 1.5, so a mesh later
// sized to 4 gets a frame of 6.
float Ratio(float frame, float mesh, const char* axis, const std::string& object) {
    if (mesh != 0) return frame / mesh;
    Log::Warning(Format::Compose("[ANZU] Billboard {0}: the ad mesh has no size on {1}; its frame keeps ratio 1 there", object, axis));
    return 1;
}
}  // namespace

void AnzuBillboardResize::Start() {
    BillboardAdTexture* mesh = _anzuMesh.get();
    Transform* frame = _billboardParent.get();
    if (!mesh || !frame) {
        Log::Warning("[ANZU] Billboard " + gameObject().name() + ": no ad mesh or frame to fit");
        return;
    }
    anzuTransform.reset(&mesh->transform());
    Listen(mesh->playbackStarted, [this] { OnPlaybackStarted(); });
    const Vec3 f = frame->localScale();
    const Vec3 m = mesh->transform().localScale();
    scale = {Ratio(f.x, m.x, "x", gameObject().name()), Ratio(f.y, m.y, "y", gameObject().name())};
}

void AnzuBillboardResize::OnPlaybackStarted() {
    Transform* frame = _billboardParent.get();
    Transform* mesh = anzuTransform.get();
    if (!frame || !mesh) return;
    const Vec3 m = mesh->localScale();
    // Depth is set to 1 whatever the scene had; only x and y follow the ad.
    frame->setLocalScale({m.x * scale.x, m.y * scale.y, 1});
    Log::Info(Format::Compose("[ANZU] Billboard {0} fitted to its ad: {1} x {2}", gameObject().name(),
                              Format::FormatFixed(m.x * scale.x, 2), Format::FormatFixed(m.y * scale.y, 2)));
}
