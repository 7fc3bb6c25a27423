/*
 * Runs a multi-line text box: keys, mouse and clipboard become edits or caret moves in the model,
 * the layout turns the model's text into lines, and painting draws the lines in view. User edits
 * and replaced selections change the model first and then go through CommitEdit, which corrects
 * the view's top, updates the layout, scrolls to the caret, repaints and reports the change.
 * Replacing the whole text, the wrapping, the font or the size just marks the layout stale, and
 * EnsureLayout rebuilds it at the next use. The scroll position is kept as a text offset, not a
 * line number, so it survives rewrapping. Methods that measure lines call PrepareView or
 * EnsureLayout first.
 */
#include "platform/ui/Memo.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Styles.h"

std::string ToCrLf(const std::string& Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 32);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
      // A CR LF pair is taken as one break by skipping its LF; a lone CR or LF is a break of its
      // own. So "a\rb\n\nc" becomes "a\r\nb\r\n\r\nc", and text that already has CR LF breaks
      // keeps them unchanged.
      if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ToLf(const std::string& Text) {
  std::string out;
  out.reserve(Text.size());
  for (size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] == '\r') {
      // The LF of a pair is skipped because one LF is written for the CR; a lone CR also becomes
      // LF, and a lone LF passes through below.
      if (i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
      out += '\n';
    } else {
      out += Text[i];
    }
  }
  return out;
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
  SetCursor(crIBeam);
}

// ---- state ----

void TCustomMemo::SetReadOnly(bool Value) {
  FReadOnly = Value;
  Invalidate();
}

// An unchanged value returns early, since a stale layout costs a new layout of the text. Several
// property changes in a row cost a single rebuild, at the next use.
void TCustomMemo::SetWordWrap(bool Value) {
  if (Value == FWordWrap) return;
  FWordWrap = Value;
  FLayoutValid = false;
  Invalidate();
}

void TCustomMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == FScrollBars) return;
  FScrollBars = Value;
  FLayoutValid = false;
  Invalidate();
}

void TCustomMemo::SetBorderStyle(TEditBorderStyle Value) {
  if (Value == FBorderStyle) return;
  FBorderStyle = Value;
  FLayoutValid = false;
  Invalidate();
}

void TCustomMemo::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Wrapping depends on the width and the scroll limits on the height, so a pure move keeps the
  // layout.
  if (AWidth != Width() || AHeight != Height()) FLayoutValid = false;
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomMemo::FontChanged() {
  FLayoutValid = false;
  TWinControl::FontChanged();
}

void TCustomMemo::SetText(std::string Value) {
  // Setting the same text again reports no change and leaves the model, with its selection, as it
  // was.
  if (Value == FModel.Text()) return;
  FModel.SetText(std::move(Value));
  FLayoutValid = false;
  Invalidate();
  Change();
}

void TCustomMemo::SetText(std::shared_ptr<const std::string> Value) {
  // A null pointer is compared as the empty text. The address is compared first, which spares
  // comparing long texts when the model already holds this very string. An equal text in another
  // string object is not taken over, so the model goes on holding its own.
  if (Value ? Value.get() == &FModel.Text() || *Value == FModel.Text() : FModel.Text().empty()) return;
  FModel.SetText(std::move(Value));
  FLayoutValid = false;
  Invalidate();
  Change();
}

std::shared_ptr<const std::string> TCustomMemo::SharedText() {
  std::shared_ptr<const std::string> shared = FModel.SharedText();
  // Sharing can leave the model's text in another string object, so the layout is pointed at the
  // current one before anything measures with it.
  FLayout.Moved(FModel.Text());
  return shared;
}

void TCustomMemo::TextChanged() {
  // Text set through the control's caption (by code that knows only a control): it becomes the
  // memo's text, which the model keeps.
  SetText(TWinControl::Text());
}

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

int TCustomMemo::ScrollBarWidth() const {
  // The width is 17 pixels at 96 pixels per inch and grows with the density: 34 at 192.
  return FScrollBars == ssVertical ? MulDiv(17, Font().PixelsPerInch(), 96) : 0;
}

