/*
 * Keeps one process-wide set of display, frame rate and quality values behind static getters and
 * setters. A setter compares the new value with the stored one, and only a real difference is
 * written, counted in the revision and passed on to the listeners. Notification is synchronous:
 * the setter returns after its listeners have run.
 */
#include "platform/runtime/Screen.h"

#include <algorithm>
#include <utility>

#include "platform/runtime/Log.h"

namespace engine {

namespace {

struct Settings {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    bool fullScreen = false;
    bool multiTouch = true;
    int sleepTimeout = Screen::kSystemSetting;
    int targetFrameRate = -1;
    bool runInBackground = false;
    // An index into QualityNames, so 2 starts at "High".
    int qualityLevel = 2;
};

struct State {
    Settings values;
    int revision = 0;
    int nextListenerId = 1;
    std::vector<std::pair<int, Screen::Listener>> listeners;
};

// The local static is built at the first call, so static initialisers in other source files can
// already use it.
State& state() {
    static State s;
    return s;
}

void Notify(SettingsChange change) {
    State& s = state();
    ++s.revision;
    // A copy, so a listener may add or remove listeners while it runs.
    auto listeners = s.listeners;
    for (auto& [id, fn] : listeners) {
        // Checks the live list: a listener removed by an earlier one in this round is not called,
        // and one added now waits for the next change.
        bool stillThere = std::any_of(s.listeners.begin(), s.listeners.end(), [id = id](auto& l) { return l.first == id; });
        if (stillThere && fn) fn(change);
    }
}

template <typename T>
void Set(T& field, T value, SettingsChange change) {
    if (field == value) return;
    // Stored before Notify, so listeners read the new value through the getters, and one that sets
    // the same value again stops at the test above.
    field = value;
    Notify(change);
}

const std::vector<std::string>& QualityNames() {
    static const std::vector<std::string> names{"Low", "Medium", "High"};
    return names;
}

}  // namespace

int Screen::width() { return state().values.width; }
int Screen::height() { return state().values.height; }
bool Screen::fullScreen() { return state().values.fullScreen; }

void Screen::SetResolution(int width, int height, bool fullscreen) {
    if (width < 1 || height < 1) {
        Log::Warning("Screen.SetResolution: ignoring " + std::to_string(width) + "x" + std::to_string(height));
        return;
    }
    Settings& v = state().values;
    // Compared as one unit, so going from 1080x1920 to 1920x1080 gives one notification, not two.
    if (v.width == width && v.height == height && v.fullScreen == fullscreen) return;
    v.width = width;
    v.height = height;
    v.fullScreen = fullscreen;
    Notify(SettingsChange::Resolution);
}

bool Screen::multiTouchEnabled() { return state().values.multiTouch; }
void Screen::SetMultiTouchEnabled(bool enabled) { Set(state().values.multiTouch, enabled, SettingsChange::MultiTouch); }

int Screen::sleepTimeout() { return state().values.sleepTimeout; }
void Screen::SetSleepTimeout(int value) { Set(state().values.sleepTimeout, value, SettingsChange::SleepTimeout); }

int Screen::AddListener(Listener listener) {
    State& s = state();
    // Ids count up and are not reused after a removal, so a stale id does not remove a newer
    // listener.
    int id = s.nextListenerId++;
    s.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Screen::RemoveListener(int id) {
    auto& l = state().listeners;
    l.erase(std::remove_if(l.begin(), l.end(), [id](auto& e) { return e.first == id; }), l.end());
}

int Screen::revision() { return state().revision; }

// Goes through the setters, so a value already at its default stays silent. The values change one
// by one: a listener called for Resolution may still read the old quality level.
void Screen::RestoreDefaults() {
    const Settings d;
    SetResolution(d.width, d.height, d.fullScreen);
    SetMultiTouchEnabled(d.multiTouch);
    SetSleepTimeout(d.sleepTimeout);
    Application::SetTargetFrameRate(d.targetFrameRate);
    Application::SetRunInBackground(d.runInBackground);
    QualitySettings::SetQualityLevel(d.qualityLevel);
}

int Application::targetFrameRate() { return state().values.targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { Set(state().values.targetFrameRate, fps, SettingsChange::TargetFrameRate); }
bool Application::runInBackground() { return state().values.runInBackground; }
void Application::SetRunInBackground(bool on) { Set(state().values.runInBackground, on, SettingsChange::RunInBackground); }

const std::vector<std::string>& QualitySettings::names() { return QualityNames(); }
int QualitySettings::GetQualityLevel() { return state().values.qualityLevel; }

void QualitySettings::SetQualityLevel(int index) {
    // Keeps the stored index within 0..2, which currentName relies on when it indexes without a
    // check.
    if (index < 0 || index >= static_cast<int>(QualityNames().size())) {
        Log::Warning("QualitySettings.SetQualityLevel: no level " + std::to_string(index));
        return;
    }
    Set(state().values.qualityLevel, index, SettingsChange::QualityLevel);
}

const std::string& QualitySettings::currentName() {
    return QualityNames()[static_cast<size_t>(state().values.qualityLevel)];
}

}  // namespace engine
