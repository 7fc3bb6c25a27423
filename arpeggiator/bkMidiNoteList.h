#pragma once
// MIDI notes: the engine's held or latched input notes, and the plug-in's sounding and held notes.
// Adds with a key return the existing item unless Duplicates is set. Every change of membership is
// reported through OnUpdate once the new item's fields are filled in.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "arpeggiator/bkCollection.h"

class TMidiNoteItem {
 public:
  int BaseChannel() const { return FBaseChannel; }
  void SetBaseChannel(int Value) { FBaseChannel = Value; }
  int BaseNoteNo() const { return FBaseNoteNo; }
  void SetBaseNoteNo(int Value) { FBaseNoteNo = Value; }
  int Channel() const { return FChannel; }
  void SetChannel(int Value) { FChannel = Value; }
  double Length() const { return FLength; }
  void SetLength(double Value) { FLength = Value; }
  int NoteNo() const { return FNoteNo; }
  void SetNoteNo(int Value) { FNoteNo = Value; }
  int Offset() const { return FOffset; }
  void SetOffset(int Value) { FOffset = Value; }
  double SamplePos() const { return FSamplePos; }
  void SetSamplePos(double Value) { FSamplePos = Value; }
  // Where a sounding note's note-on went out, which may differ from its step's start (SamplePos):
  // a step just before the block plays at the block's start.
  double NoteOnPos() const { return FNoteOnPos; }
  void SetNoteOnPos(double Value) { FNoteOnPos = Value; }
  int Tag1() const { return FTag1; }
  void SetTag1(int Value) { FTag1 = Value; }
  int Tag2() const { return FTag2; }
  void SetTag2(int Value) { FTag2 = Value; }
  int Velocity() const { return FVelocity; }
  void SetVelocity(int Value) { FVelocity = Value; }

  void Assign(const TMidiNoteItem& Source) { *this = Source; }

 private:
  int FBaseChannel = 1;
  int FBaseNoteNo = 0;
  int FChannel = 0;
  double FLength = 0;
  int FNoteNo = 0;
  int FOffset = 0;
  double FSamplePos = 0;
  double FNoteOnPos = 0;
  int FTag1 = 0;
  int FTag2 = 0;
  int FVelocity = 0;
};

// Item is null when the change concerns the list as a whole.
using TMidiNoteListOnUpdateEvent = std::function<void(TMidiNoteItem* Item)>;

class TMidiNoteList : public TbkCollection<TMidiNoteItem> {
 public:
  // The notes a list holds on the audio thread: the items for this many are made with the list and
  // freed items are kept for reuse, so adding and removing notes there never allocates.
  static constexpr size_t ReservedNotes = 256;

  // Room: how many items to make up front; a list used away from the audio thread needs fewer.
  explicit TMidiNoteList(size_t Room = ReservedNotes);

  TMidiNoteItem* Add();
  TMidiNoteItem* Add(const TMidiNoteItem& Item);
  TMidiNoteItem* Add(int NoteNo);
  TMidiNoteItem* Add(int Channel, int NoteNo, int Velocity);
  TMidiNoteItem* Add(int Channel, int NoteNo, int Velocity, double Length, int Offset);
  TMidiNoteItem* Add(double SamplePos, int Channel, int NoteNo, int Velocity, double Length);

  // -1 when none.
  int FindNote(int NoteNo) const;
  int FindNote(int Channel, int NoteNo) const;
  int FindBaseNote(int BaseNote) const;
  // The first item with that note, any channel.
  bool Remove(int NoteNo);
  // Every item built from that note, from the last to the first.
  bool RemoveByBaseNote(int BaseNote);
  // False for an empty list; else every note is found in CompareList (channels ignored).
  bool Contains(const TMidiNoteList& CompareList) const;
  bool EqualTo(const TMidiNoteList& CompareList) const;
  void Reset();

  TMidiNoteItem* Items(int Index) const { return GetItem(Index); }
  void SetItems(int Index, const TMidiNoteItem& Item) { GetItem(Index)->Assign(Item); }

  bool Duplicates() const { return FDuplicates; }
  void SetDuplicates(bool Value) { FDuplicates = Value; }
  int ValueCustom1() const { return FValueCustom1; }
  void SetValueCustom1(int Value) { FValueCustom1 = Value; }
  const TMidiNoteListOnUpdateEvent& OnUpdate() const { return FOnUpdate; }
  void SetOnUpdate(TMidiNoteListOnUpdateEvent Value) { FOnUpdate = std::move(Value); }

  // The note names in list order: "C3 - E3 - G3" (octaves after the lowest-octave offset).
  std::string Text() const { return GetText(); }

 protected:
  virtual std::string GetText() const;
  void Update(TMidiNoteItem* Item) override;
  void Release(std::unique_ptr<TMidiNoteItem> Item) override;

 private:
  // A new item at its creation values, one of the spare ones while there are any.
  std::unique_ptr<TMidiNoteItem> NewItem();
  TMidiNoteItem* AddNew(const TMidiNoteItem& Fields);

  bool FDuplicates = false;
  TMidiNoteListOnUpdateEvent FOnUpdate;
  int FValueCustom1 = 0;
  std::vector<std::unique_ptr<TMidiNoteItem>> FSpare;
};
