#!/usr/bin/env python3
"""Renders the game for real without a display and checks its screenshots: the
autopilot boards its passengers, then a day and a night picture are taken.
Each must not be blank, must show the bus near the middle and the HUD's timer
text at the top, and night must be darker than day."""
import os
import struct
import subprocess
import sys
import zlib


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), f"{path}: unexpected pixel format"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return width, height, channels, rows


def region(img, x0, y0, x1, y1):
    w, h, ch, rows = img
    px = []
    for y in range(int(y0 * h), int(y1 * h)):
        for x in range(int(x0 * w), int(x1 * w)):
            px.append(tuple(rows[y][x * ch:x * ch + 3]))
    return px


def brightness(px):
    return sum(sum(p) for p in px) / (3 * len(px))


def main():
    binary, work = sys.argv[1], sys.argv[2]
    os.makedirs(work, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    shots = {}
    for name, hour in (("day", 12), ("night", 0)):
        shot = os.path.join(work, f"{name}.png")
        data = os.path.join(work, f"data-{name}")
        log = os.path.join(work, f"{name}.log")
        if os.path.exists(log):
            os.remove(log)  # the game appends: an earlier run's lines are not this run's
        # By 50 s of game time the autopilot has boarded and is driving on.
        subprocess.run([binary, "--autopilot", "--seed", "1", "--hour", str(hour), "--screenshot", shot, "--at", "50",
                        "--data-dir", data, "--log", log], env=env, check=True, timeout=600, stdout=subprocess.DEVNULL)
        text = open(log).read()
        assert " last count check " in text, f"{name}: the passengers did not board before the screenshot"
        assert f"screenshot saved to {os.path.abspath(shot)}" in text, f"{name}: no screenshot line in the log"
        errors = [line for line in text.splitlines() if line.startswith("[error] ")]
        assert not errors, f"{name}: error lines in the log: {errors}"
        print(f"{name}: {shot}")
        shots[name] = read_png(shot)

    for name, img in shots.items():
        every = region(img, 0, 0, 1, 1)
        assert len(set(every[::97])) > 20, f"{name}: the picture is blank"
        # The bus is drawn behind the chase camera's aim, in the middle third.
        bus = region(img, 0.4, 0.4, 0.6, 0.7)
        # Yellow paint, however dark the hour: red and green well above blue.
        assert any(r > 6 and g > 0.6 * r and r > 1.8 * b for r, g, b in bus), f"{name}: no bus colours in the middle"
        # The timer text sits at the top centre: bright pixels there.
        timer = region(img, 0.45, 0.02, 0.55, 0.09)
        assert any(min(p) > 200 for p in timer), f"{name}: no HUD timer at the top"
    day, night = brightness(region(shots["day"], 0, 0, 1, 1)), brightness(region(shots["night"], 0, 0, 1, 1))
    assert night < day * 0.8, f"night ({night:.0f}) is not darker than day ({day:.0f})"
    print(f"screenshots as expected (day {day:.0f}, night {night:.0f})")


if __name__ == "__main__":
    main()
