/*
 * Builds the editor window in code: the constructor creates the image list, then the controls, and
 * ties each value control to a parameter through the name the module gives it. The image list
 * starts with empty items, which PPIChanged fills for a density from a picture cache that all
 * windows share. The handlers after that turn raw parameter values into the texts shown, and a
 * typed speed factor back into a raw value. Order matters in the constructor: the image list must
 * exist before the knobs, and panControls before the knobs and labels placed on it.
 */
#include "arpeggiator/bkEditor.h"

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

#include "arpeggiator/bkPlugin.h"
#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "editor/bkInputDlgNumeric.h"
#include "platform/ui/Resources.h"

namespace {

// The platform's money green, the slider's design-time band colour.
constexpr TColor clMoneyGreen = 0xC0DCC0;

// One dial strip. The same base name can occur with different frame counts, as DIAL_LARGE does
// with 101 and 5, so the base alone does not identify a picture.
struct TStripRow {
  const char* BaseName;
  // Goes into the resource name and also becomes the item's glyph count, so it must match the
  // number of frames in the picture.
  int Frames;
};
// In the order of TDialStrip.
constexpr TStripRow StripRows[DialStripCount] = {
    {"DIAL_LARGE", 101}, {"DIAL_LARGE_CENTER", 101}, {"DIAL_LARGE", 5}, {"DIAL_LARGE_CENTER", 201}};

// Decoding the strips is most of the time an editor takes to open, so each strip is decoded when
// a window first draws it (the design-time density's strips, which a window at another density
// loads first, are never decoded then), once for the process, by resource name: every window
// shares the one picture.
class TStripCache {
 public:
  // Loads item Index of List as LoadStitchedPng does.
  void Load(TStitchedImageList& List, int Index, const TStripRow& Row, int PPI) {
    // The name is built from base, frame count and density and serves as the cache key, so two
    // densities that yield the same name share one entry.
    const std::string name = StitchedPngName(Row.BaseName, Row.Frames, PPI);
    std::shared_ptr<TDeferredPngImage> picture;
    {
      // Finding and creating an entry happen under one lock. Without it, two threads could change
      // the map at once or build the same picture twice.
      std::lock_guard<std::mutex> lock(FGuard);
      // The index operator inserts a null pointer for a new name, which the test below detects.
      // Should the lookup or the allocation throw, the entry stays null and the next call tries
      // again.
      std::shared_ptr<TDeferredPngImage>& cached = FPictures[name];
      if (!cached) {
        const TResourceEntry& r = ResourceByName(HInstance(), name);
        cached = std::make_shared<TDeferredPngImage>(r.Data, r.Size);
      }
      picture = cached;
    }
    // The lock is already released here, as the list belongs to the caller. Picture, frame count
    // and stitch direction only make sense together, so they are set within one update bracket.
    List.BeginUpdate();
    TStitchedImageItem& item = List.Items(Index);
    item.Assign(std::move(picture));
    item.SetGlyphCount(Row.Frames);
    item.SetStitchKind(skVertical);
    List.Changed();
    List.EndUpdate();
  }

 private:
  // Guards FPictures only, not the image list handed to Load.
  std::mutex FGuard;
  // Entries are added but not removed, so a picture stays in memory after the last window that
  // used it has closed.
  std::map<std::string, std::shared_ptr<TDeferredPngImage>> FPictures;
};

// The cache is created on the first call, and the language makes that creation thread-safe.
TStripCache& StripCache() {
  static TStripCache cache;
  return cache;
}

// The knobs' two rows on panControls, with their labels above them.
constexpr int KnobRow1Top = 38, KnobRow1LabelTop = 15;
// A knob is 66 high, so row 1 covers 38 to 104 and row 2 covers 138 to 204, within the panel's
// height of 212. The row 2 labels fill 114 to 135, in the gap between the rows.
constexpr int KnobRow2Top = 138, KnobRow2LabelTop = 114;
constexpr int LabelHeight = 21;

}  // namespace

