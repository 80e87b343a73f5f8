#!/usr/bin/env python3
"""The keyboard, the stores and the window agree whatever the order of events.

The real TavixZ38Config with the simulated keyboard, driven with xdotool: a refused apply,
a backup taken back after a factory restore, a key edited and an exit while a transfer runs,
a linked program in front while the keyboard refuses, while the profile on screen has
unapplied edits and while the import's Open dialog is up, a key's program function pressed
on the keyboard while the screen holds another, a macro deleted while two profiles use it,
and the lighting page's colour through the real apply button. Checked through the simulated
keyboard's state, the registry, the profile files, the programs started and the window.

    sequence_e2e.py BUILD_DIR [CASE...]
"""
import os
import shutil
import struct
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import e2e as e  # noqa: E402
import key_setting as keyset  # noqa: E402
import macro_page as macro  # noqa: E402
from e2e import check, kv, probe, reg, reg_set, wait, window, xdo  # noqa: E402

A = 50
CTRL_C = 0x00060100
RUN_PROGRAM_ON_A = 0xC7320003  # A starts the program its auxiliary text names
A_PRESSED_FOR_PROGRAM = "0xC732"  # the keyboard's event word for it
LINK_TIMER = 1.3  # seconds between two looks at the program in front
REFUSE_ALL = "100000"
SUPPORT_ORIGIN = (14, 2)
SUPPORT_RESTORE = (779, 388, 875, 420)
SUPPORT_IMPORT = (132, 387, 224, 421)
SUPPORT_EXPORT = (232, 388, 324, 420)
LIGHT_PAGE_ORIGIN = (14, 2)
SWATCH = (118, 79, 156, 116)  # the second swatch: RGB(250, 39, 29)
SWATCH_COLOUR = (250, 39, 29)


def centre(box, origin=(0, 0)):
    return origin[0] + (box[0] + box[2]) // 2, origin[1] + (box[1] + box[3]) // 2


def profile_value(profile, name):
    return reg(e.PROFILE_KEY + str(profile), name)


def matrix(profile=0):
    return list(struct.unpack("<160I", profile_value(profile, "Matrix")))


def aux_word(position, profile=0):
    return struct.unpack_from("<I", profile_value(profile, "AuxInfo"), position * 520)[0]


def use_entries(data):
    entries = [struct.unpack_from("<Ii", data, i * 8) for i in range(30)]
    return {macro_id: count for macro_id, count in entries if macro_id}


def use_count(macro_id):
    data = reg(keyset.MACRO_KEY % macro_id, "")
    return data[12] if len(data) > 12 else None


def profile_file(folder, profile):
    with open(os.path.join(folder, "profile", "%d.cfg" % (profile + 1)), "rb") as f:
        return f.read()


def keyboard():
    """(complete, key map) as the simulated keyboard holds it."""
    heading, sent = e.key_map_sent()
    return "incomplete" not in heading, sent


def keyboard_colour():
    line = next(line for line in kv("state").splitlines() if line.startswith("colour"))
    return tuple(int(v) for v in line.split()[1].split("/")[0].split(","))


def stored_index():
    return struct.unpack("<I", reg(e.SETTINGS_KEY, "nCurFile"))[0]


def info_boxes():
    """How many message boxes of the program are open."""
    return len(xdo("search", "--onlyvisible", "--name", "^Info Box$").split())


def start(work, macros=()):
    folder = e.program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    for macro_id, name in macros:
        probe("macro-write", hex(macro_id), name)
    program = e.Program(folder, clean=False)
    program.wait_started()
    check(wait(lambda: os.path.exists(os.path.join(folder, "profile", "5.cfg")), 30), "no profile files written")
    program.show()
    kv("clear")
    return folder, program


def give_combination(program, key, *keys):
    keyset.click_key(program, key)
    for name in keys:
        xdo("key", name)
        e.settle(keyset.SETTING)
    keyset.dialog_click(keyset.OK)
    keyset.dialog_closed()


