// The masks, writing a field's Text, the state kept for Escape and the check on leaving,
// and the change of the point character.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string_view>

#include "Replay.h"

namespace {

using maskmodel::KeyResult;
using maskmodel::MaskModel;
using maskmodel::Selection;
using replay::Ascii;
using replay::U32;

// The rate mask has two integer positions, the point and two decimals. The point parameter lets
// the Point tests build the same mask with another separator character.
MaskModel Rate(char32_t point = U'.')
{
    return MaskModel(U"!##.99;1;_", point);
}
MaskModel Amount()
{
    // Eleven integer positions, the point at index 11 and two decimals: 14 positions in all.
    return MaskModel(U"!###########.99;1;_");
}
MaskModel Age()
{
    // Two positions that, unlike the positions of the numeric masks, are each required.
    return MaskModel(U"!00;1;_");
}

// Text() gives an empty position as a space, while ShownText() gives the mask's blank character,
// so "__.__" and "  .  " describe the same empty field.
TEST(Mask, TheThreeMasksHaveTheirLengthsPointsAndRequiredPositions)
{
    const MaskModel rate = Rate();
    EXPECT_EQ(rate.Length(), 5u);
    EXPECT_EQ(Ascii(rate.ShownText()), "__.__");
    EXPECT_EQ(Ascii(rate.Text()), "  .  ");
    EXPECT_TRUE(rate.IsLiteral(2));
    EXPECT_FALSE(rate.IsRequired(0));

    const MaskModel amount = Amount();
    EXPECT_EQ(amount.Length(), 14u);
    EXPECT_EQ(Ascii(amount.ShownText()), "___________.__");
    EXPECT_TRUE(amount.IsLiteral(11));

    const MaskModel age = Age();
    EXPECT_EQ(age.Length(), 2u);
    EXPECT_EQ(Ascii(age.ShownText()), "__");
    EXPECT_TRUE(age.IsRequired(0));
    EXPECT_TRUE(age.IsRequired(1));
    EXPECT_FALSE(age.IsLiteral(0));
}

// Going by the expectations, a '#' position takes digits, a blank and either sign, while a '9'
// decimal position takes digits only. Neither takes letters, the point or the blank character. A
// '0' position takes ASCII digits but no blank.
TEST(Mask, PositionsAcceptWhatTheirMaskCharacterAllows)
{
    const MaskModel rate = Rate();
    for (const char32_t c : std::u32string_view(U"0123456789 +-"))
        EXPECT_TRUE(rate.Accepts(0, c)) << static_cast<char>(c);
    for (const char32_t c : std::u32string_view(U"a._,*"))
        EXPECT_FALSE(rate.Accepts(1, c)) << static_cast<char>(c);
    EXPECT_TRUE(rate.Accepts(3, U'7'));
    for (const char32_t c : std::u32string_view(U" +-."))
        EXPECT_FALSE(rate.Accepts(4, c)) << static_cast<char>(c);
    EXPECT_FALSE(rate.Accepts(2, U'.'));  // the point itself is no editable position

    const MaskModel age = Age();
    EXPECT_TRUE(age.Accepts(0, U'0'));
    EXPECT_FALSE(age.Accepts(0, U' '));
    EXPECT_FALSE(age.Accepts(1, U'-'));
    // Digits of other scripts would not convert.
    EXPECT_FALSE(age.Accepts(0, U'\u0663'));
}

// The character after the last semicolon becomes the shown blank, and ':' stays a literal. An
// escaped '.' stays a '.' even when the point character is ','. A default-built model has no
// positions, refuses every key and is already at its end.
TEST(Mask, OtherLiteralsEscapesAndBlankCharacter)
{
    MaskModel time(U"!90:00;1;*");
    EXPECT_EQ(Ascii(time.ShownText()), "**:**");
    EXPECT_TRUE(time.IsLiteral(2));
    MaskModel escaped(U"99\\.99;1;_", U',');
    EXPECT_EQ(Ascii(escaped.ShownText()), "__.__") << "an escaped point is a plain literal";
    MaskModel empty;
    EXPECT_EQ(empty.Length(), 0u);
    EXPECT_EQ(empty.KeyChar(U'1'), KeyResult::Refused);
    EXPECT_TRUE(empty.AtEnd());
}

// The letter mask and the mask whose middle field is 0 both throw invalid_argument at
// construction.
TEST(Mask, UnsupportedMasksAreRefused)
{
    EXPECT_THROW(MaskModel(U"LL;1;_"), std::invalid_argument);
    EXPECT_THROW(MaskModel(U"!##.99;0;_"), std::invalid_argument);
}

// One WriteText case: the mask, the text given to SetText and the ShownText expected afterwards.
// The name becomes the case's name.
struct WriteRow {
    const char* name;
    const char32_t* mask;
    const char* written;
    const char* shown;
};

class WriteText : public testing::TestWithParam<WriteRow> {};

// Whatever length is written, Text() keeps the mask's length, so short texts are padded and long
// ones cut.
TEST_P(WriteText, ShowsEachCharacterOnItsPosition)
{
    MaskModel model(GetParam().mask);
    model.SetText(U32(GetParam().written));
    EXPECT_EQ(Ascii(model.ShownText()), GetParam().shown);
    EXPECT_EQ(model.Text().size(), model.Length());
}

// With '!', each side of the point is aligned right: "5.5" puts its 5s at indexes 1 and 4, giving
// "_5._5". A part that is too long keeps its right end, so "123.456" gives "23.56". A text as long
// as the mask keeps the point on index 2, so "12345" shows "12.45".
const WriteRow kWriteRows[] = {
    {"default_rate", U"!##.99;1;_", " 4.00", "_4.00"},
    {"default_amount", U"!###########.99;1;_", "       2000.00", "_______2000.00"},
    {"default_age", U"!00;1;_", "35", "35"},
    {"negative_zero", U"!##.99;1;_", "-0.00", "-0.00"},
    {"widest_amount", U"!###########.99;1;_", "-9999999999.99", "-9999999999.99"},
    {"the_blank_character_is_a_blank", U"!##.99;1;_", "_4._0", "_4._0"},
    {"an_empty_text_blanks_every_position", U"!##.99;1;_", "", "__.__"},
    {"a_short_integer_part_is_aligned_right", U"!##.99;1;_", "5", "_5.__"},
    {"short_parts_on_both_sides_are_aligned_right", U"!##.99;1;_", "5.5", "_5._5"},
    {"a_short_amount", U"!###########.99;1;_", "2000.00", "_______2000.00"},
    {"a_too_long_part_keeps_its_right_end", U"!##.99;1;_", "123.456", "23.56"},
    {"a_short_age", U"!00;1;_", "7", "_7"},
    {"a_too_long_age_keeps_its_right_end", U"!00;1;_", "123", "23"},
    {"characters_a_position_refuses_become_blanks", U"!##.99;1;_", "a-.+x", "_-.__"},
    {"the_point_position_keeps_the_point", U"!##.99;1;_", "12345", "12.45"},
    {"left_alignment_without_the_exclamation_mark", U"##.99;1;_", "5.5", "5_.5_"},
};
// Each row's name becomes the case name; gtest allows only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Rows, WriteText, testing::ValuesIn(kWriteRows),
                         [](const auto& info) { return std::string(info.param.name); });

