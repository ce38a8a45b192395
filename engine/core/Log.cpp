#include "engine/core/Log.h"

#include <cstdio>

namespace bt {

void Log::Write(LogLevel level, std::string_view text) {
  lines_.emplace_back(text);
  if (sink_) {
    sink_(level, text);
    return;
  }
  if (quiet_) return;
  const char* prefix = level == LogLevel::Error     ? "error: "
                       : level == LogLevel::Warning ? "warning: "
                                                    : "";
  std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
}

int Log::Count(std::string_view text) const {
  int n = 0;
  for (const std::string& line : lines_) {
    if (line.find(text) != std::string::npos) ++n;
  }
  return n;
}

}  // namespace bt
