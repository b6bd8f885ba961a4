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


def frame_cpu(*args):
    out = subprocess.run([path("bench", "frame_bench"), *args], check=True, capture_output=True,
                         text=True).stdout
    return float(out.split()[0])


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
        value, floor = alternate(lambda: frame_cpu(game, screen),
                                 lambda: frame_cpu(game, screen, "--unbatched"))
        figure(f"{game}.{screen}.batched_vs_unbatched", value, floor, "us_cpu_per_frame")

    start_rounds = 5 if QUICK else 15
    for game, program, size in (("velmir", velmir, ("800", "600")), ("zinko", zinko, ("1024", "768"))):
        value, floor = alternate(lambda: probe(1, program)[0], lambda: probe(1, minimal, *size)[0],
                                 start_rounds)
        figure(f"{game}.startup_vs_floor", value, floor, "ms")

    # Peak memory after 300 frames of play.
    velmir_play = clicks("Velmir", [(400, 470), (85, 500), (175, 100), (175, 500), (85, 100)])
    zinko_play = clicks("zinko", [(500, 190), (45, 45), (130, 45), (215, 45), (300, 300)])
    for game, program, size, drive in (("velmir", velmir, ("800", "600"), velmir_play),
                                       ("zinko", zinko, ("1024", "768"), zinko_play)):
        value, floor = alternate(lambda: probe(300, program, drive=drive)[1],
                                 lambda: probe(300, minimal, *size)[1], 3)
        figure(f"{game}.rss_vs_floor", value, floor, "KiB")

    took = statistics.median(
        float(subprocess.run([path("bench", "pacing_bench"), "600"], check=True, capture_output=True,
                             text=True).stdout.split()[0]) for _ in range(1 if QUICK else 3))
    figure("zinko.pacing_600_frames_vs_10s", took, 10000.0, "ms")


main()
