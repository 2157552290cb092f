// A fixture that loads the real interface description and wires it exactly
// as the program does, so that tests drive the widgets a user sees.
#pragma once

#include "gui/main_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Widget by ID, of the class asked for; fails the test when absent.
    template <class Type> Type* widget(const char* id)
    {
        Type* found = nullptr;
        builder->get_widget(id, found);
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    // The text a user reads in a label or an entry.
    std::string text(const char* id);
    // Sets a spin button's value as its arrows would.
    void set(const char* id, double value);
    // Replaces a spin button's text as typing does (no commit yet).
    void type(const char* id, const std::string& typed);
    // Commits a spin button's text as pressing Enter does.
    void enter(const char* id);
    // Chooses a combo box row (-1: none); of a check button, on (row 1) or
    // off.
    void choose(const char* id, int row);
    // The normal-state background set on a widget as #RRGGBB ("none").
    std::string colour(const char* id);
    static std::string colour(Gtk::Widget* widget);
    // Lets the main loop run until it has nothing left to do.
    static void settle();
    // Resizes a window and waits until the display has done so.
    static void resize(GtkWidget* window, int width, int height);
    // Shows each page of the window's notebook in turn and checks that it
    // scrolls in a viewport as wide as the page, no scrolling across.
    void expect_every_page_at_full_width();

    // A note shown beside a field (a refusal, a number not kept as typed)
    // and where it lies on the screen.
    struct field_note {
        std::string text;
        GdkRectangle area;
    };
    static std::vector<field_note> notes_shown();
    // Where each input of the window that is on screen lies, by ID.
    std::map<std::string, GdkRectangle> inputs_on_screen();
    // Leaves an input as Tab or a click elsewhere does.
    void leave(const char* id);
    // Shows the window on the display and waits until it is drawn.
    void show_window();

    Glib::RefPtr<Gtk::Builder> builder;
    std::unique_ptr<main_window> window;
};

// Answers the dialogs that the window runs while it is alive: each dialog
// that appears is read (its title and texts) and given the next response
// of the list (the last one repeats).
class dialog_answers {
public:
    explicit dialog_answers(std::vector<int> responses);
    ~dialog_answers();
    dialog_answers(const dialog_answers&) = delete;
    dialog_answers& operator=(const dialog_answers&) = delete;

    // What each dialog said, in the order they came: primary text, a line
    // break and the secondary text of a message dialog, or the title of
    // another dialog; then the text of any text view in it.
    std::vector<std::string> seen;

private:
    bool look();
    std::vector<int> responses_;
    sigc::connection watch_;
};

// A key press and release as the display delivers them to a window.
void press(GtkWidget* window, guint keyval, GdkModifierType state);

// A switch of a test program's own, set when its command line gives it.
struct run_switch {
    const char* name;
    bool* given;
};

// The main of a test program of the window: takes the program's own
// switches out of the arguments, and runs the tests inside the toolkit in the
// C locale, from the folder that holds glade/ and config/, with a data
// folder of their own. `before_toolkit` sets what the toolkit reads as it
// starts, `after_toolkit` what is set once it runs.
int run_window_tests(int argc, char* argv[], std::initializer_list<run_switch> switches = {},
                     const std::function<void()>& before_toolkit = {},
                     const std::function<void()>& after_toolkit = {});

// Gives the test process a data folder of its own, not made yet and removed
// at the exit, so that the recent-files list of the windows tested is not the
// user's. Called before the toolkit starts.
void use_own_data_folder();

// The contrast ratio of a text colour on a background, as accessibility
// guidelines measure it.
double contrast_of(const GdkColor& text, const GdkColor& background);

// A bound as the tooltips write it: no trailing zeros, a real minus sign.
std::string bound_text(double value);
