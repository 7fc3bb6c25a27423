#include "platform/ui/Forms.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/os/ScopeExit.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Hints.h"
#include "platform/ui/Screen.h"

namespace {

// Made together, so that a form freed at unload finds all three (the application makes them
// before itself).
struct TFormLists {
  std::vector<TForm*> Forms;
  // Forms shown modally, innermost last: only the innermost one takes input.
  std::vector<TForm*> Modal;
  std::vector<TForm*> Released;
  // Completions of modal forms that closed during the current dispatch, in closing order.
  struct TDone {
    TComponentRef<TForm> Form;
    TModalDoneEvent Done;
    TModalResult Result;
    bool Free;
  };
  std::vector<TDone> Done;
};

TFormLists& Lists() {
  static TFormLists lists;
  return lists;
}

std::vector<TForm*>& FormList() { return Lists().Forms; }
std::vector<TForm*>& ModalStack() { return Lists().Modal; }
std::vector<TForm*>& ReleasedForms() { return Lists().Released; }
std::vector<TFormLists::TDone>& PendingDone() { return Lists().Done; }

int gDispatchDepth = 0;

bool IsSelfOrInside(const TControl* C, const TControl* Outer) {
  for (; C; C = C->Parent())
    if (C == Outer) return true;
  return false;
}

constexpr uint64_t kDoubleClickMs = 500;
constexpr int kDoubleClickSlop = 2;

uint32_t ButtonBit(TMouseButton B) { return B == mbLeft ? 1u : B == mbRight ? 2u : 4u; }

// Over is the form's popup parent or owner, or that of a form it stands over.
bool StandsOver(const TForm* Form, const TForm* Over) {
  for (const TForm* f = Form; f;) {
    if (f == Over) return true;
    const TForm* next = f->PopupParent();
    if (!next && f->Owner()) next = FindOwnerForm(f->Owner());
    f = next;
  }
  return false;
}

bool Parentless(const TForm* Form) { return !Form->PopupParent() && !(Form->Owner() && FindOwnerForm(Form->Owner())); }

// The form at the top of the chain of popup parents and owners: the editor a dialog belongs to.
const TForm* RootForm(const TForm* Form) {
  for (;;) {
    const TForm* next = Form->PopupParent();
    if (!next && Form->Owner()) next = FindOwnerForm(Form->Owner());
    if (!next || next == Form) return Form;
    Form = next;
  }
}
}  // namespace

const std::vector<TForm*>& TForm::AllForms() { return FormList(); }

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  BeginDesign();
  FVisible = false;
  FParentFont = false;
  FParentColor = false;
  FColor = clBtnFace;
  SetParentBackground(false);
  FormList().push_back(this);
}

TForm::~TForm() {
  // What stands over the form goes first, its completions unrun: they wait on this form's owner.
  for (;;) {
    const auto& stack = ModalStack();
    const auto over = std::find_if(stack.begin(), stack.end(), [this](TForm* f) { return f != this && StandsOver(f, this); });
    if (over == stack.end()) break;
    (*over)->CancelModal();
  }
  BeginDestroy();
  CancelHintOf(*this);
  if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  DestroyComponents();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
  DestroyNativeWindow();
  auto& forms = FormList();
  forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
  auto& released = ReleasedForms();
  released.erase(std::remove(released.begin(), released.end(), this), released.end());
}

void TForm::Dispatch(const std::function<void()>& Step) {
  ++gDispatchDepth;
  try {
    Step();
  } catch (...) {
    Application().HandleException(nullptr);
  }
  // The closing event has been handled whole: the completions of the modal forms it closed run
  // now, each as a step of its own, while their forms still exist. One may close another.
  if (gDispatchDepth == 1) {
    while (!PendingDone().empty()) {
      TFormLists::TDone done = std::move(PendingDone().front());
      PendingDone().erase(PendingDone().begin());
      if (!done.Form) continue;
      try {
        done.Done(done.Result);
      } catch (...) {
        Application().HandleException(nullptr);
      }
      // A completion may show its form again (a dialog that asks once more): it stays.
      if (done.Free && done.Form && !done.Form->IsModal()) done.Form->Release();
    }
  }
  if (--gDispatchDepth == 0) {
    auto released = std::move(ReleasedForms());
    ReleasedForms().clear();
    for (TForm* f : released) delete f;
  }
}

