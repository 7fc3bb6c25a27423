// Long notes in Quillery, headless, at 1 MB, 10 MB and 100 MB of text (and smaller notes for
// comparison):
// - BM_EditorFirstPaint: from the host's effEditOpen on a module whose chunk holds the notes to the
//   editor's first painted frame, then effEditClose. "rss_per_text" is the resident memory the
//   notes and the open editor take (the host's copy of the chunk counted), over the text's size.
// - BM_Keystroke: one character typed into the notes' text control (the edit, the layout, the
//   change) at the start, the middle or the end of the notes, and the window painted. The control
//   is the overlay's, built as the notepad builds it; the change handler only reads the text (the
//   notepad's own handler then rewrites the whole chunk, a cost of the chunk, not of the control).
// - BM_FirstKeystroke: the first character typed into notes the control shares with their owner
//   (the overlay shares the editor's, which shares the plug-in's): the control copies them then.
// - BM_NotesRewrite: what the notepad does after each of those keystrokes: the whole chunk made
//   again from the notes and stored (through the revision check), and the host told of the change.
// - BM_ThumbDrag: the scroll bar's thumb dragged from the top to the bottom of the bar in steps of
//   a few pixels, each step painted; the time is one step's.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/BenchHome.h"
#include "bench/FirstPaint.h"
#include "core/bkPresetStream.h"
#include "notepad/bkEditor.h"
#include "notepad/bkPlugin.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Memo.h"
#include "tests/support/TestHost.h"

namespace {


std::string Notes(size_t Bytes) {
  std::string s;
  s.reserve(Bytes + 128);
  for (int i = 0; s.size() < Bytes; ++i)
    s += "Line " + std::to_string(i) + " of the notes, with words to wrap at the edge of the window\r\n";
  s.resize(Bytes);
  return s;
}

// The chunk of notes of single-byte characters: "mmst", the payload's length, "TPF0", list begin,
// the string with a 4-byte length, end of list.
std::string NotesChunk(const std::string& Text) {
  auto u32 = [](size_t V) {
    std::string b(4, '\0');
    for (int i = 0; i < 4; ++i) b[size_t(i)] = char((V >> (8 * i)) & 0xFF);
    return b;
  };
  const std::string payload = std::string("TPF0\x01") + char(vaLString) + u32(Text.size()) + Text + '\0';
  return "mmst" + u32(payload.size()) + payload;
}

size_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * size_t(sysconf(_SC_PAGESIZE));
}

void BM_EditorFirstPaint(benchmark::State& State) {
  THeadlessBackend& h = InstallHeadlessBackend();
  UseBenchHome("memo_bench");
  const size_t before = ResidentBytes();
  TTestHost host;
  host.Create<TVSTPlugin>();
  host.Module<TVSTPlugin>().SetEditorFormClass(EditorFormClassOf<TTimedEditor<TfrmEditor>, TVSTPlugin>());
  const size_t textBytes = size_t(State.range(0)) << 10;
  {
    std::string chunk = NotesChunk(Notes(textBytes));
    host.Dispatch(vst::effSetChunk, 1, intptr_t(chunk.size()), chunk.data());
  }
  double openMs = 0, resident = 0;
  for (auto _ : State) {
    const double ms = OpenToFirstPaintMs<TfrmEditor>(host, reinterpret_cast<void*>(uintptr_t(0x77)), [&h] { h.PaintDue(); });
    if (ms < 0) State.SkipWithError("the editor was never painted");
    openMs += ms;
    resident = std::max(resident, double(ResidentBytes()) - double(before));
    host.EditClose();
  }
  State.counters["open_to_paint_ms"] = benchmark::Counter(openMs / double(State.iterations()));
  State.counters["rss_per_text"] = benchmark::Counter(resident / double(textBytes));
}
BENCHMARK(BM_EditorFirstPaint)->Arg(100)->Arg(1 << 10)->Arg(10 << 10)->Arg(100 << 10)->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// The overlay's text control on notes of Kilobytes, its caret at the start, middle or end.
struct TNotesControl {
  TForm Form{nullptr};
  TPanel* Border = nullptr;
  TPanel* Padding = nullptr;
  TMemo* Memo = nullptr;
  size_t Changed = 0;
  TBitmap Picture;

