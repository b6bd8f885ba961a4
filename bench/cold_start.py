"""Where a first start's extra time goes: CPU time to the first frame shown, with Mesa's shader
cache warm and off, of the games and of the minimal window drawing ever more drawing states.
usage (under X): python3 bench/cold_start.py BUILD_DIR [ROUNDS]
prints: "cold_start: NAME warm_cpu_ms=W cold_cpu_ms=C extra_ms=C-W" (medians of the rounds)
"""
import os
import statistics
import subprocess
import sys

BUILD = sys.argv[1]
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 5
COLD = {"MESA_SHADER_CACHE_DISABLE": "true", "MESA_GLSL_CACHE_DISABLE": "true"}


def path(*parts):
    return os.path.abspath(os.path.join(BUILD, *parts))


def cpu_millis(command, cold):
    env = dict(os.environ, **(COLD if cold else {}))
    out = subprocess.run([path("bench", "launch_probe"), path("bench", "libpresent_probe.so"), "1",
                          *command], env=env, check=True, capture_output=True, text=True).stdout
    return float(out.split()[2])


def main():
    minimal = path("bench", "minimal_window")
    cases = (("minimal.cleared", [minimal, "800", "600"]),
             ("minimal.textured", [minimal, "800", "600", "textured"]),
             ("minimal.varied", [minimal, "800", "600", "varied"]),
             ("velmir", [path("velmir", "velmir")]),
             ("zinko", [path("zinko", "zinko")]))
    cpu_millis(cases[0][1], False)  # the warm side finds its shaders on disk
    for name, command in cases:
        warm, cold = [], []
        for _ in range(ROUNDS):
            warm.append(cpu_millis(command, False))
            cold.append(cpu_millis(command, True))
        w, c = statistics.median(warm), statistics.median(cold)
        print(f"cold_start: {name} warm_cpu_ms={w:.1f} cold_cpu_ms={c:.1f} extra_ms={c - w:.1f}",
              flush=True)


main()
