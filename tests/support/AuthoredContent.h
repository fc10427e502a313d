#pragma once
// All the authored content at once, for checks that hold for every file: each scene of assets/scenes read
// into detached objects (without the game's lifecycle calls), and each template under assets/resources.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/GameObject.h"

namespace testsupport {

// One scene file or template and the objects read from it.
struct AuthoredFile {
    std::string file;
    std::vector<engine::GameObject*> roots;
};

class AuthoredContent {
public:
    // Every scene (by file name) and every template (by its root's name); the scenes' objects live as long
    // as this reader, the templates in the resource cache.
    std::vector<AuthoredFile> ReadEverything();
    // Visits g and everything under it with its path ("/Root/Child").
    static void Walk(engine::GameObject& g, const std::string& path,
                     const std::function<void(engine::GameObject&, const std::string&)>& visit);

private:
    std::vector<std::unique_ptr<engine::GameObject>> nodes_;
};

}  // namespace testsupport
