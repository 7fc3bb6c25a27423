// Every plug-in's folder has the one shape the architecture page describes: the module and its
// editor in one library whose sources are all listed, the module naming its editor, and an entry
// of its own that installs the X11 backend for the plug-in a host loads.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <regex>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& File) {
  std::ifstream in(File);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Word is one of the text's words (between white space, or before a closing parenthesis).
bool Names(const std::string& Text, const std::string& Word) {
  for (size_t at = Text.find(Word); at != std::string::npos; at = Text.find(Word, at + 1)) {
    const size_t end = at + Word.size();
    if ((at == 0 || std::isspace(static_cast<unsigned char>(Text[at - 1]))) &&
        (end == Text.size() || std::isspace(static_cast<unsigned char>(Text[end])) || Text[end] == ')'))
      return true;
  }
  return false;
}

TEST(PluginShape, EachPlugInFolderHasTheOneShape) {
  const fs::path root = BRISKLOW_SOURCE_DIR;
  const struct {
    const char* Folder;
    const char* Plugin;
    const char* Library;
  } plugins[] = {{"arpeggiator", "Dicewalk", "bk_dicewalk"}, {"notepad", "Quillery", "bk_quillery"}};
  for (const auto& p : plugins) {
    SCOPED_TRACE(p.Folder);
    const fs::path folder = root / p.Folder;
    const std::string cmake = Text(folder / "CMakeLists.txt");
    EXPECT_EQ(cmake.find("GLOB"), std::string::npos) << "sources are listed, not globbed";
    EXPECT_NE(cmake.find("add_library(" + std::string(p.Library) + " STATIC"), std::string::npos);
    EXPECT_NE(cmake.find("brisklow_add_vst_plugin(" + std::string(p.Plugin) + " bkPlugin_Entry.cpp LIBS " +
                         p.Library + " bk_platform_ui_x11)"),
              std::string::npos);
    // A source left out of the lists would silently not be built.
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".cpp")
        EXPECT_TRUE(Names(cmake, entry.path().filename().string())) << entry.path().filename() << " is in no list";

    EXPECT_NE(Text(folder / "bkPlugin.cpp").find("SetEditorFormClass(EditorFormClassOf<TfrmEditor, TVSTPlugin>())"),
              std::string::npos);
    const std::string entry = Text(folder / "bkPlugin_Entry.cpp");
    EXPECT_NE(entry.find("InstallX11Backend();"), std::string::npos);
    EXPECT_NE(entry.find("BRISKLOW_VST_ENTRY("), std::string::npos);
    // The editor's services, or the plug-in's own, which install them beside its own.
    EXPECT_TRUE(std::regex_search(entry, std::regex(R"(, Install\w*Services\);)")));
  }
}

}  // namespace
