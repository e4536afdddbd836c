// The settings file: what a save writes, how a load reads, and what each failure leaves behind.
#include "AppFixture.h"

namespace {

// A snapshot of what the settings file holds, in file order: two presets as width and height, then
// the options o1 to o3. Tests fill it by position, and the defaulted comparison covers all seven
// members, so a test that expects one value to change also checks that the other six did not.
struct PresetState {
    std::int32_t w1, h1, w2, h2;
    bool o1, o2, o3;
    bool operator==(const PresetState &) const = default;
};

// Reads the live state from the preset globals and the three check boxes, so Form1 must exist
// before this is called. The check boxes are listed in the order in which a save writes their
// digits.
PresetState Current() {
    return {CustomWidth1,
            CustomHeight1,
            CustomWidth2,
            CustomHeight2,
            Form1->tuicuzidonghuifu->Checked(),
            Form1->tuicuhuifuyanse->Checked(),
            Form1->gengaiqueren->Checked()};
}

// Indexes 0 and 1 show the first preset, 2 and 3 the second; tests pick captions by these
// positions.
std::vector<std::wstring> Captions() {
    return {Form1->Button5->Caption(), Form1->zidinyi_t1->Caption(), Form1->Button6->Caption(),
            Form1->zidinyi_t2->Caption()};
}

// The state expected at the start when the file is missing, unreadable or refused. Some valid
// contents give the same values, so a load test must also look at the message boxes to tell
// success from refusal.
const PresetState kDefaults{1024, 600, 800, 480, true, true, true};
const std::wstring kDataError = L"设置文件数据有错误！  C:\\Vorlen\\set";

} // namespace

TEST(PresetCaption, JoinsWidthAndHeightWithSpacedAsterisk) {
    // The caption only formats: zero and negative numbers are shown as they are, although a load
    // refuses them as presets.
    EXPECT_EQ(PresetCaption(1024, 600), L"自定义 1024 * 600");
    EXPECT_EQ(PresetCaption(0, -5), L"自定义 0 * -5");
}

TEST_F(AppTest, SaveWritesTheThreeLinesExactly) {
    Start();
    // These 43 characters exceed the 24 a save writes, so a save that overwrote the file without
    // cutting it off would leave a visible tail.
    platform.files.files[L"C:\\Vorlen\\set"] = "old content that is longer than the new one";
    UserClick(Form1->baocun);
    EXPECT_EQ(SetFile(), "1024 600\r\n800 480\r\n1 1 1");
    // 8 + 2 + 7 + 2 + 5 = 24: three lines and two CR LF pairs, with no line break after the last
    // option.
    EXPECT_EQ(SetFile().size(), 24u);

    UserClick(Form1->tuicuhuifuyanse); // unticks the colour option only
    // A save does not check the range of a preset, so -7 reaches the file unchanged.
    CustomWidth2 = -7;
    UserClick(Form1->baocun);
    EXPECT_EQ(SetFile(), "1024 600\r\n-7 480\r\n1 0 1");
    EXPECT_TRUE(Boxes().empty());
}

