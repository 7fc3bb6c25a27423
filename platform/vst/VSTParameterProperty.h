#pragma once
// What the host sees of one parameter: its names, its range in the parameter's own units and the
// handlers that carry a host change into the module and the module's text back to the host.
// Values cross to the host as 0..1; everything inside the module is in the parameter's own units.

#include <cstdint>
#include <functional>
#include <string>

class TVSTParameterProperty {
 public:
  // Called after the host's 0..1 value was converted into the parameter's own units.
  using TParameterChangeEvent = std::function<void(int Index, float& Value)>;
  // Fills the text the host shows for the parameter (own units, already formatted).
  using TCustomParameterDisplayEvent = std::function<void(int Index, std::string& PreDefined)>;

  std::string DisplayName;
  std::string ShortLabel;
  std::string Units;  // answered to the host's label request
  float Min = 0.0f;
  float Max = 1.0f;
  int32_t MinInteger = 0;
  int32_t MaxInteger = 100;
  float CurveFactor = 1.0f;  // values map linearly; kept for the host's property request
  float StepFloat = 1.0f;
  float SmallStepFloat = 0.5f;
  float LargeStepFloat = 2.0f;
  int32_t StepInteger = 1;
  int32_t LargeStepInteger = 10;
  bool CanBeAutomated = true;
  TParameterChangeEvent OnParameterChange;
  TCustomParameterDisplayEvent OnCustomParameterDisplay;

  // Own units to the host's 0..1 and back. Values outside the range, and NaN, land on the nearest
  // end (NaN on Min), so nothing the host sends can leave the range.
  float ToNormalized(float Value) const;
  float FromNormalized(float Normalized) const;
};
