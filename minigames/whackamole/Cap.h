#pragma once
// Sits on a lid half's collider and names the lid's mole: a tap on it is a mistake.
#include "platform/runtime/Component.h"
#include "platform/runtime/Object.h"

class Mole;

class Cap : public engine::Component {
public:
    engine::Ref<Mole> mole;
};