def refused_apply(program):
    kv("fail", REFUSE_ALL)
    program.click(e.APPLY)
    check(wait(lambda: window("Info Box") is not None, 60), "no Setting Error box")
    e.dismiss_info_box()
    kv("fail", "0")


# ---------------------------------------------------------------------------------------------

def case_macro_kept_after_refused_apply(work):
    """A carries a macro, gets Ctrl+C, the keyboard refuses: the next good apply keeps the macro."""
    m = 0x4D01
    folder, program = start(work, macros=[(m, "Kept")])
    keyset.choose_first_macro(program, "A")
    e.apply_and_wait(program)
    complete, sent = keyboard()
    check(complete and sent[A] & 0xFF == 8, "A does not carry the macro in the keyboard: %#010x" % sent[A])
    check(use_count(m) == 1, "use count %s after the first apply" % use_count(m))
    give_combination(program, "A", "ctrl+c")
    refused_apply(program)
    kv("clear")
    e.apply_and_wait(program)
    complete, sent = keyboard()
    check(complete and sent[A] & 0xFF == 8, "after the refused apply the keyboard holds %#010x for A" % sent[A])
    check(matrix()[A] == sent[A], "Matrix holds %#010x for A" % matrix()[A])
    check(aux_word(A) == m, "AuxInfo of A names %#x" % aux_word(A))
    check(use_entries(profile_value(0, "MacroUseCount")) == {m: 1},
          "MacroUseCount %s" % use_entries(profile_value(0, "MacroUseCount")))
    check(use_count(m) == 1, "the macro's use count is %s" % use_count(m))
    check(profile_file(folder, 0)[A * 4:A * 4 + 4] == struct.pack("<I", sent[A]), "the profile file lost A's macro")
    program.stop()


def case_backup_after_factory_restore(work):
    """Export, restore, import, Apply on the support tab: all of it back where it was."""
    folder, program = start(work)
    give_combination(program, "A", "ctrl+c")
    e.apply_and_wait(program)
    exported = {name: profile_value(0, name) for name in ("Matrix", "AuxInfo", "ConfigInfo")}
    exported_file = profile_file(folder, 0)
    _, exported_keyboard = keyboard()
    program.click(e.TABS[3], page=False)
    backup = os.path.join(work, "backup.cfg")
    program.click(centre(SUPPORT_EXPORT, SUPPORT_ORIGIN))
    file_dialog("Save As", backup)
    check(wait(lambda: os.path.exists(backup), 10), "no backup written")
    program.click(centre(SUPPORT_RESTORE, SUPPORT_ORIGIN))
    macro.answer_box(True)
    wait(lambda: window("ProgressDlg.") is not None, 5, 0.1)
    check(wait(lambda: window("ProgressDlg.") is None, 60), "the restore's progress window did not close")
    check(wait(lambda: matrix()[A] != CTRL_C, 10), "the restore did not reach Matrix")
    program.click(centre(SUPPORT_IMPORT, SUPPORT_ORIGIN))
    file_dialog("Open", backup)
    kv("clear")
    e.apply_and_wait(program)  # the apply button stays where it is on every tab
    complete, sent = keyboard()
    check(complete and sent == exported_keyboard, "the keyboard does not hold the imported key map")
    for name, value in exported.items():
        check(profile_value(0, name) == value, "%s differs from the export" % name)
    check(profile_file(folder, 0) == exported_file, "the profile file differs from the export")
    program.stop()
    # The next start loads what was imported.
    program = e.Program(folder, clean=False)
    program.wait_started()
    check(matrix()[A] == CTRL_C, "after a restart Matrix holds %#010x for A" % matrix()[A])
    program.stop()


