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

# (pick-up road, metres along it), (drop-off road, metres along it), reward,
# time limit in seconds, vehicles in the streets (at the High quality, at the
# busiest hour: the city centre's levels are the busiest, the first the quietest).
# Rewards grow with the level and limits tighten, but each limit leaves time for
# its route through the lights and the traffic (a test checks every level).
LEVELS = [
    (("South Avenue 2", 120), ("South Avenue 3", 200), 200, 240, 24),
    (("South Avenue 4", 80), ("East Road 2", 120), 250, 230, 28),
    (("East Road 2", 150), ("North Avenue 2", 150), 300, 230, 30),
    (("North Avenue 3", 80), ("West Road 1", 100), 350, 220, 32),
    (("West Road 2", 60), ("Central Avenue 2", 120), 400, 220, 36),
    (("Central Avenue 3", 80), ("Park Street", 120), 450, 210, 40),
    (("North Avenue 1", 120), ("Market Street 2", 100), 500, 210, 38),
    (("Central Avenue 1", 100), ("Mill Street", 150), 550, 255, 40),
    (("South Avenue 1", 100), ("South Avenue 4", 150), 600, 205, 34),
    (("East Road 1", 80), ("Central Avenue 4", 150), 700, 215, 40),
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


def text(value, size=28, color="#FFFFFF", align=4):
    """align: 0..8, upper-left to lower-right (4 the middle)."""
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def button(target, op, arg=None):
    binding = {"target": target, "operation": op}
    if arg is not None:
        binding["argument"] = arg
    return {"type": "Button", "onClick": [binding]}


CLICK_SOUND = {"type": "ButtonClickSound", "Clip": "builtin:click", "Mixer": "Effects"}

# The driving screen's look: dark glass panels, white icons, one accent per gauge.
PANEL = "#0E1621C4"
BUTTON = "#1A2533E0"
FULL = {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0], "pivot": [0.5, 0.5]}


def panel_image(color=PANEL, sprite="builtin:rounded", corner=1.0, hit=True):
    """A sliced rounded panel; corner > 1 makes the corners smaller."""
    return {"type": "Image", "sprite": sprite, "imageType": 1, "color": color, "pixelsPerUnitMultiplier": corner, "raycastTarget": hit}


def icon(name, sprite, anchor=(0.5, 0.5), pos=(0, 0), size=40, color="#FFFFFF", pivot=(0.5, 0.5), obj_id=None):
    obj = {"name": name, "components": [rect(anchor, anchor, pos, (size, size), pivot),
                                        {"type": "Image", "sprite": sprite, "color": color, "preserveAspect": True, "raycastTarget": False}]}
    if obj_id:
        obj["id"] = obj_id
    return obj


def key_cap(action=None):
    """The bound key, small, on a button's top-right corner; hidden when nothing is bound."""
    hint = {"type": "KeyHint"}
    if action:
        hint["action"] = action
    return {"name": "Key", "components": [rect((1, 1), (1, 1), (-4, -4), (26, 20), (1, 1)), panel_image("#FFFFFFE6", corner=4, hit=False), hint],
            "children": [{"name": "Label", "components": [FULL, text("", 13, "#1A2533")]}]}


def shadow(anchor, pos, size, pivot=(0.5, 0.5), sprite="builtin:shadow"):
    """A soft shadow for the panel that follows it at the same place."""
    grow = 20
    kind = 1 if sprite == "builtin:shadow" else 0  # the rounded one slices; the round one keeps its shape
    return {"name": "Shadow", "components": [rect(anchor, anchor, (pos[0], pos[1] - 4), (size[0] + grow, size[1] + grow), pivot),
                                              {"type": "Image", "sprite": sprite, "imageType": kind, "raycastTarget": False}]}


def dash_button(label, sprite, op, action, x, color=BUTTON, obj_id=None, size=72):
    """A dashboard button: an icon, the bound key on its corner, a tap runs the hub's operation."""
    obj = {"name": f"{label} button",
           "components": [rect((0.5, 0), (0.5, 0), (x, 24), (size, size), (0.5, 0)), panel_image(color), button("hub", op),
                          {"type": "KeyShortcut", "action": action}, CLICK_SOUND],
           "children": [icon("Icon", sprite, size=size * 0.55), key_cap()]}
    if obj_id:
        obj["id"] = obj_id
    return obj


def hold_button(name, sprite, down, up, anchor, pos, size, pivot, action, icon_size, background=True):
    """Held while pressed (the steering arrows, the pedals): DrivingControls' down and up operations."""
    bindings = lambda op: [{"target": "vehicleInput", "component": "DrivingControls", "operation": op}]
    look = panel_image(BUTTON) if background else {"type": "Image", "color": "#00000000"}
    return {"name": name, "components": [rect(anchor, anchor, pos, size, pivot), look,
                                         {"type": "HoldButton", "onDown": bindings(down), "onUp": bindings(up)}],
            "children": [icon("Icon", sprite, size=icon_size, color="#F2F5F8"), key_cap(action)]}


def gauge(obj_id, name, sprite, y, colors):
    """A bar with its icon: the slider's value 0..100 sets the fill, the colour follows it."""
    return {"name": f"{name} gauge", "components": [rect((0, 1), (0, 1), (20, y), (232, 32), (0, 1)), panel_image(PANEL, corner=2, hit=False)],
            "children": [icon("Icon", sprite, (0, 0.5), (8, 0), 24, pivot=(0, 0.5), obj_id=f"{obj_id}Icon"),
                         {"id": obj_id, "name": name,
                          "components": [rect((0, 0.5), (1, 0.5), (21, 0), (-58, 12)), {"type": "Slider", "minValue": 0, "maxValue": 100, "value": 100,
                                                                                         "interactable": False, "fillRect": f"{obj_id}Fill"},
                                         {"type": "GaugeGradient", "target": f"{obj_id}Fill", "colors": colors}],
                          "children": [{"name": "Background", "components": [FULL, panel_image("#FFFFFF26", corner=2.6, hit=False)]},
                                       {"id": f"{obj_id}Fill", "name": "Fill", "components": [FULL, panel_image("#FFFFFF", corner=2.6, hit=False)]}]}]}


def pill(name, sprite, anchor, pos, size, pivot, text_id, value, size_px, color, icon_color="#FFFFFF"):
    """An icon and a number on a small panel (XP, coins, distance)."""
    left = 10 + size[1] * 0.7
    return {"name": name, "components": [rect(anchor, anchor, pos, size, pivot), panel_image(PANEL, corner=1.5, hit=False)],
            "children": [icon("Icon", sprite, (0, 0.5), (10, 0), size[1] * 0.7, icon_color, (0, 0.5)),
                         {"id": text_id, "name": name.split()[0], "components": [rect((0, 0), (1, 1), (left / 2 + 2, 0), (-left - 14, 0)),
                                                                                 text(value, size_px, color, 3)]}]}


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
    (pick_road, pick_at), (drop_road, drop_at), reward, seconds, _cars = level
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
             "components": [{"type": "MinimapMarker", "icon": "pickup", "color": "#33CC55", "clampToBorder": True}]},
            {"id": f"L{n}DropMarker", "name": f"Drop-off marker {n}", "position": dzone, "active": False,
             "components": [{"type": "MinimapMarker", "icon": "dropoff", "color": "#DD4433", "clampToBorder": True}]},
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