namespace {

// With dataError set, a case expects exactly one message and the default state; otherwise it
// expects no message and the values given.
struct LoadCase {
    const char *name;
    std::string content;
    bool dataError;
    PresetState expected;
};

// The two presets are required and must be from 1 to 2147483647; 0, a negative or 2147483648
// refuses the whole file. Options may be missing and then count as off, and any nonzero number
// ticks one. A word among the first seven values is an error, but text after them is ignored.
// Hexadecimal works with $ or 0x: $500 is 5 * 256 = 1280. In the control character case the
// literal is split because a \x escape would otherwise take the digits after it as its own.
const LoadCase kLoadCases[] = {
    {"three lines", "1280 720\r\n800 600\r\n0 1 0", false, {1280, 720, 800, 600, false, true, false}},
    {"one line", "1024 600 800 480 1 1 1", false, {1024, 600, 800, 480, true, true, true}},
    {"seven lines, tabs", "1\n2\t3\n4\n0\n0\n0", false, {1, 2, 3, 4, false, false, false}},
    {"four values", "1280 720 800 600", false, {1280, 720, 800, 600, false, false, false}},
    {"five values", "1280 720 800 600 1", false, {1280, 720, 800, 600, true, false, false}},
    {"-1 and 2 tick", "1280 720 800 600 -1 2 0", false, {1280, 720, 800, 600, true, true, false}},
    {"text after the seventh",
     "1280 720 800 600 1 1 1 junk ~~~",
     false,
     {1280, 720, 800, 600, true, true, true}},
    {"char 26 ends the data",
     "1280 720 800 600\x1a 1 1 1",
     false,
     {1280, 720, 800, 600, false, false, false}},
    {"hexadecimal and sign", "$500 0x2D0 +800 0X258 1 0 1", false, {1280, 720, 800, 600, true, false, true}},
    {"control characters separate",
     "1280\x01\x02"
     "720\x1f"
     "800 600 1 1 1",
     false,
     {1280, 720, 800, 600, true, true, true}},
    {"empty file", "", true, kDefaults},
    {"only blanks", " \r\n\t ", true, kDefaults},
    {"first value 0", "0 600 800 480 1 1 1", true, kDefaults},
    {"negative height", "1024 -600 800 480 1 1 1", true, kDefaults},
    {"three values", "1024 600 800", true, kDefaults},
    {"word among presets", "1024 six 800 480 1 1 1", true, kDefaults},
    {"word among options", "1280 720 800 600 1 yes 1", true, kDefaults},
    {"decimal above 32 bits", "2147483648 600 800 480 1 1 1", true, kDefaults},
    {"largest value", "2147483647 600 800 480 1 1 1", false, {2147483647, 600, 800, 480, true, true, true}},
    {"trailing letter", "1024x 600 800 480 1 1 1", true, kDefaults},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LoadCase. It makes a failed case show its name.
void PrintTo(const LoadCase &c, std::ostream *os) {
    *os << c.name;
}

class LoadAtStart : public AppTest, public ::testing::WithParamInterface<LoadCase> {};

} // namespace

TEST_P(LoadAtStart, ReadsSevenBlankSeparatedIntegers) {
    const LoadCase &c = GetParam();
    // The load happens while the main window is being made, so the content has to be in place
    // before StartMainWindow.
    platform.files.files[L"C:\\Vorlen\\set"] = c.content;
    StartMainWindow();
    EXPECT_EQ(Current(), c.expected);
    if (c.dataError) {
        // A fatal check, because the lines below index the first box.
        ASSERT_EQ(platform.boxes.shown.size(), 1u);
        EXPECT_EQ(platform.boxes.shown[0].text, kDataError);
        EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
        EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK);
    } else {
        EXPECT_TRUE(platform.boxes.shown.empty());
    }
    // The captions always show the presets the buttons apply.
    const auto caption = [](std::int32_t w, std::int32_t h) {
        // Built by hand instead of through PresetCaption, so that a mistake there cannot cancel
        // itself out in this test.
        return L"自定义 " + std::to_wstring(w) + L" * " + std::to_wstring(h);
    };
    const PresetState &e = c.expected;
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{caption(e.w1, e.h1), caption(e.w1, e.h1),
                                                     caption(e.w2, e.h2), caption(e.w2, e.h2)}));
}

INSTANTIATE_TEST_SUITE_P(Contents, LoadAtStart, ::testing::ValuesIn(kLoadCases));

TEST_F(AppTest, BadOptionValueChangesNothingAtAll) {
    Start();
    UserClick(Form1->gengaiqueren); // unticked now
    // The first five values are valid and the sixth is not: a load that applied values while
    // reading would already have set 1280 * 720 by then.
    platform.files.files[L"C:\\Vorlen\\set"] = "1280 720 800 600 1 yes 1";
    UserClick(Form1->congdiaoru);
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{kDataError}));
    // The last option stays unticked, which differs both from the defaults and from the 1 in the
    // file, so neither a reset nor a partial load would pass.
    EXPECT_EQ(Current(), (PresetState{1024, 600, 800, 480, true, true, false}));
    EXPECT_EQ(Captions()[0], L"自定义 1024 * 600");
    // The preset buttons still apply what the captions show.
    UserClick(Form1->Button5);
    EXPECT_EQ(platform.displays.Changes().back().request.width, 1024);
}

TEST_F(AppTest, SaveThenLoadGivesBackTheSameState) {
    Start();
    CustomWidth1 = 1280;
    CustomHeight1 = 720;
    CustomWidth2 = 1152;
    CustomHeight2 = 864;
    UserClick(Form1->tuicuzidonghuifu);
    Form1->baocunClick(nullptr);
    // Everything saved is now changed, and the option is ticked again below, so the expected state
    // can only come from the file. The other two options stay ticked throughout.
    CustomWidth1 = CustomHeight1 = CustomWidth2 = CustomHeight2 = 1;
    UserClick(Form1->tuicuzidonghuifu);
    Form1->congdiaoruClick(nullptr);
    EXPECT_EQ(Current(), (PresetState{1280, 720, 1152, 864, false, true, true}));
    EXPECT_EQ(Captions()[0], L"自定义 1280 * 720");
    EXPECT_EQ(Captions()[3], L"自定义 1152 * 864");
}

