/*
 * Keeps name catalogues in one shared table by id.
 */
#include "engine/core/NameCatalogs.h"

#include <utility>

namespace bt {

NameCatalogs& NameCatalogs::Instance() {
  static NameCatalogs catalogs;
  return catalogs;
}

void NameCatalogs::Define(const std::string& id, Catalog catalog) {
  catalogs_[id] = std::move(catalog);
}

const NameCatalogs::Catalog* NameCatalogs::Find(std::string_view id) const {
  auto it = catalogs_.find(std::string(id));
  // The pointer survives later insertions, but defining the same id again changes the catalogue
  // behind it.
  return it == catalogs_.end() ? nullptr : &it->second;
}

}  // namespace bt
