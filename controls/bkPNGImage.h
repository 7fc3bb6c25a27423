#pragma once
// A PNG picture loaded from the library's embedded resources.

#include <string>

#include "platform/ui/PngImage.h"
#include "platform/ui/Resources.h"

class TbkPNGImage : public TPngImage {
 public:
  // Decodes the resource Name of module Instance. A name the module does not hold raises
  // EResNotFound; data that is no valid PNG raises EPngError. The picture keeps its content on failure.
  void LoadFromResourceName(HMODULE Instance, const std::string& Name);
};
