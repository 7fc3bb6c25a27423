// The include rule between the source folders: each layer builds on the ones below it and reaches
// nothing above it or beside it.
//   platform/os                 the system services, on nothing of ours
//   platform/vst                the VST declarations and the module layer, on the system services
//   platform/ui                 the window layer, on the system services; its backends (x11) below
//                               it are reached only through the backend seam, save by a plug-in
//                               that installs one
//   core                        the plug-in core, on the VST layer and the system services, no window
//   controls, editor            the controls on the window layer and the core, but not on the module
//                               base, which holds the editor (they see a parameter through its
//                               description); the editor on both, the module base and the VST layer
//   arpeggiator, notepad        the plug-ins, on everything below (their entry installs the X11
//                               backend), never on each other
//   tools/vsthost               a host of any maker's plug-ins: the VST declarations only
// Nothing of ours includes the tests, the tools or the benchmarks. The architecture page holds the
// same table, which the tests here compare.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"

namespace {

namespace fs = std::filesystem;

struct TLayer {
  std::string Folder;
  std::vector<std::string> MayInclude;  // beside the folder itself
  std::vector<std::string> Never = {};  // files of those folders it still may not include
};

const std::vector<TLayer>& Layers() {
  static const std::vector<TLayer> layers = {
      {"platform/vst", {"platform/os"}},
      {"platform/os", {}},
      {"platform/ui", {"platform/os"}},
      {"platform/ui/x11", {"platform/ui", "platform/os"}},
      {"core", {"platform/vst", "platform/os"}},
      {"controls",
       {"core", "platform/os", "platform/ui"},
       {"core/bkVSTPluginBaseDM.h", "core/bkPluginEditor.h", "core/bkEditorHandOff.h"}},
      {"editor", {"controls", "core", "platform/vst", "platform/os", "platform/ui"}},
      {"arpeggiator",
       {"editor", "controls", "core", "platform/vst", "platform/os", "platform/ui", "platform/ui/x11"}},
      {"notepad", {"editor", "controls", "core", "platform/vst", "platform/os", "platform/ui", "platform/ui/x11"}},
      {"tools/vsthost", {"platform/vst"}},
      {"resources", {}},
  };
  return layers;
}

// The layer a repository path lies in (the deepest folder that holds it), or none.
const TLayer* LayerOf(const std::string& Path) {
  const TLayer* found = nullptr;
  for (const TLayer& layer : Layers())
    if (Path.starts_with(layer.Folder + "/") && (found == nullptr || layer.Folder.size() > found->Folder.size()))
      found = &layer;
  return found;
}

// Every include of a source below Root that breaks the rule, as "file:line includes target". An
// include is taken for one of ours when it names a file of the tree, from the including file's
// folder or from the root (as the build's include path does); anything else is the system's.
std::vector<std::string> IncludeViolations(const fs::path& Root) {
  static const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");
  std::vector<std::string> violations;
  for (const TLayer& layer : Layers()) {
    if (!fs::is_directory(Root / layer.Folder)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(Root / layer.Folder)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp" && extension != ".inc")) continue;
      const std::string file = entry.path().lexically_relative(Root).generic_string();
      const TLayer* own = LayerOf(file);
      if (own != &layer) continue;  // a deeper layer's file, scanned with that layer
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, include)) continue;
        fs::path target = entry.path().parent_path() / match[1].str();
        if (!fs::is_regular_file(target)) target = Root / match[1].str();
        if (!fs::is_regular_file(target)) continue;
        const std::string included =
            fs::weakly_canonical(target).lexically_relative(fs::weakly_canonical(Root)).generic_string();
        const TLayer* theirs = LayerOf(included);
        const bool reachable =
            theirs != nullptr &&
            (theirs == own || std::ranges::find(own->MayInclude, theirs->Folder) != own->MayInclude.end());
        const bool allowed = reachable && std::ranges::find(own->Never, included) == own->Never.end();
        if (!allowed) violations.push_back(file + ":" + std::to_string(number) + " includes " + included);
      }
    }
  }
  return violations;
}

std::string Joined(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += "\n  " + line;
  return text;
}

TEST(IncludeRule, TheSourcesKeepIt) {
  const std::vector<std::string> violations = IncludeViolations(BRISKLOW_SOURCE_DIR);
  EXPECT_TRUE(violations.empty()) << "includes against the layers:" << Joined(violations);
}

// The names in backquotes in a cell of a table row.
std::vector<std::string> QuotedNames(const std::string& Cell) {
  static const std::regex quoted("`([^`]+)`");
  std::vector<std::string> names;
  for (std::sregex_iterator it(Cell.begin(), Cell.end(), quoted), end; it != end; ++it) names.push_back((*it)[1].str());
  return names;
}

// The architecture page's table of the rule: each folder its row names, with the folders its
// second column allows and the files its third bars.
std::vector<TLayer> LayersOnThePage(const fs::path& Page) {
  std::ifstream in(Page);
  std::vector<TLayer> layers;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("| folder | may include")) {
      inTable = true;
      continue;
    }
    if (!inTable || line.starts_with("|---")) continue;
    if (!line.starts_with("|")) break;
    const size_t second = line.find('|', 1), third = line.find('|', second + 1), fourth = line.find('|', third + 1);
    std::vector<std::string> mayInclude = QuotedNames(line.substr(second, third - second));
    std::vector<std::string> never = QuotedNames(line.substr(third, fourth - third));
    std::ranges::sort(mayInclude);
    std::ranges::sort(never);
    for (const std::string& folder : QuotedNames(line.substr(1, second - 1)))
      layers.push_back({folder, mayInclude, never});
  }
  return layers;
}

