#!/usr/bin/env python3
"""TavixZ38Config at display scales other than 100 %.

For each DPI the build tree's Wine prefix gets that LogPixels and a fresh session on a screen
large enough for the scaled window; the program is then used at the scaled places of the
layout tables: its window size, a key opening the key setting dialog, and a lighting swatch
reaching the simulated keyboard through the apply button. Screenshots of every window land in
BUILD/e2e-shots/dpi-*.png. The prefix is put back to 96 DPI at the end.

    dpi_e2e.py BUILD_DIR [DPI...]      (default 120 144 192)
"""
import os
import subprocess
import sys
import time

os.environ.setdefault("TAVIX_SCREEN", "2560x1600")
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "shell"))
DPIS = [int(a) for a in sys.argv[2:]] or [120, 144, 192]
sys.argv = sys.argv[:2]  # the shared helpers read only the build folder; the DPIs are ours

import shell_e2e as e  # noqa: E402
from shell_e2e import check, kv, probe, wait, window, xdo  # noqa: E402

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
    time.sleep(0.5)


def centre(box, origin=(0, 0)):
    return (origin[0] + (box[0] + box[2]) // 2, origin[1] + (box[1] + box[3]) // 2)


def keyboard_colour():
    line = next(line for line in kv("state").splitlines() if line.startswith("colour"))
    return tuple(int(v) for v in line.split()[1].split("/")[0].split(","))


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
        time.sleep(0.8)
        e.shot_window("dpi-%d-key-setting" % dpi, SETTING)
        probe("post", SETTING, "0x10")
        check(wait(lambda: window(SETTING) is None, 10), "%d DPI: the key setting dialog stays open" % dpi)
        time.sleep(0.3)

        # A swatch of the lighting page reaches the keyboard through the apply button.
        click(program, LIGHT_TAB, dpi)
        time.sleep(0.5)
        click(program, centre(SWATCH, (PAGE[0] + LIGHT_PAGE[0], PAGE[1] + LIGHT_PAGE[1])), dpi)
        e.shot_window("dpi-%d-lighting" % dpi)
        kv("clear")
        click(program, centre((APPLY[0], APPLY[1], APPLY[0], APPLY[1]), PAGE), dpi)
        wait(lambda: window("ProgressDlg.") is not None, 5, 0.1)
        check(wait(lambda: window("ProgressDlg.") is None, 60), "%d DPI: the progress window did not close" % dpi)
        time.sleep(0.8)
        check(keyboard_colour() == SWATCH_COLOUR, "%d DPI: the keyboard shows %s" % (dpi, keyboard_colour()))
    finally:
        program.stop()


def main(dpis):
    failures = []
    try:
        for dpi in dpis:
            set_dpi(dpi)
            work = os.path.join(e.BUILD, ".wine-state", "dpi-%d" % dpi)
            os.makedirs(work, exist_ok=True)
            started = time.time()
            try:
                run_at(dpi, work)
                print("ok    %d DPI %5.1f s" % (dpi, time.time() - started), flush=True)
            except Exception as error:  # report and go on with the next scale
                failures.append(dpi)
                e.shot("failed-dpi-%d" % dpi)
                print("FAIL  %d DPI: %s" % (dpi, error), flush=True)
            finally:
                e.shutil.rmtree(work, ignore_errors=True)
    finally:
        os.environ["TAVIX_SCREEN"] = "1280x1024"
        e.wine("reg", "delete", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/f")
        subprocess.run(["bash", STOP, e.BUILD], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    print("%d passed, %d failed" % (len(dpis) - len(failures), len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(DPIS))
