/*
 * Drives the real window for the tests by building it from the interface description, acting on
 * its widgets and reading back what they show. Input goes in through the toolkit, either as widget
 * calls or as synthetic focus and key events, and settle() then runs the main loop so that
 * handlers finish before a test reads results. Waits on the display poll against a three-second
 * deadline. Dialogs block the test that opened them, so a timer answers them from inside their own
 * loop. run_window_tests() prepares the environment before the toolkit starts, because the toolkit
 * reads it at that moment.
 */
#include "gui_fixture.h"
#include "temp_folder.h"

#include "core/contrast.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

void GuiTest::SetUp()
{
    builder = Gtk::Builder::create();
    builder->add_from_file("glade/varkelin.ui");
    // A failed ASSERT returns from SetUp() at once, so no window is built on an interface that did
    // not pass the check.
    ASSERT_EQ(check_interface(builder), "");
    window = std::make_unique<main_window>(builder);
    // As the program's main loop does before anyone can look: the pages not
    // on screen compute once the window has nothing else to do.
    settle();
}

void GuiTest::TearDown()
{
    // The window goes before the builder it was constructed from; the last settle() handles events
    // still queued, so they do not run into the next test.
    window.reset();
    builder.reset();
    settle();
}

std::string GuiTest::text(const char* id)
{
    GObject* object = gtk_builder_get_object(builder->gobj(), id);
    EXPECT_NE(object, nullptr) << id;
    if (GTK_IS_LABEL(object))
        return gtk_label_get_text(GTK_LABEL(object));
    // A spin button is an entry too, so this branch also returns the text of the numeric inputs,
    // as displayed.
    if (GTK_IS_ENTRY(object))
        return gtk_entry_get_text(GTK_ENTRY(object));
    ADD_FAILURE() << id << " shows no text";
    return {};
}

void GuiTest::set(const char* id, double value) { widget<Gtk::SpinButton>(id)->set_value(value); }

void GuiTest::type(const char* id, const std::string& typed)
{
    // Changes the entry's text while the spin button's value stays as it was, until enter() or a
    // loss of focus commits it.
    widget<Gtk::SpinButton>(id)->set_text(typed);
}

void GuiTest::enter(const char* id) { widget<Gtk::SpinButton>(id)->activate(); }

void GuiTest::choose(const char* id, int row)
{
    Gtk::Widget* input = widget<Gtk::Widget>(id);
    if (auto* check = dynamic_cast<Gtk::CheckButton*>(input)) {
        // For a check button every row but 0 means on, -1 included.
        check->set_active(row != 0);
        return;
    }
    auto* combo = dynamic_cast<Gtk::ComboBox*>(input);
    ASSERT_NE(combo, nullptr) << id << " is neither a choice nor a check button";
    combo->set_active(row);
}

std::string GuiTest::colour(const char* id) { return colour(widget<Gtk::Widget>(id)); }

std::string GuiTest::colour(Gtk::Widget* widget)
{
    const GdkColor* c = nc_background(widget);
    if (!c)
        return "none";
    char buffer[16];
    // Colour channels have 16 bits; the shift keeps the high byte, so 0xFFFF prints as FF and
    // 0x8000 as 80.
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c->red >> 8, c->green >> 8, c->blue >> 8);
    return buffer;
}

void GuiTest::settle()
{
    // The false makes each iteration return without blocking. Timeouts that are not yet due are
    // not waited for.
    while (Gtk::Main::events_pending())
        Gtk::Main::iteration(false);
}

void GuiTest::resize(GtkWidget* window, int width, int height)
{
    gtk_window_resize(GTK_WINDOW(window), width, height);
    // The deadline uses the monotonic clock, so a change of the system time cannot stretch or cut
    // it. When it passes, the function returns without a failure, and the caller's own checks must
    // notice the wrong size.
    const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    GtkAllocation area{};
    do {
        settle();
        g_usleep(1000);
        gtk_widget_get_allocation(window, &area);
    } while ((area.width != width || area.height != height) && g_get_monotonic_time() < until);
}

void GuiTest::expect_every_page_at_full_width()
{
    GtkNotebook* notebook = GTK_NOTEBOOK(gtk_builder_get_object(builder->gobj(), "notebook1"));
    ASSERT_NE(notebook, nullptr);
    ASSERT_EQ(gtk_notebook_get_n_pages(notebook), 5);
    for (int n = 0; n < gtk_notebook_get_n_pages(notebook); ++n) {
        gtk_notebook_set_current_page(notebook, n);
        settle();
        GObject* view = gtk_builder_get_object(builder->gobj(), ("page_view_" + std::to_string(n)).c_str());
        ASSERT_TRUE(view && GTK_IS_VIEWPORT(view)) << "page " << n << " scrolls in a viewport";
        GtkAdjustment* across = gtk_viewport_get_hadjustment(GTK_VIEWPORT(view));
        // An upper bound no larger than the visible page size leaves nothing to scroll sideways.
        EXPECT_LE(gtk_adjustment_get_upper(across), gtk_adjustment_get_page_size(across)) << "page " << n;
    }
}

