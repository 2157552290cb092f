// Habits of a desktop program: Undo and Redo of every change of the inputs
// (files opened and New included) with the modified mark following, Escape
// in a field being edited, the focus on a page's first input, and the page
// shown kept in the file.
#include "gui_fixture.h"
#include "process_runner.h"
#include "temp_folder.h"

#include "core/calculation.h"
#include "core/contrast.h"
#include "gui/number_field.h"

#include <fstream>
#include <sstream>

namespace {

class Habits : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(folder.path().empty());
        notebook = widget<Gtk::Notebook>("notebook1");
    }

    std::string path(const std::string& name) const { return folder.path(name); }

    double value(const char* id) { return widget<Gtk::SpinButton>(id)->get_value(); }
    int row(const char* id) { return widget<Gtk::ComboBox>(id)->get_active_row_number(); }
    bool can_undo() { return widget<Gtk::MenuItem>("menu_undo")->is_sensitive(); }
    bool can_redo() { return widget<Gtk::MenuItem>("menu_redo")->is_sensitive(); }

    // Types a number into a field that has the focus, keystroke by
    // keystroke, and commits it with Enter.
    void type_and_enter(const char* id, const std::string& typed)
    {
        widget<Gtk::SpinButton>(id)->grab_focus();
        for (std::size_t n = 1; n <= typed.size(); ++n)
            type(id, typed.substr(0, n));
        enter(id);
        settle();
    }

    // The menu items as a user chooses them.
    void undo()
    {
        widget<Gtk::MenuItem>("menu_undo")->activate();
        settle();
    }
    void redo()
    {
        widget<Gtk::MenuItem>("menu_redo")->activate();
        settle();
    }

    static std::string read_file(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    temp_folder folder;
    Gtk::Notebook* notebook = nullptr;
};

// A number typed keystroke by keystroke is one step when it is committed;
// a choice and a preset are steps; Undo and Redo go through them in turn,
// each on the page of its change, and the results follow.
TEST_F(Habits, UndoAndRedoGoThroughTheChangesOfEveryPage)
{
    EXPECT_FALSE(can_undo());
    EXPECT_FALSE(can_redo());
    const std::string fresh_lden = text("wt_lden_1");

    type_and_enter("wt_soundpower_1", "110");
    EXPECT_DOUBLE_EQ(value("wt_soundpower_1"), 110);
    const std::string lden_110 = text("wt_lden_1");
    ASSERT_NE(lden_110, fresh_lden);
    EXPECT_TRUE(can_undo());

    notebook->set_current_page(4);
    settle();
    const int surface = row("rt_road_surface");
    choose("rt_road_surface", surface + 1);
    set("car_day", 2345); // as the arrows do

    notebook->set_current_page(2);
    settle();
    choose("in_soundpower", industrial::free_entry_row);
    set("in_soundpower_other", 88);
    const double own_power = value("in_soundpower_other");
    choose("in_soundpower", 3);
    settle();
    const double preset = value("in_soundpower_other");
    ASSERT_NE(preset, own_power) << "the preset writes its value";

    // Undone from the cumulation page: each undo shows the page it changes.
    notebook->set_current_page(1);
    settle();
    undo();
    EXPECT_EQ(notebook->get_current_page(), 2) << "the preset's page";
    EXPECT_EQ(row("in_soundpower"), industrial::free_entry_row);
    EXPECT_DOUBLE_EQ(value("in_soundpower_other"), own_power) << "the preset's value goes with it";
    undo();
    EXPECT_EQ(row("in_soundpower"), industrial::free_entry_row);
    EXPECT_DOUBLE_EQ(value("in_soundpower_other"), industrial::inputs{}.in_soundpower_other);
    undo();
    EXPECT_EQ(row("in_soundpower"), 0);
    undo();
    EXPECT_EQ(notebook->get_current_page(), 4);
    EXPECT_DOUBLE_EQ(value("car_day"), road_noise::inputs{}.car_day);
    EXPECT_EQ(row("rt_road_surface"), surface + 1);
    undo();
    EXPECT_EQ(row("rt_road_surface"), surface);
    undo();
    EXPECT_EQ(notebook->get_current_page(), 0);
    EXPECT_DOUBLE_EQ(value("wt_soundpower_1"), wind::inputs{}.wt_soundpower_1) << "110 was one step";
    EXPECT_EQ(text("wt_lden_1"), fresh_lden);
    EXPECT_FALSE(can_undo());
    EXPECT_FALSE(window->modified()) << "back at the fresh start";
    EXPECT_TRUE(can_redo());

    redo();
    EXPECT_DOUBLE_EQ(value("wt_soundpower_1"), 110);
    EXPECT_EQ(text("wt_lden_1"), lden_110);
    EXPECT_TRUE(window->modified());
    redo();
    redo();
    EXPECT_DOUBLE_EQ(value("car_day"), 2345);
    redo();
    redo();
    EXPECT_DOUBLE_EQ(value("in_soundpower_other"), own_power);
    redo();
    EXPECT_EQ(row("in_soundpower"), 3);
    EXPECT_DOUBLE_EQ(value("in_soundpower_other"), preset);
    EXPECT_FALSE(can_redo());

    // A change after undoing drops what was undone.
    undo();
    set("cum_road", 61);
    EXPECT_FALSE(can_redo());
    undo();
    EXPECT_DOUBLE_EQ(value("cum_road"), cum::inputs{}.cum_road);
    EXPECT_DOUBLE_EQ(value("in_soundpower_other"), own_power);
}

