#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/Rect.h"

namespace bt {

// A glyph placed on screen: its pixel rectangle and its place in the atlas (0..1).
struct GlyphQuad {
  float x0, y0, x1, y1;
  float u0, v0, u1, v1;
};

// One font at one pixel size, baked into an 8-bit coverage atlas.
class BakedFont {
 public:
  int PixelSize() const { return pixelSize_; }
  // Drawn size over baked size (sizes past the largest bake are scaled up).
  float Scale() const { return scale_; }
  int AtlasWidth() const { return atlasWidth_; }
  int AtlasHeight() const { return atlasHeight_; }
  const std::vector<uint8_t>& Atlas() const { return atlas_; }
  // Top-left texel that is fully covered, for solid panels drawn from the atlas.
  void WhiteTexel(float* u, float* v) const;

  float LineHeight() const { return lineHeight_ * scale_; }
  float Ascent() const { return ascent_ * scale_; }
  float Advance(uint32_t codepoint) const;
  // Places the glyph with its baseline at `y`, pen at `*x`; advances `*x`.
  bool Quad(uint32_t codepoint, float* x, float y, GlyphQuad* out) const;

 private:
  friend class FontLibrary;
  struct Glyph {
    uint16_t x0, y0, x1, y1;
    float xoff, yoff, xoff2, yoff2, xadvance;
  };
  const Glyph* Find(uint32_t codepoint) const;

  int pixelSize_ = 0;
  float scale_ = 1;
  int atlasWidth_ = 0, atlasHeight_ = 0;
  std::vector<uint8_t> atlas_;
  std::vector<Glyph> glyphs_;  // codepoints kFirst .. kFirst + count - 1
  float ascent_ = 0, lineHeight_ = 0;
};

// The game's font (DejaVu Sans) baked at the sizes asked for.
class FontLibrary {
 public:
  static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr uint32_t kFirst = 32;
  static constexpr uint32_t kCount = 224;  // printable ASCII and Latin-1

  // False (with a message) when the file cannot be read or is not a font.
  bool Load(const std::string& path, std::string* error);
  bool Loaded() const { return !file_.empty(); }
  // The font baked for a pixel size (rounded; big sizes share one bake).
  const BakedFont& At(float pixelSize);

 private:
  std::vector<unsigned char> file_;
  std::map<int, std::unique_ptr<BakedFont>> baked_;
};

// Lays a text out in a rectangle: "\n" breaks lines, words wrap at the
// rectangle's width, lines align left/centre/right and the block top/middle/
// bottom. Appends the glyphs to `out`.
void LayoutText(const BakedFont& font, const std::string& text, const Rect& rect,
                TextAlignment alignment, std::vector<GlyphQuad>& out);

// The codepoints of a UTF-8 text (a broken sequence reads as '?').
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace bt