TEST_F(AppTest, MissingFileIsReportedAtStartAndExitAndNeverCreated) {
    platform.files.files.clear();
    StartMainWindow();
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"设置文件不存在,无法读取  C:\\Vorlen\\set"}));
    EXPECT_EQ(platform.boxes.shown[0].caption, L"出错");
    EXPECT_EQ(Current(), kDefaults);
    platform.boxes.shown.clear();
    UserClick(Form1->baocun);
    // The exit saves once more, which is why the same message is expected twice.
    Close();
    EXPECT_EQ(Boxes(), (std::vector<std::wstring>{L"设置文件不存在,无法保存  C:\\Vorlen\\set",
                                                  L"设置文件不存在,无法保存  C:\\Vorlen\\set"}));
    EXPECT_TRUE(platform.files.files.empty());
    EXPECT_TRUE(platform.files.replaceCalls.empty());
    EXPECT_TRUE(Application->Terminated());
}

// Every file in the fake file system but `set`: what a save left behind.
static std::vector<std::wstring> FilesBesideSet(const fake::FakeFiles &files) {
    std::vector<std::wstring> others;
    for (const auto &[path, bytes] : files.files)
        if (path != L"C:\\Vorlen\\set")
            others.push_back(path);
    return others;
}

namespace {

// One failing step of a save. temporaryCreated tells whether the temporary file had already been
// made when the step failed, and so had to be removed.
struct SaveFailure {
    plat::FileStep step;
    std::uint32_t code;
    bool temporaryCreated;
    const wchar_t *reason;
};

// In the order of the save's steps: a failure in the first two comes before there is a temporary
// file, one in the last three after it.
const SaveFailure kSaveFailures[] = {
    {plat::FileStep::Check, win::ERROR_FILENAME_EXCED_RANGE, false, L"路径太长"},
    {plat::FileStep::CreateTemporary, win::ERROR_ACCESS_DENIED, false, L"拒绝访问（没有权限）"},
    {plat::FileStep::Write, win::ERROR_DISK_FULL, true, L"磁盘已满"},
    {plat::FileStep::Flush, win::ERROR_HANDLE_DISK_FULL, true, L"磁盘已满"},
    {plat::FileStep::Replace, win::ERROR_SHARING_VIOLATION, true, L"文件正被另一个程序使用"},
};

void PrintTo(const SaveFailure &c, std::ostream *os) {
    *os << "step " << static_cast<int>(c.step);
}

class FailedSave : public AppTest, public ::testing::WithParamInterface<SaveFailure> {};

} // namespace

