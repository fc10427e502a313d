/*
 * Mirrors the engine's colliders, rigidbodies and character controllers as Bullet objects and
 * keeps the two sides in step. A fixed step runs in one order: changed transforms go into Bullet,
 * Bullet simulates once, moving bodies are written back, then contacts are gathered, compared with
 * the previous step's and delivered as enter, stay and exit calls. The two sides agree on who
 * moved last through transform version numbers: whoever writes a pose also stores the version, so
 * the next sync skips it. Bullet finds its way back through user pointers, from an object to its
 * PhysicsObject and from a shape to its Collider, and filtering, materials and contact reports
 * rest on them.
 */
#include "platform/physics/ContactDelivery.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
using Kind = PhysicsObject::Kind;

// Bullet shapes are built around their own origin, so position and rotation live in this pose and
// makeShape takes sizes alone.
btTransform poseOf(const WorldShape& s) { return toBt(s.center, s.rotation); }

// Compares size and type but not pose, so a collider that merely moved or turned keeps its Bullet
// shape. The tolerance is 1e-5 up to a size of 1 and grows with the first value beyond that: at
// size 100 a difference of 0.001 still counts as equal.
bool sameShape(const WorldShape& a, const WorldShape& b) {
    if (a.type != b.type) return false;
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f * std::max(1.f, std::fabs(x)); };
    switch (a.type) {
        case WorldShape::Type::Box:
            return near(a.halfExtents.x, b.halfExtents.x) && near(a.halfExtents.y, b.halfExtents.y) &&
                   near(a.halfExtents.z, b.halfExtents.z);
        case WorldShape::Type::Sphere: return near(a.radius, b.radius);
        case WorldShape::Type::Capsule:
            // The distance between the end points is compared, not the points themselves, so a
            // capsule that moved or turned still matches.
            return near(a.radius, b.radius) && near((a.b - a.a).magnitude(), (b.b - b.a).magnitude());
    }
    return false;
}

// The squared distance limit of 1e-10 means positions within 1e-5 are equal. The absolute value of
// the dot product is taken because q and -q are the same rotation.
bool samePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f &&
           std::fabs(std::fabs(a.getRotation().dot(b.getRotation())) - 1.f) < 1e-6f;
}

// The owner goes into the shape's user pointer. materialOf and childPairAllowed read it there,
// which is how one part of a compound body keeps its own material and ignore rules.
std::unique_ptr<btCollisionShape> makeShape(const WorldShape& s, Collider* owner) {
    std::unique_ptr<btCollisionShape> out;
    switch (s.type) {
        case WorldShape::Type::Box: {
            // Sizes are held at 1e-4 or more, so a collider scaled flat still gives Bullet a shape
            // with some volume.
            Vec3 h{std::max(s.halfExtents.x, 1e-4f), std::max(s.halfExtents.y, 1e-4f), std::max(s.halfExtents.z, 1e-4f)};
            // With a smallest half extent of 0.01 the margin set below becomes 0.002; from 0.2
            // upward it stays at 0.04.
            auto box = std::make_unique<btBoxShape>(toBt(h));
            // Bullet keeps the margin inside the box; thin boxes need a thin margin.
            box->setMargin(std::min(0.04f, 0.2f * std::min({h.x, h.y, h.z})));
            out = std::move(box);
            break;
        }
        case WorldShape::Type::Sphere: out = std::make_unique<btSphereShape>(std::max(s.radius, 1e-4f)); break;
        // Bullet's height is the distance between the two cap centres, not the full length, so a
        // to b is passed without adding the radius. The shape lies along local Y, and the rotation
        // from poseOf turns it into place.
        case WorldShape::Type::Capsule:
            out = std::make_unique<btCapsuleShape>(std::max(s.radius, 1e-4f), (s.b - s.a).magnitude());
            break;
    }
    out->setUserPointer(owner);
    return out;
}

// Full thickness along the thinnest direction, a diameter for spheres and capsules. applySettings
// derives the continuous collision limits from it.
float smallestSize(const WorldShape& s) {
    switch (s.type) {
        case WorldShape::Type::Box: return 2 * std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        default: return 2 * s.radius;
    }
}

// Damping per second as Bullet applies it: v *= (1 - d)^dt.
float bulletDamping(float drag) { return std::clamp(1.f - std::exp(-std::max(0.f, drag)), 0.f, 1.f); }

// The defaults apply to a collider without a shared material, and to a shape without an owner such
// as the placeholder sphere of a body with no colliders.
struct Material {
    float friction = 0.6f, bounce = 0.f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;
};
// Reads the material from the shape rather than from the collision object, because a body with
// several colliders is one object whose parts may differ.
Material materialOf(const btCollisionShape* shape) {
    Material m;
    auto* c = shape ? static_cast<Collider*>(shape->getUserPointer()) : nullptr;
    if (c && c->sharedMaterial()) {
        const PhysicMaterial& p = *c->sharedMaterial();
        m = {p.dynamicFriction, p.bounciness, p.frictionCombine, p.bounceCombine};
    }
    return m;
}

// Replaces the friction and restitution Bullet worked out from the two objects. Bullet calls it
// when either object carries CF_CUSTOM_MATERIAL_CALLBACK, which rebuildBody sets on bodies. For a
// compound the wrappers hold the child shapes, so the parts that touch decide the result.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int, int) {
    Material a = materialOf(w0->getCollisionShape()), b = materialOf(w1->getCollisionShape());
    cp.m_combinedFriction = PhysicMaterial::Combine(a.friction, a.frictionCombine, b.friction, b.frictionCombine);
    cp.m_combinedRestitution = PhysicMaterial::Combine(a.bounce, a.bounceCombine, b.bounce, b.bounceCombine);
    return true;
}

// Per-part filtering inside compound bodies (the pair callback only sees whole objects).
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1);

}  // namespace

// ---- Bullet plumbing ---------------------------------------------------------------------------

namespace {
// Applies the ignore rules just before Bullet would compute contact points. PairFilter has already
// dropped pairs by kind; layers and ignore lists are looked at here, in each step, because they
// can change while two boxes still overlap.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* config, PhysicsWorld& owner) : btCollisionDispatcher(config), owner_(owner) {
        setNearCallback(&Dispatcher::nearCallback);
    }

private:
    // Bullet takes a plain function pointer, so the owning world is reached by casting the
    // dispatcher passed in.
    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
        auto* a = PhysicsObject::of(static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject));
        auto* b = PhysicsObject::of(static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject));
        // Triggers need no contact points: their overlaps are tested on the exact shapes after the step.
        bool trigger = a && b && (a->kind == Kind::Trigger || b->kind == Kind::Trigger);
        // The ignore test here covers pairs with exactly one collider on each side. A body with
        // several colliders cannot be judged as a whole, so its pairs go on and childPairAllowed
        // decides part by part.
        if (trigger || (a && b && a->colliders.size() == 1 && b->colliders.size() == 1 &&
                        static_cast<Dispatcher&>(d).owner_.ignores(*a->colliders[0], *b->colliders[0]))) {
            // Ignored pairs keep no contacts: drop what an earlier step found.
            if (pair.m_algorithm) {
                // The algorithm lives in memory the dispatcher hands out, so it is destroyed in
                // place and then given back. Its contact manifold goes with it, and
                // gatherCollisions no longer finds the pair, which ends the contact.
                pair.m_algorithm->~btCollisionAlgorithm();
                d.freeCollisionAlgorithm(pair.m_algorithm);
                pair.m_algorithm = nullptr;
            }
            return;
        }
        // Not ignored: Bullet creates the algorithm if needed and computes contacts as usual.
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
    PhysicsWorld& owner_;
};

