"""Railway page: seven train categories, rail type, transfer and six results."""
from check import limit_box
from kit import bold_text, box, combo, entry, form_rows, frame, graph, label, natural, spin, grid, swatch, table

CATEGORIES = [
    "1  Block-braked passenger trains",
    "2  Disc-braked passenger trains",
    "3  Block-braked freight trains",
    "4  Block-braked diesel multiple units",
    "5  High-speed trains",
    "6  Disc-braked multiple units",
    "7  Light rail and metro",
]
RAIL_TYPES = [
    "1  Continuous welded rail, concrete sleepers",
    "2  Continuous welded rail, wooden sleepers",
    "3  Jointed rail or rail with switches",
    "4  Rail on a steel bridge",
    "5  Welded rail on slab track, absorbing",
    "6  Welded rail on slab track",
    "7  Jointed rail on slab track",
    "8  Level crossing or embedded rail",
]
# Initial traffic per category: day, evening, night, speed, braking speed, braking fractions.
EXAMPLE = {
    1: (8, 4, 2, 120, 80, 0.1, 0.1, 0.1),
    2: (4, 2, 1, 140, 90, 0.1, 0.1, 0.1),
    3: (2, 1, 2, 80, 60, 0.2, 0.2, 0.2),
}
# Per column: ID pattern, heading, what the field is in the table of fields,
# unit, range, step, digits, tooltip.
COLUMNS = [
    ("sp_qins_day_%d", "Day", "trains per hour, day", "trains/h", 0, 100, 1, 1,
     "Trains per hour in the day period of category %d"),
    ("sp_qins_evening_%d", "Evening", "trains per hour, evening", "trains/h", 0, 100, 1, 1,
     "Trains per hour in the evening period of category %d"),
    ("sp_qins_night_%d", "Night", "trains per hour, night", "trains/h", 0, 100, 1, 1,
     "Trains per hour in the night period of category %d"),
    ("sp_speed_train_%d", "Non-braking", "speed of the non-braking trains", "km/h", -300, 300, 5, 0,
     "Speed of the non-braking trains of category %d; a negative speed uses the category's "
     "alternative coefficients"),
    ("sp_speed_break_%d", "Braking", "speed of the braking trains", "km/h", -300, 300, 5, 0,
     "Speed of the braking trains of category %d; a negative speed uses the category's "
     "alternative coefficients"),
    ("sp_bf_day_%d", "Day", "braking fraction, day", "", 0, 1, 0.05, 2,
     "Fraction of the trains of category %d that brake in the day period"),
    ("sp_bf_evening_%d", "Evening", "braking fraction, evening", "", 0, 1, 0.05, 2,
     "Fraction of the trains of category %d that brake in the evening period"),
    ("sp_bf_night_%d", "Night", "braking fraction, night", "", 0, 1, 0.05, 2,
     "Fraction of the trains of category %d that brake in the night period"),
]

RESULTS = [  # swatch, entry, caption, unit, tip
    ("eventbox12", "sp_e_day", "Emission day", "dB", "Emission value of the day period, all categories together"),
    ("eventbox13", "sp_e_evening", "Emission evening", "dB",
     "Emission value of the evening period, all categories together"),
    ("eventbox14", "sp_e_night", "Emission night", "dB",
     "Emission value of the night period, all categories together"),
    ("eventbox15", "sp_e_etmaal", "24-hour emission\n(Lden-weighted)", "dB",
     "Day 12 h, evening 4 h at +5 dB, night 8 h at +10 dB, averaged energetically"),
    ("eventbox16", "sp_night_dba", "Lnight at the observer", "dB",
     "Night emission plus the transfer from track to observer"),
    ("eventbox17", "sp_lden_dba", "Lden at the observer", "dB",
     "24-hour emission (Lden-weighted) plus the transfer from track to observer"),
]


GROUPS = [("Trains per hour", 3), ("Speed (km/h)", 2), ("Braking fraction", 3)]


def traffic_table():
    cells = []
    groups = []
    col = 1
    for caption, span in GROUPS:
        cells.append((label(caption, bold=True, xalign=0.5), col, 0, span))
        groups += [bold_text(caption)] * span
        col += span
    cells.append((label("Category", bold=True), 0, 1))
    for col, (_, caption, *_rest) in enumerate(COLUMNS, start=1):
        cells.append((label(caption, xalign=0.5), col, 1))
    rows = []
    for cat in range(1, 8):
        values = EXAMPLE.get(cat, (0, 0, 0, 100, 80, 0, 0, 0))
        first = COLUMNS[0][0] % cat
        text = "_" + CATEGORIES[cat - 1]
        rows.append((text, [c[0] % cat for c in COLUMNS]))
        cells.append((label(text, mnemonic_for=first), 0, cat + 1))
        category = "Category %d (%s)" % (cat, CATEGORIES[cat - 1].split(None, 1)[1].lower())
        for col, (pattern, _, what, unit, lower, upper, step, digits, tip) in enumerate(COLUMNS, start=1):
            cells.append((spin(pattern % cat, "%s: %s" % (category, what), unit, lower, upper, step, digits,
                               values[col - 1], tip % cat, width=5), col, cat + 1))
    grid("railway", bold_text("Category"), list(zip(groups, (c[1] for c in COLUMNS))), rows)
    return table(cells, 9, 9, col_spacing=4)


