/*
 * Implements the control tree: placement, alignment, inherited fonts and colours, hit testing,
 * scaling and painting. A parent's FControls holds its children from back to front, and painting
 * and hit testing walk it in opposite directions; FTabList holds the windowed children in tab
 * order. Changes of geometry run through SetBounds, which invalidates the old and new areas and
 * may have the parent realign, while Realign itself places children through SetBounds and is
 * guarded against re-entry. Whatever needs the form finds it by climbing the parents, so the form
 * must be told about a control before that control is detached.
 */
#include "platform/ui/Controls.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Styles.h"

// ---------------------------------------------------------------------------------------------
// TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {
  // A direct change to the font object thus reaches FontChanged without passing through a setter
  // of the control.
  FFont.OnChange = [this] { FontChanged(); };
}

TControl::~TControl() {
  // Must come before FParent is cleared, since the form is found by climbing the parents.
  if (TForm* form = ParentFormOf()) form->ControlDestroyed(this);
  if (FParent) FParent->RemoveControl(this);
  FParent = nullptr;
}

void TControl::SetParent(TWinControl* AParent) {
  if (AParent == FParent) return;
  if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
  if (FParent) {
    // The old form is told while the control still hangs in its tree; after the removal
    // ParentFormOf would no longer find it.
    if (TForm* form = ParentFormOf()) form->ControlDestroyed(this);
    TWinControl* old = FParent;
    old->RemoveControl(this);
    FParent = nullptr;
    // An unaligned control took no room from its siblings, so only an aligned one leaves a gap to
    // close.
    if (FAlign != alNone) old->Realign();
    old->Invalidate();
  }
  FParent = AParent;
  if (FParent) {
    // The control has to be in the new parent's list before the realign below, which places only
    // listed children.
    FParent->InsertControl(this);
    ParentFontChanged();
    RequestAlign();
    Invalidate();
  }
}

TForm* TControl::ParentFormOf() const { return GetParentForm(this); }

TForm* GetParentForm(const TControl* Control) {
  const TControl* c = Control;
  while (c && c->Parent()) c = c->Parent();
  // Null when the topmost control is no form. That also holds while the form's own ~TWinControl
  // runs: by then the object no longer counts as a TForm for the cast.
  return const_cast<TForm*>(dynamic_cast<const TForm*>(c));
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(0, AWidth);
  AHeight = std::max(0, AHeight);
  // Compared after negative sizes became 0. This early exit also keeps a Realign that moves
  // nothing from causing repaints or OnResize calls.
  if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
  // Invalidated at the old place here and at the new place at the end, so the uncovered area is
  // repainted as well.
  Invalidate();
  const bool resized = AWidth != FWidth || AHeight != FHeight;
  FLeft = ALeft;
  FTop = ATop;
  FWidth = AWidth;
  FHeight = AHeight;
  if (resized) Resize();
  RequestAlign();
  Invalidate();
}

// Adds up the offsets to the top: a button at (5,5) in a panel at (10,20) on a form at (100,50)
// gives (115,75).
TPoint TControl::ClientOrigin() const {
  if (!FParent) return Point(FLeft, FTop);
  const TPoint p = FParent->ClientOrigin();
  return Point(p.X + FLeft, p.Y + FTop);
}

TPoint TControl::ClientToScreen(TPoint P) const {
  const TPoint o = ClientOrigin();
  return Point(P.X + o.X, P.Y + o.Y);
}

TPoint TControl::ScreenToClient(TPoint P) const {
  const TPoint o = ClientOrigin();
  return Point(P.X - o.X, P.Y - o.Y);
}

void TControl::SetAlign(TAlign Value) {
  if (Value == FAlign) return;
  const TAlign old = FAlign;
  FAlign = Value;
  // Setting alNone realigns too, as the siblings can take over the space given up.
  if (FParent && (old != alNone || Value != alNone)) FParent->Realign();
}

void TControl::SetAlignWithMargins(bool Value) {
  if (Value == FAlignWithMargins) return;
  FAlignWithMargins = Value;
  RequestAlign();
}

void TControl::SetMargins(const TMargins& Value) {
  if (Value == FMargins) return;
  FMargins = Value;
  if (FAlignWithMargins) RequestAlign();
}

void TControl::RequestAlign() {
  // An unaligned control has no effect on the layout of its siblings, so moving it costs no
  // realign.
  if (FParent && FAlign != alNone) FParent->Realign();
}

