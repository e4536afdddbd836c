// The watcher of listed programs: which process's mode is in force on each display, and what comes
// back when they end.
#include "app/ProgramWatcher.h"

#include <algorithm>

#include "cli/Commands.h"
#include "platform/Messages.h"

namespace {

std::wstring ModeOf(const TProgramMode &entry) {
    const cli::ModeArgument &m = entry.mode;
    return cli::ModeText({m.width, m.height, m.bitsPerPixel, m.frequency});
}

bool Digits(const std::wstring &text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The refresh rate to name for a mode that names none: of the rates the display offers at that size and
// depth, the one nearest to the rate in force (the higher of two as near). 0 when none is offered.
int NearestRate(const std::vector<plat::DisplayMode> &modes, int width, int height, int bits, int inForce) {
    int best = 0;
    for (const plat::DisplayMode &m : modes) {
        if (m.width != width || m.height != height || m.bitsPerPixel != bits)
            continue;
        const int distance = m.frequency > inForce ? m.frequency - inForce : inForce - m.frequency;
        const int bestDistance = best > inForce ? best - inForce : inForce - best;
        if (best == 0 || distance < bestDistance || (distance == bestDistance && m.frequency > best))
            best = m.frequency;
    }
    return best;
}

// True when the display shows the mode asked for: its size and depth, and its rate when one was named.
bool Shows(const plat::DisplayMode &current, const plat::ModeRequest &request) {
    return current.width == request.width && current.height == request.height &&
           current.bitsPerPixel == request.bitsPerPixel &&
           (request.frequency <= 1 || current.frequency == request.frequency);
}

} // namespace

int FindListedDisplay(const std::wstring &display, const std::vector<plat::DisplayDevice> &devices) {
    for (std::size_t i = 0; i < devices.size(); ++i) {
        const plat::DisplayDevice &d = devices[i];
        if (display.empty() ? d.primary
                            : SameText(display, d.name) || (!d.id.empty() && SameText(display, d.id)))
            return static_cast<int>(i);
    }
    int number = 0;
    if (Digits(display) && cli::ParseCount(display, number) && number >= 1 &&
        static_cast<std::size_t>(number) <= devices.size())
        return number - 1;
    return -1;
}

void TProgramWatcher::SetList(std::vector<TProgramMode> list) {
    RestoreAll();
    list_ = std::move(list);
}

bool TProgramWatcher::Later(const Watched &a, const Watched &b) const {
    if (a.created != 0 && b.created != 0 && a.created != b.created)
        return a.created > b.created;
    return a.seen > b.seen;
}

void TProgramWatcher::UpdateWatched() {
    std::vector<plat::ProcessEntry> now;
    if (!processes_.List(now))
        return; // a list that cannot be taken tells nothing: what runs is taken to run on
    // Ended: no longer in the list under its id and image name.
    for (std::size_t i = watched_.size(); i-- > 0;) {
        bool running = false;
        for (const plat::ProcessEntry &p : now)
            running = running || (p.pid == watched_[i].pid && p.image == watched_[i].image);
        if (!running)
            watched_.erase(watched_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (const plat::ProcessEntry &p : now) {
        bool known = false;
        for (const Watched &w : watched_)
            known = known || (w.pid == p.pid && w.image == p.image);
        if (known)
            continue;
        bool identified = false;
        std::wstring path;
        std::uint64_t created = 0;
        for (std::size_t i = 0; i < list_.size(); ++i) {
            const TProgramMode &entry = list_[i];
            if (!SameText(entry.fullPath ? FileNameOf(entry.name) : entry.name, p.image))
                continue;
            if (!identified) {
                // A process that cannot be opened is matched on its image name alone, in the order seen.
                (void)processes_.Identify(p.pid, path, created);
                identified = true;
            }
            if (ProgramMatches(entry, p.image, path)) {
                watched_.push_back({p.pid, p.image, created, ++seenCount_, i, false});
                break;
            }
        }
    }
}

bool TProgramWatcher::SwitchedByOthers(const plat::DisplayMode &current, const InForce &state) {
    // The mode before the watcher's last switch is still what a display shows while it settles.
    return !Shows(current, state.set) && !Shows(current, state.previous) && !(current == state.before);
}

void TProgramWatcher::PutBack(const InForce &state) {
    const plat::DisplayMode &m = state.before;
    // On purpose unchecked: a refused restore leaves the display as it is, and the platform layer has
    // traced the failed call; there is nobody to ask at this point.
    (void)displays_.Change(state.device,
                           {m.width, m.height, m.bitsPerPixel, m.frequency > 1 ? m.frequency : 0}, false);
}

long TProgramWatcher::SwitchTo(const plat::DisplayDevice &device, const Watched &w, InForce *state) {
    const TProgramMode &entry = list_[w.entry];
    // Fields left out keep the values in force before the first listed program came.
    const plat::DisplayMode &base = state ? state->before : device.current;
    plat::ModeRequest request{entry.mode.width, entry.mode.height,
                              entry.mode.bitsPerPixel != 0 ? entry.mode.bitsPerPixel : base.bitsPerPixel,
                              entry.mode.frequency};
    if (request.frequency == 0) // else a driver may fall back to its lowest rate, or keep one it lacks
        request.frequency = NearestRate(displays_.Modes(device.name), request.width, request.height,
                                        request.bitsPerPixel, device.current.frequency);
    long result = displays_.Change(device.name, request, true);
    if (result == win::DISP_CHANGE_SUCCESSFUL)
        result = displays_.Change(device.name, request, false);
    if (result != win::DISP_CHANGE_SUCCESSFUL)
        return result;
    // What the display shows is not read back here: the system may still show the mode before
    // (a virtual desktop resizes after the call returns), which is no one else's switch.
    if (state) {
        state->previous = state->set;
        state->set = request;
        state->pid = w.pid;
        state->seen = w.seen;
    } else {
        inForce_.push_back({device.name, device.current, request, request, w.pid, w.seen, false});
    }
    return result;
}

std::vector<TProgramRefusal> TProgramWatcher::Poll() {
    std::vector<TProgramRefusal> refusals;
    if (paused_ || list_.empty())
        return refusals;
    UpdateWatched();
    if (watched_.empty() && inForce_.empty())
        return refusals; // the usual case: no display is asked about
    const std::vector<plat::DisplayDevice> devices = displays_.Devices();
    // A display gone from the desktop has nothing to put back; one switched by someone else since
    // the watcher's last switch is theirs.
    for (std::size_t k = inForce_.size(); k-- > 0;) {
        const int index = FindListedDisplay(inForce_[k].device, devices);
        if (index < 0)
            inForce_.erase(inForce_.begin() + static_cast<std::ptrdiff_t>(k));
        else if (SwitchedByOthers(devices[static_cast<std::size_t>(index)].current, inForce_[k]))
            inForce_[k].userOwns = true;
    }

    // The display of each program watched (-1: not there, told once and looked for again at every look:
    // a display may be attached later).
    std::vector<int> displayOf(watched_.size());
    for (std::size_t i = 0; i < watched_.size(); ++i) {
        Watched &w = watched_[i];
        const TProgramMode &entry = list_[w.entry];
        displayOf[i] = FindListedDisplay(entry.display, devices);
        if (displayOf[i] < 0 && !w.reported) {
            w.reported = true;
            refusals.push_back({entry.name, ModeOf(entry), entry.display, TProgramRefusal::kNoSuchDisplay});
        }
    }

    for (std::size_t d = 0; d < devices.size(); ++d) {
        const plat::DisplayDevice &device = devices[d];
        InForce *state = nullptr;
        std::size_t stateIndex = 0;
        for (std::size_t k = 0; k < inForce_.size(); ++k)
            if (SameText(inForce_[k].device, device.name))
                state = &inForce_[k], stateIndex = k;
        // The programs of this display, the one started last first, until one's mode is in force. One
        // the display refuses is asked again at the next look (a refusal may pass, as while the desktop
        // still settles after a change); its refusal is told once.
        bool inForce = false;
        std::vector<bool> tried(watched_.size());
        for (;;) {
            int next = -1;
            for (std::size_t i = 0; i < watched_.size(); ++i)
                if (displayOf[i] == static_cast<int>(d) && !tried[i] &&
                    (next < 0 || Later(watched_[i], watched_[static_cast<std::size_t>(next)])))
                    next = static_cast<int>(i);
            if (next < 0)
                break;
            tried[static_cast<std::size_t>(next)] = true;
            Watched &w = watched_[static_cast<std::size_t>(next)];
            if (state && state->pid == w.pid && state->seen == w.seen) {
                inForce = true;
                break;
            }
            const long result = SwitchTo(device, w, state);
            if (result == win::DISP_CHANGE_SUCCESSFUL) {
                inForce = true;
                break;
            }
            if (!w.reported) {
                w.reported = true;
                const TProgramMode &entry = list_[w.entry];
                refusals.push_back({entry.name, ModeOf(entry), entry.display, result});
            }
        }
        // No running program's mode is in force there: the mode found before the first one comes back.
        if (!inForce && state) {
            if (!state->userOwns)
                PutBack(*state);
            inForce_.erase(inForce_.begin() + static_cast<std::ptrdiff_t>(stateIndex));
        }
    }
    return refusals;
}

void TProgramWatcher::RestoreAll() {
    for (const InForce &state : inForce_)
        if (!state.userOwns)
            PutBack(state);
    inForce_.clear();
    watched_.clear();
}

void TProgramWatcher::SetPaused(bool paused) {
    if (paused && !paused_)
        RestoreAll();
    paused_ = paused;
}