def steering_sets():
    """The on-screen steering of the chosen mode (bottom left) and the pedals (bottom right)."""
    corner = (0, 0)
    buttons = {"id": "steerButtons", "name": "Steering buttons", "components": [FULL],
               "children": [hold_button("Steer left", "builtin:arrow-left", "LeftDown", "LeftUp", corner, (24, 24), (120, 120), corner, "Left", 60),
                            hold_button("Steer right", "builtin:arrow-right", "RightDown", "RightUp", corner, (156, 24), (120, 120), corner, "Right", 60)]}
    wheel = {"id": "steerWheel", "name": "Steering wheel", "active": False, "components": [FULL],
             "children": [{"name": "Wheel", "components": [rect(corner, corner, (24, 24), (230, 230), corner),
                                                          {"type": "Image", "sprite": "builtin:circle", "color": "#0E162166"},
                                                          {"type": "TouchWheel", "rim": "steerWheelRim",
                                                           "onValueChanged": [{"target": "vehicleInput", "component": "DrivingControls", "operation": "SetWheel"}]}],
                           "children": [{"id": "steerWheelRim", "name": "Rim", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (210, 210)),
                                                                                            {"type": "Image", "sprite": "builtin:steering-wheel",
                                                                                             "color": "#F2F5F8", "raycastTarget": False}]}]}]}
    tilt_device = icon("Device", "builtin:tilt", size=72)
    tilt_device["components"].append({"type": "TiltIndicator"})
    tilt = {"id": "steerTilt", "name": "Tilt steering", "active": False, "components": [FULL],
            "children": [{"name": "Tilt", "components": [rect(corner, corner, (24, 24), (220, 96), corner), panel_image(PANEL, hit=False)],
                          "children": [icon("Left", "builtin:arrow-left", (0, 0.5), (14, 0), 30, "#FFFFFF66", (0, 0.5)),
                                       icon("Right", "builtin:arrow-right", (1, 0.5), (-14, 0), 30, "#FFFFFF66", (1, 0.5)),
                                       tilt_device]}]}
    # The pedal pictures are square with the pedal inside: the touch area is the pedal's own shape.
    pedals = [hold_button("Brake", "builtin:pedal-brake", "BrakeDown", "BrakeUp", (1, 0), (-124, 24), (120, 96), (1, 0), "Brake", 148, False),
              hold_button("Accelerator", "builtin:pedal-accelerator", "AccelerateDown", "AccelerateUp", (1, 0), (-20, 20), (76, 160), (1, 0), "Up",
                          170, False)]
    switch = {"name": "Steering", "components": [FULL, {"type": "SteeringControlsSwitch", "buttons": "steerButtons", "wheel": "steerWheel", "tilt": "steerTilt"}],
              "children": [buttons, wheel, tilt]}
    return [switch] + pedals


def hud():
    full = FULL
    top_left, top_right, top = (0, 1), (1, 1), (0.5, 1)
    dashboard = [("Headlights", "builtin:headlight", "HeadLightsButtonPressed", "Headlights"),
                 ("Left indicator", "builtin:indicator-left", "LeftIndicatorButtonPressed", "IndicatorLeft"),
                 ("Right indicator", "builtin:indicator-right", "RightIndicatorButtonPressed", "IndicatorRight"),
                 ("Camera", "builtin:camera", "ChangeCameraButtonPressed", "Camera"),
                 ("Reset", "builtin:reset", "ResetCar", "Reset")]
    return {
        "id": "canvas", "name": "GameplayCanvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720]}, full],
        "children": [
            # First: the look pad under everything else, so buttons take their own taps.
            {"id": "tpcControls", "name": "TpcControls", "components": [full],
             "children": [
                 {"id": "touchpad", "name": "Touchpad", "components": [rect((0.5, 0), (1, 1), (0, 0), (0, 0)), {"type": "Image", "color": "#00000000"},
                                                                      {"type": "TouchPad"}, {"type": "StickPointerInput"}]},
                 {"id": "joystick", "name": "MoveJoystick",
                  "components": [rect((0, 0), (0, 0), (24, 24), (220, 220), (0, 0)), {"type": "Image", "sprite": "builtin:stick-base"},
                                 {"type": "Joystick", "size": [220, 220]}, {"type": "StickPointerInput", "handle": "joystickKnob"}],
                  "children": [{"id": "joystickKnob", "name": "Knob", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (92, 92)),
                                                                                    {"type": "Image", "sprite": "builtin:knob", "color": "#F2F5F8D9",
                                                                                     "raycastTarget": False}]}]},
             ]},
            {"name": "Title", "components": [rect(top, top, (0, -150), (600, 50)), text("", 30)]},
            {"id": "timerPanel", "name": "Timer panel", "components": [rect(top, top, (0, -16), (196, 56), (0.5, 1)), panel_image(PANEL, hit=False)],
             "children": [icon("Icon", "builtin:clock", (0, 0.5), (14, 0), 30, pivot=(0, 0.5)),
                          {"id": "timerText", "name": "Timer", "components": [rect((0, 0), (1, 1), (22, 0), (-44, 0)), text("00:00", 40)]}]},
            {"id": "hurryText", "name": "Hurry", "active": False,
             "components": [rect(top, top, (0, -80), (200, 40), (0.5, 1)), panel_image(PANEL, corner=1.5, hit=False), text("Hurry up!", 26, "#FF6B4A")]},
            pill("Coins panel", "builtin:coin", top_right, (-20, -20), (200, 48), (1, 1), "coinsText", "0", 30, "#FFD23F", "#FFC928"),
            {"id": "coinsAdd", "name": "Coins added", "active": False,
             "components": [rect(top_right, top_right, (-230, -26), (110, 36), (1, 1)), panel_image(PANEL, corner=1.5, hit=False),
                            text("+0", 24, "#FFD23F"), {"type": "HideAfterShown"}]},
            pill("XP panel", "builtin:star", top_left, (20, -20), (200, 48), (0, 1), "xpText", "0", 30, "#FFFFFF", "#8FD3FF"),
            {"id": "feelings", "name": "Feelings", "components": [rect(top_left, top_left, (232, -20), (48, 48), (0, 1)),
                                                                   {"type": "Image", "sprite": "builtin:mood-happy", "preserveAspect": True,
                                                                    "raycastTarget": False}]},
            {"id": "xpAnim", "name": "XP added", "active": False,
             "components": [rect(top_left, top_left, (292, -26), (110, 36), (0, 1)), panel_image(PANEL, corner=1.5, hit=False),
                            text("+ 100", 24, "#8FD3FF"), {"type": "HideAfterShown"}]},
            pill("Distance panel", "builtin:dropoff", top_left, (20, -78), (160, 40), (0, 1), "distanceText", "-- m", 22, "#FFFFFF"),
            gauge("fuel", "Fuel", "builtin:fuel", -130, ["#E74C3C", "#F5A623", "#F5A623", "#F5A623"]),
            gauge("damage", "Damage", "builtin:wrench", -168, ["#E74C3C", "#F1C40F", "#2ECC71"]),
            gauge("mood", "MoodSwings", "builtin:mood-neutral", -206, ["#9B59B6", "#3FA9F5", "#3FA9F5"]),
            {"id": "parking", "name": "Parking", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (120, 120)),
                            {"type": "Image", "sprite": "builtin:circle", "color": "#3FA9F5", "imageType": 3, "fillMethod": 4}]},
            {"id": "minimapFrame", "name": "MiniMap frame", "active": False, "components": [full],
             "children": [shadow(top_right, (-10, -72), (230, 230), (1, 1), "builtin:glow"),
                          {"id": "minimap", "name": "MiniMap", "components": [rect(top_right, top_right, (-20, -82), (210, 210), (1, 1)),
                                                                              {"type": "Minimap", "target": None, "worldRadius": 160}]}]},
            {"id": "vehicleControls", "name": "Vehicle_Controls", "active": False, "components": [full],
             "children": [{"id": "drivingPanel", "name": "Driving panel", "active": False, "components": [full],
                           "children": [dash_button(label, sprite, op, action, -213 + 82 * n)
                                        for n, (label, sprite, op, action) in enumerate(dashboard)] + steering_sets()},
{"name": "Speedometer", "components": [rect((0, 1), (0, 1), (20, -246), (232, 64), (0, 1)), panel_image(PANEL, corner=1.5, hit=False)],
                           "children": [{"id": "speedText", "name": "Speed", "components": [rect((0, 0), (0.5, 1), (0, 0), (0, 0)), text("0", 40, "#FFFFFF", 5)]},
                                        {"name": "Unit", "components": [rect((0.5, 0), (0.75, 1), (4, -6), (0, 0)), text("km/h", 18, "#B8C4D0", 3)]},
                                        {"id": "gearText", "name": "Gear", "components": [rect((0.75, 0), (1, 1), (-4, 0), (0, 0)), text("-", 30, "#FFD23F")]}]},
                          dash_button("Engine", "builtin:key", "StartOrKillEngineButtonPressed", "Engine", 201, "#C0392B", "engineButton", 84)]},
            {"id": "doorButton", "name": "Vehicle_DoorButton", "active": False,
             "components": [rect((1, 0), (1, 0), (-24, 24), (210, 76), (1, 0)), panel_image("#2D7FF9"),
                            {"type": "Button", "onClick": [{"target": "hub", "operation": "OpenDriverVehicleDoor"},
                                                           {"target": "firstVisit", "component": "GameObject", "operation": "SetActive", "argument": False}]},
                            {"type": "KeyShortcut", "action": "Door"}],
             "children": [icon("Icon", "builtin:door", (0, 0.5), (14, 0), 44, pivot=(0, 0.5)),
                          {"name": "Label", "components": [rect((0, 0), (1, 1), (26, 0), (-52, 0)), text("Open door", 26)]}, key_cap()]},
            {"id": "engineHint", "name": "Engine hint", "active": False,
             "components": [rect((0.5, 0), (0.5, 0), (0, 130), (460, 56), (0.5, 0)), panel_image("#1E2A38E0", hit=False)],
             "children": [{"id": "engineHintText", "name": "Hint", "components": [FULL, text("Press I to start the engine", 26, "#FFD23F")]}]},
            {"id": "firstVisit", "name": "First visit", "active": False,
             # Low in the middle, under the driver's feet, where the on-foot view shows only the road.
             "components": [rect((0.5, 0), (0.5, 0), (0, 100), (520, 84), (0.5, 0)), panel_image("#1E2A38E0", hit=False),
                            {"type": "HideAfterShown", "seconds": 8}],
             "children": [{"name": "Hint", "components": [rect((0, 0), (1, 1), (0, 0), (-32, 0)),
                                                          text("Walk to the bus and open its door.\nThen drive to the stop.", 24)]}]},
            {"id": "objective", "name": "ObjectiveController", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 320)), panel_image("#1E2A38F2"), focus("Ok_Objective")],
             "children": [
                 icon("Icon", "builtin:pickup", (0.5, 1), (0, -56), 56, "#3FD07A"),
                 {"name": "Objective text", "components": [rect((0, 0.35), (1, 0.78), (0, 0), (-60, 0)),
                                                           text("Pick up the passengers at the stop and take them to their drop-off.", 26)]},
                 {"id": "objectiveOk", "name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 56), (200, 64)), panel_image("#2DBE60"),
                                                                   button("hub", "Ok_Objective"), CLICK_SOUND],
                  "children": [{"name": "Label", "components": [full, text("OK", 28)]}]},
             ]},
            {"id": "alert", "name": "AlertDialog", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (600, 260)), panel_image("#38201EF2"), focus("Ok_AlertClick")],
             "children": [{"id": "warningText", "name": "WarningText", "components": [rect((0, 0.35), (1, 1), (0, 0), (-48, 0)), text("", 26)]},
                          {"name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 50), (200, 60)), panel_image("#E67E22"), button("hub", "Ok_AlertClick"), CLICK_SOUND],
                           "children": [{"name": "Label", "components": [full, text("OK", 26)]}]}]},
            {"id": "timesUp", "name": "TimesUpScreen", "active": False,
             "components": [full, {"type": "Image", "color": "#000000AA"}, focus("HomeButtonPressed")],
             "children": [icon("Icon", "builtin:clock", (0.5, 0.5), (0, 150), 96, "#FF5533"),
                          {"name": "Message", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 40), (800, 90)), text("Time's up!", 64, "#FF5533")]},
                          screen_button("Restart", "RestartButtonPressed", -110, "#E67E22", y=220),
                          screen_button("Home", "HomeButtonPressed", 110, "#34495E", y=220)]},
            {"id": "coinsSlot", "name": "CoinsSlot", "active": False, "components": [rect(top_right, top_right, (-20, -20), (200, 48), (1, 1))]},
            {"id": "blackOut", "name": "BlackOut", "active": False,
             "components": [full, {"type": "Image", "color": "#000000"}, {"type": "BlackOutController"}]},
        ],
    }


