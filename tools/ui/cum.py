"""Cumulation page: six kinds of source summed into one cumulative level."""
from kit import box, eventbox, graph, label, natural, result, spin, table

# Input, suffix of its level label, its percentage label, caption, what it is,
# initial level. Mnemonics avoid the letters of the notebook tabs (w, u, i, r,
# o) and of the menus (f, e, h).
SOURCES = [
    ("cum_road", "rt", "cum_highly_road", "Roa_d traffic", "road traffic", 60),
    ("cum_train", "tn", "cum_highly_train", "Rai_lway", "railway traffic", 55),
    ("cum_air", "an", "cum_highly_air", "_Aircraft", "air traffic", 50),
    ("cum_industry", "in", "cum_highly_industry", "I_ndustry", "industry", 45),
    ("cum_impuls", "imp", "cum_highly_impuls", "Im_pulse noise", "impulse noise (e.g. shooting ranges)", 40),
    ("cum_wind", "wt", "cum_highly_wind", "Wind _turbines", "wind turbines", 35),
]

# The widget name by which the theme writes light text: that of the texts on
# the dark red boxes.
ON_DARK = "noisecalc-on-dark"


def page():
    cells = [
        (label("Source", bold=True), 0, 0),
        (label("Level", bold=True, xalign=1.0), 1, 0),
        (eventbox("cum_annoyed", label("Annoyance-equivalent level", bold=True, xalign=1.0), border=2), 3, 0, 2),
        (eventbox("cum_highly_annoyed", label("Highly annoyed", bold=True, xalign=1.0, name=ON_DARK), border=2),
         5, 0),
    ]
    for n, (wid, code, highly, caption, what, value) in enumerate(SOURCES, start=1):
        plain = caption.replace("_", "")
        cells += [
            (label(caption, mnemonic_for=wid), 0, n),
            (spin(wid, "%s: level" % plain, "dB", 0, 150, 1, 1, value, "Level of %s at this place" % what), 1, n),
            (label("dB"), 2, n),
            (eventbox("cum_eb_annoyed_" + code,
                      result("cum_annoyed_" + code, "%s: annoyance-equivalent level" % plain, "dB",
                             "Level of %s as the road-traffic level that annoys as much" % what),
                      border=2), 3, n),
            (label("dB"), 4, n),
            (eventbox("cum_eb_highly_annoyed_" + code,
                      result(highly, "%s: highly annoyed" % plain, "%",
                             "Share of people highly annoyed by %s alone" % what, name_in_theme=ON_DARK),
                      border=2), 5, n),
        ]
    n = len(SOURCES) + 1
    cells += [
        (eventbox("cum_eb_result0", label("Cumulative level", bold=True), border=2), 0, n, 3),
        (eventbox("cum_eb_result1", result("cum_result", "Cumulative level", "dB",
                                           "Energetic sum of the six annoyance-equivalent levels"), border=2), 3, n),
        (label("dB"), 4, n),
        (eventbox("cum_eb_result2", result("cum_result2", "Cumulative level: highly annoyed", "%",
                                           "Share of people highly annoyed by all sources together"),
                  border=2), 5, n),
    ]
    note = label("Each source is converted to the road-traffic level that annoys as much; these annoyance-equivalent "
                 "levels are summed energetically.\nA source below its threshold (0 dB, or 10 dB for industry and wind) "
                 "counts as 0 dB.\nThe results appear as soon as you change a level.")
    # Below, the equivalent levels as bars, each with its share of highly
    # annoyed people.
    return box("v", [natural(table(cells, n + 1, 6, col_spacing=10)), note, graph("graph_cumulation")],
               spacing=10, border=10, growing=[2])
