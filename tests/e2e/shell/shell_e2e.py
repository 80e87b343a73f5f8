#!/usr/bin/env python3
"""TavixZ38Config as a user meets it.

The real program runs from a program folder of its own in the build tree's Wine session with
the simulated keyboard; xdotool clicks and types on the X display from outside; the results
are read back from the registry, the profile files, the simulated keyboard's record, the
windows and screenshots (kept in BUILD/e2e-shots for review).

    shell_e2e.py BUILD_DIR [CASE...]
"""
import os
import shutil
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e  # noqa: E402
from e2e import (APPLY, HIDE, ICON_ID, KEY_A, LAUNCHER, LINK_TOGGLE, LINKED_PROGRAM, PAGE, PAGE_TITLE,  # noqa: E402
                 PROFILE_KEY, PROFILE_TEXT, PROFILES, SETTINGS_KEY, STATUS, SUPPORT_EXPORT, SUPPORT_IMPORT,
                 SUPPORT_RESTORE, TABS, TITLE, Failure, Program, apply_and_wait, capture_runs, check,
                 dismiss_info_box, icon_state, in_foreground, key_map_sent, kv, kv_frame_count, mapped, probe,
                 program_folder, ready, reg, reg_set, run, screen_area, settle, shot, shot_window, steady,
                 tray_icon, tray_menu, utf16, wait, window, window_area, winepath, xdo)


# ---------------------------------------------------------------------------------------------

