#!/bin/sh
# A test voice that takes about as long as a real one: speech-dispatcher's generic module runs it
# for each message, and it notes in the file LOG when it begins (with the wall clock in
# nanoseconds) and ends saying TEXT (again with the clock), in between sleeping 60 ms a character
# (about espeak-ng's pace at the default rate). A message stopped before its end has no end line.
#   begin NANOSECONDS TEXT
#   end NANOSECONDS TEXT
# usage: paced_voice.sh LOG TEXT
printf 'begin %s %s\n' "$(date +%s%N)" "$2" >>"$1"
sleep "$(printf %s "$2" | wc -c | awk '{ printf "%.3f", $1 * 0.06 }')"
printf 'end %s %s\n' "$(date +%s%N)" "$2" >>"$1"
