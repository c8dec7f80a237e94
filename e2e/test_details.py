"""The result panels' menu and its two commands: opened by a real right click, greyed until
the first Compute; Copy Results putting the table on the clipboard as the panels show it;
the shortcuts from a field; the details window opened on the last Compute and following
the next one; in the United States' and in Germany's regional settings. F1 in the open
menu shows the result rows' help. The details window opens beside the calculator, within
the screen with its buttons in view, leaving the calculator's fields, panels and buttons
uncovered where the screen has room (and Compute always), stays within the screen when a
later Compute widens it, and switches to contributions every year."""

import subprocess
import unittest

from gi.repository import GLib

import test_commands
from tallimer_e2e import (PANELS, ROWS, ProgramTest, click, descendants, key, pyatspi, state,
                          type_text, wait_until, xdotool)

DETAILS_TITLE = "Comparison Details \u2014 Tallimer"
COMMANDS = ["Copy Results", "Comparison Details\u2026"]
SHORTCUTS = ["Ctrl+Shift+C", "Ctrl+Shift+D"]


def clipboard():
    """The clipboard's text, as a program that pastes it gets it."""
    result = subprocess.run(["xclip", "-selection", "clipboard", "-o", "-t", "UTF8_STRING"],
                            capture_output=True, text=True)
    return result.stdout if result.returncode == 0 else None


def set_clipboard(text):
    # xclip stays to serve the selection until another program takes it; it ends itself then.
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=text, text=True, check=True)


def pointer():
    result = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True, text=True, check=True)
    values = dict(line.split("=", 1) for line in result.stdout.split())
    return int(values["X"]), int(values["Y"])


def right_click(accessible):
    x, y, w, h = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    target = (x + w // 2, y + h // 2)
    xdotool("mousemove", *target)
    # The click goes where the X server has the pointer: once it is there.
    wait_until(lambda: pointer() == target, "the pointer over %r" % accessible.name)
    xdotool("click", "3")


def extents(accessible):
    return accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)


def overlap(a, b):
    ax, ay, aw, ah = a
    bx, by, bw, bh = b
    return ax < bx + bw and bx < ax + aw and ay < by + bh and by < ay + ah


def screen_size():
    result = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True, check=True)
    width, height = result.stdout.split()
    return int(width), int(height)


def panel(program, heading):
    """The result panel itself (its heading above it is a label of the same name)."""
    for node in descendants(program.frame):
        if node.name == heading and node.getRole() != pyatspi.ROLE_LABEL:
            return node
    raise AssertionError("no panel %r" % heading)


class MenuWatcher:
    """Pop-up menus are no children of the program on the bus; a screen reader learns of
    one from the event it sends when it shows, and so does this."""

    def __init__(self):
        self.menus = []
        pyatspi.Registry.registerEventListener(self._on_showing, "object:state-changed:showing")

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._on_showing, "object:state-changed:showing")

    def _on_showing(self, event):
        try:
            if event.detail1 and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
                self.menus.append(event.source)
        except Exception:
            pass  # gone again

    def open_menu(self):
        """The pop-up menu on the screen, or None."""
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass
        for menu in reversed(self.menus):
            try:
                if state(menu, pyatspi.STATE_SHOWING):
                    return menu
            except Exception:
                pass
        return None


def menu_items(menu):
    """Each item as a screen reader announces it: name, shortcut, and whether it can be chosen."""
    items = []
    for node in descendants(menu):
        if node.getRole() == pyatspi.ROLE_MENU_ITEM:
            action = node.queryAction()
            items.append((node.name, action.getKeyBinding(0) if action.nActions else "",
                          state(node, pyatspi.STATE_SENSITIVE)))
    return items


def menu_item(menu, name):
    for node in descendants(menu):
        if node.getRole() == pyatspi.ROLE_MENU_ITEM and node.name == name:
            return node
    raise AssertionError("no menu item %r" % name)


def table_as_shown(program):
    """What Copy Results should give: the panels' texts as they are read out, trimmed."""
    lines = ["\t" + "\t".join(PANELS)]
    for row in ROWS:
        lines.append("\t".join([row] + [program.result(row, p).strip() for p in PANELS]))
    return "\n".join(lines) + "\n"


