/*
 * Turns scene JSON and cached templates into one list of object trees and walks such trees by
 * path. ReadEverything parses the scenes first and appends the templates; Walk then descends from
 * a root, visiting a parent before its children. Scene objects are owned by nodes_, while the list
 * holds plain pointers.
 */
#include "support/AuthoredContent.h"

#include <filesystem>
#include <fstream>

#include "platform/runtime/ObjectReader.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Transform.h"

using namespace engine;
namespace fs = std::filesystem;

namespace testsupport {

std::vector<AuthoredFile> AuthoredContent::ReadEverything() {
    std::vector<AuthoredFile> out;
    for (const auto& entry : fs::directory_iterator(fs::path(Resources::AssetsDir()) / "scenes")) {
        // build.json is passed over and not read as a scene.
        if (entry.path().extension() != ".json" || entry.path().stem() == "build") continue;
        std::ifstream in(entry.path());
        json j = json::parse(in);
        AuthoredFile read{entry.path().filename().string(), {}};
        LoadContext ctx;
        ctx.file = read.file;
        NodeFactory make = [this](const std::string& name, Transform* parent) {
            // Growing the vector moves only the owning pointers, so raw pointers handed out
            // earlier stay valid.
            nodes_.push_back(GameObject::CreateDetached(name, parent));
            return nodes_.back().get();
        };
        ObjectReader reader(make, ctx);
        for (const json& e : j.at("objects")) read.roots.push_back(reader.Read(e, nullptr));
        reader.Finish();
        out.push_back(std::move(read));
    }
    for (GameObject* g : Resources::LoadAllTemplates("")) out.push_back({g->name(), {g}});
    return out;
}

void AuthoredContent::Walk(GameObject& g, const std::string& path, const std::function<void(GameObject&, const std::string&)>& visit) {
    const std::string here = path + "/" + g.name();
    visit(g, here);
    for (size_t i = 0; i < g.transform().childCount(); ++i) Walk(g.transform().GetChild(i)->gameObject(), here, visit);
}

}  // namespace testsupport
