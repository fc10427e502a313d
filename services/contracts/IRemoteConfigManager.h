#pragma once
// Typed tuning values by key. Each read passes the caller's default, which is the answer whenever
// neither the activated remote values nor the local configuration asset hold the key with that type.
#include <cstdint>
#include <string>

#include "services/contracts/IManager.h"

namespace pelk {

class IRemoteConfigManager : public IManager {
public:
    virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
    virtual int32_t GetInt(const std::string& key, int32_t defaultValue) = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
};

}  // namespace pelk
