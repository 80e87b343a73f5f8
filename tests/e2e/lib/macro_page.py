"""The macro page, driven as a user does: its places (the layout table's pixels), the stored
macro records read and written, the page's lists, edits and buttons."""
import os
import struct
import subprocess
import time

import e2e
from e2e import Program, check, probe, reg, reg_set, wait, window, xdo

MACRO_KEY = "Software\\TAVIX\\Z38\\Macro\\"
MACRO_TAB = e2e.TABS[2]
ORIGIN = (25, 6)  # the macro page inside the keyboard page

# Controls of the macro page (page pixels), as its layout table gives them.
RECORD = (625, 84)
NEW = (110, 314)
DELETE = (137, 314)
INSERT = (330, 314)
DELETE_EVENT = (357, 314)
MODIFY = (384, 314)
PAUSE_TOGGLE = (568, 117)
REPEAT = (665, 140)
KEY_CHOICE = (570, 178)
PAUSE_CHOICE = (570, 198)
VALUE = (627, 249)
OK = (698, 247)
MACRO_ROWS = (97, 43)  # list origin; rows of 18 pixels
EVENT_ROWS = (317, 43)


def at(point):
    return ORIGIN[0] + point[0], ORIGIN[1] + point[1]


def macro_row(index):
    return at((MACRO_ROWS[0] + 60, MACRO_ROWS[1] + 9 + 18 * index))


def event_row(index):
    return at((EVENT_ROWS[0] + 60, EVENT_ROWS[1] + 9 + 18 * index))


def macros():
    """[(id, name)] of the stored macros."""
    out = []
    for line in probe("macro-list").splitlines():
        parts = line.split(" ", 1)
        if len(parts[0]) == 8:
            out.append((int(parts[0], 16), parts[1] if len(parts) > 1 else ""))
    return out


def record(macro_id):
    # An empty answer is also what a probe gives that could not start; ask again before
    # taking it for a missing macro.
    for _ in range(3):
        data = reg(MACRO_KEY + "%08x" % macro_id, "")
        if data:
            break
        time.sleep(0.2)
    if len(data) < 704:
        return None
    size, tag, rid, use, press_only, _, _, repeat = struct.unpack_from("<IIIBBBBI", data)
    name = data[20:60].decode("utf-16-le").split("\0")[0]
    count = struct.unpack_from("<I", data, 60)[0]
    events = list(struct.unpack_from("<%dI" % count, data, 64))
    return {"size": size, "tag": tag, "id": rid, "use": use, "press_only": press_only, "repeat": repeat,
            "name": name, "events": events, "bytes": data}


def kinds(events):
    """Events as text: +41 press, -41 release, p pause."""
    return " ".join("+%x" % (e & 0xFF) if e >> 24 == 0xC0 else "-%x" % (e & 0xFF) if e >> 24 == 0xE0 else "p"
                    for e in events)


def write_macro(macro_id, name, events, repeat=1, use=0):
    n = len(events)
    header = struct.pack("<IIIBBBBI", 700 + 4 * n, 0xE8E80010, macro_id, use, 0, 0, 0, repeat)
    raw = name.encode("utf-16-le")
    data = header + raw + b"\0" * (40 - len(raw)) + struct.pack("<I", n)
    data += b"".join(struct.pack("<I", e) for e in events) + b"\0" * 636
    reg_set(MACRO_KEY + "%08x" % macro_id, "", data)


def press(vk):
    return 0xC0000000 | vk


def release(vk):
    return 0xE0000000 | vk


def pause(ms):
    return 0xA0000000 | ms


