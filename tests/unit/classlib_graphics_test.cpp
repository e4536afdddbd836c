/*
 * Checks colours, canvas, icons and fonts against the fake platform. Setting a canvas's brush, pen
 * or font only stores the value; it reaches the device with an operation that needs it, so the
 * tests draw or measure first and then read the fake device's log or fields. System colours and
 * icon handles come from the environment's windowing layer, which is therefore built before the
 * objects that use it and outlives them. Icon ownership is followed by counting live handles, and
 * font changes by counting notices.
 */
#include <gtest/gtest.h>

#include "classlib/Graphics.h"
#include "classlib_env.h"

namespace {

using classlib_test::WindowedEnv;

// A system colour is the system's colour of its index (GetSysColor) at the time of asking; any
// other colour is its own value.
TEST(ColorToRGB, SystemColoursResolveThroughTheWindowingLayer) {
    WindowedEnv env;
    const struct {
        TColor color;
        int index;
    } cases[] = {{clBtnFace, 15}, {clWindow, 5}, {clWindowText, 8}, {clBtnShadow, 16}, {clInfoBk, 24}};
    for (const auto &c : cases) {
        // Each index gets a different value, so that a lookup of the wrong one shows: index 15
        // gives 0x0F1E2D.
        const std::uint32_t rgb = 0x010203u * static_cast<std::uint32_t>(c.index);
        env.ui.sysColors[c.index] = rgb;
        EXPECT_EQ(ColorToRGB(c.color), rgb) << std::hex << c.color;
    }
    EXPECT_EQ(ColorToRGB(clFuchsia), 0xFF00FFu);
    // Colour values hold blue in the high byte and red in the low one: here blue F0, green CA, red
    // A6.
    EXPECT_EQ(ColorToRGB(clSkyBlue), 0xF0CAA6u);
}

TEST(TCanvas, PutsTheStateOnTheDeviceBeforeEachOperation) {
    WindowedEnv env;
    fake::FakeCanvas device;
    TCanvas canvas(&device);
    canvas.Brush.SetColor(clRed);
    canvas.FillRect({0, 0, 4, 5});
    canvas.Pen.SetStyle(psDot);
    canvas.Pen.SetColor(clLime);
    // A clear brush reaches the device as a transparent text background, not as a SetBrush: LineTo
    // and TextOut each log SetTextTransparent(1) for it.
    canvas.Brush.SetStyle(bsClear);
    canvas.MoveTo(1, 4);
    canvas.LineTo(3, 4);
    canvas.Font.SetName(L"宋体");
    canvas.Font.SetHeight(-21);
    canvas.Font.SetStyle(fsBold | fsItalic);
    canvas.Font.SetColor(clBlue);
    canvas.TextOut(2, 3, L"当前");
    // MoveTo sends no state ahead of itself, so the pen appears only with LineTo. 65280 is clLime
    // (0x00FF00) and 16711680 is clBlue (0xFF0000).
    EXPECT_EQ(device.Log(),
              (std::vector<std::string>{"SetBrush(255, 1)", "FillRect(0, 0, 4, 5)", "MoveTo(1, 4)",
                                        "SetPen(2, 65280, 1)", "SetTextTransparent(1)", "LineTo(3, 4)",
                                        "SetFont(-21, 1, 1, 0, 16711680, \"宋体\")", "SetTextTransparent(1)",
                                        "TextOut(2, 3, \"当前\")"}));
}

TEST(TCanvas, AnOpaqueBrushGivesTextItsBackgroundColour) {
    WindowedEnv env;
    fake::FakeCanvas device;
    TCanvas canvas(&device);
    canvas.Brush.SetStyle(bsClear);
    canvas.Brush.SetColor(clYellow); // a colour makes the brush solid again
    EXPECT_EQ(canvas.Brush.Style(), bsSolid);
    canvas.TextOut(0, 0, L"x");
    EXPECT_FALSE(device.textTransparent);
    EXPECT_EQ(device.backColor, 0x00FFFFu);
}

TEST(TCanvas, MeasuresAndAsksForNearestColoursOnItsDevice) {
    WindowedEnv env;
    fake::FakeCanvas device;
    device.charWidth = 7;
    device.lineHeight = 13;
    device.nearest[0x010203] = 0x000000;
    TCanvas canvas(&device);
    canvas.Font.SetHeight(-16);
    EXPECT_EQ(canvas.TextWidth(L"abcd"), 28);
    EXPECT_EQ(canvas.TextHeight(L"abcd"), 13);
    EXPECT_EQ(device.font.height, -16); // measured in the canvas's font
    EXPECT_EQ(canvas.NearestColor(0x010203), 0x000000u);
    // A colour without an entry in `nearest` comes back unchanged.
    EXPECT_EQ(canvas.NearestColor(0xFF00FF), 0xFF00FFu);
}

TEST(TCanvas, WithoutADeviceNothingHappens) {
    TCanvas canvas(nullptr);
    canvas.FillRect({0, 0, 1, 1});
    canvas.TextOut(0, 0, L"x");
    EXPECT_EQ(canvas.TextWidth(L"abc"), 0);
    EXPECT_EQ(canvas.NearestColor(0x112233), 0x112233u);
}

TEST(TIcon, OwnsItsHandleAndCopiesOnAssign) {
    WindowedEnv env;
    // Later counts are compared with this one, so icons the environment already holds do not
    // matter.
    const int before = env.ui.LiveIconCount();
    {
        // The icons live in an inner block so that their destructors have run before the last
        // count.
        TIcon a;
        a.LoadResource(L"TRAYPC", 16);
        ASSERT_FALSE(a.Empty());
        TIcon b;
        b.Assign(a);
        EXPECT_NE(b.Handle(), a.Handle());
        EXPECT_EQ(env.ui.liveIcons.at(b.Handle()).resource, L"TRAYPC");
        b.Assign(a); // the previous copy is released
        EXPECT_EQ(env.ui.LiveIconCount(), before + 2);
        TIcon empty;
        // Assigning an empty icon frees b's copy, which leaves only the one a holds.
        b.Assign(empty);
        EXPECT_TRUE(b.Empty());
        EXPECT_EQ(env.ui.LiveIconCount(), before + 1);
        a.SetHandle(env.ui.LoadIconResource(L"TRAYBULB", 16)); // takes it, frees the old one
        EXPECT_EQ(env.ui.LiveIconCount(), before + 1);
    }
    EXPECT_EQ(env.ui.LiveIconCount(), before);
}

TEST(TFont, ReportsRealChangesOnly) {
    TFont font;
    int changes = 0;
    font.OnChange = [&] { ++changes; };
    font.SetName(L"MS Sans Serif"); // the default already
    font.SetHeight(-11);
    EXPECT_EQ(changes, 0);
    font.SetName(L"宋体");
    font.SetHeight(-16);
    font.SetStyle(fsUnderline);
    EXPECT_EQ(changes, 3);
    const plat::FontDesc d = font.Desc();
    EXPECT_EQ(d.face, L"宋体");
    EXPECT_EQ(d.height, -16);
    EXPECT_TRUE(d.underline);
    EXPECT_FALSE(d.bold);
}

} // namespace
