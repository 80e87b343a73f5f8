#!/usr/bin/env python3
"""The key setting dialog as a user meets it.

The real TavixZ38Config runs from a program folder of its own in the build tree's Wine
session with the simulated keyboard; xdotool clicks the keyboard picture and the dialog and
presses keys on the X display (the hook library captures them); the results are read back
from the simulated keyboard's key map, the registry ("Matrix", "AuxInfo", "MacroUseCount",
the macro records), the profile file, the pixels of the status line and screenshots (kept
in BUILD/e2e-shots, the guide's pictures among them).

    keyset_e2e.py BUILD_DIR [CASE...]
"""
import os
import shutil
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
import shell_e2e as e  # noqa: E402  (the shared helpers; BUILD comes from the same argument)
from shell_e2e import check, kv, probe, reg, reg_set, wait, window, xdo  # noqa: E402

SETTING = "TavixZ91Setting"
PROFILE_KEY = e.PROFILE_KEY
MACRO_KEY = "Software\\TAVIX\\Z38\\Macro\\%08x"

# Keyboard page pixels (the layout table's boxes): key -> (position, box).
KEYS = {
    "A": (50, (161, 209, 190, 239)),
    "S": (58, (195, 209, 221, 239)),
    "D": (74, (227, 209, 255, 239)),
    "F": (32, (261, 209, 289, 239)),
    "G": (31, (294, 209, 322, 239)),
    "H": (70, (328, 209, 355, 239)),
}
G5 = (5, (297, 62, 322, 75))  # inside the G5 outline

# Key setting dialog pixels (client = window: the dialog has no frame).
CLOSE = (397, 12)
OK = (354, 271)
RESTORE = (265, 271)
TABS = {"combo": (55, 50), "macro": (159, 50), "basic": (255, 50), "advanced": (358, 50)}
DISABLE = (32, 267)
EDITOR = (21, 74)  # the editors' place; their own pixels follow
BASE_ROW_HEIGHT = 16
ADVANCED_OPEN = [(301, 28), (301, 64), (301, 100), (301, 136)]  # the rows' choose buttons, editor pixels

FACTORY_A = None  # read from the first run's Matrix


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def click_key(program, name):
    box = G5[1] if name == "G5" else KEYS[name][1]
    program.click(centre(box))
    check(wait(lambda: (window(SETTING) or (False,))[0], 10), "clicking %s opens no key setting dialog" % name)
    e.ready(SETTING)


def dialog_click(point, editor=False):
    w = window(SETTING)
    check(w is not None, "the key setting dialog is gone")
    x, y = w[1] + point[0], w[2] + point[1]
    if editor:
        x, y = x + EDITOR[0], y + EDITOR[1]
    xdo("mousemove", x, y)
    time.sleep(0.15)
    xdo("click", 1)
    e.settle(SETTING)


def dialog_closed():
    check(wait(lambda: window(SETTING) is None, 10), "the key setting dialog stays open")
    e.settle()


def shot_dialog(name):
    e.settle(SETTING)
    e.steady(lambda: e.window_area(SETTING))
    e.shot_window(name, SETTING)


def start(work, matrix_changes=(), aux_changes=(), macros=()):
    """A fresh program whose profile 1 has the given codes and auxiliary texts."""
    folder = e.program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    for macro_id, name in macros:
        probe("macro-write", hex(macro_id), name)
    program = e.Program(folder, clean=False)
    program.wait_started()
    profile_file = os.path.join(folder, "profile", "1.cfg")
    check(wait(lambda: os.path.exists(profile_file), 30), "the profile files were not written")
    if matrix_changes or aux_changes:
        program.stop()
        matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
        for position, code in matrix_changes:
            matrix[position * 4:position * 4 + 4] = struct.pack("<I", code)
        reg_set(PROFILE_KEY + "0", "Matrix", bytes(matrix))
        if aux_changes:
            aux = bytearray(reg(PROFILE_KEY + "0", "AuxInfo"))
            for position, text in aux_changes:
                aux[position * 520:(position + 1) * 520] = e.utf16(text)
            reg_set(PROFILE_KEY + "0", "AuxInfo", bytes(aux))
        os.remove(profile_file)  # the registry is the newer copy
        program = e.Program(folder, clean=False)
        program.wait_started()
    program.show()
    kv("clear")
    return folder, program


