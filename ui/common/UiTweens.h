#pragma once
// The interface tween shortcuts, as the windows' code names them.
#include "platform/ui/UiTweens.h"

namespace ui {
using engine::DOAnchorPos;
using engine::DOAnchorPosY;
using engine::DOFade;
}  // namespace ui
