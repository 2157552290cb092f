// The main window: the five pages, the menus, and the calculation file that
// the window shows.
#pragma once

#include "core/history.h"
#include "gui/startup.h"
#include "io/calculation_file.h"
#include "io/limit_presets.h"
#include "report/report.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

class main_window {
public:
    // Wires the window of a loaded and checked description: the fixed
    // colours, the pages, the menus; then every page computes once.
    explicit main_window(const Glib::RefPtr<Gtk::Builder>& builder);
    ~main_window();
    main_window(const main_window&) = delete;
    main_window& operator=(const main_window&) = delete;

    Gtk::Window& window() { return *window_; }

    wind_page wind;
    cumulation_page cumulation;
    industry_page industry;
    railway_page railway;
    road_page road;

    // Whether the inputs differ from what the file shown holds, as it was
    // last opened or saved (for a calculation not yet saved: from the
    // example figures).
    bool modified() const { return modified_; }
    // The file shown, empty before the first save.
    const std::string& file_name() const { return file_; }
    // The project details, as File > Properties shows them.
    const project_details& project() const { return project_; }
    // Sets the project details; a change marks the calculation modified.
    void set_project(const project_details& details);

    // Computes every page, each once. Before the window is first drawn,
    // only the page on screen is computed at once; the others as soon as
    // the window has been drawn, or when one of them is shown first.
    void compute_all();
    // Computes the pages that compute_all left for later, now.
    void compute_waiting();

    // The inputs of every page as the window shows them.
    calculation read_calculation() const;
    // Sets every input, then computes every page once from a fresh start.
    void show_calculation(const calculation& values);

    // Opens a calculation file, as a step that Undo takes back, on the page
    // that the file names (else the first). A file that cannot be used is
    // refused with an error dialog and the calculation shown stays as it
    // was; a file with odd values opens and a dialog lists every change
    // made.
    bool open_file(const std::string& path);
    // Saves the calculation (a number typed but not committed included)
    // into a file; a failure shows an error dialog and changes nothing.
    bool save_to(const std::string& path);

    // The report of the page shown or of all pages, as printed or exported.
    report_request report_of(bool all_pages);
    // Writes the report as a PDF with the page setup's paper; a failure
    // shows an error dialog and leaves no file under the name.
    bool export_pdf(const std::string& path, bool all_pages);
    // The page shown, as text for the clipboard, headed by the project
    // details that are set.
    std::string page_text();

    // The menu's commands, as the user gives them.
    void on_new();
    void on_open();
    void on_save();
    void on_save_as();
    void on_quit();
    void on_guide();
    void on_about();
    void on_page_setup();
    void on_print();
    void on_export_pdf();
    void on_properties();
    void on_copy();
    // Undo and Redo go back or forward one step: a number committed, a
    // choice, a file opened, New. Undo while a field's text is being edited
    // puts back the field's value before editing first.
    void on_undo();
    void on_redo();
    // File › Compute Table… (see gui/table_dialog.h), the calculation shown
    // as the base.
    void on_compute_table();
    // Edit › Keep as Reference keeps the page's inputs as its reference;
    // Forget Reference drops it; Swap with Reference shows the reference's
    // inputs and keeps those shown as the reference. Each is a step that
    // Undo takes back.
    void on_keep_reference();
    void on_forget_reference();
    void on_swap_reference();

private:
    void fit_to_screen();
    void connect_pages();
    void connect_menus();
    void on_input_changed(const std::function<void()>& compute_page);
    // Records the inputs as a step, unless they are those of the last step.
    void record_step();
    // The inputs as the pages hold them (a number being typed included).
    calculation held_calculation() const;
    // Sets the references of the pages into a calculation.
    void take_references(calculation& values) const;
    // Starts another calculation (a file opened, New) as a step.
    void begin_document(const calculation& values, const std::string& file, std::vector<unknown_entry> unknown,
                        const project_details& project,
                        bool as_in_file);
    // Shows a step of the history: its inputs and its calculation's file,
    // on the page shown if its inputs changed, else on the first page
    // whose inputs did.
    struct shown_state;
    void show_state(const shown_state& state);
    // The modified mark and the Undo and Redo items for what the pages hold.
    void update_marks();
    // Calls visit(view, description) with a page's view and description,
    // by its number in tab order.
    template <class Visit> void visit_page(int page, Visit&& visit);
    // Sets a page's reference (none: no reference) and shows its marks.
    template <class View, class Page, class Inputs>
    void set_reference(View& view, const Page& page, const std::optional<Inputs>& reference);
    // The menu items of the reference, greyed where the page shown (or the
    // page given) has none.
    void update_reference_items(int page = -1);
    // Puts the keyboard focus on the first input of a page.
    void focus_first_input(int page);
    bool on_delete(GdkEventAny*);
    // Ctrl+Page Up and Down go to the page before and after, wherever the
    // focus is.
    bool on_key_press(GdkEventKey* event);
    void set_modified(bool modified);
    void update_title();
    std::string display_name() const;
    // The folder where a file chooser for this calculation opens: the
    // calculation's own, else the folder last opened from or written to,
    // else the home folder.
    std::string folder_for_files() const;
    // The name offered for the calculation's report: its name as a PDF.
    std::string report_name() const;

