/*
 * Plays short sequences of begin, automate and end calls into an EditRecord and compares the
 * faults it words and the edits it counts. Faults are read after the last call, since an edit
 * still open at that moment is itself a fault.
 */
#include "tools/vsthost/EditRecord.h"

#include <gtest/gtest.h>

using namespace vsthost;

namespace {

// Plays calls given as words ("b3" begin 3, "e3" end 3, "a3" automate 3) and answers the faults.
std::vector<std::string> Faults(const std::vector<std::string>& calls, EditRecord& record) {
  for (const auto& call : calls) {
    // The rest of the word is the index, so "b12" begins parameter 12.
    const int index = std::stoi(call.substr(1));
    if (call[0] == 'b') record.Begin(index);
    if (call[0] == 'e') record.End(index);
    if (call[0] == 'a') record.Automate(index);
  }
  return record.Faults();
}

}  // namespace

TEST(EditRecord, FindsEveryEditThatDoesNotPair) {
  struct Case {
    std::vector<std::string> calls;
    std::vector<std::string> faults;
  } cases[] = {
      {{"a5", "b5", "a5", "a5", "e5", "b2", "a2", "e2"}, {}},  // automation before any edit is no gesture's
      {{"b5", "b2", "a2", "a5", "e5", "e2"}, {}},              // two parameters at once
      {{"e5"}, {"end-edit of parameter 5 without begin-edit"}},
      {{"b5", "e5", "e5"}, {"end-edit of parameter 5 without begin-edit"}},
      {{"b5", "a5"}, {"the edit of parameter 5 was never ended"}},
      {{"b5", "b5", "e5"}, {"begin-edit of parameter 5 while its edit is open"}},
      {{"b5", "e5", "a5", "a3"}, {"automate parameter 5 outside its edit"}},
  };
  for (const auto& c : cases) {
    EditRecord record;
    // In the last case only parameter 5 is at fault: it had an edit before, while 3 never had one.
    EXPECT_EQ(Faults(c.calls, record), c.faults) << ::testing::PrintToString(c.calls);
  }
}

TEST(EditRecord, CountsCompletedEditsUntilCleared) {
  EditRecord record;
  Faults({"b5", "e5", "b5", "e5", "b2"}, record);
  EXPECT_EQ(record.Completed(5), 2);
  EXPECT_EQ(record.Completed(2), 0);
  record.Clear();
  // Clear drops the counts but not the open edit of parameter 2, so this end still pairs.
  record.End(2);
  EXPECT_EQ(record.Completed(5), 0);
  EXPECT_EQ(record.Completed(2), 1);
  EXPECT_TRUE(record.Faults().empty());
}
