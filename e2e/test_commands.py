"""The commands along the bottom and the keys that reach them: help on the right topic,
a printed page arriving at the PDF queue, and the ways the program ends."""

import glob
import os
import signal
import subprocess
import unittest

from tallimer_e2e import ProgramTest, click, descendants, key, pyatspi, state, wait_until

HELP_TITLE = "Tallimer Help"
TOPIC_TITLES = {
    10: "Tallimer: ordinary IRA or Roth IRA?",
    310: "Federal income tax rate",
    350: "Age now and at retirement",
    360: "Contribution or transfer amount",
    370: "Capital gains return",
    380: "Dividend return",
}


def viewer_processes():
    """The process ids of the help viewers running on this session's display (the
    machine may run other sessions beside it)."""
    found = subprocess.run(["pgrep", "-x", "tallimer-help"], capture_output=True, text=True).stdout
    ours = b"DISPLAY=" + os.environ["DISPLAY"].encode()
    pids = set()
    for pid in found.split():
        try:
            with open("/proc/%s/environ" % pid, "rb") as environ:
                if ours in environ.read().split(b"\0"):
                    pids.add(int(pid))
        except OSError:
            pass  # it has ended meanwhile
    return pids


def pdf_info(pdf):
    """What pdfinfo says of a PDF that reads whole; None while it does not."""
    result = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True)
    return result.stdout if result.returncode == 0 and "Pages:" in result.stdout else None


class Help(ProgramTest):
    def setUp(self):
        super().setUp()
        self.viewers = set()
        self.addCleanup(self.stop_viewers)

    def stop_viewers(self):
        # The viewer lives on after the program, as a help window does; it was started
        # for this test, so the test ends it, by its process id.
        for pid in self.viewers:
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass

    def viewer_frame(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is None or app.get_process_id() == self.program.process.pid:
                continue
            for j in range(app.childCount):
                frame = app.getChildAtIndex(j)
                if frame is not None and frame.name == HELP_TITLE and state(frame, pyatspi.STATE_SHOWING):
                    self.viewers.add(app.get_process_id())
                    return frame
        return None

    def shown_topic(self):
        frame = self.viewer_frame()
        if frame is None:
            return None
        for node in descendants(frame):
            if node.getRole() == pyatspi.ROLE_LIST_ITEM and state(node, pyatspi.STATE_SELECTED):
                return node.name
        return None

    def assertTopic(self, number):
        self.assertSoon(self.shown_topic, TOPIC_TITLES[number], "help topic %d" % number, 15)

    def test_f1_asks_for_the_focused_fields_topic(self):
        p = self.program
        key("F1")
        self.assertTopic(310)
        for field, topic in (("MaskEdit11", 370), ("MaskEdit13", 360), ("MaskEdit9", 350)):
            with self.subTest(field=field):
                subprocess.run(["xdotool", "windowactivate", "--sync", p.window_id], check=True)
                p.focus_field(field)
                key("F1")
                self.assertTopic(topic)

    def test_help_button_shows_the_overview_and_f1_on_compute_shows_nothing(self):
        p = self.program
        p.focus_field("Compute")
        viewers_before = viewer_processes()
        key("F1")
        # A viewer is started while the key is handled; once the next key has moved the
        # focus, F1 has been handled, and any viewer it started is running.
        key("Tab")
        p.wait_focus("Exit")
        self.assertEqual(viewer_processes() - viewers_before, set(), "F1 on Compute started the help viewer")
        self.assertIsNone(self.viewer_frame(), "F1 on Compute opened help")
        click(p.button("Help"))
        self.assertTopic(10)

    def test_alt_h_from_a_field_shows_the_overview_and_leaves_the_field_alone(self):
        p = self.program
        p.focus_field("MaskEdit1")
        key("Delete")
        self.assertShown("MaskEdit1", "__.__")
        key("alt+h")
        self.assertTopic(10)
        subprocess.run(["xdotool", "windowactivate", "--sync", p.window_id], check=True)
        p.wait_focus("MaskEdit1")
        self.assertShown("MaskEdit1", "__.__")  # not left, so not rewritten


class Print(ProgramTest):
    def pdfs(self):
        return sorted(glob.glob(os.path.join(os.environ["E2E_PDF_DIR"], "*.pdf")))

    def test_print_sends_one_page_with_the_window_on_it_to_the_default_printer(self):
        before = set(self.pdfs())
        click(self.program.button("Print"))
        pdf = wait_until(lambda: [f for f in self.pdfs() if f not in before and os.path.getsize(f) > 0],
                         "the printed PDF", timeout=90)[0]
        # The queue's converter may still be writing the file: it is done once it reads whole.
        info = wait_until(lambda: pdf_info(pdf), "the printed PDF to be complete", timeout=30)
        self.assertRegex(info, r"(?m)^Pages:\s+1$")
        # The page holds a picture of the window: not blank, at the top left, with the
        # client area's proportions.
        ppm = subprocess.run(["pdftoppm", "-r", "30", "-gray", pdf], capture_output=True, check=True).stdout
        width, height, pixels = read_pgm(ppm)
        inked = [(i % width, i // width) for i, v in enumerate(pixels) if v < 240]
        self.assertTrue(inked, "the printed page is blank")
        xs = [x for x, _ in inked]
        ys = [y for _, y in inked]
        box_w, box_h = max(xs) - min(xs) + 1, max(ys) - min(ys) + 1
        self.assertLess(min(xs), width * 0.15)
        self.assertLess(min(ys), height * 0.15)
        x, y, w, h = self.program.frame.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
        self.assertAlmostEqual(box_w / box_h, w / h, delta=0.15 * w / h)
        self.assertTrue(self.program.no_error_box())

    def test_print_without_a_printer_says_so(self):
        self.program.stop()
        self.program = type(self.program)(self.id().split(".", 1)[-1] + "-noprinter",
                                          {"CUPS_SERVER": "/nonexistent/cups.sock"})
        self.addCleanup(self.program.stop)
        click(self.program.button("Print"))
        self.assertErrorBox("There is no default printer currently selected")
        click(self.program.button("Exit"))
        self.assertEqual(self.program.wait_exit(), 0)


def read_pgm(data):
    """Width, height and grey values of a binary PGM (what pdftoppm -gray writes)."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos) + 1
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height]


class Ending(ProgramTest):
    def test_exit_button_ends_with_code_zero(self):
        click(self.program.button("Exit"))
        self.assertEqual(self.program.wait_exit(), 0)

    def test_exit_by_keyboard_after_tabbing_to_it(self):
        self.program.focus_field("Exit")
        key("space")
        self.assertEqual(self.program.wait_exit(), 0)

    def test_exit_by_the_keypads_enter(self):
        self.program.focus_field("Exit")
        key("KP_Enter")
        self.assertEqual(self.program.wait_exit(), 0)

    def test_close_box_shortcut_ends_with_code_zero(self):
        key("alt+F4")
        self.assertEqual(self.program.wait_exit(), 0)

    def test_sigterm_ends_with_code_zero(self):
        self.program.process.send_signal(signal.SIGTERM)
        self.assertEqual(self.program.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