void TControl::SetVisible(bool Value) {
  if (Value == FVisible) return;
  Invalidate();
  FVisible = Value;
  // A hidden control is reported to the form just like a destroyed one; SetEnabled does the same
  // for a disabled one.
  if (!Value)
    if (TForm* form = ParentFormOf()) form->ControlDestroyed(this);
  RequestAlign();
  Invalidate();
}

// One hidden ancestor is enough to make this false, although the control's own FVisible stays
// true.
bool TControl::Showing() const { return FVisible && FParent && FParent->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  if (!Value)
    if (TForm* form = ParentFormOf()) form->ControlDestroyed(this);
  Invalidate();
}

bool TControl::EnabledInChain() const {
  for (const TControl* c = this; c; c = c->FParent)
    if (!c->FEnabled) return false;
  return true;
}

void TControl::SetParentFont(bool Value) {
  FParentFont = Value;
  if (Value) ParentFontChanged();
}

TColor TControl::Color() const { return FParentColor && FParent ? FParent->Color() : FColor; }

void TControl::SetColor(TColor Value) {
  // Setting the colour it already has still matters while the control follows its parent: it ends
  // the following.
  if (Value == FColor && !FParentColor) return;
  FColor = Value;
  FParentColor = false;
  Invalidate();
}

void TControl::SetParentColor(bool Value) {
  FParentColor = Value;
  Invalidate();
}

void TControl::SetCaption(const std::string& Value) {
  if (Value == FCaption) return;
  FCaption = Value;
  TextChanged();
  AdjustSize();
}

void TControl::Invalidate() {
  // Only the control's rectangle on its form, cut to the client area of each control around it:
  // a control that changes repaints itself and what lies over or under it, not the whole form.
  TRect r = Bounds(0, 0, FWidth, FHeight);
  const TControl* c = this;
  // Each step moves the rectangle into the parent's coordinates and cuts it there. A 50 by 20
  // control at (90,10) in a panel 100 wide keeps only x 90 to 100; with the panel at (5,5) on the
  // form, that becomes x 95 to 105.
  for (; c->FParent; c = c->FParent) {
    r = IntersectRect(Bounds(r.Left + c->FLeft, r.Top + c->FTop, r.Width(), r.Height()),
                      Bounds(0, 0, c->FParent->FWidth, c->FParent->FHeight));
    if (r.IsEmpty()) return;
  }
  if (auto* form = dynamic_cast<TForm*>(const_cast<TControl*>(c))) {
    if (c == this) form->InvalidateForm();
    else form->InvalidateRect(r);
  }
}

void TControl::BringToFront() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  // The end of FControls is the front: painted last, hit first. The tab order is a list of its own
  // and stays as it is.
  list.push_back(this);
  Invalidate();
}

void TControl::SendToBack() {
  if (!FParent) return;
  auto& list = FParent->FControls;
  list.erase(std::find(list.begin(), list.end(), this));
  list.insert(list.begin(), this);
  Invalidate();
}

bool TControl::MouseCapture() const {
  const TForm* form = ParentFormOf();
  return form && form->CaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
  TForm* form = ParentFormOf();
  if (!form) return;
  if (Value) form->SetCaptureControl(this);
  else if (form->CaptureControl() == this) form->SetCaptureControl(nullptr);
}

void TControl::ChangeScale(int M, int D) {
  TScaledGeometry& g = FScaledGeometry;
  FMargins = TMargins{g.MarginLeft.Scale(FMargins.Left, M, D), g.MarginTop.Scale(FMargins.Top, M, D),
                      g.MarginRight.Scale(FMargins.Right, M, D), g.MarginBottom.Scale(FMargins.Bottom, M, D)};
  const int x = g.Left.Scale(FLeft, M, D), y = g.Top.Scale(FTop, M, D);
  if (FAlign == alNone) {
    // The edges scale, so that controls side by side stay side by side.
    SetBounds(x, y, g.Right.Scale(FLeft + FWidth, M, D) - x, g.Bottom.Scale(FTop + FHeight, M, D) - y);
  } else {
    // The alignment places the control again; what it keeps of its own is its size.
    SetBounds(x, y, g.Width.Scale(FWidth, M, D), g.Height.Scale(FHeight, M, D));
  }
  // A control that follows its parent's font gets the scaled height from there. Scaling here as
  // well would apply the factor twice, and the change would end the following.
  if (!FParentFont) FFont.SetHeight(g.FontHeight.Scale(FFont.Height(), M, D));
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(this, Shift, X, Y);
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}