// Which object pairs Bullet looks at closer. Static against static never touches; a solid pair needs a
// dynamic side; triggers meet anything that moves. Parts of one body never meet each other.
struct PairFilter : btOverlapFilterCallback {
    // The order of the tests matters. Riders are ruled out before the general trigger rule, which
    // would otherwise let a trigger meet its own body, and that rule comes before the dynamic test
    // so that a trigger also notices kinematic bodies and controllers.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = PhysicsObject::of(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = PhysicsObject::of(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        // A body without colliders still has a small placeholder sphere in Bullet; this keeps it
        // from touching anything.
        if (a->colliders.empty() || b->colliders.empty()) return false;
        // Covers a trigger with the body it rides and two triggers riding the same body.
        if (a->rides == b || b->rides == a || (a->rides && a->rides == b->rides)) return false;
        if (!a->moves() && !b->moves()) return false;
        if (a->kind == Kind::Trigger || b->kind == Kind::Trigger) return true;
        // Two kinematic bodies, or a controller against a static collider, give false here:
        // neither side could be pushed by the solver.
        return a->isDynamic() || b->isDynamic();
    }
};
}  // namespace

namespace {
// A pair of colliders in contact, keyed by their instance ids (ka < kb).
struct ContactPair {
    uint64_t ka = 0, kb = 0;
    // Plain pointers found in the current step. They are used until merge has filled the
    // references below, which then carry the pair into the next step.
    Collider* a = nullptr;
    Collider* b = nullptr;
    Ref<Collider> ra, rb;
    // The colliders' epochs when the pair was recorded. PhysicsWorld::add raises epoch_, so a
    // collider taken out and added again no longer matches its old pairs.
    uint32_t ea = 0, eb = 0;
    bool entered = false;
    // Collisions: samples [first, first + count) of the step, normals toward a.
    size_t first = 0, count = 0;
    Vec3 impulse;           // on a
    Vec3 relativeVelocity;  // b's minus a's
    bool operator<(const ContactPair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    bool sameKey(const ContactPair& o) const { return ka == o.ka && kb == o.kb; }
};

// One contact point, tagged with the same ordered key as its ContactPair. Once sorted by that key,
// the points of a pair lie side by side and the pair needs just an index range.
struct ContactSample {
    uint64_t ka, kb;
    Vec3 point, normal;  // normal from b toward a
    float separation, impulse;
};
}  // namespace

// The member order matters: the Bullet world is built from the addresses of the configuration,
// dispatcher, broadphase and solver, so these are declared before it and outlive it.
struct PhysicsWorld::Impl {
    PhysicsWorld& owner;
    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btGhostPairCallback ghostPairs;
    PairFilter filter;
    // Each object sits in its own allocation, so its address holds while the vector grows or
    // reorders. Bullet's user pointers, the colliders' object_ and the riders lists depend on
    // that.
    std::vector<std::unique_ptr<PhysicsObject>> objects;
    Vec3 gravity{0, -9.81f, 0};
    // Bit b of word a is set when layers a and b ignore each other. The table is kept symmetric,
    // so one lookup is enough.
    uint32_t layerIgnore[32] = {};
    // Starts at -1 so that a first query in frame 0 still syncs.
    int lastSyncFrame = -1;

    // The lists without Next hold the previous step's result, which merge compares with the new
    // one. Both stay alive until the callbacks are done and are then swapped.
    std::vector<ContactPair> triggers, triggersNext, collisions, collisionsNext;
    std::vector<ContactSample> samples, samplesNext;

    explicit Impl(PhysicsWorld& o)
        : owner(o), dispatcher(&config, o), world(&dispatcher, &broadphase, &solver, &config) {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        // A pair caching ghost object learns of its overlaps through this callback. Without it the
        // trigger pair lists would stay empty.
        broadphase.getOverlappingPairCache()->setInternalGhostPairCallback(&ghostPairs);
        world.setGravity(toBt(gravity));
        // The price is that code which sets a pose by hand must also call updateSingleAabb, as
        // place, teleport and controllerMoved do; otherwise the broadphase keeps using the old
        // box.
        world.setForceUpdateAllAabbs(false);  // resting and static objects keep their boxes
        broadphase.m_deferedcollide = true;  // moved boxes meet the trees once per step
        world.getSolverInfo().m_restitutionVelocityThreshold = 2.f;  // slow contacts do not bounce
        // Process-wide hooks of Bullet; every world installs the same functions.
        gContactAddedCallback = &combineMaterials;
        gCompoundChildShapePairCallback = &childPairAllowed;
        gCompoundCompoundChildShapePairCallback = &childPairAllowed;
        gDeactivationTime = 0.5f;  // bodies below the sleep thresholds this long go to sleep
    }

    ~Impl() {
        // What is still attached forgets this world: a component that outlives it must not call back.
        for (auto& o : objects) {
            // This reaches triggers and controllers too, since each of their objects lists its one
            // collider.
            for (Collider* c : o->colliders) {
                c->object_ = nullptr;
                c->world_ = nullptr;
            }
            if (o->kind == Kind::Body) {
                o->body->object_ = nullptr;
                o->body->world_ = nullptr;
                world.removeRigidBody(o->rigid());
            } else {
                world.removeCollisionObject(o->object.get());
            }
        }
        objects.clear();
    }

    // ---- objects ----

    PhysicsObject& newObject(Kind kind) {
        // The new object is not in the Bullet world yet. The caller fills it in and then adds it,
        // through addToWorld or, for a body, rebuildBody.
        auto po = std::make_unique<PhysicsObject>();
        po->kind = kind;
        po->slot = objects.size();
        objects.push_back(std::move(po));
        return *objects.back();
    }

    // Takes the object out of Bullet and frees it, moving the last object into the gap. The caller
    // must first clear the pointers that lead here: object_ of the collider or body, and the entry
    // in a body's riders.
    void destroyObject(PhysicsObject& po) {
        if (po.kind == Kind::Body) world.removeRigidBody(po.rigid());
        else world.removeCollisionObject(po.object.get());
        // Copied out because the move below frees po. With four objects, destroying slot 1 moves
        // the object of slot 3 there and the list shrinks to three.
        size_t slot = po.slot;
        if (slot != objects.size() - 1) {
            objects[slot] = std::move(objects.back());
            objects[slot]->slot = slot;
        }
        objects.pop_back();
    }

