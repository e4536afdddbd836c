// The main window's programs with modes of their own: the list read from Vorlen.ini at start (and
// again when the list is saved), the watching on a timer that starts once the window is up, the tray
// item that pauses it, the restore record of its switches, and what is put back at exit. With no list
// nothing of this runs: no timer, no item, no process list taken.
#include "app/Unit1.h"

#include <memory>

#include "platform/DisplayChanges.h"
#include "platform/RestoreRecord.h"

namespace {

constexpr unsigned kWatchInterval = 1000; // ms between two looks at the processes

// The watcher's switches recorded through the main window's record.
class TFormRecord final : public IProgramRecord {
  public:
    bool Write(const std::wstring &device, const plat::DisplayMode &before, const plat::ModeRequest &request,
               std::uint32_t &error) override {
        return Form1->RecordProgramSwitch(device, before, request, error);
    }
    void Remove() override { Form1->RecordAsSwitched(); } // the window's own switch, if any, again
};

TFormRecord FormRecord;

} // namespace

void TForm1::LoadPrograms() {
    const plat::Platform &platform = plat::Current();
    if (!platform.displays || !platform.processes)
        return;
    std::vector<TProgramMode> list = ReadProgramModes(IniText, platform.trace);
    if (list.empty()) {
        if (Watcher)
            Watcher->SetList({}); // what the old list switched goes back
        if (zanting) {
            delete zanting;
            delete N32;
            zanting = N32 = nullptr;
        }
        return; // nothing watched: nothing more happens
    }
    if (!Watcher)
        Watcher = std::make_unique<TProgramWatcher>(*platform.displays, *platform.processes, &FormRecord);
    Watcher->SetList(std::move(list));
    if (zanting)
        return;

    // 暂停程序专用分辨率 goes above 退出, after a line of its own.
    zanting = new TMenuItem(this);
    zanting->SetCaption(L"暂停程序专用分辨率");
    zanting->SetAutoCheck(true);
    zanting->OnClick = [this](TObject *s) { zantingClick(s); };
    N32 = new TMenuItem(this);
    N32->SetCaption(L"-");
    PopupMenu1->Items()->Add(zanting);
    PopupMenu1->Items()->Add(N32);
    PopupMenu1->Items()->Add(N5);
    StartWatching();
}

void TForm1::ProgramsChanged() {
    LoadPrograms();
    if (zanting)
        Watcher->SetPaused(zanting->Checked());
    PopupMenu1->Rebuild();
}

void TForm1::StartWatching() {
    if (ProgramTimer)
        return;
    // The first look a second after the start, once the window is up: a program already running gets
    // its mode then.
    ProgramTimer = new TTimer(this);
    ProgramTimer->SetInterval(kWatchInterval);
    ProgramTimer->SetOnTimer([this](TObject *s) { ProgramTimerTimer(s); });
}

void TForm1::ProgramTimerTimer(TObject *) {
    if (!Watcher)
        return;
    const std::wstring text = Watcher->Poll();
    if (!text.empty())
        (void)TrayIcon1->ShowBalloon(kAppTitle, text); // a note only: the program goes on as it is
}

void TForm1::zantingClick(TObject *) {
    if (Watcher)
        Watcher->SetPaused(zanting->Checked());
}

void TForm1::EndWatching() {
    if (ProgramTimer)
        ProgramTimer->SetEnabled(false);
    if (Watcher)
        Watcher->RestoreAll();
}

bool TForm1::RecordProgramSwitch(const std::wstring &device, const plat::DisplayMode &before,
                                 const plat::ModeRequest &request, std::uint32_t &error) {
    plat::IRestoreRecords *records = plat::Current().records;
    if (!records)
        return true;
    std::vector<plat::DisplayDevice> devices = plat::Current().displays->Devices();
    // After a crash the display is to come to what a clean exit leaves: the exit's restore when it
    // makes one there, else the mode the watcher puts back.
    const bool exitRestores = (ResolutionChanged && tuicuzidonghuifu->Checked()) ||
                              (ChosenBitsPerPel != FoundBitsPerPel && tuicuhuifuyanse->Checked());
    const plat::DisplayDevice *atStart = plat::FindDevice(StartLayout, device);
    for (plat::DisplayDevice &d : devices)
        if (d.name == device)
            d.current = exitRestores && atStart && device == ActsOn ? atStart->current : before;
    if (!FRecord)
        FRecord = std::make_unique<plat::OwnRecord>(*records);
    return FRecord->Write(devices, device, request, error);
}
