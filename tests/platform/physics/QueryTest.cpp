// Ray, sphere and overlap queries, closest points and bounds.
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RaycastHitsEachShapeWithExactPointNormalAndDistance) {
    auto* box = Box("Box", {0, 0, 10}, {2, 2, 2});
    // Seen from above the box is now the diamond |x| + |z - 10| <= 1.414, from which the first two
    // cases get their distances.
    box->transform().setEulerAngles({0, 45, 0});  // a corner faces the ray
    auto* sphere = Ball("Sphere", {10, 0, 10}, 1.5f);
    auto* capsule = Object("Capsule", {20, 0, 10})->AddComponent<CapsuleCollider>();
    capsule->setDirection(0);  // lying along x
    capsule->setRadius(0.5f);
    // The height includes both caps, so the capsule runs from x = 18.5 to 21.5, with its straight
    // part between 19 and 21.
    capsule->setHeight(3);
    auto* scaled = Ball("Scaled", {30, 0, 10}, 0.5f);
    // Doubles the radius to 1, which puts the near surface at z = 9.
    scaled->transform().setLocalScale({2, 2, 2});

    // Distance and normal are read only for cases that expect a hit. For the first, at x = 0.3 the
    // diamond's edge lies at z = 10 - (1.414 - 0.3), which is 10.3 - 1.414, about 8.886. A ray
    // that starts inside a shape is expected to miss it.
    struct Case {
        const char* name;
        Vec3 origin, direction;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"box face beside the corner", {0.3f, 0, 0}, {0, 0, 1}, true, 10.3f - std::sqrt(2.f), Vec3(1, 0, -1).normalized()},
        {"box face from the side", {-5, 0.5f, 10.3f}, {1, 0, 0}, true, 5.3f - std::sqrt(2.f), Vec3(-1, 0, 1).normalized()},
        {"box missed", {0, 1.2f, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere", {10, 0, 0}, {0, 0, 1}, true, 8.5f, {0, 0, -1}},
        {"sphere from above", {10, 5, 10}, {0, -1, 0}, true, 3.5f, {0, 1, 0}},
        {"capsule cap", {15, 0, 10}, {1, 0, 0}, true, 3.5f, {-1, 0, 0}},
        {"capsule side", {20.8f, 3, 10}, {0, -1, 0}, true, 2.5f, {0, 1, 0}},
        {"past capsule end", {22.1f, 3, 10}, {0, -1, 0}, false, 0, {}},
        {"scaled sphere", {30, 0, 0}, {0, 0, 1}, true, 9, {0, 0, -1}},
        {"too short", {10, 0, 0}, {0, 0, 1}, false, 0, {}},  // max distance 8 below
        {"from inside", {10, 0, 10}, {0, 0, 1}, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // The sphere's surface is 8.5 away, so a limit of 8 must turn the hit into a miss.
        float maxDistance = std::string(c.name) == "too short" ? 8.f : 100.f;
        bool got = Physics::Raycast(c.origin, c.direction, hit, maxDistance);
        ASSERT_EQ(got, c.hit);
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        // Ties the point to the distance: it must lie on the ray, that far from the origin.
        EXPECT_NEAR((hit.point - (c.origin + c.direction.normalized() * c.distance)).magnitude(), 0, 1e-4f);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
        // None of these colliders has a rigidbody, so the hit names the collider's own transform.
        EXPECT_EQ(hit.transform, &hit.collider->transform());
    }
    (void)sphere;
}

TEST_F(QueryTest, RaycastAllSortsByDistanceFiltersLayersAndTriggersAndNonAllocKeepsTheNearest) {
    // Four boxes down the z axis, added far to near; the third on layer 8, the second a trigger.
    Box("D", {0, 0, 8}, {1, 1, 1});
    Box("C", {0, 0, 6}, {1, 1, 1})->gameObject().setLayer(8);
    Box("B", {0, 0, 4}, {1, 1, 1}, true);
    Box("A", {0, 0, 2}, {1, 1, 1});
    Box("Hidden", {0, 0, 7}, {1, 1, 1})->gameObject().setLayer(2);  // Ignore Raycast
    // Joins the names in the order received, so one comparison checks which boxes were hit and how
    // they were sorted.
    auto names = [](const std::vector<RaycastHit>& hits) {
        std::string s;
        for (auto& h : hits) s += h.collider->gameObject().name();
        return s;
    };
    Vec3 o{0, 0, 0}, d{0, 0, 1};
    // The boxes were added far to near, so this order has to come from sorting. Hidden is missing
    // because the default layers leave out layer 2.
    EXPECT_EQ(names(Physics::RaycastAll(o, d)), "ABCD");
    EXPECT_EQ(names(Physics::RaycastAll(o, d, 100, Physics::AllLayers)), "ABCHiddenD");
    EXPECT_EQ(names(Physics::RaycastAll(o, d, 100, Physics::DefaultRaycastLayers & ~(1 << 8))), "ABD");
    EXPECT_EQ(names(Physics::RaycastAll(o, d, 100, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore)), "ACD");
    // The near faces of A, B and C are at 1.5, 3.5 and 5.5, so a length of 5 ends before C.
    EXPECT_EQ(names(Physics::RaycastAll(o, d, 5.f)), "AB");
    // The global switch decides for calls that name no trigger interaction; an explicit Collide
    // overrides it. It is turned back on below because the remaining checks expect to hit trigger
    // B.
    Physics::setQueriesHitTriggers(false);
    EXPECT_EQ(names(Physics::RaycastAll(o, d)), "ACD");
    EXPECT_EQ(names(Physics::RaycastAll(o, d, 100, Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide)), "ABCD");
    Physics::setQueriesHitTriggers(true);

    std::vector<RaycastHit> buffer(2);
    // Four boxes qualify but only two slots exist. They must go to the nearest, not to D and C,
    // which were added first.
    ASSERT_EQ(Physics::RaycastNonAlloc(o, d, buffer), 2);
    EXPECT_EQ(names(buffer), "AB");
    std::vector<RaycastHit> roomy(10);
    // The return value is the number of slots filled, here A, B and D; the buffer keeps its size
    // of 10.
    EXPECT_EQ(Physics::RaycastNonAlloc(Ray(o, d), roomy, 100, Physics::DefaultRaycastLayers & ~(1 << 8)), 3);
    EXPECT_EQ(Physics::RaycastNonAlloc(o, d, std::span<RaycastHit>()), 0);

    RaycastHit first;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 3}, {0, 0, 1}), first));  // starts between A and B
    EXPECT_EQ(first.collider->gameObject().name(), "B");
    EXPECT_NEAR(first.distance, 0.5f, 1e-5f);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, -1}));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction
}

