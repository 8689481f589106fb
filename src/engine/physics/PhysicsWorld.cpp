#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <future>
#include <system_error>

#include <BulletCollision/BroadphaseCollision/btAxisSweep3.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Strings.h"
#include "engine/core/Workers.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PairDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeCache.h"

namespace eng {
namespace {

// A manifold point counts as touching within this gap (metres): resting contacts hover
// around zero and must not flicker between enter and exit.
constexpr float kTouchSlop = 0.005f;
// Sleep once slower than these (m/s, rad/s) for kDeactivationTime seconds. Bullet puts a
// whole island (everything touching, so a whole heap) to sleep only when every body in it
// is that slow: a heap of 300 toys has a few slow slides and rocks going on for seconds
// after the drop, which at lower thresholds kept it awake (5 ms a frame) for 8 s. These let
// it sleep within about 4 s after the spawn; a drop, a tumble or a slide after a wake-up
// moves far faster and is not cut short.
constexpr float kLinearSleep = 1.2f;
constexpr float kAngularSleep = 1.6f;
constexpr float kDeactivationTime = 0.5f;
constexpr int kSolverIterations = 8;
// The sweep-and-prune broadphase preallocates its handles: registering or toggling a body
// never allocates there (the tree broadphase reallocates nodes as bodies start and stop
// moving). Bodies outside the box still work, only less efficiently.
constexpr float kWorldExtent = 4000.f;
constexpr unsigned kMaxBodies = 4096;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const glm::quat& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The layer matrix as the world saw it at its last refresh; the pair filter runs for
// every candidate pair, so it reads this copy rather than the process-wide settings.
struct LayerRows {
  uint32_t rows[32];
  void Load() {
    for (int i = 0; i < 32; ++i) {
      rows[i] = 0;
      for (int j = 0; j < 32; ++j)
        if (Physics::LayersCollide(i, j)) rows[i] |= LayerMask::Of(j);
    }
  }
  bool Collide(int a, int b) const { return a >= 0 && a < 32 && LayerMask::Contains(rows[a], b); }
};

PhysicsBody* BodyOf(const btCollisionObject* o) { return o ? static_cast<PhysicsBody*>(o->getUserPointer()) : nullptr; }
PhysicsBody* BodyOf(const btBroadphaseProxy* p) {
  return p ? BodyOf(static_cast<const btCollisionObject*>(p->m_clientObject)) : nullptr;
}

// Which pairs may touch: both in the world, different objects, layers that collide, and
// (like the usual engine rules) a trigger needs a rigid body on one side while a solid
// contact needs a dynamic body on one side.
bool PairAllowed(const PhysicsBody& a, const PhysicsBody& b, const LayerRows& layers) {
  if (!a.collidable || !b.collidable || a.gameObject == b.gameObject) return false;
  if (!layers.Collide(a.layer, b.layer)) return false;
  if (a.trigger || b.trigger) return a.rigidbody || b.rigidbody;
  return a.simulated || b.simulated;
}

class PairFilter : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const LayerRows& layers) : layers_(layers) {}
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    const PhysicsBody* a = BodyOf(p0);
    const PhysicsBody* b = BodyOf(p1);
    return a && b && PairAllowed(*a, *b, layers_);
  }

 private:
  const LayerRows& layers_;
};

// Re-checks the pair rule in the narrow phase and the solver, so a pair cached before a
// state change can never produce a contact.
class Dispatcher : public PairDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, const LayerRows& layers) : PairDispatcher(config), layers_(layers) {}
  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    const PhysicsBody* a = BodyOf(o0);
    const PhysicsBody* b = BodyOf(o1);
    if (a && b && !PairAllowed(*a, *b, layers_)) return false;
    return btCollisionDispatcher::needsCollision(o0, o1);
  }
  bool needsResponse(const btCollisionObject* o0, const btCollisionObject* o1) override {
    const PhysicsBody* a = BodyOf(o0);
    const PhysicsBody* b = BodyOf(o1);
    if (a && b && !PairAllowed(*a, *b, layers_)) return false;
    return btCollisionDispatcher::needsResponse(o0, o1);
  }

 private:
  const LayerRows& layers_;
};

bool SameBits(const btTransform& a, const btTransform& b) { return std::memcmp(&a, &b, sizeof(btTransform)) == 0; }
bool SameBits(const btVector3& a, const btVector3& b) { return std::memcmp(&a, &b, sizeof(btVector3)) == 0; }

