"""The end-to-end suites' helpers: the programs under Wine in a build tree's session, driven
from outside with xdotool and read back through the probe (tests/shell_probe.exe), the
registry, files, the simulated keyboard's record of frames and screenshots.

A suite names its build tree before anything else:

    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lib"))
    import e2e
    e2e.configure(build_dir)

The tree's paths (BUILD, BIN, PROBE, SHOTS) are read from this module when a helper runs, so a
suite reads them as e2e.BUILD and so on, never copies them at import.
"""
import atexit
import os
import select
import shutil
import subprocess
import tempfile
import time
import traceback

LAUNCHER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "cmake", "wine-run.sh")
BUILD = BIN = PROBE = SHOTS = None


def configure(build):
    """Points every helper at a build tree (its programs, its prefix and display, its session)."""
    global BUILD, BIN, PROBE, SHOTS
    SERVER.close()  # a probe of another tree's session answers for that one
    BUILD = os.path.abspath(build)
    BIN = os.path.join(BUILD, "bin")
    PROBE = os.path.join(BUILD, "tests", "shell_probe.exe")
    SHOTS = os.path.join(BUILD, "e2e-shots")


TITLE = "Tavix Z38 Keybord Driver Program"
PROFILE_KEY = "Software\\TAVIX\\Z38\\Profile\\"
SETTINGS_KEY = "Software\\TAVIX\\Z61"

# Layout of the windows (client pixels), as the programs' layout tables give them.
PAGE = (4, 130)  # keyboard page inside the main window
KEY_A = (161, 209, 190, 239)  # key A, position 50
KEY_ESC = (100, 99, 127, 127)
TABS = [(137, 102), (357, 102), (599, 102), (830, 102)]
HIDE = (939, 18)
PROFILES = [(380, 492), (475, 492), (569, 492), (664, 492), (760, 492)]
APPLY = (880, 484)
PROFILE_TEXT = (234, 393)
LINK_TOGGLE = (380, 393)
LINKED_PROGRAM = (469, 414)
STATUS = (61, 461, 318, 504)
PAGE_TITLE = "TavixZ77KeyboardConfig"
ICON_ID = 128
# The support page's buttons, in keyboard page pixels (the page sits at (14, 2) in it).
SUPPORT_IMPORT = (14 + 178, 2 + 404)
SUPPORT_EXPORT = (14 + 278, 2 + 404)
SUPPORT_RESTORE = (14 + 828, 2 + 404)


def run(args, **kw):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)


def wine(*args, cwd=None):
    return run(["bash", LAUNCHER, BUILD, *args], cwd=cwd or BUILD, stdin=subprocess.DEVNULL).stdout


def quick_env():
    return {**os.environ, "WINEPREFIX": os.path.join(BUILD, "wineprefix"), "WINEARCH": "win64", "WINEDEBUG": "-all",
            "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d", "LC_ALL": "C.UTF-8", "DISPLAY": display()}


