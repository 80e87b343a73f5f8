#!/usr/bin/env python3
"""The macro page as a user meets it.

The real TavixZ38Config runs in the build tree's Wine session with the simulated keyboard;
xdotool clicks and types real keys on the X display, which reach the program through the
keyboard hook; results are read back from the macro store in the registry, the profile and
the simulated keyboard's record. Screenshots go to BUILD/e2e-shots.

    macro_e2e.py BUILD_DIR [CASE...]
"""
import os
import struct
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e  # noqa: E402
from e2e import Program, check, probe, reg, reg_set, shot, shot_window, wait, window, xdo  # noqa: E402
from macro_page import (DELETE, DELETE_EVENT, INSERT, KEY_CHOICE, MACRO_TAB, MODIFY, OK, PAUSE_CHOICE,  # noqa: E402
                        PAUSE_TOGGLE, RECORD, REPEAT, VALUE, Page, answer_box, at, away, edit_text,
                        event_row, kinds, late_key, macro_probe, macro_row, macros, new_id, pause, press, record,
                        record_button_look, release, until, value_panel_open, write_macro)


# ---------------------------------------------------------------------------------------------

def case_record(work):
    page = Page(work)
    before = page.new_macro("Combo")
    page.click(at(RECORD))
    xdo("keydown", "a")
    time.sleep(0.15)
    xdo("keyup", "a")
    time.sleep(0.3)
    xdo("keydown", "b")
    away(page)
    shot_window("guide-macros-recording")
    xdo("keyup", "b")
    e2e.settle()
    page.click(at(RECORD))
    macro = new_id(before)
    r = record(macro)
    check(r is not None, "nothing stored")
    check(kinds(r["events"]) == "+41 p -41 p +42 p -42", "recorded %s" % kinds(r["events"]))
    check(r["events"][1] & 0xFFFFFF >= 100, "the pause %d ms was not measured" % (r["events"][1] & 0xFFFFFF))
    check(r["size"] == 700 + 4 * 7 and len(r["bytes"]) == r["size"], "size %d" % r["size"])
    check(r["tag"] == 0xE8E80010 and r["id"] == macro and r["name"] == "Combo", "header %r" % r)
    check(r["bytes"][12:16] == b"\0\xff\0\0", "first save flags %s" % r["bytes"][12:16].hex())
    check(r["repeat"] == 1, "repeat %d" % r["repeat"])
    away(page)
    shot_window("guide-macros")

    # With the pause toggle checked no pauses are recorded; a held key records one press.
    page.click(at(PAUSE_TOGGLE))
    page.click(at(RECORD))
    xdo("keydown", "a")
    time.sleep(1.2)  # auto-repeat
    xdo("keyup", "a")
    page.type("b")
    page.click(at(RECORD))
    r = record(macro)
    check(kinds(r["events"]) == "+41 -41 +42 -42", "recorded with the toggle %s" % kinds(r["events"]))
    check(r["bytes"][12:16] == b"\0\0\0\0", "second save flags %s" % r["bytes"][12:16].hex())

    # Esc and Space do not reach the page's buttons: the window stays, no recording starts.
    page.key("Escape", "space")
    page.type("q")
    check(wait(window, 3) and window()[0], "Esc hid the window")
    until(lambda: kinds(record(macro)["events"]) == "+41 -41 +42 -42")
    check(kinds(record(macro)["events"]) == "+41 -41 +42 -42", "Space started a recording")
    page.stop()


