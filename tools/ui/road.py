"""Road traffic page: traffic, emission corrections, transfer and results."""
from check import limit_box
from kit import (PERCENT_TYPED, bold_text, box, combo, entry, eventbox, form_rows, frame, graph, grid, label, natural, result,
                 spin, swatch, table)

# Vehicle classes of the emission formulas: ID prefix, caption with its
# mnemonic, the short name in running text and the name that says what the
# class holds. The medium-heavy class (buses, two-axle lorries) and the heavy
# class make up the heavy share. Mnemonics avoid the letters of the notebook
# tabs (w, u, i, r, o) and of the menus (f, e, h).
CLASSES = [("mb", "Motorc_ycles", "motorcycles", "motorcycles"),
           ("car", "_Light", "light vehicles", "light vehicles (cars, vans)"),
           ("vans", "_Medium-heavy", "medium-heavy vehicles", "medium-heavy vehicles (buses, two-axle lorries)"),
           ("truck", "Hea_vy", "heavy vehicles", "heavy vehicles")]
PERIODS = ["day", "evening", "night"]
# Example road: traffic per hour (day, evening, night) of each class, and one speed for all.
EXAMPLE = {"mb": (10, 5, 2), "car": (1000, 300, 100), "vans": (50, 15, 5), "truck": (50, 15, 5)}
SPEED = 50
SURFACES = [
    "Porous asphalt",
    "Dense asphalt concrete (reference)",
    "Cement concrete",
    "Block paving",
]


def traffic_table():
    cells = [(label("Vehicle class", bold=True), 0, 1),
             (label("Vehicles per hour", bold=True, xalign=0.5), 1, 0, 3),
             (label("Speed (km/h)", bold=True, xalign=0.5), 4, 0, 3)]
    for n, p in enumerate(PERIODS * 2):
        cells.append((label(p.capitalize(), xalign=0.5), n + 1, 1))
    columns = [(bold_text(group), p.capitalize()) for group in ("Vehicles per hour", "Speed (km/h)")
               for p in PERIODS]
    rows = []
    for row, (cls, caption, plain, long_name) in enumerate(CLASSES, start=2):
        rows.append((caption, ["%s_%s" % (cls, p) for p in PERIODS] + ["%s_speed_%s" % (cls, p) for p in PERIODS]))
        cells.append((label(caption, mnemonic_for="%s_day" % cls), 0, row))
        for n, p in enumerate(PERIODS):
            cells.append((spin("%s_%s" % (cls, p), "%s per hour, %s" % (plain.capitalize(), p), "vehicles/h",
                               0, 100000, 10, 0, EXAMPLE[cls][n],
                               "%s per hour in the %s period" % (long_name.capitalize(), p), width=6),
                          n + 1, row))
            cells.append((spin("%s_speed_%s" % (cls, p), "Speed of %s, %s" % (plain, p), "km/h", 0, 200, 5, 0, SPEED,
                               "Speed of %s in the %s period; day and night speeds below 40 count as 40"
                               % (long_name, p), width=5),
                          n + 4, row))
    grid("road", bold_text("Vehicle class"), columns, rows)
    return table(cells, 6, 7, col_spacing=6)


def term_rows(rows, start=0):
    """rows of (caption, label ID, tooltip[, unit]) -> table cells of results;
    a caption may break across lines, its field's name is on one line."""
    cells = []
    for n, r in enumerate(rows):
        caption, wid, tip = r[:3]
        unit = r[3] if len(r) > 3 else "dB"
        name = caption.replace("\n", " ")
        cells += [(label(caption), 0, start + n), (result(wid, name, unit, tip, width=6), 1, start + n),
                  (label(unit), 2, start + n)]
    return cells


