#include "devices/web/WebStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <sstream>

namespace bt {

namespace {

constexpr char kRefused[] =
    "the browser keeps no storage for this page (private mode?): progress is not saved";

// Every record as lines "kind<TAB>value<TAB>key"; null when storage is refused.
// The JavaScript inside EM_JS is not C++: the formatter leaves it as written.
// clang-format off
EM_JS(char*, bt_store_records, (), {
  const store = Module.blocktownStore;
  if (!store || !store.available) return 0;
  let text = "";
  store.values.forEach(function(v, key) { text += v.kind + "\t" + v.value + "\t" + key + "\n"; });
  return allocateUTF8(text);
});
// clang-format on

// Applies one frame's changes (the same lines, after an optional "erase" line)
// and sends them to IndexedDB in one transaction; false when storage is refused.
// clang-format off
EM_JS(int, bt_store_write, (const char* lines), {
  const store = Module.blocktownStore;
  if (!store || !store.available) return 0;
  return store.write(UTF8ToString(lines)) ? 1 : 0;
});
// clang-format on

}  // namespace

bool WebStore::Load(StoreValues& out) {
  char* text = bt_store_records();
  if (!text) {
    error_ = kRefused;
    return false;
  }
  std::istringstream in(text);
  std::free(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t a = line.find('\t');
    const size_t b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos) continue;
    StoreValue v;
    const std::string kind = line.substr(0, a), number = line.substr(a + 1, b - a - 1);
    if (kind == "int") {
      v.kind = StoreKind::Int;
      v.intValue = static_cast<int>(std::strtol(number.c_str(), nullptr, 10));
    } else if (kind == "float") {
      v.kind = StoreKind::Float;
      v.floatValue = std::strtof(number.c_str(), nullptr);
    } else {
      continue;  // not a value this game writes
    }
    out[line.substr(b + 1)] = v;
  }
  return true;
}

bool WebStore::Write(const StoreChanges& changes) {
  std::ostringstream lines;
  lines.precision(9);  // a float's every bit
  if (changes.eraseAll) lines << "erase\n";
  for (const auto& [key, v] : changes.values) {
    if (v.kind == StoreKind::Int) {
      lines << "int\t" << v.intValue << '\t' << key << '\n';
    } else {
      lines << "float\t" << v.floatValue << '\t' << key << '\n';
    }
  }
  if (!bt_store_write(lines.str().c_str())) {
    error_ = kRefused;
    return false;
  }
  return true;
}

}  // namespace bt