void TForm::Release() {
  if (std::find(ReleasedForms().begin(), ReleasedForms().end(), this) == ReleasedForms().end())
    ReleasedForms().push_back(this);
  if (gDispatchDepth == 0) Dispatch([] {});
}

void TForm::SetPopupParent(TForm* Value) { FPopupParent = Value; }

void TForm::SetActiveControl(TWinControl* Control) {
  if (Control == FActiveControl) return;
  const TComponentRef<TWinControl> old = FActiveControl;
  const TComponentRef<TWinControl> next = Control;
  FActiveControl = Control;
  if (old) old->DoExit();
  if (old) old->Invalidate();
  // The exit step may have moved the focus on, or freed the control.
  if (next && FActiveControl == next) {
    next->DoEnter();
    if (next) next->Invalidate();
  }
}

TWinControl* TForm::FindNextControl(TWinControl* Current, bool GoForward, bool CheckTabStop) const {
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  if (list.empty()) return nullptr;
  const int n = static_cast<int>(list.size());
  int start = -1;
  for (int i = 0; i < n; ++i)
    if (list[i] == Current) start = i;
  for (int step = 1; step <= n; ++step) {
    int i = start < 0 ? (GoForward ? step - 1 : n - step) : ((start + (GoForward ? step : -step)) % n + n) % n;
    TWinControl* c = list[i];
    if (c->CanFocus() && (!CheckTabStop || c->TabStop())) return c;
  }
  return nullptr;
}

void TForm::SelectNext(TWinControl* Current, bool GoForward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(Current, GoForward, CheckTabStop)) SetActiveControl(next);
}

void TForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  if (FNative && !FActive) FNative->Activate();
  if (!FActiveControl) SelectNext(nullptr, true, true);
}

void TForm::SetModalResult(TModalResult Value) {
  FModalResult = Value;
  if (!FModal || Value == mrNone) return;
  if (!CloseQuery()) {
    FModalResult = mrNone;
    return;
  }
  TCloseAction action = FFreeOnClose ? caFree : caHide;
  DoClose(action);
  if (action == caNone) {
    FModalResult = mrNone;
    return;
  }
  if (action == caFree) FFreeOnClose = true;
  EndModal(true);
}

bool TForm::CloseQuery() {
  bool can = true;
  if (OnCloseQuery) OnCloseQuery(this, can);
  return can;
}

void TForm::DoClose(TCloseAction& Action) {
  if (OnClose) OnClose(this, Action);
}

void TForm::Close() {
  if (FModal) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = FFreeOnClose ? caFree : caHide;
  DoClose(action);
  if (action == caHide || action == caMinimize) Hide();
  else if (action == caFree) Release();
}

void TForm::SetVisible(bool Value) {
  if (Value) {
    if (FVisible && FNative) return;
    FVisible = true;
    FShown = true;
    // The window exists (hidden) before the show step, so the step sees where the form really is:
    // an embedded form's screen position comes from the host's window.
    CreateNativeWindow();
    DoShow();
    if (!FVisible) return;  // a show handler hid it again
    FNative->SetBounds(BoundsRect());
    FNative->SetVisible(true);
    if (!IsHintWindow()) FNative->Activate();
  } else {
    if (FModal) {
      EndModal(true);
      return;
    }
    if (!FVisible) return;
    FVisible = false;
    CancelHintOf(*this);
    if (FNative) FNative->SetVisible(false);
    if (FActive) Deactivate();
    DoHide();
  }
}

void TForm::ShowEmbedded(uintptr_t HostWindow) {
  if (HostWindow == 0) throw EInvalidOperation("No host window to show the form in");
  SetParentWindow(HostWindow);
  SetBounds(0, 0, Width(), Height());
  Show();
}

