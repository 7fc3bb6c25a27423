#pragma once
// Assignments of MIDI controller numbers to parameters. One CC may drive several parameters; each
// parameter has at most one CC. The list order is the order in which parameters first got their CC:
// it is the order of the preset stream's CC section and the order in which one CC drives its
// parameters.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TMidiCCItem {
 public:
  TMidiCCItem() = default;
  TMidiCCItem(int ParameterIndex, const std::string& ParameterName, int CC)
      : FCC(CC), FParameterIndex(ParameterIndex), FParameterName(ParameterName) {}

  int CC() const { return FCC; }
  void SetCC(int Value) { FCC = Value; }
  int ParameterIndex() const { return FParameterIndex; }
  void SetParameterIndex(int Value) { FParameterIndex = Value; }
  const std::string& ParameterName() const { return FParameterName; }
  void SetParameterName(const std::string& Value) { FParameterName = Value; }

  void Assign(const TMidiCCItem& Source);

 private:
  int FCC = 0;
  int FParameterIndex = 0;
  std::string FParameterName;
};

// The editor changes the list on the user-interface thread while the MIDI step walks it on the audio
// thread. Every method takes the list's guard; a caller that walks the items or combines several
// calls holds Lock() for the whole walk. The guard is held only for list work, never for long.
class TMidiCCList {
 public:
  using TGuard = std::unique_lock<std::recursive_mutex>;

  // The item of ParameterIndex gets the CC (its name stays); without one, a new item is appended.
  TMidiCCItem* Add(int ParameterIndex, const std::string& ParameterName, int CC);
  // Index of the first item of that parameter or with that CC; -1 when none.
  int Find(int ParameterIndex) const;
  int FindCC(int CC) const;

  // Items and SetItems throw std::out_of_range for an index outside 0..Count()-1.
  TMidiCCItem* Items(int Index) const;
  void SetItems(int Index, const TMidiCCItem& Value);
  int Count() const;
  void Clear();
  void Delete(int Index);

  TGuard Lock() const { return TGuard(FGuard); }

 private:
  void CheckIndex(int Index) const;

  mutable std::recursive_mutex FGuard;
  std::vector<std::unique_ptr<TMidiCCItem>> FItems;
};
