#!/usr/bin/env bash
# The soak: the soak level played headless for a million ticks with seeded random keys, twice, side
# by side, and beside them the replay check: its levels (one with every kind of mummy) played
# live thousands of times, each play replayed from the solution it recorded and compared tick by
# tick. Passes when both runs go through (no crash, no hang, memory flat after the warm-up) and end
# with the same state hash and the same picture, and every replay followed its play.
#
#   scripts/soak.sh BUILD [--replay-plays N] [sk-soak options...]
#
# BUILD is a build folder that holds the built game, sk-soak and sk-replaycheck (this script builds
# nothing): `cmake --build BUILD --target sk-soak sk-replaycheck`. --replay-plays sets the live
# plays of each replay check level (default 2000; 0 leaves the check out). The other options go
# to both soak runs unchanged, for example `--ticks 200000`, `--seed 7` or `--draw-every 4` (see
# `BUILD/tools/soak/sk-soak --help`).
set -uo pipefail

if [ $# -lt 1 ] || [ "$1" = "-h" ] || [ "$1" = "--help" ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'
  exit 2
fi
build=$1
shift
replay_plays=2000
if [ "${1:-}" = "--replay-plays" ] && [ $# -ge 2 ]; then
  replay_plays=$2
  shift 2
fi
soak="$build/tools/soak/sk-soak"
level="$build/tools/soak/soak-many-rooms.stage"
for f in "$soak" "$level" "$build/game/DATA.BIN"; do
  if [ ! -e "$f" ]; then
    echo "soak.sh: $f is missing; build it first (cmake --build $build --target sk-soak)" >&2
    exit 2
  fi
done

logs=$(mktemp -d "${TMPDIR:-/tmp}/sk-soak-logs-XXXXXX")
trap 'rm -rf "$logs"' EXIT

"$soak" --dir "$build/game" --level "$level" "$@" >"$logs/first" 2>&1 &
first=$!
"$soak" --dir "$build/game" --level "$level" "$@" >"$logs/second" 2>&1 &
second=$!
replaycheck="$build/tools/soak/sk-replaycheck"
if [ "$replay_plays" -gt 0 ]; then
  "$replaycheck" --dir "$build/game" --plays "$replay_plays" --ticks 2000 \
    "$build/tools/soak/replay-check.stage" "$build/tools/soak/replay-check-exit.stage" \
    "$build/tools/soak/replay-check-mummies.stage" \
    >"$logs/replay" 2>&1 &
  replay=$!
fi
wait "$first"
first_rc=$?
wait "$second"
second_rc=$?
replay_rc=0
if [ "$replay_plays" -gt 0 ]; then
  wait "$replay"
  replay_rc=$?
fi

field() { sed -n "s/^$1 *//p" "$logs/$2" | head -n 1; }

status=0
for run in first second; do
  echo "== $run run"
  cat "$logs/$run"
done
if [ "$replay_plays" -gt 0 ]; then
  echo "== replay check"
  cat "$logs/replay"
fi
echo "== summary"
failed() {
  echo "the $1 run failed (exit $2): $(field result "$1" | sed "s/^FAILED: //")"
  status=1
}
[ "$first_rc" -eq 0 ] || failed first "$first_rc"
[ "$second_rc" -eq 0 ] || failed second "$second_rc"
if [ "$replay_rc" -ne 0 ]; then
  echo "the replay check failed (exit $replay_rc): $(sed -n 's/^result //p' "$logs/replay")"
  status=1
fi
for what in "state hash" "picture hash"; do
  a=$(field "$what" first)
  b=$(field "$what" second)
  if [ -z "$a" ] || [ "$a" != "$b" ]; then
    echo "the ${what}es differ: '$a' and '$b'"
    status=1
  fi
done
if [ $status -eq 0 ]; then
  echo "both runs went through: $(field ticks first | cut -d' ' -f1) ticks each, state hash" \
    "$(field 'state hash' first), $(field seconds first | cut -d' ' -f1) s and" \
    "$(field seconds second | cut -d' ' -f1) s"
else
  echo "SOAK FAILED"
fi
exit $status
