/*
 * Remembers what the narrow phase reported for a query against one convex collider and returns it
 * when the identical question comes back. On a miss, ask leaves the pair pending, heard gathers
 * Bullet's report, and the next ask or finish stores it. Without a closing finish the answer for
 * the query's last pair is lost.
 */
#include "platform/physics/PairMemo.h"

#include "platform/physics/Collider.h"

#include <cstring>

namespace platform::detail {

namespace {

// The fourth float of a btVector3 is left out, since a stray value there would make equal keys
// differ.
void CopyVector(const btVector3& v, float* out) {
    out[0] = v.x();
    out[1] = v.y();
    out[2] = v.z();
}

}  // namespace

bool PairMemo::makeKey(Kind kind, float closest, const Collider* caster, const btVector3& from,
                       const btVector3& to, const btCollisionObject& other, Key& key) {
    const btCollisionShape* shape = other.getCollisionShape();
    if (!shape || !shape->isConvex()) return false;
    const Collider& collider = *static_cast<const Collider*>(other.getUserPointer());
    // Every byte is written, so that keys compare and hash as plain memory.
    std::memset(&key, 0, sizeof key);
    key.kind = kind;
    key.closest = closest;
    // Built shapes have serials from 1 up, so 0 can stand for no caster.
    key.castShape = caster ? caster->shapeSerial_ : 0;
    key.otherShape = collider.shapeSerial_;
    CopyVector(from, key.from);
    CopyVector(to, key.to);
    const btTransform& pose = other.getWorldTransform();
    for (int row = 0; row < 3; ++row)
        CopyVector(pose.getBasis()[row], key.pose + 3 * row);
    CopyVector(pose.getOrigin(), key.pose + 9);
    return true;
}

size_t PairMemo::slotOf(const Key& key) {
    static_assert(sizeof(Key) % sizeof(uint64_t) == 0);
    uint64_t words[sizeof(Key) / sizeof(uint64_t)];
    std::memcpy(words, &key, sizeof key);
    uint64_t h = 0x9e3779b97f4a7c15ull;
    for (uint64_t w : words) {
        h ^= w;
        h *= 0xff51afd7ed558ccdull;
        // The product carries differences only upward, while the modulo by 1024 keeps the low ten
        // bits; the shift brings the high half down to them.
        h ^= h >> 32;
    }
    return static_cast<size_t>(h % kSlots);
}

const PairMemo::Answer* PairMemo::find(const Key& key, size_t at) {
    if (!enabled_) return nullptr;
    const Slot& slot = slots_[at];
    if (!slot.used || std::memcmp(&slot.key, &key, sizeof key) != 0) return nullptr;
    ++answered;
    return &slot.answer;
}

void PairMemo::store(const Key& key, size_t at, const Answer& answer) {
    if (!enabled_) return;
    Slot& slot = slots_[at];
    // A newcomer replaces whatever key held the slot, so a clash costs a recomputation, not a
    // wrong answer.
    slot.key = key;
    slot.answer = answer;
    slot.used = true;
    ++computed;
}

void PairMemo::setEnabled(bool on) {
    enabled_ = on;
    clear();
}

void PairMemo::clear() {
    for (Slot& slot : slots_)
        slot.used = false;
}

// --- one query ------------------------------------------------------------------------------------

const PairMemo::Answer* PairProbe::ask(const btCollisionObject& other, float closest) {
    // Settles the previous pair first: one that Bullet tested without a hit is stored with
    // reported false.
    finish();
    if (!memo_.enabled() || !PairMemo::makeKey(kind_, closest, caster_, from_, to_, other, key_))
        return nullptr;
    slot_ = PairMemo::slotOf(key_);
    if (const PairMemo::Answer* known = memo_.find(key_, slot_)) return known;
    pending_ = true;
    spoilt_ = false;
    answer_ = PairMemo::Answer();
    return nullptr;
}

void PairProbe::heard(float fraction, const btVector3& normal, const btVector3& point,
                      bool normalInWorldSpace) {
    // Replayed answers arrive here too, through addSingleResult; with nothing pending they are not
    // stored again.
    if (!pending_) return;
    // A convex pair reports once, in world space; anything else is left to Bullet every time.
    if (answer_.reported || !normalInWorldSpace) spoilt_ = true;
    answer_.reported = true;
    answer_.fraction = fraction;
    answer_.normal = normal;
    answer_.point = point;
}

void PairProbe::finish() {
    if (!pending_) return;
    pending_ = false;
    if (!spoilt_) memo_.store(key_, slot_, answer_);
}

}  // namespace platform::detail
