// The note sequence: the input notes arranged by note order and octave order, then the rests.
// Each entry's value is the note before transposition (-1 for a rest), its tag the position of
// the input note it comes from.

#include <algorithm>

#include "arpeggiator/bkArpeggiator.h"
#include "core/bkRandom.h"

namespace {
// These orders walk the octaves themselves, so their octave order is always up.
bool CoversOctaves(TArpNoteOrder Order) {
  switch (Order) {
    case anoUpDown:
    case anoUpDown2:
    case anoUpDownCircle:
    case anoDownUp:
    case anoDownUp2:
    case anoDownUpCircle:
    case anoRandom:
    case anoXross:
    case anoRandomOnce:
      return true;
    default:
      return false;
  }
}
}  // namespace

// NoteIndexListTmp := the input notes shifted to the octave at that position of the octave list.
void TArpeggiator::FillBlock(int OctaveIndex) {
  NoteIndexListTmp.Clear();
  int Shift = 12 * FOctaveList.Items(OctaveIndex);
  const TMidiNoteList& Notes = *FInputNoteList;
  for (int i = 0; i < Notes.Count(); ++i) NoteIndexListTmp.Add(Notes.Items(i)->NoteNo() + Shift, i);
}

// NoteIndexListTmp := every octave's block, one after the other.
void TArpeggiator::FillAll() {
  NoteIndexListTmp.Clear();
  const TMidiNoteList& Notes = *FInputNoteList;
  for (int j = 0; j < FOctaveList.Count(); ++j) {
    int Shift = 12 * FOctaveList.Items(j);
    for (int i = 0; i < Notes.Count(); ++i) NoteIndexListTmp.Add(Notes.Items(i)->NoteNo() + Shift, i);
  }
}

// Appends the entries From..To-1 of NoteIndexListTmp.
void TArpeggiator::AppendTmp(int From, int To) {
  for (int i = From; i < To; ++i) NoteIndexList.Add(NoteIndexListTmp.Items(i), NoteIndexListTmp.ItemTag(i));
}

// Appends NoteIndexListTmp with its ends alternating: first, last, second, second to last, ...
// (the same order as moving the last entry to positions 1, 3, 5, ... in place).
void TArpeggiator::AppendTmpConverged() {
  int Low = 0;
  int High = NoteIndexListTmp.Count() - 1;
  while (Low <= High) {
    AppendTmp(Low, Low + 1);
    if (High != Low) AppendTmp(High, High + 1);
    ++Low;
    --High;
  }
}

void TArpeggiator::BuildNoteIndexList(bool Restart) {
  if (FInputNoteList->Count() == 0) return;

  int Prev = -1;
  if (NoteIndex >= 0 && NoteIndex < NoteIndexList.Count()) Prev = NoteIndexList.Items(NoteIndex);
  NoteIndexList.Clear();
  BuildOctaveList();
  AppendNotesInOrder();

  int Rests = std::clamp(FRest, 0, MaxRest);
  for (int i = 0; i < Rests; ++i) NoteIndexList.Add(-1, 0);

  // Without a restart the pattern goes on after the note that sounded last, when it is still there.
  NoteIndex = -1;
  if (!Restart && Prev >= 0) NoteIndex = NoteIndexList.Find(Prev);
}

void TArpeggiator::BuildOctaveList() {
  // Octaves and their spread beyond the range they are fed in still make at most five octaves.
  int Count = std::clamp(FOctaves, 1, MaxOctaves);
  if (FOctavesRandom > 0) {
    int Spread = std::min(FOctavesRandom, MaxOctaves - Count);
    Count += Random(Spread + 1);
  }

  TArpOctaveOrder OctaveOrder = CoversOctaves(FArpNoteOrder) ? aooUp : FArpOctaveOrder;
  FOctaveList.Clear();
  switch (OctaveOrder) {
    case aooDown:
      for (int i = Count - 1; i >= 0; --i) FOctaveList.Add(i);
      break;
    case aooUpDown:
      for (int i = 0; i < Count; ++i) FOctaveList.Add(i);
      for (int i = Count - 2; i >= 1; --i) FOctaveList.Add(i);
      break;
    case aooUpDown2:
      for (int i = 0; i < Count; ++i) FOctaveList.Add(i);
      for (int i = Count - 1; i >= 0; --i) FOctaveList.Add(i);
      break;
    case aooDownUp:
      for (int i = Count - 1; i >= 0; --i) FOctaveList.Add(i);
      for (int i = 1; i <= Count - 2; ++i) FOctaveList.Add(i);
      break;
    case aooDownUp2:
      for (int i = Count - 1; i >= 0; --i) FOctaveList.Add(i);
      for (int i = 0; i < Count; ++i) FOctaveList.Add(i);
      break;
    case aooRandom:
    case aooRandomOnce:
      for (int i = 0; i < Count; ++i) FOctaveList.Add(i);
      FOctaveList.Shuffle();
      break;
    default:  // aooUp, and an order this engine does not know
      for (int i = 0; i < Count; ++i) FOctaveList.Add(i);
      break;
  }
}