TfrmEditor::TfrmEditor(TVSTPlugin& AVSTPlugin) : TVSTEditorMenu(AVSTPlugin), FPlugin(AVSTPlugin) {
  SetName("frmEditor");
  SetClientWidth(DesignClientWidth);
  SetClientHeight(DesignClientHeight);
  BinClipboardPreset.SetFormatName("DicewalkPreset");

  // Both controls come from the base class and keep their heights. The presets button ends at 189
  // + 252 = 441, 9 pixels before the info panel, which ends at 723 in a window 731 wide.
  btnPresets->SetBounds(189, btnPresets->Top(), 252, btnPresets->Height());
  panInfo->SetBounds(450, 9, 273, panInfo->Height());

  GuiStitchedPNGList = new TStitchedImageList(this);
  GuiStitchedPNGList->SetName("GuiStitchedPNGList");
  // These items only reserve the indexes 0 to 3, so that a knob can name its strip before any
  // picture is loaded.
  for (int i = 0; i < DialStripCount; ++i) GuiStitchedPNGList->Add();

  // Each menu in this column starts 22 pixels below the top of its label: the label at 8 is 21
  // high and ends at 29, and the menu follows at 30.
  lblRate = AddLabel(panMain, "lblRate", ParameterName(dpRate), 10, 8, 156);
  btnRate = AddDropdown("btnRate", dpRate, 30);
  lblNoteType = AddLabel(panMain, "lblNoteType", ParameterName(dpType), 10, 61, 156);
  btnType = AddDropdown("btnType", dpType, 83);
  lblNoteOrder = AddLabel(panMain, "lblNoteOrder", ParameterName(dpNoteOrder), 10, 119, 156);
  btnNoteOrder = AddDropdown("btnNoteOrder", dpNoteOrder, 141);
  lblOctaveOrder = AddLabel(panMain, "lblOctaveOrder", ParameterName(dpOctaveOrder), 10, 177, 156);
  btnOctaveOrder = AddDropdown("btnOctaveOrder", dpOctaveOrder, 199);
  lblVelocityMode = AddLabel(panMain, "lblVelocityMode", ParameterName(dpVelocityMode), 10, 235, 156);
  btnVelocityMode = AddDropdown("btnVelocityMode", dpVelocityMode, 257);

  lblVelocityFixed = AddLabel(panMain, "lblVelocityFixed", ParameterName(dpVelocityFixed), 181, 235, 172);
  sliderVelocityFixed = new TbkSlider(this);
  sliderVelocityFixed->SetName("sliderVelocityFixed");
  sliderVelocityFixed->SetParent(panMain);
  sliderVelocityFixed->SetBounds(181, 258, 172, 24);
  sliderVelocityFixed->SetParameterName(ParameterName(dpVelocityFixed));
  sliderVelocityFixed->SetShowText(true);
  sliderVelocityFixed->SetShowPopup(true);
  sliderVelocityFixed->SetAutoPopulatePopup(true);
  sliderVelocityFixed->SetAutoCheckPopupByTag(true);
  sliderVelocityFixed->SetBorderWidth(1);
  sliderVelocityFixed->SetAltColor(clMoneyGreen);
  sliderVelocityFixed->SetBorderColor(clBlack);
  sliderVelocityFixed->SetColor(clWhite);
  sliderVelocityFixed->SetColorValue(clActiveCaption);
  SetFormFont(sliderVelocityFixed->Font(), -13);
  // Bound before the special handlers are assigned, here and for the other controls, so that a
  // general handler for the same event cannot replace a special one.
  BindControlEvents(*sliderVelocityFixed);
  sliderVelocityFixed->OnGetPopupGroup = [this](TObject* Sender, const std::string& Name, int Value,
                                                std::string& GroupCaption) {
    EventGetPopupGroupMidi(Sender, Name, Value, GroupCaption);
  };

  lblTranspose = AddLabel(panMain, "lblTranspose", ParameterName(dpTranspose), 381, 235, 76);
  inputTranspose = AddNumericInput("inputTranspose", dpTranspose, 381);
  inputTranspose->OnGetPopupGroup = [this](TObject* Sender, const std::string& Name, int Value,
                                           std::string& GroupCaption) {
    inputTransposeGetPopupGroup(Sender, Name, Value, GroupCaption);
  };
  inputTranspose->OnGetText = [this](TObject* Sender, const std::string& Name, float Value, std::string& Text) {
    inputTransposeGetText(Sender, Name, Value, Text);
  };
  inputTranspose->OnGetTextMenu = [this](TObject* Sender, const std::string& Name, float Value, std::string& Text) {
    inputTransposeGetTextMenu(Sender, Name, Value, Text);
  };
  lblRest = AddLabel(panMain, "lblRest", ParameterName(dpRest), 459, 235, 60);
  inputRest = AddNumericInput("inputRest", dpRest, 459);

  toggleRestart = AddToggle("toggleRestart", dpRestart, 537, 73, 20);
  toggleLatch = AddToggle("toggleLatch", dpLatch, 620, 68, 21);

  panControls = new TbkPanel(this);
  panControls->SetName("panControls");
  panControls->SetParent(panMain);
  // The knobs and labels below are placed relative to this panel: a knob at left 13 stands at 181
  // + 13 = 194 in panMain.
  panControls->SetBounds(181, 12, 539, 212);
  panControls->SetBorderWidth(1);
  panControls->SetBorderColor(clWindowFrame);
  panControls->SetBorderColorDark(clBlack);
  panControls->SetBorderColorLight(clGray);
  panControls->SetCaption("");
  SetFormFont(panControls->Font(), -12);
  // The panel covers part of panMain, so a click on it is passed on to have the same effect as a
  // click beside it.
  panControls->OnClick = [this](TObject* Sender) { panMainClick(Sender); };

  dialSpeed = AddKnob("dialSpeed", dpSpeed, dsLargeCenter201, 1200, 0.2f, 13, KnobRow1Top);
  lblSpeed = AddLabel(panControls, "lblSpeed", ParameterName(dpSpeed), 20, KnobRow1LabelTop, 60);
  // Both octave knobs draw the 5-frame strip, but their feel is set separately: this one has
  // scroll range 400 and wheel step 3.0, its random partner 600 and 0.2.
  dialOctaves = AddKnob("dialOctaves", dpOctaves, dsLarge5, 400, 3.0f, 89, KnobRow1Top);
  lblOctaves = AddLabel(panControls, "lblOctaves", ParameterName(dpOctaves), 88, KnobRow1LabelTop, 70);
  // A random knob shares the left position of its partner in row 1. Its label is fixed text, so
  // renaming the parameter does not change it.
  dialOctavesRandom = AddKnob("dialOctavesRandom", dpOctavesRandom, dsLarge5, 600, 0.2f, 89, KnobRow2Top);
  StaticText1 = AddLabel(panControls, "StaticText1", "Random", 87, KnobRow2LabelTop, 70);
  dialVelocity = AddKnob("dialVelocity", dpVelocity, dsLargeCenter201, 600, 0.2f, 165, KnobRow1Top);
  lblVelocity = AddLabel(panControls, "lblVelocity", ParameterName(dpVelocity), 163, KnobRow1LabelTop, 76);
  dialVelocityRandom = AddKnob("dialVelocityRandom", dpVelocityRandom, dsLarge101, 600, 0.2f, 165, KnobRow2Top);
  lblVelocityRandom = AddLabel(panControls, "lblVelocityRandom", "Random", 163, KnobRow2LabelTop, 70);
  dialGate = AddKnob("dialGate", dpGate, dsLargeCenter201, 600, 0.2f, 241, KnobRow1Top);
  lblGate = AddLabel(panControls, "lblGate", ParameterName(dpGate), 249, KnobRow1LabelTop, 60);
  dialGateRandom = AddKnob("dialGateRandom", dpGateRandom, dsLarge101, 600, 0.2f, 241, KnobRow2Top);
  lblGateRandom = AddLabel(panControls, "lblGateRandom", "Random", 239, KnobRow2LabelTop, 70);
  dialShift = AddKnob("dialShift", dpShift, dsLargeCenter101, 600, 0.2f, 316, KnobRow1Top);
  lblShift = AddLabel(panControls, "lblShift", ParameterName(dpShift), 324, KnobRow1LabelTop, 60);
  dialShiftRandom = AddKnob("dialShiftRandom", dpShiftRandom, dsLarge101, 600, 0.2f, 316, KnobRow2Top);
  lblShiftRandom = AddLabel(panControls, "lblShiftRandom", "Random", 314, KnobRow2LabelTop, 70);
  dialSwing = AddKnob("dialSwing", dpSwing, dsLarge101, 600, 0.2f, 393, KnobRow1Top);
  lblSwing = AddLabel(panControls, "lblSwing", ParameterName(dpSwing), 397, KnobRow1LabelTop, 58);
  dialSwingRandom = AddKnob("dialSwingRandom", dpSwingRandom, dsLarge101, 600, 0.2f, 393, KnobRow2Top);
  lblSwingRandom = AddLabel(panControls, "lblSwingRandom", "Random", 391, KnobRow2LabelTop, 70);
  dialNoteProbability = AddKnob("dialNoteProbability", dpNoteProbability, dsLarge101, 600, 0.2f, 468, KnobRow1Top);
  lblNoteProb = AddLabel(panControls, "lblNoteProb", "Note Prob.", 457, KnobRow1LabelTop, 78);

  dialSpeed->OnEnterValue = [this](TObject* Sender, float Value, std::function<void(float)> SetValue) {
    dialSpeedEnterValue(Sender, Value, std::move(SetValue));
  };

  // Stays last, because the controls take their ranges and choices from the module once the form
  // is loaded, and need their parameter names by then.
  FinishLoading();
}

