/*
 * Plays named clips on a game object: it keeps the clip time, fires the clip's events and poses
 * transforms from its curves. Play and CrossFade go through Begin, which resets the state and
 * reports to AnimationSystem. Advance then moves the time, fires the events passed and applies the
 * clip's overall move, while PoseParts evaluates the curves at the time and fade that Advance
 * left. Events can call back into this component, so generation_ changes with every Begin and
 * Stop, and a walk in progress ends when it sees a new value.
 */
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
// The initialiser runs for its side effect of registering the types. Play is overloaded, so the
// casts pick each overload. CrossFade is wrapped to take the name alone, with the fade length left
// to its default.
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

// Asking for the clip that is already playing does not restart it, but does end a fade in
// progress, so the clip has full weight at once. An unknown name leaves the current playback
// untouched.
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
    // Must be taken before Begin, which overwrites current_. When nothing is playing it stays
    // empty, and the new clip then fades in with nothing to blend from.
    const std::string previous = playing_ ? current_ : std::string();
    Begin(name);
    // Set after Begin, because Begin clears the fade. A length of zero or less switches at once.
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
    // Tells Advance that the first step has yet to come, so that an event at time 0 fires in it.
    stepped_ = false;
    fadingFrom_.clear();
    fadeLength_ = 0;
    startFrame_ = Engine::Current().FrameCount();
    generation_++;
    Engine::Current().GetSystem<AnimationSystem>().Started(*this);
}

// Keeps current_, so PoseParts still finds the clip and poses it at time 0.
void Animation::Stop() {
    playing_ = false;
    time_ = 0;
    fadingFrom_.clear();
    fadeLength_ = 0;
    generation_++;
}

bool Animation::IsPlaying(const std::string& name) const { return playing_ && current_ == name; }

// During a fade the weights of the two clips add up to 1: 0.1 s into a fade of 0.4 s, the current
// clip has 0.25 and the one faded from 0.75. Any other name, or a stopped animation, gives 0.
float Animation::Weight(const std::string& name) const {
    if (!playing_) return 0;
    const float in = fadeLength_ > 0 ? static_cast<float>(std::min(1.0, fadeElapsed_ / fadeLength_)) : 1.0f;
    if (name == current_) return in;
    if (!fadingFrom_.empty() && name == fadingFrom_) return 1 - in;
    return 0;
}

void Animation::Advance(float seconds) {
    // A clip does not advance in the frame it was started in; its first step comes in a later
    // frame.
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
    // From here info points to the copy, which keeps the event pointers collected by FireEvents
    // valid even if a receiver changes clips.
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
    // A looping clip of zero length is treated as a single pass, since the wrapping loop below
    // would subtract 0 forever.
    if (!clipInfo.loop || length <= 0) {
        const bool ended = to + kReached >= length;
        if (ended) to = length;
        // On false the time must not be written: an event has restarted or stopped the playback,
        // and time_ belongs to that new state.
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
        // A new pass includes its start, so an event at time 0 fires on each wrap.
        includeFrom = true;
    }
    // The tolerance can wrap a time just short of the end, which leaves a tiny negative remainder.
    if (to < 0) to = 0;
    if (!FireEvents(clipInfo, from, to, includeFrom)) return;
    time_ = to;
    Pose(clipInfo);
}

// Places the object at its rest position plus the share of the move done: 0.5 s into a 2 s clip
// gives a quarter of it. A clip without length gives the whole move.
void Animation::Pose(const AnimationClipInfo& info) {
    if (info.move == Vector3(0, 0, 0)) return;
    Transform& t = GetTransform();
    // The rest position is taken before the first move is applied. Later poses are offsets from
    // it, so the moves of successive frames do not add up.
    if (!hasRest_) {
        restPosition_ = t.LocalPosition();
        hasRest_ = true;
    }
    const double length = info.length;
    const float done = length > 0 ? static_cast<float>(std::clamp(time_ / length, 0.0, 1.0)) : 1.0f;
    t.SetLocalPosition(restPosition_ + info.move * done);
}