def code_at(position):
    return struct.unpack_from("<I", reg(PROFILE_KEY + "0", "Matrix"), position * 4)[0]


def check_applied(folder, position, code):
    """After apply: the keyboard, "Matrix" and the profile file hold the code."""
    heading, sent = e.key_map_sent()
    check("incomplete" not in heading, heading)
    check(sent[position] == code, "the keyboard holds %#010x at %d, not %#010x" % (sent[position], position, code))
    check(code_at(position) == code, "Matrix holds %#010x at %d" % (code_at(position), position))
    with open(os.path.join(folder, "profile", "1.cfg"), "rb") as f:
        image = f.read()
    stored = struct.unpack_from("<I", image, position * 4)[0]
    check(stored == code, "the profile file holds %#010x at %d" % (stored, position))


def status_while_hovering(program, box):
    """The status line's pixels while the pointer rests on a key (its hint)."""
    x0, y0 = program.origin()
    status = (e.STATUS[0] + e.PAGE[0], e.STATUS[1] + e.PAGE[1], e.STATUS[2] - e.STATUS[0], e.STATUS[3] - e.STATUS[1])
    xdo("mousemove", x0 + 20, y0 + 600)
    e.settle()
    cx, cy = centre(box)
    xdo("mousemove", x0 + e.PAGE[0] + cx, y0 + e.PAGE[1] + cy)
    e.settle()
    # The key posts its hint to the page as it draws itself hovered; the line then stays.
    # (Two keys with one hint look alike: no change to wait for.)
    return e.steady(lambda: probe("pixels", e.TITLE, *status), hold=0.4)


def key_name_pixels():
    """The single-combination editor's key name, as the dialog shows it."""
    e.settle(SETTING)
    return e.steady(lambda: probe("pixels", SETTING, EDITOR[0] + 168, EDITOR[1] + 77, 160, 25))


def key_look(program, box):
    """The pixels of a key on the keyboard picture, with the pointer away from it."""
    x0, y0 = program.origin()
    xdo("mousemove", x0 + 20, y0 + 600)
    e.settle()
    return e.steady(lambda: probe("pixels", e.TITLE, box[0] + e.PAGE[0], box[1] + e.PAGE[1], box[2] - box[0], box[3] - box[1]))


# ---------------------------------------------------------------------------------------------

def case_single_combination_copy(work):
    # S already copies (written into the profile): its hint is the text A must show.
    folder, program = start(work, matrix_changes=[(58, 0x00060100)])
    click_key(program, "A")
    w = window(SETTING)
    check(w[3:] == (414, 298), "dialog size %s" % (w[3:],))
    xdo("key", "ctrl")
    time.sleep(0.15)
    xdo("key", "c")
    e.settle(SETTING)
    shot_dialog("guide-key-setting-combo")
    # Capture is off on the other pages: keys typed there do not reach the combination.
    captured = key_name_pixels()
    dialog_click(TABS["macro"])
    xdo("key", "x")
    e.settle(SETTING)
    dialog_click(TABS["combo"])
    check(key_name_pixels() == captured, "a key typed on the macro page reached the combination editor")
    dialog_click(OK)
    dialog_closed()
    a_hint = status_while_hovering(program, KEYS["A"][1])
    s_hint = status_while_hovering(program, KEYS["S"][1])
    xdo("mousemove", program.origin()[0] + 20, program.origin()[1] + 600)
    check(a_hint == s_hint, "A's hint is not the copy text that S shows")
    e.apply_and_wait(program)
    check_applied(folder, 50, 0x00060100)
    program.stop()


