// The notepad's preferences: font, colours and the editor's size, kept in the section "Config"
// of the product's settings file. Font and colours are shared by all hosts; the size and the
// auto-scale switch are kept per host name.
#pragma once

#include <cstdint>
#include <string>

class TVSTPluginBase;

// The editor keeps its size within 0.9 of the monitor's work area; a work area of 0 (unknown)
// limits nothing.
int LimitToWorkArea(int size, int workArea);

// A font size the editor can build a font of, whatever the file holds.
int SaneFontSize(int points);

class TConfig {
 public:
  explicit TConfig(TVSTPluginBase* aVSTPlugin);

  // Reads the section "Config" of the module's settings file; a missing key or a value that
  // does not parse keeps the current value, as does a file that cannot be read. The size is kept
  // from 200 × 100 up to what a host's 16-bit rectangle carries, the font size within 6..144.
  void Load();
  // Writes the eight keys; a failure shows "Error saving settings." and goes no further.
  void Save();

  bool AutoScale() const { return FAutoScale; }
  void SetAutoScale(bool v) { FAutoScale = v; }
  int32_t ColorBackground() const { return FColorBackground; }
  void SetColorBackground(int32_t v) { FColorBackground = v; }
  int32_t ColorBorder() const { return FColorBorder; }
  void SetColorBorder(int32_t v) { FColorBorder = v; }
  int32_t ColorText() const { return FColorText; }
  void SetColorText(int32_t v) { FColorText = v; }
  const std::string& FontName() const { return FFontName; }
  void SetFontName(const std::string& v) { FFontName = v; }
  int FontSize() const { return FFontSize; }
  void SetFontSize(int v) { FFontSize = v; }
  int WindowHeight() const { return FWindowHeight; }
  void SetWindowHeight(int v) { FWindowHeight = v; }
  int WindowWidth() const { return FWindowWidth; }
  void SetWindowWidth(int v) { FWindowWidth = v; }

  // The size the host is told before the editor exists: the stored size, limited as the editor
  // limits it and to what the host's 16-bit fields can carry.
  int HostWindowWidth() const;
  int HostWindowHeight() const;

 private:
  bool FAutoScale = false;
  int32_t FColorBackground = 5063997;  // "Steel Grey"
  int32_t FColorBorder = 0xF0FBFF;     // clCream
  int32_t FColorText = 0xF0FBFF;       // clCream
  std::string FFontName = "Consolas";
  int FFontSize = 11;
  int FWindowHeight;
  int FWindowWidth;

 public:
  TVSTPluginBase* VSTPlugin;
};