class ProbeServer:
    """One probe process in the session that answers question after question: starting a
    Wine process costs far more than most questions (the command line per question stays
    the fallback)."""

    def __init__(self):
        self.process = None
        self.buffer = b""

    def start(self):
        self.buffer = b""
        self.process = subprocess.Popen(["/usr/lib/wine/wine64", PROBE, "serve"], cwd=BUILD, env=quick_env(),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)

    def close(self):
        if self.process is not None:
            try:
                self.process.stdin.close()
                self.process.wait(5)
            except (OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
            self.process = None

    def ask(self, args, limit=90.0):
        """The answer's text, None when the server could not answer."""
        if any("\t" in a or "\n" in a for a in args):
            return None
        for _ in range(2):
            if self.process is None or self.process.poll() is not None:
                self.start()
            try:
                self.process.stdin.write(("\t".join(args) + "\n").encode("utf-8"))
                self.process.stdin.flush()
                answer = self.answer(limit)
                if answer is not None:
                    return answer
            except OSError:
                pass
            self.process.kill()
            self.process.wait()
            self.process = None
        return None

    def answer(self, limit):
        lines, end = [], time.time() + limit
        fd = self.process.stdout.fileno()
        while True:
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                line = line.rstrip(b"\r")
                if line.startswith(b"\x1e"):
                    return "\n".join(lines).strip()
                lines.append(line.decode("utf-8", "replace"))
            if not select.select([fd], [], [], max(0.0, end - time.time()))[0]:
                return None
            chunk = os.read(fd, 65536)
            if not chunk:
                return None
            self.buffer += chunk


SERVER = ProbeServer()
atexit.register(SERVER.close)


def probe(*args):
    args = [str(a) for a in args]
    answer = SERVER.ask(args)
    if answer is not None:
        return answer
    # Straight into the running session: the launcher's checks cost more than the call.
    return run(["/usr/lib/wine/wine64", PROBE, *args], cwd=BUILD, env=quick_env(),
               stdin=subprocess.DEVNULL).stdout.strip()


def settle(title=TITLE):
    """Waits until the thread of that window has handled what reached it so far. Asked
    twice, a moment apart: a sent message is handled before queued input, and the thread
    reads the display's events (xdotool's) into its queue only on its way back to waiting,
    right after the first answer. Bounded: a window that is gone answers at once."""
    probe("sync", title, 30000)
    time.sleep(0.1)
    probe("sync", title, 30000)


# The message box's OK button (its centre, in the box at 100 %): pressed with the mouse, as a
# user answers. A command posted from another program is not an answer the program takes.
BOX_OK = (273, 143)


def press_box_ok(title="Info Box"):
    box = window(title)
    check(box is not None, "no message box to answer")
    settle(title)
    xdo("mousemove", box[1] + BOX_OK[0], box[2] + BOX_OK[1])
    time.sleep(0.15)
    xdo("click", 1)


def ready(title, timeout=20):
    """Waits until a window of that title is on the display, in front and past its set-up:
    what is typed then reaches it."""
    check(wait(lambda: window(title) is not None, timeout), "no window %r" % title)
    check(wait(lambda: mapped(title), timeout), "the window %r is not on the display" % title)
    check(wait(lambda: probe("active", title) == "1", timeout), "the window %r is not in front" % title)
    settle(title)


def quiet_period(seconds, title=TITLE):
    """Lets the program live through a period in which a check expects nothing to happen, with
    a witness that the period really passed for it: its window's thread answers a round-trip
    all along (so its loop ran, and the timers due in the period were delivered), the last one
    after the period ends. The number of round-trips answered; a check asserts after it."""
    end, answered = time.time() + seconds, 0
    # A round-trip can take longer than the period on a loaded machine: the asking goes on
    # (for a bounded while) until one was answered after the period as well.
    while True:
        if probe("sync", title, 30000) == "1":
            answered += 1
        now = time.time()
        if now >= end and (answered >= 2 or now >= end + 30):
            break
        time.sleep(min(0.25, max(0.0, end - now)))
    if window(title) is None:
        return answered  # gone: what the caller checks next says why
    check(answered >= 2, "%r answered %d round-trips in %.1f s: the period passed without it"
          % (title, answered, seconds))
    settle(title)
    return answered


def events_handled(title=PAGE_TITLE, timeout=30):
    """Waits until the program has read every key event queued on the simulated keyboard and
    handled what each asked for (the page answers a round-trip after the last)."""
    def drained():
        # "events queued N, read M": N still waiting to be read.
        state = kv("state")
        return "events queued" in state and state.split("events queued")[1].split(",")[0].strip() == "0"
    check(wait(drained, timeout), "the program did not read the queued key events: %s" % kv("state").splitlines()[-1])
    settle(title)


def stand_ins_finished(name="Clipcam.exe", timeout=20):
    """Waits until no process of that file name runs: a stand-in the program started has
    written its line and ended, so its log holds every run there will be."""
    check(wait(lambda: probe("processes", name) == "0", timeout), "%s keeps running" % name)


def steady(read, hold=0.3, timeout=5):
    """What read() gives once it has given the same for hold seconds (a picture that has
    finished changing); the last reading when it never settles."""
    value, since, end = read(), time.time(), time.time() + timeout
    while time.time() < end:
        time.sleep(0.1)
        again = read()
        if again != value:
            value, since = again, time.time()
        elif time.time() - since >= hold:
            break
    return value


def kv(*args):
    return run(["/usr/lib/wine/wine64", os.path.join(BIN, "kvctl.exe"), *args], cwd=BUILD, env=quick_env(),
               stdin=subprocess.DEVNULL).stdout


def capture_runs(folder, log_lines):
    """The capture tool's runs as the program started them, each as "-t KIND -p" etc.: the tool
    of the program folder, started directly ("Clipcam.exe -t window -p") or through the
    desktop shell, which writes the tool's own path first ("\"FOLDER\\Clipcam.exe\" -t window -p")."""
    own = '"%s" ' % winepath(os.path.join(folder, "Clipcam.exe"))
    runs = []
    for line in log_lines:
        if not line:
            continue
        if line.startswith("Clipcam.exe "):
            runs.append(line[len("Clipcam.exe "):])
        elif line.lower().startswith(own.lower()):
            runs.append(line[len(own):])
        else:
            runs.append("unexpected: " + line)
    return runs


def kv_frame_count():
    """How many frames the simulated keyboard has received."""
    state = kv("state")
    return int(state.split("frames recorded")[1].split()[0]) if "frames recorded" in state else None


def display():
    return os.environ.get("DISPLAY") or open(os.path.join(BUILD, ".wine-state", "display")).read().strip()


def xdo(*args):
    return run(["xdotool", *[str(a) for a in args]], env={**os.environ, "DISPLAY": display()}).stdout


def shot(name):
    os.makedirs(SHOTS, exist_ok=True)
    path = os.path.join(SHOTS, name + ".png")
    run(["import", "-window", "root", path], env={**os.environ, "DISPLAY": display()})
    return path


def screen_area(x, y, w, h):
    """The display's pixels in that rectangle (screen pixels), as raw RGB."""
    return subprocess.run(["import", "-window", "root", "-crop", "%dx%d+%d+%d" % (w, h, x, y), "rgb:-"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                          env={**os.environ, "DISPLAY": display()}).stdout


def window_area(title=TITLE):
    """The display's pixels where that window is."""
    w = window(title)
    return screen_area(*w[1:5]) if w is not None else b""


def shot_window(name, title=TITLE, margin=0):
    """A screenshot cut to one window (and a margin around it), for the user guide."""
    w = window(title)
    path = shot(name)
    if w is not None:
        x, y, width, height = w[1] - margin, w[2] - margin, w[3] + 2 * margin, w[4] + 2 * margin
        run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, max(0, x), max(0, y)), "+repage", path])
    return path


