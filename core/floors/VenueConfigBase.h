#pragma once
// What a mall looks up in the configuration of its venues and idle cash boxes: the id. The venue and
// idle-box configurations derive from it and add their own fields.
#include <string>

#include "platform/runtime/Asset.h"

class VenueConfigBase : public engine::Asset {
public:
    std::string _id;
    const std::string& Id() const { return _id; }
};