// Ctrl+Z and Shift+Ctrl+Z are the menu items' keys, also while a field has
// the focus; Undo while a number is being typed puts back the field's value
// before the typing, before it undoes anything else.
TEST_F(Habits, TheKeysUndoAndRedoAndTypingIsUndoneFirst)
{
    show_window();
    GtkWidget* shell = GTK_WIDGET(window->window().gobj());
    type_and_enter("wt_distance_1", "750");
    widget<Gtk::SpinButton>("wt_distance_1")->grab_focus();
    type("wt_distance_1", "8");
    EXPECT_DOUBLE_EQ(value("wt_distance_1"), 8) << "computed as typed";
    press(shell, GDK_KEY_z, GDK_CONTROL_MASK);
    settle();
    EXPECT_DOUBLE_EQ(value("wt_distance_1"), 750) << "the typing goes first";
    EXPECT_EQ(widget<Gtk::SpinButton>("wt_distance_1")->get_text(), "750.0");
    press(shell, GDK_KEY_z, GDK_CONTROL_MASK);
    settle();
    EXPECT_DOUBLE_EQ(value("wt_distance_1"), wind::inputs{}.wt_distance_1);
    press(shell, GDK_KEY_z, GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK));
    settle();
    EXPECT_DOUBLE_EQ(value("wt_distance_1"), 750);
}

// Opening a file and New are steps; the modified mark is clear exactly where
// the inputs are those of the file shown as it was saved or opened, and the
// title names the file of the step shown.
TEST_F(Habits, OpeningAndNewAreStepsAndTheModifiedMarkFollows)
{
    set("rt_distance_observer", 80);
    ASSERT_TRUE(window->save_to(path("a.noisecalc")));
    EXPECT_FALSE(window->modified());
    set("rt_distance_observer", 90);
    EXPECT_TRUE(window->modified());
    undo();
    EXPECT_FALSE(window->modified()) << "undone to the saved state";
    EXPECT_EQ(window->window().get_title(), "a.noisecalc \u2014 noisecalc");
    redo();
    EXPECT_TRUE(window->modified());
    set("rt_distance_observer", 80);
    EXPECT_FALSE(window->modified()) << "changed back to what the file holds";

    {
        calculation_file other;
        other.values.cumulation.cum_air = 55;
        ASSERT_EQ(write_calculation_file(path("b.noisecalc"), other), "");
    }
    ASSERT_TRUE(window->open_file(path("b.noisecalc")));
    EXPECT_DOUBLE_EQ(value("cum_air"), 55);
    EXPECT_FALSE(window->modified());
    {
        dialog_answers answers({GTK_RESPONSE_NO});
        window->on_new();
        EXPECT_EQ(answers.seen.size(), 0u) << "nothing unsaved to ask about";
    }
    EXPECT_DOUBLE_EQ(value("cum_air"), cum::inputs{}.cum_air);
    EXPECT_EQ(window->window().get_title(), "Untitled \u2014 noisecalc");

    undo();
    EXPECT_DOUBLE_EQ(value("cum_air"), 55) << "New undone";
    EXPECT_EQ(window->window().get_title(), "b.noisecalc \u2014 noisecalc");
    EXPECT_EQ(window->file_name(), path("b.noisecalc"));
    undo();
    EXPECT_DOUBLE_EQ(value("cum_air"), cum::inputs{}.cum_air) << "the opening undone";
    EXPECT_DOUBLE_EQ(value("rt_distance_observer"), 80);
    EXPECT_EQ(window->file_name(), path("a.noisecalc"));
    EXPECT_FALSE(window->modified());
    undo();
    EXPECT_DOUBLE_EQ(value("rt_distance_observer"), 90);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->window().get_title(), "*a.noisecalc \u2014 noisecalc");

    redo();
    redo();
    EXPECT_DOUBLE_EQ(value("cum_air"), 55);
    EXPECT_FALSE(window->modified());
    // Saving under a name makes every step of that calculation one of the
    // new file's.
    set("cum_air", 56);
    ASSERT_TRUE(window->save_to(path("c.noisecalc")));
    undo();
    EXPECT_EQ(window->file_name(), path("c.noisecalc"));
    EXPECT_TRUE(window->modified()) << "c holds 56";
    redo();
    EXPECT_FALSE(window->modified());
}

