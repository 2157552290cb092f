"""Industrial noise page: preset or free sound power, area, transfer, times."""
from check import limit_box
from kit import PERCENT_TYPED, box, combo, entry, graph, label, natural, spin, table

# Rows of in_soundpower in order; the program knows each row's sound power by
# its position, the texts only tell the user.
PRESETS = [
    ("Light industry", 65), ("Metal working", 70), ("Wood working", 68), ("Printing works", 65),
    ("Stone crushing plant", 105), ("Offices and workshops", 45), ("Warehouse", 58),
    ("Car repair garage", 65), ("Bakery", 65), ("Laundry", 65), ("Storage yard", 55),
    ("Car park", 60), ("Steel construction yard", 70), ("Plastics processing", 65),
    ("Recycling yard", 70), ("Pile driving", 110), ("Food processing", 61),
    ("Transport company", 65), ("Greenhouse horticulture", 53), ("Petrol station", 60),
    ("Builders' merchant", 65), ("Cold store", 55), ("Shop and retail", 50),
]
ROWS = ["%s (%d dB(A) per m\u00b2)" % p for p in PRESETS] + ["Other: enter the sound power below"]


def sections():
    """(title, rows of (caption, widget, unit, mnemonic target, note)); a row
    without a note has a wide widget. Mnemonics avoid the letters of the
    notebook tabs (w, u, i, r, o) and of the menus (f, e, h)."""
    return [
        ("Source", [
            ("Kind of _source", combo("in_soundpower", "Kind of source", ROWS, 0,
                                      "Kind of industrial source with its sound power level per square metre, "
                                      "to which the area term adds 10 lg(area) (with an area of 0 it is the whole source's); "
                                      "on the last row you enter your own"), None, "in_soundpower", None),
            ("Sound _power level", spin("in_soundpower_other", "Sound power level", "dB(A)", 0, 200, 1, 1, 65,
                                        "Sound power level of the source; shows the preset of the chosen kind, "
                                        "and is yours to set on the last row, \u201cOther\u201d"),
             "dB(A)", "in_soundpower_other", "the chosen kind\u2019s, or your own on \u201cOther\u201d"),
            ("_Area", spin("in_number_m2", "Area", "m\u00b2", 0, 1000000, 10, 0, 100,
                           "Area of the site; adds 10 lg(area) to the sound power level, 0 leaves it out"),
             "m\u00b2", "in_number_m2", "adds 10 lg(area); 0 leaves it out"),
        ]),
        ("Transfer", [
            ("Sour_ce height", spin("in_height", "Source height", "m", 0, 200, 0.5, 1, 5,
                                    "Height of the source above the ground"), "m", "in_height", ""),
            ("_Distance", spin("in_distance", "Distance", "m", 0, 10000, 10, 1, 100,
                               "Horizontal distance between source and observer"), "m", "in_distance", ""),
            ("_Ground factor", spin("in_fraction", "Ground factor", "", 0, 1, 0.05, 2, 0.5,
                                    "Share of soft (absorbing) ground between source and observer",
                                    percent_typed=True),
             "", "in_fraction", "a fraction from 0 to 1; " + PERCENT_TYPED.replace(" is read", "\nis read")),
            ("O_bserver height", spin("in_height_obs", "Observer height", "m", 0, 200, 0.5, 1, 1.5,
                                      "Height of the observer above the ground"), "m", "in_height_obs", ""),
        ]),
        ("Operating time", [
            ("Operating ti_me", spin("in_operational_time", "Operating time", "h", 0, 24, 0.5, 1, 24,
                                     "Hours that the source operates within the assessment period"),
             "h", "in_operational_time", "adds 10 lg(time / period)"),
            ("Assessmen_t period", spin("in_operational_time_total", "Assessment period",
                                               "h", 0, 24, 0.5, 1, 24,
                                               "Length of the assessment period over which the operating time counts; "
                                               "0 leaves the operating-time correction out"),
             "h", "in_operational_time_total", "0 leaves the operating-time correction out"),
            ("Operating time at _night", spin("in_operational_time_night", "Operating time at night", "h",
                                              0, 12, 0.1, 1, 0,
                                              "Hours of operation at night: 8 h adds 10 dB, 0.8 h nothing, less "
                                              "subtracts; 0 h, and 9 h or more, leave the night correction out"),
             "h", "in_operational_time_night", "8 h adds 10 dB; none at 0 h or from 9 h on"),
        ]),
    ]


def page():
    cells = []
    row = 0
    for title, rows in sections():
        cells.append((label(title, bold=True), 0, row, 4))
        row += 1
        for caption, widget, unit, target, note in rows:
            cells.append((label(caption, mnemonic_for=target), 0, row))
            if note is None:  # a wide widget may reach into the unit and note columns
                cells.append((box("h", [widget]), 1, row, 3))
            else:
                cells += [(widget, 1, row), (label(unit), 2, row), (label(note), 3, row)]
            row += 1
    cells += [
        (label("Result", bold=True), 0, row, 4),
        (label("Level at the observer"), 0, row + 1),
        (entry("industry_output", "Level at the observer", "dB(A)", "Sound level at the observer", width=9),
         1, row + 1),
        (label("dB(A)"), 2, row + 1),
    ]
    note = label("Level = sound power level + 10 lg(area) \u2212 transfer attenuation\n"
                 "+ operating-time and night corrections. Choosing a kind of source writes\n"
                 "its sound power level into the field below it; choose \u201cOther\u201d to enter your own.")
    checked = limit_box("in", "dB(A)", 50, [("", "Level", "the level at the observer")],
                        ("_Limit", "Round as the rules do"), figure_width=24)
    form = box("v", [table(cells, row + 2, 4, row_spacing=4, col_spacing=10), note, checked], spacing=10)
    # Beside the form, the level against distance from the source.
    return box("h", [natural(form), graph("graph_industry")], spacing=10, border=10, growing=[1])
