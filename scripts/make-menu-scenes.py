#!/usr/bin/env python3
"""Writes the menu scenes and their dialogs:
  assets/scenes/MainMenu.json               menu panel, showroom, route panel, settings, rate-us
  assets/scenes/LevelSelection.json         the ten level buttons
  assets/templates/MainMenuExitDialogue.json
  assets/templates/GameplayExitDialogue.json
  assets/templates/DailyRewardDialogue.json, DailyRewardCell.json
  assets/scenes/ProductPurchase.json        the product shop, and its ProductCell template

The showroom buses are display copies of the vehicle templates (their meshes
only, no physics or driving), so rerun this script after a bus template
changes. Their order is the gameplay scene's vehicle list: the stored
"SelectedVehicle" indexes both.

Run from the repository root: scripts/make-menu-scenes.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")
TEMPLATES = os.path.join(ROOT, "assets", "templates")

# (template, shown name, price in coins, speed, brakes, handling); the first is free.
VEHICLES = [
    ("CityBus", "City Bus", 0, 60, 70, 55),
    ("Coach", "Coach", 2500, 85, 60, 45),
    ("Minibus", "Minibus", 1200, 70, 80, 85),
]
VEHICLE_KEY_PREFIX = "VehicleOwned"
LEVEL_COUNT = 10

# The driving screen's look: dark glass panels, white icons, one accent.
INK = "#0E1A24"
PANEL = "#0E1621F0"
CARD = "#1A2533E6"
ACCENT = "#F2B632"
GO = "#2DBE60"
DANGER = "#D9443A"
MUTED = "#8FA3B3"
WHITE = "#FFFFFF"
LINE = "#2C4356"

MIDDLE_LEFT = 3
MIDDLE_CENTER = 4


# ---------------------------------------------------------------- UI helpers

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    anchor_max = anchor_min if anchor_max is None else anchor_max
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


FULL = rect((0, 0), (1, 1), size=(0, 0))


def text(value, size=28, color=WHITE, align=MIDDLE_CENTER):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}


def image(color, sprite="builtin:rounded", corner=1.0, **extra):
    """Rounded images slice, so their corners keep their size; corner > 1 makes them smaller."""
    c = {"type": "Image", "sprite": sprite, "color": color}
    if sprite in ("builtin:rounded", "builtin:rounded-outline"):
        c.update({"imageType": 1, "pixelsPerUnitMultiplier": corner})
    c.update(extra)
    return c


def icon(name, sprite, r, color=WHITE):
    return obj(name, [r, image(color, sprite=sprite, preserveAspect=True, raycastTarget=False)])


def bind(target, op, arg=None, component=None):
    b = {"target": target, "operation": op}
    if arg is not None:
        b["argument"] = arg
    if component:
        b["component"] = component
    return b


def show(target, on=True):
    return bind(target, "SetActive", on, "GameObject")


def obj(name, components=(), children=(), oid=None, active=True):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if oid:
        o["id"] = oid
    if not active:
        o["active"] = False
    return o


def label(value, size=28, color=WHITE, align=MIDDLE_CENTER, oid=None, r=FULL):
    return obj("Label", [r, text(value, size, color, align)], oid=oid)


def button(name, caption, bindings, r, color=CARD, size=28, oid=None, active=True, extra=(), children=()):
    return obj(name, [r, image(color), {"type": "Button", "onClick": bindings}] + list(extra),
               [label(caption, size)] + list(children), oid=oid, active=active)


def focus(first=None, cancel=(), layer=0, horizontal=True, modal=False):
    """Keyboard and pad reach: arrows move a visible focus, Enter presses it, Escape runs `cancel`."""
    c = {"type": "FocusScope", "onCancel": list(cancel), "layer": layer}
    if first:
        c["firstSelected"] = first
    if not horizontal:
        c["horizontal"] = False
    if modal:
        c["modal"] = True
    return c


def backdrop(oid=None):
    """A dimmed screen behind a modal; it also takes the taps meant for what is under it."""
    return obj("Dim", [FULL, image("#000000A0", sprite="builtin:white")], oid=oid)


def modal(name, oid, title, body, buttons, size=(620, 300), active=False, extra=(), cancel=(), layer=1, first=None):
    card = obj("Card", [rect(size=size), image(PANEL)], [
        obj("Title", [rect((0.5, 1), pos=(0, -48), size=(size[0] - 60, 50)), text(title, 34, ACCENT)]),
        obj("Body", [rect((0, 0), (1, 1), pos=(0, 10), size=(-80, -170)), text(body, 24)]),
    ] + buttons)
    return obj(name, [FULL, focus(first, cancel=cancel, layer=layer)] + list(extra), [backdrop(), card], oid=oid, active=active)


def canvas(name, children, order=0, oid=None):
    return obj(name, [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": order}, FULL], children, oid=oid)


def black_out():
    return obj("BlackOut", [FULL, image("#000000", sprite="builtin:white", raycastTarget=False),
                            {"type": "CanvasGroup", "alpha": 1.0, "blocksRaycasts": False},
                            {"type": "BlackOutFade", "Duration": 0.35},
                            {"type": "BlackOutController", "AnimationLength": 0.4}], oid="blackOut", active=False)


def first_visit(message, r):
    return obj("FirstVisitPanel", [r, image("#000000B0")], [label(message, 24)], oid="firstVisit", active=False)


def padlock(r, hole="#1B2F3F"):
    """A padlock drawn with plain shapes: a ring for the shackle over a body."""
    return obj("Padlock", [r], [
        obj("Shackle", [rect((0.5, 0.5), pos=(0, 6), size=(26, 26)), image("#C9D2DA", sprite="builtin:circle")], [
            obj("Hole", [rect(size=(14, 14)), image(hole, sprite="builtin:circle")]),
        ]),
        obj("Body", [rect((0.5, 0.5), pos=(0, -8), size=(34, 24)), image("#C9D2DA", sprite="builtin:white")], [
            obj("Keyhole", [rect(pos=(0, 1), size=(6, 10)), image(hole, sprite="builtin:white")]),
        ]),
    ])


def event_system():
    return obj("EventSystem", [{"type": "EventSystem"}])


def sounds():
    return obj("Sounds", [{"type": "SoundController", "ButtonAudioClip": "builtin:click"}], oid="sounds")


def music():
    return obj("Music", [{"type": "AudioSource", "clip": "builtin:music", "loop": True, "playOnAwake": True,
                          "volume": 0.45, "outputGroup": "Music"}])


# ------------------------------------------------------------ showroom world

def display_copy(node):
    """A template's objects with their meshes only."""
    keep = [c for c in node.get("components", []) if c["type"] in ("MeshRenderer", "RendererTint")]
    children = [display_copy(ch) for ch in node.get("children", [])]
    children = [ch for ch in children if ch is not None]
    if not keep and not children:
        return None
    o = {"name": node.get("name", "Part"), "components": keep}
    for key in ("position", "rotation", "scale", "active"):
        if key in node:
            o[key] = node[key]
    if children:
        o["children"] = children
    return o


