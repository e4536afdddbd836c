// The process list as a test sets it, for native tests of the program watcher. A process kept open
// (Open without Close) keeps its id: a test that gives that id to another process while it is open
// fails (the system never does so).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Processes.h"

namespace fake {

class FakeProcesses : public plat::IProcesses {
  public:
    struct Process {
        std::uint32_t pid = 0;
        std::wstring image;
        std::wstring path;         // "" when it cannot be opened
        std::uint64_t created = 0; // 0 when it cannot be opened
    };
    std::vector<Process> running;
    bool listFails = false;
    std::vector<std::uint32_t> opened; // the pids looked at closer, in order
    std::vector<std::uintptr_t> open;  // kept open now
    int lists = 0;                     // how often the list was taken

    bool Ids(std::vector<std::uint32_t> &out) override {
        out.clear();
        ++lists;
        if (listFails)
            return false;
        for (const Process &p : running)
            out.push_back(p.pid);
        return true;
    }
    std::uintptr_t Open(std::uint32_t pid, std::wstring &path, std::uint64_t &created) override {
        opened.push_back(pid);
        path.clear();
        created = 0;
        for (const Process &p : running) {
            if (p.pid != pid || p.path.empty())
                continue;
            path = p.path;
            created = p.created;
            // The handle names the process itself: its id and creation time.
            const std::uintptr_t handle = (static_cast<std::uintptr_t>(p.created) << 20) | pid;
            open.push_back(handle);
            return handle;
        }
        return 0;
    }
    void Close(std::uintptr_t process) override {
        const auto it = std::find(open.begin(), open.end(), process);
        if (it != open.end())
            open.erase(it);
    }
    // Checked by a test after each look: no process open has had its id given to another one.
    bool IdsKept() const {
        for (const std::uintptr_t handle : open)
            for (const Process &p : running)
                if (p.pid == (handle & 0xFFFFF) &&
                    (static_cast<std::uintptr_t>(p.created) << 20 | p.pid) != handle)
                    return false;
        return true;
    }
};

} // namespace fake
