#!/usr/bin/env python3
"""Writes assets/scenes/Gameplay.json: the city, the hub, the driving screen and
the levels. Levels are data here: each names a road and a distance along it for
its pick-up and drop-off stops; everything else (stop poses, zones, markers,
start poses) is worked out from the map, so adding a level is one line below.

Run from the repository root: scripts/make-gameplay-scene.py
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MAP = os.path.join(ROOT, "assets", "maps", "City.json")
OUT = os.path.join(ROOT, "assets", "scenes", "Gameplay.json")

# (pick-up road, metres along it), (drop-off road, metres along it), reward, time limit in seconds.
# Limits tighten and rewards grow with the level.
LEVELS = [
    (("South Avenue 2", 120), ("South Avenue 3", 200), 200, 240),
    (("South Avenue 4", 80), ("East Road 2", 120), 250, 230),
    (("East Road 2", 150), ("North Avenue 2", 150), 300, 230),
    (("North Avenue 3", 80), ("West Road 1", 100), 350, 220),
    (("West Road 2", 60), ("Central Avenue 2", 120), 400, 220),
    (("Central Avenue 3", 80), ("Park Street", 120), 450, 210),
    (("North Avenue 1", 120), ("Market Street 2", 100), 500, 210),
    (("Central Avenue 1", 100), ("Mill Street", 150), 550, 200),
    (("South Avenue 1", 100), ("South Avenue 4", 150), 600, 200),
    (("East Road 1", 80), ("Central Avenue 4", 150), 700, 190),
]
CROWDS = ["Crowd_A", "Crowd_B"]
VEHICLES = ["CityBus", "Coach", "Minibus"]
KERB_OFFSET = 0.0  # the stop template's origin sits on the kerb line


def road_frame(m, road_id, along):
    """Point on a straight road's centreline, its heading and its half width."""
    nodes = {n["id"]: n["position"] for n in m["nodes"]}
    road = next(r for r in m["roads"] if r["id"] == road_id)
    a, b = nodes[road["from"]], nodes[road["to"]]
    dx, dz = b[0] - a[0], b[2] - a[2]
    length = math.hypot(dx, dz)
    if along > length:
        sys.exit(f"{road_id}: {along} m is past its end ({length:.0f} m)")
    if "control" in road or "arcRadius" in road:
        sys.exit(f"{road_id}: stops go on straight roads only")
    f = (dx / length, dz / length)
    p = (a[0] + f[0] * along, a[2] + f[1] * along)
    half = road["lanes"] * road["laneWidth"] / 2.0
    lane = half - road["laneWidth"] / 2.0 if road["lanes"] >= 2 else 0.0
    return p, f, half, lane


def yaw(f):
    return math.degrees(math.atan2(f[0], f[1]))


def at(p, f, right, ahead=0.0, y=0.0):
    r = (f[1], -f[0])
    return [round(p[0] + r[0] * right + f[0] * ahead, 3), y, round(p[1] + r[1] * right + f[1] * ahead, 3)]


def rect(anchor_min, anchor_max, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def text(value, size=28, color="#FFFFFF"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color}


def button(target, op, arg=None):
    binding = {"target": target, "operation": op}
    if arg is not None:
        binding["argument"] = arg
    return {"type": "Button", "onClick": [binding]}


def dash_button(index, label, op, x):
    return {"name": f"{label} button", "components": [rect((0.5, 0), (0.5, 0), (x, 50), (110, 60)),
                                                      {"type": "Image", "sprite": "builtin:rounded", "color": "#34495E"},
                                                      button("hub", op)],
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1), size=(0, 0)), text(label, 22)]}]}


