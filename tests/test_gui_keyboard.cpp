// The pages as a keyboard user, a small screen and the theme meet them:
// Tab walks every input in reading order, every page scrolls on a small
// screen, tooltips give each field's range, the user's font applies and text
// stands out from the coloured boxes it is written on.
#include "gui_fixture.h"

#include "../src/core/fields.inc"

#include <gdk/gdkkeysyms.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int pages = 5;

std::string id_of(GtkWidget* widget)
{
    const char* id = gtk_buildable_get_name(GTK_BUILDABLE(widget));
    return id ? id : "";
}

bool is_input(GtkWidget* widget)
{
    return GTK_IS_SPIN_BUTTON(widget) || GTK_IS_COMBO_BOX(widget) || GTK_IS_CHECK_BUTTON(widget);
}

// The choices of presets beside the limits: inputs of the window that write
// another field, with no field of their own.
bool is_preset_choice(const std::string& id)
{
    const std::string end = "_limit_preset";
    return id.size() > end.size() && id.compare(id.size() - end.size(), end.size(), end) == 0;
}

// The input a focus widget belongs to (a combo box's focus is its inner
// button), or the focus widget itself when it is no input.
GtkWidget* input_of(GtkWidget* focus)
{
    for (GtkWidget* it = focus; it; it = gtk_widget_get_parent(it))
        if (is_input(it))
            return it;
    return focus;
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

// The inputs of a page in the order the layout reads: a table row by row
// and left to right, a box in packing order. A greyed-out field is left out
// unless asked for, as Tab skips it.
void collect_inputs(GtkWidget* widget, std::vector<std::string>& ids, bool greyed_too = false)
{
    if (!gtk_widget_get_visible(widget))
        return;
    if (is_input(widget)) {
        if (greyed_too || gtk_widget_is_sensitive(widget))
            ids.push_back(id_of(widget));
        return;
    }
    std::vector<GtkWidget*> children = children_of(widget);
    if (GTK_IS_TABLE(widget)) {
        auto cell = [widget](GtkWidget* child) {
            guint top = 0, left = 0;
            gtk_container_child_get(GTK_CONTAINER(widget), child, "top-attach", &top, "left-attach", &left,
                                    nullptr);
            return std::make_pair(top, left);
        };
        std::stable_sort(children.begin(), children.end(),
                         [&cell](GtkWidget* a, GtkWidget* b) { return cell(a) < cell(b); });
    }
    for (GtkWidget* child : children)
        collect_inputs(child, ids, greyed_too);
}

std::string joined(const std::vector<std::string>& ids)
{
    std::string all;
    for (const std::string& id : ids)
        all += id + " ";
    return all;
}

void tab(GtkWidget* window) { press(window, GDK_Tab, GdkModifierType(0)); }
void shift_tab(GtkWidget* window) { press(window, GDK_ISO_Left_Tab, GDK_SHIFT_MASK); }

class Keyboard : public GuiTest {
protected:
    void SetUp() override
    {
        // The program's theme, as the program loads it.
        gtk_rc_parse("config/gtkrc_tzr");
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        window = object("hoofdvenster");
        notebook = GTK_NOTEBOOK(object("notebook1"));
        ASSERT_TRUE(window && notebook);
        gtk_widget_show(window);
        settle();
    }

    GtkWidget* page(int n) { return gtk_notebook_get_nth_page(notebook, n); }

    // A widget by ID, null when there is none.
    GtkWidget* object(const std::string& id)
    {
        GObject* found = gtk_builder_get_object(builder->gobj(), id.c_str());
        return found && GTK_IS_WIDGET(found) ? GTK_WIDGET(found) : nullptr;
    }

    std::vector<std::string> inputs(int n, bool greyed_too = false)
    {
        std::vector<std::string> ids;
        collect_inputs(page(n), ids, greyed_too);
        return ids;
    }

    GtkWidget* focus() { return gtk_window_get_focus(GTK_WINDOW(window)); }

    // Shows page n with the focus on its tab: once the page is shown, for
    // a page switch puts the focus on the page's first input.
    void focus_tab(int n)
    {
        gtk_notebook_set_current_page(notebook, n);
        settle();
        gtk_widget_grab_focus(GTK_WIDGET(notebook));
        settle();
    }

    // The inputs that Tab (or Shift+Tab) visits from the page's tab until
    // the focus is back on the tab; at most limit steps.
    std::vector<std::string> walk(int n, bool forward, std::size_t limit)
    {
        focus_tab(n);
        std::vector<std::string> visited;
        for (std::size_t step = 0; step < limit; ++step) {
            forward ? tab(window) : shift_tab(window);
            settle();
            GtkWidget* now = focus();
            if (!now || now == GTK_WIDGET(notebook))
                break;
            const std::string id = id_of(input_of(now));
            visited.push_back(id.empty() ? G_OBJECT_TYPE_NAME(now) : id);
        }
        return visited;
    }

    // Resizes the window and waits until the display has done so.
    void resize(int width, int height) { GuiTest::resize(window, width, height); }

    GtkWidget* window = nullptr;
    GtkNotebook* notebook = nullptr;
};

// A combo box used to keep the focus on its inner button forever.
TEST_F(Keyboard, TabLeavesEveryComboBoxBothWays)
{
    struct combo_case {
        int page;
        const char* combo;
    };
    for (const combo_case c : {combo_case{0, "wt_limit_preset"}, combo_case{2, "in_soundpower"},
                               combo_case{2, "in_limit_preset"}, combo_case{3, "sp_rail_type"},
                               combo_case{3, "sp_limit_preset"}, combo_case{4, "rt_road_surface"},
                               combo_case{4, "rt_limit_preset"}}) {
        const std::vector<std::string> order = inputs(c.page);
        const auto at = std::find(order.begin(), order.end(), c.combo);
        ASSERT_NE(at, order.end()) << c.combo;
        ASSERT_NE(at + 1, order.end()) << c.combo << " is the page's last input";
        GtkWidget* combo = object(c.combo);
        EXPECT_FALSE(gtk_widget_get_can_focus(combo)) << c.combo << ": its inner button takes the focus";

        gtk_notebook_set_current_page(notebook, c.page);
        gtk_widget_grab_focus(combo);
        settle();
        ASSERT_EQ(input_of(focus()), combo) << c.combo;
        tab(window);
        settle();
        EXPECT_EQ(id_of(input_of(focus())), *(at + 1)) << "Tab from " << c.combo;
        shift_tab(window);
        settle();
        EXPECT_EQ(input_of(focus()), combo) << "Shift+Tab back to " << c.combo;
        shift_tab(window);
        settle();
        if (at != order.begin()) {
            EXPECT_EQ(id_of(input_of(focus())), *(at - 1)) << "Shift+Tab from " << c.combo;
        }
    }
}

// Ctrl+Page Down and Up go to the next and previous page also from a field
// with the focus, and leave the field as it was (a spin button alone takes
// them as its highest and lowest value).
TEST_F(Keyboard, ControlPageKeysSwitchPagesFromAField)
{
    gtk_notebook_set_current_page(notebook, 2);
    GtkWidget* field = object("in_distance");
    gtk_widget_grab_focus(field);
    settle();
    ASSERT_EQ(focus(), field);
    const double before = gtk_spin_button_get_value(GTK_SPIN_BUTTON(field));
    press(window, GDK_KEY_Page_Down, GDK_CONTROL_MASK);
    settle();
    EXPECT_EQ(gtk_notebook_get_current_page(notebook), 3);
    EXPECT_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(field)), before);
    GtkWidget* railway_field = focus();
    ASSERT_TRUE(GTK_IS_SPIN_BUTTON(railway_field)) << "the focus goes to the page's first input";
    const double railway_before = gtk_spin_button_get_value(GTK_SPIN_BUTTON(railway_field));
    press(window, GDK_KEY_Page_Up, GDK_CONTROL_MASK);
    settle();
    EXPECT_EQ(gtk_notebook_get_current_page(notebook), 2);
    EXPECT_EQ(gtk_spin_button_get_value(GTK_SPIN_BUTTON(railway_field)), railway_before);
}