def linked_game(work, profiles=(1,)):
    """A program folder and a stand-in game that the given profiles (2 unless told) are linked
    to; profile 1 current."""
    folder = e.program_folder(work)
    game = os.path.join(work, "games", "shell_probe.exe")
    os.makedirs(os.path.dirname(game))
    shutil.copy(e.PROBE, game)
    probe("reg-delete", "Software\\TAVIX")
    table = bytearray(2620)
    for profile in profiles:
        table[profile * 524:(profile + 1) * 524] = struct.pack("<I", 1) + e.utf16(e.winepath(game))
    reg_set(e.SETTINGS_KEY, "ProCfg", bytes(table))
    reg_set(e.SETTINGS_KEY, "nCurFile", b"\0\0\0\0")
    return folder, game


def file_dialog(title, path):
    check(wait(lambda: window(title) is not None, 15), "no %r dialog" % title)
    check(wait(lambda: e.mapped(title), 15), "the %r dialog is not on the display" % title)
    dialog = wait(lambda: window(title), 10)
    xdo("mousemove", dialog[1] + 300, dialog[2] + 150)
    time.sleep(0.15)
    e.settle(title)
    xdo("key", "End", "shift+Home")
    xdo("type", "--delay", 20, e.winepath(path))
    xdo("key", "Return")
    check(wait(lambda: window(title) is None, 10), "the %r dialog did not take the name" % title)


def macros_on_profile(profile, ids, keys):
    """The stored profile gets a different macro on each key (the program is not running): a
    write of it takes about a third of a second a macro."""
    codes = bytearray(profile_value(profile, "Matrix"))
    data = bytearray(profile_value(profile, "AuxInfo"))
    table = bytearray(240)
    for i, (key, m) in enumerate(zip(keys, ids)):
        struct.pack_into("<I", codes, key * 4, 0xFF010008)
        struct.pack_into("<I", data, key * 520, m)
        struct.pack_into("<Ii", table, i * 8, m, 1)
    reg_set(e.PROFILE_KEY + str(profile), "Matrix", bytes(codes))
    reg_set(e.PROFILE_KEY + str(profile), "AuxInfo", bytes(data))
    reg_set(e.PROFILE_KEY + str(profile), "MacroUseCount", bytes(table))


def linked_program(work, macros=()):
    """The program started with profile 2 linked to a stand-in game, profile 1 current and on
    screen; profile 2 carries the given (macro id, key) pairs."""
    folder, game = linked_game(work)
    for macro_id, _ in macros:
        probe("macro-write", hex(macro_id), "M%x" % macro_id)
    if macros:
        program = e.Program(folder, clean=False)
        program.wait_started()
        program.stop()
        macros_on_profile(1, [m for m, _ in macros], [key for _, key in macros])
        os.remove(os.path.join(folder, "profile", "2.cfg"))  # the registry is the newer copy
    program = e.Program(folder, clean=False)
    program.wait_started()
    program.show()
    return folder, game, program


def bring_to_front(game):
    """The linked game comes to the front; its window stays until `leave`."""
    foreground = e.in_foreground(game)
    check(wait(lambda: probe("active", "ShellProbeForeground") == "1", 15), "the game did not come to the front")
    return foreground


def leave(foreground):
    probe("post", "ShellProbeForeground", "0x10")
    foreground.wait(30)


NOTEPAD = "Untitled - Notepad"


def another_program_in_front():
    """A program of another name in front (Wine's notepad)."""
    process = subprocess.Popen(["/usr/lib/wine/wine64", "notepad"], cwd=e.BUILD, env=e.quick_env(),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait(lambda: probe("active", NOTEPAD) == "1", 20), "notepad did not come to the front")
    return process


def close_other(process):
    if window(NOTEPAD) is not None:
        probe("post", NOTEPAD, "0x10")
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()


def key_a_look(program):
    return keyset.key_look(program, keyset.KEYS["A"][1])


# Keys of the picture that carry profile 2's macros in the transfer test (A stays free).
MACRO_KEYS = [81, 97, 33, 49, 18, 26, 56, 64, 72, 96, 80, 88, 83, 91, 34, 57, 1, 137, 9, 41]


