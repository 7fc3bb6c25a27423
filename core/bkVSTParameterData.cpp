/*
 * Keeps parameters as a growing list of heap objects, each pairing an atomic raw value with the
 * flags and choices that turn it into text. Values change by three roads: SetValue calls the
 * module only when the rounded number moves, Init can call it without such a move, and Assign
 * never calls it. Add sends a new item's default through SetValue, so the module can be called
 * during registration. Lookups scan from the front, and a failed one throws.
 */
#include "core/bkVSTParameterData.h"

#include <cmath>
#include <stdexcept>

#include "core/bkCommon.h"
#include "core/bkVSTPluginBaseDM.h"

// ---- Choices ----

void TVSTParameterDataChoice::Assign(const TVSTParameterDataChoice& Source) {
  FID = Source.FID;
  FMenuSeparator = Source.FMenuSeparator;
  FText = Source.FText;
}

TVSTParameterDataChoice& TVSTParameterDataChoices::Add(const std::string& Text, int ID) {
  auto choice = std::make_unique<TVSTParameterDataChoice>();
  choice->SetText(Text);
  choice->SetID(ID);
  FItems.push_back(std::move(choice));
  // The reference survives later additions: the vector may move its pointers, but the choice stays
  // where it is.
  return *FItems.back();
}

int TVSTParameterDataChoices::FindByID(int ID) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i]->ID() == ID) return i;
  throw std::runtime_error("TVSTParameterDataChoices.Find - No match: " + IntToStrSigned(ID, false));
}

TVSTParameterDataChoice& TVSTParameterDataChoices::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItems[Index];
}

void TVSTParameterDataChoices::SetItems(int Index, const TVSTParameterDataChoice& Value) { Items(Index).Assign(Value); }

// ---- Items ----

TVSTParameterDataItem::TVSTParameterDataItem(TVSTPluginBase* VSTPlugin, int Index)
    : FVSTPlugin(VSTPlugin), FIndex(Index), FChoices(std::make_unique<TVSTParameterDataChoices>()) {}

void TVSTParameterDataItem::SetValue(float Value) {
  // The exchange gives each concurrent caller exactly the value it replaced, so the comparison
  // below judges its own step. From 2.2 to 2.4 is stored silently; from 2.4 to 2.6 rounds 2 to 3
  // and calls the module.
  const float old = FValue.exchange(Value);
  if (old == Value) return;
  if (RoundToInt(Value) != RoundToInt(old) && FVSTPlugin != nullptr) FVSTPlugin->ParameterValueModified(FIndex, Value);
}

int TVSTParameterDataItem::AsInteger() const { return RoundToInt(Value()); }

void TVSTParameterDataItem::Init(bool Always) {
  const float value = Value();
  if (Always || value != FDefaultValue || std::isnan(value) || std::isnan(FDefaultValue)) {
    // Stored first, so a reaction that reads the item sees the default. Unlike SetValue, this also
    // reacts when rounding hides the change, such as 2.3 going back to 2.
    FValue.store(FDefaultValue);
    if (FVSTPlugin != nullptr) FVSTPlugin->ParameterValueModified(FIndex, FDefaultValue);
  }
}

// The first matching kind wins: Bool hides the sign and the choices, and PositiveSign hides the
// choices.
std::string TVSTParameterDataItem::DisplayValue() const {
  const int n = AsInteger();
  std::string result;
  if (FBool) {
    result = n == 0 ? "Off" : "On";
  } else if (FPositiveSign) {
    result = IntToStrSigned(n, true);
  } else if (FChoices->Count() == 0) {
    result = IntToStrSigned(n, false);
  } else {
    // Matches the choice's ID, not its position. A number that no choice has leaves the text
    // empty, apart from a percent sign.
    for (int i = 0; i < FChoices->Count(); ++i)
      if (FChoices->Items(i).ID() == n) {
        result = FChoices->Items(i).Text();
        break;
      }
  }
  if (FPercent) result += "%";
  return result;
}

void TVSTParameterDataItem::Assign(const TVSTParameterDataItem& Source) {
  if (&Source == this) return;
  FAutoCenter = Source.FAutoCenter;
  FBool = Source.FBool;
  FDefaultValue = Source.FDefaultValue;
  FName = Source.FName;
  FPercent = Source.FPercent;
  FPositiveSign = Source.FPositiveSign;
  // The item keeps its own index and module, so only the value and description move across.
  FValue.store(Source.Value());
  FVSTParameter = Source.FVSTParameter;
}

// ---- The collection ----

TVSTParameterData::TVSTParameterData(TVSTPluginBase* pVSTPlugin) : FVSTPlugin(pVSTPlugin) {}

TVSTParameterDataItem& TVSTParameterData::Add(const std::string& Name, bool VSTParameter, float DefaultValue,
                                              bool AutoCenter, bool Bool, bool Percent, bool PlusSign) {
  // Count() is read before the item is appended, so the first item gets index 0 and each index
  // equals its place in the vector.
  FItems.push_back(std::make_unique<TVSTParameterDataItem>(FVSTPlugin, Count()));
  TVSTParameterDataItem& item = *FItems.back();
  item.SetVSTParameter(VSTParameter);
  item.SetName(Name);
  item.SetDefaultValue(DefaultValue);
  // A reaction fired here finds the item already in the collection with its name and default, but
  // with the flags below still at their initial values.
  item.SetValue(DefaultValue);
  item.SetAutoCenter(AutoCenter);
  item.SetBool(Bool);
  item.SetPercent(Percent);
  item.SetPositiveSign(PlusSign);
  item.SetAlt(false);
  return item;
}

TVSTParameterDataItem& TVSTParameterData::AddAlt(const std::string& Name, bool VSTParameter, float DefaultValue,
                                                 bool AutoCenter, bool Bool, bool Percent, bool PlusSign) {
  TVSTParameterDataItem& item = Add(Name, VSTParameter, DefaultValue, AutoCenter, Bool, Percent, PlusSign);
  // Has to follow Add, which clears the flag; a reaction fired inside Add still sees Alt false.
  item.SetAlt(true);
  return item;
}

int TVSTParameterData::FindByName(const std::string& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (FItems[i]->Name() == Name) return i;
  throw std::runtime_error("TVSTParameterValues.FindByName - No match: " + Name);
}

TVSTParameterDataItem& TVSTParameterData::Items(int Index) const {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")");
  return *FItems[Index];
}

void TVSTParameterData::Init() {
  for (auto& item : FItems) item->Init(true);
}
