#include "platform/ui/Component.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <strings.h>

std::string TObject::ClassName() const {
  const char* mangled = typeid(*this).name();
  int status = 0;
  char* d = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && d ? d : mangled;
  std::free(d);
  return name;
}

TComponent::TComponent(TComponent* AOwner) : FOwner(AOwner) {
  if (FOwner) {
    FOwner->FComponents.push_back(this);
    FLoading = FOwner->FDesignRoot && FOwner->FLoading;
  }
}

TComponent::~TComponent() {
  FDestroying = true;
  for (TComponentRefBase* r : FRefs) r->FTarget = nullptr;
  FRefs.clear();
  // Stop listening first: what this one watches may go while its owned parts are freed below.
  for (TComponent* w : FWatched) Unlink(w->FFreeNotifies, this);
  FWatched.clear();
  // A listener may free or link components from its Notification: take them one at a time.
  while (!FFreeNotifies.empty()) {
    TComponent* listener = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    Unlink(listener->FWatched, this);
    listener->Notification(this, opRemove);
  }
  DestroyComponents();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* last = FComponents.back();
    delete last;  // removes itself from FComponents
  }
}

void TComponent::RemoveComponent(TComponent* C) { Unlink(FComponents, C); }

void TComponent::Unlink(std::vector<TComponent*>& List, TComponent* C) {
  auto it = std::find(List.begin(), List.end(), C);
  if (it != List.end()) List.erase(it);
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) != FFreeNotifies.end()) return;
  FFreeNotifies.push_back(AComponent);
  AComponent->FWatched.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  Unlink(FFreeNotifies, AComponent);
  Unlink(AComponent->FWatched, this);
}

void TComponent::Notification(TComponent*, TOperation) {}

void TComponentRefBase::Link(TComponent* Target) {
  // A component on its way out already counts as freed.
  if (Target && Target->FDestroying) Target = nullptr;
  if (Target == FTarget) return;
  if (FTarget) {
    auto& refs = FTarget->FRefs;
    refs.erase(std::find(refs.begin(), refs.end(), this));
  }
  FTarget = Target;
  if (Target) Target->FRefs.push_back(this);
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (strcasecmp(c->FName.c_str(), AName.c_str()) == 0) return c;
  return nullptr;
}

void TComponent::FinishLoading() {
  // Copy: a Loaded step may create further components (they load with the next call).
  const std::vector<TComponent*> owned = FComponents;
  for (TComponent* c : owned) {
    if (c->FLoading) {
      c->FLoading = false;
      c->Loaded();
    }
  }
  if (FLoading) {
    FLoading = false;
    Loaded();
  }
}
