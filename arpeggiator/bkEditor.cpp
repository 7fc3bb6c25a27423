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

struct TStripRow {
  const char* BaseName;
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
    const std::string name = StitchedPngName(Row.BaseName, Row.Frames, PPI);
    std::shared_ptr<TDeferredPngImage> picture;
    {
      std::lock_guard<std::mutex> lock(FGuard);
      std::shared_ptr<TDeferredPngImage>& cached = FPictures[name];
      if (!cached) {
        const TResourceEntry& r = ResourceByName(HInstance(), name);
        cached = std::make_shared<TDeferredPngImage>(r.Data, r.Size);
      }
      picture = cached;
    }
    List.BeginUpdate();
    TStitchedImageItem& item = List.Items(Index);
    item.Assign(std::move(picture));
    item.SetGlyphCount(Row.Frames);
    item.SetStitchKind(skVertical);
    List.Changed();
    List.EndUpdate();
  }

 private:
  std::mutex FGuard;
  std::map<std::string, std::shared_ptr<TDeferredPngImage>> FPictures;
};

TStripCache& StripCache() {
  static TStripCache cache;
  return cache;
}

// The knobs' two rows on panControls, with their labels above them.
constexpr int KnobRow1Top = 38, KnobRow1LabelTop = 15;
constexpr int KnobRow2Top = 138, KnobRow2LabelTop = 114;
constexpr int LabelHeight = 21;

}  // namespace

