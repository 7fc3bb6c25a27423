#pragma once
// Popup menus: a tree of menu items (captions, separators "-", submenus, ticks, tags, bold default
// items, disabled items, shortcuts) shown at a screen point in a borderless top-level window of
// their own. Popup shows the menu and returns; when the menu closes (an item chosen, Escape, or a
// press outside every window of the menu) the chosen item's OnClick runs, as the system's popup
// menus do.
//
// Each open level is a TPopupMenuWindow, a form shown modally in a popup window: while it is open
// the window system sends it all pointer and keyboard input (a press outside arrives with client
// coordinates outside its rectangle), and a submenu level reports its end to its parent's. The window keeps its picture and
// repaints only the items whose picture went stale (the highlight moved onto or off them); the
// opening of that repaint can be replaced (SetMenuDrawItemHook), which is how skins back an item.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Forms.h"

// Shortcuts: a virtual key with the modifier bits of the form library.
using TShortCut = int;
constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
TShortCut ShortCut(int Key, TShiftState Shift);
// "Ctrl+S", "Shift+Del", "F1"; empty for 0.
std::string ShortCutToText(TShortCut Value);

class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  const std::string& Caption() const { return FCaption; }
  void SetCaption(const std::string& Value) { FCaption = Value; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool Value) { FChecked = Value; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { FVisible = Value; }
  // The default item shows in bold.
  bool Default() const { return FDefault; }
  void SetDefault(bool Value) { FDefault = Value; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut Value) { FShortCut = Value; }
  // A separator line.
  bool IsLine() const { return FCaption == "-"; }

  // Child items (not owned: their owner frees them; a freed child leaves its parent).
  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises std::out_of_range outside the items.
  TMenuItem* Items(int Index) const { return FItems.at(static_cast<size_t>(Index)); }
  TMenuItem* Parent() const { return FParent; }
  // An item with a parent and children of its own opens a submenu.
  bool IsSubmenu() const { return FParent && !FItems.empty(); }
  void Add(TMenuItem* Item);
  void Insert(int Index, TMenuItem* Item);
  void Remove(TMenuItem* Item);
  int IndexOf(const TMenuItem* Item) const;
  // Frees every child item.
  void Clear();

  virtual void Click();
  TNotifyEvent OnClick;

 private:
  std::string FCaption;
  bool FChecked = false;
  bool FEnabled = true;
  bool FVisible = true;
  bool FDefault = false;
  TShortCut FShortCut = 0;
  TMenuItem* FParent = nullptr;
  std::vector<TMenuItem*> FItems;
};

// An item as one open menu window shows it.
struct TMenuItemViewer {
  TMenuItem* Item = nullptr;
  TRect BoundsRect;          // in the window's client coordinates
  bool Invalidated = false;  // its picture is stale and is repainted at the next paint
};

// Runs before a stale item is repainted, on the window's own picture. It clears Viewer.Invalidated
// and chooses between drawing in place (Offscreen false) and drawing into a picture of the item's
// size that is then copied (Offscreen true, which starts from the menu's background). Without a
// hook the item is drawn offscreen.
using TMenuDrawItemHook = std::function<void(TCanvas& Canvas, TMenuItemViewer& Viewer, bool& Offscreen)>;
void SetMenuDrawItemHook(TMenuDrawItemHook Hook);

// The font every popup menu window takes its text from.
TFont& PopupMenuFont();

class TPopupMenuWindow;