namespace {

constexpr uint8_t kPosition = 1, kEuler = 2, kScale = 4;

// The value a binding's property names: its kind (kPosition, kEuler or kScale) and axis; kind 0
// for a property the pose does not know.
std::pair<uint8_t, uint8_t> ParseProperty(const std::string& property) {
    const size_t dot = property.rfind('.');
    // Exactly one character must follow the last dot. "localPosition.y" has its dot at 13 and a
    // size of 15, so it passes and gives {kPosition, 1}.
    if (dot == std::string::npos || dot + 2 != property.size()) return {0, 0};
    const char c = property[dot + 1];
    if (c < 'x' || c > 'z') return {0, 0};
    const std::string_view head(property.data(), dot);
    const auto axis = static_cast<uint8_t>(c - 'x');
    if (head == "localPosition") return {kPosition, axis};
    if (head == "localEulerAngles") return {kEuler, axis};
    if (head == "localScale") return {kScale, axis};
    return {0, 0};
}

}  // namespace

// Rebuilds the cache that PoseParts works from: it resolves each curve's path to a transform and
// groups the curves by part, so a transform named by several curves is read and written once. The
// values stay parallel to info.curves, index for index. The fields filled first form the key by
// which PoseParts recognises an outdated cache.
void Animation::FindPosedParts(const AnimationClipInfo& info, const AnimationClipInfo* from) const {
    PoseCache& cache = pose_;
    // The old parts move to "previous" so that the angles last written can be carried over to the
    // new list.
    cache.previous.swap(cache.parts);
    cache.parts.clear();
    const std::vector<PosedPart>& before = cache.previous;
    cache.clip = &info;
    cache.curves = info.curves.data();
    cache.curveCount = info.curves.size();
    cache.from = from;
    cache.fromCurves = from ? from->curves.data() : nullptr;
    cache.fromCount = from ? from->curves.size() : 0;
    cache.hierarchy = Transform::HierarchyClock();
    cache.renames = Object::RenameCount();
    cache.values.assign(info.curves.size(), PosedValue{});
    Transform& root = GetTransform();
    for (size_t i = 0; i < info.curves.size(); i++) {
        const AnimationCurveBinding& b = info.curves[i];
        const auto [kind, axis] = ParseProperty(b.property);
        Transform* t = b.path.empty() ? &root : root.Find(b.path);
        // The value keeps its initial state, which PoseParts skips; an unknown property or a
        // missing part does not stop the other curves.
        if (!kind || !t) continue;
        PosedValue& value = cache.values[i];
        value.kind = kind;
        value.axis = axis;
        auto same = [t](const PosedPart& p) { return p.transform == t; };
        auto part = std::find_if(cache.parts.begin(), cache.parts.end(), same);
        if (part == cache.parts.end()) {
            // A part posed before keeps the angles it was given.
            auto old = std::find_if(before.begin(), before.end(), same);
            cache.parts.push_back(old != before.end() ? *old : PosedPart{t});
            part = cache.parts.end() - 1;
        }
        // An index rather than a pointer, because the list of parts can still grow and move in
        // memory.
        value.part = static_cast<int>(part - cache.parts.begin());
        if (from)
            for (size_t j = 0; j < from->curves.size(); j++)
                if (from->curves[j].path == b.path && from->curves[j].property == b.property) {
                    value.fadedFrom = static_cast<int>(j);
                    break;
                }
    }
}

