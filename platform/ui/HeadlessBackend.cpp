/*
 * Runs the forms layer without a screen: windows are records in memory painted into cairo
 * pictures, while the cursor, keys, clipboard, clock and monitors are plain state. Simulated mouse
 * and key calls on a form build an event and pass it through Send, which hands it to the window's
 * event interface and answers waiting modal forms once the outermost event has returned. A modal
 * window joins FUnanswered when shown; answering it runs the next queued script, then closes the
 * form if it is still open. The forms own the windows and the backend holds plain pointers to
 * them, so each side unhooks itself from the other when destroyed.
 */
#include "platform/ui/HeadlessBackend.h"

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "platform/ui/Application.h"
#include "platform/ui/Edit.h"

namespace {
TInputEvent Event(TInputKind Kind, int X = 0, int Y = 0) {
  TInputEvent e;
  e.Kind = Kind;
  e.X = X;
  e.Y = Y;
  return e;
}
}  // namespace

class THeadlessWindow : public INativeWindow {
 public:
  THeadlessWindow(THeadlessBackend& Owner, const TNativeWindowParams& Params, INativeWindowEvents* Events, uintptr_t Handle)
      : FOwner(&Owner), FParams(Params), FEvents(Events), FHandle(Handle) {}
  // Takes the window out of each place where the backend keeps its address (the list, active,
  // captured, waiting for an answer), so none of them dangles. After Detach there is nothing to
  // unhook, but the picture is still freed.
  ~THeadlessWindow() override {
    if (FPicture) cairo_surface_destroy(FPicture);
    if (!FOwner) return;
    auto& list = FOwner->FWindows;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    if (FOwner->FActive == this) FOwner->FActive = nullptr;
    if (FOwner->FCaptured == this) FOwner->FCaptured = nullptr;
    auto& unanswered = FOwner->FUnanswered;
    unanswered.erase(std::remove(unanswered.begin(), unanswered.end(), this), unanswered.end());
  }
  // The backend went away first (another one was installed): the window lives on, inert.
  void Detach() { FOwner = nullptr; }

  uintptr_t Handle() const override { return FHandle; }
  void SetBounds(const TRect& Bounds) override {
    // A move alone keeps the picture; a change of size makes the whole window due.
    if (Bounds.Width() != FParams.Bounds.Width() || Bounds.Height() != FParams.Bounds.Height()) FDirty.AddAll();
    FParams.Bounds = Bounds;
  }
  void SetVisible(bool Visible) override {
    const bool was = FVisible;
    FVisible = Visible;
    // Just the change of state is reported, so showing a window that is already visible does not
    // queue it for a second answer.
    if (FOwner && FParams.Modal && Visible && !was) FOwner->ModalWindowShown(*this);
    if (FOwner && FParams.Modal && !Visible && was) FOwner->ModalWindowHidden(*this);
    if (!Visible && FOwner && FOwner->FActive == this) {
      // Cleared before the event goes out, so a handler of the deactivation finds no active window
      // and may activate another.
      FOwner->FActive = nullptr;
      FEvents->Input(Event(ikDeactivate));
    }
  }
  void SetCaption(const std::string& Caption) override { FParams.Caption = Caption; }
  void Invalidate() override {
    FDirty.AddAll();
    // The area is recorded even while redraw is off, but the count rises just for requests made
    // with redraw on.
    if (FRedraw && FOwner) ++FOwner->FInvalidateCount;
  }
  void InvalidateRect(const TRect& R) override {
    FDirty.Add(R);
    if (FRedraw && FOwner) ++FOwner->FInvalidateCount;
  }
  // Draws what is due into the window's picture, clipped to it, as a window system would.
  void PaintIfDue() {
    // Returning here leaves the dirty area as it is, so what fell due while the window was hidden
    // or redraw was off is drawn by a later pass.
    if (FDirty.Empty() || !FRedraw || !FVisible) return;
    const int w = FParams.Bounds.Width(), h = FParams.Bounds.Height();
    if (w <= 0 || h <= 0) return;
    if (!FPicture || cairo_image_surface_get_width(FPicture) != w || cairo_image_surface_get_height(FPicture) != h) {
      if (FPicture) cairo_surface_destroy(FPicture);
      FPicture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      // A new picture holds nothing of the old one, so a partial repaint would leave the rest
      // blank.
      FDirty.AddAll();
    }
    cairo_t* cr = cairo_create(FPicture);
    // The due area is taken before painting, so whatever Paint itself invalidates stays due for
    // the next pass.
    FDirty.ClipAndClear(cr);
    FEvents->Paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(FPicture);
  }
  void SetRedraw(bool Enabled) override { FRedraw = Enabled; }
  void Activate() override {
    if (!FOwner || !FVisible || FOwner->FActive == this) return;
    THeadlessWindow* old = FOwner->FActive;
    // The new window is recorded before the old one hears of its loss. The old one's handler may
    // activate yet another window or remove the backend, hence the second check before this one is
    // told it is active.
    FOwner->FActive = this;
    if (old) old->FEvents->Input(Event(ikDeactivate));
    if (FOwner && FOwner->FActive == this) FEvents->Input(Event(ikActivate));
  }
  void SetCursor(TCursor Cursor) override { FCursor = Cursor; }
  void SetCapture(bool Captured) override {
    if (!FOwner) return;
    if (Captured) FOwner->FCaptured = this;
    else if (FOwner->FCaptured == this) FOwner->FCaptured = nullptr;
  }
  // Client position on the screen. An embedded window adds its host's origin: a host at 100,50
  // with bounds starting at 10,20 gives 110,70. A host with no recorded origin counts as 0,0.
  TPoint ClientOrigin() const override {
    if (!FParams.ParentHandle) return Point(FParams.Bounds.Left, FParams.Bounds.Top);
    TPoint host = Point(0, 0);
    if (FOwner) {
      const auto it = FOwner->FHostOrigins.find(FParams.ParentHandle);
      if (it != FOwner->FHostOrigins.end()) host = it->second;
    }
    return Point(host.X + FParams.Bounds.Left, host.Y + FParams.Bounds.Top);
  }

