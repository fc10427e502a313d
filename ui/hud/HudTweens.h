#pragma once
// The interface tween shortcuts, as the HUD's code names them.
#include "platform/ui/UiTweens.h"

namespace hud {
using engine::DOAnchorPos;
using engine::DOAnchorPosX;
using engine::DOAnchorPosY;
using engine::DOFade;
}  // namespace hud
