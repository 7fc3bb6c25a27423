/*
 * Builds shortcut values and their text, keeps trees of menu items, and shows a tree as a chain of
 * modal windows, one for each open level. Popup creates the first window and returns at once; the
 * rest happens in callbacks. A level ends through Finish, which stores the reason and sets the
 * modal result, and its callback then tells the parent level or, at the first level, fires the
 * close event and clicks the item kept in FChosen. Layout has to run before painting or hit
 * testing, since both read the viewers it fills.
 */
#include "platform/ui/Menus.h"

#include <algorithm>

#include "platform/ui/Screen.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/Styles.h"

// ---------------------------------------------------------------------------------------------
// Shortcuts

TShortCut ShortCut(int Key, TShiftState Shift) {
  // Only the low byte is kept, so a key code cannot run into the modifier bits, which start at
  // 0x2000. 'S' (0x53) with Ctrl gives 0x4053.
  TShortCut s = Key & 0xFF;
  if (Shift.Has(ssShift)) s |= scShift;
  if (Shift.Has(ssCtrl)) s |= scCtrl;
  if (Shift.Has(ssAlt)) s |= scAlt;
  return s;
}

// Splits the value back into key and modifiers: 0x4053 gives "Ctrl+S". A value with modifiers but
// no key gives an empty text, and several modifiers appear in the order Shift, Ctrl, Alt.
std::string ShortCutToText(TShortCut Value) {
  const int key = Value & 0xFF;
  if (key == 0) return "";
  std::string name;
  // Virtual key codes of letters and digits equal their ASCII codes, so the code itself can serve
  // as the character.
  if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9')) name = std::string(1, static_cast<char>(key));
  else if (key >= VK_F1 && key < VK_F1 + 12) name = "F" + std::to_string(key - VK_F1 + 1);
  else {
    switch (key) {
      case VK_BACK: name = "BkSp"; break;
      case VK_TAB: name = "Tab"; break;
      case VK_RETURN: name = "Enter"; break;
      case VK_ESCAPE: name = "Esc"; break;
      case VK_SPACE: name = "Space"; break;
      case VK_PRIOR: name = "PgUp"; break;
      case VK_NEXT: name = "PgDn"; break;
      case VK_END: name = "End"; break;
      case VK_HOME: name = "Home"; break;
      case VK_LEFT: name = "Left"; break;
      case VK_UP: name = "Up"; break;
      case VK_RIGHT: name = "Right"; break;
      case VK_DOWN: name = "Down"; break;
      case VK_INSERT: name = "Ins"; break;
      case VK_DELETE: name = "Del"; break;
      // A key without a name here still gets a visible text, its decimal code: 186 shows as
      // "#186".
      default: name = "#" + std::to_string(key); break;
    }
  }
  std::string prefix;
  if (Value & scShift) prefix += "Shift+";
  if (Value & scCtrl) prefix += "Ctrl+";
  if (Value & scAlt) prefix += "Alt+";
  return prefix + name;
}

// ---------------------------------------------------------------------------------------------
// TMenuItem

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  // Remove takes this item out of the parent's list, so the parent keeps no pointer to a freed
  // child.
  if (FParent) FParent->Remove(this);
  // The children live on without a parent. Were FParent left set, their own destructors would call
  // Remove on this freed item.
  for (TMenuItem* c : FItems) c->FParent = nullptr;
}

void TMenuItem::Add(TMenuItem* Item) { Insert(Count(), Item); }

// Moves the item here from any earlier parent, so an item is in one list at most. Null and the
// item itself are ignored.
void TMenuItem::Insert(int Index, TMenuItem* Item) {
  if (!Item || Item == this) return;
  if (Item->FParent) Item->FParent->Remove(Item);
  // Clamped after the removal above, which may have shortened this same list. With three items,
  // adding the first one again asks for index 3, but only two remain, so it goes in at 2.
  Index = std::clamp(Index, 0, Count());
  FItems.insert(FItems.begin() + Index, Item);
  Item->FParent = this;
}

// An item that is not a child here is left alone, with its FParent untouched.
void TMenuItem::Remove(TMenuItem* Item) {
  const auto it = std::find(FItems.begin(), FItems.end(), Item);
  if (it == FItems.end()) return;
  FItems.erase(it);
  Item->FParent = nullptr;
}