def showroom_vehicle(index, template, shown_name, price, speed, brakes, handling):
    with open(os.path.join(TEMPLATES, template + ".json")) as f:
        root = json.load(f)
    body = display_copy(root)
    return {
        "id": f"vehicle{index}", "name": shown_name, "position": [0, 0.12, 0], "rotation": [0, 0, 0],
        "components": [
            {"type": "VehicleLockController", "price": price, "islocked": price > 0, "id": index, "prefix": VEHICLE_KEY_PREFIX},
            {"type": "VehicleSpecifications", "speedPower": speed, "BrakesPower": brakes, "HandlingPower": handling},
        ],
        "children": body.get("children", []),
    }


def mesh(name, mesh_name, color, position, scale, rotation=(0, 0, 0), shadows=True):
    return {"name": name, "position": list(position), "rotation": list(rotation), "scale": list(scale),
            "components": [{"type": "MeshRenderer", "mesh": mesh_name, "castShadows": shadows},
                           {"type": "RendererTint", "color": color}]}


def showroom_world():
    ground = [
        mesh("Plaza", "box", "#3A4148", (0, -0.5, 0), (140, 1, 140), shadows=False),
        mesh("Turntable rim", "cylinder", "#1E2226", (0, 0.02, 0), (15.6, 0.1, 15.6), shadows=False),
        mesh("Turntable", "cylinder", "#8E969E", (0, 0.06, 0), (15, 0.12, 15), shadows=False),
        mesh("Kerb north", "box", "#8A9096", (0, 0.08, 26), (140, 0.16, 0.4), shadows=False),
        mesh("Road", "box", "#2A2E33", (0, 0.01, 33), (140, 0.02, 13), shadows=False),
        mesh("Road centre line", "box", "#E8E2C8", (0, 0.025, 33), (140, 0.01, 0.2), shadows=False),
    ]
    # Painted bays either side of the turntable.
    for side in (-1, 1):
        for n in range(5):
            ground.append(mesh(f"Bay line {side}{n}", "box", "#D8D8D0", (side * (13 + 4 * n), 0.01, -4), (0.18, 0.01, 13), shadows=False))
    city = []
    # A row of buildings behind the road and two at the sides, lit windows at dusk.
    for n, (x, w, h, color) in enumerate([(-48, 16, 26, "#B8A48C"), (-28, 14, 38, "#8C9BAA"), (-10, 18, 22, "#C2B29B"),
                                          (10, 14, 44, "#7D8C99"), (28, 18, 30, "#B39A85"), (48, 14, 24, "#96A3AE")]):
        city.append(mesh(f"Building {n + 1}", "building", color, (x, 0, 64), (w, h, 14)))
    for n, (x, z) in enumerate([(-52, 14), (54, 18), (-50, -30), (52, -28)]):
        city.append(mesh(f"Side building {n + 1}", "building", "#A8988A", (x, 0, z), (14, 20 + 6 * n, 14)))
    # Trees and lamps stand outside the turntable camera's circle (24 m), so
    # none ever comes between the camera and the bus.
    trees = [mesh(f"Tree {n + 1}", "tree", "#FFFFFF", (x, 0, z), (7, 9, 7))
             for n, (x, z) in enumerate([(-14, 44), (-4, 45), (8, 44), (18, 45), (-34, 6), (34, 4), (-32, -14), (33, -16)])]
    lamps = []
    for n, x in enumerate([-16, 16]):
        lamps.append({"name": f"Lamp {n + 1}", "position": [x, 0, 25], "children": [
            mesh("Post", "cylinder", "#30363C", (0, 3, 0), (0.25, 6, 0.25)),
            mesh("Head", "box", "#FFE9B0", (0, 6.1, 0), (0.9, 0.25, 0.5), shadows=False),
            {"name": "Glow", "position": [0, 5.8, 0],
             "components": [{"type": "Light", "lightType": 1, "color": "#FFD9A0", "intensity": 1.4, "range": 18}]},
        ]})
    return [
        {"id": "sky", "name": "Sky", "components": [{"type": "Sky", "timeOfDay": 16.2}]},
        {"name": "Sun", "rotation": [28, -40, 0], "components": [{"type": "Light", "lightType": 0, "intensity": 1.0}]},
        {"id": "showroomCamera", "name": "ShowroomCamera", "tag": "MainCamera", "position": [8, 2, -8], "rotation": [1, -35, 0],
         "components": [{"type": "Camera", "fieldOfView": 40},
                        {"type": "RG_RotateAround", "distance": 24, "xSpeed": 250, "ySpeed": 120, "yMinLimit": -2, "yMaxLimit": 8,
                         "xMinLimit": -360, "xMaxLimit": 360, "rotationSpeed": 0.35, "sideShift": 4.0},
                        {"type": "AudioListener"}]},
        {"name": "Showroom", "children": ground + city + trees + lamps},
        {"name": "Vehicles", "children": [showroom_vehicle(i, *v) for i, v in enumerate(VEHICLES)]},
    ]


# ------------------------------------------------------------- main menu UI

def coins_badge():
    return obj("Coins", [rect((1, 1), pos=(-130, -44), size=(210, 52)), image(CARD)], [
        icon("Coin", "builtin:coin", rect((0, 0.5), pos=(30, 0), size=(34, 34))),
        obj("Amount", [rect((0, 0), (1, 1), pos=(22, 0), size=(-60, 0)), text("0", 28, ACCENT)], oid="coinsText"),
    ])


def menu_panel():
    buttons = [
        # The welcome hint speaks of this panel only: it goes with the first press of Play.
        button("Play", "PLAY", [bind("handler", "PlayBtnPressed"), show("firstVisit", False)], rect((0, 0.5), pos=(190, 20), size=(300, 84)), GO, 40, oid="playButton"),
        button("Settings", "Settings", [bind("handler", "SettingsBtnPressed")], rect((0, 0.5), pos=(190, -80), size=(300, 64))),
        button("Exit", "Exit", [bind("handler", "GameExitButtonPressed")], rect((0, 0.5), pos=(190, -160), size=(300, 64))),
        button("FreeCoins", "Free coins", [bind("freeCoins", "WatchVideoAndGetCoins")], rect((0, 0.5), pos=(190, -240), size=(300, 56)),
               ACCENT, 24, oid="freeCoins", active=False),
    ]
    return obj("MainMenu", [FULL, focus("playButton")], [
        # In the panel, so the arrows reach it (Up or Right from Play).
        shop_button(),
        obj("Side", [rect((0, 0), (0, 1), pos=(190, 0), size=(380, 0)), image("#0E1A24C8", sprite="builtin:white")]),
        obj("Title", [rect((0, 1), pos=(190, -130), size=(360, 110)), text("busline", 84, ACCENT)]),
        obj("Tagline", [rect((0, 1), pos=(190, -200), size=(360, 40)), text("Every stop counts.", 26, MUTED)]),
    ] + buttons + [
        obj("Hint", [rect((1, 0), pos=(-200, 28), size=(360, 32)), text("Drag to look around the bus", 20, "#FFFFFFB0")]),
    ], oid="menuPanel")


