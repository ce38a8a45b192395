#pragma once

#include <charconv>
#include <string_view>

namespace bt {

// A whole number written alone: "12", "-3"; nothing before or after it, and it
// fits `Int`. False (with `out` unspecified) otherwise.
template <class Int>
bool ParseInt(std::string_view text, Int& out) {
  const char* end = text.data() + text.size();
  auto [at, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && at == end && !text.empty();
}

}  // namespace bt
