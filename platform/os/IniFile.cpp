/*
 * Keeps a settings file as a list of its lines, each tagged with its folded section and key, so
 * that comments, blank lines and order survive a write. Lookups scan that list and read the value
 * from the line's text. Every write loads the file again, changes or inserts one line and saves
 * the whole through ReplaceFileContent. Names are encoded before they are compared or written, and
 * the file's own names are never decoded. A read error is kept rather than raised, and only
 * writing turns it into an exception.
 */
#include "platform/os/IniFile.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/os/AsciiText.h"
#include "platform/os/FileContent.h"

namespace {

// Takes an optional sign, then decimal digits, or hexadecimal ones after "$" or "0x". The whole
// text must fit, so "12px" fails, and Value is left alone on failure.
bool ParseInteger(const std::string& Text, int& Value) {
  std::string S = TrimSpacesAndTabs(Text);
  bool Negative = false;
  std::size_t I = 0;
  if (I < S.size() && (S[I] == '-' || S[I] == '+')) Negative = S[I++] == '-';
  int Base = 10;
  if (I < S.size() && S[I] == '$') {
    Base = 16;
    ++I;
  } else if (I + 1 < S.size() && S[I] == '0' && (S[I + 1] == 'x' || S[I + 1] == 'X')) {
    Base = 16;
    I += 2;
  }
  if (I >= S.size()) return false;
  std::int64_t Acc = 0;
  for (; I < S.size(); ++I) {
    char C = S[I];
    int D;
    if (C >= '0' && C <= '9') D = C - '0';
    else if (Base == 16 && C >= 'a' && C <= 'f') D = C - 'a' + 10;
    else if (Base == 16 && C >= 'A' && C <= 'F') D = C - 'A' + 10;
    else return false;
    Acc = Acc * Base + D;
    // Stopping here, after each digit, keeps the 64-bit sum from overflowing however long the text
    // is.
    if (Acc > 0xFFFFFFFFLL) return false;
  }
  if (Base == 16 && !Negative) {
    // Hexadecimal covers the whole 32-bit pattern: $FFFFFFFF is -1, as colour values are stored.
    Value = static_cast<int>(static_cast<std::uint32_t>(Acc));
    return true;
  }
  if (Negative) Acc = -Acc;
  // Decimal numbers and negative hexadecimal ones must fit a signed 32-bit integer: 4294967295 is
  // refused although $FFFFFFFF is taken.
  if (Acc < INT32_MIN || Acc > INT32_MAX) return false;
  Value = static_cast<int>(Acc);
  return true;
}

std::string QuoteValue(const std::string& Value) {
  // Surrounding blanks are trimmed on reading, and one pair of surrounding quotes removed;
  // quoting keeps such a value exactly.
  bool NeedsQuotes = !Value.empty() && (Value.front() == ' ' || Value.front() == '\t' || Value.back() == ' ' ||
                                        Value.back() == '\t' || (Value.size() >= 2 && Value.front() == '"' && Value.back() == '"'));
  return NeedsQuotes ? "\"" + Value + "\"" : Value;
}

std::string UnquoteValue(const std::string& Raw) {
  std::string V = TrimSpacesAndTabs(Raw);
  if (V.size() >= 2 && V.front() == '"' && V.back() == '"') return V.substr(1, V.size() - 2);
  return V;
}

// Settings files hold a few KB; anything far larger is no settings file of ours.
constexpr std::size_t MaxIniFileSize = 4 << 20;

}  // namespace

// Escapes what would be misread as syntax or trimmed away: "a=b" becomes "a%3Db", and a space is
// escaped only at either end. As "%" is escaped too, two different names never encode alike.
std::string TIniFile::EncodeName(const std::string& Name) {
  static const char Hex[] = "0123456789ABCDEF";
  std::string R;
  R.reserve(Name.size());
  for (std::size_t I = 0; I < Name.size(); ++I) {
    unsigned char C = static_cast<unsigned char>(Name[I]);
    bool Edge = I == 0 || I + 1 == Name.size();
    bool Unsafe = C < 0x20 || C == 0x7F || C == '=' || C == '[' || C == ']' || C == '%' || C == ';' ||
                  C == '"' || (Edge && (C == ' ' || C == '\t'));
    if (Unsafe) {
      R += '%';
      R += Hex[C >> 4];
      R += Hex[C & 15];
    } else {
      R += static_cast<char>(C);
    }
  }
  return R;
}

TIniFile::TIniFile(std::string FileName) : FFileName(std::move(FileName)) { ReadFromDisk(); }

// A missing file is simply an empty one. Any other failure leaves no lines and sets FReadError, so
// reads give their defaults and WriteString refuses.
void TIniFile::ReadFromDisk() {
  FLines.clear();
  FReadError.clear();
  std::vector<std::uint8_t> Content;
  try {
    TFileReader Reader(FFileName, MaxIniFileSize);
    Content = Reader.ReadRest();
  } catch (const EFileMissing&) {
    return;
  } catch (const std::exception& E) {
    FReadError = E.what();
    return;
  }
  Parse(std::string(Content.begin(), Content.end()));
}

