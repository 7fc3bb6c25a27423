// The plug-in's edits as the host keeps them: audioMasterBeginEdit and audioMasterEndEdit per
// parameter, and whether they pair. A host recording in touch mode takes the automation between a
// begin and its end as the user's gesture; an end without begin, a begin that is never ended, a
// second begin of an open edit, or automation of a parameter that has had an edit outside one,
// leaves it recording wrong.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace vsthost {

class EditRecord {
 public:
  // Each answers a fault to print, or an empty text.
  std::string Begin(int index);
  std::string End(int index);
  std::string Automate(int index);

  // Edits of the parameter begun and ended since the last Clear.
  int Completed(int index) const;
  // Faults so far, then every edit still open.
  std::vector<std::string> Faults() const;
  // Forgets the completed edits (what `clear` forgets); open edits and faults stay.
  void Clear() { completed_.clear(); }

 private:
  std::set<int> open_;
  std::set<int> edited_;  // every parameter that has had an edit
  std::map<int, int> completed_;
  std::vector<std::string> faults_;
};

}  // namespace vsthost