# The service bays stand in gaps between the building plots, their way in
# (+Z) facing the road: (template, road, metres along it, side, depth). Each
# has a pull-in beside the kerb lane where the kerb and pavement give way to
# a paved forecourt (a driveway in the map): only a bus that turns in is
# served; one passing in the kerb lane never touches the bay.
BAYS = [
    ("FuelStation", "West Road 1", 154, "right", 19),
    ("Garage", "West Road 1", 34, "left", 16),
    ("WashBay", "Park Street", 181, "left", 18),
    ("RestArea", "Central Avenue 1", 245, "left", 20),
]
BAY_SETBACK = 2.0
# Metres along the kerb lane from the service spot ("ahead" of it in the
# bus's direction): the way in leaves the lane at WAY_IN[0] and is beside
# the spot by WAY_IN[1]; the way out leaves at WAY_OUT[0] and is back in the
# lane by WAY_OUT[1]. The driveway (no kerb) runs over DRIVEWAY; the bus
# parks SPOT_OUT metres past the road's edge.
WAY_IN = (-34.0, -14.0)
WAY_OUT = (4.0, 24.0)
LANE_LEAD = 6.0  # metres of lane before the way in and after the way out
DRIVEWAY = (-31.0, 24.0)
SPOT_OUT = 2.0
# Prices, in coins, and how each bay shows on the minimap.
SERVICES = {
    "FuelStation": {"id": "fuel", "type": "VehicleFuelFilling", "price": ("FuelPrice", 100), "icon": "fuel", "color": "#F5B041",
                    "bar": "fuelBar", "barField": "FuelBar", "label": "Fuel station", "clearing": 16},
    "Garage": {"id": "garage", "type": "VehicleMaintenance", "price": ("WorkShopPrice", 150), "icon": "wrench", "color": "#5DADE2",
               "bar": "damageBar", "barField": "DamageBar", "label": "Garage", "clearing": 14},
    "WashBay": {"id": "wash", "type": "VehicleWashService", "price": ("WashPrice", 80), "icon": "wash", "color": "#48C9B0",
                "bar": "washBar", "barField": "MaintenanceBar", "label": "Wash", "clearing": 14},
    "RestArea": {"id": "rest", "type": "TirednessController", "price": None, "icon": "rest", "color": "#AF7AC5",
                 "label": "Rest area", "clearing": 17},
}
ASPHALT = "#404045"


def bay_frame(m, road, along, side):
    """The bay's side of the road: the road point, the heading of its kerb lane, the lane's offset and the road's half width."""
    p, f, half, lane = road_frame(m, road, along)
    h = f if side == "right" else (-f[0], -f[1])
    return p, h, half, lane


def bay_map_entries(m):
    """The driveways and clearings the bays need in the map, worked out from BAYS."""
    driveways, clearings = [], []
    for template, road, along, side, depth in BAYS:
        p, f, half, _ = road_frame(m, road, along)
        _, h, _, _ = bay_frame(m, road, along, side)
        sign = 1.0 if side == "right" else -1.0
        # Along the road's own direction: the lane's "ahead" runs backwards on the left.
        span = sorted(along + sign * a for a in DRIVEWAY)
        driveways.append({"road": road, "side": side, "from": span[0], "to": span[1]})
        building = at(p, f, sign * (half + m["pavementWidth"] + BAY_SETBACK + depth / 2.0))
        clearings.append({"position": [building[0], 0.0, building[2]], "radius": SERVICES[template]["clearing"]})
        # Lamps and trees keep off the forecourt too.
        for ahead in (-20.0, 0.0, 16.0):
            q = at(p, h, half + 2.5, ahead)
            clearings.append({"position": [q[0], 0.0, q[2]], "radius": 10})
    return driveways, clearings


