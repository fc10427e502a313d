#pragma once
// Readable names of component types for start-up logs: the namespace-qualified class name and the
// library it lives in ("pelk::RemoteConfigManager, gorvenna_game").
#include <string>
#include <typeinfo>

namespace pelk {

std::string QualifiedTypeName(const std::type_info& type);

}  // namespace pelk
