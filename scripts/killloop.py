#!/usr/bin/env python3
"""Kills the real game in the middle of its writes, again and again, and checks what it leaves.

A copy of the game folder gets a level of the player's (PlayerLevels/killloop, compiled by
sk-levelc). A movie drives `sandkeep-sim run` through everything the player writes: the editor
loads the level and F8 saves it and plays it, the level is finished twice by hand (each time its
solution KILLLOOP.SOL and the progress Played.Bin are written), then the options screen changes
the screen mode thirty times (prefs.ini); before all that the editor quick-saves the level ten
times. The game is killed (SIGKILL) at a moment drawn evenly from the length of an uninterrupted
run. After every kill:

  - no file is torn: each of the player's files holds its bytes from before that run or a whole
    version the game writes (the level its own bytes, the solution and progress what an
    uninterrupted run leaves, prefs.ini one of the three screen modes);
  - a kill that finds a safe write's temporary file (.sk-XXXXXX) beside its target landed inside
    a write;
  - the next start (a short run) leaves no temporary file of a write and no pak copy anywhere in
    the folder.

    scripts/killloop.py [--build build] [--kills 200] [--seed 1] [--keep DIR]

Prints one line per finding and a summary; exits 1 when any file was torn or left behind. A long
run tool like scripts/soak.sh; a short run of it (10 kills) is the ctest script.test_killloop.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))

# A one-room level: Ruzo walks right over the gold into the exit door beside him.
LEVEL = "\n".join(
    ["theme 1", "background 2", "", "room 0 0", "#" * 32]
    + ["#" + "." * 30 + "#" for _ in range(20)]
    + ["#" * 32] * 3
    + ["", "item gold room 0 0 at 5 19", "", "player room 0 0 at 2 19",
       "exit room 0 0 at 9 17 gold 1", ""])

TEMPORARY = re.compile(r"(^\.sk-[A-Za-z0-9]{6}$)|(^\.sk-write-[A-Za-z0-9]{6}$)|"
                       r"(^.+\.sk-[A-Za-z0-9]{6}$)")
PAK_COPY = re.compile(r"^TMP", re.IGNORECASE)
# The player's files and the folder each lies in.
FILES = ["prefs.ini", "Played.Bin", "PlayerLevels/killloop", "PlayerLevels/KILLLOOP.SOL"]


def movie(start):
    """The movie, from the first frame of the main menu at `start`."""
    events = []
    t = start

    def at(dt, what):
        nonlocal t
        t += dt
        events.append(f"{t} {what}")

    for _ in range(3):
        at(3, "hit down")
    at(3, "hit enter")  # the level editor
    at(20, "hit f5")  # load: the file selector
    at(10, "mouse 296 387")  # its name field
    at(1, "mousedown 1")
    at(1, "mouseup 1")
    at(6, "type killloop\\n")
    for _ in range(10):
        at(4, "hit f6")  # quick saves under its name
    at(20, "hit f8")  # save and play
    for _ in range(2):
        at(30, "hit space")  # the title screen
        at(5, "down right")
        at(80, "up right")  # into the door; the level ends 390 ticks after it started
        at(385, "")
    at(35, "hit esc")
    at(6, "hit y")  # back to the menu
    for _ in range(4):
        at(3, "hit down")
    at(3, "hit enter")  # options
    at(10, "hit up")
    at(3, "hit up")  # the screen mode
    for _ in range(30):
        at(3, "hit enter")
    at(10, "hit esc")
    at(10, "hit esc")
    at(6, "hit y")  # quit
    return "\n".join(e for e in events if not e.endswith(" ")) + "\n"


def leftovers(folder):
    """Temporary files of writes and pak copies anywhere under folder."""
    temps, copies = [], []
    for d, _, files in os.walk(folder):
        for f in files:
            rel = os.path.relpath(os.path.join(d, f), folder)
            if TEMPORARY.match(f):
                temps.append(rel)
            elif PAK_COPY.match(f):
                copies.append(rel)
    return temps, copies


def read(path):
    try:
        with open(path, "rb") as fh:
            return fh.read()
    except FileNotFoundError:
        return None


def state(game):
    return {f: read(os.path.join(game, f)) for f in FILES}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default="build")
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--keep", help="work in this folder and keep it")
    args = ap.parse_args()
    build = os.path.abspath(args.build)
    sim = os.path.join(build, "game", "sandkeep-sim")
    levelc = os.path.join(build, "tools", "levelc", "sk-levelc")
    rng = random.Random(args.seed)

    work = args.keep or tempfile.mkdtemp(prefix="sk-killloop-")
    os.makedirs(work, exist_ok=True)
    game = os.path.join(work, "game")
    if os.path.exists(game):
        shutil.rmtree(game)
    os.makedirs(os.path.join(game, "PlayerLevels"))
    for name in ("DATA.BIN", "LEVELS.BIN", "DejaVuSansCondensed-Bold.ttf",
                 "DejaVuSansCondensed.ttf"):
        shutil.copy2(os.path.join(build, "game", name), game)
    shutil.copytree(os.path.join(build, "game", "Music"), os.path.join(game, "Music"))
    with open(os.path.join(work, "killloop.txt"), "w") as fh:
        fh.write(LEVEL)
    subprocess.run([levelc, "compile", os.path.join(work, "killloop.txt"),
                    os.path.join(game, "PlayerLevels", "killloop")], check=True)
    with open(os.path.join(game, "prefs.ini"), "wb") as fh:
        fh.write(bytes([1]))
    moviefile = os.path.join(work, "kill.movie")
    with open(moviefile, "w") as fh:
        fh.write(movie(300))  # the intro is over by frame 300
    # Pak copies that cannot go beside the game go to a scratch folder of this run's own.
    scratch = os.path.join(work, "tmp")
    os.makedirs(scratch, exist_ok=True)
    env = dict(os.environ, TMPDIR=scratch, SDL_AUDIODRIVER="dummy")
    command = [sim, "run", "--dir", game, "--frames", "4000", "--movie", moviefile]

    # An uninterrupted run: how long it takes. Then the same movie stopped every 40 frames (play
    # is the same frame for frame) shows every whole version of the files it writes: the solution
    # of the first finish and of the second, the progress. The screen mode changes every third
    # frame; its versions are the three modes.
    level = read(os.path.join(game, "PlayerLevels", "killloop"))
    began = time.monotonic()
    r = subprocess.run(command, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                       text=True)
    length = time.monotonic() - began
    m = re.search(r'"frames":(\d+)', r.stdout)
    if r.returncode != 0 or '"ended":true' not in r.stdout or not m:
        print("the uninterrupted run did not end:", r.stdout, r.stderr)
        return 1
    whole = {"prefs.ini": {bytes([0]), bytes([1]), bytes([2])},
             "PlayerLevels/killloop": {level}, "Played.Bin": set(),
             "PlayerLevels/KILLLOOP.SOL": set()}
    for f in ("Played.Bin", "PlayerLevels/KILLLOOP.SOL"):
        os.remove(os.path.join(game, f))
    for stop in list(range(300, int(m.group(1)), 40)) + [int(m.group(1))]:
        with open(os.path.join(game, "prefs.ini"), "wb") as fh:
            fh.write(bytes([1]))
        subprocess.run(command[:5] + [str(stop)] + command[6:], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for f, data in state(game).items():
            if data is not None and f in ("Played.Bin", "PlayerLevels/KILLLOOP.SOL"):
                whole[f].add(data)
        for f in ("Played.Bin", "PlayerLevels/KILLLOOP.SOL"):
            if os.path.exists(os.path.join(game, f)):
                os.remove(os.path.join(game, f))
    if not whole["Played.Bin"] or not whole["PlayerLevels/KILLLOOP.SOL"]:
        print("the uninterrupted run wrote no solution or progress")
        return 1
    print(f"whole versions written: " +
          ", ".join(f"{f} {len(v)}" for f, v in whole.items() if f != "prefs.ini"))

    inside = finished = torn = left = copies_left = 0
    kept = {f: 0 for f in FILES}
    changed = {f: 0 for f in FILES}
    for k in range(args.kills):
        # Each run starts in the window: a screen mode other than the sweep's plays the level a
        # tick or two apart and so records another (whole) solution.
        with open(os.path.join(game, "prefs.ini"), "wb") as fh:
            fh.write(bytes([1]))
        before = state(game)
        delay = rng.uniform(0.0, length)
        p = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL)
        time.sleep(delay)
        if p.poll() is None:
            p.send_signal(signal.SIGKILL)
        else:
            finished += 1
        p.wait()
        temps, _ = leftovers(game)
        if temps:
            inside += 1
        after = state(game)
        for f in FILES:
            ok = after[f] == before[f] or after[f] in whole[f]
            if not ok:
                torn += 1
                print(f"kill {k} at {delay:.3f} s: {f} is torn "
                      f"({None if after[f] is None else len(after[f])} bytes)")
            elif after[f] == before[f]:
                kept[f] += 1
            else:
                changed[f] += 1
        # The next start clears what the kill left.
        subprocess.run([sim, "run", "--dir", game, "--frames", "2"], env=env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        temps, copies = leftovers(game)
        if temps:
            left += 1
            print(f"kill {k} at {delay:.3f} s: after the next start still {temps}")
        if copies:
            copies_left += 1
            print(f"kill {k} at {delay:.3f} s: after the next start pak copies {copies}")
        if rng.random() < 0.3:
            # Now and then the written files go, so their first writes are killed too.
            for f in ("Played.Bin", "PlayerLevels/KILLLOOP.SOL"):
                if os.path.exists(os.path.join(game, f)):
                    os.remove(os.path.join(game, f))

    print(f"uninterrupted run: {length:.3f} s")
    print(f"kills: {args.kills}; inside a write (a temporary file beside its target): {inside}; "
          f"after the game had ended: {finished}")
    print("files unchanged / replaced whole: " +
          ", ".join(f"{f} {kept[f]}/{changed[f]}" for f in FILES))
    print(f"torn files: {torn}; starts that left a temporary file: {left}; "
          f"starts that left pak copies: {copies_left}")
    if not args.keep:
        shutil.rmtree(work)
    return 1 if torn or left or copies_left else 0


if __name__ == "__main__":
    sys.exit(main())
