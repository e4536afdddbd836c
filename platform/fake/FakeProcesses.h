// The process list as a test sets it, for native tests of the program watcher.
#pragma once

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
    std::vector<std::uint32_t> identified; // the pids asked about, in order
    int lists = 0;                         // how often the list was taken

    bool List(std::vector<plat::ProcessEntry> &out) override {
        out.clear();
        ++lists;
        if (listFails)
            return false;
        for (const Process &p : running)
            out.push_back({p.pid, p.image});
        return true;
    }
    bool Identify(std::uint32_t pid, std::wstring &path, std::uint64_t &created) override {
        identified.push_back(pid);
        path.clear();
        created = 0;
        for (const Process &p : running) {
            if (p.pid == pid && !p.path.empty()) {
                path = p.path;
                created = p.created;
                return true;
            }
        }
        return false;
    }
};

} // namespace fake