int TMenuItem::IndexOf(const TMenuItem* Item) const {
  const auto it = std::find(FItems.begin(), FItems.end(), Item);
  return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

// Each delete runs the child's destructor, which removes the child from FItems; that is what makes
// the loop end.
void TMenuItem::Clear() {
  while (!FItems.empty()) delete FItems.back();
}

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

// ---------------------------------------------------------------------------------------------
// Shared state

namespace {
// A static inside a function is built at its first use, so a hook can be set even while other
// files' globals are still being initialised.
TMenuDrawItemHook& DrawItemHook() {
  static TMenuDrawItemHook hook;
  return hook;
}

// The common test for highlighting, accelerators and activation. An item that opens a submenu
// passes it too, so callers check IsSubmenu themselves.
bool Selectable(const TMenuItem* Item) { return Item->Visible() && Item->Enabled() && !Item->IsLine(); }
}  // namespace

void SetMenuDrawItemHook(TMenuDrawItemHook Hook) { DrawItemHook() = std::move(Hook); }

TFont& PopupMenuFont() {
  static TFont font;
  return font;
}

// ---------------------------------------------------------------------------------------------
// TPopupMenu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner), FItems(std::make_unique<TMenuItem>(nullptr)) {}

TPopupMenu::~TPopupMenu() {
  // The open levels close without reporting to a menu that is going.
  for (TPopupMenuWindow* w = FWindow; w; w = w->Submenu()) w->FMenu = nullptr;
  // With FMenu null in each level, the end callback from Popup returns at once, so neither
  // OnClosePopup nor a click runs during destruction.
  CloseMenu();
}

void TPopupMenu::SetPopupComponent(TComponent* Value) { FPopupComponent = Value; }

void TPopupMenu::DoPopup(TObject*) {
  if (OnPopup) OnPopup(this);
}

void TPopupMenu::DoClosePopup() {
  if (OnClosePopup) OnClosePopup(this);
}

// A call while the menu is open does nothing. OnPopup runs before the items are counted, so its
// handler can still add, hide or show them and can read PopupPoint.
void TPopupMenu::Popup(int X, int Y) {
  if (FWindow) return;
  FPopupPoint = Point(X, Y);
  DoPopup(this);
  bool any = false;
  // Only the first level counts, and a visible separator is enough to show the menu.
  for (int i = 0; i < FItems->Count(); ++i) any = any || FItems->Items(i)->Visible();
  if (!any) return;
  FChosen = nullptr;
  auto* window = new TPopupMenuWindow(*this, *FItems, nullptr);
  FWindow = window;
  // The window reads null for a menu freed while it was open.
  window->Run(Point(X, Y), X, [window](TPopupMenuWindow::TEnd) {
    TPopupMenu* menu = window->FMenu;
    if (!menu) return;
    // Watches the menu across DoClosePopup, whose handler may free it.
    const TComponentRef<TPopupMenu> alive(menu);
    // The open state is cleared and the choice moved to a local before the handler runs, so
    // Showing is already false there and the handler can call Popup again.
    menu->FWindow = nullptr;
    TMenuItem* chosen = menu->FChosen;
    menu->FChosen = nullptr;
    menu->DoClosePopup();
    // The close handler may have rebuilt the items: only an item still in the menu is clicked.
    if (alive && chosen && Contains(menu->FItems.get(), chosen)) chosen->Click();
  });
}

// Compares pointers and never reads through Item, so it can be asked about an item that has been
// freed meanwhile. Parent itself does not count as contained.
bool TPopupMenu::Contains(const TMenuItem* Parent, const TMenuItem* Item) {
  for (int i = 0; i < Parent->Count(); ++i)
    if (Parent->Items(i) == Item || Contains(Parent->Items(i), Item)) return true;
  return false;
}

// Ends the levels from the deepest outwards. They are gathered as references first because ending
// one level can end or free others, which breaks the Submenu chain; a freed level then reads as
// null and is skipped.
void TPopupMenu::CloseMenu() {
  if (!FWindow) return;
  std::vector<TComponentRef<TPopupMenuWindow>> levels;
  for (TPopupMenuWindow* w = FWindow; w; w = w->Submenu()) levels.emplace_back(w);
  for (auto it = levels.rbegin(); it != levels.rend(); ++it)
    if (*it) (*it)->Finish(TPopupMenuWindow::peCancelAll);
}

// Searches depth first and clicks the first match in item order. A hidden or disabled item hides
// its whole subtree from the search, and an item with children is only searched through, its own
// shortcut being ignored.
bool TPopupMenu::IsShortCut(int Key, TShiftState Shift) {
  const TShortCut wanted = ShortCut(Key, Shift);
  // Held in a std::function so that the lambda can call itself by name.
  std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* Parent) -> TMenuItem* {
    for (int i = 0; i < Parent->Count(); ++i) {
      TMenuItem* c = Parent->Items(i);
      if (!c->Visible() || !c->Enabled()) continue;
      if (c->Count() > 0) {
        if (TMenuItem* found = find(c)) return found;
      } else if (c->ShortCut() == wanted) {
        return c;
      }
    }
    return nullptr;
  };
  TMenuItem* item = find(FItems.get());
  if (!item) return false;
  item->Click();
  return true;
}