    void addToWorld(PhysicsObject& po) {
        // Set before the object enters the world, because PairFilter reads it for pairs the
        // broadphase offers. The group and mask let everything through and leave the choice to
        // that filter.
        po.object->setUserPointer(&po);
        world.addCollisionObject(po.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }

    // Finds the body a collider belongs to: the nearest enabled Rigidbody on its own object or a
    // parent. A controller belongs to none, even when it is parented under one.
    static Rigidbody* findBody(Collider& c) {
        if (dynamic_cast<CharacterController*>(&c)) return nullptr;
        for (Transform* t = &c.transform(); t; t = t->parent()) {
            for (auto& comp : t->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody*>(comp.get());
                // A disabled or dying Rigidbody is passed over and the search goes on upward, so
                // removeBody can hand its colliders to a body further up.
                if (rb && !rb->destroyRequested() && rb->isActiveAndEnabled()) return rb;
            }
        }
        return nullptr;
    }

    // For a collider with no body above it. A solid one becomes a static object; a trigger becomes
    // a ghost object that collects overlaps but pushes nothing.
    void createStandalone(Collider& c) {
        const WorldShape& s = c.worldShape();
        bool trigger = c.isTrigger();
        PhysicsObject& po = newObject(trigger ? Kind::Trigger : Kind::Static);
        if (trigger) {
            po.object = std::make_unique<btPairCachingGhostObject>();
            po.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
        } else {
            po.object = std::make_unique<btCollisionObject>();
            po.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        }
        po.shape = makeShape(s, &c);
        po.built = s;
        po.object->setCollisionShape(po.shape.get());
        po.object->setWorldTransform(poseOf(s));
        po.object->setFriction(0.6f);
        po.object->setActivationState(ISLAND_SLEEPING);  // never moves by itself
        po.colliders = {&c};
        po.transform = &c.transform();
        // The version is stored on the object for syncAll and on the collider for syncBody, so the
        // collider does not look moved right after it was added.
        po.version = po.transform->version();
        c.syncedVersion_ = po.version;
        c.object_ = &po;
        addToWorld(po);
    }

    // A kinematic capsule: dynamic bodies collide with it, but the solver does not move it. Its
    // motion comes from outside through controllerMoved or from its transform.
    void createController(CharacterController& cc) {
        const WorldShape& s = cc.worldShape();
        PhysicsObject& po = newObject(Kind::Controller);
        po.object = std::make_unique<btCollisionObject>();
        po.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        po.shape = makeShape(s, &cc);
        po.built = s;
        po.object->setCollisionShape(po.shape.get());
        po.object->setWorldTransform(poseOf(s));
        // Bullet skips a pair when both sides are inactive. Keeping the controller awake means a
        // sleeping body next to it is still tested.
        po.object->forceActivationState(DISABLE_DEACTIVATION);
        po.colliders = {&cc};
        po.transform = &cc.transform();
        po.version = po.transform->version();
        cc.syncedVersion_ = po.version;
        cc.object_ = &po;
        addToWorld(po);
    }

    // A trigger under a rigidbody stays an object of its own instead of a part of the compound, so
    // it adds neither mass nor contacts. It follows the body because syncBody and writeBack place
    // it again.
    void createRider(Collider& c, PhysicsObject& body) {
        const WorldShape& s = c.worldShape();
        PhysicsObject& po = newObject(Kind::Trigger);
        po.object = std::make_unique<btPairCachingGhostObject>();
        po.object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        po.shape = makeShape(s, &c);
        po.built = s;
        po.object->setCollisionShape(po.shape.get());
        po.object->setWorldTransform(poseOf(s));
        po.object->forceActivationState(DISABLE_DEACTIVATION);
        po.colliders = {&c};
        // Must be set before addToWorld, because PairFilter uses it to keep the trigger away from
        // its own body and sibling triggers.
        po.rides = &body;
        po.body = body.body;
        po.transform = &c.transform();
        po.version = po.transform->version();
        c.syncedVersion_ = po.version;
        c.object_ = &po;
        // The body does not own its riders. detachCollider and removeBody take them off this list
        // when they are destroyed.
        body.riders.push_back(&po);
        addToWorld(po);
    }

    // Puts a standalone object or a rider where its collider now is, rebuilding the shape if it changed size.
    void place(PhysicsObject& po) {
        Collider& c = *po.colliders.front();
        const WorldShape& s = c.worldShape();
        // A new size means a new shape. The object leaves the world and comes back, which drops
        // the pairs and contacts computed for the old one.
        if (!sameShape(s, po.built)) {
            world.removeCollisionObject(po.object.get());
            auto shape = makeShape(s, &c);
            // The object switches to the new shape before the assignment below frees the old one,
            // so it does not point at freed memory.
            po.object->setCollisionShape(shape.get());
            po.shape = std::move(shape);
            po.built = s;
            po.object->setWorldTransform(poseOf(s));
            addToWorld(po);
        } else {
            po.object->setWorldTransform(poseOf(s));
            // Boxes are not refreshed automatically for resting objects, so the broadphase is told
            // here.
            world.updateSingleAabb(po.object.get());
        }
        po.version = po.transform->version();
        c.syncedVersion_ = po.version;
    }

    // Position and rotation without scale; the world shapes already carry their final size.
    btTransform bodyFrame(const Rigidbody& rb) const { return toBt(rb.transform().position(), rb.transform().rotation()); }

    // Pushes the settings that need no new shape or mass. It relies on po.kinematic and
    // po.partShape being current, so rebuildBody calls it after filling both.
    void applySettings(PhysicsObject& po) {
        btRigidBody* body = po.rigid();
        const Rigidbody& rb = *po.body;
        // Keeps Bullet from overwriting the gravity set next, both when the body is added to the
        // world and when the world's gravity changes. That is what lets a single body go without
        // gravity.
        body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body->setGravity(rb.useGravity_ && !po.kinematic ? toBt(gravity) : btVector3(0, 0, 0));
        body->setDamping(bulletDamping(rb.drag_), bulletDamping(rb.angularDrag_));
        // Bits 2, 4 and 8 freeze movement along x, y and z; 16, 32 and 64 freeze rotation about
        // them. A value of 66 gives the linear factor (0, 1, 1) and the angular factor (1, 1, 0).
        int c = static_cast<int>(rb.constraints_);
        body->setLinearFactor(btVector3(c & 2 ? 0.f : 1.f, c & 4 ? 0.f : 1.f, c & 8 ? 0.f : 1.f));
        body->setAngularFactor(btVector3(c & 16 ? 0.f : 1.f, c & 32 ? 0.f : 1.f, c & 64 ? 0.f : 1.f));
        // Starting at 1 caps the size used for continuous detection, so a large body is still
        // swept once it moves half a unit in a step.
        float smallest = 1.f;
        for (const WorldShape& s : po.partShape) smallest = std::min(smallest, smallestSize(s));
        bool ccd = rb.detection_ != CollisionDetectionMode::Discrete && !po.kinematic;
        // A threshold of 0 switches the sweep off in Bullet. With a thinnest part of 0.2 the body
        // is swept once it moves more than 0.1 in a step, using a sphere of radius 0.08 that is
        // narrower than the part.
        body->setCcdMotionThreshold(ccd ? 0.5f * smallest : 0.f);
        body->setCcdSweptSphereRadius(ccd ? 0.4f * smallest : 0.f);
        body->setSleepingThresholds(0.1f, 0.1f);
    }

    // Builds the body's compound from its colliders (centre of mass and inertia from their volumes) and
    // puts it into the world at the rigidbody's pose.
    void rebuildBody(PhysicsObject& po, bool keepVelocity) {
        btRigidBody* body = po.rigid();
        Rigidbody& rb = *po.body;
        btVector3 lv = body->getLinearVelocity(), av = body->getAngularVelocity();
        // The handle is null on the first call from addBody, when the body has not entered the
        // world yet. Later the body must leave and return, because Bullet sorts bodies into static
        // and moving when they are added.
        if (body->getBroadphaseHandle()) world.removeRigidBody(body);
        po.kinematic = rb.isKinematic_;

        // The inverse turns the colliders' world poses into poses relative to the rigidbody, which
        // stay the same while the whole body moves.
        btTransform frame = bodyFrame(rb), inv = frame.inverse();
        // The old shapes stay alive until the body holds the new one.
        auto oldParts = std::move(po.parts);
        auto oldShape = std::move(po.shape);
        po.parts.clear();
        po.partPose.clear();
        po.partShape.clear();
        std::vector<btScalar> volumes;
        for (Collider* c : po.colliders) {
            const WorldShape& s = c->worldShape();
            po.parts.push_back(makeShape(s, c));
            po.partPose.push_back(inv * poseOf(s));
            po.partShape.push_back(s);
            // The floor keeps the total above zero, so the division into mass shares below is
            // defined even for flat colliders.
            volumes.push_back(std::max(s.volume(), 1e-9f));
            // Marks the part as taken over, so syncBody does not check it again until its
            // transform changes.
            c->syncedVersion_ = c->transform().version();
        }
        std::unique_ptr<btCollisionShape> shape;
        btCollisionShape* bodyShape = nullptr;
        btVector3 inertia(0, 0, 0);
        float mass = std::max(rb.mass_, 1e-6f);
        // Without colliders the body still needs a shape and an inertia to fall and spin. The
        // inertia is that of a solid sphere of radius 0.5, 0.4 * m * r * r: for mass 2 it is 0.2
        // on each axis.
        if (po.parts.empty()) {
            shape = std::make_unique<btSphereShape>(0.05f);
            po.principal.setIdentity();
            inertia = btVector3(1, 1, 1) * (0.4f * mass * 0.25f);
        } else if (po.parts.size() == 1) {
            // One collider: its own frame is the principal frame, and the shape stays convex so that
            // continuous collision detection works.
            po.principal = po.partPose[0];
            po.parts[0]->calculateLocalInertia(mass, inertia);
            bodyShape = po.parts[0].get();
        } else {
            // A temporary compound, used just to find the centre of mass and the principal axes
            // while the parts still have their poses in the rigidbody's frame.
            btCompoundShape probe(false, static_cast<int>(po.parts.size()));
            float total = 0;
            for (size_t i = 0; i < po.parts.size(); ++i) {
                probe.addChildShape(po.partPose[i], po.parts[i].get());
                total += volumes[i];
            }
            // Mass is shared out by volume, as if the density were even: volumes 1 and 3 with mass
            // 8 give 2 and 6. Overlapping parts count in full.
            for (auto& v : volumes) v = mass * v / total;
            probe.calculatePrincipalAxisTransform(volumes.data(), po.principal, inertia);
            // Bullet expects the centre of mass at the shape's origin and the inertia along its
            // axes, so the real compound holds the parts relative to the principal frame.
            auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(po.parts.size()));
            btTransform toPrincipal = po.principal.inverse();
            for (size_t i = 0; i < po.parts.size(); ++i)
                compound->addChildShape(toPrincipal * po.partPose[i], po.parts[i].get());
            shape = std::move(compound);
        }
        body->setCollisionShape(bodyShape ? bodyShape : shape.get());
        // Stays null when there is a single collider, because the body then uses parts[0]
        // directly.
        po.shape = std::move(shape);
        oldParts.clear();
        oldShape.reset();

        // setMassProps sets or clears the static flag itself; the kinematic flag is ours.
        if (po.kinematic) body->setMassProps(0, btVector3(0, 0, 0));
        else body->setMassProps(mass, inertia);
        // The custom material flag is what makes Bullet call combineMaterials for contacts of this
        // body.
        int flags = (body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT) |
                    btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (po.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body->setCollisionFlags(flags);
        body->updateInertiaTensor();
        applySettings(po);
        // Bullet's pose is that of the centre of mass, so the principal frame is applied on the
        // way in. writeBack applies its inverse on the way out.
        btTransform t = frame * po.principal;
        body->setWorldTransform(t);
        // Bullet derives a kinematic body's velocity from the gap between this pose and the world
        // pose. Setting both alike keeps a rebuild from looking like a sudden movement.
        body->setInterpolationWorldTransform(t);
        if (keepVelocity && !po.kinematic) {
            body->setLinearVelocity(lv);
            body->setAngularVelocity(av);
        } else {
            body->setLinearVelocity(btVector3(0, 0, 0));
            body->setAngularVelocity(btVector3(0, 0, 0));
        }
        body->setInterpolationLinearVelocity(body->getLinearVelocity());
        body->setInterpolationAngularVelocity(body->getAngularVelocity());
        // As in addToWorld, the pointer has to be in place before the body enters the world.
        body->setUserPointer(&po);
        world.addRigidBody(body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        // A dynamic body is woken because its new shape may no longer rest on anything. A
        // kinematic one stays awake, since Bullet derives no velocity for a sleeping one.
        body->forceActivationState(po.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
        body->setDeactivationTime(0);
        po.version = rb.transform().version();
    }

    // Decides what a collider becomes: a controller's capsule, a trigger riding a body, a part of
    // a body, or a standalone object. The collider must not have an object yet, so callers detach
    // it first.
    void attachCollider(Collider& c) {
        c.world_ = &owner;
        if (auto* cc = dynamic_cast<CharacterController*>(&c)) {
            createController(*cc);
            return;
        }
        if (Rigidbody* rb = findBody(c)) {
            // The collider can arrive before its enabled Rigidbody has been added; adding the body
            // here makes the outcome independent of that order.
            if (!rb->object_) addBody(*rb);
            // If adding the body already gave the collider an object, a second one would list it
            // twice.
            if (c.object_) return;
            PhysicsObject& body = *rb->object_;
            if (c.isTrigger()) {
                createRider(c, body);
            } else {
                body.colliders.push_back(&c);
                c.object_ = &body;
                // Velocity is kept, so gaining a collider does not stop a moving body.
                rebuildBody(body, true);
            }
            return;
        }
        createStandalone(c);
    }

    // Does nothing for a collider without an object, so removing twice does no harm. world_ is
    // left set; attachCollider overwrites it when the collider comes back.
    void detachCollider(Collider& c) {
        PhysicsObject* po = c.object_;
        if (!po) return;
        c.object_ = nullptr;
        if (po->kind == Kind::Body) {
            // The order of the remaining colliders is kept and the parts are rebuilt from it,
            // because a contact's part index is looked up in this list.
            std::erase(po->colliders, &c);
            rebuildBody(*po, true);
            return;
        }
        // Unlinked before the object is freed, or the body would later place a dead rider.
        if (po->rides) std::erase(po->rides->riders, po);
        destroyObject(*po);
    }

    // Creates the Bullet body and gathers the colliders below it in one go, so that the compound
    // is built once instead of once per collider.
    void addBody(Rigidbody& rb) {
        if (rb.object_) return;
        PhysicsObject& po = newObject(Kind::Body);
        po.body = &rb;
        po.transform = &rb.transform();
        po.kinematic = rb.isKinematic_;
        po.shape = std::make_unique<btSphereShape>(0.05f);
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, po.shape.get(), btVector3(1, 1, 1));
        info.m_friction = 0.6f;
        po.object = std::make_unique<btRigidBody>(info);
        po.object->setUserPointer(&po);
        rb.object_ = &po;
        rb.world_ = &owner;
        // Colliders already in the world that now belong to this body move over to it.
        std::vector<Collider*> adopt;
        // findBody leaves out colliders that have a nearer body of their own. Colliders not in the
        // world yet are skipped too and join when they are added.
        for (Collider* c : rb.GetComponentsInChildren<Collider>())
            if (c->object_ && findBody(*c) == &rb) adopt.push_back(c);
        std::vector<Collider*> triggersToRide;
        for (Collider* c : adopt) {
            // A collider may come from a static object or from a body further up; in the second
            // case that body is rebuilt without it.
            detachCollider(*c);
            c->world_ = &owner;
            if (c->isTrigger()) triggersToRide.push_back(c);
            else {
                po.colliders.push_back(c);
                c->object_ = &po;
            }
        }
        // No velocity is kept, since the Bullet body is new. The values stored in the component,
        // which removeBody fills in, are applied below.
        rebuildBody(po, false);
        for (Collider* c : triggersToRide) createRider(*c, po);
        btRigidBody* body = po.rigid();
        if (!po.kinematic) {
            body->setLinearVelocity(toBt(rb.velocity_));
            body->setAngularVelocity(toBt(rb.angularVelocity_));
        }
    }

    // Saves the velocities, frees the body and its riding triggers, then gives the colliders a new
    // home.
    void removeBody(Rigidbody& rb) {
        PhysicsObject* po = rb.object_;
        if (!po) return;
        rb.velocity_ = fromBt(po->rigid()->getLinearVelocity());
        rb.angularVelocity_ = fromBt(po->rigid()->getAngularVelocity());
        // A copy, because the list is freed with the body while the colliders still have to be
        // attached again.
        std::vector<Collider*> homeless = po->colliders;
        for (PhysicsObject* r : po->riders) {
            Collider* c = r->colliders.front();
            homeless.push_back(c);
            // Cleared along with those of the solid parts below, because attachCollider must start
            // from colliders without an object.
            c->object_ = nullptr;
            destroyObject(*r);
        }
        po->riders.clear();
        for (Collider* c : po->colliders) c->object_ = nullptr;
        rb.object_ = nullptr;
        destroyObject(*po);
        // Colliders that stay enabled carry on as static ones (or join a body further up).
        for (Collider* c : homeless)
            if (c->isActiveAndEnabled() && !c->destroyRequested()) attachCollider(*c);
    }

    // ---- transforms ----

    void teleport(PhysicsObject& po, const btTransform& frame) {
        // Moves the body without sweeping it. Both poses are set, so the jump does not count as
        // motion, and the stored velocity is left as it was.
        btRigidBody* body = po.rigid();
        btTransform t = frame * po.principal;
        body->setWorldTransform(t);
        body->setInterpolationWorldTransform(t);
        // A sleeping body that was moved may now hang in the air, so it is woken to be simulated
        // again.
        if (!po.kinematic) body->activate(true);
        world.updateSingleAabb(body);
    }

    // Brings one body and its riders up to date with their transforms. Pending moves requested
    // through the rigidbody are applied just when step is true.
    void syncBody(PhysicsObject& po, bool step) {
        Rigidbody& rb = *po.body;
        uint64_t v = po.transform->version();
        bool moved = v != po.version;
        // A part moved against the body or changed size: rebuild the compound.
        bool reshape = false;
        // Computed on first need: most calls find no changed collider and skip the matrix work.
        btTransform inv;
        bool haveInv = false;
        for (size_t i = 0; i < po.colliders.size(); ++i) {
            Collider* c = po.colliders[i];
            uint64_t cv = c->transform().version();
            if (cv == c->syncedVersion_) continue;
            if (!haveInv) { inv = bodyFrame(rb).inverse(); haveInv = true; }
            const WorldShape& s = c->worldShape();
            // The pose is compared in the body's frame, so a collider that was merely carried
            // along by its body does not cause a rebuild.
            if (!sameShape(s, po.partShape[i]) || !samePose(inv * poseOf(s), po.partPose[i])) reshape = true;
            c->syncedVersion_ = cv;
        }
        // A rebuild already places the body at its transform, so teleport is needed only when the
        // parts are unchanged.
        if (reshape) rebuildBody(po, true);
        else if (moved) teleport(po, bodyFrame(rb));
        po.version = v;
        for (PhysicsObject* r : po.riders)
            if (r->transform->version() != r->version) place(*r);
        // These requests are cleared in writeBack, after the step. During a sync for a query they
        // are left alone and wait for the next step.
        if (step && (rb.hasMovePosition_ || rb.hasMoveRotation_)) {
            // A half that was not requested is taken from the transform, so moving the position
            // keeps the rotation and the other way round.
            Vec3 p = rb.hasMovePosition_ ? rb.movePosition_ : rb.transform().position();
            Quat q = rb.hasMoveRotation_ ? rb.moveRotation_ : rb.transform().rotation();
            if (po.kinematic) po.rigid()->setWorldTransform(toBt(p, q) * po.principal);  // swept: Bullet infers the velocity
            else teleport(po, toBt(p, q));
        }
    }

    void syncAll(bool step) {
        // Detaching and attaching adds, frees and reorders objects, which would upset the index
        // loop below, so these colliders are collected first and moved afterwards.
        std::vector<Collider*> rehome;
        for (size_t i = 0; i < objects.size(); ++i) {
            PhysicsObject& po = *objects[i];
            switch (po.kind) {
                case Kind::Body: syncBody(po, step); break;
                case Kind::Static:
                case Kind::Trigger:
                case Kind::Controller: {
                    if (po.rides) break;  // follows its body
                    // The common case: an unmoved object costs one comparison.
                    if (po.transform->version() == po.version) break;
                    Collider& c = *po.colliders.front();
                    if (po.kind != Kind::Controller && findBody(c)) rehome.push_back(&c);  // parented under a body
                    else place(po);
                    break;
                }
            }
        }
        for (Collider* c : rehome) {
            detachCollider(*c);
            attachCollider(*c);
        }
    }

    // Copies the result of the step into the transforms. Sleeping bodies are skipped, so their
    // transforms and versions stay untouched.
    void writeBack() {
        for (auto& o : objects) {
            PhysicsObject& po = *o;
            if (po.kind != Kind::Body) continue;
            Rigidbody& rb = *po.body;
            btRigidBody* body = po.rigid();
            bool moved = false;
            if (po.kinematic) {
                // The requested pose is written as given rather than read back from Bullet, so it
                // does not pick up rounding from the principal frame.
                if (rb.hasMovePosition_ || rb.hasMoveRotation_) {
                    Transform& t = rb.transform();
                    if (rb.hasMovePosition_) t.setPosition(rb.movePosition_);
                    if (rb.hasMoveRotation_) t.setRotation(rb.moveRotation_);
                    moved = true;
                }
            } else if (body->isActive()) {
                // Contacts may have added spin during the step, so the limit is applied again, on
                // top of the one before the step.
                clampAngular(po);
                btTransform t = body->getWorldTransform() * po.principal.inverse();
                rb.transform().SetPositionAndRotation(fromBt(t.getOrigin()), fromBt(t.getRotation()));
                world.updateSingleAabb(body);
                moved = true;
            }
            // Cleared for sleeping bodies too, so that a request lasts for one step.
            rb.hasMovePosition_ = rb.hasMoveRotation_ = false;
            if (!moved) continue;
            // Read after the transform was written. Otherwise the next sync would take our own
            // result for a move made from outside, teleport the body and keep it from sleeping.
            po.version = rb.transform().version();
            for (Collider* c : po.colliders) c->syncedVersion_ = c->transform().version();
            // Riders follow before contacts are gathered, because triggers are tested at their
            // positions after the step.
            for (PhysicsObject* r : po.riders) place(*r);
        }
    }

    // Scales the spin down to the limit and keeps its axis: a limit of 7 and a spin of 14 halve
    // the vector. A negative limit means no limit. A zero spin cannot pass the test, so the
    // division is defined.
    void clampAngular(PhysicsObject& po) {
        btRigidBody* body = po.rigid();
        float maxW = po.body->maxAngularVelocity_;
        btVector3 w = body->getAngularVelocity();
        if (maxW >= 0 && w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
    }

    // ---- contacts ----

    static bool valid(const ContactPair& p) {
        // A pair may be reported while both colliders exist, are in a world and have the epoch
        // they had when the pair was recorded. The epoch catches a collider that left and came
        // back, which then starts a new contact.
        const Collider* a = p.ra.get();
        const Collider* b = p.rb.get();
        return a && b && a->object_ && b->object_ && a->epoch_ == p.ea && b->epoch_ == p.eb &&
               !a->destroyRequested() && !b->destroyRequested();
    }

    // Orders the two by instance id, so a pair has the same key whichever side found it.
    // Duplicates are allowed here; the gathering methods sort and remove them.
    static void addPair(std::vector<ContactPair>& out, Collider* x, Collider* y) {
        if (x == y) return;
        ContactPair p;
        if (x->instanceId() > y->instanceId()) std::swap(x, y);
        p.ka = x->instanceId();
        p.kb = y->instanceId();
        p.a = x;
        p.b = y;
        out.push_back(p);
    }

    // Finds the overlaps of the triggers. Ignore rules are checked here because the dispatcher
    // drops trigger pairs without looking at them.
    void gatherTriggers(std::vector<ContactPair>& out) {
        for (auto& o : objects) {
            PhysicsObject& po = *o;
            if (po.kind != Kind::Trigger) continue;
            auto* ghost = static_cast<btPairCachingGhostObject*>(po.object.get());
            Collider& self = *po.colliders.front();
            const WorldShape& zone = self.worldShape();
            // The ghost's pairs are box-level candidates; each is confirmed on the exact shapes.
            btBroadphasePairArray& pairs = ghost->getOverlappingPairCache()->getOverlappingPairArray();
            for (int i = 0; i < pairs.size(); ++i) {
                // The ghost can be on either side of the pair; this picks the other one.
                btBroadphaseProxy* p = pairs[i].m_pProxy0->m_clientObject == ghost ? pairs[i].m_pProxy1 : pairs[i].m_pProxy0;
                PhysicsObject* other = PhysicsObject::of(static_cast<btCollisionObject*>(p->m_clientObject));
                if (!other || (other->kind == Kind::Trigger && other < &po)) continue;  // trigger pairs once
                // A body is one object to the broadphase but may hold several colliders. Each is
                // tested, so a body with two parts inside a zone gives two pairs.
                for (Collider* oc : other->colliders)
                    if (!owner.ignores(self, *oc) && geom::Overlaps(zone, oc->worldShape())) addPair(out, &self, oc);
            }
        }
        // merge walks the old and new lists side by side and needs both sorted by key without
        // duplicates.
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end(), [](const ContactPair& x, const ContactPair& y) { return x.sameKey(y); }),
                  out.end());
    }

    // Turns Bullet's contact points into pairs of colliders with their samples. Several manifolds
    // and points can belong to one pair; they end up as a single entry.
    void gatherCollisions(std::vector<ContactPair>& out, std::vector<ContactSample>& pts) {
        int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* man = dispatcher.getManifoldByIndexInternal(i);
            PhysicsObject* a = PhysicsObject::of(man->getBody0());
            PhysicsObject* b = PhysicsObject::of(man->getBody1());
            if (!a || !b || a->kind == Kind::Trigger || b->kind == Kind::Trigger) continue;
            for (int k = 0; k < man->getNumContacts(); ++k) {
                const btManifoldPoint& pt = man->getContactPoint(k);
                // Every point Bullet keeps counts (it drops them beyond the breaking threshold, 2 cm),
                // so a contact starts in the step the solver first acts on it.
                if (pt.getDistance() > man->getContactBreakingThreshold()) continue;
                // The index names the part of a compound. For a plain shape it is out of range,
                // and colliderAt then returns the object's first collider.
                Collider* ca = a->colliderAt(pt.m_index0);
                Collider* cb = b->colliderAt(pt.m_index1);
                if (!ca || !cb || ca == cb) continue;
                Vec3 normal = fromBt(pt.m_normalWorldOnB);  // from b toward a
                // Swapping the colliders also turns the normal, so it keeps pointing from b toward
                // a.
                if (ca->instanceId() > cb->instanceId()) { std::swap(ca, cb); normal = -normal; }
                // The reported point lies halfway between the two surfaces, which differ when the
                // shapes overlap or are slightly apart.
                ContactSample s{ca->instanceId(), cb->instanceId(),
                                (fromBt(pt.getPositionWorldOnA()) + fromBt(pt.getPositionWorldOnB())) * 0.5f, normal,
                                pt.getDistance(), pt.getAppliedImpulse()};
                pts.push_back(s);
                addPair(out, ca, cb);
            }
        }
        // Uses the same order as the pairs, and stays stable so the points of a pair keep the
        // order in which Bullet listed them.
        std::stable_sort(pts.begin(), pts.end(), [](const ContactSample& x, const ContactSample& y) {
            return x.ka != y.ka ? x.ka < y.ka : x.kb < y.kb;
        });
        std::sort(out.begin(), out.end());
        out.erase(std::unique(out.begin(), out.end(), [](const ContactPair& x, const ContactPair& y) { return x.sameKey(y); }),
                  out.end());
        // One walk through both sorted lists. Samples keyed (1,2), (1,2), (1,5) give the pair
        // (1,2) first 0 and count 2, and the pair (1,5) first 2 and count 1.
        size_t s = 0;
        for (ContactPair& p : out) {
            while (s < pts.size() && (pts[s].ka < p.ka || (pts[s].ka == p.ka && pts[s].kb < p.kb))) ++s;
            p.first = s;
            while (s < pts.size() && pts[s].ka == p.ka && pts[s].kb == p.kb) {
                // The normals point toward a, so the sum is the push on a. It holds the normal
                // impulses, without friction.
                p.impulse += pts[s].normal * pts[s].impulse;
                ++s;
            }
            p.count = s - p.first;
            p.relativeVelocity = velocityOf(*p.b) - velocityOf(*p.a);
        }
    }

