/*
 * Loads scene files into a Scene, or only validates them, through one shared checking path. The
 * text is parsed, turned into a plan and run through a FieldWriter that has no components to write
 * to, which records where references lead. Only loading goes on to Build, which creates the
 * objects, writes the fields in a second pass over the same order, and activates the roots last.
 * Because checking never receives the Scene, a file that fails it leaves the scene untouched.
 */
#include "engine/scenefile/SceneFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>

#include "engine/core/Layers.h"
#include "engine/scenefile/FieldValues.h"
#include "engine/scenefile/JsonReader.h"
#include "engine/scenefile/ScenePlan.h"

namespace bt {

namespace {

using scenefile::FieldWriter;
using scenefile::JsonDocument;
using scenefile::NameIndex;
using scenefile::ObjectPlan;
using scenefile::SceneFileError;
using scenefile::ScenePlan;

std::string Message(const std::string& file, int line, const SceneFileError& e) {
  std::string out = file;
  if (line > 0) {
    out += ':';
    out += std::to_string(line);
  }
  out += ": ";
  std::string context;
  auto add = [&](const std::string& part) {
    if (!context.empty()) context += ", ";
    context += part;
  };
  if (!e.object.empty()) add("object " + scenefile::Quote(e.object));
  if (!e.component.empty()) add("component " + e.component);
  if (!e.field.empty()) add("field " + scenefile::Quote(e.field));
  if (!context.empty()) out += context + ": ";
  return out + e.problem;
}

// Everything of a file that has been read and checked, ready to build.
struct CheckedScene {
  // Its texts may point into the file's text, so that text must stay alive as long as this struct
  // is in use, through the end of Build.
  JsonDocument document;
  ScenePlan plan;
  NameIndex index;
  scenefile::ResolvedReferences references;
};

std::string TooLarge(const std::string& file) {
  return file + ": larger than " + std::to_string(kMaxSceneFileBytes >> 20) +
         " MiB, the most a scene file may be";
}

// The file's text, or why there is none. Only a regular file is read (a folder or a
// pipe in its place would block or read as nothing), and never more than the limit.
bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Following links, this accepts a link to a regular file. The error_code form reports failure
  // through the type instead of throwing.
  const fs::file_type type = fs::status(path, ec).type();
  // Set in advance so that the early returns below that add no detail still leave a message. It is
  // cleared only on success.
  error = path + ": cannot read the scene file";
  if (type == fs::file_type::not_found) {
    error += ": there is no such file";
    return false;
  }
  if (type == fs::file_type::directory) {
    error += ": it is a directory";
    return false;
  }
  if (type != fs::file_type::regular) {
    error += ": it is not a regular file";
    return false;
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) return false;
  // Tested before the buffer is sized, so an oversized file costs no memory.
  if (size > kMaxSceneFileBytes) {
    error = TooLarge(path);
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text.resize(static_cast<size_t>(size));
  in.read(text.data(), static_cast<std::streamsize>(size));
  // A short read sets the eof and fail bits but not bad, so it is let through here. If the file
  // shrank after its size was taken, the text is cut to what arrived; if it grew, the extra bytes
  // are not read.
  if (in.bad()) return false;
  text.resize(static_cast<size_t>(in.gcount()));
  error.clear();
  return true;
}

// Reads and checks the whole file. Loading and validating share it, so a file that
// validates loads; `sceneName` (when not empty) is the name the file must declare.
SceneLoadResult Check(const std::string& text, const std::string& file,
                      const std::string& sceneName, CheckedScene& out) {
  SceneLoadResult result;
  // Repeated here because text handed in directly has not been through ReadFile.
  if (text.size() > kMaxSceneFileBytes) {
    result.error = TooLarge(file);
    return result;
  }
  scenefile::JsonSyntaxError syntax;
  if (!out.document.Parse(text, syntax)) {
    // file:line:column, as compilers write it, so editors can jump there.
    std::string where = file;
    int last = syntax.line;
    if (syntax.column > 0) {
      where += ':';
      where += std::to_string(syntax.line);
      last = syntax.column;
    }
    result.error =
        Message(where, last, SceneFileError{nullptr, "", "", "", "bad JSON: " + syntax.message});
    return result;
  }
  try {
    scenefile::MakePlan(out.document.Root(), out.plan, out.index);
    // Stored before the name is compared, so the result carries the declared name even when a
    // later check fails.
    result.sceneName = out.plan.sceneName;
    if (!sceneName.empty() && sceneName != out.plan.sceneName) {
      throw SceneFileError{out.plan.sceneValue, "", "", "scene",
                           "the file is scene " + scenefile::Quote(out.plan.sceneName) +
                               " but is loaded as scene " + scenefile::Quote(sceneName)};
    }
    FieldWriter checker(out.plan, out.index, out.references);
    // This order, objects and then their components, must match the writing loops in Build,
    // because the recorded references are replayed by position.
    for (size_t i = 0; i < out.plan.objects.size(); ++i) {
      for (size_t k = 0; k < out.plan.objects[i].components.size(); ++k) {
        checker.Apply(static_cast<int>(i), static_cast<int>(k), nullptr);
      }
    }
  } catch (const SceneFileError& e) {
    result.error = Message(file, e.where ? e.where->Line() : 0, e);
    return result;
  }
  result.ok = true;
  result.objectCount = out.plan.objects.size();
  return result;
}

// Makes the checked objects. Roots stay inactive until every field is set, so
// components whose object becomes active see complete settings.
void Build(Scene& scene, CheckedScene& checked) {
  // Expects a plan that passed Check, along with the references recorded for it.
  const std::vector<ObjectPlan>& nodes = checked.plan.objects;
  std::vector<Object*> built(nodes.size());
  for (size_t i = 0; i < nodes.size(); ++i) {
    const ObjectPlan& p = nodes[i];
    // Relies on the plan listing a parent before its children; otherwise this entry would still be
    // null and the child would become a root.
    Object* parent = p.parent >= 0 ? built[p.parent] : nullptr;
    Object& o = scene.CreateObject(std::string(p.name), parent);
    built[i] = &o;
    o.SetActive(parent ? p.active : false);
    if (p.tag != "Untagged") o.SetTag(std::string(p.tag));
    if (!p.layer.empty()) o.SetLayer(Layers::Index(p.layer));
    o.SetLocalPosition(p.position);
    o.SetLocalEulerAngles(p.rotation);
    o.SetScale(p.scale);
    o.SetTemplate(p.isTemplate);
    // The writing loop below finds components by position, so the k-th planned one has to be the
    // k-th in Components().
    for (const auto& c : p.components) o.AddComponent(*c.type);
  }
  // Writing starts only after every object and component exists, since a field may refer to an
  // object further down the file.
  FieldWriter writer(checked.plan, checked.index, checked.references, &built);
  for (size_t i = 0; i < nodes.size(); ++i) {
    const auto& components = built[i]->Components();
    for (size_t k = 0; k < nodes[i].components.size(); ++k) {
      writer.Apply(static_cast<int>(i), static_cast<int>(k), components[k].get());
      components[k]->SetEnabled(nodes[i].components[k].enabled);
    }
  }
  // A separate loop, so that when the first root is switched on, the fields of all the other
  // objects are already written too.
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (nodes[i].parent < 0) built[i]->SetActive(nodes[i].active);
  }
}

SceneLoadResult Unreadable(std::string error) {
  SceneLoadResult result;
  result.error = std::move(error);
  return result;
}

}  // namespace

