#pragma once
// Finding the form or monitor that something belongs to.

class TComponent;
class TControl;
class TForm;
class TBaseForm;
class TMonitor;

// Component itself when it is a form, else the first form up its chain of owners; null when none.
TForm* FindOwnerForm(TComponent* Component);
// Control itself when it is a form, else the first form up its chain of parents; null when none.
TForm* FindParentForm(TControl* Control);
// The first base form among the parents of Control (Control itself not considered); null when none.
TBaseForm* FindParentBaseForm(TControl* Control);
// The first monitor flagged primary, else monitor 0; there is always one.
TMonitor* FindPrimaryMonitor();