TRect TCustomMemo::TextRect() const {
  const int b = FBorderStyle == ebsSingle ? 1 : 0;
  // The lower bound b keeps the rectangle from turning inside out when the control is smaller than
  // its border and bar. At the default 185 by 89 with a border and a 17 pixel bar it runs from 1,1
  // to 167,88.
  return Rect(b, b, std::max(b, Width() - b - ScrollBarWidth()), std::max(b, Height() - b));
}

TRect TCustomMemo::ScrollBarRect() const {
  if (FScrollBars != ssVertical) return TRect{};
  const int b = FBorderStyle == ebsSingle ? 1 : 0;
  return Rect(std::max(b, Width() - b - ScrollBarWidth()), b, Width() - b, std::max(b, Height() - b));
}

void TCustomMemo::EnsureLayout() {
  if (FLayoutValid) return;
  // A width of -1 lays the text out without wrapping.
  FLayout.Reset(Font(), FWordWrap ? TextRect().Width() : -1, FModel.Text());
  // The flag is set before the top is restored, because the calls below reach methods that ensure
  // the layout themselves and would otherwise start the rebuild again.
  FLayoutValid = true;
  // The text may have become shorter than the old top offset. The offset is then turned into the
  // line that now holds it, so the view stays at the same text after a rewrap, unless that lies
  // below the last possible top line.
  FTopOffset = std::min(FTopOffset, FModel.Text().size());
  SetTopLine(std::min(FLayout.LineOfOffset(FTopOffset), MaxTopLine()));
}

TTextLines& TCustomMemo::Layout() {
  EnsureLayout();
  return FLayout;
}

// Must follow directly on a model edit, undo or redo, since it reads the model's last edit.
void TCustomMemo::CommitEdit() {
  // The view keeps the text at its top: after the edit when the edit was above it.
  const TTextModel::TEdit& e = FModel.LastEdit();
  // With 5 bytes at offset 10 replaced by 2, a top at 40 moves to 37, a top at 12, inside the
  // replaced part, moves to 10, and a top at 10 stays.
  if (FTopOffset >= e.Start + e.OldLength) FTopOffset += e.NewLength - e.OldLength;
  else if (FTopOffset > e.Start) FTopOffset = e.Start;
  if (FLayoutValid) {
    // A shared text was copied for its first edit.
    FLayout.Moved(FModel.Text());
    FLayout.ApplyEdit(FModel.Text(), e);
    size_t end = 0;
    // The shifted offset may lie inside a line, so it is put back to that line's start. Inserting
    // one byte at the top offset 40 first gives 41, and this returns it to 40 if the line still
    // starts there.
    FLayout.LineRange(FLayout.LineOfOffset(FTopOffset), FTopOffset, end);
  }
  FGoalX = -1;
  ScrollCaret();
  Invalidate();
  Change();
}

// ---- selection and scrolling ----

void TCustomMemo::SetSelStart(int Value) {
  FModel.SetSelStart(Value);
  FGoalX = -1;
  Invalidate();
}

void TCustomMemo::SetSelLength(int Value) {
  FModel.SetSelLength(Value);
  Invalidate();
}

// Works on a read-only memo too: InsertTyped does not test FReadOnly, so the keyboard and paste
// paths test it before they call.
void TCustomMemo::SetSelText(const std::string& Value) { InsertTyped(ToCrLf(Value), TTextModel::ekOther); }

void TCustomMemo::SelectAll() {
  FModel.SelectAll();
  Invalidate();
}

void TCustomMemo::InsertTyped(const std::string& Text, TTextModel::TEditKind Kind) {
  // Empty text with a selection deletes the selection, which is how cutting works; without one
  // there is no edit and no change to report.
  if (Text.empty() && !FModel.HasSelection()) return;
  FModel.ReplaceSelection(Text, Kind);
  CommitEdit();
}