void TForm::CreateNativeWindow() {
  if (FNative) return;
  // The thread that embeds a form in a host's window is the one the host runs its editor on.
  if (FParentWindow != 0) Application().NoteUserInterfaceThread();
  TNativeWindowParams p;
  p.Bounds = BoundsRect();
  p.ParentHandle = FParentWindow;
  TForm* owner = FPopupParent ? FPopupParent.Get() : (FModal ? Screen().ActiveForm() : nullptr);
  if (owner == this) owner = nullptr;
  p.TransientFor = owner ? owner->Handle() : 0;
  p.Borderless = FBorderStyle == bsNone;
  p.Modal = FModal;
  p.Popup = IsPopup();
  p.Tooltip = IsHintWindow();
  p.Caption = Caption();
  FNative = UiBackend().CreateNativeWindow(p, this);
  FNative->SetRedraw(FRedrawEnabled);
}

void TForm::DestroyNativeWindow() { FNative.reset(); }

void TForm::ShowModal(TModalDoneEvent OnDone) {
  if (FVisible || FModal) throw EInvalidOperation("Cannot make a visible window modal");
  FModalPrevious = Screen().ActiveForm();
  FModal = true;
  FModalResult = mrNone;
  FOnModalDone = std::move(OnDone);
  ModalStack().push_back(this);
  // The press that opened the form ends where it began: its release comes inside this form, or
  // nowhere, and must not leave a control behind dragging or captured.
  std::vector<TComponentRef<TForm>> others(FormList().begin(), FormList().end());
  for (const auto& f : others)
    if (f && f != this && f->InputBlocked()) f->EndPress();
  TScopeExit endOnFailure([this] { EndModal(false); });
  Show();
  endOnFailure.Dismiss();
  // A show handler that closed the form again ends it at once.
  if (FModal && !FVisible) EndModal(true);
}

void TForm::EndModal(bool RunDone) {
  if (!FModal) return;
  auto& stack = ModalStack();
  stack.erase(std::remove(stack.begin(), stack.end(), this), stack.end());
  FModal = false;
  if (FVisible) Hide();
  EndDragMove();
  EndPress();
  // Give the activation back to the form that was active before, while it still exists.
  TForm* previous = FModalPrevious;
  FModalPrevious = nullptr;
  if (previous && previous != this && previous->Showing() && !previous->InputBlocked()) previous->FNative->Activate();
  TModalDoneEvent done = std::move(FOnModalDone);
  FOnModalDone = nullptr;
  if (RunDone && done) {
    PendingDone().push_back(TFormLists::TDone{this, std::move(done), FModalResult, FFreeOnClose});
    if (gDispatchDepth == 0) Dispatch([] {});
  } else if (FFreeOnClose) {
    Release();
  }
}


void TForm::CancelModal() {
  const auto& stack = ModalStack();
  const auto at = std::find(stack.begin(), stack.end(), this);
  if (at == stack.end()) return;
  const std::vector<TComponentRef<TForm>> ending(at, stack.end());
  for (auto it = ending.rbegin(); it != ending.rend(); ++it) {
    TForm* f = *it;
    if (!f || !f->FModal) continue;
    f->FModalResult = mrCancel;
    f->EndModal(false);
  }
}

void TForm::CancelModalForms(const TForm* Over) {
  const auto& stack = ModalStack();
  for (TForm* f : stack)
    if (!Over || StandsOver(f, Over) || Parentless(f)) {
      f->CancelModal();
      return;
    }
}

bool TForm::ModalFormOpen() { return !ModalStack().empty(); }

void TForm::EndPress() {
  FClickPending = nullptr;
  FLastPressControl = nullptr;
  const uint32_t held = FButtonsDown;
  FButtonsDown = 0;
  const TComponentRef<TControl> target = FCapture;
  if (FCapture) SetCaptureControl(nullptr);
  if (!target || !Contains(target)) return;
  const TPoint formOrigin = ClientOrigin(), targetOrigin = target->ClientOrigin();
  const int x = FLastMousePos.X - (targetOrigin.X - formOrigin.X), y = FLastMousePos.Y - (targetOrigin.Y - formOrigin.Y);
  for (const TMouseButton b : {mbLeft, mbRight, mbMiddle})
    if ((held & ButtonBit(b)) && target && Contains(target)) target->MouseUp(b, TShiftState(), x, y);
}