// By the Windows convention a negative height measures the characters rather than the whole line:
// -13 at 96 pixels per inch is 13 * 72 / 96 = 9.75 points.
void TfrmEditor::SetFormFont(TFont& Font, int Height) {
  Font.SetName("Segoe UI");
  Font.SetHeight(Height);
  Font.SetStyle(fsBold);
}

// The enum value is used directly as an index, so the enum must keep the order of the module's
// parameter list.
const std::string& TfrmEditor::ParameterName(TDicewalkParameter Parameter) const {
  return FPlugin.ParameterData()->Items(Parameter).Name();
}

TbkStaticText* TfrmEditor::AddLabel(TWinControl* Parent, const char* Name, const std::string& Caption, int Left,
                                    int Top, int Width) {
  auto* label = new TbkStaticText(this);
  label->SetName(Name);
  label->SetParent(Parent);
  label->SetBounds(Left, Top, Width, LabelHeight);
  label->SetCaption(Caption);
  label->SetTransparent(true);
  SetFormFont(label->Font(), -13);
  return label;
}

// Left and width repeat those of the labels in this column, so only the top varies.
TbkDropdownMenu* TfrmEditor::AddDropdown(const char* Name, TDicewalkParameter Parameter, int Top) {
  auto* menu = new TbkDropdownMenu(this);
  menu->SetName(Name);
  menu->SetParent(panMain);
  menu->SetBounds(10, Top, 156, 25);
  menu->SetParameterName(ParameterName(Parameter));
  menu->SetAutoCheckPopupByTag(true);
  SetFormFont(menu->Font(), -13);
  BindControlEvents(*menu);
  return menu;
}

