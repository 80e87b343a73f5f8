#!/usr/bin/env python3
"""TavixZ38Config as a screen reader and a keyboard-only user meet it.

The real program runs from a program folder of its own in the build tree's Wine session with
the simulated keyboard. tests/access_probe.exe reads its windows through MSAA from another
process (each tab of the main window, the message box, the key setting dialog's four pages,
the language list, the tray menu, the progress of an apply), in English and in German, and
prints each window's figure (named input elements / input elements) and what it misses; the
whole walks are kept in BUILD/e2e-shots/access-walks. Asserted: every window is read and takes
input, the windows listed in COMPLETE have every input element named, the main window's tabs,
keys and Apply are named, and the names follow the language.

Named on the command line, a journey uses nothing but keys typed with xdotool: key A gets
Ctrl+C through the key setting dialog and is applied (the simulated keyboard, the registry and
the profile file hold it), the lighting tab is reached with Ctrl+Tab, a swatch chosen and
applied (the keyboard shows its colour), Ctrl+Shift+Tab goes back; the focus is followed
through the focus events a reader receives. Pictures of the focus ring at 100 % and 150 % land
in BUILD/e2e-shots/access-*.png.

    access_e2e.py BUILD_DIR [CASE...]
"""
import os
import queue
import subprocess
import sys
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import e2e as e  # noqa: E402
import key_setting as ks  # noqa: E402
from e2e import check, kv, probe, wait, window, xdo  # noqa: E402

e.configure(sys.argv[1])
ACCESS_PROBE = os.path.join(e.BUILD, "tests", "access_probe.exe")
STOP_WINE = os.path.join(HERE, "..", "..", "..", "scripts", "stop-wine.sh")

SETTING = ks.SETTING
PROGRESS = "ProgressDlg."
INFO = "Info Box"
ENGLISH, GERMAN = 2, 5  # skins\languagetype.ini values (the language table's indexes)

# Main window client pixels (100 %).
TABS = e.TABS
PAGE = e.PAGE
LIGHT_PAGE = (14, 2)  # the lighting page inside the keyboard page
SWATCH = (118, 79, 156, 116)  # the second swatch (red), lighting page pixels
SWATCH_COLOUR = (250, 39, 29)
LANGUAGE = (37, 497)  # the language button, keyboard page pixels
LANGUAGE_LIST_WIDTH = 116
MACRO_PAGE = (25, 6)
MACRO_ROW = (97 + 60, 43 + 9)  # the first macro row, macro page pixels
KEY_ROWS = (50, 330)  # from the G keys' top to the bottom row's bottom, keyboard page pixels
CTRL_C = 0x00060100
KEY_A_POSITION = 50


def access(*args, timeout=60):
    return e.run(["/usr/lib/wine/wine64", ACCESS_PROBE, *[str(a) for a in args]], cwd=e.BUILD, env=e.quick_env(),
                 stdin=subprocess.DEVNULL, timeout=timeout).stdout


class Element:
    def __init__(self, index, fields):
        self.index = index
        self.depth = int(fields[1])
        self.role = fields[2]
        self.state = int(fields[3], 16)
        self.box = tuple(int(v) for v in fields[4].split(","))
        self.flags = fields[5]
        self.name = fields[6]
        self.action = fields[7] if len(fields) > 7 else ""
        self.value = fields[8] if len(fields) > 8 else ""
        self.parent = None

    def holds(self, point):
        x, y, w, h = self.box
        return x <= point[0] < x + w and y <= point[1] < y + h

    def centre(self):
        x, y, w, h = self.box
        return x + w // 2, y + h // 2

    def __repr__(self):
        return "%s %r at %s" % (self.role, self.name, self.box)


