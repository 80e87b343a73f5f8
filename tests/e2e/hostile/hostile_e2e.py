#!/usr/bin/env python3
"""A hostile program on the same desktop changes nothing in TavixZ38Config.

The real program runs with the simulated keyboard, its window shown and every page built;
hostile_neighbour.exe, another process in the same Wine session, sets window properties and
user data on every window of the program and posts and sends each of them the program's
private messages with plausible and random parameters and system messages naming its own
windows, a few thousand random ones besides. Then no frame has reached the keyboard, the
registry under HKLM\\Software\\TAVIX and every file of the program folder are byte for byte
what they were, no window of the program has opened, closed, shown or hidden, and the
program still works: a click on key A opens the key setting dialog, and an Apply (while the
neighbour sends forged progress and close requests to its progress window) writes the
keyboard and stores what was stored before.

    hostile_e2e.py BUILD_DIR [--seed N] [--skip LIST] [--pick LIST] [--bisect]

--bisect narrows a failure down to the attempts that cause it, one after the other (each
round is a fresh start of the program; the neighbour's list of attempts is the same for the
same seed and the same windows). --skip leaves attempts out (one found, to look for more),
--pick runs only those; LIST is "I,J-K,..." (K excluded).
"""
import hashlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "lib"))
import e2e as e  # noqa: E402
from e2e import check, kv, probe, wait, window, xdo  # noqa: E402


def neighbour_program():
    return os.path.join(e.BUILD, "tests", "hostile_neighbour.exe")

SETTING = "TavixZ91Setting"
PROGRESS = "ProgressDlg."
STORED_MACRO = (0x4E01, "Kept")  # the macro page lists a stored macro: rows to forge choices on
DEFAULT_SEED = 0x5EED2038


def option(name, default=None):
    args = sys.argv[2:]
    return args[args.index(name) + 1] if name in args and args.index(name) + 1 < len(args) else default


SEED = int(option("--seed", os.environ.get("HOSTILE_SEED", hex(DEFAULT_SEED))), 0)
SKIP = option("--skip", "")  # "I,J-K,...": attempts left out (K excluded)
PICK = option("--pick", "")  # the attempts to run, all when empty


def neighbour(*args, timeout=600):
    """The neighbour's output (it runs in the program's Wine session, straight from there)."""
    return subprocess.run(["/usr/lib/wine/wine64", neighbour_program(), *[str(a) for a in args]], cwd=e.BUILD,
                          env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True, timeout=timeout).stdout


def figure(text, prefix):
    """The number after prefix in the neighbour's output."""
    for line in text.splitlines():
        if line.startswith(prefix):
            return int(line[len(prefix):].split()[0].rstrip(":,"), 0)
    return None


def frames_recorded():
    """How many frames the simulated keyboard has received (-1: it did not say)."""
    for _ in range(3):
        state = kv("state")
        if "frames recorded" in state:
            return int(state.split("frames recorded")[1].split()[0])
        time.sleep(0.2)
    return -1


def registry():
    """Every value under HKLM\\Software\\TAVIX, as reg.exe lists them: {(key, name): data}."""
    text = subprocess.run(["/usr/lib/wine/wine64", "reg", "query", "HKLM\\Software\\TAVIX", "/s"], cwd=e.BUILD,
                          env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, text=True).stdout.replace("\r", "")
    values, key = {}, None
    for line in text.splitlines():
        if line.startswith("HKEY_"):
            key = line.split("\\", 2)[-1]
            values[(key, None)] = "key"
        elif line.startswith("    ") and key is not None:
            fields = line.strip().split("    ")
            values[(key, fields[0])] = " ".join(fields[1:])
    return values


def registry_changes(before, after):
    """Which values came, went or changed, and from which byte on (of a binary value)."""
    changes = []
    for name in sorted(set(before) | set(after), key=str):
        old, new = before.get(name), after.get(name)
        if old == new:
            continue
        where = "%s\\%s" % name if name[1] is not None else name[0]
        if old is None or new is None:
            changes.append("%s %s" % (where, "came" if old is None else "went"))
            continue
        old, new = old.split(" ")[-1], new.split(" ")[-1]  # the data after the type
        first = next((i for i, (a, b) in enumerate(zip(old, new)) if a != b), min(len(old), len(new))) // 2 * 2
        changes.append("%s from byte %d: %s is now %s" % (where, first // 2, old[first:first + 32],
                                                          new[first:first + 32]))
    return changes


def files(folder):
    """Each file of the program folder (profiles, settings, everything) by its digest."""
    found = {}
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, folder)] = hashlib.sha256(f.read()).hexdigest()
    return found


