"""Runs the benchmarks of bench/ against the release build and prints one line per figure.

Windows and frames are waited for by the clock, generously (BENCH_WAIT seconds, 60 unless set):
on a loaded machine a program may take many seconds to show its window. A measurement that
fails says what it waited for, how the program ended and what it printed last; the other
figures are still measured and the run ends with status 1.
"""
import os
import re
import select
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

BUILD = sys.argv[1]
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
QUICK = "--quick" in sys.argv
ROUNDS = 3 if QUICK else 9
WAIT = float(os.environ.get("BENCH_WAIT", "60"))
# Mesa keeps the shaders it compiled on disk; a player's first start finds none.
COLD = {"MESA_SHADER_CACHE_DISABLE": "true", "MESA_GLSL_CACHE_DISABLE": "true"}


class MeasureFailed(Exception):
    pass


def path(*parts):
    return os.path.join(BUILD, *parts)


def number(x):
    """Three decimals; four for small values such as a still screen's share of a core."""
    return f"{x:.4f}" if abs(x) < 0.1 else f"{x:.3f}"


def figure(name, value, floor, unit):
    print(f"figure: {name} ratio={number(value / floor)} value={number(value)} floor={number(floor)} "
          f"unit={unit}", flush=True)


def alternate(measure_value, measure_floor, rounds=ROUNDS):
    """Medians of value and floor, measured one after the other so drift hits both alike."""
    values, floors = [], []
    for _ in range(rounds):
        values.append(measure_value())
        floors.append(measure_floor())
    return statistics.median(values), statistics.median(floors)


def ending(status):
    if status is None:
        return "was still running"
    if status < 0:
        return f"was killed by signal {-status}"
    return f"ended with status {status}"


def kill_group(process):
    """Ends a process started in a group of its own, with all it started, and waits for it."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    process.wait()


class Program:
    """A program started for a measurement, its standard output and error kept in one file."""

    def __init__(self, command, env=None, stdout=None):
        command = [os.path.abspath(command[0]), *command[1:]]
        self.command = command
        self.log = tempfile.TemporaryFile(mode="w+")
        environment = dict(os.environ, **(env or {}))
        # A group of its own, so that what it starts goes with it.
        self.process = subprocess.Popen(command, cwd=os.path.dirname(command[0]) or None,
                                        env=environment, stdout=stdout or self.log,
                                        stderr=self.log, text=True, start_new_session=True)

    def tail(self, lines=12):
        self.log.seek(0)
        text = self.log.read().strip().splitlines()[-lines:]
        return "\n".join("    " + line for line in text) if text else "    (nothing)"

    def failed(self, waited_for):
        """The error of a measurement that waited in vain: what for, how the program ended."""
        status = self.process.poll()
        return MeasureFailed(f"{' '.join(self.command)}\n  waited for: {waited_for}\n"
                             f"  the program {ending(status)}; its output ended with:\n{self.tail()}")

    def stop(self):
        kill_group(self.process)

    def output(self, waited_for, timeout):
        """Its standard output once it ended well within timeout seconds; else why it did not."""
        try:
            out, _ = self.process.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise self.failed(f"{waited_for} within {timeout:.0f} s") from None
        finally:
            self.stop()
        if self.process.returncode != 0:
            raise self.failed(waited_for)
        return out


def measured(command, env=None):
    """Standard output of a program that prints its figures and ends."""
    return Program(command, env, stdout=subprocess.PIPE).output("its figures", WAIT * 10)


def frame_bench(*args):
    """CPU microseconds and renderer calls per frame of a headless run."""
    micros, calls = measured([path("bench", "frame_bench"), *args]).split()
    return float(micros), float(calls)


def frame_cpu(*args):
    return frame_bench(*args)[0]


def cpu_seconds(pid):
    """CPU time of all the process's threads, to the nanosecond (the kernel's schedstat)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as stat:
                total += int(stat.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that ended meanwhile
    return total / 1e9


def xdotool(*args, env=None):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True,
                          env=env).stdout.strip()


def game_pid(program):
    """The pid whose window is wanted: the program's, or the one the launch probe started."""
    pid = program.process.pid
    if os.path.basename(program.command[0]) != "launch_probe":
        return pid
    try:
        with open(f"/proc/{pid}/task/{pid}/children") as children:
            found = children.read().split()
        return int(found[0]) if found else None
    except OSError:
        return None


