// File › Compute Table… as a user gives it: the table and page chosen, the
// results' file offered beside the table, the rows computed under a progress
// bar, and a summary with the problems listed; the output is what the
// command line writes. Cancel leaves no file.
#include "gui_fixture.h"
#include "process_runner.h"
#include "temp_folder.h"

#include "gui/table_dialog.h"

#include <glib/gstdio.h>

#include <functional>
#include <string>
#include <vector>

namespace {

class ComputeTable : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_FALSE(folder.path().empty());
    }    std::string path(const std::string& name) const { return folder.path(name); }
    std::string listing() const { return output_of("ls -A '" + folder.path() + "'"); }
    temp_folder folder;
};

// A widget inside a dialog by its name.
GtkWidget* named(GtkWidget* widget, const char* name)
{
    if (g_strcmp0(gtk_widget_get_name(widget), name) == 0)
        return widget;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it && !found; it = it->next)
            found = named(GTK_WIDGET(it->data), name);
        g_list_free(children);
    }
    return found;
}

// Every text of the labels and text views in a dialog, one a line.
std::string texts_of(GtkWidget* widget)
{
    std::string all;
    if (GTK_IS_LABEL(widget))
        all += std::string(gtk_label_get_text(GTK_LABEL(widget))) + "\n";
    if (GTK_IS_TEXT_VIEW(widget)) {
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(widget));
        GtkTextIter begin, end;
        gtk_text_buffer_get_bounds(buffer, &begin, &end);
        gchar* text = gtk_text_buffer_get_text(buffer, &begin, &end, FALSE);
        all += text;
        g_free(text);
    }
    if (GTK_IS_CONTAINER(widget)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
        for (GList* it = children; it; it = it->next)
            all += texts_of(GTK_WIDGET(it->data));
        g_list_free(children);
    }
    return all;
}

// Calls `look` with each dialog on screen, by its title, until the test ends;
// `look` answers true once it has dealt with the dialog.
class dialogs_seen {
public:
    explicit dialogs_seen(std::function<bool(const std::string& title, GtkWidget* dialog)> look)
        : look_(std::move(look))
    {
        watch_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &dialogs_seen::tick), 30);
    }
    ~dialogs_seen() { watch_.disconnect(); }

private:
    bool tick()
    {
        GList* windows = gtk_window_list_toplevels();
        for (GList* it = windows; it; it = it->next) {
            GtkWidget* shown = GTK_WIDGET(it->data);
            if (!GTK_IS_DIALOG(shown) || !gtk_widget_get_mapped(shown) || shown == handled_)
                continue;
            const char* title = gtk_window_get_title(GTK_WINDOW(shown));
            if (look_(title ? title : "", shown))
                handled_ = shown;
            break;
        }
        g_list_free(windows);
        return true;
    }
    std::function<bool(const std::string&, GtkWidget*)> look_;
    GtkWidget* handled_ = nullptr;
    sigc::connection watch_;
};

