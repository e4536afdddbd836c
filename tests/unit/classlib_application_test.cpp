/*
 * Exercises the class library's application object, its forms and its screen object against a fake
 * window system, so that window calls, message boxes and the message loop can be inspected as
 * plain data. Tests either take a WindowedEnv, which brings a ready application, or build a bare
 * FakePlatform and let RunApplication make the application. Window messages go in through Deliver,
 * and results are read back from the fake's windows, call log and list of shown boxes. The
 * environment has to exist before a LaidOutForm is made, because that form creates its window
 * while it is constructed.
 */
#include <gtest/gtest.h>

#include <cwctype>
#include <string>
#include <vector>

#include "classlib/Forms.h"
#include "classlib/StdCtrls.h"
#include "classlib_env.h"

namespace {

using classlib_test::Filter;
using classlib_test::WindowedEnv;

// A form that builds itself as the program's forms do: layout, window, then OnCreate.
class LaidOutForm : public TForm {
  public:
    explicit LaidOutForm(TComponent *owner) : TForm(owner) {
        LoadStored([this] {
            SetCaption(L"Vorlen屏幕分辨率设置v2.1");
            SetBounds(0, 0, 544, 486);
        });
        // Caption and bounds are stored before the window is created, and DoCreate runs last, when
        // the handle already exists. The form stays hidden until a test shows it or runs the
        // application.
        CreateHandle();
        DoCreate();
    }
};

// The application with two forms made in order: the first is the main form.
struct TwoForms : ::testing::Test {
    // Declared first, so the application is built before the constructor body makes forms with it
    // and is destroyed after the plain pointers below, which own nothing.
    WindowedEnv env;
    LaidOutForm *first = nullptr;
    LaidOutForm *second = nullptr;
    TwoForms() {
        env.app.CreateForm(first);
        env.app.CreateForm(second);
    }
};
using TwoFormsOnScreen = TwoForms;

// What one installed hook writes and answers. The hook receives it as an untyped pointer, and
// several hooks can share one journal, which then shows the order they ran in.
struct HookJournal {
    std::vector<std::string> *journal;
    std::string name;
    bool answer;
};

bool RecordingHook(void *data, plat::Message &m) {
    auto *h = static_cast<HookJournal *>(data);
    // An entry is name, message number and wParam in decimal: WM_SYSCOMMAND with SC_MINIMIZE,
    // 0x0112 and 0xF020, gives "a 274 61472".
    h->journal->push_back(h->name + " " + std::to_string(m.msg) + " " + std::to_string(m.wParam));
    return h->answer;
}

TEST(TApplication, InitializeCreatesTheZeroSizeApplicationWindowAndTitleMirrors) {
    WindowedEnv env;
    const plat::WindowHandle app = env.app.Handle();
    ASSERT_NE(app, 0u);
    const fake::FakeWindow &w = env.ui.Window(app);
    EXPECT_EQ(w.width, 0);
    EXPECT_EQ(w.height, 0);
    // A top-level window without a parent: it has no area and is not visible yet, but carries the
    // title and the minimise style for the program as a whole.
    EXPECT_FALSE(w.IsChild());
    EXPECT_EQ(w.parent, 0u);
    EXPECT_FALSE(w.visible);
    EXPECT_NE(w.style & win::WS_MINIMIZEBOX, 0u);
    EXPECT_FALSE(env.app.Icon().Empty());
    env.app.SetTitle(L"Vorlen屏幕分辨率设置v2.1");
    EXPECT_EQ(env.ui.GetText(app), L"Vorlen屏幕分辨率设置v2.1");
    EXPECT_EQ(env.app.Title(), L"Vorlen屏幕分辨率设置v2.1");
}

TEST_F(TwoForms, FirstFormCreatedIsTheMainFormAndFormsAreOwnedByTheApplicationWindow) {
    EXPECT_EQ(env.app.MainForm(), first);
    EXPECT_EQ(first->Owner(), &env.app);
    // The forms hang on the application window, not on each other, and making them does not show
    // them.
    EXPECT_EQ(env.ui.Window(first->Handle()).parent, env.app.Handle());
    EXPECT_EQ(env.ui.Window(second->Handle()).parent, env.app.Handle());
    EXPECT_FALSE(env.ui.IsVisible(first->Handle()));
    EXPECT_FALSE(env.ui.IsVisible(second->Handle()));
}

TEST(TApplication, CreateFormFillsTheReferenceBeforeTheFormsConstructorEnds) {
    WindowedEnv env;
    // Static because a local class cannot use the automatic variables of the function around it.
    static TForm **seen = nullptr;
    static TForm *valueSeen = nullptr;
    struct Probe : TForm {
        explicit Probe(TComponent *o) : TForm(o) { valueSeen = *seen; }
    };
    Probe *form = nullptr;
    seen = reinterpret_cast<TForm **>(&form);
    env.app.CreateForm(form);
    // The constructor read the caller's variable while it was still running. Equality alone would
    // also hold if both were null, hence the second check.
    EXPECT_EQ(valueSeen, form);
    EXPECT_NE(form, nullptr);
}

TEST_F(TwoForms, RunShowsTheMainFormAndRunsTheLoopUntilTerminate) {
    LaidOutForm *main = first;
    LaidOutForm *other = second;
    bool visibleInLoop = false;
    // Queued before Run, since Run does not return until the loop ends. The action looks at the
    // windows from inside the loop and then ends it with Terminate.
    env.ui.loopActions.push_back([&] {
        visibleInLoop = env.ui.IsVisible(main->Handle()) && env.ui.IsVisible(env.app.Handle());
        env.app.Terminate();
    });
    EXPECT_EQ(env.app.Run(), 0);
    EXPECT_TRUE(visibleInLoop);
    // Run shows the main form alone; the second form stays hidden until someone shows it.
    EXPECT_FALSE(env.ui.IsVisible(other->Handle()));
    EXPECT_TRUE(env.app.Terminated());
    EXPECT_FALSE(env.ui.loopEndedIdle);
    EXPECT_EQ(env.ui.CallsOf("Quit").size(), 1u);
}

TEST_F(TwoForms, MinimizeAndRestoreWorkOnTheApplicationWindowAndTheShownFormsFollow) {
    LaidOutForm *main = first;
    LaidOutForm *hidden = second;
    main->Show();
    // Drops the calls made by Show, so the log compared at the end holds just the minimise and
    // restore steps.
    env.ui.ClearCalls();
    env.app.Minimize();
    EXPECT_TRUE(env.app.IsMinimized());
    EXPECT_FALSE(env.ui.IsVisible(main->Handle()));
    EXPECT_TRUE(main->Visible()); // still a shown form of the program
    env.app.Minimize();           // already minimised: nothing more
    env.app.Restore();
    EXPECT_FALSE(env.app.IsMinimized());
    EXPECT_TRUE(env.ui.IsVisible(main->Handle()));
    EXPECT_FALSE(env.ui.IsVisible(hidden->Handle()));
    env.app.Restore(); // not minimised: nothing more
    const std::string app = std::to_string(env.app.Handle());
    const std::string form = std::to_string(main->Handle());
    // The shown form is hidden (0) before the application window is minimised (6). On the way back
    // the application window is restored (9) first and the form is then shown without being
    // activated (8). The repeated Minimize and Restore add no entries, and the form that was
    // hidden from the start does not appear.
    EXPECT_EQ(Filter(env.ui.Log(), "ShowWindow"),
              (std::vector<std::string>{"ShowWindow(" + form + ", 0)", "ShowWindow(" + app + ", 6)",
                                        "ShowWindow(" + app + ", 9)", "ShowWindow(" + form + ", 8)"}));
}

TEST(TApplication, HooksSeeEachMessageInTurnAndTheFirstTrueEndsIt) {
    WindowedEnv env;
    std::vector<std::string> journal;
    HookJournal a{&journal, "a", false}, b{&journal, "b", true}, c{&journal, "c", false};
    env.app.HookMainWindow({&a, RecordingHook});
    env.app.HookMainWindow({&b, RecordingHook});
    env.app.HookMainWindow({&c, RecordingHook});
    EXPECT_EQ(env.app.HookCount(), 3);
    env.ui.Deliver(env.app.Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE);
    // c has no entry because b, installed before it, answered true and ended the chain.
    EXPECT_EQ(journal, (std::vector<std::string>{"a 274 61472", "b 274 61472"}));
    EXPECT_FALSE(env.app.IsMinimized()); // b answered true: no handling of the application's own

    journal.clear();
    // A hook is found by its data and function together, so a newly built pair with the same two
    // values removes the installed one.
    env.app.UnhookMainWindow({&b, RecordingHook});
    env.app.UnhookMainWindow({&b, RecordingHook}); // not installed: nothing happens
    env.app.UnhookMainWindow({&c, nullptr});       // both members must match
    EXPECT_EQ(env.app.HookCount(), 2);
    env.ui.Deliver(env.app.Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE);
    EXPECT_EQ(journal, (std::vector<std::string>{"a 274 61472", "c 274 61472"}));
    EXPECT_TRUE(env.app.IsMinimized()); // then the application's own handling
    env.ui.Deliver(env.app.Handle(), win::WM_SYSCOMMAND, win::SC_RESTORE);
    EXPECT_FALSE(env.app.IsMinimized());
}

TEST_F(TwoForms, TheMainFormsMinimiseCommandReachesTheHooksWithItsCodeUnchanged) {
    LaidOutForm *main = first;
    LaidOutForm *other = second;
    main->Show();
    other->Show();
    std::vector<std::string> journal;
    HookJournal hook{&journal, "hook", false};
    env.app.HookMainWindow({&hook, RecordingHook});
    // Windows uses the low four bits of a system command for itself, so the second code, 61474, is
    // still a minimise command. The application has to ignore those bits when it recognises the
    // command, yet pass them on to the hooks as they came.
    const std::uintptr_t codes[] = {win::SC_MINIMIZE, win::SC_MINIMIZE | 2};
    for (std::uintptr_t code : codes) {
        journal.clear();
        // Undoes the minimise of the round before; in the first round there is nothing to restore.
        env.app.Restore();
        env.ui.Deliver(main->Handle(), win::WM_SYSCOMMAND, code);
        EXPECT_EQ(journal, (std::vector<std::string>{"hook 274 " + std::to_string(code)}));
        EXPECT_TRUE(env.app.IsMinimized()) << code;
        EXPECT_FALSE(env.ui.Window(main->Handle()).iconic) << "the form itself is not minimised";
    }
    // Another form's minimise button minimises that form alone.
    env.app.Restore();
    journal.clear();
    env.ui.Deliver(other->Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE);
    // The hooks belong to the application window, and just the main form's command is redirected
    // there.
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(env.app.IsMinimized());
    EXPECT_TRUE(env.ui.Window(other->Handle()).iconic);
}

TEST(TApplication, ErrorReportsAndMessageBoxes) {
    WindowedEnv env;
    env.app.SetTitle(L"Vorlen屏幕分辨率设置v2.1");
    env.app.MessageBox(L"对不起，程序内部错误，无法执行操作", L"出错", 0);
    env.app.ShowException(EConvertError(L"'' is not a valid integer value"));
    // Guard turns whatever the function throws into a message box and returns, so the next line
    // still runs.
    env.app.Guard([] { throw EClipboardException(L"Cannot open clipboard"); });
    env.app.Guard([] { throw std::runtime_error("plain error."); });
    env.app.HandleException(); // outside a handler: nothing to report
    ShowMessage(L"当前屏幕分辨率设置为：1024*768");
    const auto &shown = env.platform.boxes.shown;
    // Five boxes from six calls, as HandleException shows none here. This must be an ASSERT: the
    // loop below indexes the expected table by this size and would run past its end if there were
    // more.
    ASSERT_EQ(shown.size(), 5u);
    // One row per box in call order. Error texts get a closing full stop if they lack one: "Cannot
    // open clipboard" gains it, "plain error." is left alone. Reports and ShowMessage take the
    // application title as caption, while a direct MessageBox keeps its own.
    const struct {
        const wchar_t *text;
        const wchar_t *caption;
        std::uint32_t flags;
    } expected[] = {
        {L"对不起，程序内部错误，无法执行操作", L"出错", 0},
        {L"'' is not a valid integer value.", L"Vorlen屏幕分辨率设置v2.1", win::MB_OK | win::MB_ICONERROR},
        {L"Cannot open clipboard.", L"Vorlen屏幕分辨率设置v2.1", win::MB_OK | win::MB_ICONERROR},
        {L"plain error.", L"Vorlen屏幕分辨率设置v2.1", win::MB_OK | win::MB_ICONERROR},
        {L"当前屏幕分辨率设置为：1024*768", L"Vorlen屏幕分辨率设置v2.1", win::MB_OK},
    };
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << i;
        EXPECT_EQ(shown[i].caption, expected[i].caption) << i;
        EXPECT_EQ(shown[i].flags, expected[i].flags) << i;
    }
}