    // Uses the velocity saved before the step, because afterwards the solver has already taken
    // away the approach speed. It is the body's linear velocity without the share of its spin;
    // anything that is not a body counts as still.
    static Vec3 velocityOf(const Collider& c) {
        PhysicsObject* po = c.object_;
        if (po && po->kind == Kind::Body) return fromBt(po->preStepVelocity);
        return {};
    }

    // Marks every pair of `next` as continuing or new, moving the held references over from `prev`.
    // Pairs of `prev` that did not continue are left with entered = false and reported as exits when valid.
    static void merge(std::vector<ContactPair>& prev, std::vector<ContactPair>& next, std::vector<const ContactPair*>& exits) {
        // Walks both sorted lists once. With old pairs A and C and new pairs B and C, A is an
        // exit, B enters and C continues.
        size_t i = 0;
        for (ContactPair& p : next) {
            while (i < prev.size() && prev[i] < p) {
                // The exits point into prev, so that list must stay unchanged until they have been
                // delivered.
                if (valid(prev[i])) exits.push_back(&prev[i]);
                ++i;
            }
            bool continuing = false;
            if (i < prev.size() && prev[i].sameKey(p)) {
                ContactPair& q = prev[i];
                // The key alone is not enough: a collider removed and added again keeps its id but
                // has a new epoch. Such a pair enters anew, and no exit is reported for the old
                // one.
                continuing = valid(q) && q.ea == p.a->epoch_ && q.eb == p.b->epoch_;
                if (continuing) {
                    p.ra = std::move(q.ra);
                    p.rb = std::move(q.rb);
                }
                ++i;
            }
            if (!continuing) {
                // A new pair takes its own references here, so it can be checked with valid during
                // the callbacks and in the next step.
                p.ra.reset(p.a);
                p.rb.reset(p.b);
            }
            p.ea = p.a->epoch_;
            p.eb = p.b->epoch_;
            p.entered = !continuing;
        }
        for (; i < prev.size(); ++i)
            if (valid(prev[i])) exits.push_back(&prev[i]);
    }

