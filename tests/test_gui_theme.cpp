// The window under the theme of the run (the toolkit's own, or a dark one
// with light text): every text on a coloured page or box stands out at
// least 4.5:1 from the colour it is drawn on, as the window draws it, also
// on every level colour of a swatch and after a change of theme; entries
// and spin buttons keep the theme's colours.
#include "gui_fixture.h"
#include "gui_theme.h"

#include "core/contrast.h"
#include "core/railway.h"
#include "core/road.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int pages = 5;

nc_rgb rgb(const GdkColor& c) { return {c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0}; }

std::string hex(const nc_rgb& c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", static_cast<unsigned>(c.red * 255 + 0.5),
                  static_cast<unsigned>(c.green * 255 + 0.5), static_cast<unsigned>(c.blue * 255 + 0.5));
    return buffer;
}

// As a screen of 8 bits a channel shows it: the high byte of each channel.
std::string hex(const GdkColor& c)
{
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", c.red >> 8, c.green >> 8, c.blue >> 8);
    return buffer;
}

std::string id_of(GtkWidget* widget)
{
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    return id ? id : G_OBJECT_TYPE_NAME(widget);
}

std::vector<GtkWidget*> children_of(GtkWidget* widget)
{
    std::vector<GtkWidget*> children;
    if (!GTK_IS_CONTAINER(widget))
        return children;
    GList* list = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* it = list; it; it = it->next)
        children.push_back(GTK_WIDGET(it->data));
    g_list_free(list);
    return children;
}

// Every widget within `top` (frame titles included), `top` too.
std::vector<GtkWidget*> all_within(GtkWidget* top)
{
    std::vector<GtkWidget*> all{top};
    for (std::size_t n = 0; n < all.size(); ++n)
        for (GtkWidget* child : children_of(all[n]))
            all.push_back(child);
    return all;
}

// The widget whose background a widget without a window of its own is
// drawn on: the nearest one around it with a window, or a button (and so a
// combo box's), which draws its own.
GtkWidget* drawn_on(GtkWidget* widget)
{
    GtkWidget* box = gtk_widget_get_parent(widget);
    while (box && !gtk_widget_get_has_window(box) && !GTK_IS_BUTTON(box))
        box = gtk_widget_get_parent(box);
    return box;
}

// A label the user reads: shown, on screen, with text.
bool is_shown_text(GtkWidget* widget)
{
    return GTK_IS_LABEL(widget) && gtk_widget_is_drawable(widget) && *gtk_label_get_text(GTK_LABEL(widget));
}

// The text colour a label draws with and the background of the box it is
// drawn on, as their styles give them.
GdkColor text_of(GtkWidget* label) { return gtk_widget_get_style(label)->fg[gtk_widget_get_state(label)]; }
GdkColor background_of(GtkWidget* box) { return gtk_widget_get_style(box)->bg[gtk_widget_get_state(box)]; }

// A widget with everything in it as the window draws it, also where it is
// scrolled out of sight.
class picture {
public:
    explicit picture(GtkWidget* widget)
    {
        GdkPixmap* pixmap = gtk_widget_get_snapshot(widget, nullptr);
        if (!pixmap)
            return;
        int width = 0, height = 0;
        gdk_drawable_get_size(pixmap, &width, &height);
        pixbuf_ = gdk_pixbuf_get_from_drawable(nullptr, pixmap, gtk_widget_get_colormap(widget), 0, 0, 0, 0, width,
                                               height);
        g_object_unref(pixmap);
    }
    ~picture()
    {
        if (pixbuf_)
            g_object_unref(pixbuf_);
    }
    picture(const picture&) = delete;
    picture& operator=(const picture&) = delete;

    bool taken() const { return pixbuf_ != nullptr; }

    // The colour most of the area shows, and the colour in it that stands
    // out most from that one: a text's background and its text.
    struct area_colours {
        nc_rgb background;
        nc_rgb text;
        double contrast = 1;
    };
    area_colours colours(int x, int y, int width, int height) const
    {
        const int right = std::min(x + width, gdk_pixbuf_get_width(pixbuf_));
        const int bottom = std::min(y + height, gdk_pixbuf_get_height(pixbuf_));
        std::map<guint32, int> counts;
        for (int row = std::max(y, 0); row < bottom; ++row)
            for (int column = std::max(x, 0); column < right; ++column)
                ++counts[pixel(column, row)];
        area_colours found;
        if (counts.empty())
            return found;
        guint32 most = counts.begin()->first;
        for (const auto& [value, count] : counts)
            if (count > counts[most])
                most = value;
        found.background = rgb(most);
        found.text = found.background;
        for (const auto& entry : counts) {
            const double ratio = nc_contrast(rgb(entry.first), found.background);
            if (ratio > found.contrast) {
                found.contrast = ratio;
                found.text = rgb(entry.first);
            }
        }
        return found;
    }

private:
    guint32 pixel(int x, int y) const
    {
        const guchar* p = gdk_pixbuf_get_pixels(pixbuf_) + y * gdk_pixbuf_get_rowstride(pixbuf_) +
                          x * gdk_pixbuf_get_n_channels(pixbuf_);
        return guint32(p[0]) << 16 | guint32(p[1]) << 8 | p[2];
    }
    static nc_rgb rgb(guint32 value)
    {
        return {(value >> 16 & 0xFF) / 255.0, (value >> 8 & 0xFF) / 255.0, (value & 0xFF) / 255.0};
    }
    GdkPixbuf* pixbuf_ = nullptr;
};

