#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/Log.h"
#include "engine/physics/PrimitiveSweeps.h"

namespace engine {
namespace {

// A Bullet built for double precision has an eight-byte btScalar, and the float pointer given to
// btConvexHullShape would then be of the wrong type.
static_assert(sizeof(btScalar) == sizeof(float), "the mesh code hands float vertex data to Bullet");
// Bullet reads x, y and z as three consecutive floats from the start of each glm::vec3, so the
// vector must hold nothing else.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float));

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// btQuaternion takes x, y, z, w while glm::quat's constructor takes w first, so the two
// conversions list the components in different orders: no rotation is (1, 0, 0, 0) there and (0,
// 0, 0, 1) in Bullet.
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool IsFinite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A zero or non-finite quaternion means "no rotation" rather than a broken transform.
btQuaternion ToRotation(glm::quat q) {
    float length = glm::length(q);
    // Written as a negated comparison so that a NaN length, which fails every comparison, also
    // ends up as identity.
    if (!(length > 1e-6f) || !std::isfinite(length)) return btQuaternion::getIdentity();
    // Input need not be normalised: a w of 2 with zeros elsewhere has length 2 and becomes plain
    // identity.
    return ToBt(q / length);
}

// Farther than this, float precision in Bullet's ray and sweep maths is worse than a centimetre.
constexpr float kMaxQueryDistance = 10000.0f;
// Bullet keeps a collision margin inside box shapes; it must stay well under the half extents.
constexpr float kMaxBoxMargin = 0.04f;
// Hull margins are added outside the vertices, so a small one keeps meshes close to their size.
constexpr float kHullMargin = 0.01f;
// A starting size, not a limit; the lists grow beyond it by allocating.
constexpr size_t kInitialOverlapCapacity = 512;
// Bullet object user index 2 for a body's own rigid body (its compound of solid colliders).
constexpr int kMainObject = -1;

// One collider of one body: slot in the upper half, collider index in the lower.
using ColliderKey = uint64_t;
// Slot 3 with collider 2 gives 0x0000000300000002, so keys sort by slot first and by collider
// within it. The cast must come before the shift, as shifting a 32-bit value by 32 is undefined.
ColliderKey MakeKey(uint32_t slot, uint32_t collider) {
    return (static_cast<uint64_t>(slot) << 32) | collider;
}
// Undoes MakeKey: 0x0000000300000002 gives 3 here, and the narrowing cast in ColliderOf drops the
// upper half and leaves 2.
uint32_t SlotOf(ColliderKey key) { return static_cast<uint32_t>(key >> 32); }
uint32_t ColliderOf(ColliderKey key) { return static_cast<uint32_t>(key); }

// An overlap between two colliders, a < b.
struct OverlapPair {
    ColliderKey a = 0;
    ColliderKey b = 0;
    // Compares a first and then b. The sort, unique, binary search and merge in CollectContacts
    // all depend on this one order.
    friend auto operator<=>(const OverlapPair&, const OverlapPair&) = default;
};

// Puts the smaller key first, so two colliders give the same pair whichever of them Bullet lists
// first in a manifold. Otherwise a swapped order would look like a new overlap.
OverlapPair MakePair(ColliderKey x, ColliderKey y) {
    return x < y ? OverlapPair{x, y} : OverlapPair{y, x};
}

// One collider's description with the Bullet shapes made from it. The triangle form reads the
// vertex and index arrays of desc in place, so they must stay unchanged and where they are for as
// long as that shape exists.
struct Collider {
    ColliderDesc desc;
    btTransform local;  // shape frame in the body frame
    // Declared before the shapes that point into it.
    std::unique_ptr<btTriangleIndexVertexArray> meshData;
    std::unique_ptr<btCollisionShape> shape;  // primitive, or the mesh as triangles (lazy)
    // Can exist beside the triangle form: a mesh whose body switches between dynamic and kinematic
    // keeps both and builds neither twice.
    std::unique_ptr<btConvexHullShape> hull;  // the mesh as a convex hull (lazy)
    // Its own Bullet object when it cannot be a child of the body's compound: triggers need
    // their own collision flags, and a triangle mesh inside a compound would overwrite the child
    // index that tells which collider a contact or hit belongs to.
    std::unique_ptr<btRigidBody> own;
};

// Bullet hands every dynamic body awake after a step its new pose, through the body's motion
// state: that lists the bodies a step moved without a walk over every body. (A body put to sleep
// during a step is not moved by it: Bullet puts islands to sleep before it integrates.)
struct MovedNotice final : btMotionState {
    std::vector<BodyId>* moved = nullptr;
    BodyId id;
    const btRigidBody* rigid = nullptr;
    void getWorldTransform(btTransform& pose) const override { pose = rigid->getWorldTransform(); }
    void setWorldTransform(const btTransform&) override { moved->push_back(id); }
};

struct Body {
    uint32_t slot = 0;
    uint32_t generation = 0;
    MotionType motion = MotionType::Static;
    float mass = 1.0f;
    bool useGravity = true;
    AxisFreeze freeze;
    std::vector<Collider> colliders;
    std::vector<uint32_t> childToCollider;  // compound child index -> collider index
    bool hasOwnObjects = false;
    std::unique_ptr<btCompoundShape> compound;
    MovedNotice moved;  // the rigid body's motion state while it is dynamic
    std::unique_ptr<btRigidBody> rigid;
};

// A reusable place for a body. The generation outlives the body and changes when it is destroyed,
// so an old BodyId stops matching even after the slot has a new occupant.
struct Slot {
    uint32_t generation = 1;
    std::unique_ptr<Body> body;
};

// An exact comparison with no tolerance: a tiny offset or turn keeps the body on its compound,
// which is the place that stores the shape's local frame.
bool IsIdentity(const btTransform& t) {
    return t.getOrigin().isZero() && t.getRotation() == btQuaternion::getIdentity();
}

bool IsMesh(const Collider& c) { return std::holds_alternative<MeshShape>(c.desc.shape); }

// Returns an empty string for a usable description, otherwise the first problem found. Sizes are
// tested as !(x > 0) so that NaN fails as well. Rotations are not tested, because ToRotation turns
// unusable ones into identity.
std::string Validate(const BodyDesc& desc) {
    // A static or kinematic body may be created with any mass, which is why SetMotionType tests
    // the mass again before making a body dynamic.
    if (desc.motion == MotionType::Dynamic && !(desc.mass > 0.0f && std::isfinite(desc.mass)))
        return "a dynamic body needs a positive mass";
    if (!IsFinite(desc.position)) return "body position is not finite";
    for (size_t i = 0; i < desc.colliders.size(); ++i) {
        std::string error = std::visit(
            [](const auto& s) -> std::string {
                using T = std::decay_t<decltype(s)>;
                if (!IsFinite(s.centre)) return "centre is not finite";
                if constexpr (std::is_same_v<T, BoxShape>) {
                    if (!(s.size.x > 0 && s.size.y > 0 && s.size.z > 0) || !IsFinite(s.size))
                        return "box size must be positive";
                } else if constexpr (std::is_same_v<T, SphereShape>) {
                    if (!(s.radius > 0) || !std::isfinite(s.radius))
                        return "sphere radius must be positive";
                } else if constexpr (std::is_same_v<T, CapsuleShape>) {
                    // A height below twice the radius is accepted, even 0; BuildShape then makes
                    // the straight part zero.
                    if (!(s.radius > 0) || !std::isfinite(s.radius) || !(s.height >= 0) ||
                        !std::isfinite(s.height))
                        return "capsule radius must be positive and height not negative";
                } else {
                    // Refusing an empty index list, together with the range test below, guarantees
                    // at least one vertex, and ConvexShape relies on that when it takes the
                    // address of the first one.
                    if (s.indices.empty() || s.indices.size() % 3 != 0)
                        return "mesh needs three indices per triangle";
                    for (uint32_t index : s.indices)
                        if (index >= s.vertices.size()) return "mesh index out of range";
                    for (glm::vec3 v : s.vertices)
                        if (!IsFinite(v)) return "mesh vertex is not finite";
                }
                return {};
            },
            desc.colliders[i].shape);
        if (!error.empty()) return "collider " + std::to_string(i) + ": " + error;
    }
    return {};
}

// Builds the primitive shapes; meshes are built when first needed, as triangles or as a hull.
void BuildShape(Collider& c) {
    std::visit(
        [&c](const auto& s) {
            using T = std::decay_t<decltype(s)>;
            // Set for meshes as well, though they have no shape until Insert asks for one. The
            // centre lives in this frame because Bullet's primitives are built around their own
            // origin.
            c.local = btTransform(ToRotation(c.desc.localRotation), ToBt(s.centre));
            if constexpr (std::is_same_v<T, BoxShape>) {
                // The description gives full edge lengths and Bullet wants half extents.
                btVector3 half = ToBt(s.size * 0.5f);
                auto box = std::make_unique<btBoxShape>(half);
                // A unit cube has half extents of 0.5, a quarter of which is 0.125, so it gets the
                // 0.04 limit. A slab 0.1 thick has a smallest half extent of 0.05 and gets 0.0125.
                box->setMargin(std::min(kMaxBoxMargin, 0.25f * half[half.minAxis()]));
                c.shape = std::move(box);
            } else if constexpr (std::is_same_v<T, SphereShape>) {
                c.shape = std::make_unique<btSphereShape>(s.radius);
            } else if constexpr (std::is_same_v<T, CapsuleShape>) {
                // Bullet's height is the straight part between the caps.
                float straight = std::max(0.0f, s.height - 2.0f * s.radius);
                // With radius 0.5, a height of 2 leaves a straight part of 1. A height of 0.8
                // would leave -0.2, which the clamp above makes 0, and the capsule is then a
                // sphere of radius 0.5.
                switch (s.axis) {
                    case ShapeAxis::X:
                        c.shape = std::make_unique<btCapsuleShapeX>(s.radius, straight);
                        break;
                    case ShapeAxis::Y:
                        c.shape = std::make_unique<btCapsuleShape>(s.radius, straight);
                        break;
                    case ShapeAxis::Z:
                        c.shape = std::make_unique<btCapsuleShapeZ>(s.radius, straight);
                        break;
                }
            }
        },
        c.desc.shape);
}

// Returns the mesh as a triangle surface, built on the first call and reused by later rebuilds.
// Meant for meshes only, since a primitive already has its shape.
btCollisionShape* TriangleShape(Collider& c) {
    if (!c.shape) {
        const auto& mesh = std::get<MeshShape>(c.desc.shape);
        btIndexedMesh part;
        part.m_numTriangles = static_cast<int>(mesh.indices.size() / 3);
        part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data());
        // Strides are in bytes: three 32-bit indices make 12 per triangle. PHY_INTEGER below tells
        // Bullet to read indices of that width.
        part.m_triangleIndexStride = 3 * sizeof(uint32_t);
        part.m_numVertices = static_cast<int>(mesh.vertices.size());
        part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.vertices.data());
        part.m_vertexStride = sizeof(glm::vec3);
        part.m_indexType = PHY_INTEGER;
        part.m_vertexType = PHY_FLOAT;
        c.meshData = std::make_unique<btTriangleIndexVertexArray>();
        c.meshData->addIndexedMesh(part, PHY_INTEGER);
        // The flag asks for a compressed bounding tree. The tree is built right here, so the first
        // insertion of a large mesh costs more than later ones.
        c.shape = std::make_unique<btBvhTriangleMeshShape>(c.meshData.get(), true);
    }
    return c.shape.get();
}