def rating_row(name, oid, y):
    return obj(name, [rect((0, 1), pos=(190, y), size=(330, 44))], [
        obj("Name", [rect((0, 0.5), pos=(60, 0), size=(120, 40)), text(name, 22, MUTED, MIDDLE_LEFT)]),
        obj("Bar", [rect((0, 0.5), pos=(225, 0), size=(200, 14)), image("#FFFFFF26", sprite="builtin:white"),
                    {"type": "Slider", "minValue": 0, "maxValue": 100, "interactable": False},
                    {"type": "SliderFill", "fill": f"{oid}Fill"}], [
            obj("Fill", [FULL, image(ACCENT, sprite="builtin:white", imageType=3, fillMethod=0, fillAmount=0.0)], oid=f"{oid}Fill"),
        ], oid=oid),
    ])


def showroom_controller():
    """Outside the vehicle panel, so the selected bus stands on the turntable behind every panel."""
    return {"id": "vehicles", "name": "ShowroomController", "components": [
        {"type": "VehiclesController", "Vehicles": [f"vehicle{i}" for i in range(len(VEHICLES))], "LockIcon": "lockIcon",
         "VehiclePrice": "vehiclePrice", "CarMenu": "carMenu", "PurchaseButton": "purchaseButton",
         "NotEnoughCoinsDialog": "notEnoughCoins", "BlackOut": "blackOut", "SpeedPower": "speedBar", "BrakesPower": "brakesBar",
         "HandlingPower": "handlingBar", "Cam": "showroomCamera", "NextBtn": "nextBtn", "PrevBtn": "prevBtn", "sounds": "sounds",
         "VehicleName": "vehicleName"}]}


def vehicle_panel():
    card = obj("Card", [rect((0, 0.5), pos=(230, -10), size=(380, 420)), image(CARD)], [
        obj("Name", [rect((0, 1), pos=(190, -50), size=(340, 56)), text("City Bus", 40, WHITE)], oid="vehicleName"),
        obj("Locked", [rect((0, 1), pos=(190, -98), size=(170, 34)), image(DANGER)], [
            padlock(rect((0, 0.5), pos=(26, 0), size=(40, 40)), hole=DANGER),
            obj("Label", [rect((0, 0), (1, 1), pos=(16, 0), size=(-32, 0)), text("LOCKED", 20)]),
        ], oid="lockIcon", active=False),
        rating_row("Speed", "speedBar", -150),
        rating_row("Brakes", "brakesBar", -200),
        rating_row("Handling", "handlingBar", -250),
        obj("CarMenu", [rect((0, 0), (1, 0), pos=(0, 70), size=(0, 90))], [
            button("Select", "SELECT", [show("vehiclePanel", False), show("levelPanel"), show("blackOut"), bind("sounds", "ButtonClick")],
                   rect((0.5, 0.5), size=(320, 72)), GO, 34, oid="selectButton"),
        ], oid="carMenu"),
        button("Buy", "Buy $0", [bind("vehicles", "SelectOrBuy")], rect((0.5, 0), pos=(0, 70), size=(320, 72)), ACCENT, 32,
               oid="purchaseButton", active=False),
    ])
    # The buy button's label is the price text the showroom writes.
    card["children"][-1]["children"][0]["id"] = "vehiclePrice"
    arrows = [
        obj("Previous", [rect((0, 0.5), pos=(490, -10), size=(72, 96)), image(CARD), {"type": "Button", "onClick": [bind("vehicles", "PreviousVehicle")]},
                         {"type": "KeyShortcut", "action": "Left"}],
            [icon("Arrow", "builtin:arrow-left", rect(size=(40, 40)))], oid="prevBtn"),
        obj("Next", [rect((1, 0.5), pos=(-60, -10), size=(72, 96)), image(CARD), {"type": "Button", "onClick": [bind("vehicles", "NextVehicle")]},
                     {"type": "KeyShortcut", "action": "Right"}],
            [icon("Arrow", "builtin:arrow-right", rect(size=(40, 40)))], oid="nextBtn"),
    ]
    not_enough = modal("NotEnoughCoins", "notEnoughCoins", "Not enough coins",
                       "Finish more trips to earn coins, then come back for this bus.",
                       [button("Ok", "OK", [bind("vehicles", "Ok_NotEnoughCoins")], rect((0.5, 0), pos=(0, 56), size=(200, 64)), GO)],
                       cancel=[bind("vehicles", "Ok_NotEnoughCoins")], layer=2)
    # Left and Right keep turning the showroom over; Up and Down move the focus.
    return obj("VehicleSelection", [FULL, focus("selectButton", [bind("handler", "BackToMainMenu")], horizontal=False)], [
        obj("Header", [rect((0, 1), pos=(390, -44), size=(360, 50)), text("Choose your bus", 36, WHITE, MIDDLE_LEFT)]),
        button("Back", "< Back", [bind("handler", "BackToMainMenu")], rect((0, 1), pos=(80, -44), size=(130, 52)), CARD, 24),
        card,
    ] + arrows + [not_enough], oid="vehiclePanel", active=False)


def route_card(name, title, subtitle, sprite, bindings, x, color, oid=None, lock=False):
    children = [
        icon("Icon", sprite, rect((0.5, 1), pos=(0, -62), size=(64, 64)), color),
        obj("Title", [rect((0.5, 1), pos=(0, -130), size=(380, 56)), text(title, 36, WHITE)]),
        obj("Subtitle", [rect((0.5, 1), pos=(0, -180), size=(360, 50)), text(subtitle, 22, MUTED)]),
        obj("Go", [rect((0.5, 0), pos=(0, 56), size=(260, 60)), image(color)], [label("DRIVE" if lock else "OPEN", 28)]),
    ]
    extra = []
    if lock:
        children.append(obj("Lock", [FULL, image("#0B141CB0", sprite="builtin:white")], [padlock(rect(size=(40, 40)), hole="#121D26")],
                            oid=f"{oid}Lock", active=False))
        extra = [{"type": "LevelSelectionButton", "Lock": f"{oid}Lock"}]
    return obj(name, [rect((0.5, 0.5), pos=(x, -10), size=(420, 340)), image(CARD), {"type": "Button", "onClick": bindings}] + extra,
               children, oid=oid)


def level_panel():
    return obj("LevelSelection", [FULL, focus("stateCity", [bind("handler", "BackToVehicleSelection")])], [
        obj("Dim", [FULL, image("#0E1A2499", sprite="builtin:white")]),
        obj("Header", [rect((0.5, 1), pos=(0, -60), size=(700, 60)), text("Where to today?", 42)]),
        button("Back", "< Back", [bind("handler", "BackToVehicleSelection")], rect((0, 1), pos=(80, -44), size=(130, 52)), CARD, 24),
        route_card("City Loop", "City Loop", "Your next trip through town.", "builtin:bus-arrow",
                   [bind("handler", "SelectLevel", 0)], -230, GO, oid="stateCity", lock=True),
        route_card("Level Picker", "Pick a trip", "Replay a trip you unlocked.", "builtin:star",
                   [bind("handler", "StartButtonPressed", component="MainMenuButtons")], 230, ACCENT),
        obj("Routes", [{"type": "RouteController", "route_Btns": ["stateCity"]}]),
    ], oid="levelPanel", active=False)