  TNotesControl(size_t Kilobytes, int Place) {
    InstallHeadlessBackend();
    Form.SetBounds(0, 0, 600, 400);
    BuildNotesView(&Form, &Form, Border, Padding, Memo);
    Border->SetAlign(alClient);
    Memo->Font().SetName("DejaVu Sans Mono");
    Memo->Font().SetSize(11);
    Memo->OnChange = [this](TObject*) { Changed = Memo->Text().size(); };
    Form.FinishLoading();
    Form.Show();
    Memo->SetFocus();
    Memo->SetText(Notes(Kilobytes << 10));
    const int length = Utf8Length(Memo->Text());
    Memo->SetSelStart(Place == 0 ? 0 : Place == 1 ? length / 2 : length);
    Memo->ScrollCaret();
    Form.PaintToBitmap(Picture);
  }
};

void BM_Keystroke(benchmark::State& State) {
  TNotesControl c(size_t(State.range(0)), int(State.range(1)));
  for (auto _ : State) {
    std::string key = "x";
    c.Memo->KeyPress(key);
    c.Form.PaintToBitmap(c.Picture);
    benchmark::DoNotOptimize(c.Changed);
  }
}
BENCHMARK(BM_Keystroke)
    ->ArgsProduct({{100, 1 << 10, 10 << 10, 100 << 10}, {0, 1, 2}})
    ->ArgNames({"KB", "place"})
    ->Unit(benchmark::kMillisecond);

void BM_FirstKeystroke(benchmark::State& State) {
  TNotesControl c(size_t(State.range(0)), 1);
  const auto shared = std::make_shared<const std::string>(c.Memo->Text());
  const int middle = c.Memo->SelStart();
  for (auto _ : State) {
    State.PauseTiming();
    c.Memo->SetText(std::string());
    c.Memo->SetText(shared);
    c.Memo->SetSelStart(middle);
    c.Memo->ScrollCaret();
    c.Form.PaintToBitmap(c.Picture);
    State.ResumeTiming();
    std::string key = "x";
    c.Memo->KeyPress(key);
    c.Form.PaintToBitmap(c.Picture);
  }
}
BENCHMARK(BM_FirstKeystroke)->Arg(1 << 10)->Arg(10 << 10)->Arg(100 << 10)->Unit(benchmark::kMillisecond);

void BM_NotesRewrite(benchmark::State& State) {
  TTestHost host;
  host.Create<TVSTPlugin>();
  auto* plugin = &host.Module<TVSTPlugin>();
  std::string notes = Notes(size_t(State.range(0)) << 10);
  uint64_t generation = plugin->NotesGeneration();
  for (auto _ : State) {
    notes[notes.size() / 2] ^= 1;  // a keystroke's change
    if (!plugin->TrySetNotes(notes, generation)) State.SkipWithError("the chunk was not written");
  }
}
BENCHMARK(BM_NotesRewrite)->Arg(100)->Arg(1 << 10)->Arg(10 << 10)->Arg(100 << 10)->Unit(benchmark::kMillisecond);

void BM_ThumbDrag(benchmark::State& State) {
  TNotesControl c(size_t(State.range(0)), 0);
  THeadlessBackend& h = InstallHeadlessBackend();
  const TRect bar = c.Memo->ScrollBarRect();
  const TPoint origin = c.Memo->ClientToScreen(Point(0, 0));
  const TPoint form = c.Form.ClientToScreen(Point(0, 0));
  const int x = origin.X - form.X + (bar.Left + bar.Right) / 2;
  const int top = origin.Y - form.Y + bar.Top + 2;
  int y = top;
  h.MouseDown(c.Form, mbLeft, x, y);
  for (auto _ : State) {
    y = y + 4 > origin.Y - form.Y + bar.Bottom ? top : y + 4;
    h.MouseMove(c.Form, x, y);
    c.Form.PaintToBitmap(c.Picture);
  }
  h.MouseUp(c.Form, mbLeft, x, y);
}
BENCHMARK(BM_ThumbDrag)->Arg(1 << 10)->Arg(10 << 10)->Arg(100 << 10)->Unit(benchmark::kMillisecond);

}  // namespace
