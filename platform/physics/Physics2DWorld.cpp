/*
 * Runs the 2D simulation of one world on Box2D and keeps it in step with the engine's transforms.
 * A fixed step copies changed transforms into Box2D, steps it, writes the moved bodies back and
 * only then hands out the contacts queued during the step. Version numbers on transforms tell
 * outside changes from the ones written here. A collider's fixture hangs on the nearest active
 * Rigidbody2D at or above it, or on a static body of its own. Queries read Box2D as it stands,
 * without copying transforms in first.
 */
#include "platform/physics/ContactDelivery.h"
#include "platform/physics/Physics2DWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/runtime/GameObject.h"
#include "platform/runtime/World.h"

namespace engine {

namespace {
// Stands in for an infinite cast length. The end point is origin + d * len, and with d = (1, 0) an
// infinite len would make y 0 * infinity, which is NaN.
constexpr float kMaxRay = 1e5f;

b2Vec2 toB2(Vec2 v) { return {v.x, v.y}; }
Vec2 fromB2(const b2Vec2& v) { return {v.x, v.y}; }
Vec2 xy(Vec3 v) { return {v.x, v.y}; }

// Rotation about z of a transform, in radians.
float zAngle(const Transform& t) {
    // Turns the x axis and measures its direction, so the result stays within -pi to pi, while a
    // Box2D body's angle keeps growing as it spins.
    Vec3 r = t.rotation() * Vec3::right();
    return std::atan2(r.y, r.x);
}

// The pointer is put there by createFixture, so a fixture lives no longer than its collider's
// registration; destroyFixture ends both.
Collider2D* colliderOf(b2Fixture* f) { return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr; }

b2BodyType typeOf(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// The tolerance absorbs the rounding from turning world poses into a body's frame. An exact
// comparison would rebuild fixtures that never moved against their body.
bool sameLocal(const Shape2D& a, const Shape2D& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) <= 1e-5f; };
    return a.type == b.type && near(a.center.x, b.center.x) && near(a.center.y, b.center.y) && near(a.angle, b.angle) &&
           near(a.halfSize.x, b.halfSize.x) && near(a.halfSize.y, b.halfSize.y) && near(a.radius, b.radius);
}

// A contact noted during Step for delivery afterwards. Handlers may destroy or disable colliders
// before it is delivered, so each side is held as a Ref with the epoch it had when the contact was
// queued.
struct ContactEvent {
    enum Kind { TriggerEnter, TriggerExit, CollisionEnter } kind;
    Ref<Collider2D> a, b;
    uint32_t ea, eb;
    std::vector<ContactPoint2D> points;  // normals toward a
    Vec2 relativeVelocity;               // b's minus a's
};
}  // namespace

struct Physics2DWorld::Impl : b2ContactListener, b2ContactFilter {
    Physics2DWorld& owner;
    b2World world{b2Vec2(0, -9.81f)};
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    // Bit b of word a is set when layers a and b ignore each other; both directions are stored, so
    // either order of lookup gives the same answer.
    uint32_t layerIgnore[32] = {};
    int quiet = 0;  // while we tear things down Box2D's end callbacks are not contacts ending
    std::vector<ContactEvent> events;

