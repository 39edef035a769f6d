#!/usr/bin/env bash
# Fuzzes the game's file readers with libFuzzer (the harnesses are in fuzz/, one per reader).
#
#   scripts/fuzz.sh [--time SECONDS] [--jobs N] [--build DIR] [NAME...]
#
# Builds the clang sanitizer build with the harnesses (default folder build-fuzz), then runs every
# harness, or only the NAMEs given (pakinit pakextract loadstage solution prefs dkeys keymap
# progress movie levelsource), for SECONDS each (default 60), N at a time (default 1). Each run
# starts from fuzz/corpus/NAME and fuzz/regressions/NAME, with the words of fuzz/dict/NAME.dict
# when there is one, and works in DIR/fuzz-runs/NAME/: corpus/ (the seeds and what the fuzzer
# added), artifacts/ (every crash, leak or timeout input: copy it to fuzz/regressions/NAME once
# the fault is fixed) and log.txt. At the end it prints per harness the executions, the corpus
# size and the findings, and exits 1 when any harness found something.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

seconds=60
jobs=1
build=build-fuzz
names=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --time) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    -*) echo "fuzz.sh: unknown option $1" >&2; exit 2 ;;
    *) names+=("$1"); shift ;;
  esac
done
if [[ ${#names[@]} -eq 0 ]]; then
  for d in fuzz/corpus/*/; do names+=("$(basename "$d")"); done
fi
for n in "${names[@]}"; do
  if [[ ! -d fuzz/corpus/$n ]]; then
    echo "fuzz.sh: no harness named $n (see fuzz/corpus/)" >&2
    exit 2
  fi
done

CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSANDKEEP_SANITIZE=ON -DSANDKEEP_FUZZ=ON >/dev/null
targets=()
for n in "${names[@]}"; do targets+=("fuzz-$n"); done
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null

runs="$root/$build/fuzz-runs"
mkdir -p "$runs"
# Every input is written to a file and read back: a folder in memory makes that far cheaper.
if [[ -z ${TMPDIR:-} && -d /dev/shm && -w /dev/shm ]]; then export TMPDIR=/dev/shm; fi

# One harness: a fresh working corpus seeded from the repository, which is never written.
fuzz_one() {
  local n="$1" work="$runs/$1"
  rm -rf "$work"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp fuzz/corpus/"$n"/* "$work/corpus/"
  local dirs=("$work/corpus")
  [[ -d fuzz/regressions/$n ]] && dirs+=("$root/fuzz/regressions/$n")
  local options=()
  [[ -f fuzz/dict/$n.dict ]] && options+=("-dict=$root/fuzz/dict/$n.dict")
  local status=0
  (cd "$work" && "$root/$build/fuzz/fuzz-$n" -max_total_time="$seconds" -timeout=10 \
     -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/artifacts/" \
     ${options[@]+"${options[@]}"} "${dirs[@]}") \
    >"$work/log.txt" 2>&1 || status=$?
  echo "$status" >"$work/status"
}

running=0
for n in "${names[@]}"; do
  fuzz_one "$n" &
  running=$((running + 1))
  if [[ $running -ge $jobs ]]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

found=0
printf '%-12s %14s %8s  %s\n' harness executions corpus findings
for n in "${names[@]}"; do
  work="$runs/$n"
  executed=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$work/log.txt" | tail -1 |
             grep -o '[0-9]*$' || true)
  if [[ -z $executed ]]; then
    # A run that stopped on a finding prints no final statistics; its last status line counts.
    executed=$(grep -o '^#[0-9]*' "$work/log.txt" | tail -1 | tr -d '#' || true)
  fi
  corpus=$(find "$work/corpus" -type f | wc -l)
  findings=$(find "$work/artifacts" -type f | wc -l)
  status=$(cat "$work/status")
  summary="none"
  if [[ $findings -gt 0 || $status -ne 0 ]]; then
    found=1
    summary="exit $status: $(grep -m1 -E 'ERROR: |fuzz check failed|runtime error' "$work/log.txt" ||
                            echo 'see log.txt')"
    for a in "$work"/artifacts/*; do [[ -e $a ]] && summary+=$'\n'"             input: $a"; done
  fi
  printf '%-12s %14s %8s  %s\n' "$n" "${executed:-?}" "$corpus" "$summary"
done
exit $found