def choice_row(title, y, choices, highlight_prefix):
    """A settings row: a title and three choice buttons, each with a mark
    (first child) and a highlight bar."""
    row = [obj("Title", [rect((0, 1), pos=(140, y), size=(200, 50)), text(title, 26, MUTED, MIDDLE_LEFT)])]
    for n, (caption, oid, bindings, sprite) in enumerate(choices):
        x = 330 + n * 150
        mark = obj("Mark", [FULL, image(ACCENT)], active=False)
        bar = obj("Highlight", [rect((0.5, 0), pos=(0, -6), size=(110, 5)), image(WHITE, sprite="builtin:white")],
                  oid=f"{highlight_prefix}{n}", active=False)
        content = [label(caption, 22)]
        if sprite:
            content = [icon("Icon", sprite, rect((0, 0.5), pos=(24, 0), size=(28, 28))),
                       obj("Label", [rect((0, 0), (1, 1), pos=(16, 0), size=(-36, 0)), text(caption, 22)])]
        row.append(obj(caption, [rect((0, 1), pos=(x, y), size=(136, 50)), image(LINE), {"type": "Button", "onClick": bindings}],
                       [mark] + content + [bar], oid=oid))
    return row


# Mixer volumes in decibels: 0 is full, -40 quiet (the sound switch silences).
VOLUME_RANGE = (-40, 0)


def volume_row(title, oid, setting, y):
    """A settings row: a title and a slider stored by `setting` and applied to the mixer."""
    low, high = VOLUME_RANGE
    return obj(f"{title}Volume", [rect((0, 1), pos=(380, y), size=(500, 44))], [
        obj("Title", [rect((0, 0.5), pos=(10, 0), size=(200, 44)), text(title, 26, MUTED, MIDDLE_LEFT)]),
        obj("Bar", [rect((0, 0.5), pos=(282, 0), size=(300, 18)), image("#FFFFFF26", sprite="builtin:white"),
                    {"type": "Slider", "minValue": low, "maxValue": high, "wholeNumbers": True,
                     "onValueChanged": [bind(oid, "SetValue", component=setting)]},
                    {"type": "SliderFill", "fill": f"{oid}Fill"}, {"type": setting, "Slide": oid, "Mixer": "GameMixer"}], [
            obj("Fill", [FULL, image(ACCENT, sprite="builtin:white", imageType=3, fillMethod=0, fillAmount=1.0, raycastTarget=False)],
                oid=f"{oid}Fill"),
        ], oid=oid),
    ])


def settings_dialog():
    steering = choice_row("Steering", -120, [
        ("Buttons", "modeButtons", [bind("handler", "UI_Controls")], "builtin:pedal-accelerator"),
        ("Wheel", "modeWheel", [bind("handler", "SteeringControls")], "builtin:steering-wheel"),
        ("Tilt", "modeTilt", [bind("handler", "AccelerometerControls")], "builtin:tilt"),
    ], "steerHighlight")
    # The quality buttons apply for this run and, through the drop-down, keep the choice.
    quality = choice_row("Graphics", -200, [
        ("High", "qualityHigh", [bind("handler", "QualitySettingCOntrol", 2), bind("qualityDropdown", "SetValue", 2, "Dropdown")], None),
        ("Medium", "qualityMedium", [bind("handler", "QualitySettingCOntrol", 1), bind("qualityDropdown", "SetValue", 1, "Dropdown")], None),
        ("Low", "qualityLow", [bind("handler", "QualitySettingCOntrol", 0), bind("qualityDropdown", "SetValue", 0, "Dropdown")], None),
    ], "qualityHighlight")
    card = obj("Card", [rect(size=(760, 600)), image(PANEL)], [
        obj("Title", [rect((0.5, 1), pos=(0, -50), size=(600, 56)), text("Settings", 40, ACCENT)]),
        button("Close", "X", [bind("handler", "closeSettings")], rect((1, 1), pos=(-46, -46), size=(56, 56)), DANGER, 28),
    ] + steering + quality + [
        obj("Saved", [rect((0, 1), pos=(330, -250), size=(136, 30)), text("Saved:", 20, MUTED)]),
        obj("SavedLevel", [rect((0, 1), pos=(440, -250), size=(136, 30)), text("", 20, WHITE, MIDDLE_LEFT)], oid="qualityCaption"),
        button("Reset", "Reset", [bind("qualityDropdown", "ResetToDefault")], rect((0, 1), pos=(630, -250), size=(120, 36)), LINE, 20),
        obj("SoundTitle", [rect((0, 1), pos=(140, -320), size=(200, 50)), text("Sound", 26, MUTED, MIDDLE_LEFT)]),
        obj("SoundButton", [rect((0, 1), pos=(330, -320), size=(136, 50)), image(LINE), {"type": "Button", "onClick": [bind("handler", "SoundSettings")]}], [
            obj("Icon", [rect((0, 0.5), pos=(34, 0), size=(30, 30)), image(WHITE, sprite="builtin:checkmark")], oid="soundIcon"),
            obj("Label", [rect((0, 0), (1, 1), pos=(18, 0), size=(-40, 0)), text("On / Off", 22)]),
        ]),
        button("Keys", "Keys...", [show("keyBindings")], rect((0, 1), pos=(560, -320), size=(160, 50)), LINE, 22),
        volume_row("Music", "musicVolume", "BackgroundMusicVolume", -385),
        volume_row("Effects", "effectsVolume", "EffectsVolume", -440),
        button("Done", "Done", [bind("handler", "closeSettings")], rect((0.5, 0), pos=(0, 50), size=(220, 64)), GO, 30),
    ])
    return obj("SettingsDialog", [FULL, focus(cancel=[bind("handler", "closeSettings")], layer=1)], [backdrop(), card],
               oid="settings", active=False)


# The key-binding screen's rows: (action, what the player reads), two columns.
REBINDABLE = [
    ("Up", "Forward / walk"), ("Down", "Back / reverse"), ("Left", "Steer left"), ("Right", "Steer right"),
    ("Brake", "Brake"), ("Door", "Door"), ("Engine", "Engine"), ("Horn", "Horn"), ("Headlights", "Headlights"),
    ("IndicatorLeft", "Left indicator"), ("IndicatorRight", "Right indicator"), ("Camera", "Camera"),
    ("Reset", "Reset"), ("Pause", "Pause"), ("Jump", "Jump"), ("SidestepLeft", "Step left"),
    ("SidestepRight", "Step right"), ("SkipTutorial", "Skip tutorial"), ("Screenshot", "Screenshot"),
    ("Fullscreen", "Fullscreen"),
]


