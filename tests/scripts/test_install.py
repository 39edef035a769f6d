#!/usr/bin/env python3
"""The installed game: `cmake --install` into a prefix, and the packages CPack makes.

Installs the build into a fresh prefix and checks the layout (programs in bin/, data in
share/sandkeep-ruzo/, the desktop entry, the icons in every size). Then, with the whole prefix
read-only and as an ordinary user whose home is a fresh folder, the installed game plays level 1
to its end and the editor saves a level: the progress and the level land in
~/.local/share/sandkeep-ruzo and the prefix is left exactly as it was. The real game, started from
another folder, finds its data beside bin/ too. Last, the .tar.gz and the .deb hold the same
layout.
"""

import argparse
import hashlib
import json
import os
import struct
import subprocess
import sys
import tempfile

NOBODY = 65534
LAYOUT = [
    "bin/sandkeep", "bin/sandkeep-sim",
    "share/sandkeep-ruzo/DATA.BIN", "share/sandkeep-ruzo/LEVELS.BIN",
    "share/sandkeep-ruzo/DejaVuSansCondensed-Bold.ttf", "share/sandkeep-ruzo/DejaVuSansCondensed.ttf",
    "share/sandkeep-ruzo/Music/Title.ogg", "share/sandkeep-ruzo/Music/KRYLogo.jpg",
    "share/applications/sandkeep-ruzo.desktop",
] + [f"share/icons/hicolor/{n}x{n}/apps/sandkeep-ruzo.png" for n in (32, 64, 128, 256)]

# Into level 1 from the menu (Play, the first button, past the title screen); the route's keys
# follow from the level's first tick.
MENU_TO_LEVEL_1 = "5 hit space\n10 mouse 50 80\n12 click 1\n20 hit space\n"
ROUTE_START = 24
# Into the editor (the fourth entry), F7, a name typed into the file selector, Enter.
EDITOR_SAVE = ("7 hit down\n10 hit down\n13 hit down\n16 hit space\n26 mouse 400 300\n"
               "40 hit f7\n50 mouse 306 387\n52 click 1\n60 type mylevel\n70 hit enter\n")

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def snapshot(root):
    out = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            key = os.path.relpath(path, root)
            if os.path.isdir(path):
                out[key] = "folder"
            else:
                with open(path, "rb") as f:
                    out[key] = hashlib.sha256(f.read()).hexdigest()
    return out


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def as_user(command, env):
    """Runs a command as an ordinary user (nobody, when the tests run as the superuser)."""
    if os.geteuid() == 0:
        command = ["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups"] + command
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=120)


def user_home(root, name):
    home = os.path.join(root, name)
    os.makedirs(home)
    if os.geteuid() == 0:
        os.chown(home, NOBODY, NOBODY)
    return home


def level_one_movie(source):
    lines = [MENU_TO_LEVEL_1]
    with open(os.path.join(source, "levels", "level1.route")) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                frame, rest = line.split(" ", 1)
                lines.append(f"{int(frame) + ROUTE_START} {rest}\n")
    return "".join(lines)


