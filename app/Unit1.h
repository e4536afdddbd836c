// The main window: program state, start-up and shut-down, resolution and colour-depth commands, the
// settings file, the command table and the Help menu.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "app/Hotkeys.h"
#include "app/ProgramWatcher.h"
#include "app/SettingsFormat.h"
#include "classlib/ExtCtrls.h"
#include "classlib/Forms.h"
#include "classlib/Menus.h"
#include "classlib/StdCtrls.h"
#include "components/TrayIcon/TrayIcon.h"
#include "components/zuLabel/zuLabel.h"
#include "platform/DisplayDevices.h"
#include "platform/Platform.h"
#include "platform/RestoreRecord.h"

inline constexpr const wchar_t *kAppTitle = L"" VORLEN_TITLE;
// The window message a second start sends the running copy (registered by name in both).
inline constexpr const wchar_t *kComeForwardMessage = L"" VORLEN_TITLE ".ComeForward";

// The settings file handle: bound to a path, then either read whole or written in one replace.
struct TSettingsFile {
    std::wstring path;
    std::string bytes;
};

// ---- Program state -------------------------------------------------------------------------
extern std::int32_t StartWidth;
extern std::int32_t StartHeight;
// The refresh rate of the mode in force at start (0: unknown); the restores ask for it.
extern std::uint32_t StartFrequency;
extern std::int32_t StartBitsPerPel;
extern std::int32_t ChosenBitsPerPel;
// The depth the desktop really had at start, also when it is none of the six the menu offers
// (StartBitsPerPel then reads 16); the exit restore asks for this one.
extern std::int32_t FoundBitsPerPel;
extern bool ResolutionChanged;
// Every display as the program found it at start (device, mode, place): what the restores bring back.
extern std::vector<plat::DisplayDevice> StartLayout;
extern std::wstring StartDir;
extern std::wstring SettingsPath;
extern std::int32_t CustomWidth1;
extern std::int32_t CustomHeight1;
extern std::int32_t CustomWidth2;
extern std::int32_t CustomHeight2;
extern std::int32_t EditSlot;
extern TSettingsFile SettingsFile;

// Puts the program state back to what it is when the program loads (tests start each case so).
void ResetProgramState();

// An item of the 显示器 submenu: "2  Monitor name  1024 x 768，60 Hz".
std::wstring DisplayItemCaption(int number, const plat::DisplayDevice &device);

// "自定义 " + width + " * " + height.
std::wstring PresetCaption(std::int32_t width, std::int32_t height);

class TForm1 : public TForm {
  public:
    explicit TForm1(TComponent *owner);

    // Controls, in the order the window declares them.
    TzuLabel *zuLabel1;
    TButton *Button1;
    TStaticText *StaticText1;
    TButton *Button2;
    TButton *Button3;
    TButton *Button4;
    TBevel *Bevel1;
    TButton *Button5;
    TShape *Shape1;
    TBitBtn *BitBtn1;
    TButton *Button6;
    TShape *Shape2;
    TBitBtn *BitBtn2;
    TTrayIcon *TrayIcon1;
    TImageList *ImageList1;
    TPopupMenu *PopupMenu1;
    TMainMenu *MainMenu1;

    // Main menu.
    TMenuItem *N11, *baocun, *N12, *congdiaoru;
    TMenuItem *N18, *cl2, *N23, *cl16, *N22, *cl256, *N19, *clzen16, *N20, *clzen24, *N21, *clzen32;
    TMenuItem *N17, *tuicuzidonghuifu, *N24, *tuicuhuifuyanse, *N27, *gengaiqueren, *N30, *rejian;
    TMenuItem *N31, *xianshiqi; // 显示器: one item per display
    TMenuItem *N33, *chengxu;   // 程序专用分辨率: the dialog of the programs with modes of their own
    TMenuItem *N6, *N7, *N8, *N14, *N25, *N26, *N13, *N16, *N28, *N29, *N15;
    // Tray menu.
    TMenuItem *aaa1, *N1, *bbb1, *N2, *ccc1, *N3, *N12808001, *N4, *zidinyi_t1, *N9, *zidinyi_t2, *N10, *N5;
    // 暂停程序专用分辨率 and its line, above 退出: only when Vorlen.ini lists programs.
    TMenuItem *zanting = nullptr, *N32 = nullptr;
    // Looks at the processes for the listed programs, once the window is up (null: none listed).
    TTimer *ProgramTimer = nullptr;
    // The watcher of the listed programs (null: none listed).
    std::unique_ptr<TProgramWatcher> Watcher;
    // The watcher's restore record: written before each of its switches (`before`: what it puts
    // back; the mode found at start instead when the exit is to restore this display), through the
    // record of the window's own switches, which is written again (RecordAsSwitched) once the watcher
    // is done with it.
    bool RecordProgramSwitch(const std::wstring &device, const plat::DisplayMode &before,
                             const plat::ModeRequest &request, std::uint32_t &error);

