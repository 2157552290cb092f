"""Wind turbine page: four independent estimates."""
from check import limit_box
from kit import box, frame, graph, label, natural, result, spin, table

DIST_TIP = "Distance from the turbine to the observer"
LAEQ_TIP = "Equivalent sound level at the observer"
LDEN_TIP = "Day-evening-night level at the observer (LAeq + 4.7)"


def distance(n, value, caption):
    return (caption, spin("wt_distance_%d" % n, "Section %d: Distance" % n, "m", 0, 10000, 10, 1, value,
                          DIST_TIP), "m", "wt_distance_%d" % n)


def section(n, title, inputs, outputs):
    """inputs: (caption, widget, unit, ID); outputs: (caption, ID, unit, tip).
    A result's name in the table of fields is its caption with the section."""
    cells = []
    row = 0
    for caption, widget, unit, wid in inputs:
        cells += [(label(caption, mnemonic_for=wid), 0, row), (widget, 1, row), (label(unit), 2, row)]
        row += 1
    for caption, wid, unit, tip in outputs:
        cells += [(label(caption), 0, row), (result(wid, "Section %d: %s" % (n, caption), unit, tip), 1, row),
                  (label(unit), 2, row)]
        row += 1
    return frame(title, table(cells, row, 3))


def page():
    # Mnemonics avoid the letters of the notebook tabs (w, u, i, r, o) and
    # of the menus (f, e, h).
    s1 = section(1, "1. From sound power level and distance", [
        ("_Sound power level Lw", spin("wt_soundpower_1", "Section 1: Sound power level Lw", "dB(A)",
                                       0, 200, 0.5, 1, 105, "A-weighted sound power level of the turbine"),
         "dB(A)", "wt_soundpower_1"),
        distance(1, 500, "_Distance"),
    ], [
        ("LAeq at the observer", "wt_laeq_1", "dB(A)", LAEQ_TIP),
        ("Lden at the observer", "wt_lden_1", "dB", LDEN_TIP),
    ])
    s2 = section(2, "2. Sound power level for a wanted Lden", [
        distance(2, 400, "Dis_tance"),
        ("Wanted _Lden", spin("wt_lden_2", "Section 2: Wanted Lden", "dB", 0, 150, 0.5, 1, 47,
                              "Day-evening-night level wanted at the observer"), "dB", "wt_lden_2"),
    ], [
        ("LAeq at the observer", "wt_laeq_2", "dB(A)", "Equivalent sound level that gives the wanted Lden"),
        ("Sound power level Lw", "wt_soundpower_2", "dB(A)", "Sound power level of the turbine that gives the wanted Lden"),
    ])
    s3 = section(3, "3. From electrical power", [
        ("Electrical _power P", spin("wt_electricalpower", "Section 3: Electrical power P", "kW",
                                     0, 20000, 100, 0, 2000, "Rated electrical power of the turbine"),
         "kW", "wt_electricalpower"),
        distance(3, 500, "Dista_nce"),
    ], [
        ("Sound power level Lw", "wt_soundpower_3", "dB(A)", "Estimated sound power level: 10 lg P + 75"),
        ("LAeq at the observer", "wt_laeq_3", "dB(A)", LAEQ_TIP),
        ("Lden at the observer", "wt_lden_3", "dB", LDEN_TIP),
    ])
    s4 = section(4, "4. From rotor diameter", [
        ("Rotor dia_meter D", spin("wt_rotordiameter", "Section 4: Rotor diameter D", "m", 0, 300, 1, 1, 80,
                                   "Diameter of the rotor"), "m", "wt_rotordiameter"),
        distance(4, 500, "Distan_ce"),
    ], [
        ("Sound power level Lw", "wt_soundpower_4", "dB(A)", "Estimated sound power level: 10 lg(swept area) + 71"),
        ("LAeq at the observer", "wt_laeq_4", "dB(A)", LAEQ_TIP),
        ("Lden at the observer", "wt_lden_4", "dB", LDEN_TIP),
    ])
    note = label("Each section is computed on its own as soon as one of its inputs changes. "
                 "LAeq = Lw \u2212 11 \u2212 20 lg d \u2212 0.005 d;  Lden = LAeq + 4.7.")
    checked = limit_box("wt", "dB", 47, [("_%d" % n, "Section %d" % n, "the Lden of section %d" % n)
                                         for n in (1, 3, 4)], ("Limit _value", "Round _as the rules do"),
                        per_row=1, beside=True, figure_width=24)
    form = box("v", [box("h", [s1, s2], expand=True), box("h", [s3, s4], expand=True), note, checked],
               spacing=8)
    # Below the sections, the Lden of sections 1, 3 and 4 against distance.
    return box("v", [natural(form), graph("graph_wind")], spacing=8, border=8, growing=[1])