// Gives a shape with a volume: primitives as they are, a mesh as its convex hull, which fills
// dents and holes. Insert uses it for compound children and for triggers.
btCollisionShape* ConvexShape(Collider& c) {
    if (!IsMesh(c)) return c.shape.get();
    if (!c.hull) {
        const auto& mesh = std::get<MeshShape>(c.desc.shape);
        // The hull copies the points, unlike the triangle mesh, so it needs no separate owner for
        // its vertex data.
        c.hull = std::make_unique<btConvexHullShape>(&mesh.vertices[0].x,
                                                     static_cast<int>(mesh.vertices.size()),
                                                     static_cast<int>(sizeof(glm::vec3)));
        // Drops the points that are not corners of the hull, leaving Bullet fewer to search in
        // each contact test.
        c.hull->optimizeConvexHull();
        c.hull->setMargin(kHullMargin);
    }
    return c.hull.get();
}

}  // namespace

namespace {
// Bullet's dispatcher lists its contact manifolds in an array that grows whenever more pairs touch
// than ever before; room for a busy scene up front keeps the steps of a level from allocating.
// It also notes whether any contact may have changed: a manifold came or went, or a pair was
// tested (Bullet tests only the pairs with an awake side). A world asleep changes none.
//
// It also keeps, for each body, a list of the manifolds it takes part in (linked through a table
// beside Bullet's array, in the same order), so that what touches one body is found without a walk
// over every manifold.
struct Dispatcher : btCollisionDispatcher {
    explicit Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
        m_manifoldsPtr.reserve(static_cast<int>(kInitialOverlapCapacity));
        links_.reserve(kInitialOverlapCapacity);
    }
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        const bool needs = btCollisionDispatcher::needsCollision(a, b);
        contactsTouched = contactsTouched || needs;
        return needs;
    }
    btPersistentManifold* getNewManifold(const btCollisionObject* a, const btCollisionObject* b) override {
        contactsTouched = true;
        btPersistentManifold* m = btCollisionDispatcher::getNewManifold(a, b);
        const int index = m->m_index1a;  // Bullet's place for it: the end of its array
        links_.resize(static_cast<size_t>(index) + 1);
        Link& link = links_[static_cast<size_t>(index)];
        link.slot = {a->getUserIndex(), b->getUserIndex() != a->getUserIndex() ? b->getUserIndex() : -1};
        for (int end = 0; end < 2; end++)
            if (link.slot[end] >= 0) Push(index, end);
        return m;
    }
    void releaseManifold(btPersistentManifold* manifold) override {
        contactsTouched = true;
        // Bullet fills the place with its last manifold; the table follows it.
        const int index = manifold->m_index1a;
        const int last = getNumManifolds() - 1;
        Unlink(index);
        if (index != last) MoveLink(last, index);
        links_.pop_back();
        btCollisionDispatcher::releaseManifold(manifold);
    }
    void clearManifold(btPersistentManifold* manifold) override {
        contactsTouched = true;
        btCollisionDispatcher::clearManifold(manifold);
    }
    // Room for the lists of bodies in slots below count.
    void KeepSlots(size_t count) {
        if (first_.size() < count) first_.resize(count, -1);
    }
    // Calls visit(manifold) for each manifold the body in slot takes part in.
    template <typename Visit>
    void ForEachOf(int slot, Visit visit) const {
        if (slot < 0 || static_cast<size_t>(slot) >= first_.size()) return;
        for (int i = first_[static_cast<size_t>(slot)]; i >= 0;) {
            const Link& link = links_[static_cast<size_t>(i)];
            const int next = link.slot[0] == slot ? link.next[0] : link.next[1];
            visit(*m_manifoldsPtr[i]);
            i = next;
        }
    }
    bool contactsTouched = true;

private:
    // A manifold's place in the lists of the bodies at its two ends (end 1 unused, slot -1, when
    // both ends are of the same body).
    struct Link {
        std::array<int, 2> slot{-1, -1};
        std::array<int, 2> prev{-1, -1};
        std::array<int, 2> next{-1, -1};
    };
    int& NextOf(int index, int slot) {
        Link& l = links_[static_cast<size_t>(index)];
        return l.slot[0] == slot ? l.next[0] : l.next[1];
    }
    int& PrevOf(int index, int slot) {
        Link& l = links_[static_cast<size_t>(index)];
        return l.slot[0] == slot ? l.prev[0] : l.prev[1];
    }
    void Push(int index, int end) {
        Link& link = links_[static_cast<size_t>(index)];
        const int slot = link.slot[end];
        KeepSlots(static_cast<size_t>(slot) + 1);
        int& first = first_[static_cast<size_t>(slot)];
        link.prev[end] = -1;
        link.next[end] = first;
        if (first >= 0) PrevOf(first, slot) = index;
        first = index;
    }
    void Unlink(int index) {
        const Link link = links_[static_cast<size_t>(index)];
        for (int end = 0; end < 2; end++) {
            const int slot = link.slot[end];
            if (slot < 0) continue;
            if (link.prev[end] >= 0) NextOf(link.prev[end], slot) = link.next[end];
            else first_[static_cast<size_t>(slot)] = link.next[end];
            if (link.next[end] >= 0) PrevOf(link.next[end], slot) = link.prev[end];
        }
    }
    // The manifold at place from moves to place to: its neighbours point at its new place.
    void MoveLink(int from, int to) {
        const Link link = links_[static_cast<size_t>(from)];
        links_[static_cast<size_t>(to)] = link;
        for (int end = 0; end < 2; end++) {
            const int slot = link.slot[end];
            if (slot < 0) continue;
            if (link.prev[end] >= 0) NextOf(link.prev[end], slot) = to;
            else first_[static_cast<size_t>(slot)] = to;
            if (link.next[end] >= 0) PrevOf(link.next[end], slot) = to;
        }
    }
    std::vector<Link> links_;  // beside Bullet's manifold array, place for place
    std::vector<int> first_;   // each slot's first manifold, -1 for none
};
// The solver's work arrays grow the same way, with the contacts of one island; room for many
// contacts up front.
struct Solver : btSequentialImpulseConstraintSolver {
    static constexpr int kContacts = 256;
    Solver() {
        m_tmpSolverBodyPool.reserve(kContacts);
        m_tmpSolverContactConstraintPool.reserve(kContacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(2 * kContacts);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(kContacts);
        m_orderTmpConstraintPool.reserve(kContacts);
        m_orderFrictionConstraintPool.reserve(2 * kContacts);
    }
};

// Bullet's list of overlapping pairs grows, and builds its hash table anew, whenever more pairs
// overlap than ever before: it is grown to room for many pairs up front, by adding pairs of
// stand-in proxies and taking them away again (the list is reached only through them).
class PairCache : public btHashedOverlappingPairCache {
public:
    static constexpr int kPairs = 1024;
    PairCache() {
        std::vector<btBroadphaseProxy> proxies(kPairs + 1);
        for (std::size_t i = 0; i < proxies.size(); ++i) {
            proxies[i].m_uniqueId = static_cast<int>(i) + 1;
            proxies[i].m_collisionFilterGroup = proxies[i].m_collisionFilterMask = 1;
        }
        for (int i = 1; i <= kPairs; ++i) addOverlappingPair(&proxies[0], &proxies[static_cast<std::size_t>(i)]);
        for (int i = kPairs; i >= 1; --i) removeOverlappingPair(&proxies[0], &proxies[static_cast<std::size_t>(i)], nullptr);
    }
};

// Bullet's broad phase, also keeping every object's box in packed arrays for queries. A level has
// a few hundred objects at most; testing a ray against all their boxes in a row costs less than
// walking Bullet's tree, whose nodes are scattered in memory and visited one at a time. Past
// kPackedLimit objects, queries walk the tree again. Each object's place in the arrays is its
// user index 3.
class Broadphase : public btDbvtBroadphase {
public:
    static constexpr std::size_t kPackedLimit = 512;

