"""Wind turbine page: four independent estimates."""
from kit import box, frame, label, result, spin, table

DIST_TIP = "Distance from the turbine to the observer, in metres"


def section(title, inputs, outputs):
    cells = []
    row = 0
    for caption, widget, unit, wid in inputs:
        cells += [(label(caption, mnemonic_for=wid), 0, row), (widget, 1, row), (label(unit), 2, row)]
        row += 1
    for caption, wid, unit, tip in outputs:
        cells += [(label(caption), 0, row), (result(wid, tip), 1, row), (label(unit), 2, row)]
        row += 1
    return frame(title, table(cells, row, 3))


def page():
    s1 = section("1. From sound power level and distance", [
        ("_Sound power level Lw", spin("wt_soundpower_1", 105, 0, 200, 0.5, 1,
                                       "A-weighted sound power level of the turbine"), "dB(A)", "wt_soundpower_1"),
        ("_Distance", spin("wt_distance_1", 500, 0, 10000, 10, 0, DIST_TIP), "m", "wt_distance_1"),
    ], [
        ("LAeq at the observer", "wt_laeq_1", "dB(A)", "Equivalent sound level at the observer"),
        ("Lden at the observer", "wt_lden_1", "dB", "Day-evening-night level at the observer (LAeq + 4.7)"),
    ])
    s2 = section("2. Sound power level for a wanted Lden", [
        ("Dis_tance", spin("wt_distance_2", 400, 0, 10000, 10, 0, DIST_TIP), "m", "wt_distance_2"),
        ("Wanted _Lden", spin("wt_lden_2", 47, 0, 150, 0.5, 1,
                              "Day-evening-night level wanted at the observer"), "dB", "wt_lden_2"),
    ], [
        ("LAeq at the observer", "wt_laeq_2", "dB(A)", "Equivalent sound level that gives the wanted Lden"),
        ("Sound power level Lw", "wt_soundpower_2", "dB(A)", "Sound power level of the turbine that gives the wanted Lden"),
    ])
    s3 = section("3. From electrical power", [
        ("_Electrical power P", spin("wt_electricalpower", 2000, 0, 20000, 100, 0,
                                     "Rated electrical power of the turbine, in kilowatts"), "kW", "wt_electricalpower"),
        ("Dista_nce", spin("wt_distance_3", 500, 0, 10000, 10, 0, DIST_TIP), "m", "wt_distance_3"),
    ], [
        ("Sound power level Lw", "wt_soundpower_3", "dB(A)", "Estimated sound power level: 10 lg P + 75"),
        ("LAeq at the observer", "wt_laeq_3", "dB(A)", "Equivalent sound level at the observer"),
        ("Lden at the observer", "wt_lden_3", "dB", "Day-evening-night level at the observer (LAeq + 4.7)"),
    ])
    s4 = section("4. From rotor diameter", [
        ("Rotor dia_meter D", spin("wt_rotordiameter", 80, 0, 300, 1, 1,
                                   "Diameter of the rotor, in metres"), "m", "wt_rotordiameter"),
        ("Distan_ce", spin("wt_distance_4", 500, 0, 10000, 10, 0, DIST_TIP), "m", "wt_distance_4"),
    ], [
        ("Sound power level Lw", "wt_soundpower_4", "dB(A)", "Estimated sound power level: 10 lg(swept area) + 71"),
        ("LAeq at the observer", "wt_laeq_4", "dB(A)", "Equivalent sound level at the observer"),
        ("Lden at the observer", "wt_lden_4", "dB", "Day-evening-night level at the observer (LAeq + 4.7)"),
    ])
    note = label("Each section is computed on its own as soon as one of its inputs changes. "
                 "LAeq = Lw \u2212 11 \u2212 20 lg d \u2212 0.005 d;  Lden = LAeq + 4.7.")
    return box("v", [box("h", [s1, s2], expand=True), box("h", [s3, s4], expand=True), note],
               spacing=8, border=8)