def key_row(i, title):
    per_column = (len(REBINDABLE) + 1) // 2
    x, y = (-235 if i < per_column else 235), 220 - (i % per_column) * 46
    return obj(f"Row {i + 1}", [rect(pos=(x, y), size=(450, 40)), image(LINE),
                                {"type": "Button", "onClick": [bind("keyBindings", "StartRebind", i, "KeyBindingScreen")]}], [
        obj("Title", [rect((0, 0), (1, 1), pos=(-95, 0), size=(-210, 0)), text(title, 20, WHITE, MIDDLE_LEFT)]),
        obj("Keys", [rect((1, 0.5), pos=(-100, 0), size=(180, 36)), text("", 20, ACCENT)], oid=f"keyLabel{i}"),
    ], oid=f"keyRow{i}")


def key_bindings_dialog():
    """Settings > Keys: press a row, then the key; Escape cancels."""
    close = [show("keyBindings", False)]
    prompt = obj("Prompt", [FULL, focus(cancel=[bind("keyBindings", "CancelRebind", component="KeyBindingScreen")], layer=3, modal=True)], [
        backdrop(),
        obj("Card", [rect(size=(640, 160)), image(PANEL)], [
            obj("Text", [rect((0, 0), (1, 1), size=(-40, 0)), text("", 26)], oid="keyPrompt"),
        ]),
    ], oid="keyPromptPanel", active=False)
    card = obj("Card", [rect(size=(1000, 660)), image(PANEL)], [
        obj("Title", [rect((0.5, 1), pos=(0, -40), size=(600, 50)), text("Keys", 36, ACCENT)]),
        button("Close", "X", close, rect((1, 1), pos=(-40, -40), size=(52, 52)), DANGER, 26),
    ] + [key_row(i, title) for i, (_, title) in enumerate(REBINDABLE)] + [
        obj("Message", [rect((0.5, 0), pos=(0, 100), size=(940, 34)), text("", 20, MUTED)], oid="keyMessage"),
        obj("Hint", [rect((0.5, 0), pos=(0, 70), size=(940, 30)),
                     text("Press a row, then the key. Escape and Enter stay with the menus.", 18, MUTED)]),
        button("Done", "Done", close, rect((0.5, 0), pos=(0, 34), size=(200, 50)), GO, 26),
    ])
    return obj("KeyBindingsDialog", [FULL, focus("keyRow0", cancel=close, layer=2),
                                     {"type": "KeyBindingScreen", "Actions": [a for a, _ in REBINDABLE],
                                      "Titles": [t for _, t in REBINDABLE],
                                      "KeyLabels": [f"keyLabel{i}" for i in range(len(REBINDABLE))],
                                      "Message": "keyMessage", "Prompt": "keyPromptPanel", "PromptText": "keyPrompt"}],
               [backdrop(), card, prompt], oid="keyBindings", active=False)


def rate_us():
    return modal("RateUsDialogue", "rateUs", "Enjoying busline?",
                 "If the trips make your day, a rating helps other drivers find the game.",
                 [button("Rate", "Rate now", [bind("handler", "RateUsButtonClick", component="MainMenuButtons"),
                                              bind("handler", "CloseRateUs", component="MainMenuButtons")],
                         rect((0.5, 0), pos=(-120, 56), size=(210, 64)), GO),
                  button("Later", "Later", [bind("handler", "CloseRateUs", component="MainMenuButtons")],
                         rect((0.5, 0), pos=(120, 56), size=(210, 64)), LINE, oid="rateUsLater")],
                 # Enter on the first focus stays in the game.
                 active=True, cancel=[bind("handler", "CloseRateUs", component="MainMenuButtons")], first="rateUsLater")


def main_menu():
    ui = canvas("MainMenuCanvas", [
        obj("DragArea", [FULL, image("#00000000", sprite="builtin:white"), {"type": "TurntableDragArea", "turntable": "showroomCamera"}]),
        menu_panel(),
        with_paint_shop(vehicle_panel()),
        level_panel(),
        coins_badge(),
        main_menu_shop_entry(),
        first_visit("Welcome aboard! Press Play to pick your bus.", rect((0.5, 0), pos=(190, 90), size=(640, 64))),
        settings_dialog(),
        key_bindings_dialog(),
        rate_us(),
        black_out(),
        # Holds the stored graphics quality; the settings dialog shows and sets it.
        obj("QualityDropdown", [{"type": "Dropdown", "options": ["Low", "Medium", "High"], "captionText": "qualityCaption",
                                 "onValueChanged": [bind("qualityDropdown", "SetValue", component="QualitySettingsDropDown")]},
                                {"type": "QualitySettingsDropDown"}], oid="qualityDropdown"),
    ])
    handler = {"id": "handler", "name": "MainMenuHandlers", "components": [
        {"type": "MainMenuSceneHandler", "sounds": "sounds", "MainMenu": "menuPanel", "VehicleSelection": "vehiclePanel",
         "LevelSelection": "levelPanel", "SettingsDialog": "settings", "Sound": "soundIcon", "SoundOn": "builtin:checkmark",
         "SoundOff": "builtin:circle", "BlackOut": "blackOut", "controls": ["modeButtons", "modeWheel", "modeTilt"],
         "SelectedControlsImage": [f"steerHighlight{n}" for n in range(3)],
         "SelectedButtonImage": [f"qualityHighlight{n}" for n in range(3)]},
        {"type": "MainMenuButtons", "RateusDialogue": "rateUs", "StoreDetailsURL": "https://play.google.com/store/apps/details?id="},
        {"type": "MainMenuBackHandler", "ExitDialogue": "MainMenuExitDialogue"},
        {"type": "WatchVideoGetCoins", "UI": "freeCoins"},
        {"type": "CoinsDiamondsDisplayCount", "CoinsCountDisplay": "coinsText", "DiamondsCountDisplay": "diamondsText"},
    ]}
    return {"name": "MainMenu", "objects": showroom_world() + [
        event_system(), sounds(), music(), ui, handler, showroom_controller(), paint_controller(),
        {"name": "FirstTimeSceneLoad", "components": [{"type": "FirstTimeSceneLoad", "OnLoad": "firstVisit"}]},
        daily_rewards_handler(),
        # The rating prompt (kept across scenes) and the notices the advertising settings raise.
        {"name": "RatingSystem", "components": [{"type": "RatingSystem", "RatingEvents": [
            {"RateEventName": "GameComplete", "RateEventLimit": 5}, {"RateEventName": "StartButtonPress", "RateEventLimit": 10},
            {"RateEventName": "AnyCoinPurchase", "RateEventLimit": 3}]}]},
        {"name": "Notices", "components": [{"type": "InformationDialogueCheck"}, {"type": "UpdateDialogueShowTest"},
                                           {"type": "PrivacyPolicyCheck"}]},
    ]}


# ------------------------------------------------------- level selection UI