def case_limit_and_repeat(work):
    page = Page(work)
    before = page.new_macro("Long")
    page.click(at(PAUSE_TOGGLE))
    page.click(at(RECORD))
    away(page)
    xdo("type", "--delay", 25, "abcdefghij" * 9)
    # The page adds the rows one key at a time: beside other busy programs it can still be
    # working through the typed keys 10 s after the last one.
    check(wait(lambda: window("Info Box") is not None, 60), "no warning at the row limit")
    e2e.ready("Info Box")
    full = shot("guide-macros-warning")
    w = window()
    e2e.run(["convert", full, "-crop", "%dx%d+%d+%d" % (w[3], w[4], w[1], w[2]), "+repage", full])
    answer_box(False)
    e2e.quiet_period(1.0, "TavixZ91MacroManager")
    check(window("Info Box") is None, "a second warning")
    page.click(at(RECORD))
    r = record(new_id(before))
    check(161 <= len(r["events"]) <= 162, "%d rows stored" % len(r["events"]))
    check(window("Info Box") is None, "a warning after the recording")

    # The repeat edit: 70000 becomes 65534 (stored 65533), 0 becomes 1, an emptied text waits.
    macro = r["id"]
    page.click(at(REPEAT))
    page.key("End", *["BackSpace"] * 5)
    page.type("70000")
    until(lambda: edit_text(REPEAT) == "65534")
    check(edit_text(REPEAT) == "65534", "70000 shows %r" % edit_text(REPEAT))
    until(lambda: record(macro)["repeat"] == 65533)
    check(record(macro)["repeat"] == 65533, "stored %d" % record(macro)["repeat"])
    page.key(*["BackSpace"] * 5)
    until(lambda: edit_text(REPEAT) == "")
    check(edit_text(REPEAT) == "", "an emptied edit shows %r" % edit_text(REPEAT))
    until(lambda: record(macro)["repeat"] == 1)
    check(record(macro)["repeat"] == 1, "empty stored as %d" % record(macro)["repeat"])
    page.type("5")
    until(lambda: edit_text(REPEAT) == "5")
    check(edit_text(REPEAT) == "5", "empty then 5 shows %r" % edit_text(REPEAT))
    until(lambda: record(macro)["repeat"] == 5)
    check(record(macro)["repeat"] == 5, "stored %d" % record(macro)["repeat"])
    page.key("BackSpace")
    page.type("0")
    until(lambda: edit_text(REPEAT) == "1")
    check(edit_text(REPEAT) == "1", "0 shows %r" % edit_text(REPEAT))
    until(lambda: record(macro)["repeat"] == 1)
    check(record(macro)["repeat"] == 1, "0 stored as %d" % record(macro)["repeat"])
    page.key("BackSpace")
    page.click(macro_row(8))  # the edit loses the focus
    until(lambda: edit_text(REPEAT) == "1")
    check(edit_text(REPEAT) == "1", "an empty edit left as %r" % edit_text(REPEAT))
    page.stop()


def case_insert_modify_delete(work):
    macro = 0x00AB0001
    page = Page(work, setup=lambda: write_macro(macro, "Edit me", [press(0x41), pause(300000), release(0x41),
                                                                     press(0x42), release(0x42)], repeat=4))

    def events():
        stored = record(macro)["events"]
        return kinds(stored) + " " + " ".join(str(e & 0xFFFFFF) for e in stored if e >> 24 == 0xA0)

    # Modify of a key row before any recording: the hook is installed for it.
    page.click(event_row(0))
    page.click(at(MODIFY))
    page.key("d")
    until(lambda: edit_text(VALUE) == "D")
    check(edit_text(VALUE) == "D", "the captured key shows %r" % edit_text(VALUE))
    # A keystroke that reaches the page besides the hook's report types nothing into the edit.
    edit = late_key(at(VALUE), "x")
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +42 -42 300000")
    check(events() == "+44 p -41 +42 -42 300000", "modify key: %s" % events())
    # The click came after that key in the page's queue: the edit has had it by now.
    check(macro_probe("handle-text", edit) == "[D]", "a late key reached the captured key: %r"
          % macro_probe("handle-text", edit))
    until(lambda: record(macro)["repeat"] == 4)
    check(record(macro)["repeat"] == 4, "the repeat count changed")

    # Insert a captured key before row 3: a press and a release.
    page.click(event_row(3))
    page.click(at(INSERT))
    page.click(at(KEY_CHOICE))
    page.key("c")
    # Nor does one move the list's selection, and with it the place of the insert.
    late_key(event_row(3), "0x28")
    away(page)
    shot_window("guide-macros-insert")
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 300000")
    check(events() == "+44 p -41 +43 -43 +42 -42 300000", "insert key: %s" % events())

    # A pause before the row after a pause merges into it, capped at 327670 ms.
    for typed, expected in (("200", 300200), ("99999", 327670)):
        page.click(event_row(2))
        page.click(at(INSERT))
        page.click(at(PAUSE_CHOICE))
        page.type(typed)
        page.click(at(OK))
        until(lambda: events() == "+44 p -41 +43 -43 +42 -42 %d" % expected)
        check(events() == "+44 p -41 +43 -43 +42 -42 %d" % expected, "insert pause %s: %s" % (typed, events()))
    # A negative pause changes nothing.
    page.click(event_row(3))
    page.click(at(INSERT))
    page.click(at(PAUSE_CHOICE))
    page.key("minus", "5")  # typed as keys: xdotool's remapping of "-" loses keys under Wine
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 327670")
    check(events() == "+44 p -41 +43 -43 +42 -42 327670", "insert -5: %s" % events())

    # Modify a pause while the insert panel is open: the pause is replaced, nothing inserted.
    page.click(at(INSERT))
    page.click(at(PAUSE_CHOICE))
    page.click(event_row(1))
    page.click(at(MODIFY))
    page.type("500")
    away(page)
    shot_window("guide-macros-value")
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 500")
    check(events() == "+44 p -41 +43 -43 +42 -42 500", "modify pause: %s" % events())
    page.click(at(INSERT))
    page.click(at(KEY_CHOICE))
    page.click(event_row(1))
    page.click(at(MODIFY))
    page.type("700")
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 700")
    check(events() == "+44 p -41 +43 -43 +42 -42 700", "modify pause after a key choice: %s" % events())
    page.click(event_row(1))
    page.click(at(MODIFY))
    page.key("minus", "5")
    page.click(at(OK))
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 700")
    check(events() == "+44 p -41 +43 -43 +42 -42 700", "modify to -5: %s" % events())

    # The first row cannot go while a pause follows it.
    page.click(event_row(0))
    page.click(at(DELETE_EVENT))
    answer_box(False)
    until(lambda: events() == "+44 p -41 +43 -43 +42 -42 700")
    check(events() == "+44 p -41 +43 -43 +42 -42 700", "first row deleted: %s" % events())
    page.click(event_row(3))
    page.click(at(DELETE_EVENT))
    until(lambda: events() == "+44 p -41 -43 +42 -42 700")
    check(events() == "+44 p -41 -43 +42 -42 700", "delete row 3: %s" % events())
    page.stop()


