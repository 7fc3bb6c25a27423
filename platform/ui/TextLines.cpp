#include "platform/ui/TextLines.h"

#include <pango/pangocairo.h>

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Styles.h"

namespace {
void SetSource(cairo_t* Cr, TColor C) {
  const TColor rgb = ColorToRGB(C);
  cairo_set_source_rgb(Cr, GetRValue(rgb) / 255.0, GetGValue(rgb) / 255.0, GetBValue(rgb) / 255.0);
}
}  // namespace

TTextLines::TTextLines() { Reset(FFont, -1, ""); }

TTextLines::~TTextLines() {
  for (TParagraph& p : FParagraphs) Free(p);
}

void TTextLines::Free(TParagraph& P) const {
  if (P.Layout) g_object_unref(P.Layout);
  P.Layout = nullptr;
}

void TTextLines::Reset(const TFont& Font, int WrapWidth, const std::string& Text) {
  FFont = Font;
  FWrapWidth = WrapWidth;
  for (TParagraph& p : FParagraphs) Free(p);
  FParagraphs.clear();
  FText = Text;
  Split(FText, 0, FText.size(), true, FParagraphs);
  for (TParagraph& p : FParagraphs) Layout(p, FText);
  Index();
}

void TTextLines::ApplyEdit(const std::string& Text, const TTextModel::TEdit& Edit) {
  if (Edit.Start > FText.size() || Edit.OldLength > FText.size() - Edit.Start ||
      Text.size() + Edit.OldLength != FText.size() + Edit.NewLength) {
    Reset(FFont, FWrapWidth, Text);  // not an edit of the text laid out
    return;
  }
  // The paragraphs the edit touched, and one on either side: a break typed next to a lone CR or LF
  // joins with it into one CR LF.
  const int first = std::max(0, ParagraphOfOffset(Edit.Start) - 1);
  const int last = std::min(int(FParagraphs.size()) - 1, ParagraphOfOffset(Edit.Start + Edit.OldLength) + 1);
  const TParagraph& lp = FParagraphs[size_t(last)];
  const size_t from = FParagraphs[size_t(first)].Start;
  const size_t oldTo = lp.Start + lp.Length + lp.Break;
  const size_t to = oldTo + Edit.NewLength - Edit.OldLength;
  FText = Text;
  std::vector<TParagraph> fresh;
  const bool atEnd = last + 1 == int(FParagraphs.size());
  Split(FText, from, atEnd ? FText.size() : to, atEnd, fresh);
  for (TParagraph& p : fresh) Layout(p, FText);
  for (int i = first; i <= last; ++i) Free(FParagraphs[size_t(i)]);
  for (size_t i = size_t(last) + 1; i < FParagraphs.size(); ++i) FParagraphs[i].Start = FParagraphs[i].Start + to - oldTo;
  FParagraphs.erase(FParagraphs.begin() + first, FParagraphs.begin() + last + 1);
  FParagraphs.insert(FParagraphs.begin() + first, fresh.begin(), fresh.end());
  Index();
}

