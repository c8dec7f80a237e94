// Tables of key sequences: a field of one of the program's masks, a text written into it,
// the keys a user presses, and the shown text, the selection and the beeps that follow.

#include <gtest/gtest.h>

#include <ostream>

#include "Replay.h"

namespace {

using maskmodel::MaskModel;
using maskmodel::Selection;

// The rate mask. Its text has five positions with the point at index 2, so {3, 1} is the cursor on
// the first decimal and {5, 0} the cursor after the last position.
constexpr const char* kRate = "!##.99;1;_";
// The amount mask. Its text has fourteen positions with the point at index 11: "       2000.00" is
// seven spaces and 2000 before it. So its first decimal is 12, and {14, 0} rests after the end.
constexpr const char* kAmount = "!###########.99;1;_";
// The age mask. Its text has two editable positions and no point, so every age row that types a
// separator expects a beep.
constexpr const char* kAge = "!00;1;_";

// One table row: the field to build, the text written before the keys, the keys to replay, and
// what the model must show afterwards. The two last members default to nullptr, so rows that leave
// them out skip those checks.
struct KeyRow {
    // Serves both as the generated test name and as the printed parameter, so it has to be unique
    // and made only of letters, digits and underscores.
    const char* name;
    const char* mask;
    // The decimal point given to MaskModel, '.' or ','. In a ',' field the rows expect the point
    // stored and shown as ',', even when the initial text uses '.', as in
    // a_full_length_text_with_a_point_gets_the_comma.
    char point;
    const char* initial;  // written as the field's Text before the keys
    // Typed characters mix with braced commands such as {Click 3}, {Sel 1 3} and {Paste:...}. A
    // leading space after the colon counts, as "{Set: 5.00}" showing "_5.00" proves.
    const char* keys;     // see Replay.h
    // Expected ShownText in ASCII, where each unfilled position appears as '_' while Text holds a
    // space there, e.g. "_4.00" for the text " 4.00".
    const char* shown;
    // Expected selection as {start, length}. Length 1 is the cursor on a position, e.g. {3, 1} on
    // the rate field's first decimal. Length 0 is the cursor after the text, e.g. {5, 0}. Longer
    // lengths are a real selection, {0, 5} being the whole rate text.
    Selection selection;
    // Expected beeps over the whole key script. Each refused typed character counts once, so "-+"
    // on a decimal gives 2, while a paste with two refused characters, "1x2y", gives only 1.
    int beeps;
    const char* clipboard = nullptr;  // the last cut or copy, when the row is about it
    const char* text = nullptr;       // Text(), when the row is about it
};

// Lets GoogleTest print a failing parameter as its row name instead of dumping the struct's bytes.
void PrintTo(const KeyRow& row, std::ostream* os)
{
    *os << row.name;
}

// Each table below is instantiated against this fixture, giving one test per row.
class KeySequence : public testing::TestWithParam<KeyRow> {};

// Builds the field, writes the initial text, replays the keys, then compares the shown text, the
// selection and the beeps, plus the clipboard and Text where the row asks for them.
TEST_P(KeySequence, GivesShownTextSelectionAndBeeps)
{
    const KeyRow& row = GetParam();
    // The point goes through unsigned char so a char is never sign-extended on its way to
    // char32_t.
    MaskModel model(replay::U32(row.mask), static_cast<unsigned char>(row.point));
    // Written before any key, so it is also the text that Escape goes back to in
    // escape_restores_the_text_the_field_was_entered_with. An empty initial text leaves every
    // position blank: "{Tab}5" on "" shows "5_.__".
    model.SetText(replay::U32(row.initial));
    // Replay runs the key script against the model and reports the beeps and the clipboard text.
    // The model itself keeps the resulting text and selection.
    const replay::Outcome out = replay::Replay(model, row.keys);

    // The key script goes with each failure so a mismatch can be traced to its sequence. For
    // example "{Focus}{Click 0}123" on "36.00" must give "12.30": 1 and 2 fill the integer
    // positions, the cursor steps over the point, and 3 fills index 3, leaving {4, 1}.
    EXPECT_EQ(replay::Ascii(model.ShownText()), row.shown) << "keys " << row.keys;
    // Start and length are checked apart so a failure shows which one differs. For example
    // "{Focus}{Click 3}{S-Left}" must give start 1 and length 3: stepping left from index 3 passes
    // over the point, so the selection spans positions 1 to 3.
    EXPECT_EQ(model.GetSelection().start, row.selection.start) << "keys " << row.keys;
    EXPECT_EQ(model.GetSelection().length, row.selection.length) << "keys " << row.keys;
    // Beeps add up across the script. So the_age_can_be_fixed_after_the_failed_check expects 1:
    // the first Enter on "3_" beeps, and the second Enter on "36" does not.
    EXPECT_EQ(out.beeps, row.beeps) << "keys " << row.keys;
    // A null clipboard means the row does not check it. An empty string does check it, as in
    // cut_after_the_last_position_takes_nothing, where a cut at {5, 0} must leave the clipboard
    // empty.
    if (row.clipboard) {
        EXPECT_EQ(out.clipboard, row.clipboard);
    }
    // Text is checked only in rows about it, since it differs from the shown text only at blank
    // positions: a_lone_minus_in_the_second_position expects " -.  " while showing "_-.__".
    if (row.text) {
        EXPECT_EQ(replay::Ascii(model.Text()), row.text);
    }
}

// The rate fields: two integer positions, the point, two decimal positions.
// clang-format off
const KeyRow kRateRows[] = {
    {"entering_by_tab_selects_the_whole_text", kRate, '.', " 4.00", "{Tab}", "_4.00", {0, 5}, 0},
    {"the_text_shows_blanks_as_underscores", kRate, '.', " 4.00", "{Focus}{Click 1}", "_4.00", {1, 1}, 0,
     nullptr, " 4.00"},
    {"a_click_on_the_point_puts_the_cursor_on_the_first_decimal", kRate, '.', "36.00", "{Focus}{Click 2}",
     "36.00", {3, 1}, 0},
    {"a_click_past_the_text_rests_after_the_last_position", kRate, '.', "36.00", "{Focus}{Click 9}", "36.00",
     {5, 0}, 0},
    {"five_typed_into_a_cleared_field_shows_5_and_a_blank", kRate, '.', "", "{Tab}5", "5_.__", {1, 1}, 0},
    {"five_then_the_rewritten_text_then_the_separator_lands_on_the_first_decimal", kRate, '.', "",
     "{Tab}5{Set: 5.00}.", "_5.00", {3, 1}, 0},
    {"five_separator_two_shows_5_20", kRate, '.', "", "{Tab}5{Set: 5.00}.2", "_5.20", {4, 1}, 0},
    {"the_separator_in_front_of_the_point_moves_to_the_first_decimal", kRate, '.', "36.00", "{Focus}{Click 0}.",
     "36.00", {3, 1}, 0},
    {"the_separator_from_the_second_position_moves_to_the_first_decimal", kRate, '.', "36.00",
     "{Focus}{Click 1}.", "36.00", {3, 1}, 0},
    {"the_separator_on_the_first_decimal_beeps", kRate, '.', "36.00", "{Focus}{Click 3}.", "36.00", {3, 1}, 1},
    {"the_separator_on_the_second_decimal_beeps", kRate, '.', "36.00", "{Focus}{Click 4}.", "36.00", {4, 1}, 1},
    {"the_separator_after_the_last_position_beeps", kRate, '.', "36.00", "{Focus}{End}.", "36.00", {5, 0}, 1},
    {"the_separator_over_the_whole_text_blanks_it_and_lands_on_the_first_decimal", kRate, '.', " 4.00",
     "{Tab}.", "__.__", {3, 1}, 0},
    {"typing_overwrites_and_steps_over_the_point", kRate, '.', "36.00", "{Focus}{Click 0}123", "12.30", {4, 1},
     0},
    {"typing_the_last_position_rests_after_it_and_a_further_digit_beeps", kRate, '.', "36.00",
     "{Focus}{Click 0}12345", "12.34", {5, 0}, 1},
    {"a_lone_minus_in_the_first_position", kRate, '.', "", "{Tab}-", "-_.__", {1, 1}, 0, nullptr, "- .  "},
    {"a_lone_minus_in_the_second_position", kRate, '.', "", "{Tab} -", "_-.__", {3, 1}, 0, nullptr, " -.  "},
    {"a_lone_minus_then_the_rewrite_and_the_separator", kRate, '.', "", "{Tab}-{Set:-0.00}.", "-0.00", {3, 1},
     0},
    {"a_plus_sign_is_taken_by_an_integer_position", kRate, '.', "", "{Tab}+5", "+5.__", {3, 1}, 0},
    {"a_sign_after_a_digit_is_taken_as_typed", kRate, '.', "", "{Tab}5-", "5-.__", {3, 1}, 0},
    {"a_sign_on_a_decimal_position_beeps", kRate, '.', "36.00", "{Focus}{Click 3}-+", "36.00", {3, 1}, 2},
    {"a_space_blanks_an_integer_position", kRate, '.', "36.00", "{Focus}{Click 0} ", "_6.00", {1, 1}, 0},
    {"a_space_on_a_decimal_position_beeps", kRate, '.', "36.00", "{Focus}{Click 3} ", "36.00", {3, 1}, 1},
    {"a_letter_beeps_and_changes_nothing", kRate, '.', "36.00", "{Focus}{Click 0}a", "36.00", {0, 1}, 1},
    {"the_blank_character_itself_is_refused", kRate, '.', "36.00", "{Focus}{Click 0}_", "36.00", {0, 1}, 1},
    {"a_comma_beeps_in_a_decimal_point_field", kRate, '.', "36.00", "{Focus}{Click 0},", "36.00", {0, 1}, 1},
    {"the_widest_positive_rate", kRate, '.', "", "{Tab}9999", "99.99", {5, 0}, 0},
    {"the_widest_negative_rate", kRate, '.', "", "{Tab}-999", "-9.99", {5, 0}, 0},
    {"characters_separated_by_blanks_stay_where_typed", kRate, '.', "", "{Tab}5.{Right}5", "5_._5", {5, 0}, 0},

    {"delete_blanks_the_cursor_position_and_stays", kRate, '.', "36.00", "{Focus}{Click 0}{Del}", "_6.00", {0, 1},
     0},
    {"delete_on_a_decimal_never_closes_up", kRate, '.', "36.25", "{Focus}{Click 3}{Del}", "36._5", {3, 1}, 0},
    {"delete_after_the_last_position_does_nothing", kRate, '.', "36.00", "{Focus}{End}{Del}", "36.00", {5, 0}, 0},
    {"backspace_steps_over_the_point_and_blanks", kRate, '.', "36.00", "{Focus}{Click 3}{BS}", "3_.00", {1, 1}, 0},
    {"backspace_on_the_first_position_does_nothing", kRate, '.', "36.00", "{Focus}{Click 0}{BS}", "36.00",
     {0, 1}, 0},
    {"backspace_after_the_last_position_blanks_the_last", kRate, '.', "36.25", "{Focus}{End}{BS}", "36.2_",
     {4, 1}, 0},
    {"backspace_twice_from_the_end_blanks_the_decimals", kRate, '.', "36.25", "{Focus}{End}{BS}{BS}", "36.__",
     {3, 1}, 0},

    {"typing_over_a_selection_blanks_it_first_and_the_point_stays", kRate, '.', "36.25",
     "{Focus}{Sel 1 3}5", "35._5", {3, 1}, 0},
    {"a_refused_character_over_a_selection_still_blanks_it", kRate, '.', "36.00", "{Tab}x", "__.__", {0, 1}, 1},
    {"a_digit_over_the_whole_text_starts_from_the_first_position", kRate, '.', "36.00", "{Tab}7", "7_.__",
     {1, 1}, 0},
    {"delete_over_a_selection_blanks_it", kRate, '.', "36.25", "{Focus}{Sel 0 2}{Del}", "__.25", {0, 1}, 0},
    {"backspace_over_a_selection_blanks_it", kRate, '.', "36.25", "{Focus}{Sel 3 2}{BS}", "36.__", {3, 1}, 0},
    {"a_selection_of_the_point_alone_is_the_cursor_after_it", kRate, '.', "36.25", "{Focus}{Sel 2 1}", "36.25",
     {3, 1}, 0},
    {"a_drag_selects_both_ends", kRate, '.', "36.25", "{Focus}{Drag 4 1}", "36.25", {1, 4}, 0},
    {"typing_over_a_dragged_selection", kRate, '.', "36.25", "{Focus}{Drag 1 3}8", "38._5", {3, 1}, 0},

    {"escape_restores_the_text_the_field_was_entered_with", kRate, '.', "36.00", "{Tab}5{Esc}", "36.00", {0, 1},
     0},
    {"escape_in_an_unchanged_field_leaves_the_cursor", kRate, '.', "36.00", "{Focus}{Click 3}{Esc}", "36.00",
     {3, 1}, 0},
    {"escape_restores_the_last_written_text", kRate, '.', "", "{Tab}5{Set: 5.00}.2{Esc}", "_5.00", {0, 1}, 0},
    {"escape_after_delete_restores", kRate, '.', "36.25", "{Tab}{Del}{Esc}", "36.25", {0, 1}, 0},
    {"writing_the_shown_text_changes_nothing_not_even_the_cursor", kRate, '.', "36.00",
     "{Focus}{Click 3}{Set:36.00}", "36.00", {3, 1}, 0},
    {"writing_the_shown_text_keeps_a_selection", kRate, '.', " 4.00", "{Tab}{Set: 4.00}", "_4.00", {0, 5}, 0},
    {"writing_another_text_puts_the_cursor_on_the_first_position", kRate, '.', "36.00",
     "{Focus}{Click 4}{Set:12.50}", "12.50", {0, 1}, 0},
    {"writing_the_text_a_user_typed_changes_nothing_and_escape_still_restores", kRate, '.', "36.00",
     "{Tab}4{Set:4 .  }{Esc}", "36.00", {0, 1}, 0},

    {"right_steps_over_the_point", kRate, '.', "36.00", "{Focus}{Click 1}{Right}", "36.00", {3, 1}, 0},
    {"left_steps_over_the_point", kRate, '.', "36.00", "{Focus}{Click 3}{Left}", "36.00", {1, 1}, 0},
    {"left_on_the_first_position_stays", kRate, '.', "36.00", "{Focus}{Click 0}{Left}", "36.00", {0, 1}, 0},
    {"right_from_the_last_position_rests_after_it", kRate, '.', "36.00", "{Focus}{Click 4}{Right}{Right}",
     "36.00", {5, 0}, 0},
    {"left_from_the_end_goes_to_the_last_position", kRate, '.', "36.00", "{Focus}{End}{Left}", "36.00", {4, 1}, 0},
    {"home_goes_to_the_first_position", kRate, '.', "36.00", "{Focus}{Click 4}{Home}", "36.00", {0, 1}, 0},
    {"left_over_the_whole_text_goes_to_its_start", kRate, '.', "36.00", "{Tab}{Left}", "36.00", {0, 1}, 0},
    {"right_over_the_whole_text_goes_after_it", kRate, '.', "36.00", "{Tab}{Right}", "36.00", {5, 0}, 0},
    {"shift_right_adds_the_next_position", kRate, '.', "36.00", "{Focus}{Click 0}{S-Right}", "36.00", {0, 2}, 0},
    {"shift_right_takes_the_point_with_the_decimal_after_it", kRate, '.', "36.00",
     "{Focus}{Click 0}{S-Right}{S-Right}", "36.00", {0, 4}, 0},
    {"shift_left_adds_the_position_before_over_the_point", kRate, '.', "36.00", "{Focus}{Click 3}{S-Left}",
     "36.00", {1, 3}, 0},
    {"shift_right_then_shift_left_is_the_cursor_again", kRate, '.', "36.00",
     "{Focus}{Click 0}{S-Right}{S-Left}", "36.00", {0, 1}, 0},
    {"shift_end_selects_to_the_end", kRate, '.', "36.00", "{Focus}{Click 1}{S-End}", "36.00", {1, 4}, 0},
    {"shift_home_selects_to_the_start_with_the_cursor_position", kRate, '.', "36.00", "{Focus}{Click 3}{S-Home}",
     "36.00", {0, 4}, 0},
    {"shift_left_from_the_end_is_the_last_position", kRate, '.', "36.00", "{Focus}{End}{S-Left}", "36.00",
     {4, 1}, 0},
    {"typing_over_a_shift_selection", kRate, '.', "36.25", "{Focus}{Click 0}{S-Right}7", "7_.25", {1, 1}, 0},

    {"copy_takes_the_selection_as_text", kRate, '.', " 4.00", "{Tab}{Copy}", "_4.00", {0, 5}, 0, " 4.00"},
    {"cut_copies_and_blanks_the_selection", kRate, '.', "36.25", "{Focus}{Sel 0 2}{Cut}", "__.25", {0, 1}, 0,
     "36"},
    {"cut_at_the_cursor_takes_one_position", kRate, '.', "36.25", "{Focus}{Click 3}{Cut}", "36._5", {3, 1}, 0,
     "2"},
    {"cut_after_the_last_position_takes_nothing", kRate, '.', "36.25", "{Focus}{End}{Cut}", "36.25", {5, 0}, 0,
     ""},
    {"paste_over_the_whole_text", kRate, '.', "36.00", "{Tab}{Paste:12.50}", "12.50", {5, 0}, 0},
    {"paste_steps_to_the_decimals_at_the_point", kRate, '.', "36.00", "{Tab}{Paste:5.5}", "5_.5_", {4, 1}, 0},
    {"paste_of_a_copied_field_text_gives_it_back", kRate, '.', "36.00", "{Tab}{Paste:5 . 5}", "5_._5", {5, 0}, 0},
    {"paste_skips_a_refused_character_and_beeps_once", kRate, '.', "36.00", "{Tab}{Paste:1x2y}", "12.__",
     {3, 1}, 1},
    {"paste_at_the_cursor_overwrites_from_there", kRate, '.', "36.25", "{Focus}{Click 1}{Paste:99}", "39.95",
     {4, 1}, 0},
    {"paste_longer_than_the_field_beeps_for_the_rest", kRate, '.', "36.00", "{Tab}{Paste:123456}", "12.34",
     {5, 0}, 1},
    {"paste_drops_a_trailing_line_end", kRate, '.', "36.00", "{Tab}{Paste:7\n}", "7_.__", {1, 1}, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(RateField, KeySequence, testing::ValuesIn(kRateRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The amount field: eleven integer positions, the point, two decimal positions.
// clang-format off
const KeyRow kAmountRows[] = {
    {"the_default_amount_shows_seven_blanks", kAmount, '.', "       2000.00", "{Tab}", "_______2000.00", {0, 14},
     0},
    {"2500_typed_over_the_first_four_positions", kAmount, '.', "       2000.00", "{Focus}{Click 0}2500",
     "2500___2000.00", {4, 1}, 0, nullptr, "2500   2000.00"},
    {"a_digit_over_the_whole_amount", kAmount, '.', "       2000.00", "{Tab}5", "5__________.__", {1, 1}, 0},
    {"the_separator_from_the_first_position_moves_to_the_first_decimal", kAmount, '.', "       2000.00",
     "{Focus}{Click 0}.", "_______2000.00", {12, 1}, 0},
    {"a_lone_minus_in_the_amount", kAmount, '.', "       2000.00", "{Tab}-", "-__________.__", {1, 1}, 0},
    {"a_lone_minus_rewritten_then_the_separator", kAmount, '.', "       2000.00",
     "{Tab}-{Set:         -0.00}.", "_________-0.00", {12, 1}, 0},
    {"the_widest_positive_amount", kAmount, '.', "", "{Tab}9999999999999", "99999999999.99", {14, 0}, 0},
    {"the_widest_negative_amount", kAmount, '.', "", "{Tab}-999999999999", "-9999999999.99", {14, 0}, 0},
    {"the_separator_on_a_decimal_of_the_amount_beeps", kAmount, '.', "       2000.00", "{Focus}{Click 12}.",
     "_______2000.00", {12, 1}, 1},
    {"backspace_steps_over_the_amount_point", kAmount, '.', "       2000.00", "{Focus}{Click 12}{BS}",
     "_______200_.00", {10, 1}, 0},
    {"escape_restores_the_amount", kAmount, '.', "       2000.00", "{Tab}99{Esc}", "_______2000.00", {0, 1}, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(AmountField, KeySequence, testing::ValuesIn(kAmountRows),
                         [](const auto& info) { return std::string(info.param.name); });

// The age fields: two required digits.
// clang-format off
const KeyRow kAgeRows[] = {
    {"entering_by_tab_selects_the_age", kAge, '.', "35", "{Tab}", "35", {0, 2}, 0},
    {"a_digit_over_the_age_leaves_3_and_a_blank", kAge, '.', "35", "{Tab}3", "3_", {1, 1}, 0},
    {"enter_on_3_and_a_blank_beeps_and_puts_the_cursor_on_the_blank", kAge, '.', "35", "{Tab}3{Enter}", "3_",
     {1, 1}, 1},
    {"enter_puts_the_cursor_on_the_first_blank_of_two", kAge, '.', "35", "{Focus}{End}{Sel 0 2}{Del}{Enter}",
     "__", {0, 1}, 1},
    {"zero_three_is_accepted_as_typed", kAge, '.', "35", "{Tab}03{Enter}", "03", {2, 0}, 0, nullptr, "03"},
    {"the_separator_over_the_whole_age_blanks_it_and_beeps", kAge, '.', "35", "{Tab}.", "__", {0, 1}, 1},
    {"the_separator_at_the_cursor_of_an_age_beeps", kAge, '.', "35", "{Focus}{Click 0}.", "35", {0, 1}, 1},
    {"a_sign_or_space_in_an_age_beeps", kAge, '.', "35", "{Focus}{Click 0}- +", "35", {0, 1}, 3},
    {"an_unchanged_blank_age_passes_enter", kAge, '.', "", "{Focus}{Click 0}{Enter}", "__", {0, 1}, 0},
    {"escape_after_the_failed_check_restores_the_age", kAge, '.', "35", "{Tab}3{Enter}{Esc}", "35", {0, 1}, 1},
    {"the_age_can_be_fixed_after_the_failed_check", kAge, '.', "35", "{Tab}3{Enter}6{Enter}", "36", {2, 0}, 1},
    {"backspace_from_the_end_of_an_age", kAge, '.', "35", "{Focus}{End}{BS}", "3_", {1, 1}, 0},
    {"delete_in_an_age_then_enter_beeps", kAge, '.', "35", "{Focus}{Click 1}{Del}{Enter}", "3_", {1, 1}, 1},
    {"paste_into_an_age", kAge, '.', "35", "{Tab}{Paste:42}", "42", {2, 0}, 0},
    {"paste_of_a_blank_into_an_age_leaves_it_unfilled", kAge, '.', "35", "{Tab}{Paste: 4}{Enter}", "_4", {0, 1},
     1},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(AgeField, KeySequence, testing::ValuesIn(kAgeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A decimal-comma locale: the point of every numeric mask is shown, stored and typed as ",".
// clang-format off
const KeyRow kCommaRows[] = {
    {"the_default_shows_the_comma", kRate, ',', " 4,00", "{Tab}", "_4,00", {0, 5}, 0, nullptr, " 4,00"},
    {"a_full_length_text_with_a_point_gets_the_comma", kRate, ',', "36.00", "{Tab}", "36,00", {0, 5}, 0},
    {"five_then_the_rewrite_then_the_comma_lands_on_the_first_decimal", kRate, ',', "",
     "{Tab}5{Set: 5,00},", "_5,00", {3, 1}, 0},
    {"the_comma_over_the_whole_text_lands_on_the_first_decimal", kRate, ',', " 4,00", "{Tab},", "__,__", {3, 1},
     0},
    {"the_comma_on_a_decimal_beeps", kRate, ',', "36,00", "{Focus}{Click 3},", "36,00", {3, 1}, 1},
    // The "." key is the point's key whatever the point shows: it moves as a typed literal.
    {"the_full_stop_in_front_of_the_comma_moves_to_the_first_decimal", kRate, ',', "36,00", "{Focus}{Click 0}.",
     "36,00", {3, 1}, 0},
    {"seven_full_stop_five_fills_the_decimals_without_a_rewrite", kRate, ',', "", "{Tab}7.5", "7_,5_", {4, 1}, 0},
    {"the_full_stop_over_the_whole_text_lands_on_the_first_decimal", kRate, ',', " 4,00", "{Tab}.", "__,__",
     {3, 1}, 0},
    {"the_full_stop_on_a_decimal_beeps_in_a_comma_field", kRate, ',', "36,00", "{Focus}{Click 3}.", "36,00",
     {3, 1}, 1},
    {"the_full_stop_in_the_amount_moves_to_its_first_decimal", kAmount, ',', "       2000,00",
     "{Focus}{Click 2}.", "_______2000,00", {12, 1}, 0},
    {"the_full_stop_in_an_age_still_beeps", kAge, ',', "35", "{Focus}{Click 0}.", "35", {0, 1}, 1},
    {"a_pasted_full_stop_is_no_comma", kAmount, ',', "", "{Tab}{Paste:1.234,50}", "1234_______,50", {14, 0}, 1},
    {"typing_steps_over_the_comma", kRate, ',', "36,00", "{Focus}{Click 0}125", "12,50", {4, 1}, 0},
    {"paste_with_the_comma", kRate, ',', "36,00", "{Tab}{Paste:12,5}", "12,5_", {4, 1}, 0},
    {"2500_typed_over_the_amount_with_the_comma", kAmount, ',', "       2000,00", "{Focus}{Click 0}2500",
     "2500___2000,00", {4, 1}, 0},
    {"a_lone_minus_rewritten_then_the_comma", kRate, ',', "", "{Tab}-{Set:-0,00},", "-0,00", {3, 1}, 0},
};
// clang-format on
INSTANTIATE_TEST_SUITE_P(DecimalCommaField, KeySequence, testing::ValuesIn(kCommaRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
