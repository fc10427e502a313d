#pragma once
// Clips drawing and pointer hits of everything under this box to the box (scroll view viewports).
#include "platform/runtime/Component.h"

namespace engine {

class RectMask2D : public Component {};

}  // namespace engine
