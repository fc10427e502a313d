/*
 * Ticks the notification and review singletons once per frame of the world holding the pump;
 * requesting the system from that world is what installs it.
 */
#include "platform/vendors/VendorPump.h"

#include "platform/runtime/World.h"
#include "platform/vendors/LocalNotifications.h"
#include "platform/vendors/ReviewService.h"

namespace engine {

void VendorPump::OnPreUpdate() {
    LocalNotifications::Instance().Tick();
    ReviewService::Instance().Tick();
}

void VendorPump::Ensure() {
    if (World* w = World::Current()) w->system<VendorPump>();
}

int VendorPump::Frame() {
    World* w = World::Current();
    return w ? w->time().frameCount : 0;
}

}  // namespace engine
