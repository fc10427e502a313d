#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// A broken asset: the message names the file, the object and the field.
class AssetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
