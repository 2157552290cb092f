// Calculation files in the window: saving and reopening, files refused
// whole, files with odd values, the title and the question before changes
// are lost.
#include "gui_fixture.h"
#include "process_runner.h"
#include "temp_folder.h"

#include "core/calculation.h"
#include "gui/project_dialog.h"

#include <glib/gstdio.h>
#include <gtk/gtkunixprint.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <optional>

namespace {

class Files : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_FALSE(folder.path().empty());
    }

    std::string path(const std::string& name) const { return folder.path(name); }

    // Everything a user sees of a calculation in a window: every input's
    // text and every result's text or colour, by ID.
    static std::map<std::string, std::string> seen(const Glib::RefPtr<Gtk::Builder>& in)
    {
        // Built from the field tables rather than from a list of widgets, so a field added to a
        // page is compared without a change here.
        std::map<std::string, std::string> all;
        // The lambda is generic because the pages' tables differ in type, each field belonging to
        // the inputs or results of its own page.
        for_each_page([&](const auto& page) {
            for (const auto& field : page) {
                GObject* object = gtk_builder_get_object(in->gobj(), field.id);
                // Takes the text and not the value, so the number of decimals shown counts too.
                // The last branch, for a widget that is no spin button, combo box, label or entry,
                // notes its colour.
                if (GTK_IS_SPIN_BUTTON(object))
                    all[field.id] = gtk_entry_get_text(GTK_ENTRY(object));
                else if (GTK_IS_COMBO_BOX(object))
                    all[field.id] = std::to_string(gtk_combo_box_get_active(GTK_COMBO_BOX(object)));
                else if (GTK_IS_LABEL(object))
                    all[field.id] = gtk_label_get_text(GTK_LABEL(object));
                else if (GTK_IS_ENTRY(object))
                    all[field.id] = gtk_entry_get_text(GTK_ENTRY(object));
                else
                    all[field.id] = colour(Glib::wrap(GTK_WIDGET(object)));
            }
        });
        return all;
    }

    // Every input set, as a user would, to a value away from its example.
    void change_every_input()
    {
        for_each_page([&](const auto& page) {
            for (const auto& field : page) {
                if (field.kind == field_kind::choice) {
                    // Takes the row after the example and wraps past the last: with upper 5 and
                    // example 5, (5 + 1) % 6 gives row 0.
                    choose(field.id, (static_cast<int>(field.example) + 1) % static_cast<int>(field.upper + 1));
                } else if (field.kind == field_kind::spin) {
                    const double scale = std::pow(10.0, field.digits);
                    // Takes the point at 30% of the range, rounded to the decimals the field can
                    // show, so that nothing is lost when the value is written as text. A field
                    // from 0 to 5 with one decimal gets 1.5.
                    double value = std::round((field.lower + 0.3 * (field.upper - field.lower)) * scale) / scale;
                    // If that point happens to be the example, the point at 60% is used, 3.0 in
                    // the same field. Exact comparison works because the candidate is already
                    // rounded.
                    if (value == field.example)
                        value = std::round((field.lower + 0.6 * (field.upper - field.lower)) * scale) / scale;
                    set(field.id, value);
                }
            }
        });
    }

    // Selects the printer that prints to a file in a print dialog's list.
    static void choose_file_printer(GtkWidget* widget)
    {
        if (GTK_IS_CONTAINER(widget)) {
            GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
            for (GList* it = children; it; it = it->next)
                choose_file_printer(GTK_WIDGET(it->data));
            g_list_free(children);
        }
        if (!GTK_IS_TREE_VIEW(widget))
            return;
        GtkTreeModel* model = gtk_tree_view_get_model(GTK_TREE_VIEW(widget));
        GtkTreeIter row;
        for (gboolean more = model && gtk_tree_model_get_iter_first(model, &row); more;
             more = gtk_tree_model_iter_next(model, &row)) {
            for (int column = 0; column < gtk_tree_model_get_n_columns(model); ++column) {
                if (!g_type_is_a(gtk_tree_model_get_column_type(model, column), G_TYPE_OBJECT))
                    continue;
                GObject* printer = nullptr;
                gtk_tree_model_get(model, &row, column, &printer, -1);
                if (GTK_IS_PRINTER(printer) && gtk_printer_is_virtual(GTK_PRINTER(printer)) &&
                    gtk_printer_accepts_pdf(GTK_PRINTER(printer)))
                    gtk_tree_selection_select_iter(gtk_tree_view_get_selection(GTK_TREE_VIEW(widget)), &row);
                if (printer)
                    g_object_unref(printer);
            }
        }
    }

    temp_folder folder;
};

