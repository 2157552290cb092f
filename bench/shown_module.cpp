// A toolkit module for the start-up benchmark. Loaded through GTK_MODULES, it
// waits for the first paint of the main window "hoofdvenster" and, at the
// first idle after it, closes the window the way a window manager does, so
// that the program ends. With NC_SHOWN_AFTER_IDLES set it closes the window
// only once the program has done all it defers until after the first paint
// (its idles, of low priority included). It prints nothing.
#include <gtk/gtk.h>

#include <cstdlib>
#include <cstring>

namespace {

gboolean close_window(gpointer data)
{
    GtkWidget* window = GTK_WIDGET(data);
    GdkEvent* event = gdk_event_new(GDK_DELETE);
    event->any.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->any.send_event = TRUE;
    gtk_main_do_event(event);
    gdk_event_free(event);
    return FALSE;
}

// Emission hook of "expose-event": stays until the main window paints.
gboolean on_expose(GSignalInvocationHint*, guint, const GValue* params, gpointer)
{
    GObject* object = static_cast<GObject*>(g_value_get_object(&params[0]));
    if (!GTK_IS_WINDOW(object))
        return TRUE;
    const char* name = gtk_buildable_get_name(GTK_BUILDABLE(object));
    if (!name || std::strcmp(name, "hoofdvenster") != 0)
        return TRUE;
    if (std::getenv("NC_SHOWN_AFTER_IDLES"))
        g_idle_add_full(G_PRIORITY_LOW + 1, close_window, object, nullptr);
    else
        g_idle_add(close_window, object);
    return FALSE;
}

} // namespace

extern "C" G_MODULE_EXPORT void gtk_module_init(gint*, gchar***)
{
    g_type_class_ref(GTK_TYPE_WIDGET);
    g_signal_add_emission_hook(g_signal_lookup("expose-event", GTK_TYPE_WIDGET), 0, on_expose,
                               nullptr, nullptr);
}
