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

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e as e  # noqa: E402
from e2e import check, kv, probe, reg, wait, window, xdo  # noqa: E402
from key_setting import (ADVANCED_OPEN, BASE_ROW_HEIGHT, CLOSE, DISABLE, KEYS, OK, PROFILE_KEY, RESTORE,  # noqa: E402
                         SETTING, TABS, check_applied, choose_first_macro, click_key,
                         code_at, dialog_click, dialog_closed, key_look, key_name_pixels, macro_state, shot_dialog,
                         start, status_while_hovering)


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
    # The event read and handled, and what it started has ended: the log is complete.
    e.events_handled()
    e.stand_ins_finished("Clipcam.exe")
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
            e.quiet_period(1.0, SETTING)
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


def main(argv):
    e.configure(argv[1])
    e.start_session()
    # A program left running by an earlier test would take over every start (one instance).
    if window() is not None:
        probe("post", e.TITLE, "0x700")
        if not wait(lambda: window() is None, 15):
            print("FAIL  a TavixZ38Config left running by an earlier test does not end; it would take over "
                  "every start")
            return 1
    return e.run_cases(CASES, "keyset-e2e.", argv[2:], dialogs=(SETTING, "Open", "Info Box"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
