#pragma once
// One party's hold on game time. Everything that stops the game (a window, an ad, the app losing focus)
// keeps one of these instead of saving and restoring the time scale itself: holds overlap in any order,
// and the game moves again only when the last one has ended. A hold ends when released or destroyed.
#include <string>
#include <vector>

namespace engine {

class World;

class FreezeHold {
public:
    explicit FreezeHold(std::string reason) : _reason(std::move(reason)) {}
    ~FreezeHold() { Release(); }
    FreezeHold(const FreezeHold&) = delete;
    FreezeHold& operator=(const FreezeHold&) = delete;

    // In the current world; holding twice is holding once.
    void Hold();
    void Release();
    void Set(bool on) { on ? Hold() : Release(); }
    bool held() const { return _world != nullptr; }
    const std::string& reason() const { return _reason; }

    // Called by a world going away with holds still on it.
    void Forget() { _world = nullptr; }

private:
    std::string _reason;
    World* _world = nullptr;  // where it holds, none when it does not
};

// Reads of the current world's holds.
class TimeFreeze {
public:
    static bool Frozen();
    // The reasons held now, oldest first.
    static std::vector<std::string> Reasons();
};

}  // namespace engine
