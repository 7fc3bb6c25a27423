/*
 * Runs the application's shared services: reporting exceptions, showing message boxes, pumping
 * window events and firing timers. Handlers and timers are called through TForm::Dispatch, and a
 * failure that reaches HandleException ends in OnException or in a message box. The box is a modal
 * form built on the spot, which outlives the call that opens it and reports through a callback.
 * Timers stay in one unsorted list of borrowed pointers, searched by due time whenever the clock
 * is checked.
 */
#include "platform/ui/Application.h"

#include <algorithm>
#include <stdexcept>

#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UiBackend.h"

TApplication& Application() {
  // Freed when the library unloads, after everything made later (the hint, the editors' caches).
  static TApplication application;
  return application;
}

TApplication::TApplication() : TComponent(nullptr) {
  // What the forms it owns need as they are freed is made first, so that it is freed after them:
  // the backend (with the display connection), the screen and the lists of forms.
  UiBackend();
  Screen();
  TForm::AllForms();
}

TApplication::~TApplication() {
  // The forms left to it go while the timers' schedule they leave is still there.
  DestroyComponents();
}

void TApplication::HandleException(TObject* Sender) {
  // A failure while reporting a failure is dropped, and so is a call outside any handler.
  const std::exception_ptr current = std::current_exception();
  if (FHandlingException || !current) return;
  // The flag covers the reporting call alone. ShowException's box returns at once, so a second
  // failure that comes while the box is still open gets a report of its own.
  FHandlingException = true;
  try {
    try {
      std::rethrow_exception(current);
    } catch (const std::exception& e) {
      if (OnException) OnException(Sender, e);
      else ShowException(e);
    } catch (...) {
      const std::runtime_error e("Unknown exception");
      if (OnException) OnException(Sender, e);
      else ShowException(e);
    }
  } catch (...) {
  }
  FHandlingException = false;
}

void TApplication::ShowException(const std::exception& E) {
  std::string text = E.what();
  // "Disk full" is shown as "Disk full."; an empty message stays empty.
  if (!text.empty() && text.back() != '.') text += '.';
  MessageBox(text, FTitle, MB_OK | MB_ICONERROR);
}

namespace {
// Turns WM_CLOSE into a modal result, so closing the window ends the box with CloseAnswer just as
// a button ends it with its own answer.
class TSystemMessageForm : public TForm {
 public:
  TSystemMessageForm() : TForm(nullptr) {}
  int CloseAnswer = IDOK;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_CLOSE) SetModalResult(CloseAnswer);
    else TForm::WndProc(Message);
  }
};

struct TButtonDef {
  const char* Caption;
  int Answer;
};

std::vector<TButtonDef> MessageBoxButtons(int Flags) {
  // The low three bits choose the buttons, so icon flags such as MB_ICONERROR do not disturb the
  // choice; MB_OK and unknown values get the single OK.
  switch (Flags & 7) {
    case MB_OKCANCEL: return {{"OK", IDOK}, {"Cancel", IDCANCEL}};
    case MB_ABORTRETRYIGNORE: return {{"&Abort", IDABORT}, {"&Retry", IDRETRY}, {"&Ignore", IDIGNORE}};
    case MB_YESNOCANCEL: return {{"&Yes", IDYES}, {"&No", IDNO}, {"Cancel", IDCANCEL}};
    case MB_YESNO: return {{"&Yes", IDYES}, {"&No", IDNO}};
    case MB_RETRYCANCEL: return {{"&Retry", IDRETRY}, {"Cancel", IDCANCEL}};
    default: return {{"OK", IDOK}};
  }
}
}  // namespace

int TApplication::MessageBoxSafeAnswer(int Flags) {
  const std::vector<TButtonDef> defs = MessageBoxButtons(Flags);
  int answer = defs.back().Answer;
  // The last match wins, which puts Cancel before No because Cancel stands after it: Yes, No,
  // Cancel gives No first and then Cancel. Abort, Retry, Ignore has neither and keeps Ignore.
  for (const auto& d : defs)
    if (d.Answer == IDCANCEL || d.Answer == IDNO) answer = d.Answer;
  return answer;
}