    template <class F>
    static void deliver(Collider& self, F fn) { physics_detail::Deliver(self, std::move(fn)); }

    enum class Phase { Enter, Stay, Exit };

    // Tells each of the two colliders about the other. Shared by the three phases so that the
    // checks are the same for each.
    void sendTrigger(const ContactPair& p, Phase phase) {
        auto send = [&](Collider& self, Collider& other) {
            deliver(self, [&](Component& c) {
                if (phase == Phase::Enter) c.OnTriggerEnter(other);
                else if (phase == Phase::Stay) c.OnTriggerStay(other);
                else c.OnTriggerExit(other);
            });
        };
        if (!valid(p)) return;
        send(*p.ra, *p.rb);
        // The first side's handlers may have destroyed or removed either collider, so the pair is
        // checked again before the other side hears of it.
        if (!valid(p)) return;
        send(*p.rb, *p.ra);
    }

    // Describes the contact as seen from one side. The pair stores its values for a, so b gets the
    // normals, impulse and relative velocity with the sign turned.
    Collision makeCollision(const ContactPair& p, const std::vector<ContactSample>& pts, bool forA, bool withContacts) {
        Collider& self = forA ? *p.ra : *p.rb;
        Collider& other = forA ? *p.rb : *p.ra;
        float sign = forA ? 1.f : -1.f;
        Collision col;
        col.collider = &other;
        col.rigidbody = other.attachedRigidbody();
        col.gameObject = &other.gameObject();
        // When the other collider belongs to a body, the body's transform is reported, while
        // gameObject stays the collider's own.
        col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
        col.relativeVelocity = p.relativeVelocity * sign;
        col.impulse = p.impulse * sign;
        // Exits are sent without points, as the surfaces no longer touch; their impulse and
        // velocity are those of the last step in contact.
        if (withContacts)
            for (size_t i = p.first; i < p.first + p.count && i < pts.size(); ++i)
                col.contacts.push_back({pts[i].point, pts[i].normal * sign, &self, &other, pts[i].separation});
        return col;
    }