  bool Visible() const { return FVisible; }
  bool Popup() const { return FParams.Popup; }
  bool Tooltip() const { return FParams.Tooltip; }
  TCursor Cursor() const { return FCursor; }
  TRect ScreenRect() const {
    const TPoint o = ClientOrigin();
    return Bounds(o.X, o.Y, FParams.Bounds.Width(), FParams.Bounds.Height());
  }
  INativeWindowEvents* Events() const { return FEvents; }

 private:
  // Null once the backend has gone; the methods that reach into it check this first.
  THeadlessBackend* FOwner;
  TNativeWindowParams FParams;
  INativeWindowEvents* FEvents;
  uintptr_t FHandle;
  bool FVisible = false;
  bool FRedraw = true;
  TCursor FCursor = crDefault;
  TDirtyArea FDirty;
  // Null until the first paint with a non-empty size, then replaced whenever the size differs.
  cairo_surface_t* FPicture = nullptr;
};

THeadlessBackend::THeadlessBackend() {
  FMonitors.push_back(MakeMonitor(1, Rect(0, 0, 1920, 1080), true, 96));
}

THeadlessBackend::~THeadlessBackend() {
  // The windows belong to their forms and may outlive the backend, so they are told to forget it,
  // not deleted.
  for (THeadlessWindow* w : FWindows) w->Detach();
}

TMonitorInfo THeadlessBackend::MakeMonitor(uintptr_t Handle, TRect Bounds, bool Primary, int PixelsPerInch) {
  TMonitorInfo m;
  m.Handle = Handle;
  m.BoundsRect = Bounds;
  m.WorkareaRect = Bounds;
  m.Primary = Primary;
  m.PixelsPerInch = PixelsPerInch;
  return m;
}

std::unique_ptr<INativeWindow> THeadlessBackend::CreateNativeWindow(const TNativeWindowParams& Params,
                                                                    INativeWindowEvents* Events) {
  // The caller owns the window; FWindows keeps a plain pointer, which the window's destructor
  // removes. New windows go to the end, so walking the list backwards meets the latest created
  // first.
  auto w = std::make_unique<THeadlessWindow>(*this, Params, Events, FNextHandle++);
  FWindows.push_back(w.get());
  return w;
}

void THeadlessBackend::ProcessMessages() {
  // Timers run first, so a modal form that one of them opens is answered in the same call.
  Application().ProcessTimers();
  AnswerModalForms();
}

void THeadlessBackend::PaintDue() {
  // A paint may show or hide windows; each one still there is drawn once.
  const std::vector<THeadlessWindow*> windows = FWindows;
  for (THeadlessWindow* w : windows)
    if (std::find(FWindows.begin(), FWindows.end(), w) != FWindows.end()) w->PaintIfDue();
}

TForm* THeadlessBackend::FormOf(const THeadlessWindow& W) {
  for (TForm* f : TForm::AllForms())
    if (f->NativeWindow() == &W) return f;
  return nullptr;
}