def stop(m, prefix, road, along, level_index, kind):
    p, f, half, lane = road_frame(m, road, along)
    heading = yaw(f)
    zone_centre = at(p, f, lane, y=1.5)
    objects = {
        "id": f"{prefix}Stop", "template": "BusStop", "name": f"{kind} stop {level_index + 1}",
        "position": at(p, f, half + KERB_OFFSET), "rotation": [0, heading, 0],
    }
    poses = []
    for v in VEHICLES:
        poses.append({"id": f"{prefix}Pose{v}", "name": f"Stop pose {v}", "position": at(p, f, lane, ahead=0.0),
                      "rotation": [0, heading, 0]})
    return p, f, half, lane, heading, zone_centre, objects, poses


def level_objects(m, i, level):
    (pick_road, pick_at), (drop_road, drop_at), reward, seconds = level
    n = i + 1
    pp, pf, phalf, plane, phead, pzone, pick_stop, pick_poses = stop(m, f"L{n}Pick", pick_road, pick_at, i, "Pick-up")
    dp, df, dhalf, dlane, dhead, dzone, drop_stop, drop_poses = stop(m, f"L{n}Drop", drop_road, drop_at, i, "Drop-off")
    zone_size = [7, 3, 18]
    pick_zone = {
        "id": f"L{n}PickZone", "name": f"Pick-up zone {n}", "position": pzone, "rotation": [0, phead, 0], "active": False,
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": zone_size},
            {"type": "ParkingController", "gpController": "hub",
             "VehicleStopPosition": [f"L{n}PickPose{v}" for v in VEHICLES], "CameraDistance": 20, "CameraHeight": 9},
        ],
    }
    drop_zone = dict(pick_zone, id=f"L{n}DropZone", name=f"Drop-off zone {n}", position=dzone, rotation=[0, dhead, 0])
    drop_zone["components"] = [
        {"type": "BoxCollider", "isTrigger": True, "size": zone_size},
        {"type": "ParkingController", "gpController": "hub",
         "VehicleStopPosition": [f"L{n}DropPose{v}" for v in VEHICLES], "CameraDistance": 20, "CameraHeight": 9},
    ]
    drop_spots = [{"id": f"L{n}DropSpot{k}", "name": f"Drop spot {k}", "position": at(dp, df, dhalf + 2.0 + (k % 2) * 1.2, ahead=-6 + k * 1.5)}
                  for k in range(6)]
    # The bus starts 60 m before the pick-up stop, on its lane; the driver a few
    # steps from its door, facing it.
    start = at(pp, pf, plane, ahead=-60.0)
    tpc = at(pp, pf, plane - 5.5, ahead=-60.0 + 4.4)
    item = {
        "id": f"L{n}Item", "name": f"Level {n}",
        "children": [pick_stop, drop_stop, pick_zone, drop_zone] + pick_poses + drop_poses + drop_spots + [
            {"id": f"L{n}PickHandler", "name": f"Pick-up handler {n}",
             "components": [{"type": "PassengersPickHandler", "gpController": "hub", "ParkingController_Pick": f"L{n}PickZone"}]},
            {"id": f"L{n}DropHandler", "name": f"Drop-off handler {n}",
             "components": [{"type": "PassengersDropHandler", "gpController": "hub", "ParkingController_Drop": f"L{n}DropZone",
                             "DropPositions": [f"L{n}DropSpot{k}" for k in range(6)]}]},
            {"id": f"L{n}PickPoint", "name": f"Pick-up point {n}", "position": at(pp, pf, phalf + 0.5), "rotation": [0, phead, 0]},
            {"id": f"L{n}DropPoint", "name": f"Drop-off point {n}", "position": dzone, "active": False},
            {"id": f"L{n}PickMarker", "name": f"Pick-up marker {n}", "position": pzone,
             "components": [{"type": "MinimapMarker", "icon": "pickup", "color": "#33CC55"}]},
            {"id": f"L{n}DropMarker", "name": f"Drop-off marker {n}", "position": dzone, "active": False,
             "components": [{"type": "MinimapMarker", "icon": "dropoff", "color": "#DD4433"}]},
        ],
    }
    start_objects = [
        {"id": f"L{n}Start", "name": f"Level {n} bus start", "position": start, "rotation": [0, phead, 0]},
        {"id": f"L{n}Tpc", "name": f"Level {n} driver start", "position": tpc, "rotation": [0, phead + 90, 0]},
    ]
    record = {
        "PlayerPosition": f"L{n}Start", "LevelItem": f"L{n}Item",
        "passengersPickController": f"L{n}PickHandler", "PickPoint": f"L{n}PickPoint", "DropPoint": f"L{n}DropPoint",
        "Characters": CROWDS[i % len(CROWDS)], "passengersDropController": f"L{n}DropHandler", "CashReward": reward,
        "distance_kilometres": 1 + i // 3, "time": seconds * 60.0, "PickLocation_Map": f"L{n}PickMarker",
        "DropLocation_Map": f"L{n}DropMarker", "TpcPosition": f"L{n}Tpc",
    }
    return item, start_objects, record


