#include "platform/ui/FontMap.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Wine's faces (fonts-wine) sit outside fontconfig's folders, so that Wine's Tahoma reaches only
// the programs that ask for it.
constexpr const char* WineFontFolder = "/usr/share/wine/fonts";
// Wine's Tahoma Bold has the advances and the weight of Tahoma Bold but strokes no heavier than the
// regular face's, so bold Tahoma would draw as a spaced-out regular. Emboldening its outlines
// thickens the strokes and keeps its advances, which the layouts' widths were drawn for. A real
// Tahoma Bold, where one is installed, lies elsewhere and draws as it is.
constexpr const char* WineTahomaBold = "/tahomabd.ttf";

// Each Windows family with the free face that stands in for it. Liberation Sans has Arial's
// metrics and is close to Segoe UI and Tahoma (for a system without Wine's Tahoma); Liberation Mono
// is as near Consolas' advance as any free monospace face.
constexpr struct {
  const char* Family;
  const char* Face;
} Aliases[] = {
    {"Segoe UI", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Consolas", "Liberation Mono"},
};

// Each rule puts its free face right after the Windows family, bound as strongly as the family
// itself: a real "Segoe UI" (or Tahoma, Arial, Consolas) still wins where it is installed, and the
// free face comes before the system's generic fallbacks.
std::string AliasRules() {
  std::string rules =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n";
  for (const auto& a : Aliases)
    rules += std::string("  <match target=\"pattern\">\n    <test name=\"family\"><string>") + a.Family +
             "</string></test>\n    <edit name=\"family\" mode=\"append\" binding=\"same\"><string>" + a.Face +
             "</string></edit>\n  </match>\n";
  rules += std::string("  <match target=\"font\">\n    <test name=\"file\"><string>") + WineFontFolder +
           WineTahomaBold + "</string></test>\n    <edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit>\n"
           "  </match>\n";
  return rules + "</fontconfig>\n";
}

FcConfig* CreateConfig() {
  FcConfig* config = FcConfigCreate();
  // The system's (and the user's) configuration first, so every other face and setting stays.
  FcConfigParseAndLoad(config, nullptr, FcTrue);
  FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(AliasRules().c_str()), FcTrue);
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
  // Our references only: a pango context still drawing keeps the map (and the map its
  // configuration) until it goes. Fontconfig's and pango's own caches stay theirs.
  ~TPluginFonts() {
    g_object_unref(Map);
    FcConfigDestroy(Config);
  }
};

// Made once for the library, freed when it unloads.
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

std::vector<std::string> PluginFontFamilies() {
  std::vector<std::string> families;
  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
  if (FcFontSet* set = FcFontList(PluginFontConfig(), pattern, os)) {
    for (int i = 0; i < set->nfont; ++i) {
      FcChar8* family = nullptr;
      if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch && family)
        families.emplace_back(reinterpret_cast<const char*>(family));
    }
    FcFontSetDestroy(set);
  }
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  const auto has = [&](const char* Name) { return std::find(families.begin(), families.end(), Name) != families.end(); };
  for (const auto& a : Aliases)
    if (has(a.Face) && !has(a.Family)) families.emplace_back(a.Family);
  std::sort(families.begin(), families.end());
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}
