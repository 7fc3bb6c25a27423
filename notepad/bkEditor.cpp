/*
 * Shows the module's notes in a read-only view and, when the mouse is released over it, opens an
 * overlay on top with a notes control of its own. The overlay starts from this editor's state, and
 * on closing gives its text, caret and notes generation back. FGeneration marks which notes the
 * view holds, so a refresh reloads them when the module's generation differs. Font, colours and
 * size come from the module's configuration and are applied again when the scale changes.
 */
#include "notepad/bkEditor.h"

#include <algorithm>
#include <cmath>

#include "controls/bkCommonScreen.h"
#include "notepad/bkOverlay.h"
#include "notepad/bkPlugin.h"
#include "platform/os/ScopeExit.h"
#include "platform/ui/Screen.h"

namespace {
// The size within 0.9 of the work area (a size exactly at 0.9 stays).
int Limited(int Size, int WorkArea) {
  // With a work area of 1000, a size of 901 becomes 900.
  const double limit = 0.9 * WorkArea;
  return Size > limit ? int(std::floor(limit)) : Size;
}
}  // namespace

// The comparison ignores case, and a match returns the name as the caller spelled it. Arial is the
// answer for a font that is not installed; it is not itself looked up.
std::string InstalledFontOr(const std::string& Name) {
  const std::string wanted = Utf8CaseFold(Name);
  for (const std::string& f : Screen().Fonts())
    if (Utf8CaseFold(f) == wanted) return Name;
  return "Arial";
}

// Nests the memo in the padding panel and that in the border panel. The inner two fill their
// parents less their margins, so the margins set by the caller decide how much of each parent's
// colour shows as a frame.
void BuildNotesView(TComponent* Owner, TWinControl* Parent, TPanel*& Border, TPanel*& Padding, TMemo*& Notes) {
  Border = new TPanel(Owner);
  Border->SetName("panBorder");
  Border->SetParent(Parent);
  Border->SetBevelOuter(bvNone);
  Border->SetParentBackground(false);
  Padding = new TPanel(Owner);
  Padding->SetName("panPadding");
  Padding->SetParent(Border);
  Padding->SetAlign(alClient);
  Padding->SetAlignWithMargins(true);
  Padding->SetBevelOuter(bvNone);
  Padding->SetColor(5063997);
  Padding->SetParentBackground(false);
  Notes = new TMemo(Owner);
  Notes->SetName("txtNotes");
  Notes->SetParent(Padding);
  Notes->SetAlign(alClient);
  Notes->SetAlignWithMargins(true);
  Notes->SetBorderStyle(ebsNone);
  Notes->SetColor(5063997);
  Notes->Font().SetName("Consolas");
  Notes->Font().SetHeight(-16);
  Notes->Font().SetColor(clCream);
  Notes->SetScrollBars(ssVertical);
}

TfrmEditor::TfrmEditor(TVSTPlugin& AVSTPlugin) : TVSTEditorBase(AVSTPlugin) {
  SetName("frmEditor");
  SetCaption("Notepad");
  SetClientWidth(447);
  SetClientHeight(365);
  Font().SetName("Tahoma");
  Font().SetHeight(-11);
  Font().SetStyle(0);
  panMain->SetMargins(0, 0, 0, 0);

  BuildNotesView(this, panMain, panBorder, panPadding, txtNotes);
  panBorder->SetBounds(0, 0, 447, 365);
  panBorder->SetColor(clBlack);
  panPadding->SetMargins(1, 1, 1, 1);
  txtNotes->SetMargins(2, 4, 2, 4);
  // Text is not typed here: a click leads to the overlay instead.
  txtNotes->SetReadOnly(true);
  txtNotes->OnContextPopup = [this](TObject* Sender, TPoint MousePos, bool& Handled) {
    txtNotesContextPopup(Sender, MousePos, Handled);
  };
  txtNotes->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    txtNotesMouseUp(Sender, Button, Shift, X, Y);
  };
  FinishLoading();
}

TfrmEditor::~TfrmEditor() = default;

// The constructor accepts nothing but a TVSTPlugin, so the base's reference can be cast down
// without a check.
TVSTPlugin& TfrmEditor::VSTPlugin() const { return static_cast<TVSTPlugin&>(TVSTEditorBase::VSTPlugin()); }

void TfrmEditor::ReadNotes() {
  txtNotes->SetText(VSTPlugin().SharedNotes(FGeneration));
}

void TfrmEditor::FormShow(TObject* Sender) {
  TVSTEditorBase::FormShow(Sender);
  ReadNotes();
}

// Equal generations leave the memo alone, which keeps its caret and scroll position through
// refreshes that did not touch the notes. An open overlay is reloaded along with the view.
void TfrmEditor::UpdateValueAllControls() {
  TVSTEditorBase::UpdateValueAllControls();
  if (!txtNotes || VSTPlugin().NotesGeneration() == FGeneration) return;
  ReadNotes();
  if (TfrmOverlay* overlay = frmOverlay()) overlay->ReloadNotes();
}