// A file opened with changes differs from what it says until it is saved,
// also after undoing and redoing its opening.
TEST_F(Habits, AFileOpenedWithChangesStaysUnsavedThroughUndo)
{
    {
        std::ofstream(path("odd.noisecalc")) << "[noisecalc]\nversion=1\n[road]\nrt_distance_observer=99999\n";
    }
    {
        dialog_answers answers({GTK_RESPONSE_CLOSE});
        ASSERT_TRUE(window->open_file(path("odd.noisecalc")));
    }
    EXPECT_TRUE(window->modified());
    undo();
    EXPECT_FALSE(window->modified());
    redo();
    EXPECT_TRUE(window->modified());
}

// Escape while a field is being edited puts back its value before the
// edit, and the results with it; without an edit it does nothing.
TEST_F(Habits, EscapePutsBackTheValueBeforeEditing)
{
    show_window();
    GtkWidget* shell = GTK_WIDGET(window->window().gobj());
    const struct {
        const char* id;
        const char* typed;
        const char* result;
    } cases[] = {
        {"wt_soundpower_1", "120", "wt_lden_1"},
        {"wt_soundpower_1", "abc", "wt_lden_1"},
        {"wt_soundpower_1", "", "wt_lden_1"},
        {"wt_distance_1", "99999", "wt_laeq_1"},
    };
    for (const auto& c : cases) {
        Gtk::SpinButton* spin = widget<Gtk::SpinButton>(c.id);
        spin->grab_focus();
        settle();
        const double before = spin->get_value();
        const std::string shown = spin->get_text();
        const std::string result = text(c.result);
        type(c.id, c.typed);
        settle();
        press(shell, GDK_KEY_Escape, GdkModifierType(0));
        settle();
        EXPECT_DOUBLE_EQ(spin->get_value(), before) << c.typed;
        EXPECT_EQ(spin->get_text(), shown) << c.typed;
        EXPECT_EQ(text(c.result), result) << c.typed;
        EXPECT_TRUE(widget<Gtk::Widget>(c.result)->is_sensitive()) << c.typed << ": results current again";
        EXPECT_EQ(notes_shown().size(), 0u) << c.typed;
        EXPECT_FALSE(window->modified()) << c.typed;
        EXPECT_FALSE(can_undo()) << c.typed << ": nothing happened";
    }
    // A field committed first keeps what it was committed with.
    type_and_enter("wt_distance_1", "600");
    widget<Gtk::SpinButton>("wt_distance_1")->grab_focus();
    type("wt_distance_1", "7");
    press(shell, GDK_KEY_Escape, GdkModifierType(0));
    settle();
    EXPECT_DOUBLE_EQ(value("wt_distance_1"), 600);
    EXPECT_FALSE(restore_before_editing(widget<Gtk::SpinButton>("wt_distance_1"))) << "no edit left";
}

