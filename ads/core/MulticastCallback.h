#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace VeltoAdScripts {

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
        if (subscriber) subscribers_.push_back(std::move(subscriber));
        return *this;
    }
    MulticastCallback& operator+=(Subscriber subscriber) {
        if (subscriber) subscribers_.push_back(std::move(subscriber));
        return *this;
    }
    void Clear() { subscribers_.clear(); }
    explicit operator bool() const { return !subscribers_.empty(); }

    // Calls a copy of the list, so a subscriber may change the slot while it runs.
    void Invoke(Args... args) const {
        const std::vector<Subscriber> current = subscribers_;
        for (const Subscriber& s : current) s(args...);
    }

private:
    std::vector<Subscriber> subscribers_;
};

}  // namespace VeltoAdScripts