def level_button(i):
    oid = f"level{i}"
    col, row = i % 5, i // 5
    r = rect((0.5, 0.5), pos=(-360 + col * 180, 90 - row * 190), size=(150, 150))
    return obj(f"Level {i + 1}", [r, image(CARD),
                                  {"type": "Button", "onClick": [bind("screen", "LevelDidSelected", i), bind("sounds", "ButtonClick")]},
                                  {"type": "Toggle", "group": "levelGroup", "isOn": i == 0},
                                  {"type": "TogleHandler", "OnOn": f"{oid}Picked"},
                                  {"type": "LevelSelectionButton", "Lock": f"{oid}Lock"}], [
        obj("Picked", [FULL, image(ACCENT)], oid=f"{oid}Picked", active=i == 0),
        obj("Number", [rect((0, 0), (1, 1), pos=(0, 12), size=(0, -24)), text(str(i + 1), 56)]),
        # Light like the number: it stays readable on the picked card's accent.
        obj("Caption", [rect((0.5, 0), pos=(0, 24), size=(140, 30)), text("Trip", 20, "#FFFFFFD0")]),
        obj("Lock", [FULL, image("#0B141CB0")], [padlock(rect((0.5, 0), pos=(0, 34), size=(40, 40)), hole="#121D26")],
            oid=f"{oid}Lock", active=False),
    ], oid=oid)


def level_selection():
    ui = canvas("LevelSelectionCanvas", [
        obj("Backdrop", [FULL, image("#1D3B52", sprite="builtin:white")]),
        obj("Band", [rect((0, 1), (1, 1), pos=(0, -60), size=(0, 120)), image(INK, sprite="builtin:white")]),
        obj("Title", [rect((0.5, 1), pos=(0, -60), size=(900, 80)), text("Select Level", 52)]),
        button("Back", "< Back", [bind("screen", "BackButtonPress")], rect((0, 1), pos=(90, -60), size=(140, 56)), LINE, 24),
        obj("Levels", [rect(size=(1000, 420)), {"type": "ToggleGroup"}], [level_button(i) for i in range(LEVEL_COUNT)], oid="levelGroup"),
        button("Play", "DRIVE", [bind("screen", "NextButtonPressed")], rect((0.5, 0), pos=(0, 70), size=(300, 80)), GO, 38, oid="driveButton"),
        first_visit("Finish a trip to unlock the next one.", rect((0.5, 1), pos=(0, -157), size=(620, 56))),
    ])
    ui["components"].append(focus("driveButton"))
    return {"name": "LevelSelection", "objects": [
        event_system(), sounds(), music(), ui,
        {"id": "screen", "name": "LevelSelectionScreen", "components": [
            {"type": "LevelSelection", "LevelButtons": [f"level{i}" for i in range(LEVEL_COUNT)]},
            {"type": "SelectionScreenBackHandler"},
        ]},
        {"name": "FirstTimeSceneLoad", "components": [{"type": "FirstTimeSceneLoad", "OnLoad": "firstVisit"}]},
    ]}


# ------------------------------------------------------------- exit dialogs

def exit_dialogue(name, handler, title, body, yes):
    card = obj("Card", [rect(size=(600, 300)), image(PANEL)], [
        obj("Title", [rect((0.5, 1), pos=(0, -50), size=(540, 50)), text(title, 36, ACCENT)]),
        obj("Body", [rect((0, 0), (1, 1), pos=(0, 10), size=(-80, -170)), text(body, 24)]),
        button("Yes", yes, [bind("dialog", "ExitGameplayYesPressed")], rect((0.5, 0), pos=(-120, 56), size=(210, 64)), DANGER),
        button("No", "Keep going", [bind("dialog", "ExitGameplayNoPressed")], rect((0.5, 0), pos=(120, 56), size=(210, 64)), GO, oid="noButton"),
    ])
    return {"id": "dialog", "name": name, "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 50},
                                                           FULL, {"type": handler},
                                                           # Back closes it through the scene's back handler.
                                                           focus("noButton", layer=5)],
            "children": [backdrop(), card]}


# ------------------------------------------------------------ daily rewards

# The cycle, day 1 first: (kind, amount or product id, icon). Kinds: 0 a
# product of the settings' list, 1 coins, 2 diamonds.
DAILY_REWARDS = [
    (1, 200, "builtin:coin"),
    (2, 5, "builtin:diamond"),
    (0, 0, "builtin:fuel"),
    (1, 400, "builtin:coin"),
    (2, 10, "builtin:diamond"),
    (0, 1, "builtin:wrench"),
    (1, 1000, "builtin:coin"),
]
DAY_CELL = (140, 210)


def daily_reward_record(kind, value, sprite):
    r = {"Reward": kind, "Icon": sprite}
    r[{0: "ProductIdToGive", 1: "CoinsToGive", 2: "DiamondsToGive"}[kind]] = value
    return r


def daily_reward_cell():
    w, h = DAY_CELL
    return obj("DayCell", [rect(size=(w, h)), image(CARD),
                           {"type": "DailyRewardUI", "Heading": "heading", "Name": "name", "Ammount": "amount",
                            "Icon": "icon", "Claimed": "claimed"}], [
        obj("Heading", [rect((0.5, 1), pos=(0, -24), size=(w - 10, 34)), text("Day 1", 24, MUTED)], oid="heading"),
        obj("Icon", [rect((0.5, 0.5), pos=(0, 14), size=(64, 64)), image(ACCENT, sprite="builtin:coin", preserveAspect=True,
                                                                        raycastTarget=False)], oid="icon"),
        obj("Amount", [rect((0.5, 0), pos=(0, 62), size=(w - 10, 36)), text("0", 30, WHITE)], oid="amount"),
        obj("Name", [rect((0.5, 0), pos=(0, 28), size=(w - 10, 28)), text("Coins", 20, MUTED)], oid="name"),
        obj("Claimed", [FULL, image("#0B141CC8")], [
            icon("Check", "builtin:checkmark", rect(size=(64, 64)), GO),
        ], oid="claimed", active=False),
    ])


