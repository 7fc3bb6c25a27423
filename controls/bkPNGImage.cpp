/*
 * Finds an embedded resource by name and decodes its bytes as the picture.
 */
#include "controls/bkPNGImage.h"

void TbkPNGImage::LoadFromResourceName(HMODULE Instance, const std::string& Name) {
  const TResourceEntry& r = ResourceByName(Instance, Name);
  LoadFromStream(r.Data, r.Size);
}