def path_box():
    # Mnemonics avoid the letters of the notebook tabs (w, u, i, r, o) and of
    # the menus (f, e, h); the categories take the digits.
    rail_type = box("v", [
        label("Track _type", mnemonic_for="sp_rail_type"),
        combo("sp_rail_type", "Track type", RAIL_TYPES, 1,
              "Kind of track structure; sets the track type correction of each category"),
    ], spacing=4)
    path = table(form_rows([
        ("_Absorbing ground fraction", spin("sp_abs_soil_fraction", "Absorbing ground fraction", "",
                                            0, 1, 0.05, 2, 0.5,
                                            "Fraction of soft, absorbing ground between track and observer: "
                                            "0 hard, 1 all soft"), "", "sp_abs_soil_fraction"),
        ("_Distance to track", spin("sp_dist_obs", "Distance to the track", "m", 0, 5000, 5, 1, 25,
                                    "Horizontal distance from the track to the observer"), "m", "sp_dist_obs"),
        ("Trac_k height", spin("sp_height_track", "Track height", "m", 0, 100, 0.5, 1, 0.5,
                               "Height of the track (the source)"), "m", "sp_height_track"),
        ("O_bserver height", spin("sp_height_obs", "Observer height", "m", 0, 200, 0.5, 1, 5,
                                  "Height of the observer"), "m", "sp_height_obs"),
        ("Ref_lection", spin("sp_reflection", "Reflection correction", "dB", 0, 1, 0.1, 1, 0,
                             "Reflection correction added at the observer"), "dB", "sp_reflection"),
    ]), 5, 3, border=0)
    return box("v", [rail_type, path, label(TRAFFIC_NOTES)], spacing=8, border=6)


def results_box():
    cells = []
    for n, (eb, wid, caption, unit, tip) in enumerate(RESULTS):
        # The entry sits inside a padded box so that the swatch shows around
        # it. A caption may break across lines; its field's name is on one.
        name = caption.replace("\n", " ")
        shown = swatch(eb, "%s: colour" % name,
                       box("h", [entry(wid, name, unit, tip)], border=4), tip="Colour of the level")
        cells += [(label(caption), 0, n), (shown, 1, n), (label(unit), 2, n)]
    return box("v", [table(cells, 6, 3, border=0, row_spacing=2), label(RESULT_NOTES)], spacing=8, border=6)


# Notes on the traffic, under the track, and on the results, under them.
TRAFFIC_NOTES = ("A speed of 0 leaves that part of the trains\n"
                 "out; a negative speed uses the category's\n"
                 "second set of coefficients. The braking\n"
                 "fraction is the share of the trains that\n"
                 "brake: 0.25 is a quarter of them.")
RESULT_NOTES = ("The levels at the observer are the night\n"
                "emission and the Lden-weighted 24-hour\n"
                "emission plus the transfer from track to\n"
                "observer.\n"
                "Swatches: green below 50 dB, yellow at\n"
                "50 dB, red at 100 dB and above.")


def page():
    # Beside the traffic, the check of the levels at the observer against a
    # limit, and under it the levels against distance from the track; under
    # the traffic, and beside the check and the graph, the track and the
    # results, so that the results lie as high on the page as the traffic
    # leaves room for.
    checked = limit_box("sp", "dB", 55, [("", "Lden", "the Lden"), ("_night", "Lnight", "the Lnight")],
                        ("Li_mit (Lden)", "Rou_nd as the rules do"), night=40,
                        night_caption="Ni_ght limit", per_row=1, figure_width=12, transposed=True,
                        narrow=True, preset_width=100)
    return table([
        (natural(frame("Traffic per category", traffic_table())), 0, 0),
        (box("v", [natural(checked), graph("graph_railway")], spacing=8, growing=[1]), 1, 0, 1, 2, "xy"),
        (box("h", [frame("Track and path", path_box()), frame("Results", results_box())], spacing=8,
             expand=True), 0, 1, 1, 1, "y"),
    ], 2, 2, border=8, row_spacing=8, col_spacing=8)
