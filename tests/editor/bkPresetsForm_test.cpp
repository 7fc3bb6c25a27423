/*
 * Runs the preset browser against a headless backend and checks what it lists, how it closes, what
 * it deletes and how it lays itself out. The fixture builds a scratch preset folder and an editor
 * form. Browse then creates a browser over that editor, queues a script for it and shows it
 * modally, so the checks inside a script see the open browser and the checks after Browse see what
 * it left behind. Message boxes opened from a script are answered the same way: the answer is
 * queued first, then the action is triggered, then AnswerModalForms is called.
 */
#include "editor/bkPresetsForm.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/bkMsgBox.h"
#include "platform/ui/Application.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/Styles.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/SkinFixture.h"

namespace fs = std::filesystem;

namespace {

class PresetsFormTest : public SkinTest {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's own name is part of the path, so tests never share a folder; removing it first
    // drops what an earlier run left.
    Root = ScratchFolder() / "presets_form" / info->name();
    fs::remove_all(Root);
    // The trailing slash matters, because file names are appended to Folder directly. The folder
    // itself is not created here, which the tests of a missing folder rely on.
    Folder = (Root / "Presets").string() + "/";
    Editor = std::make_unique<TBaseForm>(nullptr);
    Editor->SetBounds(100, 100, 656, 396);
    Editor->Show();
  }

  // Creates the preset folder on first use, then a one-byte file in it. A test that never calls
  // this starts without a preset folder.
  void Touch(const std::string& FileName) {
    fs::create_directories(Folder);
    std::ofstream(Folder + FileName) << "x";
  }

  static std::vector<std::string> Listed(TfrmPresets& B) {
    std::vector<std::string> names;
    for (int i = 0; i < B.lstPresets->Count(); ++i) names.push_back(B.lstPresets->Items().Strings(i));
    return names;
  }

  // Shows the browser as the Load Preset command does, runs Script while it is open and answers
  // its modal result; the browser stays for a look afterwards.
  TModalResult Browse(const std::function<void(TfrmPresets&)>& Script, const std::string& PresetName = "",
                      TPoint Size = Point(640, 380)) {
    // Replaces the browser of an earlier call, so a test may browse repeatedly, but a reference to
    // the previous form is dead from here on.
    Browser = std::make_unique<TfrmPresets>(&Application(), Editor.get(), true);
    Browser->SetFolder(Folder);
    Browser->SetPresetName(PresetName);
    Browser->SetSize(Size);
    // The script is queued before the modal call that runs it. The cast is to a reference, so a
    // form of another type throws instead of being scripted by mistake.
    H->PushModalScript([&](TForm& F) { Script(dynamic_cast<TfrmPresets&>(F)); });
    return H->ShowModalAndAnswer(*Browser);
  }

  // The answer the next message box gets, and what it asked.
  void AnswerNextBox(TModalResult Answer, std::string* Text = nullptr, std::string* Caption = nullptr) {
    // Captured by value because the script runs after this function has returned. The strings
    // behind Text and Caption belong to the caller and must live until the box has been answered.
    H->PushModalScript([=](TForm& F) {
      auto& box = dynamic_cast<TfrmMsgBox&>(F);
      if (Text) *Text = box.lblMsg->Caption();
      if (Caption) *Caption = box.lblCaption->Caption();
      box.SetModalResult(Answer);
    });
  }

  fs::path Root;
  std::string Folder;
  std::unique_ptr<TBaseForm> Editor;
  // Declared after Editor and so destroyed before it, since the browser is constructed with a
  // pointer to the editor.
  std::unique_ptr<TfrmPresets> Browser;
};

// Mixed-case names show that sorting ignores case: byte order would put "Zed" before "bass". The
// extension matches in any case too, while notes.txt and the folder stay out.
TEST_F(PresetsFormTest, ListsThePresetFilesByNameAndPreselectsTheCurrentOneInAnyCase) {
  for (const char* f : {"bass.brisklowp", "Arp.brisklowp", "Zed.BRISKLOWP", "notes.txt", "init.brisklowp"}) Touch(f);
  fs::create_directories(Folder + "Sub.brisklowp");  // a folder is no preset
  std::string file;
  EXPECT_EQ(Browse([&](TfrmPresets& B) {
              EXPECT_EQ(Listed(B), (std::vector<std::string>{"Arp", "bass", "init", "Zed"}));
              // "BASS" finds "bass", second after "Arp", so index 1. The path answered below keeps
              // the spelling on disk, not the one asked for.
              EXPECT_EQ(B.lstPresets->ItemIndex(), 1);
              EXPECT_TRUE(B.btnOK->Enabled());
              EXPECT_TRUE(B.lstPresets->Focused());
              file = B.PresetFile();
              H->PressKey(B, VK_RETURN);
            },
            "BASS"),
            mrOk);
  EXPECT_EQ(file, Folder + "bass.brisklowp");
  // A name without a file selects the first one.
  Browse([](TfrmPresets& B) { EXPECT_EQ(B.lstPresets->ItemIndex(), 0); }, "Gone");
}

