"""Building blocks of the interface description (GtkBuilder XML for GTK 2.24).

Every input and result is made by one call here that also records what it
is (a label that stands alone, its unit, range, step, digits and the value
the program opens with), so that tools/make_ui.py writes both the
description and the table of fields from the same call.
"""
from xml.sax.saxutils import escape, quoteattr

adjustments = []   # top-level GtkAdjustment and GtkListStore objects
fields = {}        # widget ID -> what the table of fields says of it
grids = []         # the tables of inputs that the report lays out as the window does
_counter = [0]

# How the fields whose number may be typed as a percentage say so.
PERCENT_TYPED = "a number typed above 1 is read as a percentage (50 becomes 0.50)"


def auto_id(kind):
    _counter[0] += 1
    return "%s_%d" % (kind, _counter[0])


def prop(name, value, translatable=False):
    if isinstance(value, bool):
        value = "True" if value else "False"
    t = ' translatable="yes"' if translatable else ""
    return '<property name="%s"%s>%s</property>' % (name, t, escape(str(value)))


def obj(cls, oid, props, children=""):
    return '<object class="%s" id=%s>%s%s</object>' % (cls, quoteattr(oid), "".join(props), children)


def child(widget, packing=None, extra=""):
    pk = ""
    if packing:
        pk = "<packing>%s</packing>" % "".join(prop(k, v) for k, v in packing.items())
    return "<child%s>%s%s</child>" % (extra, widget, pk)


def number_text(value):
    """A bound as people read it: no trailing zeros, a real minus sign."""
    text = ("%.6f" % value).rstrip("0").rstrip(".")
    if text == "-0":
        text = "0"
    return text.replace("-", "\u2212")


def range_text(lower, upper, unit):
    """'0 to 5000 m', '0 to 360°', '0 to 1'."""
    text = "%s to %s" % (number_text(lower), number_text(upper))
    if not unit:
        return text
    return text + (unit if unit == "\u00b0" else " " + unit)


def _record(wid, **record):
    if wid in fields:
        raise ValueError("%s is made twice" % wid)
    fields[wid] = record


# ---- widgets -----------------------------------------------------------------

def spin(wid, name, unit, lower, upper, step, digits, value, tip, width=8, percent_typed=False):
    """A number input. name stands alone (as in a table of all fields); tip
    says what the number is, and the range and unit are added to it here.
    A percent_typed field holds a fraction from 0 to 1 and says that a
    number typed above 1 is read as a percentage."""
    if not lower <= value <= upper:
        raise ValueError("%s opens with %r outside %r..%r" % (wid, value, lower, upper))
    if round(step * 10 ** digits, 9) % 1:
        raise ValueError("%s steps by %r, finer than its %d digits show" % (wid, step, digits))
    if percent_typed:
        if (lower, upper, unit) != (0, 1, ""):
            raise ValueError("%s: a percentage may be typed only in a fraction from 0 to 1" % wid)
        tip = "%s: a fraction from %s; %s." % (tip, range_text(lower, upper, unit), PERCENT_TYPED)
    else:
        tip = "%s. %s." % (tip, range_text(lower, upper, unit))
    _record(wid, kind="SPIN", name=name, unit=unit, lower=lower, upper=upper, step=step,
            digits=digits, value=value)
    adj = "adj_" + wid
    adjustments.append(obj("GtkAdjustment", adj, [
        prop("lower", lower), prop("upper", upper), prop("value", value),
        prop("step_increment", step), prop("page_increment", step * 10),
        prop("page_size", 0)]))
    return obj("GtkSpinButton", wid, [
        prop("visible", True), prop("can_focus", True), prop("adjustment", adj),
        prop("digits", digits), prop("numeric", False), prop("width_chars", width),
        prop("xalign", 1.0), prop("tooltip_text", tip, True)])


def bold_text(text):
    """The text of a caption in bold, as its label holds it."""
    return "<b>%s</b>" % escape(text)


