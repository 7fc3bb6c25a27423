// Repainting only what changed: a control that invalidates itself repaints its rectangle on its
// form, with what lies under and over it, and leaves every other control of the form alone.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/StdCtrls.h"

namespace {

// Counts its paints.
class TCounted : public TGraphicControl {
 public:
  explicit TCounted(TComponent* AOwner) : TGraphicControl(AOwner) {}
  int Paints = 0;

 protected:
  void Paint() override {
    ++Paints;
    Canvas().FillRect(ClientRect());
  }
};

class RepaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H = &InstallHeadlessBackend();
    Form.SetBounds(0, 0, 400, 300);
    Panel = new TPanel(&Form);
    Panel->SetParent(&Form);
    Panel->SetBounds(200, 0, 200, 300);
    auto make = [this](TWinControl* Parent, int L, int T) {
      auto* c = new TCounted(&Form);
      c->SetParent(Parent);
      c->SetBounds(L, T, 40, 40);
      All.push_back(c);
      return c;
    };
    Knob = make(&Form, 20, 20);
    Over = make(&Form, 50, 50);  // overlaps the knob's lower right corner
    Apart = make(&Form, 20, 200);
    InPanel = make(Panel, 20, 20);
    // Reaches out of the panel: only the part inside the panel shows, so only that part repaints.
    Wide = make(Panel, 150, 100);
    Wide->SetWidth(120);
    Form.Show();
    H->PaintDue();
    for (TCounted* c : All) EXPECT_EQ(c->Paints, 1);
  }
  std::vector<int> PaintsAfter(TControl& Changed) {
    for (TCounted* c : All) c->Paints = 0;
    Changed.Invalidate();
    H->PaintDue();
    std::vector<int> paints;
    for (TCounted* c : All) paints.push_back(c->Paints);
    return paints;
  }

  THeadlessBackend* H = nullptr;
  TForm Form{nullptr};
  TPanel* Panel = nullptr;
  TCounted *Knob = nullptr, *Over = nullptr, *Apart = nullptr, *InPanel = nullptr, *Wide = nullptr;
  std::vector<TCounted*> All;
};

TEST_F(RepaintTest, InvalidatingAControlPaintsItAndWhatOverlapsItOnly) {
  // Knob, Over, Apart, InPanel, Wide.
  EXPECT_EQ(PaintsAfter(*Knob), (std::vector<int>{1, 1, 0, 0, 0}));
  EXPECT_EQ(PaintsAfter(*Apart), (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_EQ(PaintsAfter(*InPanel), (std::vector<int>{0, 0, 0, 1, 0}));
  EXPECT_EQ(PaintsAfter(*Wide), (std::vector<int>{0, 0, 0, 0, 1}));
  EXPECT_EQ(PaintsAfter(*Panel), (std::vector<int>{0, 0, 0, 1, 1}));
  EXPECT_EQ(PaintsAfter(Form), (std::vector<int>{1, 1, 1, 1, 1}));
  // Nothing invalidated, nothing painted.
  for (TCounted* c : All) c->Paints = 0;
  H->PaintDue();
  for (TCounted* c : All) EXPECT_EQ(c->Paints, 0);
}

TEST_F(RepaintTest, AMovedControlRepaintsWhereItWasAndWhereItGoes) {
  for (TCounted* c : All) c->Paints = 0;
  Over->SetBounds(20, 190, 40, 40);  // from over the knob to over Apart
  H->PaintDue();
  EXPECT_EQ(Knob->Paints, 1);
  EXPECT_EQ(Over->Paints, 1);
  EXPECT_EQ(Apart->Paints, 1);
  EXPECT_EQ(InPanel->Paints, 0);
  // A hidden one leaves its place to be repainted; a control under nobody's change stays.
  for (TCounted* c : All) c->Paints = 0;
  Over->Hide();
  H->PaintDue();
  EXPECT_EQ(Over->Paints, 0);
  EXPECT_EQ(Apart->Paints, 1);
  EXPECT_EQ(Knob->Paints, 0);
}

}  // namespace