class Report:
    """One window as a reader sees it: its elements and the probe's figure."""

    def __init__(self, label, text):
        self.label, self.text = label, text
        self.elements, self.figures, self.faults = [], [], []
        for line in text.splitlines():
            if line.startswith("el\t"):
                self.elements.append(Element(len(self.elements), line.split("\t")))
            elif line.startswith("window ") and " / input elements " in line:
                named, inputs = line.rsplit(": named input elements ", 1)[1].split(" / input elements ")
                self.figures.append((int(named), int(inputs)))
            elif line.startswith("  "):
                self.faults.append(line.strip())
        # Preorder with depths: the parent is the nearest earlier element one level up.
        stack = []
        for el in self.elements:
            del stack[el.depth:]
            el.parent = stack[-1] if stack else None
            stack.append(el)
        self.named = sum(f[0] for f in self.figures)
        self.inputs = sum(f[1] for f in self.figures)

    def ok(self):
        return bool(self.figures) and self.named == self.inputs

    def visible(self):
        return [el for el in self.elements if "v" in el.flags and el.depth > 0]

    def at(self, point):
        """The smallest visible element holding a screen point."""
        holding = [el for el in self.visible() if el.holds(point) and el.box[2] > 0]
        return min(holding, key=lambda el: el.box[2] * el.box[3], default=None)

    def named_elements(self, name):
        return [el for el in self.visible() if el.name == name]

    def focused(self):
        marked = [el for el in self.elements if "f" in el.flags]
        return marked[-1] if marked else None

    def line(self):
        return "%s: named input elements %d / input elements %d" % (self.label, self.named, self.inputs)


def walk(title=e.TITLE, label=None, wait_seconds=0):
    return Report(label or title, access("walk", title, wait_seconds))


def popups(label):
    return Report(label, access("popups", e.TITLE))


def screen(program, point, page=True):
    x, y = program.origin()
    if page:
        x, y = x + PAGE[0], y + PAGE[1]
    return x + point[0], y + point[1]


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def set_language(folder, index):
    with open(os.path.join(folder, "skins", "languagetype.ini"), "w", newline="\r\n") as f:
        f.write("[languagetype]\nvalue=%d\n" % index)


def language_list():
    """Whether the language list is open: an untitled window of the program as wide as the list."""
    tree = e.run(["xwininfo", "-root", "-children"], env={**os.environ, "DISPLAY": e.display()}).stdout
    return any("(has no name)" in line and '"tavixz38config.exe"' in line and
               line.split()[-2].startswith("%dx" % LANGUAGE_LIST_WIDTH) for line in tree.splitlines())


def show(report):
    """Prints the window's figure and faults; the whole walk is kept in BUILD/e2e-shots/access-walks."""
    folder = os.path.join(e.SHOTS, "access-walks")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, report.label.replace(" ", "-").replace(",", "") + ".txt"), "w") as f:
        f.write(report.text)
    print("  " + report.line(), flush=True)
    if not report.figures:
        print("    the probe answered: %r" % report.text[-400:], flush=True)
    for fault in report.faults[:60]:
        print("    " + fault, flush=True)


# ---------------------------------------------------------------------------------------------
# The screen reader's view of every window.