def grid(page, corner, columns, rows):
    """Records a table of inputs: page key, the caption over the row labels,
    columns as (caption of their group, caption), rows as (label, field IDs
    left to right); captions as their labels hold them."""
    grids.append((page, corner, columns, rows))


# Labels with a line longer than LONG_LINE characters (notes) wrap at about
# WRAP_CHARS characters of the user's font rather than widen their page.
LONG_LINE = 70
WRAP_CHARS = 60


def label(text, mnemonic_for=None, xalign=0.0, wid=None, tip=None, markup=False, bold=False,
          name=None):
    """A caption; name sets the widget name that the theme matches. A long
    text (a note) wraps: see LONG_LINE."""
    props = [prop("visible", True), prop("xalign", xalign)]
    if max(len(line) for line in text.split("\n")) > LONG_LINE:
        # Without width_chars the toolkit lays a wrapping label out on one
        # line once it is placed, cut off at its edge.
        props += [prop("wrap", True), prop("width_chars", WRAP_CHARS), prop("max_width_chars", WRAP_CHARS)]
    if name:
        props.append(prop("name", name))
    if bold:
        text = bold_text(text)
        markup = True
    props.append(prop("label", text, True))
    if markup:
        props.append(prop("use_markup", True))
    if mnemonic_for:
        props += [prop("use_underline", True), prop("mnemonic_widget", mnemonic_for)]
    if tip:
        props.append(prop("tooltip_text", tip, True))
    return obj("GtkLabel", wid or auto_id("label"), props)


# The widget name by which the theme writes the computed numbers of the
# read-only entries in bold.
RESULT_IN_THEME = "noisecalc-result"


# The tooltip of the difference beside a result.
DIFFERENCE_TIP = "Difference from the reference: this page as shown minus its reference"


def with_difference(wid, widget):
    """A result with the label beside it that shows its difference from the
    page's reference (<id>_difference), in small type; hidden while the
    page has none, so that the page looks as without."""
    difference = obj("GtkLabel", wid + "_difference", [
        prop("visible", False), prop("xalign", 0.0), prop("label", ""), prop("use_markup", True),
        prop("tooltip_text", DIFFERENCE_TIP, True)])
    return obj("GtkHBox", wid + "_with_difference", [prop("visible", True), prop("spacing", 3)],
               child(widget, {"expand": True, "fill": True, "position": 0})
               + child(difference, {"expand": False, "fill": True, "position": 1}))


def result(wid, name, unit, tip, text="\u2014", width=8, name_in_theme=None, xalign=1.0, wrap=False):
    """A label that shows a computed number (or the page's fixed mark);
    name_in_theme sets the widget name that the theme matches. A wrapping
    result breaks a text longer than its width into lines."""
    _record(wid, kind="RESULT", name=name, unit=unit)
    props = [prop("visible", True), prop("xalign", xalign), prop("label", text),
             prop("width_chars", width), prop("tooltip_text", tip, True)]
    if wrap:
        props += [prop("wrap", True), prop("justify", "GTK_JUSTIFY_CENTER" if xalign == 0.5 else "GTK_JUSTIFY_RIGHT")]
    if name_in_theme:
        props.append(prop("name", name_in_theme))
    return with_difference(wid, obj("GtkLabel", wid, props))


def entry(wid, name, unit, tip, width=7):
    """A read-only entry that shows a computed number; it takes no Tab stop.
    The theme writes it in bold by its widget name."""
    _record(wid, kind="RESULT", name=name, unit=unit)
    return with_difference(wid, obj("GtkEntry", wid, [
        prop("visible", True), prop("name", RESULT_IN_THEME), prop("can_focus", False), prop("editable", False),
        prop("width_chars", width), prop("xalign", 1.0), prop("text", "\u2014"),
        prop("tooltip_text", tip, True)]))