// FocusEnter(true) selects the whole field, so typing 4 replaces it. Writing a different text then
// makes that text the restore text, clears Modified and selects index 0. Escape then has nothing
// to undo and returns false.
TEST(WriteTextState, ADifferingTextBecomesTheRestoreTextAndClearsModified)
{
    MaskModel model = Rate();
    model.SetText(U"36.00");
    model.FocusEnter(true);
    model.KeyChar(U'4');
    ASSERT_TRUE(model.Modified());

    EXPECT_TRUE(model.SetText(U"12.00"));
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(Ascii(model.RestoreText()), "12.00");
    EXPECT_EQ(model.GetSelection(), (Selection{0, 1}));
    EXPECT_FALSE(model.Escape()) << "nothing changed since the text was written";
}

// Writing the text the field already holds returns false and leaves the state alone: Modified
// stays set, the cursor stays on index 1, and the restore text is still "36.00".
TEST(WriteTextState, TheSameTextKeepsModifiedAndTheRestoreText)
{
    MaskModel model = Rate();
    model.SetText(U"36.00");
    model.FocusEnter(false);
    model.ClickAt(0);
    model.KeyChar(U'4');  // 46.00, cursor on the second position
    EXPECT_FALSE(model.SetText(U"46.00"));
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(model.GetSelection(), (Selection{1, 1}));
    EXPECT_EQ(Ascii(model.RestoreText()), "36.00");
}

// Typing 4 and then 0 fills both required positions, so the check passes. Entering again by a
// click takes "40" as the restore text and clears Modified, and the selection stays at the end,
// {2, 0}.
TEST(Focus, EnteringTakesTheRestoreSnapshotAndClearsModified)
{
    MaskModel model = Age();
    model.SetText(U"35");
    model.FocusEnter(true);
    model.KeyChar(U'4');
    ASSERT_TRUE(model.Modified());
    // Leaving with 4_ is refused by the check; suppose instead the user fixes it and leaves.
    model.KeyChar(U'0');
    EXPECT_FALSE(model.Validate());
    model.FocusEnter(false);  // entered again, by a click
    EXPECT_FALSE(model.Modified());
    EXPECT_EQ(Ascii(model.RestoreText()), "40");
    EXPECT_EQ(model.GetSelection(), (Selection{2, 0})) << "a click entry leaves the selection to the click";
}