TEST_F(PresetsFormTest, EveryWayOutGivesItsResult) {
  Touch("Bass.brisklowp");
  const struct {
    const char* Way;
    std::function<void(THeadlessBackend&, TfrmPresets&)> Do;
    TModalResult Result;
  } cases[] = {
      {"Enter", [](THeadlessBackend& H, TfrmPresets& B) { H.PressKey(B, VK_RETURN); }, mrOk},
      {"OK", [](THeadlessBackend& H, TfrmPresets& B) { H.ClickControl(*B.btnOK); }, mrOk},
      {"double click", [](THeadlessBackend& H, TfrmPresets& B) {
         // The point lies on the first item in the list's own coordinates; the backend takes the
         // form's, so it is converted by way of the screen.
         const TPoint p = B.ScreenToClient(B.lstPresets->ClientToScreen(Point(20, 10)));
         H.DoubleClick(B, p.X, p.Y);
       }, mrOk},
      {"Open", [](THeadlessBackend&, TfrmPresets& B) { B.popMenu_Open->Click(); }, mrOk},
      {"Escape", [](THeadlessBackend& H, TfrmPresets& B) { H.PressKey(B, VK_ESCAPE); }, mrCancel},
      {"Cancel", [](THeadlessBackend& H, TfrmPresets& B) { H.ClickControl(*B.btnCancel); }, mrCancel},
  };
  // A fresh browser for each way out, so no case inherits the modal result of the one before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Way);
    EXPECT_EQ(Browse([&](TfrmPresets& B) { c.Do(*H, B); }), c.Result);
  }
}

TEST_F(PresetsFormTest, AnEmptyOrMissingFolderOnlyLetsTheUserCancel) {
  EXPECT_EQ(Browse([&](TfrmPresets& B) {
              EXPECT_EQ(B.lstPresets->Count(), 0);
              EXPECT_FALSE(B.btnOK->Enabled());
              EXPECT_EQ(B.PresetFile(), "");
              H->PressKey(B, VK_RETURN);
              H->DoubleClick(B, 100, 100);
              // The popup handler is what updates the menu items, so it is called before their
              // enabled state is read.
              B.popMenuPopup(B.popMenu);
              EXPECT_FALSE(B.popMenu_Open->Enabled());
              EXPECT_FALSE(B.popMenu_Delete->Enabled());
              // Calling the handler directly bypasses the disabled menu item, so the handler
              // itself has to cope with nothing being selected.
              B.popMenu_DeleteClick(B.popMenu_Delete);
              H->AnswerModalForms();
              EXPECT_EQ(B.ModalResult(), mrNone) << "still open";
              H->PressKey(B, VK_ESCAPE);
            }),
            mrCancel);
  // Browsing alone must not create a missing folder; only Show in Explorer does that.
  EXPECT_FALSE(fs::exists(Folder));
}