namespace {

// Adds the widget's offset within its toplevel to the toplevel's origin on the screen: a widget at
// (10, 20) in a window at (100, 50) lies at (110, 70). The toplevel must be realized, since its
// GDK window is asked for the origin.
GdkRectangle on_screen(GtkWidget* widget)
{
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    int x = 0, y = 0, left = 0, upper = 0;
    gtk_widget_translate_coordinates(widget, top, 0, 0, &x, &y);
    gdk_window_get_origin(gtk_widget_get_window(top), &left, &upper);
    GtkAllocation area{};
    gtk_widget_get_allocation(widget, &area);
    return GdkRectangle{left + x, upper + y, area.width, area.height};
}

} // namespace

std::vector<GuiTest::field_note> GuiTest::notes_shown()
{
    std::vector<field_note> notes;
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* note = GTK_WIDGET(it->data);
        // A note is recognised by its build: a visible popup window whose direct child is a label.
        GtkWidget* inner = GTK_IS_BIN(note) ? gtk_bin_get_child(GTK_BIN(note)) : nullptr;
        if (gtk_window_get_window_type(GTK_WINDOW(note)) != GTK_WINDOW_POPUP || !gtk_widget_get_visible(note) ||
            !GTK_IS_LABEL(inner))
            continue;
        int x = 0, y = 0, width = 0, height = 0;
        gtk_window_get_position(GTK_WINDOW(note), &x, &y);
        gtk_window_get_size(GTK_WINDOW(note), &width, &height);
        notes.push_back({gtk_label_get_text(GTK_LABEL(inner)), GdkRectangle{x, y, width, height}});
    }
    // Frees the list cells; the windows in it are borrowed and stay alive.
    g_list_free(windows);
    return notes;
}

std::map<std::string, GdkRectangle> GuiTest::inputs_on_screen()
{
    std::map<std::string, GdkRectangle> inputs;
    GSList* objects = gtk_builder_get_objects(builder->gobj());
    for (GSList* it = objects; it; it = it->next) {
        if (!GTK_IS_SPIN_BUTTON(it->data) && !GTK_IS_COMBO_BOX(it->data))
            continue;
        GtkWidget* input = GTK_WIDGET(it->data);
        // A page not shown keeps its widgets mapped; their windows are not
        // on the screen.
        if (gtk_widget_get_mapped(input) && gdk_window_is_viewable(gtk_widget_get_window(input)))
            inputs[gtk_buildable_get_name(GTK_BUILDABLE(input))] = on_screen(input);
    }
    g_slist_free(objects);
    return inputs;
}

void GuiTest::leave(const char* id)
{
    GtkWidget* input = GTK_WIDGET(widget<Gtk::Widget>(id)->gobj());
    GdkEvent* event = gdk_event_new(GDK_FOCUS_CHANGE);
    // gdk_event_free() drops a reference on the event's window, so the event must be given one of
    // its own.
    event->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(input)));
    event->focus_change.send_event = TRUE;
    event->focus_change.in = FALSE;
    gtk_widget_send_focus_change(input, event);
    gdk_event_free(event);
    settle();
}

void GuiTest::show_window()
{
    window->window().show();
    const gint64 until = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    while (!gtk_widget_get_mapped(GTK_WIDGET(window->window().gobj())) && g_get_monotonic_time() < until) {
        settle();
        g_usleep(1000);
    }
    settle();
}

namespace {

// The texts of every text view within a widget.
std::string text_views(GtkWidget* widget)
{
    std::string all;
    if (GTK_IS_TEXT_VIEW(widget)) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        all += text;
        g_free(text);
    }
    // Not an else: a text view is itself a container and may hold child widgets with text views of
    // their own.
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it; it = it->next)
            all += text_views(GTK_WIDGET(it->data));
        g_list_free(children);
    }
    return all;
}

} // namespace

dialog_answers::dialog_answers(std::vector<int> responses) : responses_(std::move(responses))
{
    // The timer also fires in the nested main loop of a running dialog, which is how a dialog gets
    // its answer while the test's own call is still blocked.
    watch_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &dialog_answers::look), 10);
}

// The timer calls into this object, so it must stop before the object is gone.
dialog_answers::~dialog_answers() { watch_.disconnect(); }

