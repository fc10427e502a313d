#pragma once
// A keyboard harness for the store: Space opens it, A closes it, and every attempt is logged.
#include "platform/runtime/Component.h"

namespace shop {

class Demo : public engine::Component {
public:
    void Start() override;
    void Update() override;
};

}  // namespace shop