// Before each step Bullet derives every awake kinematic body's velocity from its pose and
// the pose it saved last step, then saves the pose. For a body that has not moved since a
// save that already found it unmoved, that gives back exactly the values it holds (same
// inputs, same outputs), so the call is skipped: the many kinematic bodies at rest (toys in
// the tray, parked ones) cost a comparison instead of a rotation difference each.
class World : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  void saveKinematicState(btScalar dt) override {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btRigidBody* r = btRigidBody::upcast(m_collisionObjects[i]);
      if (!r || r->getActivationState() == ISLAND_SLEEPING || !r->isKinematicObject()) continue;
      PhysicsBody* b = BodyOf(r);
      if (!b || dt == btScalar(0) || r->getMotionState()) {
        r->saveKinematicState(dt);
        continue;
      }
      if (b->kinematicAtRest && dt == b->restStep && SameBits(r->getWorldTransform(), b->restPose) &&
          SameBits(r->getInterpolationWorldTransform(), b->restPose) &&
          SameBits(r->getLinearVelocity(), b->restLinear) && SameBits(r->getAngularVelocity(), b->restAngular) &&
          SameBits(r->getInterpolationLinearVelocity(), b->restLinear) &&
          SameBits(r->getInterpolationAngularVelocity(), b->restAngular))
        continue;
      const bool unmoved = SameBits(r->getWorldTransform(), r->getInterpolationWorldTransform());
      r->saveKinematicState(dt);
      // After a save the saved pose is the pose; only a save from an unmoved pose leaves
      // velocities that the next save would compute again.
      b->kinematicAtRest = unmoved;
      b->restStep = dt;
      b->restPose = r->getWorldTransform();
      b->restLinear = r->getLinearVelocity();
      b->restAngular = r->getAngularVelocity();
    }
  }
};

// Query filter shared by the ray, sweep and overlap callbacks.
struct QueryFilter {
  uint32_t mask;
  bool triggers;
  bool Accepts(const btBroadphaseProxy* proxy) const {
    const PhysicsBody* b = BodyOf(proxy);
    return b && b->collidable && LayerMask::Contains(mask, b->layer) && (triggers || !b->trigger);
  }
};

// Bullet reports hit normals in the hit object's space unless told otherwise.
btVector3 WorldNormal(const btCollisionObject* object, const btVector3& normal, bool normalInWorldSpace) {
  return normalInWorldSpace ? normal : object->getWorldTransform().getBasis() * normal;
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
  QueryFilter filter;
  btVector3 normal{0, 0, 0};
  explicit ClosestRay(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    normal = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
    return r.m_hitFraction;
  }
};

struct AllRays : btCollisionWorld::RayResultCallback {
  struct Hit {
    const btCollisionObject* object;
    float fraction;
    btVector3 normal;
  };
  QueryFilter filter;
  std::vector<Hit> hits;
  explicit AllRays(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    m_collisionObject = r.m_collisionObject;
    const btVector3 n = WorldNormal(r.m_collisionObject, r.m_hitNormalLocal, normalInWorldSpace);
    // Compound parts report separately: keep each collider's nearest.
    for (Hit& h : hits)
      if (h.object == r.m_collisionObject) {
        if (r.m_hitFraction < h.fraction) h = {r.m_collisionObject, r.m_hitFraction, n};
        return m_closestHitFraction;
      }
    hits.push_back({r.m_collisionObject, r.m_hitFraction, n});
    return m_closestHitFraction;  // stays 1: keep collecting
  }
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
  QueryFilter filter;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0}, point{0, 0, 0};
  explicit ClosestSweep(QueryFilter f) : filter(f) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    m_closestHitFraction = r.m_hitFraction;
    object = r.m_hitCollisionObject;
    normal = WorldNormal(r.m_hitCollisionObject, r.m_hitNormalLocal, normalInWorldSpace);
    point = r.m_hitPointLocal;
    return r.m_hitFraction;
  }
};

struct Overlaps : btCollisionWorld::ContactResultCallback {
  QueryFilter filter;
  const btCollisionObject* probe;
  std::vector<Collider*>* out;
  Overlaps(QueryFilter f, const btCollisionObject* p, std::vector<Collider*>* o) : filter(f), probe(p), out(o) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.Accepts(proxy); }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                           const btCollisionObjectWrapper* w1, int, int) override {
    if (cp.getDistance() > 0.f) return 0;
    const btCollisionObject* other = w0->getCollisionObject() == probe ? w1->getCollisionObject()
                                                                       : w0->getCollisionObject();
    const PhysicsBody* b = BodyOf(other);
    if (b && std::find(out->begin(), out->end(), b->collider) == out->end()) out->push_back(b->collider);
    return 0;
  }
};

// One touching pair after a step, seen from `a` (the lower id).
struct Touch {
  uint32_t idA = 0, idB = 0;
  bool trigger = false;
  PhysicsBody* a = nullptr;
  PhysicsBody* b = nullptr;
  uint32_t first = 0, count = 0;  // points, in A's view
  glm::vec3 impulseOnA{0.f};
  glm::vec3 velocityOfBFromA{0.f};
  uint32_t order = 0;  // manifold index, a tie-break that keeps sorting deterministic
};
bool SamePair(const Touch& x, const Touch& y) {
  return x.idA == y.idA && x.idB == y.idB && x.trigger == y.trigger;
}
bool PairLess(const Touch& x, const Touch& y) {
  if (x.idA != y.idA) return x.idA < y.idA;
  if (x.idB != y.idB) return x.idB < y.idB;
  return x.trigger < y.trigger;
}

enum class Phase { Enter, Stay, Exit };

}  // namespace

