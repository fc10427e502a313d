#pragma once
// What a reward prompt shows of the pickup it is opened for: the pickup's title, its picture, and for a
// money bag the picture of its multiplier.
#include <optional>
#include <string>

class IPromptCollectible {
public:
    virtual ~IPromptCollectible() = default;
    virtual std::string CollectibleTitle() const = 0;
    virtual int CollectibleImageIndex() const = 0;
    // A money bag's picture for its multiplier (0, 1 or 2); none for any other pickup.
    virtual std::optional<int> MoneyBagIndex() const = 0;
};
