/*
 * Checks how components own, notify and load one another, using a component that journals its
 * destruction, its Loaded calls and the notifications it receives. Most tests build a small tree,
 * clear the journal of what construction wrote, perform one operation and compare the lines in
 * order. The journal must outlive the components, since they write to it from their destructors.
 * The later tests read the loading and designing flags directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/Classes.h"

namespace {

// A component that writes what happens to it into a shared journal.
class Probe : public TComponent {
  public:
    Probe(TComponent *owner, const wchar_t *name, std::vector<std::wstring> &journal)
        : TComponent(owner), journal_(journal) {
        // Set after the base constructor has run, so the name is still unset while the component
        // is being inserted into its owner.
        Name = name;
    }
    // Written before the base destructor runs, so it precedes the lines about owned components and
    // the removal notices. Name lives in the base class and can therefore still be read by those
    // notices.
    ~Probe() override { journal_.push_back(std::wstring(L"destroy ") + Name); }
    void Loaded() override {
        // Journaled before the base call, because TComponent::Loaded clears the loading flag and
        // the suffix would be lost.
        journal_.push_back(std::wstring(L"loaded ") + Name + (IsLoading() ? L" (loading)" : L""));
        TComponent::Loaded();
    }
    void Notification(TComponent *component, TOperation operation) override {
        // The base call passes the notice on to owned components first, so an owner's own line
        // comes after theirs.
        TComponent::Notification(component, operation);
        journal_.push_back(
            Name + std::wstring(operation == opRemove ? L" sees removal of " : L" sees insertion of ") +
            component->Name);
    }

  private:
    std::vector<std::wstring> &journal_;
};

TEST(TComponent, OwnerDestroysWhatItOwnsLastCreatedFirst) {
    std::vector<std::wstring> journal;
    auto *owner = new Probe(nullptr, L"form", journal);
    auto *a = new Probe(owner, L"a", journal);
    auto *b = new Probe(owner, L"b", journal);
    new Probe(a, L"a1", journal);
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(a->Owner(), owner);
    EXPECT_EQ(b->Owner(), owner);
    journal.clear();
    delete owner;
    // Removal notices are mixed in with the destructor lines; this test compares the latter alone.
    std::vector<std::wstring> destroys;
    for (const auto &line : journal)
        if (line.rfind(L"destroy ", 0) == 0)
            destroys.push_back(line);
    // Each line is written as a destructor starts: a starts before the a1 it owns goes.
    EXPECT_EQ(destroys,
              (std::vector<std::wstring>{L"destroy form", L"destroy b", L"destroy a", L"destroy a1"}));
}

TEST(TComponent, RemovalIsPassedToEveryOtherOwnedComponent) {
    std::vector<std::wstring> journal;
    Probe owner(nullptr, L"form", journal);
    auto *list = new Probe(&owner, L"imagelist", journal);
    new Probe(&owner, L"tray", journal);
    new Probe(&owner, L"menu", journal);
    journal.clear();
    delete list;
    // The remaining components are told in creation order, and the form's line comes last because
    // it writes after passing the notice on.
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"destroy imagelist", L"tray sees removal of imagelist",
                                                  L"menu sees removal of imagelist",
                                                  L"form sees removal of imagelist"}));
    // The owner has let go of the deleted component; otherwise it would delete it a second time
    // when it goes out of scope.
    EXPECT_EQ(owner.ComponentCount(), 2);
}

TEST(TComponent, DestroyingTheOwnerTellsTheRemainingComponentsOfEachRemoval) {
    std::vector<std::wstring> journal;
    auto *owner = new TComponent(nullptr);
    auto *tray = new Probe(owner, L"tray", journal);
    new Probe(owner, L"imagelist", journal);
    (void)tray;
    journal.clear();
    delete owner;
    // The image list goes first (created last); the tray icon still there is told.
    EXPECT_EQ(journal, (std::vector<std::wstring>{L"destroy imagelist", L"tray sees removal of imagelist",
                                                  L"destroy tray"}));
}

TEST(TComponent, LoadStoredMarksLoadingThenRunsLoadedInCreationOrder) {
    std::vector<std::wstring> journal;
    Probe form(nullptr, L"form", journal);
    // Exists before the load starts, to show that LoadStored also marks components already owned
    // and not just those made by the callback.
    auto *early = new Probe(&form, L"early", journal);
    std::vector<bool> loadingDuringApply;
    Probe *made = nullptr;
    form.LoadStored([&] {
        made = new Probe(&form, L"made", journal);
        loadingDuringApply = {form.IsLoading(), early->IsLoading(), made->IsLoading()};
        journal.push_back(L"apply");
    });
    EXPECT_EQ(loadingDuringApply, (std::vector<bool>{true, true, true}));
    std::vector<std::wstring> loaded;
    for (const auto &line : journal)
        if (line.rfind(L"loaded", 0) == 0 || line == L"apply")
            loaded.push_back(line);
    // Loaded runs after the whole layout is applied, owned components before the form. Each line
    // says "(loading)" because a component keeps its flag until its own Loaded clears it.
    EXPECT_EQ(loaded, (std::vector<std::wstring>{L"apply", L"loaded early (loading)",
                                                 L"loaded made (loading)", L"loaded form (loading)"}));
    EXPECT_FALSE(form.IsLoading());
    EXPECT_FALSE(early->IsLoading());
    EXPECT_FALSE(made->IsLoading());
}

TEST(TComponent, ComponentsMadeByALoadingComponentDoNotStayLoading) {
    std::vector<std::wstring> journal;
    TComponent form(nullptr);
    TComponent *grandchild = nullptr;
    form.LoadStored([&] {
        auto *child = new TComponent(&form);
        // Owned by the child and not by the form, so clearing the form and its direct components
        // alone could miss it.
        grandchild = new TComponent(child); // e.g. a tray icon's own timer
    });
    EXPECT_FALSE(grandchild->IsLoading());
}

TEST(TComponent, AFailedLoadLeavesNothingLoading) {
    TComponent form(nullptr);
    TComponent *child = nullptr;
    // The exception must reach the caller, but the flags are cleared on the way out. The child
    // made before the throw still belongs to the form.
    EXPECT_THROW(form.LoadStored([&] {
        child = new TComponent(&form);
        throw std::runtime_error("layout failed");
    }),
                 std::runtime_error);
    EXPECT_FALSE(form.IsLoading());
    EXPECT_FALSE(child->IsLoading());
}

TEST(TComponent, DesigningReachesTheWholeTreeAndWhatItWillOwn) {
    TComponent form(nullptr);
    auto *child = new TComponent(&form);
    form.SetDesigning(true);
    // Made after the flag was set and one level further down: it takes the flag from its owner on
    // construction, while child got it from the call itself.
    auto *later = new TComponent(child);
    EXPECT_TRUE(form.IsDesigning());
    EXPECT_TRUE(child->IsDesigning());
    EXPECT_TRUE(later->IsDesigning());
    EXPECT_TRUE(later->ComponentState() & csDesigning);
    // Clearing travels the same way, down to the component that joined later.
    form.SetDesigning(false);
    EXPECT_FALSE(later->IsDesigning());
}

TEST(TComponent, SetLoadingMarksTheComponentUntilLoaded) {
    TComponent c(nullptr);
    // Sets the flag by hand, without LoadStored; the base Loaded is what clears it.
    c.SetLoading(true);
    EXPECT_TRUE(c.ComponentState() & csLoading);
    c.Loaded();
    EXPECT_FALSE(c.IsLoading());
}

} // namespace