def update_map(m):
    """Writes the bays' driveways and clearings into the map file when they changed."""
    driveways, clearings = bay_map_entries(m)
    if m.get("driveways") == driveways and m.get("clearings") == clearings:
        return
    m["driveways"], m["clearings"] = driveways, clearings
    with open(MAP, "w") as f:
        json.dump(m, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(MAP, ROOT)}: {len(driveways)} driveways")


def markings(obj_id, spot, heading, color):
    """A painted box on the forecourt round the service spot: four thin strips."""
    strips = []
    for name, right, ahead, size in (("Left", -1.55, 0, [0.15, 0.02, 14.0]), ("Right", 1.55, 0, [0.15, 0.02, 14.0]),
                                     ("Front", 0, 7.0, [3.25, 0.02, 0.15]), ("Back", 0, -7.0, [3.25, 0.02, 0.15])):
        strips.append({"name": f"{name} line", "position": at(spot, heading, right, ahead, 0.015), "rotation": [0, yaw(heading), 0],
                       "scale": size, "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": False},
                                                     {"type": "RendererTint", "color": color}]})
    return {"id": obj_id, "name": "Bay markings", "children": strips}


def forecourt(prefix, p, h, half, width, color):
    """The paved pull-in where the kerb gives way: level with the road, walkable for the staff."""
    length = DRIVEWAY[1] - DRIVEWAY[0]
    middle = 0.5 * (DRIVEWAY[0] + DRIVEWAY[1])
    size = [width, 0.6, length]
    edge = lambda name, right: {"name": name, "position": at(p, h, right, middle, 0.006), "rotation": [0, yaw(h), 0],
                                "scale": [0.15, 0.01, length - 2.0],
                                "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": False},
                                               {"type": "RendererTint", "color": color}]}
    return {"id": f"{prefix}Forecourt", "name": "Forecourt", "position": at(p, h, half + width / 2.0, middle, -0.3),
            "rotation": [0, yaw(h), 0], "tag": "Road",
            "components": [{"type": "BoxCollider", "size": size}, {"type": "NavMeshSurface", "size": size}],
            "children": [{"name": "Paving", "scale": size, "components": [{"type": "MeshRenderer", "mesh": "box", "castShadows": False},
                                                                          {"type": "RendererTint", "color": ASPHALT}]},
                         edge("Edge line", half + 0.2), edge("Back line", half + width - 0.2)]}


def way_points(prefix, p, h, lane, spot_out):
    """The way into the bay off the kerb lane and back onto it, as points for a driver to follow."""
    def s_bend(a, b, frm, to, steps=6):
        out = []
        for k in range(1, steps + 1):
            t = k / steps
            out.append((a + (b - a) * t, frm + (to - frm) * (1 - math.cos(math.pi * t)) / 2.0))
        return out
    way_in = [(WAY_IN[0] - LANE_LEAD, lane), (WAY_IN[0], lane)] + s_bend(WAY_IN[0], WAY_IN[1], lane, spot_out)
    way_out = [(WAY_OUT[0], spot_out)] + s_bend(WAY_OUT[0], WAY_OUT[1], spot_out, lane) + [(WAY_OUT[1] + LANE_LEAD, lane)]
    objects = []
    for name, points in (("In", way_in), ("Out", way_out)):
        objects += [spot_object(f"{prefix}Way{name}{k}", f"Way {name.lower()} {k}", at(p, h, right, ahead), yaw(h))
                    for k, (ahead, right) in enumerate(points)]
    return objects, [f"{prefix}WayIn{k}" for k in range(len(way_in))], [f"{prefix}WayOut{k}" for k in range(len(way_out))]


def box_part(name, where, size, color, rotation=None):
    part = {"name": name, "position": where, "scale": size,
            "components": [{"type": "MeshRenderer", "mesh": "box"}, {"type": "RendererTint", "color": color}]}
    if rotation is not None:
        part["rotation"] = rotation
    return part


# The approach: the last stretch of the way in, up to the bus's tail in the bay.
APPROACH = (DRIVEWAY[0], -10.0)
BARRIER_AT = -9.0  # the arm, just behind the tail of a bus in the bay


def approach_trigger(prefix, p, h, half, width, components):
    """A volume over the approach, clear of the road, the kerbs and the forecourt, so only a bus turning in meets it."""
    length = APPROACH[1] - APPROACH[0]
    return {"id": f"{prefix}Approach", "name": "Approach", "position": at(p, h, half + width / 2.0, 0.5 * sum(APPROACH), 1.9),
            "rotation": [0, yaw(h), 0], "components": [{"type": "BoxCollider", "isTrigger": True, "size": [width - 0.4, 3.0, length]}] + components}


def barrier(prefix, p, h, half, width):
    """An arm across the forecourt, hinged on a post at the back; its animator lifts it about the post."""
    # Turned to face the road, so the arm runs along +X from the hinge and "Open" swings it up.
    reach = width - 0.6
    stripes = [box_part(f"Stripe {k}", [0.55 + 0.9 * k, 0, 0], [0.45, 0.13, 0.13], "#FFFFFF") for k in range(int(reach / 0.9))]
    return {"id": f"{prefix}Barrier", "name": "Barrier", "position": at(p, h, half + width - 0.3, BARRIER_AT), "rotation": [0, yaw(h) + 180, 0],
            "components": [{"type": "Animator", "runtimeAnimatorController": "Barrier"}],
            "children": [box_part("Post", [0, 0.55, 0], [0.35, 1.1, 0.35], "#D0D3D4"),
                         {"name": "Arm", "position": [0, 1.0, 0],
                          "children": [box_part("Bar", [reach / 2.0, 0, 0], [reach, 0.12, 0.12], "#C0392B")] + stripes}]}


def shutter(prefix, centre, facing):
    """The garage's roller door: slats that roll up into the header once its animator is enabled."""
    yaw_f = yaw(facing)
    centre = (centre[0], centre[2])
    slats = [box_part(f"Slat {k + 1}", [0, 0.25 + 0.5 * k, 0], [6.9, 0.47, 0.08], "#8E9AA6" if k % 2 == 0 else "#85919C") for k in range(10)]
    return {"id": f"{prefix}Shutter", "name": "Garage shutter", "position": at(centre, facing, 0, 3.85), "rotation": [0, yaw_f, 0],
            "components": [{"type": "Animator", "runtimeAnimatorController": "Shutter", "enabled": False}], "children": slats}


def cones(prefix, p, h, half, width):
    """A row of cones closing the pull-in while nobody uses it; taken away as a bus turns in."""
    row = [{"name": f"Cone {k + 1}", "position": [0.6 + 1.0 * k - width / 2.0, 0.35, 0], "scale": [0.35, 0.7, 0.35],
            "components": [{"type": "MeshRenderer", "mesh": "sphere"}, {"type": "RendererTint", "color": "#E67E22"}]}
           for k in range(int(width - 0.8))]
    return {"id": f"{prefix}Cones", "name": "Cones", "position": at(p, h, half + width / 2.0, BARRIER_AT), "rotation": [0, yaw(h), 0],
            "children": row}


def person(obj_id, template, name, where, facing):
    return {"id": obj_id, "template": template, "name": name, "position": where, "rotation": [0, facing, 0]}


def spot_object(obj_id, name, where, facing=0.0):
    return {"id": obj_id, "name": name, "position": where, "rotation": [0, facing, 0]}


