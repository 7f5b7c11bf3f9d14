#pragma once

// The product kinds and the material table the game manager keeps per kind.

#include "platform/reflect/Enum.h"
#include "platform/render/Material.h"

#include <vector>

namespace platform {
template <class R>
class RecordBuilder;
}

namespace game {

enum class JuiceColor {
    None,
    Burger,
    WaterMellon,
    Avacado,
    Fries,
    Chocolate,
    Milk,
    StrawBerry,
    PineApple,
    Banana,
    Pumpkin,
    DevilFruit,
};
ORBIT_ENUM(JuiceColor, None, Burger, WaterMellon, Avacado, Fries, Chocolate, Milk, StrawBerry, PineApple,
           Banana, Pumpkin, DevilFruit)

struct JuiceType {
    static void declare(platform::RecordBuilder<JuiceType>& r);

    JuiceColor _JuiceColor = JuiceColor::None;
    platform::AssetPtr<platform::Material> Mat;       // the product's own colour
    platform::AssetPtr<platform::Material> FloorMat;  // what a tank of this kind shows
    platform::AssetPtr<platform::Material> CupWrap;   // cup wrapper
};

// The first row of `table` describing `which`, or null.
const JuiceType* FindJuice(const std::vector<JuiceType>& table, JuiceColor which);

}  // namespace game