// Compute Table on a small table with a bad cell: the page shown is offered,
// NAME-results.csv beside the table, and the file written and the problems
// listed are what the command line writes and says with the same base.
TEST_F(ComputeTable, GivesTheCommandLinesOutput)
{
    show_window();
    Gtk::Notebook* notebook = widget<Gtk::Notebook>("notebook1");
    notebook->set_current_page(4);
    settle();
    // The calculation shown is the base: a distance that the table lacks.
    set("rt_distance_observer", 25);
    const std::string table = "name;car_day;rt_angle\nA;900;180\nB;abc;90\nC;1500;120,5\n";
    write_file(path("small.csv"), table);

    std::string page_offered, name_offered, summary;
    bool chose_file = false;
    dialogs_seen answers([&](const std::string& title, GtkWidget* dialog) {
        if (title == "Compute Table") {
            GtkWidget* file = named(dialog, table_file_widget);
            GtkWidget* page = named(dialog, table_page_widget);
            if (!file || !page)
                return false;
            if (!chose_file) {
                gtk_file_chooser_select_filename(GTK_FILE_CHOOSER(file), path("small.csv").c_str());
                chose_file = true;
                return false;
            }
            gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(file));
            const bool ready = chosen && path("small.csv") == chosen;
            g_free(chosen);
            if (!ready)
                return false;
            gchar* active = gtk_combo_box_get_active_text(GTK_COMBO_BOX(page));
            page_offered = active ? active : "";
            g_free(active);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
            return true;
        }
        if (title == "Save Results As") {
            gchar* offered = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
            name_offered = offered ? offered : "";
            g_free(offered);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
            return true;
        }
        if (GTK_IS_MESSAGE_DIALOG(dialog)) {
            summary = texts_of(dialog);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
            return true;
        }
        return false;
    });
    window->on_compute_table();
    EXPECT_EQ(page_offered, "Road traffic") << "the page shown";
    EXPECT_EQ(name_offered, path("small-results.csv"));
    ASSERT_TRUE(g_file_test(path("small-results.csv").c_str(), G_FILE_TEST_IS_REGULAR)) << listing();

    // The command line with the window's calculation as its base.
    ASSERT_TRUE(window->save_to(path("base.noisecalc")));
    const run_result cli = run_program(folder.path(), {{"DISPLAY", ""}, {"GTK_MODULES", ""}}, 60,
                                       {"--table", "small.csv", "--page", "road", "--base", "base.noisecalc",
                                        "-o", "cli.csv"});
    EXPECT_EQ(cli.exit_status, 2) << cli.err;
    EXPECT_EQ(read_file(path("small-results.csv")), read_file(path("cli.csv")));
    EXPECT_NE(read_file(path("cli.csv")).find(";25,0;"), std::string::npos) << "the base's distance";

    EXPECT_NE(summary.find("3 rows of \u201csmall.csv\u201d were computed"), std::string::npos) << summary;
    EXPECT_NE(summary.find("2 rows had a problem"), std::string::npos) << summary;
    EXPECT_NE(summary.find("The results of 1 row are left empty."), std::string::npos) << summary;
    // Every line the command line says about the rows is listed.
    std::size_t lines = 0;
    for (std::size_t at = 0; (at = cli.err.find("small.csv: row ", at)) != std::string::npos; ++lines) {
        const std::size_t end = cli.err.find('\n', at);
        const std::string line = cli.err.substr(at + 11, end - at - 11);
        EXPECT_NE(summary.find("\u2022 " + line + "\n"), std::string::npos) << line << "\n" << summary;
        at = end;
    }
    EXPECT_EQ(lines, 2u) << cli.err;
}

// Cancel while the rows are computed stops at once and leaves no file, also
// none under a temporary name; the window stays usable.
TEST_F(ComputeTable, CancelLeavesNoFile)
{
    show_window();
    std::string table = "name,car_day\n";
    for (int n = 0; n < 20000; ++n)
        table += "road " + std::to_string(n) + "," + std::to_string(100 + n % 900) + "\n";
    write_file(path("big.csv"), table);

    double fraction = -1;
    int dialogs = 0;
    dialogs_seen answers([&](const std::string& title, GtkWidget* dialog) {
        ++dialogs;
        if (title != "Computing Table")
            return false;
        GtkWidget* bar = named(dialog, table_progress_widget);
        if (!bar)
            return false;
        fraction = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(bar));
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return true;
    });
    const table_outcome outcome = run_table_in_window(window->window(), path("big.csv"), "road", calculation{},
                                                      "Untitled", path("big-results.csv"), 20);
    EXPECT_EQ(outcome.how, table_outcome::cancelled);
    EXPECT_GT(outcome.rows, 0);
    EXPECT_LT(outcome.rows, 20000);
    EXPECT_GE(fraction, 0.0);
    EXPECT_LT(fraction, 1.0);
    EXPECT_EQ(dialogs, 1) << "no summary after Cancel";
    EXPECT_EQ(listing(), "big.csv\n");
}

// The table itself and a calculation file are refused as the results' file,
// and stay as they were.
TEST_F(ComputeTable, OutputOverTheTableOrACalculationIsRefused)
{
    show_window();
    write_file(path("t.csv"), "name,car_day\nA,900\n");
    ASSERT_TRUE(window->save_to(path("site.noisecalc")));
    const std::string calculation_text = read_file(path("site.noisecalc"));
    for (const char* target : {"t.csv", "site.noisecalc"}) {
        std::string said;
        dialogs_seen answers([&](const std::string&, GtkWidget* dialog) {
            said = texts_of(dialog);
            gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CLOSE);
            return true;
        });
        const table_outcome outcome =
            run_table_in_window(window->window(), path("t.csv"), "road", calculation{}, "Untitled", path(target));
        EXPECT_EQ(outcome.how, table_outcome::refused) << target;
        EXPECT_NE(said.find("not overwritten"), std::string::npos) << said;
    }
    EXPECT_EQ(read_file(path("t.csv")), "name,car_day\nA,900\n");
    EXPECT_EQ(read_file(path("site.noisecalc")), calculation_text);
    EXPECT_EQ(table_results_name("/a/b/roads.csv"), "/a/b/roads-results.csv");
}

} // namespace