def window_of(program, title, env=None):
    """The visible window of the program, waited for by the clock; raises if none shows."""
    deadline = time.monotonic() + WAIT
    while time.monotonic() < deadline:
        if program.process.poll() is not None:
            raise program.failed(f"a visible window titled {title!r}")
        pid = game_pid(program)
        if pid:
            found = xdotool("search", "--onlyvisible", "--pid", str(pid), "--name", f"^{title}$",
                            env=env)
            if found:
                return found.split()[0]
        time.sleep(0.1)
    raise program.failed(f"a visible window titled {title!r} within {WAIT:.0f} s")


def click_all(window, points, pause):
    for x, y in points:
        xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.05)
        xdotool("click", "1")
        time.sleep(pause)


def wakeups(pid):
    """Times all the process's threads have gone to sleep and been woken (voluntary switches)."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as status:
                for line in status:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except FileNotFoundError:  # a thread that ended meanwhile
            pass
    return total


def idle_cpu(program_path, title, points, rest, settle, seconds=10, args=(), env=None, keys=()):
    """Process CPU time over wall time, and wake-ups a second, of a real window left alone on a
    screen."""
    program = Program([program_path, *args], env)
    try:
        window = window_of(program, title)
        time.sleep(1)
        click_all(window, points, 0.3)
        for key in keys:
            xdotool("mousemove", "--window", window, str(rest[0]), str(rest[1]))
            xdotool("key", key)
            time.sleep(0.3)
        xdotool("mousemove", "--window", window, str(rest[0]), str(rest[1]))
        time.sleep(settle)
        if program.process.poll() is not None:
            raise program.failed(f"its window titled {title!r} to stay open")
        pid = program.process.pid
        cpu, woken, wall = cpu_seconds(pid), wakeups(pid), time.monotonic()
        time.sleep(seconds)
        took = time.monotonic() - wall
        return (cpu_seconds(pid) - cpu) / took, (wakeups(pid) - woken) / took
    finally:
        program.stop()


def input_to_frame(program_path, title, keys, awake, rounds):
    """Milliseconds from a key sent to a still screen to the next frame shown, the median of
    rounds; `awake` keeps the screen from sleeping (CARDGAMES_NEVER_SLEEP)."""
    log = tempfile.NamedTemporaryFile(prefix="bench-presents-", delete=False)
    log.close()
    env = {"LD_PRELOAD": os.path.abspath(path("bench", "libpresent_probe.so")), "PROBE_LOG": log.name}
    if awake:
        env["CARDGAMES_NEVER_SLEEP"] = "1"
    program = Program([program_path], env)
    try:
        window = window_of(program, title)
        xdotool("mousemove", "--window", window, "10", "10")
        took = []
        for i in range(rounds):
            time.sleep(1.5)  # still, and asleep unless kept awake
            sent = time.monotonic_ns()
            xdotool("key", "--window", window, keys[i % len(keys)])
            time.sleep(0.5)
            with open(log.name) as shown:
                after = [int(line) for line in shown if line.strip() and int(line) > sent]
            if not after:
                raise program.failed(f"a frame shown after key {keys[i % len(keys)]}")
            took.append((min(after) - sent) / 1e6)
        return statistics.median(took)
    finally:
        program.stop()
        os.unlink(log.name)


class SpeechService:
    """A speech-dispatcher of the measurement's own, on a socket of its own: its generic module
    appends each line it is given to a file, and sound goes to ALSA's null device. `env` points
    a game at it and forbids the library to start the player's own service."""

    def __init__(self, paced=False):
        self.folder = tempfile.TemporaryDirectory(prefix="bench-speech-")
        folder = self.folder.name
        os.makedirs(os.path.join(folder, "conf", "modules"))
        os.makedirs(os.path.join(folder, "config", "speech-dispatcher"))
        with open(os.path.join(folder, "config", "speech-dispatcher", "speechd.conf"), "w") as conf:
            conf.write("DisableAutoSpawn\n")
        self.said = os.path.join(folder, "said.txt")
        with open(os.path.join(folder, "conf", "speechd.conf"), "w") as conf:
            conf.write('AddModule "generic" "sd_generic" "generic.conf"\nDefaultModule generic\n'
                       'LanguageDefaultModule "en" "generic"\nAudioOutputMethod "alsa"\n'
                       'AudioALSADevice "null"\n')
        with open(os.path.join(folder, "conf", "modules", "generic.conf"), "w") as conf:
            if paced:
                # Each line takes about a real voice's time; its begin is noted with the clock.
                voice = os.path.join(ROOT, "tests", "e2e", "paced_voice.sh")
                conf.write(f"GenericExecuteSynth \"sh {voice} {self.said} \\'$DATA\\'\"\n"
                           'GenericDelimiters "~"\nGenericMaxChunkLength 100000\n')
            else:
                conf.write(f"GenericExecuteSynth \"printf '%s\\\\n' \\'$DATA\\' >> {self.said}\"\n")
            conf.write('AddVoice "en" "MALE1" "en"\n')
        socket = os.path.join(folder, "speechd.sock")
        self.process = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(folder, "conf"),
             "-c", "unix_socket", "-S", socket],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        deadline = time.monotonic() + WAIT
        while not os.path.exists(socket):
            if time.monotonic() > deadline or self.process.poll() is not None:
                self.stop()
                raise MeasureFailed("a speech-dispatcher of the measurement's own to start")
            time.sleep(0.1)
        self.env = {"SPEECHD_ADDRESS": f"unix_socket:{socket}",
                    "XDG_CONFIG_HOME": os.path.join(folder, "config")}

    def lines(self):
        try:
            with open(self.said) as said:
                return [line.rstrip("\n") for line in said]
        except FileNotFoundError:
            return []

    def stop(self):
        kill_group(self.process)
        self.folder.cleanup()


