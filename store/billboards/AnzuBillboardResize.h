#pragma once
// Keeps a billboard's frame fitted to the ad the billboard SDK plays. On start it takes the ad
// mesh's transform and the frame-to-mesh scale ratio on x and y; when playback starts (the SDK has
// sized the mesh to the ad) the frame takes the mesh's new size times that ratio, so it keeps the
// proportion it had to the mesh in the scene. A mesh authored with a zero axis has no ratio on that
// axis: it counts as 1, with a warning.
#include "platform/math/Vec.h"
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"
#include "platform/runtime/Transform.h"
#include "platform/vendors/BillboardAdSdk.h"

class AnzuBillboardResize : public engine::Component {
public:
    void Start() override;

    // Authored.
    engine::Ref<engine::BillboardAdTexture> _anzuMesh;  // the SDK's animated ad texture on its mesh
    engine::Ref<engine::Transform> _billboardParent;    // the billboard's frame

    // Taken at start.
    engine::Ref<engine::Transform> anzuTransform;
    engine::Vec2 scale{1, 1};

private:
    void OnPlaybackStarted();
};