def case_edit_during_a_transfer(work):
    """A key edited while a switch's transfer runs: the store holds what was sent, the edit stays
    on screen, unapplied."""
    folder, game, program = linked_program(work, [(0x7101 + i, key) for i, key in enumerate(MACRO_KEYS)])
    factory_a = matrix(1)[A]
    untouched = key_a_look(program)
    kv("clear")
    foreground = bring_to_front(game)
    try:
        check(wait(lambda: frames_recorded() > 0, 20, 0.05), "the linked program in front started no transfer")
    finally:
        leave(foreground)
    give_combination(program, "A", "ctrl+c")  # on profile 2, loaded by the switch
    # The key map goes last: while it is incomplete, the edit came before the answer.
    check(not keyboard()[0], "the transfer was over before the edit was made (it needs more macros)")
    check(wait(lambda: stored_index() == 1, 30), "the switch to P2 was not booked")
    e.settle()
    complete, sent = keyboard()
    check(complete and sent[A] == factory_a, "the switch wrote %#010x for A" % sent[A])
    check(sorted(slots_uploaded()) == list(range(len(MACRO_KEYS))), "macro slots uploaded: %s" % slots_uploaded())
    check(matrix(1) == sent, "the store does not hold what was sent: A is %#010x in Matrix" % matrix(1)[A])
    check(profile_file(folder, 1)[:640] == struct.pack("<160I", *sent), "the profile file does not hold what was sent")
    check(key_a_look(program) != untouched, "the edit made during the transfer is gone from the screen")
    program.stop()


def case_linked_program_tried_once(work):
    """An automatic switch is tried once while its program stays in front, whatever its answer
    (a refused one would otherwise come back every tick); once another program has been in
    front and the linked one comes back, it is tried again (here refused: a box, nothing
    stored). A refusal's box takes the front, so the try watched in front is a written one:
    profiles 2 and 3 both name the game, so that every look at the program in front would
    find a profile to switch to."""
    folder, game = linked_game(work, profiles=(1, 2))
    program = e.Program(folder, clean=False)
    program.wait_started()
    kv("clear")
    foreground = bring_to_front(game)
    try:
        check(wait(lambda: stored_index() == 1, 30), "the game in front did not switch to P2")
        e.settle()
        attempts = frames_recorded()
        # Several ticks of the link timer with the game in front: no frame, no other profile.
        again = wait(lambda: frames_recorded() > attempts or stored_index() != 1, 3 * LINK_TIMER, 0.2)
        check(not again, "the switch was tried again with its program still in front")
        check(probe("active", "ShellProbeForeground") == "1", "the game did not stay in front")
    finally:
        leave(foreground)
    other = another_program_in_front()
    try:
        kv("fail", REFUSE_ALL)
        foreground = bring_to_front(game)
        try:
            check(wait(lambda: frames_recorded() > attempts, 30), "the game back in front was not switched to")
            check(wait(lambda: window("Info Box") is not None, 40), "no Setting Error box for the refused switch")
        finally:
            leave(foreground)
            kv("fail", "0")
        e.dismiss_info_box()
        check(stored_index() == 1, "a refused switch changed nCurFile to %d" % stored_index())
    finally:
        close_other(other)
    program.stop()


