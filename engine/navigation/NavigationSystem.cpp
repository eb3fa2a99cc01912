/*
 * Ties the navigation world to the scene: it gathers the level geometry from the objects, gets a
 * mesh for it, and carries agent positions both ways between the transforms and the crowd. Areas
 * only raise a dirty flag; EnsureBuilt makes the mesh later, from AfterUpdate or SetDestination,
 * so many changes in one frame cost one rebuild. Agent components hold an id into the world and
 * send their requests through the current engine's system. The world works with the point at an
 * agent's feet and the transform stands baseOffset above it, so positions are shifted when they
 * cross over.
 */
#include "engine/navigation/NavigationSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"
#include "engine/data/SceneFiles.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationArea.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"

namespace engine {

namespace {
NavigationSystem& System() { return Engine::Current().GetSystem<NavigationSystem>(); }

AgentParams ParamsOf(const NavMeshAgent& a) {
    AgentParams p;
    p.speed = a.speed;
    p.acceleration = a.acceleration;
    p.stoppingDistance = a.stoppingDistance;
    p.radius = a.radius;
    p.height = a.height;
    return p;
}

// With the object at y 1.5 and a baseOffset of 1 the agent is placed at y 0.5; AfterUpdate adds
// the 1 back when it writes the transform.
Vector3 Feet(const NavMeshAgent& a) { return a.GetTransform().Position() - Vector3(0, a.baseOffset, 0); }
}  // namespace

// Reading the bake makes no mesh yet: it waits in bake_ until EnsureBuilt can compare its hash
// with the geometry. Resetting firstInput_ makes the next build count as the scene's first, which
// may warn again.
void NavigationSystem::SceneLoaded(int buildIndex) {
    dirty_ = true;
    firstInput_.reset();
    bake_.reset();
    bakeProblem_.clear();
    const std::filesystem::path scene = SceneFiles::FileOf(buildIndex);
    bakeFile_ = scene.empty() ? std::filesystem::path{} : NavMeshBake::PathFor(scene);
    if (!bakeFile_.empty()) bake_ = NavMeshBake::Read(bakeFile_, bakeProblem_);
}

NavBuildInput NavigationSystem::CollectInput() {
    NavBuildInput input;
    for (auto& obj : Engine::Current().Objects()) {
        if (obj->IsDestroyed() || !obj->ActiveInHierarchy()) continue;
        NavigationArea* area = obj->GetComponent<NavigationArea>();
        if (!area || !area->IsActiveAndEnabled()) continue;
        NavArea kind = area->walkable ? NavArea::Walkable : NavArea::Obstacle;
        Transform& t = obj->GetTransform();
        Vector3 scale = t.LossyScale();
        for (BoxCollider* box : obj->GetComponents<BoxCollider>()) {
            // AddBox is given half sizes, and abs keeps them positive under a mirrored scale: size
            // 2 with scale -3 gives 3.
            Vector3 half = glm::abs(box->size * scale) * 0.5f;
            input.AddBox(t.TransformPoint(box->center), half, t.Rotation(), kind);
        }
        // A mesh collider goes in as the box of its meshSize around the object's position, not as
        // its triangles.
        for (MeshCollider* mesh : obj->GetComponents<MeshCollider>()) {
            Vector3 half = glm::abs(mesh->meshSize * scale) * 0.5f;
            input.AddBox(t.Position(), half, t.Rotation(), kind);
        }
    }
    return input;
}

void NavigationSystem::EnsureBuilt() {
    if (!dirty_) return;
    // Cleared before the work, so geometry that gives no mesh is not tried again every frame but
    // waits until something marks it dirty.
    dirty_ = false;
    NavBuildInput input = CollectInput();
    meshFromBake_ = false;
    if (input.Empty()) {
        world_.Clear();
        return;
    }
    const bool firstOfScene = !firstInput_;
    if (firstOfScene) firstInput_ = input;
    // Tried on later rebuilds too, so a scene whose areas return to the baked layout gets the
    // baked mesh back. The hash comes before Load, which would otherwise put a stale mesh in place
    // of the current one.
    if (bake_ && bake_->geometryHash == NavMeshBake::HashOf(input) && world_.Load(bake_->tile, input.settings)) {
        meshFromBake_ = true;
        return;
    }
    if (firstOfScene && !bakeFile_.empty())
        Log::Warning("Navigation: the baked navigation mesh " + bakeFile_.string() + " " +
                     (bake_ ? std::string("does not match the scene's geometry") : "cannot be used: " + bakeProblem_) +
                     "; the mesh is built instead (scripts/bake-navmesh.sh bakes every level)");
    if (!world_.Build(input)) Log::Warning("Navigation: the level geometry gave no navigation mesh");
}

// Runs on every enable. OnDisable only switches the agent off in the world, so its id is still
// valid here and is reused, without a second entry in agents_.
void NavigationSystem::AddAgent(NavMeshAgent& agent) {
    if (world_.IsValid(agent.id_)) {
        world_.SetAgentActive(agent.id_, true);
        // The object may have been moved by code while the agent was off: start from there.
        world_.Warp(agent.id_, Feet(agent));
    } else {
        agent.id_ = world_.AddAgent(Feet(agent), ParamsOf(agent));
        agents_.push_back(&agent);
    }
    // Makes the present position the reference, so that the next AfterUpdate does not take it for
    // a move by code.
    agent.lastWritten_ = agent.GetTransform().Position();
    agent.hasWritten_ = true;
}

void NavigationSystem::RemoveAgent(NavMeshAgent& agent) {
    world_.RemoveAgent(agent.id_);
    agent.id_ = {};
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) { return r.Get() == &agent || !r; });
}

