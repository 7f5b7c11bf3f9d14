#pragma once

// The callback lists of spending points and level locks, each under its own name.

#include "platform/reflect/CallbackList.h"

namespace game {

using SpendAction = platform::CallbackList;              // a spending point filled
using SpendRefresh = platform::CallbackList;             // a pour was accepted and counted
using LevelBeforeUnlockAction = platform::CallbackList;  // a level lock's opening show starts
using LevelUnlockAction = platform::CallbackList;        // a level lock finally opened

}  // namespace game
