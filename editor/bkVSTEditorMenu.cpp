/*
 * Adds the heading bar and the main menu to the base editor window. The constructor builds the
 * menu and then the heading, whose button drops that menu down; FormCreate and FormShow later fill
 * in the product and preset names. The menu keeps no state of its own: at each popup its checks,
 * visibility and CC removal list are set afresh from the module, and clicks write back to the
 * module. Messages, prompts and parameter values share one info panel, where Timer_SysInfo ends a
 * text and its Tag records that a system text is standing.
 */
#include "editor/bkVSTEditorMenu.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "controls/bkCommonDraw.h"
#include "core/bkCommon.h"
#include "core/bkMidiCC.h"
#include "core/bkMidiLearn.h"
#include "core/bkSkins.h"
#include "editor/bkMsgBox.h"
#include "platform/os/AsciiText.h"
#include "platform/ui/Screen.h"

TVSTEditorMenu::TVSTEditorMenu(TVSTPluginBase& AVSTPlugin) : TVSTEditorBase(AVSTPlugin) {
  SetName("VSTEditorMenu");
  SetClientWidth(656);
  // Must come before CreateHeading, which hands MainMenu to btnMenu as its drop-down.
  CreateMainMenu();
  CreateHeading();
  panMain->SetBorderColorType(bctDark);
}

// The tick handler captures this and writes to the info panel, so the timer is stopped before the
// form's parts are taken down.
TVSTEditorMenu::~TVSTEditorMenu() { Timer_SysInfo->SetEnabled(false); }

void TVSTEditorMenu::CreateHeading() {
  panHeading = new TbkPanel(this);
  panHeading->SetName("panHeading");
  panHeading->SetParent(this);
  panHeading->SetAlign(alTop);
  panHeading->SetHeight(41);
  panHeading->SetBorderWidth(1);
  panHeading->SetBorderColor(clWhite);
  panHeading->SetBorderColorDark(clBlack);
  panHeading->SetBorderColorLight(clGray);
  panHeading->SetBorderColorType(bctDark);
  panHeading->Font().SetName("Segoe UI");
  panHeading->Font().SetHeight(-12);
  panHeading->Font().SetStyle(fsBold);
  panHeading->OnClick = [this](TObject* Sender) { panHeadingClick(Sender); };
  // The heading lies above the client panel, which aligns to the rest.
  panHeading->SendToBack();

  btnMenu = new TbkMenuButton(this);
  btnMenu->SetName("btnMenu");
  btnMenu->SetParent(panHeading);
  btnMenu->SetBounds(8, 8, 26, 26);
  btnMenu->SetDropDownArrow(false);
  btnMenu->SetDropDownMenu(MainMenu);

  lblName = new TbkStaticText(this);
  lblName->SetName("lblName");
  lblName->SetParent(panHeading);
  lblName->SetBounds(42, 8, 63, 28);
  lblName->Font().SetName("Tahoma");
  lblName->Font().SetHeight(-20);
  lblName->Font().SetStyle(fsBold);
  lblName->SetCaption("NAME");

  btnPresets = new TbkSpeedButton(this);
  btnPresets->SetName("btnPresets");
  btnPresets->SetParent(panHeading);
  btnPresets->SetBounds(184, 8, 247, 25);
  // The same placeholder that UpdatePresetName shows while there is no preset name.
  btnPresets->SetCaption("-");
  btnPresets->Font().SetName("Segoe UI");
  btnPresets->Font().SetHeight(-13);
  btnPresets->Font().SetStyle(fsBold);
  btnPresets->SetDropDownArrow(false);
  btnPresets->OnClick = [this](TObject* Sender) { btnPresetsClick(Sender); };

  panInfo = new TbkPanel(this);
  panInfo->SetName("panInfo");
  panInfo->SetParent(panHeading);
  panInfo->SetBounds(454, 8, 197, 25);
  panInfo->SetBorderWidth(1);
  panInfo->SetBorderColor(clWindowFrame);
  panInfo->SetBorderColorDark(clBlack);
  panInfo->SetBorderColorLight(clWhite);
  panInfo->SetBorderColorType(bctLight);
  panInfo->SetDoubleBuffered(true);
  panInfo->Font().SetName("Segoe UI");
  panInfo->Font().SetHeight(-11);
  panInfo->Font().SetStyle(fsBold);

  Timer_SysInfo = new TTimer(this);
  Timer_SysInfo->SetName("Timer_SysInfo");
  // Stays off until UpdateInfoPanel shows a text that has to end; the interval is how long such a
  // text stands, in milliseconds.
  Timer_SysInfo->SetEnabled(false);
  Timer_SysInfo->SetInterval(2500);
  Timer_SysInfo->SetOnTimer([this](TObject* Sender) { Timer_SysInfoTimer(Sender); });
}