    explicit Impl(Physics2DWorld& o) : owner(o) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
    }

    // Detaches the colliders and bodies still registered, because the Box2D objects they point at
    // are freed when `world` is destroyed right after this body.
    ~Impl() override {
        ++quiet;
        for (Collider2D* c : colliders) {
            c->fixture_ = nullptr;
            c->ownBody_ = nullptr;
            c->body_ = nullptr;
        }
        for (Rigidbody2D* rb : bodies) rb->body_ = nullptr;
    }

    // Mutes the contact callbacks for a scope. Box2D calls EndContact at once when a body or
    // fixture is destroyed, disabled or changes type. A counter rather than a flag lets scopes
    // nest.
    struct Quiet {
        Impl& m;
        explicit Quiet(Impl& impl) : m(impl) { ++m.quiet; }
        ~Quiet() { --m.quiet; }
    };

    // ---- contact callbacks (inside Step: only queue) ----

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        Collider2D* a = colliderOf(fa);
        Collider2D* b = colliderOf(fb);
        if (a && b) {
            int la = a->gameObject().layer(), lb = b->gameObject().layer();
            // A layer outside 0 to 31 skips the matrix, since it would index past the array or
            // shift too far.
            if (la >= 0 && la < 32 && lb >= 0 && lb < 32 && ((layerIgnore[la] >> lb) & 1u)) return false;
        }
        return b2ContactFilter::ShouldCollide(fa, fb);
    }

    void BeginContact(b2Contact* contact) override {
        if (quiet) return;
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        // Starts as a trigger event and becomes a collision only if neither fixture is a sensor;
        // sensor contacts have no manifold to read.
        ContactEvent e{ContactEvent::TriggerEnter, Ref<Collider2D>(a), Ref<Collider2D>(b), a->epoch_, b->epoch_, {}, {}};
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) {
            e.kind = ContactEvent::CollisionEnter;
            b2WorldManifold wm;
            contact->GetWorldManifold(&wm);
            Vec2 n = -fromB2(wm.normal);  // Box2D's normal runs from A to B
            // Only the first pointCount entries of the world manifold are filled in.
            for (int i = 0; i < contact->GetManifold()->pointCount; ++i)
                e.points.push_back({fromB2(wm.points[i]), n, b, a, wm.separations[i]});
            b2Body* ba = contact->GetFixtureA()->GetBody();
            b2Body* bb = contact->GetFixtureB()->GetBody();
            // Velocities of the centres of mass; spin at the contact point is not included.
            e.relativeVelocity = fromB2(bb->GetLinearVelocity()) - fromB2(ba->GetLinearVelocity());
        }
        events.push_back(std::move(e));
    }

    void EndContact(b2Contact* contact) override {
        if (quiet) return;
        // Only pairs with a sensor queue an end; ContactEvent has no kind for two solid colliders
        // parting.
        if (!contact->GetFixtureA()->IsSensor() && !contact->GetFixtureB()->IsSensor()) return;
        Collider2D* a = colliderOf(contact->GetFixtureA());
        Collider2D* b = colliderOf(contact->GetFixtureB());
        if (!a || !b) return;
        events.push_back({ContactEvent::TriggerExit, Ref<Collider2D>(a), Ref<Collider2D>(b), a->epoch_, b->epoch_, {}, {}});
    }

    // ---- bodies and fixtures ----

    static Rigidbody2D* findBody(Collider2D& c) {
        // Walks from the collider's own object towards the root, so the nearest usable body wins.
        // Skipping disabled and dying bodies is what lets removeBody pass its colliders on to the
        // next one up.
        for (Transform* t = &c.transform(); t; t = t->parent())
            for (auto& comp : t->gameObject().components()) {
                auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                if (rb && !rb->destroyRequested() && rb->isActiveAndEnabled()) return rb;
            }
        return nullptr;
    }

    void applyMass(Rigidbody2D& rb) {
        b2Body* body = rb.body_;
        if (!body || body->GetType() != b2_dynamicBody) return;
        // Has Box2D work out mass, centre and inertia from the fixtures, all of density 1, then
        // scales to the wanted mass while keeping that distribution. Fixtures adding up to mass 6
        // with mass_ 3 give half the inertia and the same centre.
        body->ResetMassData();
        b2MassData md;
        body->GetMassData(&md);
        // Box2D replaces a mass of zero or less by 1, so a tiny positive one is passed instead.
        float mass = std::max(rb.mass_, 1e-6f);
        if (md.mass > 0) {
            md.I *= mass / md.mass;
        } else {
            // Without fixture mass there is no distribution to scale; zero inertia means that
            // forces can't turn the body.
            md.I = 0;
            md.center.SetZero();
        }
        md.mass = mass;
        body->SetMassData(&md);
    }

    void applySettings(Rigidbody2D& rb) {
        b2Body* body = rb.body_;
        if (!body) return;
        body->SetLinearDamping(rb.drag_);
        body->SetAngularDamping(rb.angularDrag_);
        body->SetGravityScale(rb.gravityScale_);
        // Bit 4 of the constraints freezes rotation; bits 1 and 2 freeze x and y, which Box2D has
        // no setting for, so syncIn and writeBack handle them.
        body->SetFixedRotation(static_cast<int>(rb.constraints_) & 4);
        body->SetBullet(rb.detection_ == CollisionDetectionMode2D::Continuous);
        // Changed only on a real difference, because SetType drops the body's contacts, and muted
        // because those contacts haven't truly ended.
        if (body->GetType() != typeOf(rb.bodyType_)) {
            Quiet q(*this);
            body->SetType(typeOf(rb.bodyType_));
        }
        if (body->IsEnabled() != rb.simulated_) {
            Quiet q(*this);
            body->SetEnabled(rb.simulated_);
        }
        // Must come last: changing the type or fixed rotation makes Box2D recompute the mass from
        // the fixtures.
        applyMass(rb);
    }

    void createFixture(Collider2D& c) {
        c.world_ = &owner;
        Rigidbody2D* rb = findBody(c);
        // The collider may register before its body does. The collider has no fixture yet, so
        // addBody doesn't adopt it and it is still created just once, below.
        if (rb && !rb->body_) addBody(*rb);
        Shape2D w = c.worldShape();
        b2Body* body;
        if (rb) {
            body = rb->body_;
        } else {
            // With no Rigidbody2D above, the collider gets a static body placed at its transform,
            // so a later plain move needs only SetTransform and not a new fixture.
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = toB2(xy(c.transform().position()));
            def.angle = zAngle(c.transform());
            body = world.CreateBody(&def);
            c.ownBody_ = body;
        }
        // The shape in the body's frame.
        b2Vec2 bp = body->GetPosition();
        float ba = body->GetAngle();
        Vec2 d = w.center - fromB2(bp);
        // Turns the offset back by the body's angle. With the body at (1, 0) turned 90 degrees and
        // the shape's centre at (1, 2), d is (0, 2), cs 0 and sn -1, which gives the local centre
        // (2, 0).
        float cs = std::cos(-ba), sn = std::sin(-ba);
        Shape2D local = w;
        local.center = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
        local.angle = w.angle - ba;

        b2PolygonShape box;
        b2CircleShape circle;
        b2FixtureDef fd;
        if (w.type == Shape2D::Type::Box) {
            // The lower limit keeps a shape scaled to zero from becoming degenerate, as Box2D
            // needs a polygon with some area.
            box.SetAsBox(std::max(w.halfSize.x, 1e-3f), std::max(w.halfSize.y, 1e-3f), toB2(local.center), local.angle);
            fd.shape = &box;
        } else {
            circle.m_p = toB2(local.center);
            circle.m_radius = std::max(w.radius, 1e-3f);
            fd.shape = &circle;
        }
        // Only sets how the fixtures weigh against each other; applyMass scales the total to the
        // body's mass.
        fd.density = 1.f;
        fd.friction = c.material_ ? c.material_->friction : 0.4f;
        fd.restitution = c.material_ ? c.material_->bounciness : 0.f;
        fd.isSensor = c.isTrigger_;
        fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
        // Box2D clones the shape, so the box and circle may live on the stack.
        c.fixture_ = body->CreateFixture(&fd);
        c.body_ = rb;
        // Keeps the sizes before the lower limit was applied, so syncIn compares like with like
        // and a tiny collider isn't rebuilt at each change.
        c.local_ = local;
        c.syncedVersion_ = c.transform().version();
        colliders.push_back(&c);
        if (rb) applyMass(*rb);
    }

    void destroyFixture(Collider2D& c) {
        if (!c.fixture_) return;
        Quiet q(*this);
        // Destroying the collider's own body takes its fixture along; on a shared body only this
        // fixture goes.
        if (c.ownBody_) world.DestroyBody(c.ownBody_);
        else c.fixture_->GetBody()->DestroyFixture(c.fixture_);
        Rigidbody2D* rb = c.body_;
        c.fixture_ = nullptr;
        c.ownBody_ = nullptr;
        c.body_ = nullptr;
        // Changes the list, so a caller going through `colliders` must gather its targets in a
        // separate vector first, as addBody, removeBody and syncIn do.
        std::erase(colliders, &c);
        if (rb) applyMass(*rb);
    }

    void addBody(Rigidbody2D& rb) {
        if (rb.body_) return;
        Transform& t = rb.transform();
        b2BodyDef def;
        def.type = typeOf(rb.bodyType_);
        def.position = toB2(xy(t.position()));
        def.angle = zAngle(t);
        def.linearVelocity = toB2(rb.velocity_);
        def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
        def.enabled = rb.simulated_;
        // body_ is set before any collider is adopted: createFixture calls addBody for a body
        // without one, and would otherwise recurse.
        rb.body_ = world.CreateBody(&def);
        rb.world_ = &owner;
        rb.syncedVersion_ = t.version();
        bodies.push_back(&rb);
        applySettings(rb);
        std::vector<Collider2D*> adopt;
        for (Collider2D* c : rb.GetComponentsInChildren<Collider2D>())
            if (c->fixture_ && findBody(*c) == &rb) adopt.push_back(c);
        for (Collider2D* c : adopt) {
            destroyFixture(*c);
            createFixture(*c);
        }
    }

    void removeBody(Rigidbody2D& rb) {
        if (!rb.body_) return;
        // Saved so that a later addBody resumes with the same motion; the engine side counts in
        // degrees, Box2D in radians.
        rb.velocity_ = fromB2(rb.body_->GetLinearVelocity());
        rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
        std::vector<Collider2D*> homeless;
        for (Collider2D* c : colliders)
            if (c->body_ == &rb) homeless.push_back(c);
        for (Collider2D* c : homeless) {
            // Cleared before DestroyBody frees the fixtures, so that no collider is left pointing
            // at freed memory.
            c->fixture_ = nullptr;  // go with the body
            c->body_ = nullptr;
            std::erase(colliders, c);
        }
        {
            Quiet q(*this);
            world.DestroyBody(rb.body_);
        }
        rb.body_ = nullptr;
        std::erase(bodies, &rb);
        // The body must already be disabled or marked for destruction here, or findBody would pick
        // it again and createFixture would bring it back. The colliders go to the next body up or
        // become static.
        for (Collider2D* c : homeless)
            if (c->isActiveAndEnabled() && !c->destroyRequested()) createFixture(*c);
    }

    // ---- transforms ----

    void syncIn() {
        for (Rigidbody2D* rb : bodies) {
            Transform& t = rb->transform();
            b2Body* body = rb->body_;
            // A differing version means that something other than writeBack changed the transform,
            // so the body is teleported there and woken, since a sleeping body would not react to
            // its new place.
            if (t.version() != rb->syncedVersion_) {
                body->SetTransform(toB2(xy(t.position())), zAngle(t));
                body->SetAwake(true);
                rb->syncedVersion_ = t.version();
            }
            // Applied after the transform, so a requested move wins over it. The part not
            // requested keeps the body's current value, and the request is used up by this one
            // step.
            if (rb->hasMovePosition_ || rb->hasMoveRotation_) {
                b2Vec2 p = rb->hasMovePosition_ ? toB2(rb->movePosition_) : body->GetPosition();
                float a = rb->hasMoveRotation_ ? rb->moveRotation_ * kDeg2Rad : body->GetAngle();
                body->SetTransform(p, a);
                body->SetAwake(true);
                rb->hasMovePosition_ = rb->hasMoveRotation_ = false;
            }
            // Taken after the moves above, so a frozen axis can still be moved on purpose;
            // writeBack returns it to this place.
            rb->frozenAt_ = fromB2(body->GetPosition());
            // Box2D takes velocities as given: frozen parts are cleared before every step.
            int c = static_cast<int>(rb->constraints_);
            if (c & 3) {
                b2Vec2 v = body->GetLinearVelocity();
                if (c & 1) v.x = 0;
                if (c & 2) v.y = 0;
                body->SetLinearVelocity(v);
            }
            if (c & 4) body->SetAngularVelocity(0);
        }
        // Gathered first, because a rebuild erases from and appends to `colliders`. The bodies
        // were placed above, so the comparison below uses their new poses.
        std::vector<Collider2D*> moved;
        for (Collider2D* c : colliders)
            if (c->transform().version() != c->syncedVersion_) moved.push_back(c);
        for (Collider2D* c : moved) {
            if (c->ownBody_) {
                Shape2D w = c->worldShape();
                Shape2D local = c->local_;
                // A changed size needs a new shape, and a body found above means that the collider
                // no longer belongs on its own static one. Otherwise moving the static body is
                // enough.
                if (std::fabs(w.halfSize.x - local.halfSize.x) > 1e-5f || std::fabs(w.halfSize.y - local.halfSize.y) > 1e-5f ||
                    std::fabs(w.radius - local.radius) > 1e-5f || findBody(*c)) {
                    rebuildQuiet(*c);
                } else {
                    c->ownBody_->SetTransform(toB2(xy(c->transform().position())), zAngle(c->transform()));
                    c->syncedVersion_ = c->transform().version();
                }
                continue;
            }
            // A part of a body: rebuilt only when it moved against the body.
            Rigidbody2D* rb = c->body_;
            // Not null here, since a registered collider has either its own body or a Rigidbody2D.
            b2Body* body = rb->body_;
            Shape2D w = c->worldShape();
            Vec2 d = w.center - fromB2(body->GetPosition());
            float ba = body->GetAngle(), cs = std::cos(-ba), sn = std::sin(-ba);
            Shape2D local = w;
            local.center = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
            local.angle = w.angle - ba;
            if (!sameLocal(local, c->local_)) rebuildQuiet(*c);
            else c->syncedVersion_ = c->transform().version();
        }
    }

    void rebuildQuiet(Collider2D& c) {
        // The epoch stays the same, so contacts already queued for this collider remain
        // deliverable, unlike after a remove and add.
        destroyFixture(c);
        createFixture(c);
    }

    void writeBack() {
        for (Rigidbody2D* rb : bodies) {
            b2Body* body = rb->body_;
            // These bodies weren't moved by the step; leaving their transforms alone also keeps
            // the versions from changing for nothing.
            if (body->GetType() == b2_staticBody || !body->IsEnabled() || !body->IsAwake()) continue;
            b2Vec2 p = body->GetPosition();
            int c = static_cast<int>(rb->constraints_);
            // Contacts can push a body along a frozen axis during the step, so its position is put
            // back and the velocity gained there dropped.
            if (c & 3) {
                b2Vec2 v = body->GetLinearVelocity();
                if (c & 1) { p.x = rb->frozenAt_.x; v.x = 0; }
                if (c & 2) { p.y = rb->frozenAt_.y; v.y = 0; }
                body->SetTransform(p, body->GetAngle());
                body->SetLinearVelocity(v);
            }
            Transform& t = rb->transform();
            Vec3 pos = t.position();
            // Whole turns may remain in the difference: a body at 190 degrees reads as -170 from
            // the transform, so turn is 360, which leaves the orientation as it was.
            float turn = (body->GetAngle() - zAngle(t)) * kRad2Deg;
            t.setPosition({p.x, p.y, pos.z});
            // Applied as a turn about z on top of the current rotation, so tilt about the other
            // axes is kept, as z is in the position.
            if (std::fabs(turn) > 1e-4f) t.setRotation(Quat::AngleAxis(turn, Vec3::forward()) * t.rotation());
            // Recorded after the writes, so the next syncIn doesn't take them for outside changes.
            rb->syncedVersion_ = t.version();
        }
        for (Collider2D* c : colliders)
            if (c->body_) c->syncedVersion_ = c->transform().version();
    }

    // ---- dispatch ----

    static bool valid(const Ref<Collider2D>& r, uint32_t epoch) {
        const Collider2D* c = r.get();
        // The epoch rises when a collider registers anew, so one that was removed and added again
        // since the contact gets no stale event.
        return c && c->fixture_ && c->epoch_ == epoch && !c->destroyRequested();
    }

    template <class F>
    static void deliver(Collider2D& self, F fn) { physics_detail::Deliver(self, std::move(fn)); }

    void dispatch() {
        std::vector<ContactEvent> batch;
        // Empties the queue before handlers run, so anything queued meanwhile waits for the next
        // dispatch and can't disturb this loop.
        batch.swap(events);
        for (ContactEvent& e : batch) {
            for (int side = 0; side < 2; ++side) {
                // Checked again before the second side, because the first side's handler may have
                // destroyed or disabled either collider.
                if (!valid(e.a, e.ea) || !valid(e.b, e.eb)) break;
                Collider2D& self = side == 0 ? *e.a : *e.b;
                Collider2D& other = side == 0 ? *e.b : *e.a;
                if (e.kind == ContactEvent::CollisionEnter) {
                    // Stored values are from a's view and flip for b. If a falls at (0, -5) onto a
                    // resting b, a receives relative velocity (0, 5) and normal (0, 1), b receives
                    // (0, -5) and (0, -1).
                    float sign = side == 0 ? 1.f : -1.f;
                    Collision2D col;
                    col.collider = &other;
                    col.otherCollider = &self;
                    col.rigidbody = other.attachedRigidbody();
                    col.otherRigidbody = self.attachedRigidbody();
                    col.gameObject = &other.gameObject();
                    col.transform = col.rigidbody ? &col.rigidbody->transform() : &other.transform();
                    col.relativeVelocity = e.relativeVelocity * sign;
                    for (const ContactPoint2D& p : e.points)
                        col.contacts.push_back({p.point, p.normal * sign, &other, &self, p.separation});
                    deliver(self, [&](Component& c) { c.OnCollisionEnter2D(col); });
                } else if (e.kind == ContactEvent::TriggerEnter) {
                    deliver(self, [&](Component& c) { c.OnTriggerEnter2D(other); });
                } else {
                    deliver(self, [&](Component& c) { c.OnTriggerExit2D(other); });
                }
            }
        }
    }

    // ---- queries ----

    bool accepts(const Collider2D& c, int mask) const {
        int layer = c.gameObject().layer();
        // The mask has one bit per layer: ~(1 << 2) lets through every layer from 0 to 31 but 2.
        // Layers outside that range never match.
        if (layer < 0 || layer > 31 || !((mask >> layer) & 1)) return false;
        return owner.queriesHitTriggers || !c.isTrigger();
    }

    RaycastHit2D hitFor(Collider2D& c, Vec2 point, Vec2 normal, float fraction, float length) const {
        RaycastHit2D h;
        h.collider = &c;
        h.point = point;
        h.normal = normal;
        h.fraction = fraction;
        h.distance = fraction * length;
        h.rigidbody = c.attachedRigidbody();
        h.transform = h.rigidbody ? &h.rigidbody->transform() : &c.transform();
        return h;
    }

    // Colliders that contain the point, for rays starting inside.
    void containing(Vec2 p, int mask, std::vector<Collider2D*>& out) {
        struct Q : b2QueryCallback {
            b2Vec2 p;
            std::vector<b2Fixture*> found;
            bool ReportFixture(b2Fixture* f) override {
                // The box query only finds fixtures whose bounds overlap, so the exact shape is
                // tested too.
                if (f->TestPoint(p)) found.push_back(f);
                return true;
            }
        } q;
        q.p = toB2(p);
        b2AABB box;
        box.lowerBound = q.p - b2Vec2(1e-4f, 1e-4f);
        box.upperBound = q.p + b2Vec2(1e-4f, 1e-4f);
        world.QueryAABB(&q, box);
        for (b2Fixture* f : q.found)
            if (Collider2D* c = colliderOf(f); c && accepts(*c, mask)) out.push_back(c);
    }

    std::vector<RaycastHit2D> cast(Vec2 origin, Vec2 direction, float distance, int mask, bool all) {
        std::vector<RaycastHit2D> hits;
        Vec2 d = direction.normalized();
        // Written as a negation so that a NaN distance is turned away along with negative ones.
        if (d.sqrMagnitude() == 0 || !(distance >= 0)) return hits;
        // Fractions are of this limited length: in an infinite cast a hit 50 away has fraction
        // 0.0005.
        float len = std::min(distance, kMaxRay);
        // Box2D's ray cast doesn't report a shape that the ray starts in, so those are found
        // separately and get distance 0 and a normal facing back along the ray.
        if (owner.queriesStartInColliders) {
            std::vector<Collider2D*> inside;
            containing(origin, mask, inside);
            for (Collider2D* c : inside) {
                hits.push_back(hitFor(*c, origin, -d, 0, len));
                if (!all) return hits;
            }
        }
        // Box2D needs a ray with some length; a zero distance can only yield the overlaps found
        // above.
        if (len <= 0) return hits;
        struct R : b2RayCastCallback {
            Impl* self;
            int mask;
            bool all;
            std::vector<std::pair<b2Fixture*, std::pair<b2Vec2, std::pair<b2Vec2, float>>>> found;
            float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
                Collider2D* c = colliderOf(f);
                if (!c || !self->accepts(*c, mask)) return -1.f;
                // The returned value steers Box2D: -1 skips the fixture, the fraction cuts the ray
                // there and 1 keeps its full length. With the ray cut at each hit, a later report
                // is no farther, so it replaces the earlier one.
                if (!all) found.clear();
                found.push_back({f, {p, {n, fraction}}});
                return all ? 1.f : fraction;
            }
        } r;
        r.self = this;
        r.mask = mask;
        r.all = all;
        world.RayCast(&r, toB2(origin), toB2(origin + d * len));
        for (auto& [f, rest] : r.found) {
            Collider2D* c = colliderOf(f);
            // Keeps one hit per collider, also against those already listed because the ray starts
            // inside them.
            if (std::find_if(hits.begin(), hits.end(), [&](const RaycastHit2D& h) { return h.collider == c; }) != hits.end())
                continue;
            hits.push_back(hitFor(*c, fromB2(rest.first), fromB2(rest.second.first), rest.second.second, len));
        }
        // Box2D reports in the order of its tree, not by distance; hits at the start have fraction
        // 0 and so come first.
        std::sort(hits.begin(), hits.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
        return hits;
    }
};