TForm* TForm::BlockingModalForm() const {
  // The innermost modal form of this form's own editor has the input, and so has one that belongs
  // to no editor; another editor's dialog leaves this one free.
  const TForm* root = RootForm(this);
  const auto& stack = ModalStack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (*it == this) return nullptr;
    if (Parentless(*it) || RootForm(*it) == root) return *it;
  }
  return nullptr;
}

bool TForm::InputBlocked() const { return BlockingModalForm() != nullptr; }

void TForm::ActivateModalForm() {
  TForm* modal = BlockingModalForm();
  if (!modal) return;
  // An open menu level keeps the input through its own grab or focus and closes on a press elsewhere.
  if (modal->IsPopup() || !modal->FNative || !modal->FVisible) return;
  modal->FNative->Activate();
}

intptr_t TForm::Perform(uint32_t Msg, uintptr_t WParam, intptr_t LParam) {
  TMessage m{Msg, WParam, LParam, 0};
  WndProc(m);
  return m.Result;
}

void TForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEWHEEL: {
      const int delta = static_cast<int16_t>((Message.WParam >> 16) & 0xFFFF);
      const TShiftState shift(static_cast<uint32_t>(Message.WParam & 0xFFFF));
      const TPoint pos{static_cast<int16_t>(Message.LParam & 0xFFFF), static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF)};
      for (TControl* c = FActiveControl ? static_cast<TControl*>(FActiveControl) : this; c; c = c->Parent()) {
        if (c->DoMouseWheel(shift, delta, pos)) {
          Message.Result = 1;
          break;
        }
      }
      break;
    }
    case WM_CLOSE:
      Close();
      break;
    case WM_SYSCOMMAND:
      // The move by the caption follows the mouse only while the left button is held.
      if ((Message.WParam & 0xFFF0) == SC_MOVE && UiBackend().IsKeyDown(VK_LBUTTON)) {
        TPoint cursor;
        if (UiBackend().GetCursorPos(cursor)) {
          FDragMoving = true;
          FDragStartCursor = cursor;
          FDragStartPos = Point(Left(), Top());
        }
      }
      break;
    case WM_SETREDRAW:
      FRedrawEnabled = Message.WParam != 0;
      if (FNative) FNative->SetRedraw(FRedrawEnabled);
      break;
    default:
      break;
  }
}

void TForm::EndDragMove() { FDragMoving = false; }

TMonitor* TForm::Monitor() const {
  const TPoint o = ClientOrigin();
  return Screen().MonitorFromPoint(Point(o.X + Width() / 2, o.Y + Height() / 2));
}

TPoint TForm::ClientOrigin() const {
  if (FNative) return FNative->ClientOrigin();
  return Point(Left(), Top());
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  if (FNative) FNative->SetBounds(BoundsRect());
}

void TForm::ChangeScale(int M, int D) {
  DisableAlign();
  SetBounds(Left(), Top(), FScaledGeometry.Width.Scale(Width(), M, D), FScaledGeometry.Height.Scale(Height(), M, D));
  if (!FParentFont) Font().SetHeight(FScaledGeometry.FontHeight.Scale(Font().Height(), M, D));
  ScaleChildren(M, D);
  EnableAlign();
}

void TForm::RedrawWindow() {
  if (FNative) FNative->Invalidate();
}

void TForm::InvalidateForm() {
  if (FNative && FRedrawEnabled) FNative->Invalidate();
}

void TForm::InvalidateRect(const TRect& R) {
  if (FNative && FRedrawEnabled && !R.IsEmpty()) FNative->InvalidateRect(R);
}

void TForm::PaintToBitmap(TBitmap& Bitmap) {
  Bitmap.SetPixelFormat(pf24bit);
  Bitmap.SetSize(Width(), Height());
  if (Bitmap.Empty()) return;
  cairo_t* cr = cairo_create(Bitmap.Surface());
  TCanvas canvas(cr);
  PaintTo(canvas);
  cairo_destroy(cr);
  cairo_surface_flush(Bitmap.Surface());
}