TEST_F(PresetsFormTest, DeleteAsksAndKeepsTheSelectionInTheList) {
  for (const char* f : {"A.brisklowp", "B.brisklowp", "C.brisklowp"}) Touch(f);
  std::string text, caption;
  Browse([&](TfrmPresets& B) {
    B.lstPresets->SetItemIndex(2);
    // Declining comes first: all three presets must still be listed afterwards.
    AnswerNextBox(mrNo);
    B.popMenu_DeleteClick(nullptr);
    H->AnswerModalForms();
    EXPECT_EQ(Listed(B).size(), 3u);

    AnswerNextBox(mrYes, &text, &caption);
    B.popMenu_DeleteClick(nullptr);  // the last item: the new last one is selected
    H->AnswerModalForms();
    EXPECT_EQ(Listed(B), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(B.lstPresets->ItemIndex(), 1);

    // Deleting "A" at index 0 moves "B" up into its place, so the selected index stays 0 but now
    // means another preset.
    B.lstPresets->SetItemIndex(0);
    AnswerNextBox(mrYes);
    B.popMenu_DeleteClick(nullptr);
    H->AnswerModalForms();
    EXPECT_EQ(Listed(B), std::vector<std::string>{"B"});
    EXPECT_EQ(B.lstPresets->ItemIndex(), 0);

    AnswerNextBox(mrYes);
    B.popMenu_DeleteClick(nullptr);  // the only one
    H->AnswerModalForms();
    EXPECT_EQ(B.lstPresets->Count(), 0);
    EXPECT_FALSE(B.btnOK->Enabled());
  });
  EXPECT_EQ(text, "Delete \"C\"?");
  EXPECT_EQ(caption, "Delete Preset");
  EXPECT_TRUE(fs::exists(Folder));
  // The list alone could be emptied without touching the disk, so the folder is checked as well:
  // the files are gone, the folder remains.
  EXPECT_TRUE(fs::is_empty(Folder));
}

TEST_F(PresetsFormTest, DeleteStaysInTheFolderAndTakesALinkItself) {
  fs::create_directories(Root / "Elsewhere");
  const fs::path target = Root / "Elsewhere" / "Kept.brisklowp";
  std::ofstream(target) << "mine";
  Touch("x");  // the folder
  std::ofstream(Root / "Outside.brisklowp") << "x";
  // The first two names both normalise to Root/Outside.brisklowp, which exists. The others name
  // the parent, the folder itself and nothing at all.
  for (const char* name : {"../Outside.brisklowp", "Sub/../../Outside.brisklowp", "..", ".", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(DeletePresetFile(Folder, name));
  }
  EXPECT_TRUE(fs::exists(Root / "Outside.brisklowp"));

  // A link in the preset folder is listed; deleting it takes the link, never its target.
  fs::create_symlink(target, Folder + "Linked.brisklowp");
  Browse([&](TfrmPresets& B) {
    ASSERT_EQ(Listed(B), std::vector<std::string>{"Linked"});
    AnswerNextBox(mrYes);
    B.popMenu_DeleteClick(nullptr);
    H->AnswerModalForms();
    EXPECT_EQ(B.lstPresets->Count(), 0);
  });
  EXPECT_FALSE(fs::is_symlink(Folder + "Linked.brisklowp"));
  EXPECT_TRUE(fs::exists(target));
  // A file that cannot be deleted (here a folder's name given as a file's) stays, without a message.
  fs::create_directories(Folder + "Dir.brisklowp");
  EXPECT_FALSE(DeletePresetFile(Folder, "Dir.brisklowp"));
  EXPECT_TRUE(fs::exists(Folder + "Dir.brisklowp"));
}

// A press into the host's window closes the browser within 100 ms; the host receives that press
// by itself. A press on the editor behind it, or one that began in the browser, does not.
TEST_F(PresetsFormTest, APressIntoTheHostClosesTheBrowserAsCancelled) {
  Touch("Bass.brisklowp");
  const struct {
    // Press gets the editor form as its last argument, and the points sent to it are relative to
    // the editor, 656 by 396 in size. So 900,700 and -50,20 lie outside it, while 3,3 is on it but
    // left of the browser, which starts (656 - 640) / 2 = 8 pixels in.
    const char* Where;
    bool Closes;
    std::function<void(THeadlessBackend&, TfrmPresets&, TForm&)> Press;
  } cases[] = {
      {"left into the host", true, [](THeadlessBackend& H, TfrmPresets&, TForm& E) { H.MouseDown(E, mbLeft, 900, 700); }},
      {"right into the host", true, [](THeadlessBackend& H, TfrmPresets&, TForm& E) { H.MouseDown(E, mbRight, -50, 20); }},
      {"on the editor behind", false, [](THeadlessBackend& H, TfrmPresets&, TForm& E) { H.MouseDown(E, mbLeft, 3, 3); }},
      {"begun in the browser, dragged out", false,
       [](THeadlessBackend& H, TfrmPresets& B, TForm&) {
         const TPoint p = B.ScreenToClient(B.lstPresets->ClientToScreen(Point(20, 10)));
         H.MouseDown(B, mbLeft, p.X, p.Y);
         // The button is still down here, far outside the browser. Where the press began decides,
         // not where the pointer is now.
         H.MouseMove(B, 1500, 900);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Where);
    TModalResult whileOpen = mrNone;
    EXPECT_EQ(Browse([&](TfrmPresets& B) {
                H->AdvanceTime(250);  // an open browser with the buttons up stays
                EXPECT_EQ(B.ModalResult(), mrNone);
                c.Press(*H, B, *Editor);
                H->AdvanceTime(100);
                // Taken before the release and the Escape below. Cases that stay open are ended
                // with Escape, which also gives mrCancel, so the final result alone could not tell
                // the two kinds apart.
                whileOpen = B.ModalResult();
                // Both buttons are released whichever was pressed, so none is still down when the
                // next case starts.
                H->MouseUp(*Editor, mbLeft, 0, 0);
                H->MouseUp(*Editor, mbRight, 0, 0);
                if (B.ModalResult() == mrNone) H->PressKey(B, VK_ESCAPE);
              }),
              mrCancel);
    EXPECT_EQ(whileOpen, c.Closes ? mrCancel : mrNone);
    // The browser object outlives its modal run, so its timer has to be off once it has closed.
    EXPECT_FALSE(Browser->Timer->Enabled());
  }
}

TEST_F(PresetsFormTest, TheListFillsTheSizeAndTheButtonsSitUnderItsRightEdgeAtEveryScale) {
  Touch("Bass.brisklowp");
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    // Set before Browse, because the browser takes its scale from the editor it is created over.
    Editor->SetPixelsPerInch(ppi);
    // At 144 ppi 640 by 380 becomes 960 by 570, and the margins of 12 and 16 become 18 and 24.
    const TPoint size = Point(MulDiv(640, ppi, 96), MulDiv(380, ppi, 96));
    const int m12 = MulDiv(12, ppi, 96), m16 = MulDiv(16, ppi, 96);
    Browse(
        [&](TfrmPresets& B) {
          EXPECT_EQ(B.PixelsPerInch(), ppi);
          EXPECT_EQ(B.Width(), size.X);
          EXPECT_EQ(B.Height(), size.Y);
          const TRect list = B.lstPresets->BoundsRect(), ok = B.btnOK->BoundsRect(), cancel = B.btnCancel->BoundsRect();
          EXPECT_EQ(list.Left, m12);
          EXPECT_EQ(list.Right, B.ClientWidth() - m12);
          EXPECT_EQ(cancel.Right, list.Right);
          // With a button 98 wide and a gap of 12, OK ends 110 pixels left of the list's right
          // edge at 96 ppi, and 147 + 18 = 165 at 144.
          EXPECT_EQ(ok.Right, cancel.Left - m12);
          EXPECT_EQ(cancel.Bottom, B.Height() - m12);
          EXPECT_EQ(ok.Top, cancel.Top);
          EXPECT_EQ(list.Bottom, cancel.Top - m16);
          EXPECT_EQ(cancel.Width(), MulDiv(98, ppi, 96));
          // Centred on the editor, so it covers it with an even margin.
          EXPECT_EQ(B.Left() - Editor->ClientOrigin().X, (Editor->Width() - B.Width()) / 2);
        },
        "", size);
  }
}

TEST_F(PresetsFormTest, ShowInExplorerCreatesTheFolderAndOpensItInTheFileManager) {
  const fs::path bin = Root / "bin";
  fs::create_directories(bin);
  const std::string recorded = (Root / "args").string();
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" << recorded << ".part\"\nmv \"" << recorded
                                  << ".part\" \"" << recorded << "\"\n";
  chmod((bin / "xdg-open").c_str(), 0755);
  // Copied into a string, since setenv may invalidate the pointer getenv returned.
  const std::string path = std::getenv("PATH");
  // The scratch folder goes first in PATH so that its xdg-open is found before a real one. The old
  // value is put back right after browsing.
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  Browse([](TfrmPresets& B) { B.popMenu_Explorer->Click(); });
  setenv("PATH", path.c_str(), 1);
  EXPECT_TRUE(fs::is_directory(Folder));
  // The program runs as a process of its own, so its record may come later; the wait ends after
  // about five seconds.
  for (int i = 0; i < 500 && !fs::exists(recorded); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::ifstream in(recorded);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, Folder);
}

// Hidden files and links that lead nowhere stay out; a name that is not UTF-8 shows with
// replacement characters and opens by its real name; a folder with more presets than the three
// columns hold gets a horizontal scroll bar that pages to the rest. Pictured at 96 and 144 ppi.
TEST_F(PresetsFormTest, HiddenAndDanglingStayOutBadNamesShowAndOverflowScrolls) {
  Touch(".hidden.brisklowp");
  Touch("Caf\xE9 Latin-1.brisklowp");
  // The target is never created, so this link dangles; the next one leads to a real file and must
  // be listed.
  fs::create_symlink(Folder + "gone.brisklowp", Folder + "Dangling.brisklowp");
  fs::create_symlink(Folder + "Caf\xE9 Latin-1.brisklowp", Folder + "Linked.brisklowp");
  // The zero padding keeps name order equal to number order, which makes "Preset 48" the last
  // item.
  for (int i = 1; i <= 48; ++i) Touch("Preset " + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".brisklowp");
  fs::path dir;
  // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test as well,
  // so dir is not used unset.
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("presets", dir));
  for (int ppi : {96, 144}) {
    SCOPED_TRACE(ppi);
    Editor->SetPixelsPerInch(ppi);
    std::string file;
    Browse(
        [&](TfrmPresets& B) {
          const std::vector<std::string> names = Listed(B);
          // The 48 numbered presets, the Latin-1 name and the working link. A failure here leaves
          // only the script, not the whole test.
          ASSERT_EQ(names.size(), 50u);
          EXPECT_EQ(names[0], "Caf\xEF\xBF\xBD Latin-1");
          EXPECT_EQ(names[1], "Linked");
          for (const std::string& n : names) EXPECT_TRUE(n != ".hidden" && n != "Dangling") << n;
          // No preset name was given, so the first item is selected: the one whose shown name
          // differs from its bytes on disk.
          file = B.PresetFile();
          TbkListBox& list = *B.lstPresets;
          const int last = list.Count() - 1;
          EXPECT_TRUE(list.ItemRect(last).IsEmpty()) << "the last preset is beyond the three columns";
          ASSERT_TRUE(B.SaveToPngFile((dir / ("Presets_overflow_" + std::to_string(ppi) + ".png")).string()));
          // A click into the bar's trough right of its thumb pages on, until the last one shows.
          const TPoint trough = B.ScreenToClient(list.ClientToScreen(Point(list.Width() - 6, list.Height() - 6)));
          // An item outside the visible columns has an empty rectangle, so the loop stops as soon
          // as the last one shows. Five clicks are the limit, so a bar that does not page fails
          // the check instead of hanging.
          for (int i = 0; i < 5 && list.ItemRect(last).IsEmpty(); ++i) H->Click(B, trough.X, trough.Y);
          EXPECT_FALSE(list.ItemRect(last).IsEmpty());
          EXPECT_GT(list.TopIndex(), 0);
          EXPECT_EQ(list.ItemIndex(), 0) << "the bar scrolls, it selects nothing";
          ASSERT_TRUE(B.SaveToPngFile((dir / ("Presets_overflow_end_" + std::to_string(ppi) + ".png")).string()));
        },
        "", Point(MulDiv(640, ppi, 96), MulDiv(380, ppi, 96)));
    EXPECT_EQ(file, Folder + "Caf\xE9 Latin-1.brisklowp");
  }
}

// Pictures of the browser under every skin at 96 and 144 pixels per inch, kept for a look.
TEST_F(PresetsFormTest, PicturesUnderEverySkin) {
  for (const char* f : {"Acid Bass.brisklowp", "Arp & Pad.brisklowp", "Chords.brisklowp", "Dreamy Steps.brisklowp",
                        "init.brisklowp", "Octave Runner With A Very Long Name Indeed.brisklowp", "Zed.brisklowp"})
    Touch(f);
  fs::path dir;
  ASSERT_NO_FATAL_FAILURE(MakePictureFolder("presets", dir));
  for (int ppi : {96, 144}) {
    Editor->SetPixelsPerInch(ppi);
    for (const char* skin : SkinNames) {
      SCOPED_TRACE(std::string(skin) + " " + std::to_string(ppi));
      // Chosen before Browse, so each browser is created with the skin already active.
      TStyleManager::SetStyle(skin);
      Browse(
          [&](TfrmPresets& B) {
            ASSERT_TRUE(B.SaveToPngFile((dir / ("Presets_" + std::string(skin) + "_" + std::to_string(ppi) + ".png")).string()));
            TBitmap picture;
            B.PaintToBitmap(picture);
            // One pixel checked per picture: halfway across and 14 down (21 at 144 ppi), where the
            // caption's background must have been painted in the skin's colour. ColorToRGB
            // resolves that colour to the plain value a pixel holds.
            EXPECT_EQ(picture.Pixel(B.Width() / 2, MulDiv(14, ppi, 96)), ColorToRGB(B.lblCaption->Color()));
          },
          "chords", Point(MulDiv(640, ppi, 96), MulDiv(380, ppi, 96)));
    }
  }
}

}  // namespace
