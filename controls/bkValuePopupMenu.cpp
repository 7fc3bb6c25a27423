/*
 * Builds the context menu of a bound control and routes its events back to that control. A refill
 * needs Clear first, then AddCommand and AddValueItems; Opened ticks the current value. Items are
 * found by their tags, and the lists of commands and groups let CheckValue correct ticks on items
 * that are no values. The menu's handlers hold this object and the control's close event by
 * reference, so both must stay in place while the menu can open or close.
 */
#include "controls/bkValuePopupMenu.h"

#include "platform/os/Utf8.h"
#include "platform/ui/Controls.h"

namespace {

constexpr int kCommandTag = -1;
constexpr int kGroupTag = -999;
constexpr const char* kFigureSpace = "\xE2\x80\x87";

// Works from the last item back and relies on a deleted item leaving its parent, which makes Count
// fall and the loop end.
void FreeItems(TMenuItem* Parent) {
  while (Parent->Count() > 0) {
    TMenuItem* last = Parent->Items(Parent->Count() - 1);
    FreeItems(last);
    delete last;
  }
}

}  // namespace

int CharacterCount(const std::string& Text) { return Utf8Length(Text); }

// With Width 3, "7" gets two figure spaces in front and "1000" stays as it is.
std::string PadWithFigureSpaces(const std::string& Text, int Width) {
  std::string padded;
  for (int n = CharacterCount(Text); n < Width; ++n) padded += kFigureSpace;
  return padded + Text;
}

TbkValuePopupMenu::TbkValuePopupMenu(TControl* Control, const std::string& ParameterName, std::function<void()> OnOpen,
                                     const TbkPopupPopupMenuEvent& OnClose)
    : FControl(Control), FParameterName(ParameterName), FMenu(new TbkPopupMenu(Control)) {
  FMenu->OnPopup = [OnOpen = std::move(OnOpen)](TObject*) { OnOpen(); };
  FMenu->OnClosePopup = [this, &OnClose](TObject*) { Raise(OnClose); };
  Control->SetPopupMenu(FMenu);
}

void TbkValuePopupMenu::Raise(const TbkPopupPopupMenuEvent& Event) const {
  if (Event) Event(FControl, FParameterName, FMenu);
}

std::function<std::string(int)> TbkValuePopupMenu::ItemTexts(std::function<std::string(int)> Text,
                                                             const TbkGetTextMenuEvent& OnGetTextMenu) const {
  // The event is tested at each call, so a handler assigned after this function was made still
  // takes part.
  return [this, Text = std::move(Text), &OnGetTextMenu](int I) {
    std::string text = Text(I);
    if (OnGetTextMenu) OnGetTextMenu(FControl, FParameterName, static_cast<float>(I), text);
    return text;
  };
}

std::function<std::string(int)> TbkValuePopupMenu::GroupCaptions(const TbkGetPopupGroupEvent& Event) const {
  if (!Event) return nullptr;
  return [this, &Event](int I) {
    std::string caption;
    Event(FControl, FParameterName, I, caption);
    return caption;
  };
}

void TbkValuePopupMenu::Opened(bool AutoCheck, int Value, const TbkPopupPopupMenuEvent& OnPopupPopupMenu) {
  if (AutoCheck) CheckValue(Value);
  Raise(OnPopupPopupMenu);
}

void TbkValuePopupMenu::Clear() {
  FreeItems(FMenu->Items());
  // Both lists point to items just freed; CheckValue would follow those pointers if they stayed.
  FCommands.clear();
  FGroups.clear();
}

void TbkValuePopupMenu::AddCommand(const std::string& Caption, std::function<void()> Action) {
  auto* item = new TMenuItem(FMenu);
  item->SetCaption(Caption);
  item->SetTag(kCommandTag);
  item->OnClick = [Action = std::move(Action)](TObject*) { Action(); };
  FMenu->Items()->Add(item);
  FCommands.push_back(item);
}

void TbkValuePopupMenu::InsertSeparator(int Index) {
  auto* item = new TMenuItem(FMenu);
  item->SetCaption("-");
  FMenu->Items()->Insert(Index < 0 ? FMenu->Items()->Count() : Index, item);
}

void TbkValuePopupMenu::AddValueItems(const TValueItems& Items) {
  TMenuItem* group = nullptr;
  std::string groupCaption;
  // For 3 down to 0 with captions A, A, empty, A: 3 and 2 share a submenu, 1 goes to the top
  // level, and 0 starts a second submenu A.
  for (int i = Items.Max; i >= Items.Min; --i) {
    const std::string caption = Items.GroupCaption ? Items.GroupCaption(i) : std::string();
    if (caption.empty()) {
      group = nullptr;
    } else if (!group || caption != groupCaption) {
      group = new TMenuItem(FMenu);
      group->SetCaption(caption);
      group->SetTag(kGroupTag);
      FMenu->Items()->Add(group);
      FGroups.push_back(group);
    }
    groupCaption = caption;
    auto* item = new TMenuItem(FMenu);
    item->SetCaption(PadWithFigureSpaces(Items.Text(i), Items.Width));
    item->SetTag(i);
    item->OnClick = [Choose = Items.Choose, i](TObject*) { Choose(i); };
    (group ? group : FMenu->Items())->Add(item);
  }
}

void TbkValuePopupMenu::CheckValue(int Value) {
  // Value -1 is also the commands' tag, so their ticks are cleared afterwards. A group's tick
  // comes from its items, which must be settled first.
  FMenu->CheckByTag(Value, nullptr, true);
  for (TMenuItem* command : FCommands) command->SetChecked(false);
  for (TMenuItem* group : FGroups) {
    bool holds = false;
    for (int i = 0; i < group->Count(); ++i) holds = holds || group->Items(i)->Checked();
    group->SetChecked(holds);
  }
}
