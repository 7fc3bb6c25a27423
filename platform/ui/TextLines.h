#pragma once
// The laid-out form of a multi-line text: its paragraphs (the text between line breaks: CR LF, CR
// or LF) laid out by pango, wrapped at a width or not, with the visual lines that wrapping makes.
//
// Long notes are laid out only where they are looked at. The text is cut into blocks of a few
// kilobytes, each ending after a line break (a paragraph longer than a block is cut into pieces,
// each laid out as a paragraph of its own). A block is laid out when a query or the drawing reaches
// it; until then its lines and height are estimated from the bytes per line of the first block.
// Line numbers and heights after an estimated block are therefore estimates too, exact once every
// block before them was laid out, so a caller that keeps its place keeps an offset, not a line. A
// few dozen blocks keep their layouts; others keep only their measured lines and height. An edit
// lays out again only the paragraphs it touched.
//
// Coordinates are pixels from the top-left corner of the whole text; offsets are byte offsets into
// the UTF-8 text. The text is not copied: the string handed to Reset must stay alive and be the
// text laid out (changed only as ApplyEdit is told) until the next Reset, or until Moved names the
// string that holds it from then on.

#include <cairo.h>

#include <cstddef>
#include <cstdint>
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

  // Lays out Text in Font, wrapped at WrapWidth pixels (at word boundaries, or inside a word longer
  // than a line); a negative width: no wrapping.
  void Reset(const TFont& Font, int WrapWidth, const std::string& Text);
  // The text laid out is now held by Text (the same characters, moved or copied there).
  void Moved(const std::string& Text) { FText = &Text; }
  // Text after Edit changed it: only the paragraphs the edit touched are laid out again.
  void ApplyEdit(const std::string& Text, const TTextModel::TEdit& Edit);
  // Lays out every block, so line numbers and heights are exact (memory stays bounded).
  void LayOutAll();
  // Lays out the block that holds Offset and enough blocks before and after it to cover Above and
  // Below pixels: the line numbers and tops there then stay as they are while a caller walks them.
  void Prepare(size_t Offset, int Above, int Below);

  int LineCount() const { return FFirstLine.back(); }
  int Height() const { return FTop.back(); }
  int LineTop(int Line);
  int LineHeight(int Line);
  // The visual line that shows Offset (a wrapped line's end shows at the start of the next one).
  int LineOfOffset(size_t Offset);
  // The byte range of a visual line, without the line break that ends it.
  void LineRange(int Line, size_t& Begin, size_t& End);
  // The caret's place at Offset: x, top and height of the line.
  TRect CursorRect(size_t Offset);
  // The offset nearest to a point (above the text: its start; below: its end).
  size_t OffsetAt(int X, int Y);
  // The offset on Line nearest to X.
  size_t OffsetOnLine(int Line, int X);

  // Draws the lines that meet the band Top..Bottom (text coordinates) with the text's top-left at
  // X, Y on Cr, the selection SelBegin..SelEnd highlighted.
  void Draw(cairo_t* Cr, int X, int Y, int Top, int Bottom, TColor TextColor, size_t SelBegin, size_t SelEnd,
            TColor SelBack, TColor SelText);

 private:
  struct TParagraph {
    size_t Start = 0, Length = 0, Break = 0;  // from the block's start: bytes of text, then of the break
    PangoLayout* Layout = nullptr;
    std::vector<int> LineTops;                 // relative to the paragraph; one more than its lines
  };
  struct TBlock {
    size_t Start = 0, Length = 0;  // bytes, line breaks included
    bool Measured = false;         // Lines and Height are exact
    int Lines = 0, Height = 0;
    std::vector<TParagraph> Paragraphs;  // while laid out
    std::vector<int> FirstLine, Top;     // of each paragraph within the block, then the totals
    uint64_t Used = 0;
  };
  const std::string& Text() const { return *FText; }
  // Cuts Text[From, To) into blocks; Last: To is the text's end.
  void Cut(size_t From, size_t To, bool Last, std::vector<TBlock>& Out) const;
  size_t BlockEnd(size_t From, size_t To) const;
  // The paragraphs of Text[From, To) relative to Base; Last: To is the text's end, whose last
  // paragraph has no break (it is empty after a final break).
  void Split(size_t Base, size_t From, size_t To, bool Last, std::vector<TParagraph>& Out) const;
  void Layout(TParagraph& P, size_t Base) const;
  void Free(TParagraph& P) const;
  void Free(TBlock& B) const;
  // Lays block B out unless it is; true when its measure changed the index.
  bool Ensure(int B);
  void Measure(TBlock& B) const;
  void Index();
  int Estimate(size_t Bytes) const;
  int BlockOfOffset(size_t Offset) const;
  // The block that holds Line (or the point at Y), laid out.
  int BlockOfLine(int Line);
  int BlockOfY(int Y);
  // The block whose range of Starts (a value for each block, then the end) holds Value.
  int BlockAt(const std::vector<int>& Starts, int Value);
  int ParagraphOfLocalLine(const TBlock& B, int Line) const;
  int ParagraphOfLocalOffset(const TBlock& B, size_t Offset) const;
  // Where Offset lies, its block laid out: the block, its paragraph, and the byte index in that
  // paragraph's layout.
  struct TPlace {
    int Block, Paragraph, Index;
  };
  TPlace PlaceOfOffset(size_t Offset);
  void EditBlock(int B, const TTextModel::TEdit& Edit);

  TFont FFont;
  int FWrapWidth = -1;
  const std::string* FText = nullptr;
  std::vector<TBlock> FBlocks;
  std::vector<int> FFirstLine;  // of each block, then the line count
  std::vector<int> FTop;        // of each block, then the height
  double FLinesPerByte = 0;
  int FLineHeight = 1;
  uint64_t FClock = 0;
};