struct PhysicsWorld::Impl {
  LayerRows layers;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config, layers};
  bt32BitAxisSweep3 broadphase{btVector3(-kWorldExtent, -kWorldExtent, -kWorldExtent),
                               btVector3(kWorldExtent, kWorldExtent, kWorldExtent), kMaxBodies + 1};
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  PairFilter filter{layers};
  ShapeCache shapes;
  std::vector<std::unique_ptr<PhysicsBody>> bodies;  // insertion order
  uint32_t nextId = 1;
  glm::vec3 gravity = Physics::gravity();
  uint64_t matrixRevision = Physics::layerMatrixRevision();

  // Contact bookkeeping, reused every frame.
  std::vector<Touch> raw, current, previous;
  std::vector<ContactPoint> rawPoints, points, flipped;
  std::vector<ShapePart> parts;  // scratch for shape descriptions
  std::vector<uint8_t> wasActive;
  std::future<void> inFlight;  // a step running alongside the frame's presentation
  uint64_t steps = 0;

  Impl() {
    layers.Load();
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(bt::V(gravity));
    // Only moving bodies need their bounds refreshed every step; the world refreshes the
    // others when it places them.
    world.setForceUpdateAllAabbs(false);
    world.getSolverInfo().m_numIterations = kSolverIterations;
    gDeactivationTime = kDeactivationTime;
  }

  ~Impl() {
    for (auto& b : bodies) world.removeCollisionObject(b->object.get());
  }

  PhysicsBody* Find(const Collider& c) {
    for (auto& b : bodies)
      if (b->collider == &c) return b.get();
    return nullptr;
  }

  // ---- shapes and poses

  std::shared_ptr<btCollisionShape> ShapeFor(const Collider& c, const glm::vec3& scale) {
    parts.clear();
    bool compound = false;
    c.DescribeShape(parts, compound);
    return shapes.Get(parts, compound, scale);
  }

  // The body's frame is the collider centre; the transform's is the object origin.
  btTransform BodyPose(const PhysicsBody& b, const glm::vec3& pos, const glm::quat& rot) const {
    const glm::vec3 offset = rot * (b.collider->center() * b.shapeScale);
    return btTransform(bt::Q(rot), bt::V(pos + offset));
  }

  // Wakes the bodies whose bounds overlap b's: what rests on b or leans on it must move when
  // b leaves, turns trigger or kinematic, or jumps away (Bullet wakes sleeping bodies only
  // when something active touches them, and a body that left touches nothing).
  void WakeNeighbours(const PhysicsBody& b) {
    const btBroadphaseProxy* self = b.object->getBroadphaseHandle();
    if (!self) return;
    btBroadphasePairArray& pairs = broadphase.getOverlappingPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      const btBroadphasePair& p = pairs[i];
      const btBroadphaseProxy* other = p.m_pProxy0 == self ? p.m_pProxy1 : p.m_pProxy1 == self ? p.m_pProxy0 : nullptr;
      PhysicsBody* o = BodyOf(other);
      if (o && o != &b && o->simulated && !o->parked) o->object->activate(true);
    }
  }

  void RemovePairs(PhysicsBody& b) {
    broadphase.getOverlappingPairCache()->removeOverlappingPairsContainingProxy(b.object->getBroadphaseHandle(),
                                                                                &dispatcher);
  }

  // Drops the body's pairs and, when it is in play, finds its overlaps again under the
  // current rules. Sweep-and-prune finds pairs when bounds cross, so the bounds go to a
  // corner of the world and back. Allocation-free: pairs and algorithms come from pools.
  void RefreshPairs(PhysicsBody& b) {
    RemovePairs(b);
    if (!b.collidable) return;
    const btVector3 corner(kWorldExtent, kWorldExtent, kWorldExtent);
    broadphase.setAabb(b.object->getBroadphaseHandle(), corner, corner, &dispatcher);
    world.updateSingleAabb(b.object.get());
  }

  void SetShape(PhysicsBody& b, std::shared_ptr<btCollisionShape> shape, const glm::vec3& scale) {
    RemovePairs(b);
    b.object->setCollisionShape(shape.get());
    b.shape = std::move(shape);
    b.shapeScale = scale;
    if (b.rigidbody) ApplyBodySettings(b);
  }

  // Puts the body where its transform is (registration, unparking, teleports).
  void PlaceAtTransform(PhysicsBody& b, bool resetMotion) {
    if (b.collidable) WakeNeighbours(b);
    Transform& t = b.gameObject->transform();
    const glm::vec3 scale = t.lossyScale();
    if (scale != b.shapeScale) SetShape(b, ShapeFor(*b.collider, scale), scale);
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    b.syncedPosition = pos;
    b.syncedRotation = rot;
    if (!Finite(pos) || !Finite(rot)) {
      Log::Warning(Concat("physics: ignored a non-finite pose on '", b.gameObject->name(), "'"));
      return;
    }
    const btTransform pose = BodyPose(b, pos, rot);
    b.object->setWorldTransform(pose);
    if (btRigidBody* r = b.rigid()) {
      // A kinematic body keeps its previous pose here so Bullet derives its velocity.
      if (resetMotion) r->setInterpolationWorldTransform(pose);
      r->setInterpolationLinearVelocity(r->getLinearVelocity());
      r->setInterpolationAngularVelocity(r->getAngularVelocity());
      r->activate(true);
    }
    world.updateSingleAabb(b.object.get());
  }

  // ---- state

  void ApplyBodySettings(PhysicsBody& b) {
    btRigidBody* r = b.rigid();
    if (!r) return;
    const RigidBody& rb = *b.rigidbody;
    int flags = r->getCollisionFlags();
    if (b.kinematic) {
      r->setMassProps(0, btVector3(0, 0, 0));  // marks it static; kinematic is what we mean
      flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
      btVector3 inertia(0, 0, 0);
      b.shape->calculateLocalInertia(rb.mass(), inertia);
      r->setMassProps(rb.mass(), inertia);
      flags &= ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
    r->setCollisionFlags(flags);
    const RigidbodyConstraints c = rb.constraints();
    auto free = [&](RigidbodyConstraints axis) { return HasAny(c, axis) ? 0.f : 1.f; };
    r->setLinearFactor(btVector3(free(RigidbodyConstraints::FreezePositionX),
                                 free(RigidbodyConstraints::FreezePositionY),
                                 free(RigidbodyConstraints::FreezePositionZ)));
    r->setAngularFactor(btVector3(free(RigidbodyConstraints::FreezeRotationX),
                                  free(RigidbodyConstraints::FreezeRotationY),
                                  free(RigidbodyConstraints::FreezeRotationZ)));
    r->updateInertiaTensor();
    // Drag as a rate: Bullet scales velocity by (1 - d)^dt, so d = 1 - e^-drag gives e^-drag·t.
    r->setDamping(1.f - std::exp(-rb.drag()), 1.f - std::exp(-rb.angularDrag()));
    r->setFlags(r->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r->setGravity(rb.useGravity() ? bt::V(gravity) : btVector3(0, 0, 0));
    r->setSleepingThresholds(kLinearSleep, kAngularSleep);
    btVector3 centre;
    btScalar radius = 0;
    b.shape->getBoundingSphere(centre, radius);
    // Sweep fast bodies so they do not tunnel through thin walls.
    r->setCcdMotionThreshold(radius * 0.5f);
    r->setCcdSweptSphereRadius(radius * 0.4f);
  }

  void ApplyState(PhysicsBody& b) {
    const Collider& c = *b.collider;
    const RigidBody* rb = b.rigidbody;
    const bool colliderLive = c.isActiveAndEnabled();
    const bool bodyLive = rb && rb->isActiveAndEnabled();
    const bool kinematic = rb && rb->isKinematic();
    const bool collidable = colliderLive && (!rb || (bodyLive && rb->detectCollisions()));
    const bool simulated = bodyLive && !kinematic;
    const bool parked = !collidable && !simulated;
    const bool trigger = c.isTrigger();

    const bool pairsChanged = collidable != b.collidable || kinematic != b.kinematic || trigger != b.trigger ||
                              simulated != b.simulated;
    const bool wasParked = b.parked;
    // Leaving the heap's play (gone, trigger, kinematic, no longer simulated): what it held up
    // must fall. Neighbours are found through the pairs it still has.
    if (b.collidable && (!collidable || trigger != b.trigger || kinematic != b.kinematic || simulated != b.simulated))
      WakeNeighbours(b);
    const bool leftKinematic = b.kinematic && !kinematic;
    const bool kinematicChanged = b.kinematic != kinematic;
    b.collidable = collidable;
    b.simulated = simulated;
    b.kinematic = kinematic;
    b.trigger = trigger;
    b.parked = parked;
    b.layer = b.gameObject->layer();

    int flags = b.object->getCollisionFlags();
    flags = trigger ? flags | btCollisionObject::CF_NO_CONTACT_RESPONSE
                    : flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.object->setCollisionFlags(flags);
    if (kinematicChanged) ApplyBodySettings(b);
    if (btRigidBody* r = b.rigid(); r && leftKinematic) {
      r->setLinearVelocity(btVector3(0, 0, 0));
      r->setAngularVelocity(btVector3(0, 0, 0));
    }

    if (parked) {
      if (!wasParked) b.object->forceActivationState(DISABLE_SIMULATION);
    } else if (wasParked) {
      b.object->forceActivationState(b.rigidbody ? ACTIVE_TAG : ISLAND_SLEEPING);
      PlaceAtTransform(b, true);
    } else if (b.rigidbody) {
      b.object->activate(true);
    }
    if (pairsChanged || wasParked != parked) RefreshPairs(b);
  }

  // ---- the step

  void ApplySettings() {
    dispatcher.SetHelpers(Physics::narrowPhaseHelpers());
    const glm::vec3 g = Physics::gravity();
    if (g != gravity) {
      gravity = g;
      world.setGravity(bt::V(g));
      for (auto& b : bodies)
        if (btRigidBody* r = b->rigid(); r && b->rigidbody->useGravity()) {
          r->setGravity(bt::V(g));
          if (!b->parked) r->activate(true);
        }
    }
    if (Physics::layerMatrixRevision() != matrixRevision) {
      matrixRevision = Physics::layerMatrixRevision();
      layers.Load();
      for (auto& b : bodies)
        if (b->collidable) RefreshPairs(*b);
    }
  }

  void SyncBody(PhysicsBody& b) {
    if (b.parked) return;
    if (b.gameObject->layer() != b.layer) {
      b.layer = b.gameObject->layer();
      RefreshPairs(b);
    }
    Transform& t = b.gameObject->transform();
    const glm::vec3 scale = t.lossyScale();
    const bool rescaled = scale != b.shapeScale;
    const glm::vec3 pos = t.position();
    const glm::quat rot = t.rotation();
    if (rescaled || pos != b.syncedPosition || rot != b.syncedRotation) {
      PlaceAtTransform(b, !b.kinematic);
      if (rescaled) RefreshPairs(b);
    }
    if (b.hasMovePosition || b.hasMoveRotation) {
      const btTransform& now = b.object->getWorldTransform();
      const glm::quat rotNow = bt::Q(now.getRotation());
      const glm::vec3 posNow = bt::V(now.getOrigin()) - rotNow * (b.collider->center() * b.shapeScale);
      const glm::vec3 p = b.hasMovePosition ? b.movePosition : posNow;
      const glm::quat q = b.hasMoveRotation ? b.moveRotation : rotNow;
      b.hasMovePosition = b.hasMoveRotation = false;
      b.commanded = true;
      const btTransform target = BodyPose(b, p, q);
      b.object->setWorldTransform(target);
      if (btRigidBody* r = b.rigid()) {
        if (!b.kinematic) r->setInterpolationWorldTransform(target);  // dynamic: placed there
        r->activate(true);
      }
      world.updateSingleAabb(b.object.get());
    }
  }

  void PreStep() {
    wasActive.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
      PhysicsBody& b = *bodies[i];
      btRigidBody* r = b.rigid();
      wasActive[i] = r && b.simulated && r->isActive();
      if (!r || b.parked) {
        b.preStepVelocity = glm::vec3(0.f);
        continue;
      }
      if (b.simulated && r->isActive()) {
        // Frozen axes keep no motion, whatever was set directly.
        r->setLinearVelocity(r->getLinearVelocity() * r->getLinearFactor());
        btVector3 w = r->getAngularVelocity() * r->getAngularFactor();
        const float maxW = b.rigidbody->maxAngularVelocity();
        if (w.length2() > maxW * maxW) w *= maxW / w.length();
        r->setAngularVelocity(w);
      }
      b.preStepVelocity = bt::V(r->getLinearVelocity());
    }
  }

  // Settings, then the poses the game changed, then velocities clamped: all a step needs
  // before Bullet runs.
  void Prepare() {
    ApplySettings();
    dispatcher.StepBegins();
    for (auto& b : bodies) SyncBody(*b);
    PreStep();
  }

  // Ends a step in flight: waits for it and writes its poses back.
  void Settle() {
    if (!inFlight.valid()) return;
    inFlight.get();
    WriteBack();
    ++steps;
  }

  void WriteBack() {
    for (size_t i = 0; i < bodies.size(); ++i) {
      PhysicsBody& b = *bodies[i];
      btRigidBody* r = b.rigid();
      if (!r || b.parked) continue;
      // Kinematic bodies follow their transforms; only a MovePosition/MoveRotation target
      // has to be written back to them.
      const bool moved = b.kinematic ? b.commanded : (wasActive[i] || r->isActive());
      b.commanded = false;
      if (!moved) continue;
      const btTransform& pose = r->getWorldTransform();
      const glm::quat rot = bt::Q(pose.getRotation());
      const glm::vec3 pos = bt::V(pose.getOrigin()) - rot * (b.collider->center() * b.shapeScale);
      Transform& t = b.gameObject->transform();
      t.SetPosition(pos);
      t.SetRotation(rot);
      b.syncedPosition = t.position();
      b.syncedRotation = t.rotation();
    }
  }

  // ---- contacts

  void GatherTouches() {
    raw.clear();
    rawPoints.clear();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
      const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      PhysicsBody* b0 = BodyOf(m->getBody0());
      PhysicsBody* b1 = BodyOf(m->getBody1());
      if (!b0 || !b1 || !PairAllowed(*b0, *b1, layers)) continue;
      const bool swap = b0->id > b1->id;
      Touch t;
      t.a = swap ? b1 : b0;
      t.b = swap ? b0 : b1;
      t.idA = t.a->id;
      t.idB = t.b->id;
      t.trigger = b0->trigger || b1->trigger;
      t.first = static_cast<uint32_t>(rawPoints.size());
      t.order = static_cast<uint32_t>(i);
      for (int j = 0; j < m->getNumContacts(); ++j) {
        const btManifoldPoint& p = m->getContactPoint(j);
        if (p.getDistance() > kTouchSlop) continue;
        // Bullet's normal points from body 1 towards body 0.
        const glm::vec3 n01 = bt::V(p.m_normalWorldOnB);
        if (!swap) {
          rawPoints.push_back({bt::V(p.m_positionWorldOnB), n01, p.getDistance()});
          t.impulseOnA += n01 * p.getAppliedImpulse();
        } else {
          rawPoints.push_back({bt::V(p.m_positionWorldOnA), -n01, p.getDistance()});
          t.impulseOnA -= n01 * p.getAppliedImpulse();
        }
      }
      t.count = static_cast<uint32_t>(rawPoints.size()) - t.first;
      if (t.count == 0) continue;
      t.velocityOfBFromA = t.b->preStepVelocity - t.a->preStepVelocity;
      raw.push_back(t);
    }
    std::sort(raw.begin(), raw.end(), [](const Touch& x, const Touch& y) {
      if (!SamePair(x, y)) return PairLess(x, y);
      return x.order < y.order;
    });
    // One record per pair, its points side by side (compound parts make several manifolds).
    current.clear();
    points.clear();
    for (const Touch& t : raw) {
      if (current.empty() || !SamePair(current.back(), t)) {
        current.push_back(t);
        current.back().first = static_cast<uint32_t>(points.size());
        current.back().count = 0;
        current.back().impulseOnA = glm::vec3(0.f);
      }
      Touch& c = current.back();
      points.insert(points.end(), rawPoints.begin() + t.first, rawPoints.begin() + t.first + t.count);
      c.count += t.count;
      c.impulseOnA += t.impulseOnA;
    }
  }

  static void Send(PhysicsBody& self, PhysicsBody& other, Phase phase, const Collision* collision) {
    GameObject& go = *self.gameObject;
    if (!go.activeInHierarchy() || go.destroyPending()) return;
    // By index: a callback may add components.
    for (size_t i = 0; i < go.components().size(); ++i) {
      Component* c = go.components()[i].get();
      if (c->destroyPending()) continue;
      if (!collision) {
        switch (phase) {
          case Phase::Enter: c->OnTriggerEnter(*other.collider); break;
          case Phase::Stay: c->OnTriggerStay(*other.collider); break;
          case Phase::Exit: c->OnTriggerExit(*other.collider); break;
        }
      } else {
        switch (phase) {
          case Phase::Enter: c->OnCollisionEnter(*collision); break;
          case Phase::Stay: c->OnCollisionStay(*collision); break;
          case Phase::Exit: c->OnCollisionExit(*collision); break;
        }
      }
    }
  }

  void Deliver(const Touch& t, Phase phase) {
    if (!t.a || !t.b) return;  // a side was unregistered during this delivery
    if (t.trigger) {
      Send(*t.a, *t.b, phase, nullptr);
      if (t.a && t.b) Send(*t.b, *t.a, phase, nullptr);
      return;
    }
    const bool hasPoints = phase != Phase::Exit;
    Collision forA;
    forA.collider = t.b->collider;
    forA.rigidbody = t.b->rigidbody;
    if (hasPoints) {
      forA.contacts = std::span<const ContactPoint>(points.data() + t.first, t.count);
      forA.relativeVelocity = t.velocityOfBFromA;
      forA.impulse = t.impulseOnA;
    }
    Send(*t.a, *t.b, phase, &forA);
    if (!t.a || !t.b) return;
    Collision forB;
    forB.collider = t.a->collider;
    forB.rigidbody = t.a->rigidbody;
    if (hasPoints) {
      flipped.clear();
      for (uint32_t i = 0; i < t.count; ++i) {
        const ContactPoint& p = points[t.first + i];
        flipped.push_back({p.point + p.normal * p.separation, -p.normal, p.separation});
      }
      forB.contacts = std::span<const ContactPoint>(flipped.data(), flipped.size());
      forB.relativeVelocity = -t.velocityOfBFromA;
      forB.impulse = -t.impulseOnA;
    }
    Send(*t.b, *t.a, phase, &forB);
  }

  void DeliverAll() {
    size_t i = 0, j = 0;
    // Indexes, not iterators: Unregister may clear entries while callbacks run.
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && PairLess(previous[i], current[j]))) {
        Deliver(previous[i++], Phase::Exit);
      } else if (i == previous.size() || PairLess(current[j], previous[i])) {
        Deliver(current[j++], Phase::Enter);
      } else {
        Deliver(current[j], Phase::Stay);
        ++i;
        ++j;
      }
    }
    std::swap(previous, current);
    current.clear();
  }

  // Entries are cleared, not erased: delivery may be walking these lists right now.
  void Forget(const PhysicsBody& b) {
    for (auto* list : {&previous, &current})
      for (Touch& t : *list)
        if (t.a == &b || t.b == &b) t.a = t.b = nullptr;
  }
};

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() { Shutdown(); }