// Validate checks only a modified field. "3 " passes while unchanged, even though index 1 is
// unfilled. After the typed 4 gives "4_", it returns 1 and puts the cursor on that position. The
// rate field has no required position, so even a deleted field passes.
TEST(Check, OnlyAChangedFieldWithABlankRequiredPositionFails)
{
    MaskModel model = Age();
    model.SetText(U"3 ");
    model.FocusEnter(true);
    EXPECT_EQ(model.FirstUnfilledRequired(), 1u);
    EXPECT_FALSE(model.Validate()) << "unchanged since written";
    EXPECT_EQ(model.GetSelection(), (Selection{0, 2})) << "a passed check moves nothing";

    model.KeyChar(U'4');  // the whole text was selected: 4_
    EXPECT_EQ(model.Validate(), 1u);
    EXPECT_EQ(model.GetSelection(), (Selection{1, 1}));
    EXPECT_TRUE(model.Modified()) << "a failed check keeps the changes";
    EXPECT_EQ(Ascii(model.RestoreText()), "3 ");

    MaskModel rate = Rate();
    rate.FocusEnter(true);
    rate.Delete();
    EXPECT_FALSE(rate.Validate()) << "a numeric mask has no required position";
}

// Clicking index 3 and typing 5 gives "36.50" with the cursor on index 4. Changing the point
// rewrites both the text and the restore text but keeps the selection and Modified. The point key
// is refused on a decimal position; from Home it moves the cursor instead. Escape then restores
// "36,00".
TEST(Point, ChangingThePointReplacesItInTheTextAndTheRestoreText)
{
    MaskModel model = Rate();
    model.SetText(U"36.00");
    model.FocusEnter(false);
    model.ClickAt(3);
    model.KeyChar(U'5');
    model.SetPointChar(U',');
    EXPECT_EQ(Ascii(model.ShownText()), "36,50");
    EXPECT_EQ(model.GetSelection(), (Selection{4, 1}));
    EXPECT_TRUE(model.Modified());
    EXPECT_EQ(model.KeyChar(U','), KeyResult::Refused) << "on a decimal position";
    model.Home();
    EXPECT_EQ(model.KeyChar(U','), KeyResult::Moved);
    EXPECT_TRUE(model.Escape());
    EXPECT_EQ(Ascii(model.ShownText()), "36,00");
    EXPECT_EQ(model.PointChar(), U',');
}

// Ascii() would print '?' for the separator, so these checks compare the u32strings directly.
// Typing the point at index 0 moves the cursor to index 3, the first decimal.
TEST(Point, ANonAsciiSeparatorIsThePoint)
{
    const char32_t momayyez = U'\u066B';  // the Arabic decimal separator
    MaskModel model(U"!##.99;1;_", momayyez);
    model.SetText(std::u32string(U" 4") + momayyez + U"00");
    EXPECT_EQ(model.ShownText(), std::u32string(U"_4") + momayyez + U"00");
    model.FocusEnter(false);
    model.ClickAt(0);
    EXPECT_EQ(model.KeyChar(momayyez), KeyResult::Moved);
    EXPECT_EQ(model.GetSelection(), (Selection{3, 1}));
}

// Traced on the 5-position rate mask: length 0 at 1 becomes the cursor {1, 1}; at the point (2)
// the cursor moves to 3; length 100 from 3 is cut to 2. Start 100 becomes the end {5, 0}, and a
// length of size_t(-1) from 0 covers all 5 positions.
TEST(Selection, RangesAreNormalisedToTheCursorOrCutAtTheEnd)
{
    MaskModel model = Rate();
    model.SetSelection(1, 0);
    EXPECT_EQ(model.GetSelection(), (Selection{1, 1})) << "an empty range is the cursor";
    model.SetSelection(2, 0);
    EXPECT_EQ(model.GetSelection(), (Selection{3, 1})) << "the cursor never rests on the point";
    model.SetSelection(3, 100);
    EXPECT_EQ(model.GetSelection(), (Selection{3, 2}));
    model.SetSelection(100, 3);
    EXPECT_EQ(model.GetSelection(), (Selection{5, 0}));
    EXPECT_TRUE(model.AtEnd());
    model.SetSelection(0, static_cast<std::size_t>(-1));
    EXPECT_EQ(model.GetSelection(), (Selection{0, 5}));
}

// After clicking index 4, Shift+Left gives {3, 2}: the active end moves to 3 while the anchor
// stays at 5, the right end of the clicked position. Shift+Right then shrinks the selection back
// to {4, 1}.
TEST(Selection, TheActiveEndFollowsShift)
{
    MaskModel model = Rate();
    model.ClickAt(4);
    model.Left(true);
    EXPECT_EQ(model.GetSelection(), (Selection{3, 2}));
    EXPECT_EQ(model.ActiveEnd(), 3u);
    EXPECT_EQ(model.AnchorEnd(), 5u);
    model.Right(true);
    EXPECT_EQ(model.GetSelection(), (Selection{4, 1}));
}

}  // namespace
