#include "platform/ui/FontMap.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <string>

#include "platform/ui/Bitmap.h"
#include "platform/ui/Canvas.h"

namespace {

TFont FontOf(const std::string& Name, TFontStyles Style = 0) {
  TFont f;
  f.SetName(Name);
  f.SetHeight(-13);
  f.SetStyle(Style);
  return f;
}

// The family the host's own configuration gives a name.
std::string HostFamily(const char* Name) {
  FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(Name));
  FcConfigSubstitute(nullptr, p, FcMatchPattern);
  FcDefaultSubstitute(p);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, p, &result);
  std::string family;
  FcChar8* f = nullptr;
  if (match && FcPatternGetString(match, FC_FAMILY, 0, &f) == FcResultMatch) family = reinterpret_cast<char*>(f);
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(p);
  return family;
}

bool HostHasFamily(const char* Family) {
  FcPattern* p = FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, Family, nullptr);
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = FcFontList(nullptr, p, os);
  const bool found = set && set->nfont > 0;
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(p);
  return found;
}

TEST(FontMap, TheWindowsFamiliesResolveToMetricCloseFreeFaces) {
  const std::string segoe = HostHasFamily("Segoe UI") ? "Segoe UI" : "Liberation Sans";
  const struct {
    const char* Name;
    TFontStyles Style;
    std::string Family;
  } cases[] = {
      {"Tahoma", 0, "Tahoma"},          {"Tahoma", fsBold, "Tahoma"},
      {"Arial", 0, "Liberation Sans"},  {"Segoe UI", 0, segoe},
      {"Segoe UI", fsBold, segoe},      {"Consolas", 0, "Liberation Mono"},
      {"DejaVu Sans", 0, "DejaVu Sans"},  // what the system has stays as it is
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(ResolvedFontFamily(FontOf(c.Name, c.Style)), c.Family);
  }
  // Wine's Tahoma is narrower than the fallback the system would give it.
  TCanvas canvas;
  canvas.Font() = FontOf("Tahoma");
  const int tahoma = canvas.TextWidth("The preset could not be read.");
  canvas.Font() = FontOf("DejaVu Sans");
  EXPECT_LT(tahoma, canvas.TextWidth("The preset could not be read."));
}

// How much ink Text takes, black on white, in Font: the sum of every pixel's darkness.
long InkOf(const TFont& Font, const std::string& Text) {
  TBitmap b;
  b.SetSize(200, 40);
  TCanvas& c = b.Canvas();
  c.Brush() = TBrush{clWhite, bsSolid};
  c.FillRect(TRect{0, 0, b.Width(), b.Height()});
  c.Brush().Style = bsClear;
  c.Font() = Font;
  c.Font().SetColor(clBlack);
  c.TextOut(4, 4, Text);
  long ink = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) ink += 255 - (b.Pixel(x, y) & 0xFF);
  return ink;
}

// Wine's Tahoma Bold has the bold advances but the regular strokes: unmended, a bold Tahoma caption
// drew as a spaced-out regular one. Every family the forms draw bold must draw heavier, at the
// captions' size and at the buttons'.
TEST(FontMap, BoldTextDrawsHeavierThanRegularTextInEveryWindowsFamily) {
  const std::string text = "Load Preset";
  for (const char* name : {"Tahoma", "Segoe UI", "Arial", "Consolas"})
    for (const int height : {-16, -13}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(height));
      TFont regular = FontOf(name), bold = FontOf(name, fsBold);
      regular.SetHeight(height);
      bold.SetHeight(height);
      // Real bold faces take about 1.4 times the regular ink.
      EXPECT_GT(InkOf(bold, text), InkOf(regular, text) * 5 / 4);
      TCanvas canvas;
      canvas.Font() = regular;
      const int regularWidth = canvas.TextWidth(text);
      canvas.Font() = bold;
      EXPECT_GE(canvas.TextWidth(text), regularWidth);
    }
}

TEST(FontMap, TheHostsConfigurationAndFontMapStayAsTheyWere) {
  FcInit();
  FcConfig* hostConfig = FcConfigGetCurrent();
  const std::string hostTahoma = HostFamily("Tahoma");
  PangoFontMap* hostMap = pango_cairo_font_map_get_default();

  TCanvas canvas;
  canvas.Font() = FontOf("Tahoma");
  canvas.TextWidth("Drawn through the plug-in's fonts");

  EXPECT_NE(PluginFontMap(), hostMap);
  EXPECT_NE(PluginFontConfig(), hostConfig);
  EXPECT_EQ(FcConfigGetCurrent(), hostConfig);
  EXPECT_EQ(pango_cairo_font_map_get_default(), hostMap);
  EXPECT_NE(pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(hostMap)), PluginFontConfig());
  EXPECT_EQ(HostFamily("Tahoma"), hostTahoma);
  EXPECT_FALSE(HostHasFamily("Tahoma"));  // Wine's faces stay out of the host's configuration
}

}  // namespace
