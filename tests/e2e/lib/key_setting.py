"""The key setting dialog, driven as a user does: its places (the layout tables' pixels), a
program started with chosen key codes, a key clicked on the keyboard picture, the dialog's
buttons and editors clicked, what the keyboard, the registry and the profile file then hold."""
import os
import struct
import time

import e2e as e
from e2e import check, kv, probe, reg, reg_set, wait, window, xdo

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
    return e.steady(lambda: probe("pixels", e.TITLE, box[0] + e.PAGE[0], box[1] + e.PAGE[1], box[2] - box[0],
                                  box[3] - box[1]))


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
