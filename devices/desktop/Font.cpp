/*
 * Turns a TrueType file into glyph atlases, and text into screen rectangles that sample them.
 * FontLibrary keeps the file's bytes; At bakes them the first time a size is needed and returns
 * the kept bake afterwards. LayoutText decodes the text, splits it into lines using the font's
 * advances, then lets Quad place each glyph while the pen moves right. Load must succeed before At
 * is called, since At bakes from the stored bytes. Sizes past the largest bake share one BakedFont
 * whose scale is set by each At call, so use the reference before asking for another such size.
 */
#include "devices/desktop/Font.h"

#include <stb/stb_rect_pack.h>
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace bt {

namespace {

// Past this size glyphs are scaled from one bake: big titles stay sharp enough
// and the atlas stays small.
constexpr int kLargestBake = 96;
constexpr int kSmallestBake = 6;

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  size_t i = 0;
  while (i < text.size()) {
    auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits give the number of continuation bytes; a stray continuation byte
    // matches no pattern and gives -1.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The added 1 lets a plain ASCII byte through at the very end; a longer sequence must have its
    // last byte inside the text.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
      out.push_back('?');
      ++i;
      continue;
    }
    // The mask drops the length bits. For C3 A9 it leaves 3, and (3 << 6) | 0x29 gives 0xE9, "é".
    uint32_t cp = extra == 0 ? c : (c & (0x3f >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto cc = static_cast<unsigned char>(text[i + k]);
      if ((cc >> 6) != 2) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (cc & 0x3f);
    }
    out.push_back(ok ? cp : '?');
    // After a broken sequence only the lead byte is skipped, so a valid character right behind it
    // is still read.
    i += ok ? static_cast<size_t>(extra) + 1 : 1;
  }
  return out;
}

void BakedFont::WhiteTexel(float* u, float* v) const {
  // The packer leaves the first texels free; the bake fills a 2×2 block there.
  *u = 1.0f / static_cast<float>(atlasWidth_);
  *v = 1.0f / static_cast<float>(atlasHeight_);
}

const BakedFont::Glyph* BakedFont::Find(uint32_t cp) const {
  // Glyphs are stored in codepoint order from kFirst, so the index is a subtraction; anything
  // outside the baked range is drawn and measured as '?'.
  if (cp < FontLibrary::kFirst || cp >= FontLibrary::kFirst + glyphs_.size()) {
    cp = '?';
  }
  return &glyphs_[cp - FontLibrary::kFirst];
}

float BakedFont::Advance(uint32_t cp) const {
  return Find(cp)->xadvance * scale_;
}

bool BakedFont::Quad(uint32_t cp, float* x, float y, GlyphQuad* out) const {
  const Glyph* g = Find(cp);
  float w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
  out->x0 = *x + g->xoff * scale_;
  out->y0 = y + g->yoff * scale_;
  out->x1 = *x + g->xoff2 * scale_;
  out->y1 = y + g->yoff2 * scale_;
  out->u0 = g->x0 / w;
  out->v0 = g->y0 / h;
  out->u1 = g->x1 / w;
  out->v1 = g->y1 / h;
  *x += g->xadvance * scale_;
  // A glyph with an empty atlas box, such as a space, has nothing to draw, but the pen has already
  // moved.
  return g->x1 > g->x0;
}

bool FontLibrary::Load(const std::string& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  stbtt_fontinfo info;
  if (bytes.empty() ||
      !stbtt_InitFont(&info, bytes.data(), stbtt_GetFontOffsetForIndex(bytes.data(), 0))) {
    if (error) *error = "cannot read the font " + path;
    return false;
  }
  // The font is replaced only after the new bytes parse, so a failed load leaves the old one
  // usable. Clearing the bakes ends every reference that At returned before.
  file_ = std::move(bytes);
  baked_.clear();
  return true;
}

const BakedFont& FontLibrary::At(float pixelSize) {
  // A request for 192 bakes at 96 and gets scale 2; one for 20 bakes at 20 with scale 1.
  int size = std::clamp(static_cast<int>(std::lround(pixelSize)), kSmallestBake, 400);
  int bakeSize = std::min(size, kLargestBake);
  auto it = baked_.find(bakeSize);
  BakedFont* font = nullptr;
  if (it == baked_.end()) {
    auto baked = std::make_unique<BakedFont>();
    baked->pixelSize_ = bakeSize;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, file_.data(), stbtt_GetFontOffsetForIndex(file_.data(), 0));
    float s = stbtt_ScaleForPixelHeight(&info, static_cast<float>(bakeSize));
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    baked->ascent_ = static_cast<float>(ascent) * s;
    baked->lineHeight_ = static_cast<float>(ascent - descent + gap) * s;

    std::vector<stbtt_packedchar> chars(kCount);
    // Doubles the square atlas from 256 until every glyph fits, starting each try from a cleared
    // buffer. At 4096 it stops and keeps what was packed.
    for (int side = 256;; side *= 2) {
      baked->atlasWidth_ = baked->atlasHeight_ = side;
      baked->atlas_.assign(static_cast<size_t>(side) * side, 0);
      stbtt_pack_context pack;
      stbtt_PackBegin(&pack, baked->atlas_.data(), side, side, 0, 1, nullptr);
      stbtt_PackSetOversampling(&pack, 1, 1);
      // Keep the corner free for the solid texel.
      stbrp_rect corner{0, 4, 4, 0, 0, 0};
      stbrp_pack_rects(static_cast<stbrp_context*>(pack.pack_info), &corner, 1);
      int ok =
          stbtt_PackFontRange(&pack, file_.data(), 0, static_cast<float>(bakeSize),
                              static_cast<int>(kFirst), static_cast<int>(kCount), chars.data());
      stbtt_PackEnd(&pack);
      if (ok || side >= 4096) break;
    }
    // Written after the last try, because each try clears the atlas. WhiteTexel points at the
    // corner shared by the first four texels, so linear filtering there blends only full ones.
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x)
        baked->atlas_[static_cast<size_t>(y) * baked->atlasWidth_ + x] = 255;
    }
    for (const stbtt_packedchar& c : chars) {
      baked->glyphs_.push_back(
          {c.x0, c.y0, c.x1, c.y1, c.xoff, c.yoff, c.xoff2, c.yoff2, c.xadvance});
    }
    font = baked.get();
    baked_.emplace(bakeSize, std::move(baked));
  } else {
    font = it->second.get();
  }
  font->scale_ = static_cast<float>(size) / static_cast<float>(bakeSize);
  return *font;
}

