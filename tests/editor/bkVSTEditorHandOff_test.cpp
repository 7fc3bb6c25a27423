// The editor's side of the hand-off under a host that runs its threads at once: the audio thread
// drives parameters from assigned controllers and learns new ones, a parameter thread automates,
// a chunk thread gets and sets the state, while the user-interface thread idles the editor, opens
// the main menu, learns and removes assignments. Afterwards every control shows its parameter.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "EditorTestSupport.h"

namespace {

class EditorHandOffTest : public EditorTest {
 protected:
  void ProcessBlock() {
    float left[64], right[64];
    float* outputs[2] = {left, right};
    Effect->processReplacing(Effect, nullptr, outputs, 64);
  }
  // Opens the main menu; in the remove submenu chooses its first entry when it has one.
  void RemoveFirstAssignment(TEditorTestForm& Form) {
    H->PushModalScript([this, &Form](TForm& F) {
      auto& w = dynamic_cast<TPopupMenuWindow&>(F);
      for (size_t i = 0; i < w.Viewers().size(); ++i)
        if (w.Viewers()[i].Item == Form.MainMenu_MidiCCRemove && Form.MainMenu_MidiCCRemove->Count() > 0) {
          H->PushModalScript([](TForm& Sub) { dynamic_cast<TPopupMenuWindow&>(Sub).ActivateItem(0, false); });
          w.ActivateItem(int(i), false);
          return;
        }
    });
    H->ClickControl(*Form.btnMenu);
  }
};

TEST_F(EditorHandOffTest, ThreadedHostEveryControlEndsAtItsParameter) {
  TEditorTestForm& form = Open();
  Module().MidiCCList()->Add(0, "Knob", 20);
  Module().MidiCCList()->Add(1, "Depth", 21);

  std::atomic<bool> stop{false};
  std::thread audio([&] {
    for (int i = 0; !stop.load(); ++i) {
      SendCC(20 + i % 3, i % 128);
      ProcessBlock();
    }
  });
  std::thread automation([&] {
    for (int i = 0; !stop.load(); ++i) Effect->setParameter(Effect, 2, float(i % 11) / 10);
  });
  std::thread chunks([&] {
    for (int i = 0; !stop.load(); ++i) {
      void* data = nullptr;
      const intptr_t size = Effect->dispatcher(Effect, vst::effGetChunk, 0, 0, &data, 0);
      std::vector<uint8_t> copy(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      Effect->dispatcher(Effect, vst::effSetChunk, 0, intptr_t(copy.size()), copy.data(), 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });

  for (int round = 0; round < 300; ++round) {
    Wait(10);
    if (round % 20 == 5) {
      // Learn a controller: the audio thread's next CC 22 (or 20, 21) lands on Depth.
      PushChoice("MIDI CC Learn");
      H->ClickControl(*form.btnMenu);
      H->ClickControl(*form.Depth);
    }
    if (round % 20 == 15) RemoveFirstAssignment(form);
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  stop.store(true);
  audio.join();
  automation.join();
  chunks.join();

  // Settled: the pending refresh after the last controller falls due.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  ProcessBlock();
  Wait(10);
  EXPECT_EQ(form.Knob->Value, Parameter("Knob").Value());
  EXPECT_EQ(form.Depth->Value, Parameter("Depth").Value());
}

}  // namespace