def winepath(path):
    name = SERVER.ask(["dos-path", path])
    if name and not name.startswith("shell_probe:"):
        return name
    return run(["/usr/lib/wine/wine64", "winepath", "-w", path], env=quick_env()).stdout.strip()


def wait(predicate, timeout=15.0, step=0.1):
    end = time.time() + timeout
    while time.time() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


def window(title=TITLE):
    """(visible, x, y, w, h) of a top-level window, None when there is none."""
    # The probe answers "none" or the window's state; no answer means it could not start
    # (it happens on a loaded machine): ask again.
    for _ in range(3):
        for line in reversed(probe("window", title).splitlines()):
            out = line.split()
            if out == ["none"]:
                return None
            if len(out) == 5 and out[0] in ("visible", "hidden"):
                return (out[0] == "visible", *map(int, out[1:5]))
        time.sleep(0.2)
    return None


def reg(key, value):
    return bytes.fromhex(probe("reg-get", key, value))


def reg_set(key, value, data):
    if SERVER.ask(["reg-set", key, value, data.hex()]) == "":
        return
    # Large values travel in a file: a command line holds no more than 32767 characters.
    with tempfile.NamedTemporaryFile("w", suffix=".hex", dir=os.path.join(BUILD, ".wine-state"), delete=False) as f:
        f.write(data.hex())
    try:
        probe("reg-set", key, value, "@" + winepath(f.name))
    finally:
        os.remove(f.name)


