#!/usr/bin/env python3
"""Start-up cost of TavixZ38Config under Wine, as figures (it passes or fails nothing).

    startup_benchmark.py BUILD_DIR [ROUNDS]

- time from process start to the notification-area icon being present, against the time
  an empty Win32 program (shell_probe's window) needs to its first window, in the same
  Wine session: both are started the same way and watched from outside with xdotool;
- time from starting the program a second time, which is how a user brings the window up,
  to the window being on the screen, against the same empty program;
- private memory of the program idle in the tray after its window was shown once and
  hidden again.
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
import e2e as e  # noqa: E402


def visible(name):
    return e.xdo("search", "--onlyvisible", "--name", name).split()


def time_to(command, cwd, name):
    started = time.time()
    process = subprocess.Popen(command, cwd=cwd, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    while not visible(name):
        time.sleep(0.005)
    return time.time() - started, process


def private_kib(name):
    pids = subprocess.run(["pgrep", "-f", name], capture_output=True, text=True).stdout.split()
    best = 0
    for pid in pids:
        try:
            with open("/proc/%s/smaps_rollup" % pid) as f:
                fields = dict(line.split(":", 1) for line in f if ":" in line)
            private = sum(int(fields[k].split()[0]) for k in ("Private_Clean", "Private_Dirty"))
            best = max(best, private)
        except (OSError, KeyError, ValueError):
            pass
    return best


def main(argv):
    e.configure(argv[1])
    rounds = int(argv[2]) if len(argv) > 2 else int(os.environ.get("ROUNDS", 5))
    e.wine("cmd.exe", "/c", "exit")
    work = tempfile.mkdtemp(dir=os.path.join(e.BUILD, ".wine-state"), prefix="startup-bench.")
    folder = e.program_folder(work)
    empty, program, shown = [], [], []
    for _ in range(rounds):
        seconds, process = time_to(["bash", e.LAUNCHER, e.BUILD, e.PROBE, "foreground", "1"], e.BUILD,
                                   "^ShellProbeForeground$")
        empty.append(seconds)
        empty_memory = private_kib("shell_probe.exe")
        process.wait(30)
        e.wait(lambda: not visible("^ShellProbeForeground$"), 10)
        seconds, process = time_to(["bash", e.LAUNCHER, e.BUILD, os.path.join(folder, "TavixZ38Config.exe")], folder,
                                   "^Wine System Tray$")
        program.append(seconds)
        # Its start is over once the keyboard page answers (the pages are made then).
        e.wait(lambda: e.probe("sync", e.PAGE_TITLE, 30000) == "1", 30)
        seconds, second = time_to(["bash", e.LAUNCHER, e.BUILD, os.path.join(folder, "TavixZ38Config.exe")], folder,
                                  "^%s$" % e.TITLE)
        shown.append(seconds)
        second.wait(30)
        e.settle()
        e.probe("post", e.TITLE, "0x706")
        e.wait(lambda: not e.mapped(e.TITLE), 10)
        e.settle()
        memory = private_kib("TavixZ38Config.exe")
        e.probe("post", e.TITLE, "0x700")
        process.wait(30)
        e.wait(lambda: not visible("^Wine System Tray$"), 10)
    empty_median, program_median = statistics.median(empty), statistics.median(program)
    print("empty Win32 program to its first window: median %.0f ms (%s)" %
          (empty_median * 1000, ", ".join("%.0f" % (s * 1000) for s in empty)))
    print("TavixZ38Config to its notification icon: median %.0f ms (%s)" %
          (program_median * 1000, ", ".join("%.0f" % (s * 1000) for s in program)))
    print("ratio %.2f" % (program_median / empty_median))
    shown_median = statistics.median(shown)
    print("second start to the window back from the tray: median %.0f ms (%s)" %
          (shown_median * 1000, ", ".join("%.0f" % (s * 1000) for s in shown)))
    print("show ratio %.2f" % (shown_median / empty_median))
    print("private memory idle in the tray after showing once: %.1f MB" % (memory / 1024.0))
    print("for comparison, the empty Win32 program's private memory under the same Wine: %.1f MB" %
          (empty_memory / 1024.0))


if __name__ == "__main__":
    main(sys.argv)
