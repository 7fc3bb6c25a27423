#include "platform/ui/UiBackend.h"

#include "platform/ui/HeadlessBackend.h"

namespace {
std::unique_ptr<TUiBackend>& Current() {
  // Freed when the library unloads, after the application and its forms (which make it first).
  static std::unique_ptr<TUiBackend> backend;
  return backend;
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