void THeadlessBackend::ModalWindowShown(THeadlessWindow& W) { FUnanswered.push_back(&W); }

// A form hidden before its turn leaves the queue, so it is not answered afterwards. The log takes
// the result at this moment, provided a form still holds the window.
void THeadlessBackend::ModalWindowHidden(THeadlessWindow& W) {
  FUnanswered.erase(std::remove(FUnanswered.begin(), FUnanswered.end(), &W), FUnanswered.end());
  // The form hides its window as it leaves the modal state, with its result set.
  if (TForm* f = FormOf(W)) FModalLog.push_back(TModalRecord{f->ClassName(), f->Caption(), f->ModalResult()});
}

void THeadlessBackend::AnswerModalForms() {
  if (FHoldModals) return;
  // Inside a script: what it opened is answered now, before the script goes on.
  if (FAnswering) {
    AnswerShown();
    return;
  }
  // The flag marks the outer round; the local object's destructor clears it even when a script
  // throws, so later rounds start afresh.
  FAnswering = true;
  struct TReset {
    bool& Flag;
    ~TReset() { Flag = false; }
  } reset{FAnswering};
  AnswerShown();
}

TModalResult THeadlessBackend::ShowModalAndAnswer(TForm& Form) {
  // Shared with the completion, which may run after this call has returned, as when modals are
  // held and the form stays open. The caller then gets kStillOpen.
  auto result = std::make_shared<TModalResult>(kStillOpen);
  Form.ShowModal([result](TModalResult Result) { *result = Result; });
  AnswerModalForms();
  return *result;
}

void THeadlessBackend::AnswerShown() {
  while (!FUnanswered.empty() && !FHoldModals) {
    THeadlessWindow* w = FUnanswered.front();
    // Removed before answering, because the answer calls AnswerShown again and would otherwise
    // pick the same window. The queue is read anew on each turn, since an answer may add or remove
    // entries.
    FUnanswered.erase(FUnanswered.begin());
    if (TForm* f = FormOf(*w)) Answer(*f);
  }
}

// Answers one modal form: its script, then the forms that script opened, then a window close, and
// last a plain hide if the close was refused. With no script queued it goes straight to the close,
// which a modal form takes as mrCancel.
void THeadlessBackend::Answer(TForm& Form) {
  const TComponentRef<TForm> form(&Form);
  // Asked again before each step, since a script or close handler may have ended or freed the
  // form; the reference then reads null.
  const auto open = [&] { return form && form->IsModal() && form->Visible(); };
  if (!FModalScripts.empty()) {
    auto script = std::move(FModalScripts.front());
    // Taken off the queue before it runs, so a modal form opened by this script gets the next
    // script and not the same one.
    FModalScripts.pop_front();
    script(Form);
  }
  // What the script opened is answered before the form is left, as a user answers the box in front.
  AnswerShown();
  // A script may have asked for modals to be held; the form then stays open.
  if (FHoldModals) return;
  if (open() && form->NativeWindow()) CloseWindow(*form);
  if (open()) form->Hide();
}

bool THeadlessBackend::GetCursorPos(TPoint& Pos) {
  if (!FCursorKnown) return false;
  Pos = FCursor;
  return true;
}

// Mouse buttons come from the bits that Bit assigns (left 1, right 2, middle 4); other keys count
// as down while HoldKey holds them.
bool THeadlessBackend::IsKeyDown(int VirtualKey) {
  switch (VirtualKey) {
    case VK_LBUTTON: return FButtons & 1;
    case VK_RBUTTON: return FButtons & 2;
    case VK_MBUTTON: return FButtons & 4;
    default: return FKeys.count(VirtualKey) > 0;
  }
}

std::string THeadlessBackend::ClipboardText() { return FClipText; }

void THeadlessBackend::SetClipboardText(const std::string& Text) {
  // Text and data replace each other, as a new copy replaces the clipboard's contents.
  // SetClipboardData likewise drops the text and any other format.
  FClipData.clear();
  FClipText = Text;
}

bool THeadlessBackend::ClipboardHasFormat(const std::string& Format) { return FClipData.count(Format) > 0; }

std::vector<uint8_t> THeadlessBackend::ClipboardData(const std::string& Format) {
  const auto it = FClipData.find(Format);
  return it == FClipData.end() ? std::vector<uint8_t>{} : it->second;
}

