#pragma once
// The skins a user can choose, in the order of their numbers: a skin's number is its place here
// and is what the "Skin" setting stores, so a new skin joins at the end. Each applies the visual
// style of its name (the style file of that name in capitals, resources/skins, whose "Name=" line
// is this name) and shows in the editor's Skin menu. The controls' colours of each skin are the row
// of the same number in controls/bkSkinColors.cpp, which cannot live here: the core knows no window.

#include <iterator>

struct TSkin {
  const char* StyleName;
  // What the Skin menu shows.
  const char* Caption;
  // The Skin menu's item is named "MainMain_Skin_" followed by this.
  const char* ItemName;
};

inline constexpr TSkin Skins[] = {
    {"Vudaro", "Vudaro", "Vudaro"},  // the default
    {"Amakrits", "Dark", "Black"},
    {"Light", "Light", "Light"},
    {"Luna", "Luna", "Luna"},
    {"Silver", "Silver", "Silver"},
};
inline constexpr int SkinCount = static_cast<int>(std::size(Skins));

// The skin of a number; the default one for a number that names none.
constexpr const TSkin& SkinOf(int Skin) { return Skins[Skin >= 0 && Skin < SkinCount ? Skin : 0]; }
