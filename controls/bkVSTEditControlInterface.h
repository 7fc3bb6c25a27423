#pragma once
// What a control that edits a plug-in parameter offers the editor, which binds controls to
// parameters by name alone: it scans the components its form owns, asks each for these interfaces
// (a dynamic_cast) and compares the parameter names. The interfaces carry no lifetime: the form
// owns its controls and frees them; nobody deletes a control through an interface.

#include <string>

#include "core/bkParameterDescription.h"

class IVSTEditControlInterface {
 public:
  // The bound parameter's name; empty means the control is not bound.
  virtual std::string Interface_GetParameterName() = 0;
  // The control's current value, in the parameter's own units.
  virtual float Interface_GetValue() = 0;
  // Once the form is loaded: the control takes what its parameter's description fixes (its range,
  // how its value is written, its choices, a caption the form left empty).
  virtual void Interface_InitControl(const TParameterDescription& Parameter) = 0;
  // Shows a value that came from the parameter; never raises the control's OnChange.
  virtual void Interface_SetValue(float aValue) = 0;

 protected:
  virtual ~IVSTEditControlInterface() = default;
};

// The second (Alt) parameter of a control that edits two.
class IVSTEditControlInterfaceAlt {
 public:
  virtual std::string Interface_GetParameterNameAlt() = 0;
  virtual float Interface_GetValueAlt() = 0;
  // Shows the second parameter's value; never raises OnChange.
  virtual void Interface_SetValueAlt(float aValue) = 0;

 protected:
  virtual ~IVSTEditControlInterfaceAlt() = default;
};
