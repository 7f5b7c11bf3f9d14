#pragma once

// One object bought at one spending point: it saves the pour as it grows, shows the locked or the
// bought version, and marks itself bought for good when the point fills.

#include "platform/reflect/TypeBuilder.h"
#include "platform/scene/Component.h"

#include <string>

namespace game {

class SpendMoney;

enum class UnlockType { None, Helper, DriveThrough };
ORBIT_ENUM(UnlockType, None, Helper, DriveThrough)

class Unlock : public platform::Component {
    ORBIT_COMPONENT(Unlock, platform::Component)
public:
    static void declare(platform::TypeBuilder<Unlock>& t);

    void Refresh();
    void _Unlock();
    bool IsUnlocked() const;
    void ResetLock();

    void onStart() override;

    platform::ObjectRef LevelLockObj;  // carries the LevelLock that gates this unlock
    platform::ObjectRef LockedObj;     // shown while not bought
    platform::ObjectRef UnlockObj;     // shown once bought
    platform::Ref<SpendMoney> _spendMoney;
    std::string PrefName;  // a base name in the scene data; the full unlock key from the start on
    UnlockType Type = UnlockType::None;

private:
    void ComposeKey();
    bool composed_ = false;
};

}  // namespace game
