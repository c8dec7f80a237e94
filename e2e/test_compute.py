"""Compute: the two panels filled from the inputs, and a field that does not convert
stopping it before any result changes."""

import unittest

from tallimer_e2e import ROWS, ProgramTest, click, key, money, type_text


def table(ordinary, roth):
    out = {}
    for row, o, r in zip(ROWS, ordinary, roth):
        out[(row, "Ordinary IRA")] = money(o)
        out[(row, "Roth IRA")] = money(r)
    return out


# With the default inputs: 36/28/20/20/4/4/4/4 percent, ages 35 and 65, 14 and 2 percent, 2000.
DEFAULT_RESULTS = table(
    ["$2,000.00", "$169,699.75", "$171,699.75", "$53,020.88", "$118,678.87", "$771.20", "$21,363.91", "$140,813.98"],
    ["$2,000.00", "$169,699.75", "$171,699.75", "$0.00", "$171,699.75", "$0.00", "$0.00", "$171,699.75"])


class Compute(ProgramTest):
    def compute(self):
        click(self.program.button("Compute"))
        self.program.wait_focus("Compute")

    def wait_results(self, expected):
        self.assertSoon(self.program.results, expected, "the results", 5)

    def test_default_inputs(self):
        self.compute()
        self.wait_results(DEFAULT_RESULTS)

    def test_keypad_enter_on_the_focused_button(self):
        self.program.focus_field("Compute")
        key("KP_Enter")
        self.wait_results(DEFAULT_RESULTS)

    def test_edited_ages_by_keyboard(self):
        p = self.program
        cases = [
            ("65", table(["$2,000.00", "$0.00", "$2,000.00", "$617.60", "$1,382.40", "$771.20", "$0.00", "$2,153.60"],
                         ["$2,000.00", "$0.00", "$2,000.00", "$0.00", "$2,000.00", "$0.00", "$0.00", "$2,000.00"])),
            ("64", table(["$2,000.00", "$320.00", "$2,320.00", "$716.42", "$1,603.58", "$771.20", "$91.31", "$2,466.09"],
                         ["$2,000.00", "$320.00", "$2,320.00", "$0.00", "$2,320.00", "$0.00", "$0.00", "$2,320.00"])),
        ]
        for age, expected in cases:
            with self.subTest(age_now=age):
                p.focus_field("MaskEdit9")
                type_text(age)
                self.assertShown("MaskEdit9", age)
                self.compute()
                self.wait_results(expected)

    def test_the_field_being_edited_is_rewritten_before_compute_reads_it(self):
        p = self.program
        # A negative amount typed and not yet left: the click on Compute leaves it first.
        p.focus_field("MaskEdit13")
        key("Delete")
        key("minus")
        type_text("2000")
        self.assertShown("MaskEdit13", "-2000______.__")
        self.compute()
        self.assertShown("MaskEdit13", "______-2000.00")
        # Every value changes sign and the zeros stay zero; the en_US locale writes a
        # negative amount with the sign in front of symbol and number (-$1.10).
        negative = {}
        for (row, panel), text in DEFAULT_RESULTS.items():
            value = text.strip()
            negative[(row, panel)] = money(value if value == "$0.00" else "-" + value)
        self.wait_results(negative)

    def test_a_field_that_does_not_convert_stops_compute_and_nothing_changes(self):
        p = self.program
        p.focus_field("MaskEdit4")
        key("Delete")
        type_text("5")
        key("minus")
        key("Tab")  # leaving it reports the text and keeps it
        self.assertErrorBox("'5-.' is not a valid floating point value")
        self.assertShown("MaskEdit4", "5-.__")
        before = p.results()
        self.assertEqual(set(before.values()), {money("$0.00")})
        click(p.button("Compute"))
        # Compute names the field's text as it reads it, blanks included.
        self.assertErrorBox("'5-.  ' is not a valid floating point value")
        self.assertEqual(p.results(), before)
        # The window goes on: mending the field lets Compute through.
        p.focus_field("MaskEdit4")
        type_text("20")
        self.compute()
        self.wait_results(DEFAULT_RESULTS)


if __name__ == "__main__":
    unittest.main()
