#include "platform/ui/UiBackend.h"

#include "platform/ui/HeadlessBackend.h"

namespace {
std::unique_ptr<TUiBackend>& Current() {
  static std::unique_ptr<TUiBackend>* backend = new std::unique_ptr<TUiBackend>();
  return *backend;
}
}  // namespace

TUiBackend& UiBackend() {
  if (!Current()) Current() = std::make_unique<THeadlessBackend>();
  return *Current();
}

void TDirtyArea::ClipAndClear(cairo_t* Cr) {
  if (!FAll) {
    cairo_rectangle(Cr, FPart.Left, FPart.Top, FPart.Width(), FPart.Height());
    cairo_clip(Cr);
  }
  FAll = false;
  FPart = TRect{};
}

void SetUiBackend(std::unique_ptr<TUiBackend> Backend) { Current() = std::move(Backend); }

THeadlessBackend& InstallHeadlessBackend() {
  auto backend = std::make_unique<THeadlessBackend>();
  THeadlessBackend& ref = *backend;
  SetUiBackend(std::move(backend));
  return ref;
}
