"""Building blocks of the interface description (GtkBuilder XML for GTK 2.24)."""
from xml.sax.saxutils import escape, quoteattr

adjustments = []   # top-level GtkAdjustment objects
_counter = [0]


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


# ---- widgets -----------------------------------------------------------------

def spin(wid, value, lower, upper, step, digits, tip, width=8):
    adj = "adj_" + wid
    adjustments.append(obj("GtkAdjustment", adj, [
        prop("lower", lower), prop("upper", upper), prop("value", value),
        prop("step_increment", step), prop("page_increment", step * 10),
        prop("page_size", 0)]))
    return obj("GtkSpinButton", wid, [
        prop("visible", True), prop("can_focus", True), prop("adjustment", adj),
        prop("digits", digits), prop("numeric", False), prop("width_chars", width),
        prop("xalign", 1.0), prop("tooltip_text", tip, True)])


def label(text, mnemonic_for=None, xalign=0.0, wid=None, tip=None, markup=False, bold=False):
    props = [prop("visible", True), prop("xalign", xalign)]
    if bold:
        text = "<b>%s</b>" % escape(text)
        markup = True
    props.append(prop("label", text, True))
    if markup:
        props.append(prop("use_markup", True))
    if mnemonic_for:
        props += [prop("use_underline", True), prop("mnemonic_widget", mnemonic_for)]
    if tip:
        props.append(prop("tooltip_text", tip, True))
    return obj("GtkLabel", wid or auto_id("label"), props)


def result(wid, tip, text="\u2014", width=8):
    """A label that shows a computed number."""
    return obj("GtkLabel", wid, [
        prop("visible", True), prop("xalign", 1.0), prop("label", text),
        prop("width_chars", width), prop("tooltip_text", tip, True)])


def entry(wid, tip, width=7):
    """A read-only entry that shows a computed number."""
    return obj("GtkEntry", wid, [
        prop("visible", True), prop("can_focus", True), prop("editable", False),
        prop("width_chars", width), prop("xalign", 1.0), prop("text", "\u2014"),
        prop("tooltip_text", tip, True)])


def eventbox(wid, inner, tip=None, border=0):
    props = [prop("visible", True), prop("border_width", border)]
    if tip:
        props.append(prop("tooltip_text", tip, True))
    return obj("GtkEventBox", wid or auto_id("eventbox"), props, child(inner))


def combo(wid, rows, tip):
    store = "store_" + wid
    data = "".join('<row><col id="0" translatable="yes">%s</col></row>' % escape(r) for r in rows)
    adjustments.append('<object class="GtkListStore" id=%s><columns><column type="gchararray"/>'
                       '</columns><data>%s</data></object>' % (quoteattr(store), data))
    cell = obj("GtkCellRendererText", "cell_" + wid, [])
    return obj("GtkComboBox", wid, [
        prop("visible", True), prop("can_focus", True), prop("model", store),
        prop("tooltip_text", tip, True)],
        '<child>%s<attributes><attribute name="text">0</attribute></attributes></child>' % cell)


def table(cells, rows, cols, border=6, row_spacing=3, col_spacing=8):
    """cells: list of (widget, col, row[, colspan]); widgets expand horizontally."""
    kids = []
    for c in cells:
        w, x, y = c[0], c[1], c[2]
        span = c[3] if len(c) > 3 else 1
        kids.append(child(w, {"left_attach": x, "right_attach": x + span,
                              "top_attach": y, "bottom_attach": y + 1,
                              "x_options": "GTK_FILL", "y_options": "GTK_FILL"}))
    return obj("GtkTable", auto_id("table"), [
        prop("visible", True), prop("n_rows", rows), prop("n_columns", cols),
        prop("border_width", border), prop("row_spacing", row_spacing),
        prop("column_spacing", col_spacing)], "".join(kids))


def box(kind, widgets, spacing=6, border=0, expand=False):
    kids = "".join(child(w, {"expand": expand, "fill": True, "position": n})
                   for n, w in enumerate(widgets))
    return obj("GtkVBox" if kind == "v" else "GtkHBox", auto_id(kind + "box"), [
        prop("visible", True), prop("spacing", spacing), prop("border_width", border)], kids)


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


def form(rows):
    return table(form_rows(rows), len(rows), 3)