void TControl::DblClick() {
  if (OnDblClick) OnDblClick(this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::MouseEnter() {
  if (OnMouseEnter) OnMouseEnter(this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave) OnMouseLeave(this);
}

void TControl::SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  const TComponentRef<TControl> self = this;
  if (OnContextPopup) OnContextPopup(this, MousePos, Handled);
  // A handler that freed the control took the request with it.
  if (!self) Handled = true;
  // Reached with Handled false only if the control still exists, so its members can be used here.
  if (!Handled) Handled = PopupContextMenu(this, FPopupMenu, MousePos);
}

void TControl::PaintTo(TCanvas&) {}

void TControl::Resize() {
  if (OnResize) OnResize(this);
}

void TControl::FontChanged() {
  // A font change from elsewhere than the parent makes the font the control's own; the flag marks
  // the changes that ParentFontChanged brings in.
  if (!FFollowingParentFont) FParentFont = false;
  AdjustSize();
  Invalidate();
}

void TControl::ParentFontChanged() {
  if (!FParentFont || !FParent) return;
  // Assign may trigger FontChanged through the font's OnChange, which without this flag would
  // switch off the very following that is being carried out.
  FFollowingParentFont = true;
  FFont.Assign(FParent->Font());
  FFollowingParentFont = false;
}

// ---------------------------------------------------------------------------------------------
// TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // What this control owns goes first, in reverse order of creation; then the children that others own.
  DestroyComponents();
  while (!FControls.empty()) delete FControls.back();
}

// A new child starts in front of its siblings and, if windowed, last in the tab order.
void TWinControl::InsertControl(TControl* C) {
  FControls.push_back(C);
  if (auto* w = dynamic_cast<TWinControl*>(C)) FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* C) {
  // Also called from ~TControl, when C is no longer a TWinControl, so both lists are searched by
  // address without a cast. A child missing from a list is no error.
  FControls.erase(std::remove(FControls.begin(), FControls.end(), C), FControls.end());
  FTabList.erase(std::remove(FTabList.begin(), FTabList.end(), C), FTabList.end());
}

int TWinControl::TabOrder() const {
  if (!FParent) return -1;
  const auto& list = FParent->FTabList;
  const auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!FParent) return;
  auto& list = FParent->FTabList;
  // The index counts in the list without this control: in A, B, C, D, giving A the order 2 yields
  // B, C, A, D. A negative value or one too large puts it last.
  list.erase(std::find(list.begin(), list.end(), this));
  const int n = static_cast<int>(list.size());
  const int index = Value < 0 ? n : std::min(Value, n);
  list.insert(list.begin() + index, this);
}

bool TWinControl::CanFocus() const { return Showing() && EnabledInChain(); }

bool TWinControl::Focused() const {
  const TForm* form = ParentFormOf();
  return form && form->ActiveControl() == this;
}

void TWinControl::SetFocus() {
  TForm* form = ParentFormOf();
  // Throws instead of ignoring the request, so callers that are not sure should ask CanFocus
  // first.
  if (!form || !CanFocus()) throw EInvalidOperation("Cannot focus a disabled or invisible window");
  form->SetActiveControl(this);
}

void TWinControl::SetBorderWidth(int Value) {
  if (Value == FBorderWidth) return;
  FBorderWidth = Value;
  Realign();
  Invalidate();
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled) {
  // Windowed children are tried before the others and each group from the front, the reverse of
  // the order PaintTo draws them in, so the topmost control at the point wins.
  for (int pass = 0; pass < 2; ++pass) {
    const bool windowed = pass == 0;
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
      TControl* c = *it;
      if (c->IsWindowed() != windowed || !c->Visible() || (!c->Enabled() && !AllowDisabled)) continue;
      if (!c->BoundsRect().Contains(P)) continue;
      // A windowed child answers for its whole rectangle, at least with itself, so siblings behind
      // it are not asked.
      if (windowed)
        return static_cast<TWinControl*>(c)->ControlAtPos(Point(P.X - c->Left(), P.Y - c->Top()), AllowDisabled);
      return c;
    }
  }
  return this;
}

// Depth first: each control is followed by its own children before its next sibling. Hidden and
// disabled controls are listed too, so a caller has to filter them.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) const {
  for (TWinControl* c : FTabList) {
    List.push_back(c);
    c->GetTabOrderList(List);
  }
}

