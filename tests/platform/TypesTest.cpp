/*
 * Checks rounding division, integer parsing, system colour lookup and message texts against fixed
 * expected results. The first two run through constexpr tables, so a new case needs only a new
 * row, while colours and messages are asserted directly. There is no fixture, but the colour test
 * changes a system colour that outlives the call and has to put it back.
 */
#include "platform/Types.h"

#include <gtest/gtest.h>

struct MulDivCase {
    int x, y, z, expected;
};
constexpr MulDivCase MulDivCases[] = {
    {14, 10, 12, 12},   // 11.67 rounds up
    {10, 5, 4, 13},     // 12.5: halves away from zero
    {-10, 5, 4, -13},
    {10, -5, 4, -13},
    {-10, -5, 4, 13},
    {7, 1, 2, 4},                     // 3.5
    {5, 1, 3, 2},                     // 1.67
    {1, 1, 3, 0},                     // 0.33
    {2147483647, 2, 2, 2147483647},   // the intermediate needs 64 bits
    {1 << 20, 1 << 20, 1 << 10, 1 << 30},
    {5, 5, 0, -1},                     // division by zero answers -1
    {2147483647, 2147483647, 1, -1},   // too large for the result
};

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    // Every row fails at the same source line, so the operands are streamed to tell which one it
    // was.
    for (const MulDivCase& c : MulDivCases)
        EXPECT_EQ(MulDiv(c.x, c.y, c.z), c.expected) << c.x << " * " << c.y << " / " << c.z;
}

struct IntCase {
    const char* text;
    bool ok;
    // Not read when ok is false; those rows hold 0 as filler.
    int value;
};
// The lowest int is written as -2147483647 - 1 because the literal 2147483648 does not fit an int.
constexpr IntCase IntCases[] = {
    {"2", true, 2},
    {"-17", true, -17},
    {"+5", true, 5},
    {"  42", true, 42},
    {"$1F", true, 31},
    {"0x10", true, 16},
    {"2147483647", true, 2147483647},
    {"-2147483648", true, -2147483647 - 1},
    {"2147483648", false, 0},
    {"", false, 0},
    {"abc", false, 0},
    {"12 ", false, 0},
    {"1.5", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"7a", false, 0},
};

TEST(StrToInt, AcceptsIntegersAndRejectsTheRest)
{
    for (const IntCase& c : IntCases) {
        if (c.ok) {
            EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
        } else {
            try {
                StrToInt(c.text);
                // Reached only if StrToInt returned normally. The failure is not fatal, so the
                // remaining rows still run.
                ADD_FAILURE() << "no error for '" << c.text << "'";
            } catch (const EConvertError& e) {
                // The message quotes the input unchanged: "12 " keeps its trailing space and empty
                // text gives ''.
                EXPECT_EQ(e.Message, "'" + std::string(c.text) + "' is not a valid integer value");
            }
        }
    }
}

TEST(Colors, SystemColoursHaveTheClassicDefaults)
{
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(192, 192, 192));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clBtnText), RGB(0, 0, 0));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clWindowText), RGB(0, 0, 0));
    // Plain and palette-relative colours lose only their flag byte.
    EXPECT_EQ(ColorToRGB(PaletteRGB(1, 2, 3)), RGB(1, 2, 3));
    // Pins the byte order: red sits in the lowest byte, blue in the third.
    EXPECT_EQ(GetRValue(clRed), 255);
    EXPECT_EQ(GetBValue(clBlue), 255);

    SetSysColor(COLOR_WINDOW, RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clWindow), RGB(1, 2, 3));
    // Restores the white asserted above, so a repeated run in the same process still passes.
    // EXPECT_EQ does not leave the test, so this line runs even after a mismatch.
    SetSysColor(COLOR_WINDOW, RGB(255, 255, 255));
}

TEST(Messages, FixedTexts)
{
    EXPECT_EQ(SListIndexError(8), "List index out of bounds (8)");
    EXPECT_EQ(SListIndexError(-3), "List index out of bounds (-3)");
    EXPECT_EQ(SFOpenError("\\Data\\fon.bmp"), "Cannot open file \\Data\\fon.bmp");
}