    explicit Broadphase(btOverlappingPairCache* pairs) : btDbvtBroadphase(pairs) {}

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int group, int mask,
                                   btDispatcher* dispatcher) override {
        btBroadphaseProxy* proxy =
            btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
        const std::size_t index = proxies_.size();
        static_cast<btCollisionObject*>(userPtr)->setUserIndex3(static_cast<int>(index));
        proxies_.push_back(proxy);
        if (index % kLanes == 0) blocks_.emplace_back();
        Store(index, aabbMin, aabbMax);
        return proxy;
    }

    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override {
        const std::size_t index = IndexOf(proxy), last = proxies_.size() - 1;
        if (index != last) {
            proxies_[index] = proxies_[last];
            Copy(last, index);
            ObjectOf(proxies_[index])->setUserIndex3(static_cast<int>(index));
        }
        proxies_.pop_back();
        if (last % kLanes == 0) blocks_.pop_back();
        else Clear(last);
        btDbvtBroadphase::destroyProxy(proxy, dispatcher);
    }

    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
        Store(IndexOf(proxy), aabbMin, aabbMax);
    }

    // Every object whose box, grown by `grow` on every side, the segment from `origin` along the
    // unit `direction` for the callback's m_lambda_max touches (a superset of what the segment or a
    // sphere of radius `grow` swept along it can hit), in no particular order. The callback holds
    // the direction's inverse and signs, as Bullet's own ray test needs them.
    void RayTest(glm::vec3 origin, glm::vec3 direction, float grow, btBroadphaseRayCallback& callback) {
        const float length = callback.m_lambda_max;
        if (proxies_.size() > kPackedLimit) {
            const btVector3 g(grow, grow, grow);
            rayTest(ToBt(origin), ToBt(origin + direction * length), callback, -g, g);
            return;
        }
        const btVector3& inverse = callback.m_rayDirectionInverse;
        // Slabs: the segment's stretch inside each axis' extent, clipped to [0, length]; a box is
        // touched when the three stretches overlap. Four boxes at a time.
        const float lowShift[3] = {origin.x + grow, origin.y + grow, origin.z + grow};
        const float highShift[3] = {origin.x - grow, origin.y - grow, origin.z - grow};
#if defined(__SSE__)
        const __m128 lowX = _mm_set1_ps(lowShift[0]), lowY = _mm_set1_ps(lowShift[1]), lowZ = _mm_set1_ps(lowShift[2]);
        const __m128 highX = _mm_set1_ps(highShift[0]), highY = _mm_set1_ps(highShift[1]), highZ = _mm_set1_ps(highShift[2]);
        const __m128 invX = _mm_set1_ps(inverse[0]), invY = _mm_set1_ps(inverse[1]), invZ = _mm_set1_ps(inverse[2]);
        const __m128 zero = _mm_setzero_ps(), end = _mm_set1_ps(length);
#endif
        // (The callback only reads the world: the blocks stay as they are while they are walked.)
        const Block* const blocks = blocks_.data();
        const std::size_t blockCount = blocks_.size();
        for (std::size_t b = 0; b < blockCount; ++b) {
            const Block& block = blocks[b];
#if defined(__SSE__)
            const __m128 nearX = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.low[0]), lowX), invX);
            const __m128 farX = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.high[0]), highX), invX);
            const __m128 nearY = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.low[1]), lowY), invY);
            const __m128 farY = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.high[1]), highY), invY);
            const __m128 nearZ = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.low[2]), lowZ), invZ);
            const __m128 farZ = _mm_mul_ps(_mm_sub_ps(_mm_load_ps(block.high[2]), highZ), invZ);
            const __m128 enter = _mm_max_ps(_mm_max_ps(_mm_min_ps(nearX, farX), _mm_min_ps(nearY, farY)),
                                            _mm_max_ps(_mm_min_ps(nearZ, farZ), zero));
            const __m128 leave = _mm_min_ps(_mm_min_ps(_mm_max_ps(nearX, farX), _mm_max_ps(nearY, farY)),
                                            _mm_min_ps(_mm_max_ps(nearZ, farZ), end));
            const int touched = _mm_movemask_ps(_mm_cmple_ps(enter, leave));
#else
            int touched = 0;
            for (std::size_t k = 0; k < kLanes; ++k) {
                float enter = 0.0f, leave = length;
                for (int axis = 0; axis < 3; ++axis) {
                    const float near = (block.low[axis][k] - lowShift[axis]) * inverse[axis];
                    const float far = (block.high[axis][k] - highShift[axis]) * inverse[axis];
                    enter = std::max(enter, std::min(near, far));
                    leave = std::min(leave, std::max(near, far));
                }
                touched |= static_cast<int>(enter <= leave) << k;
            }
#endif
            if (touched == 0) continue;
            for (int lanes = touched; lanes != 0; lanes &= lanes - 1)
                callback.process(proxies_[b * kLanes + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(lanes)))]);
        }
    }

private:
    static constexpr std::size_t kLanes = 4;
    // The boxes of four objects, axis by axis. An unused place holds a point too far away for any
    // query to reach (an inverted box would read as a huge one to the slab test).
    struct alignas(16) Block {
        float low[3][kLanes];
        float high[3][kLanes];
        Block() {
            for (int axis = 0; axis < 3; ++axis)
                for (std::size_t k = 0; k < kLanes; ++k) low[axis][k] = high[axis][k] = BT_LARGE_FLOAT;
        }
    };

    static btCollisionObject* ObjectOf(btBroadphaseProxy* proxy) {
        return static_cast<btCollisionObject*>(proxy->m_clientObject);
    }
    static std::size_t IndexOf(btBroadphaseProxy* proxy) {
        return static_cast<std::size_t>(ObjectOf(proxy)->getUserIndex3());
    }
    void Store(std::size_t index, const btVector3& low, const btVector3& high) {
        Block& block = blocks_[index / kLanes];
        for (int axis = 0; axis < 3; ++axis) {
            block.low[axis][index % kLanes] = low[axis];
            block.high[axis][index % kLanes] = high[axis];
        }
    }
    void Copy(std::size_t from, std::size_t to) {
        const Block& source = blocks_[from / kLanes];
        Block& target = blocks_[to / kLanes];
        for (int axis = 0; axis < 3; ++axis) {
            target.low[axis][to % kLanes] = source.low[axis][from % kLanes];
            target.high[axis][to % kLanes] = source.high[axis][from % kLanes];
        }
    }
    void Clear(std::size_t index) {
        const btVector3 far(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
        Store(index, far, far);
    }

    std::vector<btBroadphaseProxy*> proxies_;
    std::vector<Block> blocks_;
};

// Bullet's world keeps its moving bodies in an array it searches from the start to take one out,
// so a scene's end, taking out its moving bodies one by one, cost the square of their number. Each
// body's place in that array is kept in its user pointer (place + 1; none is 0), and a removal
// moves the last body into the place, as Bullet's own search-and-remove does.
class World : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

    void addRigidBody(btRigidBody* body) override {
        btDiscreteDynamicsWorld::addRigidBody(body);
        NotePlace(body);
    }
    void addRigidBody(btRigidBody* body, int group, int mask) override {
        btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
        NotePlace(body);
    }
    void removeRigidBody(btRigidBody* body) override {
        btAlignedObjectArray<btRigidBody*>& moving = m_nonStaticRigidBodies;
        const int place = PlaceOf(body);
        if (place >= 0 && place < moving.size() && moving[place] == body) {
            const int last = moving.size() - 1;
            moving[place] = moving[last];
            SetPlace(moving[place], place);
            moving.pop_back();
            btCollisionWorld::removeCollisionObject(body);
        } else {
            btDiscreteDynamicsWorld::removeRigidBody(body);
        }
        SetPlace(body, -1);
    }