// Takes in moves made by code, steps the crowd, then writes the results to the transforms. With no
// agents it returns before EnsureBuilt, so the mesh is not made for nobody.
void NavigationSystem::AfterUpdate(float dt) {
    if (agents_.empty()) return;
    EnsureBuilt();
    // Code that moved an agent's object since the last frame teleports the agent.
    activeAgents_.clear();
    for (auto& ref : agents_) {
        NavMeshAgent* a = ref.Get();
        if (!a || !a->IsActiveAndEnabled()) continue;
        activeAgents_.push_back(a);
        Vector3 p = a->GetTransform().Position();
        if (a->hasWritten_ && p != a->lastWritten_) world_.Warp(a->id_, p - Vector3(0, a->baseOffset, 0));
    }
    // The crowd's update calls no component: the agents active before it still are after it.
    world_.Update(dt);
    // The warps above count even when no time passes, but then there is no movement to write back.
    if (dt <= 0) return;
    for (NavMeshAgent* a : activeAgents_) {
        if (!world_.IsOnMesh(a->id_)) continue;
        Transform& t = a->GetTransform();
        const Vector3 position = world_.GetPosition(a->id_) + Vector3(0, a->baseOffset, 0);
        Vector3 v = world_.GetVelocity(a->id_);
        v.y = 0;
        // One change of the transform a frame (its children and bodies follow it), none for an
        // agent standing still where its object stands.
        if (glm::length(v) > 1e-3f) {
            const Quaternion target = math::LookRotation(v);
            t.SetPositionAndRotation(position, math::RotateTowards(t.Rotation(), target, a->angularSpeed * dt));
        } else if (t.Position() != position) {
            t.SetPosition(position);
        }
        // Read back instead of copied from position: the next frame compares exactly, and a value
        // changed slightly by a parent's transform would look like a move by code.
        a->lastWritten_ = t.Position();
        a->hasWritten_ = true;
    }
}

// ---- NavigationArea ----

void NavigationArea::OnEnable() { System().MarkDirty(); }
void NavigationArea::OnDisable() {
    if (Engine::HasCurrent()) System().MarkDirty();
}

