#pragma once
// Raw-data resources compiled into the plug-in library (skins, film strips, bitmaps). Each library
// folder embeds its files through the CMake step in resources/, whose generated source registers a
// name -> bytes table here at load time. All tables of one shared library form its one module.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct TResourceEntry {
  const char* Name;
  const uint8_t* Data;
  size_t Size;
};

// The resources of one module; the plug-in library holds exactly one (HInstance()).
class TResourceModule {
 public:
  void Register(const TResourceEntry* Entries, size_t Count);
  // Names are compared without regard to letter case; null when missing.
  const TResourceEntry* Find(const std::string& Name) const;
  std::vector<std::string> Names() const;

 private:
  std::vector<const TResourceEntry*> FEntries;
};

using HMODULE = const TResourceModule*;

// The module of the library this code is linked into.
TResourceModule& HInstanceModule();
inline HMODULE HInstance() { return &HInstanceModule(); }

// A missing resource, with the message the form library gives.
class EResNotFound : public std::runtime_error {
 public:
  explicit EResNotFound(const std::string& Name) : std::runtime_error("Resource " + Name + " not found") {}
};

// The bytes of a resource; raises EResNotFound when the module does not hold it.
const TResourceEntry& ResourceByName(HMODULE Instance, const std::string& Name);

// Called by the generated sources.
struct TResourceRegistrar {
  TResourceRegistrar(const TResourceEntry* Entries, size_t Count) { HInstanceModule().Register(Entries, Count); }
};
