#include "controls/bkNumericEdit.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "core/bkCommon.h"
#include "platform/ui/Clipboard.h"

namespace {

constexpr int kMaxPastedCharacters = 256;

// The text as a number in the user's format; False when it is none.
bool ParseNumber(const std::string& Text, double& Out) {
  std::string s = Text;
  const std::string& sep = DecimalSeparator();
  if (sep != ".") {
    if (s.find('.') != std::string::npos) return false;
    const size_t at = s.find(sep);
    if (at != std::string::npos) s.replace(at, sep.size(), ".");
  }
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == 'e' || c == 'E' || c == '+')) return false;
  const char* first = s.data();
  const char* last = s.data() + s.size();
  const auto r = std::from_chars(first, last, Out, std::chars_format::general);
  return r.ec == std::errc() && r.ptr == last;
}

std::string Join(const std::vector<std::string>& Points, size_t From = 0) {
  std::string s;
  for (size_t i = From; i < Points.size(); ++i) s += Points[i];
  return s;
}

// Runs OnChange-free: the handler is held aside and put back, also when the step fails.
class TChangeDetached {
 public:
  explicit TChangeDetached(TNotifyEvent& Event) : FEvent(Event), FSaved(std::move(Event)) { FEvent = nullptr; }
  ~TChangeDetached() { FEvent = std::move(FSaved); }
  TChangeDetached(const TChangeDetached&) = delete;
  TChangeDetached& operator=(const TChangeDetached&) = delete;

 private:
  TNotifyEvent& FEvent;
  TNotifyEvent FSaved;
};

}  // namespace

TbkNumericEdit::TbkNumericEdit(TComponent* AOwner) : TbkDpiFont<TCustomEdit>(AOwner) {
  SetWidth(73);
  SetAlignment(taRightJustify);
  FDecimals = 2;
  FMaxValue = 0;
  FMinValue = 0;
  FVersion = "1.00.08";
  SetText("0");
  FormatText();
  OldColor = Color();
}

std::string TbkNumericEdit::FormatValue(double V) const { return FormatFixed(V, FDecimals); }

double TbkNumericEdit::Value() const {
  double v = 0;
  if (Text().empty()) return 0;
  return ParseNumber(Text(), v) ? v : 0;
}

void TbkNumericEdit::SetValue(double V) {
  const std::string s = FormatValue(V);
  if (s == Text()) return;
  if (IsLoading()) SetTextQuiet(s);
  else SetText(s);
}

double TbkNumericEdit::AsFloat() const {
  double v = 0;
  if (!ParseNumber(Text(), v)) throw EConvertError("'" + Text() + "' is not a valid floating point value");
  return v;
}

void TbkNumericEdit::SetAsFloat(double V) {
  ClampDouble(V, FMinValue, FMaxValue);
  SetText(FormatValue(V));
}

int TbkNumericEdit::AsInteger() const { return static_cast<int>(std::trunc(AsFloat())); }

void TbkNumericEdit::SetAsInteger(int V) {
  ClampInt(V, RoundToInt(FMinValue), RoundToInt(FMaxValue));
  SetText(FormatValue(V));
}

void TbkNumericEdit::SetDecimals(int Value) {
  int8_t v = static_cast<int8_t>(std::clamp(Value, -128, 127));
  ClampShortInt(v, 0, 9);
  if (v == FDecimals) return;
  FDecimals = v;
  FormatText();
}

void TbkNumericEdit::SetTextQuiet(const std::string& S) {
  TChangeDetached detached(OnChange);
  SetText(S);
}

void TbkNumericEdit::FormatText() {
  FormatMask = FDecimals == 0 ? "0" : "0." + RepeatString(FDecimals, "0");
  SetTextQuiet(FormatValue(AsFloat()));
}

void TbkNumericEdit::CheckValue() {
  if (FMinValue == FMaxValue) return;
  if (AsFloat() < FMinValue) SetAsFloat(FMinValue);
  if (AsFloat() > FMaxValue) SetAsFloat(FMaxValue);
}

