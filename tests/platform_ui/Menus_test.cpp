/*
 * Drives popup menus through opening, choosing, closing and repainting without a real display. A
 * test queues one script per menu window it expects, opens the menu, and the backend then hands
 * each opened window to the next script, which plays the user's part with keys, moves and presses.
 * Scripts must therefore be queued before the menu opens, submenus after their parent level. Most
 * outcomes are read from a log string whose order of entries matters, and component references
 * show whether a window was freed.
 */
#include "platform/ui/Menus.h"

#include <gtest/gtest.h>

#include "platform/ui/HeadlessBackend.h"
#include "platform/ui/Styles.h"

namespace {

class MenusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    backend = &InstallHeadlessBackend();
    // The hook is set through a free function rather than on a menu, so one left by an earlier
    // test could otherwise carry over into this one.
    SetMenuDrawItemHook(nullptr);
  }

  TMenuItem* AddItem(TMenuItem* Parent, const std::string& Caption, std::string* Log = nullptr) {
    // The menu owns the item even when Parent is another item; Parent only decides where it
    // appears in the tree.
    auto* item = new TMenuItem(&menu);
    item->SetCaption(Caption);
    // The caption is copied into the handler but the log is held by pointer, so the string must
    // outlive every click. Without a log the item gets no handler.
    if (Log) item->OnClick = [Log, Caption](TObject*) { *Log += "click " + Caption + ";"; };
    Parent->Add(item);
    return item;
  }

  // The centre of viewer Index of an open menu window, in its client coordinates.
  static TPoint Center(TPopupMenuWindow& W, int Index) {
    // The rectangle comes from the window's own viewers, so tests need no knowledge of item
    // heights or fonts.
    const TRect r = W.Viewers().at(static_cast<size_t>(Index)).BoundsRect;
    return Point(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
  }

  // Points at the backend that InstallHeadlessBackend returned by reference; the fixture does not
  // own it.
  THeadlessBackend* backend = nullptr;
  TPopupMenu menu{nullptr};
};

TEST_F(MenusTest, ChoosingAnItemClosesTheMenuThenClicksIt) {
  std::string log;
  AddItem(menu.Items(), "&Open", &log);
  AddItem(menu.Items(), "-");
  AddItem(menu.Items(), "Delete", &log);
  menu.OnPopup = [&](TObject*) { log += "popup;"; };
  menu.OnClosePopup = [&](TObject*) { log += "close;"; };
  // Copied out by the script, because the window is gone by the time the test compares it.
  TPoint where;
  backend->PushModalScript([&](TForm& F) {
    // The cast to a reference throws if the modal form is some other kind of window, so the script
    // cannot go on with the wrong one.
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    where = Point(w.Left(), w.Top());
    // A borderless top-level window of its own.
    EXPECT_EQ(w.BorderStyle(), bsNone);
    EXPECT_EQ(w.ParentWindow(), 0u);
    EXPECT_NE(w.NativeWindow(), nullptr);
    EXPECT_EQ(w.Viewers().size(), 3u);
    EXPECT_TRUE(menu.Showing());
    const TPoint p = Center(w, 2);
    backend->Click(w, p.X, p.Y);
  });
  menu.Popup(100, 200);
  backend->AnswerModalForms();
  EXPECT_EQ(where, Point(100, 200));
  // The close handler runs before the click handler, so an item's action finds the menu already
  // closed.
  EXPECT_EQ(log, "popup;close;click Delete;");
  EXPECT_FALSE(menu.Showing());
  EXPECT_EQ(menu.PopupPoint(), Point(100, 200));
}