void TIniFile::Parse(const std::string& Content) {
  std::string Section;
  // A byte-order mark, as editors of other systems write it, is not part of the first line.
  std::size_t Start = Content.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
  // A final line break adds no empty line, so saving and loading again gives the same list.
  while (Start < Content.size()) {
    std::size_t End = Content.find('\n', Start);
    if (End == std::string::npos) End = Content.size();
    std::string Text = Content.substr(Start, End - Start);
    if (!Text.empty() && Text.back() == '\r') Text.pop_back();
    Start = End + 1;
    TLine L;
    L.Text = Text;
    std::string T = TrimSpacesAndTabs(Text);
    if (!T.empty() && T[0] == '[') {
      std::size_t Close = T.find(']');
      // For "[ab]" the bracket is at 3, so 2 characters are taken; without a closing bracket the
      // rest of the line is the name.
      Section = LowerCaseAscii(TrimSpacesAndTabs(T.substr(1, Close == std::string::npos ? std::string::npos : Close - 1)));
      L.IsSection = true;
    } else if (!T.empty() && T[0] != ';') {
      std::size_t Eq = T.find('=');
      if (Eq != std::string::npos) L.Key = LowerCaseAscii(TrimSpacesAndTabs(T.substr(0, Eq)));
    }
    // Each line carries the section it stands in, a header its own. Lines before the first header
    // have an empty section.
    L.Section = Section;
    FLines.push_back(std::move(L));
  }
}

// The first match wins when a key is repeated. Comments, blank lines and lines without "=" have an
// empty Key, which the test passes over even when Ident is empty.
const TIniFile::TLine* TIniFile::FindKey(const std::string& Section, const std::string& Ident) const {
  std::string S = LowerCaseAscii(EncodeName(Section)), K = LowerCaseAscii(EncodeName(Ident));
  for (const TLine& L : FLines)
    if (!L.IsSection && !L.Key.empty() && L.Section == S && L.Key == K) return &L;
  return nullptr;
}

bool TIniFile::SectionExists(const std::string& Section) const {
  std::string S = LowerCaseAscii(EncodeName(Section));
  for (const TLine& L : FLines)
    if (L.IsSection && L.Section == S) return true;
  return false;
}

bool TIniFile::ValueExists(const std::string& Section, const std::string& Ident) const {
  return FindKey(Section, Ident) != nullptr;
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const {
  const TLine* L = FindKey(Section, Ident);
  if (!L) return Default;
  // The first "=" ends the key, since EncodeName escapes it in names; "a=b=c" therefore has the
  // value "b=c".
  return UnquoteValue(L->Text.substr(L->Text.find('=') + 1));
}

int TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int Default) const {
  int Value;
  // A missing key reads as empty text, which does not parse, so it gives Default just as a
  // malformed number does.
  return ParseInteger(ReadString(Section, Ident, std::string()), Value) ? Value : Default;
}

// Only numbers count: any but 0 is true, while a word such as "yes" gives Default.
bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value) {
  // The explicit length of 3 makes the zero byte part of the searched set. A line break in the
  // value would be read back as a separate line.
  if (Value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos)
    throw EIniFileException("Unable to write to " + FFileName + ": the value of " + Ident + " holds a line break");
  if (Ident.empty()) throw EIniFileException("Unable to write to " + FFileName + ": empty key");
  // Starts from what is on the disk now, so keys saved there since the last load are kept.
  ReadFromDisk();
  // A file that is there but cannot be read holds what we cannot see: it is never replaced.
  if (!FReadError.empty()) throw EIniFileException("Unable to write to " + FFileName + ": " + FReadError);
  std::string SectionName = EncodeName(Section), Key = EncodeName(Ident);
  std::string S = LowerCaseAscii(SectionName), K = LowerCaseAscii(Key);
  std::string Line = Key + "=" + QuoteValue(Value);
  // Replace the key in place, or append it after the last line of its section, or start the section.
  std::size_t InsertAt = FLines.size();
  bool SectionFound = false;
  for (std::size_t I = 0; I < FLines.size(); ++I) {
    TLine& L = FLines[I];
    // A repeated header of the section is passed over, but the keys below it are still searched.
    if (L.Section != S || (L.IsSection && SectionFound)) continue;
    if (L.IsSection) {
      SectionFound = true;
      InsertAt = I + 1;
      continue;
    }
    if (!SectionFound) continue;
    if (L.Key == K) {
      L.Text = Line;
      SaveToDisk();
      return;
    }
    // Blank lines do not move the insertion point, so a new key goes before the gap that ends the
    // section. With the header at 0, a key at 1 and a blank at 2, it is inserted at 2.
    if (!TrimSpacesAndTabs(L.Text).empty()) InsertAt = I + 1;
  }
  TLine NewLine;
  NewLine.Text = Line;
  NewLine.Section = S;
  NewLine.Key = K;
  if (!SectionFound) {
    // One blank line sets the new section off, unless the file is empty or already ends in one.
    if (!FLines.empty() && !TrimSpacesAndTabs(FLines.back().Text).empty()) FLines.push_back(TLine{std::string(), FLines.back().Section, std::string(), false});
    TLine Head;
    Head.Text = "[" + SectionName + "]";
    Head.Section = S;
    Head.IsSection = true;
    FLines.push_back(Head);
    InsertAt = FLines.size();
  }
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(InsertAt), NewLine);
  SaveToDisk();
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

// Writes every line with a plain line feed, since Parse has dropped any carriage return.
void TIniFile::SaveToDisk() const {
  std::string Content;
  for (const TLine& L : FLines) Content += L.Text + "\n";
  if (const int Err = ReplaceFileContent(FFileName, Content.data(), Content.size()); Err != 0)
    throw EIniFileException("Unable to write to " + FFileName + ": " + std::strerror(Err));
}
