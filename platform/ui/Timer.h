#pragma once
// Timers on the application's clock: a timer fires OnTimer every Interval milliseconds while it is
// enabled, has an interval and has a handler. Late timers fire once, not once per missed period.

#include <cstdint>

#include "platform/ui/Controls.h"

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  uint32_t Interval() const { return FInterval; }
  void SetInterval(uint32_t Value);
  // Assign through SetOnTimer so the timer starts when it gets its first handler.
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Handler);

  bool Active() const { return FEnabled && FInterval > 0 && FOnTimer != nullptr; }
  uint64_t DueAt() const { return FDue; }

 private:
  friend class TApplication;
  void Restart();
  void Fire();
  bool FEnabled = true;
  uint32_t FInterval = 1000;
  TNotifyEvent FOnTimer;
  uint64_t FDue = 0;
};
