"""Typing in the entry fields: the separator key rewrites a numeric field into its
canonical form, so does leaving it; Escape gives back the text the field had; an age field
with a blank digit cannot be left; a text that is no number is reported and kept."""

import unittest

from tallimer_e2e import ProgramTest, key, type_text


class SeparatorKey(ProgramTest):
    def test_a_digit_then_the_separator_stands_right_aligned_with_two_decimals(self):
        p = self.program
        p.focus_field("MaskEdit5")
        key("Delete")  # the whole text was selected on entering: blank it
        self.assertShown("MaskEdit5", "__.__")
        type_text("5")
        self.assertShown("MaskEdit5", "5_.__")
        key("period")
        self.assertShown("MaskEdit5", "_5.00")
        self.assertEqual(p.field_cursor("MaskEdit5"), 3, "the cursor on the first decimal")
        type_text("2")
        self.assertShown("MaskEdit5", "_5.20")

    def test_separator_on_selected_canonical_text_blanks_it_and_goes_to_the_decimals(self):
        p = self.program
        p.focus_field("MaskEdit2")
        key("period")
        self.assertShown("MaskEdit2", "__.__")
        type_text("7")
        self.assertShown("MaskEdit2", "__.7_")

    def test_lone_minus_becomes_negative_zero_and_plus_is_dropped(self):
        p = self.program
        cases = [("MaskEdit1", "-", "-0.00"), ("MaskEdit2", "+5", "_5.00"), ("MaskEdit3", "-5", "-5.00"),
                 ("MaskEdit13", "-", "_________-0.00")]
        for field, typed, shown in cases:
            with self.subTest(field=field, typed=typed):
                p.focus_field(field)
                key("Delete")
                for ch in typed:
                    key({"-": "minus", "+": "plus"}.get(ch, ch))
                key("period")
                self.assertShown(field, shown)


class KeypadDecimalKey(ProgramTest):
    def test_the_keypads_decimal_key_is_the_separator(self):
        p = self.program
        p.focus_field("MaskEdit5")
        type_text("5")
        key("KP_Decimal")
        self.assertShown("MaskEdit5", "_5.00")
        self.assertEqual(p.field_cursor("MaskEdit5"), 3, "the cursor on the first decimal")
        key("KP_2")
        self.assertShown("MaskEdit5", "_5.20")


class DecimalComma(ProgramTest):
    """German regional settings with the US keyboard layout of the session: the keypad's
    decimal key gives "." and the separator is ","."""

    env = {"LC_ALL": "de_DE.UTF-8", "LANG": "de_DE.UTF-8"}

    def test_the_keypads_decimal_key_is_the_comma(self):
        p = self.program
        p.focus_field("MaskEdit5")
        self.assertShown("MaskEdit5", "_4,00")
        type_text("5")
        key("KP_Decimal")
        self.assertShown("MaskEdit5", "_5,00")
        self.assertEqual(p.field_cursor("MaskEdit5"), 3, "the cursor on the first decimal")
        type_text("2")
        self.assertShown("MaskEdit5", "_5,20")
        self.assertTrue(p.no_error_box())

    def test_the_full_stop_key_goes_to_the_decimals(self):
        p = self.program
        p.focus_field("MaskEdit7")
        type_text("7")
        key("period")
        self.assertShown("MaskEdit7", "7_,__")
        self.assertEqual(p.field_cursor("MaskEdit7"), 3, "the cursor on the first decimal")
        type_text("5")
        key("Tab")
        p.wait_focus("MaskEdit8")
        self.assertShown("MaskEdit7", "_7,50")
        self.assertTrue(p.no_error_box())


class Leaving(ProgramTest):
    def test_leaving_rewrites_what_was_typed(self):
        p = self.program
        # Over the selected text, 5 then Tab: _5.00; a blank field becomes zero.
        p.focus_field("MaskEdit1")
        type_text("5")
        self.assertShown("MaskEdit1", "5_.__")
        key("Tab")
        p.wait_focus("MaskEdit2")
        self.assertShown("MaskEdit1", "_5.00")
        key("Delete", "Tab")
        p.wait_focus("MaskEdit3")
        self.assertShown("MaskEdit2", "_0.00")

    def test_digits_close_up_over_blanks_in_the_amount(self):
        p = self.program
        p.focus_field("MaskEdit13")
        key("Home")  # the cursor on the first position, text kept
        type_text("2500")
        self.assertShown("MaskEdit13", "2500___2000.00")
        key("Tab")
        p.wait_focus("Compute")
        self.assertShown("MaskEdit13", "___25002000.00")

    def test_a_text_that_is_no_number_is_reported_and_kept(self):
        p = self.program
        p.focus_field("MaskEdit3")
        key("Delete")
        type_text("5")
        key("minus")
        self.assertShown("MaskEdit3", "5-.__")
        key("period")
        self.assertErrorBox("'5-.' is not a valid floating point value")
        self.assertShown("MaskEdit3", "5-.__")
        # Leaving reports it again; the focus goes on and the window keeps working.
        key("Tab")
        self.assertErrorBox("'5-.' is not a valid floating point value")
        self.assertShown("MaskEdit3", "5-.__")
        p.wait_focus("MaskEdit4")
        type_text("1")
        key("Tab")
        self.assertShown("MaskEdit4", "_1.00")


class Escape(ProgramTest):
    def test_escape_gives_back_the_text_the_field_was_entered_with(self):
        p = self.program
        p.focus_field("MaskEdit11")
        type_text("9")
        self.assertShown("MaskEdit11", "9_.__")
        key("Escape")
        self.assertShown("MaskEdit11", "14.00")
        self.assertEqual(p.focused(), "MaskEdit11")


class AgeField(ProgramTest):
    def test_a_changed_age_with_a_blank_digit_cannot_be_left(self):
        p = self.program
        p.focus_field("MaskEdit9")
        type_text("3")
        self.assertShown("MaskEdit9", "3_")
        key("Tab")
        self.assertErrorBox("Invalid input value.  Use escape key to abandon changes")
        p.wait_focus("MaskEdit9")
        self.assertShown("MaskEdit9", "3_")
        self.assertEqual(p.field_cursor("MaskEdit9"), 1, "the cursor on the blank digit")
        key("Escape")
        self.assertShown("MaskEdit9", "35")
        key("Tab")
        p.wait_focus("MaskEdit10")

    def test_a_full_age_is_kept_as_typed_and_the_separator_is_refused(self):
        p = self.program
        p.focus_field("MaskEdit10")
        type_text("03")
        key("Tab")
        p.wait_focus("MaskEdit11")
        self.assertShown("MaskEdit10", "03")
        key("shift+Tab")
        p.wait_focus("MaskEdit10")
        key("Home", "period")
        self.assertShown("MaskEdit10", "03")
        self.assertTrue(p.no_error_box())


class EnterKey(ProgramTest):
    def test_enter_checks_an_age_in_place_and_presses_no_button(self):
        p = self.program
        p.focus_field("MaskEdit10")
        type_text("6")
        key("Return")
        self.assertErrorBox("Invalid input value.  Use escape key to abandon changes")
        p.wait_focus("MaskEdit10")
        type_text("0")
        self.assertShown("MaskEdit10", "60")
        key("Return")
        self.assertTrue(p.no_error_box())
        self.assertEqual(p.focused(), "MaskEdit10")
        # No button is the default one: the results are still the zeros of the start.
        self.assertEqual(set(p.results().values()), {"         $0.00"})
        self.assertIsNone(p.process.poll())


if __name__ == "__main__":
    unittest.main()
