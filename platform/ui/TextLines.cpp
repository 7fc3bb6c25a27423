/*
 * Lays out long text with pango piece by piece, so that only blocks near what is shown need
 * layouts. The text is cut into blocks, a block into paragraphs when it is first needed, and each
 * paragraph gets one pango layout. Ensure lays out a block and drops an old one; blocks not yet
 * measured count with estimated lines and heights. Index adds these up into the first line and top
 * of each block, which the queries search, and must run after a block or its measure changes. The
 * text itself is held by pointer and must outlive its use here.
 */
#include "platform/ui/TextLines.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"
#include "platform/ui/Styles.h"

namespace {
// A block ends at the first line break after this many bytes (a piece of a longer paragraph ends
// here); a block is laid out in a few milliseconds.
constexpr size_t BlockBytes = 4096;
// The longest piece of a paragraph without a blank.
constexpr size_t UnbrokenBytes = 512;
// Blocks that keep their layouts; the drawing of a window needs a few.
constexpr size_t LaidOutBlocks = 48;

void SetSource(cairo_t* Cr, TColor C) {
  const TColor rgb = ColorToRGB(C);
  cairo_set_source_rgb(Cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}

bool IsBreak(char C) { return C == '\r' || C == '\n'; }
}  // namespace

TTextLines::TTextLines() {
  // Static because Reset keeps the address of the text, not a copy. The width of -1 means no
  // wrapping.
  static const std::string empty;
  Reset(FFont, -1, empty);
}

TTextLines::~TTextLines() {
  for (TBlock& b : FBlocks) Free(b);
}

void TTextLines::Free(TParagraph& P) const {
  if (P.Layout) g_object_unref(P.Layout);
  P.Layout = nullptr;
}

// An empty paragraph list marks a block as not laid out. Lines, Height and Measured are left
// alone, so the block keeps its place in the index.
void TTextLines::Free(TBlock& B) const {
  for (TParagraph& p : B.Paragraphs) Free(p);
  B.Paragraphs.clear();
  B.FirstLine.clear();
  B.Top.clear();
}

void TTextLines::Reset(const TFont& Font, int WrapWidth, const std::string& Text) {
  for (TBlock& b : FBlocks) Free(b);
  FBlocks.clear();
  FFont = Font;
  FWrapWidth = WrapWidth;
  FText = &Text;
  // Passing true for Last yields at least one block even for an empty text, which the calls to
  // front() and back() rely on.
  Cut(0, Text.size(), true, FBlocks);
  // The first block gives the bytes per line and the line height the estimates of the others use.
  FLinesPerByte = 0;
  Ensure(0);
  const TBlock& first = FBlocks.front();
  FLineHeight = std::max(1, first.Height / std::max(1, first.Lines));
  // A first block of 4100 bytes with 82 lines and 1640 pixels gives 20 pixels per line and 0.02
  // lines per byte; a 6000-byte block then counts as 120 lines, 2400 pixels high.
  FLinesPerByte = first.Length > 0 ? double(first.Lines) / double(first.Length) : 1.0 / 64;
  // Ensure(0) has already indexed with a rate of zero, one line per unmeasured block; this
  // replaces those figures.
  Index();
}

size_t TTextLines::BlockEnd(size_t From, size_t To) const {
  const std::string& t = Text();
  // A remainder of up to 6144 bytes stays whole, which avoids a tiny last block. Otherwise the
  // search for a break covers bytes 4096 to 8191, and a CR LF pair is kept in one block.
  if (To - From <= BlockBytes + BlockBytes / 2) return To;
  const size_t limit = std::min(To, From + 2 * BlockBytes);
  for (size_t i = From + BlockBytes; i < limit; ++i)
    if (IsBreak(t[i])) return i + (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n' ? 2 : 1);
  // A long paragraph: a piece ends after its last blank before the mark. A run without blanks is
  // cut shorter: pango's time to break a word grows with the square of its length.
  for (size_t i = From + BlockBytes; i > From + UnbrokenBytes; --i)
    if (t[i - 1] == ' ') return i;
  return Utf8BoundaryAtOrBefore(t, From + UnbrokenBytes);
}

void TTextLines::Cut(size_t From, size_t To, bool Last, std::vector<TBlock>& Out) const {
  if (From == To) {
    // An empty range needs a block only at the end of the text, where the caret must still find a
    // line.
    if (Last) Out.push_back(TBlock{From, 0});
    return;
  }
  for (size_t p = From; p < To;) {
    const size_t end = BlockEnd(p, To);
    Out.push_back(TBlock{p, end - p});
    p = end;
  }
}

// Paragraph starts are relative to Base, the block's start, so they stay valid when the whole
// block moves. For "ab\r\ncd" the pieces are start 0, length 2, break 2 and start 4, length 2,
// break 0. The break bytes are not part of Length.
void TTextLines::Split(size_t Base, size_t From, size_t To, bool Last, std::vector<TParagraph>& Out) const {
  const std::string& t = Text();
  size_t start = From;
  for (size_t i = From; i < To; ++i) {
    if (!IsBreak(t[i])) continue;
    const size_t brk = (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ? 2 : 1;
    Out.push_back(TParagraph{start - Base, i - start, brk, nullptr, {}});
    // Steps over the LF of a CR LF pair, which would otherwise count as a second break.
    i += brk - 1;
    start = i + 1;
  }
  // The text's last paragraph has no break after it (it is empty after a final break); a piece of
  // a long paragraph has none either.
  if (start < To || Last) Out.push_back(TParagraph{start - Base, To - start, 0, nullptr, {}});
}

void TTextLines::Layout(TParagraph& P, size_t Base) const {
  P.Layout = CreateTextLayout(FFont, Text().substr(Base + P.Start, P.Length));
  // Only the text's own characters are drawn: no hyphen where a word longer than a line breaks.
  PangoAttrList* given = pango_layout_get_attributes(P.Layout);
  // The list belongs to the layout, so a copy is changed. The layout takes its own reference when
  // the copy is set, and ours is released afterwards.
  PangoAttrList* attrs = given ? pango_attr_list_copy(given) : pango_attr_list_new();
  pango_attr_list_insert(attrs, pango_attr_insert_hyphens_new(FALSE));
  pango_layout_set_attributes(P.Layout, attrs);
  pango_attr_list_unref(attrs);
  if (FWrapWidth >= 0) {
    // Pango takes the width in its own units, PANGO_SCALE to a pixel, and reads a negative one as
    // no wrapping; hence at least 1.
    pango_layout_set_width(P.Layout, std::max(1, FWrapWidth) * PANGO_SCALE);
    pango_layout_set_wrap(P.Layout, PANGO_WRAP_WORD_CHAR);
  }
  P.LineTops.clear();
  PangoLayoutIter* it = pango_layout_get_iter(P.Layout);
  do {
    int y0 = 0, y1 = 0;
    pango_layout_iter_get_line_yrange(it, &y0, &y1);
    P.LineTops.push_back(PANGO_PIXELS(y0));
  } while (pango_layout_iter_next_line(it));
  pango_layout_iter_free(it);
  PangoRectangle logical;
  pango_layout_get_extents(P.Layout, nullptr, &logical);
  // One entry more than there are lines: three lines of 20 pixels give 0, 20, 40, 60, so a line's
  // height is the difference of neighbours. The last line gets at least one pixel.
  P.LineTops.push_back(std::max(PANGO_PIXELS(logical.height), P.LineTops.back() + 1));
}

// Builds running totals with a closing entry. Paragraphs of 3 and 2 lines, each 20 pixels high,
// give FirstLine 0, 3, 5 and Top 0, 60, 100.
void TTextLines::Measure(TBlock& B) const {
  B.FirstLine.resize(B.Paragraphs.size() + 1);
  B.Top.resize(B.Paragraphs.size() + 1);
  int line = 0, top = 0;
  for (size_t i = 0; i < B.Paragraphs.size(); ++i) {
    B.FirstLine[i] = line;
    B.Top[i] = top;
    line += int(B.Paragraphs[i].LineTops.size()) - 1;
    top += B.Paragraphs[i].LineTops.back();
  }
  B.FirstLine.back() = line;
  B.Top.back() = top;
  B.Lines = line;
  B.Height = top;
  B.Measured = true;
}

// Returns true only when the block's measure changed and the index was rebuilt; line numbers and
// tops read before the call are then out of date.
bool TTextLines::Ensure(int B) {
  TBlock& b = FBlocks[size_t(B)];
  // Stamped even when the layouts exist, so a block in use counts as recent and is not the next to
  // be dropped.
  b.Used = ++FClock;
  if (!b.Paragraphs.empty()) return false;
  Split(b.Start, b.Start, b.Start + b.Length, size_t(B) + 1 == FBlocks.size(), b.Paragraphs);
  for (TParagraph& p : b.Paragraphs) Layout(p, b.Start);
  // Kept for the comparison below: a block whose layouts were dropped and made again usually
  // measures the same, and the index can stay.
  const bool wasMeasured = b.Measured;
  const int lines = b.Lines, height = b.Height;
  Measure(b);
  // The least recently used layouts go; their blocks keep their measure.
  size_t laidOut = 0;
  for (const TBlock& o : FBlocks) laidOut += o.Paragraphs.empty() ? 0 : 1;
  // One call adds at most one laid-out block, so dropping one is enough to hold the limit.
  if (laidOut > LaidOutBlocks) {
    TBlock* oldest = nullptr;
    for (TBlock& o : FBlocks)
      if (!o.Paragraphs.empty() && (!oldest || o.Used < oldest->Used)) oldest = &o;
    if (oldest && oldest != &b) Free(*oldest);
  }
  if (wasMeasured && lines == b.Lines && height == b.Height) return false;
  Index();
  return true;
}

// Lays out the block holding Offset, then neighbours until the wanted pixels are covered. The
// block's own height counts towards Below but not Above: with blocks 1600 pixels high and 300
// wanted each way, one block above is added and none below.
void TTextLines::Prepare(size_t Offset, int Above, int Below) {
  const int k = BlockOfOffset(Offset);
  for (int i = k, shown = 0; i >= 0 && (i == k || shown < Above); --i) {
    Ensure(i);
    if (i < k) shown += FBlocks[size_t(i)].Height;
  }
  for (size_t i = size_t(k) + 1, shown = size_t(FBlocks[size_t(k)].Height); i < FBlocks.size() && shown < size_t(std::max(0, Below)); ++i) {
    Ensure(int(i));
    shown += size_t(FBlocks[i].Height);
  }
}

int TTextLines::Estimate(size_t Bytes) const {
  return std::max(1, int(std::lround(double(Bytes) * FLinesPerByte)));
}

// Measured blocks count with their real size, others with the estimate. The closing entries hold
// the totals for the whole text.
void TTextLines::Index() {
  FFirstLine.resize(FBlocks.size() + 1);
  FTop.resize(FBlocks.size() + 1);
  int line = 0, top = 0;
  for (size_t i = 0; i < FBlocks.size(); ++i) {
    const TBlock& b = FBlocks[i];
    FFirstLine[i] = line;
    FTop[i] = top;
    const int lines = b.Measured ? b.Lines : Estimate(b.Length);
    line += lines;
    top += b.Measured ? b.Height : lines * FLineHeight;
  }
  FFirstLine.back() = line;
  FTop.back() = top;
}

// Replaces each estimate by a real measure. Layouts beyond the limit are dropped on the way, but
// the measures remain.
void TTextLines::LayOutAll() {
  for (size_t i = 0; i < FBlocks.size(); ++i) Ensure(int(i));
}

// ---- finding blocks and paragraphs ----

int TTextLines::BlockOfOffset(size_t Offset) const {
  // Finds the last block starting at or before Offset. With starts 0, 4100 and 8200, offset 4100
  // belongs to block 1, and an offset past the end to the last block.
  const auto it = std::upper_bound(FBlocks.begin(), FBlocks.end(), Offset,
                                   [](size_t o, const TBlock& b) { return o < b.Start; });
  return std::max(0, int(it - FBlocks.begin()) - 1);
}

int TTextLines::BlockOfLine(int Line) { return BlockAt(FFirstLine, Line); }

int TTextLines::BlockOfY(int Y) { return BlockAt(FTop, Y); }

int TTextLines::BlockAt(const std::vector<int>& Starts, int Value) {
  for (;;) {
    const int v = std::clamp(Value, 0, std::max(0, Starts.back() - 1));
    const auto it = std::upper_bound(Starts.begin(), Starts.end() - 1, v);
    const int b = std::max(0, int(it - Starts.begin()) - 1);
    // A block laid out may hold fewer or more lines than estimated: look again.
    if (!Ensure(b)) return b;
  }
}

int TTextLines::ParagraphOfLocalLine(const TBlock& B, int Line) const {
  const auto it = std::upper_bound(B.FirstLine.begin(), B.FirstLine.end() - 1, std::clamp(Line, 0, B.Lines - 1));
  return std::max(0, int(it - B.FirstLine.begin()) - 1);
}

int TTextLines::ParagraphOfLocalOffset(const TBlock& B, size_t Offset) const {
  // An offset inside a line break falls to the paragraph before it, as the next one starts only
  // after the break.
  const auto it = std::upper_bound(B.Paragraphs.begin(), B.Paragraphs.end(), Offset,
                                   [](size_t o, const TParagraph& p) { return o < p.Start; });
  return std::max(0, int(it - B.Paragraphs.begin()) - 1);
}

// ---- edits ----

void TTextLines::ApplyEdit(const std::string& Text, const TTextModel::TEdit& Edit) {
  // The size before the edit, taken from the blocks, because the string FText points to has
  // already been changed. With 100 bytes laid out, replacing 5 by 2 must leave a string of 97.
  const size_t size = FBlocks.back().Start + FBlocks.back().Length;
  if (&Text != FText || Edit.Start > size || Edit.OldLength > size - Edit.Start ||
      Text.size() + Edit.OldLength != size + Edit.NewLength) {
    Reset(FFont, FWrapWidth, Text);  // not an edit of the text laid out
    return;
  }
  const int first = BlockOfOffset(Edit.Start), last = BlockOfOffset(Edit.Start + Edit.OldLength);
  const TBlock& b = FBlocks[size_t(first)];
  const bool lastBlock = size_t(first) + 1 == FBlocks.size();
  // Inside one block, away from its edges (where a break may join one beyond it), and not growing
  // it past a block: its paragraphs are edited in place.
  if (first == last && (Edit.Start > b.Start || first == 0) &&
      (Edit.Start + Edit.OldLength < b.Start + b.Length || lastBlock) && Edit.NewLength <= BlockBytes) {
    EditBlock(first, Edit);
  } else {
    // The blocks the edit touched and one on either side are cut afresh, to be laid out when seen.
    const int from = std::max(0, first - 1), to = std::min(int(FBlocks.size()) - 1, last + 1);
    const size_t begin = FBlocks[size_t(from)].Start;
    // Counted in the edited text; begin needs no shift because it lies at or before the edit.
    const size_t end = FBlocks[size_t(to)].Start + FBlocks[size_t(to)].Length + Edit.NewLength - Edit.OldLength;
    std::vector<TBlock> fresh;
    Cut(begin, end, size_t(to) + 1 == FBlocks.size(), fresh);
    // Layouts are released by hand before their blocks are erased, since the raw pointers would
    // otherwise be lost.
    for (int i = from; i <= to; ++i) Free(FBlocks[size_t(i)]);
    FBlocks.erase(FBlocks.begin() + from, FBlocks.begin() + to + 1);
    // After the erase, index from is the first block behind the cut. These are shifted before the
    // fresh blocks go in, whose starts already count in the edited text.
    for (size_t i = size_t(from); i < FBlocks.size(); ++i) FBlocks[i].Start += Edit.NewLength - Edit.OldLength;
    FBlocks.insert(FBlocks.begin() + from, fresh.begin(), fresh.end());
  }
  Index();
}

void TTextLines::EditBlock(int B, const TTextModel::TEdit& Edit) {
  TBlock& b = FBlocks[size_t(B)];
  const size_t delta = Edit.NewLength - Edit.OldLength;  // modulo: a shrink wraps and adds back
  for (size_t i = size_t(B) + 1; i < FBlocks.size(); ++i) FBlocks[i].Start += delta;
  b.Length += delta;
  if (b.Paragraphs.empty()) {
    // Without layouts there is nothing to edit in place; the block goes back to an estimate until
    // it is needed.
    b.Measured = false;
    return;
  }
  // The paragraphs the edit touched, and one on either side: a break typed next to a lone CR or LF
  // joins with it into one CR LF.
  const size_t start = Edit.Start - b.Start;
  const int first = std::max(0, ParagraphOfLocalOffset(b, start) - 1);
  const int last = std::min(int(b.Paragraphs.size()) - 1, ParagraphOfLocalOffset(b, start + Edit.OldLength) + 1);
  const TParagraph& lp = b.Paragraphs[size_t(last)];
  const size_t from = b.Paragraphs[size_t(first)].Start;
  // The end of the last touched paragraph, its break included, as an offset in the edited block.
  const size_t to = lp.Start + lp.Length + lp.Break + delta;
  std::vector<TParagraph> fresh;
  // Only the paragraph that ends the whole text may lack a break and be empty; elsewhere Split
  // must not add one.
  const bool atEnd = size_t(B) + 1 == FBlocks.size() && size_t(last) + 1 == b.Paragraphs.size();
  Split(b.Start, b.Start + from, b.Start + to, atEnd, fresh);
  for (TParagraph& p : fresh) Layout(p, b.Start);
  for (int i = first; i <= last; ++i) Free(b.Paragraphs[size_t(i)]);
  // Shifted while last still indexes the old list; the fresh paragraphs already have their new
  // starts.
  for (size_t i = size_t(last) + 1; i < b.Paragraphs.size(); ++i) b.Paragraphs[i].Start += delta;
  b.Paragraphs.erase(b.Paragraphs.begin() + first, b.Paragraphs.begin() + last + 1);
  b.Paragraphs.insert(b.Paragraphs.begin() + first, fresh.begin(), fresh.end());
  Measure(b);
}

// ---- queries ----

int TTextLines::LineTop(int Line) {
  if (Line >= LineCount()) return Height();
  const int k = BlockOfLine(Line);
  const TBlock& b = FBlocks[size_t(k)];
  const int local = std::max(0, Line) - FFirstLine[size_t(k)];
  const int p = ParagraphOfLocalLine(b, local);
  // Adds block, paragraph and line tops: 1600, 60 and 40 give 1700.
  return FTop[size_t(k)] + b.Top[size_t(p)] + b.Paragraphs[size_t(p)].LineTops[size_t(local - b.FirstLine[size_t(p)])];
}

int TTextLines::LineHeight(int Line) {
  const int k = BlockOfLine(Line);
  const TBlock& b = FBlocks[size_t(k)];
  const int local = std::clamp(Line - FFirstLine[size_t(k)], 0, b.Lines - 1);
  const int p = ParagraphOfLocalLine(b, local);
  const std::vector<int>& tops = b.Paragraphs[size_t(p)].LineTops;
  const size_t i = size_t(local - b.FirstLine[size_t(p)]);
  return tops[i + 1] - tops[i];
}

// Ensures the block, so callers can use the paragraph's layout at once.
TTextLines::TPlace TTextLines::PlaceOfOffset(size_t Offset) {
  const int k = BlockOfOffset(Offset);
  Ensure(k);
  const TBlock& b = FBlocks[size_t(k)];
  const size_t o = Offset - std::min(Offset, b.Start);
  const int p = ParagraphOfLocalOffset(b, o);
  const TParagraph& para = b.Paragraphs[size_t(p)];
  // An offset within the break is held at the paragraph's end: for "ab\r\n", offset 3 gives index
  // 2. The inner minimum keeps the unsigned subtraction from wrapping.
  return {k, p, int(std::min(o - std::min(o, para.Start), para.Length))};
}

int TTextLines::LineOfOffset(size_t Offset) {
  const TPlace at = PlaceOfOffset(Offset);
  const TBlock& b = FBlocks[size_t(at.Block)];
  int line = 0, x = 0;
  pango_layout_index_to_line_x(b.Paragraphs[size_t(at.Paragraph)].Layout, at.Index, 0, &line, &x);
  return FFirstLine[size_t(at.Block)] + b.FirstLine[size_t(at.Paragraph)] + std::max(0, line);
}

void TTextLines::LineRange(int Line, size_t& Begin, size_t& End) {
  const int k = BlockOfLine(Line);
  const TBlock& b = FBlocks[size_t(k)];
  const int local = std::clamp(Line - FFirstLine[size_t(k)], 0, b.Lines - 1);
  const int p = ParagraphOfLocalLine(b, local);
  const TParagraph& para = b.Paragraphs[size_t(p)];
  const PangoLayoutLine* l = pango_layout_get_line_readonly(para.Layout, local - b.FirstLine[size_t(p)]);
  // Pango counts bytes from the paragraph's start, so block and paragraph starts are added. The
  // range leaves out the line break.
  Begin = b.Start + para.Start + size_t(l->start_index);
  End = std::min(Begin + size_t(l->length), b.Start + para.Start + para.Length);
}

TRect TTextLines::CursorRect(size_t Offset) {
  const TPlace at = PlaceOfOffset(Offset);
  const TBlock& b = FBlocks[size_t(at.Block)];
  PangoRectangle strong;
  pango_layout_get_cursor_pos(b.Paragraphs[size_t(at.Paragraph)].Layout, at.Index, &strong, nullptr);
  const int top = FTop[size_t(at.Block)] + b.Top[size_t(at.Paragraph)] + PANGO_PIXELS(strong.y);
  // One pixel wide and at least one high, in the coordinates of the whole text.
  return Rect(PANGO_PIXELS(strong.x), top, PANGO_PIXELS(strong.x) + 1, top + std::max(1, PANGO_PIXELS(strong.height)));
}

size_t TTextLines::OffsetOnLine(int Line, int X) {
  const int k = BlockOfLine(Line);
  const TBlock& b = FBlocks[size_t(k)];
  const int local = std::clamp(Line - FFirstLine[size_t(k)], 0, b.Lines - 1);
  const int p = ParagraphOfLocalLine(b, local);
  const TParagraph& para = b.Paragraphs[size_t(p)];
  PangoLayoutLine* l = pango_layout_get_line_readonly(para.Layout, local - b.FirstLine[size_t(p)]);
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(l, X * PANGO_SCALE, &index, &trailing);
  const size_t start = b.Start + para.Start;
  size_t o = start + size_t(index);
  // Pango reports the character hit and, for a point in its trailing half, how many characters to
  // move on to reach its far edge.
  for (int i = 0; i < trailing; ++i) o = Utf8NextOffset(Text(), o);
  // The end of a wrapped line is the start of the next one: stay before the character that wrapped.
  const size_t lineEnd = start + size_t(l->start_index + l->length);
  // If a wrapped line covers bytes 0 to 9 of plain ASCII, a point right of it gives 10, which
  // belongs to the next line; the result becomes 9.
  if (lineEnd < start + para.Length && o >= lineEnd) o = Utf8PrevOffset(Text(), lineEnd);
  return std::min(o, start + para.Length);
}

size_t TTextLines::OffsetAt(int X, int Y) {
  // Above the text the first line answers; below it, the clamping in BlockAt leads to the last
  // block.
  if (Y < 0) return OffsetOnLine(0, X);
  const int k = BlockOfY(Y);
  const TBlock& b = FBlocks[size_t(k)];
  const int y = std::clamp(Y - FTop[size_t(k)], 0, std::max(0, b.Height - 1));
  const auto pt = std::upper_bound(b.Top.begin(), b.Top.end() - 1, y);
  const int p = std::max(0, int(pt - b.Top.begin()) - 1);
  const std::vector<int>& tops = b.Paragraphs[size_t(p)].LineTops;
  const auto lt = std::upper_bound(tops.begin(), tops.end() - 1, y - b.Top[size_t(p)]);
  const int line = FFirstLine[size_t(k)] + b.FirstLine[size_t(p)] + std::max(0, int(lt - tops.begin()) - 1);
  return OffsetOnLine(line, X);
}

// Top and Bottom bound the visible strip in text coordinates, while X and Y say where the text's
// own origin lies on the surface.
void TTextLines::Draw(cairo_t* Cr, int X, int Y, int Top, int Bottom, TColor TextColor, size_t SelBegin,
                      size_t SelEnd, TColor SelBack, TColor SelText) {
  if (Bottom <= Top) return;
  for (size_t k = size_t(BlockOfY(Top)); k < FBlocks.size() && FTop[k] < Bottom; ++k) {
    // May move the tops of later blocks, but not of this one, so FTop[k] still holds and the loop
    // test reads the new values.
    Ensure(int(k));
    const TBlock& b = FBlocks[k];
    for (size_t i = 0; i < b.Paragraphs.size(); ++i) {
      const TParagraph& p = b.Paragraphs[i];
      const int top = FTop[k] + b.Top[i];
      if (top >= Bottom) break;
      if (top + p.LineTops.back() <= Top) continue;
      const int y = Y + top;
      cairo_move_to(Cr, X, y);
      SetSource(Cr, TextColor);
      pango_cairo_show_layout(Cr, p.Layout);
      const size_t start = b.Start + p.Start;
      // The paragraph is already painted in the plain colour; without selected characters of its
      // own it is finished.
      if (SelEnd <= start || SelBegin >= start + p.Length || SelBegin == SelEnd) continue;
      const int s = int(std::max(SelBegin, start) - start), e = int(std::min(SelEnd, start + p.Length) - start);
      cairo_save(Cr);
      cairo_new_path(Cr);
      const int lines = int(p.LineTops.size()) - 1;
      for (int l = 0; l < lines; ++l) {
        int* ranges = nullptr;
        int n = 0;
        // One line can yield several ranges, since a selection in mixed left-to-right and
        // right-to-left text need not be contiguous on screen. The array is ours to free.
        pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(p.Layout, l), s, e, &ranges, &n);
        for (int r = 0; r < n; ++r) {
          const int x0 = PANGO_PIXELS(ranges[2 * r]), x1 = PANGO_PIXELS(ranges[2 * r + 1]);
          if (x1 > x0)
            cairo_rectangle(Cr, X + x0, y + p.LineTops[size_t(l)], x1 - x0, p.LineTops[size_t(l) + 1] - p.LineTops[size_t(l)]);
        }
        g_free(ranges);
      }
      // Preserving the path lets the same rectangles be filled with the selection colour. The
      // paragraph is then drawn again over them, and the clip confines the selected text colour to
      // the selection.
      cairo_clip_preserve(Cr);
      SetSource(Cr, SelBack);
      cairo_fill(Cr);
      cairo_move_to(Cr, X, y);
      SetSource(Cr, SelText);
      pango_cairo_show_layout(Cr, p.Layout);
      cairo_restore(Cr);
    }
  }
}