TfrmEditor::TfrmEditor(TVSTPlugin& AVSTPlugin) : TVSTEditorMenu(AVSTPlugin), FPlugin(AVSTPlugin) {
  SetName("frmEditor");
  SetClientWidth(DesignClientWidth);
  SetClientHeight(DesignClientHeight);
  BinClipboardPreset.SetFormatName("DicewalkPreset");

  btnPresets->SetBounds(189, btnPresets->Top(), 252, btnPresets->Height());
  panInfo->SetBounds(450, 9, 273, panInfo->Height());

  GuiStitchedPNGList = new TStitchedImageList(this);
  GuiStitchedPNGList->SetName("GuiStitchedPNGList");
  for (int i = 0; i < DialStripCount; ++i) GuiStitchedPNGList->Add();

  lblRate = AddLabel(panMain, "lblRate", "Rate", 10, 8, 156);
  btnRate = AddDropdown("btnRate", "Rate", 30);
  lblNoteType = AddLabel(panMain, "lblNoteType", "Type", 10, 61, 156);
  btnType = AddDropdown("btnType", "Type", 83);
  lblNoteOrder = AddLabel(panMain, "lblNoteOrder", "Note Order", 10, 119, 156);
  btnNoteOrder = AddDropdown("btnNoteOrder", "Note Order", 141);
  lblOctaveOrder = AddLabel(panMain, "lblOctaveOrder", "Octave Order", 10, 177, 156);
  btnOctaveOrder = AddDropdown("btnOctaveOrder", "Octave Order", 199);
  lblVelocityMode = AddLabel(panMain, "lblVelocityMode", "Velocity Mode", 10, 235, 156);
  btnVelocityMode = AddDropdown("btnVelocityMode", "Velocity Mode", 257);

  lblVelocityFixed = AddLabel(panMain, "lblVelocityFixed", "Velocity Fixed", 181, 235, 172);
  sliderVelocityFixed = new TbkSlider(this);
  sliderVelocityFixed->SetName("sliderVelocityFixed");
  sliderVelocityFixed->SetParent(panMain);
  sliderVelocityFixed->SetBounds(181, 258, 172, 24);
  sliderVelocityFixed->SetParameterName("Velocity Fixed");
  sliderVelocityFixed->SetMinValue(0);
  sliderVelocityFixed->SetMaxValue(127);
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
  BindControlEvents(*sliderVelocityFixed);
  sliderVelocityFixed->OnGetPopupGroup = [this](TObject* Sender, const std::string& Name, int Value,
                                                std::string& GroupCaption) {
    EventGetPopupGroupMidi(Sender, Name, Value, GroupCaption);
  };

  lblTranspose = AddLabel(panMain, "lblTranspose", "Transpose", 381, 235, 76);
  inputTranspose = AddNumericInput("inputTranspose", "Transpose", -36, 36, 381);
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
  lblRest = AddLabel(panMain, "lblRest", "Rest", 459, 235, 60);
  inputRest = AddNumericInput("inputRest", "Rest", 0, 16, 459);

  toggleRestart = AddToggle("toggleRestart", "Restart", 537, 73, 20);
  toggleLatch = AddToggle("toggleLatch", "Latch", 620, 68, 21);

  panControls = new TbkPanel(this);
  panControls->SetName("panControls");
  panControls->SetParent(panMain);
  panControls->SetBounds(181, 12, 539, 212);
  panControls->SetBorderWidth(1);
  panControls->SetBorderColor(clWindowFrame);
  panControls->SetBorderColorDark(clBlack);
  panControls->SetBorderColorLight(clGray);
  panControls->SetCaption("");
  SetFormFont(panControls->Font(), -12);
  panControls->OnClick = [this](TObject* Sender) { panMainClick(Sender); };

  dialSpeed = AddKnob("dialSpeed", "Speed", -300, 300, dsLargeCenter201, 1200, 0.2f, 13, KnobRow1Top);
  lblSpeed = AddLabel(panControls, "lblSpeed", "Speed", 20, KnobRow1LabelTop, 60);
  dialOctaves = AddKnob("dialOctaves", "Octaves", 1, 5, dsLarge5, 400, 3.0f, 89, KnobRow1Top);
  lblOctaves = AddLabel(panControls, "lblOctaves", "Octaves", 88, KnobRow1LabelTop, 70);
  dialOctavesRandom = AddKnob("dialOctavesRandom", "Octaves Random", 0, 4, dsLarge5, 600, 0.2f, 89, KnobRow2Top);
  StaticText1 = AddLabel(panControls, "StaticText1", "Random", 87, KnobRow2LabelTop, 70);
  dialVelocity = AddKnob("dialVelocity", "Velocity", -100, 100, dsLargeCenter201, 600, 0.2f, 165, KnobRow1Top);
  lblVelocity = AddLabel(panControls, "lblVelocity", "Velocity", 163, KnobRow1LabelTop, 76);
  dialVelocityRandom =
      AddKnob("dialVelocityRandom", "Velocity Random", 0, 200, dsLarge101, 600, 0.2f, 165, KnobRow2Top);
  lblVelocityRandom = AddLabel(panControls, "lblVelocityRandom", "Random", 163, KnobRow2LabelTop, 70);
  dialGate = AddKnob("dialGate", "Gate", 0, 200, dsLargeCenter201, 600, 0.2f, 241, KnobRow1Top);
  lblGate = AddLabel(panControls, "lblGate", "Gate", 249, KnobRow1LabelTop, 60);
  dialGateRandom = AddKnob("dialGateRandom", "Gate Random", 0, 200, dsLarge101, 600, 0.2f, 241, KnobRow2Top);
  lblGateRandom = AddLabel(panControls, "lblGateRandom", "Random", 239, KnobRow2LabelTop, 70);
  dialShift = AddKnob("dialShift", "Shift", -50, 50, dsLargeCenter101, 600, 0.2f, 316, KnobRow1Top);
  lblShift = AddLabel(panControls, "lblShift", "Shift", 324, KnobRow1LabelTop, 60);
  dialShiftRandom = AddKnob("dialShiftRandom", "Shift Random", 0, 100, dsLarge101, 600, 0.2f, 316, KnobRow2Top);
  lblShiftRandom = AddLabel(panControls, "lblShiftRandom", "Random", 314, KnobRow2LabelTop, 70);
  dialSwing = AddKnob("dialSwing", "Swing", 0, 100, dsLarge101, 600, 0.2f, 393, KnobRow1Top);
  lblSwing = AddLabel(panControls, "lblSwing", "Swing", 397, KnobRow1LabelTop, 58);
  dialSwingRandom = AddKnob("dialSwingRandom", "Swing Random", 0, 100, dsLarge101, 600, 0.2f, 393, KnobRow2Top);
  lblSwingRandom = AddLabel(panControls, "lblSwingRandom", "Random", 391, KnobRow2LabelTop, 70);
  dialNoteProbability =
      AddKnob("dialNoteProbability", "Note Probability", 0, 100, dsLarge101, 600, 0.2f, 468, KnobRow1Top);
  lblNoteProb = AddLabel(panControls, "lblNoteProb", "Note Prob.", 457, KnobRow1LabelTop, 78);

  dialSpeed->OnEnterValue = [this](TObject* Sender, float Value, std::function<void(float)> SetValue) {
    dialSpeedEnterValue(Sender, Value, std::move(SetValue));
  };

  FinishLoading();
}

void TfrmEditor::SetFormFont(TFont& Font, int Height) {
  Font.SetName("Segoe UI");
  Font.SetHeight(Height);
  Font.SetStyle(fsBold);
}