def wash_machine(prefix, spot, heading):
    """Spray and brushes over the bus in the bay, shown only while washing."""
    yaw_h = yaw(heading)
    brush = lambda obj_id, name, right, y, rot, axis: {
        "id": obj_id, "name": name, "position": at(spot, heading, right, 0, y), "rotation": [0, yaw_h, 0] if rot is None else rot,
        "scale": [1.1, 3.6, 1.1],
        "components": [{"type": "MeshRenderer", "mesh": "wash_brush", "castShadows": False}, dict({"type": "TyreSpin", "speed": 240}, **axis)]}
    jets = [{"name": f"Spray {k}", "position": at(spot, heading, -1.2 + 0.8 * (k % 4), -4.5 + 3.0 * (k // 4), 3.6), "scale": [0.12, 0.5, 0.12],
             "components": [{"type": "MeshRenderer", "mesh": "sphere", "castShadows": False}, {"type": "RendererTint", "color": "#D6EAF8"}]}
            for k in range(16)]
    return {"id": f"{prefix}Machine", "name": "Wash machine", "children": jets + [
        brush(f"{prefix}BrushL", "Brush Left", -1.9, 2.0, None, {"y": 1}),
        brush(f"{prefix}BrushR", "Brush Right", 1.9, 2.0, None, {"y": 1}),
    ]}


def bays(m):
    objects = []
    for n, (template, road, along, side, depth) in enumerate(BAYS, start=1):
        p, f, half, _ = road_frame(m, road, along)
        sign = 1.0 if side == "right" else -1.0
        offset = sign * (half + m["pavementWidth"] + BAY_SETBACK + depth / 2.0)
        towards_road = (-sign * f[1], sign * f[0])  # minus the right vector on the right side
        building = at(p, f, offset)
        objects.append({"template": template, "name": f"{template} on {road}", "position": building,
                        "rotation": [0, round(yaw(towards_road), 3), 0]})
        objects += bay_service(m, n, template, road, along, side, (building, towards_road))
    return objects


def bay_service(m, n, template, road, along, side, placed):
    """The bay's working parts; `placed`: where its building stands and the way it faces."""
    svc = SERVICES[template]
    building, facing = placed
    prefix = f"{svc['id']}{n}"
    p, h, half, lane = bay_frame(m, road, along, side)
    width = m["pavementWidth"] + BAY_SETBACK
    spot_out = half + SPOT_OUT
    spot = at(p, h, spot_out)
    ground = (spot[0], spot[2])  # the spot as a point on the map, for placing round it
    heading = yaw(h)
    walk = half + width - 0.6  # in front of the building, on the bus's right
    beside = spot_out + 1.9  # a step from the bus's right side
    poses = [spot_object(f"{prefix}Pose{v}", f"Bay pose {v}", spot, heading) for v in VEHICLES]
    ways, way_in, way_out = way_points(prefix, p, h, lane, spot_out)
    # Only the pull-in: a bus in the kerb lane stays clear of it.
    bay = {"id": f"{prefix}Bay", "name": f"{svc['label']} bay {n}", "position": at(p, h, spot_out, 0, 1.5), "rotation": [0, heading, 0],
           "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3.0, 3, 16]},
                          {"type": svc["type"], "gpController": "hub", "VehicleStopPosition": [f"{prefix}Pose{v}" for v in VEHICLES],
                           "parkingComponents": f"{prefix}Markings", "CameraDistance": 18, "CameraHeight": 8,
                           "WayIn": way_in, "WayOut": way_out}]}
    component = bay["components"][1]
    if svc["price"]:
        component[svc["price"][0]] = svc["price"][1]
        component[svc["barField"]] = svc["bar"]
    extra = []
    if template == "FuelStation":
        component.update({"Worker": f"{prefix}Worker", "WorkerStandingPos": f"{prefix}Stand", "WorkerFillingPos": f"{prefix}Filler"})
        extra += [person(f"{prefix}Worker", "FuelAttendant", "Fuel attendant", at(p, h, walk, 6.0), heading + 180),
                  spot_object(f"{prefix}Stand", "Attendant's spot", at(p, h, walk, 6.0), heading + 180),
                  spot_object(f"{prefix}Filler", "Filler", at(p, h, beside, -3.0), heading - 90)]
    elif template == "Garage":
        workers = [f"{prefix}Mechanic{k}" for k in (1, 2)]
        component.update({"Workers": workers, "WokersStandingPosition": [f"{prefix}Stand{k}" for k in (1, 2)],
                          "WorkersRepairingPositions": [f"{prefix}Work{k}" for k in (1, 2)]})
        for k, ahead in ((1, 4.0), (2, -4.0)):
            extra += [person(f"{prefix}Mechanic{k}", "Mechanic", f"Mechanic {k}", at(p, h, walk, ahead * 2.0), heading + 180),
                      spot_object(f"{prefix}Stand{k}", f"Mechanic {k}'s spot", at(p, h, walk, ahead * 2.0), heading + 180),
                      spot_object(f"{prefix}Work{k}", f"Mechanic {k}'s work", at(p, h, beside, ahead), heading - 90)]
    elif template == "WashBay":
        component.update({"WashParticles": f"{prefix}Machine", "Brush": [f"{prefix}BrushL", f"{prefix}BrushR"],
                          "LeftBrush": f"{prefix}BrushL", "RightBrush": f"{prefix}BrushR"})
        extra.append(wash_machine(prefix, ground, h))
    # The way in opens for the bus: an arm at the fuel station and the garage
    # (and the garage's door), cones taken away at the wash and the rest area.
    gate = []
    if template in ("FuelStation", "Garage"):
        extra.append(barrier(prefix, p, h, half, width))
        gate.append({"type": "BarrierController", "Barrier": f"{prefix}Barrier"})
    else:
        extra.append(cones(prefix, p, h, half, width))
        gate.append({"type": "HideObjectOnTrigger", "ObjectToHide": f"{prefix}Cones"})
    if template == "Garage":
        extra.append(shutter(prefix, building, facing))
        gate.append({"type": "GarageController", "Shutter": f"{prefix}Shutter"})
    extra.append(approach_trigger(prefix, p, h, half, width, gate))
    marker = {"id": f"{prefix}Marker", "name": f"{svc['label']} marker {n}", "position": spot,
              "components": [{"type": "MinimapMarker", "icon": svc["icon"], "color": svc["color"], "clampToBorder": True}]}
    return [bay, forecourt(prefix, p, h, half, width, svc["color"]), markings(f"{prefix}Markings", ground, h, svc["color"]), marker] + poses + ways + extra


def focus(cancel_op=None, layer=1):
    """Keyboard and pad reach for a dialog: arrows move a visible focus, Enter presses, Escape runs `cancel_op`."""
    return {"type": "FocusScope", "layer": layer, "onCancel": [{"target": "hub", "operation": cancel_op}] if cancel_op else []}


# Pressed by their key as well as by a tap: P resumes as it pauses.
SCREEN_KEYS = {"ResumeButtonPressed": "Pause"}


def screen_button(label, op, x, color, y=70):
    keys = [{"type": "KeyShortcut", "action": SCREEN_KEYS[op]}] if op in SCREEN_KEYS else []
    return {"name": f"{label} button", "components": [rect((0.5, 0), (0.5, 0), (x, y), (170, 70)), panel_image(color),
                                                      button("hub", op), CLICK_SOUND] + keys,
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1), size=(0, 0)), text(label, 26)]}]}


def result_screen(obj_id, name, title, title_color, message, buttons, message_id=None, cancel_op="HomeButtonPressed"):
    full = rect((0, 0), (1, 1), size=(0, 0))
    message_obj = {"name": "Message", "components": [rect((0, 0.4), (1, 0.75), (0, 0), (0, 0)), text(message, 26)]}
    if message_id:
        message_obj["id"] = message_id
    return {"id": obj_id, "name": name, "active": False,
            "components": [full, {"type": "Image", "color": "#000000AA"}, focus(cancel_op)],
            "children": [{"name": "Panel", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 0), (640, 380)), panel_image("#1E2A38F2")],
                          "children": [{"name": "Title", "components": [rect((0, 1), (1, 1), (0, -70), (0, 80)), text(title, 48, title_color)]},
                                       message_obj]
                                      + [screen_button(label, op, x, color) for label, op, x, color in buttons]}]}


