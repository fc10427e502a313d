#pragma once
// Where remote-configuration reads come from: the caller's default only, the local asset, or the
// activated remote values.
#include <cstdint>
#include <string>

namespace pelk {

enum class RemoteConfigMode : int32_t { DefaultParameter = 0, Local = 1, Remote = 2 };

std::string ToString(RemoteConfigMode mode);

}  // namespace pelk
