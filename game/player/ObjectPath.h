#pragma once

#include <string>

#include "engine/core/Object.h"

namespace bt {

// "Parent/Child/Name": how the HUD's scene messages name an object.
inline std::string ObjectPath(const Object& o) {
  std::string path = o.Name();
  for (const Object* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

}  // namespace bt