TbkKnob* TfrmEditor::AddKnob(const char* Name, TDicewalkParameter Parameter, TDialStrip Strip, float ScrollRange,
                             float WheelStep, int Left, int Top) {
  auto* knob = new TbkKnob(this);
  knob->SetName(Name);
  knob->SetParent(panControls);
  knob->SetBounds(Left, Top, 48, 66);
  knob->SetParameterName(ParameterName(Parameter));
  knob->SetImageList(GuiStitchedPNGList);
  // The enum value is the list index itself, so TDialStrip, StripRows and the items must stay in
  // the same order.
  knob->SetImageIndex(Strip);
  knob->SetScrollRange(ScrollRange);
  knob->SetWheelStep(WheelStep);
  knob->SetShowLabel(true);
  SetFormFont(knob->Font(), -11);
  BindControlEvents(*knob);
  // Name inside the handler is the event's argument and hides the control name passed to AddKnob.
  knob->OnGetText = [this](TObject* Sender, const std::string& Name, float Value, std::string& Text) {
    EventGetTextKnob(Sender, Name, Value, Text);
  };
  return knob;
}

// The top of 258 and height of 24 match the fixed velocity slider, so that the bottom row lines
// up.
TbkNumericInput* TfrmEditor::AddNumericInput(const char* Name, TDicewalkParameter Parameter, int Left) {
  auto* input = new TbkNumericInput(this);
  input->SetName(Name);
  input->SetParent(panMain);
  input->SetBounds(Left, 258, 50, 24);
  input->SetParameterName(ParameterName(Parameter));
  input->SetCenter(true);
  input->SetHighlight(false);
  input->SetBorderWidth(1);
  input->SetAutoPopulatePopup(true);
  input->SetAutoCheckPopupByTag(true);
  SetFormFont(input->Font(), -13);
  BindControlEvents(*input);
  return input;
}

