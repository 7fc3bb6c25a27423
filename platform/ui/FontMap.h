#pragma once
// The plug-in's own font configuration. The layouts draw faces the Windows families of the form
// descriptions name ("Segoe UI", "Tahoma", "Arial", "Consolas"); Linux lacks them, and its usual
// substitute (DejaVu Sans) is much wider than the faces those fixed layouts were drawn for. So the
// layer lays text out through a pango font map of its own, on a fontconfig configuration of its
// own: the system's configuration, plus Wine's Tahoma (its bold face emboldened) and alias rules
// that give each Windows family a metric-close free face. The host's configuration
// (FcConfigGetCurrent) and pango's default font map are never changed, so the host's own text
// looks as before.

#include <string>

#include "platform/ui/Font.h"

typedef struct _PangoFontMap PangoFontMap;
typedef struct _FcConfig FcConfig;

// The font map every canvas lays text out with, made on first use (not owned by the caller).
PangoFontMap* PluginFontMap();
// The configuration under it.
FcConfig* PluginFontConfig();
// The family of the face that text in Font is drawn with.
std::string ResolvedFontFamily(const TFont& Font);