void THeadlessBackend::SetClipboardData(const std::string& Format, const std::vector<uint8_t>& Data) {
  FClipData.clear();
  FClipText.clear();
  FClipData[Format] = Data;
}

void THeadlessBackend::AdvanceTime(uint32_t Ms) {
  // The clock follows the timers as they run, so a handler sees its own due time and not the end
  // of the span. The maximum keeps time from going back: if a handler has itself advanced the
  // clock to 1080 and the outer run then reports 1050, it stays at 1080.
  Application().RunTimersUntil(FNow + Ms, [this](uint64_t T) { FNow = std::max(FNow, T); });
}

// Changes the state that ShiftState and IsKeyDown read, without sending any event.
void THeadlessBackend::HoldKey(int VirtualKey, bool Down) {
  if (Down) FKeys.insert(VirtualKey);
  else FKeys.erase(VirtualKey);
}

TShiftState THeadlessBackend::ShiftState() const {
  uint32_t s = 0;
  if (FKeys.count(VK_SHIFT)) s |= ssShift;
  if (FKeys.count(VK_CONTROL)) s |= ssCtrl;
  if (FKeys.count(VK_MENU)) s |= ssAlt;
  if (FButtons & 1) s |= ssLeft;
  if (FButtons & 2) s |= ssRight;
  if (FButtons & 4) s |= ssMiddle;
  return TShiftState(s);
}

THeadlessWindow* THeadlessBackend::WindowOf(TForm& Form) {
  auto* w = dynamic_cast<THeadlessWindow*>(Form.NativeWindow());
  // Input to a form without a visible window is a mistake in the calling script, so it raises
  // instead of being dropped.
  if (!w || !w->Visible()) throw std::logic_error("The form " + Form.Name() + " is not shown");
  return w;
}

// Delivers an event whose X and Y are in client coordinates. Mouse events also get their screen
// position and move the cursor there: 5,8 in a window at 100,50 becomes 105,58.
void THeadlessBackend::Send(THeadlessWindow& W, TInputEvent E) {
  const TPoint o = W.ClientOrigin();
  if (E.Kind == ikMouseDown || E.Kind == ikMouseUp || E.Kind == ikMouseMove || E.Kind == ikMouseWheel) {
    E.ScreenX = o.X + E.X;
    E.ScreenY = o.Y + E.Y;
    FCursor = Point(E.ScreenX, E.ScreenY);
  }
  if (E.Kind == ikMouseDown) {
    TellPressWatch(FCursor);
    // The watch may have closed the window.
    if (std::find(FWindows.begin(), FWindows.end(), &W) == FWindows.end()) return;
  }
  // A handler may send further input. Those nested calls see a depth above zero and leave the
  // modal forms to the outermost one, so a form is not answered in the middle of the handler that
  // opened it.
  ++FSendDepth;
  W.Events()->Input(E);
  // The user answers what the event opened once its handling has returned.
  if (--FSendDepth == 0) AnswerModalForms();
}

bool THeadlessBackend::SetScreenPressWatch(std::function<void(TPoint ScreenPos)> OnPress) {
  // While the watch is unavailable the callback is dropped and the answer is false, so the caller
  // can tell it will not hear of presses.
  FPressWatch = FPressWatchAvailable ? std::move(OnPress) : nullptr;
  return FPressWatchAvailable;
}

void THeadlessBackend::SetScreenPressWatchAvailable(bool Available) {
  FPressWatchAvailable = Available;
  if (!Available) FPressWatch = nullptr;
}

void THeadlessBackend::TellPressWatch(TPoint ScreenPos) {
  if (!FPressWatch) return;
  // A copy: the watch may stop or replace itself.
  const std::function<void(TPoint)> watch = FPressWatch;
  TForm::Dispatch([&] { watch(ScreenPos); });
}

void THeadlessBackend::PressElsewhere(TPoint ScreenPos) {
  FCursor = ScreenPos;
  // Open popups hear of it first, as they do on a real screen (and close).
  for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
    if ((*it)->Visible() && (*it)->Popup()) {
      (*it)->Events()->Input(Event(ikClose));
      // One popup is closed per press. Leaving the loop at once also matters because the close may
      // remove windows from FWindows, which would invalidate the iterator.
      break;
    }
  TellPressWatch(ScreenPos);
}

static uint32_t Bit(TMouseButton B) { return B == mbLeft ? 1u : B == mbRight ? 2u : 4u; }

void THeadlessBackend::MouseMove(TForm& Form, int X, int Y) {
  TInputEvent e = Event(ikMouseMove, X, Y);
  e.Shift = ShiftState();
  Send(*WindowOf(Form), e);
}

