#pragma once
// The screen: its monitors with their pixels per inch, the active form, the mouse cursor and the
// installed font names.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Component.h"
#include "platform/ui/UiBackend.h"

class TForm;

class TMonitor {
 public:
  explicit TMonitor(const TMonitorInfo& Info, int Num) : FInfo(Info), FNum(Num) {}
  uintptr_t Handle() const { return FInfo.Handle; }
  int MonitorNum() const { return FNum; }
  int Left() const { return FInfo.BoundsRect.Left; }
  int Top() const { return FInfo.BoundsRect.Top; }
  int Width() const { return FInfo.BoundsRect.Width(); }
  int Height() const { return FInfo.BoundsRect.Height(); }
  TRect BoundsRect() const { return FInfo.BoundsRect; }
  TRect WorkareaRect() const { return FInfo.WorkareaRect; }
  bool Primary() const { return FInfo.Primary; }
  // -1 when the system cannot say.
  int PixelsPerInch() const { return FInfo.PixelsPerInch; }
  const TMonitorInfo& Info() const { return FInfo; }

 private:
  TMonitorInfo FInfo;
  int FNum;
};

class TScreen {
 public:
  // Never empty: when the system reports no monitor, one 1920 x 1080 monitor at 96 pixels per inch
  // stands in, so a look-up by index 0 always finds one.
  int MonitorCount();
  TMonitor* Monitors(int Index);
  TMonitor* PrimaryMonitor();
  TMonitor* MonitorFromPoint(TPoint P);
  TMonitor* MonitorFromRect(const TRect& R);
  TMonitor* MonitorFromHandle(uintptr_t Handle);

  TForm* ActiveForm() const { return FActiveForm; }
  void SetActiveForm(TForm* Form);
  int FormCount() const;
  TForm* Forms(int Index) const;

  TCursor Cursor() const { return FCursor; }
  void SetCursor(TCursor Value) { FCursor = Value; }
  // False when the position cannot be read.
  bool GetCursorPos(TPoint& Pos);
  TPoint CursorPos();

  // Installed font family names, sorted.
  const std::vector<std::string>& Fonts();

 private:
  void Refresh();
  std::vector<std::unique_ptr<TMonitor>> FMonitors;
  std::vector<TMonitorInfo> FLastInfo;
  bool FHaveInfo = false;
  TComponentRef<TForm> FActiveForm;
  TCursor FCursor = crDefault;
  std::vector<std::string> FFonts;
};

TScreen& Screen();