class DesktopBus:
    """A session bus of the measurement's own with a stand-in accessibility bus whose
    screen-reader flag is off, as on a desktop whose screen reader is not running: a game started
    without an option reads the flag from it. `env` points a game at it."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="bench-bus-")
        socket = os.path.join(self.folder.name, "bus")
        conf = os.path.join(self.folder.name, "bus.conf")
        with open(conf, "w") as out:
            out.write('<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"'
                      ' "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">\n'
                      f"<busconfig><type>session</type><listen>unix:path={socket}</listen>"
                      '<policy context="default"><allow send_destination="*" eavesdrop="true"/>'
                      '<allow eavesdrop="true"/><allow own="*"/>'
                      "</policy></busconfig>\n")
        self.processes = [subprocess.Popen(
            ["dbus-daemon", f"--config-file={conf}", "--nofork", "--nopidfile"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)]
        self.env = {"DBUS_SESSION_BUS_ADDRESS": f"unix:path={socket}"}
        deadline = time.monotonic() + WAIT
        while not os.path.exists(socket):
            if time.monotonic() > deadline:
                self.stop()
                raise MeasureFailed("a session bus of the measurement's own to start")
            time.sleep(0.1)
        stand_in = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e",
                                "a11y_bus_standin.py")
        environment = dict(os.environ, **self.env)
        self.processes.append(subprocess.Popen(
            ["/usr/bin/python3", stand_in, "false"], env=environment, stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL, start_new_session=True))
        ask = ["gdbus", "call", "--session", "--dest", "org.a11y.Bus", "--object-path",
               "/org/a11y/bus", "--method", "org.freedesktop.DBus.Properties.Get",
               "org.a11y.Status", "ScreenReaderEnabled"]
        while subprocess.run(ask, env=environment, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline:
                self.stop()
                raise MeasureFailed("the stand-in accessibility bus to answer")
            time.sleep(0.1)

    def stop(self):
        for process in self.processes:
            kill_group(process)
        self.folder.cleanup()


def spoken_idle_cpu(program_path, title, points, rest, settle):
    """idle_cpu with speech on, talking to a service of the run's own; fails unless the game was
    heard."""
    service = SpeechService()
    try:
        share, woken = idle_cpu(program_path, title, points, rest, settle, args=("--speech",),
                                env=service.env)
        if not service.lines():
            raise MeasureFailed(f"{program_path} --speech said nothing to the service")
        return share, woken
    finally:
        service.stop()


def frame_gaps_around_keys(program_path, title, keys, speech):
    """The longest time between two frames shown (ms), and the share of those times over 17 ms,
    over the quarter second after each key of keys sent a quarter second apart, on a screen
    drawn every frame; with speech on (each key moves the focus, and its place is said) or off."""
    log = tempfile.NamedTemporaryFile(prefix="bench-presents-", delete=False)
    log.close()
    env = {"LD_PRELOAD": os.path.abspath(path("bench", "libpresent_probe.so")), "PROBE_LOG": log.name}
    service = SpeechService() if speech else None
    if service:
        env.update(service.env)
    program = Program([program_path, "--speech" if speech else "--no-speech"], env)
    try:
        window = window_of(program, title)
        xdotool("mousemove", "--window", window, "700", "40")  # keys go where the pointer is
        time.sleep(2)
        sent = []
        for key in keys:
            sent.append(time.monotonic_ns())
            xdotool("key", "--window", window, key)
            time.sleep(0.25)
        time.sleep(0.25)
        with open(log.name) as shown:
            frames = sorted(int(line) for line in shown if line.strip())
        if program.process.poll() is not None:
            raise program.failed(f"its window titled {title!r} to stay open")
        if service and len(service.lines()) < len(keys):
            raise MeasureFailed(f"{program_path}: {len(service.lines())} lines said for "
                                f"{len(keys)} focus moves")
        gaps = []
        for at in sent:
            around = [t for t in frames if at <= t <= at + 250_000_000]
            if len(around) < 10:
                raise program.failed(f"frames drawn on after a key sent at {at}")
            gaps += [(b - a) / 1e6 for a, b in zip(around, around[1:])]
        return max(gaps), sum(gap > 17.0 for gap in gaps) / len(gaps)
    finally:
        program.stop()
        if service:
            service.stop()
        os.unlink(log.name)


def focus_line_starts(program_path, title, rounds):
    """With the paced test voice: the times (ms) from a key that moves the focus to the start of
    its focus line, while a long line is being said (R repeats the start screen's line), and with
    nothing being said."""
    service = SpeechService(paced=True)
    program = Program([program_path, "--speech"], service.env)

    def began_after(count, what):
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            for line in service.lines()[count:]:
                if line.startswith("begin "):
                    return int(line.split(" ")[1])
            time.sleep(0.002)
        raise program.failed(what)

    def quiet():
        deadline = time.monotonic() + WAIT
        while time.monotonic() < deadline:
            lines = service.lines()
            if lines and lines[-1].startswith("end "):
                return
            time.sleep(0.01)
        raise program.failed("the voice to fall silent")

    def key_to_line(key):
        count = len(service.lines())
        sent = time.time_ns()
        xdotool("key", "--window", window, key)
        return (began_after(count, f"a focus line after {key}") - sent) / 1e6

    try:
        window = window_of(program, title)
        xdotool("mousemove", "--window", window, "700", "40")
        began_after(0, "the start screen's line")
        busy, idle = [], []
        keys = ["Down", "Up"]
        for i in range(rounds):
            quiet()
            time.sleep(0.2)
            idle.append(key_to_line(keys[i % 2]))
            quiet()
            count = len(service.lines())
            xdotool("key", "--window", window, "r")  # the start screen's line again
            began_after(count, "the repeated line")
            time.sleep(0.3)
            busy.append(key_to_line(keys[(i + 1) % 2]))
        return statistics.median(busy), statistics.median(idle)
    finally:
        program.stop()
        service.stop()


def by_ear(script, case, env, pattern, waited_for):
    """Runs a case of an end-to-end script of tests/e2e/ that plays a game by ear with the paced
    test voice, in this run's X server, and returns the numbers its lines matching pattern (a
    regular expression with one group) report, in their order."""
    e2e = os.path.join(ROOT, "tests", "e2e")
    environment = {"E2E_LIB": os.path.join(e2e, "lib.sh"), **env}
    run = Program(["/usr/bin/bash", os.path.join(e2e, script), case], environment,
                  stdout=subprocess.PIPE)
    out = run.output(waited_for, WAIT * 20)
    found = [float(m.group(1)) for m in map(re.compile(pattern).search, out.splitlines()) if m]
    if not found:
        raise run.failed(waited_for)
    return found


def probe(frames, program_path, *args, drive=None, env=None):
    """Start-up time (ms) and peak resident size (KiB) of a real window at the given frame."""
    command = [path("bench", "launch_probe"), os.path.abspath(path("bench", "libpresent_probe.so")),
               str(frames), program_path, *args]
    program = Program(command, env, stdout=subprocess.PIPE)
    waited_for = f"frame {frames}" if not str(frames).endswith("ms") else f"{frames} after the first frame"
    driven = []
    thread = None
    if drive:
        def driver():
            try:
                drive(program)
            except MeasureFailed as failure:
                driven.append(failure)
        thread = threading.Thread(target=driver, daemon=True)
        thread.start()
    out = program.output(waited_for, WAIT * 2)
    if thread:
        thread.join(WAIT)
    if driven:
        raise driven[0]
    millis, kib, cpu_millis = out.split()
    return float(millis), float(kib), float(cpu_millis)


def clicks(title, points):
    """Clicks the points of the program's window, a quarter second apart."""
    return lambda program: click_all(window_of(program, title), points, 0.2)


