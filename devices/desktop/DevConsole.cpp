/*
 * Keeps one line being edited and a short history of output rows. Submit echoes the line, runs it
 * through the function given at construction and passes both texts to Add, which splits them into
 * rows and drops the oldest past the limit. Overlay reads this state to build draw items and
 * returns none while closed.
 */
#include "devices/desktop/DevConsole.h"

#include <algorithm>
#include <sstream>

namespace bt {

void DevConsole::Type(const std::string& text) {
  for (char c : text) {
    // The opening key's own character, and control characters, are not part of a line.
    if (c == '`' || static_cast<unsigned char>(c) < 0x20) continue;
    line_ += c;
  }
}

void DevConsole::Backspace() {
  // Drop one UTF-8 character: continuation bytes go with their lead byte.
  while (!line_.empty()) {
    unsigned char last = static_cast<unsigned char>(line_.back());
    line_.pop_back();
    if ((last & 0xC0) != 0x80) break;
  }
}

void DevConsole::Submit() {
  std::string line;
  // Swapping clears the edit line before the command runs, so whatever the command does finds an
  // empty line.
  line.swap(line_);
  if (line.empty()) return;
  Add("> " + line);
  Add(run_(line));
}

void DevConsole::Add(const std::string& text) {
  std::stringstream in(text);
  std::string row;
  while (std::getline(in, row)) output_.push_back(row);
  while (output_.size() > kMaxOutputLines) output_.pop_front();
}

std::vector<UiDrawItem> DevConsole::Overlay(int width, int height) const {
  std::vector<UiDrawItem> items;
  if (!open_) return items;
  float row = std::max(16.0f, static_cast<float>(height) / 36.0f);
  float w = static_cast<float>(width);
  // Two extra rows hold the top margin and the prompt. At height 720 a row is 20 px, the panel 280
  // px, and the prompt starts at 255, below the last output row's end at 250.
  float panelHeight = row * static_cast<float>(kMaxOutputLines + 2);

  UiDrawItem panel;
  panel.kind = UiDrawItem::Kind::Panel;
  panel.rect = {0, 0, w, panelHeight};
  panel.color = {0.02f, 0.03f, 0.05f, 0.8f};
  items.push_back(panel);

  auto text = [&](const std::string& s, float y, Color color) {
    UiDrawItem t;
    t.kind = UiDrawItem::Kind::Text;
    t.rect = {row * 0.5f, y, w - row, row};
    t.color = color;
    t.text = s;
    t.fontSizePx = row * 0.8f;
    t.alignment = {HAlign::Left, VAlign::Middle};
    items.push_back(t);
  };
  float y = row * 0.5f;
  for (const std::string& s : output_) {
    // Comparing with 0 accepts these words at the start of a row alone.
    bool failed = s.rfind("FAILED", 0) == 0 || s.rfind("script error", 0) == 0;
    text(s, y, failed ? Color{1, 0.45f, 0.4f, 1} : Color{0.85f, 0.9f, 0.95f, 1});
    y += row;
  }
  text("] " + line_ + "_", panelHeight - row * 1.25f, Color{1, 0.9f, 0.4f, 1});
  return items;
}

}  // namespace bt