// Tab visits every input of a page once, in reading order, and nothing else
// (no read-only result); Shift+Tab the same backwards. Each focused input is
// on screen and draws its focus.
TEST_F(Keyboard, TabWalksEveryPageInReadingOrder)
{
    for (int n = 0; n < pages; ++n) {
        const std::vector<std::string> order = inputs(n);
        ASSERT_GE(order.size(), 6u) << "page " << n;
        EXPECT_EQ(joined(walk(n, true, order.size() + 5)), joined(order)) << "Tab on page " << n;

        std::vector<std::string> backwards(order.rbegin(), order.rend());
        EXPECT_EQ(joined(walk(n, false, order.size() + 5)), joined(backwards)) << "Shift+Tab on page " << n;

        focus_tab(n);
        for (std::size_t step = 0; step < order.size(); ++step) {
            tab(window);
            settle();
            GtkWidget* now = focus();
            ASSERT_NE(now, nullptr);
            EXPECT_TRUE(gtk_widget_is_drawable(now)) << id_of(input_of(now));
            gint line = 0;
            gtk_widget_style_get(now, "focus-line-width", &line, nullptr);
            EXPECT_GE(line, 1) << id_of(input_of(now)) << " draws no focus";
        }
    }
}

// On a 1024 x 600 screen the window fits, and each input of each page can be
// scrolled into view inside its page.
TEST_F(Keyboard, SmallScreenReachesEveryInputByScrolling)
{
    GtkRequisition wanted{};
    resize(1024, 600);
    gtk_widget_size_request(window, &wanted);
    EXPECT_LE(wanted.width, 1024);
    EXPECT_LE(wanted.height, 600);
    GtkAllocation area{};
    gtk_widget_get_allocation(window, &area);
    ASSERT_EQ(area.width, 1024);
    ASSERT_EQ(area.height, 600);

    bool any_page_scrolls = false;
    for (int n = 0; n < pages; ++n) {
        gtk_notebook_set_current_page(notebook, n);
        settle();
        GtkWidget* view = object("page_view_" + std::to_string(n));
        GtkWidget* background = object("page_" + std::to_string(n));
        ASSERT_TRUE(view && GTK_IS_VIEWPORT(view)) << "page " << n << " scrolls in a viewport";
        ASSERT_NE(background, nullptr) << "page " << n;
        GtkAdjustment* across = gtk_viewport_get_hadjustment(GTK_VIEWPORT(view));
        GtkAdjustment* down = gtk_viewport_get_vadjustment(GTK_VIEWPORT(view));
        GtkAllocation shown{};
        gtk_widget_get_allocation(view, &shown);
        any_page_scrolls |= gtk_adjustment_get_upper(down) > gtk_adjustment_get_page_size(down);

        for (const std::string& id : inputs(n)) {
            GtkWidget* input = object(id);
            GtkAllocation own{};
            gtk_widget_get_allocation(input, &own);
            int x = 0, y = 0;
            ASSERT_TRUE(gtk_widget_translate_coordinates(input, background, 0, 0, &x, &y)) << id;
            gtk_adjustment_clamp_page(across, x, x + own.width);
            gtk_adjustment_clamp_page(down, y, y + own.height);
            settle();
            int in_view_x = 0, in_view_y = 0;
            ASSERT_TRUE(gtk_widget_translate_coordinates(input, view, 0, 0, &in_view_x, &in_view_y));
            EXPECT_GE(in_view_x, 0) << id;
            EXPECT_GE(in_view_y, 0) << id;
            EXPECT_LE(in_view_x + own.width, shown.width) << id;
            EXPECT_LE(in_view_y + own.height, shown.height) << id;
        }
    }
    EXPECT_TRUE(any_page_scrolls) << "at 1024 x 600 some page is taller than the window";
}