    // Collisions report enter and exit but no stay. The pair is checked before each side, since a
    // handler may remove a collider.
    void sendCollision(const ContactPair& p, const std::vector<ContactSample>& pts, bool enter) {
        for (int side = 0; side < 2; ++side) {
            if (!valid(p)) return;
            Collision col = makeCollision(p, pts, side == 0, enter);
            deliver(side == 0 ? *p.ra : *p.rb, [&](Component& c) {
                if (enter) c.OnCollisionEnter(col);
                else c.OnCollisionExit(col);
            });
        }
    }

    // Gathers and merges everything before the first callback, so handlers that add, move or
    // destroy objects cannot disturb a list still being built.
    void contacts() {
        triggersNext.clear();
        collisionsNext.clear();
        samplesNext.clear();
        gatherTriggers(triggersNext);
        gatherCollisions(collisionsNext, samplesNext);
        std::vector<const ContactPair*> triggerExits, collisionExits;
        merge(triggers, triggersNext, triggerExits);
        merge(collisions, collisionsNext, collisionExits);
        // Exits go first, so a collider leaves its old contacts before it enters new ones. They
        // use the old samples, because their index ranges refer to that list.
        for (const ContactPair* p : collisionExits) sendCollision(*p, samples, false);
        for (const ContactPair* p : triggerExits) sendTrigger(*p, Phase::Exit);
        for (const ContactPair& p : collisionsNext)
            if (p.entered) sendCollision(p, samplesNext, true);
        for (const ContactPair& p : triggersNext) sendTrigger(p, p.entered ? Phase::Enter : Phase::Stay);
        // Swapped after delivery, since the exits point into the old lists. Pairs and samples are
        // swapped together to keep the ranges matching.
        std::swap(triggers, triggersNext);
        std::swap(collisions, collisionsNext);
        std::swap(samples, samplesNext);
    }

