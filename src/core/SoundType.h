#pragma once

#include "platform/reflect/Enum.h"

namespace game {

// The interface sounds the sound player knows.
enum class SoundType { Error, Notification, Success, Click, Select, Buy, NpcTalk };
ORBIT_ENUM(SoundType, Error, Notification, Success, Click, Select, Buy, NpcTalk)

}  // namespace game