// Adds an entry to Parent, or to the top level of MainMenu when Parent is null. The form owns the
// item either way. A caption of "-" makes a separator line, and Tag carries the value that a
// handler shared by several entries reads back from its Sender.
TMenuItem* TVSTEditorMenu::AddItem(TMenuItem* Parent, const std::string& Name, const std::string& Caption,
                                   TNotifyEvent OnClick, int Tag) {
  auto* item = new TMenuItem(this);
  item->SetName(Name);
  item->SetCaption(Caption);
  item->SetTag(Tag);
  item->OnClick = std::move(OnClick);
  (Parent ? Parent : MainMenu->Items())->Add(item);
  return item;
}

void TVSTEditorMenu::CreateMainMenu() {
  MainMenu = new TbkPopupMenu(this);
  MainMenu->SetName("MainMenu");
  MainMenu->OnPopup = [this](TObject* Sender) { MainMenuPopup(Sender); };

  // Turns a member function into a menu event. The inner lambda copies this and Method, so it
  // outlives the local handler, but it must not be called once the form is gone.
  auto handler = [this](void (TVSTEditorMenu::*Method)(TObject*)) {
    return [this, Method](TObject* Sender) { (this->*Method)(Sender); };
  };
  MainMenu_Init = AddItem(nullptr, "MainMenu_Init", "Init", handler(&TVSTEditorMenu::MainMenu_InitClick));
  AddItem(nullptr, "MainMenu_Sep01", "-");
  MainMenu_LoadPreset =
      AddItem(nullptr, "MainMenu_LoadPreset", "Load Preset", handler(&TVSTEditorMenu::MainMenu_LoadPresetClick));
  MainMenu_SavePreset =
      AddItem(nullptr, "MainMenu_SavePreset", "Save Preset", handler(&TVSTEditorMenu::MainMenu_SavePresetClick));
  AddItem(nullptr, "MainMenu_Sep02", "-");
  MainMenu_CopyPreset =
      AddItem(nullptr, "MainMenu_CopyPreset", "Copy Preset", handler(&TVSTEditorMenu::MainMenu_CopyPresetClick));
  MainMenu_PastePreset =
      AddItem(nullptr, "MainMenu_PastePreset", "Paste Preset", handler(&TVSTEditorMenu::MainMenu_PastePresetClick));
  AddItem(nullptr, "MainMenu_Sep07", "-");
  MainMenu_TeachCC = AddItem(nullptr, "MainMenu_TeachCC", "MIDI CC Teach", handler(&TVSTEditorMenu::MainMenu_TeachCCClick));
  AddItem(nullptr, "MainMenu_Sep03", "-");
  MainMenu_MidiCCLearn =
      AddItem(nullptr, "MainMenu_MidiCCLearn", "MIDI CC Learn", handler(&TVSTEditorMenu::MainMenu_MidiCCLearnClick));
  MainMenu_MidiSetCC =
      AddItem(nullptr, "MainMenu_MidiSetCC", "MIDI Set CC", handler(&TVSTEditorMenu::MainMenu_MidiSetCCClick));
  // Has no click handler: it is the parent of the entries RebuildMidiCCRemove creates at each
  // popup.
  MainMenu_MidiCCRemove = AddItem(nullptr, "MainMenu_MidiCCRemove", "MIDI CC Remove");
  AddItem(nullptr, "MainMenu_Sep04", "-");

  MainMain_LowestOctave = AddItem(nullptr, "MainMain_LowestOctave", "Lowest Octave");
  MainMain_LowestOctave_0 = AddItem(MainMain_LowestOctave, "MainMain_LowestOctave_0", "0",
                                    handler(&TVSTEditorMenu::MainMain_LowestOctave_0Click));
  MainMain_LowestOctave_min1 = AddItem(MainMain_LowestOctave, "MainMain_LowestOctave_min1", "-1",
                                       handler(&TVSTEditorMenu::MainMain_LowestOctave_min1Click));
  MainMain_LowestOctave_min2 = AddItem(MainMain_LowestOctave, "MainMain_LowestOctave_min2", "-2",
                                       handler(&TVSTEditorMenu::MainMain_LowestOctave_min2Click));

  MainMain_Scaling = AddItem(nullptr, "MainMain_Scaling", "Scaling");
  const auto scalingClick = handler(&TVSTEditorMenu::MainMain_Scaling_100Click);
  // The Tag is the pixel density the percentage stands for, with 96 as 100%: 125 gives 120, 150
  // gives 144, 175 gives 168. All five divide exactly, so the popup can find the current entry by
  // comparing Tags for equality.
  for (int percent : {100, 125, 150, 175, 200})
    AddItem(MainMain_Scaling, "MainMain_Scaling_" + std::to_string(percent), std::to_string(percent) + "%", scalingClick,
            percent * 96 / 100);
  AddItem(MainMain_Scaling, "MainMain_Scaling_Sep01", "-");
  // Tag 0 is the module's value for Auto and can't collide with a density.
  AddItem(MainMain_Scaling, "MainMain_Scaling_Auto", "Auto", scalingClick, 0);

  MainMain_Skin = AddItem(nullptr, "MainMain_Skin", "Skin");
  const auto skinClick = handler(&TVSTEditorMenu::MainMain_Skin_VudaroClick);
  // The Tag is the index into Skins, which is also the number the module stores as its skin.
  for (int skin = 0; skin < SkinCount; ++skin)
    AddItem(MainMain_Skin, std::string("MainMain_Skin_") + Skins[skin].ItemName, TVSTPluginBase::SkinCaption(skin),
            skinClick, skin);

  AddItem(nullptr, "MainMenu_Sep05", "-");
  MainMenu_OpenUserGuide = AddItem(nullptr, "MainMenu_OpenUserGuide", "Open User Guide",
                                   handler(&TVSTEditorMenu::MainMenu_OpenUserGuideClick));
  MainMenu_CheckForUpdate = AddItem(nullptr, "MainMenu_CheckForUpdate", "Check for Update",
                                    handler(&TVSTEditorMenu::MainMenu_CheckForUpdateClick));
  MainMenu_MakeADonation = AddItem(nullptr, "MainMenu_MakeADonation", "Make a Donation",
                                   handler(&TVSTEditorMenu::MainMenu_MakeADonationClick));
  AddItem(nullptr, "MainMenu_Sep06", "-");
  MainMenu_About = AddItem(nullptr, "MainMenu_About", "About", handler(&TVSTEditorMenu::MainMenu_AboutClick));
}