private:
    void NotePlace(btRigidBody* body) {
        const int last = m_nonStaticRigidBodies.size() - 1;
        SetPlace(body, last >= 0 && m_nonStaticRigidBodies[last] == body ? last : -1);
    }
    static int PlaceOf(const btRigidBody* body) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(body->getUserPointer())) - 1;
    }
    static void SetPlace(btRigidBody* body, int place) {
        body->setUserPointer(reinterpret_cast<void*>(static_cast<std::intptr_t>(place) + 1));
    }
};
}  // namespace

struct PhysicsWorld::Impl {
    // Decides which pairs of Bullet objects are worth a narrow-phase test; see ShouldPair.
    struct PairFilter : btOverlapFilterCallback {
        explicit PairFilter(const Impl& owner) : impl(owner) {}
        // Stands in for Bullet's group and mask test. Bullet can call it while an object is being
        // added, so user indices, collision flags and the body's slot must all be set by then.
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return impl.ShouldPair(static_cast<const btCollisionObject*>(p0->m_clientObject),
                                   static_cast<const btCollisionObject*>(p1->m_clientObject));
        }
        const Impl& impl;
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    PairCache pairs;  // before the broad phase that uses it
    Broadphase broadphase{&pairs};
    Solver solver;
    World world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter{*this};

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    // The dynamic bodies the last step moved (awake after it), as Bullet reported them.
    std::vector<BodyId> moved;
    // Sorted overlaps that were ongoing after the last step, and the scratch list for the next.
    std::vector<OverlapPair> overlaps;
    std::vector<OverlapPair> nextOverlaps;
    std::vector<ContactEvent> events;
    // A step moves dynamic bodies without moving their own-object colliders or refreshing their
    // broad-phase boxes; that catch-up is left until a query or the next step needs it.
    bool ownObjectsStale = false;
    bool aabbsStale = false;
    // The slot of the one body whose box the last query's catch-up left stale, or -1; it counts
    // only until the next step (which sets ownObjectsStale, and so the catch-up runs again).
    int staleBoxSlot = -1;

    Impl() {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Room for a busy scene up front, so that steps do not allocate while contacts pile up.
        overlaps.reserve(kInitialOverlapCapacity);
        nextOverlaps.reserve(kInitialOverlapCapacity);
        events.reserve(kInitialOverlapCapacity / 4);
        moved.reserve(kInitialOverlapCapacity);
    }

    ~Impl() {
        // The world's destructor still walks its objects, so they must leave it first.
        for (Slot& slot : slots)
            if (slot.body) Remove(*slot.body);
    }

    // Returns null for an empty id, an index beyond the list, an empty slot or a generation that
    // no longer fits. The pointer holds until the body is destroyed, even if more slots are added
    // meanwhile.
    Body* Find(BodyId id) {
        if (id.IsNone() || id.index >= slots.size()) return nullptr;
        Slot& slot = slots[id.index];
        return slot.body && slot.generation == id.generation ? slot.body.get() : nullptr;
    }

    // The slot must be occupied. That holds for the user index of an object in the world, because
    // DestroyBody removes the objects before it empties the slot.
    const Body& BodyAt(int slot) const { return *slots[static_cast<size_t>(slot)].body; }

    // Insert gives the no-response flag to triggers alone, so the kind can be read from the Bullet
    // object without looking up its collider.
    static bool IsTriggerObject(const btCollisionObject* o) { return !o->hasContactResponse(); }

