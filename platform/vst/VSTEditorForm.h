#pragma once
// The VST layer's view of an editor window. The window layer derives its editor forms from
// TVSTEditorForm and registers a factory as the module's EditorFormClass; the VST layer creates the
// form when the host opens the editor, places it into the host's window, pumps it at every editor
// idle and destroys it when the host closes the editor (or the module). No window code lives here.

#include <functional>
#include <memory>

class TVSTModule;

class TVSTEditorForm {
 public:
  virtual ~TVSTEditorForm() = default;
  // The form's own size in pixels; the host's editor rectangle.
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Places the form inside the host's window (borderless, at 0,0, at its own size) and shows it.
  // ParentWindow is the host's window handle as effEditOpen passes it (an X11 window id); a host
  // may pass none. A form that cannot be placed raises and shows nothing: the layer then frees it
  // and answers the host's open with 0.
  virtual void ShowInParentWindow(void* ParentWindow) = 0;
  // Every effEditIdle, on the user-interface thread: the form pumps its display and runs its timers.
  virtual void Idle() {}
  // effEditClose (and the module's freeing) is about to free the form: what it has open (dialogs,
  // menus) closes now, as cancelled, with nothing of theirs left to run.
  virtual void Closing() {}
};

// Creates the editor form of a module (not yet shown). Owner is the module the form belongs to.
using TVSTEditorFormClass = std::function<std::unique_ptr<TVSTEditorForm>(TVSTModule& Owner)>;

// The factory for a form class whose constructor takes its module (the module type it expects).
template <class TForm, class TOwner = TVSTModule>
TVSTEditorFormClass EditorFormClassOf() {
  return [](TVSTModule& Owner) -> std::unique_ptr<TVSTEditorForm> {
    return std::make_unique<TForm>(static_cast<TOwner&>(Owner));
  };
}
