/*
 * Turns input items into output items, one per cycle, in a routine that Start launches and that
 * loops for good. Each cycle waits for a unit in the input inventory, moves it to the production
 * point, destroys it there, then creates the output and offers it to the output inventory. The
 * animator's flag follows whether there is work.
 */
#include "items/Building.h"
#include "items/Resource.h"
#include "items/ResourceInventorySystem.h"
#include "platform/runtime/Serialize.h"
#include "platform/runtime/World.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "platform/anim/Animator.h"

using namespace engine;

namespace {
const bool buildingRegistered = RegisterComponent<Building, Component>("Building");
const bool resourceConverterRegistered = RegisterComponent<ResourceConverter, Building>("ResourceConverter", [](auto& t) {
    t.field("_inputInventory", &ResourceConverter::_inputInventory);
    t.field("_outputInventory", &ResourceConverter::_outputInventory);
    t.field("_input", &ResourceConverter::_input);
    t.field("_output", &ResourceConverter::_output);
    t.field("_productionPoint", &ResourceConverter::_productionPoint);
    t.field("_animator", &ResourceConverter::_animator);
    t.field("_conversionDuration", &ResourceConverter::_conversionDuration);
});
const bool configRegistered = RegisterAsset<BuildingConfig>("BuildingConfig", [](auto& t) {
    t.field("prefab", &BuildingConfig::prefab);
});

void stopAnimations(Transform& t) {
    Tweens::Kill(&t);
}
}  // namespace

void ResourceConverter::Start() { StartRoutine(convert()); }

void ResourceConverter::setWorking(bool on) {
    isWorking = on;
    if (_animator) _animator->SetBool("IsWorking", on);
}

Routine ResourceConverter::convert() {
    // Read once, so a later change to the field has no effect on the running loop.
    float d = _conversionDuration;
    co_await EndOfFrame();
    while (true) {
        // Switched off only when the input has run out, so the animation doesn't flicker between
        // back-to-back items.
        if (isWorking && (!_inputInventory || _inputInventory->GetAmount(_input) == 0)) setWorking(false);
        co_await WaitUntil([this] { return _inputInventory && _inputInventory->GetAmount(_input) >= 1; });
        if (!isWorking) setWorking(true);
        // Held by Ref: the production point may go during the waits below.
        const Ref<Transform> point(_productionPoint ? _productionPoint.get() : &transform());

        Ref<Resource> in(_inputInventory->RelocateResource(_input, nullptr, true));
        if (in) {
            Transform& t = in->transform();
            stopAnimations(t);
            Vec3 p = point ? point->position() : transform().position();
            // With d = 6 the item slides for 2 s while rising to height 0.4 in the first 0.4 s,
            // then sinks from 2 s to 3 s. It is destroyed at 3 s, the output appears at 5 s and
            // the cycle ends at 6 s.
            DOMoveX(t, p.x, d / 3.f);
            DOMoveZ(t, p.z, d / 3.f);
            DOMoveY(t, 0.4f, d / 15.f);
            DOMoveY(t, p.y, d / 6.f).SetDelay(d / 3.f);
        }
        co_await WaitForSeconds(d / 2.f);
        if (in) {
            // Tweens are stopped before the object goes, so none is left working on a dead
            // transform.
            stopAnimations(in->transform());
            Destroy(&in->gameObject());
        }
        co_await WaitForSeconds(d / 3.f);

        Ref<Resource> out(Resource::Create(_output, point ? point->position() : transform().position(), Quat{}));
        if (out) {
            DOMoveY(out->transform(), 0.4f, d / 6.f);
            // Marks the item as taken, so Resource::OnTriggerEnter ignores a player who touches it
            // during its rise.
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
