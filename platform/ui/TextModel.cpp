/*
 * Holds an editable UTF-8 text with its caret, anchor and undo history, all measured in byte
 * offsets. The text sits either in a shared read-only string or in a private one, and Own brings
 * it into the private one before an edit touches it. User edits end in ReplaceSelection, which
 * swaps the selected bytes and hands the step to Record; Undo and Redo replay steps through Apply.
 * Each change leaves in FLastEdit which bytes were replaced and by how many, so a layout can
 * follow it. Positions pass through Stop, which keeps them off the middle of a character or of a
 * CR LF pair.
 */
#include "platform/ui/TextModel.h"

#include <glib.h>

#include <algorithm>

// ---------------------------------------------------------------------------------------------
// Letter case

std::string Utf8CaseFold(const std::string& S) {
  // Folding is for comparing, not for locating: "ß" becomes "ss", so character positions in the
  // result need not match those in S.
  gchar* f = g_utf8_casefold(S.data(), gssize(S.size()));
  std::string r = f ? f : S;
  g_free(f);
  return r;
}

// ---------------------------------------------------------------------------------------------
// The model

namespace {
enum TCharClass { ccWord, ccBlank, ccBreak, ccPunct };

// Breaks are tested first because g_unichar_isspace accepts CR and LF too. Marks count as word
// characters, so a combining accent does not split a word.
TCharClass ClassOf(char32_t C) {
  if (C == '\r' || C == '\n') return ccBreak;
  if (C == ' ' || C == '\t' || g_unichar_isspace(C)) return ccBlank;
  if (C == '_' || g_unichar_isalnum(C) || g_unichar_ismark(C)) return ccWord;
  return ccPunct;
}
}  // namespace

namespace {
// What the history keeps at most of removed and inserted text; the oldest steps go first, the
// last one always stays.
constexpr size_t HistoryByteLimit = size_t(256) << 20;
constexpr size_t HistoryStepLimit = 10000;
}  // namespace

size_t TTextModel::TStep::Bytes() const { return Removed.size() + Inserted.size(); }

void TTextModel::SetText(std::string Value) { Replace(nullptr, std::move(Value)); }

void TTextModel::SetText(std::shared_ptr<const std::string> Value) {
  if (!Value) Value = std::make_shared<const std::string>();
  Replace(std::move(Value), std::string());
}

// Moves the private text into a shared string without copying its bytes. The string object that
// holds the text changes while offsets stay valid, so a pointer to the old holder must be renewed.
std::shared_ptr<const std::string> TTextModel::SharedText() {
  if (!FShared) {
    FShared = std::make_shared<const std::string>(std::move(FText));
    FText = std::string();
  }
  return FShared;
}

void TTextModel::Replace(std::shared_ptr<const std::string> Shared, std::string Owned) {
  FUndo.clear();
  FRedo.clear();
  FHistoryBytes = 0;
  FOpenRun = false;
  // Caret and anchor are kept as character indices, counted while the old text is still in place,
  // because byte offsets would not fit the new one.
  const int caret = CaretPos(), anchor = CharIndexOfOffset(FAnchor);
  const size_t oldSize = Text().size();
  FShared = std::move(Shared);
  FText = std::move(Owned);
  FLastEdit = TEdit{0, oldSize, Text().size()};
  FCaret = Stop(OffsetOfCharIndex(caret));
  FAnchor = Stop(OffsetOfCharIndex(anchor));
}

// Other holders of the shared string keep it unchanged, since the edit works on a copy.
std::string& TTextModel::Own() {
  if (FShared) {
    // Room for a good deal of typing before the text has to move again.
    FText.reserve(FShared->size() + FShared->size() / 8 + 64);
    FText.assign(*FShared);
    FShared.reset();
  }
  return FText;
}

int TTextModel::Length() const { return Utf8Length(Text()); }
int TTextModel::SelStart() const { return CharIndexOfOffset(SelBegin()); }
int TTextModel::SelLength() const { return CharIndexOfOffset(SelEnd()) - SelStart(); }
int TTextModel::CaretPos() const { return CharIndexOfOffset(FCaret); }

void TTextModel::SetSelStart(int Value) {
  const size_t o = Stop(OffsetOfCharIndex(std::max(0, Value)));
  Select(o, o);
}

void TTextModel::SetSelLength(int Value) {
  const size_t begin = SelBegin();
  const size_t end = Value <= 0 ? begin : Utf8Offset(Text(), SelStart() + Value);
  Select(begin, end);
}

