#!/usr/bin/env python3
"""The Windows game under Wine, checked against the Linux build of the same tree.

    wine_tests.py --build BUILD-WIN --native BUILD --source SOURCE TEST

TEST is one of:
  prefix      makes the Wine prefix the others share (BUILD-WIN/wine), once
  menu        sandkeep-sim.exe run --frames 600 reaches the main menu, and frame 599 is the
              Linux frame pixel for pixel
  verify      sandkeep-sim.exe verify completes every shipped solution
  level1      a movie plays level 1 from the main menu to its end on both builds: the same
              result, the same frames, and Played.Bin records the level
  zip         the zip holds the game folder; unpacked, it runs; the programs are Windows
              programs (sandkeep.exe without a console), with icon and version, needing no
              DLL beyond Windows' own
  screenshot  sandkeep.exe, unpacked from the zip and started from another folder, shows its
              main menu under Xvfb exactly as the Linux build draws that frame
  files       the file layer's Windows tests (test-files-windows.exe)
  stop        stops the prefix's wineserver
"""
import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pictures import read_png, read_xwd, write_png  # noqa: E402

ARGS = None


def fail(message):
    print(f"FAIL: {message}")
    sys.exit(1)


def wine_program():
    for candidate in (shutil.which("wine64"), "/usr/lib/wine/wine64", shutil.which("wine")):
        if candidate and os.path.exists(candidate):
            return candidate
    fail("wine64 is not installed (scripts/install-deps.sh --windows)")


def wine_env(display=None):
    env = dict(os.environ)
    # A prefix's desktop takes the display of the first program started in it, so the one program
    # with a window gets a prefix of its own.
    env["WINEPREFIX"] = os.path.join(ARGS.build, "wine-display" if display else "wine")
    env["WINEDEBUG"] = "-all"
    env["WINEARCH"] = "win64"
    # No Mono or Gecko installer dialogs: the game needs neither.
    env["WINEDLLOVERRIDES"] = "mscoree,mshtml="
    env.pop("DISPLAY", None)
    if display:
        env["DISPLAY"] = display
    # The game's own test switches, unset for players, must not leak in from the caller.
    for name in ("SANDKEEP_MOVIE", "SANDKEEP_FRAME_LOG"):
        env.pop(name, None)
    return env