TbkStaticText* TfrmEditor::AddLabel(TWinControl* Parent, const char* Name, const char* Caption, int Left, int Top,
                                    int Width) {
  auto* label = new TbkStaticText(this);
  label->SetName(Name);
  label->SetParent(Parent);
  label->SetBounds(Left, Top, Width, LabelHeight);
  label->SetCaption(Caption);
  label->SetTransparent(true);
  SetFormFont(label->Font(), -13);
  return label;
}

TbkDropdownMenu* TfrmEditor::AddDropdown(const char* Name, const char* Parameter, int Top) {
  auto* menu = new TbkDropdownMenu(this);
  menu->SetName(Name);
  menu->SetParent(panMain);
  menu->SetBounds(10, Top, 156, 25);
  menu->SetParameterName(Parameter);
  menu->SetAutoCheckPopupByTag(true);
  SetFormFont(menu->Font(), -13);
  BindControlEvents(*menu);
  return menu;
}

TbkKnob* TfrmEditor::AddKnob(const char* Name, const char* Parameter, float Min, float Max, TDialStrip Strip,
                             float ScrollRange, float WheelStep, int Left, int Top) {
  auto* knob = new TbkKnob(this);
  knob->SetName(Name);
  knob->SetParent(panControls);
  knob->SetBounds(Left, Top, 48, 66);
  knob->SetParameterName(Parameter);
  knob->SetMin(Min);
  knob->SetMax(Max);
  knob->SetImageList(GuiStitchedPNGList);
  knob->SetImageIndex(Strip);
  knob->SetScrollRange(ScrollRange);
  knob->SetWheelStep(WheelStep);
  knob->SetShowLabel(true);
  SetFormFont(knob->Font(), -11);
  BindControlEvents(*knob);
  knob->OnGetText = [this](TObject* Sender, const std::string& Name, float Value, std::string& Text) {
    EventGetTextKnob(Sender, Name, Value, Text);
  };
  return knob;
}

TbkNumericInput* TfrmEditor::AddNumericInput(const char* Name, const char* Parameter, int MinValue, int MaxValue,
                                             int Left) {
  auto* input = new TbkNumericInput(this);
  input->SetName(Name);
  input->SetParent(panMain);
  input->SetBounds(Left, 258, 50, 24);
  input->SetParameterName(Parameter);
  input->SetMinValue(MinValue);
  input->SetMaxValue(MaxValue);
  input->SetCenter(true);
  input->SetHighlight(false);
  input->SetBorderWidth(1);
  input->SetAutoPopulatePopup(true);
  input->SetAutoCheckPopupByTag(true);
  SetFormFont(input->Font(), -13);
  BindControlEvents(*input);
  return input;
}

TbkToggle* TfrmEditor::AddToggle(const char* Name, const char* Parameter, int Left, int Width, int Height) {
  auto* toggle = new TbkToggle(this);
  toggle->SetName(Name);
  toggle->SetParent(panMain);
  toggle->SetBounds(Left, 264, Width, Height);
  toggle->SetParameterName(Parameter);
  toggle->SetCaption(Parameter);
  SetFormFont(toggle->Font(), -13);
  BindControlEvents(*toggle);
  return toggle;
}

// ---- Handlers ----

void TfrmEditor::dialSpeedEnterValue(TObject*, float Value, std::function<void(float)> SetValue) {
  const float factor = FPlugin.SpeedFactorOf(RoundSingleToInt(Value));
  const std::string prompt = "Speed (" + SingleToStrSigned(0.25f, false) + " <=> " + IntToStrSigned(4, false) + ")";
  InputNumberDialog(this, "Enter Value", prompt, factor, 2, 0.25f, 4.0f,
                    [this, SetValue = std::move(SetValue)](bool Confirmed, float Factor) {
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
  if (v == 0) {
    Text = "0";
    return;
  }
  const int size = std::abs(v);
  const std::string sign = v < 0 ? MinusSign : "+";
  Text = (size <= 9 ? "  " : "") + sign + std::to_string(size);
}

void TfrmEditor::PPIChanged(int NewPPI) {
  for (int i = 0; i < DialStripCount; ++i) StripCache().Load(*GuiStitchedPNGList, i, StripRows[i], NewPPI);
}

void TfrmEditor::UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) {
  TVSTEditorMenu::UpdateInfoPanel(Text.empty() ? FPlugin.InputNotesText() : Text, InfoPanelType);
}