int TTextModel::CharIndexOfOffset(size_t Offset) const { return Utf8Length(std::string_view(Text()).substr(0, Offset)); }

size_t TTextModel::OffsetOfCharIndex(int Index) const { return Utf8Offset(Text(), Index); }

// In "a\r\nb" offset 2 lies between CR and LF and becomes 1; an offset past the end becomes the
// text's size.
size_t TTextModel::Stop(size_t Offset) const {
  size_t o = std::min(Offset, Text().size());
  o = Utf8BoundaryAtOrBefore(Text(), o);
  if (o > 0 && o < Text().size() && Text()[o - 1] == '\r' && Text()[o] == '\n') --o;
  return o;
}

void TTextModel::MoveTo(size_t Offset, bool Extend) {
  // Ends the run, so typing after a caret move starts an undo step of its own.
  FOpenRun = false;
  FCaret = Stop(Offset);
  if (!Extend) FAnchor = FCaret;
}

void TTextModel::Select(size_t Anchor, size_t Caret) {
  FOpenRun = false;
  FAnchor = Stop(Anchor);
  FCaret = Stop(Caret);
}

size_t TTextModel::NextChar(size_t Offset) const {
  const size_t o = Stop(Offset);
  if (o + 1 < Text().size() && Text()[o] == '\r' && Text()[o + 1] == '\n') return o + 2;
  return Utf8NextOffset(Text(), o);
}

size_t TTextModel::PrevChar(size_t Offset) const {
  const size_t o = Stop(Offset);
  // The second Stop matters after CR LF: in "a\r\nb" the step back from 3 gives 2, which Stop
  // moves to 1.
  return Stop(Utf8PrevOffset(Text(), o));
}

// In "foo  bar" offset 0 goes over the word to 3, then over the blanks to 5. A line break stops
// the walk and is crossed only when it starts there.
size_t TTextModel::NextWord(size_t Offset) const {
  size_t o = Stop(Offset);
  if (o >= Text().size()) return Text().size();
  const TCharClass c = ClassOf(Utf8CodePointAt(Text(), o));
  if (c == ccBreak) return NextChar(o);
  if (c != ccBlank)
    while (o < Text().size() && ClassOf(Utf8CodePointAt(Text(), o)) == c) o = NextChar(o);
  while (o < Text().size() && ClassOf(Utf8CodePointAt(Text(), o)) == ccBlank) o = NextChar(o);
  return o;
}

// In "foo  bar" offset 5 goes back over the blanks to 3, then over the word to 0. Blanks that
// begin a line end the walk at that line's start.
size_t TTextModel::PrevWord(size_t Offset) const {
  size_t o = Stop(Offset);
  if (o == 0) return 0;
  auto before = [&](size_t at) { return ClassOf(Utf8CodePointAt(Text(), PrevChar(at))); };
  if (before(o) == ccBreak) return PrevChar(o);
  while (o > 0 && before(o) == ccBlank) o = PrevChar(o);
  if (o == 0 || before(o) == ccBreak) return o;
  const TCharClass c = before(o);
  while (o > 0 && before(o) == c) o = PrevChar(o);
  return o;
}

void TTextModel::WordAt(size_t Offset, size_t& Begin, size_t& End) const {
  Begin = End = Stop(Offset);
  if (End >= Text().size()) {
    if (Begin == 0) return;
    Begin = PrevChar(Begin);  // at the end: the word before
  }
  const TCharClass c = ClassOf(Utf8CodePointAt(Text(), Begin));
  if (c == ccBreak) {
    End = NextChar(Begin);
    return;
  }
  while (Begin > 0 && ClassOf(Utf8CodePointAt(Text(), PrevChar(Begin))) == c) Begin = PrevChar(Begin);
  End = Begin;
  while (End < Text().size() && ClassOf(Utf8CodePointAt(Text(), End)) == c) End = NextChar(End);
}

void TTextModel::ReplaceSelection(const std::string& Value, TEditKind Kind) {
  const size_t begin = SelBegin(), end = SelEnd();
  const size_t anchorBefore = FAnchor, caretBefore = FCaret;
  // Copied before the replace, which overwrites these bytes; Record needs them for undo.
  std::string removed = Text().substr(begin, end - begin);
  Own().replace(begin, end - begin, Value);
  FLastEdit = TEdit{begin, end - begin, Value.size()};
  FCaret = FAnchor = Stop(begin + Value.size());
  Record(begin, removed, Value, anchorBefore, caretBefore, Kind);
}

