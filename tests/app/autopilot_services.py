#!/usr/bin/env python3
"""The autopilot looks after its bus over several trips from a fresh data
folder: it refuels and rests (a copy of the assets gives the bus a smaller
tank and a shorter temper, so this happens within a few trips), each
service's lines come in order, and the wallet holds the rewards minus the
prices paid.

With --worn CONDITION the bus starts the scene worn to that condition, as
after knocks earlier in a session, and must be repaired on the way: the
garage's lines in order, and the condition full at the end.

usage: autopilot_services.py BUSLINE ASSETS WORKDIR [TRIPS] [--worn CONDITION]
"""
import json
import re
import shutil
import sqlite3
import subprocess
import sys
from pathlib import Path


def fail(message):
    print(message)
    sys.exit(1)


def worn_scene(target, condition):
    scene_file = target / "scenes" / "Gameplay.json"
    scene = json.loads(scene_file.read_text())

    def find(objects, path):
        for o in objects:
            if o.get("name") == path[0]:
                return o if len(path) == 1 else find(o.get("children", []), path[1:])
        return None

    gauge = find(scene["objects"], ["GameplayCanvas", "Damage gauge", "Damage"])
    slider = next(c for c in gauge["components"] if c["type"] == "Slider")
    slider["value"] = condition
    scene_file.write_text(json.dumps(scene, indent=1))


def shortened_assets(source, target):
    shutil.copytree(source, target)
    bus = target / "templates" / "CityBus.json"
    data = json.loads(bus.read_text())
    for component in data["components"]:
        if component["type"] == "FuelConsumption":
            component["maxValue"] = 55
        if component["type"] == "MoodController":
            component["maxValue"] = 70
    bus.write_text(json.dumps(data, indent=1))


def stored_coins(data):
    """The wallet as the data folder keeps it."""
    db = sqlite3.connect(f"file:{data / 'prefs.db'}?mode=ro", uri=True)
    row = db.execute("SELECT ival FROM prefs WHERE key = 'TotalCoins'").fetchone()
    db.close()
    return row[0] if row else 0


def in_order(lines, wanted, start=0):
    """Index after the last of `wanted`, found one after another from `start`."""
    at = start
    for text in wanted:
        found = next((i for i in range(at, len(lines)) if text in lines[i]), None)
        if found is None:
            fail(f'missing "{text}" after line {at + 1}')
        at = found + 1
    return at


def main():
    args = sys.argv[1:]
    worn = None
    if "--worn" in args:
        at = args.index("--worn")
        worn = float(args[at + 1])
        del args[at:at + 2]
    binary, assets, work = Path(args[0]), Path(args[1]), Path(args[2])
    trips = int(args[3]) if len(args) > 3 else 6
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    shortened_assets(assets, work / "assets")
    if worn is not None:
        worn_scene(work / "assets", worn)
    log = work / "run.log"
    run = subprocess.run([str(binary), "--headless", "--fast", "--autopilot", "--levels", str(trips), "--seed", "3",
                          "--assets", str(work / "assets"), "--data-dir", str(work / "data"), "--log", str(log)],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=1500)
    raw = log.read_text().splitlines()
    errors = [l for l in raw if l.startswith("[error] ")]
    lines = [re.sub(r"^\[\w+\] ", "", l) for l in raw]  # without the level tags
    summary = next((l for l in lines if l.startswith("busline: scene Gameplay")), "")
    print(summary)
    if run.returncode != 0:
        print("\n".join(lines[-30:]))
        fail(f"exit code {run.returncode}")
    if errors:
        fail("unexpected error lines:\n" + "\n".join(errors))
    match = re.search(r"trips (\d+), coins (-?\d+)", summary)
    if not match or int(match.group(1)) != trips:
        fail(f"expected trips {trips}")

    visits = [l for l in lines if re.search(r"autopilot: served at .* \((fuel|rest|repair)\)", l)]
    kinds = {re.search(r"\((\w+)\)$", l).group(1) for l in visits}
    for kind in ("fuel", "rest") if worn is None else ("repair",):
        if kind not in kinds:
            fail(f"no {kind} service in {trips} trips")
    if worn is not None and "condition 100" not in summary:
        fail("the bus is not back to full condition")
    # Each visit: planned, served by the bay in its order, then back to the trip.
    at = 0
    for visit in visits:
        bay = re.search(r"served at (.*) \(", visit).group(1)
        kind = re.search(r"\((\w+)\)$", visit).group(1)
        steps = {"fuel": [": filling", ": paid ", ": tank full"], "rest": [": resting", ": rested"],
                 "repair": [": repairing", ": paid ", ": repaired"]}[kind]
        at = in_order(lines, [f"autopilot: to {bay} for {kind}"] + [bay + s for s in steps] + [f"autopilot: served at {bay} ({kind})"], at)
    print(f"{len(visits)} services in order: " + ", ".join(re.search(r"served at (.*)", v).group(1) for v in visits))

    # The wallet: each trip's reward (the levels in turn from the first) and the gift cards' coins, less every price paid.
    scene = json.loads((assets / "scenes" / "Gameplay.json").read_text())
    levels = next(c for o in scene["objects"] for c in o.get("components", []) if c["type"] == "GameplayController")["Levels"]
    rewards = sum(levels[i % len(levels)]["CashReward"] for i in range(trips))
    paid = sum(int(m.group(1)) for l in lines for m in [re.search(r": paid (\d+)$", l)] if m)
    gifts = sum(int(m.group(1)) for l in lines for m in [re.search(r"You Have Recieved (\d+) Coins", l)] if m)
    coins = stored_coins(work / "data")
    if coins != int(match.group(2)):
        fail(f'stored "TotalCoins" {coins}, the summary says {match.group(2)}')
    if coins != rewards + gifts - paid:
        fail(f'"TotalCoins" {coins}, expected rewards {rewards} and gift cards {gifts} minus prices {paid}')
    print(f'"TotalCoins" {coins} = rewards {rewards} + gift cards {gifts} - prices {paid}')


if __name__ == "__main__":
    main()
