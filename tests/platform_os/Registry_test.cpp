/*
 * Checks registry-style lookups that are answered from an INI file below XDG_CONFIG_DIRS.
 * OpenKeyReadOnly selects the key that later value calls refer to, and without an open key they
 * find nothing.
 */
#include "platform/os/Registry.h"

#include "tests/support/TestFolder.h"

TEST(Registry, NothingIsFoundWithoutAFileOfOurs) {
  TestFolder T;
  setenv("XDG_CONFIG_DIRS", (T / "etc").c_str(), 1);
  TRegistry Reg;
  EXPECT_FALSE(Reg.OpenKeyReadOnly("Software\\Brisklow\\Dicewalk"));
  EXPECT_FALSE(Reg.ValueExists("InstallationFolder"));
  EXPECT_EQ(Reg.ReadString("InstallationFolder"), "");
}

TEST(Registry, ReadsValuesAnInstallerWrote) {
  TestFolder T;
  setenv("XDG_CONFIG_DIRS", (T / "etc").c_str(), 1);
  // The section name uses slashes where the key passed to OpenKeyReadOnly has backslashes.
  TestFolder::WriteText(T / "etc/Brisklow/Registry.ini", "[Software/Brisklow/Dicewalk]\nInstallationFolder=/opt/dicewalk\n");
  TRegistry Reg;
  ASSERT_TRUE(Reg.OpenKeyReadOnly("Software\\Brisklow\\Dicewalk"));
  EXPECT_TRUE(Reg.ValueExists("InstallationFolder"));
  EXPECT_EQ(Reg.ReadString("InstallationFolder"), "/opt/dicewalk");
  // A failed open must also let go of the key opened before, or Dicewalk's value would still be
  // found.
  EXPECT_FALSE(Reg.OpenKeyReadOnly("Software\\Brisklow\\Quillery"));
  EXPECT_FALSE(Reg.ValueExists("InstallationFolder"));
}