// As the window appears and after each switch of page, by the program, by a
// tab's Alt key or with the focus on the tabs, the focus is on the page's
// first input.
TEST_F(Habits, TheFocusIsOnThePagesFirstInput)
{
    show_window();
    Gtk::Window& shell = window->window();
    const auto focused = [&shell]() -> std::string {
        Gtk::Widget* focus = shell.get_focus();
        // A combo box's inner button holds the focus for it.
        for (Gtk::Widget* it = focus; it; it = it->get_parent())
            if (GTK_IS_SPIN_BUTTON(it->gobj()) || GTK_IS_COMBO_BOX(it->gobj()))
                return gtk_buildable_get_name(GTK_BUILDABLE(it->gobj()));
        return focus ? G_OBJECT_TYPE_NAME(focus->gobj()) : "nothing";
    };
    EXPECT_EQ(focused(), "wt_soundpower_1") << "at start";
    const char* first[] = {"wt_soundpower_1", "cum_road", "in_soundpower", "sp_qins_day_1", "mb_day"};
    for (int page : {1, 2, 3, 4, 0, 3}) {
        notebook->set_current_page(page);
        settle();
        EXPECT_EQ(focused(), first[page]) << "page " << page;
    }
    for (int page : {2, 0, 4}) {
        gtk_widget_grab_focus(GTK_WIDGET(notebook->gobj()));
        notebook->set_current_page(page);
        settle();
        EXPECT_EQ(focused(), first[page]) << "page " << page << " from the tabs";
    }
    // The Alt key of a tab: the notebook takes the focus for its tabs, the
    // page then has it.
    Gtk::Widget* tab = notebook->get_tab_label(*notebook->get_nth_page(1));
    ASSERT_TRUE(GTK_IS_LABEL(tab->gobj()));
    const guint key = gtk_label_get_mnemonic_keyval(GTK_LABEL(tab->gobj()));
    press(GTK_WIDGET(shell.gobj()), key, GDK_MOD1_MASK);
    settle();
    EXPECT_EQ(notebook->get_current_page(), 1);
    EXPECT_EQ(focused(), first[1]) << "after the tab's Alt key";
}

// The file keeps the page shown at saving, and opening shows it; a file
// without it opens on the first page, with nothing said.
TEST_F(Habits, TheFileKeepsThePageShown)
{
    const char* keys[] = {"wind", "cumulation", "industry", "railway", "road"};
    for (int page = 0; page < 5; ++page) {
        notebook->set_current_page(page);
        settle();
        const std::string name = path(std::string(keys[page]) + ".noisecalc");
        ASSERT_TRUE(window->save_to(name));
        EXPECT_NE(read_file(name).find(std::string("\npage=") + keys[page] + "\n"), std::string::npos) << keys[page];
    }
    for (int page : {4, 1, 3, 0, 2}) {
        notebook->set_current_page(page == 0 ? 4 : 0);
        settle();
        dialog_answers answers({GTK_RESPONSE_CLOSE});
        ASSERT_TRUE(window->open_file(path(std::string(keys[page]) + ".noisecalc")));
        settle();
        EXPECT_EQ(notebook->get_current_page(), page) << keys[page];
        EXPECT_EQ(answers.seen.size(), 0u) << keys[page];
    }
    {
        std::ofstream(path("plain.noisecalc")) << "[noisecalc]\nversion=1\n" << read_file(path("road.noisecalc")).substr(
                                                      read_file(path("road.noisecalc")).find("\n[wind]"));
    }
    notebook->set_current_page(3);
    settle();
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    ASSERT_TRUE(window->open_file(path("plain.noisecalc")));
    settle();
    EXPECT_EQ(notebook->get_current_page(), 0);
    EXPECT_EQ(answers.seen, std::vector<std::string>{}) << "no change listed";
    EXPECT_FALSE(window->modified());
}

// A refused number's mark is a background with a text colour that reads on
// it, under any theme.
TEST_F(Habits, ARefusedNumberIsMarkedReadably)
{
    show_window();
    Gtk::SpinButton* spin = widget<Gtk::SpinButton>("cum_road");
    notebook->set_current_page(1);
    settle();
    type("cum_road", "x");
    enter("cum_road");
    settle();
    const GtkRcStyle* style = gtk_widget_get_modifier_style(GTK_WIDGET(spin->gobj()));
    ASSERT_TRUE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BASE) << "marked";
    ASSERT_TRUE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_TEXT) << "with a text colour";
    const GdkColor back = style->base[GTK_STATE_NORMAL], fore = style->text[GTK_STATE_NORMAL];
    EXPECT_GE(contrast_of(fore, back), nc_readable_contrast);
    // The mark goes with the next number typed; the theme's colours are back.
    type("cum_road", "5");
    settle();
    style = gtk_widget_get_modifier_style(GTK_WIDGET(spin->gobj()));
    EXPECT_FALSE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_TEXT);
    EXPECT_FALSE(style->color_flags[GTK_STATE_NORMAL] & GTK_RC_BASE);
}

} // namespace