def windows():
    """The program's windows: handle, parent, class, control id, shown, enabled, what it holds
    and text. Tooltips are made and shown as the pointer passes over controls: they do not
    count."""
    found = set()
    for line in neighbour("windows").splitlines():
        fields = line.split(" ", 8)
        if len(fields) == 9 and fields[2] != "tooltips_class32":
            found.add(tuple(fields[:6] + fields[7:]))
    return found


class Snapshot:
    def __init__(self, folder):
        self.registry = registry()
        self.files = files(folder)
        self.keyboard = kv("state")
        self.frames = frames_recorded()
        self.windows = windows()


def differences(before, after, what):
    """Lines of one text that the other lacks, briefly."""
    old, new = before.splitlines(), after.splitlines()
    gone = [line for line in old if line not in new][:6]
    came = [line for line in new if line not in old][:6]
    return "%s differs: was %s, is %s" % (what, gone, came)


def compare(before, after, with_keyboard=True, with_windows=True):
    """What changed between two snapshots, as a list of faults."""
    faults = []
    if with_keyboard:
        if after.frames != before.frames:
            faults.append("%s frames reached the keyboard" % ((after.frames or 0) - (before.frames or 0)))
        elif after.keyboard != before.keyboard:
            faults.append(differences(before.keyboard, after.keyboard, "the keyboard's state"))
    if after.registry != before.registry:
        faults.append("the registry under HKLM\\Software\\TAVIX changed: %s"
                      % "; ".join(registry_changes(before.registry, after.registry)[:6]))
    if after.files != before.files:
        changed = sorted(name for name in set(before.files) | set(after.files)
                         if before.files.get(name) != after.files.get(name))
        faults.append("files of the program folder changed: %s" % changed)
    if with_windows and after.windows != before.windows:
        opened = sorted(after.windows - before.windows)
        closed = sorted(before.windows - after.windows)
        faults.append("windows of the program: now %s, no longer %s" % (opened[:5], closed[:5]))
    return faults


def start(work):
    """The program with the window shown, every page built and the profile applied once:
    an apply that changes nothing then stores exactly what is stored."""
    folder = e.program_folder(work)
    probe("reg-delete", "Software\\TAVIX")
    probe("macro-write", hex(STORED_MACRO[0]), STORED_MACRO[1])
    program = e.Program(folder, clean=False)
    program.wait_started()
    check(wait(lambda: os.path.exists(os.path.join(folder, "profile", "5.cfg")), 30), "no profile files written")
    program.show()
    # Each page is made on its tab's first click; then back to the keys.
    for tab in (3, 2, 1, 0):
        program.click(e.TABS[tab], page=False)
    e.apply_and_wait(program)
    e.settle()
    return folder, program


def drain():
    """Waits until the program has taken everything posted to it so far: posted messages
    are taken in order, so once a hide posted after them has hidden the window they have
    been handled (and a show posted after that comes after what they posted in turn)."""
    probe("post", e.TITLE, "0x706")
    check(wait(lambda: window() is not None and not window()[0], 120), "the program does not hide: it is stuck")
    probe("post", e.TITLE, "0x707")
    check(wait(lambda: (window() or (False,))[0] and e.mapped(e.TITLE), 30), "the program does not show again")
    e.settle()
    e.settle(e.PAGE_TITLE)


def window_picture(name):
    """The main window's pixels (a PNG) with the pointer away from it, once they stay the
    same; the status line is blacked out: it shows the hints other programs may ask for."""
    xdo("mousemove", 1270, 1015)
    e.settle()
    w = window()
    x0, y0 = w[1], w[2]
    status = (x0 + e.PAGE[0] + e.STATUS[0], y0 + e.PAGE[1] + e.STATUS[1], x0 + e.PAGE[0] + e.STATUS[2],
              y0 + e.PAGE[1] + e.STATUS[3])
    e.steady(lambda: e.window_area(), hold=0.6)
    path = e.shot(name)
    subprocess.run(["convert", path, "-fill", "black", "-draw", "rectangle %d,%d %d,%d" % status, "-crop",
                    "%dx%d+%d+%d" % (w[3], w[4], x0, y0), "+repage", path], stdout=subprocess.DEVNULL)
    return path


def pixels_differing(first, second):
    out = subprocess.run(["compare", "-metric", "AE", first, second, "null:"], stdout=subprocess.PIPE,
                         stderr=subprocess.STDOUT, text=True).stdout.split()
    try:
        return int(float(out[0]))
    except (IndexError, ValueError):
        return -1