    // Drops the cached contacts of one pair so that a changed ignore rule takes hold. The pair
    // itself stays, and the dispatcher computes contacts again if it is allowed. Two colliders of
    // the same body have no pair between them.
    void cleanPairs(Collider& a, Collider& b) {
        if (!a.object_ || !b.object_ || a.object_ == b.object_) return;
        btBroadphaseProxy* pa = a.object_->object->getBroadphaseHandle();
        btBroadphaseProxy* pb = b.object_->object->getBroadphaseHandle();
        if (!pa || !pb) return;
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        if (btBroadphasePair* pair = cache->findPair(pa, pb)) cache->cleanOverlappingPair(*pair, &dispatcher);
    }

    // A layer rule can concern many colliders, so the contacts of every overlapping pair are
    // dropped and those still allowed are found again in the next step.
    void cleanAllPairs() {
        btOverlappingPairCache* cache = broadphase.getOverlappingPairCache();
        btBroadphasePairArray& arr = cache->getOverlappingPairArray();
        for (int i = 0; i < arr.size(); ++i) cache->cleanOverlappingPair(arr[i], &dispatcher);
    }
};

namespace {
// Bullet's hook is one function for the whole process and gets just the two shapes, so the world
// is found through the collider. Shapes without an owner are allowed to touch.
bool childPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* a = s0 ? static_cast<Collider*>(s0->getUserPointer()) : nullptr;
    auto* b = s1 ? static_cast<Collider*>(s1->getUserPointer()) : nullptr;
    if (!a || !b) return true;
    World* w = a->gameObject().world();
    PhysicsWorld* pw = w ? w->findSystem<PhysicsWorld>() : nullptr;
    return !pw || !pw->ignores(*a, *b);
}
}  // namespace

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(*this)) {}
// Defined here because destroying the unique_ptr needs the complete Impl type.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }

// Bodies opt out of Bullet's world gravity in applySettings, so the new value has to be given to
// each one.
void PhysicsWorld::setGravity(Vec3 g) {
    impl_->gravity = g;
    impl_->world.setGravity(toBt(g));
    for (auto& o : impl_->objects)
        if (o->kind == Kind::Body) impl_->applySettings(*o);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // Both directions are written: ignoring layers 3 and 5 sets bit 5 in word 3 and bit 3 in
        // word 5.
        impl_->layerIgnore[a] |= 1u << b;
        impl_->layerIgnore[b] |= 1u << a;
    } else {
        impl_->layerIgnore[a] &= ~(1u << b);
        impl_->layerIgnore[b] &= ~(1u << a);
    }
    // Without this, pairs already touching could keep contacts found under the old rule.
    impl_->cleanAllPairs();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerIgnore[a] >> b) & 1u;
}

