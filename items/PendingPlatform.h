#pragma once
// Platform pieces that land on main separately: the item flow builds without them and gains their
// parts once they are there.
#if __has_include("platform/physics/Physics.h")
#define ITEMS_WITH_PHYSICS 1
#endif
#if __has_include("platform/tween/TransformTweens.h")
#define ITEMS_WITH_TWEEN 1
#endif
#if __has_include("platform/ui/Image.h")
#define ITEMS_WITH_UI 1
#endif
#if __has_include("platform/anim/Animator.h")
#define ITEMS_WITH_ANIMATOR 1
#endif