void PhysicsWorld::Shutdown() {
  if (!impl_) return;
  impl_->Settle();
  for (auto& b : impl_->bodies) {
    b->collider->world_ = nullptr;
    b->collider->body_ = nullptr;
    if (b->rigidbody) b->rigidbody->collider_ = nullptr;
  }
  impl_.reset();
}

void PhysicsWorld::FixedStep(float dt) {
  if (!impl_ || !(dt > 0)) return;
  Impl& m = *impl_;
  m.Settle();
  m.Prepare();
  m.world.stepSimulation(dt, 0, dt);
  m.WriteBack();
  ++m.steps;
}

// Only Bullet's own state moves on the helper thread: transforms are synced before and
// written back after, on the main thread, and every entry point here settles first.
bool PhysicsWorld::StartOverlappedStep(float dt) {
  if (!impl_ || !(dt > 0)) return false;
  Impl& m = *impl_;
  m.Settle();
  m.Prepare();
  const auto step = [&world = m.world, dt] { world.stepSimulation(dt, 0, dt); };
  // With no threads (the web) the step runs at the join: a launch::async tried there fails
  // and then blocks for ever tearing down its shared state.
  if (!Workers::ThreadsAvailable()) {
    m.inFlight = std::async(std::launch::deferred, step);
    return true;
  }
  try {
    m.inFlight = std::async(std::launch::async, step);
  } catch (const std::system_error&) {
    m.inFlight = std::async(std::launch::deferred, step);  // no thread to spare: run at the join
  }
  return true;
}

