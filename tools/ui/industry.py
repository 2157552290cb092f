"""Industrial noise page: preset or free sound power, area, transfer, times."""
from kit import box, combo, entry, frame, label, spin, table, form_rows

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
ROWS = ["%s (%d dB(A))" % p for p in PRESETS] + ["Other: enter the sound power below"]


def page():
    source = form_rows([
        ("Kind of _source", combo("in_soundpower", ROWS,
                                  "Kind of industrial source; the last row lets you enter the sound power"),
         "", "in_soundpower"),
        ("Sound _power level", spin("in_soundpower_other", 65, 0, 200, 1, 1,
                                    "Sound power level of the source; shows the preset of the chosen row, "
                                    "and is yours to set on the row \u201cOther\u201d"), "dB(A)", "in_soundpower_other"),
        ("_Area", spin("in_number_m2", 100, 0, 1000000, 10, 0,
                       "Area of the site in square metres; adds 10 lg(area) to the sound power"), "m\u00b2", "in_number_m2"),
    ])
    path = form_rows([
        ("Source _height", spin("in_height", 5, 0, 200, 0.5, 1, "Height of the source above the ground"),
         "m", "in_height"),
        ("_Distance", spin("in_distance", 100, 0, 10000, 10, 0,
                           "Horizontal distance between source and observer"), "m", "in_distance"),
        ("_Ground factor", spin("in_fraction", 0.5, 0, 100, 0.05, 2,
                                "Share of soft (absorbing) ground between source and observer: "
                                "a fraction from 0 to 1, or a percentage above 1.01"), "fraction or %", "in_fraction"),
        ("_Observer height", spin("in_height_obs", 1.5, 0, 200, 0.5, 1, "Height of the observer above the ground"),
         "m", "in_height_obs"),
    ])
    times = form_rows([
        ("Operating _time", spin("in_operational_time", 24, 0, 24, 0.5, 1,
                                 "Hours that the source operates within the period below"), "h", "in_operational_time"),
        ("Of a _period of", spin("in_operational_time_total", 24, 0, 24, 0.5, 1,
                                 "Length of the period against which the operating time counts; "
                                 "0 leaves the operating-time correction out"), "h", "in_operational_time_total"),
        ("Operating time at _night", spin("in_operational_time_night", 0, 0, 12, 0.5, 1,
                                          "Hours of operation at night; 8 h adds 10 dB, 0 or 9 h and more add nothing"),
         "h", "in_operational_time_night"),
    ])
    out = table([(label("_Level at the observer", mnemonic_for="industry_output", bold=False), 0, 0),
                 (entry("industry_output", "Sound level at the observer, in dB(A)", width=9), 1, 0),
                 (label("dB(A)"), 2, 0)], 1, 3)
    return box("v", [
        frame("Source", table(source, 3, 3)),
        frame("Transfer", table(path, 4, 3)),
        frame("Operating time", table(times, 3, 3)),
        frame("Result", out),
    ], spacing=8, border=10)
