// Top-level dialogs over an embedded editor, with a window manager: transient for the host's
// window, undecorated when borderless, placed where the layer says, moved by the caption while
// the left button is held, modal until a result is set, and gone once freed.
#include "platform/ui/x11/X11Backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Timer.h"
#include "tests/platform_ui_x11/X11TestHost.h"

namespace {

class TPatch : public TCustomControl {
 public:
  TPatch(TComponent* Owner, TColor Colour) : TCustomControl(Owner) { SetColor(Colour); }
  std::function<void(TShiftState)> OnMove;

 protected:
  void Paint() override {
    Canvas().Brush() = TBrush{Color(), bsSolid};
    Canvas().FillRect(ClientRect());
  }
  void MouseMove(TShiftState S, int, int) override {
    if (OnMove) OnMove(S);
  }
};

class X11Dialog : public TX11EditorTest {
 protected:
  void SetUp() override {
    SKIP_WITHOUT_DISPLAY();
    if (!StartWindowManager()) GTEST_SKIP() << "no window manager";
    ASSERT_NO_FATAL_FAILURE(OpenHost(50, 50, 500, 400));
    ShowEditor(200);
  }
};

TEST_F(X11Dialog, ABorderlessDialogRunsModallyAboveTheEditorAndReturnsItsResult) {
  auto* dialog = new TForm(nullptr);
  dialog->SetBorderStyle(bsNone);
  dialog->SetPopupParent(Editor.get());
  dialog->SetColor(clLime);
  dialog->SetBounds(200, 150, 200, 120);
  auto* caption = new TPatch(dialog, clYellow);
  caption->SetParent(dialog);
  caption->SetBounds(0, 0, 200, 30);
  // As the system's borderless dialogs do: a move by the caption while the left button is held.
  caption->OnMove = [dialog](TShiftState S) {
    if (S.Has(ssLeft)) dialog->Perform(WM_SYSCOMMAND, SC_DRAGMOVE, 0);
  };
  auto* ok = new TPatch(dialog, clRed);
  ok->SetParent(dialog);
  ok->SetBounds(60, 70, 80, 30);
  ok->OnClick = [dialog](TObject*) { dialog->SetModalResult(mrOk); };

  // The user's side, a step every 150 ms while the dialog's modal loop runs.
  struct TSeen {
    uintptr_t Handle = 0;
    std::vector<long> Transient, Motif;
    bool Focused = false, ShownAbove = false;
    TPoint Origin, Moved;
    uintptr_t UnderDialog = 0, UnderEditor = 0, UnderHost = 0;
  } seen;
  int step = 0;
  auto* timer = new TTimer(dialog);
  timer->SetInterval(150);
  timer->SetOnTimer([&](TObject*) {
    const TPoint o = dialog->ClientOrigin();
    switch (step++) {
      case 0:
        seen.Handle = dialog->Handle();
        seen.Transient = Host->Property(seen.Handle, "WM_TRANSIENT_FOR");
        seen.Motif = Host->Property(seen.Handle, "_MOTIF_WM_HINTS");
        seen.Focused = Host->Focus() == seen.Handle;
        seen.Origin = o;
        seen.ShownAbove = Host->Pixels(o.X + 100, o.Y + 50, 1, 1) == std::vector<uint32_t>{0x00FF00};
        Xdo("mousemove " + std::to_string(o.X + 100) + " " + std::to_string(o.Y + 50));
        seen.UnderDialog = NativeWindowAtCursor();
        Xdo("mousemove " + std::to_string(o.X - 100) + " " + std::to_string(o.Y - 50));
        seen.UnderEditor = NativeWindowAtCursor();
        Xdo("mousemove 10 10");
        seen.UnderHost = NativeWindowAtCursor();
        Xdo("mousemove " + std::to_string(o.X + 20) + " " + std::to_string(o.Y + 10) + " mousedown 1");
        break;
      case 1:
        // The first move with the button held starts the move from where the pointer is.
        Xdo("mousemove " + std::to_string(o.X + 25) + " " + std::to_string(o.Y + 15));
        break;
      case 2:
        Xdo("mousemove " + std::to_string(seen.Origin.X + 65) + " " + std::to_string(seen.Origin.Y + 45) +
            " mouseup 1");
        break;
      case 3:
        seen.Moved = o;
        Xdo("mousemove " + std::to_string(o.X + 100) + " " + std::to_string(o.Y + 85) + " click 1");
        break;
      default:
        if (step > 40) dialog->SetModalResult(mrAbort);  // the click never came
        break;
    }
  });

  EXPECT_EQ(RunModal(*dialog), mrOk);
  EXPECT_EQ(seen.Transient, std::vector<long>{long(Host->Handle())}) << "transient for the host's top level";
  ASSERT_EQ(seen.Motif.size(), 5u);
  EXPECT_EQ(seen.Motif[0], 2);
  EXPECT_EQ(seen.Motif[2], 0) << "no decorations";
  EXPECT_TRUE(seen.Focused);
  EXPECT_EQ(seen.Origin, Point(200, 150)) << "placed in screen coordinates";
  EXPECT_TRUE(seen.ShownAbove);
  EXPECT_EQ(seen.UnderDialog, seen.Handle);
  EXPECT_EQ(seen.UnderEditor, Editor->Handle());
  EXPECT_EQ(seen.UnderHost, 0u);
  EXPECT_EQ(seen.Moved, Point(seen.Origin.X + 40, seen.Origin.Y + 30)) << "dragged by the caption";
  EXPECT_EQ(dialog->Left(), seen.Moved.X);

  delete dialog;
  Pump(50);
  EXPECT_FALSE(Host->Exists(seen.Handle)) << "freeing the dialog frees its window";
}

TEST_F(X11Dialog, ClosingADialogByTheWindowManagerCancelsIt) {
  TForm dialog(nullptr);
  dialog.SetBorderStyle(bsDialog);
  dialog.SetCaption("Close me");
  dialog.SetPopupParent(Editor.get());
  dialog.SetBounds(220, 180, 180, 100);
  TTimer timer(&dialog);
  timer.SetInterval(200);
  int ticks = 0;
  timer.SetOnTimer([&](TObject*) {
    // The window manager may take a while to manage the window on a loaded machine: ask again.
    if (ticks++ % 5 == 0) Xdo("key --window " + std::to_string(dialog.Handle()) + " alt+F4");
    if (ticks > 100) dialog.SetModalResult(mrAbort);
  });
  EXPECT_EQ(RunModal(dialog), mrCancel);
}

}  // namespace