TbkToggle* TfrmEditor::AddToggle(const char* Name, TDicewalkParameter Parameter, int Left, int Width, int Height) {
  auto* toggle = new TbkToggle(this);
  toggle->SetName(Name);
  toggle->SetParent(panMain);
  toggle->SetBounds(Left, 264, Width, Height);
  toggle->SetParameterName(ParameterName(Parameter));
  SetFormFont(toggle->Font(), -13);
  BindControlEvents(*toggle);
  return toggle;
}

// ---- Handlers ----

void TfrmEditor::dialSpeedEnterValue(TObject*, float Value, std::function<void(float)> SetValue) {
  // The raw value is rounded to a whole number first, then turned into the factor that the dialog
  // starts with.
  const float factor = FPlugin.SpeedFactorOf(RoundSingleToInt(Value));
  // The limits 0.25 and 4 stand here as text and again in the dialog call, so they must be changed
  // together.
  const std::string prompt = "Speed (" + SingleToStrSigned(0.25f, false) + " <=> " + IntToStrSigned(4, false) + ")";
  InputNumberDialog(this, "Enter Value", prompt, factor, 2, 0.25f, 4.0f,
                    [this, SetValue = std::move(SetValue)](bool Confirmed, float Factor) {
                      // The answer comes through a callback, which is why SetValue is moved into
                      // it rather than referenced. Cancelling leaves the knob's value as it was;
                      // confirming converts the factor back to a raw value.
                      if (Confirmed) SetValue(static_cast<float>(FPlugin.SpeedOfFactor(Factor)));
                    });
}

void TfrmEditor::inputTransposeGetPopupGroup(TObject*, const std::string&, int Value, std::string& GroupCaption) {
  GroupCaption = Value < 0 ? "< 0" : Value == 0 ? "= 0" : "> 0";
}

void TfrmEditor::inputTransposeGetText(TObject*, const std::string&, float Value, std::string& Text) {
  Text = IntToStrSigned(RoundToInt(Value), true);
}

void TfrmEditor::inputTransposeGetTextMenu(TObject*, const std::string&, float Value, std::string& Text) {
  const int v = RoundToInt(Value);
  // Zero gets neither sign nor padding, so it leaves before both are added.
  if (v == 0) {
    Text = "0";
    return;
  }
  const int size = std::abs(v);
  const std::string sign = v < 0 ? MinusSign : "+";
  // Two spaces stand in for the missing digit: 7 gives two spaces and "+7", while 12 gives "+12"
  // without padding.
  Text = (size <= 9 ? "  " : "") + sign + std::to_string(size);
}

// The four items are refilled in place, so the indexes held by the knobs stay valid when the
// density changes.
void TfrmEditor::PPIChanged(int NewPPI) {
  for (int i = 0; i < DialStripCount; ++i) StripCache().Load(*GuiStitchedPNGList, i, StripRows[i], NewPPI);
}

// Only the text is replaced; the panel type goes to the base class unchanged.
void TfrmEditor::UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) {
  TVSTEditorMenu::UpdateInfoPanel(Text.empty() ? FPlugin.InputNotesText() : Text, InfoPanelType);
}