def hud():
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {
        "id": "canvas", "name": "GameplayCanvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}, full],
        "children": [
            {"name": "Title", "components": [rect((0.5, 1), (0.5, 1), (0, -130), (600, 50)), text("", 30)]},
            {"id": "firstVisit", "name": "First visit", "active": False,
             "components": [rect((0.5, 0), (0.5, 0), (0, 80), (760, 90)), {"type": "Image", "sprite": "builtin:rounded", "color": "#1E2A38CC"}],
             "children": [{"name": "Hint", "components": [full, text("Walk to the bus and open its door. Then drive to the stop.", 26)]}]},
            {"id": "timerText", "name": "Timer", "components": [rect((0.5, 1), (0.5, 1), (0, -40), (240, 60)), text("00:00", 40)]},
            {"id": "hurryText", "name": "Hurry", "active": False,
             "components": [rect((0.5, 1), (0.5, 1), (0, -95), (400, 50)), text("Hurry up!", 32, "#FF5533")]},
            {"id": "coinsText", "name": "Coins", "components": [rect((1, 1), (1, 1), (-120, -40), (200, 50)), text("0", 32, "#FFD23F")]},
            {"id": "coinsAdd", "name": "Coins added", "active": False,
             "components": [rect((1, 1), (1, 1), (-120, -90), (200, 40)), text("+0", 26, "#FFD23F"), {"type": "HideAfterShown"}]},
            {"id": "xpText", "name": "XP", "components": [rect((0, 1), (0, 1), (120, -40), (200, 50)), text("0 XP", 32)]},
            {"id": "xpAnim", "name": "XP added", "active": False,
             "components": [rect((0, 1), (0, 1), (120, -90), (200, 40)), text("+ 100", 26), {"type": "HideAfterShown"}]},
            {"id": "distanceText", "name": "Distance", "components": [rect((0, 1), (0, 1), (120, -130), (200, 40)), text("0 Km", 24)]},
            {"id": "feelings", "name": "Feelings", "components": [rect((0, 1), (0, 1), (260, -40), (48, 48)),
                                                                   {"type": "Image", "sprite": "builtin:circle", "color": "#55DD55"}]},
            {"id": "parking", "name": "Parking", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (120, 120)),
                            {"type": "Image", "sprite": "builtin:circle", "color": "#3FA9F5", "imageType": 3, "fillMethod": 4}]},
            {"id": "fuel", "name": "Fuel", "components": [rect((0, 0), (0, 0), (140, 60), (200, 20)),
                                                           {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100}]},
            {"id": "damage", "name": "Damage", "components": [rect((0, 0), (0, 0), (140, 95), (200, 20)),
                                                               {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100}]},
            {"id": "mood", "name": "MoodSwings", "components": [rect((0, 0), (0, 0), (140, 130), (200, 20)),
                                                                 {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100}]},
            {"id": "doorButton", "name": "Vehicle_DoorButton", "active": False,
             "components": [rect((1, 0), (1, 0), (-140, 200), (180, 80)), {"type": "Image", "sprite": "builtin:rounded", "color": "#2D7FF9"},
                            button("hub", "OpenDriverVehicleDoor")],
             "children": [{"name": "Label", "components": [full, text("Open door", 26)]}]},
            {"id": "vehicleControls", "name": "Vehicle_Controls", "active": False, "components": [full],
             "children": [{"id": "drivingPanel", "name": "Driving panel", "active": False, "components": [full],
                           "children": [dash_button(n, label, op, x) for n, (label, op, x) in enumerate([
                               ("Lights", "HeadLightsButtonPressed", -420), ("<", "LeftIndicatorButtonPressed", -300),
                               (">", "RightIndicatorButtonPressed", -180), ("Camera", "ChangeCameraButtonPressed", -60),
                               ("Reset", "ResetCar", 60)])]},
                          {"id": "engineButton", "name": "Engine", "components": [rect((0.5, 0), (0.5, 0), (300, 50), (110, 60)),
                                                                                   {"type": "Image", "sprite": "builtin:rounded", "color": "#C0392B"},
                                                                                   button("hub", "StartOrKillEngineButtonPressed")],
                           "children": [{"name": "Label", "components": [full, text("Engine", 22)]}]}]},
            {"id": "tpcControls", "name": "TpcControls", "components": [full],
             "children": [
                 {"id": "joystick", "name": "MoveJoystick", "components": [rect((0, 0), (0, 0), (160, 160), (220, 220)), {"type": "Joystick"}]},
                 {"id": "touchpad", "name": "Touchpad", "components": [rect((0.5, 0), (1, 1), (0, 0), (0, 0)), {"type": "TouchPad"}]},
             ]},
            {"id": "objective", "name": "ObjectiveController", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 320)), {"type": "Image", "sprite": "builtin:rounded", "color": "#1E2A38EE"}],
             "children": [
                 {"name": "Objective text", "components": [rect((0, 0.4), (1, 1), (0, 0), (0, 0)), text("Pick up the passengers at the stop and take them to their drop-off.", 26)]},
                 {"id": "objectiveOk", "name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 60), (200, 70)),
                                                                   {"type": "Image", "sprite": "builtin:rounded", "color": "#2DBE60"},
                                                                   button("hub", "Ok_Objective")],
                  "children": [{"name": "Label", "components": [full, text("OK", 28)]}]},
             ]},
            {"id": "alert", "name": "AlertDialog", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 260)), {"type": "Image", "sprite": "builtin:rounded", "color": "#38201EEE"}],
             "children": [{"id": "warningText", "name": "WarningText", "components": [rect((0, 0.3), (1, 1), (0, 0), (0, 0)), text("", 26)]},
                          {"name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 50), (200, 60)), button("hub", "Ok_AlertClick")]}]},
            {"id": "timesUp", "name": "TimesUpScreen", "active": False,
             "components": [full, {"type": "Image", "color": "#000000AA"}],
             "children": [{"name": "Message", "components": [full, text("Time's up!", 64, "#FF5533")]}]},
            {"id": "coinsSlot", "name": "CoinsSlot", "active": False, "components": [rect((1, 1), (1, 1), (-120, -40), (220, 60))]},
            {"id": "blackOut", "name": "BlackOut", "active": False,
             "components": [full, {"type": "Image", "color": "#000000"}, {"type": "BlackOutController"}]},
            {"id": "minimapFrame", "name": "MiniMap frame", "active": False,
             "children": [{"id": "minimap", "name": "MiniMap", "components": [rect((1, 1), (1, 1), (-130, -200), (220, 220)), {"type": "Minimap", "target": None}]}]},
        ],
    }


