/*
 * Keeps restore records in a vector in the order they were first written, with names unique
 * because Write overwrites a record of the same name. Write, Remove and Discard log their call
 * first, so failed writes appear in `calls` as well.
 */
#include "platform/fake/FakeRestoreRecords.h"

#include <algorithm>

namespace fake {

namespace {
std::string Ascii(const std::wstring &text) {
    return std::string(text.begin(), text.end());
}
} // namespace

bool FakeRestoreRecords::IsRunning(const plat::ProcessIdentity &process) {
    return process == self || std::find(running.begin(), running.end(), process) != running.end();
}

bool FakeRestoreRecords::Write(const std::wstring &name, const std::string &bytes, std::uint32_t &error) {
    calls.push_back("write " + Ascii(name));
    if (failWritesWith != 0) {
        error = failWritesWith;
        return false;
    }
    for (Stored &record : stored) {
        if (record.name == name) {
            record.bytes = bytes;
            return true;
        }
    }
    stored.push_back({name, bytes});
    return true;
}

bool FakeRestoreRecords::At(std::uint32_t index, std::wstring &name, std::string &bytes) {
    // Indexes are positions in the vector: after a removal the later records move down by one, so
    // a caller that removes while enumerating must allow for that.
    if (index >= stored.size())
        return false;
    name = stored[index].name;
    bytes = stored[index].bytes;
    return true;
}

bool FakeRestoreRecords::Remove(const std::wstring &name) {
    calls.push_back("remove " + Ascii(name));
    // Removing an unknown name still answers true.
    std::erase_if(stored, [&](const Stored &record) { return record.name == name; });
    return true;
}

bool FakeRestoreRecords::Discard(const std::wstring &name) {
    calls.push_back("discard " + Ascii(name));
    discarded.push_back(name);
    std::erase_if(stored, [&](const Stored &record) { return record.name == name; });
    return true;
}

// The pointer refers into `stored` and holds only until the records change.
const std::string *FakeRestoreRecords::Find(const std::wstring &name) const {
    for (const Stored &record : stored)
        if (record.name == name)
            return &record.bytes;
    return nullptr;
}

} // namespace fake
