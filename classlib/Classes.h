// Components with owners: the ownership tree, the loading state and removal notices.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TObject {
  public:
    virtual ~TObject() = default;
};

// An event: called only when assigned, with the sending component.
using TNotifyEvent = std::function<void(TObject *Sender)>;

enum TComponentStateFlag : unsigned { csLoading = 1, csDesigning = 2, csDestroying = 4 };
using TComponentState = unsigned;

enum TOperation { opInsert, opRemove };

class TComponent : public TObject {
  public:
    explicit TComponent(TComponent *owner);
    // Destroys the owned components (last created first), then leaves the owner, which tells its
    // other components through Notification(this, opRemove).
    ~TComponent() override;
    TComponent(const TComponent &) = delete;
    TComponent &operator=(const TComponent &) = delete;

    TComponent *Owner() const { return owner_; }
    const std::vector<TComponent *> &Components() const { return components_; }
    int ComponentCount() const { return static_cast<int>(components_.size()); }

    const wchar_t *Name = L""; // the name in the stored form: always a literal

    TComponentState ComponentState() const { return state_; }
    bool IsLoading() const { return (state_ & csLoading) != 0; }
    bool IsDesigning() const { return (state_ & csDesigning) != 0; }
    // Marks this component (and what it will own) as loading or as being designed. Loading marks
    // the components inserted while it lasts; designing marks the whole ownership tree.
    void SetLoading(bool loading);
    void SetDesigning(bool designing);

    // Runs after stored settings have been applied; the base clears csLoading.
    virtual void Loaded();
    // A component of the same owner is inserted or removed. The base passes removal notices on to
    // every owned component.
    virtual void Notification(TComponent *component, TOperation operation);

    // Applies loading to this owner: sets csLoading on every owned component, runs `apply`, then
    // Loaded on every owned component in creation order (the way a stored form is read).
    void LoadStored(const std::function<void()> &apply);

  private:
    void Insert(TComponent *component);
    void Remove(TComponent *component);

    TComponent *owner_ = nullptr;
    std::vector<TComponent *> components_;
    TComponentState state_ = 0;
    bool markOwnedLoading_ = false; // components inserted now start loading too
};

// What the lower units of the class library need of the application object, which registers itself
// here while it is the program's application (TApplication): the window that owns popup menus and
// the clipboard, and the default report of the error in flight. Nothing registered: no owner, and an
// error in a message handler is dropped.
class TApplicationServices {
  public:
    virtual std::uintptr_t OwnerWindow() const = 0;
    virtual void ReportError() = 0; // inside a catch block: reports the error being handled
    static TApplicationServices *Registered() { return registered_; }

  protected:
    ~TApplicationServices() = default;
    static void Register(TApplicationServices *services) { registered_ = services; }

  private:
    static inline TApplicationServices *registered_ = nullptr;
};
