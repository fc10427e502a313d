#pragma once
// The player's answer on tracking, as the consent service reports it.
#include <cstdint>
#include <string>

namespace pelk {

enum class ATTResponseStatus : int32_t {
    Authorized = 0,
    DeniedOrRestricted = 1,
    NotDetermined = 2,
    Incompatible = 3,
    Other = 4,
};

// The enumeration's name ("Authorized", ...); other values as their number.
std::string ToString(ATTResponseStatus status);

}  // namespace pelk