void THeadlessBackend::MouseLeave(TForm& Form) { Send(*WindowOf(Form), Event(ikMouseLeave)); }

void THeadlessBackend::MouseDown(TForm& Form, TMouseButton Button, int X, int Y) {
  THeadlessWindow* w = WindowOf(Form);
  // Set before the shift state is read, so a left press carries ssLeft; MouseUp clears the bit
  // first, so the release does not. The window is looked up earlier, so a form that is not shown
  // raises before the buttons change.
  FButtons |= Bit(Button);
  TInputEvent e = Event(ikMouseDown, X, Y);
  e.Button = Button;
  e.Shift = ShiftState();
  Send(*w, e);
}

void THeadlessBackend::MouseUp(TForm& Form, TMouseButton Button, int X, int Y) {
  THeadlessWindow* w = WindowOf(Form);
  FButtons &= ~Bit(Button);
  TInputEvent e = Event(ikMouseUp, X, Y);
  e.Button = Button;
  e.Shift = ShiftState();
  Send(*w, e);
}

// Moves, presses and releases at one client point. If the press closed the form, the button is
// still cleared, or later events would carry it as held.
void THeadlessBackend::Click(TForm& Form, int X, int Y, TMouseButton Button) {
  const TComponentRef<TForm> form(&Form);
  MouseMove(Form, X, Y);
  MouseDown(Form, Button, X, Y);
  // A handler of the press may close the form, or free it; the release then goes nowhere.
  if (form && form->NativeWindow() && form->Visible()) MouseUp(Form, Button, X, Y);
  else FButtons &= ~Bit(Button);
}

void THeadlessBackend::DoubleClick(TForm& Form, int X, int Y) {
  const TComponentRef<TForm> form(&Form);
  Click(Form, X, Y);
  // Simulated time passes between the clicks, and timers due within it run; one of them may free
  // the form, which is checked before the second click.
  AdvanceTime(50);
  if (form) Click(Form, X, Y);
}

void THeadlessBackend::Wheel(TForm& Form, int X, int Y, int WheelDelta) {
  TInputEvent e = Event(ikMouseWheel, X, Y);
  e.WheelDelta = WheelDelta;
  e.Shift = ShiftState();
  Send(*WindowOf(Form), e);
}

// Finds the visible window under a screen point, trying the active one first and then the others
// from the latest created. Tooltips are passed over, so a hint does not hide the window beneath
// it.
THeadlessWindow* THeadlessBackend::WindowAtScreen(TPoint P) const {
  std::vector<THeadlessWindow*> order;
  if (FActive) order.push_back(FActive);
  for (auto it = FWindows.rbegin(); it != FWindows.rend(); ++it)
    if (*it != FActive) order.push_back(*it);
  for (THeadlessWindow* w : order)
    if (w->Visible() && !w->Tooltip() && w->ScreenRect().Contains(P)) return w;
  return nullptr;
}

uintptr_t THeadlessBackend::NativeWindowAtCursor() {
  if (!FCursorKnown) return 0;
  const THeadlessWindow* w = WindowAtScreen(FCursor);
  return w ? w->Handle() : 0;
}

void THeadlessBackend::MouseMoveScreen(TPoint P) {
  FCursor = P;
  // The capturing window comes first, then the latest popup, then whatever lies under the point.
  THeadlessWindow* target = FCaptured;
  // The popup shown last holds the pointer, as a popup's grab does.
  for (auto it = FWindows.rbegin(); !target && it != FWindows.rend(); ++it)
    if ((*it)->Visible() && (*it)->Popup()) target = *it;
  if (!target) target = WindowAtScreen(P);
  if (!target) return;
  const TPoint o = target->ClientOrigin();
  // The point may lie outside the target: with a window at 300,200, the screen point 290,210
  // arrives as -10,10.
  TInputEvent e = Event(ikMouseMove, P.X - o.X, P.Y - o.Y);
  e.ScreenX = P.X;
  e.ScreenY = P.Y;
  e.Shift = ShiftState();
  target->Events()->Input(e);
}

TPoint THeadlessBackend::CenterOf(const TControl& Control) {
  const TForm* form = GetParentForm(&Control);
  if (!form) throw std::logic_error("The control " + Control.Name() + " is on no form");
  // Going through screen coordinates covers any nesting of parents between control and form.
  // Halves round down: a 75 by 25 control gives 37,12.
  const TPoint c = Control.ClientToScreen(Point(Control.Width() / 2, Control.Height() / 2));
  return form->ScreenToClient(c);
}

