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
    t.op("Play", &Animator::Play);
    t.op("Reset", &Animator::reset);
}

// --- lifecycle ------------------------------------------------------------------------------------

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
    AnimationSystem::remove(*this);
}

void Animator::rebindRig() {
    rig_.bind(object());
}

// The runtime is built from the declared data the first time it is needed, so that code building an
// animator may fill in its fields after adding it.
void Animator::ensureRuntime() const {
    if (!runtime_.empty()) return;
    values_.clear();
    for (const AnimatorParameter& p : parameters)
        if (!findValue(p.name)) values_.push_back({p.name, p.value});
    if (!findValue("V")) values_.push_back({"V", 0});
    const size_t count = std::max<size_t>(1, layers.size());
    runtime_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const AnimatorLayer* data = layerData(i);
        enter(i, data ? data->defaultState : std::string("Idle"));
    }
}

const AnimatorLayer* Animator::layerData(size_t layer) const {
    return layer < layers.size() ? &layers[layer] : nullptr;
}

// --- parameters -----------------------------------------------------------------------------------

Animator::Value* Animator::findValue(std::string_view name) const {
    for (Value& v : values_)
        if (v.name == name) return &v;
    return nullptr;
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
    l.pose = findPose(poseName);
}

void Animator::play(const std::string& state, int layer) {
    ensureRuntime();
    if (layer < 0 || static_cast<size_t>(layer) >= runtime_.size()) {
        Log::error("Animator on " + object().path() + ": no layer " + std::to_string(layer) + " to play '" +
                   state + "' on");
        return;
    }
    if (runtime_[static_cast<size_t>(layer)].state == state) return;
    enter(static_cast<size_t>(layer), state);
}

const std::string& Animator::currentState(int layer) const {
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
    runtime_.clear();
    ensureRuntime();
}

void Animator::takeTransitions(size_t layer) {
    const AnimatorLayer* data = layerData(layer);
    if (!data) return;
    const std::string& current = runtime_[layer].state;
    for (const AnimatorTransition& t : data->transitions) {
        if (t.to.empty() || t.to == current) continue;
        if (!t.from.empty() && t.from != current) continue;
        bool holds = false;
        switch (t.condition) {
            case AnimCondition::Greater:
                holds = getFloat(t.parameter) > t.threshold;
                break;
            case AnimCondition::Less:
                holds = getFloat(t.parameter) < t.threshold;
                break;
            case AnimCondition::After:
                holds = runtime_[layer].time > t.threshold;
                break;
        }
        if (!holds) continue;
        enter(layer, t.to);
        return;  // one transition per layer and pass
    }
}

// --- the pass -------------------------------------------------------------------------------------

void Animator::setIkGoal(AvatarLimb limb, Vec3 position, Quat rotation, float weight) {
    if (limb >= AvatarLimb::Count) return;
    goals_[static_cast<size_t>(limb)] = {position, rotation, weight};
}

void Animator::evaluate(float deltaTime) {
    ensureRuntime();
    if (!rig_.bound()) rebindRig();

    pose_.clear();
    for (size_t i = 0; i < runtime_.size(); ++i) {
        runtime_[i].time += deltaTime * runtime_[i].speed;
        takeTransitions(i);
        const LayerState& l = runtime_[i];
        if (!l.pose) continue;
        layerPose_.clear();
        l.pose(PoseInput{l.time, getFloat("V")}, layerPose_);
        pose_.overlay(layerPose_);
    }
    rig_.apply(pose_);

    // By index: a handler may add components to this object. Nothing is freed before the frame ends.
    SceneObject& owner = object();
    for (size_t i = 0; i < owner.components().size(); ++i) {
        Component* c = owner.components()[i].get();
        if (c->isActiveAndEnabled() && !c->isDestroyed()) c->onAnimatorIk();
        if (isDestroyed() || !isActiveAndEnabled()) {
            goals_.fill(IkGoal{});
            return;
        }
    }
    for (size_t limb = 0; limb < kLimbCount; ++limb)
        if (goals_[limb].weight > 0) rig_.reach(static_cast<AvatarLimb>(limb), goals_[limb], limbLength);
    goals_.fill(IkGoal{});
}

}  // namespace platform