void TWinControl::ScaleBy(int M, int D) {
  ChangeScale(M, D);
  Invalidate();
}

void TWinControl::ScaleChildren(int M, int D) {
  // A copy, because scaling can run OnResize handlers that add or reorder controls while the loop
  // is under way.
  const std::vector<TControl*> children = FControls;
  for (TControl* c : children) c->ChangeScale(M, D);
}

void TWinControl::ChangeScale(int M, int D) {
  // Without the lock each resized child would cause a realign on half-scaled sizes; EnableAlign
  // does it once at the end.
  DisableAlign();
  // Comes before the children: a font of this control's own is scaled here and handed down to
  // those that follow it.
  TControl::ChangeScale(M, D);
  ScaleChildren(M, D);
  EnableAlign();
}

void TWinControl::EnableAlign() {
  // Locks nest, and only the release of the last one realigns. A call without a lock does nothing.
  if (FAlignLock > 0 && --FAlignLock == 0) Realign();
}

TRect TWinControl::AlignRect() const {
  TRect r = ClientRect();
  r.Left += FBorderWidth;
  r.Top += FBorderWidth;
  r.Right -= FBorderWidth;
  r.Bottom -= FBorderWidth;
  return r;
}

void TWinControl::Realign() {
  // Every SetBounds below that changes an aligned child calls back here; those inner calls are
  // dropped, not queued.
  if (FAlignLock > 0 || FAligning) return;
  FAligning = true;
  TRect r = AlignRect();
  auto collect = [this](TAlign A) {
    std::vector<TControl*> v;
    for (TControl* c : FControls)
      if (c->Visible() && c->Align() == A) v.push_back(c);
    // Children on one side are stacked by their present position, counted from that side inward,
    // so they keep their visible order. Bottom and right use negated far edges: bottoms at 100 and
    // 80 give -100 and -80, and the one at 100 is placed first.
    auto key = [A](const TControl* c) {
      switch (A) {
        case alTop: return c->Top();
        case alBottom: return -(c->Top() + c->Height());
        case alLeft: return c->Left();
        case alRight: return -(c->Left() + c->Width());
        default: return 0;
      }
    };
    // Stable, so that children at equal positions keep their order in FControls.
    std::stable_sort(v.begin(), v.end(), [&](const TControl* a, const TControl* b) { return key(a) < key(b); });
    return v;
  };
  // The sequence decides who gets the corners: top and bottom take the full width, left and right
  // the height that remains, and client the rest. In 200 by 100, a top child 20 high and a left
  // one 50 wide leave 150 by 80 at (50,20).
  for (TAlign a : {alTop, alBottom, alLeft, alRight, alClient}) {
    for (TControl* c : collect(a)) {
      const TMargins m = c->AlignWithMargins() ? c->Margins() : TMargins{0, 0, 0, 0};
      const int w = c->Width(), h = c->Height();
      switch (a) {
        case alTop:
          c->SetBounds(r.Left + m.Left, r.Top + m.Top, r.Width() - m.Left - m.Right, h);
          r.Top += h + m.Top + m.Bottom;
          break;
        case alBottom:
          c->SetBounds(r.Left + m.Left, r.Bottom - m.Bottom - h, r.Width() - m.Left - m.Right, h);
          r.Bottom -= h + m.Top + m.Bottom;
          break;
        case alLeft:
          c->SetBounds(r.Left + m.Left, r.Top + m.Top, w, r.Height() - m.Top - m.Bottom);
          r.Left += w + m.Left + m.Right;
          break;
        case alRight:
          c->SetBounds(r.Right - m.Right - w, r.Top + m.Top, w, r.Height() - m.Top - m.Bottom);
          r.Right -= w + m.Left + m.Right;
          break;
        default:
          // The remaining rectangle is not reduced here, so several client-aligned children all
          // get the same area and overlap.
          c->SetBounds(r.Left + m.Left, r.Top + m.Top, r.Width() - m.Left - m.Right, r.Height() - m.Top - m.Bottom);
          break;
      }
    }
  }
  FAligning = false;
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  const int w = Width(), h = Height();
  TControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // The sizes actually stored are compared, after the base clamped them. A mere move needs no
  // realign, because children are placed relative to this control.
  if (Width() != w || Height() != h) Realign();
}