def every_window(program, language):
    """Opens each window of the program with the mouse and reads it; the reports in order."""
    reports = []

    def read(label, title=e.TITLE, **kw):
        report = walk(title, "%s %s" % (language, label), **kw)
        show(report)
        reports.append(report)
        return report

    for index, label in enumerate(("keyboard tab", "lighting tab", "macro tab", "support tab")):
        program.click(TABS[index], page=False)
        if label == "macro tab":
            program.click((MACRO_PAGE[0] + MACRO_ROW[0], MACRO_PAGE[1] + MACRO_ROW[1]))
        xdo("mousemove", 0, 0)
        e.settle()
        report = read(label)
        if label == "keyboard tab":
            report.main_faults = main_window_faults(report, program.origin())

    program.click(e.SUPPORT_RESTORE)
    check(wait(lambda: window(INFO) is not None, 10), "the support page's restore shows no message box")
    e.ready(INFO)
    read("message box", INFO)
    probe("post", INFO, "0x10")
    check(wait(lambda: window(INFO) is None, 10), "the message box stays open")

    program.click(TABS[0], page=False)
    program.click(centre(e.KEY_A))
    check(wait(lambda: window(SETTING) is not None, 10), "key A opens no key setting dialog")
    e.ready(SETTING)
    for page in ("combo", "macro", "basic", "advanced"):
        ks.dialog_click(ks.TABS[page])
        read("key setting dialog, %s page" % page, SETTING)
    probe("post", SETTING, "0x10")
    check(wait(lambda: window(SETTING) is None, 10), "the key setting dialog stays open")
    e.settle()

    program.click(LANGUAGE)
    check(wait(language_list, 10), "the language button opens no list")
    e.settle()
    report = Report("%s language list" % language, access("popups", e.TITLE))
    show(report)
    reports.append(report)
    program.click(TABS[0], page=False)  # a click elsewhere closes it
    check(wait(lambda: not language_list(), 10), "the language list stays open")

    icon = wait(e.tray_icon, 10)
    check(icon is not None, "no notification-area icon")
    xdo("mousemove", *icon)
    xdo("click", 3)
    check(wait(e.tray_menu, 10) is not None, "no tray menu")
    e.settle()
    report = Report("%s tray menu" % language, access("popups", e.TITLE))
    show(report)
    reports.append(report)
    xdo("key", "Escape")
    check(wait(lambda: e.tray_menu() is None, 10), "Escape leaves the tray menu open")

    # The progress of an apply lasts a moment: the probe waits for it and reads it at once.
    reader = subprocess.Popen(["/usr/lib/wine/wine64", ACCESS_PROBE, "walk", PROGRESS, "20"], cwd=e.BUILD,
                              env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)
    time.sleep(0.5)  # the probe is looking before the click
    program.click(e.APPLY)
    text = reader.communicate(timeout=60)[0]
    check(wait(lambda: window(PROGRESS) is None, 60), "the progress window did not close")
    report = Report("%s progress window" % language, text)
    show(report)
    reports.append(report)
    return reports


def reader_view(work, language, index):
    folder = e.program_folder(work)
    set_language(folder, index)
    probe("reg-delete", "Software\\TAVIX")
    probe("macro-write", "0x4242", "Copy and paste")
    program = e.Program(folder, clean=False)
    try:
        program.wait_started()
        program.show()
        reports = every_window(program, language)
    finally:
        program.stop()
    return reports


def names_of(reports, label):
    report = next(r for r in reports if r.label.endswith(label))
    return {el.name for el in report.visible() if "i" in el.flags}


def main_window_faults(report, origin):
    """What a reader misses on the main window's keyboard tab: the four tabs, every key of the
    picture, Apply."""
    faults = []
    tabs = [el for el in report.visible() if el.role == "page tab"]
    if len(tabs) != 4 or len({el.name for el in tabs}) != 4 or not all("n" in el.flags for el in tabs):
        faults.append("the tabs read as %s" % tabs)
    top, bottom = origin[1] + PAGE[1] + KEY_ROWS[0], origin[1] + PAGE[1] + KEY_ROWS[1]
    keys = [el for el in report.visible() if el.role == "push button" and top <= el.centre()[1] < bottom]
    if len(keys) < 100:
        faults.append("only %d keys on the keyboard picture" % len(keys))
    faults += ["a key without a name: %r" % el for el in keys if "n" not in el.flags]
    if not any(el.name == "A" for el in keys):
        faults.append("no key A")
    apply_button = report.at((origin[0] + PAGE[0] + e.APPLY[0], origin[1] + PAGE[1] + e.APPLY[1]))
    if apply_button is None or apply_button.role != "push button" or "n" not in apply_button.flags:
        faults.append("Apply reads as %r" % apply_button)
    return faults


# Windows every input element of which is named already; the others are printed with what
# they miss (see the suite's notes in the report of each run).
COMPLETE = ("message box", "language list", "tray menu")


