// A toolkit module for tests and benchmarks of the real program. Loaded
// through GTK_MODULES, it waits until the main window is on screen, prints
// "shown" and the texts of the widgets named in NC_PROBE_PRINT (a comma list
// of IDs, as "id=text" lines) on standard output, and then closes the window
// the way a window manager does, unless NC_PROBE_KEEP is set. With
// NC_PROBE_POINT (an ID), it first moves the display's pointer to the middle
// of that widget, and closes the window once the program has answered the
// move. With NC_PROBE_CHANGES (a number), it first makes that many changes,
// each of one input of a page shown in turn, the window drawn after each.
// With NC_PROBE_ICON, it prints the window's icon ("icon=" and the name
// taken from the icon theme, or the size of the picture set, or "none")
// once the program has done all its work after the first paint.
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct search {
    const char* id;
    GtkWidget* found;
};

void look_in(GtkWidget* widget, gpointer data)
{
    search* wanted = static_cast<search*>(data);
    if (wanted->found)
        return;
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    if (name && std::strcmp(name, wanted->id) == 0)
        wanted->found = widget;
    else if (GTK_IS_CONTAINER(widget))
        gtk_container_forall(GTK_CONTAINER(widget), look_in, wanted);
}

// Every widget within the window, the notebook's tab labels included.
GtkWidget* find_by_id(GtkWidget* widget, const char* id)
{
    search wanted{id, nullptr};
    look_in(widget, &wanted);
    return wanted.found;
}

void print_texts(GtkWidget* window)
{
    const char* wanted = std::getenv("NC_PROBE_PRINT");
    if (!wanted)
        return;
    std::string list = wanted;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string id = list.substr(start, end - start);
        start = end + 1;
        if (id.empty())
            continue;
        GtkWidget* w = find_by_id(window, id.c_str());
        const char* text = "(missing)";
        char shown[32];
        if (w && GTK_IS_LABEL(w)) {
            text = gtk_label_get_text(GTK_LABEL(w));
        } else if (w && GTK_IS_ENTRY(w)) {
            text = gtk_entry_get_text(GTK_ENTRY(w));
        } else if (w && GTK_IS_TOGGLE_BUTTON(w)) {
            text = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(w)) ? "1" : "0";
        } else if (w && GTK_IS_COMBO_BOX(w)) {
            std::snprintf(shown, sizeof shown, "%d", gtk_combo_box_get_active(GTK_COMBO_BOX(w)));
            text = shown;
        } else if (w && GTK_IS_EVENT_BOX(w)) {
            // The colour set on the box, as #RRGGBB.
            const GtkRcStyle* style = gtk_widget_get_modifier_style(w);
            text = "none";
            if (style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BG) {
                const GdkColor& c = style->bg[GTK_STATE_NORMAL];
                std::snprintf(shown, sizeof shown, "#%02X%02X%02X", c.red >> 8, c.green >> 8, c.blue >> 8);
                text = shown;
            }
        }
        std::printf("%s=%s\n", id.c_str(), text);
    }
}

gboolean look(gpointer);

// Answers the question whether to save the changes, which closing the
// window asks after changes: closed without saving.
gboolean close_without_saving(gpointer)
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next)
        if (GTK_IS_DIALOG(it->data) && gtk_widget_get_mapped(GTK_WIDGET(it->data)))
            gtk_dialog_response(GTK_DIALOG(it->data), GTK_RESPONSE_NO);
    g_list_free(windows);
    return TRUE; // until the program ends
}