def not_black(path, box):
    """Whether that part of a screenshot shows a picture (not one flat colour)."""
    x, y, w, h = box
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (w, h, x, y), "+repage", "-colorspace", "gray",
                          "-format", "%[fx:mean] %[fx:standard_deviation]", "info:"],
                         stdout=subprocess.PIPE, text=True).stdout.split()
    return len(out) == 2 and float(out[0]) > 0.05 and float(out[1]) > 0.02


def last_frame_ms():
    lines = [line for line in kv("record").splitlines() if " ms " in line]
    return float(lines[-1].split()[0]) if lines else None


def attack_round(work, extra=(), shoot=True):
    """One start of the program, the attack and every check; (faults, messages tried)."""
    folder, program = start(work)
    before = Snapshot(folder)
    check(before.frames >= 0, "the simulated keyboard does not answer")
    drain()  # the same way in and out of hiding as after the attack: focus and looks alike
    picture_before = window_picture("hostile-window-before")
    output = neighbour("--seed", SEED, *extra)
    print(output.strip(), flush=True)
    tried = figure(output, "messages tried ")
    check(tried is not None, "the neighbour did not run")
    faults = []
    if program.process.poll() is not None:
        return ["the program ended"], tried
    try:
        drain()
    except e.Failure as failure:
        return [str(failure)], tried
    check(program.process.poll() is None, "the program ended")
    after = Snapshot(folder)
    faults += compare(before, after)
    if shoot:
        path = e.shot("hostile-after-attack")
        w = window()
        if w is None or not not_black(path, w[1:5]):
            faults.append("the window looks black or empty after the attack (%s)" % path)
    # Drawn as it was (a control that was told it is disabled draws itself so, say).
    picture = window_picture("hostile-window-after")
    differing = pixels_differing(picture_before, picture)
    if differing != 0:
        faults.append("the window looks different after the attack: %d pixels (%s, %s)"
                      % (differing, picture_before, picture))
    if faults:
        return faults, tried

    # Still the program it was: a key opens its dialog, Apply writes the keyboard.
    program.click(e.KEY_A)
    if not wait(lambda: (window(SETTING) or (False,))[0], 10):
        return ["a click on key A opens no key setting dialog"], tried
    e.ready(SETTING)
    xdo("key", "Escape")
    if not wait(lambda: window(SETTING) is None, 10):
        return ["Esc does not close the key setting dialog"], tried
    e.settle()
    frames = frames_recorded()
    # Forged progress and close requests while the progress window is open.
    forger = subprocess.Popen(["/usr/lib/wine/wine64", neighbour_program(), "progress", "20", "--seed", str(SEED)], cwd=e.BUILD,
                              env=e.quick_env(), stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True)
    time.sleep(0.5)
    program.click(e.APPLY)
    closed = wait(lambda: program.process.poll() is not None or (window(PROGRESS) is None and
                                                                 frames_recorded() > frames), 60)
    if program.process.poll() is not None:
        forger.kill()
        return ["the program ended when Apply was clicked after the attack"], tried
    forged = forger.communicate(timeout=60)[0]
    print(forged.strip(), flush=True)
    tried += figure(forged, "messages tried ") or 0
    if not closed:
        return ["the Apply after the attack did not finish"], tried
    if frames_recorded() <= frames:
        faults.append("the Apply after the attack wrote nothing to the keyboard")
    heading, sent = e.key_map_sent()
    if "incomplete" in heading:
        faults.append("the keyboard's key map is incomplete after the Apply")
    gone = next((float(line.split()[4]) for line in forged.splitlines() if line.startswith("progress window gone")),
                None)
    last = last_frame_ms()
    if gone is not None and last is not None and gone < last:
        faults.append("the progress window went at %.1f ms, before the last frame at %.1f ms" % (gone, last))
    e.settle()
    stored = Snapshot(folder)
    # The Apply stores the profile on screen: what was stored, unless the attack changed it.
    faults += ["after the Apply: " + f for f in compare(before, stored, with_keyboard=False)]
    if sent != [int.from_bytes(bytes.fromhex(probe("reg-get", e.PROFILE_KEY + "0", "Matrix"))[i:i + 4], "little")
                for i in range(0, 640, 4)]:
        faults.append("the keyboard does not hold the stored key map")
    faults += forged_answer(program, folder)
    check(program.process.poll() is None, "the program ended")
    program.stop()
    check(program.ended(15), "the program did not end")
    return faults, tried


