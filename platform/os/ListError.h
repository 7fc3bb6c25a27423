#pragma once
// The platform's list index error, raised by every list of the system (the integer list, the
// collections, the list box's items) for an index outside its items: "List index out of bounds (5)".

#include <stdexcept>
#include <string>

class EListError : public std::out_of_range {
 public:
  explicit EListError(int Index) : std::out_of_range("List index out of bounds (" + std::to_string(Index) + ")") {}
};
