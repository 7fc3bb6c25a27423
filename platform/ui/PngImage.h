#pragma once
// A PNG picture decoded into a 32-bit pixel map with alpha.

#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/ui/Bitmap.h"

class EPngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TPngImage : public TGraphic {
 public:
  // Decodes PNG data; raises EPngError for data that is no valid PNG (the picture stays as it was).
  void LoadFromStream(const uint8_t* Data, size_t Size);
  void LoadFromFile(const std::string& FileName);
  // The straight (not premultiplied) ARGB word of a pixel; 0 outside the picture.
  uint32_t PixelARGB(int X, int Y) const;
};
