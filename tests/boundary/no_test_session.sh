#!/bin/bash
# The shipped programs hold no part of the test session: no symbol of platform::testing, neither
# defined nor asked for. Each program must show the platform's own symbols, so that an empty or
# unreadable symbol table cannot pass.
set -u
status=0
for program in "$@"; do
  if ! symbols=$(nm -C "$program"); then
    echo "cannot read the symbols of $program"
    status=1
    continue
  fi
  if ! grep -q 'platform::flipFrame' <<<"$symbols"; then
    echo "$program shows no symbol of the platform: nothing to check"
    status=1
  fi
  if found=$(grep 'platform::testing' <<<"$symbols"); then
    echo "$program holds the test session:"
    head -5 <<<"$found"
    status=1
  fi
done
exit $status