// ---- Life cycle ----

void TVSTEditorMenu::FormCreate(TObject* Sender) {
  TVSTEditorBase::FormCreate(Sender);
  lblName->SetCaption(VSTPlugin().ProductName());
  // The name keeps its place and grows to its text, as the static text sizes itself.
  lblName->SetWidth(std::max(lblName->Width(), MeasureTextWidth(lblName->Font(), lblName->Caption()) + 2));
}

void TVSTEditorMenu::FormShow(TObject* Sender) {
  TVSTEditorBase::FormShow(Sender);
  // The two line up at any scale.
  panInfo->SetBounds(panInfo->Left(), btnPresets->Top(), panInfo->Width(), btnPresets->Height());
  // Fits the name to the width the button has now, so it belongs after the base class's FormShow.
  UpdatePresetName();
  UpdateInfoPanel("", iptStandard);
}

TPoint TVSTEditorMenu::GetPresetsFormSize() {
  // The margin is 16 pixels at 96 PPI and grows with the window: at 144 PPI it is 24, so a client
  // width of 984 gives 960. The result holds the width in X and the height in Y.
  const int margin = MulDiv(16, PixelsPerInch(), 96);
  return Point(ClientWidth() - margin, ClientHeight() - margin);
}

// ---- Heading bar ----

void TVSTEditorMenu::UpdatePresetName() {
  const std::string name = VSTPlugin().CurrentPresetName();
  if (name.empty()) {
    btnPresets->SetCaption("-");
    return;
  }
  std::string caption = name;
  // Shortening starts from the full name at every call, so a wider button gets its characters
  // back. One character is dropped at a time, counted by CharCount rather than in bytes, until the
  // text fits; the test for empty ends the loop when not even one fits. The module's name is left
  // alone.
  const int room = btnPresets->ClientWidth() - 8;
  while (!caption.empty() && MeasureTextWidth(btnPresets->Font(), caption) > room)
    caption = LeftChars(caption, CharCount(caption) - 1);
  btnPresets->SetCaption(caption);
}

