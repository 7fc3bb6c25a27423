// vsthost: a command-line VST 2.x host for tests and the demo (see README.md).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/vsthost/EditorCommands.h"
#include "tools/vsthost/InfoReport.h"
#include "tools/vsthost/Player.h"
#include "tools/vsthost/PluginHost.h"
#include "tools/vsthost/Script.h"

namespace fs = std::filesystem;
using namespace vsthost;

namespace {

const char* const kUsage =
    "usage: vsthost info PLUGIN [OPTIONS]\n"
    "       vsthost play PLUGIN SCRIPT [OPTIONS]\n"
    "       vsthost show PLUGIN [OPTIONS]\n"
    "       vsthost snapshot PLUGIN OUT.png [OPTIONS]\n"
    "options: --rate HZ --block N --product NAME --no-product --vendor NAME\n"
    "         --golden FILE --temp-home DIR --threaded --strict-time\n";

// For the snapshot command, script holds the path of the picture to write.
struct Arguments {
  std::string command, plugin, script, golden, tempHomeParent;
  HostOptions host;
};

// Ends the process, so callers need no error path of their own after it.
[[noreturn]] void Usage(const std::string& problem) {
  std::fprintf(stderr, "vsthost: %s\n%s", problem.c_str(), kUsage);
  std::exit(kExitUsage);
}

// Options and positional words may be mixed in any order; the words are sorted out by count once
// all options are read.
Arguments ParseArguments(int argc, char** argv) {
  Arguments a;
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Steps i past the value, so the loop does not see it again. The next word is taken whatever
    // it looks like: "--product --rate" sets the product to "--rate".
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(arg + " needs a value");
      return argv[++i];
    };
    auto number = [&](double low) {
      double v;
      const std::string text = value();
      if (!ParseNumber(text, v) || v < low) Usage(arg + " takes a number, not \"" + text + "\"");
      return v;
    };
    if (arg == "--rate") a.host.sampleRate = number(1);
    else if (arg == "--block") {
      const double frames = number(1);
      // Checked while still a double, so that a huge number never reaches the conversion to int.
      if (frames > kMaxBlock) Usage("--block takes at most " + std::to_string(kMaxBlock));
      a.host.blockSize = int(frames);
    }
    else if (arg == "--product") a.host.product = value();
    else if (arg == "--no-product") a.host.noProduct = true;
    else if (arg == "--vendor") a.host.vendor = value();
    else if (arg == "--golden") a.golden = value();
    else if (arg == "--temp-home") a.tempHomeParent = value();
    else if (arg == "--threaded") a.host.threaded = true;
    else if (arg == "--strict-time") a.host.strictTime = true;
    else if (arg == "--help" || arg == "-h") {
      // Help asked for goes to stdout and counts as success, whereas the same text after a mistake
      // goes to stderr.
      std::fputs(kUsage, stdout);
      std::exit(kExitPassed);
    } else if (arg.size() > 1 && arg[0] == '-') Usage("unknown option " + arg);
    else positional.push_back(arg);
  }
  if (positional.empty()) Usage("no command");
  a.command = positional[0];
  // The count includes the command itself: "info PLUGIN" is 2 and "play PLUGIN SCRIPT" is 3. Zero
  // marks an unknown command.
  const size_t wanted = a.command == "info" || a.command == "show"       ? 2
                        : a.command == "play" || a.command == "snapshot" ? 3
                                                                         : 0;
  if (wanted == 0) Usage("unknown command " + a.command);
  if (positional.size() != wanted) Usage("wrong number of arguments for " + a.command);
  a.plugin = positional[1];
  if (wanted == 3) a.script = positional[2];
  return a;
}

