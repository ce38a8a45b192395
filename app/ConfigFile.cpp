/*
 * Loads the game's settings from a text file, or writes that file with the defaults when there is
 * none. LoadConfigFile checks the file's kind and size, then ReadConfigText splits the text into
 * lines, stores good values straight into the AppConfig and hands binding lines to a
 * BindingsReader, whose Finish runs after the last line. Problems are collected as text, capped
 * and made printable, and LoadConfigFile logs them.
 */
#include "app/ConfigFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "app/BindingsConfig.h"
#include "engine/services/Browser.h"

namespace bt {
namespace {

// ConfigFileText writes these names and ReadConfigText compares with them, so the two cannot drift
// apart.
constexpr char kAdsGameId[] = "ads_game_id";
constexpr char kPrivacyPolicyUrl[] = "privacy_policy_url";
constexpr char kAds[] = "ads";
// Far more than the file ever holds: a file this big is no configuration file.
constexpr std::uintmax_t kMaxFileBytes = 64 * 1024;

// Problems said from one file at the most; the rest are counted.
constexpr size_t kMaxWarnings = 10;

// The lines of `text`, ended by LF, CRLF or CR alone.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c != '\n' && c != '\r') {
      line += c;
      continue;
    }
    // CRLF is stepped over as one ending, and blank lines are kept so that line numbers stay
    // right: "a\r\n\rb" gives "a", "" and "b".
    if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lines.push_back(std::move(line));
    // A moved-from string has an unspecified value, so it is emptied before it is used again.
    line.clear();
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

// `text` fit for a terminal: control bytes (ESC, CR, NUL...) written as \xHH.
std::string Printable(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and be escaped too; unsigned, UTF-8
    // text passes unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      out += c;
      continue;
    }
    static const char kHex[] = "0123456789abcdef";
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xf];
  }
  return out;
}

}  // namespace

std::string ConfigFileText(const AppConfig& values) {
  return std::string(
             "# Blocktown's configuration: one \"key = value\" a line, \"#\" starts a comment.\n"
             "# The command line's --ads-game-id, --privacy-url and --no-ads take precedence.\n"
             "\n"
             "# The advertising service's game identifier (adverts run in test mode).\n") +
         kAdsGameId + " = " + values.adsGameId +
         "\n"
         "\n"
         "# The privacy-policy page the start screen opens, an http or https address.\n" +
         kPrivacyPolicyUrl + " = " + values.privacyPolicyUrl +
         "\n"
         "\n"
         "# Test adverts: on, or off for none (no full-screen advert, no video for coins).\n" +
         kAds + " = " + (values.adsOn ? "on" : "off") + "\n\n" +
         BindingsConfigText(values.bindings);
}

std::vector<std::string> ReadConfigText(const std::string& text, const std::string& fileName,
                                        AppConfig& config) {
  std::vector<std::string> problems;
  BindingsReader bindings(config.bindings, fileName);
  bool unknownKey = false;
  const std::vector<std::string> lines = SplitLines(text);
  for (int line = 1; line <= static_cast<int>(lines.size()); ++line) {
    const std::string where = fileName + ":" + std::to_string(line) + ": ";
    std::string s = Trim(lines[line - 1]);
    // A "#" counts only at the start of the trimmed line; further on it is part of the value.
    if (s.empty() || s[0] == '#') continue;
    // The first "=" divides the line, so a value may contain more of them.
    size_t eq = s.find('=');
    if (eq == std::string::npos) {
      problems.push_back(where + "not \"key = value\": " + s);
      continue;
    }
    std::string key = Trim(s.substr(0, eq));
    std::string value = Trim(s.substr(eq + 1));
    // The key is checked before the value, so a misspelt key with nothing after it is reported as
    // unknown.
    if (key != kAdsGameId && key != kPrivacyPolicyUrl && key != kAds &&
        !IsBindingKey(key, config.bindings)) {
      problems.push_back(where + "unknown key \"" + key + "\"");
      unknownKey = true;
      continue;
    }
    if (value.empty()) {
      problems.push_back(where + key + " has no value");
      continue;
    }
    if (IsBindingKey(key, config.bindings)) {
      if (std::string problem = bindings.Take(key, value, line); !problem.empty())
        problems.push_back(where + problem);
      continue;
    }
    if (key == kAdsGameId) {
      config.adsGameId = value;
    } else if (key == kAds) {
      if (value == "on" || value == "off") {
        config.adsOn = value == "on";
      } else {
        problems.push_back(where + key + " is on or off, not " + value);
      }
    } else if (!IsWebAddress(value)) {
      problems.push_back(where + key + " is not an http or https address: " + value);
    } else {
      config.privacyPolicyUrl = value;
    }
  }
  // Done before Finish is called, since its problems already say "left out" and name the file.
  for (std::string& problem : problems) problem += " (left out)";
  for (std::string& problem : bindings.Finish()) problems.push_back(std::move(problem));
  if (problems.size() > kMaxWarnings) {
    // With 13 problems, ten stay and one more entry says that 3 are not listed.
    const size_t more = problems.size() - kMaxWarnings;
    problems.resize(kMaxWarnings);
    problems.push_back(fileName + ": " + std::to_string(more) +
                       " more problems like these are not listed (those lines are left out too)");
  }
  // Added after the cut so that it is never cut itself; the result has at most 12 entries.
  if (unknownKey) {
    problems.push_back(fileName + ": the known keys are " + kAdsGameId + ", " + kPrivacyPolicyUrl +
                       ", " + kAds + ", " + BindingKeysHelp(config.bindings));
  }
  for (std::string& problem : problems) problem = Printable(problem);
  return problems;
}

AppConfig LoadConfigFile(const std::string& dataDir, Log& log) {
  AppConfig config;
  namespace fs = std::filesystem;
  const fs::path path = fs::path(dataDir) / kConfigFileName;
  const std::string name = path.string();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    // A failure here shows up as a stream that does not open, so ec is not looked at.
    fs::create_directories(dataDir, ec);
    std::ofstream out(path);
    out << ConfigFileText(config);
    // Closing flushes the buffer, so a failed write may be seen only when the stream is tested
    // after this.
    out.close();
    if (!out)
      log.Warning("could not write the configuration file " + name + "; using the defaults");
    return config;
  }
  if (!fs::is_regular_file(path, ec)) {
    log.Warning("the configuration file " + name + " is not a file; using the defaults");
    return config;
  }
  // On an error file_size returns the largest value of its type, so such a file is refused here as
  // well.
  if (fs::file_size(path, ec) > kMaxFileBytes) {
    log.Warning("the configuration file " + name + " is larger than 64 KiB; using the defaults");
    return config;
  }
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // The test is on `in`, not `text`: an empty file sets the fail bit on `text` alone and is simply
  // a file without settings.
  if (!in) {
    log.Warning("could not read the configuration file " + name + "; using the defaults");
    return config;
  }
  for (const std::string& problem : ReadConfigText(text.str(), name, config)) log.Warning(problem);
  return config;
}

}  // namespace bt