    // With unsaved changes, asks whether to save them first: true when the
    // calculation may be replaced (saved, or the changes are to go).
    bool may_discard_changes();
    void show_error(const std::string& primary, const std::string& reason);
    void show_changes(const std::string& name, const std::vector<std::string>& changes);
    // The recent-files list, looked up at its first use.
    const Glib::RefPtr<Gtk::RecentManager>& recent_list();
    void remember_recent(const std::string& path);
    void fill_recent_menu();
    void commit_typing();
    // Runs a chooser for a file to write until a name is chosen, with the
    // extension added when missing; empty when cancelled.
    std::string choose_target(Gtk::FileChooserDialog& chooser, const std::string& extension);

    Glib::RefPtr<Gtk::Builder> builder_;
    Gtk::Window* window_ = nullptr;
    std::string file_;
    // The folder of the file last opened, saved or exported; empty before.
    std::string last_folder_;
    // What the file opened or saved last holds beyond the inputs (groups
    // and keys of a newer version), written back on saving.
    std::vector<unknown_entry> unknown_;
    project_details project_;
    bool modified_ = false;
    // The presets of limits installed with the program, by which the pages
    // and the report name a limit's source.
    std::vector<limit_preset> limit_presets_;

    // A state that Undo and Redo go between: the inputs, and the number of
    // the calculation they belong to (one for each file opened and each
    // New, the first for the calculation the window starts with).
    struct shown_state {
        calculation values;
        std::size_t document = 0;
        bool operator==(const shown_state& other) const
        {
            return document == other.document && same_inputs(values, other.values);
        }
    };
    // A calculation's file (empty before the first save) and what the file
    // holds beyond the inputs.
    struct document {
        std::string file;
        std::vector<unknown_entry> unknown;
        project_details project;
    };
    // Every calculation of the history by number; the one shown keeps its
    // file in file_ and unknown_.
    std::vector<document> documents_{1};
    std::size_t document_ = 0;
    undo_history<shown_state> history_{shown_state{as_computed(calculation{}), 0}};
    // The inputs that each file holds as it was last opened or saved, as
    // the window shows them; the example figures under the empty name. A
    // file that opened with changes holds none of these.
    // What each file holds as last opened or saved: the modified mark
    // compares the calculation shown with it.
    struct saved_state {
        calculation values;
        project_details project;
    };
    std::map<std::string, saved_state> on_disk_{{std::string(), saved_state{as_computed(calculation{}), {}}}};
    Gtk::MenuItem* undo_item_ = nullptr;
    Gtk::MenuItem* redo_item_ = nullptr;
    Gtk::MenuItem* forget_reference_item_ = nullptr;
    Gtk::MenuItem* swap_reference_item_ = nullptr;
    // Set while the window sets its own inputs (opening a file, New): the
    // pages compute afterwards, once each.
    bool setting_inputs_ = false;
    Glib::RefPtr<Gtk::RecentManager> recent_;
    Glib::RefPtr<Gtk::PageSetup> page_setup_;
    Glib::RefPtr<Gtk::PrintSettings> print_settings_;
    sigc::connection set_icon_;
    sigc::connection switch_page_;
    sigc::connection focus_page_;
    // The notebook of the five pages, in the order of the page members.
    static constexpr int page_count = 5;
    Gtk::Notebook* notebook_ = nullptr;
    // The pages that compute_all left for later, by page number, and the
    // idle call that computes them.
    bool waiting_[page_count] = {};
    sigc::connection compute_waiting_;
    void compute_page(int page);
};

// The program's version and the text of its licence, as About shows them.
extern const char* const program_version;
