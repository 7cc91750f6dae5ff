#!/usr/bin/env python3
"""Pictures of the gameplay scene checked by their pixels, rendered for real on
SDL's offscreen driver: at a level's start on foot the driver stands in the
middle of the frame, in front of the bus; and the quality levels differ where
it shows, High casting the shadows that Low leaves out."""
import os
import sqlite3
import subprocess
import sys

from screenshot_check import read_png, region

# The driver's uniform (#1F3A93), lit or in shade: a deep blue, far bluer than
# the bus's seats behind its windows.
def uniform_blue(p):
    r, g, b = p
    return b > 60 and b > 4 * r and b > 2.2 * g


def store_quality(data, level):
    """The data folder a player who chose `level` would have."""
    os.makedirs(data, exist_ok=True)
    db = sqlite3.connect(os.path.join(data, "prefs.db"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, fval REAL, sval TEXT)")
    db.execute("INSERT OR REPLACE INTO prefs VALUES ('QualityLevel', 1, ?, NULL, NULL)", (level,))
    db.commit()
    db.close()


def shoot(binary, work, name, quality):
    shot = os.path.join(work, f"{name}.png")
    data = os.path.join(work, f"data-{name}")
    log = os.path.join(work, f"{name}.log")
    for old in (log, shot):
        if os.path.exists(old):
            os.remove(old)
    store_quality(data, quality)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    subprocess.run([binary, "--scene", "Gameplay", "--seed", "1", "--hour", "12", "--screenshot", shot, "--at", "1.5",
                    "--data-dir", data, "--log", log], env=env, check=True, timeout=300, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL)
    errors = [line for line in open(log).read().splitlines() if line.startswith("[error] ")]
    assert not errors, f"{name}: error lines in the log: {errors}"
    print(f"{name}: {shot}")
    return read_png(shot)


def shaded_share(lit, other, box):
    """The share of pixels in `box` that `other` draws much darker than `lit`."""
    a, b = region(lit, *box), region(other, *box)
    return sum(1 for p, q in zip(a, b) if sum(p) - sum(q) > 60) / len(a)


def main():
    binary, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    low, high = shoot(binary, work, "low", 0), shoot(binary, work, "high", 2)

    for name, img in (("low", low), ("high", high)):
        # The middle of the frame, where the chase camera aims at the driver.
        middle = region(img, 0.42, 0.2, 0.58, 0.55)
        blue = sum(1 for p in middle if uniform_blue(p))
        assert blue > 0.03 * len(middle), f"{name}: the driver is not in the middle of the frame ({blue} blue pixels)"
        print(f"{name}: {blue} of {len(middle)} middle pixels are the driver's uniform")

    # The road beside the bus and behind the driver: shade on High only.
    ground = (0.3, 0.3, 1.0, 0.6)
    shadows, none = shaded_share(low, high, ground), shaded_share(high, low, ground)
    assert shadows > 0.01, f"High casts no shadows on the road ({shadows:.3f} of it darker than on Low)"
    assert none < 0.002, f"Low draws shade that High does not ({none:.3f} of the road)"
    print(f"pictures as expected ({shadows:.3f} of the road in shadow on High, {none:.3f} the other way)")

if __name__ == "__main__":
    main()
