#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Base of everything a reference can point at: objects, components, assets.
// Always owned by a shared_ptr (objects by the engine, components by their object, assets by the
// resource store), so that references can tell when their target is gone.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) {
        name_ = std::move(name);
        renames_++;
    }
    // How many times any object was renamed: what found an object by name still holds while this
    // stays the same (and nothing else moved it).
    static uint64_t RenameCount() { return renames_; }
    uint64_t InstanceId() const { return instanceId_; }
    // True once destroyed; references to it read as none from then on.
    bool IsDestroyed() const { return destroyed_; }

protected:
    void MarkDestroyed() { destroyed_ = true; }

private:
    friend class Engine;
    friend class GameObject;
    inline static uint64_t renames_ = 0;
    std::string name_;
    uint64_t instanceId_;
    bool destroyed_ = false;
};

}  // namespace engine
