#pragma once
// An owner that saves its own state under its storage key.
#include <string>

class IPersistent {
public:
    virtual ~IPersistent() = default;
    virtual std::string StorageKey() const = 0;
    virtual void SaveState() = 0;
    virtual void LoadState() = 0;
};
