/*
 * Projects the point through the camera and leaves the bounds test to InViewport.
 */
#include "core/utils/Vec3Ext.h"

#include "platform/camera/Camera.h"

bool Vec3Ext::VisibleByCamera(engine::Vec3 point, const engine::Camera& camera) {
    return InViewport(camera.WorldToViewportPoint(point));
}