Physics2DWorld::Physics2DWorld(World& world) : WorldSystem(world), impl_(std::make_unique<Impl>(*this)) {}
// Defined here because the unique_ptr needs the complete Impl to delete it.
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::OnFixedStep(float dt) {
    Impl& m = *impl_;
    // With nothing registered there is nothing to move or to report.
    if (m.bodies.empty() && m.colliders.empty()) return;
    m.syncIn();
    m.world.Step(dt, 8, 3);
    m.writeBack();
    // Last, so handlers see the transforms after the step and may create or destroy bodies, which
    // Box2D forbids while stepping.
    m.dispatch();
}

Vec2 Physics2DWorld::gravity() const { return fromB2(impl_->world.GetGravity()); }
void Physics2DWorld::setGravity(Vec2 g) { impl_->world.SetGravity(toB2(g)); }

void Physics2DWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore) {
        // For layers 3 and 5 this sets bit 5 of word 3 and bit 3 of word 5.
        impl_->layerIgnore[a] |= 1u << b;
        impl_->layerIgnore[b] |= 1u << a;
    } else {
        impl_->layerIgnore[a] &= ~(1u << b);
        impl_->layerIgnore[b] &= ~(1u << a);
    }
    // Box2D filters when contacts are made: have every fixture's pairs looked at again.
    for (Collider2D* c : impl_->colliders) c->fixture_->Refilter();
}

