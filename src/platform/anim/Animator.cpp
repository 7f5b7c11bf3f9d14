/*
 * Runs a small state machine per layer and turns the current states into one rig pose each pass.
 * The declared parameters and layers are read into values_ and runtime_ on first use, and reset()
 * empties runtime_ to force a rebuild. Entering a state looks up its pose function once and lists
 * the transitions that can leave it, so evaluate() can test them by index instead of by name. Limb
 * goals are applied after the pose and then dropped.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimationSystem.h"
#include "platform/log/Log.h"

namespace platform {

ORBIT_REGISTER(Animator)

void AnimatorParameter::declare(RecordBuilder<AnimatorParameter>& r) {
    r.field("name", &AnimatorParameter::name);
    r.field("value", &AnimatorParameter::value);
}

void AnimatorState::declare(RecordBuilder<AnimatorState>& r) {
    r.field("name", &AnimatorState::name);
    r.field("pose", &AnimatorState::pose);
    r.field("speed", &AnimatorState::speed);
}

void AnimatorTransition::declare(RecordBuilder<AnimatorTransition>& r) {
    r.field("from", &AnimatorTransition::from);
    r.field("to", &AnimatorTransition::to);
    r.field("parameter", &AnimatorTransition::parameter);
    r.field("condition", &AnimatorTransition::condition);
    r.field("threshold", &AnimatorTransition::threshold);
}

void AnimatorLayer::declare(RecordBuilder<AnimatorLayer>& r) {
    r.field("name", &AnimatorLayer::name);
    r.field("defaultState", &AnimatorLayer::defaultState);
    r.field("states", &AnimatorLayer::states);
    r.field("transitions", &AnimatorLayer::transitions);
}

void Animator::declare(TypeBuilder<Animator>& t) {
    t.field("parameters", &Animator::parameters);
    t.field("layers", &Animator::layers);
    t.field("limbLength", &Animator::limbLength);
    // Bound to the form that takes only a state name, so this operation reaches layer 0 alone.
    t.op("Play", &Animator::Play);
    t.op("Reset", &Animator::reset);
}

// --- lifecycle ------------------------------------------------------------------------------------

// A character made in play (a customer from a growing pool) takes the storage of its states and
// parameters with the rest of its making, not in its first pass.
void Animator::onCreate() {
    // The extra place is for "V", which ensureRuntime() appends when the data does not list it:
    // two other parameters make three values.
    values_.reserve(parameters.size() + 1);
    runtime_.reserve(std::max<size_t>(1, layers.size()));
}

Animator::~Animator() {
    AnimationSystem::releaseRoom(*this);
}

void Animator::prepare() {
    ensureRuntime();
    AnimationSystem::keepRoom(*this);
}

void Animator::onEnable() {
    AnimationSystem::add(*this);
}

void Animator::onStart() {
    // Must come before the checks below: findValue() searches values_, and with that still empty
    // every named parameter would be reported as missing.
    ensureRuntime();
    if (!rig_.bound()) rebindRig();
    // Scene data that can never work is worth a line in the log.
    for (const AnimatorLayer& layer : layers)
        for (const AnimatorTransition& t : layer.transitions) {
            if (t.to.empty())
                Log::warning("Animator on " + object().path() + ": a transition from '" + t.from +
                             "' has no target");
            else if (!findValue(t.parameter))
                Log::warning("Animator on " + object().path() + ": transition to '" + t.to + "' reads '" +
                             t.parameter + "', which is not a parameter");
        }
}

void Animator::onDisable() {
    // Only the list entry goes. The room stays counted until the destructor, so enabling the
    // animator again finds its place kept.
    AnimationSystem::remove(*this);
}

void Animator::rebindRig() {
    rig_.bind(object());
}

// The runtime is built from the declared data the first time it is needed, so that code building an
// animator may fill in its fields after adding it.
void Animator::ensureRuntime() const {
    // A filled runtime_ is the mark that the build is done. It gets at least one layer below, so
    // the mark holds even for an animator without layers.
    if (!runtime_.empty()) return;
    values_.clear();
    // When a name is listed twice the first entry wins: "Speed" 1 followed by "Speed" 4 starts at
    // 1.
    for (const AnimatorParameter& p : parameters)
        if (!findValue(p.name)) values_.push_back({p.name, p.value});
    if (!findValue("V")) values_.push_back({"V", 0});
    // Found for certain, since the line above added "V" if it was absent. The values must be
    // complete before enter() runs, because it stores indices into them.
    vIndex_ = static_cast<size_t>(valueIndex("V"));
    const size_t count = std::max<size_t>(1, layers.size());
    runtime_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const AnimatorLayer* data = layerData(i);
        enter(i, data ? data->defaultState : std::string("Idle"));
    }
}

const AnimatorLayer* Animator::layerData(size_t layer) const {
    // Null for the single layer of an animator that declares none; callers then fall back to
    // "Idle", speed 1 and no transitions.
    return layer < layers.size() ? &layers[layer] : nullptr;
}

// --- parameters -----------------------------------------------------------------------------------

Animator::Value* Animator::findValue(std::string_view name) const {
    // The pointer leads into values_, so use it at once: setFloat() with a new name may move the
    // storage. Keep an index where the place must be remembered.
    const int i = valueIndex(name);
    return i < 0 ? nullptr : &values_[static_cast<size_t>(i)];
}

// Values are only ever appended (until reset() builds them again), so an index stays good.
int Animator::valueIndex(std::string_view name) const {
    for (size_t i = 0; i < values_.size(); ++i)
        if (values_[i].name == name) return static_cast<int>(i);
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    ensureRuntime();
    if (Value* v = findValue(name))
        v->value = value;
    else
        values_.push_back({std::string(name), value});
}

float Animator::getFloat(std::string_view name) const {
    ensureRuntime();
    const Value* v = findValue(name);
    return v ? v->value : 0;
}

// --- states ---------------------------------------------------------------------------------------

void Animator::enter(size_t layer, const std::string& state) const {
    // The new name is stored before takeCandidates() runs, because that filters the transitions by
    // l.state. Speed 1 and the state's own name as pose stand unless the layer lists the state;
    // the first listed match decides.
    LayerState& l = runtime_[layer];
    l.state = state;
    l.time = 0;
    l.speed = 1;
    std::string_view poseName = state;
    if (const AnimatorLayer* data = layerData(layer)) {
        for (const AnimatorState& s : data->states) {
            if (s.name != state) continue;
            if (!s.pose.empty()) poseName = s.pose;
            l.speed = s.speed;
            break;
        }
    }
    // Null for an unknown pose name. The state is still entered: its time runs and its transitions
    // are tested, but evaluate() skips its pose.
    l.pose = findPose(poseName);
    takeCandidates(layer);
}

void Animator::takeCandidates(size_t layer) const {
    LayerState& l = runtime_[layer];
    l.candidateCount = 0;
    l.overflow = false;
    const AnimatorLayer* data = layerData(layer);
    l.transitionCount = data ? data->transitions.size() : 0;
    if (!data) return;
    for (size_t i = 0; i < data->transitions.size(); ++i) {
        const AnimatorTransition& t = data->transitions[i];
        // A transition to the current state is dropped; taken, it would set the time back to 0 on
        // each pass while its condition held.
        if (t.to.empty() || t.to == l.state) continue;
        if (!t.from.empty() && t.from != l.state) continue;
        const int value = t.condition == AnimCondition::After ? -1 : valueIndex(t.parameter);
        // Tested before storing, so a seventh match sets overflow instead of writing past the six
        // places. The same happens when an index would not fit its 16-bit field. The candidates
        // taken so far are then ignored.
        if (l.candidateCount == kCandidates || i > UINT16_MAX || value > INT16_MAX) {
            l.overflow = true;
            return;
        }
        l.candidates[l.candidateCount++] = {static_cast<uint16_t>(i), static_cast<int16_t>(value)};
    }
}

void Animator::play(const std::string& state, int layer) {
    ensureRuntime();
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) {
        Log::error("Animator on " + object().path() + ": no layer " + std::to_string(layer) + " to play '" +
                   state + "' on");
        return;
    }
    // Returning here keeps the state's time, so a caller may ask for the same state every frame
    // without restarting its motion.
    if (runtime_[static_cast<size_t>(layer)].state == state) return;
    enter(static_cast<size_t>(layer), state);
}

const std::string& Animator::currentState(int layer) const {
    // Gives the returned reference something lasting to point at when the layer is out of range.
    static const std::string none;
    ensureRuntime();
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) return none;
    return runtime_[static_cast<size_t>(layer)].state;
}

float Animator::stateTime(int layer) const {
    ensureRuntime();
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) return 0;
    return runtime_[static_cast<size_t>(layer)].time;
}

void Animator::reset() {
    // Emptying runtime_ is what makes the next call rebuild; that call also clears values_, so
    // parameters added by setFloat() disappear.
    runtime_.clear();
    ensureRuntime();
}

bool Animator::holds(size_t layer, const AnimatorTransition& t, float value) const {
    // Equality holds for no condition: with both thresholds at 0.5, a value of exactly 0.5 changes
    // nothing in either direction. After ignores the value and reads state time, so threshold 1 at
    // speed 2 passes after half a second.
    switch (t.condition) {
        case AnimCondition::Greater:
            return value > t.threshold;
        case AnimCondition::Less:
            return value < t.threshold;
        case AnimCondition::After:
            return runtime_[layer].time > t.threshold;
    }
    return false;
}

void Animator::takeTransitions(size_t layer) {
    const AnimatorLayer* data = layerData(layer);
    if (!data) return;
    LayerState& l = runtime_[layer];
    // Transitions added to the data after the state was entered are taken in now.
    if (data->transitions.size() != l.transitionCount) takeCandidates(layer);
    // Both paths test in the order of the data, so the earlier of two holding transitions wins
    // whichever path is used.
    if (l.overflow) {
        for (const AnimatorTransition& t : data->transitions) {
            if (t.to.empty() || t.to == l.state) continue;
            if (!t.from.empty() && t.from != l.state) continue;
            if (!holds(layer, t, t.condition == AnimCondition::After ? 0 : getFloat(t.parameter))) continue;
            enter(layer, t.to);
            return;  // one transition per layer and pass
        }
        return;
    }
    for (uint8_t i = 0; i < l.candidateCount; ++i) {
        Candidate& c = l.candidates[i];
        const AnimatorTransition& t = data->transitions[c.transition];
        // The parameter may have been added by setFloat() since the state was entered. Once found,
        // its index is stored and the name is not compared again.
        if (c.value < 0 && t.condition != AnimCondition::After) {
            const int found = valueIndex(t.parameter);
            if (found <= INT16_MAX) c.value = static_cast<int16_t>(found);
        }
        // A parameter that does not exist counts as 0, as in getFloat(), so Less with threshold
        // 0.1 holds for it.
        const float value = c.value < 0 ? 0 : values_[static_cast<size_t>(c.value)].value;
        if (!holds(layer, t, value)) continue;
        // The loop must end here: enter() has just refilled the candidates it was walking through.
        enter(layer, t.to);
        return;
    }
}

// --- the pass -------------------------------------------------------------------------------------

void Animator::setIkGoal(AvatarLimb limb, Vec3 position, Quat rotation, float weight) {
    // Count is the array's size, not a limb, and would index past its end. A second goal for the
    // same limb replaces the first.
    if (limb >= AvatarLimb::Count) return;
    goals_[static_cast<size_t>(limb)] = {position, rotation, weight};
}

void Animator::evaluate(float deltaTime) {
    ensureRuntime();
    if (!rig_.bound()) rebindRig();

    pose_.clear();
    bool posed = false;
    for (size_t i = 0; i < runtime_.size(); ++i) {
        // Time moves before the transitions are tested, so After sees this frame's step. A state
        // entered in this pass is posed at time 0.
        runtime_[i].time += deltaTime * runtime_[i].speed;
        takeTransitions(i);
        const LayerState& l = runtime_[i];
        if (!l.pose) continue;
        const PoseInput in{l.time, values_[vIndex_].value};
        if (!posed) {
            // Over a clear pose, a layer's pose is what it poses: no copy needed.
            l.pose(in, pose_);
            posed = true;
            continue;
        }
        layerPose_.clear();
        l.pose(in, layerPose_);
        pose_.overlay(layerPose_);
    }
    rig_.apply(pose_);

    // By index: a handler may add components to this object. Nothing is freed before the frame ends.
    SceneObject& owner = object();
    for (size_t i = 0; i < owner.components().size(); ++i) {
        Component* c = owner.components()[i].get();
        if (c->isActiveAndEnabled() && !c->isDestroyed()) c->onAnimatorIk();
        // Asked after each handler, since any of them may disable or destroy this animator.
        // Clearing the goals keeps them from pulling limbs in a later pass, should it be enabled
        // again.
        if (isDestroyed() || !isActiveAndEnabled()) {
            goals_.fill(IkGoal{});
            return;
        }
    }
    // Runs after rig_.apply() and all the handlers, so the limbs are pulled from this frame's pose
    // and the last goal set for a limb counts.
    for (size_t limb = 0; limb < kLimbCount; ++limb)
        if (goals_[limb].weight > 0) rig_.reach(static_cast<AvatarLimb>(limb), goals_[limb], limbLength);
    goals_.fill(IkGoal{});
}

}  // namespace platform
