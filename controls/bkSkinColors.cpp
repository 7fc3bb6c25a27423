#include "controls/bkSkinColors.h"

#include "platform/ui/Styles.h"

TbkSkin ActiveSkin() {
  if (!TStyleManager::IsCustomStyleActive()) return skinOther;
  static constexpr const char* kNames[SkinCount] = {"Vudaro", "Amakrits", "Light", "Luna", "Silver"};
  const std::string& name = StyleServices().Name();
  for (int i = 0; i < SkinCount; ++i)
    if (name == kNames[i]) return static_cast<TbkSkin>(i);
  return skinOther;
}