TEST_F(QueryTest, RaycastReportsTheRigidbodyAndItsTransformForAChildCollider) {
    GameObject* cart = Object("Cart", {0, 0, 5});
    auto* rb = cart->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    GameObject* panel = Object("Panel", {0, 0, 5}, &cart->transform());
    auto* box = panel->AddComponent<BoxCollider>();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_EQ(hit.rigidbody, rb);
    // The collider sits on Panel, yet the transform is that of the cart, which owns the body.
    // Without a body it would be the collider's own, as the first test checks.
    EXPECT_EQ(hit.transform, &cart->transform());
}

TEST_F(QueryTest, SphereCastTouchesFacesAndEdgesAndSkipsWhatItStartsIn) {
    Box("Wall", {0, 0, 5}, {2, 2, 2});
    // The wall spans x from -1 to 1 with its near face at z = 4. In the edge case the centre
    // passes 0.3 beside the edge, so contact comes when it is sqrt(0.25 - 0.09) = 0.4 short of the
    // face, at distance 3.6. At x = 1.6 the gap of 0.6 exceeds the radius. A sphere starting at z
    // = 3.8 already overlaps the face, and the wall is not reported.
    struct Case {
        const char* name;
        Vec3 origin;
        float radius;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"face", {0, 0, 0}, 0.5f, true, 3.5f, {0, 0, -1}},
        {"edge: a ray would miss", {1.3f, 0, 0}, 0.5f, true, 4 - std::sqrt(0.25f - 0.09f), Vec3(0.3f, 0, -0.4f).normalized()},
        {"wide miss", {1.6f, 0, 0}, 0.5f, false, 0, {}},
        {"starts overlapping", {0, 0, 3.8f}, 0.5f, false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        ASSERT_EQ(Physics::SphereCast(c.origin, c.radius, {0, 0, 1}, hit, 20), c.hit);
        if (!c.hit) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
        // The reported point is where the sphere touches the wall.
        Vec3 center = c.origin + Vec3{0, 0, hit.distance};
        // From the centre at contact, going one radius against the normal must lead to the
        // reported point.
        EXPECT_NEAR((hit.point - (center - hit.normal * c.radius)).magnitude(), 0, 1e-4f);
    }
    EXPECT_EQ(Physics::SphereCastAll({0, 0, 0}, 0.5f, {0, 0, 1}, 20).size(), 1u);
}