TEST_F(Files, EveryInputSurvivesSavingAndReopening)
{
    change_every_input();
    const auto before = seen(builder);
    ASSERT_TRUE(window->save_to(path("all.noisecalc")));

    // A second builder loads the same description, so the reopened window has its own widgets and
    // shares only the file with the first.
    Glib::RefPtr<Gtk::Builder> other = Gtk::Builder::create();
    other->add_from_file("glade/varkelin.ui");
    main_window reopened(other);
    // Without this the comparison after opening could pass even if nothing had been read.
    ASSERT_NE(seen(other), before) << "a fresh window shows the examples";
    ASSERT_TRUE(reopened.open_file(path("all.noisecalc")));
    settle(); // the pages not on screen compute once the window is idle
    EXPECT_EQ(seen(other), before);
    // Filling the widgets from a file must not count as a change by the user.
    EXPECT_FALSE(reopened.modified());
    EXPECT_EQ(reopened.window().get_title(), "all.noisecalc \u2014 noisecalc");
}

// A page computes from the inputs it holds, kept as each input changes:
// they are what its widgets show after changes of every input, a number
// typed, New and the opening of a file.
TEST_F(Files, PagesComputeFromWhatTheirWidgetsHold)
{
    // Gathers the inputs held by the five pages into one calculation and compares it, field by
    // field, with the one the window reads.
    const auto expect_held_as_shown = [&](const char* after) {
        calculation held;
        held.wind = window->wind.held_inputs;
        held.cumulation = window->cumulation.held_inputs;
        held.industry = window->industry.held_inputs;
        held.railway = window->railway.held_inputs;
        held.road = window->road.held_inputs;
        const calculation shown = window->read_calculation();
        for_each_page([&](const auto& page) {
            for (const auto& field : page) {
                // Results are passed over, since a calculation holds inputs alone.
                if (field.is_input()) {
                    // page.inputs is a pointer to member that selects the page's part of a
                    // calculation, so the same expression reads both sides.
                    EXPECT_EQ(field.value(held.*page.inputs), field.value(shown.*page.inputs))
                        << field.id << " after " << after;
                }
            }
        });
    };
    change_every_input();
    expect_held_as_shown("a change of every input");
    // No Enter follows, so the held input must change with the text itself.
    type("rt_distance_observer", "77");
    expect_held_as_shown("a number typed");
    // Saved before New puts the examples back, so that the file opened at the end differs from
    // what the window then holds.
    ASSERT_TRUE(window->save_to(path("all.noisecalc")));
    {
        dialog_answers answers({GTK_RESPONSE_NO});
        window->on_new();
    }
    expect_held_as_shown("New");
    ASSERT_TRUE(window->open_file(path("all.noisecalc")));
    expect_held_as_shown("opening a file");
}

TEST_F(Files, TitleShowsTheFileAndUnsavedChanges)
{
    EXPECT_EQ(window->window().get_title(), "Untitled \u2014 noisecalc");
    set("in_distance", 150);
    // The star appears with the first change and goes when the calculation is saved.
    EXPECT_EQ(window->window().get_title(), "*Untitled \u2014 noisecalc");
    ASSERT_TRUE(window->save_to(path("site.noisecalc")));
    EXPECT_EQ(window->window().get_title(), "site.noisecalc \u2014 noisecalc");
    set("in_distance", 160);
    EXPECT_EQ(window->window().get_title(), "*site.noisecalc \u2014 noisecalc");
}

// A number typed but not yet committed is what the file keeps.
TEST_F(Files, SavingTakesTheNumberBeingTyped)
{
    // Puts the cursor in the field first, as for a user who saves in the middle of typing.
    widget<Gtk::SpinButton>("rt_distance_observer")->grab_focus();
    type("rt_distance_observer", "123.4");
    ASSERT_TRUE(window->save_to(path("typed.noisecalc")));
    // The line breaks on both sides make this match a whole line, so neither a longer number nor a
    // key that merely ends in this name will do.
    EXPECT_NE(read_file(path("typed.noisecalc")).find("\nrt_distance_observer=123.4\n"), std::string::npos);
    EXPECT_EQ(widget<Gtk::SpinButton>("rt_distance_observer")->get_text(), "123.4");
}

