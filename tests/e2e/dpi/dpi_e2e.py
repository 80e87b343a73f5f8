#!/usr/bin/env python3
"""TavixZ38Config at display scales other than 100 %.

For each DPI the build tree's Wine prefix gets that LogPixels and a fresh session on a screen
large enough for the scaled window; the program is then used at the scaled places of the
layout tables: its window size, a key opening the key setting dialog, and a lighting swatch
reaching the simulated keyboard through the apply button. At 144 and 192 DPI every window is
then opened once more at its scaled place (each tab, the macro page with stored macros, the
key setting dialog's pages, the support page and its message box, the progress of an apply,
the About box, the tray menu, the language list and the linked-program chooser) and checked
for its scaled size; at 144 the macro page is told of a move to a 200 % screen and back and
must lay itself out at each. Screenshots of every window land in BUILD/e2e-shots/dpi-*.png (the
150 % main window also as scale-150.png, the user guide's picture). The prefix is put back to
96 DPI at the end.

    dpi_e2e.py BUILD_DIR [DPI...]      (default 120 144 192)
"""
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e as e  # noqa: E402
from e2e import check, kv, probe, reg_set, run, wait, window, xdo  # noqa: E402

STOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "scripts", "stop-wine.sh")
SETTING = "TavixZ91Setting"
MAIN_SIZE = (960, 648)
PAGE = (4, 130)
KEY_A = (161, 209, 190, 239)
LIGHT_TAB = (357, 102)
LIGHT_PAGE = (14, 2)
SWATCH = (118, 79, 156, 116)  # the second swatch
SWATCH_COLOUR = (250, 39, 29)
APPLY = (880, 484)
TABS = [(137, 102), (357, 102), (599, 102), (830, 102)]
# Keyboard page points (100 %).
LINK_TOGGLE = (380, 393)
LINKED_PROGRAM = (469, 414)
LANGUAGE = (37, 497)
SUPPORT_RESTORE = (14 + 828, 2 + 404)
# The macro page inside the keyboard page, and its first macro row.
MACRO_PAGE = (25, 6)
MACRO_ROW = (97 + 60, 43 + 9)
MACRO_KEY = "Software\\TAVIX\\Z38\\Macro\\"
# Key setting dialog: its page buttons (client pixels).
SETTING_PAGES = [(68, 50), (177, 50), (258, 50), (356, 50)]
# 100 % sizes the windows must have at every scale.
SIZES = {
    "Info Box": (332, 172),
    "ProgressDlg.": (340, 100),
    SETTING: (414, 298),
}
LANGUAGE_LIST_WIDTH = 116
TRAY_ITEM = (75, 22)
GUIDE_DPI = 144  # the user guide's picture of a scaled window


def scaled(value, dpi):
    """As the programs round: to the nearest pixel, halves up (MulDiv)."""
    return (value * dpi + 48) // 96


def at(point, dpi):
    return tuple(scaled(v, dpi) for v in point)