def set_writable(root, writable):
    for folder, dirs, files in os.walk(root):
        for name in dirs + files + [""]:
            path = os.path.join(folder, name)
            mode = os.stat(path).st_mode & 0o7777
            os.chmod(path, mode | 0o200 if writable else mode & ~0o222)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--build", required=True)
    parser.add_argument("--word-key")
    parser.add_argument("--position-key")
    args = parser.parse_args()
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

    with tempfile.TemporaryDirectory(prefix="sandkeep-install-") as root:
        os.chmod(root, 0o755)
        prefix = os.path.join(root, "prefix")
        r = subprocess.run(["cmake", "--install", args.build, "--prefix", prefix],
                           capture_output=True, text=True)
        check(r.returncode == 0, "cmake --install failed: " + r.stdout + r.stderr)
        for path in LAYOUT:
            check(os.path.isfile(os.path.join(prefix, path)), "not installed: " + path)
        for n in (32, 64, 128, 256):
            icon = os.path.join(prefix, f"share/icons/hicolor/{n}x{n}/apps/sandkeep-ruzo.png")
            if os.path.isfile(icon):
                check(png_size(icon) == (n, n), f"the {n} x {n} icon is {png_size(icon)}")
        with open(os.path.join(prefix, "share/applications/sandkeep-ruzo.desktop")) as f:
            entry = f.read().splitlines()
        for line in ("[Desktop Entry]", "Type=Application", "Exec=sandkeep", "Icon=sandkeep-ruzo"):
            check(line in entry, "the desktop entry has no line " + line)
        check(any(l.startswith("Categories=") and "Game;" in l for l in entry),
              "the desktop entry is not in the Game category")

        # Installed where the player cannot write.
        set_writable(prefix, False)
        before = snapshot(prefix)
        tmp = os.path.join(root, "tmp")
        os.makedirs(tmp)
        os.chmod(tmp, 0o1777)
        home = user_home(root, "home")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": home, "TMPDIR": tmp}
        own = os.path.join(home, ".local", "share", "sandkeep-ruzo")
        movie = os.path.join(root, "level1.movie")
        with open(movie, "w") as f:
            f.write(level_one_movie(source))
        editor = os.path.join(root, "editor.movie")
        with open(editor, "w") as f:
            f.write(EDITOR_SAVE)
        for m in (movie, editor):
            os.chmod(m, 0o644)
        data = os.path.join(prefix, "share", "sandkeep-ruzo")
        sim = os.path.join(prefix, "bin", "sandkeep-sim")

        r = as_user([sim, "run", "--dir", data, "--movie", movie, "--frames", "1200"], env)
        check(r.returncode == 0, "the installed game did not run: " + r.stdout + r.stderr)
        result = json.loads(r.stdout) if r.returncode == 0 else {}
        check(result.get("error") is None, "start-up failed: " + r.stdout)
        check(result.get("levelno") == 1, "level 1 was not finished: " + r.stdout)
        check(r.stderr == "", "the game complained: " + r.stderr)
        played = os.path.join(own, "Played.Bin")
        check(os.path.isfile(played), "no Played.Bin in " + own)
        if os.path.isfile(played):
            with open(played, "rb") as f:
                progress = f.read()
            check(len(progress) == 70 and progress[0] != 0 and not any(progress[1:]),
                  "Played.Bin does not hold level 1 done: " + progress.hex())
        check(os.path.isfile(os.path.join(own, "prefs.ini")), "no prefs.ini in " + own)

        r = as_user([sim, "run", "--dir", data, "--movie", editor, "--frames", "150"], env)
        check(r.returncode == 0, "the editor run failed: " + r.stdout + r.stderr)
        check(os.path.isfile(os.path.join(own, "PlayerLevels", "mylevel")),
              "the editor did not save the level into " + own + "/PlayerLevels")
        check(snapshot(prefix) == before, "the read-only install was changed")

        r = subprocess.run([os.path.join(prefix, "bin", "sandkeep"), "--version"],
                           capture_output=True, text=True)
        check(r.returncode == 0 and r.stdout.startswith("Sandkeep Ruzo "),
              "sandkeep --version: " + r.stdout + r.stderr)

        # The real game, started from the home folder, finds its data beside bin/, starts in a
        # window of SDL's dummy driver and quits from the menu when told.
        game_home = user_home(root, "home2")
        quit_movie = os.path.join(root, "quit.movie")
        with open(quit_movie, "w") as f:
            f.write("".join(f"{n} hit esc\n{n + 5} hit y\n" for n in range(30, 3000, 20)))
        os.chmod(quit_movie, 0o644)
        genv = dict(env, HOME=game_home, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
                    SANDKEEP_MOVIE=quit_movie)
        r = as_user([os.path.join(prefix, "bin", "sandkeep")], dict(genv))
        check(r.returncode == 0, "the installed game did not start and quit: " + r.stderr)
        check(os.path.isfile(os.path.join(game_home, ".local/share/sandkeep-ruzo/prefs.ini")),
              "the real game kept no prefs.ini in the player's data folder")
        check(snapshot(prefix) == before, "the real game changed the read-only install")
        set_writable(prefix, True)

        # The packages.
        packages = os.path.join(root, "packages")
        r = subprocess.run(["cpack", "-G", "TGZ;DEB", "-B", packages, "--config",
                            os.path.join(args.build, "CPackConfig.cmake")],
                           capture_output=True, text=True, cwd=args.build)
        check(r.returncode == 0, "cpack failed: " + r.stdout + r.stderr)
        names = os.listdir(packages) if os.path.isdir(packages) else []
        tgz = [n for n in names if n.endswith(".tar.gz")]
        deb = [n for n in names if n.endswith(".deb")]
        check(len(tgz) == 1 and len(deb) == 1, "cpack made " + repr(names))
        if tgz:
            listing = subprocess.run(["tar", "-tzf", os.path.join(packages, tgz[0])],
                                     capture_output=True, text=True).stdout
            for path in LAYOUT:
                check(("/" + path) in listing, "the .tar.gz has no " + path)
        if deb:
            listing = subprocess.run(["dpkg-deb", "-c", os.path.join(packages, deb[0])],
                                     capture_output=True, text=True).stdout
            for path in LAYOUT:
                check("./usr/" + path in listing, "the .deb has no /usr/" + path)
            control = subprocess.run(["dpkg-deb", "-f", os.path.join(packages, deb[0])],
                                     capture_output=True, text=True).stdout
            check("Package: sandkeep-ruzo" in control and "libsdl2" in control,
                  "the .deb's control fields: " + control)

    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
