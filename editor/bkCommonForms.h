#pragma once
// Finding the form or monitor that something belongs to. The owner-form look-up lives with the
// forms (FindOwnerForm), where the controls reach it too.

#include "platform/ui/Forms.h"

class TBaseForm;
class TMonitor;

// Control itself when it is a form, else the first form up its chain of parents; null when none.
TForm* FindParentForm(TControl* Control);
// The first base form among the parents of Control (Control itself not considered); null when none.
TBaseForm* FindParentBaseForm(TControl* Control);
// The first monitor flagged primary, else monitor 0; there is always one.
TMonitor* FindPrimaryMonitor();