def case_basic_capture_on_g5(work):
    folder, program = start(work)
    click_key(program, "G5")
    dialog_click(TABS["basic"])
    dialog_click((120, BASE_ROW_HEIGHT // 2), editor=True)  # the first row takes the focus
    xdo("key", "End")  # row 24, capture a region
    e.settle(SETTING)
    xdo("key", "Up")  # row 23, capture a window
    e.settle(SETTING)
    shot_dialog("guide-key-setting")
    dialog_click(OK)
    dialog_closed()
    e.apply_and_wait(program)
    check_applied(folder, 5, 0xC2050003)
    # The keyboard reports G5's event word: the capture tool starts for a window.
    kv("queue", "0xC205")
    log = os.path.join(folder, "Clipcam.exe.log")
    check(wait(lambda: os.path.exists(log), 15), "G5's event did not start the capture tool")
    time.sleep(1.0)
    runs = [line for line in open(log).read().split("\n") if line]
    check(e.capture_runs(folder, runs) == ["-t window -p"], "capture tool runs: %r" % runs)
    program.stop()


def case_advanced_program(work):
    tools = os.path.join(work, "my tools")
    os.makedirs(tools, exist_ok=True)
    recorder = os.path.join(tools, "recorder.exe")
    shutil.copy(e.PROBE, recorder)
    path = e.winepath(recorder)
    # H already starts the same program: its hint is the one D must show.
    folder, program = start(work, matrix_changes=[(70, 0xC7460003)], aux_changes=[(70, path)])
    click_key(program, "D")
    dialog_click(TABS["advanced"])
    dialog_click(ADVANCED_OPEN[1], editor=True)
    check(wait(lambda: window("Open") is not None, 15), "the program row's chooser did not open")
    e.ready("Open")
    xdo("type", "--delay", 20, path)
    xdo("key", "Return")
    check(wait(lambda: window("Open") is None, 10), "the chooser did not take the path")
    shot_dialog("guide-key-setting-advanced")
    dialog_click(OK)
    dialog_closed()
    d_hint = status_while_hovering(program, KEYS["D"][1])
    h_hint = status_while_hovering(program, KEYS["H"][1])
    check(d_hint == h_hint, "D's hint is not the program's file name that H shows")
    e.apply_and_wait(program)
    check_applied(folder, 74, 0xC74A0003)
    aux = reg(PROFILE_KEY + "0", "AuxInfo")[74 * 520:75 * 520]
    check(aux == e.utf16(path), "the auxiliary record holds %r" % aux[:80])
    program.stop()


def macro_state(macro_id):
    table = reg(PROFILE_KEY + "0", "MacroUseCount")
    entry = struct.unpack_from("<Ii", table, 0)
    return entry, reg(MACRO_KEY % macro_id, "")[12]


def choose_first_macro(program, key, shot_name=None):
    click_key(program, key)
    dialog_click(TABS["macro"])
    dialog_click((120, BASE_ROW_HEIGHT // 2), editor=True)
    if shot_name:
        shot_dialog(shot_name)
    dialog_click(OK)
    dialog_closed()


def case_macro_on_two_keys(work):
    macro = 0x4242
    folder, program = start(work, macros=[(macro, "Combo")])
    check(macro_state(macro)[1] == 0, "the new macro is in use")
    choose_first_macro(program, "F", "guide-key-setting-macro")
    choose_first_macro(program, "G")
    e.apply_and_wait(program)
    # The apply places the macro in a slot of the keyboard: type 8 with the slot's number.
    check(code_at(32) & 0xFF == 8 and code_at(31) == code_at(32), "F and G do not carry the macro: %#x %#x"
          % (code_at(32), code_at(31)))
    aux = reg(PROFILE_KEY + "0", "AuxInfo")
    check(struct.unpack_from("<I", aux, 32 * 520)[0] == macro, "F's auxiliary record has no macro id")
    entry, uses = macro_state(macro)
    check(entry == (macro, 2) and uses == 2, "one macro on two keys: table %s, use count %d" % (entry, uses))
    # F gets another function: both counts drop by one.
    click_key(program, "F")
    xdo("key", "ctrl")
    xdo("key", "v")
    e.settle(SETTING)
    dialog_click(OK)
    dialog_closed()
    e.apply_and_wait(program)
    entry, uses = macro_state(macro)
    check(entry == (macro, 1) and uses == 1, "after reassigning F: table %s, use count %d" % (entry, uses))
    check_applied(folder, 32, 0x00190100)
    program.stop()


def case_disable_and_restore(work):
    folder, program = start(work)
    factory = code_at(50)
    box = KEYS["A"][1]
    unchanged = key_look(program, box)
    click_key(program, "A")
    dialog_click(DISABLE)
    shot_dialog("guide-key-setting-disabled")
    dialog_click(OK)
    dialog_closed()
    check(key_look(program, box) != unchanged, "a disabled key shows no changed mark")
    e.apply_and_wait(program)
    check_applied(folder, 50, 15)
    click_key(program, "A")
    dialog_click(RESTORE)
    dialog_closed()
    check(key_look(program, box) == unchanged, "restore default leaves the changed mark")
    e.apply_and_wait(program)
    check_applied(folder, 50, factory)
    program.stop()


def case_keys_typed_while_disabled(work):
    folder, program = start(work)
    factory = code_at(50)
    box = KEYS["A"][1]
    unchanged = key_look(program, box)
    click_key(program, "A")
    nothing = key_name_pixels()
    dialog_click(DISABLE)
    for key in ("ctrl", "x"):
        xdo("key", key)
        e.settle(SETTING)
    # Switched off again: the combination page shows, and it caught nothing meanwhile.
    dialog_click(DISABLE)
    shot_dialog("key-setting-after-disable")
    check(key_name_pixels() == nothing, "a key typed while disabled reached the combination")
    dialog_click(OK)
    dialog_closed()
    check(key_look(program, box) == unchanged, "OK took a combination typed while the key was disabled")
    e.apply_and_wait(program)
    check_applied(folder, 50, factory)
    program.stop()


def case_ways_out_change_nothing(work):
    folder, program = start(work)
    factory = code_at(50)
    box = KEYS["A"][1]
    unchanged = key_look(program, box)
    for way in ("Escape", "Return", "close button", "alt+F4", "basic OK", "macro OK"):
        click_key(program, "A")
        xdo("key", "ctrl")
        xdo("key", "c")  # a combination is captured, and then left
        e.settle(SETTING)
        if way == "close button":
            dialog_click(CLOSE)
        elif way in ("basic OK", "macro OK"):
            # Nothing chosen on the page: OK ends like Cancel (no row stays selected).
            dialog_click(TABS[way.split()[0]])
            dialog_click(OK)
        else:
            xdo("key", way)
        if way == "Return":
            time.sleep(1.0)
            check(window(SETTING) is not None, "Enter ended the dialog")
            dialog_click(CLOSE)
        dialog_closed()
        check(key_look(program, box) == unchanged, "%s changed the key" % way)
        # The program goes on as before; that every way out switches capture off is seen
        # through a recording hook library in the Windows test (setting_windows_test).
        xdo("key", "x")
    e.apply_and_wait(program)
    check_applied(folder, 50, factory)
    program.stop()


CASES = [
    case_single_combination_copy,
    case_basic_capture_on_g5,
    case_advanced_program,
    case_macro_on_two_keys,
    case_disable_and_restore,
    case_keys_typed_while_disabled,
    case_ways_out_change_nothing,
]


def main():
    e.wine("cmd.exe", "/c", "exit")  # the session, the display and the simulated keyboard
    kv("remove", "0")
    # A program left running by an earlier test would take over every start (one instance).
    if window() is not None:
        probe("post", e.TITLE, "0x700")
        if not wait(lambda: window() is None, 15):
            print("FAIL  a TavixZ38Config left running by an earlier test does not end; it would take over "
                  "every start")
            return 1
    return e.run_cases(CASES, "keyset-e2e.", dialogs=(SETTING, "Open", "Info Box"))


if __name__ == "__main__":
    sys.exit(main())
