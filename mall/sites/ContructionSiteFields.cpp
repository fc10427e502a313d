// The authored fields of a construction site, as scenes and templates name them.
#include "mall/sites/ContructionSite.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/runtime/Serialize.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace {
// Initialising this constant performs the registration during static initialisation. The quoted
// names are the link to authored data: a member can be renamed freely, but a changed string no
// longer matches existing scenes.
const bool contructionSiteFieldsRegistered = RegisterComponent<ContructionSite, Component>("ContructionSite", [](auto& t) {
    t.field("_id", &ContructionSite::_id);
    // OverridePrice keeps the authored value aside, then rewrites this member on each load.
    t.field("_requiredCash", &ContructionSite::_requiredCash);
    // Picks the venue's tier price; a valid override for the site itself is applied later and
    // wins.
    t.field("_tier", &ContructionSite::_tier);
    t.field("_buildingPrefab", &ContructionSite::_buildingPrefab);
    t.field("inventoryAmountText", &ContructionSite::inventoryAmountText);
    t.field("_lockedParent", &ContructionSite::_lockedParent);
    t.field("_activeObjects", &ContructionSite::_activeObjects);
    // Seconds from entering to the first possible payment; they pass even while the player walks.
    t.field("_consumeDelay", &ContructionSite::_consumeDelay);
    // Cash per second at the start. It also scales the acceleration, so doubling it doubles both.
    t.field("_consumeSpeed", &ContructionSite::_consumeSpeed);
    t.field("_prerequisiteString", &ContructionSite::_prerequisiteString);
    t.field("_tutorialStepRequirements", &ContructionSite::_tutorialStepRequirements);
    t.field("_altTutorialStepRequirements", &ContructionSite::_altTutorialStepRequirements);
    t.field("_indicatorCanvas", &ContructionSite::_indicatorCanvas);
    // Takes the warning tint while active, otherwise _bg does; the floating money also flies to
    // it.
    t.field("_frame", &ContructionSite::_frame);
    t.field("_bg", &ContructionSite::_bg);
    t.field("_icon", &ContructionSite::_icon);
    t.field("_progress", &ContructionSite::_progress);
    t.field("_rewardedAdIcon", &ContructionSite::_rewardedAdIcon);
    t.field("_pendingIcon", &ContructionSite::_pendingIcon);
    t.field("_indicatorTrigger", &ContructionSite::_indicatorTrigger);
    t.field("_countTowardsInterstitial", &ContructionSite::_countTowardsInterstitial);
    t.field("_cameraZoomOnReveal", &ContructionSite::_cameraZoomOnReveal);
    t.field("_partialReveal", &ContructionSite::_partialReveal);
    // Has no effect where ForceMultiplier() holds.
    t.field("_ignoreGlobalMultiplier", &ContructionSite::_ignoreGlobalMultiplier);
    t.field("_constructionType", &ContructionSite::_constructionType);
    t.field("_spawnAnimCurve", &ContructionSite::_spawnAnimCurve);
    t.field("_spawnParticleEffect", &ContructionSite::_spawnParticleEffect);
    t.field("_spawnConfettiEffect", &ContructionSite::_spawnConfettiEffect);
    t.field("_openWithRewarded", &ContructionSite::_openWithRewarded);
    t.field("_upgradeArea", &ContructionSite::_upgradeArea);
    t.field("_commaSeparatedText", &ContructionSite::_commaSeparatedText);
    t.field("_altFrame", &ContructionSite::_altFrame);
    t.field("_altBG", &ContructionSite::_altBG);
    t.field("_altBgColor", &ContructionSite::_altBgColor);
    t.field("_pulseInterval", &ContructionSite::_pulseInterval);
    // Taken off the interval before the punches are timed, so it has to stay below _pulseInterval
    // for their durations to be positive.
    t.field("_pauseDuration", &ContructionSite::_pauseDuration);
    t.field("_punchScale", &ContructionSite::_punchScale);
    // Seconds between money flights, counted only while the player stands still.
    t.field("_floatingMoneyInterval", &ContructionSite::_floatingMoneyInterval);
});
}  // namespace