class DetailsTest(ProgramTest):
    # The comparable values and the verdict with the default inputs, in these settings.
    comparable = None
    verdict = None
    federal_at_retirement = None  # MaskEdit2 as the details list it

    def compute(self):
        click(self.program.button("Compute"))
        self.program.wait_focus("Compute")
        # Each Compute here changes the comparable value of the ordinary IRA.
        wait_until(lambda: self.program.result("Comparable Value", "Ordinary IRA") != self.before,
                   "the results of the Compute")
        self.before = self.program.result("Comparable Value", "Ordinary IRA")

    def setUp(self):
        self.watcher = MenuWatcher()
        self.addCleanup(self.watcher.close)
        super().setUp()
        self.before = self.program.result("Comparable Value", "Ordinary IRA")

    def details_window(self):
        return self.program.find_window(DETAILS_TITLE)

    def details_texts(self):
        window = self.details_window()
        if window is None:
            return []
        # Read without the marks that isolate each figure for right-to-left text.
        return [node.name.replace("\u2068", "").replace("\u2069", "")
                for node in descendants(window) if node.getRole() == pyatspi.ROLE_LABEL and node.name]

    def assertDetailsShow(self, text):
        wait_until(lambda: any(text in t for t in self.details_texts()),
                   "the details window to show %r (it shows %r)" % (text, self.details_texts()[:12]))

    def test_the_menu_by_a_right_click_is_greyed_until_compute_then_copies_the_table(self):
        p = self.program
        set_clipboard("left by someone else")
        right_click(panel(p, "Ordinary IRA"))
        menu = wait_until(lambda: self.watcher.open_menu(), "the pop-up menu")
        self.assertEqual(menu_items(menu), [(c, s, False) for c, s in zip(COMMANDS, SHORTCUTS)])
        key("Escape")
        wait_until(lambda: self.watcher.open_menu() is None, "the menu to close")
        p.wait_focus("MaskEdit1")  # the panel took no focus

        self.compute()
        # On a value inside the other panel this time.
        right_click(p.controls()["Comparable Value, Roth IRA"])
        menu = wait_until(lambda: self.watcher.open_menu(), "the pop-up menu")
        self.assertEqual(menu_items(menu), [(c, s, True) for c, s in zip(COMMANDS, SHORTCUTS)])
        click(menu_item(menu, "Copy Results"))
        wait_until(lambda: self.watcher.open_menu() is None, "the menu to close")
        expected = table_as_shown(p)
        self.assertIn("Comparable Value\t%s\t%s\n" % self.comparable, expected)
        self.assertSoon(clipboard, expected, "the table on the clipboard", 5)

    def test_the_shortcuts_from_a_field_copy_and_open_the_details_which_follow_the_next_compute(self):
        p = self.program
        set_clipboard("left by someone else")
        p.focus_field("MaskEdit13")
        key("ctrl+shift+c", "ctrl+shift+d")  # nothing to copy or show yet
        self.assertEqual(clipboard(), "left by someone else")
        self.assertIsNone(self.details_window())

        self.compute()
        p.focus_field("MaskEdit13")
        key("ctrl+shift+c")
        self.assertSoon(clipboard, table_as_shown(p), "the table on the clipboard", 5)
        key("ctrl+shift+d")
        wait_until(self.details_window, "the details window")
        self.assertDetailsShow(self.verdict)
        self.assertDetailsShow(self.federal_at_retirement)
        self.assertEqual(p.field_text("MaskEdit13"), self.amount_shown)  # nothing typed

        # Back in the window, another Compute: the details follow it.
        subprocess.run(["xdotool", "windowactivate", "--sync", p.window_id], check=True)
        wait_until(lambda: state(p.frame, pyatspi.STATE_ACTIVE), "the window to be active again")
        p.focus_field("MaskEdit2")
        type_text("36")
        key("Tab")
        self.compute()
        self.assertDetailsShow(self.federal_at_retirement.replace("28", "36"))
        self.assertFalse(any(self.verdict in t for t in self.details_texts()), "the details kept the old verdict")


class UnitedStates(DetailsTest):
    comparable = ("$140,813.98", "$171,699.75")
    verdict = "$30,885.77 (21.93\u00a0%)"
    federal_at_retirement = "28.00 %"
    amount_shown = "_______2000.00"


class Germany(DetailsTest):
    env = {"LC_ALL": "de_DE.UTF-8", "LANG": "de_DE.UTF-8"}
    comparable = ("140.813,98 \u20ac", "171.699,75 \u20ac")
    verdict = "30.885,77 \u20ac (21,93\u00a0%)"
    federal_at_retirement = "28,00 %"
    amount_shown = "_______2000,00"