void TCustomMemo::MoveCaret(size_t Offset, bool Extend, bool KeepGoalX) {
  FModel.MoveTo(Offset, Extend);
  // Any move other than up, down or by page forgets the remembered x, so the next vertical move
  // starts from the caret's new place.
  if (!KeepGoalX) FGoalX = -1;
  ScrollCaret();
  Invalidate();
}

int TCustomMemo::LineCount() { return Layout().LineCount(); }

int TCustomMemo::FirstVisibleLine() { return Layout().LineOfOffset(FTopOffset); }

// Uses the layout as it stands, because EnsureLayout itself ends with this call; other callers
// ensure the layout first.
void TCustomMemo::SetTopLine(int Line) {
  size_t begin = 0, end = 0;
  FLayout.LineRange(std::clamp(Line, 0, std::max(0, FLayout.LineCount() - 1)), begin, end);
  if (begin == FTopOffset) return;
  FTopOffset = begin;
  Invalidate();
}

void TCustomMemo::ScrollToChar(int Index) {
  EnsureLayout();
  FTopOffset = FModel.OffsetOfCharIndex(std::max(0, Index));
  SetTopLine(std::min(FLayout.LineOfOffset(FTopOffset), MaxTopLine()));
  // SetTopLine returns without repainting when the offset set above is already a line start, so
  // the repaint is asked for here.
  Invalidate();
}

void TCustomMemo::PrepareView() {
  EnsureLayout();
  const int h = TextRect().Height();
  // Two view heights on both sides of the caret cover a page move in either direction, so the keys
  // find laid-out lines there.
  FLayout.Prepare(FModel.Caret(), 2 * h, 2 * h);
  FLayout.Prepare(FTopOffset, 0, h);
}

int TCustomMemo::VisibleLines() {
  PrepareView();
  // Counts the lines that fit whole: with 16 pixel lines and a height of 87, five fit (80) and a
  // sixth does not (96). The result is at least 1, so paging still moves when a single line is
  // taller than the view.
  const int h = TextRect().Height(), first = FirstVisibleLine(), top = FLayout.LineTop(first);
  int n = 0;
  while (first + n < FLayout.LineCount() && FLayout.LineTop(first + n + 1) - top <= h) ++n;
  return std::max(1, n);
}

int TCustomMemo::MaxTopLine() {
  const int h = TextRect().Height();
  FLayout.Prepare(FModel.Text().size(), h, 0);
  int l = FLayout.LineCount();
  while (l > 0 && FLayout.Height() - FLayout.LineTop(l - 1) <= h) --l;
  return std::min(l, std::max(0, FLayout.LineCount() - 1));
}

void TCustomMemo::LineScroll(int Lines) {
  EnsureLayout();
  const int h = TextRect().Height(), step = FLayout.LineHeight(FirstVisibleLine());
  // The distance to lay out is estimated from the first shown line's height and capped at four
  // view heights, so a huge jump does not lay out everything in between. Scrolling down adds one
  // more height for the page that comes into view.
  const int pixels = int(std::min<long long>(4LL * h, std::llabs(Lines) * 1LL * step));
  FLayout.Prepare(FTopOffset, Lines < 0 ? pixels : 0, Lines > 0 ? pixels + h : h);
  const int last = MaxTopLine();
  SetTopLine(std::clamp(FirstVisibleLine() + Lines, 0, last));
}

void TCustomMemo::ScrollCaret() {
  PrepareView();
  const size_t caret = FModel.Caret();
  const int top = FirstVisibleLine(), line = FLayout.LineOfOffset(caret);
  const int h = TextRect().Height();
  if (caret < FTopOffset) {
    SetTopLine(line);
  } else if (FLayout.LineTop(line + 1) - FLayout.LineTop(top) > h) {
    // The caret's line becomes the last one shown.
    int t = line;
    while (t > 0 && FLayout.LineTop(line + 1) - FLayout.LineTop(t - 1) <= h) --t;
    SetTopLine(t);
  }
}