// The labels within `top` written on a background the program set whose
// text stands out less than 4.5:1 from it (by their styles), each as
// "text" on box (ratio); the boxes with text seen are added to `boxes`.
std::string faint_texts(GtkWidget* top, std::set<std::string>* boxes = nullptr)
{
    std::string faint;
    for (GtkWidget* widget : all_within(top)) {
        if (!is_shown_text(widget))
            continue;
        GtkWidget* box = drawn_on(widget);
        if (!box || !nc_background(Glib::wrap(box)))
            continue;
        if (boxes)
            boxes->insert(id_of(box));
        const double ratio = contrast_of(text_of(widget), background_of(box));
        if (ratio < nc_readable_contrast)
            faint += "\"" + std::string(gtk_label_get_text(GTK_LABEL(widget))) + "\" " + hex(text_of(widget)) +
                     " on " + id_of(box) + " " + hex(background_of(box)) + " (" + std::to_string(ratio) + "); ";
    }
    return faint;
}

// The colours an entry and a spin button take from the theme, and the text
// colour of a button's label and of a plain label, read from widgets of a
// window of their own.
struct theme_colours {
    GdkColor entry_base, entry_text, spin_base, spin_text, button_text, label_text;
};

theme_colours colours_of_theme()
{
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* box = gtk_vbox_new(FALSE, 0);
    GtkWidget* entry = gtk_entry_new();
    GtkWidget* spin = gtk_spin_button_new_with_range(0, 10, 1);
    GtkWidget* button = gtk_button_new_with_label("Button");
    GtkWidget* label = gtk_label_new("Label");
    for (GtkWidget* child : {entry, spin, button, label})
        gtk_box_pack_start(GTK_BOX(box), child, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_realize(window);
    for (GtkWidget* widget : {entry, spin, button, gtk_bin_get_child(GTK_BIN(button)), label})
        gtk_widget_ensure_style(widget);
    theme_colours theme{};
    theme.entry_base = gtk_widget_get_style(entry)->base[GTK_STATE_NORMAL];
    theme.entry_text = gtk_widget_get_style(entry)->text[GTK_STATE_NORMAL];
    theme.spin_base = gtk_widget_get_style(spin)->base[GTK_STATE_NORMAL];
    theme.spin_text = gtk_widget_get_style(spin)->text[GTK_STATE_NORMAL];
    theme.button_text = gtk_widget_get_style(gtk_bin_get_child(GTK_BIN(button)))->fg[GTK_STATE_NORMAL];
    theme.label_text = gtk_widget_get_style(label)->fg[GTK_STATE_NORMAL];
    gtk_widget_destroy(window);
    return theme;
}

bool same(const GdkColor& a, const GdkColor& b) { return hex(a) == hex(b); }

class Theme : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        window_widget = GTK_WIDGET(window->window().gobj());
        notebook = GTK_NOTEBOOK(gtk_builder_get_object(builder->gobj(), "notebook1"));
        ASSERT_NE(notebook, nullptr);
        gtk_widget_show(window_widget);
        settle();
    }

    GtkWidget* object(const std::string& id)
    {
        GObject* found = gtk_builder_get_object(builder->gobj(), id.c_str());
        return found && GTK_IS_WIDGET(found) ? GTK_WIDGET(found) : nullptr;
    }

    void show_page(int n)
    {
        gtk_notebook_set_current_page(notebook, n);
        settle();
    }

    // The entries and spin buttons of the window whose base or text colour
    // is not the theme's.
    std::string entries_not_in_theme(const theme_colours& theme)
    {
        std::string off;
        for (GtkWidget* widget : all_within(window_widget)) {
            if (!GTK_IS_ENTRY(widget))
                continue;
            const GtkStyle* style = gtk_widget_get_style(widget);
            const bool spin = GTK_IS_SPIN_BUTTON(widget);
            const GdkColor& base = spin ? theme.spin_base : theme.entry_base;
            const GdkColor& text = spin ? theme.spin_text : theme.entry_text;
            if (!same(style->base[GTK_STATE_NORMAL], base) || !same(style->text[GTK_STATE_NORMAL], text))
                off += id_of(widget) + " " + hex(style->text[GTK_STATE_NORMAL]) + " on " +
                       hex(style->base[GTK_STATE_NORMAL]) + "; ";
        }
        return off;
    }

    GtkWidget* window_widget = nullptr;
    GtkNotebook* notebook = nullptr;
};