void TWinControl::FontChanged() {
  TControl::FontChanged();
  // Children that follow the font pass it on through their own FontChanged, so it reaches the
  // whole subtree; a child with its own font stops it there.
  for (TControl* c : FControls) c->ParentFontChanged();
}

void TWinControl::KeyDown(int& Key, TShiftState Shift) {
  if (OnKeyDown) OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(int& Key, TShiftState Shift) {
  if (OnKeyUp) OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(std::string& Key) {
  if (OnKeyPress) OnKeyPress(this, Key);
}

void TWinControl::DoEnter() {
  if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
  if (OnExit) OnExit(this);
}

void TWinControl::PaintWindow(TCanvas& Canvas) {
  // The parent has painted before its children, so leaving the area alone lets its background show
  // through.
  if (FParentBackground) return;
  Canvas.Brush() = TBrush{Color(), bsSolid};
  Canvas.FillRect(Rect(0, 0, Width(), Height()));
}

void TWinControl::PaintTo(TCanvas& Canvas) {
  cairo_t* cr = Canvas.Context();
  if (!cr) return;
  PaintWindow(Canvas);
  // Children wholly outside what is being repainted are not drawn at all.
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The extents come in this control's own coordinates, as each parent translated the context
  // first. Rounding outward keeps children that are touched by only part of a pixel.
  cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
  const TRect clip = Rect(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                          static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2)));
  // Non-windowed children go first and windowed ones above them, whatever their mutual order in
  // FControls.
  for (int pass = 0; pass < 2; ++pass) {
    for (TControl* c : FControls) {
      if (c->IsWindowed() != (pass == 1) || !c->Visible() || c->Width() <= 0 || c->Height() <= 0) continue;
      if (IntersectRect(c->BoundsRect(), clip).IsEmpty()) continue;
      // The save and restore pair undoes both the offset and the clip, so the next sibling starts
      // from this control's coordinates again.
      cairo_save(cr);
      cairo_translate(cr, c->Left(), c->Top());
      cairo_rectangle(cr, 0, 0, c->Width(), c->Height());
      cairo_clip(cr);
      c->PaintTo(Canvas);
      cairo_restore(cr);
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Painted controls

namespace {
// The canvas a control paints on starts each paint in the control's font and colour.
void PrepareCanvas(TCanvas& Own, TCanvas& Target, TControl& Control) {
  // The control's own canvas only borrows the target's context; the callers take it away again
  // after Paint, so it is not kept beyond that paint.
  Own.SetContext(Target.Context());
  Own.Font() = Control.Font();
  Own.Brush() = TBrush{Control.Color(), bsSolid};
  Own.Pen() = TPen{};
}
}  // namespace

void TGraphicControl::PaintTo(TCanvas& Canvas) {
  PrepareCanvas(FCanvas, Canvas, *this);
  Paint();
  FCanvas.SetContext(nullptr);
}

// Replaces only the painting of the background step, so the inherited PaintTo still draws the
// children over what Paint drew.
void TCustomControl::PaintWindow(TCanvas& Canvas) {
  PrepareCanvas(FCanvas, Canvas, *this);
  Paint();
  FCanvas.SetContext(nullptr);
}

// ---------------------------------------------------------------------------------------------

void ReleaseCapture() {
  for (TForm* f : TForm::AllForms()) f->SetCaptureControl(nullptr);
}

TControl* FindControlAtScreen(TPoint ScreenPos) {
  std::vector<TForm*> order;
  // The active form is asked first, then the others from the end of the list of forms.
  if (TForm* active = Screen().ActiveForm()) order.push_back(active);
  const auto& all = TForm::AllForms();
  for (auto it = all.rbegin(); it != all.rend(); ++it)
    if (*it != Screen().ActiveForm()) order.push_back(*it);
  for (TForm* f : order) {
    if (!f->Showing()) continue;
    const TPoint p = f->ScreenToClient(ScreenPos);
    if (!Rect(0, 0, f->Width(), f->Height()).Contains(p)) continue;
    // The first showing form that contains the point decides, even if only the form itself is hit.
    // Disabled controls count, so they shield what lies behind them.
    return f->ControlAtPos(p, true);
  }
  return nullptr;
}

TWinControl* FindVCLWindow(TPoint ScreenPos) {
  TControl* c = FindControlAtScreen(ScreenPos);
  while (c && !c->IsWindowed()) c = c->Parent();
  // The loop ends at a windowed control or at null, which is what makes the static cast valid.
  return static_cast<TWinControl*>(c);
}
