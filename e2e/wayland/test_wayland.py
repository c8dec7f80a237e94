"""The program and its help viewer on Qt's Wayland platform: the window found on the
accessibility bus, Compute filling both panels, the Help button bringing up the viewer on
its topic (started afresh, and already open), the name the desktop knows the window by,
and the ways the program ends."""

import os
import signal
import subprocess
import unittest

from tallimer_wayland import COMPOSITOR, WaylandProgram, press, running, screenshot  # sets up the import path
import tallimer_e2e
import test_commands
import test_compute
import test_details
from tallimer_e2e import PROGRAM, TITLE, pyatspi, state, wait_until

HELP_VIEWER = os.environ.get("TALLIMER_HELP_BIN", "")


# The program's id, as the build names its desktop entry (e2e/CMakeLists.txt passes it).
APP_ID = os.environ.get("TALLIMER_APP_ID", "com.quorvel.Tallimer")

class WaylandTest(tallimer_e2e.ProgramTest):
    def setUp(self):
        self.assertTrue(PROGRAM and os.access(PROGRAM, os.X_OK), "no program at %r" % PROGRAM)
        self.program = WaylandProgram(self.id().split(".", 1)[-1], self.env)
        self.addCleanup(self.program.stop)


class Window(WaylandTest):
    # Every request the program makes of the compositor, in its log.
    env = {"WAYLAND_DEBUG": "client"}

    def test_the_desktop_knows_the_window_by_the_desktop_entry_and_the_title(self):
        p = self.program
        self.assertEqual(p.app.name, "Tallimer")
        self.assertTrue(state(p.frame, pyatspi.STATE_SHOWING))
        # The app id names the installed desktop entry (APP_ID.desktop), from which a task
        # bar takes the name "Tallimer" and the icon; the title bar reads the window's caption.
        def title_requested():
            log = p.log_text()
            return log if "set_title" in log else None

        log = wait_until(title_requested, "the window's title request in the log")
        self.assertIn('set_app_id("%s")' % APP_ID, log)
        self.assertIn('set_title("%s")' % TITLE, log)

    def test_the_window_takes_qts_title_bar_into_its_size_and_still_holds_every_control(self):
        # The window is 630 by 433 with its frame, which here is Qt's own: the client area
        # (the window's accessible extents) is that less the frame, but never less than
        # the controls need, so that no scroll bar hides the bottom row.
        p = self.program
        component = p.frame.queryComponent()

        def client_area():
            return tuple(component.getExtents(pyatspi.WINDOW_COORDS)[2:])

        try:
            wait_until(lambda: client_area()[0] < 630, "the frame to be taken into the size", timeout=10)
        except AssertionError:
            pass
        width, height = client_area()
        self.assertLess(width, 630, "client area %dx%d" % (width, height))
        self.assertGreaterEqual(height, 403, "client area %dx%d" % (width, height))
        # A scroll bar is on the accessibility bus only while it is shown.
        bars = [node for node in tallimer_e2e.descendants(p.frame) if node.getRole() == pyatspi.ROLE_SCROLL_BAR]
        self.assertEqual([bar for bar in bars if state(bar, pyatspi.STATE_SHOWING)], [])
        self.assertTrue(state(p.button("Exit"), pyatspi.STATE_SHOWING))


class WindowOnGnome(WaylandTest):
    @unittest.skipUnless(COMPOSITOR == "mutter", "only GNOME's compositor activates a new window without a seat")
    def test_the_new_window_is_active_with_the_focus_in_the_first_field(self):
        p = self.program
        wait_until(lambda: state(p.frame, pyatspi.STATE_ACTIVE), "the window to become active")
        p.wait_focus("MaskEdit1")


class Compute(WaylandTest):
    def test_compute_by_its_press_action_fills_both_panels(self):
        p = self.program
        self.assertEqual(set(p.results().values()), {tallimer_e2e.money("$0.00")})
        press(p.button("Compute"))
        self.assertSoon(p.results, test_compute.DEFAULT_RESULTS, "the results", 15)
        screenshot("compute")


