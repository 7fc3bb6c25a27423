#pragma once
// The laid-out form of a multi-line text: one pango layout per paragraph (the text between line
// breaks: CR LF, CR or LF), wrapped at a width or not, with the visual lines that wrapping makes.
// An edit lays out again only the paragraphs it touched, so a keystroke in long notes costs the
// paragraph it falls in, not the whole text. Coordinates are pixels from the top-left corner of the
// whole text; offsets are byte offsets into the UTF-8 text.

#include <cairo.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/ui/Font.h"
#include "platform/ui/TextModel.h"
#include "platform/ui/UiTypes.h"

typedef struct _PangoLayout PangoLayout;

class TTextLines {
 public:
  TTextLines();
  ~TTextLines();
  TTextLines(const TTextLines&) = delete;
  TTextLines& operator=(const TTextLines&) = delete;

  // Lays out the whole of Text in Font, wrapped at WrapWidth pixels (at word boundaries, or inside
  // a word longer than a line); a negative width: no wrapping.
  void Reset(const TFont& Font, int WrapWidth, const std::string& Text);
  // Text after Edit changed it: only the paragraphs the edit touched are laid out again.
  void ApplyEdit(const std::string& Text, const TTextModel::TEdit& Edit);

  int LineCount() const;
  int LineTop(int Line) const;
  int LineHeight(int Line) const;
  int Height() const;
  // The visual line that shows Offset (a wrapped line's end shows at the start of the next one).
  int LineOfOffset(size_t Offset) const;
  // The byte range of a visual line, without the line break that ends it.
  void LineRange(int Line, size_t& Begin, size_t& End) const;
  // The caret's place at Offset: x, top and height of the line.
  TRect CursorRect(size_t Offset) const;
  // The offset nearest to a point (above the text: its start; below: its end).
  size_t OffsetAt(int X, int Y) const;
  // The offset on Line nearest to X.
  size_t OffsetOnLine(int Line, int X) const;

  // Draws the lines that meet the band Top..Bottom (text coordinates) with the text's top-left at
  // X, Y on Cr, the selection SelBegin..SelEnd highlighted.
  void Draw(cairo_t* Cr, int X, int Y, int Top, int Bottom, TColor TextColor, size_t SelBegin, size_t SelEnd,
            TColor SelBack, TColor SelText) const;

 private:
  struct TParagraph {
    size_t Start = 0, Length = 0, Break = 0;  // bytes of text, then of the line break after it
    PangoLayout* Layout = nullptr;
    std::vector<int> LineTops;                 // relative to the paragraph; one more than its lines
  };
  // The paragraphs of Text[From, To); AtEnd: To is the text's end, whose last paragraph has no break.
  void Split(const std::string& Text, size_t From, size_t To, bool AtEnd, std::vector<TParagraph>& Out) const;
  void Layout(TParagraph& P, const std::string& Text) const;
  void Free(TParagraph& P) const;
  void Index();
  int ParagraphOfLine(int Line) const;
  int ParagraphOfOffset(size_t Offset) const;
  int ParagraphOfY(int Y) const;

  TFont FFont;
  int FWrapWidth = -1;
  std::string FText;  // the text as last laid out
  std::vector<TParagraph> FParagraphs;
  std::vector<int> FFirstLine;  // of each paragraph, then the line count
  std::vector<int> FTop;        // of each paragraph, then the height
};
