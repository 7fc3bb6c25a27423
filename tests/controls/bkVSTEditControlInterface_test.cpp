// The editor finds a bound control among its form's components by a cast to the contract, and
// dropping what it found frees nothing: the owner frees its controls.

#include "controls/bkVSTEditControlInterface.h"

#include <gtest/gtest.h>

#include "controls/bkKnob.h"
#include "controls/bkNumericInput.h"
#include "controls/bkSlider.h"
#include "core/bkVSTPluginBaseDM.h"
#include "platform/ui/Controls.h"
#include "platform/ui/HeadlessBackend.h"

namespace {

class TTwoValueControl : public TControl, public IVSTEditControlInterface, public IVSTEditControlInterfaceAlt {
 public:
  TTwoValueControl(TComponent* AOwner, bool& Freed) : TControl(AOwner), FFreed(Freed) {}
  ~TTwoValueControl() override { FFreed = true; }
  std::string Interface_GetParameterName() override { return "Main"; }
  float Interface_GetValue() override { return FValue; }
  void Interface_InitControl(TVSTPluginBase*) override {}
  void Interface_SetValue(float aValue) override { FValue = aValue; }
  std::string Interface_GetParameterNameAlt() override { return "Range"; }
  float Interface_GetValueAlt() override { return FValueAlt; }
  void Interface_SetValueAlt(float aValue) override { FValueAlt = aValue; }

 private:
  bool& FFreed;
  float FValue = 0, FValueAlt = 0;
};

TEST(ControlContract, FoundByCastAmongOwnedComponentsAndOwnedByTheForm) {
  bool freed = false;
  {
    TComponent form(nullptr);
    new TControl(&form);  // implements nothing
    new TTwoValueControl(&form, freed);
    IVSTEditControlInterface* found = nullptr;
    IVSTEditControlInterfaceAlt* foundAlt = nullptr;
    for (TComponent* c : form.ComponentList()) {
      if (auto* i = dynamic_cast<IVSTEditControlInterface*>(c); i && !found) found = i;
      if (auto* a = dynamic_cast<IVSTEditControlInterfaceAlt*>(c); a && !foundAlt) foundAlt = a;
    }
    ASSERT_NE(found, nullptr);
    ASSERT_NE(foundAlt, nullptr);
    found->Interface_SetValue(3);
    foundAlt->Interface_SetValueAlt(2);
    EXPECT_EQ(found->Interface_GetValue(), 3);
    EXPECT_EQ(foundAlt->Interface_GetParameterNameAlt(), "Range");
    EXPECT_EQ(dynamic_cast<IVSTEditControlInterfaceAlt*>(found), foundAlt);
    found = nullptr;
    EXPECT_FALSE(freed);
  }
  EXPECT_TRUE(freed);
}

}  // namespace

namespace {

// The knob, the slider and the numeric input take the per-cent and plus-sign flags of the
// parameter they are bound to; a name the module does not hold fails as the look-up does.
TEST(ControlContract, InitControlReadsTheParametersDisplayFlags) {
  InstallHeadlessBackend();
  TVSTPluginBase plugin;  // without presets: nothing is read or written
  plugin.AfterConstruction();
  plugin.ParameterData()->Add("Gate", true, 100, false, false, true, false);
  plugin.ParameterData()->Add("Shift", true, 0, true, false, false, true);
  TComponent form(nullptr);
  auto* knob = new TbkKnob(&form);
  auto* slider = new TbkSlider(&form);
  auto* input = new TbkNumericInput(&form);
  auto check = [&](auto* c) {
    c->SetParameterName("Gate");
    c->Interface_InitControl(&plugin);
    EXPECT_TRUE(c->Parameter_Percent());
    EXPECT_FALSE(c->Parameter_PositiveSign());
    c->SetParameterName("Shift");
    c->Interface_InitControl(&plugin);
    EXPECT_FALSE(c->Parameter_Percent());
    EXPECT_TRUE(c->Parameter_PositiveSign());
    c->SetParameterName("Missing");
    try {
      c->Interface_InitControl(&plugin);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& e) {
      EXPECT_EQ(std::string(e.what()), "TVSTParameterValues.FindByName - No match: Missing");
    }
  };
  check(knob);
  check(slider);
  check(input);
}

}  // namespace
