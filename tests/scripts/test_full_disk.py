#!/usr/bin/env python3
"""The player's files on a full disk and on a folder that cannot be written, with the real
sandkeep-sim: the player's folder is read whatever can be written there, so the screen mode,
keys, progress and levels in it are all there at the next start; the one notice at start-up
names the cause (a full disk is not a read-only folder); nothing in the folder changes; a start
removes the leftovers of writes killed half-way, and only those.

The full disk is a small tmpfs, the read-only folder a read-only bind mount, both in a private
mount namespace of an unprivileged user namespace (`unshare --user --map-root-user --mount`), so
no real superuser is needed and nothing outside the test's folders is touched.

    python3 test_full_disk.py --game GAMEDIR --build BUILDDIR [--word-key W --position-key P]
"""

import argparse
import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from checks import Checks  # noqa: E402

# What the player has: a window (prefs.ini), redefined keys, two levels played, a level of their
# own with its solution.
PLAYER_FILES = {
    "prefs.ini": bytes([1]),
    "dKeys.cfg": bytes([32, 30, 17, 31, 33]),
    "Played.Bin": bytes([1, 2] + [0] * 68),
    "PlayerLevels/mine": bytes(range(256)) * 4,
    "PlayerLevels/MINE.SOL": bytes([1, 0, 0, 0, 2, 9, 0, 0, 0, 100, 0, 0, 0, 0]),
}
# Leftovers of writes killed half-way, and files of the player's that only look like them.
LEFTOVERS = ["PlayerLevels/.sk-a1B2c3", "PlayerLevels/mine.sk-x7Y8z9", ".sk-write-Zz09aA",
             "prefs.ini.sk-000000"]
LOOKALIKES = ["PlayerLevels/mine.sk-1", "PlayerLevels/.sk-abc", "PlayerLevels/sk-abcdef"]


def snapshot(root):
    """Every file under root (relative path -> sha256), folders as '<dir>'."""
    out = {}
    for folder, dirs, files in os.walk(root):
        for d in dirs:
            out[os.path.relpath(os.path.join(folder, d), root)] = "<dir>"
        for f in files:
            p = os.path.join(folder, f)
            with open(p, "rb") as fh:
                out[os.path.relpath(p, root)] = hashlib.sha256(fh.read()).hexdigest()
    return out


def put(root, files):
    for name, data in files.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as fh:
            fh.write(data)


def fill(folder):
    """Writes a filler file into folder until its disk takes no more bytes."""
    fd = os.open(os.path.join(folder, "filler"), os.O_WRONLY | os.O_CREAT | os.O_APPEND, 0o644)
    try:
        for chunk in (65536, 4096, 1):
            try:
                while True:
                    os.write(fd, b"\0" * chunk)
            except OSError:
                pass
    finally:
        os.close(fd)


def mount(*args):
    subprocess.run(["mount", *args], check=True)


def run_sim(sim, game, env_extra, frames=5):
    env = dict(os.environ, **env_extra)
    r = subprocess.run([sim, "run", "--dir", game, "--frames", str(frames)], env=env,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, timeout=120)
    try:
        result = json.loads(r.stdout)
    except ValueError:
        result = {}
    return r.returncode, result, r.stderr


def copy_game(src, dst):
    os.makedirs(dst, exist_ok=True)
    for name in os.listdir(src):
        if name in ("sandkeep", "sandkeep-sim", "PlayerLevels", "prefs.ini", "Played.Bin",
                    "dKeys.cfg"):
            continue
        s = os.path.join(src, name)
        if os.path.isdir(s):
            shutil.copytree(s, os.path.join(dst, name))
        else:
            shutil.copy2(s, os.path.join(dst, name))


def size_of(folder):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(folder) for f in fs)