def windows_path(path):
    """Wine's drive Z: is the host's root."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_wine(args, timeout, env=None, cwd=None):
    started = time.monotonic()
    p = subprocess.run([wine_program()] + args, env=env or wine_env(), cwd=cwd,
                       stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=timeout)
    print(f"wine {' '.join(args[:3])}...: exit {p.returncode} in {time.monotonic() - started:.1f} s")
    return p


def game_copy(folder, into):
    shutil.copytree(folder, into, dirs_exist_ok=True)
    return into


def sim_json(out, what):
    try:
        return json.loads(out.strip().splitlines()[-1])
    except (ValueError, IndexError):
        fail(f"{what} printed no result: {out!r}")


def same_picture(a_path, b_path):
    """0 when the two pictures are the same pixel for pixel, else the count that differ."""
    with open(a_path, "rb") as a, open(b_path, "rb") as b:
        if a.read() == b.read():
            return 0
    a, b = read_png(a_path), read_png(b_path)
    if len(a) != len(b) or len(a[0]) != len(b[0]):
        return len(a) * len(a[0])
    return sum(pa != pb for ra, rb in zip(a, b) for pa, pb in zip(ra, rb))


def native_sim(args, game):
    sim = os.path.join(ARGS.native, "game", "sandkeep-sim")
    p = subprocess.run([sim] + args + ["--dir", game], capture_output=True, text=True, timeout=600)
    if p.returncode != 0:
        fail(f"the Linux sandkeep-sim {args[0]} failed: {p.stderr}")
    return sim_json(p.stdout, "the Linux sandkeep-sim")


def windows_sim(args, game, timeout=600):
    sim = windows_path(os.path.join(ARGS.build, "game", "sandkeep-sim.exe"))
    p = run_wine([sim] + args + ["--dir", windows_path(game)], timeout)
    if p.returncode != 0:
        fail(f"sandkeep-sim.exe {args[0]} failed ({p.returncode}): {p.stdout} {p.stderr}")
    return p


def make_prefix(env):
    prefix = env["WINEPREFIX"]
    if os.path.exists(os.path.join(prefix, "system.reg")):
        print(f"the Wine prefix {prefix} is there")
        return
    p = run_wine(["wineboot", "--init"], 600, env=env)
    # wineboot returns before its server has written the registry out.
    subprocess.run([wine_server(), "-w"], env=env, timeout=300)
    if p.returncode != 0 or not os.path.exists(os.path.join(prefix, "system.reg")):
        fail(f"wineboot could not make the prefix {prefix}: {p.stderr[-2000:]}")


def test_prefix():
    make_prefix(wine_env())


def wine_server():
    for candidate in (shutil.which("wineserver"), "/usr/lib/wine/wineserver64",
                      "/usr/lib/wine/wineserver"):
        if candidate and os.path.exists(candidate):
            return candidate
    fail("wineserver is not installed")


def test_stop():
    for env in (wine_env(), wine_env(":0")):
        if os.path.isdir(env["WINEPREFIX"]):
            subprocess.run([wine_server(), "-k"], env=env, timeout=60)


def test_menu():
    with tempfile.TemporaryDirectory() as tmp:
        win_game = game_copy(os.path.join(ARGS.build, "game"), os.path.join(tmp, "win"))
        linux_game = game_copy(os.path.join(ARGS.native, "game"), os.path.join(tmp, "linux"))
        os.makedirs(os.path.join(tmp, "wd"))
        os.makedirs(os.path.join(tmp, "ld"))
        args = ["run", "--frames", "600", "--dump-at", "599"]
        p = windows_sim(args + ["--dump-dir", windows_path(os.path.join(tmp, "wd"))], win_game)
        got = sim_json(p.stdout, "sandkeep-sim.exe run")
        want = native_sim(args + ["--dump-dir", os.path.join(tmp, "ld")], linux_game)
        for key, value in (("frames", 600), ("state", 31), ("levelno", 0), ("ended", False),
                           ("display", "fullscreen"), ("error", None)):
            if got.get(key) != value:
                fail(f"after 600 frames {key} is {got.get(key)!r}, not {value!r}: {got}")
        if got["state"] != want["state"]:
            fail(f"Windows ends in state {got['state']}, Linux in {want['state']}")
        with open(os.path.join(win_game, "prefs.ini"), "rb") as f:
            if f.read() != b"\0":
                fail("prefs.ini does not hold the full-screen mode")
        differ = same_picture(os.path.join(tmp, "wd", "frame-000599.png"),
                              os.path.join(tmp, "ld", "frame-000599.png"))
        if differ:
            fail(f"frame 599 differs from the Linux frame in {differ} pixels")
        print("the main menu after 600 frames, the same picture as on Linux")


def test_verify():
    with tempfile.TemporaryDirectory() as tmp:
        game = game_copy(os.path.join(ARGS.build, "game"), os.path.join(tmp, "game"))
        p = windows_sim(["verify"], game)
        last = p.stdout.strip().splitlines()[-1] if p.stdout.strip() else ""
        print(last)
        if " 0 failed, 0 without a solution" not in last or last.startswith("0 completed"):
            fail(f"verify did not complete every solution: {last!r}")


# Level 1 from the main menu: Play, the level chooser's first button, the level's title screen,
# then the keys of the level's route from the level's first tick on.
MENU_TO_LEVEL1 = ["610 hit enter", "615 mouse 45 60", "630 hit enter", "660 hit enter"]
LEVEL1_FIRST_TICK = 661
LEVEL1_FRAMES = 1900
LEVEL1_DUMPS = [700, 1000, 1400, 1899]


def level1_movie(path):
    lines = ["# made by wine_tests.py from levels/level1.route"] + MENU_TO_LEVEL1
    with open(os.path.join(ARGS.source, "levels", "level1.route")) as route:
        for line in route:
            line = line.split("#")[0].strip()
            if line:
                frame, event = line.split(None, 1)
                lines.append(f"{int(frame) + LEVEL1_FIRST_TICK} {event}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


def test_level1():
    with tempfile.TemporaryDirectory() as tmp:
        win_game = game_copy(os.path.join(ARGS.build, "game"), os.path.join(tmp, "win"))
        linux_game = game_copy(os.path.join(ARGS.native, "game"), os.path.join(tmp, "linux"))
        movie = os.path.join(tmp, "level1.movie")
        level1_movie(movie)
        for d in ("wd", "ld"):
            os.makedirs(os.path.join(tmp, d))
        dumps = ",".join(str(f) for f in LEVEL1_DUMPS)
        args = ["run", "--frames", str(LEVEL1_FRAMES), "--dump-at", dumps]
        p = windows_sim(args + ["--movie", windows_path(movie), "--dump-dir",
                                windows_path(os.path.join(tmp, "wd"))], win_game)
        got = sim_json(p.stdout, "sandkeep-sim.exe run")
        want = native_sim(args + ["--movie", movie, "--dump-dir", os.path.join(tmp, "ld")],
                          linux_game)
        for key in ("frames", "state", "levelno", "ended", "display", "error"):
            if got.get(key) != want.get(key):
                fail(f"{key}: Windows {got.get(key)!r}, Linux {want.get(key)!r}")
        for frame in LEVEL1_DUMPS:
            name = f"frame-{frame:06d}.png"
            differ = same_picture(os.path.join(tmp, "wd", name), os.path.join(tmp, "ld", name))
            if differ:
                fail(f"frame {frame} differs from the Linux frame in {differ} pixels")
        for game, who in ((win_game, "Windows"), (linux_game, "Linux")):
            played = os.path.join(game, "Played.Bin")
            if not os.path.exists(played):
                fail(f"{who}: no Played.Bin after the route of level 1")
            with open(played, "rb") as f:
                if f.read(1) != b"\x01":
                    fail(f"{who}: Played.Bin does not record level 1 as completed")
            leftovers = [n for n in os.listdir(game) if ".sk-" in n]
            if leftovers:
                fail(f"{who}: temporary files left beside the game's files: {leftovers}")
        print(f"level 1 played to its end in {LEVEL1_FRAMES} frames, "
              f"{len(LEVEL1_DUMPS)} frames the same as on Linux")


ZIP_FILES = ["sandkeep.exe", "sandkeep-sim.exe", "DATA.BIN", "LEVELS.BIN", "README.txt",
             "DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed.ttf", "Music/Title.ogg",
             "Music/Song1.ogg", "Music/Song2.ogg", "Music/Song3.ogg", "Music/KRYLogo.jpg"]
# What any Windows from 7 on has; a DLL outside this list would have to ship beside the game.
SYSTEM_DLLS = {"advapi32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll",
               "ole32.dll", "oleaut32.dll", "setupapi.dll", "shell32.dll", "user32.dll",
               "version.dll", "winmm.dll", "dinput8.dll", "cfgmgr32.dll", "comdlg32.dll",
               "winspool.drv", "uuid.dll", "hid.dll", "ws2_32.dll", "dwmapi.dll"}


def find_zip():
    zips = [n for n in os.listdir(ARGS.build) if n.endswith("-windows.zip")]
    if len(zips) != 1:
        fail(f"expected one game zip in {ARGS.build}, found {zips}")
    return os.path.join(ARGS.build, zips[0])


def pe_facts(path):
    """The subsystem, the DLLs imported and the resource types of a Windows program."""
    objdump = shutil.which("x86_64-w64-mingw32-objdump")
    if not objdump:
        fail("x86_64-w64-mingw32-objdump is missing")
    text = subprocess.run([objdump, "-p", path], capture_output=True, text=True,
                          check=True).stdout
    subsystem = None
    dlls = set()
    types = set()
    in_resources = False
    for line in text.splitlines():
        s = line.strip()
        if s.startswith("Subsystem"):
            subsystem = int(s.split()[1], 16)
        elif s.startswith("DLL Name:"):
            dlls.add(s.split(":", 1)[1].strip().lower())
        elif s.startswith("The .rsrc Resource Directory section"):
            in_resources = True
        elif in_resources:
            # The resource types are the entries of the top table, three spaces in.
            top = re.match(r"^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+)", line)
            if top:
                types.add(int(top.group(1), 16))
    return subsystem, dlls, types


def test_zip():
    archive = find_zip()
    with zipfile.ZipFile(archive) as z:
        names = set(z.namelist())
        for f in ZIP_FILES:
            if f"Sandkeep Ruzo/{f}" not in names:
                fail(f"{archive} lacks Sandkeep Ruzo/{f}")
        written = [n for n in names if os.path.basename(n.rstrip("/")).lower() in
                   ("prefs.ini", "dkeys.cfg", "played.bin")]
        if written:
            fail(f"the zip ships files a run writes: {written}")
        with tempfile.TemporaryDirectory() as tmp:
            z.extractall(tmp)
            folder = os.path.join(tmp, "Sandkeep Ruzo")
            for program, want in (("sandkeep.exe", 2), ("sandkeep-sim.exe", 3)):
                subsystem, dlls, types = pe_facts(os.path.join(folder, program))
                if subsystem != want:
                    fail(f"{program} has subsystem {subsystem}, not {want} "
                         f"({'a window program' if want == 2 else 'a console program'})")
                foreign = sorted(d for d in dlls if d not in SYSTEM_DLLS and
                                 not d.startswith("api-ms-win-"))
                if foreign:
                    fail(f"{program} needs DLLs that are not shipped: {foreign}")
                for kind, what in ((3, "icon"), (14, "icon group"), (16, "version")):
                    if kind not in types:
                        fail(f"{program} has no {what} resource (types {sorted(types)})")
            p = run_wine([windows_path(os.path.join(folder, "sandkeep-sim.exe")), "run",
                          "--frames", "120", "--dir", windows_path(folder)], 300)
            got = sim_json(p.stdout, "sandkeep-sim.exe from the zip")
            if p.returncode != 0 or got.get("error") is not None or got.get("frames") != 120:
                fail(f"the unpacked game does not run: {got} {p.stderr[-1000:]}")
    print(f"{os.path.basename(archive)}: {len(names)} entries, runs unpacked")


def start_xvfb(tmp):
    xvfb = shutil.which("Xvfb")
    if not xvfb:
        fail("Xvfb is not installed (scripts/install-deps.sh --windows)")
    read_end, write_end = os.pipe()
    server = subprocess.Popen([xvfb, "-displayfd", str(write_end), "-screen", "0", "800x600x24",
                               "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                              stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                              stderr=open(os.path.join(tmp, "xvfb.log"), "w"))
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        chunk = os.read(read_end, 16)
        if not chunk:
            break
        number += chunk
    os.close(read_end)
    if not number.strip():
        server.kill()
        fail("Xvfb did not start")
    return server, ":" + number.decode().strip()


def frames_logged(log):
    try:
        with open(log) as f:
            return sum(1 for line in f if line.startswith("frame "))
    except OSError:
        return 0


SHOT_AT = 700       # the frame whose picture is taken: the main menu, well after the intro
QUIT_AT = SHOT_AT + 600  # ten seconds later, time enough for the dump


def test_screenshot():
    xwd = shutil.which("xwd")
    if not xwd:
        fail("xwd is not installed (x11-apps)")
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(find_zip()) as z:
            z.extractall(tmp)
        folder = os.path.join(tmp, "Sandkeep Ruzo")
        movie = os.path.join(tmp, "quit.movie")
        with open(movie, "w") as f:
            f.write(f"# the quit prompt, answered\n{QUIT_AT} hit esc\n{QUIT_AT + 10} hit y\n")
        log = os.path.join(tmp, "frames.log")
        server, display = start_xvfb(tmp)
        game = None
        try:
            env = wine_env(display)
            make_prefix(env)
            env["SANDKEEP_MOVIE"] = windows_path(movie)
            env["SANDKEEP_FRAME_LOG"] = windows_path(log)
            env["SDL_AUDIODRIVER"] = "dummy"
            # Started from another folder, as a shortcut might: the game finds its own.
            elsewhere = os.path.join(tmp, "elsewhere")
            os.makedirs(elsewhere)
            game_log = open(os.path.join(tmp, "game.log"), "w+")
            game = subprocess.Popen([wine_program(), windows_path(os.path.join(folder,
                                                                               "sandkeep.exe"))],
                                    env=env, cwd=elsewhere, stdin=subprocess.DEVNULL,
                                    stdout=game_log, stderr=subprocess.STDOUT,
                                    start_new_session=True)
            deadline = time.monotonic() + 240
            while frames_logged(log) < SHOT_AT and time.monotonic() < deadline:
                if game.poll() is not None:
                    game_log.seek(0)
                    fail(f"sandkeep.exe ended early ({game.returncode}): {game_log.read()[-2000:]}")
                time.sleep(0.02)
            before = frames_logged(log)
            if before < SHOT_AT:
                fail(f"sandkeep.exe showed {before} frames in 240 s")
            shot = os.path.join(tmp, "shot.xwd")
            subprocess.run([xwd, "-root", "-silent", "-display", display, "-out", shot],
                           check=True, timeout=30)
            after = frames_logged(log)
            try:
                game.wait(timeout=120)
            except subprocess.TimeoutExpired:
                fail("sandkeep.exe did not quit through its quit prompt")
            if game.returncode != 0:
                fail(f"sandkeep.exe ended with {game.returncode}")
            for name in ("prefs.ini",):
                if not os.path.exists(os.path.join(folder, name)):
                    fail(f"sandkeep.exe did not write {name} beside itself")
        finally:
            if game and game.poll() is None:
                os.killpg(game.pid, signal.SIGKILL)
            server.terminate()
            server.wait(timeout=30)
        # The Linux picture of every frame that may have been on show while the dump was taken.
        candidates = list(range(max(1, before - 2), after + 3))
        linux_game = game_copy(os.path.join(ARGS.native, "game"), os.path.join(tmp, "linux"))
        dumps = os.path.join(tmp, "ld")
        os.makedirs(dumps)
        native_sim(["run", "--frames", str(candidates[-1] + 1), "--dump-at",
                    ",".join(str(c) for c in candidates), "--dump-dir", dumps], linux_game)
        shown = read_xwd(shot)
        # Kept for people to look at: the last screenshot of the Windows game.
        write_png(os.path.join(ARGS.build, "screenshot-main-menu.png"), shown)
        if len(shown) != 600 or len(shown[0]) != 800:
            fail(f"the screen is {len(shown[0])} x {len(shown)}, not 800 x 600")
        best = None
        for c in candidates:
            frame = read_png(os.path.join(dumps, f"frame-{c:06d}.png"))
            differ = sum(tuple(a[:3]) != tuple(b[:3])
                         for ra, rb in zip(shown, frame) for a, b in zip(ra, rb))
            if best is None or differ < best[1]:
                best = (c, differ)
            if differ == 0:
                break
        if best[1] != 0:
            fail(f"the screen differs from every Linux frame {candidates[0]}..{candidates[-1]}; "
                 f"the nearest, {best[0]}, in {best[1]} pixels")
        print(f"the screen after {before}..{after} frames is Linux frame {best[0]} exactly")


def test_files():
    exe = os.path.join(ARGS.build, "windows", "tests", "test-files-windows.exe")
    with tempfile.TemporaryDirectory() as tmp:
        p = run_wine([windows_path(exe)], 300, cwd=tmp)
    print(p.stdout[-6000:])
    if p.returncode != 0:
        fail(f"test-files-windows.exe failed: {p.stderr[-2000:]}")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", required=True)
    parser.add_argument("--native", required=True)
    parser.add_argument("--source", required=True)
    parser.add_argument("test")
    ARGS = parser.parse_args()
    tests = {name[5:]: f for name, f in globals().items() if name.startswith("test_")}
    if ARGS.test not in tests:
        fail(f"no test {ARGS.test}; the tests are {sorted(tests)}")
    tests[ARGS.test]()
    print(f"{ARGS.test}: passed")


if __name__ == "__main__":
    main()
