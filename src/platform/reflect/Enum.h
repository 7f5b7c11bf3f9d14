#pragma once

// Naming an enum's values for scene files, without the rest of the declaration machinery, so that a
// component header with an enum needs only this and Component.h.

#include "platform/reflect/TypeInfo.h"

namespace platform::detail {
EnumInfo MakeEnumInfo(const char* name, const char* valueList);
}

// Names an enum's values for scene files, right after the enum, in the enum's namespace:
//   enum class Step { Empty, Fill, Straw };  ORBIT_ENUM(Step, Empty, Fill, Straw)
// Values count from 0 unless written "Name = 7".
#define ORBIT_ENUM(E, ...)                                                                           \
    inline const ::platform::EnumInfo& OrbitEnumInfo(E*) {                                           \
        static const ::platform::EnumInfo info = ::platform::detail::MakeEnumInfo(#E, #__VA_ARGS__); \
        return info;                                                                                 \
    }
// The same for an enum declared inside a class, written inside that class.
#define ORBIT_NESTED_ENUM(E, ...)                                                                    \
    friend const ::platform::EnumInfo& OrbitEnumInfo(E*) {                                           \
        static const ::platform::EnumInfo info = ::platform::detail::MakeEnumInfo(#E, #__VA_ARGS__); \
        return info;                                                                                 \
    }
