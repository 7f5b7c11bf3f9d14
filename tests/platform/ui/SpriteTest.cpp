/*
 * Checks the painted built-in sprites by reading their texture bytes directly, so no renderer is
 * needed. Sprites come from Sprite::load or, as scene files reach them, through the "Sprite" entry
 * of the type registry; both paths must hand back the same shared object. Pixels are RGBA with
 * four bytes each, and the tests look mostly at the fourth, the coverage.
 */
#include "platform/reflect/TypeInfo.h"
#include "platform/ui/Sprite.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Takes fractions of the width and height. The min keeps a fraction of 1 on the last pixel: 1.0 *
// 128 gives 128, which becomes 127.
float AlphaAt(const Sprite& s, float fx, float fy) {
    const int x = std::min(s.width() - 1, int(fx * s.width()));
    const int y = std::min(s.height() - 1, int(fy * s.height()));
    return s.texture().pixels()[(size_t(y) * s.width() + x) * 4 + 3] / 255.0f;
}

TEST(BuiltInSprites, EveryNamedSpriteIsPaintedOnceAndShared) {
    for (const std::string& name : Sprite::builtInNames()) {
        AssetPtr<Sprite> s = Sprite::load(name);
        ASSERT_NE(s, nullptr) << name;
        EXPECT_EQ(Sprite::load(name), s) << name;
        EXPECT_EQ(s->name(), name);
        int covered = 0;
        for (int i = 0; i < s->width() * s->height(); ++i)
            covered += s->texture().pixels()[i * 4 + 3] > 50;  // the joystick's base is see-through
        EXPECT_GT(covered, s->width() * s->height() / 10) << name;
    }
    EXPECT_EQ(Sprite::load("Unicorn"), nullptr);
}

TEST(BuiltInSprites, ShapesAreWhiteForTintingAndHaveSmoothEdges) {
    AssetPtr<Sprite> circle = Sprite::load("Circle");
    EXPECT_FLOAT_EQ(AlphaAt(*circle, 0.5f, 0.5f), 1);
    EXPECT_FLOAT_EQ(AlphaAt(*circle, 0.01f, 0.01f), 0);
    // Byte offset of pixel (64, 64) in a sprite 128 pixels wide, so this holds only while the
    // circle keeps that size.
    const uint8_t* centre = circle->texture().pixels() + (64 * 128 + 64) * 4;
    EXPECT_EQ(centre[0] + centre[1] + centre[2], 3 * 255);
    // Along the rim the coverage is partial.
    int partial = 0;
    for (int i = 0; i < 128 * 128; ++i) {
        const int a = circle->texture().pixels()[i * 4 + 3];
        partial += a > 12 && a < 243;
    }
    EXPECT_GT(partial, 100);
    // A panel keeps a border for slicing, inside which it is solid.
    AssetPtr<Sprite> panel = Sprite::load("RoundedRect");
    EXPECT_GT(panel->border().x, 0);
    EXPECT_FLOAT_EQ(AlphaAt(*panel, 0.5f, 0.5f), 1);
    EXPECT_FLOAT_EQ(AlphaAt(*panel, 0.0f, 0.0f), 0);
    // The middle of an edge is solid while the corner at (0, 0) is empty, so only the corners are
    // rounded.
    EXPECT_FLOAT_EQ(AlphaAt(*panel, 0.5f, 0.02f), 1);
}

TEST(BuiltInSprites, SceneFilesNameSpritesAndHearWhichNamesExist) {
    AssetType* type = TypeRegistry::instance().findAssetType("Sprite");
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->load);
    std::string error;
    std::shared_ptr<Asset> coin = type->load("Coin", error);
    EXPECT_EQ(coin, Sprite::load("Coin"));
    EXPECT_TRUE(type->accepts(*coin));
    EXPECT_EQ(type->load("Coins", error), nullptr);
    EXPECT_NE(error.find("Coins"), std::string::npos);
    // The trailing space matters: the message also quotes "Coins", which would satisfy a search
    // for "Coin" alone.
    EXPECT_NE(error.find("Coin "), std::string::npos);  // the names it knows
}

}  // namespace