void TbkNumericEdit::DoInvalidEntry() {
  if (OnInvalidEntry) OnInvalidEntry(this);
}

void TbkNumericEdit::UpdateColor() {
  if (IsLoading()) return;
  FUpdatingColor = true;
  TCustomEdit::SetColor(ReadOnly() || !Enabled() ? clBtnFace : OldColor);
  FUpdatingColor = false;
}

void TbkNumericEdit::SetColor(TColor Value) {
  // A colour given while the control is editable is the one it returns to after being read-only
  // or disabled; a control made at run time has no loading step to record it.
  if (!FUpdatingColor && !ReadOnly() && Enabled()) OldColor = Value;
  TCustomEdit::SetColor(Value);
}

void TbkNumericEdit::SetReadOnly(bool Value) {
  TCustomEdit::SetReadOnly(Value);
  UpdateColor();
}

void TbkNumericEdit::SetEnabled(bool Value) {
  TCustomEdit::SetEnabled(Value);
  UpdateColor();
}

void TbkNumericEdit::Loaded() {
  TbkDpiFont<TCustomEdit>::Loaded();
  OldColor = Color();
}

void TbkNumericEdit::Change() {
  TCustomEdit::Change();
  const double v = Value();
  if (FMinValue <= v && v <= FMaxValue && OnValidChange) OnValidChange(this);
}

void TbkNumericEdit::DoExit() {
  if (FMinValue != FMaxValue) {
    const double v = AsFloat();
    if (v < FMinValue || v > FMaxValue) DoInvalidEntry();
  }
  TCustomEdit::DoExit();
}

void TbkNumericEdit::SetTextAndCaret(const std::string& S, int Caret) {
  SetText(S);
  SetSelStart(Caret);
}

void TbkNumericEdit::DeleteChar(int Key) {
  const std::vector<std::string> cp = Utf8Split(Text());
  const int len = static_cast<int>(cp.size());
  // b is the 1-based position of the character to remove.
  const int b = SelStart() + (Key == VK_DELETE ? 1 : 0);
  if (b == 0 || b == len + 1) return;
  const bool hasMinus = Text().find('-') != std::string::npos;
  auto removed = [&] {
    std::vector<std::string> v = cp;
    v.erase(v.begin() + (b - 1));
    return v;
  };
  if (FDecimals > 0) {
    const int sepPos = len - FDecimals;
    if (b > sepPos) {
      // A decimal: the others shift left and a "0" keeps their count.
      SetTextAndCaret(Join(removed()) + "0", b - 1);
    } else if (b == sepPos) {
      SetSelStart(Key == VK_DELETE ? sepPos : sepPos - 1);
    } else if (b == 2 && sepPos == 3 && hasMinus) {
      SetTextAndCaret("-0" + Join(cp, 2), 1);
    } else if (b == 1 && sepPos == 2) {
      SetTextAndCaret("0" + Join(cp, 1), 1);
    } else {
      SetTextAndCaret(Join(removed()), b - 1);
    }
    return;
  }
  if (b == 2 && len == 2 && hasMinus) SetTextAndCaret("-0", 1);
  else if (b == 1 && len == 1) SetTextAndCaret("0", 1);
  else SetTextAndCaret(Join(removed()), b - 1);
}

void TbkNumericEdit::DeleteSelection() {
  {
    TChangeDetached detached(OnChange);
    const int n = SelLength();
    if (n > 0) {
      SetSelStart(SelStart() + n);
      for (int i = 0; i < n; ++i) DeleteChar(VK_BACK);
    }
  }
  Change();
}

void TbkNumericEdit::CutToClipboard() {
  CopyToClipboard();
  if (!ReadOnly()) DeleteSelection();
}

void TbkNumericEdit::PasteFromClipboard() {
  if (ReadOnly()) return;
  const std::string text = Clipboard().AsText();
  // Nothing to paste, or a read that failed: the selection stays.
  if (text.empty()) return;
  DeleteSelection();
  // Each character goes through the keystroke filter, as if typed. A number is short: of a long
  // text only the start is typed, so a clipboard of megabytes cannot hold the host.
  for (const std::string& ch : Utf8Split(Utf8Left(text, kMaxPastedCharacters))) SendChar(ch);
}

