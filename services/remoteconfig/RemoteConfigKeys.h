/*
 * Holds the same 69 key spellings twice: as named constants for call sites, and as a compile-time
 * table that adds a type and a default text to each. Nothing in the code ties the two lists
 * together, so a key that is added, renamed or removed in one must be changed by hand in the
 * other. Both run in the same order, alphabetical without regard to case, which makes them easy to
 * compare side by side.
 */
#pragma once
// Every remote-configuration key the game reads, with its type and its default. Each reader still
// passes its own default at the call site; this table keeps the spellings in one place ("Tigger..."
// included) and lets tests and tools list the keys.
#include <array>
#include <string_view>

#include "services/remoteconfig/RemoteVariable.h"

namespace pelk {

namespace RemoteKeys {
// These are plain character pointers, so == between two of them compares addresses, not text.
// Comparing one with the key of a table entry is fine, because that side is a string_view and the
// characters are compared.
inline constexpr const char* ActiveTutorialIndex = "ActiveTutorialIndex";
// One of seven Bool keys whose table default is true; the other Bool keys default to false. A
// reader that passes false here would disagree with the table.
inline constexpr const char* AlternativePassiveEarnCalculation = "AlternativePassiveEarnCalculation";
inline constexpr const char* AnzuEnabled = "AnzuEnabled";
inline constexpr const char* BlacklistedIAPProducts = "BlacklistedIAPProducts";
// A Bool switch, unlike IdleInterstitialTrigger and InterstitialTriggerPeriodic, which are Float
// values in spite of the similar names.
inline constexpr const char* ConstructionInterstitialTrigger = "ConstructionInterstitialTrigger";
// A Float with default 1, which leaves a price unchanged when multiplied.
// ForceConstructionMultiplierForAll is a separate Bool key, not a second multiplier.
inline constexpr const char* ConstructionPriceMultiplier = "ConstructionPriceMultiplier";
// Body and title are separate String keys for each of the two days, four in all, so changing one
// text does not change its partner.
inline constexpr const char* DayOneNotificationBody = "DayOneNotificationBody";
inline constexpr const char* DayOneNotificationTitle = "DayOneNotificationTitle";
inline constexpr const char* DayThreeNotificationBody = "DayThreeNotificationBody";
inline constexpr const char* DayThreeNotificationTitle = "DayThreeNotificationTitle";
// Defaults to 1, while the other two index keys, ActiveTutorialIndex and GameMusicIndex, default
// to 0.
inline constexpr const char* DefaultSpawnIndex = "DefaultSpawnIndex";
inline constexpr const char* ExtraHireMe = "ExtraHireMe";
inline constexpr const char* FIRName = "FIRName";
inline constexpr const char* FIRVariant = "FIRVariant";
inline constexpr const char* FloorConfigOverride = "FloorConfigOverride";
inline constexpr const char* ForceConstructionMultiplierForAll = "ForceConstructionMultiplierForAll";
// Listed as Bool despite the ending of its name, so it must not be read as an integer.
inline constexpr const char* ForceMiniGameExitInt = "ForceMiniGameExitInt";
// A Float, whereas MinigameMultiplierUIMoneyThreshold is an Int and SkanAdThresholds a String: the
// word threshold says nothing about the type.
inline constexpr const char* FreeEventThreshold = "FreeEventThreshold";
inline constexpr const char* FreezeOnUI = "FreezeOnUI";
inline constexpr const char* GameMusicIndex = "GameMusicIndex";
inline constexpr const char* GeneralUpgradePriceCoefficient = "GeneralUpgradePriceCoefficient";
inline constexpr const char* IAPPromotions = "IAPPromotions";
// The default is -1, a negative Float, so code that reads this key must be ready for a value below
// zero. PickupSpeedOverride has the same default.
inline constexpr const char* IdleInterstitialTrigger = "IdleInterstitialTrigger";
inline constexpr const char* InactiveFloorEarningFactor = "InactiveFloorEarningFactor";
inline constexpr const char* InstantUnlockSites = "InstantUnlockSites";
inline constexpr const char* InterstitialForConstruction = "InterstitialForConstruction";
inline constexpr const char* InterstitialForUpgrade = "InterstitialForUpgrade";
// Shares the default 120 with NoInterstitialPeriodAfterRewarded and NoInterstitialPeriodAtStart,
// but the three are independent keys, and changing one leaves the others alone.
inline constexpr const char* InterstitialInterval = "InterstitialInterval";
inline constexpr const char* InterstitialsOnNoAds = "InterstitialsOnNoAds";
inline constexpr const char* InterstitialToggleDelay = "InterstitialToggleDelay";
// The Float value, default 180; UsePeriodicInterstitialTrigger is the Bool that goes by a similar
// name and defaults to false.
inline constexpr const char* InterstitialTriggerPeriodic = "InterstitialTriggerPeriodic";
inline constexpr const char* LeavingRestaurantCustomers = "LeavingRestaurantCustomers";
inline constexpr const char* LockPlayerInMoneyBagUI = "LockPlayerInMoneyBagUI";
inline constexpr const char* MinigameMultiplierUIMoneyThreshold = "MinigameMultiplierUIMoneyThreshold";
inline constexpr const char* MinMoneyBagInterval = "MinMoneyBagInterval";
// The default is 0.75, so a value written as 75 would be a hundred times larger.
inline constexpr const char* MoneyBagDropPercentage = "MoneyBagDropPercentage";
inline constexpr const char* MoneyBagRewardCoefficient = "MoneyBagRewardCoefficient";
inline constexpr const char* MoneyBagRewardCoefficientIncrement = "MoneyBagRewardCoefficientIncrement";
inline constexpr const char* MusicOffByDefault = "MusicOffByDefault";
inline constexpr const char* NoAdsOnUI = "NoAdsOnUI";
inline constexpr const char* NoInterstitialPeriodAfterRewarded = "NoInterstitialPeriodAfterRewarded";
inline constexpr const char* NoInterstitialPeriodAtStart = "NoInterstitialPeriodAtStart";
inline constexpr const char* PickupSpeedOverride = "PickupSpeedOverride";
inline constexpr const char* PlayerBaseCapacity = "PlayerBaseCapacity";
// A Float whose default text is "4", without a decimal point; PlayerBaseCapacity next to it is an
// Int. Only the table's type tells them apart.
inline constexpr const char* PlayerBaseSpeed = "PlayerBaseSpeed";
inline constexpr const char* PrePermissionContent = "PrePermissionContent";
inline constexpr const char* PriceConfigOverride = "PriceConfigOverride";
// An Int, as is TimerForPromotion, so a fractional value does not fit either key.
inline constexpr const char* PromotionIntervalsHours = "PromotionIntervalsHours";
inline constexpr const char* RemindTutorialsAfterInterstitial = "RemindTutorialsAfterInterstitial";
inline constexpr const char* ResetPeriodicTimerOnRewarded = "ResetPeriodicTimerOnRewarded";
inline constexpr const char* ShopConfigValues = "ShopConfigValues";
inline constexpr const char* ShowCustomerTimers = "ShowCustomerTimers";
inline constexpr const char* ShowProgressOnConstructionSites = "ShowProgressOnConstructionSites";
inline constexpr const char* ShowTutorial = "ShowTutorial";
inline constexpr const char* SkanAdThresholds = "SkanAdThresholds";
// The spelling is part of the key: correcting it in the string would look up a different key, and
// a value stored under this one would no longer be found.
inline constexpr const char* TiggerInterstitialOnServe = "TiggerInterstitialOnServe";
inline constexpr const char* TimerForPromotion = "TimerForPromotion";
inline constexpr const char* UpgradeRewardedDiscountCoefficient = "UpgradeRewardedDiscountCoefficient";
inline constexpr const char* UseAlternativeConstructionAnim = "UseAlternativeConstructionAnim";
inline constexpr const char* UseAlternativeTutorialArrowMaterial = "UseAlternativeTutorialArrowMaterial";
inline constexpr const char* UseAltFloorUnlocks = "UseAltFloorUnlocks";
// Differs from NoAdsOnUI and InterstitialsOnNoAds in both name and role in the table: this one
// defaults to false, as does InterstitialsOnNoAds, while NoAdsOnUI defaults to true.
inline constexpr const char* UseAltNoAdsItem = "UseAltNoAdsItem";
inline constexpr const char* UseAngryEmojis = "UseAngryEmojis";
inline constexpr const char* UseConstructionDependencies = "UseConstructionDependencies";
inline constexpr const char* UseHeartbeatAnimOnTutorialArrow = "UseHeartbeatAnimOnTutorialArrow";
inline constexpr const char* UseIdleShopUpgradeIndicator = "UseIdleShopUpgradeIndicator";
inline constexpr const char* UsePeriodicInterstitialTrigger = "UsePeriodicInterstitialTrigger";
inline constexpr const char* UseRewardedAdsForConstruction = "UseRewardedAdsForConstruction";
inline constexpr const char* WelcomeBackCoefficient = "WelcomeBackCoefficient";
}  // namespace RemoteKeys

// Both texts are views that own nothing. The table fills them from string literals, which live as
// long as the program; an entry built from a temporary string would be left dangling.
struct RemoteKeyInfo {
    std::string_view key;
    // Says how defaultValue is to be read, since every default is text: "1" is an Int for
    // DefaultSpawnIndex but a Float for WelcomeBackCoefficient.
    RemoteVariableType type;
    std::string_view defaultValue;  // as text, the way the local asset would author it
};

// The size is written out and must follow the number of entries. One entry too many fails to
// compile, but one too few compiles and leaves a last element with an empty key. The order ignores
// case, so a binary search with the ordinary string comparison would not work:
// InterstitialsOnNoAds stands before InterstitialToggleDelay, although a capital T sorts before a
// small s. Search from front to back, or compare without case.
inline constexpr std::array<RemoteKeyInfo, 69> AllRemoteKeys = {{
    {"ActiveTutorialIndex", RemoteVariableType::Int, "0"},
    {"AlternativePassiveEarnCalculation", RemoteVariableType::Bool, "true"},
    {"AnzuEnabled", RemoteVariableType::Bool, "false"},
    {"BlacklistedIAPProducts", RemoteVariableType::String, ""},
    {"ConstructionInterstitialTrigger", RemoteVariableType::Bool, "true"},
    {"ConstructionPriceMultiplier", RemoteVariableType::Float, "1"},
    {"DayOneNotificationBody", RemoteVariableType::String, "Hey! Your customers are waiting for you!"},
    {"DayOneNotificationTitle", RemoteVariableType::String, "Gorvenna"},
    {"DayThreeNotificationBody", RemoteVariableType::String, "Hey! Come and check your new shops! We need you!"},
    {"DayThreeNotificationTitle", RemoteVariableType::String, "Gorvenna"},
    {"DefaultSpawnIndex", RemoteVariableType::Int, "1"},
    {"ExtraHireMe", RemoteVariableType::Bool, "false"},
    {"FIRName", RemoteVariableType::String, ""},
    {"FIRVariant", RemoteVariableType::String, ""},
    {"FloorConfigOverride", RemoteVariableType::String, ""},  // JSON text replacing a whole asset
    {"ForceConstructionMultiplierForAll", RemoteVariableType::Bool, "false"},
    {"ForceMiniGameExitInt", RemoteVariableType::Bool, "false"},
    {"FreeEventThreshold", RemoteVariableType::Float, "300"},
    {"FreezeOnUI", RemoteVariableType::Bool, "false"},
    {"GameMusicIndex", RemoteVariableType::Int, "0"},
    {"GeneralUpgradePriceCoefficient", RemoteVariableType::Float, "1"},
    {"IAPPromotions", RemoteVariableType::Bool, "false"},
    {"IdleInterstitialTrigger", RemoteVariableType::Float, "-1"},
    {"InactiveFloorEarningFactor", RemoteVariableType::Float, "0.5"},
    {"InstantUnlockSites", RemoteVariableType::String, ""},
    {"InterstitialForConstruction", RemoteVariableType::Bool, "false"},
    {"InterstitialForUpgrade", RemoteVariableType::Bool, "false"},
    {"InterstitialInterval", RemoteVariableType::Float, "120"},
    {"InterstitialsOnNoAds", RemoteVariableType::Bool, "false"},
    {"InterstitialToggleDelay", RemoteVariableType::Float, "10"},  // the mini-game framework reads it with 0
    {"InterstitialTriggerPeriodic", RemoteVariableType::Float, "180"},
    {"LeavingRestaurantCustomers", RemoteVariableType::Bool, "false"},
    {"LockPlayerInMoneyBagUI", RemoteVariableType::Bool, "false"},
    {"MinigameMultiplierUIMoneyThreshold", RemoteVariableType::Int, "0"},
    {"MinMoneyBagInterval", RemoteVariableType::Float, "60"},
    {"MoneyBagDropPercentage", RemoteVariableType::Float, "0.75"},
    {"MoneyBagRewardCoefficient", RemoteVariableType::Float, "1"},
    {"MoneyBagRewardCoefficientIncrement", RemoteVariableType::Float, "0.5"},
    {"MusicOffByDefault", RemoteVariableType::Bool, "false"},
    {"NoAdsOnUI", RemoteVariableType::Bool, "true"},
    {"NoInterstitialPeriodAfterRewarded", RemoteVariableType::Float, "120"},
    {"NoInterstitialPeriodAtStart", RemoteVariableType::Float, "120"},
    {"PickupSpeedOverride", RemoteVariableType::Float, "-1"},
    {"PlayerBaseCapacity", RemoteVariableType::Int, "5"},
    {"PlayerBaseSpeed", RemoteVariableType::Float, "4"},
    {"PrePermissionContent", RemoteVariableType::String, ""},
    {"PriceConfigOverride", RemoteVariableType::String, ""},  // JSON text replacing a whole asset
    {"PromotionIntervalsHours", RemoteVariableType::Int, "16"},
    {"RemindTutorialsAfterInterstitial", RemoteVariableType::Bool, "true"},
    {"ResetPeriodicTimerOnRewarded", RemoteVariableType::Bool, "false"},
    {"ShopConfigValues", RemoteVariableType::String, ""},
    {"ShowCustomerTimers", RemoteVariableType::Bool, "true"},
    {"ShowProgressOnConstructionSites", RemoteVariableType::Bool, "false"},
    {"ShowTutorial", RemoteVariableType::Bool, "false"},
    {"SkanAdThresholds", RemoteVariableType::String, ""},
    {"TiggerInterstitialOnServe", RemoteVariableType::Bool, "true"},
    {"TimerForPromotion", RemoteVariableType::Int, "300"},
    {"UpgradeRewardedDiscountCoefficient", RemoteVariableType::Float, "0.2"},
    {"UseAlternativeConstructionAnim", RemoteVariableType::Bool, "false"},
    {"UseAlternativeTutorialArrowMaterial", RemoteVariableType::Bool, "false"},
    {"UseAltFloorUnlocks", RemoteVariableType::Bool, "false"},
    {"UseAltNoAdsItem", RemoteVariableType::Bool, "false"},
    {"UseAngryEmojis", RemoteVariableType::Bool, "false"},
    {"UseConstructionDependencies", RemoteVariableType::Bool, "true"},
    {"UseHeartbeatAnimOnTutorialArrow", RemoteVariableType::Bool, "false"},
    {"UseIdleShopUpgradeIndicator", RemoteVariableType::Bool, "false"},
    {"UsePeriodicInterstitialTrigger", RemoteVariableType::Bool, "false"},
    {"UseRewardedAdsForConstruction", RemoteVariableType::Bool, "false"},
    {"WelcomeBackCoefficient", RemoteVariableType::Float, "1"},
}};

}  // namespace pelk
