"""The window as it first appears, and moving around it with the keyboard."""

import subprocess
import unittest

from tallimer_e2e import PANELS, ROWS, TAB_ORDER, TITLE, ProgramTest, key, money, pyatspi, state, wait_until


def icon_images(window_id):
    """The (width, height, pixels) of each image in the window's _NET_WM_ICON, none when unset."""
    result = subprocess.run(["xprop", "-id", window_id, "-notype", "32c", "_NET_WM_ICON"],
                            capture_output=True, text=True)
    if "=" not in result.stdout:
        return None
    values = [int(v) for v in result.stdout.split("=", 1)[1].replace(" ", "").split(",") if v]
    images, i = [], 0
    while i + 2 <= len(values):
        width, height = values[i], values[i + 1]
        images.append((width, height, values[i + 2:i + 2 + width * height]))
        i += 2 + width * height
    return images


class WindowAtStart(ProgramTest):
    def test_title_focus_defaults_and_zero_money(self):
        p = self.program
        self.assertEqual(p.frame.name, TITLE)
        self.assertEqual(p.focused(), "MaskEdit1")
        # The default inputs, blanks shown as "_".
        defaults = {"MaskEdit1": "36.00", "MaskEdit2": "28.00", "MaskEdit3": "20.00", "MaskEdit4": "20.00",
                    "MaskEdit5": "_4.00", "MaskEdit6": "_4.00", "MaskEdit7": "_4.00", "MaskEdit8": "_4.00",
                    "MaskEdit9": "35", "MaskEdit10": "65", "MaskEdit11": "14.00", "MaskEdit12": "_2.00",
                    "MaskEdit13": "_______2000.00"}
        for field, shown in defaults.items():
            self.assertEqual(p.field_text(field), shown, field)
        # All sixteen results are zero money, never the labels' design captions.
        for panel in PANELS:
            for row in ROWS:
                self.assertEqual(p.result(row, panel), money("$0.00"), (row, panel))
        for caption in ("Compute", "Print", "Exit", "Help"):
            self.assertTrue(state(p.button(caption), pyatspi.STATE_SHOWING), caption)

    def test_the_window_gives_the_task_bar_its_icon(self):
        # The task bar and the window manager's switcher take the icon from _NET_WM_ICON; a
        # drawn icon comes in the sizes Qt gives a scalable one, none of them blank.
        images = wait_until(lambda: icon_images(self.program.window_id), "the window's icon")
        self.assertEqual([(w, h) for w, h, _ in images], [(16, 16), (32, 32), (64, 64), (128, 128)])
        for width, height, pixels in images:
            self.assertEqual(len(pixels), width * height)
            opaque = sum(1 for argb in pixels if (argb >> 24) & 0xFF == 0xFF)
            self.assertGreater(opaque, width * height // 2, (width, height))

    def test_tab_walks_the_tab_order_and_never_stops_on_the_panels(self):
        p = self.program
        order = TAB_ORDER + ["MaskEdit1"]
        for expected in order[1:]:
            key("Tab")
            p.wait_focus(expected)
        for expected in reversed(order[:-1]):
            key("shift+Tab")
            p.wait_focus(expected)


if __name__ == "__main__":
    unittest.main()