TEST_F(TwoForms, MessageBoxesBelongToTheActiveFormWhenItIsShown) {
    LaidOutForm *main = first;
    LaidOutForm *dialog = second;
    // No form is shown yet, so this box falls back to the application window.
    env.app.MessageBox(L"a", L"b", 0);
    main->Show();
    dialog->Show();
    env.ui.Deliver(dialog->Handle(), win::WM_ACTIVATE, win::WA_ACTIVE);
    env.app.MessageBox(L"a", L"b", 0);
    // The active form is now hidden and cannot own a box, so the third one goes to the main form,
    // which is still shown.
    dialog->Hide();
    env.app.MessageBox(L"a", L"b", 0);
    const auto &shown = env.platform.boxes.shown;
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].owner, env.app.Handle());
    EXPECT_EQ(shown[1].owner, dialog->Handle());
    EXPECT_EQ(shown[2].owner, main->Handle());
}

TEST(TApplication, AHandlerErrorInMessageDispatchIsReportedAndTheProgramGoesOn) {
    WindowedEnv env;
    env.app.SetTitle(L"Title");
    LaidOutForm *form = nullptr;
    env.app.CreateForm(form);
    auto *button = new TButton(form);
    button->SetParent(form);
    int clicks = 0;
    button->OnClick = [&](TObject *) {
        ++clicks;
        throw EConvertError(L"'x' is not a valid integer value");
    };
    env.ui.ClickButton(button->Handle());
    // The second click shows that the first error left dispatch and the handler working: two
    // clicks, two boxes.
    env.ui.ClickButton(button->Handle());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(env.platform.boxes.Texts(), (std::vector<std::wstring>{L"'x' is not a valid integer value.",
                                                                     L"'x' is not a valid integer value."}));
}

