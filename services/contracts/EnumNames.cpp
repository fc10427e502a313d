// Names of the small contract enumerations, for log lines and authored fields.
#include "platform/runtime/Serialize.h"
#include "services/contracts/ATTResponseStatus.h"
#include "services/contracts/ImpressionData.h"
#include "services/contracts/RemoteConfigMode.h"

namespace pelk {

// Turns a source into text for logs. The switch covers both enumerators and has no default, which
// lets compilers that check enum switches point out a newly added one.
std::string ToString(AdRevenueSource source) {
    switch (source) {
        case AdRevenueSource::IronSource: return "IronSource";
        case AdRevenueSource::AppLovinMAX: return "AppLovinMAX";
    }
    // Reached by values outside the enumeration, such as one cast from an integer: 7 becomes "7".
    return std::to_string(static_cast<int32_t>(source));
}

// The spellings here repeat those registered below; change both together, or logs and authored
// fields will name the same status differently.
std::string ToString(ATTResponseStatus status) {
    switch (status) {
        case ATTResponseStatus::Authorized: return "Authorized";
        case ATTResponseStatus::DeniedOrRestricted: return "DeniedOrRestricted";
        case ATTResponseStatus::NotDetermined: return "NotDetermined";
        case ATTResponseStatus::Incompatible: return "Incompatible";
        case ATTResponseStatus::Other: return "Other";
    }
    // A status of 9, for example, is returned as "9" rather than failing.
    return std::to_string(static_cast<int32_t>(status));
}

std::string ToString(RemoteConfigMode mode) {
    switch (mode) {
        case RemoteConfigMode::DefaultParameter: return "DefaultParameter";
        case RemoteConfigMode::Local: return "Local";
        case RemoteConfigMode::Remote: return "Remote";
    }
    // Same numeric fallback as the other two overloads.
    return std::to_string(static_cast<int32_t>(mode));
}

namespace {
// Initializing this constant runs the lambda once during static initialization, which registers
// the names without any explicit call.
const bool enumNamesRegistered = [] {
    engine::RegisterEnum<AdRevenueSource>(
        {{"IronSource", AdRevenueSource::IronSource}, {"AppLovinMAX", AdRevenueSource::AppLovinMAX}});
    engine::RegisterEnum<ATTResponseStatus>({{"Authorized", ATTResponseStatus::Authorized},
                                             {"DeniedOrRestricted", ATTResponseStatus::DeniedOrRestricted},
                                             {"NotDetermined", ATTResponseStatus::NotDetermined},
                                             {"Incompatible", ATTResponseStatus::Incompatible},
                                             {"Other", ATTResponseStatus::Other}});
    engine::RegisterEnum<RemoteConfigMode>({{"DefaultParameter", RemoteConfigMode::DefaultParameter},
                                            {"Local", RemoteConfigMode::Local},
                                            {"Remote", RemoteConfigMode::Remote}});
    // The value carries no information; it only gives the constant something to hold.
    return true;
}();
}  // namespace

}  // namespace pelk