TEST_F(MenusTest, EscapeOrAPressOutsideClosesWithoutChoosing) {
  std::string log;
  AddItem(menu.Items(), "Open", &log);
  // A separator, a disabled item and an outside press choose nothing.
  AddItem(menu.Items(), "-");
  AddItem(menu.Items(), "Off", &log)->SetEnabled(false);
  backend->PushModalScript([&](TForm& F) { backend->PressKey(F, VK_ESCAPE); });
  menu.Popup(10, 10);
  backend->AnswerModalForms();
  backend->PushModalScript([&](TForm& F) {
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    for (int i : {1, 2}) {
      const TPoint p = Center(w, i);
      backend->Click(w, p.X, p.Y);
    }
    // No modal result means that neither click ended the menu, which is still open for the outside
    // press below.
    EXPECT_EQ(w.ModalResult(), mrNone);
    // This reference turns empty when the window is freed. The plain reference w must not be used
    // after the press.
    const TComponentRef<TForm> open(&w);
    backend->Click(w, -20, -20);
    EXPECT_FALSE(open) << "closed, and freed";
  });
  menu.Popup(10, 10);
  backend->AnswerModalForms();
  // Without a pointer grab, the focus going to another window closes the menu.
  TForm other(nullptr);
  other.SetBounds(500, 500, 50, 50);
  other.FinishLoading();
  other.Show();
  backend->PushModalScript([&](TForm& F) {
    const TComponentRef<TForm> open(&F);
    // Nothing is pressed here; activating the other form is by itself enough to close the menu.
    other.NativeWindow()->Activate();
    EXPECT_FALSE(open) << "closed, and freed";
  });
  menu.Popup(10, 10);
  backend->AnswerModalForms();
  EXPECT_EQ(log, "");
}

TEST_F(MenusTest, APressOnAnotherProgramsWindowClosesEveryLevelChoosingNothing) {
  std::string log;
  AddItem(menu.Items(), "Top", &log);
  AddItem(AddItem(menu.Items(), "More"), "Deep", &log);
  menu.OnClosePopup = [&](TObject*) { log += "close;"; };
  // Declared outside the scripts so that both levels can be checked after everything has closed.
  TComponentRef<TForm> first, second;
  backend->PushModalScript([&](TForm& F) {
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    first = &w;
    // Hovering "More" opens the second level, whose window goes to the next script.
    const TPoint p = Center(w, 1);
    backend->MouseMove(w, p.X, p.Y);
  });
  backend->PushModalScript([&](TForm& F) {
    second = &F;
    backend->PressElsewhere(Point(900, 700));
  });
  menu.Popup(50, 50);
  backend->AnswerModalForms();
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(menu.Showing());
  // Two levels closed, yet the handler ran once: it reports the menu as a whole, not each window.
  EXPECT_EQ(log, "close;");
}

TEST_F(MenusTest, AMenuRebuiltOnCloseOrFreedWhileOpenIsLeftAlone) {
  std::string log;
  AddItem(menu.Items(), "Gone", &log);
  // Closing comes before the click, so this handler removes the chosen item in between. The click
  // must then be dropped instead of reaching an item that is gone.
  menu.OnClosePopup = [&](TObject*) { menu.Items()->Clear(); };
  backend->PushModalScript([&](TForm& F) {
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    const TPoint p = Center(w, 0);
    backend->Click(w, p.X, p.Y);
  });
  menu.Popup(10, 10);
  backend->AnswerModalForms();
  EXPECT_EQ(log, "");
  EXPECT_EQ(menu.Items()->Count(), 0);

  auto* owned = new TPopupMenu(nullptr);
  auto* item = new TMenuItem(owned);
  item->SetCaption("x");
  owned->Items()->Add(item);
  backend->PushModalScript([&](TForm&) { delete owned; });  // as a timer's handler might
  owned->Popup(10, 10);
  backend->AnswerModalForms();
  // An empty queue shows that the deleting script really ran; without this check the test would
  // also pass if the menu had never opened.
  EXPECT_EQ(backend->PendingModalScripts(), 0u);
}