TEST(IncludeRule, TheArchitecturePageSaysTheSame) {
  const std::vector<TLayer> page = LayersOnThePage(fs::path(BRISKLOW_SOURCE_DIR) / "docs/architecture.md");
  ASSERT_FALSE(page.empty()) << "the page has no table of the rule";
  EXPECT_EQ(page.size(), Layers().size()) << "a folder is missing from the page or the table here";
  for (const TLayer& layer : Layers()) {
    std::vector<std::string> mayInclude = layer.MayInclude, never = layer.Never;
    std::ranges::sort(mayInclude);
    std::ranges::sort(never);
    const auto row = std::ranges::find(page, layer.Folder, &TLayer::Folder);
    ASSERT_NE(row, page.end()) << layer.Folder << " has no row on the page";
    EXPECT_EQ(row->MayInclude, mayInclude) << "the folders the page's row of " << layer.Folder << " allows";
    EXPECT_EQ(row->Never, never) << "the files the page's row of " << layer.Folder << " bars";
  }
}

// One source file with one include line in a small tree of the real folders: whether the rule
// takes it.
TEST(IncludeRule, TellsTheIncludesThatReachUpOrSideways) {
  struct TCase {
    const char* File;
    const char* Line;
    bool Breaks;
  };
  const TCase cases[] = {
      {"core/a.cpp", R"(#include "controls/bkPanel.h")", true},                // upward
      {"platform/os/a.cpp", R"(#include "core/bkCommon.h")", true},            // upward out of the platform
      {"platform/vst/a.h", R"(#include "platform/ui/Forms.h")", true},         // sideways in the platform
      {"platform/os/a.cpp", R"(#include "platform/vst/VSTModule.h")", true},   // upward in the platform
      {"core/a.cpp", R"(#include "platform/ui/Forms.h")", true},               // the core knows no window
      {"controls/a.cpp", R"(#include "platform/ui/x11/X11Backend.h")", true},  // the backend, past its seam
      {"controls/a.cpp", R"(#include "core/bkVSTPluginBaseDM.h")", true},      // the module base, above them
      {"controls/a.h", R"(#include "platform/vst/VSTModule.h")", true},
      {"editor/a.cpp", R"(#include "core/bkVSTPluginBaseDM.h")", false},
      {"platform/ui/a.cpp", R"(#include "platform/ui/x11/X11Backend.h")", true},
      {"arpeggiator/a.cpp", R"(#include "notepad/bkPlugin.h")", true},         // one plug-in on the other
      {"notepad/a.h", R"(#include "arpeggiator/bkPlugin.h")", true},
      {"editor/a.cpp", R"(#include "tests/support/ScratchFolder.h")", true},   // into the tests
      {"tools/vsthost/a.cpp", R"(#include "core/bkCommon.h")", true},          // the host on our core
      {"core/a.cpp", R"(#include "../controls/bkPanel.h")", true},             // the same, relative
      {"core/a.cpp", R"(  #  include "controls/bkPanel.h")", true},
      {"core/a.cpp", R"(#include <controls/bkPanel.h>)", true},
      {"arpeggiator/a.cpp", R"(#include "editor/bkBaseForm.h")", false},
      {"notepad/a.cpp", R"(#include "platform/ui/x11/X11Backend.h")", false},  // the entry installs it
      {"notepad/a.cpp", R"(#include "platform/ui/Forms.h")", false},
      {"controls/a.cpp", R"(#include "core/bkCommon.h")", false},
      {"core/a.cpp", R"(#include "platform/os/FileSystem.h")", false},
      {"platform/ui/a.cpp", R"(#include "platform/os/FileSystem.h")", false},
      {"platform/vst/a.cpp", R"(#include "platform/os/FileSystem.h")", false},
      {"platform/ui/x11/a.cpp", R"(#include "platform/ui/Forms.h")", false},
      {"core/a.cpp", R"(#include "bkCommon.h")", false},                       // its own folder
      {"core/a.cpp", R"(// #include "controls/bkPanel.h")", false},
      {"core/a.cpp", R"(#include <string>)", false},
  };
  const char* targets[] = {"controls/bkPanel.h", "core/bkCommon.h", "core/bkVSTPluginBaseDM.h",
                           "platform/vst/VSTModule.h", "platform/os/FileSystem.h",
                           "platform/ui/Forms.h", "platform/ui/x11/X11Backend.h", "notepad/bkPlugin.h",
                           "arpeggiator/bkPlugin.h", "editor/bkBaseForm.h", "tests/support/ScratchFolder.h"};
  for (const TCase& c : cases) {
    const fs::path root = FreshScratchFolder("tree");
    for (const char* target : targets) {
      fs::create_directories((root / target).parent_path());
      std::ofstream(root / target) << "#pragma once\n";
    }
    fs::create_directories((root / c.File).parent_path());
    std::ofstream(root / c.File) << "// a source\n" << c.Line << "\n";
    const std::vector<std::string> violations = IncludeViolations(root);
    if (c.Breaks) {
      ASSERT_EQ(violations.size(), 1u) << c.File << ": " << c.Line << Joined(violations);
      EXPECT_TRUE(violations[0].starts_with(std::string(c.File) + ":2 includes ")) << violations[0];
    } else {
      EXPECT_TRUE(violations.empty()) << c.File << ": " << c.Line << Joined(violations);
    }
  }
}

}  // namespace
