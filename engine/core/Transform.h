#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

// The transforms that changed (they or a parent) since the owner last cleared the list, each
// listed once: the list of the system that watches them (Transform::Watch). A place whose
// transform was destroyed since holds nullptr. Main thread only.
class TransformChanges {
public:
    TransformChanges() = default;
    // The transforms it watches are watched by nothing from then on.
    ~TransformChanges();
    TransformChanges(const TransformChanges&) = delete;
    TransformChanges& operator=(const TransformChanges&) = delete;
    const std::vector<Transform*>& List() const { return list_; }
    void Clear();

private:
    friend class Transform;
    std::vector<Transform*> list_;
    std::vector<Transform*> watched_;  // every transform watching it, in no order
};

// Position, rotation and scale of an object relative to its parent, and the ordered children.
// World values are computed from the parent chain on every read. Main thread only.
//
// Every change of a transform's local values or of its parent is stamped with the next value of a
// clock that all transforms share, on it and on all its descendants (whose world values it moves).
// What read a world pose when the clock stood at T still holds it while LastChange() is at most T
// (nothing on the chain to the root changed since).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) { Touch(); }
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    Vector3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(const Vector3& p) {
        localPosition_ = p;
        Touch();
    }
    Quaternion LocalRotation() const { return localRotation_; }
    void SetLocalRotation(const Quaternion& q) {
        localRotation_ = q;
        Touch();
    }
    Vector3 LocalScale() const { return localScale_; }
    void SetLocalScale(const Vector3& s) {
        localScale_ = s;
        Touch();
    }
    // Both at once: one change.
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
        localPosition_ = p;
        localRotation_ = q;
        Touch();
    }
    Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(math::Euler(e)); }

    Vector3 Position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }
    void SetPosition(const Vector3& p);
    Quaternion Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }
    void SetRotation(const Quaternion& q);
    // Both at once, as SetPosition(p) then SetRotation(q) would leave them: one change.
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    // EulerAngles().y: the turn about the vertical.
    float Yaw() const { return math::Yaw(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(math::Euler(e)); }
    Vector3 LossyScale() const;

    Vector3 Forward() const { return Rotation() * math::Forward; }
    Vector3 Right() const { return Rotation() * math::Right; }
    Vector3 Up() const { return Rotation() * math::Up; }

    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 TransformDirection(const Vector3& local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(const Vector3& world) const;

    void Translate(const Vector3& worldOffset) { SetPosition(Position() + worldOffset); }
    // Turns by Euler angles (degrees) about the object's own axes.
    void Rotate(const Vector3& eulerDegrees) { SetLocalRotation(localRotation_ * math::Euler(eulerDegrees)); }
    void LookAt(const Vector3& worldTarget, const Vector3& up = math::Up);

    Transform* Parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(children_.size()); }
    // Throws DesignerValueError when out of range.
    Transform& GetChild(int index) const {
        if (index < 0 || index >= ChildCount()) [[unlikely]]
            ChildOutOfRange(index);
        return *children_[static_cast<size_t>(index)];
    }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    Transform& Root();
    bool IsChildOf(const Transform& other) const;
    // Finds a descendant by a path of names separated by '/' ("Canvas/Panel/Button").
    Transform* Find(std::string_view path) const;

    // The clock's value now: the stamp of the latest change of any transform.
    static uint64_t ChangeClock() { return changeClock_; }
    // The latest stamp of a change on this transform or its parents up to the root.
    uint64_t LastChange() const { return changed_; }
    // How many times any transform changed parent or its place among its siblings: a transform
    // found by path (Find) is still the one found while this and Object::RenameCount() stay the same.
    static uint64_t HierarchyClock() { return hierarchyClock_; }

    // A watched transform (the physics system watches those of objects it keeps a body for) is
    // listed in the watcher's list, once, at each change of it or of a parent, until the list is
    // cleared. One watcher at a time: watching another list leaves the first.
    void Watch(TransformChanges& changes);

private:
    friend class GameObject;
    friend class Engine;
    friend class TransformChanges;
    void DetachFromParent();
    // The local values that put the transform at this world position or rotation under its parent.
    Vector3 LocalPositionOf(const Vector3& p) const;
    Quaternion LocalRotationOf(const Quaternion& q) const;
    void Touch() { Stamp(++changeClock_); }
    void Stamp(uint64_t stamp) {
        changed_ = stamp;
        if (watcher_ && listedAt_ < 0) ListChanged();
        for (Transform* child : children_) child->Stamp(stamp);
    }
    void ListChanged();
    [[noreturn]] void ChildOutOfRange(int index) const;

    inline static uint64_t changeClock_ = 0;
    inline static uint64_t hierarchyClock_ = 0;
    GameObject& owner_;
    uint64_t changed_ = 0;  // the latest stamp on the chain to the root
    TransformChanges* watcher_ = nullptr;
    std::ptrdiff_t listedAt_ = -1;  // its place in the watcher's list, -1 when not listed
    size_t watchingAt_ = 0;         // its place in the watcher's watched_
    void Unwatch();
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace engine
