#pragma once
// The one after-construction interstitial that may be pending across all sites. Its routine runs on
// the game manager (it outlives the site): once the site's reveal animation has completed it clears
// the slot and asks the ad pacing for the "AfterConstruction" interstitial. A site that goes before
// its reveal ends (a floor switch) clears the slot too, without an interstitial.
class ContructionSite;

class ConstructionInterstitial {
public:
    // Whether a routine holds the slot.
    static bool Pending();
    // Starts the routine for the site and keeps it in the slot; false (nothing started) when one is
    // already pending or there is no game manager to run it.
    static bool Start(ContructionSite& site);
};
