/*
 * Keeps the transform tree: only local values are stored, world values are worked out by recursing
 * through the parents, and world setters convert back to local ones first. Every pose change or
 * reparenting goes through Touch, which stamps the whole subtree and puts watched transforms on
 * their watcher's list. Transform and watcher hold pointers to each other, so whichever is
 * destroyed first unhooks itself from the other. Reparenting and reordering also advance
 * hierarchyClock_, which dates results of Find.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <string>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"

namespace engine {

Transform::~Transform() { Unwatch(); }

void Transform::Watch(TransformChanges& changes) {
    if (watcher_ == &changes) return;
    Unwatch();
    watcher_ = &changes;
    watchingAt_ = changes.watched_.size();
    changes.watched_.push_back(this);
}

void Transform::Unwatch() {
    if (!watcher_) return;
    // Its places are emptied or filled from the end, not erased: a scene's many transforms leave
    // in linear time.
    if (listedAt_ >= 0) watcher_->list_[static_cast<size_t>(listedAt_)] = nullptr;
    std::vector<Transform*>& watched = watcher_->watched_;
    watched[watchingAt_] = watched.back();
    // The last entry takes the freed place and must learn its new index: when A leaves [A, B, C],
    // the list becomes [C, B] and C's watchingAt_ turns from 2 to 0. If this transform is itself
    // last, both assignments change nothing.
    watched[watchingAt_]->watchingAt_ = watchingAt_;
    watched.pop_back();
    watcher_ = nullptr;
    listedAt_ = -1;
}

TransformChanges::~TransformChanges() {
    for (Transform* t : watched_) {
        t->watcher_ = nullptr;
        t->listedAt_ = -1;
    }
}

// Needs a watcher and listedAt_ below 0, which Stamp checks first; that check is what keeps each
// transform listed once.
void Transform::ListChanged() {
    listedAt_ = static_cast<std::ptrdiff_t>(watcher_->list_.size());
    watcher_->list_.push_back(this);
}

void TransformChanges::Clear() {
    // The marks must be reset along with the list, or Stamp would take these transforms as still
    // listed and never report them again.
    for (Transform* t : list_)
        if (t) t->listedAt_ = -1;
    list_.clear();
}

Vector3 Transform::LocalPositionOf(const Vector3& p) const { return parent_ ? parent_->InverseTransformPoint(p) : p; }

Quaternion Transform::LocalRotationOf(const Quaternion& q) const {
    return parent_ ? glm::inverse(parent_->Rotation()) * q : q;
}

void Transform::SetPosition(const Vector3& p) { SetLocalPosition(LocalPositionOf(p)); }

void Transform::SetRotation(const Quaternion& q) { SetLocalRotation(LocalRotationOf(q)); }

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = LocalPositionOf(p);
    localRotation_ = LocalRotationOf(q);
    Touch();
}

// Multiplies scales axis by axis and ignores rotations between the levels.
Vector3 Transform::LossyScale() const {
    return parent_ ? parent_->LossyScale() * localScale_ : localScale_;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation_ * (localScale_ * local) + localPosition_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes the outermost parent first, then this level's translation, rotation and scale, the
// reverse of TransformPoint. An axis with scale 0 gives 0 instead of dividing by zero.
Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = glm::inverse(localRotation_) * (p - localPosition_);
    auto safeDiv = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {safeDiv(p.x, localScale_.x), safeDiv(p.y, localScale_.y), safeDiv(p.z, localScale_.z)};
}

Vector3 Transform::InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(Rotation()) * world;
}

void Transform::LookAt(const Vector3& worldTarget, const Vector3& up) {
    Vector3 d = worldTarget - Position();
    if (glm::length(d) > 0) SetRotation(math::LookRotation(d, up));
}

void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
    hierarchyClock_++;
    Touch();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // A cycle would make the walks up the parents and the stamping of children endless.
    if (parent && (parent == this || parent->IsChildOf(*this)))
        throw DesignerValueError("cannot parent '" + owner_.Name() + "' under its own descendant");
    // Read before detaching, while the old parent still counts. Scale is not compensated, so the
    // world scale may change.
    Vector3 pos = Position();
    Quaternion rot = Rotation();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    hierarchyClock_++;
    Touch();
    if (worldPositionStays) {
        SetPosition(pos);
        SetRotation(rot);
    }
    owner_.OnParentChanged();
}

void Transform::ChildOutOfRange(int index) const {
    throw DesignerValueError("child index " + std::to_string(index) + " is out of range for '" +
                             owner_.Name() + "' (" + std::to_string(ChildCount()) + " children)");
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so index is the final place: moving A to 2 in [A, B, C] gives [B,
    // C, A].
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
    hierarchyClock_++;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// An empty path gives this transform. Among siblings of the same name only the first is followed,
// with no second try if the rest of the path fails there.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : current->children_)
            if (c->owner_.Name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