class Page:
    """The program shown on its macro tab."""
    current = None
    runs = 0

    def __init__(self, work, clean=True, setup=None):
        Page.current = self
        if clean:
            probe("reg-delete", "Software\\TAVIX")
        if setup:
            setup()
        Page.runs += 1
        self.program = Program(e2e.program_folder(work, "prog%d" % Page.runs), clean=False)
        self.program.wait_started()
        self.program.show()
        self.program.click(MACRO_TAB, page=False)
        check(wait(lambda: probe("sync", "TavixZ91MacroManager", 30000) == "1", 30), "no macro page")

    def click(self, point, double=False):
        # The page's buttons post their command as they are pressed: Record has been handled
        # (a recording started or ended) once the button reads the other way.
        toggle = point == at(RECORD) and not double
        look = record_button_look(self) if toggle else None
        x, y = self.program.origin()
        xdo("mousemove", x + e2e.PAGE[0] + point[0], y + e2e.PAGE[1] + point[1], "sleep", "0.1",
            "click", "--repeat", 2 if double else 1, "--delay", 60, 1)
        e2e.settle()
        if toggle:
            wait(lambda: record_button_look(self) != look, 10)

    def type(self, text, delay=60):
        xdo("type", "--delay", delay, text)
        e2e.settle()

    def key(self, *keys):
        for k in keys:
            xdo("key", k)
        e2e.settle()

    def new_macro(self, name=None):
        before = {m for m, _ in macros()}
        self.click(at(NEW))
        if name is not None:
            self.type(name)
        self.key("Return")
        return before

    def stop(self):
        self.program.stop()


def macro_probe(*args):
    return e2e.run(["/usr/lib/wine/wine64", os.path.join(e2e.BUILD, "tests", "macro_probe.exe"),
                    *[str(a) for a in args]], cwd=e2e.BUILD, env=e2e.quick_env(),
                   stdin=subprocess.DEVNULL).stdout.strip()


def edit_text(point):
    """The text of the edit at a page point."""
    x0, y0 = Page.current.program.origin()
    x, y = at(point)
    out = macro_probe("text", x0 + e2e.PAGE[0] + x, y0 + e2e.PAGE[1] + y)
    return out[1:-1] if out.startswith("[") else None


def late_key(point, key):
    """A keystroke posted to the page's control at a page point, as the system passes one on
    beside the hook's report; the control's handle."""
    x0, y0 = Page.current.program.origin()
    x, y = point
    return macro_probe("late", x0 + e2e.PAGE[0] + x, y0 + e2e.PAGE[1] + y, key)


def answer_box(ok):
    check(wait(lambda: window("Info Box") is not None, 15), "no message box")
    e2e.settle("Info Box")
    if ok:
        e2e.press_box_ok()
    else:
        probe("post", "Info Box", "0x10")
    check(wait(lambda: window("Info Box") is None, 5), "the message box stays")
    e2e.settle()


def away(page):
    """The mouse somewhere it shows no hint, for pictures."""
    x0, y0 = page.program.origin()
    xdo("mousemove", x0 + 800, y0 + 560)
    e2e.settle()


def value_panel_open():
    """Whether the value edit (80 x 18 pixels, the page's only edit of that size) is shown."""
    for line in probe("tree", "TavixZ91MacroManager").splitlines():
        fields = line.split()
        if len(fields) >= 7 and fields[1] == "Edit" and fields[-2:] == ["80", "18"]:
            return fields[-5] == "1"
    raise e2e.Failure("no value edit on the macro page")


def record_button_look(page):
    """The record button's pixels with the mouse away: its caption tells Record from Stop."""
    away(page)
    b = (563, 71, 688, 97)
    return e2e.steady(lambda: probe("pixels", "TavixZ91MacroManager", b[0], b[1], b[2] - b[0], b[3] - b[1]))


def until(predicate, timeout=10):
    """Waits until what a check then asserts holds (a reading that fails counts as not yet):
    the page handles typing and clicks a moment after they reach it."""
    def holds():
        try:
            return predicate()
        except (TypeError, KeyError, IndexError, e2e.Failure):
            return False
    return wait(holds, timeout)


def new_id(before):
    # The store is written when the page has handled the click: on a loaded machine later.
    ids = wait(lambda: [m for m, _ in macros() if m not in before], 10)
    check(len(ids) == 1, "expected one new stored macro, got %s" % ids)
    return ids[0]