// The scene's own name is what the file must declare; a scene with an empty name accepts any.
// Build runs only after a complete check, and the counts and name returned are those from Check.
SceneLoadResult LoadSceneText(Scene& scene, const std::string& text,
                              const std::string& fileNameForMessages) {
  CheckedScene checked;
  SceneLoadResult result = Check(text, fileNameForMessages, scene.Name(), checked);
  if (!result.ok) return result;
  Build(scene, checked);
  return result;
}

// The path also serves as the file name in messages.
SceneLoadResult LoadSceneFile(Scene& scene, const std::string& path) {
  std::string text, error;
  if (!ReadFile(path, text, error)) return Unreadable(error);
  return LoadSceneText(scene, text, path);
}

// Takes the same route as loading but stops before Build, so the plan and the document are
// discarded on return.
SceneLoadResult ValidateSceneText(const std::string& text, const std::string& fileNameForMessages,
                                  const std::string& sceneName) {
  CheckedScene checked;
  return Check(text, fileNameForMessages, sceneName, checked);
}

SceneLoadResult ValidateSceneFile(const std::string& path, const std::string& sceneName) {
  std::string text, error;
  if (!ReadFile(path, text, error)) return Unreadable(error);
  return ValidateSceneText(text, path, sceneName);
}

}  // namespace bt
