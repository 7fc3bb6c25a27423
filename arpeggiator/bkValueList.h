#pragma once
// Named values: each item has an ID, a name, a tag and a free value. The arpeggiator's choice lists
// derive from it; their item names are the texts shown, their IDs the parameter values.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>

#include "arpeggiator/bkCollection.h"

// The item's free value; monostate while unassigned.
using TValueListVariant = std::variant<std::monostate, int64_t, double, bool, std::string>;

class TValueListItem {
 public:
  virtual ~TValueListItem() = default;

  int ID() const { return FID; }
  void SetID(int Value) { FID = Value; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  int Tag() const { return FTag; }
  void SetTag(int Value) { FTag = Value; }
  const TValueListVariant& Value() const { return FValue; }
  void SetValue(const TValueListVariant& Value) { FValue = Value; }

  // Copies ID, Name, Tag and Value; items of a derived class copy their own field too.
  virtual void Assign(const TValueListItem& Source);

 private:
  int FID = 0;
  std::string FName;
  int FTag = 0;
  TValueListVariant FValue;
};

// The class of a list's items: a function that creates one.
using TValueListItemClass = std::unique_ptr<TValueListItem> (*)();

template <class T>
std::unique_ptr<TValueListItem> ValueListItemClass() {
  return std::make_unique<T>();
}

class TValueList : public TbkCollection<TValueListItem> {
 public:
  explicit TValueList(TValueListItemClass ItemClass = ValueListItemClass<TValueListItem>);

  // Appends an item of the list's class with that name and ID (Tag 0, Value unassigned).
  TValueListItem* Add(const std::string& Name, int ID);
  // -1 when nothing matches; names compare exactly (case-sensitive).
  int FindByID(int ID) const;
  int FindByName(const std::string& Name) const;
  // Every item's ID becomes its position.
  void IndexToID();

  // By position, or by exact name; both raise EListError when nothing is there.
  TValueListItem* Items(int Index) const { return GetItem(Index); }
  TValueListItem* Items(const std::string& Name) const;
  // The item there takes over Value's fields.
  void SetItems(int Index, const TValueListItem& Value);
  void SetItems(const std::string& Name, const TValueListItem& Value);
  const TValueListVariant& Values(int Index) const { return Items(Index)->Value(); }
  const TValueListVariant& Values(const std::string& Name) const { return Items(Name)->Value(); }

 private:
  TValueListItemClass FItemClass;
};