def case_link_switch_keeps_the_edit_on_screen(work):
    """P2 on screen with A given Ctrl+C, unapplied; P2's linked program comes and goes: the
    keyboard gets P2 as stored, the screen keeps the edit, and Apply then writes it."""
    folder, game, program = linked_program(work)
    factory_a = matrix(1)[A]
    program.click(e.PROFILES[1])
    untouched = key_a_look(program)
    give_combination(program, "A", "ctrl+c")
    edited = key_a_look(program)
    check(edited != untouched, "A shows no changed mark after the edit")
    kv("clear")
    foreground = bring_to_front(game)
    try:
        check(wait(lambda: stored_index() == 1, 30), "the linked program in front did not switch to P2")
        e.settle()
    finally:
        leave(foreground)
    complete, sent = keyboard()
    check(complete and sent == matrix(1), "the keyboard does not hold P2 as stored")
    check(sent[A] == factory_a, "the switch wrote %#010x for A, not P2's stored %#010x" % (sent[A], factory_a))
    check(matrix(1)[A] == factory_a, "the switch stored the unapplied edit")
    check(key_a_look(program) == edited, "the screen lost the unapplied edit of A")
    kv("clear")
    e.apply_and_wait(program)
    complete, sent = keyboard()
    check(complete and sent[A] == CTRL_C, "Apply wrote %#010x for A" % sent[A])
    check(matrix(1)[A] == CTRL_C and stored_index() == 1, "Apply did not store A = Ctrl+C on P2")
    program.stop()


def case_link_during_the_import_dialog(work):
    """The linked program comes and goes while the import's Open dialog is up, then the backup is
    chosen: the switch and the import follow, and Apply, a profile button, Restore and Import
    all work afterwards."""
    folder, game, program = linked_program(work)
    give_combination(program, "A", "ctrl+c")  # on P1's screen, unapplied: the backup carries it
    program.click(e.TABS[3], page=False)
    backup = os.path.join(work, "backup.cfg")
    program.click(centre(SUPPORT_EXPORT, SUPPORT_ORIGIN))
    file_dialog("Save As", backup)
    check(wait(lambda: os.path.exists(backup), 10), "no backup written")
    program.click(centre(SUPPORT_IMPORT, SUPPORT_ORIGIN))
    check(wait(lambda: window("Open") is not None, 15), "no Open dialog")
    kv("clear")
    foreground = bring_to_front(game)
    try:
        e.settle()
    finally:
        leave(foreground)
    check(frames_recorded() == 0, "the switch did not wait for the Open dialog")
    file_dialog("Open", backup)
    check(wait(lambda: stored_index() == 1, 30), "the switch that waited for the Open dialog did not follow")
    e.settle()
    complete, sent = keyboard()
    check(complete and sent == matrix(1) and sent[A] != CTRL_C, "the keyboard does not hold P2 as stored")
    kv("clear")
    e.apply_and_wait(program)  # the import, on P2
    complete, sent = keyboard()
    check(complete and sent[A] == CTRL_C, "Apply after the import wrote %#010x for A" % sent[A])
    check(matrix(1)[A] == CTRL_C, "Apply after the import stored %#010x for A on P2" % matrix(1)[A])
    # P1 clicked, then restored on the support tab: P1 is written.
    program.click(e.TABS[0], page=False)
    program.click(e.PROFILES[0])
    program.click(e.TABS[3], page=False)
    kv("clear")
    program.click(centre(SUPPORT_RESTORE, SUPPORT_ORIGIN))
    macro.answer_box(True)
    check(wait(lambda: stored_index() == 0, 30), "Restore after the P1 click did not write P1")
    check(wait(lambda: window("ProgressDlg.") is None, 60), "the restore's progress window did not close")
    check(keyboard()[0], "the restore did not reach the keyboard")
    # The backup imported onto P1 and applied.
    program.click(centre(SUPPORT_IMPORT, SUPPORT_ORIGIN))
    file_dialog("Open", backup)
    kv("clear")
    e.apply_and_wait(program)
    complete, sent = keyboard()
    check(complete and sent[A] == CTRL_C, "the second import, applied, wrote %#010x for A" % sent[A])
    check(matrix(0)[A] == CTRL_C and stored_index() == 0, "the second import was not stored on P1")
    program.stop()