void TVSTEditorMenu::panHeadingClick(TObject*) {
  // A click on the bare heading takes the focus for the mouse wheel and ends a running MIDI learn.
  MouseWheelFocus();
  MidiLearnCancel();
}

// ---- Info panel ----

void TVSTEditorMenu::ShowParameterValue(const std::string& ParameterName) {
  // Sent as standard text, so a value never overwrites a standing prompt.
  UpdateInfoPanel(VSTPlugin().GetParameterDisplayValue(ParameterName, pdtInfoPanel), iptStandard);
}

void TVSTEditorMenu::UpdateInfoPanel(const std::string& Text, TInfoPanelType InfoPanelType) {
  // Any running countdown is dropped first, and each case below decides whether a new one starts.
  Timer_SysInfo->SetEnabled(false);
  switch (InfoPanelType) {
    case iptSystem:
      panInfo->SetCaption(Text);
      // A prompt gets no countdown and stands until something replaces or clears it. An empty text
      // lowers the flag, so parameter values can be shown again.
      Timer_SysInfo->SetTag(Text.empty() ? 0 : 1);
      break;
    case iptSystemShort:
      panInfo->SetCaption(Text);
      // Flagged like a prompt, but with the timer running, so it goes by itself after 2500 ms.
      Timer_SysInfo->SetTag(1);
      Timer_SysInfo->SetEnabled(true);
      break;
    case iptStandard:
      // A prompt or a system message stands: the value text only pushes its end ahead.
      if (SystemTextShown()) {
        // This also starts a countdown for a prompt that had none: it then goes 2500 ms after the
        // last standard update.
        Timer_SysInfo->SetEnabled(true);
        break;
      }
      panInfo->SetCaption(Text);
      // An empty text leaves nothing to clear, so the timer stays off.
      Timer_SysInfo->SetEnabled(!Text.empty());
      break;
  }
}

void TVSTEditorMenu::Timer_SysInfoTimer(TObject*) {
  // The flag has to drop before the call: with it still set, the standard case would keep the old
  // text and start the timer again, and the panel would never clear.
  Timer_SysInfo->SetTag(0);
  UpdateInfoPanel("", iptStandard);
}

// ---- Main menu ----

void TVSTEditorMenu::MainMenuPopup(TObject*) {
  // A product that names no clipboard format gets neither Copy nor Paste. With one, Paste is
  // enabled only while the clipboard holds that format, asked anew at each popup.
  const bool clipboard = !BinClipboardPreset.FormatName().empty();
  MainMenu_CopyPreset->SetVisible(clipboard);
  MainMenu_PastePreset->SetVisible(clipboard);
  MainMenu_PastePreset->SetEnabled(clipboard && BinClipboardPreset.HasFormat());

  MainMenu_TeachCC->SetVisible(false);
  // Read once, so that at most one of the three modes is marked even if the status changes
  // meanwhile; when learn is idle none is.
  const TMidiLearnStatus status = VSTPlugin().MidiLearn()->Status();
  const std::pair<TMenuItem*, TMidiLearnStatus> modes[] = {
      {MainMenu_TeachCC, mlsTeachCC}, {MainMenu_MidiCCLearn, mlsLearnCC}, {MainMenu_MidiSetCC, mlsSetCC}};
  for (const auto& [item, mode] : modes) {
    item->SetChecked(status == mode);
    item->SetDefault(status == mode);
  }

  // Rebuilt at every popup, since assignments can change between two openings.
  RebuildMidiCCRemove();

  const int octave = LowestOctaveOffset.load();
  MainMain_LowestOctave_0->SetChecked(octave == 0);
  MainMain_LowestOctave_min1->SetChecked(octave == -1);
  MainMain_LowestOctave_min2->SetChecked(octave == -2);

  // Compares the module's value with the Tags given in CreateMainMenu: a Scaling of 144 marks the
  // 150% entry.
  MainMenu->CheckByTag(VSTPlugin().Scaling(), MainMain_Scaling, false);
  MainMenu->CheckByTag(VSTPlugin().Skin(), MainMain_Skin, false);

  MainMenu_OpenUserGuide->SetVisible(IsExistingFile(VSTPlugin().UserGuideFilePath()));
  MainMenu_CheckForUpdate->SetVisible(!VSTPlugin().UrlCheckVersion().empty());
  // Has to come last, as it goes by the visibility the entries were given above.
  ShowSeparatorsBetweenEntries(*MainMenu->Items());
}

