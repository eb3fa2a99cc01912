#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/AnimationClipInfo.h"
#include "engine/core/Component.h"

namespace engine {

// Plays named clips on its object. Headless it keeps which clip plays, how far it has got and the
// blend of a cross-fade; the desktop player poses the model from that.
//
// Time: the playing clip advances by scaled seconds (frozen at time scale 0) once per frame,
// after every component's Update, starting with the frame after the one it was started in. A
// looping clip wraps; any other clip stops at its end (not playing, time held at its length).
// Events whose time the clip passes call their operation there, in time order, each inside the
// engine's error boundary; an event at 0 fires on the clip's first step. A clip with a "move"
// slides its object: by the clip's end it stands that far (local axes) from where it stood when
// such a clip first stepped, moved evenly along the way (a door lifting, a gate opening).
// Main thread only.
class Animation : public Component {
public:
    static constexpr float DefaultFadeLength = 0.3f;  // seconds

    std::vector<AnimationClipInfo> clips;
    std::string clip;               // the default clip
    bool playAutomatically = true;  // play the default clip whenever the component is enabled

    // Plays the default clip. False (and a warning) when there is none of that name.
    bool Play();
    // Plays the clip at once at full weight, stopping every other. A clip already playing goes on
    // from where it is; otherwise it starts at 0. False (and a warning) for an unknown name.
    bool Play(const std::string& name);
    // Blends to the clip over fadeLength seconds of scaled time. A clip already playing goes on
    // from where it is; otherwise it starts at 0. Unknown names are warned about and ignored.
    void CrossFade(const std::string& name, float fadeLength = DefaultFadeLength);
    // Stops every clip and rewinds it.
    void Stop();

    bool IsPlaying(const std::string& name) const;
    bool isPlaying() const { return playing_; }
    // The clip last played or faded to (empty before the first), and its time in seconds.
    const std::string& CurrentClip() const { return current_; }
    float CurrentTime() const { return static_cast<float>(time_); }
    // A clip's blend weight now: 0..1, the clip faded to rising while the one before falls.
    float Weight(const std::string& name) const;
    const AnimationClipInfo* FindClip(const std::string& name) const;
    // Sets the parts the current clip's curves animate to their values at its time, blended
    // with the clip it cross-fades from (where that animates the same value). Curves naming a
    // part that is not there, or an unknown property, are skipped. The animation system calls
    // it after every step of a playing clip.
    void PoseParts() const;

protected:
    void OnEnable() override;

private:
    friend class AnimationSystem;
    // One frame's step of scaled seconds.
    void Advance(float seconds);
    void Begin(const std::string& name);
    // Fires the clip's events in [from, to] (from excluded unless includeFrom). False when an
    // event stopped the walk: it replayed or stopped this component, or destroyed it.
    bool FireEvents(const AnimationClipInfo& info, double from, double to, bool includeFrom);
    // Moves the object as far along the clip's move as the clip has got.
    void Pose(const AnimationClipInfo& info);
    void FireEvent(const AnimationEventInfo& event);

    // The parts the clip poses, found once: kept while the clips, the clip faded from and the
    // hierarchy's names and parents stay as they were (PoseParts).
    struct PosedPart {
        Transform* transform = nullptr;
        uint8_t kinds = 0;  // the values set in this pose: 1 position, 2 Euler angles, 4 scale
        Vector3 position{0, 0, 0}, euler{0, 0, 0}, scale{1, 1, 1};
        // The angles last written and the rotation they gave: while the part still has that
        // rotation its angles are these (read back from the rotation, a pitch past 90 degrees
        // would come back as another triple, and a clip setting one angle would turn the part).
        bool wroteEuler = false;
        Vector3 writtenEuler{0, 0, 0};
        Quaternion writtenRotation{1, 0, 0, 0};
    };
    struct PosedValue {
        int part = -1;   // in parts, -1 when the binding poses nothing here
        uint8_t kind = 0;  // 1, 2 or 4, as PosedPart::kinds
        uint8_t axis = 0;
        int fadedFrom = -1;  // the binding of the clip faded from that sets the same value, or -1
    };
    struct PoseCache {
        const AnimationClipInfo* clip = nullptr;
        const AnimationCurveBinding* curves = nullptr;
        size_t curveCount = 0;
        const AnimationClipInfo* from = nullptr;
        const AnimationCurveBinding* fromCurves = nullptr;
        size_t fromCount = 0;
        uint64_t hierarchy = 0, renames = 0;
        std::vector<PosedValue> values;  // one for each of the clip's curves
        std::vector<PosedPart> parts;
        std::vector<PosedPart> previous;  // the parts found before, while they are found again
    };
    void FindPosedParts(const AnimationClipInfo& info, const AnimationClipInfo* from) const;

    std::string current_;
    std::string fadingFrom_;
    double time_ = 0;
    float fadeLength_ = 0;
    double fadeElapsed_ = 0;
    bool playing_ = false;
    bool stepped_ = false;       // the current clip has had its first step since it started
    uint64_t startFrame_ = 0;    // frame the clip was started in; it first steps in the next
    uint64_t generation_ = 0;    // changes on every start and stop, so event walks can tell
    bool listed_ = false;        // in the animation system's playing list
    Vector3 restPosition_{0, 0, 0};  // where the object stood when a moving clip first stepped
    bool hasRest_ = false;
    mutable PoseCache pose_;
};

}  // namespace engine
