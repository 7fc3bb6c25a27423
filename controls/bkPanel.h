#pragma once
// The bordered, optionally rounded panel that forms the body of every editor and dialog; its
// caption is drawn by an inner label, and its colours come from the active skin when it is loaded.

#include "controls/bkDpiFont.h"
#include "platform/ui/StdCtrls.h"

enum TBorderColorType { bctStandard = 0, bctDark = 1, bctLight = 2 };

class TbkPanel : public TbkDpiFont<TCustomPanel> {
 public:
  explicit TbkPanel(TComponent* AOwner);
  ~TbkPanel() override;

  TColor BorderColor() const { return FBorderColor; }
  void SetBorderColor(TColor Value);
  TColor BorderColorDark() const { return FBorderColorDark; }
  void SetBorderColorDark(TColor Value);
  TColor BorderColorLight() const { return FBorderColorLight; }
  void SetBorderColorLight(TColor Value);
  TBorderColorType BorderColorType() const { return FBorderColorType; }
  void SetBorderColorType(TBorderColorType Value);
  int BorderRadius() const { return FBorderRadius; }
  void SetBorderRadius(int Value);
  // The caption is the inner label's; the panel's own stays empty.
  const std::string& Caption() const { return Lbl->Caption(); }
  void SetCaption(const std::string& Value) { Lbl->SetCaption(Value); }
  TLabel* CaptionLabel() const { return Lbl; }

  TNotifyEvent OnPaint;


 protected:
  void Paint() override;
  void Loaded() override;

 private:
  TColor FBorderColor = clWindowFrame;
  TColor FBorderColorDark = clBlack;
  TColor FBorderColorLight = clCream;
  TBorderColorType FBorderColorType = bctStandard;
  int FBorderRadius = 0;
  TLabel* Lbl = nullptr;
};
