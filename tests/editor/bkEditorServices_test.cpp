// The editor's services reach the layers below only once a plug-in's entry (or a test) installs them.
#include "editor/bkEditorServices.h"

#include <gtest/gtest.h>

#include "controls/bkBoundControl.h"
#include "core/BinClipboard.h"
#include "core/bkUserInterface.h"
#include "editor/bkWindowClipboardService.h"
#include "editor/bkWindowUserInterface.h"

namespace {

TEST(EditorServices, TheCoreKeepsItsStandInsUntilTheyAreInstalledOnce) {
  EXPECT_EQ(&UserInterface(), &DefaultUserInterface()) << "linking the editor installs nothing by itself";
  EXPECT_NE(&ClipboardService(), &WindowClipboardService());
  bool confirmed = false;
  ShowEnterValueDialog(nullptr, "Enter Value", "Rate (0 <=> 10)", 5, 0, 10, [&](float) { confirmed = true; });
  EXPECT_FALSE(confirmed) << "no dialog: cancelled";
  for (int call = 0; call < 2; ++call) {
    InstallEditorServices();
    EXPECT_EQ(&UserInterface(), &WindowUserInterface());
    EXPECT_EQ(&ClipboardService(), &WindowClipboardService());
  }
}

}  // namespace
