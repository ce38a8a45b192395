/*
 * Turns a list of UI items into textured, coloured triangles and draws them in list order with one
 * shader. Draw looks up each item's texture, appends its quads to a shared vertex list, and
 * flushes that list when the next item needs another texture and once more at the end. Textures
 * are made on first use and cached until destruction: pictures by name, font atlases by pixel
 * size. Solid panels sample a white texel, which lets them join a batch of text. Init must succeed
 * before Draw does anything, and both need a current GL context, as does the destructor.
 */
#include "devices/desktop/UiRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>

#include "engine/core/Log.h"
#include "engine/render/Pictures.h"

namespace bt {

namespace {

// Positions arrive in pixels with y down and leave in clip space with y up: on a 1280 × 720
// screen, (320, 0) becomes (-0.5, 1).
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The texel is multiplied by the vertex colour, so a white texel yields the plain colour and a
// font texel the colour with its alpha scaled by coverage.
constexpr const char* kFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Leaves the new texture bound on the active unit, so whoever draws next has to bind its own
// again.
GLuint Upload(int width, int height, const void* pixels, bool coverageOnly) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  // Rows are tightly packed. With GL's default alignment of 4, a one-byte-per-pixel atlas 5 wide
  // would be read as 8 bytes a row.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (coverageOnly) {
    // Font coverage: white glyphs whose alpha is the coverage.
#ifdef __EMSCRIPTEN__
    // WebGL has no swizzle: the white is spelt out.
    const auto* coverage = static_cast<const uint8_t*>(pixels);
    // Filled with 255 first, so just the alpha bytes need writing.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    for (size_t i = 0; i < rgba.size() / 4; ++i) rgba[i * 4 + 3] = coverage[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    // Sampling the single red channel reads as (1, 1, 1, red), which matches the four-channel
    // upload of the other branch.
    GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
#endif
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  }
  // There are no mipmaps, and the default minifying filter expects them: without this the texture
  // would be incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (!ready_) return;
  glDeleteTextures(1, &white_.id);
  for (auto& [name, t] : pictures_) {
    // Names that could not be drawn share the white texture's id, already deleted above.
    if (t.id != white_.id) glDeleteTextures(1, &t.id);
  }
  for (auto& [size, t] : fontTextures_) glDeleteTextures(1, &t.id);
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

bool UiRenderer::Init(Log& log, std::string* error) {
  log_ = &log;
  if (!fonts_.Load(FontLibrary::kDefaultPath, error)) return false;
  program_ = BuildProgram(kVertex, kFragment, error);
  if (!program_) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &buffer_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glEnableVertexAttribArray(0);
  // The attribute pointers record the buffer bound at this moment in the vertex array, so the
  // buffer must be bound first. Flush later refills that same buffer.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, r)));
  glBindVertexArray(0);
  const uint8_t white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                             255, 255, 255, 255, 255, 255, 255, 255};
  // All four texels are white, so any coordinate samples solid white.
  white_.id = Upload(2, 2, white, false);
  white_.hasWhiteTexel = true;
  white_.whiteU = white_.whiteV = 0.5f;
  ready_ = true;
  return true;
}

// The task touches no GL and no member, so it can run before Init. The future comes from
// std::async, so destroying the renderer waits for the task to end.
void UiRenderer::DrawPicturesAhead() {
  ahead_ = std::async(std::launch::async, [] {
    std::vector<std::pair<std::string, Picture>> all;
    for (const std::string& name : PictureNames()) {
      Picture picture;
      if (DrawPicture(name, picture)) all.emplace_back(name, std::move(picture));
    }
    return all;
  });
}

const UiRenderer::Texture& UiRenderer::PictureTexture(const std::string& name) {
  auto it = pictures_.find(name);
  if (it != pictures_.end()) return it->second;
  // A zero wait merely polls, so a frame is not held up by the thread. get() empties the future,
  // which makes valid() false and the collection happen once.
  if (ahead_.valid() && ahead_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
    for (auto& [drawn, picture] : ahead_.get()) drawnAhead_[drawn] = std::move(picture);
  }
  Texture t;
  Picture pic;
  auto ahead = drawnAhead_.find(name);
  bool drawn = false;
  if (ahead != drawnAhead_.end()) {
    pic = std::move(ahead->second);
    drawnAhead_.erase(ahead);
    drawn = true;
  } else {
    drawn = DrawPicture(name, pic);
  }
  if (drawn) {
    t.id = Upload(pic.width, pic.height, pic.rgba.data(), false);
  } else {
    if (warned_.insert(name).second) {
      log_->Warning("no picture named \"" + name + "\": drawn as a plain panel");
    }
    // The copy keeps the white texel's details, and caching it under the name saves trying to draw
    // it again every frame.
    t = white_;
  }
  // References into an unordered_map survive a rehash, which `current_` relies on while later
  // items add textures.
  return pictures_.emplace(name, t).first->second;
}