def warning_panel(obj_id, name, message, text_color, color, ok_op, y):
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {"id": obj_id, "name": name, "active": False,
            "components": [rect((0.5, 1), (0.5, 1), (0, y), (620, 150)), panel_image(color)],
            "children": [{"name": "Message", "components": [rect((0, 0.45), (1, 1), (0, 0), (0, 0)), text(message, 24, text_color)]},
                         {"name": "Ok", "components": [rect((0.5, 0), (0.5, 0), (0, 38), (180, 50)), panel_image("#E67E22"),
                                                       button("hub", ok_op), CLICK_SOUND, {"type": "KeyShortcut", "action": "DismissWarning"}],
                          "children": [{"name": "Label", "components": [full, text("OK", 24)]}, key_cap()]}]}


def service_bar(obj_id, name, sprite, gauge_id, colors):
    """A bay's own gauge, shown while the bus is in the bay."""
    return {"id": obj_id, "name": name, "active": False, "components": [rect((0.5, 0), (0.5, 0), (0, 112), (272, 40), (0.5, 0))],
            "children": [gauge(gauge_id, name + " value", sprite, 0, colors)]}


def screens():
    """The pause and result screens over the driving screen, and the pause button."""
    full = rect((0, 0), (1, 1), size=(0, 0))
    return {
        "id": "screensCanvas", "name": "ScreensCanvas",
        "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 10}, full],
        "children": [
            {"id": "pauseButton", "name": "Pause button",
             "components": [rect((0.5, 1), (0.5, 1), (175, -40), (64, 64)), panel_image(BUTTON),
                            button("hub", "PauseButtonPressed"), {"type": "KeyShortcut", "action": "Pause"}, CLICK_SOUND],
             "children": [icon("Icon", "builtin:pause", size=34), key_cap()]},
            result_screen("pauseScreen", "PauseScreen", "Paused", "#FFFFFF", "Take a breath. The passengers are waiting.",
                          [("Resume", "ResumeButtonPressed", -200, "#2DBE60"), ("Restart", "RestartButtonPressed", 0, "#E67E22"),
                           ("Home", "HomeButtonPressed", 200, "#34495E")], cancel_op="ResumeButtonPressed"),
            result_screen("completeScreen", "GameCompleteScreen", "Level complete!", "#FFD23F", "Every passenger got off at their stop.",
                          [("Next", "NextButtonPressed", -200, "#2DBE60"), ("Restart", "RestartButtonPressed", 0, "#E67E22"),
                           ("Home", "HomeButtonPressed", 200, "#34495E")], "tripResult"),
            warning_panel("fuelWarning", "FuelWarning", "Fuel is below half. Fill up at a fuel station.", "#FFD23F", "#4A3412EE", "Ok_FuelClick", -200),
            warning_panel("maintenanceWarning", "MaintenanceWarning", "The bus is badly worn. Have it repaired at the garage.", "#FF8866",
                          "#4A1A12EE", "Ok_MaintenanceClick", -370),
            warning_panel("restWarning", "RestWarning", "The passengers are getting restless. Take a break at the rest area.", "#88CCFF",
                          "#12304AEE", "Ok_RestClick", -540),
            service_bar("fuelBar", "FuelBar", "builtin:fuel", "fuelBarGauge", ["#E74C3C", "#F5A623", "#F5A623", "#F5A623"]),
            service_bar("damageBar", "DamageBar", "builtin:wrench", "damageBarGauge", ["#E74C3C", "#F1C40F", "#2ECC71"]),
            service_bar("washBar", "MaintenanceBar", "builtin:wash", "washBarGauge", ["#E74C3C", "#F1C40F", "#48C9B0"]),
            {"id": "offRoadWarning", "name": "OffRoadWarning", "active": False,
             "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 120), (520, 90)), panel_image("#6B1A12EE", hit=False)],
             "children": [{"name": "Message", "components": [rect((0, 0), (1, 1), size=(0, 0)), text("Back to the road!", 40, "#FFD23F")]}]},
            result_screen("failScreen", "GameFailScreen", "Level failed", "#FF5533", "The trip is over. Try again?",
                          [("Restart", "RestartButtonPressed", -110, "#E67E22"), ("Home", "HomeButtonPressed", 110, "#34495E")], "failReason"),
        ],
    }


# Gift tiers, tier 0 first: the later levels give richer gifts.
GIFT_TIERS = [
    {"TierId": 0, "Coins": [100, 150, 200], "Diamonds": [1, 2], "ProductIds": [0]},
    {"TierId": 1, "Coins": [250, 300, 400], "Diamonds": [3, 5], "ProductIds": [0, 1]},
    {"TierId": 2, "Coins": [500, 750, 1000], "Diamonds": [5, 10], "ProductIds": [1, 2]},
]
GIFT_CARDS = 3


def gift_card(i):
    x = (i - (GIFT_CARDS - 1) / 2) * 230
    return {"name": f"Card {i + 1}", "components": [rect((0.5, 0.5), (0.5, 0.5), (x, 10), (190, 260)), panel_image("#2C4356"),
                                                   button("giftScreen", "GiveRandomGiftWithSelectedLevel"), CLICK_SOUND],
            "children": [{"name": "Back", "components": [rect((0, 0), (1, 1), size=(-24, -24)), panel_image("#1A2533")]},
                         icon("Gift", "builtin:gift", pos=(0, 20), size=90, color="#FFD23F"),
                         {"name": "Label", "components": [rect((0.5, 0), (0.5, 0), (0, 40), (170, 40)), text("?", 34, "#FFD23F")]}]}


def gift_cards():
    """Face-down cards before the level-complete screen; one gift per showing."""
    full = rect((0, 0), (1, 1), size=(0, 0))
    cards = [gift_card(i) for i in range(GIFT_CARDS)]
    for i, card in enumerate(cards):
        card["id"] = f"giftCard{i}"
    return {"id": "giftScreen", "name": "GiftCards", "active": False,
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 11}, full,
                           {"type": "Image", "color": "#000000C0"},
                           {"type": "RandomCardGiftGenerator", "Buttons": [f"giftCard{i}" for i in range(GIFT_CARDS)], "Tiers": GIFT_TIERS,
                            "TargetToRecieveMessageAfterGiftRecieve": "screensHandler", "Message": "GiftDidGivenNonStatic",
                            "DoneButton": "giftDone"},
                           # Keys and pad: Enter turns the focused card, then Continue; Escape continues once a card is turned.
                           {"type": "FocusScope", "layer": 2, "firstSelected": "giftCard1",
                            "onCancel": [{"target": "giftScreen", "operation": "BackPressed"}]}],
            "children": [{"name": "Title", "components": [rect((0, 1), (1, 1), (0, -110), (0, 70)), text("Pick a card", 46, "#FFD23F")]},
                         {"name": "Hint", "components": [rect((0, 1), (1, 1), (0, -160), (0, 40)), text("One of them is yours.", 24)]}]
                        + cards +
                        [{"name": "RandomCardResult", "components": [rect((0.5, 0.5), (0.5, 0.5), (0, 10), (900, 80)), text("", 34)]},
                         {"id": "giftDone", "name": "Done", "components": [rect((0.5, 0), (0.5, 0), (0, 90), (220, 70)), panel_image("#2DBE60"),
                                                                            button("giftScreen", "GiftMessage"), CLICK_SOUND],
                          "children": [{"name": "Label", "components": [full, text("Continue", 28)]}]}]}