def screen_button(label, op, x, color):
    return {"name": f"{label} button", "components": [rect((0.5, 0), (0.5, 0), (x, 70), (170, 70)),
                                                      {"type": "Image", "sprite": "builtin:rounded", "color": color},
                                                      button("hub", op)],
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1), size=(0, 0)), text(label, 26)]}]}


def result_screen(obj_id, name, title, title_color, message, buttons):
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {"id": obj_id, "name": name, "active": False,
            "components": [full, {"type": "Image", "color": "#000000AA"}],
            "children": [{"name": "Panel", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 380)),
                                                           {"type": "Image", "sprite": "builtin:rounded", "color": "#1E2A38F2"}],
                          "children": [{"name": "Title", "components": [rect((0, 1), (1, 1), (0, -70), (0, 80)), text(title, 48, title_color)]},
                                       {"name": "Message", "components": [rect((0, 0.4), (1, 0.75), (0, 0), (0, 0)), text(message, 26)]}]
                                      + [screen_button(label, op, x, color) for label, op, x, color in buttons]}]}


def warning_panel(obj_id, name, message, text_color, color, ok_op, y):
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {"id": obj_id, "name": name, "active": False,
            "components": [rect((0.5, 1), (0.5, 1), (0, y), (620, 150)), {"type": "Image", "sprite": "builtin:rounded", "color": color}],
            "children": [{"name": "Message", "components": [rect((0, 0.45), (1, 1), (0, 0), (0, 0)), text(message, 24, text_color)]},
                         {"name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 38), (140, 50)),
                                                       {"type": "Image", "sprite": "builtin:rounded", "color": "#E67E22"},
                                                       button("hub", ok_op)],
                          "children": [{"name": "Label", "components": [full, text("OK", 24)]}]}]}


