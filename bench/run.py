"""Runs the benchmarks of bench/ against the release build and prints one line per figure."""
import os
import statistics
import subprocess
import sys
import threading
import time

BUILD = sys.argv[1]
QUICK = "--quick" in sys.argv
ROUNDS = 3 if QUICK else 9


def path(*parts):
    return os.path.join(BUILD, *parts)


def figure(name, value, floor, unit):
    print(f"figure: {name} ratio={value / floor:.3f} value={value:.3f} floor={floor:.3f} unit={unit}",
          flush=True)


def alternate(measure_value, measure_floor, rounds=ROUNDS):
    """Medians of value and floor, measured one after the other so drift hits both alike."""
    values, floors = [], []
    for _ in range(rounds):
        values.append(measure_value())
        floors.append(measure_floor())
    return statistics.median(values), statistics.median(floors)


def frame_bench(*args):
    """CPU microseconds and renderer calls per frame of a headless run."""
    out = subprocess.run([path("bench", "frame_bench"), *args], check=True, capture_output=True,
                         text=True).stdout
    micros, calls = out.split()
    return float(micros), float(calls)


def frame_cpu(*args):
    return frame_bench(*args)[0]


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu(program, name, points, rest, settle, seconds=10):
    """Process CPU time over wall time of a real window left alone on a screen."""
    process = subprocess.Popen([program], cwd=os.path.dirname(program))
    try:
        window = window_of(name)
        if not window:
            raise RuntimeError(f"no window of {program}")
        time.sleep(1)
        for x, y in points:
            xdotool("mousemove", "--window", window, str(x), str(y))
            time.sleep(0.1)
            xdotool("click", "1")
            time.sleep(0.3)
        xdotool("mousemove", "--window", window, str(rest[0]), str(rest[1]))
        time.sleep(settle)
        cpu, wall = cpu_seconds(process.pid), time.monotonic()
        time.sleep(seconds)
        return (cpu_seconds(process.pid) - cpu) / (time.monotonic() - wall)
    finally:
        process.kill()
        process.wait()


def probe(frames, program, *args, drive=None):
    """Start-up time (ms) and peak resident size (KiB) of a real window at the given frame."""
    command = [path("bench", "launch_probe"), os.path.abspath(path("bench", "libpresent_probe.so")),
               str(frames), program, *args]
    process = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
    if drive:
        threading.Thread(target=drive, args=(process,), daemon=True).start()
    out, _ = process.communicate(timeout=120)
    if process.returncode != 0:
        raise RuntimeError(f"{program} did not reach frame {frames}")
    millis, kib = out.split()
    return float(millis), float(kib)


def xdotool(*args):
    return subprocess.run(["xdotool", *args], capture_output=True, text=True).stdout.strip()


def window_of(name):
    for _ in range(200):
        found = xdotool("search", "--onlyvisible", "--name", f"^{name}$")
        if found:
            return found.split()[0]
        time.sleep(0.02)
    return None


def clicks(name, points):
    """Clicks the points of the named window, a quarter second apart."""
    def drive(_process):
        window = window_of(name)
        if not window:
            return
        for x, y in points:
            xdotool("mousemove", "--window", window, str(x), str(y))
            time.sleep(0.05)
            xdotool("click", "1")
            time.sleep(0.2)
    return drive


def main():
    minimal = os.path.abspath(path("bench", "minimal_window"))
    velmir = os.path.abspath(path("velmir", "velmir"))
    zinko = os.path.abspath(path("zinko", "zinko"))

    for game, screen, size in (("velmir", "game", ("800", "600")), ("zinko", "memory", ("1024", "768"))):
        value, floor = alternate(lambda: frame_cpu(game, screen), lambda: frame_cpu("floor", *size))
        figure(f"{game}.{screen}.frame_cpu_vs_floor", value, floor, "us_cpu_per_frame")
        # Renderer calls are counted, not timed: one run of each is exact.
        figure(f"{game}.{screen}.renderer_calls_batched_vs_unbatched",
               frame_bench(game, screen)[1], frame_bench(game, screen, "--unbatched")[1],
               "renderer_calls_per_frame")

    # A still screen should cost next to nothing; the start screen of velmir sways and is drawn
    # every frame. The floor is one whole core.
    for name, program, title, points, rest, settle in (
            ("zinko.menu.idle_cpu", zinko, "zinko", [], (600, 400), 2),
            ("zinko.memory.idle_cpu", zinko, "zinko", [(500, 190)], (1000, 700), 3),
            ("velmir.game.idle_cpu", velmir, "Velmir", [(400, 470)], (600, 300), 6),
            ("velmir.start.cpu", velmir, "Velmir", [], (700, 40), 2)):
        figure(name, idle_cpu(program, title, points, rest, settle), 1.0, "cpu_share")

    start_rounds = 5 if QUICK else 15
    for game, program, size in (("velmir", velmir, ("800", "600")), ("zinko", zinko, ("1024", "768"))):
        value, floor = alternate(lambda: probe(1, program)[0], lambda: probe(1, minimal, *size)[0],
                                 start_rounds)
        figure(f"{game}.startup_vs_floor", value, floor, "ms")

    # Peak memory after 5 s (300 frames) of play. Time, not frames shown, since a still screen
    # shows none.
    velmir_play = clicks("Velmir", [(400, 470), (85, 500), (175, 100), (175, 500), (85, 100)])
    zinko_play = clicks("zinko", [(500, 190), (45, 45), (130, 45), (215, 45), (300, 300)])
    for game, program, size, drive in (("velmir", velmir, ("800", "600"), velmir_play),
                                       ("zinko", zinko, ("1024", "768"), zinko_play)):
        value, floor = alternate(lambda: probe("5000ms", program, drive=drive)[1],
                                 lambda: probe("5000ms", minimal, *size)[1], 3)
        figure(f"{game}.rss_vs_floor", value, floor, "KiB")

    took = statistics.median(
        float(subprocess.run([path("bench", "pacing_bench"), "600"], check=True, capture_output=True,
                             text=True).stdout.split()[0]) for _ in range(1 if QUICK else 3))
    figure("zinko.pacing_600_frames_vs_10s", took, 10000.0, "ms")


main()