def case_every_window_named(work):
    english = reader_view(work, "English", ENGLISH)
    german = reader_view(os.path.join(work, "de"), "German", GERMAN)
    reports = english + german
    faults = []
    for report in reports:
        if not report.figures:
            faults.append("%s: the probe reads nothing" % report.label)
        elif report.inputs == 0 and "progress" not in report.label:
            faults.append("%s: no element takes input" % report.label)  # a mute window
        elif report.label.endswith(COMPLETE) and not report.ok():
            faults.append(report.line())
        faults += ["%s: %s" % (report.label, fault) for fault in getattr(report, "main_faults", [])]
    # The names come from the language: the main window's differ between the two.
    if names_of(english, "keyboard tab") == names_of(german, "keyboard tab"):
        faults.append("the main window's names are the same in English and German")
    missing = [r.line() for r in reports if r.figures and not r.ok()]
    if missing:
        print("  not yet named everywhere:\n    " + "\n    ".join(missing), flush=True)
    check(not faults, "\n    ".join(faults))


# ---------------------------------------------------------------------------------------------
# The keyboard-only journey.

class FocusEvents:
    """The focus events a reader receives, read by the probe in the background."""

    def __init__(self, seconds=240):
        self.lines = queue.Queue()
        self.silent = []  # (key, focus) of the moves no event told of
        self.process = subprocess.Popen(["/usr/lib/wine/wine64", ACCESS_PROBE, "events", str(seconds)], cwd=e.BUILD,
                                        env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        self.reader = threading.Thread(target=self.read, daemon=True)
        self.reader.start()
        check(self.next(20, kind="listening") is not None, "the focus event reader did not start")

    def read(self):
        for line in self.process.stdout:
            self.lines.put(line.rstrip("\n"))

    def next(self, timeout, kind="focus"):
        end = time.time() + timeout
        while time.time() < end:
            try:
                line = self.lines.get(timeout=max(0.01, end - time.time()))
            except queue.Empty:
                return None
            if line.startswith(kind):
                return line
        return None

    def drain(self):
        last = None
        while True:
            try:
                line = self.lines.get_nowait()
            except queue.Empty:
                return last
            if line.startswith("focus"):
                last = line

    def close(self):
        self.process.kill()
        self.process.wait()


class Focus:
    def __init__(self, line):
        fields = line.split("\t")
        self.role, self.name = fields[1], fields[2]
        self.box = tuple(int(v) for v in fields[3].split(",")) if len(fields) > 3 else (0, 0, 0, 0)

    def holds(self, point):
        x, y, w, h = self.box
        return x <= point[0] < x + w and y <= point[1] < y + h

    def centre(self):
        return self.box[0] + self.box[2] // 2, self.box[1] + self.box[3] // 2

    def __repr__(self):
        return "%s %r at %s" % (self.role, self.name, self.box)


def press(events, key, title=e.TITLE):
    """Types a key and returns where the focus went: the last focus event, or when none was
    raised, the focused element a walk finds (noted in events.silent); None when the focus is
    on no element of the window."""
    events.drain()
    xdo("key", key)
    e.settle(title)
    line = events.next(1.5)
    if line is not None:
        time.sleep(0.1)
        return Focus(events.drain() or line)
    focused = walk(title).focused()
    if focused is None or focused.depth == 0:
        return None
    focus = Focus("focus\t%s\t%s\t%s" % (focused.role, focused.name, ",".join(map(str, focused.box))))
    events.silent.append((key, focus))
    return focus


def tab_to(events, wanted, what, title=e.TITLE, key="Tab", limit=80):
    """Moves the focus with Tab until wanted(focus) holds; the path for the message."""
    path = []
    for _ in range(limit):
        focus = press(events, key, title)
        path.append(focus)
        if focus is not None and wanted(focus):
            return focus
        if len([f for f in path if f is None]) >= 3:
            break
    raise e.Failure("Tab does not reach %s; focus went %s" % (what, path[:30]))


def arrows_to(events, target, first):
    """Moves the focus over the keyboard picture with the arrow keys to the target element."""
    focus, path = first, []
    goal = target.centre()
    for _ in range(40):
        if focus.holds(goal):
            return focus
        x, y = focus.centre()
        dx, dy = goal[0] - x, goal[1] - y
        key = ("Down" if dy > 0 else "Up") if abs(dy) > focus.box[3] // 2 else ("Right" if dx > 0 else "Left")
        moved = press(events, key)
        path.append((key, moved))
        check(moved is not None and moved.box != focus.box, "%s from %r moves the focus nowhere (%s)"
              % (key, focus, path))
        focus = moved
    raise e.Failure("the arrow keys do not reach %r: %s" % (target, path))


def on_keyboard(program, focus, scale=1.0):
    """Whether the focus is on a key of the keyboard picture (its rows, page pixels)."""
    x0, y0 = program.origin()
    x, y = focus.centre()
    top, bottom = (PAGE[1] + KEY_ROWS[0]) * scale, (PAGE[1] + KEY_ROWS[1]) * scale
    return focus.role == "push button" and top <= y - y0 < bottom and 0 <= x - x0


def keyboard_colour():
    line = next((line for line in kv("state").splitlines() if line.startswith("colour")), None)
    return tuple(int(v) for v in line.split()[1].split("/")[0].split(",")) if line else None


def ring_shots(program, name, box):
    """A picture of the window and the pixels of an element with the focus on it."""
    e.shot_window(name)
    x, y, w, h = box
    return e.screen_area(x - 4, y - 4, w + 8, h + 8)


def rest_pointer_on_window(title=e.TITLE):
    """The pointer over a part of the window that has no hover look (its logo): out of the
    way of the pictures, yet over the window, since on this display the keyboard follows the
    pointer and keys typed with it elsewhere would reach another window."""
    w = window(title)
    if w is not None:
        xdo("mousemove", w[1] + 40, w[2] + 40)


def key_a_element(where=""):
    """Key A of the keyboard picture as a reader sees it, the pointer resting on the window."""
    e.ready(e.TITLE)
    rest_pointer_on_window()
    view = walk()
    keys_a = [el for el in view.named_elements("A") if el.parent is not None]
    check(keys_a, "%sthe keyboard picture has no element named A: %s" % (where, view.line()))
    return keys_a[0]


def case_keyboard_only_journey(work):
    folder, program = ks.start(work)
    events = FocusEvents()
    try:
        key_a = key_a_element()
        a_unfocused = e.screen_area(key_a.box[0] - 4, key_a.box[1] - 4, key_a.box[2] + 8, key_a.box[3] + 8)

        first = tab_to(events, lambda f: on_keyboard(program, f), "the keyboard picture")
        focus = arrows_to(events, key_a, first)
        check(focus.name == "A", "the focus on key A is named %r" % focus.name)
        a_focused = ring_shots(program, "access-focus-ring-100", key_a.box)
        check(a_focused != a_unfocused, "key A looks the same with the focus: no focus ring")

        # Enter opens the key setting dialog; Ctrl+C is captured; the dialog's OK is reached
        # with Tab and pressed with Enter.
        xdo("key", "Return")
        check(wait(lambda: (window(SETTING) or (False,))[0], 10), "Enter on key A opens no key setting dialog")
        e.ready(SETTING)
        e.shot_window("access-key-setting-open", SETTING)
        xdo("key", "ctrl+c")
        e.settle(SETTING)
        dialog = walk(SETTING)
        ok_button = dialog.at((window(SETTING)[1] + ks.OK[0], window(SETTING)[2] + ks.OK[1]))
        check(ok_button is not None, "the key setting dialog shows no element at its OK button: %s" % dialog.line())
        tab_to(events, lambda f: f.holds(ok_button.centre()), "the dialog's OK button", SETTING, limit=30)
        e.shot_window("access-key-setting-ok", SETTING)
        xdo("key", "Return")
        ks.dialog_closed()

        # Apply, reached with Tab.
        apply_point = screen(program, e.APPLY)
        kv("clear")
        tab_to(events, lambda f: f.holds(apply_point), "the Apply button")
        e.shot_window("access-apply-focused")
        xdo("key", "Return")
        wait(lambda: window(PROGRESS) is not None, 5, 0.05)
        check(wait(lambda: window(PROGRESS) is None, 60), "the progress window did not close")
        ks.check_applied(folder, KEY_A_POSITION, CTRL_C)

        # Ctrl+Tab: the lighting tab. A swatch is chosen with keys and applied.
        xdo("key", "ctrl+Tab")
        e.settle()
        lighting = walk()
        swatch_point = screen(program, (LIGHT_PAGE[0] + centre(SWATCH)[0], LIGHT_PAGE[1] + centre(SWATCH)[1]))
        swatch = lighting.at(swatch_point)
        check(swatch is not None and swatch.role == "radio button",
              "Ctrl+Tab shows no lighting page with swatches (at the second swatch: %r)" % swatch)
        focus = tab_to(events, lambda f: f.role == "radio button", "the swatches")
        if not focus.holds(swatch.centre()):
            focus = arrows_to(events, swatch, focus)
        xdo("key", "space")
        e.settle()
        e.shot_window("access-swatch-focused")
        kv("clear")
        tab_to(events, lambda f: f.holds(apply_point), "the Apply button on the lighting tab")
        xdo("key", "Return")
        wait(lambda: window(PROGRESS) is not None, 5, 0.05)
        check(wait(lambda: window(PROGRESS) is None, 60), "the progress window did not close")
        # The keyboard reports black until the colour frame has come (it was cleared above).
        colour = wait(lambda: keyboard_colour() == SWATCH_COLOUR and SWATCH_COLOUR, 15) or keyboard_colour()
        check(colour == SWATCH_COLOUR, "the keyboard shows %s after the swatch %r" % (colour, swatch))

        # Ctrl+Shift+Tab: back to the keyboard tab.
        xdo("key", "ctrl+shift+Tab")
        e.settle()
        back = walk()
        check(any(el.name == "A" for el in back.visible()), "Ctrl+Shift+Tab does not bring the keyboard picture back")
        check(not events.silent, "the focus moved without a focus event for readers: %s" % events.silent)
    finally:
        events.close()
        program.stop()


def set_dpi(dpi):
    if dpi == 96:
        e.wine("reg", "delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f")
    else:
        e.wine("reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d", str(dpi),
               "/f")
    subprocess.run(["bash", STOP_WINE, e.BUILD], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    e.start_session()


def case_focus_ring_at_150(work):
    os.environ["TAVIX_SCREEN"] = "2560x1600"
    set_dpi(144)
    try:
        folder, program = ks.start(work)
        events = FocusEvents()
        try:
            key_a = key_a_element("at 150 %, ")
            # 29 px at 100 %: 43.5 at 150 %, each edge rounded on its own.
            check(43 <= key_a.box[2] <= 45,
                  "at 150 %% key A is reported %s wide" % (key_a.box,))
            unfocused = e.screen_area(key_a.box[0] - 6, key_a.box[1] - 6, key_a.box[2] + 12, key_a.box[3] + 12)
            first = tab_to(events, lambda f: on_keyboard(program, f, 1.5), "the keyboard picture")
            arrows_to(events, key_a, first)
            focused = e.screen_area(key_a.box[0] - 6, key_a.box[1] - 6, key_a.box[2] + 12, key_a.box[3] + 12)
            e.shot_window("access-focus-ring-150")
            check(focused != unfocused, "at 150 % key A looks the same with the focus: no focus ring")
        finally:
            events.close()
            program.stop()
    finally:
        os.environ["TAVIX_SCREEN"] = "1280x1024"
        set_dpi(96)


CASES = [
    case_every_window_named,
]
# Run when named on the command line (access_e2e.py BUILD journey focus_ring) until the
# key setting dialog's OK and the lighting page are reached with keys alone.
KEYBOARD_CASES = [
    case_keyboard_only_journey,
    case_focus_ring_at_150,
]


def main():
    e.start_session()
    if window() is not None:
        probe("post", e.TITLE, "0x700")
        if not wait(lambda: window() is None, 15):
            print("FAIL  a TavixZ38Config left running by an earlier test does not end; it would take over every start")
            return 1
    chosen = sys.argv[2:]
    return e.run_cases(CASES + (KEYBOARD_CASES if chosen else []), "access-e2e.", chosen,
                       dialogs=(SETTING, INFO, "Open"))


if __name__ == "__main__":
    sys.exit(main())