def case_rename_and_delete(work):
    kept, used = 0x00AB0002, 0x00AB0003

    def setup():
        write_macro(kept, "Kept", [press(0x41), release(0x41)])
        write_macro(used, "Used", [press(0x42), release(0x42)], use=2)
    probe("reg-delete", "Software\TAVIX")
    setup()
    first = Program(e2e.program_folder(work, "first"), clean=False)
    first.wait_started()
    first.stop()
    table = struct.pack("<IiIi", 0x1234, 1, used, 2) + b"\0" * 224
    reg_set(e2e.PROFILE_KEY + "0", "MacroUseCount", table)
    page = Page(work, clean=False)
    order = [m for m, _ in macros()]
    row_kept, row_used = order.index(kept), order.index(used)

    page.click(macro_row(row_kept), double=True)
    page.type("ABCDEFGHIJKLMNOPQRSTUVWXY", delay=30)
    page.key("Return")
    until(lambda: record(kept)["name"] == "ABCDEFGHIJKLMNOPQRS")
    check(record(kept)["name"] == "ABCDEFGHIJKLMNOPQRS", "renamed to %r" % record(kept)["name"])
    page.click(macro_row(row_kept), double=True)
    page.type("Other")
    page.key("Escape")
    until(lambda: record(kept)["name"] == "ABCDEFGHIJKLMNOPQRS")
    check(record(kept)["name"] == "ABCDEFGHIJKLMNOPQRS", "Esc wrote %r" % record(kept)["name"])
    check(wait(window, 3) and window()[0], "Esc hid the window")

    # A used macro: OK keeps it, closing the box deletes it and frees its use-table entry.
    page.click(macro_row(row_used))
    page.click(at(DELETE))
    answer_box(True)
    check(record(used) is not None, "OK deleted the macro")
    page.click(at(DELETE))
    answer_box(False)
    check(record(used) is None, "closing the box kept the macro")
    until(lambda: [m for m, _ in macros()] == [kept])
    check([m for m, _ in macros()] == [kept], "stored macros %s" % macros())
    page.click(e2e.TABS[0], page=False) if False else page.program.click(e2e.TABS[0], page=False)
    e2e.apply_and_wait(page.program)
    stored = reg(e2e.PROFILE_KEY + "0", "MacroUseCount")
    # The deleted macro's entry is gone, and so is the entry of a macro that is not stored.
    check(stored[:16] == bytes(16), "use table after delete: %s" % stored[:16].hex())
    # After a deletion any remaining macro loads with a click.
    page.program.click(MACRO_TAB, page=False)
    page.click(macro_row(0))
    page.click(at(RECORD))
    page.type("x")
    page.click(at(RECORD))
    check(kinds(record(kept)["events"]).startswith("+58"), "the remaining macro did not load")
    page.stop()