TEST_F(MenusTest, AnOpenMenuHoldsThePointerAndIsTheWindowUnderIt) {
  std::string log;
  AddItem(menu.Items(), "Open", &log);
  TForm editor(nullptr);
  editor.SetBounds(0, 0, 400, 300);
  editor.Show();
  std::vector<uintptr_t> under;
  bool popupWindow = false;
  backend->PushModalScript([&](TForm& F) {
    popupWindow = F.IsPopup();
    std::vector<TPoint> moves;
    F.OnMouseMove = [&](TObject*, TShiftState, int X, int Y) { moves.push_back(Point(X, Y)); };
    // Five pixels in from the window's corner, so the handler sees (5, 5) in client coordinates.
    backend->MouseMoveScreen(Point(F.Left() + 5, F.Top() + 5));
    under.push_back(backend->NativeWindowAtCursor());
    // Over the editor, the move still goes to the menu, which sees it outside itself.
    backend->MouseMoveScreen(Point(390, 290));
    under.push_back(backend->NativeWindowAtCursor());
    EXPECT_EQ(moves, (std::vector<TPoint>{Point(5, 5), Point(290, 190)}));
    under.push_back(F.Handle());
  });
  menu.Popup(100, 100);
  backend->AnswerModalForms();
  EXPECT_TRUE(popupWindow) << "a menu level asks the window system for a popup";
  ASSERT_EQ(under.size(), 3u);
  EXPECT_EQ(under[0], under[2]);
  EXPECT_EQ(under[1], editor.Handle());
  // No window lies at this point, and the menu that held the pointer is closed, so the answer is
  // 0.
  backend->MouseMoveScreen(Point(2000, 2000));
  EXPECT_EQ(backend->NativeWindowAtCursor(), 0u);
}

TEST_F(MenusTest, AnyControlCarriesAContextMenuUnlessItsHandlerTookTheRequest) {
  std::string log;
  AddItem(menu.Items(), "Open", &log);
  TForm form(nullptr);
  form.SetBounds(50, 60, 300, 200);
  auto* panel = new TCustomControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 100, 80);
  panel->SetPopupMenu(&menu);
  form.Show();
  TPoint at;
  backend->PushModalScript([&](TForm& F) {
    at = Point(F.Left(), F.Top());
    backend->PressKey(F, VK_DOWN);
    backend->PressKey(F, VK_RETURN);
  });
  // No AnswerModalForms call follows: the log is checked right after the right click, so the
  // script has to have run within it.
  backend->Click(form, 30, 40, mbRight);
  EXPECT_EQ(log, "click Open;");
  EXPECT_EQ(menu.PopupComponent(), panel);
  // The form stands at (50, 60) and the click is at (30, 40) inside it, which gives (80, 100) on
  // the screen.
  EXPECT_EQ(at, Point(80, 100)) << "at the screen point of the release";

  panel->OnContextPopup = [](TObject*, TPoint, bool& Handled) { Handled = true; };
  backend->Click(form, 30, 40, mbRight);
  // The one entry is from the first right click; the second added none.
  EXPECT_EQ(backend->ModalLog().size(), 1u) << "a handled request pops nothing up";
}

TEST_F(MenusTest, AMenuAndTheControlItOpensForForgetEachOtherWhenFreed) {
  TForm form(nullptr);
  form.SetBounds(0, 0, 300, 200);
  auto* panel = new TCustomControl(&form);
  panel->SetParent(&form);
  panel->SetBounds(10, 10, 100, 80);
  auto* context = new TPopupMenu(nullptr);
  auto* item = new TMenuItem(context);
  item->SetCaption("x");
  context->Items()->Add(item);
  panel->SetPopupMenu(context);
  form.Show();
  // The panel still refers to this menu. Freeing it must clear that reference, or the right click
  // below would open a menu that no longer exists.
  delete context;
  EXPECT_EQ(panel->PopupMenu(), nullptr);
  backend->Click(form, 30, 40, mbRight);
  EXPECT_TRUE(backend->ModalLog().empty()) << "a freed menu pops nothing up";

  // The other way round: the menu forgets the control it last opened for.
  panel->SetPopupMenu(&menu);
  AddItem(menu.Items(), "Open");
  backend->PushModalScript([&](TForm& F) { backend->PressKey(F, VK_ESCAPE); });
  backend->Click(form, 30, 40, mbRight);
  ASSERT_EQ(menu.PopupComponent(), panel);
  // The same from the other side: the menu remembers the panel it opened for, and must drop it
  // when the panel is freed first.
  delete panel;
  EXPECT_EQ(menu.PopupComponent(), nullptr);
}