// The run is under the theme it says, so that what follows is tested under
// both: the dark theme's plain text is light on dark entries, the toolkit's
// own dark on light ones.
TEST_F(Theme, TheRunIsUnderItsTheme)
{
    const theme_colours theme = colours_of_theme();
    if (dark_theme_run) {
        EXPECT_GT(nc_luminance(rgb(theme.label_text)), 0.5) << hex(theme.label_text);
        EXPECT_LT(nc_luminance(rgb(theme.entry_base)), 0.1) << hex(theme.entry_base);
    } else {
        EXPECT_LT(nc_luminance(rgb(theme.label_text)), 0.1) << hex(theme.label_text);
        EXPECT_GT(nc_luminance(rgb(theme.entry_base)), 0.5) << hex(theme.entry_base);
    }
}

// Every label on every coloured page and box, as drawn: the colour around
// it is its box's, and its darkest or lightest pixel stands out at least
// 4.5:1 from that; and by the styles, its text colour against the box's.
TEST_F(Theme, EveryTextOnAColouredPageStandsOutAsDrawn)
{
    std::set<std::string> boxes;
    int labels = 0;
    for (int n = 0; n < pages; ++n) {
        show_page(n);
        GtkWidget* page = object("page_" + std::to_string(n));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(faint_texts(page, &boxes), "") << "page " << n;
        const picture shot(page);
        ASSERT_TRUE(shot.taken()) << "page " << n;
        std::string faint;
        for (GtkWidget* widget : all_within(page)) {
            if (!is_shown_text(widget))
                continue;
            GtkWidget* box = drawn_on(widget);
            const GdkColor* set = box ? nc_background(Glib::wrap(box)) : nullptr;
            if (!set)
                continue;
            ++labels;
            GtkAllocation area{};
            gtk_widget_get_allocation(widget, &area);
            int x = 0, y = 0;
            ASSERT_TRUE(gtk_widget_translate_coordinates(widget, page, 0, 0, &x, &y));
            const picture::area_colours drawn = shot.colours(x, y, area.width, area.height);
            const std::string text = gtk_label_get_text(GTK_LABEL(widget));
            if (hex(drawn.background) != hex(*set) || drawn.contrast < nc_readable_contrast)
                faint += "\"" + text + "\" " + hex(drawn.text) + " on " + hex(drawn.background) + " (" +
                         std::to_string(drawn.contrast) + "; " + id_of(box) + " is " + hex(*set) + "); ";
        }
        EXPECT_EQ(faint, "") << "page " << n;
    }
    EXPECT_GT(labels, 200);
    for (const char* id : {"page_0", "page_1", "page_2", "page_3", "page_4", "cum_annoyed", "cum_highly_annoyed",
                           "cum_eb_annoyed_rt", "cum_eb_highly_annoyed_rt", "cum_eb_result0", "cum_eb_result1",
                           "eventbox6", "eventbox7", "eventbox8", "eventbox9"})
        EXPECT_EQ(boxes.count(id), 1u) << id << " shows no text to check";
}

// Entries and spin buttons keep the theme's base and text colours on every
// page, also inside the swatches, and are drawn in them.
TEST_F(Theme, EntriesAndSpinButtonsKeepTheThemesColours)
{
    const theme_colours theme = colours_of_theme();
    EXPECT_EQ(entries_not_in_theme(theme), "");
    show_page(3);
    for (const char* id : {"sp_e_day", "sp_lden_dba", "sp_dist_obs"}) {
        GtkWidget* entry = object(id);
        ASSERT_NE(entry, nullptr) << id;
        GtkAllocation area{};
        gtk_widget_get_allocation(entry, &area);
        const picture shot(entry);
        ASSERT_TRUE(shot.taken()) << id;
        const picture::area_colours drawn = shot.colours(0, 0, area.width, area.height);
        const GdkColor& base = GTK_IS_SPIN_BUTTON(entry) ? theme.spin_base : theme.entry_base;
        EXPECT_EQ(hex(drawn.background), hex(base)) << id;
    }
}