def screens():
    """The pause and result screens over the driving screen, and the pause button."""
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {
        "id": "screensCanvas", "name": "ScreensCanvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 10}, full],
        "children": [
            {"id": "pauseButton", "name": "Pause button",
             "components": [rect((0.5, 1), (0.5, 1), (175, -40), (64, 64)), {"type": "Image", "sprite": "builtin:rounded", "color": "#34495ECC"},
                            button("hub", "PauseButtonPressed"), {"type": "KeyShortcut", "action": "Pause"}],
             "children": [{"name": "Label", "components": [full, text("II", 30)]}]},
            result_screen("pauseScreen", "PauseScreen", "Paused", "#FFFFFF", "Take a breath. The passengers are waiting.",
                          [("Resume", "ResumeButtonPressed", -200, "#2DBE60"), ("Restart", "RestartButtonPressed", 0, "#E67E22"),
                           ("Home", "HomeButtonPressed", 200, "#34495E")]),
            result_screen("completeScreen", "GameCompleteScreen", "Level complete!", "#FFD23F", "Every passenger got off at their stop.",
                          [("Next", "NextButtonPressed", -200, "#2DBE60"), ("Restart", "RestartButtonPressed", 0, "#E67E22"),
                           ("Home", "HomeButtonPressed", 200, "#34495E")]),
            warning_panel("fuelWarning", "FuelWarning", "Fuel is below half. Fill up at a fuel station.", "#FFD23F", "#4A3412EE", "Ok_FuelClick", -200),
            warning_panel("maintenanceWarning", "MaintenanceWarning", "The bus is badly worn. Have it repaired at the garage.", "#FF8866",
                          "#4A1A12EE", "Ok_MaintenanceClick", -370),
            warning_panel("restWarning", "RestWarning", "The passengers are getting restless. Take a break at the rest area.", "#88CCFF",
                          "#12304AEE", "Ok_RestClick", -540),
            result_screen("failScreen", "GameFailScreen", "Level failed", "#FF5533", "The trip is over. Try again?",
                          [("Restart", "RestartButtonPressed", -110, "#E67E22"), ("Home", "HomeButtonPressed", 110, "#34495E")]),
        ],
    }


