// A ground marking (a zone, a site, a table's or a seat's area, a queue mark) is a sheet lying on the floor,
// its lit face up. Drawn upright at floor level it stands as a wall half under the floor and hides what
// stands on it; turned face down it shows its unlit back, a dark patch on the floor.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/graphics/Shape.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/Resources.h"
#include "platform/runtime/Transform.h"
#include "support/AuthoredContent.h"
#include "support/ProjectLayers.h"

using namespace engine;

namespace {

// A sheet whose centre lies this close to the floor marks the ground.
constexpr float kFloorLevel = 0.05f;
// Its face turned up at most this far off the vertical (cos 8 degrees).
constexpr float kFlat = 0.99f;

// The way a sheet's lit face looks in the world: a plane's along its object's up, a quad's against its
// forward (the normals its mesh is drawn and lit with).
Vec3 SheetNormal(const Shape& s) {
    return s.transform().TransformDirection(s.kind == ShapeKind::Plane ? Vec3::up() : -Vec3::forward());
}

TEST(GroundMarkingsTest, EverySheetAtFloorLevelInAnySceneOrTemplateLiesFlatFaceUp) {
    testsupport::UseProjectLayers();
    Resources::SetAssetsDir(GORVENNA_ASSETS_DIR);
    testsupport::AuthoredContent content;
    const std::vector<testsupport::AuthoredFile> everything = content.ReadEverything();
    // Goods are held, stacked or thrown: a template's origin there is a hand or a slot, not the floor.
    std::set<const GameObject*> goods;
    for (GameObject* g : Resources::LoadAllTemplates("Items")) goods.insert(g);
    int markings = 0;
    for (const testsupport::AuthoredFile& read : everything)
        for (GameObject* root : read.roots) {
            ASSERT_NE(root, nullptr) << read.file;
            if (goods.contains(root)) continue;
            testsupport::AuthoredContent::Walk(*root, "", [&](GameObject& g, const std::string& path) {
                for (Shape* s : g.GetComponents<Shape>()) {
                    if (s->kind != ShapeKind::Plane && s->kind != ShapeKind::Quad) continue;
                    if (std::fabs(g.transform().TransformPoint(s->center).y) > kFloorLevel) continue;
                    ++markings;
                    const float up = SheetNormal(*s).y;
                    EXPECT_GE(up, kFlat) << read.file << " " << path
                                         << (up <= -kFlat ? " lies face down" : " stands upright") << " on the floor";
                }
            });
        }
    EXPECT_GT(markings, 70);
}

}  // namespace