TEST(RunApplication, AnErrorWhileCreatingFormsShowsTheApplicationErrorAndAnswers1) {
    // A bare platform without a WindowedEnv, because RunApplication creates the global Application
    // itself and has cleared it again by the time it returns.
    fake::FakePlatform platform;
    fake::FakeUi &ui = platform.ui;
    platform.files.moduleName = L"Vorlen (2).exe"; // renamed by the user: the name as it runs
    struct FailingForm : TForm {
        explicit FailingForm(TComponent *o) : TForm(o) {
            throw EOutOfResources(L"Cannot Create System Shell Notification Icon");
        }
    };
    bool afterwards = false;
    const int code = RunApplication([&] {
        Application->Initialize();
        Application->SetTitle(L"Vorlen屏幕分辨率设置v2.1");
        // One form succeeds first, so the failure also has to clean up a form that already has a
        // window.
        LaidOutForm *ok = nullptr;
        Application->CreateForm(ok);
        FailingForm *failing = nullptr;
        Application->CreateForm(failing);
        afterwards = true;
        Application->Run();
    });
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(afterwards);
    EXPECT_EQ(Application, nullptr);
    EXPECT_EQ(ui.LiveWindowCount(), 0); // the forms made so far and the application window are gone
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    const auto &box = platform.boxes.shown[0];
    EXPECT_EQ(box.caption, L"Application Error");
    EXPECT_EQ(box.flags, win::MB_OK | win::MB_ICONERROR | win::MB_TASKMODAL);
    // The expected text is this head, an address in hexadecimal digits, a full stop with a line
    // break, and then the exception's message.
    const std::wstring head = L"Exception EOutOfResources in module Vorlen (2).exe at ";
    ASSERT_EQ(box.text.compare(0, head.size(), head), 0) << fake::Utf8(box.text);
    const std::wstring rest = box.text.substr(head.size());
    const std::size_t dot = rest.find(L".\n");
    ASSERT_NE(dot, std::wstring::npos);
    // With a rest of "00401234.\nCannot", dot is 8, the loop checks characters 0 to 7, and the
    // message starts at dot + 2 = 10, after the stop and the line break.
    EXPECT_GE(dot, 8u);
    for (std::size_t i = 0; i < dot; ++i)
        EXPECT_TRUE(std::iswxdigit(rest[i])) << fake::Utf8(rest);
    EXPECT_EQ(rest.substr(dot + 2), L"Cannot Create System Shell Notification Icon");
}