// The window opens within a 1280 x 800 screen (room left for the window's
// frame and a panel) and shows every page at its full width.
TEST_F(Keyboard, DefaultSizeFitsTheScreenAndTheWidestPage)
{
    gint width = 0, height = 0;
    gtk_window_get_default_size(GTK_WINDOW(window), &width, &height);
    EXPECT_LE(width, 1280 - 40);
    EXPECT_LE(height, 800 - 60);
    resize(width, height);
    expect_every_page_at_full_width();
}

// Every input's tooltip names its range; steps are ones the field shows,
// with room for ten of them at least.
TEST_F(Keyboard, TooltipsNameRangesAndStepsFit)
{
    int spins = 0;
    GSList* objects = gtk_builder_get_objects(builder->gobj());
    for (GSList* it = objects; it; it = it->next) {
        if (!GTK_IS_SPIN_BUTTON(it->data))
            continue;
        ++spins;
        GtkSpinButton* spin = GTK_SPIN_BUTTON(it->data);
        const std::string id = id_of(GTK_WIDGET(spin));
        GtkAdjustment* range = gtk_spin_button_get_adjustment(spin);
        const double lower = gtk_adjustment_get_lower(range), upper = gtk_adjustment_get_upper(range);
        const double step = gtk_adjustment_get_step_increment(range);
        gchar* tip = gtk_widget_get_tooltip_text(GTK_WIDGET(spin));
        const std::string tooltip = tip ? tip : "";
        g_free(tip);
        EXPECT_NE(tooltip.find(bound_text(lower) + " to " + bound_text(upper)), std::string::npos)
            << id << ": " << tooltip;

        const double shown_steps = step * std::pow(10.0, gtk_spin_button_get_digits(spin));
        EXPECT_NEAR(shown_steps, std::round(shown_steps), 1e-9) << id << " steps finer than it shows";
        EXPECT_GE((upper - lower) / step, 10.0) << id;
        EXPECT_DOUBLE_EQ(gtk_adjustment_get_page_increment(range), 10 * step) << id;
    }
    g_slist_free(objects);
    EXPECT_GT(spins, 100);
}