void TbkNumericEdit::DoKeyDown(int& Key, TShiftState Shift) {
  if (!ReadOnly() && Key == VK_DELETE) {
    if (SelLength() > 0) {
      DeleteSelection();
      Change();
    } else {
      DeleteChar(VK_DELETE);
    }
    Key = 0;
  }
  if (Key == 'A' && Shift.Has(ssCtrl)) CtrlA_Pressed = true;
  TCustomEdit::DoKeyDown(Key, Shift);
}

void TbkNumericEdit::DoKeyPress(std::string& Key) {
  if (CtrlA_Pressed) {
    SelectAll();
    Key.clear();
    CtrlA_Pressed = false;
    return;
  }
  // Enter and Escape reach the dialog's default and cancel buttons through the form's own key
  // handling of the key-down (this edit does not keep them); the Enter character is consumed.
  if (Key == "\r") Key.clear();
  TCustomEdit::DoKeyPress(Key);
  if (ReadOnly()) return;
  if (Key.empty() || Key == "\x03" || Key == "\x16" || Key == "\x18") return;

  const std::string& sep = DecimalSeparator();
  bool removedSelection = false;
  if (Key == sep) {
    SetSelLength(0);
  } else if (SelLength() > 0) {
    DeleteSelection();
    removedSelection = true;
  }
  const bool hadMinus = Text().find('-') != std::string::npos;
  const bool digit = Key.size() == 1 && Key[0] >= '0' && Key[0] <= '9';
  if (!(digit || Key == "\b" || Key == "-" || Key == sep)) Key.clear();
  if (SelStart() == 0 && Key == "0") Key.clear();
  if (Key == sep && FDecimals == 0) Key.clear();
  if (Key == "-") {
    if (FMinValue < 0) {
      const int caret = SelStart();
      if (!hadMinus) SetTextAndCaret("-" + Text(), caret + 1);
      else SetTextAndCaret(Join(Utf8Split(Text()), 1), std::max(0, caret - 1));
    }
    Key.clear();
  }
  int len = Utf8Length(Text());
  if (SelStart() == len && Key != "\b" && Key != sep && FDecimals > 0) Key.clear();
  if (Key == sep) {
    SetSelStart(len - FDecimals);
    Key.clear();
  }
  if (hadMinus && SelStart() == 0) SetSelStart(1);
  if (Key.empty()) return;
  if (Key == "\b") {
    if (!removedSelection) DeleteChar(VK_BACK);
    Key.clear();
    return;
  }

  const std::vector<std::string> cp = Utf8Split(Text());
  len = static_cast<int>(cp.size());
  const int s = SelStart();
  const bool secondIsZero = len >= 2 && cp[1] == "0";
  const bool firstIsZero = len >= 1 && cp[0] == "0";
  // In front of the number a typed digit replaces a lone leading zero and keeps the rest.
  if (s <= 2 && secondIsZero && hadMinus) {
    SetTextAndCaret("-" + Key + Join(cp, 2), 2);
    Key.clear();
    return;
  }
  if (s <= 1 && firstIsZero) {
    SetTextAndCaret(Key + Join(cp, 1), 1);
    Key.clear();
    return;
  }
  if (FDecimals == 0) return;  // the standard edit inserts it at the caret
  if (s >= len - FDecimals) {
    // Inside the decimals the digit overwrites the one after the caret.
    std::vector<std::string> v(cp.begin(), cp.begin() + s);
    v.push_back(Key);
    SetTextAndCaret(Join(v) + Join(cp, static_cast<size_t>(s) + 1), s + 1);
    Key.clear();
    return;
  }
  if (s < len - FDecimals - 1) {
    std::vector<std::string> v(cp.begin(), cp.begin() + s);
    v.push_back(Key);
    SetTextAndCaret(Join(v) + Join(cp, static_cast<size_t>(s)), s + 1);
    Key.clear();
  }
  // Directly before the separator the standard edit inserts it at the caret.
}