bool PopupContextMenu(TControl* Control, TPopupMenu* Menu, TPoint MousePos) {
  if (!Menu) return false;
  // Set before Popup, so an OnPopup handler can already see which control the menu opens for.
  Menu->SetPopupComponent(Control);
  Menu->Popup(MousePos.X, MousePos.Y);
  return true;
}

// ---------------------------------------------------------------------------------------------
// TPopupMenuWindow

TPopupMenuWindow::TPopupMenuWindow(TPopupMenu& Menu, TMenuItem& ParentItem, TPopupMenuWindow* ParentLevel)
    : TForm(nullptr), FMenu(&Menu), FParentItem(ParentItem), FParentLevel(ParentLevel) {
  SetBorderStyle(bsNone);
  SetName("PopupMenuWindow");
  // The font is copied when the level is created; a later change to PopupMenuFont reaches only
  // levels opened after it.
  FMenuFont = PopupMenuFont();
  FinishLoading();
}

// Builds one viewer for each visible item, measuring as it goes, then stacks the rows and sizes
// the window. DrawItem derives its columns from the row height in the same way, so the spacing in
// both must change together.
void TPopupMenuWindow::Layout() {
  TCanvas measure;
  measure.Font() = FMenuFont;
  const int textHeight = measure.TextHeight("Wj");
  // With a text height of 13 a row is 13 + 6 = 19 high, a separator 6, and the gutter for the tick
  // 23 wide.
  const int rowHeight = textHeight + std::max(6, textHeight / 2);
  const int lineHeight = std::max(5, rowHeight / 3);
  const int gutter = rowHeight + 4;
  int captionWidth = 0, shortcutWidth = 0;
  FViewers.clear();
  for (int i = 0; i < FParentItem.Count(); ++i) {
    TMenuItem* item = FParentItem.Items(i);
    // Hidden items get no viewer, so an index into FViewers can differ from the item's index in
    // its parent.
    if (!item->Visible()) continue;
    FViewers.push_back(TMenuItemViewer{item, TRect{}, false});
    if (item->IsLine()) continue;
    // A default item is drawn in bold, so it is measured in bold; otherwise its caption could be
    // wider than its column.
    measure.Font().SetStyle(item->Default() ? TFontStyles{fsBold} : TFontStyles{0});
    TRect r;
    measure.DrawText(item->Caption(), r, DT_CALCRECT | DT_SINGLELINE);
    captionWidth = std::max(captionWidth, r.Width());
    if (item->ShortCut()) shortcutWidth = std::max(shortcutWidth, measure.TextWidth(ShortCutToText(item->ShortCut())));
  }
  // The last rowHeight is room for the submenu arrow, the one before shortcuts a gap. With rows of
  // 19, captions 80 wide and shortcuts 40 wide: 1 + 23 + 80 + 59 + 19 + 1 = 183.
  const int width = 1 + gutter + captionWidth + (shortcutWidth ? rowHeight + shortcutWidth : 0) + rowHeight + 1;
  int y = 2;
  for (TMenuItemViewer& v : FViewers) {
    const int h = v.Item->IsLine() ? lineHeight : rowHeight;
    v.BoundsRect = Rect(1, y, width - 1, y + h);
    y += h;
  }
  SetBounds(Left(), Top(), std::max(width, 48), y + 2);
  FPictureValid = false;
}