// Ground factors and every other share: a fraction 0 to 1 in steps of 0.05;
// the ground factors say that a number above 1 is read as a percentage.
TEST_F(Keyboard, FractionFieldsHoldOneUnit)
{
    struct fraction_case {
        const char* id;
        bool percentage_typed;
    };
    const fraction_case cases[] = {
        {"rt_surface_factor", true}, {"in_fraction", true}, {"sp_abs_soil_fraction", false},
        {"sp_bf_day_1", false},      {"sp_bf_night_7", false},
    };
    for (const fraction_case& c : cases) {
        Gtk::SpinButton* spin = widget<Gtk::SpinButton>(c.id);
        ASSERT_NE(spin, nullptr);
        double lower = -1, upper = -1;
        spin->get_range(lower, upper);
        EXPECT_EQ(lower, 0) << c.id;
        EXPECT_EQ(upper, 1) << c.id;
        EXPECT_EQ(spin->get_digits(), 2u) << c.id;
        double step = 0, page = 0;
        spin->get_increments(step, page);
        EXPECT_DOUBLE_EQ(step, 0.05) << c.id;
        const bool says = spin->get_tooltip_text().find("a number typed above 1 is read as a percentage "
                                                        "(50 becomes 0.50)") != Glib::ustring::npos;
        EXPECT_EQ(says, c.percentage_typed) << c.id;
    }
}

// One entry of the generated table of fields (src/core/fields.inc).
struct listed_field {
    std::string kind, id, label, unit;
    double lower = 0, upper = 0, step = 0;
    int digits = 0;
    double example = 0;
    int rows = 0, example_row = 0;
};