void TTextModel::Record(size_t Begin, const std::string& Removed, const std::string& Inserted, size_t AnchorBefore,
                        size_t CaretBefore, TEditKind Kind) {
  if (Removed.empty() && Inserted.empty()) return;
  // Redo steps hold offsets into the text as it was before this edit, so they no longer apply.
  FRedo.clear();
  TStep* last = FUndo.empty() ? nullptr : &FUndo.back();
  // A run goes on where the last step of its kind left the caret: typing appends, Backspace
  // prepends what it removes, Delete appends it.
  if (FOpenRun && last && Kind != ekOther && last->Kind == Kind && last->CaretAfter == CaretBefore) {
    // With "a" typed at 5, "b" must come at 5 + 1 = 6, giving one step that inserts "ab".
    if (Kind == ekTyping && Removed.empty() && Begin == last->Start + last->Inserted.size()) {
      last->Inserted += Inserted;
    } else if (Kind == ekDeleting && Inserted.empty() && last->Inserted.empty() &&
               Begin + Removed.size() == last->Start) {
      // Backspace over "c" at 7 and then "b" at 6 fits, as 6 + 1 = 7: the step now removes "bc"
      // from 6.
      last->Removed.insert(0, Removed);
      last->Start = Begin;
    } else if (Kind == ekDeleting && Inserted.empty() && last->Inserted.empty() && Begin == last->Start) {
      last->Removed += Removed;
    } else {
      last = nullptr;
    }
    if (last) {
      FHistoryBytes += Removed.size() + Inserted.size();
      // Only the positions after the step move on; those before it stay from the run's first edit,
      // so one Undo takes back the whole run.
      last->AnchorAfter = FAnchor;
      last->CaretAfter = FCaret;
      return;
    }
  }
  FUndo.push_back(TStep{Begin, Removed, Inserted, AnchorBefore, CaretBefore, FAnchor, FCaret, Kind});
  FHistoryBytes += Removed.size() + Inserted.size();
  FOpenRun = Kind != ekOther;
  size_t drop = 0;
  // With 10001 small steps, drop becomes 1 and 10000 remain.
  while (FUndo.size() - drop > 1 && (FHistoryBytes > HistoryByteLimit || FUndo.size() - drop > HistoryStepLimit)) {
    FHistoryBytes -= FUndo[drop].Bytes();
    ++drop;
  }
  FUndo.erase(FUndo.begin(), FUndo.begin() + std::ptrdiff_t(drop));
}

// A step fits only the text exactly as its neighbour in the history left it, so steps must be
// applied in stack order. Undoing one that put "xyz" for "ab" at 2 replaces 3 bytes there with 2.
void TTextModel::Apply(const TStep& Step, bool Forward) {
  const std::string& from = Forward ? Step.Removed : Step.Inserted;
  const std::string& to = Forward ? Step.Inserted : Step.Removed;
  Own().replace(Step.Start, from.size(), to);
  FLastEdit = TEdit{Step.Start, from.size(), to.size()};
  FAnchor = Stop(Forward ? Step.AnchorAfter : Step.AnchorBefore);
  FCaret = Stop(Forward ? Step.CaretAfter : Step.CaretBefore);
  FOpenRun = false;
}

bool TTextModel::Undo() {
  if (FUndo.empty()) return false;
  Apply(FUndo.back(), false);
  // FHistoryBytes counts the undo steps only. The size is read before the move below, which may
  // empty the step's strings.
  FHistoryBytes -= FUndo.back().Bytes();
  FRedo.push_back(std::move(FUndo.back()));
  FUndo.pop_back();
  return true;
}

bool TTextModel::Redo() {
  if (FRedo.empty()) return false;
  Apply(FRedo.back(), true);
  FHistoryBytes += FRedo.back().Bytes();
  FUndo.push_back(std::move(FRedo.back()));
  FRedo.pop_back();
  return true;
}

bool TTextModel::DeleteBackward() {
  if (!HasSelection()) {
    if (FCaret == 0) return false;
    // Selects the character before the caret, a CR LF pair as one, so ReplaceSelection removes it
    // like any selection.
    FAnchor = PrevChar(FCaret);
  }
  ReplaceSelection("", ekDeleting);
  return true;
}

bool TTextModel::DeleteForward() {
  if (!HasSelection()) {
    if (FCaret >= Text().size()) return false;
    FAnchor = NextChar(FCaret);
  }
  ReplaceSelection("", ekDeleting);
  return true;
}