void TPopupMenuWindow::Run(TPoint At, int FlipLeftOf, std::function<void(TEnd)> OnEnd) {
  Layout();
  const TMonitor* m = Screen().MonitorFromPoint(At);
  const TRect work = m->WorkareaRect();
  int x = At.X, y = At.Y;
  // On overflow a first level slides left and a submenu flips to the other side of its parent. In
  // a work area ending at 1920, a first level 183 wide asked for at 1800 goes to 1737; a submenu
  // with FlipLeftOf 1702 goes to 1519.
  if (x + Width() > work.Right) x = std::max(work.Left, (FParentLevel ? FlipLeftOf : work.Right) - Width());
  if (y + Height() > work.Bottom) y = std::max(work.Top, work.Bottom - Height());
  SetBounds(std::max(x, work.Left), std::max(y, work.Top), Width(), Height());
  // A submenu opened by key starts on its first selectable item. FHighlighted is set directly
  // because Layout has already marked the whole picture for redrawing.
  if (FHighlightFirst)
    for (size_t i = 0; i < FViewers.size(); ++i)
      if (Selectable(FViewers[i].Item)) {
        FHighlighted = static_cast<int>(i);
        break;
      }
  // A close that does not pass through Finish therefore counts as cancelling the whole menu.
  FEnd = peCancelAll;
  SetFreeOnClose(true);
  ShowModal([this, OnEnd = std::move(OnEnd)](TModalResult) { OnEnd(FEnd); });
}

// Stores the reason before the modal result, since the end callback passes FEnd on. Once a result
// is set, a further call can still replace FEnd but does not set the result again.
void TPopupMenuWindow::Finish(TEnd End) {
  FEnd = End;
  if (IsModal() && ModalResult() == mrNone) SetModalResult(End == peChosen ? mrOk : mrCancel);
}

void TPopupMenuWindow::WndProc(TMessage& Message) {
  // Closed by the window system: the whole menu goes.
  if (Message.Msg == WM_CLOSE) {
    Finish(peCancelAll);
    return;
  }
  TForm::WndProc(Message);
}

// The ModalResult test matters when a level loses the focus because it is already closing: without
// it, Finish would overwrite the reason, for instance peChosen, with a cancel.
void TPopupMenuWindow::Deactivate() {
  TForm::Deactivate();
  // Where the window system gives a level no pointer grab, a click into another window takes the
  // focus from it instead: that level closes. A level loses the focus to its own submenu too.
  if (!FSubmenu && IsModal() && ModalResult() == mrNone) Finish(FParentLevel ? peCancelLevel : peCancelAll);
}

// Keeps FHighlighted at -1 or a valid viewer index, so other code can index with it; anything out
// of range becomes -1. An unchanged index causes no repaint.
void TPopupMenuWindow::SetHighlighted(int Index) {
  if (Index < -1 || Index >= static_cast<int>(FViewers.size())) Index = -1;
  if (Index == FHighlighted) return;
  if (FHighlighted >= 0) FViewers[static_cast<size_t>(FHighlighted)].Invalidated = true;
  FHighlighted = Index;
  if (Index >= 0) FViewers[static_cast<size_t>(Index)].Invalidated = true;
  Invalidate();
}

// The border and the padding above and below the rows give -1. Separators and disabled items do
// give an index.
int TPopupMenuWindow::ItemAt(TPoint P) const {
  for (size_t i = 0; i < FViewers.size(); ++i)
    if (FViewers[i].BoundsRect.Contains(P)) return static_cast<int>(i);
  return -1;
}