struct refused_file {
    const char* name;
    std::string content; // the file's bytes; a folder when null text is wanted
    const char* reason;  // part of what the dialog says
};

TEST_F(Files, AFileThatCannotBeUsedChangesNothing)
{
    const std::string big(1024 * 1024 + 1, '#');
    const refused_file files[] = {
        {"empty.noisecalc", "", "empty"},
        {"words.noisecalc", "just some words\n", "calculation"},
        {"binary.noisecalc", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe", 12), "text"},
        {"big.noisecalc", big, "larger"},
        {"newer.noisecalc", "[noisecalc]\nversion=3\n[road]\ncar_day=10\n", "newer version"},
    };
    set("car_day", 1234);
    const auto before = seen(builder);
    const std::string title = window->window().get_title();

    std::vector<std::string> opened;
    for (const refused_file& f : files) {
        write_file(path(f.name), f.content);
        opened.push_back(f.name);
    }
    g_mkdir(path("folder.noisecalc").c_str(), 0755);
    opened.push_back("folder.noisecalc");
    opened.push_back("missing.noisecalc");

    dialog_answers answers({GTK_RESPONSE_CLOSE});
    for (const std::string& name : opened)
        EXPECT_FALSE(window->open_file(path(name))) << name;
    ASSERT_EQ(answers.seen.size(), opened.size());
    for (std::size_t n = 0; n < opened.size(); ++n) {
        EXPECT_NE(answers.seen[n].find(opened[n]), std::string::npos) << answers.seen[n];
        if (n < std::size(files)) {
            EXPECT_NE(answers.seen[n].find(files[n].reason), std::string::npos) << answers.seen[n];
        }
    }
    EXPECT_EQ(seen(builder), before);
    EXPECT_EQ(window->window().get_title(), title);
    EXPECT_TRUE(window->modified());
}

TEST_F(Files, OddValuesOpenAndEveryChangeIsListed)
{
    write_file(path("odd.noisecalc"), "[noisecalc]\nversion=1\n"
                                 "[road]\nrt_distance_observer=99999\ncar_day=abc\n"
                                 "[later]\nsomething=1\n");
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    ASSERT_TRUE(window->open_file(path("odd.noisecalc")));
    // The file opens in spite of its odd values, and one dialog lists all the changes together.
    ASSERT_EQ(answers.seen.size(), 1u);
    const std::string& listed = answers.seen[0];
    for (const char* named : {"odd.noisecalc", "rt_distance_observer", "car_day", "later"})
        EXPECT_NE(listed.find(named), std::string::npos) << named << " in " << listed;
    // 99999 is above the highest distance and becomes 5000, while the text abc is no number and
    // gives way to the example.
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("rt_distance_observer")->get_value(), 5000);
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), road_noise::inputs{}.car_day);

    // What this version does not know is written back.
    ASSERT_TRUE(window->save_to(path("odd.noisecalc")));
    const std::string saved = read_file(path("odd.noisecalc"));
    EXPECT_NE(saved.find("[later]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("something=1"), std::string::npos) << saved;
}

// What was changed on opening is not in the file: the calculation opens
// unsaved, and closing asks whether to save it; a file used as written opens
// saved.
TEST_F(Files, AFileOpenedWithChangesIsUnsavedUntilSaved)
{
    ASSERT_TRUE(window->save_to(path("clean.noisecalc")));
    struct opening {
        const char* name;
        std::string text;
        bool changed;
    };
    const opening openings[] = {
        {"odd.noisecalc", "[noisecalc]\nversion=1\n[road]\nrt_distance_observer=99999\ncar_day=abc\n", true},
        {"short.noisecalc", "[noisecalc]\nversion=1\n", true},
        {"clean.noisecalc", read_file(path("clean.noisecalc")), false},
    };
    for (const opening& o : openings) {
        write_file(path(o.name), o.text);
        {
            dialog_answers answers({GTK_RESPONSE_CLOSE});
            ASSERT_TRUE(window->open_file(path(o.name)));
            EXPECT_EQ(answers.seen.size(), o.changed ? 1u : 0u) << o.name;
        }
        EXPECT_EQ(window->modified(), o.changed) << o.name;
        EXPECT_EQ(window->window().get_title(), (o.changed ? "*" : "") + std::string(o.name) + " \u2014 noisecalc");
        if (!o.changed)
            continue;
        {
            dialog_answers answers({GTK_RESPONSE_CANCEL});
            window->on_quit();
            ASSERT_EQ(answers.seen.size(), 1u) << o.name << ": closing asks";
            EXPECT_NE(answers.seen[0].find(o.name), std::string::npos) << answers.seen[0];
        }
        ASSERT_TRUE(window->save_to(path(o.name)));
        dialog_answers answers({GTK_RESPONSE_CLOSE});
        ASSERT_TRUE(window->open_file(path(o.name)));
        EXPECT_TRUE(answers.seen.empty()) << o.name << ": the saved file holds the repaired values";
        EXPECT_FALSE(window->modified()) << o.name;
    }
}

// Calls `look` with each dialog of a kind shown while the window runs one,
// until it answers true.
template <class Look> class dialog_watch {
public:
    dialog_watch(GType kind, Look look) : kind_(kind), look_(std::move(look))
    {
        watch_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &dialog_watch::tick), 50);
    }
    ~dialog_watch() { watch_.disconnect(); }
    bool done = false;