def utf16(text, units=260):
    raw = text.encode("utf-16-le")
    return raw + b"\0" * (units * 2 - len(raw))


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Program:
    """One run of TavixZ38Config from a program folder that is a copy of the build's."""

    def __init__(self, folder, clean=True):
        self.folder = folder
        if clean:
            probe("reg-delete", "Software\\TAVIX")
        self.process = subprocess.Popen(["bash", LAUNCHER, BUILD, os.path.join(folder, "TavixZ38Config.exe")],
                                        cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def wait_started(self):
        check(wait(lambda: window() is not None, 30), "the main window was not created")
        # The pages are made by the first message of the window's loop, the first frames
        # to the keyboard with them: the start is over once the keyboard page answers.
        check(wait(lambda: probe("sync", PAGE_TITLE, 30000) == "1", 30), "the keyboard page was not made")

    def ended(self, timeout=15):
        try:
            self.process.wait(timeout)
            return True
        except subprocess.TimeoutExpired:
            return False

    def stop(self):
        if self.process.poll() is None:
            w = window()
            if w is not None:
                probe("post", TITLE, "0x700")
            if not self.ended(15):
                self.process.kill()
        wait(lambda: window() is None, 10)

    def origin(self):
        w = window()
        return w[1], w[2]

    def click(self, point, page=True, button=1):
        x, y = self.origin()
        if page:
            x, y = x + PAGE[0], y + PAGE[1]
        xdo("mousemove", x + point[0], y + point[1])
        time.sleep(0.15)
        xdo("click", button)
        settle()

    def show(self):
        probe("post", TITLE, "0x707")
        check(wait(lambda: (window() or (False,))[0], 10), "the main window did not show")
        # Shown for the display too (mapped), else a click can land on what is behind it.
        check(wait(lambda: mapped(TITLE), 10), "the main window is not on the display")
        settle()


def mapped(title):
    """Whether the display shows a window of that title (the X side of showing)."""
    return bool(xdo("search", "--onlyvisible", "--name", "^%s$" % title).split())


def tray_icon():
    ids = xdo("search", "--onlyvisible", "--name", "^Wine System Tray$").split()
    if not ids:
        return None
    geometry = xdo("getwindowgeometry", ids[0])
    x, y = geometry.split("Position:")[1].split("(")[0].strip().split(",")
    return int(x) + 10, int(y) + 10


def tray_menu():
    """Top-left corner of an open popup menu of the program (an unnamed window of its own)."""
    tree = run(["xwininfo", "-root", "-tree"], env={**os.environ, "DISPLAY": display()}).stdout
    for line in tree.splitlines():
        if "(has no name)" in line and '"tavixz38config.exe"' in line:
            size, x, y = line.split()[-2].replace("+", " ").split()[0], *line.split()[-2].split("+")[1:3]
            w, h = map(int, size.split("x"))
            if 30 <= h <= 80:
                return int(x), int(y)
    return None


def program_folder(work, name="prog", without=()):
    folder = os.path.join(work, name)
    shutil.copytree(BIN, folder, ignore=shutil.ignore_patterns("profile", "*.log", *without))
    # A stand-in capture tool that records how it was started.
    shutil.copy(PROBE, os.path.join(folder, "Clipcam.exe"))
    return folder


def apply_and_wait(program):
    program.click(APPLY)
    wait(lambda: window("ProgressDlg.") is not None, 5, 0.1)
    # The answer is booked (stored, or the box shown) before the progress window closes.
    check(wait(lambda: window("ProgressDlg.") is None, 60), "the progress window did not close")


def key_map_sent():
    lines = kv("state").splitlines()
    start = next(i for i, line in enumerate(lines) if line.startswith("key map"))
    codes = " ".join(lines[start + 1:start + 21]).split()
    return lines[start], [int(c, 16) for c in codes]


def dismiss_info_box():
    check(wait(lambda: window("Info Box") is not None, 30), "no message box")
    probe("post", "Info Box", "0x10")
    wait(lambda: window("Info Box") is None, 5)


def in_foreground(program):
    """Starts a program whose window takes the foreground until it is closed."""
    process = subprocess.Popen(["/usr/lib/wine/wine64", program, "foreground", "120"], cwd=BUILD, env=quick_env(),
                               stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    check(wait(lambda: window("ShellProbeForeground") is not None, 20), "the foreground program did not start")
    return process


def icon_state():
    return probe("tray", TITLE, ICON_ID)


def start_session():
    """The session, the display and the simulated keyboard of the build tree, with the keyboard
    attached."""
    wine("cmd.exe", "/c", "exit")
    kv("remove", "0")


def close_leftovers(dialogs=("Info Box", "Open")):
    """Closes the named dialogs and ends the program, so that the next test starts clean."""
    for title in dialogs:
        if window(title) is not None:
            probe("post", title, "0x10")
    if window() is not None:
        probe("post", TITLE, "0x700")
        wait(lambda: window() is None, 15)


def run_cases(cases, prefix, chosen=(), dialogs=("Info Box", "Open")):
    """Runs the chosen cases (all when none is; a case is chosen by a part of its name), each in
    a work folder of its own, reports each one and leaves nothing running; the exit code of
    the run."""
    suite_started = time.time()
    failures, passed = [], 0
    for case in cases:
        if chosen and not any(c in case.__name__ for c in chosen):
            continue
        work = tempfile.mkdtemp(dir=os.path.join(BUILD, ".wine-state"), prefix=prefix)
        started = time.time()
        try:
            case(work)
            passed += 1
            print("ok    %-40s %5.1f s" % (case.__name__, time.time() - started), flush=True)
        except Exception as error:  # a failed check or a broken step: report and go on
            failures.append(case.__name__)
            shot("failed-" + case.__name__)
            print("FAIL  %-40s %s" % (case.__name__, error), flush=True)
            if not isinstance(error, Failure):
                print(traceback.format_exc(), flush=True)
        finally:
            close_leftovers(dialogs)
            kv("fail", "0")
            shutil.rmtree(work, ignore_errors=True)
    probe("reg-delete", "Software\\TAVIX")
    print("%d passed, %d failed%s in %.1f s" % (passed, len(failures), (": " + " ".join(failures)) if failures else "",
                                             time.time() - suite_started))
    return 1 if failures else 0