def set_dpi(dpi):
    e.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi), "/f")
    subprocess.run(["bash", STOP, e.BUILD], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e.wine("cmd.exe", "/c", "exit")  # a fresh session reads the new DPI
    kv("remove", "0")


def click(program, point, dpi):
    """A click at a 100 % point of the main window, scaled."""
    x, y = program.origin()
    px, py = at(point, dpi)
    xdo("mousemove", x + px, y + py)
    time.sleep(0.2)
    xdo("click", 1)
    e.settle()


def click_page(program, point, dpi, offset=PAGE):
    """A click at a 100 % point of the keyboard page (or another offset), scaled."""
    click(program, (offset[0] + point[0], offset[1] + point[1]), dpi)


def close(title):
    probe("post", title, "0x10")
    check(wait(lambda: window(title) is None, 10), "%s stays open" % title)
    e.settle()


def write_macro(macro_id, name, events):
    """A macro record as the program stores it (header, name, events, padding)."""
    n = len(events)
    header = struct.pack("<IIIBBBBI", 700 + 4 * n, 0xE8E80010, macro_id, 0, 0, 0, 0, 1)
    raw = name.encode("utf-16-le")
    data = header + raw + b"\0" * (40 - len(raw)) + struct.pack("<I", n)
    data += b"".join(struct.pack("<I", e) for e in events) + b"\0" * 636
    reg_set(MACRO_KEY + "%08x" % macro_id, "", data)


def unnamed_windows():
    """(x, y, w, h) of the program's top-level windows without a title (popups, menus)."""
    tree = run(["xwininfo", "-root", "-children"], env={**os.environ, "DISPLAY": e.display()}).stdout
    found = []
    for line in tree.splitlines():
        if "(has no name)" in line and '"tavixz38config.exe"' in line:
            geometry = line.split()[-2]
            size, x, y = geometry.split("+")[0], *geometry.split("+")[1:3]
            w, h = map(int, size.split("x"))
            if w > 1 and h > 1:
                found.append((int(x), int(y), w, h))
    return found


def crop_shot(name, box, margin=0):
    path = e.shot(name)
    x, y, w, h = box
    run(["convert", path, "-crop", "%dx%d+%d+%d" % (w + 2 * margin, h + 2 * margin, max(0, x - margin),
                                                     max(0, y - margin)), "+repage", path])
    return path


def child_rect(text):
    """(visible, x, y, w, h) of the main window's child window with this text."""
    for line in probe("tree", e.TITLE).splitlines():
        if "[%s]" % text in line:
            out = line.split("]")[1].split()
            return (out[0] == "1", *map(int, out[1:5]))
    return None


def change_scale(dpi):
    """The message the system sends a window moved to a screen of another scale (here
    without a suggested rectangle, which cannot cross into the program)."""
    probe("send", e.TITLE, "0x2E0", str(dpi << 16 | dpi), "0")
    e.settle()


def check_macro_page_at(program, dpi, scale_dpi):
    x, y = program.origin()
    expected = (x + scaled(PAGE[0], scale_dpi) + scaled(MACRO_PAGE[0], scale_dpi),
                y + scaled(PAGE[1], scale_dpi) + scaled(MACRO_PAGE[1], scale_dpi),
                scaled(918, scale_dpi), scaled(449, scale_dpi))
    # The page lays itself out as it handles the change: waited for, then judged.
    wait(lambda: (child_rect("TavixZ91MacroManager") or (None,))[1:] == expected, 10)
    page = child_rect("TavixZ91MacroManager")
    check(page is not None, "%d DPI: no macro page" % dpi)
    check(page[1:] == expected, "%d DPI: at %d the macro page is %s, not %s" % (dpi, scale_dpi, page[1:], expected))


def check_size(title, dpi):
    expected = tuple(scaled(v, dpi) for v in SIZES[title])
    # A window is sized as it is set up: waited for, then judged.
    wait(lambda: (window(title) or (0, 0, 0))[3:] == expected, 10)
    w = window(title)
    check(w is not None, "%d DPI: no window %s" % (dpi, title))
    check(w[3:] == expected, "%d DPI: %s is %s, not %s" % (dpi, title, w[3:], expected))


def centre(box, origin=(0, 0)):
    return (origin[0] + (box[0] + box[2]) // 2, origin[1] + (box[1] + box[3]) // 2)


def drawn(title=e.TITLE):
    """Waits until a window has handled what reached it and its pixels stopped changing: the
    picture about to be taken is the finished one."""
    e.settle(title)
    e.steady(lambda: e.window_area(title))


def screen_steady(box):
    """Waits until the screen's pixels in (x, y, w, h) stopped changing (a popup drawn)."""
    e.steady(lambda: e.screen_area(*box))


def keyboard_colour():
    """The colour the simulated keyboard shows; None while its state cannot be read."""
    line = next((line for line in kv("state").splitlines() if line.startswith("colour")), None)
    return tuple(int(v) for v in line.split()[1].split("/")[0].split(",")) if line else None


def run_at(dpi, work):
    program = e.Program(e.program_folder(work))
    try:
        program.wait_started()
        program.show()
        w = window()
        expected = (scaled(MAIN_SIZE[0], dpi), scaled(MAIN_SIZE[1], dpi))
        check(w[3:] == expected, "%d DPI: the main window is %s, not %s" % (dpi, w[3:], expected))
        e.shot_window("dpi-%d-main" % dpi)

        # Key A at its scaled place opens the key setting dialog.
        click(program, centre(KEY_A, PAGE), dpi)
        check(wait(lambda: (window(SETTING) or (False,))[0], 10), "%d DPI: key A opens no key setting dialog" % dpi)
        drawn(SETTING)
        e.shot_window("dpi-%d-key-setting" % dpi, SETTING)
        probe("post", SETTING, "0x10")
        check(wait(lambda: window(SETTING) is None, 10), "%d DPI: the key setting dialog stays open" % dpi)
        e.settle()

        # A swatch of the lighting page reaches the keyboard through the apply button.
        click(program, LIGHT_TAB, dpi)
        click(program, centre(SWATCH, (PAGE[0] + LIGHT_PAGE[0], PAGE[1] + LIGHT_PAGE[1])), dpi)
        e.shot_window("dpi-%d-lighting" % dpi)
        kv("clear")
        click(program, centre((APPLY[0], APPLY[1], APPLY[0], APPLY[1]), PAGE), dpi)
        wait(lambda: window("ProgressDlg.") is not None, 5, 0.1)
        check(wait(lambda: window("ProgressDlg.") is None, 60), "%d DPI: the progress window did not close" % dpi)
        wait(lambda: keyboard_colour() == SWATCH_COLOUR, 10)
        colour = keyboard_colour()
        check(colour == SWATCH_COLOUR, "%d DPI: the keyboard shows %s" % (dpi, colour))
    finally:
        program.stop()


def every_window_at(dpi, work):
    """Opens every window of the program at its scaled place and keeps a picture of each."""
    name = "dpi-%d-" % dpi
    kv("remove", "0")
    probe("reg-delete", "Software\\TAVIX")
    events = []
    for vk in (0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48):
        events += [0xC0000000 | vk, 0xA0000000 | 50, 0xE0000000 | vk]  # press, pause, release
    # More macros and events than the lists show: both get their skinned scroll bars.
    write_macro(0x1234, "Copy and paste", events)
    for i in range(1, 16):
        write_macro(0x2000 + i, "Macro %d" % i, events)
    program = e.Program(e.program_folder(work, "windows"), clean=False)
    try:
        program.wait_started()
        program.show()
        xdo("mousemove", 0, 0)
        drawn()
        e.shot_window(name + "main")
        if dpi == GUIDE_DPI:
            e.shot_window("scale-150")

        # Each tab of the main window.
        for tab, page in ((1, "lighting-tab"), (2, "macros"), (3, "support")):
            click(program, TABS[tab], dpi)
            if page == "macros":
                click_page(program, MACRO_ROW, dpi, (PAGE[0] + MACRO_PAGE[0], PAGE[1] + MACRO_PAGE[1]))
                xdo("mousemove", 0, 0)
            drawn()
            e.shot_window(name + page)
            if page == "macros" and dpi == GUIDE_DPI:
                # Moved to a screen of 200 % and back: the page lays itself out again.
                check_macro_page_at(program, dpi, dpi)
                change_scale(192)
                check_macro_page_at(program, dpi, 192)
                e.shot_window(name + "macros-told-192")
                change_scale(dpi)
                check_macro_page_at(program, dpi, dpi)
                e.shot_window(name + "macros-back")

        # The support page's restore question: the message box.
        click_page(program, SUPPORT_RESTORE, dpi)
        check(wait(lambda: window("Info Box") is not None, 10), "%d DPI: no message box" % dpi)
        check_size("Info Box", dpi)
        drawn("Info Box")
        e.shot_window(name + "message-box", "Info Box")
        close("Info Box")

        # The keyboard tab: the language list, the linked-program chooser, the key setting
        # dialog with each of its pages, the progress of an apply.
        click(program, TABS[0], dpi)
        click_page(program, LANGUAGE, dpi)
        width = scaled(LANGUAGE_LIST_WIDTH, dpi)
        popup = wait(lambda: next((w for w in unnamed_windows() if w[2] == width), None), 10)
        check(popup is not None, "%d DPI: no language list %d wide (%s)" % (dpi, width, unnamed_windows()))
        screen_steady(popup)
        crop_shot(name + "language-list", popup, 4)
        click(program, TABS[0], dpi)  # a click elsewhere closes it
        check(wait(lambda: all(w[2] != width for w in unnamed_windows()), 10), "%d DPI: the language list stays" % dpi)

        click_page(program, LINK_TOGGLE, dpi)
        click_page(program, LINKED_PROGRAM, dpi)
        check(wait(lambda: window("Open") is not None, 15), "%d DPI: no linked-program chooser" % dpi)
        e.ready("Open")
        drawn("Open")
        e.shot_window(name + "linked-program", "Open")
        close("Open")
        click_page(program, LINK_TOGGLE, dpi)

        click_page(program, centre(KEY_A), dpi)
        check(wait(lambda: window(SETTING) is not None, 10), "%d DPI: key A opens no key setting dialog" % dpi)
        e.ready(SETTING)
        check_size(SETTING, dpi)
        for index, button in enumerate(SETTING_PAGES):
            w = window(SETTING)
            xdo("mousemove", w[1] + scaled(button[0], dpi), w[2] + scaled(button[1], dpi))
            time.sleep(0.2)
            xdo("click", 1)
            e.settle(SETTING)
            xdo("mousemove", 0, 0)
            drawn(SETTING)
            e.shot_window(name + "key-setting-%d" % index, SETTING)
        close(SETTING)

        click_page(program, APPLY, dpi)
        check(wait(lambda: window("ProgressDlg.") is not None, 10, 0.05), "%d DPI: no progress window" % dpi)
        check_size("ProgressDlg.", dpi)
        e.shot_window(name + "progress", "ProgressDlg.", margin=4)
        check(wait(lambda: window("ProgressDlg.") is None, 60), "%d DPI: the progress window did not close" % dpi)
        e.settle()

        probe("post", e.TITLE, "0x112", "16")  # the system menu's About entry
        check(wait(lambda: window("About TavixZ91KbConfig") is not None, 10), "%d DPI: no About box" % dpi)
        drawn("About TavixZ91KbConfig")
        e.shot_window(name + "about", "About TavixZ91KbConfig", margin=4)
        close("About TavixZ91KbConfig")

        # The tray menu, on the notification-area icon.
        icon = wait(e.tray_icon, 10)
        check(icon is not None, "%d DPI: no notification-area icon" % dpi)
        item = (scaled(TRAY_ITEM[0], dpi), scaled(TRAY_ITEM[1], dpi))
        before = set(unnamed_windows())
        xdo("mousemove", *icon)
        time.sleep(0.2)
        xdo("click", 3)
        menu = wait(lambda: next((w for w in unnamed_windows() if w not in before and w[3] >= 2 * item[1]), None), 10)
        check(menu is not None, "%d DPI: no tray menu" % dpi)
        check(menu[3] <= 2 * item[1] + 12 and menu[2] >= item[0], "%d DPI: the tray menu is %s" % (dpi, menu[2:]))
        screen_steady(menu)
        crop_shot(name + "tray-menu", menu, 4)
        xdo("key", "Escape")
    finally:
        program.stop()


def main(argv):
    e.configure(argv[1])
    dpis = [int(a) for a in argv[2:]] or [120, 144, 192]
    # A screen large enough for the main window at 200 %.
    os.environ.setdefault("TAVIX_SCREEN", "2560x1600")
    begun = time.time()
    failures = []
    try:
        for dpi in dpis:
            set_dpi(dpi)
            work = os.path.join(e.BUILD, ".wine-state", "dpi-%d" % dpi)
            os.makedirs(work, exist_ok=True)
            started = time.time()
            try:
                run_at(dpi, work)
                if dpi in (144, 192):
                    every_window_at(dpi, work)
                print("ok    %d DPI %5.1f s" % (dpi, time.time() - started), flush=True)
            except Exception as error:  # report and go on with the next scale
                failures.append(dpi)
                e.shot("failed-dpi-%d" % dpi)
                print("FAIL  %d DPI: %s" % (dpi, repr(error)), flush=True)
            finally:
                shutil.rmtree(work, ignore_errors=True)
    finally:
        os.environ["TAVIX_SCREEN"] = "1280x1024"
        e.wine("reg", "delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f")
        subprocess.run(["bash", STOP, e.BUILD], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("%d passed, %d failed in %.1f s" % (len(dpis) - len(failures), len(failures), time.time() - begun))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