// ---- NavMeshAgent ----

void NavMeshAgent::OnEnable() {
    refusalReported_ = false;
    System().AddAgent(*this);
}
void NavMeshAgent::OnDisable() {
    refusalReported_ = false;
    if (!Engine::HasCurrent()) return;
    System().World().SetAgentActive(id_, false);
}
void NavMeshAgent::OnDestroy() {
    if (Engine::HasCurrent()) System().RemoveAgent(*this);
}

// Makes a pending mesh first, so a goal set right after an area changed is judged against the new
// geometry. Passing the parameters on also picks up fields that were changed directly.
bool NavMeshAgent::SetDestination(const Vector3& target) {
    NavigationSystem& sys = System();
    sys.EnsureBuilt();
    NavigationWorld& w = sys.World();
    if (!IsActiveAndEnabled() || !w.IsValid(id_)) {
        ReportRefusal();
        return false;
    }
    // The agent may have been added before there was a mesh; try once more from where it stands.
    if (!w.IsOnMesh(id_)) w.Warp(id_, Feet(*this));
    w.SetParams(id_, ParamsOf(*this));
    if (!w.SetDestination(id_, target)) {
        ReportRefusal();
        return false;
    }
    destination_ = target;
    refusalReported_ = false;
    // A stopped agent still has its goal checked and kept in destination_, from which
    // SetIsStopped(false) asks for it again.
    if (isStopped_) w.Stop(id_);
    return true;
}

// Code that retries every frame gets one warning for a run of refusals. A success, an enable or a
// disable arms it again.
void NavMeshAgent::ReportRefusal() {
    if (refusalReported_) return;
    refusalReported_ = true;
    Log::Warning("\"SetDestination\" can only be called on an active agent that has been placed on a NavMesh.");
}

void NavMeshAgent::ResetPath() { System().World().Stop(id_); }

void NavMeshAgent::SetIsStopped(bool stopped) {
    isStopped_ = stopped;
    NavigationWorld& w = System().World();
    if (stopped) w.Stop(id_);
    else if (w.IsOnMesh(id_)) w.SetDestination(id_, destination_);
}

bool NavMeshAgent::HasPath() const { return System().World().HasPath(id_); }
float NavMeshAgent::RemainingDistance() const { return System().World().RemainingDistance(id_); }
bool NavMeshAgent::IsOnNavMesh() const { return IsActiveAndEnabled() && System().World().IsOnMesh(id_); }
Vector3 NavMeshAgent::Velocity() const { return System().World().GetVelocity(id_); }

// lastWritten_ moves with the transform, or AfterUpdate would see the change and warp the agent a
// second time.
bool NavMeshAgent::Warp(const Vector3& position) {
    GetTransform().SetPosition(position);
    lastWritten_ = position;
    return System().World().Warp(id_, position - Vector3(0, baseOffset, 0));
}

void NavMeshAgent::SetSpeed(float s) {
    speed = s;
    System().World().SetParams(id_, ParamsOf(*this));
}

void NavMeshAgent::SetStoppingDistance(float d) {
    stoppingDistance = d;
    System().World().SetParams(id_, ParamsOf(*this));
}

namespace {
const bool registered = [] {
    RegisterComponent<NavigationArea>("NavigationArea").Field("walkable", &NavigationArea::walkable);
    RegisterComponent<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("acceleration", &NavMeshAgent::acceleration)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("radius", &NavMeshAgent::radius)
        .Field("height", &NavMeshAgent::height)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Operation("ResetPath", &NavMeshAgent::ResetPath)
        .Operation("SetIsStopped", &NavMeshAgent::SetIsStopped)
        .Operation("SetSpeed", &NavMeshAgent::SetSpeed)
        .Operation("SetStoppingDistance", &NavMeshAgent::SetStoppingDistance);
    return true;
}();
}  // namespace

}  // namespace engine