class OwnDisplay:
    """An X server of the measurement's own, to be stopped under a program: the environment
    that reaches it in env."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                        pass_fds=(write,), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as numbers:
            number = numbers.readline().strip()
        if not number:
            self.stop()
            raise MeasureFailed("Xvfb gave no display number")
        self.env = dict(os.environ, DISPLAY=f":{number}")
        self.env.pop("XAUTHORITY", None)

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        self.process.wait()


def time_to_exit(program_path, title, lose_display):
    """Milliseconds from the loss of the display (its X server killed) or from SIGTERM to the
    program's end, once its window has shown and settled."""
    server = OwnDisplay() if lose_display else None
    env = {"DISPLAY": server.env["DISPLAY"]} if server else None
    program = Program([program_path], env)
    try:
        window_of(program, title, server.env if server else None)
        time.sleep(1)
        if program.process.poll() is not None:
            raise program.failed(f"its window titled {title!r} to stay open")
        started = time.monotonic()
        if server:
            server.process.kill()
        else:
            program.process.send_signal(signal.SIGTERM)
        cause = "the display lost" if server else "SIGTERM"
        # Popen.wait with a timeout looks in ever longer steps (0.5, 1, 2... 50 ms), so its time
        # would be one of those sums: the end is watched for on a process file descriptor.
        ended = os.pidfd_open(program.process.pid)
        try:
            if not select.select([ended], [], [], WAIT)[0]:
                raise program.failed(f"its end within {WAIT:.0f} s of {cause}")
            took = (time.monotonic() - started) * 1000
        finally:
            os.close(ended)
        program.process.wait()
        # Status 1 after the display's loss; killed by the signal itself after SIGTERM.
        if program.process.returncode != (1 if server else -signal.SIGTERM):
            raise program.failed(f"the end that {cause} asks for")
        return took
    finally:
        program.stop()
        if server:
            server.stop()