void THeadlessBackend::ClickControl(TControl& Control, TMouseButton Button) {
  TForm* form = GetParentForm(&Control);
  // CenterOf raises for a control on no form, so the form is not null when it is used below.
  const TPoint p = CenterOf(Control);
  Click(*form, p.X, p.Y, Button);
}

// Sends the key event alone: the key is not marked as held, and no character follows. A modifier
// has to be set with HoldKey to show in the shift state.
void THeadlessBackend::KeyDown(TForm& Form, int Key) {
  TInputEvent e = Event(ikKeyDown);
  e.Key = Key;
  e.Shift = ShiftState();
  Send(*WindowOf(Form), e);
}

void THeadlessBackend::KeyUp(TForm& Form, int Key) {
  TInputEvent e = Event(ikKeyUp);
  e.Key = Key;
  e.Shift = ShiftState();
  Send(*WindowOf(Form), e);
}

void THeadlessBackend::PressKey(TForm& Form, int Key) {
  const TComponentRef<TForm> form(&Form);
  KeyDown(Form, Key);
  if (form && form->NativeWindow() && form->Visible()) KeyUp(Form, Key);
}

// The whole text arrives as one character event, without key events; TypeKeys goes character by
// character.
void THeadlessBackend::TypeText(TForm& Form, const std::string& Text) {
  TInputEvent e = Event(ikChar);
  e.Text = Text;
  e.Shift = ShiftState();
  Send(*WindowOf(Form), e);
}

namespace {
// Letters of either case give the capital's code, so 'c' becomes 'A' + 2, which is 'C'. Characters
// of several UTF-8 bytes and unlisted ones give 0, meaning no key.
int VirtualKeyOfChar(const std::string& Ch) {
  if (Ch.size() != 1) return 0;
  const char c = Ch[0];
  if (c >= 'a' && c <= 'z') return 'A' + (c - 'a');
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return c;
  switch (c) {
    case ' ': return VK_SPACE;
    case '\r': return VK_RETURN;
    case '\x1b': return VK_ESCAPE;
    case '\t': return VK_TAB;
    case '\b': return VK_BACK;
    // The main keyboard's keys, as the X server's are read.
    case '-': return 0xBD;
    case '.': return 0xBE;
    default: return 0;
  }
}
}  // namespace

void THeadlessBackend::TypeKeys(const std::string& Text) {
  auto send = [this](TInputEvent E) {
    E.Shift = ShiftState();
    // The active window is looked up for each event, so when a key moves the activation the rest
    // of the text follows it. With no visible active window the event is dropped.
    if (FActive && FActive->Visible()) Send(*FActive, E);
  };
  for (const std::string& ch : Utf8Split(Text)) {
    const int key = VirtualKeyOfChar(ch);
    const bool capital = ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z';
    // A capital is typed with shift held: "A" gives key down, character and key up, all with
    // ssShift. A character without a key, such as an accented letter, sends just the character
    // event.
    if (capital) HoldKey(VK_SHIFT, true);
    TInputEvent e = Event(ikKeyDown);
    e.Key = key;
    if (key) send(e);
    // Alt with a key is a command, not typing.
    if (!FKeys.count(VK_MENU)) {
      e = Event(ikChar);
      e.Text = ch;
      send(e);
    }
    e = Event(ikKeyUp);
    e.Key = key;
    if (key) send(e);
    if (capital) HoldKey(VK_SHIFT, false);
  }
}

void THeadlessBackend::CloseWindow(TForm& Form) { Send(*WindowOf(Form), Event(ikClose)); }

void THeadlessBackend::ChangeDpi(TForm& Form, int PixelsPerInch) {
  TInputEvent e = Event(ikDpiChanged);
  // The new resolution travels in the event's Key field.
  e.Key = PixelsPerInch;
  Send(*WindowOf(Form), e);
}

TCursor THeadlessBackend::WindowCursor(TForm& Form) { return WindowOf(Form)->Cursor(); }

void THeadlessBackend::PushModalClick(const std::string& ComponentName) {
  // The component is looked up when the script runs, so the click can be queued before the form
  // exists. An unknown name, or a component that is not a control, raises then.
  PushModalScript([this, ComponentName](TForm& Form) {
    auto* c = dynamic_cast<TControl*>(Form.FindComponent(ComponentName));
    if (!c) throw std::logic_error("No component " + ComponentName + " on " + Form.ClassName());
    ClickControl(*c);
  });
}
