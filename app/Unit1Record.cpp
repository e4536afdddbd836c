// The tray program's restore record (platform/RestoreRecord.h): what its exit must put back, written
// before each switch while an exit restore is ticked, so that a program ended from outside (or one
// that crashed) does not leave the display switched; and, at start, what a copy that ended so left.
#include "app/Unit1.h"

#include "classlib/SysUtils.h"
#include "cli/Commands.h"
#include "platform/DisplayChanges.h"
#include "platform/RestoreRecord.h"

void TForm1::RecoverAtStart() {
    plat::IRestoreRecords *records = plat::Current().records;
    if (!records)
        return;
    const plat::RecoveryReport report = plat::RecoverGoneOwners(*records, *plat::Current().displays);
    for (const plat::RecoveredDisplay &display : report.displays) {
        if (display.outcome == plat::RecoveryOutcome::Restored) {
            // Told at the icon, never in a box: the start goes on.
            (void)TrayIcon1->ShowBalloon(kAppTitle, L"已恢复上次未能恢复的显示模式…");
            return;
        }
    }
}

bool TForm1::RecordSwitch(std::int32_t width, std::int32_t height, std::int32_t bits) {
    plat::IRestoreRecords *records = plat::Current().records;
    if (!records || (!tuicuzidonghuifu->Checked() && !tuicuhuifuyanse->Checked()))
        return true; // nothing to undo at exit: no record
    const std::vector<plat::DisplayDevice> devices = plat::Current().displays->Devices();
    const plat::DisplayDevice *shown = plat::FindDevice(devices, ActsOn);
    if (!shown)
        return true; // the switch fails on its own
    // Fields the switch keeps are those in force; the refresh rate is not the record's to match.
    const plat::ModeRequest request{width ? width : shown->current.width,
                                    height ? height : shown->current.height,
                                    bits ? bits : shown->current.bitsPerPixel, 0};
    if (!FRecord)
        FRecord = std::make_unique<plat::OwnRecord>(*records);
    std::uint32_t error = 0;
    // The modes found at start are what the exit restores: the record holds those.
    if (FRecord->Write(StartLayout, ActsOn, request, error))
        return true;
    ShowMessage(cli::RecordNotWritten(error));
    return false;
}

void TForm1::RecordAsSwitched() {
    if (ResolutionChanged || FDepthSwitched)
        (void)RecordSwitch(0, 0, 0); // a failure is told in its box; the record written before stays
    else
        DropRecord();
}

void TForm1::DropRecord() {
    if (FRecord)
        FRecord->Remove();
}

void TForm1::ExitRestoreOptionClick(TObject *) {
    if (!tuicuzidonghuifu->Checked() && !tuicuhuifuyanse->Checked())
        DropRecord(); // the exit will restore nothing: nothing to catch if it never comes
}
