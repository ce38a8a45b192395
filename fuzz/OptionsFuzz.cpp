// Fuzzes the command line: the input is split at NUL bytes into arguments and parsed
// as the program parses its own.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\0') {
      args.emplace_back();
    } else {
      args.back() += static_cast<char>(data[i]);
    }
  }
  bt::OptionsResult r = bt::ParseOptions(args);
  // A refused line always says why; an accepted one stays within the bounds.
  if (!r.ok && r.error.empty()) __builtin_trap();
  if (r.ok && (r.options.frames < 0 || r.options.frames > bt::kMaxFrames)) __builtin_trap();
  return 0;
}