def do_action(accessible, name):
    """Runs one of the control's accessible actions by its name, as a screen reader does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        raise AssertionError("%r offers no %s action, only %r" % (accessible.name, name, names))
    action.doAction(names.index(name))


class ResultsMenu(WaylandTest):
    """The result panels' menu opened and chosen from as a screen reader does it: the
    panel's ShowMenu action, then the item's Press."""

    def setUp(self):
        self.watcher = test_details.MenuWatcher()
        self.addCleanup(self.watcher.close)
        super().setUp()

    def test_the_panels_menu_opens_the_details_of_the_last_compute(self):
        p = self.program
        do_action(test_details.panel(p, "Roth IRA"), "ShowMenu")
        menu = wait_until(self.watcher.open_menu, "the pop-up menu")
        self.assertEqual(test_details.menu_items(menu),
                         [(c, s, False) for c, s in zip(test_details.COMMANDS, test_details.SHORTCUTS)])
        screenshot("results-menu-greyed")
        press(test_details.menu_item(menu, "Comparison Details\u2026"))  # greyed: does nothing
        press(p.button("Compute"))
        self.assertSoon(p.results, test_compute.DEFAULT_RESULTS, "the results", 15)
        self.assertIsNone(p.find_window(test_details.DETAILS_TITLE))

        do_action(test_details.panel(p, "Ordinary IRA"), "ShowMenu")
        menu = wait_until(self.watcher.open_menu, "the pop-up menu")
        self.assertEqual(test_details.menu_items(menu),
                         [(c, s, True) for c, s in zip(test_details.COMMANDS, test_details.SHORTCUTS)])
        screenshot("results-menu")
        press(test_details.menu_item(menu, "Comparison Details\u2026"))
        window = wait_until(lambda: p.find_window(test_details.DETAILS_TITLE), "the details window", timeout=30)
        # Read without the marks that isolate each figure for right-to-left text.
        wait_until(lambda: any("$30,885.77 (21.93\u00a0%)" in node.name.replace("\u2068", "").replace("\u2069", "")
                               for node in tallimer_e2e.descendants(window) if node.getRole() == pyatspi.ROLE_LABEL),
                   "the verdict of the default inputs")
        screenshot("details")


class HelpViewerTest(WaylandTest):
    # The X11 suite's way of finding the viewer and reading the topic it shows.
    viewer_frame = test_commands.Help.viewer_frame
    shown_topic = test_commands.Help.shown_topic

    def stop_viewers(self):
        # Gone before the next test asks for help, so that it cannot meet this one's viewer.
        test_commands.Help.stop_viewers(self)
        for pid in self.viewers:
            wait_until(lambda: not running(pid), "the help viewer %d to end" % pid, timeout=30)

    def setUp(self):
        super().setUp()
        self.viewers = set()
        self.addCleanup(self.stop_viewers)

    def assertTopic(self, number):
        self.assertSoon(self.shown_topic, test_commands.TOPIC_TITLES[number], "help topic %d" % number, 30)

    def viewer_topic_list(self):
        frame = self.viewer_frame()
        return next(node for node in tallimer_e2e.descendants(frame) if node.getRole() == pyatspi.ROLE_LIST)

    def choose_topic_in_viewer(self, number):
        """Selects a topic in the viewer's list, as a reader of the help file does."""
        listing = self.viewer_topic_list()
        items = [listing.getChildAtIndex(i) for i in range(listing.childCount)]
        (item,) = [item for item in items if item.name == test_commands.TOPIC_TITLES[number]]
        action = item.queryAction()
        action.doAction([action.getName(i) for i in range(action.nActions)].index("Toggle"))
        self.assertTopic(number)


class Help(HelpViewerTest):
    def test_help_button_starts_the_viewer_on_the_overview(self):
        press(self.program.button("Help"))
        self.assertTopic(10)
        screenshot("help")

    def test_help_button_turns_the_open_viewer_back_to_the_overview(self):
        press(self.program.button("Help"))
        self.assertTopic(10)
        (viewer,) = self.viewers
        self.choose_topic_in_viewer(370)
        press(self.program.button("Help"))
        self.assertTopic(10)
        self.assertEqual(self.viewers, {viewer}, "a second viewer was started")

    def test_a_later_viewer_hands_its_request_with_its_launchers_token_to_the_open_one(self):
        press(self.program.button("Help"))
        self.assertTopic(10)
        # Started as a desktop launcher starts a program, with a token that lets its window
        # come to the front: the request goes to the open viewer with the token after the
        # file name, the open viewer shows the topic, and the new process ends at once.
        later = subprocess.run([HELP_VIEWER, "--", "Roth.hlp", "380"],
                               env=dict(os.environ, XDG_ACTIVATION_TOKEN="tallimer-e2e-token"),
                               capture_output=True, text=True, timeout=60)
        self.assertEqual(later.returncode, 0, later.stderr)
        self.assertTopic(380)
        self.assertEqual(len(self.viewers), 1)


class HelpActivation(HelpViewerTest):
    # The open viewer was started by the program and writes to its log: every request
    # that either makes of the compositor.
    env = {"WAYLAND_DEBUG": "client"}

    @unittest.skipUnless(COMPOSITOR == "mutter", "only GNOME's compositor offers the activation protocol here")
    def test_the_open_viewer_asks_the_compositor_for_activation_with_the_token_it_was_handed(self):
        press(self.program.button("Help"))
        self.assertTopic(10)
        self.assertIn('"xdg_activation_v1"', self.program.log_text())
        later = subprocess.run([HELP_VIEWER, "--", "Roth.hlp", "380"],
                               env=dict(os.environ, XDG_ACTIVATION_TOKEN="tallimer-e2e-token"),
                               capture_output=True, text=True, timeout=60)
        self.assertEqual(later.returncode, 0, later.stderr)
        self.assertTopic(380)
        wait_until(lambda: '.activate("tallimer-e2e-token", wl_surface@' in self.program.log_text(),
                   "the open viewer's activation request with the token")


class Ending(WaylandTest):
    def test_exit_by_its_press_action_ends_with_code_zero(self):
        press(self.program.button("Exit"))
        self.assertEqual(self.program.wait_exit(timeout=30), 0)

    def test_sigterm_at_the_end_of_the_session_ends_with_code_zero(self):
        # No session manager asks a Wayland client anything: the desktop ends it by signal.
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait_exit(timeout=30), 0)


if __name__ == "__main__":
    unittest.main()
