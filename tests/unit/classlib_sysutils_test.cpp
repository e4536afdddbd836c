/*
 * Checks the conversions between text and 32-bit integers and the full stop added to messages,
 * mostly through tables of input and expected result. Parsing is tested through both entry points:
 * TryStrToInt answers false and leaves the caller's variable alone, while StrToInt raises
 * EConvertError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "classlib/SysUtils.h"

namespace {

struct Accepted {
    const wchar_t *text;
    std::int32_t value;
};

TEST(TryStrToInt, AcceptsTheClassLibraryForms) {
    // Decimal text must fit the signed range, but hex text may use all 32 bits as a pattern:
    // $80000000 gives INT32_MIN and $FFFFFFFF gives -1.
    const Accepted cases[] = {
        {L"0", 0},
        {L"1280", 1280},
        {L"00800", 800},
        {L"   720", 720},
        {L"+42", 42},
        {L"-1024", -1024},
        {L"  -7", -7},
        {L"2147483647", 2147483647},
        {L"-2147483648", INT32_MIN},
        {L"0000000000000000000012", 12},
        {L"$FF", 255},
        {L"$ff", 255},
        {L"0x1A", 26},
        {L"0X1a", 26},
        {L"$7FFFFFFF", 2147483647},
        {L"$80000000", INT32_MIN},
        {L"$FFFFFFFF", -1},
        {L"-$10", -16},
        {L"-0x10", -16},
        {L" $0", 0},
    };
    for (const auto &c : cases) {
        // No case expects this start value, so a call that returns true without storing anything
        // fails.
        std::int32_t value = 12345;
        EXPECT_TRUE(TryStrToInt(c.text, value))
            << "text: \"" << std::wstring(c.text).size() << "\" #" << &c - cases;
        EXPECT_EQ(value, c.value) << "case #" << &c - cases;
    }
}

TEST(TryStrToInt, RejectsEverythingElseAndLeavesTheValue) {
    // Blanks may only lead, and a sign must precede the prefix: -$10 is accepted, $-1 is not.
    // 4294967296 and $100000000 are both 2 to the 32nd and would wrap to 0 if overflow went
    // unnoticed.
    const wchar_t *cases[] = {
        L"",           L" ",
        L"-",          L"+",
        L"$",          L"0x",
        L"12a",        L"a12",
        L"12 ",        L"1 2",
        L"--1",        L"+-1",
        L"2147483648", L"-2147483649",
        L"4294967296", L"$100000000",
        L"0x1G",       L"1.5",
        L"\t12",       L"1e3",
        L"１２",       L"99999999999999999999",
        L"$-1",
    };
    for (const wchar_t *text : cases) {
        std::int32_t value = 777;
        EXPECT_FALSE(TryStrToInt(text, value)) << "case #" << &text - cases;
        EXPECT_EQ(value, 777);
    }
}

TEST(StrToInt, RaisesAConversionErrorNamingTheText) {
    const wchar_t *cases[] = {L"", L"abc", L"4294967296", L" -", L"1024 "};
    for (const wchar_t *text : cases) {
        try {
            StrToInt(text);
            ADD_FAILURE() << "no error for case #" << &text - cases;
        } catch (const EConvertError &e) {
            // The text is quoted unchanged, blanks included; empty text gives ''.
            EXPECT_EQ(e.Message(), L"'" + std::wstring(text) + L"' is not a valid integer value");
            EXPECT_STREQ(e.ClassName(), L"EConvertError");
        }
    }
    EXPECT_EQ(StrToInt(L" -1024"), -1024);
}

TEST(WithFullStop, AddsOneUnlessTheTextEndsInOne) {
    // The full-width 。 and ！ count as endings, but ? and ， do not; empty text stays empty.
    const struct {
        const wchar_t *in;
        const wchar_t *out;
    } cases[] = {
        {L"'' is not a valid integer value", L"'' is not a valid integer value."},
        {L"Cannot open clipboard", L"Cannot open clipboard."},
        {L"Done.", L"Done."},
        {L"Why?", L"Why?."},
        {L"文件不存在", L"文件不存在."},
        {L"原文件保持不变。", L"原文件保持不变。"},
        {L"设置文件数据有错误！", L"设置文件数据有错误！"},
        {L"ends in a comma，", L"ends in a comma，."},
        {L"a.b", L"a.b."},
        {L"", L""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WithFullStop(c.in), c.out);
}

TEST(IntToStr, PlainDecimal) {
    EXPECT_EQ(IntToStr(0), L"0");
    EXPECT_EQ(IntToStr(1280), L"1280");
    EXPECT_EQ(IntToStr(-480), L"-480");
    // The magnitude 2147483648 does not fit in 32 signed bits, so negating before printing would
    // overflow.
    EXPECT_EQ(IntToStr(INT32_MIN), L"-2147483648");
}

} // namespace