    // The rules for which overlaps exist at all: nothing within one body; a trigger meets
    // anything as long as one side can move; solid colliders meet when one side is dynamic.
    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
        // A body's main object and its separate colliders share one user index, so this one test
        // keeps them all apart from each other.
        if (a->getUserIndex() == b->getUserIndex()) return false;
        MotionType ma = BodyAt(a->getUserIndex()).motion;
        MotionType mb = BodyAt(b->getUserIndex()).motion;
        // A kinematic trigger therefore notices static geometry, while a kinematic solid makes no
        // contact with static or other kinematic solids.
        if (IsTriggerObject(a) || IsTriggerObject(b))
            return ma != MotionType::Static || mb != MotionType::Static;
        return ma == MotionType::Dynamic || mb == MotionType::Dynamic;
    }

    // Which collider a Bullet object (plus, for a compound, the child index) stands for.
    uint32_t ColliderIndex(const btCollisionObject* o, int childIndex) const {
        // Tested first because for a separate triangle mesh the child index can be a triangle
        // number, which says nothing about the collider.
        if (o->getUserIndex2() != kMainObject) return static_cast<uint32_t>(o->getUserIndex2());
        const Body& body = BodyAt(o->getUserIndex());
        if (childIndex >= 0 && static_cast<size_t>(childIndex) < body.childToCollider.size())
            return body.childToCollider[static_cast<size_t>(childIndex)];
        // Reached with index -1 when the body uses a single shape without its compound: with
        // childToCollider {1} the answer is 1.
        return body.childToCollider.empty() ? 0 : body.childToCollider.front();
    }

    ColliderKey KeyOf(const btCollisionObject* o, int childIndex) const {
        return MakeKey(static_cast<uint32_t>(o->getUserIndex()), ColliderIndex(o, childIndex));
    }

    // Bullet drops the objects' pairs and contacts along with them, but the objects themselves
    // stay alive. This must run before Insert replaces the separate objects or DestroyBody frees
    // them, since the world holds plain pointers.
    void Remove(Body& body) {
        world.removeRigidBody(body.rigid.get());
        for (Collider& c : body.colliders)
            if (c.own) world.removeRigidBody(c.own.get());
    }

    // (Re)builds the body's Bullet objects from its colliders and motion type and adds them to
    // the world. Re-adding also drops the Bullet pairs, so the pair filter sees the new state.
    void Insert(Body& body) {
        // The body must be out of the world here, either new or just taken out by Remove, because
        // its shapes and separate objects are replaced below.
        btCompoundShape& compound = *body.compound;
        while (compound.getNumChildShapes() > 0)
            compound.removeChildShapeByIndex(compound.getNumChildShapes() - 1);
        body.childToCollider.clear();
        body.hasOwnObjects = false;

        for (uint32_t i = 0; i < body.colliders.size(); ++i) {
            Collider& c = body.colliders[i];
            // Disabled colliders lose their object as well. They have no presence in the world
            // then, but keep their index, so other collider indices never shift.
            c.own.reset();
            if (!c.desc.enabled) continue;
            // Bullet's triangle meshes are for bodies that the simulation does not move, so a
            // dynamic body uses the hull.
            bool triangles = IsMesh(c) && body.motion != MotionType::Dynamic;
            if (!c.desc.isTrigger && !triangles) {
                compound.addChildShape(c.local, ConvexShape(c));
                // Appended right after the child is added, which keeps positions equal: child n of
                // the compound is entry n here.
                body.childToCollider.push_back(i);
                continue;
            }
            // A trigger uses the hull even on a static body. A triangle surface is hollow, and
            // something entirely inside it would touch nothing.
            btCollisionShape* shape = c.desc.isTrigger ? ConvexShape(c) : TriangleShape(c);
            // Mass 0 keeps the simulation from moving the object, and without a motion state its
            // pose comes from SyncOwnObjects alone.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape);
            c.own = std::make_unique<btRigidBody>(info);
            c.own->setUserIndex(static_cast<int>(body.slot));
            c.own->setUserIndex2(static_cast<int>(i));
            int flags = c.own->getCollisionFlags();
            if (c.desc.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (body.motion != MotionType::Static) {
                // It follows its body every step, so it must never be put to sleep.
                flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
                c.own->forceActivationState(DISABLE_DEACTIVATION);
            }
            c.own->setCollisionFlags(flags);
            body.hasOwnObjects = true;
        }
        // Adding a child only enlarges the compound's box, so after a rebuild it would still cover
        // children that are gone.
        compound.recalculateLocalAabb();
        // The usual body, one centred solid collider, skips the compound: Bullet then uses its
        // pairwise shape algorithms directly, and contacts and hits carry no child index, which
        // ColliderIndex maps to that single collider.
        btCollisionShape* only = nullptr;
        // A single collider that is offset or turned must stay in the compound, since a bare shape
        // has nowhere to keep its local frame.
        if (body.childToCollider.size() == 1) {
            const Collider& c = body.colliders[body.childToCollider.front()];
            if (IsIdentity(c.local)) only = compound.getChildShape(0);
        }
        // The shape has to be set before ApplyMotion, which computes inertia from it.
        body.rigid->setCollisionShape(only ? only : &compound);
        ApplyMotion(body);
        // A kinematic body keeps its previous pose, so a move made before the rebuild still counts
        // as motion in the next step. Boxes are left out because the new objects are not in the
        // broad phase yet; adding them computes their boxes.
        SyncOwnObjects(body, body.motion != MotionType::Kinematic, false);

        // Added last, because Bullet sorts objects into static and moving ones by their flags at
        // this moment, and the pair filter may read them too.
        world.addRigidBody(body.rigid.get());
        for (Collider& c : body.colliders)
            if (c.own) world.addRigidBody(c.own.get());
    }

    void ApplyMotion(Body& body) {
        btRigidBody& r = *body.rigid;
        int flags = r.getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        const btVector3 zero(0.0f, 0.0f, 0.0f);
        switch (body.motion) {
            case MotionType::Static:
                r.setMassProps(0.0f, zero);
                r.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
                r.setLinearVelocity(zero);
                r.setAngularVelocity(zero);
                r.forceActivationState(ACTIVE_TAG);
                break;
            case MotionType::Kinematic:
                r.setMassProps(0.0f, zero);
                r.setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT |
                                    btCollisionObject::CF_KINEMATIC_OBJECT);
                // Until it is moved; the next step derives its velocity from the move.
                r.setLinearVelocity(zero);
                r.setAngularVelocity(zero);
                // Without this Bullet would stop tracking its moves once it looks idle.
                r.forceActivationState(DISABLE_DEACTIVATION);
                break;
            case MotionType::Dynamic: {
                r.setCollisionFlags(flags);
                r.setMassProps(body.mass, Inertia(body));
                r.forceActivationState(ACTIVE_TAG);
                r.setDeactivationTime(0.0f);
                break;
            }
        }
        // Only a dynamic body reports its moves (Bullet would read a kinematic one's pose back from
        // its motion state).
        r.setMotionState(body.motion == MotionType::Dynamic ? &body.moved : nullptr);
        r.updateInertiaTensor();
        ApplyGravity(body);
        ApplyFreeze(body);
    }

    // Reads the shape currently set on the rigid body. Bullet turns a zero inertia into a zero
    // inverse inertia, so contacts and torques cannot spin a body without solid colliders.
    static btVector3 Inertia(Body& body) {
        btVector3 inertia(0.0f, 0.0f, 0.0f);
        // With no solid collider there is nothing to turn, and Bullet's estimate would be garbage.
        if (body.compound->getNumChildShapes() > 0)
            body.rigid->getCollisionShape()->calculateLocalInertia(body.mass, inertia);
        return inertia;
    }

    void ApplyGravity(Body& body) {
        btRigidBody& r = *body.rigid;
        if (body.useGravity) {
            r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            r.setGravity(world.getGravity());
        } else {
            // The flag stops Bullet from handing the body world gravity again when the world's
            // gravity changes or the body is re-added.
            r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            // The flag only prevents later overwriting; the force already stored would keep acting
            // unless it is zeroed.
            r.setGravity(btVector3(0.0f, 0.0f, 0.0f));
        }
    }

    // Factors multiply along world axes: with positionY frozen the result is (1, 0, 1), and
    // vertical motion is cancelled while the rest passes.
    static btVector3 LinearFactor(const AxisFreeze& f) {
        return {f.positionX ? 0.0f : 1.0f, f.positionY ? 0.0f : 1.0f, f.positionZ ? 0.0f : 1.0f};
    }
    static btVector3 AngularFactor(const AxisFreeze& f) {
        return {f.rotationX ? 0.0f : 1.0f, f.rotationY ? 0.0f : 1.0f, f.rotationZ ? 0.0f : 1.0f};
    }

    // Also strips the frozen axes from the current velocity. Lifting a freeze later does not bring
    // that part back.
    void ApplyFreeze(Body& body) {
        btRigidBody& r = *body.rigid;
        r.setLinearFactor(LinearFactor(body.freeze));
        r.setAngularFactor(AngularFactor(body.freeze));
        // The factors only filter what the simulation adds; velocity already there would carry on.
        r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
        r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
    }

    // Puts the body's own-object colliders where the body is. A teleport also resets where they
    // were, so that Bullet does not read the jump as a velocity; a kinematic move must keep it.
    void SyncOwnObjects(Body& body, bool teleport, bool updateAabbs) {
        if (!body.hasOwnObjects) return;
        // A collider's world pose is the body's pose times its local frame, so the main object
        // must have its new pose before this runs.
        const btTransform& pose = body.rigid->getWorldTransform();
        const btTransform& previous = body.rigid->getInterpolationWorldTransform();
        for (Collider& c : body.colliders) {
            if (!c.own) continue;
            c.own->setWorldTransform(pose * c.local);
            c.own->setInterpolationWorldTransform(teleport ? pose * c.local : previous * c.local);
            // Needs objects that are already in the world. The catch-up before a step skips it
            // too, as Bullet refreshes the boxes itself.
            if (updateAabbs) world.updateSingleAabb(c.own.get());
        }
    }

    // After a step, for the colliders and broad-phase boxes of dynamic bodies (the only ones a
    // step moves). Queries need both; the next step only the collider poses. A body asleep after
    // the step did not move in it: Bullet puts islands to sleep before it integrates, and only
    // awake bodies are integrated; every other move (SetPose) brings both up to date itself.
    // A query leaves out the body in leftOutSlot (the caster's own, as a rule): when it has no
    // colliders of its own its box may stay as the step left it, until a query that can hit it,
    // Sleep, or the next step (which boxes every awake body anew before it looks for contacts).
    void CatchUp(bool forQuery, int leftOutSlot = -1) {
        const bool boxes = forQuery && aabbsStale;
        if (!ownObjectsStale && !boxes) return;
        // Only the box the last query left stale is, and this one leaves out the same body.
        if (!ownObjectsStale && staleBoxSlot >= 0 && staleBoxSlot == leftOutSlot) return;
        bool keptStale = false;
        for (const BodyId id : moved) {
            Body* body = Find(id);
            // (Gone since, or no longer dynamic: rebuilt bodies are put in place as they are made.)
            if (!body || body->motion != MotionType::Dynamic) continue;
            if (ownObjectsStale) SyncOwnObjects(*body, true, forQuery);
            if (!boxes) continue;
            if (static_cast<int>(body->slot) == leftOutSlot && !body->hasOwnObjects) keptStale = true;
            else world.updateSingleAabb(body->rigid.get());
        }
        ownObjectsStale = false;
        if (forQuery) {
            aabbsStale = keptStale;
            staleBoxSlot = keptStale ? leftOutSlot : -1;
        }
    }

    // Bullet does not wake a sleeping body when what it rests on moves or goes away.
    void WakeTouching(const Body& body) {
        const int slot = static_cast<int>(body.slot);
        dispatcher.ForEachOf(slot, [slot](const btPersistentManifold& m) {
            if (m.getNumContacts() == 0) return;
            const btCollisionObject* a = m.getBody0();
            const btCollisionObject* b = m.getBody1();
            if (a->getUserIndex() == slot && b->getUserIndex() != slot) b->activate();
            if (b->getUserIndex() == slot && a->getUserIndex() != slot) a->activate();
        });
    }

    void SetPose(Body& body, const btTransform& pose) {
        WakeTouching(body);
        btRigidBody& r = *body.rigid;
        r.setWorldTransform(pose);
        bool teleport = body.motion != MotionType::Kinematic;
        // For a kinematic body the old pose stays as "where it was", so the step derives its
        // velocity from the move.
        if (teleport) r.setInterpolationWorldTransform(pose);
        // A sleeping body would otherwise stay frozen at its new place, even in mid-air.
        if (body.motion == MotionType::Dynamic) r.activate(true);
        // Lets a query made before the next step find the body where it was just put.
        world.updateSingleAabb(&r);
        SyncOwnObjects(body, teleport, true);
    }

    template <typename Pred>
    void ForgetOverlaps(Pred matches) {
        dispatcher.contactsTouched = true;
        std::erase_if(overlaps, [&](const OverlapPair& p) { return matches(p.a) || matches(p.b); });
    }

    // For a collider that was switched or changed kind while its body lives on; pairs of the
    // body's other colliders stay known.
    void ForgetColliderOverlaps(uint32_t slot, uint32_t collider) {
        ColliderKey key = MakeKey(slot, collider);
        ForgetOverlaps([key](ColliderKey k) { return k == key; });
    }

    // Keys carry no generation, so leftovers of a destroyed body would pass for overlaps of the
    // slot's next occupant and suppress its first enter events.
    void ForgetBodyOverlaps(uint32_t slot) {
        ForgetOverlaps([slot](ColliderKey k) { return SlotOf(k) == slot; });
    }

    // Waking comes first because it needs the contacts that Remove drops. Overlaps are kept, so
    // after a change of motion type a pair that goes on touching is not reported twice; callers
    // that want a fresh event forget the pair themselves.
    void Rebuild(Body& body) {
        WakeTouching(body);
        Remove(body);
        Insert(body);
    }

    void CollectContacts() {
        nextOverlaps.clear();
        for (int i = 0, n = dispatcher.getNumManifolds(); i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            for (int p = 0, points = m->getNumContacts(); p < points; ++p) {
                const btManifoldPoint& point = m->getContactPoint(p);
                // Keys are made per point, as the points of one manifold can belong to different
                // children of a compound.
                OverlapPair pair = MakePair(KeyOf(o0, point.m_index0), KeyOf(o1, point.m_index1));
                // Bullet keeps points a little past separation; a new overlap needs a real touch,
                // an ongoing one lasts while any point is kept. The slack stops resting and
                // grazing contacts from flickering into repeated entries.
                if (point.getDistance() <= 0.0f ||
                    std::binary_search(overlaps.begin(), overlaps.end(), pair))
                    nextOverlaps.push_back(pair);
            }
        }
        // A box resting on a floor can give four points and thus four equal pairs; sorting brings
        // them together and unique leaves one.
        std::sort(nextOverlaps.begin(), nextOverlaps.end());
        nextOverlaps.erase(std::unique(nextOverlaps.begin(), nextOverlaps.end()),
                           nextOverlaps.end());

        // Both lists are sorted, so one forward pass is enough. With P1 and P3 known and P1, P2,
        // P3 found, P2 alone is reported. Pairs missing from the new list drop out without an
        // event.
        auto previous = overlaps.begin();
        for (const OverlapPair& pair : nextOverlaps) {
            while (previous != overlaps.end() && *previous < pair) ++previous;
            if (previous == overlaps.end() || *previous != pair) Report(pair);
        }
        // Must follow the comparison above. Swapping keeps the memory of both lists, and the old
        // one becomes the scratch list for the next step.
        std::swap(overlaps, nextOverlaps);
    }

    // Turns a pair into an event. If exactly one side is a trigger it becomes side A, so a
    // receiver knows where to look for it.
    void Report(const OverlapPair& pair) {
        const Body& bodyA = BodyAt(static_cast<int>(SlotOf(pair.a)));
        const Body& bodyB = BodyAt(static_cast<int>(SlotOf(pair.b)));
        uint32_t indexA = ColliderOf(pair.a);
        uint32_t indexB = ColliderOf(pair.b);
        const ColliderDesc* a = &bodyA.colliders[indexA].desc;
        const ColliderDesc* b = &bodyB.colliders[indexB].desc;
        ContactEvent e;
        e.kind = a->isTrigger || b->isTrigger ? ContactKind::TriggerEnter
                                              : ContactKind::CollisionEnter;
        const Body* first = &bodyA;
        const Body* second = &bodyB;
        // A floor in slot 0 and a trigger in slot 3 arrive floor first and are exchanged here. Two
        // triggers or two solids keep key order, lower key first. Description, body and index must
        // be swapped together to stay matched.
        if (!a->isTrigger && b->isTrigger) {
            std::swap(a, b);
            std::swap(first, second);
            std::swap(indexA, indexB);
        }
        e.userDataA = a->userData;
        e.userDataB = b->userData;
        // The generation goes along, so a receiver can tell with IsValid whether the body was
        // destroyed since the step.
        e.bodyA = BodyId{first->slot, first->generation};
        e.bodyB = BodyId{second->slot, second->generation};
        e.colliderA = indexA;
        e.colliderB = indexB;
        events.push_back(e);
    }

    // An empty or outdated id gives -1, which matches no body's user index, so nothing is skipped.
    int IgnoredSlot(BodyId ignore) {
        return Find(ignore) ? static_cast<int>(ignore.index) : -1;
    }

    RayHit MakeHit(const btCollisionObject* o, int childIndex, glm::vec3 point, glm::vec3 normal,
                   float distance) const {
        const Body& body = BodyAt(o->getUserIndex());
        RayHit hit;
        hit.collider = ColliderIndex(o, childIndex);
        hit.userData = body.colliders[hit.collider].desc.userData;
        hit.body = BodyId{body.slot, body.generation};
        hit.point = point;
        float length = glm::length(normal);
        // A zero normal stays zero, as dividing it by its length would give NaN.
        hit.normal = length > 0.0f ? normal / length : normal;
        hit.distance = distance;
        return hit;
    }
};

