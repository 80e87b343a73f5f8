#!/usr/bin/env python3
"""How fast a linked profile reaches the keyboard, as figures (it passes or fails nothing).

    link_switch_benchmark.py BUILD_DIR [ROUNDS]

Profile 2 is linked to a stand-in game. Each round brings the game to the front and times,
on the clock the simulated keyboard stamps its frames with, from the moment the game's
window took the foreground to the last frame of the apply that writes profile 2. The floor
is what the protocol itself waits before that frame for a profile without macros: 20 ms
before the transfer, 10 ms after the key-map command, 20 ms before each of its 20 data
blocks and 20 ms before each of the four light commands.
"""
import os
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e as e  # noqa: E402

FLOOR_MS = 20 + 10 + 20 * 20 + 4 * 20


def frame_times():
    return [float(line.split()[0]) for line in e.kv("record").splitlines() if " ms  code " in line]


def stored_index():
    return struct.unpack("<I", e.reg(e.SETTINGS_KEY, "nCurFile"))[0]


def main(argv):
    e.configure(argv[1])
    rounds = int(argv[2]) if len(argv) > 2 else 5
    e.wine("cmd.exe", "/c", "exit")
    e.kv("remove", "0")
    work = tempfile.mkdtemp(dir=os.path.join(e.BUILD, ".wine-state"), prefix="link-bench.")
    folder = e.program_folder(work)
    game = os.path.join(work, "games", "shell_probe.exe")
    os.makedirs(os.path.dirname(game))
    shutil.copy(e.PROBE, game)
    e.probe("reg-delete", "Software\\TAVIX")
    table = bytearray(2620)
    table[524:1048] = struct.pack("<I", 1) + e.utf16(e.winepath(game))
    e.reg_set(e.SETTINGS_KEY, "ProCfg", bytes(table))
    e.reg_set(e.SETTINGS_KEY, "nCurFile", b"\0\0\0\0")
    program = e.Program(folder, clean=False)
    program.wait_started()
    latencies, starts = [], []
    try:
        for _ in range(rounds):
            e.reg_set(e.SETTINGS_KEY, "nCurFile", b"\0\0\0\0")
            # The program books profile 1 as the keyboard's again when it is written back.
            e.probe("post", e.TITLE, "0x707")
            e.wait(lambda: (e.window() or (False,))[0], 10)
            program.click(e.PROFILES[0])
            e.apply_and_wait(program)
            # Sent, not posted: under Wine without a window manager, hiding a window holds its
            # thread for about 2 s (it waits to hear that the window was withdrawn); the round
            # starts once the program has caught up, as when a user has moved on to a game.
            e.probe("send", e.TITLE, "0x706")
            e.kv("clear")
            game_process = subprocess.Popen(["/usr/lib/wine/wine64", game, "foreground", "30"], cwd=e.BUILD,
                                            env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                            stderr=subprocess.DEVNULL, text=True)
            line = game_process.stdout.readline()
            in_front = float(line.split()[1])
            switched = e.wait(lambda: stored_index() == 1, 30, 0.1)
            frames = frame_times()
            e.probe("post", "ShellProbeForeground", "0x10")
            game_process.wait(30)
            if switched and frames:
                latencies.append(max(frames) - in_front)
                starts.append(min(frames) - in_front)
    finally:
        program.stop()
        shutil.rmtree(work, ignore_errors=True)
    if not latencies:
        print("link switch: no switch measured")
        return 1
    print("link switch to the last frame: median %.0f ms over %d rounds (floor %d ms, goal <= %d ms); rounds %s;"
          " to the first frame %s ms" % (statistics.median(latencies), len(latencies), FLOOR_MS, FLOOR_MS + 50,
                                        " ".join("%.0f" % v for v in latencies), " ".join("%.0f" % v for v in starts)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
