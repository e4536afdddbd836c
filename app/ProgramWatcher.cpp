// The watcher of listed programs: which process's mode is in force on each display, and what comes
// back when they end.
#include "app/ProgramWatcher.h"

#include <algorithm>

#include "cli/Commands.h"
#include "platform/Decimal.h"
#include "platform/DisplayChanges.h"
#include "platform/Messages.h"
#include "platform/RestoreRecord.h"

namespace {

plat::DisplayMode ModeOf(const plat::ModeRequest &request) {
    return {request.width, request.height, request.bitsPerPixel, request.frequency};
}

std::wstring ListedMode(const TProgramMode &entry) {
    const cli::ModeArgument &m = entry.mode;
    return cli::ModeText({m.width, m.height, m.bitsPerPixel, m.frequency});
}

constexpr long kNoDisplay = 1000; // the listed display is not there
constexpr long kNoRecord = 1001;  // the record could not be written (`error`)

// Adds to `text` the line that tells why the program's mode is not in force.
void Tell(std::wstring &text, const TProgramMode &entry, long result, std::uint32_t error) {
    if (!text.empty())
        text += L'\n';
    if (result == kNoDisplay) {
        text.append(L"找不到 ").append(entry.name).append(L" 的显示器 ").append(entry.display).append(L"。");
    } else if (result == kNoRecord) {
        text.append(L"无法写入恢复记录（错误代码 ")
            .append(plat::Decimal(static_cast<std::int64_t>(error)))
            .append(L"），")
            .append(entry.name)
            .append(L" 的显示模式没有设置。");
    } else {
        text.append(L"显示器不接受 ")
            .append(entry.name)
            .append(L" 的显示模式 ")
            .append(ListedMode(entry))
            .append(L"（")
            .append(cli::ChangeResultName(result))
            .append(L"）。");
    }
}

} // namespace

int FindListedDisplay(const std::wstring &display, const std::vector<plat::DisplayDevice> &devices) {
    std::size_t index = devices.size();
    if (!display.empty())
        index = cli::FindNamed(devices, display);
    else
        for (std::size_t i = 0; i < devices.size(); ++i)
            if (devices[i].primary)
                index = i;
    return index < devices.size() ? static_cast<int>(index) : -1;
}

TProgramWatcher::~TProgramWatcher() {
    Forget();
}

void TProgramWatcher::SetList(std::vector<TProgramMode> list) {
    RestoreAll();
    list_ = std::move(list);
}

void TProgramWatcher::Forget() {
    for (const Seen &s : seen_)
        processes_.Close(s.process);
    seen_.clear();
}

bool TProgramWatcher::Look() {
    if (!processes_.Ids(ids_))
        return false; // a list that cannot be taken tells nothing: what runs is taken to run on
    ++looks_;
    // Ended: its id is no longer in the list. While it was open its id stayed its own, so an id still
    // there is the process seen before. (A few hundred ids each way: no order is kept.)
    std::size_t kept = 0;
    for (Seen &s : seen_) {
        if (std::find(ids_.begin(), ids_.end(), s.pid) != ids_.end())
            seen_[kept++] = s;
        else
            processes_.Close(s.process);
    }
    seen_.erase(seen_.begin() + static_cast<std::ptrdiff_t>(kept), seen_.end());
    // New ids, each looked at closer once.
    std::wstring path;
    for (const std::uint32_t pid : ids_) {
        if (std::any_of(seen_.begin(), seen_.begin() + static_cast<std::ptrdiff_t>(kept),
                        [pid](const Seen &s) { return s.pid == pid; }))
            continue;
        Seen s;
        s.pid = pid;
        s.look = looks_;
        // One that cannot be opened yet (still starting) or at all (the system's, another user's) is
        // asked again at the next look: a failed open costs next to nothing.
        s.process = processes_.Open(pid, path, s.created);
        if (!s.process)
            continue;
        for (std::size_t i = 0; i < list_.size(); ++i)
            if (ProgramMatches(list_[i], path)) {
                s.entry = static_cast<int>(i);
                break;
            }
        seen_.push_back(s);
    }
    return true;
}

void TProgramWatcher::PutBack(const InForce &state) {
    // On purpose unchecked: a refused restore leaves the display as it is, and the platform layer has
    // traced the failed call; there is nobody to ask at this point.
    (void)plat::ChangeKeepingOthers(displays_, state.device, plat::RequestBack(state.before));
}

void TProgramWatcher::RecordDone() {
    if (inForce_.empty() && recorded_ && record_) {
        recorded_ = false;
        record_->Remove();
    }
}