def case_mends(work):
    m1, m2 = 0x00AB0011, 0x00AB0012

    def setup():
        write_macro(m1, "M1", [press(0x41), release(0x41)])
        write_macro(m2, "M2", [press(0x42), pause(50), release(0x42)])
    page = Page(work, setup=setup)
    order = [m for m, _ in macros()]
    top = order[0]
    other = order[1]
    before = {m: record(m)["events"] for m in order}

    # Keyboard selection: the row under the mouse is not the selected one.
    page.click(macro_row(0))
    page.key("Down")
    page.click(at(REPEAT))
    page.key("End", "BackSpace")
    page.type("3")
    until(lambda: record(top)["events"] == before[top])
    check(record(top)["events"] == before[top], "the top macro's events changed")
    until(lambda: record(other)["events"] == before[other])
    check(record(other)["events"] == before[other], "the macro chosen by keyboard lost its events")
    check(record(other)["repeat"] == 3 and record(top)["repeat"] == 1, "repeat went to the wrong macro")

    # Choosing another macro while recording saves the recording where it was made.
    page.click(at(RECORD))
    page.type("k")
    page.click(macro_row(0))
    until(lambda: kinds(record(other)["events"]) == "+4b p -4b")
    check(kinds(record(other)["events"]) == "+4b p -4b", "recording saved as %s" % kinds(record(other)["events"]))
    until(lambda: record(top)["events"] == before[top])
    check(record(top)["events"] == before[top], "the newly chosen macro changed")
    page.type("j")
    until(lambda: kinds(record(other)["events"]) == "+4b p -4b")
    check(kinds(record(other)["events"]) == "+4b p -4b", "recording went on after the change of macro")

    # Another tab ends the recording with its save: what is typed there stays out of the macro.
    page.click(at(RECORD))
    page.type("v")
    page.program.click(e2e.TABS[3], page=False)
    page.type("file")
    page.program.click(MACRO_TAB, page=False)
    until(lambda: kinds(record(top)["events"]) == "+56 p -56")
    check(kinds(record(top)["events"]) == "+56 p -56", "recording across tabs: %s" % kinds(record(top)["events"]))

    # New while recording keeps what was recorded in the macro it was started on.
    page.click(macro_row(0))
    page.click(at(RECORD))
    page.type("n")
    page.new_macro("Fresh")
    until(lambda: kinds(record(top)["events"]) == "+4e p -4e")
    check(kinds(record(top)["events"]) == "+4e p -4e", "recording before New: %s" % kinds(record(top)["events"]))

    # Deleting the macro being recorded ends the recording; nothing is written anywhere.
    b = page.new_macro("Doomed")
    page.click(at(RECORD))
    page.type("q")
    page.click(at(DELETE))
    page.type("w")
    until(lambda: {m for m, _ in macros()} == b)
    check({m for m, _ in macros()} == b, "stored after deleting while recording: %s" % macros())
    check(record(0xFFFFFFFF) is None, "a record under ffffffff")
    page.click(at(REPEAT))
    page.type("7")
    until(lambda: {m for m, _ in macros()} == b)
    check({m for m, _ in macros()} == b, "a save without a current macro wrote: %s" % macros())

    # A recording survives the page going away: exit while recording saves it.
    b = page.new_macro("Exit")
    page.click(at(RECORD))
    page.type("z")
    probe("post", e2e.TITLE, "0x700")
    check(page.program.ended(20), "exit while recording did not end the program")
    until(lambda: kinds(record(new_id(b))["events"]) == "+5a p -5a")
    check(kinds(record(new_id(b))["events"]) == "+5a p -5a", "exit lost the recording: %r" % macros())

    # Device removal while recording on the support tab's way: the recording is saved too.
    page = Page(work, clean=False)
    b = page.new_macro("Removed")
    page.click(at(RECORD))
    page.type("y")
    probe("device", e2e.TITLE, "removal", "\\\\?\\usb#vid_5e7d&pid_4005#7&1#{a5dcbf10-6530-11d2-901f-00c04fb951ed}")
    check(page.program.ended(20), "removal did not end the program")
    until(lambda: kinds(record(new_id(b))["events"]) == "+59 p -59")
    check(kinds(record(new_id(b))["events"]) == "+59 p -59", "removal lost the recording")

    # A long macro is stored whole: an inserted key reaches the store.
    long_id = 0x00AB0020
    events = [press(0x41) if i % 2 == 0 else release(0x41) for i in range(600)]
    page = Page(work, clean=False, setup=lambda: write_macro(long_id, "Long", events))
    order = [m for m, _ in macros()]
    page.click(macro_row(order.index(long_id)))
    page.click(event_row(0))
    page.key("Home")  # the list shows its end after loading
    page.click(at(INSERT))
    page.click(at(KEY_CHOICE))
    page.key("c")
    page.click(at(OK))
    stored = record(long_id)["events"]
    check(len(stored) == 602 and kinds(stored[:3]) == "+43 -43 +41", "long macro stored %d events" % len(stored))
    page.stop()