#define NC_LIST_SPIN(id, label, unit, lower, upper, step, digits, example) \
    {"spin", #id, label, unit, lower, upper, step, digits, example, 0, 0},
#define NC_LIST_CHOICE(id, label, rows, example_row) {"choice", #id, label, "", 0, 0, 0, 0, 0, rows, example_row},
#define NC_LIST_RESULT(id, label, unit) {"result", #id, label, unit, 0, 0, 0, 0, 0, 0, 0},
#define NC_LIST_SWATCH(id, label) {"swatch", #id, label, "", 0, 0, 0, 0, 0, 0, 0},
const std::vector<listed_field> listed_fields[pages] = {
    {WIND_FIELDS(NC_LIST_SPIN, NC_LIST_CHOICE, NC_LIST_RESULT, NC_LIST_SWATCH)},
    {CUMULATION_FIELDS(NC_LIST_SPIN, NC_LIST_CHOICE, NC_LIST_RESULT, NC_LIST_SWATCH)},
    {INDUSTRY_FIELDS(NC_LIST_SPIN, NC_LIST_CHOICE, NC_LIST_RESULT, NC_LIST_SWATCH)},
    {RAILWAY_FIELDS(NC_LIST_SPIN, NC_LIST_CHOICE, NC_LIST_RESULT, NC_LIST_SWATCH)},
    {ROAD_FIELDS(NC_LIST_SPIN, NC_LIST_CHOICE, NC_LIST_RESULT, NC_LIST_SWATCH)},
};

// The table of fields says of each page what its window shows: its inputs in
// reading order with their ranges, steps, digits and opening values, the
// start-up row of each choice, and where the results and swatches are.
// Each input's tooltip names its range with the unit.
TEST_F(Keyboard, FieldTableMatchesTheWindow)
{
    for (int n = 0; n < pages; ++n) {
        std::vector<std::string> listed_inputs;
        for (const listed_field& f : listed_fields[n]) {
            GtkWidget* shown = object(f.id);
            ASSERT_NE(shown, nullptr) << f.id;
            EXPECT_TRUE(gtk_widget_is_ancestor(shown, page(n))) << f.id << " on page " << n;
            EXPECT_FALSE(f.label.empty() || f.label.find('_') != std::string::npos) << f.id << ": " << f.label;
            if (f.kind == "spin") {
                listed_inputs.push_back(f.id);
                ASSERT_TRUE(GTK_IS_SPIN_BUTTON(shown)) << f.id;
                GtkSpinButton* spin = GTK_SPIN_BUTTON(shown);
                GtkAdjustment* range = gtk_spin_button_get_adjustment(spin);
                EXPECT_EQ(gtk_adjustment_get_lower(range), f.lower) << f.id;
                EXPECT_EQ(gtk_adjustment_get_upper(range), f.upper) << f.id;
                EXPECT_EQ(gtk_adjustment_get_step_increment(range), f.step) << f.id;
                EXPECT_EQ(static_cast<int>(gtk_spin_button_get_digits(spin)), f.digits) << f.id;
                EXPECT_EQ(gtk_spin_button_get_value(spin), f.example) << f.id;
                std::string range_text = bound_text(f.lower) + " to " + bound_text(f.upper);
                if (!f.unit.empty())
                    range_text += f.unit == "\u00b0" ? f.unit : " " + f.unit;
                gchar* tip = gtk_widget_get_tooltip_text(shown);
                EXPECT_NE(std::string(tip ? tip : "").find(range_text), std::string::npos) << f.id << ": " << tip;
                g_free(tip);
            } else if (f.kind == "choice") {
                listed_inputs.push_back(f.id);
                if (GTK_IS_CHECK_BUTTON(shown)) { // off and on
                    EXPECT_EQ(f.rows, 2) << f.id;
                    EXPECT_EQ(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(shown)) ? 1 : 0, f.example_row) << f.id;
                    continue;
                }
                ASSERT_TRUE(GTK_IS_COMBO_BOX(shown)) << f.id;
                GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(shown));
                EXPECT_EQ(gtk_tree_model_iter_n_children(model, nullptr), f.rows) << f.id;
                EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(shown)), f.example_row) << f.id;
            } else if (f.kind == "result") {
                EXPECT_TRUE(GTK_IS_LABEL(shown) || (GTK_IS_ENTRY(shown) && !gtk_editable_get_editable(GTK_EDITABLE(shown))))
                    << f.id;
            } else {
                EXPECT_TRUE(GTK_IS_EVENT_BOX(shown)) << f.id;
            }
        }
        std::vector<std::string> window_inputs = inputs(n, true);
        window_inputs.erase(std::remove_if(window_inputs.begin(), window_inputs.end(), is_preset_choice),
                            window_inputs.end());
        EXPECT_EQ(joined(listed_inputs), joined(window_inputs)) << "page " << n;
    }
}

