#include "platform/ui/Timer.h"

#include "platform/ui/Application.h"
#include "platform/ui/UiBackend.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {}

TTimer::~TTimer() { Application().Unschedule(this); }

void TTimer::Restart() {
  Application().Unschedule(this);
  if (Active()) {
    FDue = UiBackend().NowMs() + FInterval;
    Application().Schedule(this);
  }
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  Restart();
}

void TTimer::SetInterval(uint32_t Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  Restart();
}

void TTimer::SetOnTimer(TNotifyEvent Handler) {
  FOnTimer = std::move(Handler);
  Restart();
}

void TTimer::Fire() {
  // The next period counts from now: a late timer fires once, not once per missed period.
  FDue = UiBackend().NowMs() + FInterval;
  const TNotifyEvent handler = FOnTimer;  // the handler may replace itself or free the timer
  if (handler) handler(this);
}
