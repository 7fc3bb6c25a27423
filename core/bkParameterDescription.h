#pragma once
// What a control bound to a parameter takes from the module's description of that parameter: the
// name it binds by, the range in the parameter's own units, how its value is written and, for a
// parameter of choices, the choices. The module describes each parameter once (its host property
// and its data item); the editor hands every bound control the description of its parameter when
// it binds it, so that a form restates no range, flag or choice list. Controls see a parameter
// only through this, never through the module.

#include <string>

class TVSTParameterDataChoices;

struct TParameterDescription {
  std::string Name;
  float Min = 0.0f;
  float Max = 1.0f;
  bool Percent = false;       // "%" after the value
  bool PositiveSign = false;  // "+" before a value above 0
  // The module's own list (empty for a parameter without choices); it outlives every editor.
  const TVSTParameterDataChoices* Choices = nullptr;
};