def eventbox(wid, inner, tip=None, border=0, name=None):
    """A box with a window of its own, for a background colour; name sets
    the widget name that the theme matches."""
    props = [prop("visible", True), prop("border_width", border)]
    if name:
        props.append(prop("name", name))
    if tip:
        props.append(prop("tooltip_text", tip, True))
    return obj("GtkEventBox", wid or auto_id("eventbox"), props, child(inner))


def swatch(wid, name, inner, tip=None, border=0):
    """An event box whose background shows the colour of a level."""
    _record(wid, kind="SWATCH", name=name)
    return eventbox(wid, inner, tip=tip, border=border)


def combo(wid, name, rows, example_row, tip):
    """A choice from rows. example_row is the row the program selects at
    start-up; the description leaves the choice open, so that the start-up
    selection is a change that computes the page."""
    if not 0 <= example_row < len(rows):
        raise ValueError("%s has no row %d" % (wid, example_row))
    _record(wid, kind="CHOICE", name=name, rows=len(rows), example_row=example_row, row_texts=list(rows))
    store = "store_" + wid
    data = "".join('<row><col id="0" translatable="yes">%s</col></row>' % escape(r) for r in rows)
    adjustments.append('<object class="GtkListStore" id=%s><columns><column type="gchararray"/>'
                       '</columns><data>%s</data></object>' % (quoteattr(store), data))
    cell = obj("GtkCellRendererText", "cell_" + wid, [])
    # No can_focus on the combo box itself: its inner button takes the focus,
    # and a focusable combo box keeps Tab from ever leaving it.
    return obj("GtkComboBox", wid, [
        prop("visible", True), prop("model", store), prop("tooltip_text", tip, True)],
        '<child>%s<attributes><attribute name="text">0</attribute></attributes></child>' % cell)


def table(cells, rows, cols, border=6, row_spacing=3, col_spacing=8):
    """cells: list of (widget, col, row[, colspan[, rowspan[, grows]]]), grows
    "x", "y" or "xy": the directions in which the cell's column or row takes
    the room the table is given beyond its size; other cells keep their
    natural size. They are read row by row, left to right (a cell that spans
    rows in its first), and Tab visits them so. They are written in the
    opposite order: a table lists its children last added first, and a
    screen reader reads them in that list's order (see reading_order in
    make_ui.py)."""
    kids = []
    for c in sorted(cells, key=lambda c: (c[2], c[1]), reverse=True):
        w, x, y = c[0], c[1], c[2]
        span = c[3] if len(c) > 3 else 1
        down = c[4] if len(c) > 4 else 1
        grows = c[5] if len(c) > 5 else ""
        if x + span > cols or y + down > rows:
            raise ValueError("cell at column %d, row %d lies outside %d x %d" % (x, y, cols, rows))
        kids.append(child(w, {"left_attach": x, "right_attach": x + span,
                              "top_attach": y, "bottom_attach": y + down,
                              "x_options": "GTK_EXPAND | GTK_FILL" if "x" in grows else "GTK_FILL",
                              "y_options": "GTK_EXPAND | GTK_FILL" if "y" in grows else "GTK_FILL"}))
    return obj("GtkTable", auto_id("table"), [
        prop("visible", True), prop("n_rows", rows), prop("n_columns", cols),
        prop("border_width", border), prop("row_spacing", row_spacing),
        prop("column_spacing", col_spacing)], "".join(kids))


def box(kind, widgets, spacing=6, border=0, expand=False, growing=None):
    """A vertical ("v") or horizontal box. Every child takes extra room when
    expand is set; otherwise only the children whose positions are listed in
    growing do."""
    grows = set(range(len(widgets))) if expand else set(growing or ())
    kids = "".join(child(w, {"expand": n in grows, "fill": True, "position": n})
                   for n, w in enumerate(widgets))
    return obj("GtkVBox" if kind == "v" else "GtkHBox", auto_id(kind + "box"), [
        prop("visible", True), prop("spacing", spacing), prop("border_width", border)], kids)


