#!/usr/bin/env python3
"""Whole user journeys, one after the other, as a new user would go through them.

A Wine prefix and an X display of the test's own are made anew for every run (under
BUILD/.wine-state/journeys), with the simulated keyboard; the program runs from a copy of
the build's program folder with the real capture tool beside it. Everything is done with
real input (xdotool clicks at the layout tables' positions, keys typed); the results are
read back from the simulated keyboard, the registry, the files written and screenshots
(BUILD/e2e-shots/journey-N-*.png).

    journeys_e2e.py BUILD_DIR [JOURNEY_NUMBER...]

The journeys build on each other (the remap of the first is the key the last presses), so
a chosen journey runs with those before it.
"""
import os
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STOP_WINE = os.path.join(HERE, "..", "..", "..", "scripts", "stop-wine.sh")
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import e2e as e  # noqa: E402
import key_setting as keyset  # noqa: E402
import macro_page as macro  # noqa: E402
from e2e import check, kv, probe, reg, wait, window, xdo  # noqa: E402

# The build tree and the tree of the journeys' own prefix inside it (set by main).
BUILD = ROOT = None


def fresh_root():
    """A tree that the launcher treats as a build tree of its own: its own prefix, display and
    session, with the build's programs and the simulated keyboard's set-up step."""
    subprocess.run(["bash", STOP_WINE, ROOT], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    shutil.rmtree(ROOT, ignore_errors=True)
    os.makedirs(os.path.join(ROOT, ".wine-state"))
    os.makedirs(os.path.join(BUILD, "e2e-shots"), exist_ok=True)
    for name in os.listdir(os.path.join(BUILD, "e2e-shots")):
        if name.startswith("journey-"):
            os.remove(os.path.join(BUILD, "e2e-shots", name))
    for name in ("bin", "tests", "wine-setup.d", "e2e-shots"):
        os.symlink(os.path.join(BUILD, name), os.path.join(ROOT, name))


# Support page buttons (support page pixels) and where the page sits in the keyboard page.
SUPPORT_ORIGIN = (14, 2)
SUPPORT_RESTORE = (779, 388, 875, 420)
SUPPORT_IMPORT = (132, 387, 224, 421)
SUPPORT_EXPORT = (232, 388, 324, 420)
MESSAGE_BOX_OK = (241, 128, 305, 158)
# The language button (keyboard page pixels); its list opens 4 pixels left of it and
# 287 pixels above its bottom, rows of 22 pixels from 6 down.
LANGUAGE_BUTTON = (16, 488, 58, 506)
GERMAN_ROW = 4
# The tab strip of the main window (client pixels), where the captions are.
TAB_STRIP = (30, 83, 927, 121)
# The remap of the first journey: A takes a screen region (function 3 at position 50).
A = 50
S = 58
REGION_ON_A = 0xC3320003
REGION_EVENT_OF_A = "0xC332"


def journey_shot(number, name):
    """The whole screen at the end of a journey, kept for review."""
    return e.shot("journey-%d-%s" % (number, name))


def centre(box, origin=(0, 0)):
    return origin[0] + (box[0] + box[2]) // 2, origin[1] + (box[1] + box[3]) // 2


def keyboard_code(position):
    heading, sent = e.key_map_sent()
    check("incomplete" not in heading, heading)
    return sent[position]


def matrix_code(position, profile=0):
    return struct.unpack_from("<I", reg(e.PROFILE_KEY + str(profile), "Matrix"), position * 4)[0]


def click_screen(x, y, title=e.TITLE):
    """A click on the screen, then wait for the thread of the window of that title."""
    xdo("mousemove", x, y)
    time.sleep(0.15)
    xdo("click", 1)
    e.settle(title)


def answer_info_box_ok():
    """Clicks OK in the program's message box."""
    check(wait(lambda: window("Info Box") is not None, 15), "no message box")
    e.ready("Info Box")
    box = window("Info Box")
    click_screen(*centre(MESSAGE_BOX_OK, (box[1], box[2])))
    check(wait(lambda: window("Info Box") is None, 5), "the message box stays after OK")


def type_into_file_dialog(title, path):
    """Types a path into the name field of a common file dialog and presses Enter."""
    check(wait(lambda: window(title) is not None, 15), "no %r dialog" % title)
    check(wait(lambda: e.mapped(title), 15), "the %r dialog is not on the display" % title)
    e.settle(title)
    # The pointer over the dialog: the capture tool's dialog gets the keys only then. (A
    # probe that could not start under load reads as no window: ask again.)
    dialog = wait(lambda: window(title), 10)
    check(dialog is not None, "the %r dialog went away" % title)
    xdo("mousemove", dialog[1] + 300, dialog[2] + 150)
    time.sleep(0.15)
    e.settle(title)
    xdo("key", "End", "shift+Home")
    xdo("type", "--delay", 20, e.winepath(path))
    xdo("key", "Return")
    check(wait(lambda: window(title) is None, 10), "the %r dialog did not take the name" % title)
    e.settle()


def support_click(program, box):
    program.click(centre(box, SUPPORT_ORIGIN))


def pointer_away(program):
    x0, y0 = program.origin()
    xdo("mousemove", x0 + 600, y0 + 40)
    e.settle()
    # Until the tab under the pointer before has lost its highlight.
    e.steady(lambda: e.screen_area(x0 + TAB_STRIP[0], y0 + TAB_STRIP[1], TAB_STRIP[2] - TAB_STRIP[0],
                                   TAB_STRIP[3] - TAB_STRIP[1]))


def tab_captions(program, name):
    """The pixels of the tab strip, from a screenshot kept as journey-5-NAME.png."""
    pointer_away(program)
    x0, y0 = program.origin()
    path = journey_shot(5, name)
    crop = "%dx%d+%d+%d" % (TAB_STRIP[2] - TAB_STRIP[0], TAB_STRIP[3] - TAB_STRIP[1], x0 + TAB_STRIP[0],
                            y0 + TAB_STRIP[1])
    e.run(["convert", path, "-crop", crop, "+repage", path])
    return subprocess.run(["convert", path, "rgb:-"], stdout=subprocess.PIPE).stdout


# ---------------------------------------------------------------------------------------------

class Journeys:
    def __init__(self):
        self.work = os.path.join(ROOT, "work")
        os.makedirs(self.work)
        self.folder = e.program_folder(self.work)
        # The real capture tool, where the stand-in of the shell tests would be.
        shutil.copy(os.path.join(e.BIN, "Clipcam.exe"), os.path.join(self.folder, "Clipcam.exe"))
        self.program = None

    def start_program(self):
        self.program = e.Program(self.folder, clean=False)
        self.program.wait_started()
        check(wait(lambda: os.path.exists(os.path.join(self.folder, "profile", "5.cfg")), 30),
              "the profile files were not written")

    def open_from_tray(self):
        """A double click on the notification-area icon shows the window."""
        icon = wait(e.tray_icon, 10)
        check(icon is not None, "no notification-area icon")
        xdo("mousemove", *icon)
        xdo("click", "--repeat", 2, "--delay", 80, 1)
        check(wait(lambda: (window() or (False,))[0], 10), "a double click on the icon does not show the window")
        check(wait(lambda: e.mapped(e.TITLE), 10), "the window is not on the display")
        e.settle()

    def j1_first_remap(self):
        """First start: A takes a region capture through the key setting dialog, applied."""
        self.start_program()
        check(not window()[0], "the first start shows the window instead of the icon")
        self.open_from_tray()
        self.factory_a = matrix_code(A)
        keyset.click_key(self.program, "A")
        keyset.dialog_click(keyset.TABS["basic"])
        keyset.dialog_click((120, keyset.BASE_ROW_HEIGHT // 2), editor=True)
        xdo("key", "End")  # the last row: capture a region
        e.settle(keyset.SETTING)
        keyset.dialog_click(keyset.OK)
        keyset.dialog_closed()
        kv("clear")
        e.apply_and_wait(self.program)
        check(keyboard_code(A) == REGION_ON_A, "the keyboard holds %#010x for A" % keyboard_code(A))
        check(matrix_code(A) == REGION_ON_A, "the profile holds %#010x for A" % matrix_code(A))
        pointer_away(self.program)
        journey_shot(1, "first-remap")

    def j2_macro_on_key(self):
        """A macro recorded on the macro tab, put on S, applied: a slot of the keyboard holds it."""
        page = macro.Page.__new__(macro.Page)  # the macro test's page, on this program
        page.program = self.program
        macro.Page.current = page
        self.program.click(macro.MACRO_TAB, page=False)
        check(wait(lambda: probe("sync", "TavixZ91MacroManager", 30000) == "1", 30), "no macro page")
        before = page.new_macro("Greeting")
        page.click(macro.at(macro.RECORD))
        for key in ("h", "i"):
            xdo("keydown", key)
            time.sleep(0.1)
            xdo("keyup", key)
            time.sleep(0.2)
        page.click(macro.at(macro.RECORD))
        macro_id = macro.new_id(before)
        events = macro.kinds(macro.record(macro_id)["events"])
        check(events.replace(" p", "") == "+48 -48 +49 -49", "recorded %s" % events)
        macro.away(page)
        journey_shot(2, "macro-recorded")
        self.program.click(e.TABS[0], page=False)
        keyset.choose_first_macro(self.program, "S")
        kv("clear")
        e.apply_and_wait(self.program)
        code = keyboard_code(S)
        check(code & 0xFF == 8 and matrix_code(S) == code, "S carries %#010x, the profile %#010x"
              % (code, matrix_code(S)))
        uploaded = kv("state").split("macro slots uploaded:")[1].split("\n")[0].split()
        check(len(uploaded) == 1, "macro slots uploaded: %s" % uploaded)
        slot = next(bytes.fromhex(line.split()[2]) for line in macro.macro_probe("slots").splitlines()
                    if line.split()[:2] == [uploaded[0], "1"])
        # The slot holds the two keys (usages 0x0B and 0x0C) pressed and released.
        check(b"\x0b" in slot[:32] and b"\x0c" in slot[:32], "the slot holds %s" % slot[:32].hex())
        pointer_away(self.program)
        journey_shot(2, "macro-applied")

    def j3_program_link(self):
        """P2 linked to a game; the game in the foreground switches the keyboard to P2."""
        # The probe in a folder of its own stands for the game (under its own name it opens
        # its foreground window).
        game = os.path.join(self.work, "games", "shell_probe.exe")
        os.makedirs(os.path.dirname(game))
        shutil.copy(e.PROBE, game)
        self.program.click(e.PROFILES[1])
        self.program.click(e.LINK_TOGGLE)
        self.program.click(e.LINKED_PROGRAM)
        type_into_file_dialog("Open", game)
        links = reg(e.SETTINGS_KEY, "ProCfg")
        check(links[524:528] == b"\1\0\0\0" and e.utf16(e.winepath(game)) == links[528:1048],
              "P2's link is not stored")
        # Back on P1, applied: the keyboard holds P1 until the game comes to the front.
        self.program.click(e.PROFILES[0])
        e.apply_and_wait(self.program)
        check(reg(e.SETTINGS_KEY, "nCurFile") == b"\0\0\0\0", "P1 is not the current profile")
        check(keyboard_code(A) == REGION_ON_A, "P1 is not on the keyboard")
        foreground = e.in_foreground(game)
        try:
            switched = wait(lambda: reg(e.SETTINGS_KEY, "nCurFile") == b"\1\0\0\0", 30)
            e.settle()
            journey_shot(3, "linked-program-in-front")
        finally:
            probe("post", "ShellProbeForeground", "0x10")
            foreground.wait(30)
        check(switched, "the linked program in the foreground did not switch to P2")
        check(wait(lambda: keyboard_code(A) == self.factory_a, 10),
              "the keyboard does not hold P2's key map: A is %#010x" % keyboard_code(A))

    def j4_backup_reset_restore(self):
        """Export, factory reset, import: the key map comes back."""
        self.program.click(e.PROFILES[0])
        e.apply_and_wait(self.program)
        self.program.click(e.TABS[3], page=False)
        backup = os.path.join(self.work, "my backup.cfg")
        support_click(self.program, SUPPORT_EXPORT)
        type_into_file_dialog("Save As", backup)
        check(wait(lambda: os.path.exists(backup), 10), "no backup file written")
        support_click(self.program, SUPPORT_RESTORE)
        answer_info_box_ok()
        wait(lambda: window("ProgressDlg.") is not None, 5, 0.1)
        check(wait(lambda: window("ProgressDlg.") is None, 60), "the progress window did not close")
        check(wait(lambda: matrix_code(A) == self.factory_a, 10), "the reset left A as %#010x" % matrix_code(A))
        check(keyboard_code(A) == self.factory_a and keyboard_code(S) & 0xFF != 8,
              "the keyboard was not reset: A %#010x, S %#010x" % (keyboard_code(A), keyboard_code(S)))
        support_click(self.program, SUPPORT_IMPORT)
        type_into_file_dialog("Open", backup)
        self.program.click(e.TABS[0], page=False)
        kv("clear")
        e.apply_and_wait(self.program)
        check(keyboard_code(A) == REGION_ON_A, "after the import the keyboard holds %#010x for A" % keyboard_code(A))
        check(keyboard_code(S) & 0xFF == 8, "after the import S holds %#010x" % keyboard_code(S))
        check(matrix_code(A) == REGION_ON_A, "after the import the profile holds %#010x for A" % matrix_code(A))
        pointer_away(self.program)
        journey_shot(4, "restored")

    def j5_language(self):
        """German chosen from the language list; after a restart the program is still German."""
        english = tab_captions(self.program, "tabs-english")
        x0, y0 = self.program.origin()
        self.program.click(centre(LANGUAGE_BUTTON))
        left = x0 + e.PAGE[0] + LANGUAGE_BUTTON[0] - 4
        top = y0 + e.PAGE[1] + LANGUAGE_BUTTON[3] - 287
        e.steady(lambda: e.screen_area(left, top, 200, 287))  # the list, drawn
        journey_shot(5, "language-list")
        click_screen(left + 58, top + 6 + 22 * GERMAN_ROW + 11)
        # The main window redraws its tabs when the page tells it of the change.
        german = wait(lambda: (lambda c: c != english and c)(tab_captions(self.program, "tabs-german")), 10, 0.5)
        settings = os.path.join(self.folder, "skins", "languagetype.ini")
        check(os.path.exists(settings), "no language settings file")
        check("value=5" in open(settings, encoding="utf-8", errors="replace").read().replace(" ", ""),
              "the settings file holds %r" % open(settings, errors="replace").read())
        check(english and german, "the tab captions did not change with the language")
        probe("post", e.TITLE, "0x700")  # ended as the tray menu's exit ends it
        check(self.program.ended(20), "the program did not end")
        self.start_program()
        self.open_from_tray()
        check(wait(lambda: tab_captions(self.program, "tabs-after-restart") == german, 10, 0.5),
              "after the restart the tab captions are not the German ones")
        check("value=5" in open(settings, errors="replace").read().replace(" ", ""), "the restart changed the setting")
        journey_shot(5, "restarted-german")

    def j6_region_capture(self):
        """A pressed (its event word from the keyboard) opens the capture tool; a region dragged,
        saved under a typed name, is a picture of that size."""
        # P1, the profile with the capture on A, is the one on the keyboard.
        self.program.click(e.PROFILES[0])
        kv("clear")
        e.apply_and_wait(self.program)
        check(keyboard_code(A) == REGION_ON_A, "A carries %#010x" % keyboard_code(A))
        # The region is taken over the keyboard picture, as the screen shows it now.
        pointer_away(self.program)
        x0, y0 = self.program.origin()
        screen = journey_shot(6, "before-pressing-a")
        kv("queue", REGION_EVENT_OF_A)
        check(wait(lambda: window("Clipcam Capture") is not None, 20), "pressing A opened no capture overlay")
        check(wait(lambda: e.mapped("Clipcam Capture"), 20), "the capture overlay is not on the display")
        e.settle("Clipcam Capture")
        start, end = (x0 + 250, y0 + 330), (x0 + 490, y0 + 490)
        xdo("mousemove", *start)
        time.sleep(0.3)
        xdo("mousedown", 1)
        time.sleep(0.2)
        for step in range(1, 6):
            xdo("mousemove", start[0] + (end[0] - start[0]) * step // 5, start[1] + (end[1] - start[1]) * step // 5)
            time.sleep(0.1)
        xdo("mouseup", 1)
        e.settle("Clipcam Capture")
        journey_shot(6, "region-dragged")
        xdo("click", 1)  # the overlay takes the region where the pointer stops
        check(wait(lambda: window("Clipcam Save") is not None, 10), "no confirmation bar")
        bar = window("Clipcam Save")
        click_screen(bar[1] + 30, bar[2] + 15, "Clipcam Save")
        picture = os.path.join(self.work, "region shot")
        type_into_file_dialog("Save As", picture)
        check(wait(lambda: window("Clipcam Capture") is None, 10), "the capture tool stays open")
        written = picture + ".png"
        check(wait(lambda: os.path.exists(written), 10), "no picture written")
        size = e.run(["identify", "-format", "%m %wx%h", written]).stdout.strip()
        check(size == "PNG %dx%d" % (end[0] - start[0], end[1] - start[1]), "the picture is %s" % size)
        expected = os.path.join(self.work, "expected.png")
        e.run(["convert", screen, "-crop", "%dx%d+%d+%d" % (end[0] - start[0], end[1] - start[1], *start),
               "+repage", expected])
        # The tool copies the region from the live screen as its overlay goes; under Wine the
        # overlay's outline and size label are sometimes still there to be copied (a few
        # per cent of the pixels). A region off by even three pixels differs in a fifth.
        differing = e.run(["compare", "-metric", "AE", written, expected, "null:"]).stdout.strip()
        area = (end[0] - start[0]) * (end[1] - start[1])
        check(differing.isdigit() and int(differing) <= area // 10,
              "%s of %d pixels of the picture differ from the screen" % (differing, area))
        shutil.copy(written, os.path.join(e.SHOTS, "journey-6-saved-region.png"))
        journey_shot(6, "after-saving")


JOURNEYS = ["j1_first_remap", "j2_macro_on_key", "j3_program_link", "j4_backup_reset_restore", "j5_language",
            "j6_region_capture"]


def main(argv):
    global BUILD, ROOT
    BUILD = os.path.abspath(argv[1])
    ROOT = os.path.join(BUILD, ".wine-state", "journeys")
    last = max([int(n) for n in argv[2:]] or [len(JOURNEYS)])
    started = time.time()
    fresh_root()
    # The helpers work on the journeys' tree, with its own display.
    os.environ.pop("DISPLAY", None)
    os.environ.pop("TAVIX_WINEPREFIX", None)
    e.configure(ROOT)
    e.wine("cmd.exe", "/c", "exit")  # the new prefix, its display and the simulated keyboard
    kv("remove", "0")
    print("fresh prefix ready   %5.1f s" % (time.time() - started), flush=True)
    journeys = Journeys()
    passed = failed = 0
    try:
        for number, name in enumerate(JOURNEYS[:last], 1):
            begun = time.time()
            try:
                getattr(journeys, name)()
                passed += 1
                print("ok    %-28s %5.1f s" % (name, time.time() - begun), flush=True)
            except Exception as error:  # noqa: BLE001  (a failed check or a broken step)
                failed += 1
                e.shot("journey-%d-failed" % number)
                print("FAIL  %-28s %s" % (name, error), flush=True)
                break  # the later journeys stand on this one
    finally:
        e.close_leftovers(("Save As", "Open", "Info Box", keyset.SETTING))
        subprocess.run(["bash", STOP_WINE, ROOT], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not failed:
        shutil.rmtree(ROOT, ignore_errors=True)  # a failed run's prefix and files stay for a look
    skipped = last - passed - failed
    print("%d passed, %d failed%s (%.0f s)" % (passed, failed, ", %d skipped" % skipped if skipped else "",
                                               time.time() - started))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