// A box painted with each level colour of the railway and road swatches,
// light and dark colours in turn: the texts written on it follow each
// colour, those of a box within it with a colour of its own keep standing
// out from that one, and the entry, spin button and button in it keep the
// theme's colours.
TEST_F(Theme, TextsStandOutOnEveryLevelColour)
{
    GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* swatch = gtk_event_box_new();
    GtkWidget* column = gtk_vbox_new(FALSE, 2);
    GtkWidget* frame = gtk_frame_new("Frame title");
    GtkWidget* table = gtk_table_new(1, 3, FALSE);
    GtkWidget* entry = gtk_entry_new();
    GtkWidget* spin = gtk_spin_button_new_with_range(0, 10, 1);
    GtkWidget* button = gtk_button_new_with_label("Button");
    GtkWidget* inner = gtk_event_box_new();
    GtkWidget* aligned = gtk_alignment_new(0, 0, 0, 0);
    gtk_container_add(GTK_CONTAINER(aligned), gtk_label_new("Aligned"));
    gtk_table_attach_defaults(GTK_TABLE(table), gtk_label_new("In a table"), 0, 1, 0, 1);
    gtk_table_attach_defaults(GTK_TABLE(table), entry, 1, 2, 0, 1);
    gtk_table_attach_defaults(GTK_TABLE(table), spin, 2, 3, 0, 1);
    gtk_container_add(GTK_CONTAINER(frame), table);
    gtk_container_add(GTK_CONTAINER(inner), gtk_label_new("In a box of its own"));
    for (GtkWidget* child : {gtk_label_new("Caption"), frame, aligned, button, inner})
        gtk_box_pack_start(GTK_BOX(column), child, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(swatch), column);
    gtk_container_add(GTK_CONTAINER(top), swatch);
    gtk_widget_show_all(top);
    settle();

    const theme_colours theme = colours_of_theme();
    nc_paint(Glib::wrap(inner), std::string("#A93333"));
    settle();
    std::vector<std::string> colours;
    for (int tenth = -50; tenth <= 1300; ++tenth) {
        for (const std::string& colour : {rail::level_colour(tenth / 10.0), road_noise::level_colour(tenth / 10.0)})
            if (colours.empty() || colours.back() != colour)
                colours.push_back(colour);
        if (tenth % 100 == 0)
            colours.push_back(tenth % 200 == 0 ? "#000000" : "#FFFFFF");
    }
    ASSERT_GT(colours.size(), 300u);
    for (const std::string& colour : colours) {
        nc_paint(Glib::wrap(swatch), colour);
        settle();
        EXPECT_EQ(faint_texts(swatch), "") << colour;
        EXPECT_TRUE(same(gtk_widget_get_style(entry)->base[GTK_STATE_NORMAL], theme.entry_base)) << colour;
        EXPECT_TRUE(same(gtk_widget_get_style(entry)->text[GTK_STATE_NORMAL], theme.entry_text)) << colour;
        EXPECT_TRUE(same(gtk_widget_get_style(spin)->base[GTK_STATE_NORMAL], theme.spin_base)) << colour;
        EXPECT_TRUE(same(gtk_widget_get_style(spin)->text[GTK_STATE_NORMAL], theme.spin_text)) << colour;
        EXPECT_TRUE(same(text_of(gtk_bin_get_child(GTK_BIN(button))), theme.button_text)) << colour;
        if (HasFailure())
            break;
    }
    gtk_widget_destroy(top);
}

// The theme changes while the window is open (to the dark theme, or back
// from it to the toolkit's own): the texts on the coloured pages and boxes
// still stand out, and the entries take the new theme's colours.
TEST_F(Theme, TextsStandOutAfterTheThemeChanges)
{
    gchar** before = g_strdupv(gtk_rc_get_default_files());
    std::vector<gchar*> files;
    for (gchar** it = before; *it; ++it)
        if (dark_theme_run ? !g_str_has_suffix(*it, dark_theme_file) : true)
            files.push_back(*it);
    if (!dark_theme_run)
        files.insert(files.begin(), const_cast<gchar*>(dark_theme_file));
    files.push_back(nullptr);
    const theme_colours old_theme = colours_of_theme();
    gtk_rc_set_default_files(files.data());
    gtk_rc_reparse_all_for_settings(gtk_settings_get_default(), TRUE);
    settle();

    const theme_colours new_theme = colours_of_theme();
    EXPECT_FALSE(same(new_theme.label_text, old_theme.label_text)) << "the theme did not change";
    EXPECT_EQ(entries_not_in_theme(new_theme), "");
    std::set<std::string> boxes;
    for (int n = 0; n < pages; ++n) {
        show_page(n);
        EXPECT_EQ(faint_texts(object("page_" + std::to_string(n)), &boxes), "") << "page " << n;
    }
    EXPECT_GE(boxes.size(), 15u);

    gtk_rc_set_default_files(before);
    gtk_rc_reparse_all_for_settings(gtk_settings_get_default(), TRUE);
    settle();
    g_strfreev(before);
}

} // namespace
