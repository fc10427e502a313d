/*
 * Builds small object trees in a World and checks what their transforms report after reparenting,
 * reordering and turning. Expected poses are worked out by hand from the parent's position,
 * rotation and scale. The lookup test also ties component searches to sibling order and to the
 * active state.
 */
#include <gtest/gtest.h>

#include "platform/runtime/World.h"

using namespace engine;

namespace {
// Compares by component with a tolerance, because rotations leave small float errors that exact
// equality would reject.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f); EXPECT_NEAR(a.y, b.y, 1e-4f); EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, ReparentingKeepsOrDropsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateObject("p");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setRotation(Quat::Euler(0, 90, 0));
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* a = world.CreateObject("a");
    a->transform().setPosition({10, 0, 4});
    a->transform().SetParent(&parent->transform());  // keeps world pose
    ExpectNear(a->transform().position(), {10, 0, 4});
    // The world offset from the parent is (0, 0, 4). The parent's 90 degree yaw turns local +z to
    // world +x, so world +z is local -x, and its scale of 2 halves 4 to 2.
    ExpectNear(a->transform().localPosition(), {-2, 0, 0});
    ExpectNear(a->transform().lossyScale(), {1, 1, 1});
    GameObject* b = world.CreateObject("b");
    b->transform().setLocalPosition({0, 0, 1});
    b->transform().SetParent(&parent->transform(), false);  // keeps local pose
    // Local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and added to the parent's x of
    // 10.
    ExpectNear(b->transform().position(), {12, 0, 0});
    EXPECT_EQ(parent->transform().Find("b"), &b->transform());
}

TEST(Transform, SiblingOrderAndHierarchyLookups) {
    World world;
    GameObject* root = world.CreateObject("root");
    GameObject* x = world.CreateObject("x", &root->transform());
    GameObject* y = world.CreateObject("y", &root->transform());
    GameObject* z = world.CreateObject("z", &y->transform());
    y->transform().SetAsFirstSibling();
    EXPECT_EQ(root->transform().GetChild(0), &y->transform());
    EXPECT_EQ(x->transform().GetSiblingIndex(), 1);
    EXPECT_EQ(root->transform().Find("y/z"), &z->transform());
    struct Tag : Component {};
    z->AddComponent<Tag>();
    x->AddComponent<Tag>();
    auto tags = root->GetComponentsInChildren<Tag>();
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(&tags[0]->gameObject(), z);  // hierarchy order follows the sibling order
    y->SetActive(false);
    // Deactivating y also hides z below it, which leaves x's tag; passing true brings inactive
    // objects back in.
    EXPECT_EQ(root->GetComponentsInChildren<Tag>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 2u);
    // The search starts at z itself, as neither y nor root has a Tag.
    EXPECT_EQ(z->GetComponentInParent<Tag>(true), z->GetComponent<Tag>());
}

TEST(Transform, LookAtFacesTheTarget) {
    World world;
    GameObject* g = world.CreateObject("g");
    g->transform().setPosition({1, 0, 1});
    g->transform().LookAt(Vec3{1, 0, 5});
    ExpectNear(g->transform().forward(), {0, 0, 1});
    g->transform().LookAt(Vec3{5, 0, 1});
    ExpectNear(g->transform().forward(), {1, 0, 0});
}
