// TTrayIcon: one icon with a tip in the notification area of the taskbar. The shell's mouse
// notifications arrive on a hidden window of the component and become events and two built-in
// actions (restore the application, pop up a menu at the cursor); while the application is
// minimised its taskbar button can be hidden; the icon can step through the images of an image
// list on a timer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "classlib/Classes.h"
#include "classlib/Controls.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Graphics.h"
#include "classlib/Menus.h"
#include "platform/Platform.h"

// The gesture on which RestoreOn and PopupMenuOn act.
enum TTrayIconMessage : std::uint8_t {
    imClick,            // left-button release, only while OnClick is assigned
    imDoubleClick,      // double click of any button
    imMouseDown,        // press of any button
    imMouseUp,          // release of any button
    imLeftClickUp,      // left-button release
    imLeftDoubleClick,  // left double click
    imRightClickUp,     // right-button release
    imRightDoubleClick, // right double click
    imNone              // never
};
static_assert(sizeof(TTrayIconMessage) == 1);

// The shell's notifications about the icon come to the hidden window as this message, with the
// mouse message in LParam.
constexpr std::uint32_t WM_TRAYICON = 0x0400 + 1; // WM_USER + 1

// cbSize of the record: NOTIFYICONDATAW_V1_SIZE, the record up to the end of its 64-unit tip (the
// shell's first form, the one this record has). Its handles are pointer-sized, so it is 152 bytes
// in a 32-bit program and 168 in a 64-bit one, where hWnd and hIcon each start on an 8-byte boundary.
constexpr std::uint32_t kNotifyIconDataV1Size = sizeof(void *) == 8 ? 168 : 152;

class TTrayIcon : public TComponent, public plat::IMessageSink {
  public:
    explicit TTrayIcon(TComponent *owner);
    ~TTrayIcon() override;

    void Loaded() override;
    void Notification(TComponent *component, TOperation operation) override;

    // Published properties, in the order a stored form applies them.
    bool Visible() const { return visible_; }
    virtual void SetVisible(bool value); // adds or removes the icon; every write asks the shell
    const std::wstring &Hint() const { return hint_; }
    void SetHint(const std::wstring &value);
    TPopupMenu *PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu *value) { popupMenu_ = value; }
    bool Hide() const { return hide_; }
    void SetHide(bool value);
    TTrayIconMessage RestoreOn() const { return restoreOn_; }
    void SetRestoreOn(TTrayIconMessage value) { restoreOn_ = value; }
    TTrayIconMessage PopupMenuOn() const { return popupMenuOn_; }
    void SetPopupMenuOn(TTrayIconMessage value) { popupMenuOn_ = value; }
    TImageList *Icons() const { return icons_; }
    void SetIcons(TImageList *value) { icons_ = value; } // the icon shown changes only at Loaded
    int IconIndex() const { return iconIndex_; }
    // The writer of IconIndex only stores the number: the icon shown stays as it is. SetIconIndex
    // is the operation that also changes the icon.
    void SetIconIndexValue(int value) { iconIndex_ = value; }
    int AnimateInterval() const; // milliseconds: the timer's interval
    void SetAnimateInterval(int value);
    bool Animate() const { return animate_; }
    void SetAnimate(bool value);
    // The hidden window that receives the shell's notifications; 0 in design mode.
    plat::WindowHandle Handle() const { return iconData_.hWnd; }

    virtual void Minimize();
    virtual void Restore();
    virtual void UpdateIcon();
    virtual void PopupAtCursor();
    virtual void SetIconIndex(int value);
    virtual void SetDefaultIcon();

    // The hook on the application's window: minimise and restore commands of the main window also
    // minimise and restore through the tray icon. Always answers false: the application's own
    // handling follows.
    bool AppHook(plat::Message &message);
    TShiftState ShiftStateNow() const;
    // Asks the shell to delete the icon; its answer does not matter here.
    void RemoveIcon();

    // A balloon at the icon with a warning sign, a title and a text (it does not wait for the user,
    // and the system closes it by itself). False when the icon is not shown or the shell refused.
    bool ShowBalloon(const std::wstring &title, const std::wstring &text);

    // The record passed to every shell call (tests read it).
    const plat::NotifyIconRecord &IconData() const { return iconData_; }

  protected:
    // The hidden window's messages: the shell's notifications, the session messages and the
    // notification area's "TaskbarCreated".
    virtual void WndProc(plat::Message &message);
    virtual void DoClick();
    virtual void DoDblClick();
    virtual void DoMouseMove(TShiftState shift, int x, int y);
    virtual void DoMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DoMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DoAnimate(TObject *sender);
    // The message dispatch after WndProc's own steps. The component handles no message here, so it
    // ends in a default handler that does nothing.
    virtual void Dispatch(plat::Message &message);

    bool HandleMessage(plat::WindowHandle window, plat::Message &message) override;

  private:
    static bool HookCode(void *data, plat::Message &message);
    void HandleNotification(std::intptr_t mouseMessage);
    void TaskbarCreated();

    plat::NotifyIconRecord iconData_{};
    std::unique_ptr<TIcon> icon_;
    TImageList *icons_ = nullptr;     // not owned
    TPopupMenu *popupMenu_ = nullptr; // not owned
    TTimer *timer_ = nullptr;         // owned by this component, freed by it
    std::wstring hint_;
    int iconIndex_ = 0;
    bool visible_ = false;
    bool addAtLoaded_ = false; // Visible written True while a stored form is applied: added at Loaded
    bool hide_ = true;
    bool animate_ = false;
    TTrayIconMessage restoreOn_ = imDoubleClick;
    TTrayIconMessage popupMenuOn_ = imNone;
    TWindowHook hook_;                 // set outside design mode
    std::uint32_t taskbarCreated_ = 0; // the registered "TaskbarCreated" message, 0: none

  public:
    TNotifyEvent OnMinimize;
    TNotifyEvent OnRestore;
    TMouseMoveEvent OnMuuseMove;
    TMouseMoveEvent OnMouseExit;  // never fired
    TMouseMoveEvent OnMouseEnter; // never fired
    TNotifyEvent OnClick;         // also decides whether left releases click and moves are handled
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    // Set to DoAnimate at construction, and the timer keeps that value: a handler assigned later
    // is stored and read back, never called.
    TNotifyEvent OnAnimate;
    TNotifyEvent OnCreate;     // never fired
    TNotifyEvent OnDestroy;    // never fired
    TNotifyEvent OnActivate;   // never fired
    TNotifyEvent OnDeactivate; // never fired
};
