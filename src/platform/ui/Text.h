#pragma once

// A text drawn in its rectangle with the DejaVu faces: size, alignment, colour, wrapping at the
// rectangle's width, and colour tags (<color=#RRGGBB>…</color>, #RRGGBBAA too). Best fit shrinks the
// size until the text fits. Texts let presses through unless raycastTarget is set.

#include "platform/reflect/TypeBuilder.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <string>

namespace platform {

class Text : public Graphic {
    ORBIT_COMPONENT(Text, Graphic)
public:
    static void declare(TypeBuilder<Text>& t);
    Text();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    FontStyle font() const { return font_; }
    void setFont(FontStyle f) { font_ = f; }
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAnchor alignment() const { return alignment_; }
    void setAlignment(TextAnchor a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on) { wrap_ = on; }
    bool richText() const { return richText_; }
    void setRichText(bool on) { richText_ = on; }
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }
    bool bestFit() const { return bestFit_; }
    void setBestFit(bool on) { bestFit_ = on; }
    float minFontSize() const { return minFontSize_; }
    void setMinFontSize(float size) { minFontSize_ = size; }
    // A rim around the letters, for text over the busy 3D scene; width 0 draws none.
    Color outlineColor() const { return outlineColor_; }
    void setOutlineColor(Color c) { outlineColor_ = c; }
    float outlineWidth() const { return outlineWidth_; }
    void setOutlineWidth(float w) { outlineWidth_ = w; }

    // The size the text needs: on one line per paragraph, or wrapped at `width` when above zero.
    Vec2 preferredSize(float width = 0) const;
    // The size it is drawn at: the font size, or smaller with best fit.
    float shownFontSize() const;
    // The lines as last laid out for drawing.
    const TextLayout& layout();

    void build(UiMesh& out) override;

private:
    TextStyle style(float size) const;
    void relayout();

    std::string text_;
    FontStyle font_ = FontStyle::Regular;
    float fontSize_ = 40;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    bool wrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 1;
    bool bestFit_ = false;
    float minFontSize_ = 10;
    Color outlineColor_{0, 0, 0, 0.6f};
    float outlineWidth_ = 0;

    // What the cached layout was made from.
    struct Key {
        FontStyle font;
        float size, lineSpacing;
        TextAnchor alignment;
        bool wrap, richText, bestFit;
        float minSize;
        Color color;
        Vec2 rectMin, rectSize;
        int raster;
        uint32_t atlasGeneration;
        bool operator==(const Key&) const = default;
    };
    Key key_{};
    std::string keyText_;
    bool laidOut_ = false;
    TextLayout layout_;
    float shownSize_ = 40;
};

}  // namespace platform
