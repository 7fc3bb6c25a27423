/*
 * Answers questions about monitors, forms, the mouse position and installed fonts for the whole
 * process through one shared object. Every monitor look-up first calls Refresh, which asks the
 * backend again and rebuilds the monitor objects only if something changed. Fonts are read from
 * fontconfig once and then kept.
 */
#include "platform/ui/Screen.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <climits>

#include "platform/ui/Forms.h"

namespace {
bool SameInfo(const std::vector<TMonitorInfo>& A, const std::vector<TMonitorInfo>& B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i)
    if (A[i].Handle != B[i].Handle || !(A[i].BoundsRect == B[i].BoundsRect) || !(A[i].WorkareaRect == B[i].WorkareaRect) ||
        A[i].Primary != B[i].Primary || A[i].PixelsPerInch != B[i].PixelsPerInch)
      return false;
  return true;
}
}  // namespace

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void TScreen::Refresh() {
  std::vector<TMonitorInfo> info = UiBackend().Monitors();
  if (info.empty()) {
    TMonitorInfo m;
    m.Handle = 0;
    m.BoundsRect = Rect(0, 0, 1920, 1080);
    m.WorkareaRect = m.BoundsRect;
    m.Primary = true;
    m.PixelsPerInch = 96;
    info.push_back(m);
  }
  // Unchanged data keeps the existing objects, so TMonitor pointers held by callers stay valid.
  // Once anything differs, the rebuild below destroys them all, so a pointer should not be kept
  // across later look-ups.
  if (FHaveInfo && SameInfo(info, FLastInfo)) return;
  FLastInfo = info;
  FHaveInfo = true;
  FMonitors.clear();
  for (size_t i = 0; i < info.size(); ++i) FMonitors.push_back(std::make_unique<TMonitor>(info[i], static_cast<int>(i)));
}

int TScreen::MonitorCount() {
  Refresh();
  return static_cast<int>(FMonitors.size());
}

TMonitor* TScreen::Monitors(int Index) {
  Refresh();
  if (Index < 0 || Index >= static_cast<int>(FMonitors.size())) return nullptr;
  return FMonitors[static_cast<size_t>(Index)].get();
}

TMonitor* TScreen::PrimaryMonitor() {
  Refresh();
  for (auto& m : FMonitors)
    if (m->Primary()) return m.get();
  // Refresh leaves at least one monitor, so front() is valid even when none is marked primary.
  return FMonitors.front().get();
}

TMonitor* TScreen::MonitorFromPoint(TPoint P) {
  Refresh();
  for (auto& m : FMonitors)
    if (m->BoundsRect().Contains(P)) return m.get();
  // Nearest by distance to the monitor's rectangle.
  TMonitor* best = nullptr;
  long long bestDist = LLONG_MAX;
  for (auto& m : FMonitors) {
    const TRect r = m->BoundsRect();
    // Right and Bottom lie just outside the monitor, hence the + 1. For a 1920 x 1080 monitor at
    // the origin, point (2000, 1100) gives dx 81, dy 21 and a squared distance of 7002. The
    // squares are summed in 64 bits, where int could overflow.
    const long long dx = P.X < r.Left ? r.Left - P.X : P.X >= r.Right ? P.X - r.Right + 1 : 0;
    const long long dy = P.Y < r.Top ? r.Top - P.Y : P.Y >= r.Bottom ? P.Y - r.Bottom + 1 : 0;
    const long long d = dx * dx + dy * dy;
    if (d < bestDist) {
      bestDist = d;
      best = m.get();
    }
  }
  return best ? best : PrimaryMonitor();
}

TMonitor* TScreen::MonitorFromRect(const TRect& R) {
  // The centre of the rectangle decides, not the largest overlap.
  return MonitorFromPoint(Point(R.Left + R.Width() / 2, R.Top + R.Height() / 2));
}

TMonitor* TScreen::MonitorFromHandle(uintptr_t Handle) {
  Refresh();
  for (auto& m : FMonitors)
    if (m->Handle() == Handle) return m.get();
  return nullptr;
}

int TScreen::FormCount() const { return static_cast<int>(TForm::AllForms().size()); }
TForm* TScreen::Forms(int Index) const { return TForm::AllForms().at(static_cast<size_t>(Index)); }

bool TScreen::GetCursorPos(TPoint& Pos) { return UiBackend().GetCursorPos(Pos); }

TPoint TScreen::CursorPos() {
  TPoint p;
  if (!GetCursorPos(p)) p = Point(0, 0);
  return p;
}

const std::vector<std::string>& TScreen::Fonts() {
  // An empty result is not remembered: the next call searches again.
  if (!FFonts.empty()) return FFonts;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, pattern, os);
  if (set) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      // The string belongs to the font set, so it is copied before the set is destroyed.
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
        FFonts.emplace_back(reinterpret_cast<const char*>(family));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  // Several faces share one family name; unique drops only neighbouring duplicates, so the sort
  // must come first.
  std::sort(FFonts.begin(), FFonts.end());
  FFonts.erase(std::unique(FFonts.begin(), FFonts.end()), FFonts.end());
  return FFonts;
}

void TScreen::SetActiveForm(TForm* Form) { FActiveForm = Form; }