def case_program_function_runs_what_the_keyboard_holds(work):
    """A starts a program (applied); its target is changed on screen, not applied: pressing A on
    the keyboard starts the applied program; after Apply, the new one."""
    tools = os.path.join(work, "tools")
    os.makedirs(tools)
    applied, edited = os.path.join(tools, "applied.exe"), os.path.join(tools, "edited.exe")
    for target in (applied, edited):
        shutil.copy(e.PROBE, target)
    folder, program = keyset.start(work, matrix_changes=[(A, RUN_PROGRAM_ON_A)],
                                   aux_changes=[(A, e.winepath(applied))])
    keyset.click_key(program, "A")
    keyset.dialog_click(keyset.TABS["advanced"])
    keyset.dialog_click(keyset.ADVANCED_OPEN[1], editor=True)  # the program row
    check(wait(lambda: window("Open") is not None, 15), "the program row's chooser did not open")
    e.ready("Open")
    xdo("type", "--delay", 20, e.winepath(edited))
    xdo("key", "Return")
    check(wait(lambda: window("Open") is None, 10), "the chooser did not take the path")
    keyset.dialog_click(keyset.OK)
    keyset.dialog_closed()

    def started():
        return [os.path.basename(t) for t in (applied, edited) if os.path.exists(t + ".log")]
    kv("queue", A_PRESSED_FOR_PROGRAM)
    check(wait(started, 15) == ["applied.exe"], "pressing A started %s, not the applied program" % started())
    e.apply_and_wait(program)
    kv("queue", A_PRESSED_FOR_PROGRAM)
    check(wait(lambda: "edited.exe" in started(), 15), "after Apply, pressing A does not start the new program")
    program.stop()


def frames_recorded():
    """How many frames the keyboard was sent since it was last cleared (accepted or not)."""
    line = next(line for line in kv("state").splitlines() if "frames recorded" in line)
    return int(line.split("frames recorded")[1].split()[0])


def case_exit_during_transfer(work):
    """0x700 right after the first macro frame: map and slots end up of one profile."""
    ids = [0x5101 + i for i in range(6)]
    folder, program = start(work, macros=[(m, "M%d" % i) for i, m in enumerate(ids)])
    program.stop()
    # Six different macros on six keys of profile 1, written before the next start.
    macros_on_profile(0, ids, [32, 31, 70, 121, 113, 89])
    os.remove(os.path.join(folder, "profile", "1.cfg"))  # the registry is the newer copy
    program = e.Program(folder, clean=False)
    program.wait_started()
    program.show()
    kv("clear")
    program.click(e.APPLY)
    check(wait(lambda: frames_recorded() > 0, 20, 0.05), "no macro frame arrived")
    probe("post", e.TITLE, "0x700")
    check(program.ended(60), "the program did not end")
    complete, sent = keyboard()
    check(complete, "the keyboard's key map is incomplete after the exit")
    check(sent == matrix(0), "the keyboard's map is not the stored profile's")
    slots = slots_uploaded()
    used = sorted({((code >> 16) & 0xFF) - 1 for code in sent if code & 0xFF == 8 and code >> 24 == 0xFF})
    check(used and set(used) <= set(slots), "keys point at slots %s, uploaded %s" % (used, slots))
    check(stored_index() == 0, "nCurFile %d" % stored_index())


def slots_uploaded():
    return [int(s) for s in kv("state").split("macro slots uploaded:")[1].split("\n")[0].split()]


def case_deleted_macro_leaves_every_profile(work):
    """A macro used in two profiles is deleted: no entry anywhere, counts consistent."""
    m, other = 0x6D01, 0x6D02
    folder, program = start(work, macros=[(m, "Gone"), (other, "Stays")])
    keyset.choose_first_macro(program, "F")
    e.apply_and_wait(program)
    program.click(e.PROFILES[1])
    keyset.choose_first_macro(program, "G")
    e.apply_and_wait(program)
    check(use_count(m) == 2, "use count %s with two profiles using it" % use_count(m))
    page = macro.Page.__new__(macro.Page)
    page.program = program
    macro.Page.current = page
    program.click(macro.MACRO_TAB, page=False)
    order = [i for i, _ in macro.macros()]
    page.click(macro.macro_row(order.index(m)))
    page.click(macro.at(macro.DELETE))
    macro.answer_box(False)  # closing the box goes ahead
    check(macro.record(m) is None, "the macro is still stored")
    program.click(e.TABS[0], page=False)
    program.click(e.PROFILES[0])
    program.stop()
    program = e.Program(folder, clean=False)
    program.wait_started()
    for p in range(5):
        check(m not in use_entries(profile_value(p, "MacroUseCount")), "profile %d still names the macro" % (p + 1))
        check(m not in use_entries(profile_file(folder, p)[83840:84080]), "file %d still names the macro" % (p + 1))
    check(use_count(other) == 0, "the other macro's count is %s" % use_count(other))
    program.stop()