void PhysicsWorld::JoinOverlappedStep() { Settle(); }

void PhysicsWorld::Settle() const {
  if (impl_) impl_->Settle();
}

uint64_t PhysicsWorld::stepCount() const { return impl_ ? impl_->steps : 0; }
uint64_t PhysicsWorld::sharedNarrowPhaseSteps() const {
  Settle();
  return impl_ ? impl_->dispatcher.sharedSteps() : 0;
}

void PhysicsWorld::AfterPhysics() {
  Settle();
  if (!impl_) return;
  impl_->GatherTouches();
  impl_->DeliverAll();
}

void PhysicsWorld::SyncTransforms() {
  Settle();
  if (!impl_) return;
  impl_->ApplySettings();
  for (auto& b : impl_->bodies) impl_->SyncBody(*b);
}

size_t PhysicsWorld::bodyCount() const { return impl_ ? impl_->bodies.size() : 0; }

size_t PhysicsWorld::sleepingBodyCount() const {
  Settle();
  size_t n = 0;
  if (impl_)
    for (auto& b : impl_->bodies)
      n += b->rigidbody && !b->parked && b->object->getActivationState() == ISLAND_SLEEPING ? 1 : 0;
  return n;
}

size_t PhysicsWorld::shapeCount() const { return impl_ ? impl_->shapes.size() : 0; }

