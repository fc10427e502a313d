/*
 * Registers the material asset with its three named fields, and copies a loaded material's values
 * onto the shapes of one object.
 */
#include "platform/graphics/Material.h"

#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Serialize.h"

namespace engine {

namespace {
const bool materialRegistered = RegisterAsset<Material>("Material", [](auto& t) {
    t.field("color", &Material::color);
    t.field("outline", &Material::outline);
    t.field("outlineColor", &Material::outlineColor);
});
}  // namespace

bool ApplyMaterial(GameObject* renderer, const std::string& materialPath) {
    if (!renderer) return false;
    std::shared_ptr<Material> material = materialPath.empty() ? nullptr : Resources::Load<Material>(materialPath);
    std::vector<Shape*> shapes = renderer->GetComponents<Shape>();
    // An empty path is not loaded and ends here too; no shape has been changed at this point.
    if (!material || shapes.empty()) {
        Log::Warning("[RENDER] " + renderer->name() + ": no material \"" + materialPath + "\" to draw with");
        return false;
    }
    // The values are copied, so a later change to the asset does not reach these shapes; kind,
    // size and emission stay as they were.
    for (Shape* shape : shapes) {
        shape->color = material->color;
        shape->outline = material->outline;
        shape->outlineColor = material->outlineColor;
    }
    return true;
}

}  // namespace engine