namespace {

// Closest-hit callbacks that skip one body and, on request, triggers, and remember which
// compound child was hit. For a compound, Bullet passes the child index as the triangle index.
bool Skip(btBroadphaseProxy* proxy, int ignoredSlot, bool hitTriggers) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Matching on the user index hides all objects of the ignored body, its triggers and separate
    // meshes included.
    return o->getUserIndex() == ignoredSlot || (!hitTriggers && !o->hasContactResponse());
}

struct ClosestRay : btCollisionWorld::RayResultCallback {
    ClosestRay(int ignored, bool triggers) : ignoredSlot(ignored), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !Skip(proxy, ignoredSlot, hitTriggers);
    }

    // Takes each hit without comparing, because Bullet reports a ray hit only when it is nearer
    // than m_closestHitFraction, which is lowered here.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        // A local normal needs the object's rotation but not its position, hence the basis alone.
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() *
                                     r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    int ignoredSlot;
    bool hitTriggers;
    int childIndex = -1;
    btVector3 normal{0.0f, 0.0f, 0.0f};
};

struct ClosestSweep : btCollisionWorld::ConvexResultCallback {
    ClosestSweep(int ignored, bool triggers) : ignoredSlot(ignored), hitTriggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return !Skip(proxy, ignoredSlot, hitTriggers);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        // Drops a hit that is no nearer than the one already held. The first hit is accepted at
        // whatever fraction it comes.
        if (object && r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        object = r.m_hitCollisionObject;
        childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : object->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        point = r.m_hitPointLocal;  // Bullet reports it in world space despite the name
        return r.m_hitFraction;
    }

    int ignoredSlot;
    bool hitTriggers;
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
    btVector3 normal{0.0f, 0.0f, 0.0f};
    btVector3 point{0.0f, 0.0f, 0.0f};
};

// The nearest hit of a sphere (radius 0: a ray) among the broad phase's candidates. Boxes,
// spheres and capsules, alone or in a compound, are swept exactly (PrimitiveSweeps); meshes and
// hulls by Bullet's own casts, one object at a time. Candidates come in the broad phase's order and
// a hit replaces the best only when nearer, as with Bullet's closest-hit callbacks.
class PrimitiveCast : public btBroadphaseRayCallback {
public:
    // The direction must have length 1, because length, best_ and all distances are measured along
    // it.
    PrimitiveCast(glm::vec3 origin, glm::vec3 unit, float length, float radius, int ignoredSlot,
                  bool hitTriggers)
        : origin_(origin), unit_(unit), length_(length), radius_(radius), ignoredSlot_(ignoredSlot),
          hitTriggers_(hitTriggers), best_(length) {
        for (int i = 0; i < 3; ++i) {
            // Bullet's box test multiplies by the inverse direction, and a zero component gets a
            // huge value in place of a division by zero. Straight down the Z axis, (0, 0, -1)
            // gives (large, large, -1) and signs 0, 0, 1.
            m_rayDirectionInverse[i] = unit[i] == 0.0f ? BT_LARGE_FLOAT : 1.0f / unit[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.0f;
        }
        // With a unit direction the ray parameter equals the distance, so the full length is the
        // limit.
        m_lambda_max = length;
    }

    // A ray's walk takes in the boxes it grazes, which the sweep may count as touched.
    void Run(Broadphase& broadphase) {
        broadphase.RayTest(origin_, unit_, radius_ > 0.0f ? radius_ : PhysicsWorld::kRayGraze, *this);
    }

    // Returns true throughout to ask for more candidates: they do not come sorted by distance, so
    // the first hit need not be the nearest.
    bool process(const btBroadphaseProxy* proxy) override {
        if (Skip(const_cast<btBroadphaseProxy*>(proxy), ignoredSlot_, hitTriggers_)) return true;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const btCollisionShape* shape = object->getCollisionShape();
        // A single hull among a compound's children sends the whole object to Bullet's cast.
        if (!Sweepable(shape)) {
            Bullet(object);
            return true;
        }
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) {
            // Child index -1 marks a shape without a compound, which ColliderIndex resolves
            // through its fallback or the object's own index.
            Sweep(*shape, object->getWorldTransform(), object, -1);
            return true;
        }
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            Sweep(*compound->getChildShape(i),
                  object->getWorldTransform() * compound->getChildTransform(i), object, i);
        return true;
    }

    // Stays null when nothing is hit; the fields below mean something only once it is set.
    const btCollisionObject* object = nullptr;
    int childIndex = -1;
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};