// Each collider lists the other once, so repeated calls change nothing and a single erase undoes
// them.
void PhysicsWorld::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    if (&a == &b) return;
    if (ignore) {
        if (std::find(a.ignored_.begin(), a.ignored_.end(), &b) == a.ignored_.end()) a.ignored_.push_back(&b);
        if (std::find(b.ignored_.begin(), b.ignored_.end(), &a) == b.ignored_.end()) b.ignored_.push_back(&a);
    } else {
        std::erase(a.ignored_, &b);
        std::erase(b.ignored_, &a);
    }
    impl_->cleanPairs(a, b);
}

// One list is enough, as IgnoreCollision writes both sides. Layer rules are not considered here;
// ignores covers both.
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return std::find(a.ignored_.begin(), a.ignored_.end(), &b) != a.ignored_.end();
}

bool PhysicsWorld::ignores(const Collider& a, const Collider& b) const {
    int la = a.gameObject().layer(), lb = b.gameObject().layer();
    // The range test also guards the table index and the shift. A layer outside 0 to 31 has no
    // layer rules.
    if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && ((impl_->layerIgnore[la] >> lb) & 1u)) return true;
    return !a.ignored_.empty() && std::find(a.ignored_.begin(), a.ignored_.end(), &b) != a.ignored_.end();
}

// Lets queries see moved transforms between steps. It works once per frame unless forced, so a
// transform moved after the first call in a frame needs force to be seen before the next step.
void PhysicsWorld::SyncTransforms(bool force) {
    int frame = world().time().frameCount;
    if (!force && frame == impl_->lastSyncFrame) return;
    impl_->lastSyncFrame = frame;
    impl_->syncAll(false);
}

void PhysicsWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    // Old pairs keep the step running even when the last object is gone, so that the lists are
    // brought up to date once more.
    if (m.objects.empty() && m.triggers.empty() && m.collisions.empty()) return;
    m.syncAll(true);
    for (auto& o : m.objects) {
        if (!o->isDynamic()) continue;
        m.clampAngular(*o);
        btRigidBody* body = o->rigid();
        // Bullet's factors hold back forces and impulses but not velocity the body already has, so
        // motion along a frozen axis is removed here.
        body->setLinearVelocity(body->getLinearVelocity() * body->getLinearFactor());
        body->setAngularVelocity(body->getAngularVelocity() * body->getAngularFactor());
        // Saved after clamping and freezing, for the relative velocity of this step's contacts.
        o->preStepVelocity = body->getLinearVelocity();
    }
    // Zero substeps makes Bullet advance once by exactly dt, without its own time accumulator or
    // interpolation.
    m.world.stepSimulation(dt, 0, dt);
    // Comes before contacts, so the overlap tests and the event handlers see the positions after
    // the step.
    m.writeBack();
    m.contacts();
}

// Gathers candidates by bounding box. The caller still has to test exact shapes, because a body
// whose box is touched adds all its colliders, even those outside. Triggers are included, and out
// is cleared first.
void PhysicsWorld::collectInBox(Vec3 min, Vec3 max, std::vector<Collider*>& out) {
    struct Callback : btBroadphaseAabbCallback {
        std::vector<Collider*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            if (auto* po = PhysicsObject::of(static_cast<btCollisionObject*>(proxy->m_clientObject)))
                out->insert(out->end(), po->colliders.begin(), po->colliders.end());
            return true;
        }
    } cb;
    out.clear();
    cb.out = &out;
    impl_->broadphase.aabbTest(toBt(min), toBt(max), cb);
}

// The same for a ray, or with inflate above zero for a thick sweep such as a sphere of that
// radius. The results are candidates in no particular order.
void PhysicsWorld::collectAlongRay(Vec3 from, Vec3 to, float inflate, std::vector<Collider*>& out) {
    Vec3 d = to - from;
    float len = d.magnitude();
    // A ray this short has no usable direction and would divide by almost zero, so a box around
    // its start is searched instead.
    if (len < 1e-6f) {
        Vec3 e = Vec3::one() * inflate;
        collectInBox(from - e, from + e, out);
        return;
    }
    struct Callback : btBroadphaseRayCallback {
        std::vector<Collider*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            if (auto* po = PhysicsObject::of(static_cast<btCollisionObject*>(proxy->m_clientObject)))
                out->insert(out->end(), po->colliders.begin(), po->colliders.end());
            return true;
        }
    } cb;
    out.clear();
    cb.out = &out;
    Vec3 dir = d / len;
    // Prepares the slab test that Bullet runs on each box. A direction of (0, -1, 0) gives the
    // inverse (large, -1, large) and the signs (0, 1, 0); the large value stands in for a division
    // by zero.
    for (int i = 0; i < 3; ++i) {
        cb.m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
        cb.m_signs[i] = cb.m_rayDirectionInverse[i] < 0 ? 1u : 0u;
    }
    // The direction has length 1, so the limit is the ray's length in world units.
    cb.m_lambda_max = len;
    btVector3 e(inflate, inflate, inflate);
    impl_->broadphase.rayTest(toBt(from), toBt(to), cb, -e, e);
}

size_t PhysicsWorld::objectCount() const { return impl_->objects.size(); }
size_t PhysicsWorld::contactPairCount() const { return impl_->triggers.size() + impl_->collisions.size(); }

// Adding twice does nothing. The epoch is raised before the collider is attached, so pairs from an
// earlier stay in the world no longer match.
void PhysicsWorld::add(Collider& c) {
    if (c.object_) return;
    ++c.epoch_;
    impl_->attachCollider(c);
}

void PhysicsWorld::remove(Collider& c) { impl_->detachCollider(c); }

// For a change of size or of trigger state. The cached world shape is dropped first so that the
// new object is built from fresh values. The epoch stays the same, so a contact that lasts through
// the rebuild is not reported as new.
void PhysicsWorld::rebuild(Collider& c) {
    if (!c.object_) return;
    c.shapeValid_ = false;
    impl_->detachCollider(c);
    impl_->attachCollider(c);
}

void PhysicsWorld::add(Rigidbody& rb) { impl_->addBody(rb); }
void PhysicsWorld::remove(Rigidbody& rb) { impl_->removeBody(rb); }

// Velocity is kept only if the body stays kinematic or stays dynamic; switching between the two
// starts it from rest.
void PhysicsWorld::rebuild(Rigidbody& rb) {
    if (!rb.object_) return;
    bool wasKinematic = rb.object_->kinematic;
    impl_->rebuildBody(*rb.object_, wasKinematic == rb.isKinematic_);
    for (PhysicsObject* r : rb.object_->riders) impl_->place(*r);
}

// For settings such as drag or constraints, which need no rebuild. The body is woken because a
// sleeping one would not respond to them.
void PhysicsWorld::refresh(Rigidbody& rb) {
    if (!rb.object_) return;
    impl_->applySettings(*rb.object_);
    rb.object_->rigid()->activate(true);
}

// Pushes a controller's move to Bullet at once, so queries and other controllers find it in its
// new place. Storing the version keeps the next sync from placing it again. Only the pose changes;
// the shape stays as built.
void PhysicsWorld::controllerMoved(CharacterController& cc) {
    PhysicsObject* po = cc.object_;
    if (!po) return;
    const WorldShape& s = cc.worldShape();
    po->object->setWorldTransform(poseOf(s));
    impl_->world.updateSingleAabb(po->object.get());
    po->version = cc.transform().version();
    cc.syncedVersion_ = po->version;
}

}  // namespace engine
