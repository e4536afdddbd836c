// Forms, the application object, the screen, and the message functions.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "Controls.h"
#include "Menus.h"
#include "SysUtils.h"

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = unsigned;
// poDesigned: where Left/Top say; poScreenCenter: centred on the screen as it is at the first
// showing; poMainFormCenter: centred over the main form's outer rectangle, left and top clamped at 0.
enum TPosition { poDesigned, poScreenCenter, poMainFormCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };
using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;

// A top-level window owned by the application window. Width and Height are the outer size.
// Created hidden; Show makes it visible (the first time placed by Position) and brings it to the
// front. A close request (close box, system menu, WM_CLOSE) runs Close: OnClose with caHide, then
// the form is hidden; for the main form the application terminates.
class TForm : public TWinControl {
  public:
    explicit TForm(TComponent *owner);
    ~TForm() override;

    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle v);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons v);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition v) { position_ = v; }
    // Client size in 96-DPI pixels (sets the outer size from the frame's metrics).
    void SetClientSize(int width, int height);
    TMainMenu *Menu() const { return menu_; }
    void SetMenu(TMainMenu *menu);
    TIcon &Icon() { return icon_; }

    TNotifyEvent OnCreate;
    TCloseEvent OnClose;

    void Show();
    void Hide();
    void Close();
    void BringToFront();
    bool Showing() const; // visible on the screen
    TControl *ActiveControl() const { return activeControl_; }
    void SetActiveControl(TControl *control); // focuses its window when the form has one
    int ClientWidth() const;                  // 96-DPI pixels
    int ClientHeight() const;

    // Creates the window and those of its controls, applying the menu; called after the layout has
    // been applied. Then OnCreate runs (DoCreate).
    void CreateHandle() override;
    void DoCreate();

  protected:
    void FillCreateParams(plat::CreateParams &params) override;
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;
    void SetVisible(bool visible) override;
    bool IsCustomDrawn() const override { return true; } // paints its background in Color
    void Paint(TCanvas &canvas) override;
    void Notification(TComponent *component, TOperation operation) override;
    void ChildFocused(TControl *control) override { activeControl_ = control; }
    void ChildDestroyed(TControl *control) override;
    plat::WindowHandle HintTooltip(bool make) override;

  private:
    void PlaceFirstTime();
    // The top-left corner, in device pixels, of a window of that outer size centred on the screen.
    static void CentreOnScreen(int width, int height, int &x, int &y);
    // Moves the top-left corner (device pixels) of a window of that outer size that is larger than the
    // work area of its monitor so that its title bar stays there: on a side where it is larger it
    // starts at the work area's edge, on the other it stays inside. One that fits stays where it is.
    void KeepTitleBarInWorkArea(int width, int height, int &x, int &y) const;
    void FitIntoWorkArea(); // the same for the window where it is now (after a display change)
    void ApplyClientSize();
    void FrameSize(int &width, int &height) const; // outer minus client size, 96-DPI pixels
    void StylesFor(std::uint32_t &style, std::uint32_t &exStyle) const;
    TControl *DefaultButton() const; // the default button that takes Enter, or null
    // Gives the focus to the control that had it last, else to the first tab stop; false when the
    // form has no control to take it.
    bool FocusControl();
    bool created_ = false; // OnCreate has run
    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_ = biSystemMenu | biMinimize | biMaximize;
    TPosition position_ = poDesigned;
    TMainMenu *menu_ = nullptr;
    TIcon icon_;
    TIcon smallIcon_; // the title bar's image, at the small-icon size of the DPI
    bool placedOnce_ = false;
    TControl *activeControl_ = nullptr;
    int clientWidth_ = -1, clientHeight_ = -1;
};

// A window hook: the application hands each message of its window to the hooks in turn; the first
// that answers true ends the handling. Hooks are compared by both members.
struct TWindowHook {
    void *data = nullptr;
    bool (*code)(void *data, plat::Message &m) = nullptr;
    bool operator==(const TWindowHook &o) const { return data == o.data && code == o.code; }
};

class TApplication : public TComponent, public plat::IMessageSink, private TApplicationServices {
  public:
    TApplication();
    ~TApplication() override;

    // Creates the application window (a zero-size top-level window that carries the taskbar button
    // and owns the forms); loads the application icon.
    void Initialize();
    const std::wstring &Title() const { return title_; }
    void SetTitle(const std::wstring &title);
    plat::WindowHandle Handle() const { return handle_; }
    TIcon &Icon() { return icon_; }
    TForm *MainForm() const { return mainForm_; }