failures = []


def measure(name, how):
    """Runs one group of figures; a failure is told at once and the run goes on."""
    try:
        how()
    except MeasureFailed as failure:
        failures.append(name)
        print(f"bench: {name} failed: {failure}", file=sys.stderr, flush=True)


def main():
    # The programs keep their window's size and state for the player: here in a folder of the
    # run's own, so every run opens them at their own size and leaves the player's alone.
    state = tempfile.TemporaryDirectory(prefix="bench-state-")
    os.environ["XDG_STATE_HOME"] = state.name
    minimal = os.path.abspath(path("bench", "minimal_window"))
    velmir = os.path.abspath(path("velmir", "velmir"))
    zinko = os.path.abspath(path("zinko", "zinko"))
    only = [arg[len("--only="):] for arg in sys.argv if arg.startswith("--only=")]

    def wanted(name):
        return not only or any(part in name for part in only)

    for game, screen, size in (("velmir", "game", ("800", "600")), ("zinko", "memory", ("1024", "768"))):
        def frames(game=game, screen=screen, size=size):
            value, floor = alternate(lambda: frame_cpu(game, screen), lambda: frame_cpu("floor", *size))
            figure(f"{game}.{screen}.frame_cpu_vs_floor", value, floor, "us_cpu_per_frame")
            # Renderer calls are counted, not timed: one run of each is exact.
            figure(f"{game}.{screen}.renderer_calls_batched_vs_unbatched",
                   frame_bench(game, screen)[1], frame_bench(game, screen, "--unbatched")[1],
                   "renderer_calls_per_frame")
        if wanted(f"{game}.{screen}.frame_cpu"):
            measure(f"{game}.{screen}.frame_cpu", frames)

    # A still screen should cost next to nothing and sleep until the player acts; the start
    # screen of velmir sways and is drawn every frame. The CPU floor is one whole core; the
    # wake-ups' floor is a window that shows a frame 60 times a second, as a loop that never
    # sleeps does.
    awake_loop = {}

    def loop_wakeups():
        if "value" not in awake_loop:
            _cpu, awake_loop["value"] = idle_cpu(minimal, "minimal_window", [], (10, 10), 2,
                                                 args=("800", "600"))
            figure("floor.loop60.wakeups", awake_loop["value"], 60.0, "wakeups_per_s")
        return awake_loop["value"]

    for name, program, title, points, rest, settle in (
            ("zinko.menu.idle_cpu", zinko, "zinko", [], (600, 400), 2),
            ("zinko.memory.idle_cpu", zinko, "zinko", [(500, 190)], (1000, 700), 3),
            ("velmir.game.idle_cpu", velmir, "Velmir", [(400, 470)], (600, 300), 6),
            ("velmir.start.cpu", velmir, "Velmir", [], (700, 40), 2)):
        if wanted(name):
            def idle(name=name, program=program, title=title, points=points, rest=rest,
                     settle=settle):
                share, woken = idle_cpu(program, title, points, rest, settle)
                figure(name, share, 1.0, "cpu_share")
                figure(name.rsplit(".", 1)[0] + ".wakeups", woken, loop_wakeups(), "wakeups_per_s")
            measure(name, idle)

    # Speech on: a still screen stays as cheap as with speech off (the speech thread waits
    # without waking), and moving the focus, which says where it lands, keeps frames at their
    # pace: velmir's start screen is drawn every frame, so every gap between two frames shows.
    for name, program, title, points, rest, settle in (
            ("zinko.menu.idle_cpu_speech_on", zinko, "zinko", [], (600, 400), 2),
            ("velmir.game.idle_cpu_speech_on", velmir, "Velmir", [(400, 470)], (600, 300), 6)):
        if wanted(name):
            def spoken_idle(name=name, program=program, title=title, points=points, rest=rest,
                            settle=settle):
                share, woken = spoken_idle_cpu(program, title, points, rest, settle)
                figure(name, share, 1.0, "cpu_share")
                figure(name.replace("idle_cpu", "wakeups"), woken, loop_wakeups(), "wakeups_per_s")
            measure(name, spoken_idle)

    def spoken_focus_moves():
        keys = ["Down", "Down", "Up", "Up"] * (3 if QUICK else 8)
        on, off = [], []
        for _ in range(1 if QUICK else 3):
            on.append(frame_gaps_around_keys(velmir, "Velmir", keys, True))
            off.append(frame_gaps_around_keys(velmir, "Velmir", keys, False))
        median = lambda runs, i: statistics.median(run[i] for run in runs)
        figure("velmir.start.longest_frame_gap_focus_moves_speech_on_vs_off", median(on, 0),
               median(off, 0), "ms")
        figure("velmir.start.longest_frame_gap_focus_moves_speech_on_vs_17ms", median(on, 0), 17.0,
               "ms")
        figure("velmir.start.gaps_over_17ms_focus_moves_speech_on", median(on, 1), 1.0, "share")
        figure("velmir.start.gaps_over_17ms_focus_moves_speech_off", median(off, 1), 1.0, "share")
    if wanted("focus_moves"):
        measure("focus_moves", spoken_focus_moves)

    # With a voice that takes a real voice's time: a key's focus line starts at once while a long
    # line is being said (it cuts it), as with nothing said (goal: 150 ms at most).
    def focus_line_latency():
        busy, idle = focus_line_starts(velmir, "Velmir", 4 if QUICK else 10)
        figure("velmir.start.key_to_focus_line_during_long_line_vs_nothing_said", busy, idle, "ms")
        figure("velmir.start.key_to_focus_line_during_long_line_vs_150ms", busy, 150.0, "ms")
    if wanted("focus_line"):
        measure("focus_line", focus_line_latency)

    # By ear with the paced voice, played as a listener would. Zinko-Speed: each pick right, a
    # second after the round's offered cards were said; the lowest round's points (goal: 85 at
    # least, a second's wait costing 10). Velmir against the computer: every move along the hand
    # made while the whole hand is being read out, the key to the start of its focus line.
    def speed_by_ear():
        scores = by_ear("zinko_ear_e2e.sh", "speed_by_ear", {"ZINKO": zinko},
                        r"^round \d+: (\d+) points", "a Zinko-Speed game by ear")
        figure("zinko.speed_by_ear_min_round_vs_85", min(scores), 85.0, "points")
    if wanted("speed_by_ear"):
        measure("speed_by_ear", speed_by_ear)

    def velmir_by_ear():
        starts = by_ear("speech_e2e.sh", "paced_game",
                        {"GAME": velmir, "TITLE": "Velmir", "PACED_TRICKS": "3" if QUICK else ""},
                        r"^focus line (-?\d+) ms after its key", "a velmir game by ear")
        figure("velmir.game.key_to_focus_line_during_long_line_vs_150ms", statistics.median(starts),
               150.0, "ms")
        figure("velmir.game.longest_key_to_focus_line_during_long_line_vs_150ms", max(starts),
               150.0, "ms")
    if wanted("velmir_by_ear"):
        measure("velmir_by_ear", velmir_by_ear)

    # A key on a still screen is answered as fast asleep as awake: the time from the key sent to
    # the next frame shown, zinko's menu asleep against the same menu kept awake.
    def input_latency():
        rounds = 6 if QUICK else 12
        # The first Down shows the focus on the upper band; then Down and Up move it.
        keys = ["Down"] + ["Down", "Up"] * rounds
        value = input_to_frame(zinko, "zinko", keys, False, rounds)
        floor = input_to_frame(zinko, "zinko", keys, True, rounds)
        figure("zinko.menu.input_to_frame_asleep_vs_awake", value, floor, "ms")
    if wanted("input_to_frame"):
        measure("input_to_frame", input_latency)

    # Start-up to the first frame shown. Warm: as on every start after the first. Cold: Mesa's
    # shader cache off on both sides, as on a player's first start; its floor draws one textured
    # quad, since a cleared frame compiles no texture shader and every game frame needs one.
    start_rounds = 5 if QUICK else 15
    for game, program, size in (("velmir", velmir, ("800", "600")), ("zinko", zinko, ("1024", "768"))):
        def warm(game=game, program=program, size=size):
            value, floor = alternate(lambda: probe(1, program)[0], lambda: probe(1, minimal, *size)[0],
                                     start_rounds)
            figure(f"{game}.startup_vs_floor", value, floor, "ms")

        # Warm again, against a floor that draws one textured quad: what the game's own start
        # costs beyond the first textured drawing, which no game frame goes without.
        # The CPU time to the first frame is the goal, reported beside the wall time, which moves
        # too much between runs to judge by.
        def warm_textured(game=game, program=program, size=size):
            runs, floors = [], []
            for _ in range(start_rounds):
                runs.append(probe(1, program))
                floors.append(probe(1, minimal, *size, "textured"))
            median = lambda items, i: statistics.median(item[i] for item in items)
            figure(f"{game}.startup_vs_textured_floor", median(runs, 0), median(floors, 0), "ms")
            figure(f"{game}.startup_cpu_vs_textured_floor", median(runs, 2), median(floors, 2),
                   "ms_cpu")

        def cold(game=game, program=program, size=size):
            value, floor = alternate(lambda: probe(1, program, env=COLD)[0],
                                     lambda: probe(1, minimal, *size, "textured", env=COLD)[0],
                                     start_rounds)
            figure(f"{game}.startup_cold_vs_floor", value, floor, "ms")
        # Speech off, on a desktop with an accessibility bus: a start without an option reads the
        # screen-reader flag (on a thread of its own, the first screen waiting for it at most a
        # quarter second), against a start with --no-speech, which reads nothing.
        def desktop_flag(game=game, program=program):
            bus = DesktopBus()
            try:
                runs, floors = [], []
                for _ in range(start_rounds):
                    runs.append(probe(1, program, env=bus.env))
                    floors.append(probe(1, program, "--no-speech", env=bus.env))
            finally:
                bus.stop()
            median = lambda items, i: statistics.median(item[i] for item in items)
            figure(f"{game}.startup_flag_read_vs_no_speech", median(runs, 0), median(floors, 0), "ms")
            figure(f"{game}.startup_cpu_flag_read_vs_no_speech", median(runs, 2), median(floors, 2),
                   "ms_cpu")
        if wanted(f"{game}.startup_vs_floor"):
            measure(f"{game}.startup_vs_floor", warm)
        if wanted(f"{game}.startup_flag_read"):
            measure(f"{game}.startup_flag_read", desktop_flag)
        if wanted(f"{game}.startup_vs_textured_floor"):
            measure(f"{game}.startup_vs_textured_floor", warm_textured)
        if wanted(f"{game}.startup_cold_vs_floor"):
            measure(f"{game}.startup_cold_vs_floor", cold)

    # The textured floor against the cleared one: how much of the goal the first textured drawing
    # takes by itself, before any game.
    def floors():
        value, floor = alternate(lambda: probe(1, minimal, "800", "600", "textured")[0],
                                 lambda: probe(1, minimal, "800", "600")[0], start_rounds)
        figure("floor.textured_startup_vs_cleared", value, floor, "ms")
        value, floor = alternate(lambda: probe("5000ms", minimal, "800", "600", "textured")[1],
                                 lambda: probe("5000ms", minimal, "800", "600")[1], 3)
        figure("floor.textured_rss_vs_cleared", value, floor, "KiB")
    if wanted("floor.textured"):
        measure("floor.textured", floors)

    # Peak memory after 5 s (300 frames) of play. Time, not frames shown, since a still screen
    # shows none.
    velmir_play = clicks("Velmir", [(400, 470), (85, 500), (175, 100), (175, 500), (85, 100)])
    zinko_play = clicks("zinko", [(500, 190), (45, 45), (130, 45), (215, 45), (300, 300)])
    for game, program, size, drive in (("velmir", velmir, ("800", "600"), velmir_play),
                                       ("zinko", zinko, ("1024", "768"), zinko_play)):
        def memory(game=game, program=program, size=size, drive=drive):
            value, floor = alternate(lambda: probe("5000ms", program, drive=drive)[1],
                                     lambda: probe("5000ms", minimal, *size)[1], 3)
            figure(f"{game}.rss_vs_floor", value, floor, "KiB")

        # The same against a floor that draws one textured quad: the first textured drawing makes
        # Mesa's llvmpipe compile a shader and map much of LLVM, which no game frame can avoid.
        def memory_textured(game=game, program=program, size=size, drive=drive):
            value, floor = alternate(lambda: probe("5000ms", program, drive=drive)[1],
                                     lambda: probe("5000ms", minimal, *size, "textured")[1], 3)
            figure(f"{game}.rss_vs_textured_floor", value, floor, "KiB")
        if wanted(f"{game}.rss_vs_floor"):
            measure(f"{game}.rss_vs_floor", memory)
        if wanted(f"{game}.rss_vs_textured_floor"):
            measure(f"{game}.rss_vs_textured_floor", memory_textured)

    # How long a game takes to end once its display is gone (the X server stops) or once asked by
    # a stop signal; the goal is at most a second, the floor.
    exit_rounds = 3 if QUICK else 7
    for game, program, title in (("velmir", velmir, "Velmir"), ("zinko", zinko, "zinko")):
        for cause, lose_display in (("display_lost", True), ("signal", False)):
            name = f"{game}.{cause}_to_exit_vs_1s"

            def to_exit(name=name, program=program, title=title, lose_display=lose_display):
                took = statistics.median(time_to_exit(program, title, lose_display)
                                         for _ in range(exit_rounds))
                figure(name, took, 1000.0, "ms")
            if wanted(name):
                measure(name, to_exit)

    def pacing():
        took = statistics.median(float(measured([path("bench", "pacing_bench"), "600"]).split()[0])
                                 for _ in range(1 if QUICK else 3))
        figure("zinko.pacing_600_frames_vs_10s", took, 10000.0, "ms")
    if wanted("zinko.pacing"):
        measure("zinko.pacing", pacing)

    # Sound: still screens, start-up and a key's sound (bench/sound_figures.py).
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    import sound_figures
    sound_figures.measure_all(globals(), velmir, zinko, wanted, loop_wakeups)

    if failures:
        print(f"bench: {len(failures)} measurement(s) failed: {', '.join(failures)}", file=sys.stderr)
        sys.exit(1)


main()
