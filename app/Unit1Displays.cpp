// The display the main window acts on: chosen in the 显示器 submenu of the 选项 menu, kept in
// Vorlen.ini [Display] id= by the monitor's stable ID, and read back at start.
#include "app/Unit1.h"

#include <algorithm>

#include "classlib/SysUtils.h"
#include "platform/DisplayChanges.h"

namespace {

constexpr const char *kDisplaySection = "Display";
constexpr const char *kDisplayKey = "id";

// The ID in Vorlen.ini: the system's device interface paths are ASCII, kept byte for byte. Any other
// character is written as '?' (never a line end), so such an ID does not read back as itself and
// selects no display: the primary one then.
std::string ToIni(const std::wstring &text) {
    std::string out;
    for (const wchar_t c : text)
        out += c > 0 && c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}
std::wstring FromIni(const std::string &text) {
    return std::wstring(text.begin(), text.end());
}

const plat::DisplayDevice *FindById(const std::vector<plat::DisplayDevice> &devices, const std::wstring &id) {
    for (const plat::DisplayDevice &d : devices)
        if (!id.empty() && d.id == id)
            return &d;
    return nullptr;
}

} // namespace

std::wstring DisplayItemCaption(int number, const plat::DisplayDevice &device) {
    const plat::DisplayMode &m = device.current;
    std::wstring text = IntToStr(number) + L"  " +
                        (device.monitor.empty() ? device.description : device.monitor) + L"  " +
                        IntToStr(m.width) + L" x " + IntToStr(m.height);
    if (m.frequency > 1)
        text += L"，" + IntToStr(m.frequency) + L" Hz";
    return text;
}

const plat::DisplayDevice *TForm1::StartDisplay() {
    const plat::DisplayDevice *chosen = nullptr;
    for (const plat::DisplayDevice &device : StartLayout)
        if (device.primary || !chosen)
            chosen = &device;
    std::string value;
    if (!IniText.Find(kDisplaySection, kDisplayKey, value) || value.empty())
        return chosen;
    if (const plat::DisplayDevice *stored = FindById(StartLayout, FromIni(value)))
        return stored;
    // Gone since it was chosen: the primary one, noted and not shown.
    if (plat::ITrace *trace = plat::Current().trace)
        trace->Note("Vorlen.ini [Display] id=" + value.substr(0, 40), plat::kErrorInvalidData);
    return chosen;
}

void TForm1::ListDisplays(const std::vector<plat::DisplayDevice> &devices) {
    // One item per display, at least one, reused while the number of displays stays (no rebuild of
    // the menu then).
    while (DisplayItems.size() > devices.size() && DisplayItems.size() > 1) {
        delete DisplayItems.back();
        DisplayItems.pop_back();
    }
    for (std::size_t i = DisplayItems.size(); i < std::max<std::size_t>(devices.size(), 1); ++i) {
        TMenuItem *item = new TMenuItem(this);
        item->OnClick = [this, i](TObject *) { DisplayItemClick(static_cast<int>(i)); };
        xianshiqi->Add(item);
        DisplayItems.push_back(item);
    }
    DisplayNames.clear();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        DisplayNames.push_back(devices[i].name);
        DisplayItems[i]->SetCaption(DisplayItemCaption(static_cast<int>(i) + 1, devices[i]));
        DisplayItems[i]->SetChecked(devices[i].name == ActsOn);
    }
}

void TForm1::ActOn(const plat::DisplayDevice &atStart) {
    ActsOn = atStart.name;
    StartWidth = atStart.current.width;
    StartHeight = atStart.current.height;
    StartFrequency =
        atStart.current.frequency > 0 ? static_cast<std::uint32_t>(atStart.current.frequency) : 0;
    StaticText1->SetCaption(IntToStr(StartWidth) + L" * " + IntToStr(StartHeight));
}

void TForm1::DisplayItemClick(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= DisplayNames.size())
        return;
    const std::vector<plat::DisplayDevice> devices = plat::Current().displays->Devices();
    const plat::DisplayDevice *now = plat::FindDevice(devices, DisplayNames[index]);
    if (!now) {
        ListDisplays(devices); // gone since the list was made: nothing chosen
        return;
    }
    if (now->name != ActsOn) {
        // A depth changed on the display left behind comes back with the restores, which bring every
        // display back as found.
        const plat::DisplayDevice *left = plat::FindDevice(devices, ActsOn);
        const plat::DisplayDevice *leftAtStart = plat::FindDevice(StartLayout, ActsOn);
        if (left && leftAtStart && left->current.bitsPerPixel != leftAtStart->current.bitsPerPixel)
            ResolutionChanged = true;
        if (!plat::FindDevice(StartLayout, now->name))
            StartLayout.push_back(*now); // attached since the start: as it is now
        const plat::DisplayDevice &atStart = *plat::FindDevice(StartLayout, now->name);
        ActOn(atStart);
        FoundBitsPerPel = atStart.current.bitsPerPixel;
        StartBitsPerPel = ColourItem(FoundBitsPerPel) ? FoundBitsPerPel : 16;
        ChosenBitsPerPel = now->current.bitsPerPixel;
        for (const std::int32_t bits : {1, 4, 8, 16, 24, 32})
            ColourItem(bits)->SetChecked(bits == ChosenBitsPerPel);
    }
    ListDisplays(devices);
    IniText.Set(kDisplaySection, kDisplayKey, ToIni(now->id));
    SaveIniFile(); // a failure is reported as the other save errors are
}