private:
    bool tick()
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it && !done; it = it->next)
            if (G_TYPE_CHECK_INSTANCE_TYPE(it->data, kind_) && gtk_widget_get_mapped(GTK_WIDGET(it->data)))
                done = look_(GTK_WIDGET(it->data));
        g_list_free(windows);
        return !done;
    }
    GType kind_;
    Look look_;
    sigc::connection watch_;
};

// What a file chooser offers when it opens: its folder and the file named.
struct offered_file {
    std::string folder;
    std::string file;
};

// Runs a command that opens a file chooser, notes what it offers and then
// cancels it, or accepts it with Enter as a user does.
template <class Command> offered_file offered_by(Command command, bool enter)
{
    offered_file offered;
    int looks = 0;
    dialog_watch watch(GTK_TYPE_FILE_CHOOSER_DIALOG, [&](GtkWidget* dialog) {
        if (looks++ == 0) {
            gchar* folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
            gchar* file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            offered = {folder ? folder : "", file ? file : ""};
            g_free(folder);
            g_free(file);
            return false;
        }
        if (!enter) {
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        } else {
            GdkWindow* shown = gtk_widget_get_window(dialog);
            gdk_test_simulate_key(shown, -1, -1, GDK_Return, GdkModifierType(0), GDK_KEY_PRESS);
            gdk_test_simulate_key(shown, -1, -1, GDK_Return, GdkModifierType(0), GDK_KEY_RELEASE);
        }
        return true;
    });
    command();
    EXPECT_TRUE(watch.done) << "a file chooser was shown";
    return offered;
}

// Save As and Export of an untitled calculation open in the home folder,
// and after a file was saved or opened, in its folder; Enter takes the name
// offered there.
TEST_F(Files, FileChoosersOfAnUntitledCalculationOpenInTheLastFolderUsed)
{
    show_window();
    const std::string home = Glib::get_home_dir();
    const auto save_as = [&] { window->on_save_as(); };
    const auto export_pdf = [&] { window->on_export_pdf(); };
    const offered_file first_save = offered_by(save_as, false);
    EXPECT_EQ(first_save.folder, home);
    EXPECT_EQ(first_save.file, Glib::build_filename(home, "Untitled.noisecalc"));
    const offered_file first_export = offered_by(export_pdf, false);
    EXPECT_EQ(first_export.folder, home);
    EXPECT_EQ(first_export.file, Glib::build_filename(home, "Untitled.pdf"));

    ASSERT_TRUE(window->save_to(path("site.noisecalc")));
    window->on_new();
    EXPECT_EQ(offered_by(export_pdf, false).folder, folder.path());
    EXPECT_EQ(offered_by(save_as, true).folder, folder.path());
    EXPECT_EQ(window->file_name(), path("Untitled.noisecalc")) << "Enter saves under the name offered";
    EXPECT_TRUE(g_file_test(path("Untitled.noisecalc").c_str(), G_FILE_TEST_IS_REGULAR));
}

