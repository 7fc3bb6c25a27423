/*
 * Checks a byte stream in memory whose reads and writes move one shared position, and its transfer
 * to and from files. Read returns however many bytes are left, whereas ReadBuffer throws if it
 * cannot deliver the full count.
 */
#include "platform/os/MemoryStream.h"

#include "tests/support/TestFolder.h"

TEST(MemoryStream, ReadWriteAndPosition) {
  TMemoryStream S;
  S.Write("abcdef", 6);
  EXPECT_EQ(S.Position(), 6u);
  S.SetPosition(2);
  S.Write("XY", 2);
  EXPECT_EQ(std::string(S.Bytes().begin(), S.Bytes().end()), "abXYef");
  S.SetPosition(4);
  char Buf[8] = {};
  EXPECT_EQ(S.Read(Buf, 8), 2u);
  EXPECT_STREQ(Buf, "ef");
  EXPECT_EQ(S.Read(Buf, 1), 0u);
  S.SetPosition(5);
  EXPECT_THROW(S.ReadBuffer(Buf, 2), EStreamError);
  // The size is 6 here, so writing one byte at 8 makes it 9, with bytes 6 and 7 as the gap.
  S.SetPosition(8);
  S.Write("z", 1);  // past the end: the gap is zero-filled
  EXPECT_EQ(S.Size(), 9u);
  EXPECT_EQ(S.Bytes()[6], 0);
  // Shrinking pulls the position back from 9 to the new end.
  S.SetSize(3);
  EXPECT_EQ(S.Position(), 3u);
  EXPECT_EQ(S.Seek(-1, TMemoryStream::soEnd), 2);
  // From position 2 this would lead to -8; it stops at 0.
  EXPECT_EQ(S.Seek(-10, TMemoryStream::soCurrent), 0);
}

TEST(MemoryStream, Files) {
  TestFolder T;
  TMemoryStream S;
  S.Write("data\0more", 9);
  S.SaveToFile(T / "f.bin");
  TMemoryStream L;
  L.LoadFromFile(T / "f.bin", 9);
  EXPECT_EQ(L.Bytes(), S.Bytes());
  EXPECT_EQ(L.Position(), 0u);
  EXPECT_THROW(L.LoadFromFile(T / "missing.bin", 9), EFOpenError);
  EXPECT_THROW(L.LoadFromFile(T / "f.bin", 8), EFOpenError);  // over the limit
  // Both failed loads left the earlier content in place.
  EXPECT_EQ(L.Bytes(), S.Bytes());
  EXPECT_THROW(S.SaveToFile(T / "no/folder/f.bin"), EFOpenError);
}