TEST_F(QueryTest, OverlapSphereAndBoxFindShapesWithOrWithoutTriggers) {
    Box("Crate", {0, 0, 0}, {1, 1, 1});
    Ball("Aura", {2, 0, 0}, 0.5f, true);
    auto* pole = Object("Pole", {0, 0, 3})->AddComponent<CapsuleCollider>();
    pole->setRadius(0.25f);
    // The pole stands along y from -2 to 2, with its upper cap centred at y = 1.75.
    pole->setHeight(4);
    Box("Tilted", {-3, 0, 0}, {1, 1, 1})->transform().setEulerAngles({0, 45, 0});
    // Sorts the names, so these checks do not depend on the order in which overlaps are returned.
    auto names = [](std::vector<Collider*> cs) {
        std::vector<std::string> out;
        for (Collider* c : cs) out.push_back(c->gameObject().name());
        std::sort(out.begin(), out.end());
        std::string s;
        for (auto& n : out) s += n + " ";
        return s;
    };
    // The sphere covers x from 0 to 2, reaching the crate's face at 0.5 and the aura's edge at
    // 1.5.
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 1.f)), "Aura Crate ");
    EXPECT_EQ(names(Physics::OverlapSphere({1, 0, 0}, 1.f, Physics::AllLayers, QueryTriggerInteraction::Ignore)), "Crate ");
    // Each axis is 0.06 past the corner, so the distance is 0.06 * sqrt(3), about 0.104, just over
    // the radius.
    EXPECT_EQ(names(Physics::OverlapSphere({0.56f, 0.56f, 0.56f}, 0.1f)), "");  // within the crate's box, short of its corner
    // The centre is about 0.335 from the cap's centre, within the summed radii of 0.35.
    EXPECT_EQ(names(Physics::OverlapSphere({0, 1.9f, 3.3f}, 0.1f)), "Pole ");   // beside the capsule's top
    EXPECT_EQ(names(Physics::OverlapBox({1, 0, 1.5f}, {1.2f, 0.5f, 1.3f})), "Aura Crate Pole ");
    // The tilted box is a diamond |x + 3| + |z| <= 0.707 seen from above. A box off its edge touches its
    // bounding box only; nearer, it overlaps when axis-aligned and misses when turned the same way.
    Vec3 half{0.5f, 0.5f, 0.5f};
    // The corner nearest the diamond is 0.45 away from its centre on both axes, and 0.9 is more
    // than 0.707. In the next check the offsets are 0.3 and 0.6 is inside.
    EXPECT_EQ(names(Physics::OverlapBox({-2.05f, 0, 0.95f}, half)), "");
    EXPECT_EQ(names(Physics::OverlapBox({-2.2f, 0, 0.8f}, half)), "Tilted ");
    // Turned 45 degrees, the two boxes face each other. Their centres are 0.8 * sqrt(2), about
    // 1.13, apart, more than the two half sizes of 0.5 together.
    EXPECT_EQ(names(Physics::OverlapBox({-2.2f, 0, 0.8f}, half, Quat::Euler(0, 45, 0))), "");
    Collider* buffer[1];
    // The same sphere finds two colliders above; with one slot the count stops at 1.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({1, 0, 0}, 1.f, buffer), 1);
    EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f));
    EXPECT_FALSE(Physics::CheckBox({10, 0, 0}, {1, 1, 1}));
}