void close_window(GtkWidget* window)
{
    if (std::getenv("NC_PROBE_CHANGES"))
        g_timeout_add(50, close_without_saving, nullptr);
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// Closes the window once the program has answered everything so far.
gboolean close_when_idle(gpointer window)
{
    gdk_display_sync(gdk_display_get_default());
    close_window(GTK_WIDGET(window));
    return FALSE;
}

gboolean after_move(gpointer window)
{
    g_idle_add_full(G_PRIORITY_LOW + 1, close_when_idle, window, nullptr);
    return FALSE;
}

// Lets the program do all it has to, the window's drawing included.
void let_it_work()
{
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
    gdk_window_process_all_updates();
    gdk_display_sync(gdk_display_get_default());
    while (gtk_events_pending())
        gtk_main_iteration_do(FALSE);
}

// Changes one input of each page in turn, `count` changes in all, with the
// page shown and the window drawn after each.
void make_changes(GtkWidget* window, long count)
{
    static const char* const inputs[] = {"wt_electricalpower", "cum_road", "in_distance", "sp_speed_train_1",
                                         "rt_distance_observer"};
    GtkWidget* notebook = find_by_id(window, "notebook1");
    if (!notebook)
        return;
    for (long k = 0; k < count; ++k) {
        const int page = static_cast<int>(k % 5);
        GtkWidget* input = find_by_id(window, inputs[page]);
        if (!input || !GTK_IS_SPIN_BUTTON(input))
            continue;
        gtk_notebook_set_current_page(GTK_NOTEBOOK(notebook), page);
        double lower = 0, upper = 0;
        gtk_spin_button_get_range(GTK_SPIN_BUTTON(input), &lower, &upper);
        // Within the field's range, a little apart at each round of pages.
        const double value = std::max(lower, std::min(upper, 40.0 + static_cast<double>((k / 5) % 20)));
        gtk_spin_button_set_value(GTK_SPIN_BUTTON(input), value);
        let_it_work();
    }
}

// The window's icon, once the program has nothing left to do.
gboolean print_icon(gpointer window)
{
    const gchar* name = gtk_window_get_icon_name(GTK_WINDOW(window));
    GdkPixbuf* picture = gtk_window_get_icon(GTK_WINDOW(window));
    if (name)
        std::printf("icon=%s\n", name);
    else if (picture)
        std::printf("icon=%dx%d\n", gdk_pixbuf_get_width(picture), gdk_pixbuf_get_height(picture));
    else
        std::printf("icon=none\n");
    std::fflush(stdout);
    if (!std::getenv("NC_PROBE_KEEP"))
        close_window(GTK_WIDGET(window));
    return FALSE;
}

// Moves the pointer to the middle of the widget `id` of the window; false
// when there is none.
bool point_at(GtkWidget* window, const char* id)
{
    GtkWidget* target = find_by_id(window, id);
    if (!target || !gtk_widget_get_mapped(target))
        return false;
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(target), &x, &y);
    if (!gtk_widget_get_has_window(target)) {
        x += target->allocation.x;
        y += target->allocation.y;
    }
    gdk_display_warp_pointer(gdk_display_get_default(), gdk_screen_get_default(),
                             x + target->allocation.width / 2, y + target->allocation.height / 2);
    return true;
}

// Once the window is on screen, looks when the program has nothing left to
// do, its own work of lowest priority done too.
gboolean probe(gpointer)
{
    g_idle_add_full(G_PRIORITY_LOW + 1, look, nullptr, nullptr);
    return FALSE;
}

gboolean look(gpointer)
{
    GList* windows = gtk_window_list_toplevels();
    GtkWidget* main_window = nullptr;
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* w = GTK_WIDGET(it->data);
        const char* name = gtk_buildable_get_name(GTK_BUILDABLE(w));
        if (name && std::strcmp(name, "hoofdvenster") == 0 && gtk_widget_get_mapped(w))
            main_window = w;
    }
    g_list_free(windows);
    if (!main_window) {
        g_timeout_add(10, probe, nullptr); // not yet on screen: look again
        return FALSE;
    }
    std::printf("shown\n");
    print_texts(main_window);
    std::fflush(stdout);
    if (const char* changes = std::getenv("NC_PROBE_CHANGES"))
        make_changes(main_window, std::atol(changes));
    if (std::getenv("NC_PROBE_ICON")) {
        g_idle_add_full(G_PRIORITY_LOW + 1, print_icon, main_window, nullptr);
        return FALSE;
    }
    if (std::getenv("NC_PROBE_KEEP"))
        return FALSE;
    const char* point = std::getenv("NC_PROBE_POINT");
    if (point && point_at(main_window, point)) {
        g_timeout_add(50, after_move, main_window);
        return FALSE;
    }
    close_window(main_window);
    return FALSE;
}

} // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***)
{
    g_timeout_add(10, probe, nullptr);
}
