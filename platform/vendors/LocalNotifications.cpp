/*
 * Keeps the channels and the scheduled reminders in memory, and logs each request with the pump's
 * frame. Start-up is a countdown begun by the first Initialize and finished by Tick, while
 * Schedule looks at nothing but the channel list. Listeners hear of a reminder once it is stored
 * and logged.
 */
#include "platform/vendors/LocalNotifications.h"

#include <algorithm>

#include "platform/runtime/Log.h"
#include "platform/vendors/VendorPump.h"

namespace engine {

LocalNotifications& LocalNotifications::Instance() {
    static LocalNotifications n;
    return n;
}

void LocalNotifications::Reset() {
    started_ = initialized_ = false;
    // The configured delay goes back to 0 too, so a delay meant for the next Initialize has to be
    // set after the reset.
    initializeDelayFrames_ = framesLeft_ = 0;
    nextId_ = 1;
    channels_.clear();
    scheduled_.clear();
    openedFrom_.reset();
    calls_.clear();
    notificationScheduled.Clear();
}

void LocalNotifications::record(CallKind kind, int id, std::string detail) {
    calls_.push_back({VendorPump::Frame(), kind, id, std::move(detail)});
}

void LocalNotifications::Initialize(const std::vector<NotificationChannel>& channels) {
    record(CallKind::Initialize, 0, "");
    for (auto& c : channels) RegisterChannel(c);
    // A repeated call still registers its channels but does not restart the countdown.
    if (started_) return;
    started_ = true;
    framesLeft_ = initializeDelayFrames_;
    if (framesLeft_ == 0) initialized_ = true;
    else VendorPump::Ensure();
}

void LocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    record(CallKind::RegisterChannel, 0, channel.id);
    auto it = std::find_if(channels_.begin(), channels_.end(), [&](const NotificationChannel& c) { return c.id == channel.id; });
    // Replacing in place keeps each id unique and the channel's position unchanged.
    if (it != channels_.end()) *it = channel;
    else channels_.push_back(channel);
}

const NotificationChannel* LocalNotifications::FindChannel(const std::string& id) const {
    for (auto& c : channels_)
        if (c.id == id) return &c;
    return nullptr;
}

int LocalNotifications::Schedule(const std::string& title, const std::string& text, double deliveryTime,
                                 const std::string& channel, const std::string& data) {
    if (!FindChannel(channel)) {
        // A refusal is logged with -1 and uses up no id, so the next accepted reminder gets the
        // following number.
        record(CallKind::Schedule, -1, data);
        Log::Warning("[NOTIFICATIONS] No channel '" + channel + "': notification not scheduled");
        return -1;
    }
    int id = nextId_++;
    scheduled_.push_back({id, title, text, deliveryTime, channel, data});
    record(CallKind::Schedule, id, data);
    // Growing the vector can move its elements, so a reference into it could dangle while the
    // handlers run.
    ScheduledNotification shown = scheduled_.back();  // a handler may schedule more
    notificationScheduled.Invoke(shown);
    return id;
}

void LocalNotifications::Cancel(int id) {
    record(CallKind::Cancel, id, "");
    std::erase_if(scheduled_, [id](const ScheduledNotification& n) { return n.id == id; });
}

void LocalNotifications::CancelAll() {
    record(CallKind::CancelAll, 0, "");
    scheduled_.clear();
}

void LocalNotifications::Tick() {
    if (!started_ || initialized_) return;
    // With a delay of 2, the first Tick leaves 1 and the second reports the service initialized.
    if (--framesLeft_ <= 0) initialized_ = true;
}

}  // namespace engine
