#include "platform/ui/Component.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gLog;

class TLogged : public TComponent {
 public:
  TLogged(TComponent* AOwner, const std::string& AName) : TComponent(AOwner) { SetName(AName); }
  ~TLogged() override { gLog.push_back("free " + Name()); }
  int LoadedCount = 0;

 protected:
  void Loaded() override {
    ++LoadedCount;
    gLog.push_back("loaded " + Name());
  }
};

// A root whose constructor builds a description, as forms do.
class TRoot : public TComponent {
 public:
  TRoot() : TComponent(nullptr) {
    BeginDesign();
    A = new TLogged(this, "A");
    B = new TLogged(this, "B");
    Inner = new TLogged(A, "Inner");  // made by a component for itself: never loaded
    FinishLoading();
  }
  TLogged* A;
  TLogged* B;
  TLogged* Inner;
};

TEST(Component, OwnedComponentsKeepCreationOrderAndAreFoundByNameIgnoringCase) {
  TComponent owner(nullptr);
  auto* first = new TLogged(&owner, "btnYes");
  auto* second = new TLogged(&owner, "btnNo");
  ASSERT_EQ(owner.ComponentCount(), 2);
  EXPECT_EQ(owner.Components(0), first);
  EXPECT_EQ(owner.Components(1), second);
  EXPECT_EQ(owner.FindComponent("BTNNO"), second);
  EXPECT_EQ(owner.FindComponent("missing"), nullptr);
  EXPECT_EQ(owner.FindComponent(""), nullptr);
}

TEST(Component, OwnerFreesInReverseCreationOrderAndAnEarlyFreeLeavesTheList) {
  gLog.clear();
  {
    TComponent owner(nullptr);
    new TLogged(&owner, "a");
    auto* b = new TLogged(&owner, "b");
    new TLogged(&owner, "c");
    delete b;
    EXPECT_EQ(owner.ComponentCount(), 2);
  }
  EXPECT_EQ(gLog, (std::vector<std::string>{"free b", "free c", "free a"}));
}

TEST(Component, FinishLoadingRunsLoadedOnceForTheDescriptionsComponentsOnly) {
  gLog.clear();
  TRoot root;
  EXPECT_EQ(root.A->LoadedCount, 1);
  EXPECT_EQ(root.B->LoadedCount, 1);
  EXPECT_EQ(root.Inner->LoadedCount, 0);
  EXPECT_FALSE(root.A->IsLoading());
  root.FinishLoading();
  EXPECT_EQ(root.A->LoadedCount, 1);
  EXPECT_EQ(gLog, (std::vector<std::string>{"loaded A", "loaded B"}));
}

TEST(Component, ClassNameReadsAsWritten) {
  TComponent c(nullptr);
  EXPECT_EQ(c.ClassName(), "TComponent");
}

}  // namespace