def case_panels_and_recording(work):
    macro = 0x00AB0040
    keys = [press(0x41), pause(100), release(0x41), press(0x42), release(0x42)]
    page = Page(work, setup=lambda: write_macro(macro, "Keys", keys))

    def events():
        return kinds(record(macro)["events"])

    def stored(expected):
        return wait(lambda: events() == expected, 10)

    def ok_closes_the_panel():
        page.click(at(OK))
        check(wait(lambda: not value_panel_open(), 10), "OK left the value panel open")

    # A key captured for an insert is not the key of a later Modify that captured none.
    page.click(event_row(0))
    page.click(at(INSERT))
    page.click(at(KEY_CHOICE))
    page.key("c")
    page.click(at(MODIFY))
    ok_closes_the_panel()
    until(lambda: events() == "+41 p -41 +42 -42")
    check(events() == "+41 p -41 +42 -42", "an earlier key landed in Modify's OK: %s" % events())

    # Modify of a key row, then OK on a pause row: the capture ends with it, so a recording
    # afterwards records.
    page.click(event_row(3))
    page.click(at(MODIFY))
    page.click(event_row(1))
    ok_closes_the_panel()
    until(lambda: record(macro)["events"] == keys)
    check(record(macro)["events"] == keys, "OK on the pause changed the macro: %s" % events())
    page.click(at(RECORD))
    page.type("k")
    page.click(at(RECORD))
    check(stored("+4b p -4b"), "recording after OK on a pause: %s" % events())

    # Record while the key choice captures: the panel closes and the recording records.
    page.click(event_row(0))
    page.click(at(INSERT))
    page.click(at(KEY_CHOICE))
    check(wait(value_panel_open, 10), "the key choice opened no value panel")
    page.click(at(RECORD))
    check(wait(lambda: not value_panel_open(), 10), "Record left the key choice's panel open")
    page.type("j")
    page.click(at(RECORD))
    check(stored("+4a p -4a"), "recording started from the key choice: %s" % events())

    # Pause choice during a recording ends it with its save; the button reads Record again.
    idle = record_button_look(page)
    page.click(at(RECORD))
    page.type("m")
    check(wait(lambda: record_button_look(page) != idle, 10), "the record button did not change while recording")
    page.click(at(INSERT))
    page.click(at(PAUSE_CHOICE))
    check(stored("+4d p -4d"), "Pause choice did not end the recording with its save: %s" % events())
    check(wait(lambda: record_button_look(page) == idle, 10), "the record button does not read Record again")
    away(page)
    shot_window("macros-pause-choice-after-recording")
    page.type("30")
    ok_closes_the_panel()
    until(lambda: events() == "+4d p -4d")
    check(events() == "+4d p -4d", "typing the pause reached the macro: %s" % events())
    page.stop()