// The new value must be set first, because ApplyConfig reads PixelsPerInch for the font, the size
// and the margins.
void TfrmEditor::ScaleToPPI(int NewPPI, int) {
  SetPixelsPerInch(NewPPI);
  ApplyConfig();
}

void TfrmEditor::ApplyConfig() {
  const TConfig& c = VSTPlugin().Config();
  const int p = PixelsPerInch();
  txtNotes->Font().SetName(InstalledFontOr(c.FontName()));
  txtNotes->Font().SetPixelsPerInch(p);
  txtNotes->Font().SetSize(c.FontSize());
  txtNotes->Font().SetColor(c.ColorText());
  txtNotes->SetColor(c.ColorBackground());
  int w = c.WindowWidth(), h = c.WindowHeight();
  // With auto-scale the stored size counts as pixels at 96 per inch: 600 at 120 becomes 750.
  // Without it the size is used as it stands.
  if (c.AutoScale()) {
    w = MulDiv(w, p, 96);
    h = MulDiv(h, p, 96);
  }
  // Limiting follows scaling, since scaling can push a size that fitted past the work area.
  w = Limited(w, WorkAreaWidth(this));
  h = Limited(h, WorkAreaHeight(this));
  SetHeight(h);
  SetWidth(w);
  // The border panel is not aligned to its parent, so it has to be resized by hand after the form.
  panBorder->SetWidth(ClientWidth());
  panBorder->SetHeight(ClientHeight());
  // Border and padding share the background colour here, so no frame shows; the overlay uses
  // ColorBorder for its own.
  panBorder->SetColor(c.ColorBackground());
  panPadding->SetColor(c.ColorBackground());
  const int m = p <= 120 ? 1 : 2;
  panPadding->SetMargins(m, m, m, m);
  VSTPlugin().SizeWindow(w, h);
}

// Needs an overlay already registered with the editor. Size and margins are copied from the
// editor's controls rather than worked out again, so the overlay covers the view exactly as
// ApplyConfig left it.
void TfrmEditor::ApplyConfigOverlay() {
  TfrmOverlay* o = frmOverlay();
  const TConfig& c = VSTPlugin().Config();
  o->txtNotes->Font().SetName(InstalledFontOr(c.FontName()));
  o->txtNotes->Font().SetPixelsPerInch(PixelsPerInch());
  o->txtNotes->Font().SetSize(c.FontSize());
  o->txtNotes->Font().SetColor(c.ColorText());
  o->txtNotes->SetColor(c.ColorBackground());
  o->SetWidth(Width());
  o->SetHeight(Height());
  o->panBorder->SetColor(c.ColorBorder());
  o->panPadding->SetColor(c.ColorBackground());
  o->panPadding->SetMargins(panPadding->Margins());
  o->txtNotes->SetMargins(txtNotes->Margins());
}

// The flag waits for OpenOverlay, which passes it to the overlay and clears it. Handled keeps the
// memo's own menu from opening.
void TfrmEditor::txtNotesContextPopup(TObject*, TPoint, bool& Handled) {
  ShowPopupMenu = true;
  Handled = true;
}

void TfrmEditor::txtNotesMouseUp(TObject*, TMouseButton, TShiftState, int, int) { OpenOverlay(); }

void TfrmEditor::OpenOverlay() {
  if (frmOverlay()) return;
  const TPoint origin = ClientOrigin();
  // Owned by the editor, which closes it (cancelled) if it goes first; else freed once closed.
  auto overlay = std::make_unique<TfrmOverlay>(this);
  overlay->SetFreeOnClose(true);
  {
    DisableUpdate();
    // Updates are enabled again even if a step of the setup throws; until the release below, the
    // unique_ptr frees the overlay in that case.
    const TScopeExit enableUpdate([this] { EnableUpdate(); });
    // A child window of the editor's, at its client's top-left corner.
    overlay->SetParentWindow(Handle());
    overlay->SetPopupParent(this);
    overlay->SetPixelsPerInch(PixelsPerInch());
    overlay->SetBounds(0, 0, Width(), Height());
    overlay->SetPosX(origin.X);
    overlay->SetPosY(origin.Y);
    overlay->LoadFrom(*this);
    overlay->SetShowPopupMenu(ShowPopupMenu);
    ApplyConfigOverlay();
    ShowPopupMenu = false;
  }
  RepaintWindow();
  // The overlay frees itself on closing, so the unique_ptr must let go of it before it is shown.
  TfrmOverlay* open = overlay.release();
  // Runs when the overlay closes, whatever the modal result. Taking over its generation with its
  // text spares the next refresh a needless reload, and the caret is set after the text because
  // replacing the text moves it.
  open->ShowModal([this, open](TModalResult) {
    SetOverlay(nullptr);
    FGeneration = open->NotesGeneration();
    txtNotes->SetText(open->txtNotes->SharedText());
    txtNotes->SetSelStart(open->txtNotes->SelStart());
    txtNotes->ScrollCaret();
  });
}