int TCustomMemo::CharFromPos(TPoint P) {
  PrepareView();
  const TRect r = TextRect();
  // The point is moved from client to layout coordinates by taking off the text area's corner and
  // adding the height scrolled away. The layout answers with a byte offset, which the model turns
  // into a character index.
  return FModel.CharIndexOfOffset(FLayout.OffsetAt(P.X - r.Left, P.Y - r.Top + FLayout.LineTop(FirstVisibleLine())));
}

TPoint TCustomMemo::PosFromChar(int Index) {
  PrepareView();
  const TRect r = TextRect();
  const TRect c = FLayout.CursorRect(FModel.OffsetOfCharIndex(Index));
  return Point(r.Left + c.Left, r.Top + c.Top - FLayout.LineTop(FirstVisibleLine()));
}

// ---- clipboard ----

void TCustomMemo::CutToClipboard() {
  // The read-only test comes before the copy, so a refused cut leaves the clipboard alone.
  if (FReadOnly || !FModel.HasSelection()) return;
  CopyToClipboard();
  InsertTyped("", TTextModel::ekOther);
}

void TCustomMemo::CopyToClipboard() {
  if (FModel.HasSelection()) Clipboard().SetAsText(ToLf(FModel.SelText()));
}

void TCustomMemo::PasteFromClipboard() {
  if (FReadOnly) return;
  const std::string text = Clipboard().AsText();
  // Nothing to paste, or a read that failed: the selection stays.
  if (!text.empty()) InsertTyped(ToCrLf(text), TTextModel::ekOther);
}

void TCustomMemo::Undo() {
  if (!FReadOnly && FModel.Undo()) CommitEdit();
}

void TCustomMemo::Redo() {
  if (!FReadOnly && FModel.Redo()) CommitEdit();
}

// ---- keyboard ----

void TCustomMemo::KeyDown(int& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  // The inherited handling may set the key to 0 to take it, and the memo then does nothing with
  // it.
  if (Key == 0) return;
  if (RunEditingKey(*this, Key, Shift)) {
    Key = 0;
    return;
  }
  PrepareView();
  const bool shift = Shift.Has(ssShift), ctrl = Shift.Has(ssCtrl);
  const size_t caret = FModel.Caret();
  const int line = FLayout.LineOfOffset(caret);
  // The x is remembered at the first vertical move and kept through the following ones. A caret at
  // x 120 that passes a line ending at 40 returns to 120 on the next long line. Targets outside
  // the text are held to the first or last line.
  auto toLine = [&](int Target) {
    if (FGoalX < 0) FGoalX = FLayout.CursorRect(caret).Left;
    MoveCaret(FLayout.OffsetOnLine(std::clamp(Target, 0, FLayout.LineCount() - 1), FGoalX), shift, true);
  };
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = Key == VK_LEFT;
      // Without Shift or Ctrl an arrow collapses the selection to its near side and goes no
      // further: a selection from 3 to 8 leaves the caret at 3 for Left and at 8 for Right.
      if (!shift && !ctrl && FModel.HasSelection()) MoveCaret(left ? FModel.SelBegin() : FModel.SelEnd(), false);
      else if (ctrl) MoveCaret(left ? FModel.PrevWord(caret) : FModel.NextWord(caret), shift);
      else MoveCaret(left ? FModel.PrevChar(caret) : FModel.NextChar(caret), shift);
      break;
    }
    case VK_UP:
    case VK_DOWN:
      toLine(line + (Key == VK_UP ? -1 : 1));
      break;
    case VK_PRIOR:
    case VK_NEXT: {
      const int page = VisibleLines() * (Key == VK_PRIOR ? -1 : 1);
      // The view moves by the page before the caret does, so the caret keeps its row on the screen
      // where the text allows it; the other way round, scrolling to the caret would move the view
      // just far enough to show its line.
      LineScroll(page);
      toLine(line + page);
      break;
    }
    case VK_HOME:
    case VK_END: {
      size_t begin = 0, end = 0;
      FLayout.LineRange(line, begin, end);
      if (ctrl) MoveCaret(Key == VK_HOME ? 0 : FModel.Text().size(), shift);
      else MoveCaret(Key == VK_HOME ? begin : end, shift);
      break;
    }
    case VK_DELETE:
      if (shift) CutToClipboard();
      else if (!FReadOnly && FModel.DeleteForward()) CommitEdit();
      break;
    case VK_INSERT:
      if (ctrl) CopyToClipboard();
      else if (shift) PasteFromClipboard();
      return;
    default:
      // Keys the memo does not use leave before Key is cleared, so the caller still sees them.
      return;
  }
  Key = 0;
}

