#pragma once
// A plug-in's parameters in their own units (an octave count, a percentage, an index into a list of
// choices). Index in the collection = host parameter index = registration order. Each value is kept
// as set; the plug-in reacts to the value rounded half away from zero, and only when that changes.
//
// Values are read and written from the host's threads, the audio thread and the user-interface
// thread: each is an atomic float. Items are only added, during registration.

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TVSTPluginBase;

class TVSTParameterDataChoice {
 public:
  int ID() const { return FID; }
  void SetID(int Value) { FID = Value; }
  bool MenuSeparator() const { return FMenuSeparator; }
  void SetMenuSeparator(bool Value) { FMenuSeparator = Value; }
  const std::string& Text() const { return FText; }
  void SetText(const std::string& Value) { FText = Value; }
  void Assign(const TVSTParameterDataChoice& Source);

 private:
  int FID = 0;
  bool FMenuSeparator = false;
  std::string FText;
};

class TVSTParameterDataChoices {
 public:
  TVSTParameterDataChoices() = default;
  TVSTParameterDataChoices(const TVSTParameterDataChoices&) = delete;
  TVSTParameterDataChoices& operator=(const TVSTParameterDataChoices&) = delete;

  TVSTParameterDataChoice& Add(const std::string& Text, int ID);
  // Index of the first choice with that ID; raises "TVSTParameterDataChoices.Find - No match: " + ID.
  int FindByID(int ID) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises std::out_of_range outside 0..Count()-1.
  TVSTParameterDataChoice& Items(int Index) const;
  void SetItems(int Index, const TVSTParameterDataChoice& Value);

 private:
  std::vector<std::unique_ptr<TVSTParameterDataChoice>> FItems;
};

class TVSTParameterDataItem {
 public:
  TVSTParameterDataItem(TVSTPluginBase* VSTPlugin, int Index);
  TVSTParameterDataItem(const TVSTParameterDataItem&) = delete;
  TVSTParameterDataItem& operator=(const TVSTParameterDataItem&) = delete;

  int Index() const { return FIndex; }
  TVSTPluginBase* VSTPlugin() const { return FVSTPlugin; }
  bool Alt() const { return FAlt; }
  void SetAlt(bool Value) { FAlt = Value; }
  bool AutoCenter() const { return FAutoCenter; }
  void SetAutoCenter(bool Value) { FAutoCenter = Value; }
  bool Bool() const { return FBool; }
  void SetBool(bool Value) { FBool = Value; }
  TVSTParameterDataChoices& Choices() const { return *FChoices; }
  float DefaultValue() const { return FDefaultValue; }
  void SetDefaultValue(float Value) { FDefaultValue = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  bool Percent() const { return FPercent; }
  void SetPercent(bool Value) { FPercent = Value; }
  bool PositiveSign() const { return FPositiveSign; }
  void SetPositiveSign(bool Value) { FPositiveSign = Value; }
  bool VSTParameter() const { return FVSTParameter; }
  void SetVSTParameter(bool Value) { FVSTParameter = Value; }

  float Value() const { return FValue.load(std::memory_order_relaxed); }
  // Stores the value; the module's ParameterValueModified runs when the rounded value changed.
  void SetValue(float Value);
  int AsInteger() const;
  bool AsBoolean() const { return AsInteger() != 0; }

  // Back to the default with its reaction: when the value differs from the default (or either is
  // NaN), or always when Always is set.
  void Init(bool Always);
  // "Off"/"On", a signed number, a number or the choice's text, then "%" for percent parameters.
  std::string DisplayValue() const;
  // Copies everything but Alt and the choices; the value is stored without a reaction.
  void Assign(const TVSTParameterDataItem& Source);

 private:
  TVSTPluginBase* FVSTPlugin;
  int FIndex;
  bool FAlt = false;
  bool FAutoCenter = false;
  bool FBool = false;
  std::unique_ptr<TVSTParameterDataChoices> FChoices;
  float FDefaultValue = 0.0f;
  std::string FName;
  bool FPercent = false;
  bool FPositiveSign = false;
  std::atomic<float> FValue{0.0f};
  bool FVSTParameter = true;
};

class TVSTParameterData {
 public:
  explicit TVSTParameterData(TVSTPluginBase* pVSTPlugin);
  TVSTParameterData(const TVSTParameterData&) = delete;
  TVSTParameterData& operator=(const TVSTParameterData&) = delete;

  TVSTPluginBase* VSTPlugin() const { return FVSTPlugin; }
  // Appends a parameter; its default goes through the value setter, so the reaction already fires
  // here when the default rounds to anything but 0.
  TVSTParameterDataItem& Add(const std::string& Name, bool VSTParameter, float DefaultValue, bool AutoCenter,
                             bool Bool, bool Percent, bool PlusSign);
  // The same for the second value of a control that edits two.
  TVSTParameterDataItem& AddAlt(const std::string& Name, bool VSTParameter, float DefaultValue, bool AutoCenter,
                                bool Bool, bool Percent, bool PlusSign);
  // Exact, case-sensitive; raises "TVSTParameterValues.FindByName - No match: " + Name.
  int FindByName(const std::string& Name) const;
  int Count() const { return static_cast<int>(FItems.size()); }
  // By index (raises std::out_of_range outside the collection) or by name (FindByName's error).
  TVSTParameterDataItem& Items(int Index) const;
  TVSTParameterDataItem& Items(const std::string& Name) const { return Items(FindByName(Name)); }
  TVSTParameterDataItem& operator[](int Index) const { return Items(Index); }
  TVSTParameterDataItem& operator[](const std::string& Name) const { return Items(Name); }
  void SetItems(int Index, const TVSTParameterDataItem& Value) { Items(Index).Assign(Value); }
  // Every item back to its default, each reaction fired, in index order.
  void Init();

 private:
  TVSTPluginBase* FVSTPlugin;
  std::vector<std::unique_ptr<TVSTParameterDataItem>> FItems;
};
