#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace VeltoAdScripts {

// Names a subscriber so that it can be recognised and removed again: the object and the name of
// its operation. Two keys are equal when they name the same operation of the same object.
struct SubscriberKey {
    const void* target = nullptr;
    std::string_view operation;

    bool operator==(const SubscriberKey&) const = default;
};

// A callback slot with any number of subscribers, called in the order they subscribed. Assigning
// a single function replaces every subscriber. Main thread only.
template <class... Args>
class MulticastCallback {
public:
    using Subscriber = std::function<void(Args...)>;

    MulticastCallback() = default;
    MulticastCallback(Subscriber subscriber) { *this = std::move(subscriber); }
    MulticastCallback& operator=(Subscriber subscriber) {
        subscribers_.clear();
        if (subscriber) subscribers_.push_back({std::move(subscriber), std::nullopt});
        return *this;
    }
    MulticastCallback& operator+=(Subscriber subscriber) {
        if (subscriber) subscribers_.push_back({std::move(subscriber), std::nullopt});
        return *this;
    }
    // Replaces every subscriber by this named one.
    void Set(SubscriberKey key, Subscriber subscriber) {
        subscribers_.clear();
        Add(key, std::move(subscriber));
    }
    void Add(SubscriberKey key, Subscriber subscriber) {
        if (subscriber) subscribers_.push_back({std::move(subscriber), key});
    }
    // Removes the latest subscription under the key; nothing when there is none.
    void Remove(const SubscriberKey& key) {
        auto found = std::find_if(subscribers_.rbegin(), subscribers_.rend(),
                                  [&](const Entry& e) { return e.key == key; });
        if (found != subscribers_.rend()) subscribers_.erase(std::next(found).base());
    }
    // The slot holds exactly the one subscriber named by the key.
    bool Is(const SubscriberKey& key) const { return subscribers_.size() == 1 && subscribers_.front().key == key; }
    size_t Count() const { return subscribers_.size(); }
    // The operation named by the first subscriber's key; empty when it has none.
    std::string_view OperationName() const {
        return subscribers_.empty() || !subscribers_.front().key ? std::string_view() : subscribers_.front().key->operation;
    }
    void Clear() { subscribers_.clear(); }
    explicit operator bool() const { return !subscribers_.empty(); }

    // Calls a copy of the list, so a subscriber may change the slot while it runs.
    void Invoke(Args... args) const {
        const std::vector<Entry> current = subscribers_;
        for (const Entry& e : current) e.fn(args...);
    }

private:
    struct Entry {
        Subscriber fn;
        std::optional<SubscriberKey> key;
    };
    std::vector<Entry> subscribers_;
};

}  // namespace VeltoAdScripts
