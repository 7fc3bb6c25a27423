/*
 * Runs a plug-in's editor in two ways after a shared opening that throws when no editor window can
 * be had. ShowEditor loops in real time, with audio, until the window is closed or a signal
 * arrives; SnapshotEditor only idles for half a second and then takes its picture. Both turn the
 * loop through IdleOnce and close the host before they return.
 */
#include "tools/vsthost/EditorCommands.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace vsthost {

namespace {

// The signal handlers do nothing but set this flag, and the loop tests it once per tick.
std::atomic<bool> gInterrupted{false};

void OpenWithEditor(PluginHost& host, const std::string& plugin) {
  host.Load(plugin);
  host.Open(true);
  intptr_t result = 0;
  if (!host.OpenEditor(result))
    throw HostFailure(kExitSkipped, "no X display for the editor (DISPLAY is not set or unreachable)");
}

// One turn of a host's user-interface loop.
void IdleOnce(PluginHost& host) {
  host.Dispatch(vst::effEditIdle);
  host.Dispatch(vst::effIdle);
  if (host.Editor()) host.Editor()->Pump();
}

}  // namespace

int ShowEditor(PluginHost& host, const std::string& plugin) {
  OpenWithEditor(host, plugin);
  gInterrupted = false;
  auto previousInt = std::signal(SIGINT, [](int) { gInterrupted = true; });
  auto previousTerm = std::signal(SIGTERM, [](int) { gInterrupted = true; });
  constexpr auto kTick = std::chrono::milliseconds(33);
  // At 44100 Hz this is 1455 frames, the fraction of 1455.3 being dropped.
  const int64_t framesPerTick = int64_t(host.Options().sampleRate * 0.033);
  while (!gInterrupted && host.Editor() && !host.Editor()->CloseRequested()) {
    // Taken before the work, so the time spent on audio and idling counts towards the tick.
    const auto next = std::chrono::steady_clock::now() + kTick;
    host.Run(framesPerTick);
    IdleOnce(host);
    std::this_thread::sleep_until(next);
  }
  std::signal(SIGINT, previousInt);
  std::signal(SIGTERM, previousTerm);
  host.Close();
  return kExitPassed;
}

int SnapshotEditor(PluginHost& host, const std::string& plugin, const std::string& path, Output& output) {
  OpenWithEditor(host, plugin);
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < end) {
    IdleOnce(host);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EditorWindow* editor = host.Editor();
  const bool written = editor && editor->Snapshot(path);
  if (editor)
    output.Line("snapshot " + std::to_string(editor->Width()) + " x " + std::to_string(editor->Height()) + " -> " +
                path);
  host.Close();
  if (!written) {
    std::fprintf(stderr, "vsthost: cannot write %s\n", path.c_str());
    return kExitFailed;
  }
  return kExitPassed;
}

}  // namespace vsthost
