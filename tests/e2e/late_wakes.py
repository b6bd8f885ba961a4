# Runs a program whose every timed wait ends late, as on a loaded machine: its timer slack (the
# time the kernel may let a sleep run over, inherited by its threads and children) set to the
# first argument in microseconds.
# usage: python3 late_wakes.py MICROSECONDS PROGRAM [ARGUMENT...]
import ctypes
import os
import signal
import sys

PR_SET_TIMERSLACK = 29

libc = ctypes.CDLL(None, use_errno=True)
if libc.prctl(PR_SET_TIMERSLACK, ctypes.c_ulong(int(sys.argv[1]) * 1000), 0, 0, 0) != 0:
    sys.exit("late_wakes: prctl: " + os.strerror(ctypes.get_errno()))
# Python ignores these two for itself; the program gets them as it would without this wrapper.
signal.signal(signal.SIGPIPE, signal.SIG_DFL)
signal.signal(signal.SIGXFSZ, signal.SIG_DFL)
os.execv(sys.argv[2], sys.argv[2:])