// A fresh HOME of our own under `parent`, so that a plug-in's data folder and settings never
// touch the user's. Removed when the run ends normally.
class TempHome {
 public:
  // An empty parent leaves the environment alone and path_ empty, which also tells the destructor
  // to remove nothing.
  explicit TempHome(const std::string& parent) {
    if (parent.empty()) return;
    std::error_code error;
    // A failure here is not reported at once; mkdtemp then fails in the missing folder and ends
    // the run.
    fs::create_directories(parent, error);
    std::string pattern = (fs::absolute(parent) / "home.XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    if (!mkdtemp(pattern.data())) Usage("cannot make a folder under " + parent);
    path_ = pattern;
    setenv("HOME", path_.c_str(), 1);
    // Set as well as HOME, because values inherited from the user's session would otherwise take
    // precedence over the defaults below HOME.
    setenv("XDG_CONFIG_HOME", (path_ / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (path_ / ".local/share").c_str(), 1);
  }
  ~TempHome() {
    // The error_code form keeps a failed removal from throwing out of the destructor.
    std::error_code error;
    if (!path_.empty()) fs::remove_all(path_, error);
  }

 private:
  fs::path path_;
};

// Compares what was printed with the golden file (or writes it when asked to).
int CheckGolden(const std::string& file, const Output& output) {
  const char* update = std::getenv("VSTHOST_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream out(file);
    for (const auto& l : output.Lines()) out << l << '\n';
    return out ? kExitPassed : kExitFailed;
  }
  // A golden file that cannot be read fails the run, so a mistyped path does not pass unnoticed.
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "vsthost: cannot read the golden file %s\n", file.c_str());
    return kExitFailed;
  }
  std::vector<std::string> wanted;
  for (std::string l; std::getline(in, l);) {
    // Lets a golden file saved with Windows line ends match.
    if (!l.empty() && l.back() == '\r') l.pop_back();
    wanted.push_back(l);
  }
  while (!wanted.empty() && wanted.back().empty()) wanted.pop_back();
  const auto& got = output.Lines();
  // Runs to the longer of the two, so missing or extra lines count as differences. With 3 lines
  // wanted and 2 printed, the third is reported as "(end)" on the got side. Only the first
  // difference is shown.
  for (size_t i = 0; i < std::max(wanted.size(), got.size()); ++i) {
    const std::string* w = i < wanted.size() ? &wanted[i] : nullptr;
    const std::string* g = i < got.size() ? &got[i] : nullptr;
    if (w && g && *w == *g) continue;
    std::fprintf(stderr, "vsthost: output differs from %s at line %zu\n  expected: %s\n  got:      %s\n",
                 file.c_str(), i + 1, w ? w->c_str() : "(end)", g ? g->c_str() : "(end)");
    return kExitFailed;
  }
  return kExitPassed;
}

}  // namespace

int main(int argc, char** argv) {
  const Arguments args = ParseArguments(argc, argv);
  std::vector<Command> commands;
  // The script is parsed before the temporary home and the host exist, so a mistake in it ends the
  // run without touching the plug-in.
  if (args.command == "play") {
    std::ifstream in(args.script);
    if (!in) Usage("cannot read the script " + args.script);
    std::stringstream text;
    text << in.rdbuf();
    try {
      commands = ParseScript(text.str());
    } catch (const ScriptError& e) {
      std::fprintf(stderr, "vsthost: %s: %s\n", args.script.c_str(), e.what());
      return kExitUsage;
    }
  }

  // Must come before the host, so that the plug-in already sees the new HOME when it loads. Being
  // declared outside the try block, it also outlives the host, and the folder goes only after the
  // host is destroyed.
  TempHome home(args.tempHomeParent);
  InstallCrashHandler();
  Output output;
  int result = kExitPassed;
  try {
    PluginHost host(args.host, output);
    if (args.command == "info") {
      host.Load(args.plugin);
      host.Open(false);
      PrintInfo(host, output);
      host.Close();
    } else if (args.command == "show") {
      result = ShowEditor(host, args.plugin);
    } else if (args.command == "snapshot") {
      result = SnapshotEditor(host, args.plugin, args.script, output);
    } else {
      // Made absolute first, because a bare "test.txt" has an empty parent path; this way it
      // yields the current folder.
      const std::string scriptDir = fs::absolute(args.script).parent_path().string();
      const int failures = Player(host, output, scriptDir).Play(args.plugin, commands);
      if (failures > 0) {
        std::fprintf(stderr, "vsthost: %d expectation(s) failed\n", failures);
        result = kExitFailed;
      }
    }
  } catch (const HostFailure& e) {
    std::fprintf(stderr, "vsthost: %s\n", e.what());
    // Leaves without the golden comparison, so the host's own exit code is the one reported.
    return e.ExitCode();
  }
  // A mismatch can turn a pass into a failure, but a match does not clear failed expectations.
  if (!args.golden.empty() && CheckGolden(args.golden, output) != kExitPassed) result = kExitFailed;
  return result;
}
