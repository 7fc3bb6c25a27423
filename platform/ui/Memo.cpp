#include "platform/ui/Memo.h"

#include <algorithm>

#include "platform/ui/Clipboard.h"
#include "platform/ui/Styles.h"

std::string ToCrLf(const std::string& Text) {
  std::string out;
  out.reserve(Text.size() + Text.size() / 32);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c == '\0') continue;
    if (c == '\r' || c == '\n') {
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
  if (AWidth != Width() || AHeight != Height()) FLayoutValid = false;
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TCustomMemo::FontChanged() {
  FLayoutValid = false;
  TWinControl::FontChanged();
}

void TCustomMemo::TextChanged() {
  if (!FCommitting) {
    FModel.SetText(Caption());
    FLayoutValid = false;
  }
  // The edit is in place: text a change handler sets from here on is new text.
  FCommitting = false;
  Invalidate();
  Change();
}

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

int TCustomMemo::ScrollBarWidth() const {
  return FScrollBars == ssVertical ? MulDiv(17, Font().PixelsPerInch(), 96) : 0;
}

TRect TCustomMemo::TextRect() const {
  const int b = FBorderStyle == ebsSingle ? 1 : 0;
  return Rect(b, b, std::max(b, Width() - b - ScrollBarWidth()), std::max(b, Height() - b));
}

TRect TCustomMemo::ScrollBarRect() const {
  if (FScrollBars != ssVertical) return TRect{};
  const int b = FBorderStyle == ebsSingle ? 1 : 0;
  return Rect(std::max(b, Width() - b - ScrollBarWidth()), b, Width() - b, std::max(b, Height() - b));
}

void TCustomMemo::EnsureLayout() {
  if (FLayoutValid) return;
  FLayout.Reset(Font(), FWordWrap ? TextRect().Width() : -1, FModel.Text());
  FLayoutValid = true;
  FTopLine = std::clamp(FTopLine, 0, MaxTopLine());
}

const TTextLines& TCustomMemo::Layout() {
  EnsureLayout();
  return FLayout;
}

void TCustomMemo::CommitEdit() {
  if (FLayoutValid) FLayout.ApplyEdit(FModel.Text(), FModel.LastEdit());
  FGoalX = -1;
  ScrollCaret();
  struct TScope {
    bool& Flag;
    explicit TScope(bool& F) : Flag(F) { Flag = true; }
    ~TScope() { Flag = false; }
  } scope(FCommitting);
  SetCaption(FModel.Text());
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

void TCustomMemo::SetSelText(const std::string& Value) { InsertTyped(ToCrLf(Value)); }

void TCustomMemo::SelectAll() {
  FModel.SelectAll();
  Invalidate();
}

void TCustomMemo::InsertTyped(const std::string& Text) {
  if (Text.empty() && !FModel.HasSelection()) return;
  FModel.ReplaceSelection(Text);
  CommitEdit();
}

void TCustomMemo::MoveCaret(size_t Offset, bool Extend, bool KeepGoalX) {
  FModel.MoveTo(Offset, Extend);
  if (!KeepGoalX) FGoalX = -1;
  ScrollCaret();
  Invalidate();
}

int TCustomMemo::LineCount() { return Layout().LineCount(); }

int TCustomMemo::VisibleLines() {
  EnsureLayout();
  const int h = TextRect().Height(), top = FLayout.LineTop(FTopLine);
  int n = 0;
  while (FTopLine + n < FLayout.LineCount() && FLayout.LineTop(FTopLine + n + 1) - top <= h) ++n;
  return std::max(1, n);
}

int TCustomMemo::MaxTopLine() {
  const int h = TextRect().Height(), bottom = FLayout.Height();
  int l = FLayout.LineCount();
  while (l > 0 && bottom - FLayout.LineTop(l - 1) <= h) --l;
  return std::min(l, std::max(0, FLayout.LineCount() - 1));
}

void TCustomMemo::LineScroll(int Lines) {
  EnsureLayout();
  const int top = std::clamp(FTopLine + Lines, 0, MaxTopLine());
  if (top == FTopLine) return;
  FTopLine = top;
  Invalidate();
}

void TCustomMemo::ScrollCaret() {
  EnsureLayout();
  const int line = FLayout.LineOfOffset(FModel.Caret());
  const int h = TextRect().Height();
  int top = FTopLine;
  if (line < top) top = line;
  while (top < line && FLayout.LineTop(line + 1) - FLayout.LineTop(top) > h) ++top;
  if (top != FTopLine) {
    FTopLine = top;
    Invalidate();
  }
}

int TCustomMemo::CharFromPos(TPoint P) {
  EnsureLayout();
  const TRect r = TextRect();
  return FModel.CharIndexOfOffset(FLayout.OffsetAt(P.X - r.Left, P.Y - r.Top + FLayout.LineTop(FTopLine)));
}

TPoint TCustomMemo::PosFromChar(int Index) {
  EnsureLayout();
  const TRect r = TextRect();
  const TRect c = FLayout.CursorRect(FModel.OffsetOfCharIndex(Index));
  return Point(r.Left + c.Left, r.Top + c.Top - FLayout.LineTop(FTopLine));
}

// ---- clipboard ----

void TCustomMemo::CutToClipboard() {
  if (FReadOnly || !FModel.HasSelection()) return;
  CopyToClipboard();
  InsertTyped("");
}

void TCustomMemo::CopyToClipboard() {
  if (FModel.HasSelection()) Clipboard().SetAsText(ToLf(FModel.SelText()));
}

void TCustomMemo::PasteFromClipboard() {
  if (FReadOnly) return;
  const std::string text = Clipboard().AsText();
  // Nothing to paste, or a read that failed: the selection stays.
  if (!text.empty()) InsertTyped(ToCrLf(text));
}

// ---- keyboard ----

void TCustomMemo::KeyDown(int& Key, TShiftState Shift) {
  TWinControl::KeyDown(Key, Shift);
  if (Key == 0) return;
  EnsureLayout();
  const bool shift = Shift.Has(ssShift), ctrl = Shift.Has(ssCtrl);
  const size_t caret = FModel.Caret();
  const int line = FLayout.LineOfOffset(caret);
  auto toLine = [&](int Target) {
    if (FGoalX < 0) FGoalX = FLayout.CursorRect(caret).Left;
    MoveCaret(FLayout.OffsetOnLine(std::clamp(Target, 0, FLayout.LineCount() - 1), FGoalX), shift, true);
  };
  switch (Key) {
    case VK_LEFT:
    case VK_RIGHT: {
      const bool left = Key == VK_LEFT;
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
      return;
  }
  Key = 0;
}

void TCustomMemo::KeyPress(std::string& Key) {
  TWinControl::KeyPress(Key);
  if (Key.empty() || RunEditingCharacter(*this, Key)) return;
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

void TCustomMemo::ScrollBarPress(int Y) {
  EnsureLayout();
  const TRect bar = ScrollBarRect();
  const int n = std::max(1, FLayout.LineCount());
  const int thumbTop = bar.Top + bar.Height() * FTopLine / n;
  const int thumbBottom = bar.Top + bar.Height() * std::min(n, FTopLine + VisibleLines()) / n;
  if (Y >= thumbTop && Y < thumbBottom) FThumbGrab = Y - thumbTop;
  else LineScroll(Y < thumbTop ? -VisibleLines() : VisibleLines());
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TWinControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  if (ScrollBarRect().Contains(Point(X, Y))) {
    ScrollBarPress(Y);
    return;
  }
  EnsureLayout();
  const TRect r = TextRect();
  const size_t at = FLayout.OffsetAt(X - r.Left, Y - r.Top + FLayout.LineTop(FTopLine));
  if (Shift.Has(ssDouble)) {
    size_t begin = 0, end = 0;
    FModel.WordAt(at, begin, end);
    FModel.Select(begin, end);
    FMouseSelecting = false;
    Invalidate();
    return;
  }
  MoveCaret(at, Shift.Has(ssShift));
  FMouseSelecting = true;
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y) {
  TWinControl::MouseMove(Shift, X, Y);
  if (!Shift.Has(ssLeft)) {
    FMouseSelecting = false;
    FThumbGrab = -1;
    return;
  }
  EnsureLayout();
  if (FThumbGrab >= 0) {
    const TRect bar = ScrollBarRect();
    const int line = (Y - FThumbGrab - bar.Top) * std::max(1, FLayout.LineCount()) / std::max(1, bar.Height());
    LineScroll(line - FTopLine);
    return;
  }
  if (!FMouseSelecting) return;
  // Past the top or bottom edge the selection takes the line beyond it, which scrolls into view.
  const TRect r = TextRect();
  MoveCaret(FLayout.OffsetAt(X - r.Left, Y - r.Top + FLayout.LineTop(FTopLine)), true);
}

void TCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  FMouseSelecting = false;
  FThumbGrab = -1;
  if (Button == mbRight) {
    bool handled = false;
    const TPoint screen = ClientToScreen(Point(X, Y));
    for (TControl* c = this; c && !handled; c = c->Parent()) c->DoContextPopup(screen, handled);
    FContextAsked = true;  // the form's own request after the release is this one
  }
  TWinControl::MouseUp(Button, Shift, X, Y);
}

void TCustomMemo::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FContextAsked) {
    FContextAsked = false;
    Handled = true;
    return;
  }
  TWinControl::DoContextPopup(MousePos, Handled);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  if (TWinControl::DoMouseWheel(Shift, WheelDelta, MousePos)) return true;
  LineScroll(-WheelDelta * 3 / 120);
  return true;
}

void TCustomMemo::DoExit() {
  FMouseSelecting = false;
  Invalidate();
  TWinControl::DoExit();
}

// ---- drawing ----

void TCustomMemo::PaintWindow(TCanvas& Canvas) {
  EnsureLayout();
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
  const int top = FLayout.LineTop(FTopLine);
  const bool showSelection = Focused() || !FHideSelection;
  const TColor text = EnabledInChain() ? Font().Color() : clGrayText;
  FLayout.Draw(cr, r.Left, r.Top - top, top, top + r.Height(), text, showSelection ? FModel.SelBegin() : 0,
               showSelection ? FModel.SelEnd() : 0, clHighlight, clHighlightText);
  if (Focused()) {
    const TRect c = FLayout.CursorRect(FModel.Caret());
    const int w = std::max(1, Font().PixelsPerInch() / 96);
    Canvas.Brush() = TBrush{text, bsSolid};
    Canvas.FillRect(Rect(r.Left + c.Left, r.Top + c.Top - top, r.Left + c.Left + w, r.Top + c.Bottom - top));
  }
  cairo_restore(cr);
  if (FScrollBars == ssVertical) {
    const TRect bar = ScrollBarRect();
    Canvas.Brush() = TBrush{clBtnFace, bsSolid};
    Canvas.FillRect(bar);
    const int n = std::max(1, FLayout.LineCount()), visible = VisibleLines();
    if (n > visible) {
      const int inset = std::max(1, bar.Width() / 6);
      const int thumbTop = bar.Top + bar.Height() * FTopLine / n;
      const int thumbBottom = std::max(thumbTop + inset * 3, bar.Top + bar.Height() * std::min(n, FTopLine + visible) / n);
      // The thumb in the text's colour, faint, so it shows on any background and skin.
      const TColor c = ColorToRGB(EnabledInChain() ? Font().Color() : clGrayText);
      cairo_rectangle(cr, bar.Left + inset, thumbTop, bar.Width() - 2 * inset, std::min(bar.Bottom, thumbBottom) - thumbTop);
      cairo_set_source_rgba(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0, 0.4);
      cairo_fill(cr);
    }
  }
}