def inside(args):
    """The checks, run inside the private namespaces."""
    c = Checks()
    sim = os.path.join(args.build, "game", "sandkeep-sim")
    work = args.work
    tmp = os.path.join(work, "tmp")  # the game's scratch copies, on a disk with room
    os.makedirs(tmp)

    # 1. The game's own folder on a full disk: the files in it are the player's, and stay so.
    disk = os.path.join(work, "disk1")
    os.makedirs(disk)
    room = size_of(args.game) + 512 * 1024
    mount("-t", "tmpfs", "-o", f"size={room}", "tmpfs", disk)
    game = os.path.join(disk, "game")
    copy_game(args.game, game)
    put(game, PLAYER_FILES)
    fill(disk)
    data = os.path.join(work, "data1")
    before = snapshot(game)
    code, result, err = run_sim(sim, game, {"TMPDIR": tmp, "XDG_DATA_HOME": data})
    c.check("full game folder: exit 0", code == 0, err)
    c.check("full game folder: prefs.ini read", result.get("display") == "window", str(result))
    c.check("full game folder: the notice names a full disk", "the disk is full" in err, err)
    c.check("full game folder: one notice", err.count("cannot save") == 1, err)
    c.check("full game folder: nothing changed", snapshot(game) == before)
    c.check("full game folder: no folder made elsewhere", not os.path.exists(data))

    # 2. An installed game (its folder read-only) whose player's own folder is on a full disk.
    game = os.path.join(work, "game2")
    copy_game(args.game, game)
    mount("--bind", game, game)
    mount("-o", "remount,bind,ro", game)
    disk = os.path.join(work, "disk2")
    os.makedirs(disk)
    mount("-t", "tmpfs", "-o", "size=256k", "tmpfs", disk)
    own = os.path.join(disk, "data", "sandkeep-ruzo")
    put(own, PLAYER_FILES)
    fill(disk)
    before = snapshot(own)
    code, result, err = run_sim(sim, game, {"TMPDIR": tmp,
                                            "XDG_DATA_HOME": os.path.join(disk, "data")})
    c.check("full player's folder: exit 0", code == 0, err)
    c.check("full player's folder: its prefs.ini read", result.get("display") == "window",
            str(result))
    c.check("full player's folder: the notice names a full disk and the folder",
            "the disk is full" in err and own in err, err)
    c.check("full player's folder: nothing changed", snapshot(own) == before)

    # 3. The same with the player's own folder read-only (a disk mounted so), not full.
    own3 = os.path.join(work, "data3", "sandkeep-ruzo")
    put(own3, PLAYER_FILES)
    mount("--bind", own3, own3)
    mount("-o", "remount,bind,ro", own3)
    before = snapshot(own3)
    code, result, err = run_sim(sim, game, {"TMPDIR": tmp,
                                            "XDG_DATA_HOME": os.path.dirname(own3)})
    c.check("read-only player's folder: exit 0", code == 0, err)
    c.check("read-only player's folder: its prefs.ini read", result.get("display") == "window",
            str(result))
    c.check("read-only player's folder: the notice says it cannot be written, not full",
            "can be written" in err and "full" not in err, err)
    c.check("read-only player's folder: nothing changed", snapshot(own3) == before)

    # 4. Leftovers of killed writes go at the next start; the player's look-alikes stay.
    game = os.path.join(work, "game4")
    copy_game(args.game, game)
    put(game, PLAYER_FILES)
    put(game, {n: b"x" for n in LEFTOVERS + LOOKALIKES})
    code, result, err = run_sim(sim, game, {"TMPDIR": tmp, "XDG_DATA_HOME": data})
    c.check("leftovers: exit 0", code == 0, err)
    for n in LEFTOVERS:
        c.check(f"leftovers: {n} removed", not os.path.exists(os.path.join(game, n)))
    for n in LOOKALIKES + list(PLAYER_FILES):
        c.check(f"leftovers: {n} kept", os.path.exists(os.path.join(game, n)))

    print(f"{c.passed} passed, {c.failed} failed")
    return 1 if c.failed else 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--game", required=True)
    ap.add_argument("--build", required=True)
    ap.add_argument("--word-key")
    ap.add_argument("--position-key")
    ap.add_argument("--inside", action="store_true")
    ap.add_argument("--work")
    args = ap.parse_args()
    if args.inside:
        return inside(args)
    with tempfile.TemporaryDirectory() as work:
        os.chmod(work, 0o755)
        r = subprocess.run(["unshare", "--user", "--map-root-user", "--mount", sys.executable,
                            os.path.abspath(__file__), "--game", os.path.abspath(args.game),
                            "--build", os.path.abspath(args.build), "--inside", "--work", work])
        # The mounts went with the namespace; what is left is ordinary files.
        return r.returncode


if __name__ == "__main__":
    sys.exit(main())
