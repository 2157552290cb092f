"""The box "Check against a limit" of the pages that compute a level at an
observer: the limit with its presets, the rounding, on the railway and road
pages a night limit, on the road page the deduction; and per level checked
the assessed level, the margin, the verdict in a coloured frame and the
distance at which the limit is met."""
from kit import box, check, choice_filled_later, eventbox, frame, label, result, spin, table

ROUNDING_TIP = ("Round the level (after the deduction) to whole decibels before it is compared, a half to the "
                "even number (47.5 becomes 48, 48.5 becomes 48), as the Dutch rules do; off: unrounded")
PRESET_TIP = ("Limits of the rules, from the file of limits installed with the program; choosing one writes "
              "its value into the limit. \u201cOwn value\u201d is any other limit")
DEDUCTION_TIP = ("Deduction from the road's level before it is compared (art. 110g of the former noise act): "
                 "2 dB where light vehicles drive 70 km/h or more, 5 dB where they drive slower; at 70 km/h or "
                 "more 3 dB for a level of 56 dB and 4 dB for 57 dB")
ASSESSED_TIP = ("The level less the deduction, rounded to whole decibels when rounding is on, "
                "one decimal when it is off")
MARGIN_TIP = "Assessed level minus the limit: above 0 the limit is exceeded by it"
VERDICT_TIP = "Whether the assessed level meets the limit: green meets, red exceeds"
DISTANCE_TIP = ("The outermost distance from 0.1 m to 10 km at which the level, with every other input as "
                "given, meets the limit, to 0.1 m; beyond it the limit is met up to 10 km")


def limit_box(prefix, unit, limit, columns, mnemonics, night=None, night_caption="Night limit", deduction=False,
              per_row=2, narrow=False, figure_width=16, transposed=False, preset_width=150,
              beside=False):
    """prefix: the page's (wt, in, sp, rt); unit: that of its levels; limit:
    the limit it opens with; columns: (ID suffix, heading, what is checked)
    per level checked, one row of figures each; mnemonics: the captions of
    the limit and the rounding, with the mnemonic each may take on its page
    (or none); night: the night limit the page opens with, for a page that
    checks its Lnight too, and night_caption the caption of the check button
    that turns that check on; per_row: inputs side by side; narrow: headings
    on two lines; figure_width: the characters of a verdict or distance on
    one line."""
    limit_caption, rounding_caption = mnemonics
    limit_id = prefix + "_limit"
    what = columns[0][2]
    # Each input as (caption, widget, unit); None for a check button that
    # takes the caption's place.
    items = [(label(limit_caption, mnemonic_for=limit_id),
              spin(limit_id, "Limit", unit, 0, 150, 1, 1, limit, "The limit that %s is checked against" % what,
                   width=5), label(unit)),
             (label("Preset", mnemonic_for=prefix + "_limit_preset"),
              choice_filled_later(prefix + "_limit_preset", PRESET_TIP, width=preset_width), None)]
    if night is not None:
        items.append((check(prefix + "_check_night", "Check the night level", night_caption, 0,
                            "Check the Lnight against a limit of its own too"),
                      spin(prefix + "_limit_night", "Night limit", unit, 0, 150, 1, 1, night,
                           "The limit that the Lnight is checked against, when the night check is on", width=5),
                      label(unit)))
    if deduction:
        items.append((label("Deduction", mnemonic_for=prefix + "_deduction"),
                      spin(prefix + "_deduction", "Deduction", "dB", 0, 5, 0.5, 1, 0, DEDUCTION_TIP, width=5),
                      label("dB")))
    items.append((check(prefix + "_rounding", "Round as the rules do", rounding_caption, 1, ROUNDING_TIP),
                  None, None))
    cells = []
    for n, (caption, widget, unit_label) in enumerate(items):
        row, col = divmod(n, per_row)
        col *= 3
        if widget is None:
            cells.append((caption, col, row, 3))
        elif unit_label is None:
            cells += [(caption, col, row), (widget, col + 1, row, 2)]
        else:
            cells += [(caption, col, row), (widget, col + 1, row), (unit_label, col + 2, row)]
    rows = (len(items) + per_row - 1) // per_row
    inputs = table(cells, rows, 3 * per_row, border=0, row_spacing=3, col_spacing=6)

    several = len(columns) > 1
    headings = [("Assessed (%s)" % unit, 1.0), ("Margin (dB)", 1.0), ("Verdict", 0.5), ("Limit met from (m)", 1.0)]
    if narrow:
        headings = [("Assessed\n(%s)" % unit, 1.0), ("Margin (dB)" if transposed else "Margin\n(dB)", 1.0),
                    ("Verdict", 0.5), ("Limit met\nfrom (m)", 1.0)]

    def named(text, heading):
        return "%s: %s" % (heading, text) if several else text

    # A row of figures per level checked, or with transposed a column each.
    def place(n, row):
        return (row, n) if transposed else (n, row)

    cells = [(label(heading, bold=not transposed, xalign=0.0 if transposed else xalign),) + place(n, 0)
             for n, (heading, xalign) in enumerate(headings, start=1)]
    for row, (suffix, heading, _) in enumerate(columns, start=1):
        cells += [
            (label(heading, bold=transposed, xalign=1.0 if transposed else 0.0),) + place(0, row),
            (result(prefix + "_assessed" + suffix, named("Assessed level", heading), unit, ASSESSED_TIP, width=4),)
            + place(1, row),
            (result(prefix + "_margin" + suffix, named("Margin", heading), "dB", MARGIN_TIP, width=4),)
            + place(2, row),
            (eventbox(prefix + "_verdict_frame" + suffix,
                      box("h", [result(prefix + "_verdict" + suffix, named("Verdict", heading), "", VERDICT_TIP,
                                       width=figure_width, xalign=0.5, wrap=True)], border=2)),)
            + place(3, row),
            (result(prefix + "_distance_limit" + suffix, named("Distance at which the limit is met", heading),
                    "m", DISTANCE_TIP, width=figure_width, wrap=True),) + place(4, row),
        ]
    shape = (5, len(columns) + 1) if transposed else (len(columns) + 1, 5)
    results = table(cells, shape[0], shape[1], border=0, row_spacing=2, col_spacing=6)
    return frame("Check against a limit", box("h" if beside else "v", [inputs, results], spacing=16 if beside else 6,
                                              border=4))