def daily_reward_dialogue():
    """The dialog the main menu opens when a reward is due: day cells, a claim button or the countdown."""
    card = obj("Card", [rect(size=(1200, 470)), image(PANEL)], [
        obj("Title", [rect((0.5, 1), pos=(0, -48), size=(800, 56)), text("Daily Rewards", 40, ACCENT)]),
        obj("Subtitle", [rect((0.5, 1), pos=(0, -92), size=(900, 32)), text("Come back every day: the rewards grow.", 22, MUTED)]),
        button("Close", "X", [bind("daily", "CloseButtonPressed")], rect((1, 1), pos=(-46, -46), size=(56, 56)), DANGER, 28),
        obj("Cells", [rect((0.5, 0.5), pos=(0, 10), size=(1160, DAY_CELL[1] + 20))], [
            # First, so it draws behind today's cell.
            obj("Glow", [rect(size=(DAY_CELL[0] + 24, DAY_CELL[1] + 24)), image(ACCENT, sprite="builtin:rounded", raycastTarget=False)],
                oid="glow", active=False),
        ], oid="cells"),
        button("Claim", "CLAIM", [bind("daily", "ClaimDailyReward")],
               rect((0.5, 0), pos=(0, 56), size=(300, 72)), GO, 34, oid="claim", active=False),
        obj("NoClaim", [rect((0.5, 0), pos=(0, 56), size=(520, 72)), image(LINE)], [
            obj("Caption", [rect((0, 0.5), pos=(150, 0), size=(280, 60)), text("Next reward in", 26, MUTED)]),
            obj("Time", [rect((1, 0.5), pos=(-120, 0), size=(200, 60)), text("24:00:00", 34, ACCENT)], oid="timeDisplay"),
        ], oid="noClaim", active=False),
    ])
    return {"id": "daily", "name": "DailyRewardDialogue",
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": 40}, FULL,
                           {"type": "DailyRewardDialogueHandler", "Rewards": [daily_reward_record(*d) for d in DAILY_REWARDS],
                            "TimeDisplay": "timeDisplay", "Claim": "claim", "NoClaim": "noClaim", "ClaimObjectGlow": "glow",
                            "RewardCellTemplate": "DailyRewardCell", "RewardCellsParent": "cells", "CellSpacing": 16},
                           # Keys and pad: Enter claims (or closes once claimed), Escape closes.
                           focus("claim", [bind("daily", "CloseButtonPressed")], layer=4)],
            "children": [backdrop(), card]}


def daily_rewards_handler():
    return obj("DailyRewards", [{"type": "DailyRewardsHandler", "DailyRewardDialogueTemplate": "DailyRewardDialogue"}])


def write_reward_templates():
    write(os.path.join(TEMPLATES, "DailyRewardDialogue.json"), daily_reward_dialogue())
    write(os.path.join(TEMPLATES, "DailyRewardCell.json"), daily_reward_cell())


# -------------------------------------------------------------- product shop

# The shop's products in display order: (id in the settings' list, icon).
SHOP_PRODUCTS = [(0, "builtin:fuel"), (1, "builtin:wrench"), (2, "builtin:clock"), (3, "builtin:coin")]
PRODUCT_CELL = (270, 400)


def price_button(name, sprite, price_id, r, color):
    return obj(name, [r, image(color), {"type": "Button"}], [
        icon("Icon", sprite, rect((0, 0.5), pos=(34, 0), size=(34, 34))),
        obj("Price", [rect((0, 0), (1, 1), pos=(22, 0), size=(-56, 0)), text("0", 28)], oid=price_id),
    ], oid=name[0].lower() + name[1:])


def product_cell():
    w, h = PRODUCT_CELL
    return obj("ProductCell", [rect(size=(w, h)), image(CARD),
                               {"type": "ProductUI", "PriceInCoins": "coinPrice", "PriceInDiamonds": "diamondPrice", "Name": "name",
                                "ConsumablePurchasedCount": "count", "Ammount": "amount", "DebugStat": "status",
                                "NonConsumableLockedImage": "locked", "Icon": "icon", "NonConsumablePurchasedImage": "owned",
                                "CoinPurchaseButton": "coinButton", "DiamondPurchaseButton": "diamondButton"}], [
        obj("Name", [rect((0.5, 1), pos=(0, -34), size=(w - 20, 40)), text("Product", 30)], oid="name"),
        obj("Icon", [rect((0.5, 1), pos=(0, -110), size=(84, 84)), image(ACCENT, sprite="builtin:star", preserveAspect=True,
                                                                         raycastTarget=False)], oid="icon"),
        obj("AmountCaption", [rect((0, 1), pos=(80, -180), size=(130, 30)), text("Each buy adds", 18, MUTED, MIDDLE_LEFT)]),
        obj("Amount", [rect((1, 1), pos=(-50, -180), size=(70, 30)), text("1", 24, WHITE)], oid="amount"),
        obj("Held", [rect((0.5, 1), pos=(0, -214), size=(w - 40, 30))], [
            obj("Caption", [rect((0, 0.5), pos=(65, 0), size=(130, 30)), text("You have", 18, MUTED, MIDDLE_LEFT)]),
            obj("Count", [rect((1, 0.5), pos=(-35, 0), size=(70, 30)), text("0", 24, ACCENT)], oid="count"),
        ]),
        obj("Owned", [rect((0.5, 0), pos=(0, 100), size=(200, 56)), image(GO)], [label("OWNED", 26)], oid="owned", active=False),
        obj("Locked", [rect((0.5, 1), pos=(52, -140), size=(36, 36))], [padlock(rect(size=(36, 36)), hole=CARD)], oid="locked",
            active=False),
        price_button("CoinButton", "builtin:coin", "coinPrice", rect((0.5, 0), pos=(0, 126), size=(200, 56)), ACCENT),
        price_button("DiamondButton", "builtin:diamond", "diamondPrice", rect((0.5, 0), pos=(0, 60), size=(200, 56)), "#3A8FD9"),
        obj("Status", [rect((0.5, 0), pos=(0, 18), size=(w - 10, 20)), text("", 12, "#FFFFFF40")], oid="status"),
    ])


def balance_badge(name, sprite, oid, x, color):
    return obj(name, [rect((1, 1), pos=(x, -44), size=(200, 52)), image(CARD)], [
        icon("Icon", sprite, rect((0, 0.5), pos=(30, 0), size=(34, 34))),
        obj("Amount", [rect((0, 0), (1, 1), pos=(22, 0), size=(-60, 0)), text("0", 28, color)], oid=oid),
    ])


def product_purchase():
    ui = canvas("ProductPurchaseCanvas", [
        obj("Backdrop", [FULL, image("#1D3B52", sprite="builtin:white")]),
        obj("Band", [rect((0, 1), (1, 1), pos=(0, -60), size=(0, 120)), image(INK, sprite="builtin:white")]),
        obj("Title", [rect((0.5, 1), pos=(0, -60), size=(600, 80)), text("Shop", 52)]),
        button("Back", "< Back", [bind("shop", "StoreBackPressed", component="ProductSceneHandler")],
               rect((0, 1), pos=(90, -60), size=(140, 56)), LINE, 24),
        balance_badge("Coins", "builtin:coin", "shopCoins", -120, ACCENT),
        balance_badge("Diamonds", "builtin:diamond", "shopDiamonds", -340, "#8FD3FF"),
        obj("Products", [rect((0.5, 0.5), pos=(0, -40), size=(1200, PRODUCT_CELL[1]))], oid="productCells"),
        first_visit("Spend coins and diamonds on fuel, repairs and bonuses.", rect((0.5, 0), pos=(0, 40), size=(720, 56))),
    ])
    # Keys and pad: arrows over Back and the cells' buy buttons, Escape goes back.
    ui["components"].append(focus(cancel=[bind("shop", "StoreBackPressed", component="ProductSceneHandler")]))
    return {"name": "ProductPurchase", "objects": [
        event_system(), sounds(), music(), ui,
        {"id": "shop", "name": "ProductShop", "components": [
            {"type": "ProductsPurchaseHandler", "Products": [{"ProductId": i, "Icon": icon_name} for i, icon_name in SHOP_PRODUCTS],
             "ProducUIParent": "productCells", "ProductUICell": "ProductCell"},
            {"type": "ProductSceneHandler"},
            {"type": "CoinsDiamondsDisplayCount", "CoinsCountDisplay": "shopCoins", "DiamondsCountDisplay": "shopDiamonds"},
        ]},
        {"name": "FirstTimeSceneLoad", "components": [{"type": "FirstTimeSceneLoad", "OnLoad": "firstVisit"}]},
    ]}


