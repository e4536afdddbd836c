// The main window's programs with modes of their own: the list read from Vorlen.ini at start, the
// watching on a timer that starts once the window is up, the tray item that pauses it, and what is put
// back at exit. With no list nothing of this runs: no timer, no item, no process list taken.
#include "app/Unit1.h"

#include <memory>

#include "app/ProgramWatcher.h"
#include "cli/Commands.h"

namespace {

// Posted at start when the list is not empty: the watching begins once the window is shown.
constexpr std::uint32_t kStartWatchingMessage = 0x8000 + 0x1A; // WM_APP + 0x1A
constexpr unsigned kWatchInterval = 1000;                      // ms between two looks at the processes

std::unique_ptr<TProgramWatcher> Watcher;

std::wstring RefusalText(const TProgramRefusal &refusal) {
    if (refusal.result == TProgramRefusal::kNoSuchDisplay)
        return L"找不到 " + refusal.program + L" 的显示器 " + refusal.display + L"。";
    return L"显示器不接受 " + refusal.program + L" 的显示模式 " + refusal.mode + L"（" +
           cli::ChangeResultName(refusal.result) + L"）。";
}

} // namespace

void ResetProgramsState() {
    Watcher.reset();
}

void TForm1::LoadPrograms() {
    const plat::Platform &platform = plat::Current();
    if (!platform.displays || !platform.processes)
        return;
    std::vector<std::string> skipped;
    std::vector<TProgramMode> list = ReadProgramModes(IniText, &skipped);
    if (plat::ITrace *trace = platform.trace)
        for (const std::string &line : skipped)
            trace->Note("Vorlen.ini [Programs] " + line.substr(0, 40), plat::kErrorInvalidData);
    if (list.empty())
        return; // nothing watched: nothing more happens at start
    Watcher = std::make_unique<TProgramWatcher>(*platform.displays, *platform.processes);
    Watcher->SetList(std::move(list));

    // 暂停程序专用分辨率 goes above 退出, after a line of its own.
    zanting = new TMenuItem(this);
    zanting->Name = L"zanting";
    zanting->SetCaption(L"暂停程序专用分辨率");
    zanting->SetAutoCheck(true);
    zanting->OnClick = [this](TObject *s) { zantingClick(s); };
    N32 = new TMenuItem(this);
    N32->Name = L"N32";
    N32->SetCaption(L"-");
    PopupMenu1->Items()->Add(zanting);
    PopupMenu1->Items()->Add(N32);
    PopupMenu1->Items()->Add(N5);
    // A lost post leaves the programs unwatched; nothing else changes.
    (void)plat::Current().ui->PostMessage(Handle(), kStartWatchingMessage, 0, 0);
}

void TForm1::ProgramsChanged() {
    if (!Watcher) {
        LoadPrograms(); // the first list: as at start
        return;
    }
    Watcher->SetList(ReadProgramModes(IniText));
}

void TForm1::StartWatching() {
    if (!Watcher || ProgramTimer)
        return;
    ProgramTimer = new TTimer(this);
    ProgramTimer->Name = L"ProgramTimer";
    ProgramTimer->SetInterval(kWatchInterval);
    ProgramTimer->SetOnTimer([this](TObject *s) { ProgramTimerTimer(s); });
    ProgramTimerTimer(nullptr); // a program already running gets its mode now
}

void TForm1::ProgramTimerTimer(TObject *) {
    if (!Watcher)
        return;
    std::wstring text;
    for (const TProgramRefusal &refusal : Watcher->Poll())
        text += (text.empty() ? L"" : L"\n") + RefusalText(refusal);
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

bool TForm1::HandleProgramsMessage(plat::Message &m) {
    if (m.msg != kStartWatchingMessage)
        return false;
    StartWatching();
    m.result = 0;
    return true;
}