# The first level's tutorial: (completing event, keys, pad, touch); {Action}
# becomes the player's own key or pad button for that action.
TUTORIAL_STEPS = [
    ("AtDoor", "Walk to the bus door with {Up} {Left} {Down} {Right}", "Walk to the bus door with the left stick",
     "Walk to the bus door with the joystick"),
    ("DoorOpened", "Press {Door} to open the door", "Press {Door} to open the door", "Tap the door button to open the door"),
    ("Seated", "Climb in and take the driver's seat", "Climb in and take the driver's seat", "Climb in and take the driver's seat"),
    ("EngineStarted", "Press {Engine} to start the engine", "Press {Engine} to start the engine", "Tap the engine button to start the engine"),
    ("AtStop", "Drive with {Up}, steer with {Left} {Right}: follow the minimap to the stop",
     "Drive with RT, steer with the left stick: follow the minimap to the stop", "Drive with the pedals: follow the minimap to the stop"),
    ("Parked", "Stop inside the zone ({Brake} brakes) until the indicator fills", "Stop inside the zone ({Brake} brakes) until the indicator fills",
     "Stop inside the zone until the indicator fills"),
    ("Boarded", "Wait while the passengers board", "Wait while the passengers board", "Wait while the passengers board"),
    ("AtDropOff", "Follow the minimap to the drop-off and park there", "Follow the minimap to the drop-off and park there",
     "Follow the minimap to the drop-off and park there"),
    ("DroppedOff", "Wait while the passengers get off", "Wait while the passengers get off", "Wait while the passengers get off"),
]


def tutorial_hint(i, keys, pad, touch):
    return {"id": f"tutorialStep{i}", "name": f"Step {i + 1}", "active": False,
            # A thin strip under the timer: the driver on foot and the road ahead (the stop's marker) stay in view.
            "components": [rect((0.5, 1), (0.5, 1), (0, -78), (760, 52), (0.5, 1)), panel_image("#0E1621E6"),
                           {"type": "TutorialHint", "label": f"tutorialText{i}", "Keys": keys, "Pad": pad, "Touch": touch}],
            "children": [icon("Icon", "builtin:star", anchor=(0, 0.5), pos=(34, 0), size=30, color="#FFD23F"),
                         {"id": f"tutorialText{i}", "name": "Text",
                          "components": [rect((0, 0), (1, 1), (24, 0), (-70, 0)), text(touch, 20)]}]}


def tutorial():
    """Hints over the driving screen, one per step, and a skip button."""
    full = rect((0, 0), (1, 1), size=(0, 0))
    steps = [tutorial_hint(i, keys, pad, touch) for i, (_, keys, pad, touch) in enumerate(TUTORIAL_STEPS)]
    # Under the hint's right end, clear of the minimap in the top right corner.
    skip = {"name": "Skip", "components": [rect((0.5, 1), (0.5, 1), (285, -156), (190, 40)), panel_image("#34495E"),
                                           button("tutorial", "SkipTutorial"), CLICK_SOUND, {"type": "KeyShortcut", "action": "SkipTutorial"}],
            # The label keeps left of the key cap in the corner.
            "children": [{"name": "Label", "components": [rect((0, 0), (1, 1), (-12, 0), (-24, 0)), text("Skip tutorial", 20)]}, key_cap()]}
    return {"id": "tutorial", "name": "Tutorial",
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 5}, full,
                           {"type": "TutorialManager", "TutorialUIParent": "tutorialUI",
                            "Tutorial": [{"HelpGO": f"tutorialStep{i}", "Delay": 0.5} for i in range(len(TUTORIAL_STEPS))]},
                           {"type": "TutorialEvents", "tutorial": "tutorial", "Events": [e for e, *_ in TUTORIAL_STEPS]},
                           {"type": "CanvasGroup"}, {"type": "HiddenUnderDialogs"}],
            "children": [{"id": "tutorialUI", "name": "TutorialUI", "components": [full], "children": steps + [skip]}]}


# The city's traffic: kinds of vehicle (their meshes are made by code) with
# their shares and how those rise and fall over the day (vans deliver in the
# morning, buses run more at the rush hours and a few at night, taxis
# are out late); the share of a level's vehicles by the hour (a quiet night,
# the morning and evening rush, a lull in between), straight from one hour to
# the next; and by quality level (Low, Medium, High). Stops and bays are kept clear.
TRAFFIC_KINDS = [
    {"name": "Car", "mesh": "traffic_car", "length": 4.4, "width": 1.8, "height": 1.5, "accel": 1.8, "share": 6,
     "slowest": 0.85, "fastest": 1.05},
    {"name": "Taxi", "mesh": "traffic_car", "length": 4.4, "width": 1.8, "height": 1.5, "accel": 1.9, "share": 1,
     "hours": [{"from": 0, "share": 2.5}, {"from": 6, "share": 0.8}, {"from": 12, "share": 1.0}, {"from": 20, "share": 1.8}],
     "paints": ["#F4D03F", "#F1C40F"], "slowest": 0.95, "fastest": 1.1},
    {"name": "Van", "mesh": "traffic_van", "length": 5.4, "width": 2.0, "height": 2.3, "accel": 1.4, "share": 2,
     "hours": [{"from": 0, "share": 0.3}, {"from": 6, "share": 1.4}, {"from": 10, "share": 1.6}, {"from": 14, "share": 1.0},
               {"from": 18, "share": 0.5}, {"from": 22, "share": 0.3}],
     "slowest": 0.85, "fastest": 1.0},
    {"name": "Bus", "mesh": "traffic_bus", "length": 11.5, "width": 2.5, "height": 3.2, "accel": 1.0, "share": 1,
     "hours": [{"from": 0, "share": 0.4}, {"from": 5, "share": 0.6}, {"from": 7, "share": 1.5}, {"from": 9, "share": 1.0},
               {"from": 16, "share": 1.2}, {"from": 18, "share": 1.5}, {"from": 20, "share": 0.8}, {"from": 23, "share": 0.4}],
     "slowest": 0.8, "fastest": 0.9},
]
TRAFFIC_PAINTS = ["#C0392B", "#2E86C1", "#F4F6F7", "#1C2833", "#7F8C8D", "#239B56", "#884EA0", "#A04000", "#D5D8DC", "#5D6D7E"]
TRAFFIC_CARS_BY_LEVEL = [level[4] for level in LEVELS]
TRAFFIC_HOURS = [(0, 0.15), (5, 0.15), (6.5, 0.5), (7.5, 0.95), (8.5, 1.0), (9.5, 0.7), (12, 0.75), (14, 0.65),
                 (16, 0.8), (17, 1.0), (18.5, 0.95), (19.5, 0.6), (21, 0.4), (23, 0.2)]
TRAFFIC_QUALITY = [0.4, 0.7, 1.0]
TRAFFIC_STUCK_SECONDS = 60  # a vehicle standing this long is taken off once out of the camera's view
TRAFFIC_GRIDLOCK_SECONDS = 75  # ... and this long even in view: it and the bus may each wait for the other
RED_LIGHT_XP = 20  # what running a red light costs the trip

# The lights: each phase lets the roads arriving from straight across go
# together (turning traffic gives way to oncoming), the main road first, then
# the cross road, each with amber and an all-red clearance after its green.
# A red is then at most about half a minute. The four-way junction names its
# phases (the avenue, then the two streets crossing it).
SIGNAL_PHASES = [{"green": 24, "amber": 3, "allRed": 2}, {"green": 18, "amber": 3, "allRed": 2}]
SIGNAL_JUNCTIONS = [
    {"node": "A0_300W", "phases": [{"roads": ["South Avenue 1", "South Avenue 2"], "green": 24, "amber": 3, "allRed": 2},
                                   {"roads": ["Mill Street", "Harbour Loop"], "green": 18, "amber": 3, "allRed": 2}]},
]
SIGNAL_OFFSET = 7  # seconds between neighbouring junctions' cycles