// The print dialog's Print to File offers a PDF named after the calculation
// in its folder (an untitled one in the home folder), and printing writes
// it there.
TEST_F(Files, PrintToFileOffersTheCalculationsFolderAndName)
{
    show_window();
    struct printing {
        std::string saved_as; // empty: untitled
        std::string offered;
        bool print;
    };
    const printing printings[] = {
        {"", Glib::build_filename(Glib::get_home_dir(), "Untitled.pdf"), false},
        {path("site.noisecalc"), path("site.pdf"), true},
    };
    for (const printing& p : printings) {
        if (!p.saved_as.empty()) {
            ASSERT_TRUE(window->save_to(p.saved_as));
        }
        std::string offered;
        dialog_watch watch(GTK_TYPE_PRINT_UNIX_DIALOG, [&](GtkWidget* dialog) {
            // Print to File is chosen from the list of printers, as a user
            // does, once the list shows it.
            GtkPrintUnixDialog* print = GTK_PRINT_UNIX_DIALOG(dialog);
            GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(print);
            if (!chosen || !gtk_printer_is_virtual(chosen)) {
                choose_file_printer(dialog);
                return false;
            }
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(print);
            const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
            offered = uri ? Glib::filename_from_uri(uri) : "";
            g_object_unref(settings);
            gtk_dialog_response(GTK_DIALOG(dialog), p.print ? GTK_RESPONSE_OK : GTK_RESPONSE_CANCEL);
            return true;
        });
        window->on_print();
        ASSERT_TRUE(watch.done) << "the print dialog showed Print to File";
        EXPECT_EQ(offered, p.offered);
        if (p.print) {
            const gint64 until = g_get_monotonic_time() + 5 * G_USEC_PER_SEC;
            while (!g_file_test(p.offered.c_str(), G_FILE_TEST_EXISTS) && g_get_monotonic_time() < until)
                settle();
            EXPECT_EQ(read_file(p.offered).substr(0, 5), "%PDF-") << p.offered;
        }
    }
}

TEST_F(Files, AFailedSaveKeepsTheCalculationUnsaved)
{
    // A folder already bearing the file's name makes the save fail.
    g_mkdir(path("taken.noisecalc").c_str(), 0755);
    set("in_distance", 150);
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    EXPECT_FALSE(window->save_to(path("taken.noisecalc")));
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].find("taken.noisecalc"), std::string::npos) << answers.seen[0];
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->window().get_title(), "*Untitled \u2014 noisecalc");
    // The failed save must not have replaced or removed what stood in its place.
    EXPECT_TRUE(g_file_test(path("taken.noisecalc").c_str(), G_FILE_TEST_IS_DIR));
}

TEST_F(Files, NewAsksBeforeChangesAreLost)
{
    set("car_day", 1234);
    {
        // Each block has its own answers object, so the count of dialogs starts again for the
        // second question.
        dialog_answers answers({GTK_RESPONSE_CANCEL});
        window->on_new();
        ASSERT_EQ(answers.seen.size(), 1u);
    }
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), 1234);
    EXPECT_TRUE(window->modified());
    {
        dialog_answers answers({GTK_RESPONSE_NO});
        window->on_new();
        ASSERT_EQ(answers.seen.size(), 1u);
    }
    // A default-constructed inputs holds the examples, which is what New returns to.
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), road_noise::inputs{}.car_day);
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(window->window().get_title(), "Untitled \u2014 noisecalc");
}

TEST_F(Files, NewGivesWhatAFreshStartShows)
{
    // Taken before anything changes, so it stands for the start-up state in both inputs and
    // results.
    const auto fresh = seen(builder);
    change_every_input();
    dialog_answers answers({GTK_RESPONSE_NO});
    window->on_new();
    EXPECT_EQ(seen(builder), fresh);
}

TEST_F(Files, ClosingWithUnsavedChangesAsks)
{
    set("in_distance", 150);
    window->window().show();
    settle();
    // As a window manager's close button does.
    const auto close = [&] {
        // Sends the signal directly, without a window manager. A handler that returns TRUE stops
        // the closing, which is the value handed back; the event belongs to the caller and is
        // freed here.
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        gboolean kept_open = FALSE;
        g_signal_emit_by_name(window->window().gobj(), "delete-event", event, &kept_open);
        gdk_event_free(event);
        return kept_open != FALSE;
    };
    {
        // Cancel comes first because the window has to stay open, with its changes still unsaved,
        // for the second question.
        dialog_answers answers({GTK_RESPONSE_CANCEL});
        EXPECT_TRUE(close()) << "kept open";
        EXPECT_EQ(answers.seen.size(), 1u);
    }
    {
        dialog_answers answers({GTK_RESPONSE_NO});
        EXPECT_FALSE(close()) << "closes";
        EXPECT_EQ(answers.seen.size(), 1u);
    }
}

