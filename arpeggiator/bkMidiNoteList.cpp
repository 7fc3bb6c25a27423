/*
 * Keeps a list of MIDI notes whose items come from a stock of spare ones while it lasts. The keyed
 * adds look for a note already there; a new one goes through AddNew, which takes an item, fills
 * and appends it, and only then reports the change. Release puts items handed back to it into the
 * stock.
 */
#include "arpeggiator/bkMidiNoteList.h"

#include "core/bkCommon.h"
#include "core/bkMidiCommon.h"

TMidiNoteList::TMidiNoteList(size_t Room) {
  Reserve(Room);
  // This fixes the capacity that Release later takes as the limit on how many items to keep.
  FSpare.reserve(Room);
  for (size_t i = 0; i < Room; ++i) FSpare.push_back(std::make_unique<TMidiNoteItem>());
}

// A reused item still holds the fields of its last note, so it is set back to the creation values
// before it is handed out.
std::unique_ptr<TMidiNoteItem> TMidiNoteList::NewItem() {
  if (FSpare.empty()) return std::make_unique<TMidiNoteItem>();
  std::unique_ptr<TMidiNoteItem> Item = std::move(FSpare.back());
  FSpare.pop_back();
  *Item = TMidiNoteItem();
  return Item;
}

void TMidiNoteList::Release(std::unique_ptr<TMidiNoteItem> Item) {
  // Beyond the room made up front the spare list would have to grow: free the item instead.
  if (FSpare.size() < FSpare.capacity()) FSpare.push_back(std::move(Item));
}

// The handler sees the item with its fields already set.
TMidiNoteItem* TMidiNoteList::AddNew(const TMidiNoteItem& Fields) {
  std::unique_ptr<TMidiNoteItem> Item = NewItem();
  *Item = Fields;
  TMidiNoteItem* Result = Append(std::move(Item));
  Changed();
  return Result;
}

TMidiNoteItem* TMidiNoteList::Add() { return AddNew(TMidiNoteItem()); }

// The key is channel plus note. A duplicate gives back the item already there with its old
// velocity, length and positions, and reports no change.
TMidiNoteItem* TMidiNoteList::Add(const TMidiNoteItem& Item) {
  if (!FDuplicates) {
    int Index = FindNote(Item.Channel(), Item.NoteNo());
    if (Index >= 0) return Items(Index);
  }
  return AddNew(Item);
}

// Here the key is the note alone, so a match on any channel counts; a new item keeps channel 0.
TMidiNoteItem* TMidiNoteList::Add(int NoteNo) {
  if (!FDuplicates) {
    int Index = FindNote(NoteNo);
    if (Index >= 0) return Items(Index);
  }
  TMidiNoteItem Fields;
  Fields.SetNoteNo(NoteNo);
  return AddNew(Fields);
}

TMidiNoteItem* TMidiNoteList::Add(int Channel, int NoteNo, int Velocity) {
  // The literals 0.0 and 0 pick the overload ending in Length and Offset; an int in place of 0.0
  // would make the call ambiguous.
  return Add(Channel, NoteNo, Velocity, 0.0, 0);
}

TMidiNoteItem* TMidiNoteList::Add(int Channel, int NoteNo, int Velocity, double Length, int Offset) {
  TMidiNoteItem Fields;
  Fields.SetChannel(Channel);
  Fields.SetNoteNo(NoteNo);
  Fields.SetVelocity(Velocity);
  Fields.SetLength(Length);
  Fields.SetOffset(Offset);
  return Add(Fields);
}

TMidiNoteItem* TMidiNoteList::Add(double SamplePos, int Channel, int NoteNo, int Velocity, double Length) {
  TMidiNoteItem Fields;
  Fields.SetSamplePos(SamplePos);
  Fields.SetChannel(Channel);
  Fields.SetNoteNo(NoteNo);
  Fields.SetVelocity(Velocity);
  Fields.SetLength(Length);
  return Add(Fields);
}

int TMidiNoteList::FindNote(int NoteNo) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->NoteNo() == NoteNo) return i;
  return -1;
}

int TMidiNoteList::FindNote(int Channel, int NoteNo) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->Channel() == Channel && Items(i)->NoteNo() == NoteNo) return i;
  return -1;
}

int TMidiNoteList::FindBaseNote(int BaseNote) const {
  for (int i = 0; i < Count(); ++i)
    if (Items(i)->BaseNoteNo() == BaseNote) return i;
  return -1;
}

bool TMidiNoteList::Remove(int NoteNo) {
  int Index = FindNote(NoteNo);
  if (Index < 0) return false;
  Delete(Index);
  return true;
}

bool TMidiNoteList::RemoveByBaseNote(int BaseNote) {
  bool Result = false;
  // Walks backwards because Delete moves later items down, which would make a forward walk skip
  // the one after each match.
  for (int i = Count() - 1; i >= 0; --i) {
    if (Items(i)->BaseNoteNo() == BaseNote) {
      Delete(i);
      Result = true;
    }
  }
  return Result;
}

bool TMidiNoteList::Contains(const TMidiNoteList& CompareList) const {
  if (Count() == 0) return false;
  for (int i = 0; i < Count(); ++i)
    if (CompareList.FindNote(Items(i)->NoteNo()) < 0) return false;
  return true;
}

// Order and channels play no part. Two empty lists are not equal, since Contains answers false for
// an empty one.
bool TMidiNoteList::EqualTo(const TMidiNoteList& CompareList) const {
  return Count() == CompareList.Count() && Contains(CompareList);
}

void TMidiNoteList::Reset() {
  Clear();
  FValueCustom1 = 0;
}

void TMidiNoteList::Update(TMidiNoteItem* Item) {
  if (FOnUpdate) FOnUpdate(Item);
}

std::string TMidiNoteList::GetText() const {
  std::string Result;
  for (int i = 0; i < Count(); ++i) {
    if (!Result.empty()) Result += " - ";
    int NoteNo = Items(i)->NoteNo();
    Result += NoteName(NoteNo) + IntToStrSigned(NoteOctaveDisplay(NoteNo), false);
  }
  return Result;
}
