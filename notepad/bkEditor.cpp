#include "notepad/bkEditor.h"

#include <algorithm>
#include <cmath>

#include <glib.h>

#include "controls/bkCommonScreen.h"
#include "notepad/bkOverlay.h"
#include "notepad/bkPlugin.h"
#include "platform/ui/Screen.h"

namespace {
std::string Folded(const std::string& S) {
  gchar* f = g_utf8_casefold(S.data(), gssize(S.size()));
  std::string r = f ? f : S;
  g_free(f);
  return r;
}

// The size within 0.9 of the work area (a size exactly at 0.9 stays).
int Limited(int Size, int WorkArea) {
  const double limit = 0.9 * WorkArea;
  return Size > limit ? int(std::floor(limit)) : Size;
}
}  // namespace

std::string InstalledFontOr(const std::string& Name) {
  const std::string wanted = Folded(Name);
  for (const std::string& f : Screen().Fonts())
    if (Folded(f) == wanted) return Name;
  return "Arial";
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

  panBorder = new TPanel(this);
  panBorder->SetName("panBorder");
  panBorder->SetParent(panMain);
  panBorder->SetBounds(0, 0, 447, 365);
  panBorder->SetBevelOuter(bvNone);
  panBorder->SetColor(clBlack);
  panBorder->SetParentBackground(false);

  panPadding = new TPanel(this);
  panPadding->SetName("panPadding");
  panPadding->SetParent(panBorder);
  panPadding->SetAlign(alClient);
  panPadding->SetAlignWithMargins(true);
  panPadding->SetMargins(1, 1, 1, 1);
  panPadding->SetBevelOuter(bvNone);
  panPadding->SetColor(5063997);
  panPadding->SetParentBackground(false);

  txtNotes = new TMemo(this);
  txtNotes->SetName("txtNotes");
  txtNotes->SetParent(panPadding);
  txtNotes->SetAlign(alClient);
  txtNotes->SetAlignWithMargins(true);
  txtNotes->SetMargins(2, 4, 2, 4);
  txtNotes->SetBorderStyle(ebsNone);
  txtNotes->SetColor(5063997);
  txtNotes->Font().SetName("Consolas");
  txtNotes->Font().SetHeight(-16);
  txtNotes->Font().SetColor(clCream);
  txtNotes->SetReadOnly(true);
  txtNotes->SetScrollBars(ssVertical);
  txtNotes->OnContextPopup = [this](TObject* Sender, TPoint MousePos, bool& Handled) {
    txtNotesContextPopup(Sender, MousePos, Handled);
  };
  txtNotes->OnMouseUp = [this](TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
    txtNotesMouseUp(Sender, Button, Shift, X, Y);
  };
  FinishLoading();
}

TfrmEditor::~TfrmEditor() = default;

TVSTPlugin& TfrmEditor::VSTPlugin() const { return static_cast<TVSTPlugin&>(TVSTEditorBase::VSTPlugin()); }

void TfrmEditor::ReadNotes() {
  const std::string notes = VSTPlugin().GetNotes(FGeneration);
  txtNotes->SetText(notes);
}

void TfrmEditor::FormShow(TObject* Sender) {
  TVSTEditorBase::FormShow(Sender);
  ReadNotes();
}

void TfrmEditor::UpdateValueAllControls() {
  TVSTEditorBase::UpdateValueAllControls();
  if (!txtNotes || VSTPlugin().NotesGeneration() == FGeneration) return;
  ReadNotes();
  if (TfrmOverlay* overlay = frmOverlay()) overlay->ReloadNotes();
}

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
  if (c.AutoScale()) {
    w = MulDiv(w, p, 96);
    h = MulDiv(h, p, 96);
  }
  w = Limited(w, WorkAreaWidth(this));
  h = Limited(h, WorkAreaHeight(this));
  SetHeight(h);
  SetWidth(w);
  panBorder->SetWidth(ClientWidth());
  panBorder->SetHeight(ClientHeight());
  panBorder->SetColor(c.ColorBackground());
  panPadding->SetColor(c.ColorBackground());
  const int m = p <= 120 ? 1 : 2;
  panPadding->SetMargins(m, m, m, m);
  VSTPlugin().SizeWindow(w, h);
}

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

void TfrmEditor::txtNotesContextPopup(TObject*, TPoint, bool& Handled) {
  ShowPopupMenu = true;
  Handled = true;
}

void TfrmEditor::txtNotesMouseUp(TObject*, TMouseButton, TShiftState, int, int) { OpenOverlay(); }

void TfrmEditor::OpenOverlay() {
  const TPoint origin = ClientOrigin();
  struct TEnd {
    ~TEnd() { SetOverlay(nullptr); }
  } end;
  auto overlay = std::make_unique<TfrmOverlay>(this);
  SetOverlay(overlay.get());
  DisableUpdate();
  try {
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
  } catch (...) {
    EnableUpdate();
    throw;
  }
  EnableUpdate();
  RepaintWindow();
  overlay->ShowModal();
  FGeneration = overlay->NotesGeneration();
  txtNotes->SetText(overlay->txtNotes->Text());
  txtNotes->SetSelStart(overlay->txtNotes->SelStart());
  txtNotes->ScrollCaret();
}