const UiRenderer::Texture& UiRenderer::FontTexture(const BakedFont& font) {
  auto it = fontTextures_.find(font.PixelSize());
  if (it != fontTextures_.end()) return it->second;
  Texture t;
  t.id = Upload(font.AtlasWidth(), font.AtlasHeight(), font.Atlas().data(), true);
  t.hasWhiteTexel = true;
  // The atlas holds a solid texel of its own, which plain panels use to stay in the text's batch.
  font.WhiteTexel(&t.whiteU, &t.whiteV);
  return fontTextures_.emplace(font.PixelSize(), t).first->second;
}

void UiRenderer::Quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                      float v1, const Color& c) {
  Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a};
  Vertex b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
  Vertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a};
  Vertex e{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
  // Two triangles sharing the diagonal from top left to bottom right, six vertices a quad. Nothing
  // is drawn until Flush.
  vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void UiRenderer::Flush(GlStats& stats) {
  if (vertices_.empty()) return;
  // Bound here rather than when the batch began, since an upload in between may have left another
  // texture bound.
  glBindTexture(GL_TEXTURE_2D, batchTexture_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
               vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats.drawCalls;
  stats.triangles += static_cast<long>(vertices_.size() / 3);
  // Keeps the vector's capacity, so later batches can reuse the memory.
  vertices_.clear();
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, int width, int height, GlStats& stats) {
  if (!ready_ || items.empty()) return;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  glViewport(0, 0, width_, height_);
  // Overlap is settled by list order alone: later items cover earlier ones.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 × 0.5 =
  // 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(program_);
  glUniform2f(glGetUniformLocation(program_, "uScreen"), static_cast<float>(width_),
              static_cast<float>(height_));
  glUniform1i(glGetUniformLocation(program_, "uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);

  // Forgets the last frame's texture, as other code may have bound its own since then.
  current_ = nullptr;
  batchTexture_ = 0;
  // Switches the batch's texture, drawing what was gathered under the old one.
  auto bind = [&](const Texture& t) {
    if (batchTexture_ != t.id) {
      Flush(stats);
      batchTexture_ = t.id;
    }
    current_ = &t;
  };

  for (const UiDrawItem& item : items) {
    const Rect& r = item.rect;
    if (item.color.a <= 0 || r.width <= 0 || r.height <= 0) continue;
    switch (item.kind) {
      case UiDrawItem::Kind::Panel:
      case UiDrawItem::Kind::Picture:
        if (!item.texture.empty()) {
          const Texture& t = PictureTexture(item.texture);
          bind(t);
          // A missing picture samples the middle of the white texture and so shows as a rectangle
          // in the item's colour.
          if (t.id == white_.id) {
            Quad(r.x, r.y, r.x + r.width, r.y + r.height, 0.5f, 0.5f, 0.5f, 0.5f, item.color);
          } else {
            Quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, item.color);
          }
        } else {
          // A plain panel: any texture with a solid texel keeps the batch going.
          if (!current_ || !current_->hasWhiteTexel) bind(white_);
          Quad(r.x, r.y, r.x + r.width, r.y + r.height, current_->whiteU, current_->whiteV,
               current_->whiteU, current_->whiteV, item.color);
        }
        break;
      case UiDrawItem::Kind::Text: {
        if (item.text.empty() || item.fontSizePx <= 0) break;
        const BakedFont& font = fonts_.At(item.fontSizePx);
        // Must come before the quads are added: it flushes those gathered for the previous
        // texture, and later ones belong to this atlas.
        bind(FontTexture(font));
        glyphs_.clear();
        LayoutText(font, item.text, r, item.alignment, glyphs_);
        // The offset is the font size over 14, rounded, and at least one pixel: 28 px text gets 2,
        // 20 px text gets 1.
        if (item.shadow) {
          // A dark drop shadow keeps white text readable over the bright sky.
          float d = std::max(1.0f, std::round(item.fontSizePx / 14.0f));
          Color shade{0, 0, 0, item.color.a * 0.7f};
          for (const GlyphQuad& g : glyphs_) {
            Quad(g.x0 + d, g.y0 + d, g.x1 + d, g.y1 + d, g.u0, g.v0, g.u1, g.v1, shade);
          }
        }
        // Added after all the shadows, so no glyph is darkened by its neighbour's shadow.
        for (const GlyphQuad& g : glyphs_) {
          Quad(g.x0, g.y0, g.x1, g.y1, g.u0, g.v0, g.u1, g.v1, item.color);
        }
        break;
      }
    }
  }
  // Binding flushes only on a change of texture, so the last batch is still waiting here.
  Flush(stats);
  // Blending is switched off again, but the depth test and face culling stay disabled for whatever
  // draws next.
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

}  // namespace bt