def natural(inner):
    """Holds a form at its natural size in the top left corner of the room it
    is given, so that a large window does not stretch its fields."""
    return obj("GtkAlignment", auto_id("alignment"), [
        prop("visible", True), prop("xalign", 0.0), prop("yalign", 0.0),
        prop("xscale", 0.0), prop("yscale", 0.0)], child(inner))


def graph(wid, width=260, height=200):
    """A drawing area for a page's graph, at least width x height and growing
    with the room it is given; the pointer over it shows a readout, and it
    takes no keyboard focus."""
    return obj("GtkDrawingArea", wid, [
        prop("visible", True), prop("can_focus", False),
        prop("width_request", width), prop("height_request", height)])


def frame(title, inner):
    lab = label(title, bold=True)
    return obj("GtkFrame", auto_id("frame"), [
        prop("visible", True), prop("label_xalign", 0.0), prop("shadow_type", "GTK_SHADOW_ETCHED_IN")],
        child(inner) + '<child type="label">%s</child>' % lab)


def form_rows(rows, start=0):
    """rows of (caption, widget, unit[, mnemonic target]) -> table cells."""
    cells = []
    for n, r in enumerate(rows):
        caption, widget, unit = r[0], r[1], r[2]
        target = r[3] if len(r) > 3 else None
        cells.append((label(caption, mnemonic_for=target), 0, start + n))
        cells.append((widget, 1, start + n))
        cells.append((label(unit), 2, start + n))
    return cells


def scrolled_page(n, inner):
    """Page n of the notebook: it scrolls when the window is smaller than it.
    The event box page_<n> is the page's coloured background; it gives the
    page all the room the window has, in which the page's graph grows and
    its forms keep their natural size (see natural)."""
    corner = obj("GtkAlignment", "page_align_%d" % n, [
        prop("visible", True), prop("xalign", 0.0), prop("yalign", 0.0),
        prop("xscale", 1.0), prop("yscale", 1.0)], child(inner))
    page = eventbox("page_%d" % n, corner)
    view = obj("GtkViewport", "page_view_%d" % n, [
        prop("visible", True), prop("shadow_type", "GTK_SHADOW_NONE")], child(page))
    return obj("GtkScrolledWindow", "page_scroll_%d" % n, [
        prop("visible", True), prop("hscrollbar_policy", "GTK_POLICY_AUTOMATIC"),
        prop("vscrollbar_policy", "GTK_POLICY_AUTOMATIC"), prop("shadow_type", "GTK_SHADOW_NONE")],
        child(view))


def check(wid, name, caption, value, tip):
    """A check button that is on (1) or off (0). In the table of fields it is
    a choice of two rows, off and on, as files keep it."""
    if value not in (0, 1):
        raise ValueError("%s opens with %r, not 0 or 1" % (wid, value))
    _record(wid, kind="CHOICE", name=name, rows=2, example_row=value, row_texts=["Off", "On"])
    return obj("GtkCheckButton", wid, [
        prop("label", caption, True), prop("visible", True), prop("can_focus", True),
        prop("use_underline", True), prop("active", bool(value)), prop("draw_indicator", True),
        prop("tooltip_text", tip + ". On or off.", True)])


def choice_filled_later(wid, tip, width=200):
    """A choice whose rows the program fills in as it starts (from a data
    file); it holds no field of its own: choosing a row writes another
    field. The rows are cut short with an ellipsis beyond width pixels; the
    tooltip names the row chosen in full."""
    store = "store_" + wid
    adjustments.append('<object class="GtkListStore" id=%s><columns><column type="gchararray"/>'
                       '</columns></object>' % quoteattr(store))
    cell = obj("GtkCellRendererText", "cell_" + wid, [prop("ellipsize", "PANGO_ELLIPSIZE_END"),
                                                      prop("width_chars", 12)])
    return obj("GtkComboBox", wid, [
        prop("visible", True), prop("model", store), prop("width_request", width),
        prop("tooltip_text", tip, True)],
        '<child>%s<attributes><attribute name="text">0</attribute></attributes></child>' % cell)
