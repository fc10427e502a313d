/*
 * Builds readable type names for logs by demangling the runtime name, falling back to the raw name
 * on failure.
 */
#include "services/core/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace pelk {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // __cxa_demangle allocates with malloc, hence std::free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    return name + ", gorvenna_game";
}

}  // namespace pelk
