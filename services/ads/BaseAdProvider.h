/*
 * Sets the contract between the ads facade and a provider component: the events a provider raises
 * and the requests it answers. The owner subscribes to Initialized, calls Initialize, and then
 * asks for loads and shows. Results come back through events and, for shows, also through a
 * callback. Events are returned by reference, so a provider has to keep them alive as long as it
 * lives.
 */
#pragma once
// One ad network behind the ads facade. The facade hands its event subscriptions straight to the
// provider's events of the same name.
#include <string>

#include "platform/runtime/Component.h"
#include "platform/runtime/Event.h"
#include "services/contracts/Callbacks.h"
#include "services/contracts/ImpressionData.h"

namespace pelk {

class BaseAdProvider : public engine::Component {
public:
    // Events, in slot order.
    virtual engine::Event<>& Initialized() = 0;
    virtual engine::Event<bool>& RewardedVideoAvailabilityChanged() = 0;
    virtual engine::Event<>& RewardedVideoOpened() = 0;
    virtual engine::Event<bool>& RewardedVideoClosed() = 0;
    virtual engine::Event<const std::string&>& RewardedVideoRewarded() = 0;  // placement
    virtual engine::Event<const std::string&>& RewardedVideoClicked() = 0;   // placement
    virtual engine::Event<>& InterstitialReady() = 0;
    virtual engine::Event<>& InterstitialLoadFailed() = 0;
    virtual engine::Event<>& InterstitialOpened() = 0;
    virtual engine::Event<bool>& InterstitialClosed() = 0;
    virtual engine::Event<>& InterstitialClicked() = 0;
    virtual engine::Event<>& BannerLoaded() = 0;
    virtual engine::Event<>& BannerLoadFailed() = 0;
    virtual engine::Event<>& BannerClicked() = 0;
    virtual engine::Event<>& BannerLeftApplication() = 0;
    virtual engine::Event<bool>& BannerVisibilityChanged() = 0;
    virtual engine::Event<const ImpressionData&>& ImpressionSuccess() = 0;

    virtual void DestroyBanner() = 0;
    // Raises the closed event from outside with the given value. In ALAdProvider it leaves the
    // stored callback and the showing flag untouched.
    virtual void FireInterstitialClosedEvent(bool value) = 0;
    virtual void FireRewardedClosedEvent(bool value) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitCompleted() = 0;
    virtual bool IsInterstitialAvailable() = 0;
    virtual bool IsRewardedAvailable() = 0;
    virtual void LoadBanner(const std::string& placement) = 0;
    virtual void LoadInterstitial() = 0;
    // The callback may be null, and AdManager passes null here, so an implementation must test it
    // before the call.
    virtual void ShowInterstitial(const std::string& placement, InterstitialVideoResult callback) = 0;
    virtual void ShowRewardedVideo(const std::string& placement, RewardedVideoResult callback) = 0;
    virtual void ToggleBanner(bool show) = 0;
};

}  // namespace pelk
