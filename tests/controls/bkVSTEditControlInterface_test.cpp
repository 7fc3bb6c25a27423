// The editor finds a bound control among its form's components by a cast to the contract, and
// dropping what it found frees nothing: the owner frees its controls.

#include "controls/bkVSTEditControlInterface.h"

#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include "controls/bkDropdownMenu.h"
#include "controls/bkKnob.h"
#include "controls/bkNumericInput.h"
#include "controls/bkSlider.h"
#include "controls/bkToggle.h"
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
  void Interface_InitControl(const TParameterDescription&) override {}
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

// The module describes a parameter for the controls bound to it: the knob, the slider and the
// numeric input take its per-cent and plus-sign flags and its range (the slider and the input in
// whole numbers), the toggle its name for a caption its form left empty, the drop-down its
// choices; a name the module does not hold fails as the look-up does.
TEST(ControlContract, BoundControlsTakeTheirParametersDescription) {
  InstallHeadlessBackend();
  TVSTPluginBase plugin;  // without presets: nothing is read or written
  for (const auto& [name, min, max] : {std::tuple{"Gate", 0.0f, 200.0f}, std::tuple{"Shift", -50.0f, 50.0f}}) {
    TVSTParameterProperty& p = plugin.AddParameterProperty(name);
    p.Min = min;
    p.Max = max;
  }
  plugin.AfterConstruction();
  plugin.ParameterData()->Add("Gate", true, 100, false, false, true, false);
  plugin.ParameterData()->Add("Shift", true, 0, true, false, false, true);
  plugin.ParameterData()->Add("Latch", true, 0, false, true, false, false);  // no host property: 0..1
  plugin.ParameterData()->Items("Shift").Choices().Add("Early", -50);
  TComponent form(nullptr);
  auto* knob = new TbkKnob(&form);
  auto* slider = new TbkSlider(&form);
  auto* input = new TbkNumericInput(&form);
  auto range = [](auto* c) {
    if constexpr (requires { c->Min(); }) return std::pair<float, float>(c->Min(), c->Max());
    else return std::pair<float, float>(float(c->MinValue()), float(c->MaxValue()));
  };
  auto check = [&](auto* c) {
    c->Interface_InitControl(plugin.ParameterDescription("Gate"));
    EXPECT_TRUE(c->Parameter_Percent());
    EXPECT_FALSE(c->Parameter_PositiveSign());
    EXPECT_EQ(range(c), std::pair(0.0f, 200.0f));
    c->Interface_InitControl(plugin.ParameterDescription("Shift"));
    EXPECT_FALSE(c->Parameter_Percent());
    EXPECT_TRUE(c->Parameter_PositiveSign());
    EXPECT_EQ(range(c), std::pair(-50.0f, 50.0f));
  };
  check(knob);
  check(slider);
  check(input);
  EXPECT_EQ(plugin.ParameterDescription("Latch").Max, 1.0f);

  auto* named = new TbkToggle(&form);
  auto* unnamed = new TbkToggle(&form);
  named->SetCaption("Hold");
  for (TbkToggle* toggle : {named, unnamed}) toggle->Interface_InitControl(plugin.ParameterDescription("Latch"));
  EXPECT_EQ(named->Caption(), "Hold");
  EXPECT_EQ(unnamed->Caption(), "Latch");

  auto* dropdown = new TbkDropdownMenu(&form);
  dropdown->Interface_InitControl(plugin.ParameterDescription("Shift"));
  EXPECT_EQ(dropdown->Choices(), &plugin.ParameterData()->Items("Shift").Choices());
  dropdown->Interface_SetValue(-50);
  EXPECT_EQ(dropdown->Caption(), "Early");

  try {
    plugin.ParameterDescription("Missing");
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "TVSTParameterValues.FindByName - No match: Missing");
  }
}

}  // namespace