def traffic():
    keep_clear = [f"L{n}{kind}Zone" for n in range(1, len(LEVELS) + 1) for kind in ("Pick", "Drop")]
    keep_clear += [f"{SERVICES[b[0]]['id']}{n}Bay" for n, b in enumerate(BAYS, start=1)]
    return {"id": "traffic", "name": "Traffic",
            "components": [{"type": "TrafficSystem", "gpController": "hub", "kinds": TRAFFIC_KINDS, "paints": TRAFFIC_PAINTS,
                            "carsByLevel": TRAFFIC_CARS_BY_LEVEL, "hours": [{"from": h, "share": s} for h, s in TRAFFIC_HOURS],
                            "qualityShares": TRAFFIC_QUALITY, "stuckSeconds": TRAFFIC_STUCK_SECONDS,
                            "gridlockSeconds": TRAFFIC_GRIDLOCK_SECONDS, "KeepClear": keep_clear},
                           {"type": "RedLightWatch", "gpController": "hub", "info": "hub", "RedLightXp": RED_LIGHT_XP}]}


def main():
    with open(MAP) as f:
        m = json.load(f)
    update_map(m)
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
            {"id": "trafficLights", "name": "Traffic Lights",
             "components": [{"type": "TrafficLights", "phases": SIGNAL_PHASES, "junctions": SIGNAL_JUNCTIONS, "offsetSeconds": SIGNAL_OFFSET}]},
            {"name": "FirstTimeSceneLoad", "components": [{"type": "FirstTimeSceneLoad", "OnLoad": "firstVisit"}]},
            {"id": "sky", "name": "Sky", "components": [{"type": "Sky", "timeOfDay": 11.0}]},
            {"name": "SelectionMenuController",
             "components": [{"type": "SelectionMenuController", "skyManager": "sky", "RainParticles": ["rain"], "ThunderStorm": ["thunder"]},
                            {"type": "SkyboxRotation", "RotationSpeed": 0.6}]},
            {"id": "vehicleInput", "name": "VehicleInput", "components": [{"type": "DrivingControls"}]},
            {"id": "rain", "name": "Rain", "active": False,
             "components": [{"type": "RainEffect"},
                            {"type": "AudioSource", "clip": "builtin:rain", "loop": True, "playOnAwake": True, "volume": 0.55,
                             "spatialBlend": 0, "outputGroup": "Effects"}]},
            {"id": "thunder", "name": "ThunderStorm", "active": False,
             "components": [{"type": "LightningEffect"},
                            {"type": "AudioSource", "playOnAwake": False, "volume": 0.9, "spatialBlend": 0, "outputGroup": "Effects"},
                            {"type": "ThunderSound"}]},
            {"id": "music", "name": "Music",
             "components": [{"type": "AudioSource", "clip": "builtin:music", "loop": True, "playOnAwake": True, "volume": 0.35,
                             "spatialBlend": 0, "outputGroup": "Music"},
                            {"type": "BackgroundMusicVolume", "Mixer": "GameMixer"}, {"type": "EffectsVolume", "Mixer": "GameMixer"}]},
            {"id": "soundController", "name": "SoundController",
             "components": [{"type": "SoundController", "ButtonAudioClip": "builtin:click"}]},
            {"id": "sun", "name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light", "lightType": 0, "intensity": 1.0}]},
            {"id": "mainCam", "name": "MainCam", "tag": "MainCamera", "position": [0, 10, -20],
             "components": [{"type": "Camera"}, {"type": "ChaseCamera", "distance": 14, "height": 5}, {"type": "AudioListener"}]},
            {"id": "avatar", "template": "Avatar", "name": "ThirdPersonController"},
            {"id": "tpcCam", "name": "ThirdPersonCamera", "tag": "MainCamera",
             "components": [{"type": "Camera"}, {"type": "AudioListener"}, {"type": "ThirdPersonCamera", "target": "avatar", "camera": "tpcCam", "maxDistance": 6, "groundedCheckOffset": -0.3,
                                                                                           "startDistance": 5.0, "startHeight": 2.2, "requireLock": False}]},
            # Hovers over the stop the trip needs next (placed by the RouteGuide).
            {"id": "stopMarker", "name": "Stop marker", "active": False, "scale": [1.2, 4.0, 1.2],
             "components": [{"type": "MeshRenderer", "mesh": "box"}, {"type": "RendererTint", "color": "#FFD23F"}]},
            hud(),
            screens(),
            gift_cards(),
            tutorial(),
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            # A run may start here (the autopilot does): the advertising layer starts with it.
            {"name": "AdInitializer", "components": [{"type": "AdInitializer"}]},
            {"name": "GamePlaySceneBackHandler",
             "components": [{"type": "GamePlaySceneBackHandler", "ExitDialogue": "GameplayExitDialogue"}, {"type": "StoredSteeringMode"}]},
            {"id": "screensHandler", "name": "GameplayScreensHandler",
             "components": [{"type": "GameplayScreensHandler", "PauseScreen": "pauseScreen", "GCScreen": "completeScreen", "GFScreen": "failScreen",
                             "FailReason": "failReason", "TripResult": "tripResult", "RandomCardScreen": "giftScreen",
                             "GiveCardOnLevelComplete": True}]},
            {"id": "hub", "name": "GameplayController",
             "components": [
                 {"type": "GameplayController", "sounds": "soundController", "Vehicles": VEHICLES, "Levels": records, "timer": "hub", "Parking": "parking",
                  "GameplayCanvas": "canvas", "CoinsSlot": "coinsSlot", "MainCam": "mainCam", "ObjectiveController": "objective", "TimesUpScreen": "timesUp",
                  "coins": "hub", "BlackOut": "blackOut", "info": "hub", "Damage": "damage", "Fuel": "fuel", "MoodSwings": "mood",
                  "MoodIcon": "moodIcon", "HappyMood": "builtin:mood-happy", "SeriousMood": "builtin:mood-neutral",
                  "AngryMood": "builtin:mood-sad", "EngineON": "builtin:rounded", "EngineOFF": "builtin:rounded",
                  "EngineStoppedColor": "#C0392B", "EngineRunningColor": "#27AE60", "EngineHint": "engineHint", "EngineHintText": "engineHintText",
                  "TutorialEngineStep": f"tutorialStep{[event for event, *_ in TUTORIAL_STEPS].index('EngineStarted')}", "FuelWarningObj": "fuelWarning",
                  "MaintenanceWarningObj": "maintenanceWarning", "RestWarningObj": "restWarning", "Engine": "engineButton", "_MiniMap": "minimapFrame", "Vehicle_DoorButton": "doorButton",
                  "Vehicle_Controls": "vehicleControls", "TpcControls": "tpcControls", "ThirdPersonController": "avatar",
                  "ThirdPersonCamera": "tpcCam", "MiniMap": "minimap", "AlertDialog": "alert", "WarningText": "warningText",
                  "groundMaterials": ["builtin:default", "builtin:default", "builtin:unlit"]},
                 {"type": "Speedometer", "gpController": "hub", "SpeedText": "speedText", "GearText": "gearText"},
                 {"type": "RouteGuide", "gpController": "hub", "map": "minimap", "StopMarker": "stopMarker"},
                 {"type": "Timer", "TimerText": "timerText", "HurryText": "hurryText", "gController": "hub"},
                 {"type": "InfoDisplay", "XpText": "xpText", "XpAnim": "xpAnim", "distanceText": "distanceText", "Feelings": "feelings",
                  "Happy": "builtin:mood-happy", "Sad": "builtin:mood-neutral", "Angry": "builtin:mood-sad"},
                 {"type": "CoinsController", "CoinsText": "coinsText", "CoinsAdd_Text": "coinsAdd", "CoinsIncrementAnim": "coinsAdd"},
                 {"type": "CoinSound", "Clip": "builtin:coin", "volume": 0.8},
                 {"type": "PassengerComfort", "gpController": "hub"},
             ]},
            traffic(),
        ] + bays(m) + starts + items,
    }
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(OUT, ROOT)}: {len(LEVELS)} levels")


if __name__ == "__main__":
    main()
