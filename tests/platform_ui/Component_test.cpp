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

// Remembers the components it heard of going, as a control drops its menu.
class TListener : public TComponent {
 public:
  using TComponent::TComponent;
  std::vector<TComponent*> Heard;

 protected:
  void Notification(TComponent* AComponent, TOperation Operation) override {
    if (Operation == opRemove) Heard.push_back(AComponent);
  }
};

TEST(Component, FreeNotificationTellsEachListenerOnceAndEndsWithEitherSide) {
  TListener listener(nullptr);
  auto* watched = new TComponent(nullptr);
  watched->FreeNotification(&listener);
  watched->FreeNotification(&listener);  // one link per pair
  delete watched;
  EXPECT_EQ(listener.Heard, std::vector<TComponent*>{watched});

  listener.Heard.clear();
  auto* dropped = new TComponent(nullptr);
  dropped->FreeNotification(&listener);
  dropped->RemoveFreeNotification(&listener);
  delete dropped;
  EXPECT_TRUE(listener.Heard.empty());

  // A listener freed first leaves nothing behind for the watched one to call.
  TComponent survivor(nullptr);
  auto* early = new TListener(nullptr);
  survivor.FreeNotification(early);
  delete early;
  // An owned component heard of by a sibling: freeing the owner tells the sibling only if it is
  // still there, whatever the order.
  auto* owner = new TComponent(nullptr);
  auto* first = new TListener(owner);
  auto* second = new TComponent(owner);
  second->FreeNotification(first);
  first->FreeNotification(second);
  delete owner;  // reverse creation order: second, whose end first hears of, then first
}

TEST(Component, AReferenceReadsNullOnceItsComponentIsFreedWhateverComesAtItsAddress) {
  auto* watched = new TLogged(nullptr, "W");
  TComponentRef<TLogged> ref = watched;
  TComponentRef<TLogged> copy = ref;
  TComponentRef<TLogged> moved;
  moved = copy;
  EXPECT_EQ(ref.Get(), watched);
  EXPECT_EQ(moved->Name(), "W");
  {
    TComponentRef<TLogged> gone = watched;  // a reference that goes first leaves nothing behind
  }
  delete watched;
  EXPECT_EQ(ref.Get(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(moved.Get(), nullptr);
  // A component at the freed one's address (the allocator reuses it at once) is another one.
  auto* next = new TLogged(nullptr, "N");
  EXPECT_EQ(ref.Get(), nullptr);
  ref = next;
  EXPECT_EQ(ref.Get(), next);
  ref = nullptr;
  delete next;

  // A component on its way out already reads as freed, and one freed in its owner's end too.
  struct TLinksInItsEnd : TComponent {
    explicit TLinksInItsEnd(TComponentRef<TComponent>& R) : TComponent(nullptr), Ref(R) {}
    ~TLinksInItsEnd() override { Ref = this; }
    TComponentRef<TComponent>& Ref;
  };
  TComponentRef<TComponent> late;
  delete new TLinksInItsEnd(late);
  EXPECT_EQ(late.Get(), nullptr);
}

TEST(Component, ClassNameReadsAsWritten) {
  TComponent c(nullptr);
  EXPECT_EQ(c.ClassName(), "TComponent");
}

}  // namespace
