#pragma once
// The tracking-consent service. ATTStatus reads Authorized until the consent module has finished
// and its real answer from then on, so anything that depends on the answer must wait for the module
// (IsInitalized / Initialized, or the module dependency) — or use TrackingConsentGranted below.
#include "services/contracts/ATTResponseStatus.h"
#include "services/contracts/IManager.h"

namespace pelk {

class IConsentManager : public IManager {
public:
    virtual ATTResponseStatus ATTStatus() const = 0;
};

// The one test for consent-dependent switches (advertiser tracking, billboard and measurement
// consent): true only once the consent module has finished with an authorized answer. A missing
// consent manager counts as no consent.
inline bool TrackingConsentGranted(const IConsentManager* consent) {
    return consent && consent->IsInitalized() && consent->ATTStatus() == ATTResponseStatus::Authorized;
}

}  // namespace pelk