void TCustomMemo::KeyPress(std::string& Key) {
  TWinControl::KeyPress(Key);
  if (Key.empty() || RunEditingCharacter(*this, Key)) return;
  // Enter is handled ahead of the control character test below, which would drop it.
  if (Key == "\r") {
    if (!FReadOnly) InsertTyped("\r\n");
    return;
  }
  // Tab, Escape and the rest of the control characters are the dialog's.
  if (!IsControlCharacter(Key) && !FReadOnly) InsertTyped(Key);
}

void TCustomMemo::DeleteBackward() {
  if (!FReadOnly && FModel.DeleteBackward()) CommitEdit();
}

// ---- mouse ----

TRect TCustomMemo::ThumbRect() {
  EnsureLayout();
  const TRect bar = ScrollBarRect();
  const int n = std::max(1, FLayout.LineCount()), visible = VisibleLines(), last = MaxTopLine();
  if (bar.IsEmpty() || n <= visible || last <= 0) return TRect{};
  // Never shorter than the bar is wide, so long notes keep a thumb to take hold of.
  const int length = std::min(bar.Height(), std::max(bar.Width(), int(int64_t(bar.Height()) * visible / n)));
  const int top = bar.Top + int(int64_t(bar.Height() - length) * std::min(FirstVisibleLine(), last) / last);
  const int inset = std::max(1, bar.Width() / 6);
  return Rect(bar.Left + inset, top, bar.Right - inset, top + length);
}

void TCustomMemo::ScrollBarPress(int Y) {
  const TRect thumb = ThumbRect();
  if (thumb.IsEmpty()) return;
  // Keeping where in the thumb the press landed stops the thumb from jumping to the pointer when
  // the drag begins. A press above or below it moves one page.
  if (Y >= thumb.Top && Y < thumb.Bottom) FThumbGrab = Y - thumb.Top;
  else LineScroll(Y < thumb.Top ? -VisibleLines() : VisibleLines());
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (ScrollBarRect().Contains(Point(X, Y))) {
    ScrollBarPress(Y);
    return;
  }
  PrepareView();
  const TRect r = TextRect();
  const size_t at = FLayout.OffsetAt(X - r.Left, Y - r.Top + FLayout.LineTop(FirstVisibleLine()));
  if (Shift.Has(ssDouble)) {
    size_t begin = 0, end = 0;
    FModel.WordAt(at, begin, end);
    FModel.Select(begin, end);
    // Drag selection stays off after a double click, as the next small movement would otherwise
    // replace the selected word.
    FMouseSelecting = false;
    Invalidate();
    return;
  }
  MoveCaret(at, Shift.Has(ssShift));
  FMouseSelecting = true;
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  // Moving without the left button ends both kinds of drag, even when the release was not reported
  // here.
  if (!Shift.Has(ssLeft)) {
    FMouseSelecting = false;
    FThumbGrab = -1;
    return;
  }
  if (FThumbGrab >= 0) {
    // The thumb's travel spans the lines the view can start at.
    const TRect bar = ScrollBarRect(), thumb = ThumbRect();
    const int travel = std::max(1, bar.Height() - thumb.Height()), last = MaxTopLine();
    const int y = std::clamp(Y - FThumbGrab - bar.Top, 0, travel);
    SetTopLine(int(int64_t(y) * last / travel));
    return;
  }
  if (!FMouseSelecting) return;
  // Past the top or bottom edge the selection takes the line beyond it, which scrolls into view.
  PrepareView();
  const TRect r = TextRect();
  MoveCaret(FLayout.OffsetAt(X - r.Left, Y - r.Top + FLayout.LineTop(FirstVisibleLine())), true);
}

void TCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FMouseSelecting = false;
  FThumbGrab = -1;
  if (Button == mbRight) {
    bool handled = false;
    const TPoint screen = ClientToScreen(Point(X, Y));
    // The request climbs from the memo through its parents until one of them handles it.
    for (TControl* c = this; c && !handled; c = c->Parent()) c->DoContextPopup(screen, handled);
    FContextAsked = true;  // the form's own request after the release is this one
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomMemo::DoContextPopup(TPoint MousePos, bool& Handled) {
  // The mark works once: it answers the request that follows a right-button release as handled, so
  // the menu does not open a second time, and later requests go the inherited way.
  if (FContextAsked) {
    FContextAsked = false;
    Handled = true;
    return;
  }
  TWinControl::DoContextPopup(MousePos, Handled);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  // A wheel step of 120 scrolls three lines up, and -120 three lines down. The wheel counts as
  // handled even when the text is already at its end.
  LineScroll(-WheelDelta * 3 / 120);
  return true;
}

void TCustomMemo::DoExit() {
  FMouseSelecting = false;
  // The border colour, the caret and, with FHideSelection, the highlight depend on the focus.
  Invalidate();
  TWinControl::DoExit();
}

// ---- drawing ----

void TCustomMemo::PaintWindow(TCanvas& Canvas) {
  PrepareView();
  const TRect client = ClientRect();
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(client);
  if (FBorderStyle == ebsSingle) {
    Canvas.Pen() = TPen{Focused() ? clHighlight : clBtnShadow, 1};
    Canvas.FrameRect(client);
  }
  const TRect r = TextRect();
  cairo_t* cr = Canvas.Context();
  cairo_save(cr);
  cairo_rectangle(cr, r.Left, r.Top, r.Width(), r.Height());
  cairo_clip(cr);
  const int top = FLayout.LineTop(FirstVisibleLine());
  const bool showSelection = Focused() || !FHideSelection;
  const TColor text = EnabledInChain() ? Font().Color() : clGrayText;
  // Only the band in view is drawn, shifted up by the height scrolled away. A hidden selection is
  // passed as the empty range 0 to 0.
  FLayout.Draw(cr, r.Left, r.Top - top, top, top + r.Height(), text, showSelection ? FModel.SelBegin() : 0,
               showSelection ? FModel.SelEnd() : 0, clHighlight, clHighlightText);
  if (Focused()) {
    const TRect c = FLayout.CursorRect(FModel.Caret());
    // The caret is 1 pixel wide at 96 pixels per inch and 2 at 192.
    const int w = std::max(1, Font().PixelsPerInch() / 96);
    Canvas.Brush() = TBrush{text, bsSolid};
    Canvas.FillRect(Rect(r.Left + c.Left, r.Top + c.Top - top, r.Left + c.Left + w, r.Top + c.Bottom - top));
  }
  // The clip to the text area ends here, because the scroll bar lies outside it and would not be
  // painted.
  cairo_restore(cr);
  if (FScrollBars == ssVertical) {
    Canvas.Brush() = TBrush{clBtnFace, bsSolid};
    Canvas.FillRect(ScrollBarRect());
    const TRect thumb = ThumbRect();
    if (!thumb.IsEmpty()) {
      // The thumb in the text's colour, faint, so it shows on any background and skin.
      const TColor c = ColorToRGB(EnabledInChain() ? Font().Color() : clGrayText);
      cairo_rectangle(cr, thumb.Left, thumb.Top, thumb.Width(), thumb.Height());
      cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, 0.4);
      cairo_fill(cr);
    }
  }
}
