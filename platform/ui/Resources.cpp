/*
 * Keeps one list of pointers to resource entries, filled by registrars at load time and searched
 * by name from front to back.
 */
#include "platform/ui/Resources.h"

#include <strings.h>

void TResourceModule::Register(const TResourceEntry* Entries, size_t Count) {
  // Only addresses are stored, so the table must outlive the module.
  for (size_t i = 0; i < Count; ++i) FEntries.push_back(&Entries[i]);
}

const TResourceEntry* TResourceModule::Find(const std::string& Name) const {
  // With duplicate names the entry registered first wins.
  for (const TResourceEntry* e : FEntries)
    if (strcasecmp(e->Name, Name.c_str()) == 0) return e;
  return nullptr;
}

std::vector<std::string> TResourceModule::Names() const {
  std::vector<std::string> names;
  for (const TResourceEntry* e : FEntries) names.emplace_back(e->Name);
  return names;
}

TResourceModule& HInstanceModule() {
  static TResourceModule module;  // built on first use, so registrars in any order find it
  return module;
}

const TResourceEntry& ResourceByName(HMODULE Instance, const std::string& Name) {
  // A null module fails like a missing name.
  const TResourceEntry* e = Instance ? Instance->Find(Name) : nullptr;
  if (!e) throw EResNotFound(Name);
  return *e;
}
