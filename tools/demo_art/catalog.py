"""Every picture of the demo game: its name in the file table, the file it is written to under
the game's images folder, and the function that draws it."""
from . import bg_nature, bg_rooms, bg_town, characters, effects, event_cg, masks, menu, shell, ui
from .cast import CAST, EXPRESSIONS, MOUTHS


def _entries():
    yield "ui_window_frame", "ui/window_frame", ui.window_frame
    yield "ui_name_plate", "ui/name_plate", ui.name_plate
    yield "ui_choice_button", "ui/choice_button", lambda: ui.choice_button(False)
    yield "ui_choice_button_selected", "ui/choice_button_selected", lambda: ui.choice_button(True)
    yield "ui_repeat_voice", "ui/repeat_voice", ui.repeat_voice
    yield "ui_click_wait", "ui/click_wait", ui.click_wait
    yield "bg_station_dusk", "bg/station_dusk", bg_town.station_at_dusk
    yield "bg_street_night", "bg/street_night", bg_town.street_at_night
    yield "bg_rooftop_sunset", "bg/rooftop_sunset", bg_town.rooftop_at_sunset
    yield "bg_classroom_day", "bg/classroom_day", bg_rooms.classroom_day
    yield "bg_room_night", "bg/room_night", bg_rooms.room_at_night
    yield "bg_riverbank_spring", "bg/riverbank_spring", bg_nature.riverbank_in_spring
    yield "bg_black_stars", "bg/black_stars", bg_nature.black_stars
    yield "cg_promise", "cg/promise", event_cg.promise
    yield "cg_letter", "cg/letter", event_cg.letter
    yield "mask_wipe_from_left", "mask/wipe_from_left", masks.wipe_from_left
    yield "mask_open_from_middle", "mask/open_from_middle", masks.open_from_middle
    yield "mask_blinds", "mask/blinds", masks.blinds
    yield "mask_radial", "mask/radial", masks.radial
    yield "mask_diagonal", "mask/diagonal", masks.diagonal
    yield "mask_noise", "mask/noise", masks.noise
    for name in CAST:
        yield f"chara_{name}_body", f"characters/{name}_body", lambda n=name: characters.body(n)
        for expression in EXPRESSIONS:
            yield f"chara_{name}_face_{expression}", f"characters/{name}_face_{expression}", \
                lambda n=name, e=expression: characters.face(n, e)
        for kind in MOUTHS:
            yield f"chara_{name}_mouth_{kind}", f"characters/{name}_mouth_{kind}", lambda n=name, k=kind: characters.mouth(n, k)
    yield "sparkle_strip", "characters/sparkle_strip", effects.sparkle_strip
    for frame in range(effects.SPARKLE_FRAMES):
        yield None, "characters/sparkle.bm/%04d" % (frame + 1), lambda f=frame: effects.sparkle_frame(f)
    yield "petals_strip", "effects/petals_strip", effects.petals_strip
    yield "ui_splash_bg", "ui/splash_bg", shell.splash_bg
    yield "ui_splash_logo", "ui/splash_logo", shell.splash_logo
    yield "ui_title_bg", "ui/title_bg", shell.title_bg
    yield "ui_title_logo", "ui/title_logo", shell.title_logo
    for button, label in shell.TITLE_BUTTONS:
        for state in shell.BUTTON_STATES:
            yield f"ui_title_btn_{button}_{state}", f"ui/title_btn_{button}_{state}", \
                lambda label=label, state=state: shell.title_button(label, state)
    yield "ui_dialog_frame", "ui/dialog_frame", shell.dialog_frame
    for button, label in shell.DIALOG_BUTTONS:
        for suffix, selected in (("", False), ("_selected", True)):
            yield f"ui_dialog_{button}{suffix}", f"ui/dialog_{button}{suffix}", \
                lambda label=label, selected=selected: shell.dialog_button(label, selected)
    for state in menu.STATES:
        yield f"ui_menu_btn_bg_{state}", f"ui/menu_btn_bg_{state}", lambda state=state: menu.button_bg(state)
    for button, _, _ in menu.ITEMS:
        for state in menu.STATES:
            yield f"ui_menu_item_{button}_{state}", f"ui/menu_item_{button}_{state}", \
                lambda button=button, state=state: menu.item(button, state)
    for kind in ("skip", "auto"):
        yield f"ui_indicator_{kind}", f"ui/indicator_{kind}", lambda kind=kind: menu.indicator(kind)


# (file-table name or None for a frame of a frame folder, path under images/ without
# extension, drawing function returning a paint.Layer)
PICTURES = list(_entries())


# (path under images/, function returning the file's text): the files beside the pictures
# that the game reads with them.
TEXTS = [("characters/sparkle.bm.json", effects.sparkle_timing)]