    // Creates a form owned by the application; the first one becomes the main form. As in the
    // class library this replaces, `reference` already holds the new form while its constructor runs
    // (its OnCreate handler can reach the form through it); it is null again if construction fails.
    template <class T> void CreateForm(T *&reference) {
        void *memory = ::operator new(sizeof(T));
        reference = static_cast<T *>(memory);
        try {
            new (memory) T(this);
        } catch (...) {
            ::operator delete(memory);
            reference = nullptr;
            throw;
        }
        AddForm(reference);
    }
    // Registers a form created some other way (tests): the first becomes the main form.
    void AddForm(TForm *form);
    // A form goes away (its destructor tells): it is no longer the main form or one to show again.
    void FormDestroyed(TForm *form);

    // Shows the main form and runs the message loop until Terminate; answers the exit code (0).
    int Run();
    // Start-up has finished: the forms are made and the main form has been shown by Run.
    bool Running() const { return running_; }
    void Terminate();
    bool Terminated() const { return terminated_; }
    void ProcessMessages();

    // Minimize hides the shown forms and minimises the application window (its taskbar button
    // stays); Restore restores the window and shows those forms again. (Windows hides owned windows
    // with their owner by itself; Wine does not, so the application does it.)
    void Minimize();
    void Restore();
    bool IsMinimized() const; // the application window is iconic (before Initialize: never)

    void HookMainWindow(const TWindowHook &hook);
    void UnhookMainWindow(const TWindowHook &hook); // removing a hook not installed does nothing
    int HookCount() const { return static_cast<int>(hooks_.size()); }

    // A message box with a text and a caption (MessageBoxW flags), owned by the active form.
    int MessageBox(const std::wstring &text, const wchar_t *caption, std::uint32_t flags);
    // While a message box of the program is open, brings it to the foreground (the windows it
    // disables stay beneath it) and answers true; false when none is open.
    bool BringOpenBoxForward();
    // The default error report: the error's text (with a full stop added), the title as caption,
    // an error icon and OK. The program goes on.
    void ShowException(const Exception &error);
    // Reports the error in flight (inside a catch block): Exception → ShowException; other C++
    // errors → their what() text.
    void HandleException();

    // Runs a command, reporting any error it raises with the default error report.
    void Guard(const std::function<void()> &command);

    // Delivers a message to the application window's handling (hooks first).
    bool DispatchAppMessage(plat::Message &m);

    // Log-off or shut-down goes ahead (WM_ENDSESSION with TRUE reached a window of the program): closes
    // the main form, so that its shut-down runs before the system ends the process. Message boxes are
    // not shown from then on (nothing may hold up the session's end). Runs once.
    void EndSession();

    // Runs `action` when the registered window message `name` reaches the application window (from
    // another process, for example).
    void OnRegisteredMessage(const std::wstring &name, std::function<void()> action);

    int ExitCode() const { return exitCode_; }

  protected:
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;

  private:
    std::uintptr_t OwnerWindow() const override;
    void ReportError() override;
    // Brings the active form (or the main form) to the foreground; false when none is shown.
    bool ActivateFormInUse();
    std::wstring title_;
    plat::WindowHandle handle_ = 0;
    TIcon icon_;
    TIcon smallIcon_; // the taskbar button's image, at the small-icon size of the DPI
    TForm *mainForm_ = nullptr;
    std::vector<TForm *> forms_;
    std::vector<TWindowHook> hooks_;
    bool terminated_ = false;
    bool running_ = false;
    bool endingSession_ = false;
    int openBoxes_ = 0; // message boxes open now (nested ones counted each)
    struct RegisteredAction {
        std::uint32_t message;
        std::function<void()> action;
    };
    std::vector<RegisteredAction> registeredActions_;
    std::vector<TForm *> hiddenByMinimize_; // shown forms hidden with the application, shown again at Restore
    int exitCode_ = 0;
    TGuardedSink sink_{this};
};

class TScreen {
  public:
    TForm *ActiveForm() const { return activeForm_; }
    void SetActiveForm(TForm *form) { activeForm_ = form; }
    int Width() const; // of the primary screen as it is now
    int Height() const;

  private:
    TForm *activeForm_ = nullptr;
};

extern TApplication *Application;
extern TScreen *Screen;

// A plain message: the application's title as caption, one OK button.
void ShowMessage(const std::wstring &text);

// The program's entry: installs the application object, runs `body` (initialise, create forms, run)
// and answers the exit code. An error raised while forms are created is shown as "Application
// Error" (task-modal, error icon, "Exception <class> in module <module> at <address>." and the
// message) and the exit code is 1.
int RunApplication(const std::function<void()> &body);