// ---- registration

void PhysicsWorld::Register(Collider& c) {
  Settle();
  if (!impl_ || c.body_) return;
  Impl& m = *impl_;
  if (m.bodies.size() >= kMaxBodies) {
    Log::Error(Concat("physics: more than ", kMaxBodies, " colliders; '", c.gameObject().name(), "' left out"));
    return;
  }
  auto owned = std::make_unique<PhysicsBody>();
  PhysicsBody& b = *owned;
  b.id = m.nextId++;
  b.collider = &c;
  b.gameObject = &c.gameObject();
  RigidBody* rb = c.gameObject().GetComponent<RigidBody>();
  if (rb && rb->collider_ && rb->collider_ != &c) {
    Log::Warning(Concat("physics: '", c.gameObject().name(),
                        "' has more than one collider on its rigid body; the extra one is static"));
    rb = nullptr;
  }
  b.rigidbody = rb;
  b.shapeScale = c.transform().lossyScale();
  b.shape = m.ShapeFor(c, b.shapeScale);
  const btTransform pose = m.BodyPose(b, c.transform().position(), c.transform().rotation());
  if (rb) {
    // Created dynamic so Bullet files it with the moving bodies; ApplyState turns it
    // kinematic if asked. Switching later never re-adds it.
    btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = pose;
    b.object = std::make_unique<btRigidBody>(info);
  } else {
    b.object = std::make_unique<btCollisionObject>();
    b.object->setCollisionShape(b.shape.get());
    b.object->setWorldTransform(pose);
    b.object->setCollisionFlags(b.object->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
  }
  b.object->setUserPointer(&b);
  b.object->setFriction(c.friction());
  b.object->setRestitution(c.bounciness());
  b.layer = c.gameObject().layer();
  c.world_ = this;
  c.body_ = &b;
  m.bodies.push_back(std::move(owned));
  if (rb) {
    m.world.addRigidBody(b.rigid(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rb->collider_ = &c;
    m.ApplyBodySettings(b);
    b.rigid()->setLinearVelocity(bt::V(rb->velocity_));
    b.rigid()->setAngularVelocity(bt::V(rb->angularVelocity_));
  } else {
    m.world.addCollisionObject(b.object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  }
  b.object->forceActivationState(DISABLE_SIMULATION);
  b.parked = true;
  m.ApplyState(b);
}

void PhysicsWorld::Unregister(Collider& c) {
  Settle();
  if (!impl_ || !c.body_) return;
  Impl& m = *impl_;
  PhysicsBody* b = c.body_;
  m.Forget(*b);
  if (b->collidable) m.WakeNeighbours(*b);
  m.world.removeCollisionObject(b->object.get());
  if (b->rigidbody && b->rigidbody->collider_ == &c) {
    // Keep the motion for a collider that comes back later.
    b->rigidbody->velocity_ = bt::V(b->rigid()->getLinearVelocity());
    b->rigidbody->angularVelocity_ = bt::V(b->rigid()->getAngularVelocity());
    b->rigidbody->collider_ = nullptr;
  }
  c.world_ = nullptr;
  c.body_ = nullptr;
  std::erase_if(m.bodies, [b](const std::unique_ptr<PhysicsBody>& p) { return p.get() == b; });
}

void PhysicsWorld::RebuildBody(Collider& c) {
  Settle();
  if (!impl_ || !c.body_) return;
  Unregister(c);
  Register(c);
}

void PhysicsWorld::RefreshState(Collider& c) {
  Settle();
  if (impl_ && c.body_) impl_->ApplyState(*c.body_);
}

void PhysicsWorld::RebuildShape(Collider& c) {
  Settle();
  if (!impl_ || !c.body_) return;
  PhysicsBody& b = *c.body_;
  const glm::vec3 scale = c.transform().lossyScale();
  impl_->SetShape(b, impl_->ShapeFor(c, scale), scale);
  if (!b.parked) impl_->PlaceAtTransform(b, false);
  impl_->RefreshPairs(b);
}

void PhysicsWorld::ApplyMaterial(Collider& c) {
  Settle();
  if (!c.body_) return;
  c.body_->object->setFriction(c.friction());
  c.body_->object->setRestitution(c.bounciness());
}

void PhysicsWorld::ApplyBodySettings(RigidBody& rb) {
  Settle();
  if (!impl_ || !rb.collider_ || !rb.collider_->body_) return;
  PhysicsBody& b = *rb.collider_->body_;
  impl_->ApplyBodySettings(b);
  if (!b.parked) b.object->activate(true);
}

void PhysicsWorld::MoveBody(RigidBody& rb, const glm::vec3* position, const glm::quat* rotation) {
  Settle();
  if (!rb.collider_ || !rb.collider_->body_) return;
  PhysicsBody& b = *rb.collider_->body_;
  if (position && Finite(*position)) {
    b.hasMovePosition = true;
    b.movePosition = *position;
  }
  if (rotation && Finite(*rotation)) {
    b.hasMoveRotation = true;
    b.moveRotation = glm::normalize(*rotation);
  }
}

// ---- queries

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                           bool queryTriggers) {
  Settle();
  if (!impl_ || !Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-6f) return false;
  SyncTransforms();
  const glm::vec3 dir = glm::normalize(ray.direction);
  const btVector3 from = bt::V(ray.origin), to = bt::V(ray.origin + dir * maxDistance);
  ClosestRay cb({layerMask, queryTriggers});
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  const PhysicsBody* b = BodyOf(cb.m_collisionObject);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = ray.origin + dir * hit.distance;
  hit.normal = glm::normalize(bt::V(cb.normal));
  hit.collider = b->collider;
  hit.rigidbody = b->rigidbody;
  return true;
}

void PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, uint32_t layerMask,
                              bool queryTriggers) {
  Settle();
  out.clear();
  if (!impl_ || !Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-6f) return;
  SyncTransforms();
  const glm::vec3 dir = glm::normalize(ray.direction);
  AllRays cb({layerMask, queryTriggers});
  impl_->world.rayTest(bt::V(ray.origin), bt::V(ray.origin + dir * maxDistance), cb);
  for (const AllRays::Hit& h : cb.hits) {
    const PhysicsBody* b = BodyOf(h.object);
    RaycastHit r;
    r.distance = h.fraction * maxDistance;
    r.point = ray.origin + dir * r.distance;
    r.normal = glm::normalize(bt::V(h.normal));
    r.collider = b->collider;
    r.rigidbody = b->rigidbody;
    out.push_back(r);
  }
  std::sort(out.begin(), out.end(), [](const RaycastHit& x, const RaycastHit& y) {
    if (x.distance != y.distance) return x.distance < y.distance;
    return x.collider->body_->id < y.collider->body_->id;
  });
}

bool PhysicsWorld::SphereCast(const Ray& ray, float radius, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                              bool queryTriggers) {
  Settle();
  if (!impl_ || !Finite(ray.origin) || !Finite(ray.direction) || glm::length(ray.direction) < 1e-6f ||
      !std::isfinite(radius))
    return false;
  SyncTransforms();
  const glm::vec3 dir = glm::normalize(ray.direction);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), bt::V(ray.origin));
  const btTransform to(btQuaternion::getIdentity(), bt::V(ray.origin + dir * maxDistance));
  ClosestSweep cb({layerMask, queryTriggers});
  impl_->world.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit() || !cb.object) return false;
  const PhysicsBody* b = BodyOf(cb.object);
  hit.distance = cb.m_closestHitFraction * maxDistance;
  hit.point = bt::V(cb.point);
  hit.normal = glm::normalize(bt::V(cb.normal));
  hit.collider = b->collider;
  hit.rigidbody = b->rigidbody;
  return true;
}

void PhysicsWorld::OverlapSphere(const glm::vec3& centre, float radius, std::vector<Collider*>& out,
                                 uint32_t layerMask, bool queryTriggers) {
  Settle();
  out.clear();
  if (!impl_ || !std::isfinite(radius)) return;
  SyncTransforms();
  btSphereShape sphere(radius);
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt::V(centre)));
  Overlaps cb({layerMask, queryTriggers}, &probe, &out);
  impl_->world.contactTest(&probe, cb);
  auto dist2 = [&](const Collider* c) {
    const glm::vec3 d = bt::V(c->body_->object->getWorldTransform().getOrigin()) - centre;
    return glm::dot(d, d);
  };
  std::sort(out.begin(), out.end(), [&](const Collider* x, const Collider* y) {
    const float dx = dist2(x), dy = dist2(y);
    if (dx != dy) return dx < dy;
    return x->body_->id < y->body_->id;
  });
}

}  // namespace eng