def case_start_tray_show_hide_exit(work):
    folder = program_folder(work)
    program = Program(folder)
    program.wait_started()
    check(not window()[0], "the main window shows at start")
    icon = wait(tray_icon, 10)
    check(icon is not None, "no notification-area icon")
    xdo("mousemove", *icon)
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    w = wait(lambda: (window() or (False,))[0] and window(), 10)
    check(w, "a double click on the icon does not show the window")
    check(w[3:] == (960, 648), "window size %s" % (w[3:],))
    shot("main-keyboard-tab")

    # A second start shows the running window and ends without one of its own.
    program.click(HIDE, page=False)
    check(wait(lambda: not window()[0], 5), "the hide button does not hide")
    second = subprocess.Popen(["bash", LAUNCHER, e2e.BUILD, os.path.join(folder, "TavixZ38Config.exe")], cwd=folder,
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        second.wait(30)
    except subprocess.TimeoutExpired:
        raise Failure("the second start does not end")
    check(wait(lambda: window()[0], 10), "a second start does not show the running window")
    check(program.process.poll() is None, "the first instance ended")
    probe("post", TITLE, "0x706")
    check(wait(lambda: not window()[0], 5), "0x706 does not hide")

    # Right click on the icon, then exit.
    xdo("mousemove", *icon)
    xdo("click", 3)
    # The menu opens at the cursor: configuration, then exit, 22 pixels each.
    menu = wait(tray_menu, 10)
    check(menu is not None, "no tray menu")
    shot("tray-menu")
    xdo("mousemove", menu[0] + 40, menu[1] + 3 + 22 + 11)
    time.sleep(0.15)
    xdo("click", 1)
    check(program.ended(20), "exit from the tray menu does not end the program")
    check(wait(lambda: tray_icon() is None, 10), "the icon stays after exit")


def case_exit_messages(work):
    folder = program_folder(work)
    for message in ("0x700", "0x10"):  # exit request, WM_CLOSE
        program = Program(folder)
        program.wait_started()
        probe("post", TITLE, message)
        check(program.ended(20), "message %s does not end the program" % message)


def case_missing_hook_library(work):
    folder = program_folder(work, "nohook", without=("InputTap.dll",))
    program = Program(folder)
    check(wait(lambda: window("Info Box") is not None, 30), "no message box without InputTap.dll")
    shot("missing-hook-library")
    check(window() is None, "a main window exists without InputTap.dll")
    dismiss_info_box()
    check(program.ended(15), "the program does not end after the box")


def case_tabs(work):
    program = Program(program_folder(work))
    program.wait_started()
    program.show()
    # Buttons of the keyboard page by their boxes (page pixels): key A, Esc, G1, P1, apply.
    boxes = {"key A": (161, 209, 29, 30), "Esc": (100, 99, 27, 28), "G1": (121, 60, 52, 17),
             "P1": (322, 478, 116, 28), "apply": (801, 461, 141, 45)}

    def shown():
        x0, y0 = program.origin()
        visible = set()
        for line in probe("tree", TITLE).splitlines():
            fields = line.split()
            if len(fields) < 6 or fields[-5] != "1":
                continue
            x, y, w, h = map(int, fields[-4:])
            visible.add((x - x0 - PAGE[0], y - y0 - PAGE[1], w, h))
        return {name for name, box in boxes.items() if box in visible}

    def tab_strip():
        # The tabs' pixels with the pointer away from them, once they no longer change.
        x0, y0 = program.origin()
        xdo("mousemove", x0 + 600, y0 + 40)
        settle()

        def pixels():
            path = shot("tab-strip")
            crop = "900x40+%d+%d" % (x0 + 30, y0 + 82)
            return subprocess.run(["convert", path, "-crop", crop, "rgb:-"], stdout=subprocess.PIPE).stdout
        return steady(pixels, hold=0.6)

    # Apply is drawn on every tab's picture and works on every tab.
    expected = [set(boxes), {"apply"}, {"apply"}, {"apply"}]
    before = tab_strip()
    # From the right: the support page is then built on the first tab click after start.
    for tab in reversed(range(len(TABS))):
        program.click(TABS[tab], page=False)
        wait(lambda: shown() == expected[tab], 10)
        shot("main-tab-%d" % tab)
        check(shown() == expected[tab], "tab %d shows %s" % (tab, sorted(shown())))
    program.click(TABS[0], page=False)
    wait(lambda: shown() == expected[0], 10)
    check(shown() == expected[0], "back on the keyboard tab: %s" % sorted(shown()))
    # Each page is built on the first click of its tab; none leaves its tab drawn pressed.
    check(tab_strip() == before, "the tabs look different after visiting every page")
    program.stop()


def case_apply_switch_and_failure(work):
    folder = program_folder(work)
    program = Program(folder)
    program.wait_started()
    program.show()
    kv("clear")
    program.click(PROFILE_TEXT)
    xdo("type", "--delay", 40, "Raid night")
    apply_and_wait(program)
    settings = reg(PROFILE_KEY + "0", "ConfigInfo")
    check(settings[4:4 + 20] == "Raid night".encode("utf-16-le"), "profile text not stored: %r" % settings[4:24])
    check(reg(SETTINGS_KEY, "nCurFile") == b"\0\0\0\0", "nCurFile")
    matrix = reg(PROFILE_KEY + "0", "Matrix")
    with open(os.path.join(folder, "profile", "1.cfg"), "rb") as f:
        image = f.read()
    check(len(image) == 84620 and image[:640] == matrix and image[84080:] == settings, "profile file not rewritten")
    heading, sent = key_map_sent()
    check("complete" in heading and "incomplete" not in heading, heading)
    check(sent == list(struct.unpack("<160I", matrix)), "the keyboard holds another key map")

    # Switching to P3 sends nothing until apply.
    frames = kv("state").splitlines()[-1]
    program.click(PROFILES[2])
    e2e.quiet_period(1.0, PAGE_TITLE)
    check(kv("state").splitlines()[-1] == frames, "a profile switch wrote to the keyboard")
    shot("profile-3-selected")

    # A keyboard that refuses frames: "Setting Error", key map rolled back, files rewritten.
    # Dated back, so that a rewrite shows in the file time however soon it comes.
    profile_5 = os.path.join(folder, "profile", "5.cfg")
    stamp = os.path.getmtime(profile_5) - 60
    os.utime(profile_5, (stamp, stamp))
    kv("fail", "1000")
    program.click(APPLY)
    check(wait(lambda: window("Info Box") is not None, 60), "no Setting Error box")
    shot("setting-error")
    dismiss_info_box()
    kv("fail", "0")
    check(os.path.getmtime(os.path.join(folder, "profile", "5.cfg")) > stamp, "the files were not rewritten")
    check(reg(SETTINGS_KEY, "nCurFile") == b"\0\0\0\0", "a failed apply changed nCurFile")
    program.stop()


def case_program_link(work):
    folder = program_folder(work)
    game = os.path.join(work, "games", "Quest Game.exe")
    os.makedirs(os.path.dirname(game), exist_ok=True)
    shutil.copy(e2e.PROBE, os.path.join(os.path.dirname(game), "shell_probe.exe"))
    link_on = struct.pack("<I", 1)
    probe("reg-delete", "Software\\TAVIX")
    table = bytearray(2620)
    # P1 links a program whose name contains "probe.exe"; P2 links the foreground program.
    table[0:524] = link_on + utf16("C:\\Tools\\shell_probe.exe.bak")
    table[524:1048] = link_on + utf16(winepath(os.path.join(os.path.dirname(game), "shell_probe.exe")))
    reg_set(SETTINGS_KEY, "ProCfg", bytes(table))
    reg_set(SETTINGS_KEY, "nCurFile", b"\0\0\0\0")
    program = Program(folder, clean=False)
    program.wait_started()
    kv("clear")
    foreground = in_foreground(os.path.join(os.path.dirname(game), "shell_probe.exe"))
    switched = wait(lambda: reg(SETTINGS_KEY, "nCurFile") == b"\1\0\0\0", 40)
    saw_progress = window("ProgressDlg.") is not None
    probe("post", "ShellProbeForeground", "0x10")
    foreground.wait(30)
    check(switched, "bringing the linked program to the foreground does not switch to P2")
    check(not saw_progress, "an automatic switch showed a progress window")
    check("incomplete" not in key_map_sent()[0], "profile 2 was not written")
    program.stop()

    # A name that differs only in case does not switch.
    table[524:1048] = link_on + utf16("C:\\x\\SHELL_PROBE.EXE")
    table[0:524] = b"\0" * 524
    reg_set(SETTINGS_KEY, "ProCfg", bytes(table))
    reg_set(SETTINGS_KEY, "nCurFile", b"\0\0\0\0")
    program = Program(folder, clean=False)
    program.wait_started()
    foreground = in_foreground(os.path.join(os.path.dirname(game), "shell_probe.exe"))
    # The link is looked at on the page's timer (1.3 s): several of its periods pass.
    e2e.quiet_period(6, PAGE_TITLE)
    probe("post", "ShellProbeForeground", "0x10")
    foreground.wait(30)
    check(reg(SETTINGS_KEY, "nCurFile") == b"\0\0\0\0", "a name in another case switched the profile")

    # Choosing for P2 a program whose name P1's program text contains is refused.
    table[0:524] = b"\0\0\0\0" + utf16("C:\\Tools\\shell_probe.exe.bak")
    table[524:1048] = b"\0" * 524
    reg_set(SETTINGS_KEY, "ProCfg", bytes(table))
    program.stop()
    program = Program(folder, clean=False)
    program.wait_started()
    program.show()
    program.click(PROFILES[1])
    program.click(LINK_TOGGLE)
    program.click(LINKED_PROGRAM)
    check(wait(lambda: window("Open") is not None, 15), "no file dialog")
    ready("Open")
    shot("choose-linked-program")
    xdo("type", "--delay", 20, winepath(os.path.join(os.path.dirname(game), "shell_probe.exe")))
    xdo("key", "Return")
    check(wait(lambda: window("Info Box") is not None, 15), "no str_relate_prompt box")
    shot("relate-prompt")
    dismiss_info_box()
    stored = reg(SETTINGS_KEY, "ProCfg")
    check(stored[524:528] == b"\1\0\0\0", "the link toggle was not stored")
    check(b"shell_probe.exe".decode().encode("utf-16-le") not in stored[528:1048], "the refused program was stored")
    program.stop()


def case_program_functions(work):
    folder = program_folder(work)
    tools = os.path.join(work, "my tools")
    os.makedirs(tools, exist_ok=True)
    recorder = os.path.join(tools, "recorder.exe")
    shutil.copy(e2e.PROBE, recorder)
    probe("reg-delete", "Software\\TAVIX")
    program = Program(folder)
    program.wait_started()
    program.stop()
    # Key 5 starts the program (a path with a blank, unquoted); key 6 captures a window; key 7
    # carries "open a file" without a text.
    matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
    for position, function in ((5, 7), (6, 2), (7, 5)):
        matrix[position * 4:position * 4 + 4] = struct.pack("<I", 0xC0000003 + (function << 24) + (position << 16))
    reg_set(PROFILE_KEY + "0", "Matrix", bytes(matrix))
    aux = bytearray(reg(PROFILE_KEY + "0", "AuxInfo"))
    aux[5 * 520:6 * 520] = utf16(winepath(recorder))
    reg_set(PROFILE_KEY + "0", "AuxInfo", bytes(aux))
    os.remove(os.path.join(folder, "profile", "1.cfg"))  # the registry is the newer copy
    program = Program(folder, clean=False)
    program.wait_started()
    # Words for functions a key does not carry do nothing: capture at key 5, the program at
    # key 6, a web address at key 5; then a bit clear, function 9, an empty text, and the two
    # that run.
    kv("queue", "0xC205", "0xC706", "0xC805", "0x8206", "0xC906", "0xC507", "0xC206", "0xC705")
    clipcam_log = os.path.join(folder, "Clipcam.exe.log")
    check(wait(lambda: os.path.exists(clipcam_log), 15), "0xC205 did not start the capture tool")
    check(wait(lambda: os.path.exists(recorder + ".log"), 15), "0xC705 did not start the program")
    # Every word read and handled, and what they started has ended: the logs are complete.
    e2e.events_handled()
    e2e.stand_ins_finished("Clipcam.exe")
    e2e.stand_ins_finished("recorder.exe")
    lines = open(clipcam_log).read().split("\n")
    check(capture_runs(folder, lines) == ["-t window -p"], "capture tool runs: %r" % lines)
    runs = [l for l in open(recorder + ".log").read().split("\n") if l]
    check(len(runs) == 1, "the program ran %d times" % len(runs))
    program.stop()


def case_device_arrival_and_removal(work):
    program = Program(program_folder(work))
    program.wait_started()
    probe("device", TITLE, "arrival", "\\\\?\\usb#vid_5e7d&pid_4005#7&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}")
    settle()  # what the arrival posted is handled too
    check(program.process.poll() is None, "an arrival ended the program")
    probe("device", TITLE, "removal", "\\\\?\\USB#VID_1234&PID_0001#1")
    settle()
    check(program.process.poll() is None, "another device's removal ended the program")
    probe("device", TITLE, "removal", "\\\\?\\usb#vid_5e7d&pid_4005#7&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}")
    check(program.ended(20), "the keyboard's removal does not end the program")


def case_restore_profile(work):
    folder = program_folder(work)
    macro = 0x4242
    for failing in (True, False):
        probe("reg-delete", "Software\\TAVIX")
        probe("macro-write", hex(macro), "Combo")
        program = Program(folder, clean=False)
        program.wait_started()
        program.stop()
        matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
        aux = bytearray(reg(PROFILE_KEY + "0", "AuxInfo"))
        for position in (50, 58):
            matrix[position * 4:position * 4 + 4] = struct.pack("<I", 0xFF030008)
            aux[position * 520:position * 520 + 4] = struct.pack("<I", macro)
        table = struct.pack("<Ii", macro, 2) + b"\0" * 232
        settings = bytearray(reg(PROFILE_KEY + "0", "ConfigInfo"))
        settings[524:540] = struct.pack("<4I", 10, 20, 30, 1)
        for name, data in (("Matrix", matrix), ("AuxInfo", aux), ("MacroUseCount", table),
                           ("ConfigInfo", settings)):
            reg_set(PROFILE_KEY + "0", name, bytes(data))
        links = bytearray(2620)
        links[0:524] = struct.pack("<I", 1) + utf16("C:\\game.exe")
        reg_set(SETTINGS_KEY, "ProCfg", bytes(links))
        record_key = "Software\\TAVIX\\Z38\\Macro\\%08x" % macro
        record = bytearray(reg(record_key, ""))
        record[12] = 2
        reg_set(record_key, "", bytes(record))
        os.remove(os.path.join(folder, "profile", "1.cfg"))
        program = Program(folder, clean=False)
        program.wait_started()
        if failing:
            kv("fail", "1000")
        # As the user does it: the support page's Restore, and OK to its question.
        program.show()
        open_support(program, SUPPORT_RESTORE, "Info Box")
        check(wait(lambda: window("Info Box") is not None, 30), "no restore question")
        e2e.press_box_ok()
        check(wait(lambda: window("Info Box") is None or window("ProgressDlg.") is not None, 15),
              "the restore question stays after OK")
        if failing:
            dismiss_info_box()
            kv("fail", "0")
            check(reg(record_key, "")[12] == 2, "a failed restore lost the macro's use count")
            # What the page holds now is stored by the next good apply.
            program.show()
            apply_and_wait(program)
            check(reg(PROFILE_KEY + "0", "MacroUseCount") == table, "the macro table was not put back")
            check(reg(PROFILE_KEY + "0", "ConfigInfo")[524:540] == bytes(settings[524:540]),
                  "the settings record was not put back")
            check(reg(SETTINGS_KEY, "ProCfg")[0:4] == b"\1\0\0\0", "the link was not kept")
        else:
            check(wait(lambda: window("ProgressDlg.") is None and reg(PROFILE_KEY + "0", "MacroUseCount")
                       == b"\0" * 240, 40), "the restore did not clear the macro table")
            check(reg(record_key, "")[12] == 0, "the macro's use count did not drop by two")
            stored = reg(PROFILE_KEY + "0", "ConfigInfo")
            check(stored[524:540] == struct.pack("<4I", 199, 47, 229, 2), "restored lighting")
            check(reg(SETTINGS_KEY, "ProCfg")[0:1048] == b"\0" * 1048 or reg(SETTINGS_KEY, "ProCfg")[0:4] == b"\0" * 4,
                  "the cleared link was not stored")
        program.stop()


def case_hover_shows_action_text(work):
    folder = program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    program = Program(folder, clean=False)
    program.wait_started()
    program.stop()
    matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
    matrix[50 * 4:51 * 4] = struct.pack("<I", 0x00060100)  # A becomes Ctrl+C
    reg_set(PROFILE_KEY + "0", "Matrix", bytes(matrix))
    os.remove(os.path.join(folder, "profile", "1.cfg"))
    program = Program(folder, clean=False)
    program.wait_started()
    program.show()
    x0, y0 = program.origin()
    status = (STATUS[0] + PAGE[0], STATUS[1] + PAGE[1], STATUS[2] - STATUS[0], STATUS[3] - STATUS[1])
    xdo("mousemove", x0 + 20, y0 + 600)
    settle()
    before = steady(lambda: probe("pixels", TITLE, *status))
    xdo("mousemove", x0 + PAGE[0] + (KEY_A[0] + KEY_A[2]) // 2, y0 + PAGE[1] + (KEY_A[1] + KEY_A[3]) // 2)
    settle()
    wait(lambda: probe("pixels", TITLE, *status) != before, 10)
    after = steady(lambda: probe("pixels", TITLE, *status))
    shot("hover-changed-key")
    check(before != after, "hovering a changed key leaves the status line as it was")
    program.stop()


def case_guide_pictures(work):
    """The windows a user meets, as the user guide shows them."""
    folder = program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    program = Program(folder, clean=False)
    program.wait_started()
    program.stop()
    matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
    for position, code in ((50, 0x00060100), (58, 0x00190100), (81, 0x00E20004), (19, 0x003D0400)):
        matrix[position * 4:position * 4 + 4] = struct.pack("<I", code)  # A copy, S paste, F1 mute, G1 close
    reg_set(PROFILE_KEY + "0", "Matrix", bytes(matrix))
    os.remove(os.path.join(folder, "profile", "1.cfg"))
    program = Program(folder, clean=False)
    program.wait_started()
    program.show()
    x0, y0 = program.origin()
    status = (STATUS[0] + PAGE[0], STATUS[1] + PAGE[1], STATUS[2] - STATUS[0], STATUS[3] - STATUS[1])
    quiet = probe("pixels", TITLE, *status)
    xdo("mousemove", x0 + PAGE[0] + (KEY_A[0] + KEY_A[2]) // 2, y0 + PAGE[1] + (KEY_A[1] + KEY_A[3]) // 2)
    settle()
    wait(lambda: probe("pixels", TITLE, *status) != quiet, 10)  # the key's hint
    steady(lambda: probe("pixels", TITLE, *status))
    shot_window("guide-keyboard")
    # The macro page's picture (with a recorded macro) is taken by the macro test.
    for tab, name in ((1, "lighting"), (3, "support")):
        program.click(TABS[tab], page=False)
        steady(window_area, hold=0.4)
        shot_window("guide-" + name)
    program.click(TABS[0], page=False)
    program.click((37, 497))  # the language button
    steady(lambda: screen_area(x0, y0 + 250, 420, 398), hold=0.4)
    shot_window("guide-language-list", margin=0)
    full = shot("guide-language-list")
    run(["convert", full, "-crop", "420x420+%d+%d" % (x0, y0 + PAGE[1] + 497 - 380), "+repage", full])
    xdo("key", "Escape")
    # A click elsewhere closes the list: on the keyboard tab (a button), not on the window's
    # surface, where a press starts moving the window and Wine's move loop can miss
    # xdotool's quick release (the window then hangs in the loop and the program never ends).
    program.click(TABS[0], page=False)
    probe("post", TITLE, "0x112", "16")  # the system menu's About entry
    if wait(lambda: window("About TavixZ91KbConfig") is not None, 5):
        ready("About TavixZ91KbConfig")
        shot_window("guide-about", "About TavixZ91KbConfig", margin=4)
        probe("post", "About TavixZ91KbConfig", "0x10")
    program.click(KEY_A)
    if wait(lambda: window("TavixZ91Setting") is not None, 5):
        ready("TavixZ91Setting")
        steady(lambda: window_area("TavixZ91Setting"))
        # The guide's pictures of this dialog are the key setting test's (tests/e2e/keyset).
        shot_window("key-setting-opened", "TavixZ91Setting")
        xdo("key", "Escape")
        check(wait(lambda: window("TavixZ91Setting") is None, 5), "Esc does not close the key setting dialog")
    program.click(APPLY)
    wait(lambda: window("ProgressDlg.") is not None, 5, 0.05)
    full = shot("guide-progress")
    progress = window("ProgressDlg.")
    if progress is not None:
        run(["convert", full, "-crop", "%dx%d+%d+%d" % (progress[3] + 40, progress[4] + 40, progress[1] - 20,
                                                      progress[2] - 20), "+repage", full])
    else:
        os.remove(full)
    wait(lambda: window("ProgressDlg.") is None, 60)
    icon = wait(tray_icon, 10)
    probe("post", TITLE, "0x706")
    wait(lambda: not mapped(TITLE), 10)
    xdo("mousemove", *icon)
    xdo("click", 3)
    menu = wait(tray_menu, 10)
    if menu:
        full = shot("guide-tray-menu")
        run(["convert", full, "-crop", "200x120+0+0", "+repage", full])
        xdo("key", "Escape")
    program.stop()


def case_outside_messages(work):
    """What another program can post with the program's own message numbers changes nothing
    and ends nothing: a key event, a restore, a language are the program's own requests."""
    folder = program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    program = Program(folder)
    program.wait_started()
    program.stop()
    # Key 5 captures a window.
    matrix = bytearray(reg(PROFILE_KEY + "0", "Matrix"))
    matrix[5 * 4:6 * 4] = struct.pack("<I", 0xC2050003)
    reg_set(PROFILE_KEY + "0", "Matrix", bytes(matrix))
    os.remove(os.path.join(folder, "profile", "1.cfg"))
    program = Program(folder, clean=False)
    program.wait_started()
    program.show()
    frames = kv_frame_count()
    ini = os.path.join(folder, "skins", "languagetype.ini")
    language = open(ini, "rb").read() if os.path.exists(ini) else None
    harmless = [
        (PAGE_TITLE, 0x7EB, 0xC2A0, 0), (PAGE_TITLE, 0x7EB, 0xC1FF, 0),  # capture keys past position 159
        (PAGE_TITLE, 0x7EB, 0xC4F0, 0), (PAGE_TITLE, 0x7EB, 0xC8A5, 0),  # a sound, a web address
        (PAGE_TITLE, 0x401, 0x110, 13), (PAGE_TITLE, 0x401, 0x110, -1),
        (PAGE_TITLE, 0x401, 0x110, 0x100000002),  # language 2 in the low half
        (TITLE, 0x600, 0, 0x12345678), (TITLE, 0x709, 0x12345678, 0x12345678),
        # Requests that only the program itself makes: the capture key it really has, a
        # language within range, a restore, answers of transfers nobody started.
        (PAGE_TITLE, 0x7EB, 0xC205, 0), (PAGE_TITLE, 0x401, 0x110, 2), (PAGE_TITLE, 0x806, 0, 0),
        (PAGE_TITLE, 0x703, 1, 0), (PAGE_TITLE, 0x704, 1, 0), (PAGE_TITLE, 0x808, 0, 0),
    ]
    for target, message, w, l in harmless:
        probe("post", target, hex(message), hex(w), l)
    # The same capture key, pressed on the keyboard: once it has run, the posts before it
    # were handled.
    kv("queue", "0xC205")
    clipcam_log = os.path.join(folder, "Clipcam.exe.log")
    check(wait(lambda: os.path.exists(clipcam_log), 20), "the capture key pressed on the keyboard did not run")
    check(probe("send", PAGE_TITLE, "0x0") is not None, "the page does not answer")
    runs = [line for line in open(clipcam_log).read().split("\n") if line]
    check(capture_runs(folder, runs) == ["-t window -p"], "capture runs: %r" % runs)
    check(window("Info Box") is None, "a posted restore asked or answered something")
    check(kv_frame_count() == frames, "a posted message sent frames to the keyboard")
    check(program.process.poll() is None, "the program ended")
    check((open(ini, "rb").read() if os.path.exists(ini) else None) == language, "the language changed")
    # Hint requests name a button; these name none of the program's.
    for target, message, w, l in [(TITLE, 0x708, 0x12345678, 0), (TITLE, 0x708, 0xDEADBEEFDEADBEEF, 1),
                                  (PAGE_TITLE, 0x708, 0x12345678, 0), (PAGE_TITLE, 0x70A, 0x12345678, 0),
                                  (PAGE_TITLE, 0x70A, 0x12345678, 1), (PAGE_TITLE, 0x708, 0x10, 0)]:
        probe("post", target, hex(message), hex(w), l)
    # A real window, but not a button: the main window itself, to its own page.
    probe("post-handle", PAGE_TITLE, "0x70A", TITLE, 0)
    # Answered only once those before it were handled.
    check(probe("send", TITLE, "0x707") == "0", "the program does not answer after hint requests from outside")
    check(program.process.poll() is None, "a hint request from outside ended the program")
    check(wait(lambda: (window() or (False,))[0], 5), "the window is gone")
    shot("after-outside-messages")
    check((open(ini, "rb").read() if os.path.exists(ini) else None) == language, "a posted language was taken")
    program.stop()
    check(program.ended(5), "the program did not end")


def case_tray_icon_returns(work):
    folder = program_folder(work)
    # A notification area that refuses icons, as at log-on before the shell is ready.
    refusing = subprocess.Popen(["/usr/lib/wine/wine64", e2e.PROBE, "no-tray", "12"], cwd=e2e.BUILD,
                                env=e2e.quick_env(),
                                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait(lambda: window("ShellProbeNoTray") is not None, 20), "the refusing notification area did not start")
    program = Program(folder)
    program.wait_started()
    check(tray_icon() is None, "the icon was shown although the notification area refused it")
    refusing.wait(30)
    check(wait(lambda: icon_state() == "present", 15), "the icon was not added once icons were taken")
    check(wait(tray_icon, 10) is not None, "no icon in the notification area")
    shot("tray-icon-added-late")
    # A restarted shell: its notification area starts empty and tells every program.
    for _ in range(2):
        probe("tray-delete", TITLE, ICON_ID)
        check(wait(lambda: icon_state() == "absent", 10), "the icon could not be removed from outside")
        check(wait(lambda: tray_icon() is None, 10), "the notification area still shows the icon")
        probe("broadcast", "TaskbarCreated")
        check(wait(lambda: icon_state() == "present", 10), "TaskbarCreated did not bring the icon back")
    # While the icon is there, the broadcast leaves it as it is.
    probe("broadcast", "TaskbarCreated")
    settle()
    check(icon_state() == "present", "a second TaskbarCreated lost the icon")
    icon = wait(tray_icon, 10)
    check(icon is not None, "the icon is not shown again")
    shot("tray-icon-back")
    xdo("mousemove", *icon)
    xdo("click", "--repeat", 2, "--delay", 80, 1)
    check(wait(lambda: (window() or (False,))[0], 10), "the icon that came back does not show the window")
    program.stop()
    check(program.ended(5), "the program did not end")


def open_about(program):
    probe("post", TITLE, "0x112", "16")
    return ["About TavixZ91KbConfig"]


def open_key_setting(program):
    program.click(KEY_A)
    return ["TavixZ91Setting"]


def open_linked_program_chooser(program):
    program.click(LINK_TOGGLE)
    program.click(LINKED_PROGRAM)
    return ["Open"]


def open_support(program, button, title):
    program.click(TABS[3], page=False)
    program.click(button)
    return [title]


def open_export_and_overwrite_question(program):
    open_support(program, SUPPORT_EXPORT, "Save As")
    check(wait(lambda: window("Save As") is not None, 15), "no save dialog")
    ready("Save As")
    # An existing file: the dialog asks in a message box of its own whether to replace it.
    xdo("type", "--delay", 20, "profile\\1.cfg")
    xdo("key", "Return")
    check(wait(lambda: probe("dialogs", TITLE) == "2", 15), "no question over the save dialog")
    return ["Save As"]


def open_key_setting_and_about(program):
    titles = open_key_setting(program)
    check(wait(lambda: window(titles[0]) is not None, 10), "no key setting dialog")
    settle(titles[0])
    return titles + open_about(program)


def open_tray_menu(program):
    icon = wait(tray_icon, 10)
    xdo("mousemove", *icon)
    xdo("click", 3)
    check(wait(tray_menu, 10) is not None, "no tray menu")
    return []


def case_exit_ends_modal_windows(work):
    """Exit, however asked for, ends the program with whatever modal window is open (nested
    ones too) and takes the icon away."""
    folder = program_folder(work)
    # Each asks the program to end; a setup sends 0x700 and waits for the answer 1.
    ways_out = {
        "0x700": ("send", TITLE, "0x700"),
        "WM_CLOSE": ("post", TITLE, "0x10"),
        "tray exit": ("post", TITLE, "0x111", "0x6001", "0"),
    }
    rows = [
        ("about", open_about, "0x700"),
        ("key-setting", open_key_setting, "WM_CLOSE"),
        ("linked-program", open_linked_program_chooser, "tray exit"),
        ("export", lambda p: open_support(p, SUPPORT_EXPORT, "Save As"), "0x700"),
        ("import", lambda p: open_support(p, SUPPORT_IMPORT, "Open"), "WM_CLOSE"),
        ("message-box", lambda p: open_support(p, SUPPORT_RESTORE, "Info Box"), "tray exit"),
        ("export-overwrite-question", open_export_and_overwrite_question, "0x700"),
        ("key-setting-and-about", open_key_setting_and_about, "WM_CLOSE"),
        ("tray-menu", open_tray_menu, "0x700"),
    ]
    failures = []
    for name, opener, way in rows:
        probe("reg-delete", "Software\\TAVIX")
        program = Program(folder, clean=False)
        try:
            program.wait_started()
            program.show()
            titles = opener(program)
            for title in titles:
                check(wait(lambda: window(title) is not None, 15), "%s: no window %r" % (name, title))
                settle(title)
            shot("exit-with-" + name)
            answer = probe(*ways_out[way])
            if way == "0x700" and answer != "1":
                failures.append("%s: 0x700 answered %r" % (name, answer))
            if not program.ended(20):
                failures.append("%s, %s: the program keeps running" % (name, way))
                continue
            left = [t for t in titles + [TITLE] if window(t) is not None]
            if left or tray_icon() is not None:
                failures.append("%s, %s: left %s%s" % (name, way, left, " and the icon" if tray_icon() else ""))
        finally:
            if program.process.poll() is None:
                shot("failed-exit-with-" + name)
                run(["/usr/lib/wine/wine64", "taskkill", "/f", "/im", "TavixZ38Config.exe"], env=e2e.quick_env())
                program.ended(10)
    check(not failures, "; ".join(failures))


CASES = [
    case_start_tray_show_hide_exit,
    case_exit_messages,
    case_missing_hook_library,
    case_tabs,
    case_apply_switch_and_failure,
    case_program_link,
    case_program_functions,
    case_device_arrival_and_removal,
    case_restore_profile,
    case_hover_shows_action_text,
    case_guide_pictures,
    case_outside_messages,
    case_tray_icon_returns,
    case_exit_ends_modal_windows,
]


def main(argv):
    e2e.configure(argv[1])
    e2e.start_session()
    return e2e.run_cases(CASES, "shell-e2e.", argv[2:])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
