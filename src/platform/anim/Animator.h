#pragma once

// An animation controller: float parameters, named states per layer with transitions on parameter
// conditions, a procedural pose per state (Poses.h) played on the rig under its object (Rig.h), and
// hand and foot goals pulled by inverse kinematics.
//
// Each animation pass (the frame's animation phase, after the late ticks), for an active and enabled
// animator: every layer advances its state's time and takes the first transition whose condition
// holds; the rig goes back to rest and takes each layer's pose, later layers over earlier ones part by
// part; then every active and enabled component of the animator's object hears onAnimatorIk() and may
// set goals; each limb with a goal is pulled to it; the goals are cleared.
//
// Scene data, e.g.:
//   "parameters": [ { "name": "V", "value": 0 } ],
//   "layers": [ { "defaultState": "Idle",
//                 "states": [ { "name": "Idle" }, { "name": "Move" }, { "name": "Greet", "pose": "Wave" } ],
//                 "transitions": [ { "from": "Idle", "to": "Move", "parameter": "V", "condition": "Greater",
//                 "threshold": 0.1 },
//                                  { "from": "Move", "to": "Idle", "parameter": "V", "condition": "Less",
//                                  "threshold": 0.1 } ] } ]
// With no layers the animator has one, starting in "Idle" with no transitions. "V" is always a
// parameter (default 0) even when not listed.

#include "platform/anim/Poses.h"
#include "platform/anim/Rig.h"
#include "platform/reflect/TypeBuilder.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Greater and Less compare the parameter with the threshold; After holds once the current state has
// run for more than threshold seconds of its time (a one-off motion that ends by itself).
enum class AnimCondition { Greater, Less, After };
ORBIT_ENUM(AnimCondition, Greater, Less, After)

struct AnimatorParameter {
    std::string name;
    float value = 0;  // the default, restored by reset()
    static void declare(RecordBuilder<AnimatorParameter>& r);
};

struct AnimatorState {
    std::string name;
    std::string pose;  // the pose it plays (Poses.h); empty: the pose of the state's own name
    float speed = 1;   // how fast its time runs
    static void declare(RecordBuilder<AnimatorState>& r);
};

struct AnimatorTransition {
    std::string from;  // empty: from any other state
    std::string to;
    std::string parameter = "V";
    AnimCondition condition = AnimCondition::Greater;  // strictly greater or less than the threshold
    float threshold = 0;
    static void declare(RecordBuilder<AnimatorTransition>& r);
};

struct AnimatorLayer {
    std::string name;
    std::string defaultState = "Idle";
    std::vector<AnimatorState> states;  // states not listed here play the pose of their name
    std::vector<AnimatorTransition> transitions;
    static void declare(RecordBuilder<AnimatorLayer>& r);
};

class Animator : public Component {
    ORBIT_COMPONENT(Animator, Component)
public:
    static void declare(TypeBuilder<Animator>& t);
    ~Animator() override;

    // Builds the runtime from the declared data as the first pass would, and keeps its room in the
    // animation system.
    void prepare() override;
    void onCreate() override;
    void onEnable() override;
    void onStart() override;
    void onDisable() override;

    // Parameters. Setting one that is not declared adds it.
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;

    // States. play() switches at once, with no blend; playing the current state changes nothing (its
    // time keeps running). A state name without a pose leaves the rig at rest.
    void play(const std::string& state, int layer = 0);
    void Play(const std::string& state) { play(state, 0); }
    const std::string& currentState(int layer = 0) const;
    bool isInState(std::string_view state, int layer = 0) const { return currentState(layer) == state; }
    float stateTime(int layer = 0) const;  // seconds since the state was entered, times its speed
    int layerCount() const { return static_cast<int>(runtime_.size()); }

    // Every layer back to its default state and every parameter to its default.
    void reset();

    // Goals for the next pass only (set them in onAnimatorIk()). Weight 0..1; 0 leaves the limb alone.
    void setIkGoal(AvatarLimb limb, Vec3 position, Quat rotation, float weight = 1);

    // One animation pass; the animation system calls it every frame.
    void evaluate(float deltaTime);
    const Rig& rig() const { return rig_; }
    // Finds the rig's parts again, after parts were added or replaced.
    void rebindRig();

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
    float limbLength =
        0.5f;  // scene units from a one-bone limb's pivot to its end, when it has no end marker

private:
    // A transition that may leave the current state, with the parameter it reads found once.
    struct Candidate {
        uint16_t transition = 0;
        int16_t value = -1;  // index into values_; -1: not a parameter yet, looked up on each test
    };
    // Held in place, so that entering a state never allocates; a state with more ways out than this
    // tests every transition by name instead.
    static constexpr size_t kCandidates = 6;
    friend class AnimationSystem;
    struct LayerState {
        std::string state;
        PoseFunction pose = nullptr;
        float speed = 1;
        float time = 0;
        // Taken when the state is entered: most frames test a transition or two and compare no names.
        std::array<Candidate, kCandidates> candidates{};
        uint8_t candidateCount = 0;
        bool overflow = false;       // more candidates than fit
        size_t transitionCount = 0;  // of the layer's data when the candidates were taken
    };
    struct Value {
        std::string name;
        float value = 0;
    };

    void ensureRuntime() const;
    const AnimatorLayer* layerData(size_t layer) const;
    void enter(size_t layer, const std::string& state) const;
    void takeCandidates(size_t layer) const;
    void takeTransitions(size_t layer);
    bool holds(size_t layer, const AnimatorTransition& t, float value) const;
    Value* findValue(std::string_view name) const;
    int valueIndex(std::string_view name) const;

    mutable std::vector<LayerState> runtime_;
    mutable std::vector<Value> values_;
    mutable size_t vIndex_ = 0;  // "V", which every pose reads
    std::array<IkGoal, kLimbCount> goals_{};
    Rig rig_;
    Pose pose_;
    Pose layerPose_;
    bool roomKept_ = false;  // counted in the animation system's room
};

}  // namespace platform