TEST_F(MenusTest, MenuStaysInsideTheWorkArea) {
  AddItem(menu.Items(), "An item with a long caption");
  backend->PushModalScript([&](TForm& F) {
    EXPECT_LE(F.Left() + F.Width(), 1920);
    EXPECT_LE(F.Top() + F.Height(), 1080);
  });
  // Ten pixels from the right edge and five from the bottom, too little room for the menu, so it
  // has to move in both directions to fit.
  menu.Popup(1910, 1075);
  backend->AnswerModalForms();
  EXPECT_EQ(backend->PendingModalScripts(), 0u);
}

TEST_F(MenusTest, SubmenusOpenByHoverAndByKeys) {
  std::string log;
  AddItem(menu.Items(), "Top", &log);
  TMenuItem* sub = AddItem(menu.Items(), "More");
  AddItem(sub, "Deep", &log);
  AddItem(sub, "Deeper", &log);
  EXPECT_TRUE(sub->IsSubmenu());
  // The root item has children too, but it stands for the menu itself and does not count as a
  // submenu.
  EXPECT_FALSE(menu.Items()->IsSubmenu());

  // Hovering opens the submenu beside its item; a click there chooses.
  backend->PushModalScript([&](TForm& F) {
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    const TPoint p = Center(w, 1);
    backend->MouseMove(w, p.X, p.Y);
  });
  backend->PushModalScript([&](TForm& F) {
    auto& child = dynamic_cast<TPopupMenuWindow&>(F);
    EXPECT_EQ(&child.ParentItem(), sub);
    // The child may overlap its parent level by up to 4 pixels.
    EXPECT_GE(child.Left(), child.ParentLevel()->Left() + child.ParentLevel()->Width() - 4);
    const TPoint p = Center(child, 1);
    backend->Click(child, p.X, p.Y);
  });
  menu.Popup(50, 50);
  backend->AnswerModalForms();
  EXPECT_EQ(log, "click Deeper;");

  // Down, Down, Right opens the submenu on its first item; Down, Enter choose the second.
  log.clear();
  backend->PushModalScript([&](TForm& F) {
    backend->PressKey(F, VK_DOWN);
    // Nothing is highlighted at first, so the first Down goes to "Top" and the second to "More".
    backend->PressKey(F, VK_DOWN);
    backend->PressKey(F, VK_RIGHT);
  });
  backend->PushModalScript([&](TForm& F) {
    EXPECT_EQ(dynamic_cast<TPopupMenuWindow&>(F).Highlighted(), 0);
    backend->PressKey(F, VK_DOWN);
    backend->PressKey(F, VK_RETURN);
  });
  menu.Popup(50, 50);
  backend->AnswerModalForms();
  EXPECT_EQ(log, "click Deeper;");

  // Left closes only the submenu; Escape then closes the first level.
  log.clear();
  bool rootOpenAfterLeft = false;
  backend->PushModalScript([&](TForm& F) {
    backend->PressKey(F, VK_DOWN);
    backend->PressKey(F, VK_DOWN);
    backend->PressKey(F, VK_RIGHT);
    rootOpenAfterLeft = F.Visible();
    backend->PressKey(F, VK_ESCAPE);
  });
  backend->PushModalScript([&](TForm& F) { backend->PressKey(F, VK_LEFT); });
  menu.Popup(50, 50);
  backend->AnswerModalForms();
  EXPECT_TRUE(rootOpenAfterLeft);
  EXPECT_EQ(log, "");
  // Confirms that the submenu's script ran as well, and so that Left was really pressed there.
  EXPECT_EQ(backend->PendingModalScripts(), 0u);
}