def case_escape_in_edits(work):
    macro = 0x00AB0050
    page = Page(work, setup=lambda: write_macro(macro, "Esc", [press(0x41), pause(100), release(0x41)], repeat=4))

    def visible():
        return wait(lambda: (window() or (False,))[0], 2)

    # The repeat edit: Esc puts back what it held before the typing, and the stored count.
    shown = edit_text(REPEAT)
    page.click(at(REPEAT))
    page.key("End", "BackSpace")
    page.type("9")
    check(wait(lambda: edit_text(REPEAT) == "9" and record(macro)["repeat"] != 4, 10),
          "typing 9 did not change the count")
    page.key("Escape")
    check(wait(lambda: edit_text(REPEAT) == shown, 10),
          "Esc left %r in the repeat edit, not %r" % (edit_text(REPEAT), shown))
    check(visible(), "Esc in the repeat edit hid the window")
    check(wait(lambda: record(macro)["repeat"] == 4, 10), "Esc left the stored count at %d" % record(macro)["repeat"])

    # The value edit of Modify on a pause: the typing goes, the panel stays for the next try.
    page.click(event_row(1))
    page.click(at(MODIFY))
    page.type("123")
    check(wait(lambda: edit_text(VALUE) == "123", 10), "the value edit shows %r" % edit_text(VALUE))
    page.key("Escape")
    check(wait(lambda: edit_text(VALUE) == "", 10), "Esc in the value edit left %r" % edit_text(VALUE))
    check(visible() and value_panel_open(), "Esc in the value edit closed the window or the panel")
    page.type("40")
    page.click(at(OK))

    def pause_is_40():
        events = record(macro)["events"]
        return kinds(events) == "+41 p -41" and events[1] & 0xFFFFFF == 40
    check(wait(pause_is_40, 10), "pause after Esc and 40: %s" % record(macro)["events"])

    # During a recording Esc in the repeat edit ends neither the recording nor the window.
    page.click(at(RECORD))
    page.type("a")
    page.click(at(REPEAT))
    page.type("7")
    check(wait(lambda: edit_text(REPEAT) != shown, 10), "typing 7 did not reach the repeat edit")
    page.key("Escape")
    check(wait(lambda: edit_text(REPEAT) == shown, 10), "Esc while recording left %r" % edit_text(REPEAT))
    check(visible(), "Esc while recording hid the window")
    page.type("b")
    page.click(at(RECORD))

    def recorded():
        return kinds(record(macro)["events"])
    check(wait(lambda: recorded().startswith("+41 p -41") and recorded().endswith("+42 p -42"), 10),
          "recorded %s" % recorded())
    page.stop()


def case_applied_encoding(work):
    macro = 0x00AB0030
    probe("reg-delete", "Software\TAVIX")
    write_macro(macro, "Folded", [press(0x41), pause(1270), pause(1270), release(0x41), press(0x42), pause(2000),
                                  pause(500), release(0x42)], repeat=2, use=1)
    program = Program(e2e.program_folder(work), clean=False)
    program.wait_started()
    program.stop()
    matrix = bytearray(reg(e2e.PROFILE_KEY + "0", "Matrix"))
    aux = bytearray(reg(e2e.PROFILE_KEY + "0", "AuxInfo"))
    matrix[50 * 4:51 * 4] = struct.pack("<I", 0xFF030008)
    aux[50 * 520:50 * 520 + 4] = struct.pack("<I", macro)
    for name, data in (("Matrix", matrix), ("AuxInfo", aux),
                       ("MacroUseCount", struct.pack("<Ii", macro, 1) + b"\0" * 232)):
        reg_set(e2e.PROFILE_KEY + "0", name, bytes(data))
    os.remove(os.path.join(program.folder, "profile", "1.cfg"))
    program = Program(program.folder, clean=False)
    program.wait_started()
    program.show()
    e2e.kv("clear")
    e2e.apply_and_wait(program)
    out = macro_probe("slots")
    slots = [bytes.fromhex(line.split()[2]) for line in out.splitlines() if len(line.split()) == 3 and
             line.split()[1] == "1"]
    expected = bytes.fromhex("0002" "7f04" "0001003f" "8004" "0005" "00010064" "00010019" "8005")
    check(len(slots) == 1, "%d slots uploaded" % len(slots))
    check(slots[0] == expected + b"\0" * (512 - len(expected)), "slot holds %s" % slots[0][:24].hex())
    program.stop()


CASES = [case_record, case_limit_and_repeat, case_insert_modify_delete, case_rename_and_delete, case_mends,
         case_panels_and_recording, case_escape_in_edits, case_applied_encoding]


def main(argv):
    e2e.configure(argv[1])
    e2e.start_session()
    return e2e.run_cases(CASES, "macro-e2e.", argv[2:], dialogs=("Info Box",))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
