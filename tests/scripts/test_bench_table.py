#!/usr/bin/env python3
"""The benchmark table: from the JSON that sandkeep-bench writes, each figure with its goal, its
peer and its ratio, medians taken over repetitions, the start-up rows filled from the start-up
benchmark's counters when it ran and "not measured" when it is absent or failed."""
import argparse
import json
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
TABLE = ROOT / "scripts" / "bench-table.py"


def run(benchmarks):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump({"context": {}, "benchmarks": benchmarks}, f)
    r = subprocess.run([sys.executable, str(TABLE), f.name], capture_output=True, text=True)
    pathlib.Path(f.name).unlink()
    return r


def timed(name, time, unit="us", **counters):
    return dict(name=name, run_name=name, run_type="iteration", real_time=time, time_unit=unit,
                **counters)


def median(name, time, unit="us", **counters):
    return dict(timed(name, time, unit, **counters), name=name + "_median", run_type="aggregate",
                aggregate_name="median")


def row(out, figure):
    for line in out.splitlines():
        if line.startswith(figure + "  "):
            return line
    return None


def main():
    argparse.ArgumentParser().parse_known_args()
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    full = [
        timed("BM_DrawnTick", 999.0), median("BM_DrawnTick", 100.0),
        median("BM_FullLevelDrawnTick", 160.0),
        median("BM_FrameMemset/memory:1", 0.08, "ms"), median("BM_FrameMemset/memory:0", 20.0),
        median("BM_CanvasBlits/masked", 50.0), median("BM_SdlBlits/masked", 100.0),
        median("BM_CanvasBlits/plain", 120.0), median("BM_SdlBlits/plain", 100.0),
        # Names as the benchmark program writes them, with the way each is run added.
        median("BM_CanvasBlits/fills/min_time:0.500", 500.0, "ns"),
        median("BM_SdlBlits/fills/min_time:0.500", 1.0),
        median("BM_GameStartupToFirstMenuFrame/iterations:3/manual_time", 300.0, "ms",
               first_menu_ms=180.0,
               rss_menu_mb=40.0, rss_play_mb=50.0, song_start_ms=2.0),
        median("BM_PlayTicksWithoutDrawing", 1.0, items_per_second=900e3),
        median("BM_FullLevelTickWithoutDrawing", 3.0, items_per_second=300e3),
    ]
    r = run(full)
    expect(r.returncode == 0, "the table failed: " + r.stderr)
    cases = [
        # figure, what the row must hold
        ("drawn tick, drawn-tick stage", ["100.0 us", "80.0 us", "1.25x", "met"]),
        ("drawn tick, 36 rooms", ["160.0 us", "2.00x", "NOT MET"]),
        ("canvas: masked blits of a tick", ["50.0 us", "100.0 us", "0.50x", "met"]),
        ("canvas: plain blits of a tick", ["120.0 us", "1.20x", "NOT MET"]),
        ("canvas: fills of a tick", ["0.5 us", "0.50x", "met"]),
        ("start-up to first menu frame", ["180.0 ms", "< 200 ms", "met"]),
        ("resident at the menu", ["40.0 MB", "met"]),
        ("resident in play", ["50.0 MB", "NOT MET"]),
        ("longest frame when a song starts", ["2.0 ms", "< 16.7 ms", "met"]),
        ("ticks without drawing, drawn-tick stage", ["900k ticks/s", "90.00x", "met"]),
        ("ticks without drawing, 36 rooms", ["300k ticks/s", "NOT MET"]),
    ]
    for figure, parts in cases:
        line = row(r.stdout, figure)
        expect(line is not None, f"no row for {figure}:\n{r.stdout}")
        for part in parts:
            expect(line is not None and part in line, f"{figure}: {part!r} not in {line!r}")

    # The start-up benchmark absent, then failed; a tick benchmark failed.
    absent = [b for b in full if not b["run_name"].startswith("BM_GameStartup")]
    failed = absent + [dict(name="BM_GameStartupToFirstMenuFrame/iterations:3/manual_time",
                            run_name="BM_GameStartupToFirstMenuFrame/iterations:3/manual_time",
                            run_type="iteration",
                            error_occurred=True, error_message="no menu")]
    for benchmarks, says in ((absent, "not measured"), (failed, "not measured: no menu")):
        r = run(benchmarks)
        expect(r.returncode == 0, "the table failed: " + r.stderr)
        for figure in ("start-up to first menu frame", "resident in play"):
            line = row(r.stdout, figure)
            expect(line is not None and says in line and "met" not in line,
                   f"{figure}: {line!r} should say {says!r}")
    r = run([b for b in full if b["run_name"] != "BM_DrawnTick"] +
            [dict(name="BM_DrawnTick", run_name="BM_DrawnTick", run_type="iteration",
                  error_occurred=True, error_message="the player died")])
    line = row(r.stdout, "drawn tick, drawn-tick stage")
    expect(line is not None and "not measured: the player died" in line, f"failed tick: {line!r}")

    for f in failures:
        print(f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