bool TForm::SaveToPngFile(const std::string& FileName) {
  TBitmap b;
  PaintToBitmap(b);
  return b.SaveToPngFile(FileName);
}

void TForm::PaintWindow(TCanvas& Canvas) {
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(Rect(0, 0, Width(), Height()));
}

void TForm::TextChanged() {
  if (FNative) FNative->SetCaption(Caption());
}

void TForm::SetCaptureControl(TControl* Control) {
  FCapture = Control;
  if (FNative) FNative->SetCapture(Control != nullptr);
}

void TForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TForm::Activate() {
  FActive = true;
  Screen().SetActiveForm(this);
  if (!FActiveControl) SelectNext(nullptr, true, true);
  if (OnActivate) OnActivate(this);
}

void TForm::Deactivate() {
  FActive = false;
  if (Screen().ActiveForm() == this) Screen().SetActiveForm(nullptr);
  if (OnDeactivate) OnDeactivate(this);
}

bool TForm::Contains(const TControl* Control) const { return Control && GetParentForm(Control) == this; }

void TForm::ControlDestroyed(TControl* Control) {
  if (FActiveControl && IsSelfOrInside(FActiveControl, Control)) FActiveControl = nullptr;
  if (FCapture && IsSelfOrInside(FCapture, Control)) SetCaptureControl(nullptr);
  if (FMouseOver && IsSelfOrInside(FMouseOver, Control)) FMouseOver = nullptr;
  if (FLastPressControl && IsSelfOrInside(FLastPressControl, Control)) FLastPressControl = nullptr;
  if (FClickPending && IsSelfOrInside(FClickPending, Control)) FClickPending = nullptr;
}

void TForm::Paint(cairo_t* Cr) {
  Dispatch([&] {
    TCanvas canvas(Cr);
    PaintTo(canvas);
  });
}

void TForm::Input(const TInputEvent& Event) {
  Dispatch([&] { HandleInput(Event); });
}

void TForm::HandleInput(const TInputEvent& Event) {
  if (IsHintWindow()) return;
  // A press, a key, the wheel or the pointer leaving the window ends the tooltip.
  if (Event.Kind == ikMouseDown || Event.Kind == ikKeyDown || Event.Kind == ikMouseWheel ||
      Event.Kind == ikMouseLeave || Event.Kind == ikDeactivate)
    CancelHint();
  switch (Event.Kind) {
    case ikActivate:
      // The window system gave the keyboard to a window that a modal form disables (a click on the
      // editor behind a dialog): the dialog keeps it.
      if (InputBlocked()) ActivateModalForm();
      else if (!FActive && FVisible) Activate();
      return;
    case ikDeactivate:
      if (FActive) Deactivate();
      return;
    case ikMoved:
      FLeft = Event.ScreenX;
      FTop = Event.ScreenY;
      return;
    case ikResized:
      TWinControl::SetBounds(Left(), Top(), Event.X, Event.Y);
      return;
    case ikDpiChanged:
      Perform(WM_DPICHANGED, static_cast<uintptr_t>(Event.Key) | (static_cast<uintptr_t>(Event.Key) << 16), 0);
      return;
    default:
      break;
  }
  if (InputBlocked()) {
    if (Event.Kind == ikMouseDown) ActivateModalForm();
    return;
  }
  switch (Event.Kind) {
    case ikClose:
      Perform(WM_CLOSE, 0, 0);
      return;
    case ikMouseWheel: {
      const uintptr_t w = (static_cast<uintptr_t>(static_cast<uint16_t>(Event.WheelDelta)) << 16) | (Event.Shift.Bits & 0xFFFF);
      const intptr_t l = static_cast<intptr_t>(static_cast<uint16_t>(Event.ScreenX)) |
                         (static_cast<intptr_t>(static_cast<uint16_t>(Event.ScreenY)) << 16);
      Perform(WM_MOUSEWHEEL, w, l);
      return;
    }
    case ikMouseLeave:
      TrackMouseOver(nullptr);
      return;
    case ikMouseDown:
    case ikMouseUp:
    case ikMouseMove:
      HandleMouse(Event);
      return;
    case ikKeyDown:
    case ikKeyUp:
    case ikChar:
      HandleKey(Event);
      return;
    default:
      return;
  }
}