def forged_answer(program, folder):
    """The support page's restore question is open; another program answers OK for the user,
    posted and sent. The question stays and nothing is restored."""
    before = Snapshot(folder)
    program.click(e.TABS[3], page=False)
    program.click(e.SUPPORT_RESTORE)
    if not wait(lambda: window("Info Box") is not None, 15):
        return ["the support page's Restore asks no question"]
    e.settle("Info Box")
    for way in ("post", "send"):
        probe(way, "Info Box", "0x111", "1")  # IDOK: what Enter gives a dialog without an OK button
    e.settle("Info Box")
    e.settle()
    faults = []
    if window("Info Box") is None or window(PROGRESS) is not None:
        faults.append("another program's OK answered the restore question")
    probe("post", "Info Box", "0x10")  # closed as its close button does: no restore
    if not wait(lambda: window("Info Box") is None, 10):
        faults.append("the restore question does not close")
    e.settle()
    program.click(e.TABS[0], page=False)
    faults += ["after the forged answer: " + f for f in compare(before, Snapshot(folder), with_windows=False)]
    return faults


def fresh_work(prefix):
    return tempfile.mkdtemp(dir=os.path.join(e.BUILD, ".wine-state"), prefix=prefix)


def one_round(extra=(), shoot=True):
    work = fresh_work("hostile-e2e.")
    try:
        faults, tried = attack_round(work, extra, shoot)
    except e.Failure as failure:
        faults, tried = [str(failure)], None
    try:
        if faults and shoot:
            e.shot("hostile-failed")
        return faults, tried
    finally:
        e.close_leftovers((SETTING, "Info Box", "Open", "Save As"))
        if window() is not None:
            subprocess.run(["/usr/lib/wine/wine64", "taskkill", "/f", "/im", "TavixZ38Config.exe"],
                           env=e.quick_env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        kv("fail", "0")
        shutil.rmtree(work, ignore_errors=True)


def attempts_listed(extra):
    """The attempts of a part of the list, as the neighbour prints them (program running)."""
    work = fresh_work("hostile-list.")
    try:
        folder, program = start(work)
        text = neighbour("--seed", SEED, "--list", *extra)
        program.stop()
        return text
    finally:
        e.close_leftovers()
        shutil.rmtree(work, ignore_errors=True)


def bisect():
    """Finds, one after the other, the attempts whose prefix of the list first fails. Every
    round runs the same programs: a copy of the build's, taken once (a rebuild meanwhile
    would change what is tested)."""
    pinned = os.path.join(fresh_work("hostile-programs."), "bin")
    shutil.copytree(e.BIN, pinned)
    e.BIN = pinned
    try:
        return bisect_pinned()
    finally:
        shutil.rmtree(os.path.dirname(pinned), ignore_errors=True)


def bisect_pinned():
    listing = attempts_listed(["--to", "0"])
    total = int(listing.split("attempts")[1].split()[0])
    print("attempts in the list: %d" % total, flush=True)
    culprits = []
    while len(culprits) < 12:
        left_out = ",".join([SKIP] * bool(SKIP) + [str(c) for c in culprits])
        skip = ["--skip", left_out] if left_out else []
        faults, _ = one_round(skip + ["--to", total], shoot=False)
        if not faults:
            break
        print("with %s left out: %s" % (culprits, faults), flush=True)
        low, high = 0, total  # [0, low) passes, [0, high) fails
        while high - low > 1:
            middle = (low + high) // 2
            faults, _ = one_round(skip + ["--to", middle], shoot=False)
            print("  attempts [0, %d): %s" % (middle, "; ".join(faults) if faults else "ok"), flush=True)
            if faults:
                high = middle
            else:
                low = middle
        culprit = high - 1
        alone, _ = one_round(["--from", culprit, "--to", culprit + 1], shoot=False)
        print("CULPRIT %s  alone: %s" % (attempts_listed(["--from", culprit, "--to", culprit + 1]).strip()
                                          .splitlines()[-1], "; ".join(alone) if alone else "no fault alone"),
              flush=True)
        culprits.append(culprit)
    print("culprits: %s" % culprits)
    return 1 if culprits else 0


def main():
    # Ended from outside (a time limit): still close the program and remove the folders.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    e.configure(sys.argv[1])
    e.start_session()
    if window() is not None:
        probe("post", e.TITLE, "0x700")
        if not wait(lambda: window() is None, 15):
            print("FAIL  a TavixZ38Config left running by an earlier test does not end")
            return 1
    if "--bisect" in sys.argv[2:]:
        return bisect()
    started = time.time()
    faults, tried = one_round(["--skip", SKIP] * bool(SKIP) + ["--pick", PICK] * bool(PICK))
    probe("reg-delete", "Software\\TAVIX")
    print("messages tried: %s (seed %#x)" % (tried, SEED))
    if faults:
        print("FAIL  hostile neighbour (%.1f s): %s" % (time.time() - started, "; ".join(faults)))
        print("      narrow it down: hostile_e2e.py %s --seed %#x --bisect" % (e.BUILD, SEED))
        return 1
    print("ok    hostile neighbour %.1f s" % (time.time() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
