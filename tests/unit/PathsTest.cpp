// Joining a folder and a file name: one separator between them, whatever the folder's form.
#include <gtest/gtest.h>

#include <string>

#include "platform/Paths.h"

using plat::JoinPath;

TEST(JoinPath, PutsOneSeparatorBetweenFolderAndName) {
    const struct {
        const wchar_t *folder;
        const wchar_t *name;
        const wchar_t *path;
    } cases[] = {
        {L"R:\\", L"set", L"R:\\set"},
        {L"C:\\dir", L"set", L"C:\\dir\\set"},
        {L"C:\\dir\\", L"set", L"C:\\dir\\set"},
        {L"C:/dir/", L"set", L"C:/dir/set"},
        {L"\\\\server\\share", L"set", L"\\\\server\\share\\set"},
        {L"\\\\server\\share\\", L"帮助", L"\\\\server\\share\\帮助"},
        {L"\\\\?\\C:\\", L"set", L"\\\\?\\C:\\set"},
        {L"\\\\?\\C:\\a\\b", L"set", L"\\\\?\\C:\\a\\b\\set"},
        {L"", L"set", L"set"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(JoinPath(c.folder, c.name), c.path) << c.folder;

    // A long folder is joined as it is, however long.
    const std::wstring deep = L"\\\\?\\C:\\" + std::wstring(300, L'd');
    EXPECT_EQ(JoinPath(deep, L"set"), deep + L"\\set");
}