// Text on every coloured box has a contrast of at least 4.5:1 against it,
// with the colours the labels have after start-up under the program's theme.
TEST_F(Keyboard, TextStandsOutFromColouredBoxes)
{
    std::vector<GtkWidget*> pending{window};
    std::vector<std::string> boxes_with_text;
    std::string too_faint;
    int labels = 0;
    while (!pending.empty()) {
        GtkWidget* widget = pending.back();
        pending.pop_back();
        for (GtkWidget* child : children_of(widget))
            pending.push_back(child);
        if (!GTK_IS_LABEL(widget) || !gtk_widget_get_visible(widget) || !*gtk_label_get_text(GTK_LABEL(widget)))
            continue;
        GtkWidget* box = gtk_widget_get_parent(widget);
        while (box && !gtk_widget_get_has_window(box))
            box = gtk_widget_get_parent(box);
        const GdkColor* paint = box ? nc_background(Glib::wrap(box)) : nullptr;
        if (!paint)
            continue;
        ++labels;
        const std::string box_id = id_of(box);
        if (std::find(boxes_with_text.begin(), boxes_with_text.end(), box_id) == boxes_with_text.end())
            boxes_with_text.push_back(box_id);
        const GdkColor text = gtk_widget_get_style(widget)->fg[gtk_widget_get_state(widget)];
        const double ratio = contrast_of(text, *paint);
        if (ratio < 4.5)
            too_faint += "\"" + std::string(gtk_label_get_text(GTK_LABEL(widget))) + "\" on " + box_id + " (" +
                         std::to_string(ratio) + "); ";
    }
    EXPECT_EQ(too_faint, "");
    EXPECT_GT(labels, 100);
    for (const char* id : {"page_0", "page_1", "page_2", "page_3", "page_4", "cum_highly_annoyed",
                           "cum_eb_highly_annoyed_rt", "cum_eb_annoyed_wt", "cum_eb_result0", "eventbox6", "eventbox7",
                           "eventbox8", "eventbox9"})
        EXPECT_NE(std::find(boxes_with_text.begin(), boxes_with_text.end(), id), boxes_with_text.end())
            << id << " shows no text to check";
}

// The user's font, family and size, applies everywhere; results stay bold
// in it.
class UserFont : public Keyboard {
protected:
    void SetUp() override
    {
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &previous, nullptr);
        g_object_set(gtk_settings_get_default(), "gtk-font-name", "Serif 13", nullptr);
        Keyboard::SetUp();
    }
    void TearDown() override
    {
        Keyboard::TearDown();
        g_object_set(gtk_settings_get_default(), "gtk-font-name", previous, nullptr);
        g_free(previous);
    }
    gchar* previous = nullptr;
};

TEST_F(UserFont, AppliesEverywhereAndResultsStayBold)
{
    struct font_case {
        const char* id;
        PangoWeight weight;
    };
    for (const font_case c : {font_case{"wt_distance_1", PANGO_WEIGHT_NORMAL}, font_case{"cum_result", PANGO_WEIGHT_NORMAL},
                              font_case{"rt_angle", PANGO_WEIGHT_NORMAL}, font_case{"sp_e_day", PANGO_WEIGHT_BOLD},
                              font_case{"rt_total_night", PANGO_WEIGHT_BOLD},
                              font_case{"industry_output", PANGO_WEIGHT_BOLD}}) {
        GtkWidget* shown = object(c.id);
        ASSERT_NE(shown, nullptr) << c.id;
        const PangoFontDescription* font = gtk_widget_get_style(shown)->font_desc;
        EXPECT_STREQ(pango_font_description_get_family(font), "Serif") << c.id;
        EXPECT_EQ(pango_font_description_get_size(font), 13 * PANGO_SCALE) << c.id;
        EXPECT_EQ(pango_font_description_get_weight(font), c.weight) << c.id;
    }
}

} // namespace
