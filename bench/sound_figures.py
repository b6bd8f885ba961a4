"""Sound figures of bench/run: still screens with sound on, start-up with sound on against
--no-sound, and a key to the first audio buffer that mixes its sound. The games play into SDL's
disk audio driver, a file of the run's own that the measurement reads to know when a sound was
mixed (the driver writes each buffer as the mixer fills it, a buffer's time apart)."""
import os
import statistics
import tempfile
import time

# One frame at 60 a second, in milliseconds; and the stream's bytes a millisecond (48 kHz, two
# channels of 16 bits).
FRAME = 1000 / 60
BYTES_PER_MS = 48000 * 4 / 1000


class DiskAudio:
    """SDL's disk audio driver writing into a file of its own; env carries it to a program."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="bench-audio-")
        self.file = os.path.join(self.folder.name, "stream.raw")
        self.env = {"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": self.file}

    def size(self):
        try:
            return os.path.getsize(self.file)
        except FileNotFoundError:
            return 0

    def sound_after(self, offset):
        """Whether a sample past `offset` bytes is not silent."""
        try:
            with open(self.file, "rb") as stream:
                stream.seek(offset)
                data = stream.read()
        except FileNotFoundError:
            return False
        return any(b != 0 for b in data)

    def first_sound_after(self, offset, deadline):
        """The monotonic time at which a non-silent sample past `offset` was first seen."""
        while time.monotonic() < deadline:
            if self.sound_after(offset - offset % 4):
                return time.monotonic()
            time.sleep(0.0005)
        return None

    def buffer_ms(self, watch=0.3):
        """How long one buffer of the driver lasts, from what it writes at a time: the games ask
        for 512 frames, but SDL's disk driver writes 1024 at a time, a buffer's time apart."""
        sizes, deadline = [self.size()], time.monotonic() + watch
        while time.monotonic() < deadline:
            time.sleep(0.0005)
            sizes.append(self.size())
        steps = [b - a for a, b in zip(sizes, sizes[1:]) if b > a]
        if not steps:
            return None
        return min(steps) / BYTES_PER_MS

    def stop(self):
        self.folder.cleanup()


def measure_all(bench, velmir, zinko, wanted, loop_wakeups):
    figure, measure, MeasureFailed = bench["figure"], bench["measure"], bench["MeasureFailed"]
    idle_cpu, probe, xdotool = bench["idle_cpu"], bench["probe"], bench["xdotool"]
    Program, window_of, QUICK = bench["Program"], bench["window_of"], bench["QUICK"]

    # Still screens with a sound played just before: the device closes once all is quiet, and
    # the screen sleeps as with sound off. Each screen is reached by clicks that sound (the
    # menu by a focus key, which ticks), and settles past the device's linger.
    for name, program, title, points, keys, rest, settle in (
            ("zinko.menu.idle_cpu_sound_on", zinko, "zinko", [], ["Down", "Down"], (600, 400), 4),
            ("zinko.memory.idle_cpu_sound_on", zinko, "zinko", [(500, 190)], [], (1000, 700), 4),
            ("velmir.game.idle_cpu_sound_on", velmir, "Velmir", [(400, 470)], [], (600, 300), 6)):
        if not wanted(name):
            continue

        def idle(name=name, program=program, title=title, points=points, keys=keys, rest=rest,
                 settle=settle):
            audio = DiskAudio()
            try:
                share, woken = idle_cpu(program, title, points, rest, settle, args=("--sound",),
                                        env=audio.env, keys=keys)
                if not audio.sound_after(0):
                    raise MeasureFailed(f"{program} --sound played nothing before the still screen")
            finally:
                audio.stop()
            figure(name, share, 1.0, "cpu_share")
            figure(name.replace("idle_cpu", "wakeups"), woken, loop_wakeups(), "wakeups_per_s")
        measure(name, idle)

    rounds = 5 if QUICK else 15
    for game, program in (("velmir", velmir), ("zinko", zinko)):
        name = f"{game}.startup_cpu_sound_vs_no_sound"
        if not wanted(name):
            continue

        def startup(name=name, program=program):
            audio = DiskAudio()
            try:
                runs, floors = [], []
                # Each side goes first in every other round: the first start of a pair finds
                # the caches as the last one left them.
                for round in range(rounds):
                    for option in (("--sound", "--no-sound") if round % 2 == 0
                                   else ("--no-sound", "--sound")):
                        cpu = probe(1, program, option, env=audio.env)[2]
                        (runs if option == "--sound" else floors).append(cpu)
            finally:
                audio.stop()
            figure(name, statistics.median(runs), statistics.median(floors), "ms_cpu")
        measure(name, startup)

    # A focus key, each a tick: velmir's start screen and zinko's menu, the first key showing
    # the focus, the others moving it. The device is opened by the first tick; the keys measured
    # come while it is open.
    for game, program, title in (("velmir", velmir, "Velmir"), ("zinko", zinko, "zinko")):
        name = f"{game}.key_to_sound_vs_frame_and_buffer"
        if not wanted(name):
            continue

        def key_to_sound(name=name, program=program, title=title):
            audio = DiskAudio()
            running = Program([program, "--sound"], audio.env)
            try:
                window = window_of(running, title)
                xdotool("mousemove", "--window", window, "700", "40")
                time.sleep(1)
                xdotool("key", "Down")
                time.sleep(0.3)
                xdotool("key", "Down")  # the first tick opens the device
                buffer = audio.buffer_ms()
                if buffer is None:
                    raise running.failed("the audio stream to grow while the device is open")
                took = []
                keys = ["Up", "Down"] * (3 if QUICK else 8)
                time.sleep(0.6)
                for key in keys:
                    time.sleep(0.25)  # the last tick has ended; the device is still open
                    offset = audio.size()
                    if audio.sound_after(offset):
                        raise MeasureFailed("a sound was still playing before the key")
                    sent = time.monotonic()
                    xdotool("key", key)
                    heard = audio.first_sound_after(offset, sent + 5)
                    if heard is None:
                        raise running.failed(f"the tick of {key} in the audio stream")
                    took.append((heard - sent) * 1000)
            finally:
                running.stop()
                audio.stop()
            figure(name, statistics.median(took), FRAME + buffer, "ms")
        measure(name, key_to_sound)
