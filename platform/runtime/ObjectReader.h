#pragma once
// Builds object trees from the JSON entries of scene and template files:
//   {"name": "Door", "id": "door", "tag": "Player", "layer": "UI" | 5, "active": true,
//    "position": [0,0,0], "rotation": [0,90,0], "scale": [1,1,1],
//    "components": [{"type": "Spinner", "enabled": true, "speed": 3}],
//    "children": [...]}
// or an instance of a template with overrides:
//   {"template": "Templates/Customer", "name": "...", "position": [...], "components": [{"type": "Customer", ...}]}
#include <map>
#include <string>

#include "platform/runtime/Clone.h"
#include "platform/runtime/Serialize.h"

namespace engine {

class ObjectReader {
public:
    ObjectReader(NodeFactory make, LoadContext& ctx);
    // Reads one entry (and its children) under `parent`; throws AssetError on a broken entry.
    GameObject* Read(const json& entry, Transform* parent);
    // Resolves the references of everything read so far.
    void Finish() { ctx_.runFixups(); }
    GameObject* FindId(const std::string& refText) const;

private:
    GameObject* readEntry(const json& entry, Transform* parent);
    void readTransform(GameObject& g, const json& e);
    void readComponents(GameObject& g, const json& list, bool overrideExisting);

    NodeFactory make_;
    LoadContext& ctx_;
    std::map<std::string, GameObject*> ids_;
};

}  // namespace engine
