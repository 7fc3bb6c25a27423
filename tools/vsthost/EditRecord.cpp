/*
 * Pairs begin and end calls by parameter index: one set holds the edits under way, a second every
 * index that ever began one, and a map counts finished pairs. A fault is both returned and kept,
 * so it can be printed at once and listed again at the end.
 */
#include "tools/vsthost/EditRecord.h"

namespace vsthost {

namespace {
std::string Param(int index) { return "parameter " + std::to_string(index); }
}  // namespace

std::string EditRecord::Begin(int index) {
  edited_.insert(index);
  if (open_.insert(index).second) return {};
  faults_.push_back("begin-edit of " + Param(index) + " while its edit is open");
  return faults_.back();
}

std::string EditRecord::End(int index) {
  if (open_.erase(index) == 0) {
    faults_.push_back("end-edit of " + Param(index) + " without begin-edit");
    return faults_.back();
  }
  ++completed_[index];
  return {};
}

std::string EditRecord::Automate(int index) {
  // An index that never began an edit passes, so a plug-in that only automates collects no faults.
  if (!edited_.count(index) || open_.count(index)) return {};
  faults_.push_back("automate " + Param(index) + " outside its edit");
  return faults_.back();
}

int EditRecord::Completed(int index) const {
  const auto found = completed_.find(index);
  return found == completed_.end() ? 0 : found->second;
}

std::vector<std::string> EditRecord::Faults() const {
  std::vector<std::string> faults = faults_;
  for (int index : open_) faults.push_back("the edit of " + Param(index) + " was never ended");
  return faults;
}

}  // namespace vsthost