void TForm::TrackMouseOver(TControl* Control) {
  if (Control == FMouseOver) return;
  const TComponentRef<TControl> old = FMouseOver;
  const TComponentRef<TControl> next = Control;
  FMouseOver = Control;
  if (old) old->MouseLeave();
  if (next && FMouseOver == next && Contains(next)) next->MouseEnter();
}

void TForm::HandleMouse(const TInputEvent& E) {
  if (FDragMoving) {
    if (E.Kind == ikMouseMove && E.Shift.Has(ssLeft)) {
      SetBounds(FDragStartPos.X + E.ScreenX - FDragStartCursor.X, FDragStartPos.Y + E.ScreenY - FDragStartCursor.Y,
                Width(), Height());
      return;
    }
    EndDragMove();
    if (E.Kind == ikMouseMove) return;
  }
  const TPoint p{E.X, E.Y};
  FLastMousePos = p;
  TControl* hit = ControlAtPos(p);
  const TComponentRef<TControl> target = FCapture ? FCapture.Get() : hit;
  if (!target) return;
  const TPoint formOrigin = ClientOrigin(), targetOrigin = target->ClientOrigin();
  const int lx = p.X - (targetOrigin.X - formOrigin.X), ly = p.Y - (targetOrigin.Y - formOrigin.Y);
  switch (E.Kind) {
    case ikMouseMove: {
      TrackMouseOver(hit);
      const bool held = E.Shift.Has(ssLeft) || E.Shift.Has(ssRight) || E.Shift.Has(ssMiddle);
      HintMouseOver(held ? nullptr : hit, Point(E.ScreenX, E.ScreenY));
      // The screen's cursor overrides; else the first control up from the one under the mouse that names one.
      TCursor cursor = Screen().Cursor();
      for (const TControl* c = hit; c && cursor == crDefault; c = c->Parent()) cursor = c->Cursor();
      if (FNative) FNative->SetCursor(cursor);
      if (Contains(target)) target->MouseMove(E.Shift, lx, ly);
      return;
    }
    case ikMouseDown: {
      FButtonsDown |= ButtonBit(E.Button);
      const uint64_t now = E.Time ? E.Time : UiBackend().NowMs();
      const bool isDouble = target->WantsDoubleClicks() && target == FLastPressControl && E.Button == FLastPressButton &&
                            !FLastPressWasDouble && now - FLastPressTime <= kDoubleClickMs &&
                            std::abs(p.X - FLastPressPos.X) <= kDoubleClickSlop &&
                            std::abs(p.Y - FLastPressPos.Y) <= kDoubleClickSlop;
      FLastPressControl = target;
      FLastPressButton = E.Button;
      FLastPressTime = now;
      FLastPressPos = p;
      FLastPressWasDouble = isDouble;
      if (target->IsWindowed()) {
        auto* w = static_cast<TWinControl*>(target.Get());
        if (w->FocusOnClick() && w->CanFocus()) SetActiveControl(w);
      }
      if (!Contains(target)) return;
      SetCaptureControl(target);
      FClickPending = (E.Button == mbLeft && !isDouble) ? target : nullptr;
      // A modal form opened by the press (a dialog on a double-click) ended the press already;
      // what the control did after that opening ends too.
      if (isDouble) {
        target->DblClick();
        if (!Contains(target) || InputBlocked()) return;
        target->MouseDown(E.Button, E.Shift | ssDouble, lx, ly);
      } else {
        target->MouseDown(E.Button, E.Shift, lx, ly);
      }
      if (InputBlocked() && Contains(target)) {
        FButtonsDown |= ButtonBit(E.Button);
        FCapture = target;
        EndPress();
      }
      return;
    }
    case ikMouseUp: {
      FButtonsDown &= ~ButtonBit(E.Button);
      if (E.Button == mbLeft && FClickPending == target && target->ClientRect().Contains(Point(lx, ly))) {
        FClickPending = nullptr;
        target->Click();
        if (!Contains(target)) {
          if (FButtonsDown == 0) SetCaptureControl(nullptr);
          return;
        }
      }
      if (E.Button == mbLeft) FClickPending = nullptr;
      target->MouseUp(E.Button, E.Shift, lx, ly);
      if (FButtonsDown == 0) SetCaptureControl(nullptr);
      if (E.Button == mbRight && Contains(target) && !InputBlocked()) {
        bool handled = false;
        // Up the parents until one handles it; a control freed by its own menu ends the walk.
        for (TComponentRef<TControl> c = target.Get(); c && !handled;) {
          const TComponentRef<TControl> parent = c->Parent();
          c->DoContextPopup(Point(E.ScreenX, E.ScreenY), handled);
          c = c ? parent.Get() : nullptr;
        }
      }
      return;
    }
    default:
      return;
  }
}