class TPopupMenu : public TComponent {
 public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The root item; its children are the menu's first level.
  TMenuItem* Items() const { return FItems.get(); }
  // The component the menu was opened for (set by the control that opens it; null again once that
  // component is freed).
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* Value);
  TPoint PopupPoint() const { return FPopupPoint; }

  // Shows the menu with its top-left corner at the screen point (moved inside the monitor's work
  // area) and returns; once it has closed, the chosen item is clicked. A menu without a visible
  // item shows nothing. OnPopup runs first, OnClosePopup after closing (before the click).
  virtual void Popup(int X, int Y);
  bool Showing() const { return FWindow != nullptr; }
  // The first level's window while the menu is open.
  TPopupMenuWindow* Window() const { return FWindow.Get(); }
  // Closes an open menu without choosing.
  void CloseMenu();
  // Clicks the enabled item (any depth, through enabled submenus) with that shortcut; True when one was.
  bool IsShortCut(int Key, TShiftState Shift);

  TNotifyEvent OnPopup;
  TNotifyEvent OnClosePopup;

 protected:
  // Runs just before the menu shows: fires OnPopup.
  virtual void DoPopup(TObject* Sender);
  virtual void DoClosePopup();

 private:
  friend class TPopupMenuWindow;
  static bool Contains(const TMenuItem* Parent, const TMenuItem* Item);
  std::unique_ptr<TMenuItem> FItems;
  TComponentRef<TComponent> FPopupComponent;
  TPoint FPopupPoint;
  TComponentRef<TPopupMenuWindow> FWindow;
  TMenuItem* FChosen = nullptr;
};

// The context-menu step of a control: Menu (when set) pops up at the screen point for Control.
// True when it did.
bool PopupContextMenu(TControl* Control, TPopupMenu* Menu, TPoint MousePos);

// One open level of a popup menu.
class TPopupMenuWindow : public TForm {
 public:
  TPopupMenuWindow(TPopupMenu& Menu, TMenuItem& ParentItem, TPopupMenuWindow* ParentLevel);

  TMenuItem& ParentItem() const { return FParentItem; }
  TPopupMenuWindow* ParentLevel() const { return FParentLevel.Get(); }
  // The submenu level open from this one (null when none).
  TPopupMenuWindow* Submenu() const { return FSubmenu.Get(); }
  std::vector<TMenuItemViewer>& Viewers() { return FViewers; }
  // Index in Viewers of the highlighted item, -1 when none.
  int Highlighted() const { return FHighlighted; }
  // Moves the highlight; the items it leaves and reaches become stale.
  void SetHighlighted(int Index);
  // The viewer under a client point, -1 when none.
  int ItemAt(TPoint P) const;
  // Chooses the item (a submenu item opens instead); disabled items and lines do nothing.
  void ActivateItem(int Index, bool ByKey);

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void KeyDown(int& Key, TShiftState Shift) override;
  bool WantsDoubleClicks() const override { return false; }
  bool WantsKey(int) const override { return true; }
  bool IsPopup() const override { return true; }

 protected:
  void PaintWindow(TCanvas& Canvas) override;
  void WndProc(TMessage& Message) override;
  void Deactivate() override;

 private:
  friend class TPopupMenu;
  enum TEnd { peCancelAll, peCancelLevel, peChosen, peToParent };
  // Lays the items out, places the window at the screen point and shows it; OnEnd runs when it
  // has closed, and the window is freed after.
  void Run(TPoint At, int FlipLeftOf, std::function<void(TEnd)> OnEnd);
  void SubmenuEnded(TPopupMenuWindow& Child, TEnd End);
  void Layout();
  void Finish(TEnd End);
  void OpenSubmenu(int Index, bool ByKey);
  // Passes a pointer event outside this level on to the first parent level under the point.
  bool ForwardToParent(TPoint Screen, bool Press);
  void HandlePointer(TPoint Client, bool Press);
  void DrawItem(TCanvas& Canvas, const TMenuItemViewer& Viewer, const TRect& R, bool Highlighted);
  void MoveHighlight(int Step);

  TComponentRef<TPopupMenu> FMenu;  // null once the menu is freed while open
  TMenuItem& FParentItem;
  TComponentRef<TPopupMenuWindow> FParentLevel;
  TComponentRef<TPopupMenuWindow> FSubmenu;
  std::vector<TMenuItemViewer> FViewers;
  int FHighlighted = -1;
  bool FHighlightFirst = false;
  TEnd FEnd = peCancelAll;
  TPoint FForwardPoint;
  bool FForwardPress = false;
  TFont FMenuFont;
  TBitmap FPicture;
  bool FPictureValid = false;
};