// Shows one separator between two groups of visible entries and hides the rest. A line is held
// back until a visible entry follows, so leading and trailing lines stay hidden. Only direct
// children are looked at; submenus keep their lines.
void TVSTEditorMenu::ShowSeparatorsBetweenEntries(TMenuItem& Parent) {
  TMenuItem* pending = nullptr;  // the first line after the last visible entry
  bool entryBefore = false;
  for (int i = 0; i < Parent.Count(); ++i) {
    TMenuItem* item = Parent.Items(i);
    if (item->IsLine()) {
      item->SetVisible(false);
      // Only the first line of a run is kept. With Copy, Paste and Teach all hidden, Sep02, Sep07
      // and Sep03 follow each other and just Sep02 appears.
      if (entryBefore && !pending) pending = item;
    } else if (item->Visible()) {
      if (pending) pending->SetVisible(true);
      pending = nullptr;
      entryBefore = true;
    }
  }
}

void TVSTEditorMenu::RebuildMidiCCRemove() {
  MainMenu_MidiCCRemove->Clear();
  struct TEntry {
    std::string SortText;
    int Index;
    int CC;
    std::string ParameterName;
  };
  std::vector<TEntry> entries;
  {
    // The list is locked only while its entries are copied; sorting and building the menu work on
    // the copies.
    TMidiCCList& list = *VSTPlugin().MidiCCList();
    TMidiCCList::TGuard guard = list.Lock();
    for (int i = 0; i < list.Count(); ++i) {
      const TMidiCCItem& item = *list.Items(i);
      char number[16];
      // Zero padding makes the text order follow the numbers: 7 becomes "007" and sorts before
      // "010", while a plain "7" would come after "10". Entries with the same CC then sort by
      // parameter name.
      std::snprintf(number, sizeof number, "%03d", item.CC());
      entries.push_back({number + item.ParameterName(), i, item.CC(), item.ParameterName()});
    }
  }
  // The string list's order: letter case ignored, then as written.
  std::stable_sort(entries.begin(), entries.end(), [](const TEntry& A, const TEntry& B) {
    const std::string a = LowerCaseAscii(A.SortText), b = LowerCaseAscii(B.SortText);
    return a != b ? a < b : A.SortText < B.SortText;
  });
  // Each click handler takes its own copy of the CC and the name, because entries is gone when
  // this method returns.
  for (const TEntry& e : entries) {
    auto* item = new TMenuItem(MainMenu_MidiCCRemove);
    item->SetCaption("CC# " + IntToStrSigned(e.CC, false) + " - " + e.ParameterName);
    item->SetTag(e.Index);
    // The entry names its assignment by CC and parameter: a set-chunk or a CC learnt while the menu
    // is open may have moved it in the list.
    item->OnClick = [this, cc = e.CC, name = e.ParameterName](TObject*) { RemoveMidiCC(cc, name); };
    MainMenu_MidiCCRemove->Add(item);
  }
  // Greyed out when there are no assignments, rather than opening an empty submenu.
  MainMenu_MidiCCRemove->SetEnabled(MainMenu_MidiCCRemove->Count() > 0);
}

void TVSTEditorMenu::RemoveMidiCC(int CC, const std::string& ParameterName) {
  {
    TMidiCCList& list = *VSTPlugin().MidiCCList();
    // Held from the search through the deletion, so the index found still points at the same
    // assignment when it is deleted.
    TMidiCCList::TGuard guard = list.Lock();
    int found = -1;
    for (int i = 0; i < list.Count() && found < 0; ++i)
      if (list.Items(i)->CC() == CC && list.Items(i)->ParameterName() == ParameterName) found = i;
    // The assignment went away while the menu was open: there is nothing to report, and the
    // project is not marked as changed.
    if (found < 0) return;
    list.Delete(found);
  }
  // Runs after the block above has released the list's lock.
  UpdateInfoPanel("Removed: CC# " + IntToStrSigned(CC, false) + " - " + ParameterName, iptSystemShort);
  VSTPlugin().UpdateModified();
}

