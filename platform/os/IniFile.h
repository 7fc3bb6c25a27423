#pragma once
// Ini files as the system's profile functions treat them: "[Section]" lines and "Key=Value" lines,
// sections and keys found without regard to ASCII case, every other line kept as it stands.
// Each write goes to the file at once: it re-reads the file (so keys another instance wrote
// meanwhile survive), changes the one value and replaces the file atomically. A file that exists
// but cannot be read (no rights, an I/O error, not a regular file, over 4 MB) reads as empty and
// is never written: every write then raises.

#include <stdexcept>
#include <string>
#include <vector>

class EIniFileException : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TIniFile {
public:
  // Reads FileName when it exists; a missing or unreadable file reads as empty.
  explicit TIniFile(std::string FileName);

  const std::string& FileName() const { return FFileName; }
  // False when the file exists but could not be read at the last read; ReadError tells why.
  bool Readable() const { return FReadError.empty(); }
  const std::string& ReadError() const { return FReadError; }

  bool SectionExists(const std::string& Section) const;
  bool ValueExists(const std::string& Section, const std::string& Ident) const;
  std::string ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const;
  // Decimal, or hexadecimal after "$" or "0x"; anything else (or a value outside 32 bits) gives Default.
  int ReadInteger(const std::string& Section, const std::string& Ident, int Default) const;
  // True for any integer other than 0; Default when the value is not an integer.
  bool ReadBool(const std::string& Section, const std::string& Ident, bool Default) const;

  // Raise EIniFileException when the file cannot be read or written, or for a value holding a line break.
  void WriteString(const std::string& Section, const std::string& Ident, const std::string& Value);
  void WriteInteger(const std::string& Section, const std::string& Ident, int Value);
  void WriteBool(const std::string& Section, const std::string& Ident, bool Value);  // "1" or "0"

  // Names that arrive from outside (a host's product name inside a key) could hold "=", "]",
  // a line break or leading blanks. Such characters are stored as "%XX" escapes, together with "%"
  // itself, so every name reads back as it was written and can never end its line or section early.
  // Plain names are stored unchanged.
  static std::string EncodeName(const std::string& Name);

private:
  struct TLine {
    std::string Text;     // the line as found (or as it will be written)
    std::string Section;  // folded name of the section it belongs to
    std::string Key;      // folded key for key lines, empty for other lines
    bool IsSection = false;
  };

  void Parse(const std::string& Content);
  const TLine* FindKey(const std::string& Section, const std::string& Ident) const;
  void ReadFromDisk();
  void SaveToDisk() const;

  std::string FFileName;
  std::vector<TLine> FLines;
  std::string FReadError;
};
