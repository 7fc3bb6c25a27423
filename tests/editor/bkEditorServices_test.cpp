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
  float value = 5;
  EXPECT_FALSE(ShowEnterValueDialog(nullptr, "Enter Value", "Rate (0 <=> 10)", value, 0, 10)) << "no dialog: cancelled";
  EXPECT_EQ(value, 5);
  for (int call = 0; call < 2; ++call) {
    InstallEditorServices();
    EXPECT_EQ(&UserInterface(), &WindowUserInterface());
    EXPECT_EQ(&ClipboardService(), &WindowClipboardService());
  }
}

}  // namespace