bool dialog_answers::look()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* it = windows; it; it = it->next) {
        GtkWidget* window = GTK_WIDGET(it->data);
        if (!GTK_IS_DIALOG(window) || !gtk_widget_get_visible(window))
            continue;
        std::string said;
        if (GTK_IS_MESSAGE_DIALOG(window)) {
            gchar* primary = nullptr;
            gchar* secondary = nullptr;
            g_object_get(window, "text", &primary, "secondary-text", &secondary, nullptr);
            said = std::string(primary ? primary : "") + "\n" + (secondary ? secondary : "");
            g_free(primary);
            g_free(secondary);
        } else {
            const char* title = gtk_window_get_title(GTK_WINDOW(window));
            said = title ? title : "";
        }
        const std::string more = text_views(window);
        if (!more.empty())
            said += "\n" + more;
        seen.push_back(said);
        // With no responses given, each dialog is cancelled. With {YES, NO}, the first dialog gets
        // YES and all later ones NO, because the last element is never erased.
        const int response = responses_.empty() ? GTK_RESPONSE_CANCEL : responses_.front();
        if (responses_.size() > 1)
            responses_.erase(responses_.begin());
        // The answer is sent last and ends the walk: it can destroy windows, and the list holds no
        // references to them. Another open dialog waits for the next tick.
        gtk_dialog_response(GTK_DIALOG(window), response);
        break;
    }
    g_list_free(windows);
    return true;
}

int run_window_tests(int argc, char* argv[], std::initializer_list<run_switch> switches,
                     const std::function<void()>& before_toolkit, const std::function<void()>& after_toolkit)
{
    // Set before the callback below runs, so that before_toolkit can choose another locale.
    setenv("LC_ALL", "C", 1);
    if (chdir(NOISECALC_SOURCE_DIR) != 0)
        return 2;
    // Compacts argv in place, keeping the program name: {prog, --dutch, --gtest_filter=X} becomes
    // {prog, --gtest_filter=X} with argc 2. The flags are set in this pass, so both callbacks can
    // already read them.
    int kept = 1;
    for (int n = 1; n < argc; ++n) {
        bool own = false;
        for (const run_switch& s : switches)
            if (std::strcmp(argv[n], s.name) == 0)
                own = *s.given = true;
        if (!own)
            argv[kept++] = argv[n];
    }
    argc = kept;
    argv[argc] = nullptr;
    // An empty std::function throws when called, hence the test before each of the two.
    if (before_toolkit)
        before_toolkit();
    use_own_data_folder();
    Gtk::Main kit(argc, argv, true);
    if (after_toolkit)
        after_toolkit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

void use_own_data_folder()
{
    const std::string folder = make_temp_dir();
    // Without a temporary folder the variable keeps the value it had.
    if (!folder.empty())
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
}

// A key press and release as the display delivers them to the window.
void press(GtkWidget* window, guint keyval, GdkModifierType state)
{
    // The window holds the keyboard focus, as the active window does; another
    // test's window on the same display may have taken it from the display.
    GdkEvent* focus = gdk_event_new(GDK_FOCUS_CHANGE);
    focus->focus_change.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    focus->focus_change.send_event = TRUE;
    focus->focus_change.in = TRUE;
    gtk_main_do_event(focus);
    gdk_event_free(focus);

    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(window)));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.keyval = keyval;
    event->key.state = state;
    GdkKeymapKey* keys = nullptr;
    gint n_keys = 0;
    // Shift+Tab arrives as the keyval ISO_Left_Tab but comes from the Tab key, so the keycode is
    // looked up under Tab while the event keeps its own keyval.
    const guint physical = keyval == GDK_ISO_Left_Tab ? GDK_Tab : keyval;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_default(), physical, &keys, &n_keys) && n_keys > 0) {
        // Key bindings are matched by hardware keycode and group as well as keyval, so the event
        // carries those of the first key that yields it.
        event->key.hardware_keycode = keys[0].keycode;
        event->key.group = keys[0].group;
    }
    g_free(keys);
    gtk_main_do_event(event);
    // The same event serves as the release, so keycode, state and window match the press.
    event->type = GDK_KEY_RELEASE;
    gtk_main_do_event(event);
    gdk_event_free(event);
}

double contrast_of(const GdkColor& text, const GdkColor& background)
{
    const auto rgb = [](const GdkColor& c) { return nc_rgb{c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0}; };
    return nc_contrast(rgb(text), rgb(background));
}

std::string bound_text(double value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    // The six decimals guarantee a point, so trimming cannot eat zeros of the whole part:
    // 100.000000 becomes "100." and then "100", and 2.500000 becomes "2.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.')
        text.pop_back();
    // A tiny negative value such as -0.0000001 prints as -0.000000 and is trimmed to "-0"; this
    // must come before the sign is replaced.
    if (text == "-0")
        text = "0";
    if (text[0] == '-')
        text = "\u2212" + text.substr(1);
    return text;
}
