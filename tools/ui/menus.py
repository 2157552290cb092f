"""The window's menu bar: File, Edit and Help, with their shortcuts."""
from kit import obj, prop

ACCEL_GROUP = "accelgroup_main"

# (menu ID, title, items); an item is (ID, label, (key, modifiers) or None),
# or None for a separator. Every item ID is looked up by the program.
MENUS = [
    ("menu_file", "_File", [
        ("menu_new", "_New", ("n", "GDK_CONTROL_MASK")),
        ("menu_open", "_Open\u2026", ("o", "GDK_CONTROL_MASK")),
        ("menu_open_recent", "Open _Recent", None),
        None,
        ("menu_save", "_Save", ("s", "GDK_CONTROL_MASK")),
        ("menu_save_as", "Save _As\u2026", ("s", "GDK_CONTROL_MASK | GDK_SHIFT_MASK")),
        None,
        ("menu_page_setup", "Page Set_up\u2026", None),
        ("menu_print", "_Print\u2026", ("p", "GDK_CONTROL_MASK")),
        ("menu_export_pdf", "_Export as PDF\u2026", ("e", "GDK_CONTROL_MASK | GDK_SHIFT_MASK")),
        None,
        ("menu_compute_table", "Co_mpute Table\u2026", None),
        ("menu_properties", "Proper_ties\u2026", ("Return", "GDK_MOD1_MASK")),
        None,
        ("menu_quit", "_Quit", ("q", "GDK_CONTROL_MASK")),
    ]),
    ("menu_edit", "_Edit", [
        ("menu_undo", "_Undo", ("z", "GDK_CONTROL_MASK")),
        ("menu_redo", "_Redo", ("z", "GDK_CONTROL_MASK | GDK_SHIFT_MASK")),
        None,
        ("menu_copy", "_Copy Results", ("c", "GDK_CONTROL_MASK | GDK_SHIFT_MASK")),
        None,
        ("menu_keep_reference", "_Keep as Reference", ("k", "GDK_CONTROL_MASK")),
        ("menu_forget_reference", "_Forget Reference", None),
        ("menu_swap_reference", "S_wap with Reference", None),
    ]),
    ("menu_help", "_Help", [
        ("menu_guide", "User _Guide", ("F1", "")),
        ("menu_about", "_About", None),
    ]),
]


def item(entry):
    if entry is None:
        return "<child>%s</child>" % obj("GtkSeparatorMenuItem", _separator(), [prop("visible", True)])
    wid, text, shortcut = entry
    accel = ""
    if shortcut:
        key, modifiers = shortcut
        if modifiers:
            accel = '<accelerator key="%s" modifiers="%s" signal="activate"/>' % (key, modifiers)
        else:
            accel = '<accelerator key="%s" signal="activate"/>' % key
    submenu = ""
    if wid == "menu_open_recent":
        # Filled by the program when first opened, so that the list of
        # recent files is not read at start-up.
        submenu = '<child type="submenu">%s</child>' % obj("GtkMenu", "menu_recent_list", [])
    return "<child>%s</child>" % obj("GtkMenuItem", wid, [
        prop("visible", True), prop("label", text, True), prop("use_underline", True)],
        accel + submenu)


_separators = [0]


def _separator():
    _separators[0] += 1
    return "menu_separator_%d" % _separators[0]


def menu_bar():
    menus = []
    for wid, title, items in MENUS:
        submenu = obj("GtkMenu", wid + "_menu", [prop("accel_group", ACCEL_GROUP)],
                      "".join(item(i) for i in items))
        menus.append("<child>%s</child>" % obj("GtkMenuItem", wid, [
            prop("visible", True), prop("label", title, True), prop("use_underline", True)],
            '<child type="submenu">%s</child>' % submenu))
    return obj("GtkMenuBar", "menubar", [prop("visible", True)], "".join(menus))


def accel_group():
    return obj("GtkAccelGroup", ACCEL_GROUP, [])
