// Keyboard access: the tabs' Alt keys switch pages from anywhere, so no
// field may take one of them, nor a key of the File, Edit and Help menus;
// within a page each Alt key leads to one field only.
#include "gui_fixture.h"

#include "gui/project_dialog.h"

#include <map>
#include <string>

namespace {

using Mnemonics = GuiTest;

guint mnemonic_of(GtkWidget* label)
{
    const guint key = gtk_label_get_mnemonic_keyval(GTK_LABEL(label));
    return key == GDK_VoidSymbol ? 0 : gdk_keyval_to_lower(key);
}

void collect(GtkWidget* widget, std::map<guint, std::string>& seen, std::string& clashes)
{
    if (GTK_IS_LABEL(widget)) {
        if (const guint key = mnemonic_of(widget)) {
            const std::string text = gtk_label_get_label(GTK_LABEL(widget));
            const auto [at, fresh] = seen.emplace(key, text);
            if (!fresh)
                clashes += "\"" + text + "\" and \"" + at->second + "\"; ";
        }
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it; it = it->next)
            collect(GTK_WIDGET(it->data), seen, clashes);
        g_list_free(children);
    }
}

TEST_F(Mnemonics, TabAndMenuKeysAreReservedAndFieldKeysUniquePerPage)
{
    Gtk::Notebook* notebook = widget<Gtk::Notebook>("notebook1");
    std::map<guint, std::string> tabs;
    std::string clashes;
    for (int page = 0; page < notebook->get_n_pages(); ++page)
        collect(notebook->get_tab_label(*notebook->get_nth_page(page))->gobj(), tabs, clashes);
    EXPECT_EQ(tabs.size(), static_cast<std::size_t>(notebook->get_n_pages())) << "every tab has its key";
    // The menus' keys, as the menu bar has them.
    const std::size_t tab_keys = tabs.size();
    collect(GTK_WIDGET(widget<Gtk::MenuBar>("menubar")->gobj()), tabs, clashes);
    EXPECT_GE(tabs.size(), tab_keys + 2) << "File and Help at least";
    EXPECT_EQ(clashes, "") << "between tabs and menus";
    for (int page = 0; page < notebook->get_n_pages(); ++page) {
        std::map<guint, std::string> seen = tabs;
        // The Edit menu to come keeps its key free too.
        seen.emplace(GDK_e, "_Edit");
        std::string page_clashes;
        collect(notebook->get_nth_page(page)->gobj(), seen, page_clashes);
        EXPECT_EQ(page_clashes, "") << "on page " << page;
    }
}

// Within each menu of the menu bar, each item's key leads to that item
// only.
TEST_F(Mnemonics, MenuItemKeysUniquePerMenu)
{
    GList* menus = gtk_container_get_children(GTK_CONTAINER(widget<Gtk::MenuBar>("menubar")->gobj()));
    int checked = 0;
    for (GList* it = menus; it; it = it->next) {
        GtkWidget* submenu = gtk_menu_item_get_submenu(GTK_MENU_ITEM(it->data));
        ASSERT_NE(submenu, nullptr);
        std::map<guint, std::string> seen;
        std::string clashes;
        collect(submenu, seen, clashes);
        EXPECT_EQ(clashes, "") << gtk_menu_item_get_label(GTK_MENU_ITEM(it->data));
        ++checked;
    }
    g_list_free(menus);
    EXPECT_EQ(checked, 3) << "File, Edit and Help";
}

} // namespace

namespace {

// Within the File menu, and within File > Properties with its buttons,
// each Alt key leads to one item only.
TEST_F(Mnemonics, FileMenuAndPropertiesKeysAreUnique)
{
    std::map<guint, std::string> menu;
    std::string clashes;
    collect(GTK_WIDGET(widget<Gtk::Menu>("menu_file_menu")->gobj()), menu, clashes);
    EXPECT_EQ(clashes, "") << "in the File menu";
    EXPECT_GE(menu.size(), 10u) << "every item of the File menu has its key";

    project_dialog dialog(window->window(), {});
    std::map<guint, std::string> keys;
    clashes.clear();
    collect(GTK_WIDGET(dialog.gobj()), keys, clashes);
    EXPECT_EQ(clashes, "") << "in Properties";
    EXPECT_EQ(keys.size(), 7u) << "five details, Cancel and OK";
}

} // namespace