class MenuHelp(ProgramTest):
    # The X11 suite's way of finding the viewer and reading the topic it shows.
    viewer_frame = test_commands.Help.viewer_frame
    shown_topic = test_commands.Help.shown_topic
    stop_viewers = test_commands.Help.stop_viewers

    def setUp(self):
        self.watcher = MenuWatcher()
        self.addCleanup(self.watcher.close)
        super().setUp()
        self.viewers = set()
        self.addCleanup(self.stop_viewers)

    def test_f1_while_the_menu_is_open_shows_the_result_rows(self):
        p = self.program
        p.focus_field("MaskEdit2")  # whose own topic is another
        right_click(p.controls()["Total, Ordinary IRA"])
        wait_until(self.watcher.open_menu, "the pop-up menu")
        key("F1")
        self.assertSoon(self.shown_topic, "The result rows", "help topic 400", 15)
        self.assertIsNone(self.watcher.open_menu())


class Placement(ProgramTest):
    def calculator_controls(self):
        """The fields, the two panels and the buttons of the main window, by name."""
        p = self.program
        found = {}
        for node in descendants(p.frame):
            role = node.getRole()
            if role in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PUSH_BUTTON) or (
                    node.name in PANELS and role != pyatspi.ROLE_LABEL):
                found[node.name] = extents(node)
        return found

    def test_it_opens_beside_the_calculator_with_its_buttons_and_follows_the_choice_of_every_year(self):
        p = self.program
        before = p.result("Comparable Value", "Ordinary IRA")
        click(p.button("Compute"))
        wait_until(lambda: p.result("Comparable Value", "Ordinary IRA") != before, "the results of the Compute")
        key("ctrl+shift+d")
        window = wait_until(lambda: p.find_window(DETAILS_TITLE), "the details window")
        wait_until(lambda: state(window, pyatspi.STATE_ACTIVE), "the details window to become active")
        width, height = screen_size()
        shown = extents(window)
        x, y, w, h = shown
        self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height,
                        "the details window %r lies outside the screen of %dx%d" % (shown, width, height))
        controls = self.calculator_controls()
        self.assertIn("Compute", controls)
        self.assertGreaterEqual(len(controls), 13 + 2 + 4)
        covered = [name for name, box in controls.items() if overlap(box, shown)]
        # From 1600x900 on a place of its size beside or left of the calculator covers none of
        # them.
        if width >= 1600:
            self.assertEqual(covered, [], "the details window covers the calculator's %s" % covered)
        self.assertNotIn("Compute", covered)
        # Its buttons in view, inside it.
        for name in ("Copy", "Help", "Close"):
            button = next(n for n in descendants(window)
                          if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith(name))
            self.assertTrue(state(button, pyatspi.STATE_SHOWING), name)
            bx, by, bw, bh = extents(button)
            self.assertTrue(x <= bx and bx + bw <= x + w and y <= by and by + bh <= y + h, name)

        # Every year: the verdict of the thirty contributions.
        every_year = next(n for n in descendants(window)
                          if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name == "The same amount every year")
        click(every_year)
        wait_until(lambda: state(every_year, pyatspi.STATE_CHECKED), "the choice of every year")
        labels = lambda: [n.name.replace("\u2068", "").replace("\u2069", "")
                          for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
        wait_until(lambda: any("$178,121.43 (16.93\u00a0%)" in t for t in labels()), "the verdict of every year")
        # Under the withdrawal rules from 60; the panels' 45 named beside it.
        self.assertTrue(any("from a retirement age of 60 on" in t and "it would from 45 on" in t for t in labels()),
                        labels())


class WithdrawalsAndConverting(ProgramTest):
    """Retiring at 50 the withdrawal rules reverse the verdict, and the window names the
    panels' figures beside its own; converting a balance shows the three ways of paying its
    tax (figures worked apart from the code, analysis/tests/WithdrawalFigures.py)."""

    def compute(self):
        p = self.program
        before = p.result("Comparable Value", "Ordinary IRA")
        click(p.button("Compute"))
        wait_until(lambda: p.result("Comparable Value", "Ordinary IRA") != before, "the results of the Compute")

    def test_retiring_at_50_the_ordinary_ira_comes_out_ahead_and_converting_shows_three_ways(self):
        p = self.program
        p.focus_field("MaskEdit10")
        type_text("50")
        key("Tab")
        self.compute()
        # The panels keep their figures.
        self.assertEqual(p.result("Comparable Value", "Ordinary IRA").strip(), "$16,940.31")
        self.assertEqual(p.result("Comparable Value", "Roth IRA").strip(), "$18,531.04")
        key("ctrl+shift+d")
        window = wait_until(lambda: p.find_window(DETAILS_TITLE), "the details window")
        labels = lambda: [n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
        rules = ("$15,087.21", "$11,773.15", "the ordinary IRA ahead", "$16,940.31", "$18,531.04")
        wait_until(lambda: any(all(part in t for part in rules) for t in labels()),
                   "the sentence of the rules (the window shows %r)" % labels()[:12])
        self.assertTrue(any(t.startswith("The ordinary IRA comes out ahead") for t in labels()), labels())

        # Back to the default retirement age: converting a balance, the three ways.
        subprocess.run(["xdotool", "windowactivate", "--sync", p.window_id], check=True)
        wait_until(lambda: state(p.frame, pyatspi.STATE_ACTIVE), "the window to be active again")
        p.focus_field("MaskEdit10")
        type_text("65")
        key("Tab")
        self.compute()
        converting = next(n for n in descendants(window)
                          if n.getRole() == pyatspi.ROLE_RADIO_BUTTON and n.name == "Converting a balance")
        click(converting)
        wait_until(lambda: state(converting, pyatspi.STATE_CHECKED), "the choice of converting")
        # A cell is heard with its row and column: "Keep, From savings: $140,813.98".
        cells = lambda: [n.name for n in descendants(window) if n.getRole() == pyatspi.ROLE_TABLE_CELL]
        ways = {"From savings": ("$140,813.98", "$171,699.75", "12.89 %"),
                "From the balance": ("$118,678.87", "$98,135.95", "42.84 %", "40.46 %"),
                "By selling investments": ("$143,727.25", "$171,699.75", "14.59 %")}
        for way, figures in ways.items():
            shown = lambda: [c.split(": ", 1)[-1].replace("\u00a0", " ") for c in cells()
                             if c.split(": ", 1)[0].endswith(", " + way)]
            wait_until(lambda: all(figure in shown() for figure in figures),
                       "the way %r to show %r (it shows %r)" % (way, figures, shown()))
        self.assertTrue(any("$856.89" in t for t in labels()), labels())
        self.assertTrue(any("$876.36" in t for t in labels()), labels())

    def test_it_stays_within_the_screen_when_a_later_compute_widens_it(self):
        p = self.program
        before = p.result("Comparable Value", "Ordinary IRA")
        click(p.button("Compute"))
        wait_until(lambda: p.result("Comparable Value", "Ordinary IRA") != before, "the results of the Compute")
        key("ctrl+shift+d")
        window = wait_until(lambda: p.find_window(DETAILS_TITLE), "the details window")
        wait_until(lambda: state(window, pyatspi.STATE_ACTIVE), "the details window to become active")
        first = extents(window)

        # Back in the calculator: $2,000,000, whose figures are longer than the window's.
        subprocess.run(["xdotool", "windowactivate", "--sync", p.window_id], check=True)
        wait_until(lambda: state(p.frame, pyatspi.STATE_ACTIVE), "the window to be active again")
        p.focus_field("MaskEdit13")
        key("Delete")
        type_text("2000000")
        before = p.result("Comparable Value", "Ordinary IRA")
        click(p.button("Compute"))
        wait_until(lambda: p.result("Comparable Value", "Ordinary IRA") != before, "the results of the Compute")
        labels = lambda: [n.name.replace("\u2068", "").replace("\u2069", "")
                          for n in descendants(window) if n.getRole() == pyatspi.ROLE_LABEL and n.name]
        wait_until(lambda: any("$2,000,000.00" in t for t in labels()), "the details of $2,000,000")
        wait_until(lambda: extents(window)[2] > first[2], "the details window to widen from %r" % (first,))
        width, height = screen_size()

        def within():
            x, y, w, h = extents(window)
            return 0 <= x and 0 <= y and x + w <= width and y + h <= height

        wait_until(within, "the details window %r within the screen of %dx%d" % (extents(window), width, height))
        # Its buttons whole inside it, Close the last of them.
        x, y, w, h = extents(window)
        for name in ("Copy", "Help", "Close"):
            button = next(n for n in descendants(window)
                          if n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.startswith(name))
            bx, by, bw, bh = extents(button)
            self.assertTrue(x <= bx and bx + bw <= x + w and y <= by and by + bh <= y + h, name)


del DetailsTest  # a base, not a group of its own

if __name__ == "__main__":
    unittest.main()
