// A Quillery module in the test host, made the way a host that names itself Product makes it.
#pragma once

#include <string>
#include <utility>

#include "notepad/bkPlugin.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestHost.h"

class TQuilleryHost : public TTestHost {
 public:
  explicit TQuilleryHost(std::string Product = "reaper") {
    this->Product = std::move(Product);
    if (Create<TVSTPlugin>()) Plugin = &Module<TVSTPlugin>();
  }

  TVSTPlugin* Plugin = nullptr;
};