TEST_F(MenusTest, APressOnTheParentLevelClosesTheSubmenuAndChoosesThere) {
  std::string log;
  AddItem(menu.Items(), "Top", &log);
  TMenuItem* sub = AddItem(menu.Items(), "More");
  AddItem(sub, "Deep", &log);
  TPopupMenuWindow* root = nullptr;
  backend->PushModalScript([&](TForm& F) {
    root = &dynamic_cast<TPopupMenuWindow&>(F);
    const TPoint p = Center(*root, 1);
    backend->MouseMove(*root, p.X, p.Y);
  });
  // A press on the first level's "Top" (a tap, no move before it) closes the submenu and chooses
  // "Top"; the submenu's window is gone before the release.
  backend->PushModalScript([&](TForm& F) {
    // The press goes to the submenu's window, although it lies over the first level. The point is
    // therefore taken through screen coordinates into the child's own.
    const TPoint top = root->ClientToScreen(Center(*root, 0));
    const TPoint inChild = F.ScreenToClient(top);
    const TComponentRef<TForm> child(&F);
    backend->MouseDown(F, mbLeft, inChild.X, inChild.Y);
    EXPECT_FALSE(child);
  });
  menu.Popup(50, 50);
  backend->AnswerModalForms();
  // No release is ever sent, so the press alone must have chosen the item.
  EXPECT_EQ(log, "click Top;");
}

TEST_F(MenusTest, ShortcutsShowAsTextAndRunTheirItem) {
  std::string log;
  TMenuItem* save = AddItem(menu.Items(), "Save", &log);
  save->SetShortCut(ShortCut('S', TShiftState(ssCtrl)));
  EXPECT_EQ(ShortCutToText(save->ShortCut()), "Ctrl+S");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, TShiftState(ssShift))), "Shift+Del");
  EXPECT_EQ(ShortCutToText(ShortCut(VK_F1, TShiftState())), "F1");
  EXPECT_FALSE(menu.IsShortCut('S', TShiftState()));
  // A match does more than answer true: it runs the item's click handler, which is where the log
  // entry below comes from. The plain S before it matches nothing and runs nothing.
  EXPECT_TRUE(menu.IsShortCut('S', TShiftState(ssCtrl)));
  EXPECT_EQ(log, "click Save;");
}

TEST_F(MenusTest, AFreedItemLeavesItsParent) {
  TMenuItem* a = AddItem(menu.Items(), "A");
  TMenuItem* b = AddItem(menu.Items(), "B");
  delete a;
  ASSERT_EQ(menu.Items()->Count(), 1);
  // B moves up to index 0, leaving no gap where the freed item was.
  EXPECT_EQ(menu.Items()->Items(0), b);
  EXPECT_THROW(menu.Items()->Items(3), std::out_of_range);
}

TEST_F(MenusTest, StaleItemsAloneAreRepaintedAndTheHookChoosesHow) {
  AddItem(menu.Items(), "One");
  AddItem(menu.Items(), "Two");
  int hookCalls = 0;
  SetMenuDrawItemHook([&](TCanvas&, TMenuItemViewer& V, bool& Offscreen) {
    ++hookCalls;
    EXPECT_TRUE(V.Invalidated);
    EXPECT_FALSE(Offscreen);
    V.Invalidated = false;
  });
  backend->PushModalScript([&](TForm& F) {
    auto& w = dynamic_cast<TPopupMenuWindow&>(F);
    TBitmap b;
    w.PaintToBitmap(b);  // the first picture: every item, no hook
    EXPECT_EQ(hookCalls, 0);
    w.SetHighlighted(0);
    w.PaintToBitmap(b);
    EXPECT_EQ(hookCalls, 1);  // item 0 only
    const TPoint inside = Point(w.Viewers()[0].BoundsRect.Right - 3, Center(w, 0).Y);
    // The hook draws nothing itself, so the highlight colour here comes from the menu's own
    // painting. The point lies 3 pixels from the right edge, away from the short caption.
    EXPECT_EQ(b.Pixel(inside.X, inside.Y), ColorToRGB(clHighlight));
    // Moving the highlight makes two items stale, the one that loses it and the one that gains it,
    // so the count goes from 1 to 3.
    w.SetHighlighted(1);
    w.PaintToBitmap(b);
    EXPECT_EQ(hookCalls, 3);
    w.PaintToBitmap(b);
    EXPECT_EQ(hookCalls, 3);  // nothing stale any more
  });
  menu.Popup(0, 0);
  backend->AnswerModalForms();
  // The hook refers to the local hookCalls, so it must be removed before this test returns.
  SetMenuDrawItemHook(nullptr);
}

}  // namespace