TEST_P(FailedSave, KeepsTheOldBytesRemovesTheTemporaryAndSaysWhy) {
    const SaveFailure &c = GetParam();
    const std::string old = "1280 720\r\n800 600\r\n1 1 1";
    platform.files.files = {{L"C:\\Vorlen\\set", old}};
    Start();
    // Set only after the start has loaded the old file, and left set, so that the save on exit
    // fails in the same way as the click.
    platform.files.failAt = c.step;
    platform.files.failCode = c.code;
    // The old file gave 1280, so a save that got through would change the bytes compared below.
    CustomWidth1 = 640;
    UserClick(Form1->baocun);
    EXPECT_EQ(SetFile(), old);
    EXPECT_EQ(FilesBesideSet(platform.files), std::vector<std::wstring>{});
    // This list records temporaries made, not those still present: it holds one after a failed
    // write, although no file but the old one is left.
    EXPECT_EQ(platform.files.temporaries.size(), c.temporaryCreated ? 1u : 0u);
    const std::wstring report =
        std::wstring(L"无法保存设置文件 C:\\Vorlen\\set：") + c.reason + L"。原文件保持不变。";
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    const auto &box = platform.boxes.shown[0];
    EXPECT_EQ(box.text, report); // no full stop after the full-width one
    EXPECT_EQ(box.caption, kAppTitle);
    EXPECT_EQ(box.flags, win::MB_OK | win::MB_ICONERROR);
    // Exit reports it too and still ends the program.
    platform.boxes.shown.clear();
    Close();
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{report});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(SetFile(), old);
    EXPECT_EQ(FilesBesideSet(platform.files), std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(Steps, FailedSave, ::testing::ValuesIn(kSaveFailures));

TEST_F(AppTest, AReadOnlySettingsFileIsNeverWrittenAndTheExitGoesOn) {
    const std::uint32_t attributes = fake::FakeFiles::kReadOnly | fake::FakeFiles::kHidden;
    platform.files.attributes[L"C:\\Vorlen\\set"] = attributes;
    Start();
    // Without this change a save would write the same bytes again, and the comparison with the
    // default settings would prove nothing.
    UserClick(Form1->gengaiqueren); // a change the save would write
    Close();
    EXPECT_EQ(Boxes(),
              std::vector<std::wstring>{L"无法保存设置文件 C:\\Vorlen\\set：文件是只读的。原文件保持不变。"});
    EXPECT_TRUE(Application->Terminated());
    EXPECT_EQ(SetFile(), kDefaultSettings);
    EXPECT_EQ(platform.files.attributes[L"C:\\Vorlen\\set"], attributes);
    // The read-only file is refused before a temporary is made.
    EXPECT_TRUE(platform.files.temporaries.empty());
}

TEST(FileErrorReason, NamesTheCauseFromTheSystemsCode) {
    const struct {
        std::uint32_t code;
        const wchar_t *reason;
    } cases[] = {
        {win::ERROR_FILE_READ_ONLY, L"文件是只读的"},
        {win::ERROR_WRITE_PROTECT, L"文件是只读的"},
        {win::ERROR_ACCESS_DENIED, L"拒绝访问（没有权限）"},
        {win::ERROR_SHARING_VIOLATION, L"文件正被另一个程序使用"},
        {win::ERROR_LOCK_VIOLATION, L"文件正被另一个程序使用"},
        {win::ERROR_UNABLE_TO_REMOVE_REPLACED, L"文件正被另一个程序使用"},
        {win::ERROR_UNABLE_TO_MOVE_REPLACEMENT, L"文件正被另一个程序使用"},
        {win::ERROR_DISK_FULL, L"磁盘已满"},
        {win::ERROR_HANDLE_DISK_FULL, L"磁盘已满"},
        {win::ERROR_FILENAME_EXCED_RANGE, L"路径太长"},
        {win::ERROR_FILE_TOO_LARGE, L"文件太大"},
        {win::ERROR_FILE_NOT_FOUND, L"找不到文件"},
        {win::ERROR_PATH_NOT_FOUND, L"找不到文件夹"},
        {win::ERROR_INVALID_NAME, L"文件名无效"},
        {1117, L"系统错误 1117"},
    };
    // The last case has no wording of its own and falls back to the bare number. Several codes
    // share one reason, so the code is added to the failure output.
    for (const auto &c : cases)
        EXPECT_EQ(FileErrorReason(c.code), c.reason) << c.code;
}

TEST_F(AppTest, UnreadableFileIsReportedByTheDefaultReport) {
    platform.files.failRead = true;
    Start();
    // The start has already met the same read error, so its box is cleared to count only the one
    // from the click.
    platform.boxes.shown.clear();
    UserClick(Form1->congdiaoru);
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].text, L"无法读取设置文件 C:\\Vorlen\\set：拒绝访问（没有权限）。");
    EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(Current(), kDefaults);
}

TEST_F(AppTest, UnreadableFileAtStartIsReportedAndTheStartGoesOn) {
    platform.files.failRead = true;
    StartMainWindow();
    ASSERT_EQ(platform.boxes.shown.size(), 1u);
    EXPECT_EQ(platform.boxes.shown[0].text, L"无法读取设置文件 C:\\Vorlen\\set：拒绝访问（没有权限）。");
    EXPECT_EQ(platform.boxes.shown[0].flags, win::MB_OK | win::MB_ICONERROR);
    EXPECT_EQ(Current(), kDefaults);
    // The captions are filled from the default presets even though no value could be read.
    EXPECT_EQ(Captions(), (std::vector<std::wstring>{L"自定义 1024 * 600", L"自定义 1024 * 600",
                                                     L"自定义 800 * 480", L"自定义 800 * 480"}));
    // The rest of the program starts as usual.
    Application->CreateForm(Form2);
    Application->CreateForm(AboutBox);
    // Still one box: making the other two forms neither loads the file again nor reports the error
    // again.
    EXPECT_EQ(platform.boxes.shown.size(), 1u);
}

TEST_F(AppTest, APresetOfZeroIsSavedAsItIsAndRefusedByTheNextLoad) {
    Start();
    CustomWidth1 = 0;
    UserClick(Form1->baocun);
    EXPECT_EQ(SetFile(), "0 600\r\n800 480\r\n1 1 1");
    EXPECT_TRUE(Boxes().empty());
    // Neither the 0 in the file nor the default 1024, so finding 1280 afterwards shows that the
    // refused load left the preset alone instead of resetting it.
    CustomWidth1 = 1280;
    UserClick(Form1->congdiaoru);
    EXPECT_EQ(Boxes(), std::vector<std::wstring>{kDataError});
    EXPECT_EQ(CustomWidth1, 1280);
}
