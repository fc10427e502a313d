#pragma once
// A data asset loaded from the resources folder (tuning, item types, configuration).
// Assets are shared: two loads of one path give the same object, so identity comparison works.
#include <string>

#include "platform/runtime/Object.h"

namespace engine {

class Asset : public Object {
public:
    const std::string& resourcePath() const { return path_; }

private:
    friend class Resources;
    std::string path_;
};

}  // namespace engine