void TForm::HandleKey(const TInputEvent& E) {
  const TComponentRef<TWinControl> target = FActiveControl ? FActiveControl.Get() : this;
  if (E.Kind == ikChar) {
    // The character of a key the dialog took (Tab moving the focus, Enter, Escape, an
    // accelerator) is no typing: it would reach the control the key just focused.
    if (std::exchange(FDialogKeyTaken, false)) return;
    std::string ch = E.Text;
    if (FKeyPreview && target != this) {
      TWinControl::KeyPress(ch);
      if (ch.empty() || !Contains(target)) return;
    }
    target->KeyPress(ch);
    return;
  }
  int key = E.Key;
  const bool down = E.Kind == ikKeyDown;
  FDialogKeyTaken = false;  // a key's character comes between its key-down and its key-up
  if (FKeyPreview && target != this) {
    if (down) TWinControl::KeyDown(key, E.Shift);
    else TWinControl::KeyUp(key, E.Shift);
    if (key == 0 || !Contains(target)) return;
  }
  if (down) target->KeyDown(key, E.Shift);
  else target->KeyUp(key, E.Shift);
  if (key == 0 || !down) return;
  if (target != this && !Contains(target)) return;
  FDialogKeyTaken = DialogKey(key, E.Shift);
}

bool TForm::DialogKey(int Key, TShiftState Shift) {
  TWinControl* focus = FActiveControl;
  const bool letter = (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
  // Alt + letter is always a command; a plain letter is typing while the focus takes text (or the
  // key itself), and Ctrl + letter is the focused control's shortcut, never an accelerator.
  if (letter && !Shift.Has(ssAlt) &&
      (Shift.Has(ssCtrl) || (focus && (focus->WantsTextInput() || focus->WantsKey(Key)))))
    return false;
  if (!letter && focus && focus->WantsKey(Key)) return false;
  std::vector<TWinControl*> list;
  GetTabOrderList(list);
  auto clickFirst = [&](auto pred) {
    for (TWinControl* c : list)
      if (c->Showing() && c->EnabledInChain() && pred(c)) {
        c->Click();
        return true;
      }
    return false;
  };
  switch (Key) {
    case VK_TAB:
      if (Shift.Has(ssCtrl)) return false;
      SelectNext(focus, !Shift.Has(ssShift), true);
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
      if (!focus) return false;
      SelectNext(focus, Key == VK_RIGHT || Key == VK_DOWN, false);
      return true;
    case VK_RETURN:
      if (focus && focus->ClicksOnEnter()) {
        focus->Click();
        return true;
      }
      return clickFirst([](TWinControl* c) { return c->IsDefaultButton(); });
    case VK_ESCAPE:
      return clickFirst([](TWinControl* c) { return c->IsCancelButton(); });
    default:
      break;
  }
  if (letter) return clickFirst([Key](TWinControl* c) { return c->HasAccelerator(Key); });
  return false;
}

TForm* FindOwnerForm(TComponent* Component) {
  for (TComponent* c = Component; c; c = c->Owner())
    if (auto* f = dynamic_cast<TForm*>(c)) return f;
  return nullptr;
}