def page():
    surface_row = box("h", [label("Road surface ty_pe", mnemonic_for="rt_road_surface"),
                            combo("rt_road_surface", "Road surface type", SURFACES, 1,
                                  "Kind of road surface; sets the surface correction")], spacing=8)
    spins = [
        ("In_tersection distance", spin("rt_intersection", "Intersection distance", "m", 0, 1000, 10, 1, 0,
                                        "Distance to the nearest intersection with traffic lights; "
                                        "0, or 150 m and more: no correction"), "m", "rt_intersection"),
        ("Refle_cting objects", spin("rt_object_fraction", "Reflecting objects", "%", 0, 100, 5, 0, 0,
                                     "Share of the opposite road side taken by reflecting buildings"),
         "%", "rt_object_fraction"),
        ("Ob_ject height", spin("rt_height_object", "Object height", "m", 0, 200, 0.5, 1, 0,
                                "Height of the reflecting objects"), "m", "rt_height_object"),
        ("Object _distance", spin("rt_distance_object", "Object distance", "m", 0, 1000, 5, 1, 0,
                                  "Distance of the reflecting objects"), "m", "rt_distance_object"),
    ]
    emission_in = form_rows(spins)
    emission_out = term_rows([
        ("Emission corrections", "height_object_C",
         "The corrections below are added to the emission of each period", ""),
        ("Intersection correction", "intersection_C", "Correction for a nearby intersection"),
        ("Surface correction (night)", "road_surface_C", "Road surface correction of the night period"),
        ("Reflection correction", "object_fraction_C", "Correction for reflecting objects across the road"),
        ("Sum of corrections", "distance_object_C", "Intersection + reflection + night surface correction"),
    ])
    # The emission of each period with its corrections, and the 24-hour
    # emission weighted as Lden weights the periods.
    emission_levels = term_rows([
        ("Emission day", "rt_emission_day", "Emission of the day period, all vehicle classes with the corrections"),
        ("Emission evening", "rt_emission_evening",
         "Emission of the evening period, all vehicle classes with the corrections"),
        ("Emission night", "rt_emission_night",
         "Emission of the night period, all vehicle classes with the corrections"),
        ("24-hour emission (Lden-weighted)", "rt_emission_24h",
         "Day 12 h, evening 4 h at +5 dB, night 8 h at +10 dB, averaged energetically"),
    ])
    # Under the surface type the inputs and the corrections beside them,
    # under both the emissions, two by two.
    levels = [(widget, column + 3 * (row % 2), row // 2) for widget, column, row in emission_levels]
    emission = box("v", [surface_row,
                         box("h", [table(emission_in, len(spins), 3, border=0, row_spacing=2),
                                   table(emission_out, 5, 3, border=0)], spacing=16),
                         table(levels, 2, 6, border=0, row_spacing=2, col_spacing=8)], border=6)
    transfer_in = form_rows([
        ("An_gle of view", spin("rt_angle", "Angle of view", "\u00b0", 0, 360, 5, 0, 180,
                                "Angle under which the observer sees the road; 0 leaves the term out"),
         "\u00b0", "rt_angle"),
        ("_Soft ground factor", spin("rt_surface_factor", "Soft ground factor", "", 0, 1, 0.05, 2, 0.5,
                                     "Share of soft ground between road and observer", percent_typed=True),
         "", "rt_surface_factor"),
    ]) + [
        (label("Soft ground: a fraction from 0 to 1; " + PERCENT_TYPED.replace(" above 1", "\nabove 1")), 0, 2, 3),
    ] + form_rows([
        ("Hori_zontal distance", spin("rt_distance_observer", "Horizontal distance to the observer", "m",
                                      0, 5000, 5, 1, 50, "Horizontal distance from the road to the observer"),
         "m", "rt_distance_observer"),
        ("Ro_ad height", spin("rt_height_road", "Road height", "m", -20, 100, 0.5, 1, 0, "Height of the road surface"),
         "m", "rt_height_road"),
        ("O_bserver height", spin("rt_height_observer", "Observer height", "m", -20, 200, 0.5, 1, 4,
                                  "Height of the observer"), "m", "rt_height_observer"),
    ], start=3)
    transfer_out = term_rows([
        ("Angle term", "angle_C", "10 lg(127 / angle of view)"),
        ("Ground term", "surface_factor_C", "Attenuation by soft ground between road and observer"),
        ("Distance term (10 lg r)", "distance_observer_C", "10 lg r, r the slant distance"),
        ("Air absorption", "height_road_C", "0.035 \u00b7 r^0.75, r the slant distance"),
        ("Meteorological correction", "height_observer_C",
         "3.5 \u2212 3.5 \u00b7 e^(\u22120.04 \u00b7 r / (road height + observer height + 0.75)), never below 0"),
        ("Total attenuation", "rt_total_C", "Sum of the five transfer terms"),
    ], start=6)

    def level_frame(wid, name, inner):
        # The event box paints only inside its own border, so the margin that
        # shows the colour lies in a box within it.
        return swatch(wid, name, box("h", [inner], border=5, expand=True))

    results = table([
        (label("Lden at the observer", bold=True), 0, 0),
        (level_frame("eventbox10", "Lden at the observer: colour",
                     entry("rt_total_etmaal", "Lden at the observer", "dB",
                           "Received day-evening-night level (Lden)")),
         1, 0),
        (label("dB"), 2, 0),
        (label("Lnight at the observer", bold=True), 0, 1),
        (level_frame("eventbox11", "Lnight at the observer: colour",
                     entry("rt_total_night", "Lnight at the observer", "dB", "Received night level (Lnight)")), 1, 1),
        (label("dB"), 2, 1),
    ], 2, 3, border=0)
    # The note under the levels, outside their table, so that their columns
    # keep their own width and the levels stay near their captions.
    results = box("v", [results, label("Frame colour: green when quiet, yellow at 50 dB,\n"
                                       "orange-red from 96.1 dB on.")], spacing=3, border=6)
    # The screen's height and its effect on one row.
    screen = table(form_rows([
        ("Scree_n height", spin("screen_height", "Screen height", "m", 0, 10, 1, 1, 2,
                                "Height of a noise screen beside the road, counted in whole metres", width=5),
         "m", "screen_height")]) + [
        (label("Screen effect"), 3, 0),
        (result("label_screen_effect", "Screen effect", "dB",
                "Estimated reduction by the screen; \u22121 when the observer is more than 1 m below the road",
                width=5), 4, 0),
        (label("dB"), 5, 0)], 1, 6)
    background = table(form_rows([
        ("Bac_kground level", spin("rt_back_lden", "Background level", "dB", 0, 120, 1, 1, 45,
                                   "Background Lden; 0 means none is given"), "dB", "rt_back_lden")]) + [
        (label("Distance to background"), 0, 1),
        (result("rt_back_distance", "Distance to background", "m",
                "Distance at which the road's Lden falls to the background level (between 8 and 999 m)"), 1, 1),
        (label("m"), 2, 1)], 2, 3)
    # The graph of the received levels against distance under the traffic
    # and emission, growing with the window; the screen, transfer and
    # results beside them, read in the same order as before the graph came.
    # Beside the graph, the check of the received levels against a limit.
    checked = limit_box("rt", "dB", 48, [("", "Lden", "the Lden"), ("_night", "Lnight", "the Lnight")],
                        ("Limit (Lden)", "Round as the rules do"), night=40, deduction=True,
                        narrow=True, figure_width=12, preset_width=120)
    left = box("v", [natural(box("v", [frame("Traffic", traffic_table()),
                                        eventbox("eventbox6", frame("Emission", emission))])),
                     box("h", [graph("graph_road", width=230), box("v", [checked])], spacing=8, growing=[0])],
               growing=[1])
    right = box("v", [
        eventbox("eventbox8", frame("Screen estimate", screen)),
        eventbox("eventbox7", frame("Transfer to the observer", table(transfer_in + transfer_out, 12, 3))),
        frame("Received levels", results),
        eventbox("eventbox9", frame("Background distance", background)),
    ])
    return box("h", [left, right], spacing=8, border=8, growing=[0])
