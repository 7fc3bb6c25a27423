#include "platform/ui/FontMap.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

namespace {

// Wine's faces (fonts-wine) sit outside fontconfig's folders, so that Wine's Tahoma reaches only
// the programs that ask for it.
constexpr const char* WineFontFolder = "/usr/share/wine/fonts";

// Each rule puts its free face right after the Windows family, bound as strongly as the family
// itself: a real "Segoe UI" (or Tahoma, Arial, Consolas) still wins where it is installed, and the
// free face comes before the system's generic fallbacks. Liberation Sans has Arial's metrics and is
// close to Segoe UI; Liberation Mono is as near Consolas' advance as any free monospace face.
constexpr const char* AliasRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <match target="pattern">
    <test name="family"><string>Segoe UI</string></test>
    <edit name="family" mode="append" binding="same"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>Arial</string></test>
    <edit name="family" mode="append" binding="same"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>Tahoma</string></test>
    <edit name="family" mode="append" binding="same"><string>Liberation Sans</string></edit>
  </match>
  <match target="pattern">
    <test name="family"><string>Consolas</string></test>
    <edit name="family" mode="append" binding="same"><string>Liberation Mono</string></edit>
  </match>
</fontconfig>
)";

FcConfig* CreateConfig() {
  FcConfig* config = FcConfigCreate();
  // The system's (and the user's) configuration first, so every other face and setting stays.
  FcConfigParseAndLoad(config, nullptr, FcTrue);
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(AliasRules), FcTrue);
  FcConfigBuildFonts(config);
  FcConfigAppFontAddDir(config, reinterpret_cast<const FcChar8*>(WineFontFolder));
  return config;
}

struct TPluginFonts {
  FcConfig* Config = CreateConfig();
  PangoFontMap* Map = [this] {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), Config);
    return map;
  }();
};

// Made once for the life of the library; fontconfig and pango keep their own caches as long.
TPluginFonts& PluginFonts() {
  static TPluginFonts fonts;
  return fonts;
}

}  // namespace

PangoFontMap* PluginFontMap() { return PluginFonts().Map; }

FcConfig* PluginFontConfig() { return PluginFonts().Config; }

std::string ResolvedFontFamily(const TFont& Font) {
  PangoContext* context = pango_font_map_create_context(PluginFontMap());
  PangoFontDescription* d = Font.CreateDescription();
  PangoFont* font = pango_font_map_load_font(PluginFontMap(), context, d);
  std::string family;
  if (font) {
    PangoFontDescription* got = pango_font_describe(font);
    if (const char* f = pango_font_description_get_family(got)) family = f;
    pango_font_description_free(got);
    g_object_unref(font);
  }
  pango_font_description_free(d);
  g_object_unref(context);
  return family;
}