// Works in two passes: the first collects the curve values into the parts, the second writes the
// parts to their transforms. An ended clip keeps its name and time, so it is still posed at its
// end.
void Animation::PoseParts() const {
    if (!playing_ && current_.empty()) return;
    const AnimationClipInfo* info = FindClip(current_);
    if (!info || info->curves.empty()) return;
    const AnimationClipInfo* from = fadingFrom_.empty() ? nullptr : FindClip(fadingFrom_);
    const PoseCache& cache = pose_;
    // Comparing the curve arrays as well as the clips notices curves replaced inside the same
    // clip. The hierarchy clock and the rename count cover paths that may now lead to another
    // transform.
    if (cache.clip != info || cache.curves != info->curves.data() || cache.curveCount != info->curves.size() ||
        cache.from != from || cache.fromCurves != (from ? from->curves.data() : nullptr) ||
        cache.fromCount != (from ? from->curves.size() : 0) || cache.hierarchy != Transform::HierarchyClock() ||
        cache.renames != Object::RenameCount())
        FindPosedParts(*info, from);
    const float weight = Weight(current_);
    const float time = static_cast<float>(time_);
    // Cleared so that the first curve of each kind reads the transform's current value again
    // below.
    for (PosedPart& part : pose_.parts) part.kinds = 0;
    for (size_t i = 0; i < pose_.values.size(); i++) {
        const PosedValue& v = pose_.values[i];
        if (v.part < 0) continue;
        float value = info->curves[i].curve.Evaluate(time);
        // Cross-fading: blended with the clip faded from where it animates the same value.
        if (from && weight < 1 && v.fadedFrom >= 0) {
            const AnimationCurve& old = from->curves[static_cast<size_t>(v.fadedFrom)].curve;
            // The old clip is sampled at the current clip's time, but no later than its own last
            // key.
            const float before = old.Evaluate(std::min(time, old.keys.empty() ? 0.0f : old.keys.back().time));
            // From 2 towards 6 at a weight of 0.25 gives 3.
            value = before + (value - before) * weight;
        }
        PosedPart& part = pose_.parts[static_cast<size_t>(v.part)];
        const Transform& t = *part.transform;
        // The first curve of a kind loads the whole vector, so a curve on one axis leaves the
        // other two as they are. Different angles can describe the same rotation, so while the
        // rotation is still the one written here, the angles written are used instead of angles
        // derived from it.
        if (!(part.kinds & v.kind)) {
            // The values no curve names are kept.
            if (v.kind == kPosition) part.position = t.LocalPosition();
            else if (v.kind == kScale) part.scale = t.LocalScale();
            else part.euler = part.wroteEuler && t.LocalRotation() == part.writtenRotation ? part.writtenEuler
                                                                                          : t.LocalEulerAngles();
            part.kinds |= v.kind;
        }
        Vector3& target = v.kind == kPosition ? part.position : v.kind == kScale ? part.scale : part.euler;
        target[v.axis] = value;
    }
    // Each part changes once, and only where a value is new.
    for (PosedPart& part : pose_.parts) {
        Transform& t = *part.transform;
        const bool movePosition = (part.kinds & kPosition) && part.position != t.LocalPosition();
        bool turn = false;
        if (part.kinds & kEuler) {
            // Unchanged angles on an untouched rotation skip the conversion. Otherwise the angles
            // and their rotation are recorded even when the transform needs no write, so the next
            // pose can recognise them.
            const bool same = part.wroteEuler && part.euler == part.writtenEuler && t.LocalRotation() == part.writtenRotation;
            if (!same) {
                part.writtenEuler = part.euler;
                part.writtenRotation = math::Euler(part.euler);
                part.wroteEuler = true;
                turn = t.LocalRotation() != part.writtenRotation;
            }
        }
        if (movePosition && turn) t.SetLocalPositionAndRotation(part.position, part.writtenRotation);
        else if (movePosition) t.SetLocalPosition(part.position);
        else if (turn) t.SetLocalRotation(part.writtenRotation);
        if ((part.kinds & kScale) && part.scale != t.LocalScale()) t.SetLocalScale(part.scale);
    }
}

// Fires the events after "from" up to and including "to", and those at "from" itself only with
// includeFrom. For steps 0 to 0.2 and 0.2 to 0.4, an event at 0.2 fires in the first and not again
// in the second. Returns false when the caller must drop the rest of its step.
bool Animation::FireEvents(const AnimationClipInfo& info, double from, double to, bool includeFrom) {
    std::vector<const AnimationEventInfo*> due;
    for (const AnimationEventInfo& e : info.events) {
        const double t = e.time;
        const bool afterFrom = includeFrom ? t + kReached >= from : t > from + kReached;
        if (afterFrom && t <= to + kReached) due.push_back(&e);
    }
    // Events fire in order of time, and those with equal times in the order the clip lists them.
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

// Calls the operation on every live component of the game object that has it, not just on the
// first.
void Animation::FireEvent(const AnimationEventInfo& event) {
    bool received = false;
    // Held as a separate list of shared pointers, so a receiver may add or remove components
    // during the walk. One destroyed by an earlier receiver is skipped below.
    std::vector<std::shared_ptr<Component>> receivers = GetGameObject().Components();
    for (const auto& receiver : receivers) {
        if (receiver->IsDestroyed()) continue;
        const TypeInfo* type = TypeRegistry::Find(typeid(*receiver));
        const OperationInfo* op = type ? type->FindOperation(event.operation) : nullptr;
        if (!op) continue;
        // Set before the call, so a receiver that throws still counts and no missing receiver is
        // logged.
        received = true;
        OperationArgument arg;
        // The operation's declared argument kind picks which event parameter is passed; a bool is
        // true for any intParameter other than 0.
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