bool Physics2DWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (impl_->layerIgnore[a] >> b) & 1u;
}

RaycastHit2D Physics2DWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    auto hits = impl_->cast(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2DWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    return impl_->cast(origin, direction, distance, layerMask, true);
}

Collider2D* Physics2DWorld::OverlapPoint(Vec2 point, int layerMask) {
    std::vector<Collider2D*> inside;
    impl_->containing(point, layerMask, inside);
    // The first one in the order of Box2D's tree, which says nothing about depth or age when
    // several contain the point.
    return inside.empty() ? nullptr : inside.front();
}

Collider2D* Physics2DWorld::OverlapCircle(Vec2 center, float radius, int layerMask) {
    struct Q : b2QueryCallback {
        b2CircleShape circle;
        b2Transform at;
        std::vector<b2Fixture*> found;
        bool ReportFixture(b2Fixture* f) override {
            // Exact test of circle against shape; the box query alone would also return fixtures
            // near the corners of the circle's square.
            if (b2TestOverlap(&circle, 0, f->GetShape(), 0, at, f->GetBody()->GetTransform())) found.push_back(f);
            return true;
        }
    } q;
    q.circle.m_radius = radius;
    q.at.Set(toB2(center), 0);
    b2AABB box;
    box.lowerBound = toB2(center) - b2Vec2(radius, radius);
    box.upperBound = toB2(center) + b2Vec2(radius, radius);
    impl_->world.QueryAABB(&q, box);
    for (b2Fixture* f : q.found)
        if (Collider2D* c = colliderOf(f); c && impl_->accepts(*c, layerMask)) return c;
    return nullptr;
}

void Physics2DWorld::add(Collider2D& c) {
    if (c.fixture_) return;
    // Marks a new registration, so events queued for the previous one fail the check in `valid`.
    ++c.epoch_;
    impl_->createFixture(c);
}

void Physics2DWorld::remove(Collider2D& c) { impl_->destroyFixture(c); }

void Physics2DWorld::rebuild(Collider2D& c) {
    // An unregistered collider needs nothing, as add builds its fixture from the values of that
    // moment.
    if (c.fixture_) impl_->rebuildQuiet(c);
}

void Physics2DWorld::add(Rigidbody2D& rb) { impl_->addBody(rb); }
void Physics2DWorld::remove(Rigidbody2D& rb) { impl_->removeBody(rb); }
// Has no effect before the body exists; addBody applies the same settings when it creates one.
void Physics2DWorld::refresh(Rigidbody2D& rb) { impl_->applySettings(rb); }

}  // namespace engine