namespace {

struct Line {
  std::vector<uint32_t> glyphs;
  float width = 0;
};

// Breaks at "\n" and wraps words that would pass `maxWidth` (a single word longer
// than the width stays on its own line).
std::vector<Line> BreakLines(const BakedFont& font, const std::string& text, float maxWidth) {
  // Starting with one line means an empty text still counts as one line high.
  std::vector<Line> lines(1);
  std::vector<uint32_t> cps = DecodeUtf8(text);
  size_t i = 0;
  while (i < cps.size()) {
    if (cps[i] == '\n') {
      lines.emplace_back();
      ++i;
      continue;
    }
    // The next word with the spaces before it.
    size_t j = i;
    float w = 0;
    while (j < cps.size() && cps[j] == ' ') w += font.Advance(cps[j++]);
    size_t wordStart = j;
    while (j < cps.size() && cps[j] != ' ' && cps[j] != '\n') w += font.Advance(cps[j++]);
    Line& line = lines.back();
    // A width of zero or less turns wrapping off, and half a pixel of slack absorbs rounding in
    // the summed advances. The first word of a line is accepted whatever its width.
    bool fits = maxWidth <= 0 || line.width + w <= maxWidth + 0.5f || line.glyphs.empty();
    // Wrapping drops the spaces before the word: at width 80 of 100, a 4-wide space and a 20-wide
    // word make 104, so a new line starts at width 20. Trailing spaces alone never wrap.
    if (!fits && wordStart < j) {
      Line next;
      for (size_t k = wordStart; k < j; ++k) {
        next.glyphs.push_back(cps[k]);
        next.width += font.Advance(cps[k]);
      }
      lines.push_back(std::move(next));
    } else {
      for (size_t k = i; k < j; ++k) line.glyphs.push_back(cps[k]);
      line.width += w;
    }
    i = j;
  }
  return lines;
}

}  // namespace

void LayoutText(const BakedFont& font, const std::string& text, const Rect& rect,
                TextAlignment alignment, std::vector<GlyphQuad>& out) {
  std::vector<Line> lines = BreakLines(font, text, rect.width);
  float lineHeight = font.LineHeight();
  float blockHeight = lineHeight * static_cast<float>(lines.size());
  float top = rect.y;
  // A block taller than the rectangle gets a top above it and spills out evenly on both sides;
  // nothing is clipped here.
  if (alignment.vertical == VAlign::Middle) top = rect.y + (rect.height - blockHeight) * 0.5f;
  if (alignment.vertical == VAlign::Bottom) top = rect.y + rect.height - blockHeight;
  for (size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    float x = rect.x;
    if (alignment.horizontal == HAlign::Center) x = rect.x + (rect.width - line.width) * 0.5f;
    if (alignment.horizontal == HAlign::Right) x = rect.x + rect.width - line.width;
    // Only the line's start and baseline are rounded to whole pixels; the advances in between stay
    // fractional, so the drawn width matches the measured one.
    x = std::round(x);
    float baseline = std::round(top + lineHeight * static_cast<float>(i) + font.Ascent());
    for (uint32_t cp : line.glyphs) {
      GlyphQuad q;
      if (font.Quad(cp, &x, baseline, &q)) out.push_back(q);
    }
  }
}

}  // namespace bt
