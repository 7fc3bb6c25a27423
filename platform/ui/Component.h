#pragma once
// Components with an owner: an owner keeps the components it owns in creation order, finds them by
// name and frees them in reverse order of creation when it is freed itself. A component that keeps a
// pointer to one it does not own asks that one for a free notification, so that it hears of its end
// and drops the pointer before it dangles.

#include <cstdint>
#include <string>
#include <vector>

// The root of everything an event names as its Sender.
class TObject {
 public:
  virtual ~TObject() = default;
  // The class name as written in the code ("TbkPanel").
  std::string ClassName() const;
};

enum TOperation { opInsert, opRemove };

class TComponent;

// The untyped part of TComponentRef: the link to the component, kept in the component's list of
// references, which its free notification clears.
class TComponentRefBase {
 public:
  TComponentRefBase(const TComponentRefBase& Other) { Link(Other.FTarget); }
  TComponentRefBase& operator=(const TComponentRefBase& Other) {
    if (this != &Other) Link(Other.FTarget);
    return *this;
  }
  ~TComponentRefBase() { Link(nullptr); }

 protected:
  TComponentRefBase() = default;
  void Link(TComponent* Target);
  TComponent* FTarget = nullptr;

 private:
  friend class TComponent;
};

// A pointer to a component that it does not own: it reads null as soon as the component is freed,
// so a later component at the same address is never taken for the freed one.
template <class T>
class TComponentRef : public TComponentRefBase {
 public:
  TComponentRef() = default;
  TComponentRef(T* Target) { Set(Target); }  // NOLINT: stands for a plain pointer
  TComponentRef& operator=(T* Target) {
    Set(Target);
    return *this;
  }
  T* Get() const { return FTarget ? FObject : nullptr; }
  operator T*() const { return Get(); }  // NOLINT
  T* operator->() const { return Get(); }

 private:
  void Set(T* Target) {
    FObject = Target;
    Link(Target);
  }
  T* FObject = nullptr;
};

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;

  TComponent* Owner() const { return FOwner; }
  const std::string& Name() const { return FName; }
  void SetName(const std::string& Value) { FName = Value; }
  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t Value) { FTag = Value; }

  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const { return FComponents.at(static_cast<size_t>(Index)); }
  const std::vector<TComponent*>& ComponentList() const { return FComponents; }
  // The owned component of that name (letter case ignored, as the form library does); null when none.
  TComponent* FindComponent(const std::string& AName) const;

  bool IsLoading() const { return FLoading; }
  bool IsDestroying() const { return FDestroying; }

  // Ends the building of a design-time description: every owned component still loading, in
  // creation order, then this component itself, gets its Loaded step once.
  void FinishLoading();

  // AComponent's Notification runs with opRemove when this component is freed (after every
  // TComponentRef to it reads null). The link is one per pair, however often it is asked for, and
  // goes when either side is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

 protected:
  // AComponent, which this component asked for a free notification, is being freed: its own parts
  // are already gone, so only its address may be used, to drop the links that point to it.
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  // Runs once after the description set the design-time properties.
  virtual void Loaded() {}
  // A form's description is built in its constructors: the components it creates meanwhile are
  // loading until FinishLoading. Components made at run time (or by a control for itself) never are.
  void BeginDesign() { FLoading = true; FDesignRoot = true; }
  // Lets a derived destructor mark the component before its parts go away.
  void BeginDestroy() { FDestroying = true; }
  // The owner frees what it owns; a derived destructor may call it early, while its own parts still
  // exist, to free them before its fields.
  void DestroyComponents();

 private:
  void RemoveComponent(TComponent* C);
  static void Unlink(std::vector<TComponent*>& List, TComponent* C);

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  bool FLoading = false;
  bool FDestroying = false;
  bool FDesignRoot = false;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;  // told when this one is freed
  std::vector<TComponent*> FWatched;       // this one is told when they are freed
  std::vector<TComponentRefBase*> FRefs;   // cleared when this one is freed
  friend class TComponentRefBase;
};