private:
    // Has to agree with the switch in Sweep, whose default branch treats what is left as a
    // capsule. Capsules along X, Y and Z share one type.
    static bool Primitive(int type) {
        return type == BOX_SHAPE_PROXYTYPE || type == SPHERE_SHAPE_PROXYTYPE ||
               type == CAPSULE_SHAPE_PROXYTYPE;
    }
    static bool Sweepable(const btCollisionShape* shape) {
        if (shape->getShapeType() != COMPOUND_SHAPE_PROXYTYPE) return Primitive(shape->getShapeType());
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            if (!Primitive(compound->getChildShape(i)->getShapeType())) return false;
        // An empty compound also gets here, and process then finds no child to sweep, so it is
        // never hit.
        return true;
    }

    void Keep(const btCollisionObject* o, int child, float d, glm::vec3 n, glm::vec3 p) {
        // On equal distances the earlier candidate stays. The test for object lets the first hit
        // in, since distance means nothing before it.
        if (object && d >= distance) return;
        object = o;
        childIndex = child;
        distance = d;
        normal = n;
        point = p;
    }

    void Sweep(const btCollisionShape& shape, const btTransform& pose, const btCollisionObject* o,
               int child) {
        // Into the shape's frame; rotations keep lengths, so distances carry over.
        const glm::vec3 from = ToGlm(pose.invXform(ToBt(origin_)));
        const glm::vec3 along = ToGlm(pose.getBasis().transpose() * ToBt(unit_));
        sweeps::Shape primitive;
        switch (shape.getShapeType()) {
            case BOX_SHAPE_PROXYTYPE: {
                // Sphere casts see Bullet's box rounded by its margin, rays the sharp box.
                const auto& box = static_cast<const btBoxShape&>(shape);
                primitive.core = sweeps::Shape::Core::Box;
                primitive.half = ToGlm(radius_ > 0.0f ? box.getHalfExtentsWithoutMargin()
                                                      : box.getHalfExtentsWithMargin());
                primitive.rounding = radius_ > 0.0f ? box.getMargin() : 0.0f;
                break;
            }
            case SPHERE_SHAPE_PROXYTYPE:
                primitive.rounding = static_cast<const btSphereShape&>(shape).getRadius();
                break;
            default: {
                const auto& capsule = static_cast<const btCapsuleShape&>(shape);
                primitive.core = sweeps::Shape::Core::Segment;
                primitive.b[capsule.getUpAxis()] = capsule.getHalfHeight();
                primitive.a = -primitive.b;
                primitive.rounding = capsule.getRadius();
            }
        }
        const std::optional<sweeps::Hit> hit =
            radius_ > 0.0f ? sweeps::SphereCast(from, along, length_, radius_, primitive)
                           : sweeps::RayCast(from, along, best_, primitive, PhysicsWorld::kRayGraze);
        if (!hit) return;
        // A ray's touch is where it stops, as Bullet reports it.
        const glm::vec3 point = radius_ > 0.0f ? ToGlm(pose * ToBt(hit->point)) : origin_ + unit_ * hit->distance;
        Keep(o, child, hit->distance, ToGlm(pose.getBasis() * ToBt(hit->normal)), point);
        best_ = std::min(best_, hit->distance);
    }

    // One object of another shape, by Bullet's cast for it alone.
    void Bullet(const btCollisionObject* o) {
        // Neither end is rotated, as a ray and a sphere have no orientation; only the translation
        // describes the path.
        const btTransform from(btQuaternion::getIdentity(), ToBt(origin_));
        const btTransform to(btQuaternion::getIdentity(), ToBt(origin_ + unit_ * length_));
        if (radius_ > 0.0f) {
            btSphereShape sphere(radius_);
            // A fresh callback for this object, so its fraction starts at the full path.
            // Comparison with other objects is left to Keep.
            ClosestSweep sweep(ignoredSlot_, hitTriggers_);
            btCollisionWorld::objectQuerySingle(&sphere, from, to, const_cast<btCollisionObject*>(o),
                                                o->getCollisionShape(), o->getWorldTransform(),
                                                sweep, 0.0f);
            if (sweep.object)
                Keep(o, sweep.childIndex, sweep.m_closestHitFraction * length_, ToGlm(sweep.normal),
                     ToGlm(sweep.point));
        } else {
            ClosestRay ray(ignoredSlot_, hitTriggers_);
            btCollisionWorld::rayTestSingle(from, to, const_cast<btCollisionObject*>(o),
                                            o->getCollisionShape(), o->getWorldTransform(), ray);
            if (ray.hasHit()) {
                // Bullet answers with a share of the path: a fraction of 0.25 over a length of 20
                // is a distance of 5.
                const float d = ray.m_closestHitFraction * length_;
                Keep(o, ray.childIndex, d, ToGlm(ray.normal), origin_ + unit_ * d);
            }
        }
        // The held hit may come from an earlier candidate, and the limit is then unchanged.
        if (object) best_ = std::min(best_, distance);
    }

    glm::vec3 origin_;
    glm::vec3 unit_;
    float length_;
    float radius_;
    int ignoredSlot_;
    bool hitTriggers_;
    float best_;  // no farther hit can win
};

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is a complete type, as destroying it through the pointer requires.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(glm::vec3 gravity) {
    impl_->world.setGravity(ToBt(gravity));
    // Bullet only updates awake bodies; sleeping ones would wake up under the old gravity.
    for (Slot& slot : impl_->slots) {
        Body* body = slot.body.get();
        // Skipped bodies miss nothing: ApplyGravity reads the world's current value when they are
        // made dynamic or have gravity switched on.
        if (!body || body->motion != MotionType::Dynamic || !body->useGravity) continue;
        impl_->ApplyGravity(*body);
        body->rigid->activate(true);
    }
}

glm::vec3 PhysicsWorld::GetGravity() const { return ToGlm(impl_->world.getGravity()); }

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    if (std::string error = Validate(desc); !error.empty()) {
        Log::Error("PhysicsWorld::CreateBody: " + error);
        return {};
    }
    uint32_t slot;
    if (!impl_->freeSlots.empty()) {
        slot = impl_->freeSlots.back();
        impl_->freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(impl_->slots.size());
        impl_->slots.emplace_back();
        // Room for every slot to be freed: a scene's end then frees its bodies without growing
        // the list, whose move to a larger block would make the allocator sort through every
        // small block freed so far, again and again.
        if (impl_->freeSlots.capacity() < impl_->slots.capacity()) impl_->freeSlots.reserve(impl_->slots.capacity());
        impl_->dispatcher.KeepSlots(impl_->slots.size());
    }

    auto body = std::make_unique<Body>();
    body->slot = slot;
    body->generation = impl_->slots[slot].generation;
    body->motion = desc.motion;
    body->mass = desc.mass;
    body->useGravity = desc.useGravity;
    body->freeze = desc.freeze;
    body->colliders.resize(desc.colliders.size());
    for (size_t i = 0; i < desc.colliders.size(); ++i) {
        body->colliders[i].desc = desc.colliders[i];
        BuildShape(body->colliders[i]);
    }
    body->compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, body->compound.get());
    info.m_startWorldTransform = btTransform(ToRotation(desc.rotation), ToBt(desc.position));
    info.m_linearDamping = std::clamp(desc.linearDamping, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(desc.angularDamping, 0.0f, 1.0f);
    body->rigid = std::make_unique<btRigidBody>(info);
    body->moved.moved = &impl_->moved;
    body->moved.id = BodyId{slot, body->generation};
    body->moved.rigid = body->rigid.get();
    body->rigid->setUserIndex(static_cast<int>(slot));
    body->rigid->setUserIndex2(kMainObject);

    Body& stored = *(impl_->slots[slot].body = std::move(body));
    impl_->Insert(stored);
    return BodyId{slot, stored.generation};
}

// An outdated id is ignored, so destroying a body twice does nothing. Neighbours are woken while
// the contacts still exist, and the objects leave the world before their memory is freed.
void PhysicsWorld::DestroyBody(BodyId id) {
    Body* body = impl_->Find(id);
    if (!body) return;
    impl_->WakeTouching(*body);
    impl_->Remove(*body);
    impl_->ForgetBodyOverlaps(id.index);
    Slot& slot = impl_->slots[id.index];
    slot.body.reset();
    // Skips 0 when the counter wraps, so a live body never has generation 0.
    if (++slot.generation == 0) slot.generation = 1;
    impl_->freeSlots.push_back(id.index);
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }

glm::vec3 PhysicsWorld::GetPosition(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? ToGlm(body->rigid->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetPosition(BodyId id, glm::vec3 position) {
    Body* body = impl_->Find(id);
    // A non-finite position is ignored as a whole and leaves the body untouched.
    if (!body || !IsFinite(position)) return;
    btTransform pose = body->rigid->getWorldTransform();
    pose.setOrigin(ToBt(position));
    impl_->SetPose(*body, pose);
}

glm::quat PhysicsWorld::GetRotation(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? ToGlm(body->rigid->getWorldTransform().getRotation())
                : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}

void PhysicsWorld::SetRotation(BodyId id, glm::quat rotation) {
    Body* body = impl_->Find(id);
    if (!body) return;
    btTransform pose = body->rigid->getWorldTransform();
    pose.setRotation(ToRotation(rotation));
    // For a kinematic body, a SetPosition and a SetRotation before one step combine into a single
    // move, since the starting pose stays where the last step left it.
    impl_->SetPose(*body, pose);
}

void PhysicsWorld::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
    Body* body = impl_->Find(id);
    if (!body) return;
    btTransform pose = body->rigid->getWorldTransform();
    // Unlike SetPosition, a non-finite position here just keeps the old one, and the rotation is
    // still applied.
    if (IsFinite(position)) pose.setOrigin(ToBt(position));
    pose.setRotation(ToRotation(rotation));
    impl_->SetPose(*body, pose);
}

glm::vec3 PhysicsWorld::GetLinearVelocity(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = impl_->Find(id);
    if (!body || body->motion != MotionType::Dynamic || !IsFinite(velocity)) return;
    // Frozen axes stay at rest: (3, 4, 5) with positionY frozen is stored as (3, 0, 5).
    body->rigid->setLinearVelocity(ToBt(velocity) * body->rigid->getLinearFactor());
    // A sleeping body would keep the new velocity without moving.
    body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::GetAngularVelocity(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    Body* body = impl_->Find(id);
    if (!body || body->motion != MotionType::Dynamic || !IsFinite(velocity)) return;
    body->rigid->setAngularVelocity(ToBt(velocity) * body->rigid->getAngularFactor());
    body->rigid->activate(true);
}

void PhysicsWorld::AddImpulse(BodyId id, glm::vec3 impulse) {
    Body* body = impl_->Find(id);
    if (!body || body->motion != MotionType::Dynamic || !IsFinite(impulse)) return;
    // Changes velocity by impulse over mass: 10 along X on a mass of 2 adds 5. Bullet applies the
    // linear factor itself, so frozen axes need no extra masking.
    body->rigid->applyCentralImpulse(ToBt(impulse));
    body->rigid->activate(true);
}

MotionType PhysicsWorld::GetMotionType(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->motion : MotionType::Static;
}

void PhysicsWorld::SetMotionType(BodyId id, MotionType motion) {
    Body* body = impl_->Find(id);
    if (!body || body->motion == motion) return;
    // Possible for a body created as static or kinematic with no usable mass; it keeps its present
    // type until SetMass gives it one.
    if (motion == MotionType::Dynamic && !(body->mass > 0.0f)) return;
    // Set before the rebuild, as Insert chooses between triangles and hull by it and the pair
    // filter reads it.
    body->motion = motion;
    impl_->Rebuild(*body);
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    // False makes the body dynamic even if it was static before.
    SetMotionType(id, kinematic ? MotionType::Kinematic : MotionType::Dynamic);
}

float PhysicsWorld::GetMass(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->mass : 0.0f;
}

void PhysicsWorld::SetMass(BodyId id, float mass) {
    Body* body = impl_->Find(id);
    if (!body || !(mass > 0.0f) || !std::isfinite(mass)) return;
    body->mass = mass;
    // Other types just remember the value, and ApplyMotion uses it once the body becomes dynamic.
    if (body->motion != MotionType::Dynamic) return;
    // Inertia grows with mass, so it is computed anew; Bullet also updates the stored gravity
    // force here.
    body->rigid->setMassProps(mass, Impl::Inertia(*body));
    body->rigid->updateInertiaTensor();
    body->rigid->activate(true);
}

bool PhysicsWorld::GetUseGravity(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->useGravity;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Body* body = impl_->Find(id);
    if (!body || body->useGravity == useGravity) return;
    body->useGravity = useGravity;
    impl_->ApplyGravity(*body);
    // A body asleep in mid-air would otherwise not begin to fall.
    if (body->motion == MotionType::Dynamic) body->rigid->activate(true);
}

void PhysicsWorld::SetDamping(BodyId id, float linear, float angular) {
    Body* body = impl_->Find(id);
    if (!body) return;
    // Damping is the share of velocity lost per second: 0 loses none, 0.5 halves it each second
    // and 1 stops the body at once.
    body->rigid->setDamping(std::clamp(linear, 0.0f, 1.0f), std::clamp(angular, 0.0f, 1.0f));
}

AxisFreeze PhysicsWorld::GetFreeze(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->freeze : AxisFreeze{};
}

void PhysicsWorld::SetFreeze(BodyId id, const AxisFreeze& freeze) {
    Body* body = impl_->Find(id);
    if (!body) return;
    body->freeze = freeze;
    impl_->ApplyFreeze(*body);
    if (body->motion == MotionType::Dynamic) body->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    Body* body = impl_->Find(id);
    if (!body || body->motion != MotionType::Dynamic) return;
    body->rigid->setLinearVelocity(btVector3(0.0f, 0.0f, 0.0f));
    body->rigid->setAngularVelocity(btVector3(0.0f, 0.0f, 0.0f));
    // Asleep, it is left out of the catch-up after a step that may have moved it.
    if (impl_->ownObjectsStale || impl_->aabbsStale) {
        impl_->SyncOwnObjects(*body, true, true);
        impl_->world.updateSingleAabb(body->rigid.get());
    }
    body->rigid->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    Body* body = impl_->Find(id);
    if (body && body->motion == MotionType::Dynamic) body->rigid->activate(true);
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    Body* body = impl_->Find(id);
    // The motion test matters because Bullet marks static objects as sleeping when they are added.
    return body && body->motion == MotionType::Dynamic &&
           body->rigid->getActivationState() == ISLAND_SLEEPING;
}

bool PhysicsWorld::ReadMotion(BodyId id, BodyMotion& out) const {
    Body* body = impl_->Find(id);
    if (!body || body->motion != MotionType::Dynamic) return false;
    const btTransform& pose = body->rigid->getWorldTransform();
    out.sleeping = body->rigid->getActivationState() == ISLAND_SLEEPING;
    out.position = ToGlm(pose.getOrigin());
    out.turns = !(body->freeze.rotationX && body->freeze.rotationY && body->freeze.rotationZ);
    if (out.turns) out.rotation = ToGlm(pose.getRotation());
    return true;
}

uint32_t PhysicsWorld::ColliderCount(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? static_cast<uint32_t>(body->colliders.size()) : 0;
}

uint64_t PhysicsWorld::GetUserData(BodyId id, uint32_t collider) const {
    Body* body = impl_->Find(id);
    return body && collider < body->colliders.size() ? body->colliders[collider].desc.userData : 0;
}

void PhysicsWorld::SetColliderEnabled(BodyId id, uint32_t collider, bool enabled) {
    Body* body = impl_->Find(id);
    if (!body || collider >= body->colliders.size()) return;
    ColliderDesc& desc = body->colliders[collider].desc;
    // Setting the same value again costs no rebuild and causes no repeated enter event.
    if (desc.enabled == enabled) return;
    desc.enabled = enabled;
    // Lets the collider report what it touches as new when it is enabled again.
    impl_->ForgetColliderOverlaps(id.index, collider);
    impl_->Rebuild(*body);
}

bool PhysicsWorld::IsColliderEnabled(BodyId id, uint32_t collider) const {
    Body* body = impl_->Find(id);
    return body && collider < body->colliders.size() && body->colliders[collider].desc.enabled;
}

void PhysicsWorld::SetTrigger(BodyId id, uint32_t collider, bool isTrigger) {
    Body* body = impl_->Find(id);
    if (!body || collider >= body->colliders.size()) return;
    ColliderDesc& desc = body->colliders[collider].desc;
    if (desc.isTrigger == isTrigger) return;
    desc.isTrigger = isTrigger;
    // A contact that goes on is now of the other kind, so the next step has to report it afresh as
    // such.
    impl_->ForgetColliderOverlaps(id.index, collider);
    // A solid collider can be a child of the compound while a trigger needs its own object, so the
    // change cannot be made in place.
    impl_->Rebuild(*body);
}

bool PhysicsWorld::IsTrigger(BodyId id, uint32_t collider) const {
    Body* body = impl_->Find(id);
    return body && collider < body->colliders.size() && body->colliders[collider].desc.isTrigger;
}

void PhysicsWorld::Step(float dt) {
    impl_->events.clear();
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    impl_->CatchUp(false);
    impl_->moved.clear();
    // maxSubSteps = 0: exactly one internal step of dt, with no interpolation.
    impl_->world.stepSimulation(dt, 0, dt);
    impl_->ownObjectsStale = true;
    impl_->aabbsStale = true;
    // No contact can have changed when no pair was tested and no manifold came or went.
    if (impl_->dispatcher.contactsTouched) {
        impl_->dispatcher.contactsTouched = false;
        impl_->CollectContacts();
    }
}

const std::vector<BodyId>& PhysicsWorld::MovedBodies() const { return impl_->moved; }

// Refers to the live list, which the next Step clears and refills; copy it to keep events beyond
// that.
const std::vector<ContactEvent>& PhysicsWorld::Events() const { return impl_->events; }

std::optional<RayHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                            float maxDistance, bool hitTriggers,
                                            BodyId ignore) const {
    float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) || !IsFinite(origin))
        return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    glm::vec3 unit = direction / length;
    const int ignoredSlot = impl_->IgnoredSlot(ignore);
    impl_->CatchUp(true, ignoredSlot);

    PrimitiveCast ray(origin, unit, maxDistance, 0.0f, ignoredSlot, hitTriggers);
    ray.Run(impl_->broadphase);
    if (!ray.object) return std::nullopt;
    return impl_->MakeHit(ray.object, ray.childIndex, ray.point, ray.normal, ray.distance);
}

std::optional<RayHit> PhysicsWorld::SphereCast(glm::vec3 origin, float radius,
                                               glm::vec3 direction, float maxDistance,
                                               bool hitTriggers, BodyId ignore) const {
    float length = glm::length(direction);
    if (!(length > 0.0f) || !std::isfinite(length) || !(maxDistance > 0.0f) ||
        !(radius > 0.0f) || !std::isfinite(radius) || !IsFinite(origin))
        return std::nullopt;
    maxDistance = std::min(maxDistance, kMaxQueryDistance);
    glm::vec3 unit = direction / length;
    const int ignoredSlot = impl_->IgnoredSlot(ignore);
    impl_->CatchUp(true, ignoredSlot);

    PrimitiveCast sweep(origin, unit, maxDistance, radius, ignoredSlot, hitTriggers);
    sweep.Run(impl_->broadphase);
    if (!sweep.object) return std::nullopt;
    return impl_->MakeHit(sweep.object, sweep.childIndex, sweep.point, sweep.normal,
                          sweep.distance);
}

}  // namespace engine