// A level has one submenu at most, so a call while one is open does nothing. Callers must keep
// Index below the viewer count; only negative values are caught here.
void TPopupMenuWindow::OpenSubmenu(int Index, bool ByKey) {
  if (FSubmenu || Index < 0) return;
  TMenuItem* item = FViewers[static_cast<size_t>(Index)].Item;
  if (!item->IsSubmenu() || !item->Enabled() || !FMenu) return;
  const TRect r = FViewers[static_cast<size_t>(Index)].BoundsRect;
  // Two pixels above the row, because a level's first row starts at y = 2: the child's first row
  // lines up with the item that opened it. The two windows overlap by two pixels.
  const TPoint topRight = ClientToScreen(Point(Width() - 2, r.Top - 2));
  auto* child = new TPopupMenuWindow(*FMenu, *item, this);
  child->FHighlightFirst = ByKey;
  // Set before Run, because Deactivate takes a focus loss without an open submenu as a reason to
  // close this level.
  FSubmenu = child;
  const TComponentRef<TPopupMenuWindow> self(this);
  child->Run(topRight, ClientToScreen(Point(2, 0)).X, [self, child](TEnd End) {
    if (self) self->SubmenuEnded(*child, End);
  });
}

void TPopupMenuWindow::SubmenuEnded(TPopupMenuWindow& Child, TEnd End) {
  // Cleared first: HandlePointer below may open another submenu, which OpenSubmenu refuses while
  // this is set. Child is still alive here, as it is freed only after its callback.
  FSubmenu = nullptr;
  switch (End) {
    case peChosen:
    case peCancelAll:
      Finish(End);
      return;
    case peCancelLevel:
      return;
    case peToParent: {
      const TPoint at = ScreenToClient(Child.FForwardPoint);
      const bool press = Child.FForwardPress;
      // If the point lies outside this level as well, HandlePointer forwards it again, so a
      // pointer event climbs one level at a time.
      HandlePointer(at, press);
      // The press that left the submenu for an item here is that item's click: its release went
      // to the submenu's window.
      const int index = ItemAt(at);
      if (press && index >= 0 && !FViewers[static_cast<size_t>(index)].Item->IsSubmenu()) ActivateItem(index, false);
      return;
    }
  }
}

void TPopupMenuWindow::ActivateItem(int Index, bool ByKey) {
  if (Index < 0 || Index >= static_cast<int>(FViewers.size())) return;
  TMenuItem* item = FViewers[static_cast<size_t>(Index)].Item;
  if (!Selectable(item)) return;
  SetHighlighted(Index);
  if (item->IsSubmenu()) {
    OpenSubmenu(Index, ByKey);
    return;
  }
  // Each parent level ends in turn when this one reports the choice.
  if (FMenu) FMenu->FChosen = item;
  // FChosen has to be stored before this, since the first level's callback reads it to decide what
  // to click.
  Finish(peChosen);
}

// Searches from the nearest parent outwards. True means the event is dealt with, including the
// case where this level simply stays open.
bool TPopupMenuWindow::ForwardToParent(TPoint ScreenPos, bool Press) {
  for (TPopupMenuWindow* p = FParentLevel; p; p = p->FParentLevel) {
    const TPoint c = p->ScreenToClient(ScreenPos);
    if (!p->ClientRect().Contains(c)) continue;
    // Over the item that opened this level, the level stays open.
    if (p == FParentLevel && !Press && p->ItemAt(c) == p->FHighlighted) return true;
    // Kept in screen coordinates, because each level converts them to its own client coordinates.
    FForwardPoint = ScreenPos;
    FForwardPress = Press;
    Finish(peToParent);
    return true;
  }
  return false;
}

// Handles presses and moves alike for highlighting and opening submenus. Outside every level a
// move is ignored and a press closes the menu.
void TPopupMenuWindow::HandlePointer(TPoint Client, bool Press) {
  if (!ClientRect().Contains(Client)) {
    if (ForwardToParent(ClientToScreen(Client), Press)) return;
    if (Press) Finish(peCancelAll);
    return;
  }
  const int index = ItemAt(Client);
  if (index < 0 || !Selectable(FViewers[static_cast<size_t>(index)].Item)) {
    // A move onto a separator, a disabled item or the padding clears the highlight; a press there
    // changes nothing and the menu stays open.
    if (!Press) SetHighlighted(-1);
    return;
  }
  if (index != FHighlighted) {
    SetHighlighted(index);
    OpenSubmenu(index, false);
  } else if (Press) {
    // Reopens a submenu closed by Escape or Left: the item is still highlighted then, so moving
    // over it does not open it again, but a press does.
    OpenSubmenu(index, false);
  }
}

void TPopupMenuWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseDown(Button, Shift, X, Y);
  HandlePointer(Point(X, Y), true);
}

void TPopupMenuWindow::MouseMove(TShiftState Shift, int X, int Y) {
  TForm::MouseMove(Shift, X, Y);
  HandlePointer(Point(X, Y), false);
}

// Items are chosen on release, so pressing on one item and releasing on another picks the second.
// Submenu items are left out because the press or the move has already opened them.
void TPopupMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TForm::MouseUp(Button, Shift, X, Y);
  if (!ClientRect().Contains(Point(X, Y))) return;
  const int index = ItemAt(Point(X, Y));
  if (index >= 0 && !FViewers[static_cast<size_t>(index)].Item->IsSubmenu()) ActivateItem(index, false);
}

void TPopupMenuWindow::MoveHighlight(int Step) {
  const int n = static_cast<int>(FViewers.size());
  int i = FHighlighted;
  for (int k = 0; k < n; ++k) {
    // Wraps at both ends, and the added n keeps the remainder from going negative: with four
    // items, -1 from index 0 gives (-1 + 4) % 4 = 3. Without a highlight, Down starts at the first
    // item and Up at the last.
    i = i < 0 ? (Step > 0 ? 0 : n - 1) : ((i + Step) % n + n) % n;
    if (Selectable(FViewers[static_cast<size_t>(i)].Item)) {
      SetHighlighted(i);
      return;
    }
  }
}

void TPopupMenuWindow::KeyDown(int& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  switch (Key) {
    // Key 0 means the inherited handling has used the key up.
    case 0:
      return;
    case VK_ESCAPE:
      Finish(FParentLevel ? peCancelLevel : peCancelAll);
      break;
    case VK_UP:
    case VK_DOWN:
      MoveHighlight(Key == VK_DOWN ? 1 : -1);
      break;
    case VK_RIGHT:
      if (FHighlighted >= 0) OpenSubmenu(FHighlighted, true);
      break;
    case VK_LEFT:
      if (FParentLevel) Finish(peCancelLevel);
      break;
    case VK_RETURN:
    case VK_SPACE:
      ActivateItem(FHighlighted, true);
      break;
    default:
      // If several captions share an accelerator, the first selectable one in display order is
      // taken.
      for (size_t i = 0; i < FViewers.size(); ++i)
        if (Selectable(FViewers[i].Item) && AcceleratorKey(FViewers[i].Item->Caption()) == Key) {
          ActivateItem(static_cast<int>(i), true);
          break;
        }
      break;
  }
  // Every key is swallowed, matched or not, so nothing typed into an open menu goes further.
  Key = 0;
}

