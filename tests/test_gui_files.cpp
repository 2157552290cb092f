// Calculation files in the window: saving and reopening, files refused
// whole, files with odd values, the title and the question before changes
// are lost.
#include "gui_fixture.h"
#include "process_runner.h"

#include "core/calculation.h"

#include <glib/gstdio.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace {

class Files : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        folder = make_temp_dir();
        ASSERT_FALSE(folder.empty());
    }

    void TearDown() override
    {
        GuiTest::TearDown();
        const std::string command = "rm -rf '" + folder + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    std::string path(const std::string& name) const { return folder + "/" + name; }

    // Everything a user sees of a calculation in a window: every input's
    // text and every result's text or colour, by ID.
    static std::map<std::string, std::string> seen(const Glib::RefPtr<Gtk::Builder>& in)
    {
        std::map<std::string, std::string> all;
        for_each_page([&](const auto& page) {
            for (const auto& field : page) {
                GObject* object = gtk_builder_get_object(in->gobj(), field.id);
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
                    choose(field.id, (static_cast<int>(field.example) + 1) % static_cast<int>(field.upper + 1));
                } else if (field.kind == field_kind::spin) {
                    const double scale = std::pow(10.0, field.digits);
                    double value = std::round((field.lower + 0.3 * (field.upper - field.lower)) * scale) / scale;
                    if (value == field.example)
                        value = std::round((field.lower + 0.6 * (field.upper - field.lower)) * scale) / scale;
                    set(field.id, value);
                }
            }
        });
    }

    std::string folder;
};

TEST_F(Files, EveryInputSurvivesSavingAndReopening)
{
    change_every_input();
    const auto before = seen(builder);
    ASSERT_TRUE(window->save_to(path("all.noisecalc")));

    Glib::RefPtr<Gtk::Builder> other = Gtk::Builder::create();
    other->add_from_file("glade/varkelin.ui");
    main_window reopened(other);
    ASSERT_NE(seen(other), before) << "a fresh window shows the examples";
    ASSERT_TRUE(reopened.open_file(path("all.noisecalc")));
    settle(); // the pages not on screen compute once the window is idle
    EXPECT_EQ(seen(other), before);
    EXPECT_FALSE(reopened.modified());
    EXPECT_EQ(reopened.window().get_title(), "all.noisecalc \u2014 noisecalc");
}

// A page computes from the inputs it holds, kept as each input changes:
// they are what its widgets show after changes of every input, a number
// typed, New and the opening of a file.
TEST_F(Files, PagesComputeFromWhatTheirWidgetsHold)
{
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
                if (field.is_input()) {
                    EXPECT_EQ(field.value(held.*page.inputs), field.value(shown.*page.inputs))
                        << field.id << " after " << after;
                }
            }
        });
    };
    change_every_input();
    expect_held_as_shown("a change of every input");
    type("rt_distance_observer", "77");
    expect_held_as_shown("a number typed");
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
    EXPECT_EQ(window->window().get_title(), "*Untitled \u2014 noisecalc");
    ASSERT_TRUE(window->save_to(path("site.noisecalc")));
    EXPECT_EQ(window->window().get_title(), "site.noisecalc \u2014 noisecalc");
    set("in_distance", 160);
    EXPECT_EQ(window->window().get_title(), "*site.noisecalc \u2014 noisecalc");
}

// A number typed but not yet committed is what the file keeps.
TEST_F(Files, SavingTakesTheNumberBeingTyped)
{
    widget<Gtk::SpinButton>("rt_distance_observer")->grab_focus();
    type("rt_distance_observer", "123.4");
    ASSERT_TRUE(window->save_to(path("typed.noisecalc")));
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
        {"newer.noisecalc", "[noisecalc]\nversion=2\n[road]\ncar_day=10\n", "newer version"},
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
    ASSERT_EQ(answers.seen.size(), 1u);
    const std::string& listed = answers.seen[0];
    for (const char* named : {"odd.noisecalc", "rt_distance_observer", "car_day", "later"})
        EXPECT_NE(listed.find(named), std::string::npos) << named << " in " << listed;
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("rt_distance_observer")->get_value(), 5000);
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), road_noise::inputs{}.car_day);

    // What this version does not know is written back.
    ASSERT_TRUE(window->save_to(path("odd.noisecalc")));
    const std::string saved = read_file(path("odd.noisecalc"));
    EXPECT_NE(saved.find("[later]"), std::string::npos) << saved;
    EXPECT_NE(saved.find("something=1"), std::string::npos) << saved;
}

TEST_F(Files, AFailedSaveKeepsTheCalculationUnsaved)
{
    g_mkdir(path("taken.noisecalc").c_str(), 0755);
    set("in_distance", 150);
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    EXPECT_FALSE(window->save_to(path("taken.noisecalc")));
    ASSERT_EQ(answers.seen.size(), 1u);
    EXPECT_NE(answers.seen[0].find("taken.noisecalc"), std::string::npos) << answers.seen[0];
    EXPECT_TRUE(window->modified());
    EXPECT_EQ(window->window().get_title(), "*Untitled \u2014 noisecalc");
    EXPECT_TRUE(g_file_test(path("taken.noisecalc").c_str(), G_FILE_TEST_IS_DIR));
}

TEST_F(Files, NewAsksBeforeChangesAreLost)
{
    set("car_day", 1234);
    {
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
    EXPECT_DOUBLE_EQ(widget<Gtk::SpinButton>("car_day")->get_value(), road_noise::inputs{}.car_day);
    EXPECT_FALSE(window->modified());
    EXPECT_EQ(window->window().get_title(), "Untitled \u2014 noisecalc");
}

TEST_F(Files, NewGivesWhatAFreshStartShows)
{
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
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        gboolean kept_open = FALSE;
        g_signal_emit_by_name(window->window().gobj(), "delete-event", event, &kept_open);
        gdk_event_free(event);
        return kept_open != FALSE;
    };
    {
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
        Glib::RefPtr<Gtk::Builder> other = Gtk::Builder::create();
        other->add_from_file("glade/varkelin.ui");
        main_window closed(other);
        ASSERT_TRUE(closed.save_to(path("closed.noisecalc")));
    }
    settle();
    write_file(path("opened.noisecalc"), read_file(path("saved.noisecalc")));
    ASSERT_TRUE(window->open_file(path("opened.noisecalc")));

    gtk_widget_activate(GTK_WIDGET(widget<Gtk::MenuItem>("menu_open_recent")->gobj()));
    std::vector<std::string> offered;
    for (Gtk::Widget* item : widget<Gtk::Menu>("menu_recent_list")->get_children())
        offered.push_back(item->get_tooltip_text());
    const auto is_offered = [&](const char* name) {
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
    ASSERT_EQ(data.rfind("/tmp/noisecalc-gui-", 0), 0u) << data;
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