TEST_F(QueryTest, ClosestPointAndBoundsOfRotatedScaledAndCapsuleShapes) {
    auto* box = Box("Box", {0, 0, 0}, {2, 2, 2});
    box->transform().setEulerAngles({0, 45, 0});
    auto* ball = Ball("Ball", {10, 0, 0}, 0.5f);
    ball->transform().setLocalScale({1, 3, 1});  // the largest axis scales the radius
    auto* pill = Object("Pill", {20, 1, 0})->AddComponent<CapsuleCollider>();
    pill->setRadius(0.5f);
    pill->setHeight(3);
    // The offset adds to the object's own y of 1, so the capsule is centred at y = 2 and spans 0.5
    // to 3.5.
    pill->setCenter({0, 1, 0});
    // Half the diagonal of the 2 by 2 base, which is how far the turned box reaches along x.
    float r2 = std::sqrt(2.f);
    struct Case {
        Collider* c;
        Vec3 point, expected;
    } cases[] = {
        {box, {5, 0, 0}, {r2, 0, 0}},            // the corner
        {box, {0, 5, 0}, {0, 1, 0}},             // the top face
        {box, {0.2f, 0.3f, 0}, {0.2f, 0.3f, 0}},  // inside: itself
        {ball, {10, 5, 0}, {10, 1.5f, 0}},
        {pill, {20, 10, 0}, {20, 3.5f, 0}},       // top cap: centre y 2, half height 1.5
        {pill, {23, 2, 0}, {20.5f, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c->gameObject().name());
        EXPECT_NEAR((c.c->ClosestPoint(c.point) - c.expected).magnitude(), 0, 1e-4f);
        // The free function must agree with the collider's own method.
        EXPECT_NEAR((Physics::ClosestPoint(c.point, *c.c) - c.expected).magnitude(), 0, 1e-4f);
    }
    Bounds b = box->bounds();
    // The bounds stay aligned to the axes, so turning about y widens x to 1.414 and leaves y at 1.
    EXPECT_NEAR(b.extents.x, r2, 1e-5f);
    EXPECT_NEAR(b.extents.y, 1, 1e-5f);
    EXPECT_NEAR(ball->bounds().extents.x, 1.5f, 1e-5f);
    EXPECT_NEAR(pill->bounds().center.y, 2, 1e-5f);
    EXPECT_NEAR(pill->bounds().extents.y, 1.5f, 1e-5f);
    // Measured against the bounds, not the shape: x is cut from 5 to 1.414 and y from 3 to 1.
    EXPECT_NEAR((box->ClosestPointOnBounds({5, 3, 0}) - Vec3{r2, 1, 0}).magnitude(), 0, 1e-5f);
}

TEST_F(QueryTest, QueriesSeeCollidersMovedByCodeAndLoseDisabledOnes) {
    auto* box = Box("Door", {0, 0, 5}, {2, 2, 1});
    Steps(1);
    box->transform().setPosition({10, 0, 5});  // moved between physics steps
    // No step has run since the move, so the query itself has to see the new position: empty at
    // the old place, a hit at the new one.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    box->setSize({2, 2, 3});  // grown: the near face is now at z = 3.5
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 3.5f, 1e-5f);
    // Disabling takes effect without a step as well, for rays and overlaps alike.
    box->setEnabled(false);
    EXPECT_FALSE(Physics::Raycast({10, 0, 0}, {0, 0, 1}));
    EXPECT_TRUE(Physics::OverlapSphere({10, 0, 5}, 1).empty());
}

}  // namespace
}  // namespace engine::test
