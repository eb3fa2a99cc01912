#include "engine/animation/Animation.h"

#include <algorithm>
#include <optional>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/data/Register.h"

namespace engine {
namespace {
const bool registered = [] {
    RegisterRecord<AnimationEventInfo>("AnimationEventInfo")
        .Field("time", &AnimationEventInfo::time)
        .Field("operation", &AnimationEventInfo::operation)
        .Field("intParameter", &AnimationEventInfo::intParameter)
        .Field("floatParameter", &AnimationEventInfo::floatParameter)
        .Field("stringParameter", &AnimationEventInfo::stringParameter);
    RegisterRecord<AnimationClipInfo>("AnimationClipInfo")
        .Field("name", &AnimationClipInfo::name)
        .Field("length", &AnimationClipInfo::length)
        .Field("loop", &AnimationClipInfo::loop)
        .Field("move", &AnimationClipInfo::move)
        .Field("events", &AnimationClipInfo::events)
        .Field("curves", &AnimationClipInfo::curves);
    RegisterRecord<AnimationCurveBinding>("AnimationCurveBinding")
        .Field("path", &AnimationCurveBinding::path)
        .Field("property", &AnimationCurveBinding::property)
        .Field("curve", &AnimationCurveBinding::curve);
    RegisterComponent<Animation>("Animation")
        .Field("clips", &Animation::clips)
        .Field("clip", &Animation::clip)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Operation("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Operation("Play", static_cast<bool (Animation::*)(const std::string&)>(&Animation::Play))
        .Operation("CrossFade", +[](Animation& a, const std::string& name) { a.CrossFade(name); })
        .Operation("Stop", &Animation::Stop);
    return true;
}();

// Clip times are summed from float frame deltas; a time within this of a mark (a clip's end, an
// event) has reached it, so a 1 s clip ends after 50 steps of 0.02 s instead of 51.
constexpr double kReached = 1e-6;
}  // namespace

void Animation::OnEnable() {
    if (playAutomatically) Play();
}

const AnimationClipInfo* Animation::FindClip(const std::string& name) const {
    for (const AnimationClipInfo& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play() { return Play(clip); }

bool Animation::Play(const std::string& name) {
    if (!FindClip(name)) {
        Log::Warning(Describe() + ": the clip '" + name + "' could not be played because there is no clip of that name");
        return false;
    }
    fadingFrom_.clear();
    fadeLength_ = 0;
    if (!(playing_ && current_ == name)) Begin(name);
    return true;
}

void Animation::CrossFade(const std::string& name, float fadeLength) {
    if (!FindClip(name)) {
        Log::Warning(Describe() + ": cannot cross-fade to '" + name + "': there is no clip of that name");
        return;
    }
    if (playing_ && current_ == name) return;
    const std::string previous = playing_ ? current_ : std::string();
    Begin(name);
    if (fadeLength > 0) {
        fadingFrom_ = previous;
        fadeLength_ = fadeLength;
        fadeElapsed_ = 0;
    }
}

void Animation::Begin(const std::string& name) {
    current_ = name;
    time_ = 0;
    playing_ = true;
    stepped_ = false;
    fadingFrom_.clear();
    fadeLength_ = 0;
    startFrame_ = Engine::Current().FrameCount();
    generation_++;
    Engine::Current().GetSystem<AnimationSystem>().Started(*this);
}

void Animation::Stop() {
    playing_ = false;
    time_ = 0;
    fadingFrom_.clear();
    fadeLength_ = 0;
    generation_++;
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && current_ == name; }

float Animation::Weight(const std::string& name) const {
    if (!playing_) return 0;
    const float in = fadeLength_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeLength_)) : 1.0f;
    if (name == current_) return in;
    if (!fadingFrom_.empty() && name == fadingFrom_) return 1 - in;
    return 0;
}

void Animation::Advance(float seconds) {
    if (!playing_ || startFrame_ >= Engine::Current().FrameCount()) return;
    const AnimationClipInfo* info = FindClip(current_);
    if (!info) {
        // The clip list changed under a playing clip.
        Stop();
        return;
    }
    // Copied when it has events: an event may change the clip list. A clip without any calls
    // nothing while it advances.
    std::optional<AnimationClipInfo> copy;
    if (!info->events.empty()) info = &copy.emplace(*info);
    const AnimationClipInfo& clipInfo = *info;
    if (fadeLength_ > 0) {
        fadeElapsed_ += seconds;
        if (fadeElapsed_ + kReached >= fadeLength_) {
            fadingFrom_.clear();
            fadeLength_ = 0;
        }
    }
    const double length = std::max(0.0, static_cast<double>(clipInfo.length));
    double from = time_;
    double to = time_ + seconds;
    bool includeFrom = !stepped_;
    stepped_ = true;
    if (!clipInfo.loop || length <= 0) {
        const bool ended = to + kReached >= length;
        if (ended) to = length;
        if (!FireEvents(clipInfo, from, to, includeFrom)) return;
        time_ = to;
        if (ended) playing_ = false;
        Pose(clipInfo);
        return;
    }
    // A long frame may wrap a short looping clip several times; each pass fires its events.
    while (to + kReached >= length) {
        if (!FireEvents(clipInfo, from, length, includeFrom)) return;
        to -= length;
        from = 0;
        includeFrom = true;
    }
    if (to < 0) to = 0;
    if (!FireEvents(clipInfo, from, to, includeFrom)) return;
    time_ = to;
    Pose(clipInfo);
}

void Animation::Pose(const AnimationClipInfo& info) {
    if (info.move == Vector3(0, 0, 0)) return;
    Transform& t = GetTransform();
    if (!hasRest_) {
        restPosition_ = t.LocalPosition();
        hasRest_ = true;
    }
    const double length = info.length;
    const float done = length > 0 ? static_cast<float>(std::clamp(time_ / length, 0.0, 1.0)) : 1.0f;
    t.SetLocalPosition(restPosition_ + info.move * done);
}

namespace {

// The transform's value a binding's property names, read or written.
struct PoseTarget {
    enum class Kind { Position, Euler, Scale } kind = Kind::Position;
    int axis = 0;
};

std::optional<PoseTarget> ParseProperty(const std::string& property) {
    const size_t dot = property.rfind('.');
    if (dot == std::string::npos || dot + 2 != property.size()) return std::nullopt;
    const char c = property[dot + 1];
    if (c < 'x' || c > 'z') return std::nullopt;
    const std::string_view head(property.data(), dot);
    PoseTarget t;
    t.axis = c - 'x';
    if (head == "localPosition") t.kind = PoseTarget::Kind::Position;
    else if (head == "localEulerAngles") t.kind = PoseTarget::Kind::Euler;
    else if (head == "localScale") t.kind = PoseTarget::Kind::Scale;
    else return std::nullopt;
    return t;
}

}  // namespace

void Animation::PoseParts() const {
    if (!playing_ && current_.empty()) return;
    const AnimationClipInfo* info = FindClip(current_);
    if (!info || info->curves.empty()) return;
    const AnimationClipInfo* from = fadingFrom_.empty() ? nullptr : FindClip(fadingFrom_);
    const float weight = Weight(current_);
    const float time = static_cast<float>(time_);
    Transform& root = GetTransform();
    for (const AnimationCurveBinding& b : info->curves) {
        const std::optional<PoseTarget> target = ParseProperty(b.property);
        Transform* t = b.path.empty() ? &root : root.Find(b.path);
        if (!target || !t) continue;
        float value = b.curve.Evaluate(time);
        // Cross-fading: blended with the clip faded from where it animates the same value.
        if (from && weight < 1) {
            for (const AnimationCurveBinding& old : from->curves)
                if (old.path == b.path && old.property == b.property) {
                    const float before = old.curve.Evaluate(std::min(time, old.curve.keys.empty() ? 0.0f : old.curve.keys.back().time));
                    value = before + (value - before) * weight;
                    break;
                }
        }
        switch (target->kind) {
            case PoseTarget::Kind::Position: {
                Vector3 p = t->LocalPosition();
                p[target->axis] = value;
                t->SetLocalPosition(p);
                break;
            }
            case PoseTarget::Kind::Euler: {
                Vector3 e = t->LocalEulerAngles();
                e[target->axis] = value;
                t->SetLocalEulerAngles(e);
                break;
            }
            case PoseTarget::Kind::Scale: {
                Vector3 s = t->LocalScale();
                s[target->axis] = value;
                t->SetLocalScale(s);
                break;
            }
        }
    }
}

bool Animation::FireEvents(const AnimationClipInfo& info, double from, double to, bool includeFrom) {
    std::vector<const AnimationEventInfo*> due;
    for (const AnimationEventInfo& e : info.events) {
        const double t = e.time;
        const bool afterFrom = includeFrom ? t + kReached >= from : t > from + kReached;
        if (afterFrom && t <= to + kReached) due.push_back(&e);
    }
    std::stable_sort(due.begin(), due.end(), [](auto* a, auto* b) { return a->time < b->time; });
    const uint64_t generation = generation_;
    for (const AnimationEventInfo* e : due) {
        FireEvent(*e);
        // The event replayed, stopped or destroyed this animation: the rest of the walk belongs to
        // a clip that no longer plays.
        if (IsDestroyed() || generation != generation_) return false;
    }
    return true;
}

void Animation::FireEvent(const AnimationEventInfo& event) {
    bool received = false;
    std::vector<std::shared_ptr<Component>> receivers = GetGameObject().Components();
    for (const auto& receiver : receivers) {
        if (receiver->IsDestroyed()) continue;
        const TypeInfo* type = TypeRegistry::Find(typeid(*receiver));
        const OperationInfo* op = type ? type->FindOperation(event.operation) : nullptr;
        if (!op) continue;
        received = true;
        OperationArgument arg;
        switch (op->argument) {
            case ArgumentKind::None: break;
            case ArgumentKind::Int: arg = event.intParameter; break;
            case ArgumentKind::Float: arg = event.floatParameter; break;
            case ArgumentKind::Bool: arg = event.intParameter != 0; break;
            case ArgumentKind::String: arg = event.stringParameter; break;
            case ArgumentKind::Object: arg = Ref<Object>(); break;  // clips carry no object reference
        }
        // Like any other call from the engine into a component, an event is an error boundary.
        Engine::Guard(receiver.get(), "animation event", [&] { TypeRegistry::Call(*receiver, event.operation, arg); });
    }
    if (!received)
        Log::Error(Describe() + ": the animation event '" + event.operation + "' of clip '" + current_ +
                   "' has no receiver");
}

}  // namespace engine
