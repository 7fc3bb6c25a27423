#pragma once
// The editing state of a text control without any drawing: the text (UTF-8), the caret and the
// anchor of the selection, and the steps the keyboard makes over them (by code point and by word),
// with insertion and deletion at the selection. The single-line edit and the multi-line text
// control both keep their text here, so what they do with the keys is tested without pixels.
//
// Positions come in two forms: characters, as the controls count them to their callers (code
// points from 0, so a CR LF line break counts as two), and byte offsets into the UTF-8 text, which
// the layout works with. The caret never stops inside a code point, nor between the CR and the LF
// of a line break.
//
// The text may be shared with whoever handed it in (long notes shown in two views, and held by
// their owner): it is then never changed, and copied only at the first edit.
//
// Every edit is kept for undo and redo: a run of typed characters (or of Backspace or Delete) is
// one step, as is every other replacement (a paste, a cut). Text set from outside (SetText) starts
// a new history, since the steps before it no longer describe the text.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/Utf8.h"

class TTextModel {
 public:
  // Where the text is moves when a shared text is first edited, and by SharedText.
  const std::string& Text() const { return FShared ? *FShared : FText; }
  // Replaces the whole text; the caret and the anchor keep their characters where the new text
  // still has them.
  void SetText(std::string Value);
  // The same with a text others hold too (null: empty).
  void SetText(std::shared_ptr<const std::string> Value);
  // The text as one to share, without a copy: the model then shares it too, until its next edit.
  std::shared_ptr<const std::string> SharedText();

  // ---- in characters ----
  int Length() const;
  int SelStart() const;
  int SelLength() const;
  int CaretPos() const;
  // Collapses the selection at Value (clamped to the text).
  void SetSelStart(int Value);
  // Selects Value characters from SelStart on (clamped; a negative length selects nothing).
  void SetSelLength(int Value);
  int CharIndexOfOffset(size_t Offset) const;
  size_t OffsetOfCharIndex(int Index) const;

  // ---- in bytes ----
  size_t Caret() const { return FCaret; }
  size_t Anchor() const { return FAnchor; }
  size_t SelBegin() const { return FCaret < FAnchor ? FCaret : FAnchor; }
  size_t SelEnd() const { return FCaret < FAnchor ? FAnchor : FCaret; }
  bool HasSelection() const { return FCaret != FAnchor; }
  // Moves the caret to Offset (brought to a stop the caret may take); Extend keeps the anchor.
  void MoveTo(size_t Offset, bool Extend);
  void Select(size_t Anchor, size_t Caret);
  void SelectAll() { Select(0, Text().size()); }
  std::string SelText() const { return Text().substr(SelBegin(), SelEnd() - SelBegin()); }

  // The stops next to Offset: by code point (a CR LF as one step), and by word.
  size_t NextChar(size_t Offset) const;
  size_t PrevChar(size_t Offset) const;
  // The start of the next word (past the rest of this word or run of punctuation, and the blanks
  // after it); a line break is a step of its own.
  size_t NextWord(size_t Offset) const;
  // The start of this word, or of the one before when Offset already is at a word's start.
  size_t PrevWord(size_t Offset) const;
  // The word (or run of blanks or punctuation) around Offset, as a byte range.
  void WordAt(size_t Offset, size_t& Begin, size_t& End) const;

  // How an edit joins the history: typed text continues a run of typing at the caret, as Backspace
  // and Delete continue their own runs; any other edit is a step of its own.
  enum TEditKind { ekOther, ekTyping, ekDeleting };
  // Replaces the selection by Value; the caret ends after it with nothing selected. The byte
  // range that changed is reported through the last edit, for a layout that keeps its pieces.
  void ReplaceSelection(const std::string& Value, TEditKind Kind = ekOther);
  // Backspace and Delete: the selection, else the step before or after the caret. False when
  // nothing was there to delete.
  bool DeleteBackward();
  bool DeleteForward();

  // Takes back the last step (or puts back the last one taken back), the text and the selection as
  // they were; false when there is none. The change is reported through the last edit.
  bool CanUndo() const { return !FUndo.empty(); }
  bool CanRedo() const { return !FRedo.empty(); }
  bool Undo();
  bool Redo();

  struct TEdit {
    size_t Start = 0, OldLength = 0, NewLength = 0;
  };
  const TEdit& LastEdit() const { return FLastEdit; }

 private:
  // One step of the history: at Start, Removed was replaced by Inserted, and the selection before
  // and after.
  struct TStep {
    size_t Start = 0;
    std::string Removed, Inserted;
    size_t AnchorBefore = 0, CaretBefore = 0, AnchorAfter = 0, CaretAfter = 0;
    TEditKind Kind = ekOther;
    size_t Bytes() const;
  };
  size_t Stop(size_t Offset) const;
  void Replace(std::shared_ptr<const std::string> Shared, std::string Owned);
  // The text to edit in place (copied first while it is shared).
  std::string& Own();
  void Record(size_t Begin, const std::string& Removed, const std::string& Inserted, size_t AnchorBefore,
              size_t CaretBefore, TEditKind Kind);
  // Replaces From by To at Step's start, and selects as the step says.
  void Apply(const TStep& Step, bool Forward);
  std::shared_ptr<const std::string> FShared;  // the text while it is shared; FText then is empty
  std::string FText;
  size_t FCaret = 0, FAnchor = 0;
  TEdit FLastEdit;
  std::vector<TStep> FUndo, FRedo;
  size_t FHistoryBytes = 0;  // kept by the undo steps
  // The last step may still grow: no caret move or other edit came after it.
  bool FOpenRun = false;
};

// S folded for comparisons that ignore letter case, in every script.
std::string Utf8CaseFold(const std::string& S);