def main_menu_shop_entry():
    """The diamond balance next to the coins at the top right; the shop button beside it is the menu panel's."""
    return obj("ShopEntry", [FULL, {"type": "ProductShopButton"}], [
        balance_badge("Diamonds", "builtin:diamond", "diamondsText", -350, "#8FD3FF"),
    ], oid="shopEntry")


def shop_button():
    return obj("Shop", [rect((1, 1), pos=(-540, -44), size=(160, 52)), image(ACCENT),
                        {"type": "Button", "onClick": [bind("shopEntry", "ProductsPurchaseButtonPressed", component="ProductShopButton")]}], [
        icon("Icon", "builtin:gift", rect((0, 0.5), pos=(28, 0), size=(32, 32)), INK),
        obj("Label", [rect((0, 0), (1, 1), pos=(20, 0), size=(-44, 0)), text("Shop", 26, INK)]),
    ], oid="shopButton")


def write_shop():
    write(os.path.join(SCENES, "ProductPurchase.json"), product_purchase())
    write(os.path.join(TEMPLATES, "ProductCell.json"), product_cell())


# ---------------------------------------------------------------- paint shop

PAINT_PRICE = 300


def paint_slider(name, oid, y, color):
    return obj(name, [rect((0, 1), pos=(190, y), size=(330, 48))], [
        obj("Name", [rect((0, 0.5), pos=(30, 0), size=(60, 40)), text(name[0], 26, color)]),
        obj("Bar", [rect((0, 0.5), pos=(195, 0), size=(260, 16)), image("#FFFFFF26", sprite="builtin:white"),
                    {"type": "Slider", "minValue": 0, "maxValue": 1, "fillRect": f"{oid}Fill", "handleRect": f"{oid}Handle"}], [
            obj("Fill", [FULL, image(color, sprite="builtin:white", raycastTarget=False)], oid=f"{oid}Fill"),
            obj("Handle", [rect(size=(30, 30)), image(WHITE, sprite="builtin:circle", raycastTarget=False)], oid=f"{oid}Handle"),
        ], oid=oid),
    ])


def paint_picker():
    """Over the showroom card: the colour sliders, a swatch, buy and cancel. The bus behind shows the colour."""
    card = obj("Card", [rect((0, 0.5), pos=(230, -10), size=(380, 420)), image(CARD)], [
        obj("Title", [rect((0, 1), pos=(190, -50), size=(340, 56)), text("Paint", 40, WHITE)]),
        obj("Swatch", [rect((1, 1), pos=(-54, -50), size=(52, 40)), image(WHITE)], oid="paintSwatch"),
        # Clear of the buy button below.
        paint_slider("Red", "redSlider", -110, "#E5484D"),
        paint_slider("Green", "greenSlider", -160, "#46A758"),
        paint_slider("Blue", "blueSlider", -210, "#3E8EDE"),
        obj("Buy", [rect((0.5, 0), pos=(0, 136), size=(320, 66)), image(ACCENT),
                    {"type": "Button", "onClick": [bind("paint", "BuyColor"), bind("sounds", "ButtonClick")]}], [
            obj("Label", [rect((0, 0.5), pos=(100, 0), size=(160, 50)), text("Buy paint", 28, INK)]),
            icon("Coin", "builtin:coin", rect((1, 0.5), pos=(-110, 0), size=(30, 30))),
            obj("Price", [rect((1, 0.5), pos=(-50, 0), size=(80, 50)), text(str(PAINT_PRICE), 28, INK)], oid="paintPrice"),
        ]),
        button("Cancel", "Cancel", [bind("paint", "Back"), bind("sounds", "ButtonClick")], rect((0.5, 0), pos=(0, 56), size=(320, 60)),
               LINE, 26),
    ])
    # The see-through blocker keeps taps off the showroom's own buttons while painting.
    # Keys and pad: Up and Down go through the sliders and buttons, Left and Right set the focused slider, Escape cancels.
    return obj("PaintPicker", [FULL, focus("redSlider", [bind("paint", "Back")], layer=1)], [obj("Blocker", [FULL, image("#00000000", sprite="builtin:white")]), card],
               oid="colorPicker", active=False)


def paint_controller():
    return {"id": "paint", "name": "PaintShop", "components": [
        {"type": "VehiclesColorController", "ColorPicker": "colorPicker", "VehicleSelectionMenu": ["vehicleCard", "prevBtn", "nextBtn"],
         "redSlider": "redSlider", "greenSlider": "greenSlider", "blueSlider": "blueSlider", "colorPrice": PAINT_PRICE,
         "ColorPriceText": "paintPrice", "ColorSwatch": "paintSwatch", "vehicleController": "vehicles"}]}


def with_paint_shop(panel):
    """The showroom with a paint button under an owned bus's card and the picker over it."""
    card = next(c for c in panel["children"] if c["name"] == "Card")
    card["id"] = "vehicleCard"
    car_menu = next(c for c in card["children"] if c["name"] == "CarMenu")
    car_menu["children"].append(
        obj("Paint", [rect((0.5, 0), pos=(0, -80), size=(380, 60)), image(CARD), {"type": "Button", "onClick": [bind("paint", "BodyColor"),
                                                                                                                 bind("sounds", "ButtonClick")]}], [
            icon("Icon", "builtin:star", rect((0, 0.5), pos=(40, 0), size=(30, 30)), ACCENT),
            obj("Label", [FULL, text("Paint this bus", 26)]),
        ]))
    # Under the not-enough-coins dialog, which the picker reuses.
    panel["children"].insert(len(panel["children"]) - 1, paint_picker())
    return panel


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(path, ROOT)}")


def main():
    write(os.path.join(SCENES, "MainMenu.json"), main_menu())
    write(os.path.join(SCENES, "LevelSelection.json"), level_selection())
    write(os.path.join(TEMPLATES, "MainMenuExitDialogue.json"),
          exit_dialogue("MainMenuExitDialogue", "ExitButtonMainMenuHandler", "Leave busline?", "Your coins and buses are saved.", "Quit"))
    write(os.path.join(TEMPLATES, "GameplayExitDialogue.json"),
          exit_dialogue("GameplayExitDialogue", "ExitButtonGameplayHandler", "Leave this trip?",
                        "You go back to the main menu; this trip pays nothing.", "Leave"))
    write_reward_templates()
    write_shop()


if __name__ == "__main__":
    main()