    // Start-up and shut-down.
    void FormCreate(TObject *Sender);
    void FormClose(TObject *Sender, TCloseAction &Action);

    // Resolution.
    void pinmusezi(std::int32_t width, std::int32_t height);
    void Button1Click(TObject *Sender);
    void Button2Click(TObject *Sender);
    void Button3Click(TObject *Sender);
    void Button4Click(TObject *Sender);
    void Button5Click(TObject *Sender);
    void Button6Click(TObject *Sender);

    // Colour depth.
    void cl2Click(TObject *Sender);
    void cl16Click(TObject *Sender);
    void cl256Click(TObject *Sender);
    void clzen16Click(TObject *Sender);
    void clzen24Click(TObject *Sender);
    void clzen32Click(TObject *Sender);

    // Settings file.
    void congdiaoruClick(TObject *Sender);
    void baocunClick(TObject *Sender);

    // Custom resolution dialog.
    void BitBtn1Click(TObject *Sender);
    void BitBtn2Click(TObject *Sender);

    // Tray.
    void TrayIcon1Click(TObject *Sender);
    void N5Click(TObject *Sender);

    // Help menu.
    void N7Click(TObject *Sender);
    void N8Click(TObject *Sender);
    void N25Click(TObject *Sender);
    void N13Click(TObject *Sender);
    void N28Click(TObject *Sender);
    void N15Click(TObject *Sender);

    // A second start of the program asked for this copy: the main window comes forward, out of the
    // tray if it is there.
    void ComeForward();

    // The colour item of a depth (null for a depth the menu does not offer).
    TMenuItem *ColourItem(std::int32_t bits);

    // The device name of the display the window's commands act on: the one chosen in the 显示器
    // submenu, the primary one when none is.
    std::wstring ActsOn;
    // The displays (Unit1Displays.cpp): the 显示器 submenu lists `devices`, the one acted on checked.
    void ListDisplays(const std::vector<plat::DisplayDevice> &devices);
    // Choosing item `index` of the 显示器 submenu: the window acts on that display from now on, and
    // Vorlen.ini keeps its ID.
    void DisplayItemClick(int index);
    std::vector<TMenuItem *> DisplayItems;
    std::vector<std::wstring> DisplayNames; // the device of each item

    // The restore record (app/Unit1Record.cpp). At start: what a copy ended from outside left
    // switched comes back, told in a balloon. Before a switch to width x height at `bits` (0: as in
    // force) while an exit restore is ticked: the record of the modes found at start; false, with a
    // message, when it cannot be written (the switch is then not made). Dropped once the program
    // restored or when both exit restores are unticked.
    void RecoverAtStart();
    bool RecordSwitch(std::int32_t width, std::int32_t height, std::int32_t bits);
    // After a switch that did not happen: the record again holds the mode in force when a switch made
    // before is still to restore, and goes when none is.
    void RecordAsSwitched();
    void DropRecord();
    void ExitRestoreOptionClick(TObject *Sender);

    // Hotkeys (Unit1Hotkeys.cpp).
    void rejianClick(TObject *Sender); // 热键设置: the hotkey dialog
    // Registers the keys in force on this window (each one's error into HotkeyErrors); with
    // `announce`, a balloon of the tray icon names the keys another program holds.
    void RegisterHotkeys(bool announce);
    // Each tray item shows its key after a tab.
    void ShowHotkeysInMenus();
    // Does what the button or tray item of the action does.
    void RunHotkey(int action);

    // Programs with modes of their own (Unit1Programs.cpp).
    void LoadPrograms();    // at start: the list, the tray item, the watching posted
    void ProgramsChanged(); // Vorlen.ini's list was changed (the dialog): the watcher takes it
    void StartWatching();   // the timer, and a first look
    void ProgramTimerTimer(TObject *Sender);
    void zantingClick(TObject *Sender); // 暂停程序专用分辨率
    void EndWatching();                 // at exit: what a listed program's mode changed goes back
    void chengxuClick(TObject *Sender); // 程序专用分辨率: the dialog of the list (app/Unit5)

  protected:
    bool HandleMessage(plat::WindowHandle window, plat::Message &m) override;

  private:
    // The display of StartLayout to act on at start: the one Vorlen.ini names, else the primary one.
    const plat::DisplayDevice *StartDisplay();
    // Acts on the display found at start as `atStart`: its start mode is what the restores bring back.
    void ActOn(const plat::DisplayDevice &atStart);
    void LoadHotkeys(bool any);
    void CreateControls();
    void ApplyLayout();
    void ChooseColour(TMenuItem *item, std::int32_t bits);
    void StartupCheckMark();
    long RequestColourDepth(std::int32_t bits);
    void OpenHelpDocument(const wchar_t *name);
    void OpenCustomDialog(std::int32_t slot);

    std::unique_ptr<plat::OwnRecord> FRecord; // made at the first record
    bool FDepthSwitched = false;              // a colour depth was chosen since the start
};

extern TForm1 *Form1;
