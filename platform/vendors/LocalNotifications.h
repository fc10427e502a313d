#pragma once
// The phone's local notifications: channels, reminders scheduled for a delivery time with a data
// text, and the notification the app was opened from.
//
// Initialize registers the channels at once; the service reports itself initialized after
// `initializeDelayFrames` frames (0: at once), as a device's service finishes starting later.
// Scheduling needs a registered channel (an unknown one is refused with a warning and gives -1);
// it does not need the service to have finished starting. Delivery times are seconds since
// 1970-01-01 on the clock the caller uses. The app-opened-from data is set by the platform (the
// desktop build's --opened-from-notification DATA) and stays until changed or taken.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/Event.h"

namespace engine {

enum class NotificationImportance { None = 0, Low = 2, Default = 3, High = 4 };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    NotificationImportance importance = NotificationImportance::Default;
};

struct ScheduledNotification {
    int id = 0;
    std::string title;
    std::string text;
    double deliveryTime = 0;  // seconds since 1970-01-01
    std::string channel;
    std::string data;
};

class LocalNotifications {
public:
    enum class CallKind { Initialize, RegisterChannel, Schedule, Cancel, CancelAll };
    struct Call {
        int frame = 0;
        CallKind kind = CallKind::Initialize;
        int id = 0;          // Schedule (the id given, -1 when refused) and Cancel
        std::string detail;  // channel id, or the scheduled data text
    };

    static LocalNotifications& Instance();
    // Back to a fresh, uninitialized state with nothing scheduled (tests).
    void Reset();

    void Initialize(const std::vector<NotificationChannel>& channels = {});
    void RegisterChannel(const NotificationChannel& channel);
    bool initialized() const { return initialized_; }
    void SetInitializeDelayFrames(int frames) { initializeDelayFrames_ = frames < 0 ? 0 : frames; }
    const std::vector<NotificationChannel>& channels() const { return channels_; }
    const NotificationChannel* FindChannel(const std::string& id) const;

    int Schedule(const std::string& title, const std::string& text, double deliveryTime,
                 const std::string& channel = "Default", const std::string& data = "");
    void Cancel(int id);
    void CancelAll();
    const std::vector<ScheduledNotification>& scheduled() const { return scheduled_; }

    // The data text of the notification the app was opened from; none when opened normally.
    const std::optional<std::string>& openedFromNotification() const { return openedFrom_; }
    void SetOpenedFromNotification(std::optional<std::string> data) { openedFrom_ = std::move(data); }
    // Reads it once: the same opening is not reported again at a later resume.
    std::optional<std::string> TakeOpenedFromNotification() { return std::exchange(openedFrom_, std::nullopt); }

    const std::vector<Call>& calls() const { return calls_; }
    Event<const ScheduledNotification&> notificationScheduled;

    // Once per frame (VendorPump): finishes a pending start-up.
    void Tick();

private:
    void record(CallKind kind, int id, std::string detail);

    bool started_ = false;
    bool initialized_ = false;
    int initializeDelayFrames_ = 0;
    int framesLeft_ = 0;
    int nextId_ = 1;
    std::vector<NotificationChannel> channels_;
    std::vector<ScheduledNotification> scheduled_;
    std::optional<std::string> openedFrom_;
    std::vector<Call> calls_;
};

}  // namespace engine
