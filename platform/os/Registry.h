#pragma once
// A read-only stand-in for the installer's registry values. Linux has no registry: a value exists
// only when an installer of ours wrote it into "Brisklow/Registry.ini" under the user's or the
// system's XDG configuration folders (the user's first), one section per key path, e.g.
//   [Software/Brisklow/Dicewalk]
//   InstallationFolder=/opt/brisklow/dicewalk
// With no such file every look-up answers "not found".

#include <memory>
#include <string>

class TIniFile;

class TRegistry {
public:
  TRegistry();
  ~TRegistry();

  // Key paths may use "\" or "/"; True when some configuration file holds the key.
  bool OpenKeyReadOnly(const std::string& Key);
  void CloseKey();
  bool ValueExists(const std::string& Name) const;
  // Empty when the value does not exist.
  std::string ReadString(const std::string& Name) const;

private:
  std::unique_ptr<TIniFile> FFile;
  std::string FKey;
};