void TArpeggiator::AppendNotesInOrder() {
  const int M = FOctaveList.Count();
  switch (FArpNoteOrder) {
    case anoDown:
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        NoteIndexListTmp.SortDesc();
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      break;
    case anoUpDown:
    case anoUpDown2:
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        NoteIndexListTmp.Sort();
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      for (int j = M - 1; j >= 0; --j) {
        FillBlock(j);
        NoteIndexListTmp.SortDesc();
        int From = 0;
        int To = NoteIndexListTmp.Count();
        // The turning points are not played twice: drop the top of the way down and its bottom.
        if (FArpNoteOrder == anoUpDown) {
          if (j == M - 1 && To > From) ++From;
          if (j == 0 && To > From) --To;
        }
        AppendTmp(From, To);
      }
      break;
    case anoUpDownOct:
    case anoDownUpOct:
      for (int j = 0; j < M; ++j) {
        bool Up = FArpNoteOrder == anoUpDownOct;
        FillBlock(j);
        Up ? NoteIndexListTmp.Sort() : NoteIndexListTmp.SortDesc();
        AppendTmp(0, NoteIndexListTmp.Count());
        FillBlock(j);
        Up ? NoteIndexListTmp.SortDesc() : NoteIndexListTmp.Sort();
        AppendTmp(std::min(1, NoteIndexListTmp.Count()), NoteIndexListTmp.Count());
      }
      break;
    case anoUpDownCircle:
    case anoXross:
      FillAll();
      NoteIndexListTmp.Sort();
      AppendTmpConverged();
      if (FArpNoteOrder == anoXross) {
        // Then back across the middle: the inner pairs first, the outermost last.
        int C = NoteIndexList.Count();
        if (C > 3) {
          NoteIndexListTmp.Clear();
          for (int K = (C % 2 != 0) ? C - 3 : C - 4; K >= 0; K -= 2) {
            NoteIndexListTmp.Add(NoteIndexList.Items(K), NoteIndexList.ItemTag(K));
            NoteIndexListTmp.Add(NoteIndexList.Items(K + 1), NoteIndexList.ItemTag(K + 1));
          }
          AppendTmp(0, NoteIndexListTmp.Count());
        }
      }
      break;
    case anoUpDownCircleOct:
    case anoDownUpCircleOct:
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        FArpNoteOrder == anoUpDownCircleOct ? NoteIndexListTmp.Sort() : NoteIndexListTmp.SortDesc();
        AppendTmpConverged();
      }
      break;
    case anoDownUp:
    case anoDownUp2:
      for (int j = M - 1; j >= 0; --j) {
        FillBlock(j);
        NoteIndexListTmp.SortDesc();
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        NoteIndexListTmp.Sort();
        int From = 0;
        int To = NoteIndexListTmp.Count();
        if (FArpNoteOrder == anoDownUp) {
          if (j == 0 && To > From) ++From;
          if (j == M - 1 && To > From) --To;
        }
        AppendTmp(From, To);
      }
      break;
    case anoDownUpCircle:
      FillAll();
      NoteIndexListTmp.SortDesc();
      AppendTmpConverged();
      break;
    case anoRandom:
    case anoRandomOnce:
      FillAll();
      NoteIndexListTmp.Shuffle();
      AppendTmp(0, NoteIndexListTmp.Count());
      break;
    case anoRandomOct:
    case anoRandomOctOnce:
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        NoteIndexListTmp.Shuffle();
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      break;
    case anoAsPlayed:
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      break;
    default:  // anoUp, and an order this engine does not know
      for (int j = 0; j < M; ++j) {
        FillBlock(j);
        NoteIndexListTmp.Sort();
        AppendTmp(0, NoteIndexListTmp.Count());
      }
      break;
  }
}
