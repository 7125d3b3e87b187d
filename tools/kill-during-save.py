#!/usr/bin/env python3
"""Kills the game with SIGKILL while it writes its save file, many times, and counts unreadable saves.

Each round starts from a good save whose record the game repairs as it loads (level 0 is lifted to 1), so
the game writes the save in its first frame. The script watches the data folder for the write's temporary
file and kills the game at a random moment from then on (a few milliseconds cover the write, the fsync,
the rename and the folder sync). Afterwards the save must read back, with the save tool, as the old record
or the new one, whole. Only the Python standard library is used:

    python3 tools/kill-during-save.py [--rounds 200] [--game build/default/app/jobrunner] [--dir FOLDER]

The data folder defaults to a fresh one under build/ (a real disk: on tmpfs an fsync takes no time and the
write is hard to catch). Exit status 1 when any save was unreadable.
"""

import argparse
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

OLD_RECORD = {"nCoins": 123, "level": 0, "playCount": 5, "nTablets": 1,
              "firstTime": "01/02/2023 03:04:05", "skins": ["Boy"], "currentSkin": 0}


def save_tool(game, *args, stdin=None):
    return subprocess.run([game, "save", *args], input=stdin, capture_output=True, text=True)


def temporaries(folder):
    return [n for n in os.listdir(folder) if n.startswith(".save.dat.tmp-")]


def one_round(game, folder, max_delay, timeout, rng):
    """Returns (outcome, leftover temporaries); outcome is 'old', 'new', 'missed' or 'unreadable: ...'."""
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    save = os.path.join(folder, "save.dat")
    written = save_tool(game, "write", save, stdin=json.dumps(OLD_RECORD))
    if written.returncode != 0:
        sys.exit("cannot write the starting save: " + written.stderr.strip())

    game_proc = subprocess.Popen([game, "--headless", "--frames", "100000", "--data-dir", folder],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + timeout
    seen = False
    while time.monotonic() < deadline and game_proc.poll() is None:
        if temporaries(folder):
            seen = True
            break
    if seen:
        # Anywhere from the temporary file's creation to a little after the rename.
        end = time.perf_counter() + rng.uniform(0.0, max_delay)
        while time.perf_counter() < end:
            pass
    if game_proc.poll() is None:
        game_proc.send_signal(signal.SIGKILL)
    game_proc.wait()

    leftover = len(temporaries(folder))
    shown = save_tool(game, "show", save)
    if shown.returncode != 0:
        return "unreadable: " + shown.stderr.strip(), leftover
    record = json.loads(shown.stdout)
    if not seen:
        return "missed", leftover
    # The save tool shows only a whole record: anything but the old one is the game's new one.
    return ("old" if record == OLD_RECORD else "new"), leftover


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=200)
    parser.add_argument("--game", default=os.path.join(root, "build", "default", "app", "jobrunner"))
    parser.add_argument("--dir", help="data folder to use (emptied each round)")
    parser.add_argument("--max-delay", type=float, default=0.004,
                        help="latest kill, in seconds after the temporary file shows (default 0.004)")
    parser.add_argument("--timeout", type=float, default=20.0, help="seconds to wait for a write per round")
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()

    own_dir = args.dir is None
    if own_dir:
        os.makedirs(os.path.join(root, "build"), exist_ok=True)
        base = tempfile.mkdtemp(prefix="kill-during-save-", dir=os.path.join(root, "build"))
        folder = os.path.join(base, "data")
    else:
        folder = args.dir
    rng = random.Random(args.seed)
    counts = {"old": 0, "new": 0, "missed": 0}
    unreadable = []
    leftovers = 0
    started = time.monotonic()
    for i in range(args.rounds):
        outcome, leftover = one_round(args.game, folder, args.max_delay, args.timeout, rng)
        leftovers += leftover > 0
        if outcome.startswith("unreadable"):
            unreadable.append(f"round {i + 1}: {outcome}")
        else:
            counts[outcome] += 1
    elapsed = time.monotonic() - started
    if own_dir:
        shutil.rmtree(base, ignore_errors=True)

    killed = args.rounds - counts["missed"]
    print(f"{args.rounds} rounds in {elapsed:.0f} s: {killed} killed during a save write, "
          f"{counts['missed']} missed the write (the save was read back all the same)")
    print(f"  after the kill: {counts['old']} old record whole, {counts['new']} new record whole, "
          f"{len(unreadable)} unreadable; a temporary file left behind in {leftovers} rounds "
          f"(the next successful write removes it)")
    for line in unreadable:
        print("  " + line)
    return 1 if unreadable else 0


if __name__ == "__main__":
    sys.exit(main())
