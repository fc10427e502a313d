// Eases by name, so scene and template files can choose one ("easeFunction": "OutBack").
#include "platform/runtime/Serialize.h"
#include "platform/tween/Easing.h"

namespace engine {
namespace {
// RegisterEnum runs while this constant is initialized, during static initialization, so nothing
// calls it by hand; the bool just gives the call a place to run. The table is separate from kNames
// in Easing.cpp, so a new curve needs an entry in both. It covers Linear to InOutBounce: Unset,
// the four flash eases and INTERNAL_Custom have no entry here.
const bool easeNamesRegistered = RegisterEnum<Ease>({
    {"Linear", Ease::Linear},       {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine}, {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InQuint", Ease::InQuint},     {"OutQuint", Ease::OutQuint},
    {"InOutQuint", Ease::InOutQuint}, {"InExpo", Ease::InExpo},       {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
    {"InOutCirc", Ease::InOutCirc}, {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InOutElastic", Ease::InOutElastic}, {"InBack", Ease::InBack},   {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack}, {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce},
    {"InOutBounce", Ease::InOutBounce},
});
}  // namespace
}  // namespace engine