TEST(RunApplication, ANormalRunAnswersTheLoopsExitCode) {
    fake::FakePlatform platform;
    fake::FakeUi &ui = platform.ui;
    // Closing the main form is enough to end the loop with code 0. Application does not exist yet
    // here; the lambda reads it when the loop runs.
    ui.loopActions.push_back([] { Application->MainForm()->Close(); });
    const int code = RunApplication([] {
        Application->Initialize();
        LaidOutForm *main = nullptr;
        Application->CreateForm(main);
        Application->Run();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(platform.boxes.shown.empty());
    EXPECT_EQ(ui.LiveWindowCount(), 0);
}

// Uses the same fixture through its alias, which gives the test a suite name of its own.
TEST_F(TwoFormsOnScreen, ActiveFormFollowsActivation) {
    LaidOutForm *a = first;
    LaidOutForm *b = second;
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
    env.ui.Deliver(b->Handle(), win::WM_ACTIVATE, win::WA_CLICKACTIVE);
    EXPECT_EQ(Screen->ActiveForm(), b);
    env.ui.Deliver(b->Handle(), win::WM_ACTIVATE, win::WA_INACTIVE);
    EXPECT_EQ(Screen->ActiveForm(), b); // another program's window took over: b stays ours
    env.ui.Deliver(a->Handle(), win::WM_ACTIVATE, win::WA_ACTIVE);
    EXPECT_EQ(Screen->ActiveForm(), a);
    // This form is both the active and the main form, so both pointers must be cleared or they
    // would dangle. The surviving form does not take over either role.
    delete a;
    EXPECT_EQ(Screen->ActiveForm(), nullptr);
    EXPECT_EQ(env.app.MainForm(), nullptr);
}

TEST(TScreen, SizeIsTheScreenAsItIsNow) {
    WindowedEnv env;
    // Changed after the environment is set up, so a size remembered at start-up would fail the
    // test.
    env.ui.screenWidth = 1024;
    env.ui.screenHeight = 768;
    EXPECT_EQ(Screen->Width(), 1024);
    EXPECT_EQ(Screen->Height(), 768);
}

} // namespace
