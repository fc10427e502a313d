#pragma once
// The zone where the player stands to open a site by an advertisement (the upgrade area implements it).
// A site without one simply cannot be opened that way.
#include "platform/runtime/Event.h"

class IRewardedOpeningArea {
public:
    virtual ~IRewardedOpeningArea() = default;
    virtual engine::Event<float>& ProgressChanged() = 0;  // fill while the player stands in it
    virtual engine::Event<>& PlayerExited() = 0;
    virtual engine::Event<>& Opened() = 0;                // the player stood long enough
    virtual void SetAreaEnabled(bool on) = 0;
};