void TTextLines::Split(const std::string& Text, size_t From, size_t To, bool AtEnd, std::vector<TParagraph>& Out) const {
  size_t start = From;
  for (size_t i = From; i < To; ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    const size_t brk = (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ? 2 : 1;
    Out.push_back(TParagraph{start, i - start, brk, nullptr, {}});
    i += brk - 1;
    start = i + 1;
  }
  // The text's last paragraph has no break after it (it is empty after a final break).
  if (AtEnd) Out.push_back(TParagraph{start, To - start, 0, nullptr, {}});
}

void TTextLines::Layout(TParagraph& P, const std::string& Text) const {
  P.Layout = CreateTextLayout(FFont, Text.substr(P.Start, P.Length));
  if (FWrapWidth >= 0) {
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
  P.LineTops.push_back(std::max(PANGO_PIXELS(logical.height), P.LineTops.back() + 1));
}

void TTextLines::Index() {
  FFirstLine.resize(FParagraphs.size() + 1);
  FTop.resize(FParagraphs.size() + 1);
  int line = 0, top = 0;
  for (size_t i = 0; i < FParagraphs.size(); ++i) {
    FFirstLine[i] = line;
    FTop[i] = top;
    line += int(FParagraphs[i].LineTops.size()) - 1;
    top += FParagraphs[i].LineTops.back();
  }
  FFirstLine.back() = line;
  FTop.back() = top;
}

int TTextLines::LineCount() const { return FFirstLine.back(); }
int TTextLines::Height() const { return FTop.back(); }

int TTextLines::ParagraphOfLine(int Line) const {
  const auto it = std::upper_bound(FFirstLine.begin(), FFirstLine.end() - 1, std::clamp(Line, 0, LineCount() - 1));
  return int(it - FFirstLine.begin()) - 1;
}

int TTextLines::ParagraphOfOffset(size_t Offset) const {
  const auto it = std::upper_bound(FParagraphs.begin(), FParagraphs.end(), Offset,
                                   [](size_t o, const TParagraph& p) { return o < p.Start; });
  return std::max(0, int(it - FParagraphs.begin()) - 1);
}

int TTextLines::ParagraphOfY(int Y) const {
  const auto it = std::upper_bound(FTop.begin(), FTop.end() - 1, std::clamp(Y, 0, Height() - 1));
  return std::max(0, int(it - FTop.begin()) - 1);
}

int TTextLines::LineTop(int Line) const {
  const int p = ParagraphOfLine(Line);
  if (Line >= LineCount()) return Height();
  return FTop[size_t(p)] + FParagraphs[size_t(p)].LineTops[size_t(std::max(0, Line) - FFirstLine[size_t(p)])];
}

int TTextLines::LineHeight(int Line) const {
  const int p = ParagraphOfLine(Line);
  const size_t k = size_t(std::clamp(Line, 0, LineCount() - 1) - FFirstLine[size_t(p)]);
  const std::vector<int>& tops = FParagraphs[size_t(p)].LineTops;
  return tops[k + 1] - tops[k];
}

int TTextLines::LineOfOffset(size_t Offset) const {
  const int p = ParagraphOfOffset(Offset);
  const TParagraph& para = FParagraphs[size_t(p)];
  const size_t local = std::min(Offset - std::min(Offset, para.Start), para.Length);
  int line = 0, x = 0;
  pango_layout_index_to_line_x(para.Layout, int(local), 0, &line, &x);
  return FFirstLine[size_t(p)] + std::max(0, line);
}

void TTextLines::LineRange(int Line, size_t& Begin, size_t& End) const {
  const int p = ParagraphOfLine(Line);
  const TParagraph& para = FParagraphs[size_t(p)];
  const PangoLayoutLine* l = pango_layout_get_line_readonly(para.Layout, std::clamp(Line, 0, LineCount() - 1) - FFirstLine[size_t(p)]);
  Begin = para.Start + size_t(l->start_index);
  End = std::min(Begin + size_t(l->length), para.Start + para.Length);
}

TRect TTextLines::CursorRect(size_t Offset) const {
  const int p = ParagraphOfOffset(Offset);
  const TParagraph& para = FParagraphs[size_t(p)];
  const size_t local = std::min(Offset - std::min(Offset, para.Start), para.Length);
  PangoRectangle strong;
  pango_layout_get_cursor_pos(para.Layout, int(local), &strong, nullptr);
  const int top = FTop[size_t(p)] + PANGO_PIXELS(strong.y);
  return Rect(PANGO_PIXELS(strong.x), top, PANGO_PIXELS(strong.x) + 1, top + std::max(1, PANGO_PIXELS(strong.height)));
}

size_t TTextLines::OffsetOnLine(int Line, int X) const {
  const int p = ParagraphOfLine(Line);
  const TParagraph& para = FParagraphs[size_t(p)];
  PangoLayoutLine* l = pango_layout_get_line_readonly(para.Layout, std::clamp(Line, 0, LineCount() - 1) - FFirstLine[size_t(p)]);
  int index = 0, trailing = 0;
  pango_layout_line_x_to_index(l, X * PANGO_SCALE, &index, &trailing);
  size_t o = para.Start + size_t(index);
  for (int k = 0; k < trailing; ++k) o = Utf8NextOffset(FText, o);
  // The end of a wrapped line is the start of the next one: stay before the character that wrapped.
  const size_t lineEnd = para.Start + size_t(l->start_index + l->length);
  const bool wrapped = lineEnd < para.Start + para.Length;
  if (wrapped && o >= lineEnd) o = Utf8PrevOffset(FText, lineEnd);
  return std::min(o, para.Start + para.Length);
}

size_t TTextLines::OffsetAt(int X, int Y) const {
  if (Y < 0) return OffsetOnLine(0, X);
  const int p = ParagraphOfY(Y);
  const TParagraph& para = FParagraphs[size_t(p)];
  const int local = std::clamp(Y - FTop[size_t(p)], 0, para.LineTops.back() - 1);
  const auto it = std::upper_bound(para.LineTops.begin(), para.LineTops.end() - 1, local);
  return OffsetOnLine(FFirstLine[size_t(p)] + int(it - para.LineTops.begin()) - 1, X);
}

void TTextLines::Draw(cairo_t* Cr, int X, int Y, int Top, int Bottom, TColor TextColor, size_t SelBegin,
                       size_t SelEnd, TColor SelBack, TColor SelText) const {
  if (Bottom <= Top) return;
  const int last = ParagraphOfY(Bottom - 1);
  for (int i = ParagraphOfY(Top); i <= last; ++i) {
    const TParagraph& p = FParagraphs[size_t(i)];
    const int y = Y + FTop[size_t(i)];
    cairo_move_to(Cr, X, y);
    SetSource(Cr, TextColor);
    pango_cairo_show_layout(Cr, p.Layout);
    if (SelEnd <= p.Start || SelBegin >= p.Start + p.Length || SelBegin == SelEnd) continue;
    const int s = int(std::max(SelBegin, p.Start) - p.Start), e = int(std::min(SelEnd, p.Start + p.Length) - p.Start);
    cairo_save(Cr);
    cairo_new_path(Cr);
    const int lines = int(p.LineTops.size()) - 1;
    for (int k = 0; k < lines; ++k) {
      int* ranges = nullptr;
      int n = 0;
      pango_layout_line_get_x_ranges(pango_layout_get_line_readonly(p.Layout, k), s, e, &ranges, &n);
      for (int r = 0; r < n; ++r) {
        const int x0 = PANGO_PIXELS(ranges[2 * r]), x1 = PANGO_PIXELS(ranges[2 * r + 1]);
        if (x1 > x0) cairo_rectangle(Cr, X + x0, y + p.LineTops[size_t(k)], x1 - x0, p.LineTops[size_t(k) + 1] - p.LineTops[size_t(k)]);
      }
      g_free(ranges);
    }
    cairo_clip_preserve(Cr);
    SetSource(Cr, SelBack);
    cairo_fill(Cr);
    cairo_move_to(Cr, X, y);
    SetSource(Cr, SelText);
    pango_cairo_show_layout(Cr, p.Layout);
    cairo_restore(Cr);
  }
}