// Files saved or opened are offered under File > Open Recent: at once in a
// window that is up, after its first paint in a window that just started
// (where a file given on the command line opens), and not at all from a
// window closed before then.
TEST_F(Files, SavedAndOpenedFilesAreOfferedUnderOpenRecent)
{
    ASSERT_TRUE(window->save_to(path("saved.noisecalc")));
    {
        // The block destroys this window before settle() below runs the waiting work, so its file
        // must not reach the list.
        Glib::RefPtr<Gtk::Builder> other = Gtk::Builder::create();
        other->add_from_file("glade/varkelin.ui");
        main_window closed(other);
        ASSERT_TRUE(closed.save_to(path("closed.noisecalc")));
    }
    settle();
    // Opened after settle(), and no further wait follows, so this file must be added to the list
    // at once.
    write_file(path("opened.noisecalc"), read_file(path("saved.noisecalc")));
    ASSERT_TRUE(window->open_file(path("opened.noisecalc")));

    // Activating the menu item, as a user would, comes before the list is read.
    gtk_widget_activate(GTK_WIDGET(widget<Gtk::MenuItem>("menu_open_recent")->gobj()));
    std::vector<std::string> offered;
    for (Gtk::Widget* item : widget<Gtk::Menu>("menu_recent_list")->get_children())
        offered.push_back(item->get_tooltip_text());
    const auto is_offered = [&](const char* name) {
        // The tooltip holds the path as text for display, so the expected path goes through the
        // same conversion before the two are compared.
        return std::find(offered.begin(), offered.end(), Glib::filename_display_name(path(name))) != offered.end();
    };
    EXPECT_TRUE(is_offered("saved.noisecalc"));
    EXPECT_TRUE(is_offered("opened.noisecalc"));
    EXPECT_FALSE(is_offered("closed.noisecalc"));
}

// The recent-files list is kept where the user's data folder does not
// exist yet (a new account): the window makes the folder for it, also when
// File > Open Recent was looked at before anything was saved.
TEST_F(Files, RecentFilesAreKeptWhereTheDataFolderWasMissing)
{
    // The tests' own data folder, made afresh for the test program: taken
    // away in case a test before this one in the same run saved a file.
    const std::string data = Glib::get_user_data_dir();
    const std::filesystem::path made = std::filesystem::path(data).parent_path();
    std::error_code failed;
    ASSERT_TRUE(std::filesystem::equivalent(made.parent_path(), std::filesystem::temp_directory_path(), failed))
        << data;
    ASSERT_EQ(made.filename().string().rfind("noisecalc-test-", 0), 0u) << data;
    std::filesystem::remove_all(data);
    ASSERT_FALSE(Glib::file_test(data, Glib::FILE_TEST_EXISTS)) << data;
    gtk_widget_activate(GTK_WIDGET(widget<Gtk::MenuItem>("menu_open_recent")->gobj()));
    ASSERT_TRUE(window->save_to(path("kept.noisecalc")));
    // The toolkit writes the list a moment after a change.
    const std::string list = Glib::build_filename(data, "recently-used.xbel");
    const gint64 give_up = g_get_monotonic_time() + 10 * G_TIME_SPAN_SECOND;
    while (read_file(list).find("kept.noisecalc") == std::string::npos && g_get_monotonic_time() < give_up) {
        settle();
        g_usleep(20 * 1000);
    }
    EXPECT_NE(read_file(list).find("kept.noisecalc"), std::string::npos) << list;
}

} // namespace

