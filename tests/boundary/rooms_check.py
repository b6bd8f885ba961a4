#!/usr/bin/env python3
"""Checks that the platform's rooms call only the rooms its map allows.

usage: rooms_check.py PLATFORM_DIR

Reads the two tables of PLATFORM_DIR/README.md ("Which room may call which" and its known back
edges) and every #include "platform/..." of the files in each room's folder. An include of
another room's inside header, or of a public header that room opens, is a call to that room.
Prints each call the map does not allow and ends with status 1 when there is one.
"""
import os
import re
import sys

# The public headers, by the room whose door each is; the rest belong to no room.
DOORS = {
    "canvas.h": "draw", "font.h": "draw", "clock.h": "time", "focus.h": "input",
    "input.h": "input", "graphics.h": "frame", "rest.h": "frame", "help.h": "help",
    "identity.h": "session", "process.h": "session", "image.h": "images",
    "mathx.h": "numbers", "random.h": "numbers", "speech.h": "speech", "sound.h": "sound",
    "stream.h": "files",
}
# The one state list every room may read.
SHARED = {"frame/state.h"}
# Folders that are no room: the headless session (outside the shipped library) and build tools.
NOT_ROOMS = {"testing", "tools"}


def table_after(text, heading):
    """The rows of the first table after a heading, each a list of its cells."""
    at = text.find(heading)
    if at < 0:
        sys.exit(f"rooms_check: no '{heading}' in the map")
    rows = []
    for line in text[at:].splitlines()[1:]:
        if line.startswith("|"):
            rows.append([cell.strip() for cell in line.strip().strip("|").split("|")])
        elif rows:
            break
    return rows[2:]  # past the heading row and its rule


def allowed_calls(readme):
    text = open(readme, encoding="utf-8").read()
    allowed = {}
    for room, calls in table_after(text, "## Which room may call which"):
        allowed[room] = {c.strip() for c in calls.split(",") if c.strip()}
    for row in table_after(text, "Known back edges"):
        allowed.setdefault(row[0], set()).add(row[1])
    return allowed


def calls_of(platform, room):
    """(file, called room) for every include in the room's folder of another room."""
    folder = os.path.join(platform, room)
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as f:
            for included in re.findall(r'#include "platform/([^"]+)"', f.read()):
                if included in SHARED:
                    continue
                parts = included.split("/")
                called = parts[0] if len(parts) > 1 else DOORS.get(parts[0])
                if called and called != room and called not in NOT_ROOMS:
                    yield name, called, included
                elif called in NOT_ROOMS:
                    yield name, called, included


def main():
    platform = sys.argv[1]
    allowed = allowed_calls(os.path.join(platform, "README.md"))
    rooms = sorted(d for d in os.listdir(platform)
                   if os.path.isdir(os.path.join(platform, d)) and d not in NOT_ROOMS)
    wrong = []
    for room in rooms:
        if room not in allowed:
            wrong.append(f"{room}/: a room the map does not name")
            continue
        for name, called, included in calls_of(platform, room):
            if called not in allowed[room]:
                wrong.append(f"{room}/{name} includes {included}: {room} may not call {called}")
    for line in wrong:
        print(line)
    if not wrong:
        print(f"rooms_check: the {len(rooms)} rooms call only what the map allows")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
