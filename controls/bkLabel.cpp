#include "controls/bkLabel.h"

#include "controls/bkCommonDraw.h"
#include "platform/ui/Styles.h"

void TbkLabel::Loaded() {
  TbkDpiFont<TLabel>::Loaded();
  if (Transparent()) return;
  // Opaque labels take the skin's colour whether or not a custom style is active.
  const TCustomStyleServices& style = StyleServices();
  const std::string& name = style.Name();
  TColor color = clBtnShadow;
  if (name == "Vudaro") color = LightenColor(style.GetStyleColor(scListBox), 3);
  else if (name == "Amakrits") color = style.GetStyleColor(scListBox);
  else if (name == "Light") color = style.GetStyleColor(scGenericBackground);
  else if (name == "Luna") color = style.GetStyleColor(scToolBarGradientEnd);
  else if (name == "Silver") color = DarkenColor(style.GetStyleColor(scToolBarGradientEnd), 5);
  SetColor(color);
}