def main():
    with open(MAP) as f:
        m = json.load(f)
    items, starts, records = [], [], []
    for i, level in enumerate(LEVELS):
        item, start, record = level_objects(m, i, level)
        items.append(item)
        starts += start
        records.append(record)
    scene = {
        "name": "Gameplay",
        "objects": [
            {"id": "city", "name": "City", "components": [{"type": "RoadNetwork", "map": "City"}]},
            {"name": "FirstTimeSceneLoad", "components": [{"type": "FirstTimeSceneLoad", "OnLoad": "firstVisit"}]},
            {"id": "sky", "name": "Sky", "components": [{"type": "Sky", "timeOfDay": 11.0}]},
            {"name": "SelectionMenuController",
             "components": [{"type": "SelectionMenuController", "skyManager": "sky", "RainParticles": ["rain"], "ThunderStorm": ["thunder"]},
                            {"type": "SkyboxRotation", "RotationSpeed": 0.6}]},
            {"id": "vehicleInput", "name": "VehicleInput", "components": [{"type": "DrivingControls"}]},
            {"id": "rain", "name": "Rain", "active": False},
            {"id": "thunder", "name": "ThunderStorm", "active": False},
            {"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": 0, "intensity": 1.0}]},
            {"id": "mainCam", "name": "MainCam", "tag": "MainCamera", "position": [0, 10, -20],
             "components": [{"type": "Camera"}, {"type": "ChaseCamera", "distance": 14, "height": 5}, {"type": "AudioListener"}]},
            {"id": "avatar", "template": "Avatar", "name": "ThirdPersonController"},
            {"id": "tpcCam", "name": "ThirdPersonCamera", "tag": "MainCamera",
             "components": [{"type": "Camera"}, {"type": "ThirdPersonCamera", "target": "avatar", "camera": "tpcCam", "maxDistance": 6, "groundedCheckOffset": -0.3}]},
            hud(),
            screens(),
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            {"id": "screensHandler", "name": "GameplayScreensHandler",
             "components": [{"type": "GameplayScreensHandler", "PauseScreen": "pauseScreen", "GCScreen": "completeScreen", "GFScreen": "failScreen"}]},
            {"id": "hub", "name": "GameplayController",
             "components": [
                 {"type": "GameplayController", "Vehicles": VEHICLES, "Levels": records, "timer": "hub", "Parking": "parking",
                  "GameplayCanvas": "canvas", "CoinsSlot": "coinsSlot", "MainCam": "mainCam", "ObjectiveController": "objective", "TimesUpScreen": "timesUp",
                  "coins": "hub", "BlackOut": "blackOut", "info": "hub", "Damage": "damage", "Fuel": "fuel", "MoodSwings": "mood",
                  "MoodIcon": "feelings", "FuelWarningObj": "fuelWarning",
                  "MaintenanceWarningObj": "maintenanceWarning", "RestWarningObj": "restWarning", "Engine": "engineButton", "_MiniMap": "minimapFrame", "Vehicle_DoorButton": "doorButton",
                  "Vehicle_Controls": "vehicleControls", "TpcControls": "tpcControls", "ThirdPersonController": "avatar",
                  "ThirdPersonCamera": "tpcCam", "MiniMap": "minimap", "AlertDialog": "alert", "WarningText": "warningText",
                  "groundMaterials": ["builtin:default", "builtin:default", "builtin:unlit"]},
                 {"type": "Timer", "TimerText": "timerText", "HurryText": "hurryText", "gController": "hub"},
                 {"type": "InfoDisplay", "XpText": "xpText", "XpAnim": "xpAnim", "distanceText": "distanceText", "Feelings": "feelings"},
                 {"type": "CoinsController", "CoinsText": "coinsText", "CoinsAdd_Text": "coinsAdd", "CoinsIncrementAnim": "coinsAdd"},
             ]},
        ] + starts + items,
    }
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {len(LEVELS)} levels")


if __name__ == "__main__":
    main()