long TProgramWatcher::SwitchTo(const plat::DisplayDevice &device, const Seen &w, InForce *state,
                               std::uint32_t &error) {
    const TProgramMode &entry = list_[static_cast<std::size_t>(w.entry)];
    // Fields left out keep the values in force before the first listed program came; a rate left out
    // is the nearest one the display offers, as for every request of the program.
    const plat::DisplayMode &base = state ? state->before : device.current;
    const plat::ModeRequest request =
        plat::RequestKeepingRate(displays_.Modes(device.name), base, entry.mode.width, entry.mode.height,
                                 entry.mode.bitsPerPixel, entry.mode.frequency);
    long result = displays_.Change(device.name, request, true);
    if (result != win::DISP_CHANGE_SUCCESSFUL)
        return result;
    if (record_) {
        if (!record_->Write(device.name, base, request, error))
            return kNoRecord;
        recorded_ = true;
    }
    result = plat::ChangeKeepingOthers(displays_, device.name, request);
    if (result != win::DISP_CHANGE_SUCCESSFUL)
        return result;
    // What the display shows is not read back here: the system may still show the mode before (a
    // virtual desktop resizes after the call returns), which is no one else's switch.
    const plat::DisplayMode set = ModeOf(request);
    if (state) {
        state->previous = state->set;
        state->set = set;
        state->owner = Owner(w);
    } else {
        inForce_.push_back({device.name, device.current, set, set, Owner(w), false});
    }
    return result;
}

std::wstring TProgramWatcher::Poll() {
    std::wstring text;
    if (paused_ || list_.empty() || !Look())
        return text;
    const bool anyListed =
        std::any_of(seen_.begin(), seen_.end(), [](const Seen &s) { return s.entry >= 0; });
    if (!anyListed && inForce_.empty())
        return text; // the usual case: no display is asked about
    const std::vector<plat::DisplayDevice> devices = displays_.Devices();
    // A display gone from the desktop has nothing to put back; one switched by someone else since the
    // watcher's last switch is theirs. (The mode before the watcher's last switch is still what a
    // display shows while it settles.)
    for (std::size_t k = inForce_.size(); k-- > 0;) {
        InForce &state = inForce_[k];
        const plat::DisplayDevice *shown = plat::FindDevice(devices, state.device);
        if (!shown) {
            state = inForce_.back();
            inForce_.pop_back();
        } else if (!plat::ShowsModeSet(shown->current, state.set) &&
                   !plat::ShowsModeSet(shown->current, state.previous) && !(shown->current == state.before))
            state.userOwns = true;
    }

    for (std::size_t d = 0; d <= devices.size(); ++d) {
        // The programs of display d, the one started last first, until one's mode is in force; the
        // last round (d == devices.size()) tells once of those whose display is not there (it is
        // looked for again at every look: a display may be attached later). A mode the display
        // refuses is asked again at the next look (a refusal may pass, as while the desktop still
        // settles after a change); its refusal is told once.
        InForce *state = nullptr;
        for (InForce &k : inForce_)
            if (d < devices.size() && k.device == devices[d].name)
                state = &k;
        for (Seen &s : seen_)
            s.tried = false;
        bool inForce = false;
        for (;;) {
            Seen *w = nullptr;
            for (Seen &s : seen_) {
                if (s.entry < 0 || s.tried)
                    continue;
                const int at = FindListedDisplay(list_[static_cast<std::size_t>(s.entry)].display, devices);
                if ((at < 0 ? d != devices.size() : static_cast<std::size_t>(at) != d))
                    continue;
                if (!w ||
                    (s.created != 0 && w->created != 0 && s.created != w->created ? s.created > w->created
                                                                                  : s.look > w->look))
                    w = &s;
            }
            if (!w)
                break;
            w->tried = true;
            if (state && state->owner == Owner(*w)) {
                inForce = true;
                break;
            }
            std::uint32_t error = 0;
            const long result = d == devices.size() ? kNoDisplay : SwitchTo(devices[d], *w, state, error);
            if (result == win::DISP_CHANGE_SUCCESSFUL) {
                inForce = true;
                break;
            }
            if (!w->reported) {
                w->reported = true;
                Tell(text, list_[static_cast<std::size_t>(w->entry)], result, error);
            }
        }
        // No running program's mode is in force there: the mode found before the first one comes back.
        if (!inForce && state) {
            if (!state->userOwns)
                PutBack(*state);
            *state = inForce_.back();
            inForce_.pop_back();
        }
    }
    RecordDone();
    return text;
}

void TProgramWatcher::RestoreAll() {
    for (const InForce &state : inForce_)
        if (!state.userOwns)
            PutBack(state);
    inForce_.clear();
    RecordDone();
    Forget();
}

void TProgramWatcher::SetPaused(bool paused) {
    if (paused && !paused_)
        RestoreAll();
    paused_ = paused;
}
