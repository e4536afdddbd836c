// A recording fake of the restore record store and of the process identity: records kept in memory,
// the processes that run given by the test (a pid and its creation time), writes that fail on request.
#pragma once

#include <string>
#include <vector>

#include "platform/RestoreRecord.h"

namespace fake {

class FakeRestoreRecords : public plat::IRestoreRecords {
  public:
    plat::ProcessIdentity self{4242, 133000000000000000ULL};
    std::vector<plat::ProcessIdentity> running; // besides `self`
    struct Stored {
        std::wstring name;
        std::string bytes;
    };
    std::vector<Stored> stored;
    std::uint32_t failWritesWith = 0; // non-zero: every Write fails with this error code
    std::vector<std::wstring> discarded;
    std::vector<std::string> calls; // "write NAME", "remove NAME", "discard NAME" (names in ASCII)

    plat::ProcessIdentity Self() override { return self; }
    bool IsRunning(const plat::ProcessIdentity &process) override;
    bool Write(const std::wstring &name, const std::string &bytes, std::uint32_t &error) override;
    bool At(std::uint32_t index, std::wstring &name, std::string &bytes) override;
    bool Remove(const std::wstring &name) override;
    bool Discard(const std::wstring &name) override;

    // The bytes of the record of that name, or null.
    const std::string *Find(const std::wstring &name) const;
};

} // namespace fake
