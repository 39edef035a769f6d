#!/usr/bin/env python3
"""Prints the table of benchmark figures, each with its goal and its ratio to its peer.

Reads the JSON that sandkeep-bench writes with --benchmark_out (medians of repetitions when there
are any, else the single runs) and prints one row per figure: the drawn tick against the
frame-write bound, the canvas against SDL's blitter, the game's start-up and memory, ticks
without drawing, and the route search's moments a second and bytes a moment. A figure whose benchmark did not run says "not measured". The exit status is 0
whatever the figures are: the table reports, it does not judge the build.

    scripts/bench-table.py BENCH.json
"""
import json
import re
import sys

TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


# What Google Benchmark adds to a name for the way a benchmark is run ("/min_time:0.500",
# "/iterations:3", "/manual_time"); the table looks figures up by the name without them.
RUN_OPTION = re.compile(r"/(min_time:[0-9.]+s?|min_warmup_time:[0-9.]+|iterations:[0-9]+|"
                        r"repeats:[0-9]+|manual_time|real_time|process_time|threads:[0-9]+)")


def load(path):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    runs, medians = {}, {}
    for b in data.get("benchmarks", []):
        name = RUN_OPTION.sub("", b["run_name"])
        if b.get("error_occurred"):
            runs[name] = {"error": b.get("error_message", "error")}
            continue
        if b.get("run_type") == "aggregate":
            if b.get("aggregate_name") == "median":
                medians[name] = b
        else:
            runs.setdefault(name, b)
    runs.update(medians)
    return runs


class Figures:
    def __init__(self, runs):
        self.runs = runs

    def get(self, name):
        b = self.runs.get(name)
        if b is None or "error" in b:
            return None
        return b

    def micros(self, name):
        b = self.get(name)
        if b is None:
            return None
        return b["real_time"] * TO_MICROSECONDS[b.get("time_unit", "ns")]

    def counter(self, name, key):
        b = self.get(name)
        return None if b is None or key not in b else float(b[key])

    def why_missing(self, name):
        b = self.runs.get(name)
        if b is None:
            return "not measured"
        return "not measured: " + b["error"] if "error" in b else "not measured"


def fmt(value, unit):
    if value is None:
        return None
    if unit == "ticks/s":
        return f"{value / 1000:.0f}k ticks/s"
    if unit == "us":
        return f"{value:.1f} us"
    if unit == "ms":
        return f"{value:.1f} ms"
    if unit == "MB":
        return f"{value:.1f} MB"
    if unit == "moments/s":
        return f"{value / 1000:.1f}k moments/s"
    if unit == "B":
        return f"{value:.0f} B"
    return f"{value:g} {unit}"


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip().splitlines()[-1].strip(), file=sys.stderr)
        return 2
    f = Figures(load(sys.argv[1]))
    rows = []  # (figure, value text, goal text, peer text, ratio text, verdict)

    def row(figure, value, unit, goal_text, met, peer_name=None, peer=None, peer_unit=None,
            missing=None):
        if value is None:
            rows.append((figure, missing or "not measured", goal_text, "", "", ""))
            return
        ratio = ""
        peer_text = ""
        if peer is not None and peer > 0:
            ratio = f"{value / peer:.2f}x"
            peer_text = f"{peer_name} {fmt(peer, peer_unit or unit)}"
        verdict = "" if met is None else "met" if met else "NOT MET"
        rows.append((figure, fmt(value, unit), goal_text, peer_text, ratio, verdict))

    bound = f.micros("BM_FrameMemset/memory:1")
    cached = f.micros("BM_FrameMemset/memory:0")
    for name, figure in (("BM_DrawnTick", "drawn tick, drawn-tick stage"),
                         ("BM_FullLevelDrawnTick", "drawn tick, 36 rooms")):
        t = f.micros(name)
        met = t is not None and t < 150 and bound is not None and t <= 2 * bound
        row(figure, t, "us", "< 150 us and <= 2x bound", met, "memset to memory", bound,
            missing=f.why_missing(name))
    row("frame memset from cache", cached, "us", "(the bound in cache)", None,
        "memset to memory", bound)

    for part, what in (("masked", "masked blits of a tick"), ("plain", "plain blits of a tick"),
                       ("fills", "fills of a tick")):
        ours = f.micros(f"BM_CanvasBlits/{part}")
        sdl = f.micros(f"BM_SdlBlits/{part}")
        peer = "SDL RLE colour key" if part == "masked" else (
            "SDL_BlitSurface" if part == "plain" else "SDL_FillRect")
        row(f"canvas: {what}", ours, "us", "<= 1.00x SDL, same bytes",
            ours is not None and sdl is not None and ours <= sdl, peer, sdl,
            missing=f.why_missing(f"BM_CanvasBlits/{part}"))

    startup = "BM_GameStartupToFirstMenuFrame"
    for key, figure, unit, limit in (("first_menu_ms", "start-up to first menu frame", "ms", 200),
                                     ("rss_menu_mb", "resident at the menu", "MB", 48),
                                     ("rss_play_mb", "resident in play", "MB", 48),
                                     ("song_start_ms", "longest frame when a song starts", "ms",
                                      16.7)):
        v = f.counter(startup, key)
        row(figure, v, unit, f"< {limit:g} {unit}", v is not None and v < limit,
            missing=f.why_missing(startup))

    drawn = f.micros("BM_DrawnTick")
    drawn_full = f.micros("BM_FullLevelDrawnTick")
    for name, figure, goal, peer_time in (
            ("BM_PlayTicksWithoutDrawing", "ticks without drawing, drawn-tick stage", 850e3,
             drawn),
            ("BM_FullLevelTickWithoutDrawing", "ticks without drawing, 36 rooms", 320e3,
             drawn_full)):
        rate = f.counter(name, "items_per_second")
        peer_rate = 1e6 / peer_time if peer_time else None
        row(figure, rate, "ticks/s", f">= {goal / 1000:.0f}k ticks/s",
            rate is not None and rate >= goal, "drawn", peer_rate, "ticks/s",
            missing=f.why_missing(name))

    for case, what in (("level12", "LEVEL 12"), ("level21", "LEVEL 21, first 300k")):
        name = f"BM_RouteSearch/{case}"
        rate = f.counter(name, "moments_per_second")
        row(f"route search, {what}: moments kept", rate, "moments/s", ">= 50k moments/s",
            rate is not None and rate >= 50e3, missing=f.why_missing(name))
        for key, kind in (("peak_bytes_per_moment", "peak memory"),
                          ("kept_bytes_per_moment", "its tables")):
            b = f.counter(name, key)
            row(f"route search, {what}: bytes a moment ({kind})", b, "B", "<= 2048 B",
                b is not None and 0 < b <= 2048, missing=f.why_missing(name))

    head = ("figure", "measured", "goal", "peer", "ratio", "")
    widths = [max(len(r[i]) for r in rows + [head]) for i in range(len(head))]
    line = lambda r: "  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip()
    print(line(head))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    return 0


if __name__ == "__main__":
    sys.exit(main())
