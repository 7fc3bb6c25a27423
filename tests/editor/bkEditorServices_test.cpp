// The editor's services reach the core only once a plug-in's entry (or a test) installs them.
#include "editor/bkEditorServices.h"

#include <gtest/gtest.h>

#include "core/BinClipboard.h"
#include "core/bkUserInterface.h"
#include "editor/bkWindowClipboardService.h"
#include "editor/bkWindowUserInterface.h"

namespace {

TEST(EditorServices, TheCoreKeepsItsStandInsUntilTheyAreInstalledOnce) {
  EXPECT_EQ(&UserInterface(), &DefaultUserInterface()) << "linking the editor installs nothing by itself";
  EXPECT_NE(&ClipboardService(), &WindowClipboardService());
  for (int call = 0; call < 2; ++call) {
    InstallEditorServices();
    EXPECT_EQ(&UserInterface(), &WindowUserInterface());
    EXPECT_EQ(&ClipboardService(), &WindowClipboardService());
  }
}

}  // namespace