void TApplication::MessageBox(const std::string& Text, const std::string& Caption, int Flags,
                              std::function<void(int Answer)> OnDone) {
  const std::vector<TButtonDef> defs = MessageBoxButtons(Flags);
  auto form = std::make_unique<TSystemMessageForm>();
  form->SetFreeOnClose(true);
  form->SetBorderStyle(bsDialog);
  form->SetCaption(Caption);
  form->SetPopupParent(Screen().ActiveForm());
  auto* label = new TLabel(form.get());
  label->SetParent(form.get());
  label->SetWordWrap(true);
  label->SetAutoSize(false);
  TCanvas measure;
  measure.Font() = label->Font();
  TRect r = Rect(0, 0, 360, 0);
  // Measured with the label's font and without prefixes, to agree with the label, which shows an
  // ampersand as it is. The text wraps at 360 pixels, and r comes back as the size it needs.
  measure.DrawText(Text, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  label->SetShowAccelChar(false);
  label->SetCaption(Text);
  label->SetBounds(16, 16, std::max(r.Width(), 1), std::max(r.Height(), 1));
  const int bw = 80, bh = 26, gap = 8;
  const int row = static_cast<int>(defs.size()) * bw + (static_cast<int>(defs.size()) - 1) * gap;
  // The wider of text and button row decides, with 16 pixels on each side. Three buttons take 3 *
  // 80 + 2 * 8 = 256, so that box is at least 288 wide.
  const int w = std::max(r.Width() + 32, row + 32), top = 16 + r.Height() + 16;
  for (size_t i = 0; i < defs.size(); ++i) {
    auto* b = new TButton(form.get());
    b->SetParent(form.get());
    b->SetCaption(defs[i].Caption);
    b->SetModalResult(defs[i].Answer);
    b->SetCancel(defs[i].Answer == IDCANCEL);
    b->SetDefault(i == 0);
    b->SetBounds((w - row) / 2 + static_cast<int>(i) * (bw + gap), top, bw, bh);
  }
  form->SetBounds(0, 0, w, top + bh + 16);
  form->CloseAnswer = MessageBoxSafeAnswer(Flags);
  const TMonitor* m = Screen().PrimaryMonitor();
  form->SetBounds(m->Left() + (m->Width() - form->Width()) / 2, m->Top() + (m->Height() - form->Height()) / 2,
                  form->Width(), form->Height());
  // The form is released from the unique_ptr because it must live on after this call;
  // SetFreeOnClose leaves its freeing to the close.
  form.release()->ShowModal([OnDone = std::move(OnDone)](TModalResult Answer) {
    if (OnDone) OnDone(Answer);
  });
}

void TApplication::ProcessMessages() {
  NoteUserInterfaceThread();
  UiBackend().ProcessMessages();
  // Each handler has a dispatch of its own, so one that raises does not keep the later ones from
  // running.
  for (const auto& handler : FPumpHandlers) TForm::Dispatch(handler);
}

void TApplication::Schedule(TTimer* Timer) {
  if (std::find(FTimers.begin(), FTimers.end(), Timer) == FTimers.end()) FTimers.push_back(Timer);
}

void TApplication::Unschedule(TTimer* Timer) {
  FTimers.erase(std::remove(FTimers.begin(), FTimers.end(), Timer), FTimers.end());
}

TTimer* TApplication::NextDue(uint64_t Until) const {
  TTimer* next = nullptr;
  // Among timers due at the same moment the one scheduled first wins, as only a strictly earlier
  // time replaces it.
  for (TTimer* t : FTimers)
    if (t->Active() && t->DueAt() <= Until && (!next || t->DueAt() < next->DueAt())) next = t;
  return next;
}

void TApplication::ProcessTimers() {
  const uint64_t now = UiBackend().NowMs();
  // Each timer due now fires once; timers started by a handler wait for their own period.
  std::vector<TTimer*> due;
  for (TTimer* t : FTimers)
    if (t->Active() && t->DueAt() <= now) due.push_back(t);
  std::stable_sort(due.begin(), due.end(), [](TTimer* a, TTimer* b) { return a->DueAt() < b->DueAt(); });
  for (TTimer* t : due) {
    // An earlier handler may have unscheduled, stopped or restarted this timer. The list is
    // searched first, so a pointer no longer in it is not followed.
    if (std::find(FTimers.begin(), FTimers.end(), t) == FTimers.end() || !t->Active() || t->DueAt() > now) continue;
    TForm::Dispatch([t] { t->Fire(); });
  }
}

int64_t TApplication::MsUntilNextTimer() const {
  const uint64_t now = UiBackend().NowMs();
  int64_t best = -1;
  for (TTimer* t : FTimers) {
    if (!t->Active()) continue;
    // The times are unsigned, so an overdue timer must not be subtracted; it counts as 0. At 1000,
    // timers due at 900 and 1250 give 0.
    const int64_t wait = t->DueAt() > now ? static_cast<int64_t>(t->DueAt() - now) : 0;
    if (best < 0 || wait < best) best = wait;
  }
  return best;
}

// The next timer is looked up afresh after each firing, so one that a handler starts or stops is
// taken into account. With timers due at 40 and 70 and Until 100, the clock goes to 40, 70 and
// finally 100; it is not set back for an overdue timer.
void TApplication::RunTimersUntil(uint64_t Until, const std::function<void(uint64_t)>& SetClock) {
  while (TTimer* t = NextDue(Until)) {
    if (t->DueAt() > UiBackend().NowMs()) SetClock(t->DueAt());
    TForm::Dispatch([t] { t->Fire(); });
  }
  SetClock(Until);
}
