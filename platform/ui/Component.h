#pragma once
// Components with an owner: an owner keeps the components it owns in creation order, finds them by
// name and frees them in reverse order of creation when it is freed itself.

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

 protected:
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

  TComponent* FOwner = nullptr;
  std::string FName;
  intptr_t FTag = 0;
  bool FLoading = false;
  bool FDestroying = false;
  bool FDesignRoot = false;
  std::vector<TComponent*> FComponents;
};
