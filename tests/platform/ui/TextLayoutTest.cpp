/*
 * Checks how text is broken into lines, aligned in a rectangle and turned into coloured glyph
 * quads. Expected widths are measured with the same font and style as the layout, so the tests do
 * not rely on fixed glyph sizes. Line tests need no atlas; tests that look at quads pass a
 * GlyphAtlas, which rasterises glyphs on demand and keeps them until it runs out of room.
 */
#include "platform/ui/Font.h"
#include "platform/ui/GlyphAtlas.h"
#include "platform/ui/TextLayout.h"

#include <gmock/gmock.h>

using namespace platform;
using ::testing::ElementsAre;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        style.font = Font::get(FontStyle::Regular);
        // Without a font nothing below can be measured, so a missing one stops the test here.
        ASSERT_NE(style.font, nullptr) << "the DejaVu font must be installed";
        style.size = 20;
    }
    std::vector<std::string> lines(std::string_view text, float width) {
        std::vector<std::string> out;
        for (const TextLine& l : layoutText(text, style, Vec2{0}, Vec2{width, 100}).lines)
            out.push_back(l.text);
        return out;
    }
    float width(std::string_view text) { return measureText(text, style).x; }
    TextStyle style;
};

TEST_F(TextLayoutTest, WrapsAtSpacesSoNoLineIsWiderThanTheRectangle) {
    const std::string text = "sell forty cups at the counter today";
    // The wider of the two expected lines, so that both fit. The two assertions below confirm that
    // neither has room for its next word, without which the expected breaks would not follow.
    const float w = std::max(width("sell forty cups"), width("at the counter"));
    // Greedy breaking: the next word must not fit on either line.
    ASSERT_GT(width("sell forty cups at"), w);
    ASSERT_GT(width("at the counter today"), w);
    EXPECT_THAT(lines(text, w), ElementsAre("sell forty cups", "at the counter", "today"));
    for (const TextLine& l : layoutText(text, style, Vec2{0}, Vec2{w, 100}).lines)
        EXPECT_LE(l.width, w + 1e-3f) << l.text;
}

TEST_F(TextLayoutTest, CutsAWordWiderThanTheLineBetweenLetters) {
    const float w = width("abcd");
    const std::vector<std::string> got = lines("abcdefghij", w);
    // Ten letters in the width of four need three lines or more. Where the later cuts fall depends
    // on the letters' own widths, so only the first line is fixed and the joined text shows that
    // no letter is lost or repeated.
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[0], "abcd");
    std::string joined;
    for (const std::string& l : got)
        joined += l;
    EXPECT_EQ(joined, "abcdefghij");
}

TEST_F(TextLayoutTest, KeepsExplicitLineBreaksAndIgnoresWidthWithoutWrapping) {
    EXPECT_THAT(lines("one\ntwo", 1000), ElementsAre("one", "two"));
    // Two breaks in a row keep an empty line between them.
    EXPECT_THAT(lines("a\n\nb", 1000), ElementsAre("a", "", "b"));
    style.wrap = false;
    EXPECT_THAT(lines("a long line of words", 10), ElementsAre("a long line of words"));
}

TEST_F(TextLayoutTest, ColourTagsTakeNoRoomAndColourTheirGlyphs) {
    EXPECT_FLOAT_EQ(width("SELL <color=#00ff00ff>15</color> CUPS"), width("SELL 15 CUPS"));
    GlyphAtlas atlas(256);
    style.color = Color{1, 1, 1, 1};
    TextLayout laid = layoutText("a<color=#00ff00>b</color>", style, Vec2{0}, Vec2{500, 50}, &atlas);
    // One quad for each visible letter; the tag's own characters make none.
    ASSERT_EQ(laid.quads.size(), 2u);
    EXPECT_EQ(laid.quads[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(laid.quads[1].color, (Color{0, 1, 0, 1}));
}

TEST_F(TextLayoutTest, AlignsLinesInsideTheRectangle) {
    GlyphAtlas atlas(256);
    const Vec2 rectMin{100, 200}, rectSize{400, 300};
    auto bounds = [&](TextAnchor anchor) {
        style.alignment = anchor;
        TextLayout laid = layoutText("Hi", style, rectMin, rectSize, &atlas);
        // Starts inside out, so the first quad sets both corners.
        Vec2 lo{1e9f}, hi{-1e9f};
        for (const GlyphQuad& q : laid.quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        return std::pair{lo, hi};
    };
    auto [ul, ulHi] = bounds(TextAnchor::UpperLeft);
    EXPECT_NEAR(ul.x, rectMin.x, 3);
    // Y grows upward, so the upper edge is at 200 + 300 = 500. The tolerances on y scale with the
    // font size because a glyph does not fill the full height of its line.
    EXPECT_NEAR(ulHi.y, rectMin.y + rectSize.y, style.size * 0.4f);
    auto [mc, mcHi] = bounds(TextAnchor::MiddleCenter);
    EXPECT_NEAR((mc.x + mcHi.x) / 2, rectMin.x + rectSize.x / 2, 3);
    EXPECT_NEAR((mc.y + mcHi.y) / 2, rectMin.y + rectSize.y / 2, style.size * 0.3f);
    auto [lr, lrHi] = bounds(TextAnchor::LowerRight);
    EXPECT_NEAR(lrHi.x, rectMin.x + rectSize.x, 3);
    EXPECT_GE(lr.y, rectMin.y - 1);
    EXPECT_LT(lr.y, rectMin.y + style.size * 0.5f);
}

TEST_F(TextLayoutTest, GlyphsAreRasterisedOnceAndTheAtlasStartsOverWhenFull) {
    GlyphAtlas atlas(64);
    const uint32_t first = atlas.generation();
    const AtlasGlyph& a = atlas.glyph(*style.font, 'A', 20);
    EXPECT_FALSE(a.empty());
    // The same address means the glyph was found again and not rasterised a second time.
    EXPECT_EQ(&atlas.glyph(*style.font, 'A', 20), &a);
    EXPECT_TRUE(atlas.glyph(*style.font, ' ', 20).empty());
    // Twenty-five more letters at size 20 are too many for an atlas 64 pixels wide, which forces a
    // new generation.
    for (char32_t c = 'B'; c <= 'Z'; ++c)
        atlas.glyph(*style.font, c, 20);
    EXPECT_GT(atlas.generation(), first);
    // Coverage lands in alpha; colour stays white so the quad's colour shows.
    const AtlasGlyph& w = atlas.glyph(*style.font, 'W', 20);
    int covered = 0;
    for (int y = 0; y < atlas.texture().height(); ++y)
        for (int x = 0; x < atlas.texture().width(); ++x)
            covered += atlas.texture().pixel(x, y)[3] > 128;
    EXPECT_GT(covered, 20);
    EXPECT_LT(w.uvMin.x, w.uvMax.x);
}

}  // namespace
