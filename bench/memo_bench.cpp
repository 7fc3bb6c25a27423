// A keystroke in the notes: one character typed into the multi-line text control (the edit, the
// paragraph laid out again, OnChange) and the window painted, in notes of 1 KB, 100 KB and 1 MB.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Memo.h"

namespace {
std::string Notes(size_t Bytes) {
  std::string s;
  for (int i = 0; s.size() < Bytes; ++i)
    s += "Line " + std::to_string(i) + " of the notes, with words to wrap at the edge of the window\r\n";
  s.resize(Bytes);
  return s;
}

void BM_Keystroke(benchmark::State& State) {
  InstallHeadlessBackend();
  TForm form(nullptr);
  form.SetBounds(0, 0, 447, 365);
  auto* memo = new TMemo(&form);
  memo->SetParent(&form);
  memo->SetAlign(alClient);
  memo->SetScrollBars(ssVertical);
  memo->Font().SetName("DejaVu Sans Mono");
  memo->Font().SetHeight(-16);
  std::string changed;
  memo->OnChange = [&](TObject*) { changed = memo->Text(); };  // as the notepad writes its chunk
  form.FinishLoading();
  form.Show();
  memo->SetFocus();
  memo->SetText(Notes(size_t(State.range(0))));
  memo->SetSelStart(Utf8Length(memo->Text()) / 2);
  memo->ScrollCaret();
  TBitmap picture;
  form.PaintToBitmap(picture);
  for (auto _ : State) {
    std::string key = "x";
    memo->KeyPress(key);
    form.PaintToBitmap(picture);
    benchmark::DoNotOptimize(changed.size());
  }
}
BENCHMARK(BM_Keystroke)->Arg(1 << 10)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
}  // namespace