namespace {

// Answers File > Properties: reads what the dialog shows, then types the
// details given and presses OK, or presses Cancel when none are given.
struct properties_answer {
    bool seen = false;
    project_details shown;
};
properties_answer answer_properties(main_window& window, const std::optional<project_details>& typed)
{
    properties_answer answer;
    sigc::connection watch = Glib::signal_timeout().connect(
        [&] {
            GList* all = gtk_window_list_toplevels();
            for (GList* it = all; it; it = it->next) {
                auto* dialog = dynamic_cast<project_dialog*>(Glib::wrap(GTK_WINDOW(it->data)));
                if (!dialog || !dialog->get_visible() || answer.seen)
                    continue;
                answer.seen = true;
                answer.shown = dialog->details();
                if (!typed) {
                    dialog->response(Gtk::RESPONSE_CANCEL);
                    continue;
                }
                dialog->name.set_text(typed->name);
                dialog->location.set_text(typed->location);
                dialog->client.set_text(typed->client);
                dialog->author.set_text(typed->author);
                dialog->notes.get_buffer()->set_text(typed->notes);
                dialog->response(Gtk::RESPONSE_OK);
            }
            g_list_free(all);
            return true;
        },
        20);
    window.on_properties();
    watch.disconnect();
    return answer;
}

project_details site_details()
{
    project_details details;
    details.name = "Bypass Oosterhout";
    details.location = "51.64 N, 4.86 E";
    details.client = "Gemeente Oosterhout";
    details.author = "J. de Vries";
    details.notes = "First estimate.\nTo be checked \\ [later] = soon";
    return details;
}

} // namespace

// File > Properties: what is typed marks the calculation modified, names
// the project in the title, is saved in the file and comes back with it.
TEST_F(Files, PropertiesAreKeptInTheFileAndNameTheProjectInTheTitle)
{
    const project_details details = site_details();
    const properties_answer first = answer_properties(*window, details);
    ASSERT_TRUE(first.seen);
    EXPECT_TRUE(first.shown == project_details{});
    EXPECT_TRUE(window->project() == details);
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->window().get_title(), "*Untitled \u2014 Bypass Oosterhout \u2014 noisecalc");
    ASSERT_TRUE(window->save_to(path("site.noisecalc")));
    EXPECT_EQ(window->window().get_title(), "site.noisecalc \u2014 Bypass Oosterhout \u2014 noisecalc");

    // The file holds them, read without a window.
    const file_reading reading = read_calculation_file(path("site.noisecalc"));
    ASSERT_TRUE(reading.file) << reading.refusal;
    EXPECT_TRUE(reading.changes.empty());
    EXPECT_TRUE(reading.file->project == details) << reading.file->project.notes;

    Glib::RefPtr<Gtk::Builder> other = Gtk::Builder::create();
    other->add_from_file("glade/varkelin.ui");
    main_window reopened(other);
    ASSERT_TRUE(reopened.open_file(path("site.noisecalc")));
    EXPECT_TRUE(reopened.project() == details);
    EXPECT_FALSE(reopened.modified());
    EXPECT_EQ(reopened.window().get_title(), "site.noisecalc \u2014 Bypass Oosterhout \u2014 noisecalc");
    // Shown again as saved; Cancel, or OK without a change, changes nothing.
    const properties_answer cancelled = answer_properties(reopened, std::nullopt);
    ASSERT_TRUE(cancelled.seen);
    EXPECT_TRUE(cancelled.shown == details) << cancelled.shown.notes;
    EXPECT_FALSE(reopened.modified());
    ASSERT_TRUE(answer_properties(reopened, details).seen);
    EXPECT_FALSE(reopened.modified());

    // Without a name the title names the file only; New forgets them all.
    project_details unnamed = details;
    unnamed.name.clear();
    ASSERT_TRUE(answer_properties(reopened, unnamed).seen);
    EXPECT_TRUE(reopened.modified());
    EXPECT_EQ(reopened.window().get_title(), "*site.noisecalc \u2014 noisecalc");
    dialog_answers discard({GTK_RESPONSE_NO});
    reopened.on_new();
    EXPECT_TRUE(reopened.project() == project_details{});
    EXPECT_EQ(reopened.window().get_title(), "Untitled \u2014 noisecalc");
}

// Copy Results: the details that are set come first, a line each (the
// notes a line per line), then an empty line and the page as before.
TEST_F(Files, CopyResultsBeginsWithTheProjectDetails)
{
    const std::string page = window->page_text();
    ASSERT_EQ(page.rfind("Section 1: Sound power level Lw\t", 0), 0u) << page.substr(0, 80);
    project_details details = site_details();
    details.author.clear();
    window->set_project(details);
    EXPECT_EQ(window->page_text(), "Project\tBypass Oosterhout\t\n"
                                   "Location\t51.64 N, 4.86 E\t\n"
                                   "Client\tGemeente Oosterhout\t\n"
                                   "Notes\tFirst estimate.\t\n"
                                   "\tTo be checked \\ [later] = soon\t\n"
                                   "\n" +
                                       page);
}
