// What the class library's objects own is released once, when it is replaced or its owner goes, and a
// painting ends even when the painting code fails.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/OwnedHandle.h"
#include "classlib/SysUtils.h"
#include "classlib_env.h"

namespace {

using classlib_test::WindowedEnv;

// A custom-drawn control whose painting fails.
class TFailingPaint : public TControl {
  public:
    using TControl::TControl;

  protected:
    bool IsCustomDrawn() const override { return true; }
    // The text has no full stop of its own, so the one expected in the message box must have been
    // added on the way there.
    void Paint(TCanvas &) override { throw EOutOfResources(L"painting failed"); }
};

TEST(Painting, AFailedPaintingIsEndedAndReported) {
    WindowedEnv env;
    TForm form(&env.app);
    auto *control = new TFailingPaint(&form);
    control->SetParent(&form);
    form.CreateHandle();
    // The throw must not come out of PaintWindow: the call still returns its canvas, so the error
    // is caught somewhere between it and Paint.
    ASSERT_NE(env.ui.PaintWindow(control->Handle()), nullptr);
    EXPECT_EQ(env.ui.openPaints, 0);
    // openPaints at 0 would also hold if no painting had begun; the recorded EndPaint shows that
    // one was ended.
    ASSERT_EQ(env.ui.CallsOf("EndPaint").size(), 1u);
    EXPECT_EQ(env.ui.CallsOf("EndPaint")[0].target, control->Handle());
    EXPECT_EQ(env.platform.boxes.Texts(), std::vector<std::wstring>{L"painting failed."});
}

TEST(TOwnedHandle, ReleasesOnceWhenReplacedOrGoneAndHandsOnWhenMoved) {
    WindowedEnv env;
    const int others = env.ui.LiveIconCount(); // the application's
    const plat::IconHandle first = env.ui.LoadIconResource(L"MAINICON", 16);
    const plat::IconHandle second = env.ui.LoadIconResource(L"MAINICON", 16);
    // Loading one resource twice must give two live icons, or the counts below could not tell the
    // two handles apart.
    ASSERT_EQ(env.ui.LiveIconCount(), others + 2);
    {
        TOwnedIcon owner(first);
        // A Reset that released before comparing would destroy the icon it is about to keep, and
        // the count would drop to others + 1.
        owner.Reset(first); // the same handle again: kept
        EXPECT_EQ(env.ui.LiveIconCount(), others + 2);
        TOwnedIcon taker(std::move(owner));
        EXPECT_FALSE(owner);
        EXPECT_EQ(taker.Get(), first);
        EXPECT_EQ(env.ui.LiveIconCount(), others + 2);
        taker.Reset(second); // the first goes
        EXPECT_EQ(env.ui.LiveIconCount(), others + 1);
        // The count shows only that one icon is left; this shows that it is the second.
        EXPECT_EQ(env.ui.liveIcons.count(second), 1u);
    } // the second goes with its owner; the moved-from owner releases nothing
    EXPECT_EQ(env.ui.LiveIconCount(), others);
    // One call comes from Reset(second) and one from taker's destructor; a third would be a double
    // release, which the live count might not show.
    EXPECT_EQ(env.ui.CallsOf("DestroyIcon").size(), 2u);
}

TEST(TOwnedHandle, TheObjectsOwningHandlesReleaseThemAll) {
    WindowedEnv env;
    const int others = env.ui.LiveIconCount(); // the application's
    {
        TForm form(&env.app);
        form.CreateHandle();
        // Taken after CreateHandle, so that icons the form holds for itself stay out of the + 3
        // below.
        const int withForm = env.ui.LiveIconCount();
        // The objects made with new are not deleted here: form owns them, the item through its
        // menu, and they go with it at the end of the block.
        auto *list = new TImageList(&form);
        list->AddIconResource(L"MAINICON");
        list->AddIconResource(L"MAINICON");
        TIcon icon;
        list->GetIcon(1, icon);
        auto *image = new TImage(&form);
        image->SetParent(&form);
        image->LoadJpegResource(L"ABOUTJPG");
        auto *menu = new TPopupMenu(&form);
        auto *item = new TMenuItem(menu);
        item->SetCaption(L"退出");
        menu->Items()->Add(item);
        menu->Rebuild();
        menu->Rebuild(); // the first build's menu goes
        auto *timer = new TTimer(&form);
        timer->SetOnTimer([](TObject *) {});
        timer->SetInterval(100);
        env.ui.PaintWindow(image->Handle());
        // Two icons are the list's and the third is the one GetIcon gave to icon, a local declared
        // after form and so destroyed before it.
        EXPECT_EQ(env.ui.LiveIconCount(), withForm + 3);
        EXPECT_EQ(env.ui.LiveImageCount(), 1);
        EXPECT_EQ(env.ui.LiveMenuCount(), 1);
        // The recorded call keeps the handle the timer was set on, so the same lookup still works
        // once the timer is gone.
        EXPECT_TRUE(env.ui.Exists(env.ui.CallsOf("SetTimer").at(0).target));
    }
    EXPECT_EQ(env.ui.LiveIconCount(), others);
    EXPECT_EQ(env.ui.LiveImageCount(), 0);
    EXPECT_EQ(env.ui.LiveMenuCount(), 0);
    EXPECT_FALSE(env.ui.Exists(env.ui.CallsOf("SetTimer").at(0).target));
}

} // namespace
