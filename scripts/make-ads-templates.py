#!/usr/bin/env python3
"""Writes the advertising layer's dialogs:
  assets/templates/IconAdInterstitial.json   the cross-promotion picture with its close button
  assets/templates/RatingDialogue.json       rate / not now / remind me later
  assets/templates/InformationDialogue.json  the information notice
  assets/templates/UpdateDialogue.json       the update notice
  assets/templates/PrivacyDialogue.json      the privacy notice

Texts the settings document delivers are filled in by the dialogs' own
components; the ones here are what shows without them.

Run from the repository root: scripts/make-ads-templates.py
"""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TEMPLATES = os.path.join(ROOT, "assets", "templates")

PANEL = "#0E1621F0"
CARD = "#1A2533E6"
ACCENT = "#F2B632"
GO = "#2DBE60"
MUTED = "#8FA3B3"
WHITE = "#FFFFFF"
MIDDLE_CENTER = 4
DIALOG_ORDER = 60
# Over the menus' own dialogs (the daily rewards' is 4), as they draw over them.
FOCUS_LAYER = 5


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    anchor_max = anchor_min if anchor_max is None else anchor_max
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


FULL = rect((0, 0), (1, 1), size=(0, 0))


def text(value, size=28, color=WHITE):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": MIDDLE_CENTER}


def image(color, sprite="builtin:rounded", **extra):
    c = {"type": "Image", "sprite": sprite, "color": color}
    if sprite == "builtin:rounded":
        c.update({"imageType": 1, "pixelsPerUnitMultiplier": 1.0})
    c.update(extra)
    return c


def obj(name, components=(), children=(), oid=None):
    o = {"name": name, "components": list(components)}
    if children:
        o["children"] = list(children)
    if oid:
        o["id"] = oid
    return o


def button(name, caption, operation, r, color=CARD, size=26):
    # The id lets the dialog's focus start on it.
    return obj(name, [r, image(color), {"type": "Button", "onClick": [{"target": "dialog", "operation": operation}]}],
               [obj("Label", [FULL, text(caption, size)])], oid=name[0].lower() + name[1:])


def dialog(name, handler, card_size, children, first, back):
    """Keys and pad: the focus starts on `first` (never a button that leaves the game), Escape or pad B runs `back`."""
    backdrop = obj("Dim", [FULL, image("#000000A8", sprite="builtin:white")])
    card = obj("Card", [rect(size=card_size), image(PANEL)], children)
    keys = {"type": "FocusScope", "layer": FOCUS_LAYER, "firstSelected": first,
            "onCancel": [{"target": "dialog", "operation": back}]}
    return {"id": "dialog", "name": name,
            "components": [{"type": "Canvas", "referenceResolution": [1280, 720], "sortingOrder": DIALOG_ORDER}, FULL,
                           {"type": handler}, keys],
            "children": [backdrop, card]}


def title(value, width):
    return obj("Title", [rect((0.5, 1), pos=(0, -46), size=(width - 60, 50)), text(value, 34, ACCENT)])


def body(value, bottom=150):
    return obj("Body", [rect((0, 0), (1, 1), pos=(0, bottom / 2 - 40), size=(-80, -bottom - 80)), text(value, 24)])


def icon_interstitial():
    # The picture shows at its own size inside the card; a tap on it opens its store page.
    return dialog("IconAdInterstitial", "IconAdHandler", (760, 560), [
        obj("Caption", [rect((0.5, 1), pos=(0, -36), size=(600, 40)), text("More from the makers of busline", 26, ACCENT)]),
        obj("Picture", [rect(pos=(0, -10), size=(512, 384)),
                        image("#FFFFFF00", sprite="builtin:white", preserveAspect=False),
                        {"type": "Button", "onClick": [{"target": "dialog", "operation": "IconAdDidPressed"}]}]),
        obj("Hint", [rect((0.5, 0), pos=(0, 34), size=(600, 34)), text("Tap the picture to see it in the store", 20, MUTED)]),
        button("Close", "X", "Close", rect((1, 1), pos=(-34, -34), size=(52, 52)), CARD, 28),
    ], first="close", back="Close")


def rating():
    return dialog("RatingDialogue", "RatingDialogueHandler", (640, 330), [
        title("Enjoying busline?", 640),
        body("A rating in the store helps other drivers find the game."),
        button("Rate", "Rate", "RateButtonPressed", rect((0.5, 0), pos=(-200, 56), size=(180, 64)), GO),
        button("NotNow", "Not now", "NotNowButtonPressed", rect((0.5, 0), pos=(0, 56), size=(180, 64))),
        button("Later", "Remind me later", "RemindMeLatterButtonPressed", rect((0.5, 0), pos=(200, 56), size=(180, 64)), CARD, 22),
    ], first="later", back="NotNowButtonPressed")


def information():
    return dialog("InformationDialogue", "InformationDialogueHandler", (680, 380), [
        title("News", 680),
        body(""),
        button("Ok", "OK", "DoneInformation", rect((0.5, 0), pos=(0, 56), size=(200, 64)), GO),
    ], first="ok", back="DoneInformation")


def update():
    return dialog("UpdateDialogue", "UpdateDialogueHandler", (640, 340), [
        title("A new version is out", 640),
        body(""),
        button("Update", "Update", "UpdateButtonPress", rect((0.5, 0), pos=(-120, 56), size=(210, 64)), GO),
        button("NotNow", "Not now", "NotNowButtonPressed", rect((0.5, 0), pos=(120, 56), size=(210, 64))),
    ], first="notNow", back="NotNowButtonPressed")


def privacy():
    return dialog("PrivacyDialogue", "PrivacyPolicyHandler", (680, 380), [
        title("Your privacy", 680),
        body(""),
        button("Read", "Read the policy", "PrivacyButtonPress", rect((0.5, 0), pos=(-130, 56), size=(230, 64))),
        button("Ok", "OK", "Done", rect((0.5, 0), pos=(130, 56), size=(210, 64)), GO),
    ], first="ok", back="Done")


def write(path, data):
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print(f"wrote {os.path.relpath(path, ROOT)}")


def main():
    for name, make in [("IconAdInterstitial", icon_interstitial), ("RatingDialogue", rating),
                       ("InformationDialogue", information), ("UpdateDialogue", update), ("PrivacyDialogue", privacy)]:
        write(os.path.join(TEMPLATES, name + ".json"), make())


if __name__ == "__main__":
    main()
