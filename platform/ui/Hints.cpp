#include "platform/ui/Hints.h"

#include <algorithm>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Timer.h"

namespace {

int HintPadding(int PixelsPerInch) { return MulDiv(3, PixelsPerInch, 96); }

void PrepareHintFont(TFont& Font, int PixelsPerInch) {
  Font.SetName("Segoe UI");
  Font.SetHeight(MulDiv(-12, PixelsPerInch, 96));
  Font.SetColor(clInfoText);
}

// What the pointer rests on, and the tooltip shown for it. Made when the pointer first rests on a
// control, and freed (the tooltip with it) when the library unloads, before the application.
struct THintState {
  THintState();
  ~THintState();

  TComponentRef<TControl> Control;  // the control whose hint is due or shown
  TPoint Pos;
  THintWindow* Window = nullptr;
  bool Expired = false;  // shown and gone by time: nothing more until the pointer leaves
  std::unique_ptr<TTimer> Timer;

  void Hide() {
    THintWindow* w = Window;
    Window = nullptr;
    delete w;
  }
  void Restart(uint32_t Ms) {
    Timer->SetEnabled(false);
    Timer->SetInterval(Ms);
    Timer->SetEnabled(true);
  }
  void Show();
  void Elapsed();
};

// The state while it exists: forms freed before it is made, or after it is gone, have no hint.
THintState* gState = nullptr;

THintState::THintState() : Timer(std::make_unique<TTimer>(nullptr)) {
  Application();  // made first, so that the timer leaves its schedule before it goes
  Timer->SetEnabled(false);
  Timer->SetOnTimer([this](TObject*) { Elapsed(); });
  gState = this;
}

THintState::~THintState() {
  Hide();
  gState = nullptr;
}

THintState& State() {
  static THintState state;
  return state;
}

// The hint of the control, or of the first parent that has one.
TControl* HintControlOf(TControl* Control) {
  for (TControl* c = Control; c; c = c->Parent())
    if (!c->Hint().empty()) return c;
  return nullptr;
}

void THintState::Show() {
  TForm* form = Control->ParentFormOf();
  const int ppi = form ? form->PixelsPerInch() : 96;
  auto* w = new THintWindow(Control->Hint(), ppi);
  // Below the pointer's arrow, inside the monitor's work area.
  const TRect work = Screen().MonitorFromPoint(Pos)->WorkareaRect();
  int x = Pos.X, y = Pos.Y + MulDiv(20, ppi, 96);
  if (x + w->Width() > work.Right) x = work.Right - w->Width();
  if (y + w->Height() > work.Bottom) y = Pos.Y - w->Height() - MulDiv(4, ppi, 96);
  w->SetBounds(std::max(x, work.Left), std::max(y, work.Top), w->Width(), w->Height());
  Window = w;
  w->Show();
}

void THintState::Elapsed() {
  Timer->SetEnabled(false);
  if (Window || !Control || !Control->Showing()) {
    Hide();
    Expired = Control != nullptr;
    return;
  }
  Show();
  Restart(HintHidePause);
}

}  // namespace

THintWindow::THintWindow(const std::string& Text, int PixelsPerInch) : TForm(nullptr) {
  SetName("HintWindow");
  SetBorderStyle(bsNone);
  SetCaption(Text);
  PrepareHintFont(Font(), PixelsPerInch);
  TCanvas measure;
  measure.Font() = Font();
  TRect r;
  measure.DrawText(Text, r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  const int pad = HintPadding(PixelsPerInch);
  SetBounds(0, 0, r.Width() + 2 * pad + 2, r.Height() + pad + 2);
  FinishLoading();
}

void THintWindow::PaintWindow(TCanvas& Canvas) {
  const TRect all = Rect(0, 0, Width(), Height());
  Canvas.Brush() = TBrush{clInfoBk, bsSolid};
  Canvas.Pen() = TPen{clInfoText, 1};
  Canvas.Rectangle(all);
  Canvas.Font() = Font();
  Canvas.Brush().Style = bsClear;
  TRect t = all;
  Canvas.DrawText(Caption(), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

THintWindow* ShownHintWindow() { return gState ? gState->Window : nullptr; }

void HintMouseOver(TControl* Control, TPoint ScreenPos) {
  THintState& s = State();
  TControl* target = HintControlOf(Control);
  if (target != s.Control) {
    s.Hide();
    s.Control = target;
    s.Expired = false;
    s.Pos = ScreenPos;
    if (target) s.Restart(HintPause);
    else s.Timer->SetEnabled(false);
    return;
  }
  // Resting means not moving: each move starts the pause again until the tooltip shows.
  if (target && !s.Window && !s.Expired && !(ScreenPos == s.Pos)) s.Restart(HintPause);
  s.Pos = ScreenPos;
}

void CancelHintOf(const TForm& Form) {
  if (gState && gState->Control && gState->Control->ParentFormOf() == &Form) CancelHint();
}

void CancelHint() {
  if (!gState) return;
  THintState& s = *gState;
  if (!s.Window && !s.Control) return;
  s.Hide();
  s.Control = nullptr;
  s.Expired = false;
  s.Timer->SetEnabled(false);
}
