#pragma once
// The user's gestures on bound controls as the host's edits. Every gesture is one edit of each
// parameter it changes: the host hears begin before the gesture's first change and end after its
// last, so that a host recording in touch mode records it and knows when the user lets go.
//
// A press lasts until its release has reached the editor and, when it opened a dialog or a menu,
// until that has given its result: the value typed or chosen there is the press's. A wheel burst
// lasts until a short pause after its last message. A change while a gesture is open joins it;
// any other change is an edit of its own. Changes the host makes, or a MIDI controller, are no
// gesture of the user's and never pass here. Parameters the host does not see are never an edit.

#include <functional>
#include <map>
#include <set>

class TComponent;
class TTimer;
class TVSTPluginBase;

class TEditGestures {
 public:
  // The pause that ends a wheel burst.
  static constexpr unsigned WheelPauseMs = 400;

  // The wheel's timer is owned by TimerOwner (the editor form).
  TEditGestures(TVSTPluginBase& Module, TComponent* TimerOwner);
  TEditGestures(const TEditGestures&) = delete;
  TEditGestures& operator=(const TEditGestures&) = delete;

  // An accepted press on the control of parameter Index.
  void BeginPress(int Index);
  // At each editor idle, once the window's input and the completions it ran are handled: the
  // press ends when it is over (Pressing False: the editor holds the pointer no more and no modal
  // form of its blocks it).
  void PollPress(bool Pressing);
  // A wheel message on the control of parameter Index: the burst goes on for another pause.
  void Wheel(int Index);
  // Runs Change, which sends parameter Index to the host, inside an edit: the open gesture's,
  // or one of its own (begin, Change, end).
  void Edit(int Index, const std::function<void()>& Change);
  // Ends every open edit: the editor closes.
  void EndAll();

  bool Editing(int Index) const { return FHolds.count(Index) > 0; }

 private:
  void Hold(int Index);
  void Release(int Index);
  // Joins Index to a gesture's set of parameters (held once per gesture).
  void Join(std::set<int>& Gesture, int Index);
  void End(std::set<int>& Gesture);

  TVSTPluginBase& FModule;
  TTimer* FWheelTimer;  // owned by the form
  std::map<int, int> FHolds;  // parameter index: open holders
  std::set<int> FPress, FWheel;
};