// Choosing the mode that is already running switches it off; choosing another replaces the running
// one directly. TeachCC is the controller to send, or -1 for the modes that send none.
void TVSTEditorMenu::ToggleLearnMode(TMidiLearnStatus Status, int TeachCC, const std::string& Prompt) {
  TMidiLearn& learn = *VSTPlugin().MidiLearn();
  if (learn.Status() == Status) {
    MidiLearnCancel();
    return;
  }
  // Comes first, so that the status and controller set next are not reset again.
  learn.Init();
  learn.SetStatus(Status);
  learn.SetTeachCC(TeachCC);
  // Shown as a prompt, without a countdown of its own.
  UpdateInfoPanel(Prompt, iptSystem);
}

void TVSTEditorMenu::MainMenu_TeachCCClick(TObject*) {
  // Asked once, so the number in the prompt is the one that is sent. A product changes it by
  // overriding GetTeachCC.
  const int cc = GetTeachCC();
  ToggleLearnMode(mlsTeachCC, cc, "MIDI Teach CC: Sending CC#" + std::to_string(cc));
}

void TVSTEditorMenu::MainMenu_MidiCCLearnClick(TObject*) { ToggleLearnMode(mlsLearnCC, -1, "MIDI Learn: Click control"); }

void TVSTEditorMenu::MainMenu_MidiSetCCClick(TObject*) { ToggleLearnMode(mlsSetCC, -1, "MIDI Set CC: Click control"); }

void TVSTEditorMenu::SetLowestOctave(int Value) {
  // The module takes the new value first, so LowestOctaveChanged already finds it there.
  VSTPlugin().SetLowestOctave(Value);
  LowestOctaveChanged();
}

void TVSTEditorMenu::MainMain_LowestOctave_0Click(TObject*) { SetLowestOctave(0); }
void TVSTEditorMenu::MainMain_LowestOctave_min1Click(TObject*) { SetLowestOctave(-1); }
void TVSTEditorMenu::MainMain_LowestOctave_min2Click(TObject*) { SetLowestOctave(-2); }

void TVSTEditorMenu::MainMain_Scaling_100Click(TObject* Sender) {
  // Shared by all Scaling entries: the Tag is the chosen density, or 0 for Auto. The reference
  // cast throws if Sender is not a component.
  const int scaling = static_cast<int>(dynamic_cast<TComponent&>(*Sender).Tag());
  if (VSTPlugin().Scaling() == scaling) return;
  Screen().SetCursor(crHourGlass);
  // Puts the cursor back on every way out of the method, an exception included.
  struct TCursorBack {
    ~TCursorBack() { Screen().SetCursor(crDefault); }
  } cursorBack;
  // Must precede ScaleToPPI, which ignores its arguments and reads the scaling from the module;
  // that is also why passing 0 for Auto works. In the host tested for below, the value is only
  // stored, and the user is asked to re-open the window.
  VSTPlugin().SetScaling(scaling);
  if (VSTPlugin().IsHostCubase())
    ShowMsgBox(this, "Please close and re-open the plugin window for scaling changes to take effect.", "Change Scale",
               MB_ICONINFORMATION);
  else
    ScaleToPPI(scaling, PixelsPerInch());
}

void TVSTEditorMenu::MainMain_Skin_VudaroClick(TObject* Sender) {
  const int skin = static_cast<int>(dynamic_cast<TComponent&>(*Sender).Tag());
  // Choosing the current skin again does nothing, so no needless message appears.
  if (VSTPlugin().Skin() == skin) return;
  // Only stored here: the open window keeps its look, as the message tells the user.
  VSTPlugin().SetSkin(skin);
  ShowMsgBox(this, "Please close and re-open the plugin window for skin changes to take effect.", "Change Skin",
             MB_ICONINFORMATION);
}

void TVSTEditorMenu::MainMenu_OpenUserGuideClick(TObject*) { VSTPlugin().OpenUserGuide(); }

void TVSTEditorMenu::MainMenu_CheckForUpdateClick(TObject*) { VSTPlugin().CheckForUpdate(); }

void TVSTEditorMenu::MainMenu_MakeADonationClick(TObject*) {
  // Only a failed start is reported; when the browser opens, nothing is shown.
  if (!ShellOpenStarted(ShellOpen(DonationPageAddress, "", "", SW_SHOWNORMAL)))
    ShowMsgBox(Screen().ActiveForm(), "Error opening web browser.", "Make a Donation", MB_ICONINFORMATION);
}

void TVSTEditorMenu::MainMenu_AboutClick(TObject*) { About(); }
