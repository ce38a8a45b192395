#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Bindings.h"

namespace bt {

// The configuration file's lines for the window's keys and game controller:
//   key.<control> = Return, Space       keys that press the control's button
//   pad.<control> = a, righttrigger     controller buttons, triggers, stick pushes
//   pad.move = leftstick, dpad          what walks and drives
//   pad.look = rightstick               what looks around
// a comma between several, "none" for none (app/ConfigFile.h reads the rest).

// `s` without the spaces, tabs and carriage returns around it.
std::string Trim(const std::string& s);

// The file's text for these bindings, with a comment on the names.
std::string BindingsConfigText(const InputBindings& bindings);

// Whether a configuration key is one of the bindings' (then the line is theirs):
// key.<control> or pad.<control> of a control there is, pad.move, pad.look.
bool IsBindingKey(std::string_view key, const InputBindings& bindings);
// The bindings' keys for the "unknown key" message: "key.<control>, pad.<control>
// (controls: enter_exit, jump, ...), pad.move, pad.look".
std::string BindingKeysHelp(const InputBindings& bindings);

// Takes a file's binding lines into `bindings`, then settles an input that two
// controls were given: it stays with the one the earlier line gave it to (over a
// control the file left at its default, silently, unless it is that control's only
// key or only button: then the control keeps it, and the line loses it, said). A
// problem is said naming the file and line; that line is left out, and the control
// keeps what it had.
class BindingsReader {
 public:
  BindingsReader(InputBindings& bindings, std::string fileName);

  // One line whose key IsBindingKey; "" when taken, else the problem (without
  // the file and line).
  std::string Take(const std::string& key, const std::string& value, int line);
  // The inputs taken away from the later of two lines, one problem each.
  std::vector<std::string> Finish();

 private:
  InputBindings& bindings_;
  std::string fileName_;
  // The line that set a control's keys ("key.jump") or pad inputs ("pad.jump").
  std::map<std::string, int> lineOf_;
};

}  // namespace bt
