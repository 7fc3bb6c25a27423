/*
 * Matches the native window to its form, then climbs the parents from one control until a cursor
 * other than crDefault turns up.
 */
#include "platform/ui/x11/X11Cursor.h"

#include "platform/ui/Forms.h"
#include "platform/ui/Screen.h"

TCursor CursorAt(const INativeWindow* Window, TPoint ClientPos) {
  if (Screen().Cursor() != crDefault) return Screen().Cursor();
  for (TForm* form : TForm::AllForms()) {
    if (form->NativeWindow() != Window) continue;
    // Capture wins even when the pointer has left that control; a null result skips the climb and
    // gives crDefault.
    TControl* c = form->CaptureControl() ? form->CaptureControl() : form->ControlAtPos(ClientPos);
    for (; c; c = c->Parent())
      if (c->Cursor() != crDefault) return c->Cursor();
    return crDefault;
  }
  return crDefault;
}
