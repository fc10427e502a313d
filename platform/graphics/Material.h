#pragma once
// How a shape is drawn, authored as a data asset so one object can be switched to another look
// ("Materials/TutorialArrowAlt"): its colour and outline.
#include <string>

#include "platform/math/Color.h"
#include "platform/runtime/Asset.h"

namespace engine {

class GameObject;

class Material : public Asset {
public:
    Color color = Color::white();
    bool outline = false;
    Color outlineColor = Color::black();
};

// Gives every shape on the object the material at the resource path; false (with a warning) when
// the path names no material or the object draws nothing.
bool ApplyMaterial(GameObject* renderer, const std::string& materialPath);

}  // namespace engine