def case_lighting_through_the_apply_button(work):
    """A swatch clicked on the real lighting page, applied with the real button."""
    folder, program = start(work)
    program.click(e.TABS[1], page=False)
    program.click(centre(SWATCH, LIGHT_PAGE_ORIGIN))
    kv("clear")
    e.apply_and_wait(program)
    check(keyboard_colour() == SWATCH_COLOUR, "the keyboard shows %s" % (keyboard_colour(),))
    red, green, blue = struct.unpack_from("<III", profile_value(0, "ConfigInfo"), 524)
    check((red, green, blue) == SWATCH_COLOUR, "ConfigInfo holds %s" % ((red, green, blue),))
    program.stop()


def case_typed_text_kept_across_tabs(work):
    """Profile text typed, another tab visited, then applied: the text is stored."""
    folder, program = start(work)
    program.click(e.PROFILE_TEXT)
    xdo("type", "--delay", 30, "raid night")
    program.click(e.TABS[1], page=False)
    program.click(e.TABS[0], page=False)
    e.apply_and_wait(program)
    text = profile_value(0, "ConfigInfo")[4:524].decode("utf-16-le").split("\0")[0]
    check(text == "raid night", "the stored profile text is %r" % text)
    program.stop()


def case_link_waits_for_the_key_setting_dialog(work):
    """No profile switch while a dialog is open; it happens once the dialog closes."""
    folder, game = linked_game(work)
    program = e.Program(folder, clean=False)
    program.wait_started()
    program.show()
    keyset.click_key(program, "A")
    foreground = e.in_foreground(game)
    try:
        # Several ticks of the link timer while the dialog is open: nothing switches.
        e.quiet_period(3 * LINK_TIMER, e.PAGE_TITLE)
        check(stored_index() == 0, "the profile switched while the key setting dialog was open")
        check(window(keyset.SETTING) is not None, "the key setting dialog went away")
        probe("post", keyset.SETTING, "0x10")
        keyset.dialog_closed()
        check(wait(lambda: stored_index() == 1, 30), "the switch did not follow when the dialog closed")
    finally:
        probe("post", "ShellProbeForeground", "0x10")
        foreground.wait(30)
    program.stop()


CASES = [
    case_macro_kept_after_refused_apply,
    case_backup_after_factory_restore,
    case_edit_during_a_transfer,
    case_linked_program_tried_once,
    case_link_switch_keeps_the_edit_on_screen,
    case_link_during_the_import_dialog,
    case_program_function_runs_what_the_keyboard_holds,
    case_exit_during_transfer,
    case_deleted_macro_leaves_every_profile,
    case_lighting_through_the_apply_button,
    case_typed_text_kept_across_tabs,
    case_link_waits_for_the_key_setting_dialog,
]


def main(argv):
    e.configure(argv[1])
    e.start_session()
    if window() is not None:
        probe("post", e.TITLE, "0x700")
        if not wait(lambda: window() is None, 15):
            print("FAIL  a TavixZ38Config left running by an earlier test does not end")
            return 1
    return e.run_cases(CASES, "sequence-e2e.", argv[2:], dialogs=(keyset.SETTING, "Open", "Save As", "Info Box"))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