// Draws into R instead of the viewer's BoundsRect, so the same code serves the window picture and
// a separate piece that starts at 0,0.
void TPopupMenuWindow::DrawItem(TCanvas& Canvas, const TMenuItemViewer& Viewer, const TRect& R, bool Highlighted) {
  const TMenuItem& item = *Viewer.Item;
  const int gutter = R.Height() + 4;
  if (item.IsLine()) {
    const int y = R.Top + R.Height() / 2;
    Canvas.Brush() = TBrush{clBtnShadow, bsSolid};
    Canvas.FillRect(Rect(R.Left + gutter, y, R.Right - 4, y + 1));
    return;
  }
  const bool enabled = item.Enabled();
  if (Highlighted && enabled) {
    Canvas.Brush() = TBrush{clHighlight, bsSolid};
    Canvas.FillRect(Rect(R.Left + 1, R.Top, R.Right - 1, R.Bottom));
  }
  const TColor text = !enabled ? clGrayText : Highlighted ? clHighlightText : clMenuText;
  if (item.Checked()) {
    // The tick's size follows the row: at height 19, s is 4 and the stroke runs from (cx - 4, cy)
    // through (cx - 1, cy + 2) to (cx + 4, cy - 2).
    const int s = std::max(3, R.Height() / 4), cx = R.Left + gutter / 2, cy = R.Top + R.Height() / 2;
    Canvas.Pen() = TPen{text, std::max(1, R.Height() / 11)};
    Canvas.MoveTo(cx - s, cy);
    Canvas.LineTo(cx - s / 3, cy + s * 2 / 3);
    Canvas.LineTo(cx + s, cy - s * 2 / 3);
  }
  Canvas.Font() = FMenuFont;
  Canvas.Font().SetColor(text);
  Canvas.Font().SetStyle(item.Default() ? TFontStyles{fsBold} : TFontStyles{0});
  // A clear brush keeps the text from painting a box over the highlight or over what a hook has
  // drawn.
  Canvas.Brush().Style = bsClear;
  TRect t = Rect(R.Left + gutter, R.Top, R.Right - R.Height(), R.Bottom);
  Canvas.DrawText(item.Caption(), t, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // Shares the caption's rectangle but is aligned right; the two do not meet because Layout adds
  // the widest of each plus a gap.
  if (item.ShortCut()) {
    TRect s = t;
    Canvas.Font().SetStyle(0);
    Canvas.DrawText(ShortCutToText(item.ShortCut()), s, DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  if (item.IsSubmenu()) {
    const int s = std::max(2, R.Height() / 6), cx = R.Right - R.Height() / 2, cy = R.Top + R.Height() / 2;
    Canvas.Brush() = TBrush{text, bsSolid};
    Canvas.Pen() = TPen{text, 1};
    Canvas.Polygon({Point(cx - s / 2, cy - s), Point(cx - s / 2, cy + s), Point(cx + s / 2, cy)});
  }
}

// Keeps the finished picture between paints. It is redrawn in full when marked invalid or when the
// size has changed; otherwise only rows flagged Invalidated are drawn again.
void TPopupMenuWindow::PaintWindow(TCanvas& Canvas) {
  if (!FPictureValid || FPicture.Width() != Width() || FPicture.Height() != Height()) {
    FPicture.SetPixelFormat(pf24bit);
    FPicture.SetSize(Width(), Height());
    // FPictureValid stays false here, so the next paint tries again.
    if (FPicture.Empty()) return;
    TCanvas& c = FPicture.Canvas();
    c.Brush() = TBrush{clMenu, bsSolid};
    c.FillRect(ClientRect());
    c.Pen() = TPen{PopupMenuEdgeColor(), 1};
    c.Brush().Style = bsClear;
    c.Rectangle(ClientRect());
    for (size_t i = 0; i < FViewers.size(); ++i) {
      FViewers[i].Invalidated = false;
      DrawItem(c, FViewers[i], FViewers[i].BoundsRect, static_cast<int>(i) == FHighlighted);
    }
    FPictureValid = true;
  } else {
    TCanvas& c = FPicture.Canvas();
    for (size_t i = 0; i < FViewers.size(); ++i) {
      TMenuItemViewer& v = FViewers[i];
      if (!v.Invalidated) continue;
      bool offscreen = true;
      if (DrawItemHook()) {
        // With a hook the default switches to drawing in place; the hook has to set it to true to
        // get the offscreen way.
        offscreen = false;
        DrawItemHook()(c, v, offscreen);
      }
      v.Invalidated = false;
      const bool highlighted = static_cast<int>(i) == FHighlighted;
      if (!offscreen) {
        // Nothing is erased first, so whatever the hook painted stays visible behind the item.
        DrawItem(c, v, v.BoundsRect, highlighted);
        continue;
      }
      TBitmap piece;
      piece.SetSize(v.BoundsRect.Width(), v.BoundsRect.Height());
      if (piece.Empty()) continue;
      TCanvas& pc = piece.Canvas();
      // Filling the piece with the menu colour removes an old highlight once the piece is copied
      // over the row.
      pc.Brush() = TBrush{clMenu, bsSolid};
      pc.FillRect(Rect(0, 0, piece.Width(), piece.Height()));
      DrawItem(pc, v, Rect(0, 0, piece.Width(), piece.Height()), highlighted);
      c.Draw(v.BoundsRect.Left, v.BoundsRect.Top, piece);
    }
  }
  // Cairo may hold back drawing, so the surface is flushed before the picture is used as a source.
  cairo_surface_flush(FPicture.Surface());
  Canvas.Draw(0, 0, FPicture);
}
