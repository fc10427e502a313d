#include "items/Building.h"
#include "items/PendingPlatform.h"
#include "items/Resource.h"
#include "items/ResourceInventorySystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#ifdef ITEMS_WITH_TWEEN
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#endif
#ifdef ITEMS_WITH_ANIMATOR
#include "platform/anim/Animator.h"
#endif

using namespace engine;

namespace {
const bool buildingRegistered = RegisterComponent<Building, Component>("Building");
const bool registered = RegisterComponent<ResourceConverter, Building>("ResourceConverter", [](auto& t) {
    t.field("_inputInventory", &ResourceConverter::_inputInventory);
    t.field("_outputInventory", &ResourceConverter::_outputInventory);
    t.field("_input", &ResourceConverter::_input);
    t.field("_output", &ResourceConverter::_output);
    t.field("_productionPoint", &ResourceConverter::_productionPoint);
#ifdef ITEMS_WITH_ANIMATOR
    t.field("_animator", &ResourceConverter::_animator);
#endif
    t.field("_conversionDuration", &ResourceConverter::_conversionDuration);
});
const bool configRegistered = RegisterAsset<BuildingConfig>("BuildingConfig", [](auto& t) {
    t.field("prefab", &BuildingConfig::prefab);
});

void stopAnimations(Transform& t) {
#ifdef ITEMS_WITH_TWEEN
    Tweens::Kill(&t);
#else
    (void)t;
#endif
}
}  // namespace

void ResourceConverter::Start() { StartRoutine(convert()); }

void ResourceConverter::setWorking(bool on) {
    isWorking = on;
#ifdef ITEMS_WITH_ANIMATOR
    if (_animator) _animator->SetBool("IsWorking", on);
#endif
}

Routine ResourceConverter::convert() {
    float d = _conversionDuration;
    co_await EndOfFrame();
    while (true) {
        if (isWorking && (!_inputInventory || _inputInventory->GetAmount(_input) == 0)) setWorking(false);
        co_await WaitUntil([this] { return _inputInventory && _inputInventory->GetAmount(_input) >= 1; });
        if (!isWorking) setWorking(true);
        Transform* point = _productionPoint ? _productionPoint.get() : &transform();

        Ref<Resource> in(_inputInventory->RelocateResource(_input, nullptr, true));
        if (in) {
            Transform& t = in->transform();
            stopAnimations(t);
#ifdef ITEMS_WITH_TWEEN
            Vec3 p = point->position();
            DOMoveX(t, p.x, d / 3.f);
            DOMoveZ(t, p.z, d / 3.f);
            DOMoveY(t, 0.4f, d / 15.f);
            DOMoveY(t, p.y, d / 6.f).SetDelay(d / 3.f);
#endif
        }
        co_await WaitForSeconds(d / 2.f);
        if (in) {
            stopAnimations(in->transform());
            Destroy(&in->gameObject());
        }
        co_await WaitForSeconds(d / 3.f);

        Ref<Resource> out(Resource::Create(_output, point->position(), Quat{}));
        if (out) {
#ifdef ITEMS_WITH_TWEEN
            DOMoveY(out->transform(), 0.4f, d / 6.f);
#endif
            out->isPicked = true;
        }
        co_await WaitForSeconds(d / 6.f);
        if (out) {
            stopAnimations(out->transform());
            // A full output inventory leaves the new item standing at the production point.
            if (_outputInventory) _outputInventory->AddToInventory(out.get());
        }
        co_await EndOfFrame();
    }
}
