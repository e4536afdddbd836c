/*
 * Keeps a tree of components in which an owner deletes what it owns, and carries the loading and
 * designing flags and the removal notices through it. A component enters its owner's list on
 * construction and leaves it from its base destructor. LoadStored brackets a batch of settings:
 * the flags go up first, and Loaded runs only once everything has been applied.
 */
#include "Classes.h"

#include <algorithm>

TComponent::TComponent(TComponent *owner) {
    if (owner)
        owner->Insert(this);
}

TComponent::~TComponent() {
    state_ |= csDestroying;
    // Owned components go last created first; each one leaves this list as it is destroyed.
    while (!components_.empty()) {
        TComponent *last = components_.back();
        delete last;
        if (!components_.empty() && components_.back() == last)
            components_.pop_back(); // left already
    }
    // The derived destructors have already run, so whoever receives the notice may compare this
    // pointer but not use the object as its former type.
    if (owner_)
        owner_->Remove(this);
}

void TComponent::SetLoading(bool loading) {
    if (loading)
        state_ |= csLoading;
    else
        state_ &= ~static_cast<unsigned>(csLoading);
    markOwnedLoading_ = loading;
}

void TComponent::SetDesigning(bool designing) {
    if (designing)
        state_ |= csDesigning;
    else
        state_ &= ~static_cast<unsigned>(csDesigning);
    for (TComponent *c : components_)
        c->SetDesigning(designing);
}

void TComponent::Loaded() {
    state_ &= ~static_cast<unsigned>(csLoading);
}

void TComponent::Notification(TComponent *component, TOperation operation) {
    if (operation != opRemove)
        return;
    // A copy: a component may leave or join the list while it handles the notice.
    const std::vector<TComponent *> owned = components_;
    for (TComponent *c : owned)
        if (c != component && std::find(components_.begin(), components_.end(), c) != components_.end())
            c->Notification(component, operation);
}

void TComponent::LoadStored(const std::function<void()> &apply) {
    SetLoading(true);
    for (TComponent *c : components_)
        c->state_ |= csLoading;
    try {
        apply();
    } catch (...) {
        // A failed load takes the flags back without calling Loaded on anyone.
        for (TComponent *c : components_)
            c->state_ &= ~static_cast<unsigned>(csLoading);
        SetLoading(false);
        throw;
    }
    markOwnedLoading_ = false;
    // Taken after apply, so components created by it get their Loaded call too.
    const std::vector<TComponent *> owned = components_;
    for (TComponent *c : owned)
        if (std::find(components_.begin(), components_.end(), c) != components_.end() && c->IsLoading())
            c->Loaded();
    Loaded();
}

void TComponent::Insert(TComponent *component) {
    component->owner_ = this;
    components_.push_back(component);
    if (state_ & csDesigning)
        component->SetDesigning(true);
    if (markOwnedLoading_)
        component->state_ |= csLoading;
    Notification(component, opInsert);
}

void TComponent::Remove(TComponent *component) {
    auto it = std::find(components_.begin(), components_.end(), component);
    if (it == components_.end())
        return;
    // Out of the list before the notice, so a handler walking the list does not meet the leaving
    // component.
    components_.erase(it);
    component->owner_ = nullptr;
    Notification(component, opRemove);
}
