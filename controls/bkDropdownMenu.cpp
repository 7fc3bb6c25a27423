/*
 * Keeps an integer ID as its state and derives the caption, the ticked menu item and the exchanged
 * float from it. The choices come from SetChoices or from the bound parameter and become menu
 * items tagged with their IDs. A pick in the menu stores the ID and raises the change, while a
 * value set from outside updates only the caption.
 */
#include "controls/bkDropdownMenu.h"

#include "controls/bkCommonDraw.h"
#include "controls/bkSkinColors.h"
#include "core/bkCommon.h"
#include "core/bkVSTParameterData.h"
#include "platform/ui/Styles.h"

namespace {

// The arrow's strip at the right of the face, at 96 pixels per inch.
constexpr int kArrowZoneWidth = 12;

}  // namespace

TbkDropdownMenu::TbkDropdownMenu(TComponent* AOwner)
    : TbkBoundControl<TSpeedButton>(AOwner), FMenu(new TbkPopupMenu(this)) {
  SetBounds(Left(), Top(), 120, 25);
  Font().SetSize(9);
  Font().SetStyle(fsBold);
  Font().SetName("Segoe UI");
  FMenu->OnPopup = [this](TObject*) { MenuOpen(); };
  FMenu->OnClosePopup = [this](TObject*) {
    if (OnCloseMenu) OnCloseMenu(this, FParameterName, FMenu);
  };
  SetDropDownMenu(FMenu);
}

// Defined here because the header only forward-declares TVSTParameterDataChoices, and unique_ptr
// needs the complete type to delete it.
TbkDropdownMenu::~TbkDropdownMenu() = default;

void TbkDropdownMenu::SetChoices(std::unique_ptr<TVSTParameterDataChoices> Value) {
  FOwnedChoices = std::move(Value);
  FChoices = FOwnedChoices.get();
  AddChoiceItems();
}

void TbkDropdownMenu::Interface_InitControl(const TParameterDescription& Parameter) {
  if (FChoices || !Parameter.Choices) return;
  FChoices = Parameter.Choices;
  AddChoiceItems();
}

// Appends without clearing, so a second run would list the choices twice. A choice marked
// MenuSeparator gets a line above it and still its own item.
void TbkDropdownMenu::AddChoiceItems() {
  if (!FChoices) return;
  for (int i = 0; i < FChoices->Count(); ++i) {
    const TVSTParameterDataChoice& choice = FChoices->Items(i);
    if (choice.MenuSeparator()) {
      auto* line = new TMenuItem(FMenu);
      line->SetCaption("-");
      FMenu->Items()->Add(line);
    }
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(choice.Text());
    item->SetTag(choice.ID());
    // The choice is looked up by its tag at click time. Caption and FValue are set before the
    // change is raised, so a listener that reads the value gets the new one.
    item->OnClick = [this](TObject* Sender) {
      const TVSTParameterDataChoice& chosen =
          FChoices->Items(FChoices->FindByID(static_cast<int>(static_cast<TMenuItem*>(Sender)->Tag())));
      SetCaption(chosen.Text());
      FValue = chosen.ID();
      RaiseChange(FParameterName);
    };
    FMenu->Items()->Add(item);
  }
}

void TbkDropdownMenu::ShowChoice() {
  if (FChoices)
    for (int i = 0; i < FChoices->Count(); ++i)
      if (FChoices->Items(i).ID() == FValue) {
        SetCaption(FChoices->Items(i).Text());
        return;
      }
  SetCaption("-");
}

// Without choices the caption stays as it is, whereas Interface_SetValue then shows "-".
void TbkDropdownMenu::SetValue(int Value) {
  FValue = Value;
  if (FChoices) ShowChoice();
}

void TbkDropdownMenu::Interface_SetValue(float aValue) {
  FValue = RoundToInt(aValue);
  ShowChoice();
}

// The populate handler runs once, ahead of the first ticking, so items it adds can be ticked too.
// OnPopupMenu runs at each opening and comes last, after the ticks are set.
void TbkDropdownMenu::MenuOpen() {
  if (!MenuPopulated) {
    MenuPopulated = true;
    if (OnPopulateMenu) OnPopulateMenu(this, FParameterName, FMenu);
  }
  if (FAutoCheckPopupByTag) FMenu->CheckByTag(FValue);
  if (OnPopupMenu) OnPopupMenu(this, FParameterName, FMenu);
}

void TbkDropdownMenu::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Each press sets the flag anew, so a refused press that never led to a click can't swallow the
  // click of a later one.
  ClickInherited = AskBeforeMouseDown(Button, Shift, X, Y);
  if (!ClickInherited) return;
  if (RaiseDefaultValue(OnDefaultValue, this, Shift, FParameterName)) {
    ClickInherited = false;
    return;
  }
  TbkBoundControl<TSpeedButton>::MouseDown(Button, Shift, X, Y);
}

void TbkDropdownMenu::Click() {
  if (ClickInherited) TbkBoundControl<TSpeedButton>::Click();
  else ClickInherited = true;
}

void TbkDropdownMenu::Loaded() {
  TbkBoundControl<TSpeedButton>::Loaded();
  SetFlat(true);
  if (TStyleManager::IsCustomStyleActive()) {
    FColorText = StyleServices().GetStyleFontColor(sfButtonTextNormal);
    FColorTextDisabled = StyleServices().GetStyleFontColor(sfEditBoxTextDisabled);
    if (const TSkinColors* skin = ActiveSkinColors()) {
      FColor = skin->Face;
      FColorBorder = skin->DropdownFrame;
    }
  }
}

void TbkDropdownMenu::PaintButton(TCanvas& Canvas, const TRect& R) {
  DrawRoundedBackground(Canvas, R.Width(), R.Height(), FColor, 1, FColorBorder, 0);
  const TColor text = EnabledInChain() ? FColorText : FColorTextDisabled;
  TRect caption = R;
  if (DropDownArrow() && DropDownMenu()) {
    // At 144 pixels per inch the strip is 12 * 144 / 96 = 18 pixels wide and s is 3; the caption
    // is centred in what is left of the face.
    const TRect zone = Rect(R.Right - MulDiv(kArrowZoneWidth, PixelsPerInch(), 96), R.Top, R.Right, R.Bottom);
    caption.Right = zone.Left;
    const int x = (zone.Left + zone.Right) / 2 - 1, y = (zone.Top + zone.Bottom) / 2 - 1;
    const int s = MulDiv(2, PixelsPerInch(), 96);
    Canvas.Brush() = TBrush{text, bsSolid};
    Canvas.Pen() = TPen{text, 1};
    Canvas.Polygon({Point(x - s, y), Point(x + s, y), Point(x, y + s)});
  }
  Canvas.Font() = Font();
  Canvas.Font().SetColor(text);
  Canvas.Brush().Style = bsClear;
  DrawTextCentered(Canvas, Caption(), caption);
}
