/*
 * Runs the program's window, which holds five calculation pages in a notebook and ties them to
 * files, undo, reports and printing. A changed input computes its page and updates the marks at
 * once; a committed one also becomes a step in the history. Opening, undoing and redoing go the
 * other way, through show_calculation, which writes the inputs with setting_inputs_ up so that the
 * pages' own signals are ignored, and then has compute_all mark the pages as waiting. Whether the
 * document is modified is found by comparing the held inputs and the project with what on_disk_
 * has for the file's name.
 */
#include "gui/main_window.h"

#include "gui/accessible.h"
#include "gui/number_field.h"
#include "gui/project_dialog.h"
#include "gui/table_dialog.h"
#include "gui/user_guide.h"
#include "report/report_graphs.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/translation.h"

#ifndef NOISECALC_VERSION
#define NOISECALC_VERSION "0"
#endif
const char* const program_version = NOISECALC_VERSION;

namespace {

constexpr const char* mime_type = "application/x-noisecalc";
constexpr int recent_files_shown = 10;

// The sizes are compared first because the subtraction is unsigned and would wrap round for a path
// shorter than the extension. The match is exact in case, while choose_target takes an extension
// in capitals too.
bool has_extension(const std::string& path)
{
    const std::string extension = calculation_file_extension;
    return path.size() >= extension.size() &&
           path.compare(path.size() - extension.size(), extension.size(), extension) == 0;
}

void describe_calculations(Gtk::FileFilter& filter)
{
    filter.set_name(_("Calculations (*.noisecalc)"));
    filter.add_pattern("*.noisecalc");
    filter.add_mime_type(mime_type);
}

} // namespace

// The order of the steps matters. The pages look up their widgets before the presets, graphs and
// handlers use them; the notebook is there before compute_all asks for the page shown; and
// connect_menus finds the undo, redo and reference items before update_marks sets them.
main_window::main_window(const Glib::RefPtr<Gtk::Builder>& builder) : builder_(builder)
{
    builder->get_widget("hoofdvenster", window_);
    // The icon is found once the window is on screen: looking it up in the
    // icon theme costs more than building the whole window.
    set_icon_ = Glib::signal_idle().connect(
        [this] {
            set_window_icon(*window_);
            // Ends the idle call after one run, which also disconnects set_icon_. The function
            // remember_recent reads that connection to learn whether the window is on screen yet.
            return false;
        },
        Glib::PRIORITY_LOW);
    paint_fixed_colours(builder);
    wind.look_up(builder);
    cumulation.look_up(builder);
    industry.look_up(builder);
    railway.look_up(builder);
    road.look_up(builder);
    {
        // Kept by the window because it is used twice: the four choices below pick their page's
        // presets from it, and report_of hands the whole list to the report. The cumulation page
        // has no choice of presets.
        limit_presets_ = installed_limit_presets();
        wind.limit_presets.attach(builder, "wt_limit_preset", wind.wt_limit, limit_presets_, "wind", "Lden");
        industry.limit_presets.attach(builder, "in_limit_preset", industry.in_limit, limit_presets_, "industry",
                                      "level");
        railway.limit_presets.attach(builder, "sp_limit_preset", railway.sp_limit, limit_presets_, "railway",
                                     "Lden");
        road.limit_presets.attach(builder, "rt_limit_preset", road.rt_limit, limit_presets_, "road", "Lden");
    }
    // The verdicts and distances of the railway's and road's checks wrap
    // their texts: they keep room for two lines, so that the pages keep
    // their layout. Those of the other pages have room for any text.
    for (Gtk::Label* wrapping : {railway.sp_verdict, railway.sp_verdict_night, railway.sp_distance_limit,
                                 railway.sp_distance_limit_night, road.rt_verdict, road.rt_verdict_night,
                                 road.rt_distance_limit, road.rt_distance_limit_night})
        nc_keep_two_lines(wrapping);
    wind.attach_graph(builder);
    cumulation.attach_graph(builder);
    industry.attach_graph(builder);
    railway.attach_graph(builder);
    road.attach_graph(builder);
    // What a screen reader says of every field of every page; without an
    // accessibility module loaded at the start nothing reads it.
    if (nc_accessible(window_)) {
        nc_name_fields(builder, wind::fields);
        nc_name_fields(builder, cum::fields);
        nc_name_fields(builder, industrial::fields);
        nc_name_fields(builder, rail::fields);
        nc_name_fields(builder, road_noise::fields);
    }
    connect_pages();
    builder->get_widget("notebook1", notebook_);
    switch_page_ = notebook_->signal_switch_page().connect([this](GtkNotebookPage*, guint page) {
        // Computed first, as the page may still be waiting after a file was opened or the program
        // started; compute_page returns at once if it is not.
        compute_page(static_cast<int>(page));
        update_reference_items(static_cast<int>(page));
        focus_first_input(static_cast<int>(page));
        // A tab's Alt key, or a click on a tab while a tab has the focus,
        // gives the tabs the focus after the page is switched; it goes on
        // to the page as soon as that is done.
        focus_page_.disconnect();
        focus_page_ = Glib::signal_idle().connect([this] {
            if (window_->get_focus() == notebook_)
                focus_first_input(notebook_->get_current_page());
            return false;
        });
    });
    connect_menus();
    // Before the widget with the focus: a spin button takes Ctrl+Page Up
    // and Down as "to the lowest / highest value", which would change a
    // field where the user meant to go to the next page.
    window_->signal_key_press_event().connect(sigc::mem_fun(*this, &main_window::on_key_press), false);

    // The combo boxes take their first rows; then every page computes once,
    // the page shown first.
    setting_inputs_ = true;
    // The pages are connected by now, so each of these rows reports a change. With setting_inputs_
    // up on_input_changed ignores it, and record_step makes no undo step of it.
    industry.in_soundpower->set_active(0);
    railway.sp_rail_type->set_active(1);
    road.rt_road_surface->set_active(1);
    setting_inputs_ = false;
    // Connected before compute_all below, which takes a live connection as the sign that the
    // window has not been drawn yet and then computes the shown page alone.
    compute_waiting_ = Glib::signal_idle().connect(
        [this] {
            compute_waiting();
            return false;
        },
        Glib::PRIORITY_LOW);
    compute_all();
    // Measured with the shown page's results in place: their texts are laid
    // out once, for this size and for the first paint.
    fit_to_screen();
    // The focus goes to an input that is on screen: as the window first
    // appears, before the window picks the first widget it can (a tab).
    window_->signal_map().connect([this] {
        if (!window_->get_focus())
            focus_first_input(notebook_->get_current_page());
    });
    update_title();
    update_marks();
}

// The idle calls and the notebook's handlers hold `this`, so they are disconnected before the
// window goes. The builder does not delete a top-level window that was fetched from it; the one
// who fetched it does.
main_window::~main_window()
{
    set_icon_.disconnect();
    compute_waiting_.disconnect();
    // The pages taken down switch pages as they go.
    switch_page_.disconnect();
    focus_page_.disconnect();
    delete window_;
}

void main_window::fit_to_screen()
{
    // Tab scrolls a page to the field it reaches.
    for (int page = 0; page < page_count; ++page) {
        Gtk::Viewport* view = nullptr;
        Gtk::EventBox* form = nullptr;
        builder_->get_widget(page_widget_id("page_view_", page), view);
        builder_->get_widget(page_widget_id("page_", page), form);
        form->set_focus_vadjustment(*view->get_vadjustment());
        form->set_focus_hadjustment(*view->get_hadjustment());
    }
    // The opening size: the size of the largest page in the user's font and
    // resolution, at least the size the description gives, within the
    // screen with room for panels and the window's frame. A window whose
    // pages do not fit opens maximized, with all of the screen that the
    // desktop gives it, and its pages scroll in that.
    std::vector<Gtk::ScrolledWindow*> scrolled(page_count);
    // With its scroll bars set to never, a scrolled window asks for the whole size of its content,
    // so the size request below is the size at which no page has to scroll. The bars go back to
    // automatic as soon as that is measured.
    for (int page = 0; page < page_count; ++page) {
        builder_->get_widget(page_widget_id("page_scroll_", page), scrolled[page]);
        scrolled[page]->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_NEVER);
    }
    const Gtk::Requisition content = window_->size_request();
    for (Gtk::ScrolledWindow* view : scrolled)
        view->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    Gdk::Rectangle monitor;
    const Glib::RefPtr<Gdk::Screen> screen = window_->get_screen();
    screen->get_monitor_geometry(screen->get_primary_monitor(), monitor);
    int width = 0, height = 0;
    window_->get_default_size(width, height);
    width = std::max(width, content.width);
    height = std::max(height, content.height);
    // On a screen of 1366 by 768 this leaves 1326 by 708. Pages that need 1300 by 700 then open in
    // a window of at least that size; pages that need 1300 by 720 are too high, and the window
    // opens maximized.
    const int room_width = monitor.get_width() - 40;
    const int room_height = monitor.get_height() - 60;
    if (content.width <= room_width && content.height <= room_height) {
        // The content fits here, but the size from the description may still be larger than the
        // room, so both are cut to it.
        window_->set_default_size(std::min(width, room_width), std::min(height, room_height));
    } else {
        // Set as well as maximizing, since that is a request which a window manager may leave
        // unanswered; the window then still opens at the size of the screen.
        window_->set_default_size(monitor.get_width(), monitor.get_height());
        window_->maximize();
    }
}

// Gives each page two handlers: one for a change of an input, which computes the page and updates
// the marks, and one for a committed input, which records an undo step. A field that changes
// several times before it is committed thus makes one step.
void main_window::connect_pages()
{
    const auto committed = [this] { record_step(); };
    // Makes the computing step for one page. The result refers to the page, a member of the
    // window, and not to anything local; the handlers below take their own copy of `computing`, as
    // they run long after this method has returned.
    const auto computing = [](auto& view) {
        return [&view] {
            view.compute();
            view.show_reference_marks();
        };
    };
    wind.connect([this, computing] { on_input_changed(computing(wind)); }, committed);
    cumulation.connect([this, computing] { on_input_changed(computing(cumulation)); }, committed);
    industry.connect([this, computing] { on_input_changed(computing(industry)); }, committed);
    railway.connect([this, computing] { on_input_changed(computing(railway)); }, committed);
    road.connect([this, computing] { on_input_changed(computing(road)); }, committed);
}

// Calls `visit` with a page's view and its description. Their types differ from page to page, so a
// generic lambda is compiled once for each case. The numbers must agree with the notebook's tabs
// and the order of calculation_pages. A number outside them calls nothing, as with the -1 that a
// notebook without pages gives for its current one.
template <class Visit> void main_window::visit_page(int page, Visit&& visit)
{
    switch (page) {
    case 0: visit(wind, std::get<0>(calculation_pages)); break;
    case 1: visit(cumulation, std::get<1>(calculation_pages)); break;
    case 2: visit(industry, std::get<2>(calculation_pages)); break;
    case 3: visit(railway, std::get<3>(calculation_pages)); break;
    case 4: visit(road, std::get<4>(calculation_pages)); break;
    default: break;
    }
}

// Keeps the given inputs as the page's reference together with the results computed from them
// here, or drops the reference when there are none. The marks and the graph follow in both cases.
// Recording a step is left to the caller, since show_calculation sets references too and must not
// add to the history one by one.
template <class View, class Page, class Inputs>
void main_window::set_reference(View& view, const Page& page, const std::optional<Inputs>& reference)
{
    if (reference)
        view.reference.emplace(page_variant<Inputs, decltype(page.compute(*reference))>{*reference,
                                                                                        page.compute(*reference)});
    else
        view.reference.reset();
    view.show_reference_marks();
    view.graph.changed();
}

// A negative number stands for the page now shown; the handler for a page switch gives the number
// of the page switched to.
void main_window::update_reference_items(int page)
{
    // Stays false when visit_page finds no such page, and both items are then greyed out.
    bool kept = false;
    visit_page(page < 0 ? notebook_->get_current_page() : page, [&kept](auto& view, const auto&) { kept = view.reference.has_value(); });
    forget_reference_item_->set_sensitive(kept);
    swap_reference_item_->set_sensitive(kept);
}

void main_window::on_keep_reference()
{
    commit_typing();
    visit_page(notebook_->get_current_page(), [this](auto& view, const auto& page) {
        set_reference(view, page, std::make_optional(view.held_inputs));
    });
    record_step();
}

void main_window::on_forget_reference()
{
    commit_typing();
    // The empty optional is given its type because set_reference deduces the type of the inputs
    // from it, which a plain std::nullopt would not allow.
    visit_page(notebook_->get_current_page(), [this](auto& view, const auto& page) {
        set_reference(view, page, std::optional<std::decay_t<decltype(view.held_inputs)>>());
    });
    record_step();
}

// Exchanges the shown inputs of the page with those of its reference. With a distance of 100 shown
// and 80 kept, the page shows 80 afterwards and 100 is the reference; a second swap brings the
// first state back.
void main_window::on_swap_reference()
{
    commit_typing();
    visit_page(notebook_->get_current_page(), [this](auto& view, const auto& page) {
        if (!view.reference)
            return;
        // Both sides are copied before either is written: show_inputs replaces what the page
        // shows, and set_reference replaces the reference that `kept` is read from.
        const auto shown = view.held_inputs;
        const auto kept = view.reference->inputs;
        // What the page writes into its own inputs as it computes (the
        // industry's preset) belongs to the swap, not to a change of its own.
        setting_inputs_ = true;
        view.show_inputs(kept);
        if constexpr (std::is_same_v<std::decay_t<decltype(view)>, road_page>)
            road.kept = road_noise::memory{};
        set_reference(view, page, std::make_optional(shown));
        view.compute();
        view.show_reference_marks();
        setting_inputs_ = false;
    });
    // Comes after setting_inputs_ is lowered, since record_step does nothing while it is up. The
    // whole swap is recorded at once, so one undo takes it back.
    record_step();
}

void main_window::focus_first_input(int page)
{
    // The first input that Tab reaches on the page, which holds nothing
    // else that takes the focus. The notebook itself moves the focus there
    // when it was on the page before.
    Gtk::Widget* shown = notebook_->get_nth_page(page);
    Gtk::Widget* focus = window_->get_focus();
    if (!shown || (focus && focus->is_ancestor(*shown)))
        return;
    window_->unset_focus();
    shown->child_focus(Gtk::DIR_TAB_FORWARD);
}

void main_window::connect_menus()
{
    // Each entry of NC_MENU_ITEMS becomes a row with the item's ID as text and the method it
    // calls. The name in the macro is thus also the widget's ID in the window's description, and
    // the two must be changed together.
    const struct {
        const char* id;
        void (main_window::*command)();
    } commands[] = {
#define NC_MENU_COMMAND(id, command) {#id, &main_window::command},
        NC_MENU_ITEMS(NC_MENU_COMMAND)
#undef NC_MENU_COMMAND
    };
    for (const auto& command : commands) {
        Gtk::MenuItem* item = nullptr;
        builder_->get_widget(command.id, item);
        item->signal_activate().connect(sigc::mem_fun(*this, command.command));
    }
    window_->signal_delete_event().connect(sigc::mem_fun(*this, &main_window::on_delete));
    builder_->get_widget("menu_undo", undo_item_);
    builder_->get_widget("menu_redo", redo_item_);
    builder_->get_widget("menu_forget_reference", forget_reference_item_);
    builder_->get_widget("menu_swap_reference", swap_reference_item_);
}

// While setting_inputs_ is up the program is writing the inputs itself, and the code that raised
// it sees to the computing. Without this test, showing a file would compute a page for each field
// written, on a mix of old and new inputs.
void main_window::on_input_changed(const std::function<void()>& compute_page)
{
    if (setting_inputs_)
        return;
    compute_page();
    update_marks();
}

// Takes only the inputs of each reference. Its results are left out, as set_reference computes
// them again when the calculation is shown. A page without a reference leaves its field empty.
void main_window::take_references(calculation& values) const
{
    const auto reference_of = [](const auto& view) {
        return view.reference ? std::make_optional(view.reference->inputs) : std::nullopt;
    };
    values.wind_reference = reference_of(wind);
    values.cumulation_reference = reference_of(cumulation);
    values.industry_reference = reference_of(industry);
    values.railway_reference = reference_of(railway);
    values.road_reference = reference_of(road);
}

// Collects the inputs the pages hold in memory, without asking the widgets; read_calculation is
// its counterpart that reads the fields. The comparisons for the title and the undo item use this
// one.
calculation main_window::held_calculation() const
{
    calculation values;
    values.wind = wind.held_inputs;
    values.cumulation = cumulation.held_inputs;
    values.industry = industry.held_inputs;
    values.railway = railway.held_inputs;
    values.road = road.held_inputs;
    take_references(values);
    return values;
}

void main_window::update_marks()
{
    // The marks compare values and do not count edits: a saved 5 changed to 6 and back to 5 is
    // unmodified again. A name without an entry in on_disk_ counts as modified. The untitled
    // document has its entry under the empty name, which on_new writes.
    const calculation now = held_calculation();
    const auto saved = on_disk_.find(file_);
    set_modified(saved == on_disk_.end() || !same_inputs(saved->second.values, now) ||
                 !(saved->second.project == project_));
    // What is being typed is undone too.
    undo_item_->set_sensitive(history_.can_undo() || !same_inputs(now, history_.current().values));
    redo_item_->set_sensitive(history_.can_redo());
    update_reference_items();
}

void main_window::record_step()
{
    if (setting_inputs_)
        return;
    // The document's number goes into the step with the inputs, so that undo can pass from a newly
    // opened file back into the document before it.
    history_.record(shown_state{held_calculation(), document_});
    update_marks();
}

// Makes the given values the current document and the newest step of the history. The caller has
// asked about unsaved changes by then; nothing is asked here.
void main_window::begin_document(const calculation& values, const std::string& file,
                                 std::vector<unknown_entry> unknown, const project_details& project,
                                 bool as_in_file)
{
    // The current file, unknown entries and project are put away under their number before they
    // are replaced, for show_state to find. The new document goes to the end of the list, so the
    // numbers held in earlier steps stay right: with two documents there, the new one is number 2.
    documents_[document_] = document{file_, unknown_, project_};
    document_ = documents_.size();
    documents_.push_back(document{file, unknown, project});
    file_ = file;
    unknown_ = std::move(unknown);
    project_ = project;
    // The file's entry in on_disk_, the widgets and the history all take this one form of the
    // values. If on_disk_ took them as given, whatever as_computed changes would mark the document
    // as modified right after opening.
    const calculation shown = as_computed(values);
    // Without an entry update_marks finds the document modified, which is how a file whose
    // contents were changed on opening gets its star. The entry comes when save_to has written the
    // file.
    if (as_in_file)
        on_disk_[file] = saved_state{shown, project};
    else
        on_disk_.erase(file);
    show_calculation(shown);
    history_.record(shown_state{shown, document_});
    update_title();
    update_marks();
}

// Shows a step of the history, in its own document if that is another one, and turns to a page
// where something changed so that the user sees the effect. It records nothing itself: the history
// has already moved.
void main_window::show_state(const shown_state& state)
{
    // Taken first, because show_calculation overwrites the held inputs that the comparison needs.
    const calculation before = held_calculation();
    if (state.document != document_) {
        documents_[document_] = document{file_, unknown_, project_};
        document_ = state.document;
        file_ = documents_[document_].file;
        unknown_ = documents_[document_].unknown;
        project_ = documents_[document_].project;
    }
    show_calculation(state.values);
    // Bit n stands for page n. If pages 2 and 3 changed, the value is 12 (binary 1100): with page
    // 0 shown, the loop below passes bits 0 and 1 and stops at page 2; with page 3 shown, the page
    // stays. The loop ends because it is entered only when some bit is set.
    const unsigned changed = changed_pages(before, state.values);
    const int shown = notebook_->get_current_page();
    if (changed && !(changed & (1u << shown))) {
        int page = 0;
        while (!(changed & (1u << page)))
            ++page;
        // Must follow show_calculation: the switch computes the page if it is waiting, and has to
        // find the new inputs there.
        notebook_->set_current_page(page);
    }
    update_title();
    update_marks();
}

void main_window::on_undo()
{
    // What is being typed goes first, as Escape takes it back.
    if (auto* spin = dynamic_cast<Gtk::SpinButton*>(window_->get_focus()))
        if (restore_before_editing(spin))
            return;
    // Puts the present state into the history before leaving it, so that a change not yet recorded
    // can be brought back by redo.
    record_step();
    if (history_.can_undo())
        show_state(history_.undo());
}

void main_window::on_redo()
{
    // Typing is taken back here too, but the redo goes on in the same call, whereas in on_undo
    // taking back the typing is the whole step.
    if (auto* spin = dynamic_cast<Gtk::SpinButton*>(window_->get_focus()))
        restore_before_editing(spin);
    if (history_.can_redo())
        show_state(history_.redo());
}

void main_window::compute_all()
{
    // Each page is marked, and compute_page clears the mark of the one it computes. If the user
    // turns to a page before the idle call has run, the switch computes it and the idle call
    // passes over it.
    std::fill(std::begin(waiting_), std::end(waiting_), true);
    // Until the window has first been drawn, only what it shows first is
    // computed before; the other pages wait until it has been, so that the
    // window appears as soon as it can (a file given at start-up too).
    if (compute_waiting_.connected())
        compute_page(notebook_->get_current_page());
    else
        compute_waiting();
}

// Computes what is still waiting and fills the choices of presets. It runs from the idle call at
// the start, and directly from compute_all once that call is gone.
void main_window::compute_waiting()
{
    // From here on compute_all computes all pages at once. Disconnecting a connection that has
    // ended already does nothing.
    compute_waiting_.disconnect();
    for (int page = 0; page < page_count; ++page)
        compute_page(page);
    // A choice fills itself only once and returns at once after that, so the later calls through
    // compute_all cost next to nothing.
    for (limit_preset_choice* presets :
         {&wind.limit_presets, &industry.limit_presets, &railway.limit_presets, &road.limit_presets})
        presets->fill();
}

// Computes a page if it is marked as waiting, and clears the mark. Calling it again, or with a
// number outside the pages, does nothing, so callers need not check.
void main_window::compute_page(int page)
{
    if (page < 0 || page >= page_count || !waiting_[page])
        return;
    waiting_[page] = false;
    // What a page writes into its own inputs as it computes (the industry
    // page's preset) belongs to what was opened, not to a change.
    const bool was_setting = setting_inputs_;
    setting_inputs_ = true;
    visit_page(page, [](auto& view, const auto&) {
        view.compute();
        view.show_reference_marks();
    });
    // Put back as it was and not simply lowered: a caller that had the flag up is still writing
    // inputs.
    setting_inputs_ = was_setting;
}

// Reads the fields themselves, for saving, reports and tables. Callers commit the typing first, so
// that a number still being typed has become its field's value.
calculation main_window::read_calculation() const
{
    calculation values;
    values.wind = wind.read_inputs();
    values.cumulation = cumulation.read_inputs();
    values.industry = industry.read_inputs();
    values.railway = railway.read_inputs();
    values.road = road.read_inputs();
    take_references(values);
    return values;
}

// Replaces the inputs and references of all pages. History, title and marks are left to the
// callers, begin_document and show_state, since one adds a step and the other moves between steps.
void main_window::show_calculation(const calculation& values)
{
    setting_inputs_ = true;
    wind.show_inputs(values.wind);
    cumulation.show_inputs(values.cumulation);
    industry.show_inputs(values.industry);
    railway.show_inputs(values.railway);
    road.show_inputs(values.road);
    setting_inputs_ = false;
    // The description names the member of `values` that holds its page's reference, so one loop
    // serves pages of five types. An empty member clears the reference of the state shown before.
    for (int page = 0; page < page_count; ++page)
        visit_page(page, [this, &values](auto& view, const auto& description) {
            set_reference(view, description, values.*description.reference);
        });
    // Reset before compute_all, so that the road page computes the new inputs without what it kept
    // from those shown before.
    road.kept = road_noise::memory{};
    compute_all();
}

// ---- Files -----------------------------------------------------------------

bool main_window::open_file(const std::string& path)
{
    // The commands in this window ask about unsaved changes before they call this. The window is
    // not touched until the file has been read, so a refused file leaves the present document as
    // it is.
    const std::string name = Glib::filename_display_basename(path);
    const file_reading reading = read_calculation_file(path);
    if (!reading.file) {
        show_error(format_text(_("Could not open \u201c%s\u201d"), name), reading.refusal);
        return false;
    }
    // The page the file names, else the first, before the pages are set:
    // the page shown computes first.
    notebook_->set_current_page(std::max(0, report_page_index(reading.file->page)));
    // What was changed on opening is not in the file until it is saved.
    begin_document(reading.file->values, path, reading.file->unknown, reading.file->project,
                   reading.changes.empty());
    last_folder_ = Glib::path_get_dirname(path);
    remember_recent(path);
    if (!reading.changes.empty())
        show_changes(name, reading.changes);
    return true;
}

bool main_window::on_key_press(GdkEventKey* event)
{
    // The mask drops locks such as Caps Lock and Num Lock, so the keys work with those on.
    // Ctrl+Shift+Page Up is not equal to Ctrl alone and goes on to the field. Returning true ends
    // the event here, before the spin button gets it.
    if ((event->state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK)
        return false;
    switch (event->keyval) {
    case GDK_KEY_Page_Up:
    case GDK_KEY_KP_Page_Up:
        notebook_->prev_page();
        return true;
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Down:
        notebook_->next_page();
        return true;
    default:
        return false;
    }
}

// Makes the spin button with the focus take its text as its value, as leaving the field would. A
// menu command or its shortcut leaves the focus where it is, so commands call this before they
// read the inputs. With the focus elsewhere or nowhere the cast gives null and nothing happens.
void main_window::commit_typing()
{
    if (auto* spin = dynamic_cast<Gtk::SpinButton*>(window_->get_focus()))
        spin->update();
}

bool main_window::save_to(const std::string& path)
{
    commit_typing();
    calculation_file file;
    file.values = read_calculation();
    file.unknown = unknown_;
    file.page = page_key_of(notebook_->get_current_page());
    file.project = project_;
    // The name, the saved state and the marks change only after the write has succeeded. On a
    // failure the document keeps its former name and its star, and may_discard_changes will not
    // let it go.
    const std::string failure = write_calculation_file(path, file);
    if (!failure.empty()) {
        show_error(format_text(_("Could not save \u201c%s\u201d"), Glib::filename_display_basename(path)), failure);
        return false;
    }
    file_ = path;
    last_folder_ = Glib::path_get_dirname(path);
    // Kept by path and not by document: if an undo leads to an earlier state of this file, that is
    // compared with what was written last and gets a star if it differs.
    on_disk_[path] = saved_state{file.values, file.project};
    update_title();
    update_marks();
    remember_recent(path);
    return true;
}

// Proposes the folder of the current file, else the one used last, else the home folder. The one
// used last is tested because it may have been removed since, or its drive taken out.
std::string main_window::folder_for_files() const
{
    if (!file_.empty())
        return Glib::path_get_dirname(file_);
    if (!last_folder_.empty() && Glib::file_test(last_folder_, Glib::FILE_TEST_IS_DIR))
        return last_folder_;
    return Glib::get_home_dir();
}

// Only the extension of a calculation comes off: a file named plan.txt gives plan.txt.pdf. An
// untitled calculation gives the translated word for it with .pdf.
std::string main_window::report_name() const
{
    std::string stem = display_name();
    if (has_extension(stem))
        stem.resize(stem.size() - std::strlen(calculation_file_extension));
    return stem + ".pdf";
}

void main_window::show_changes(const std::string& name, const std::vector<std::string>& changes)
{
    std::string list;
    for (const std::string& change : changes)
        list += "\u2022 " + change + "\n";
    Gtk::MessageDialog dialog(*window_, format_text(_("\u201c%s\u201d was opened with changes"), name), false,
                              Gtk::MESSAGE_WARNING, Gtk::BUTTONS_CLOSE, true);
    dialog.set_secondary_text(_("What the file says was changed as listed here; saving keeps the "
                                "changes."));
    // A long list (a file written by hand with few keys) scrolls.
    Gtk::TextView text;
    text.get_buffer()->set_text(list);
    text.set_editable(false);
    text.set_cursor_visible(false);
    text.set_wrap_mode(Gtk::WRAP_WORD);
    Gtk::ScrolledWindow scroll;
    scroll.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    scroll.set_shadow_type(Gtk::SHADOW_IN);
    // The list grows by 18 pixels for each change up to a height of 300: 5 changes ask for 150, 13
    // for 294, and from 14 on the list stays at 300 and scrolls.
    scroll.set_size_request(480, std::min(60 + 18 * static_cast<int>(changes.size()), 300));
    scroll.add(text);
    dialog.get_vbox()->pack_start(scroll, true, true, 6);
    // Running the dialog shows the dialog itself but not widgets packed into it afterwards, so the
    // list is shown by hand.
    scroll.show_all();
    dialog.run();
}

void main_window::show_error(const std::string& primary, const std::string& reason)
{
    Gtk::MessageDialog dialog(*window_, primary, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
    dialog.set_secondary_text(reason);
    dialog.run();
}

// True means that the caller may replace or close the document: nothing was changed, the user gave
// the changes up, or they have been saved. Closing the question with Escape counts as Cancel.
bool main_window::may_discard_changes()
{
    if (!modified_)
        return true;
    Gtk::MessageDialog dialog(*window_, format_text(_("Save the changes to \u201c%s\u201d?"), display_name()),
                              false, Gtk::MESSAGE_WARNING, Gtk::BUTTONS_NONE, true);
    dialog.set_secondary_text(_("Without saving, the changes are lost."));
    dialog.add_button(_("Close _without Saving"), Gtk::RESPONSE_NO);
    dialog.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    dialog.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_YES);
    dialog.set_default_response(Gtk::RESPONSE_YES);
    switch (dialog.run()) {
    case Gtk::RESPONSE_NO:
        return true;
    case Gtk::RESPONSE_YES:
        // Hidden before saving, which may open a file chooser or an error message of its own.
        dialog.hide();
        on_save();
        // Saving can be cancelled or fail, and the document is then still modified. The answer
        // becomes no, and the command that asked stops.
        return !modified_;
    default:
        return false;
    }
}

// ---- Commands --------------------------------------------------------------

void main_window::on_new()
{
    if (!may_discard_changes())
        return;
    // The last argument enters the default values into on_disk_ under the empty name, so a new
    // calculation starts without a star although no file exists.
    begin_document(calculation{}, std::string(), {}, project_details{}, true);
}

void main_window::on_open()
{
    if (!may_discard_changes())
        return;
    Gtk::FileChooserDialog chooser(*window_, _("Open Calculation"), Gtk::FILE_CHOOSER_ACTION_OPEN);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.add_button(Gtk::Stock::OPEN, Gtk::RESPONSE_ACCEPT);
    chooser.set_default_response(Gtk::RESPONSE_ACCEPT);
    Gtk::FileFilter calculations;
    describe_calculations(calculations);
    chooser.add_filter(calculations);
    Gtk::FileFilter all;
    all.set_name(_("All files"));
    all.add_pattern("*");
    chooser.add_filter(all);
    chooser.set_current_folder(folder_for_files());
    if (chooser.run() != Gtk::RESPONSE_ACCEPT)
        return;
    const std::string path = chooser.get_filename();
    // Closed before the file is read, as open_file may show an error or a list of changes over the
    // main window.
    chooser.hide();
    open_file(path);
}

void main_window::on_save()
{
    if (file_.empty())
        on_save_as();
    else
        save_to(file_);
}

// Runs the chooser until it gives a name with the extension, and returns an empty path if the user
// cancels. Typing "plan" for ".pdf" gives plan.pdf. If that file exists and the user will not
// replace it, the path is emptied and the loop shows the chooser again.
std::string main_window::choose_target(Gtk::FileChooserDialog& chooser, const std::string& extension)
{
    const auto ends_with_extension = [&extension](const std::string& name) {
        // Capitals count as the same extension, so plan.PDF stays as typed and does not become
        // plan.PDF.pdf.
        return name.size() >= extension.size() &&
               g_ascii_strcasecmp(name.c_str() + name.size() - extension.size(), extension.c_str()) == 0;
    };
    std::string path;
    while (path.empty()) {
        if (chooser.run() != Gtk::RESPONSE_ACCEPT)
            return {};
        path = chooser.get_filename();
        // Nothing more is asked for such a name: both callers turn on the chooser's own question
        // about overwriting, which was about this very path.
        if (ends_with_extension(path))
            break;
        // The extension is added; the chooser asked about the name without
        // it, so a file with the full name is asked about here.
        path += extension;
        if (!Glib::file_test(path, Glib::FILE_TEST_EXISTS))
            break;
        Gtk::MessageDialog question(chooser,
                                    format_text(_("A file named \u201c%s\u201d already exists. Do you want "
                                                  "to replace it?"),
                                                Glib::filename_display_basename(path)),
                                    false, Gtk::MESSAGE_QUESTION, Gtk::BUTTONS_NONE, true);
        question.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
        question.add_button(_("_Replace"), Gtk::RESPONSE_ACCEPT);
        if (question.run() != Gtk::RESPONSE_ACCEPT)
            path.clear();
    }
    chooser.hide();
    return path;
}

void main_window::on_save_as()
{
    commit_typing();
    Gtk::FileChooserDialog chooser(*window_, _("Save Calculation As"), Gtk::FILE_CHOOSER_ACTION_SAVE);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.add_button(Gtk::Stock::SAVE, Gtk::RESPONSE_ACCEPT);
    chooser.set_default_response(Gtk::RESPONSE_ACCEPT);
    chooser.set_do_overwrite_confirmation(true);
    Gtk::FileFilter calculations;
    describe_calculations(calculations);
    chooser.add_filter(calculations);
    // A proposed name and a folder are given apart for an untitled calculation, since set_filename
    // is meant for a file that is already there.
    if (file_.empty()) {
        chooser.set_current_folder(folder_for_files());
        chooser.set_current_name(display_name() + calculation_file_extension);
    } else {
        chooser.set_filename(file_);
    }
    const std::string path = choose_target(chooser, calculation_file_extension);
    if (!path.empty())
        save_to(path);
}

void main_window::on_quit()
{
    if (may_discard_changes())
        window_->hide();
}

bool main_window::on_delete(GdkEventAny*)
{
    // Kept open unless the changes may go.
    return !may_discard_changes();
}

void main_window::on_guide() { show_user_guide(*window_, user_guide_file(running_program_folder())); }

void main_window::on_about()
{
    Gtk::AboutDialog about;
    about.set_transient_for(*window_);
    about.set_program_name("noisecalc");
    about.set_version(program_version);
    about.set_comments(_("Estimates environmental noise from a few figures: wind turbines, the "
                         "cumulation of sources, industry, railways and road traffic."));
    about.set_license(_("noisecalc is free software: you may use, copy, change and pass it on under "
                        "the terms of the GNU General Public License, version 3 or later. It comes "
                        "without any warranty."));
    // TRANSLATORS: the names of the translators, one a line, shown in About.
    const Glib::ustring translators = _("translator-credits");
    // A translation that leaves this entry out gives the key itself back, which is not a text to
    // show.
    if (translators != "translator-credits")
        about.set_translator_credits(translators);
    about.set_wrap_license(true);
    about.set_logo_icon_name("noisecalc");
    about.run();
}

// ---- Recent files ----------------------------------------------------------

const Glib::RefPtr<Gtk::RecentManager>& main_window::recent_list()
{
    if (!recent_) {
        recent_ = Gtk::RecentManager::get_default();
        // The list's file lies in the user's data folder, which a new
        // account may not have yet: the toolkit does not make it, and every
        // file remembered would be lost.
        gchar* file = nullptr;
        // The property comes back as a copy that belongs to the caller, so it is freed below along
        // with the folder name.
        g_object_get(recent_->gobj(), "filename", &file, nullptr);
        if (file) {
            gchar* folder = g_path_get_dirname(file);
            // Parents that are missing are made as well, open to the user alone. A folder that
            // exists is left as it is.
            g_mkdir_with_parents(folder, 0700);
            g_free(folder);
            g_free(file);
        }
    }
    return recent_;
}

void main_window::remember_recent(const std::string& path)
{
    // Holds its own copy of the path, since it may run from the idle loop after the caller's
    // string is gone. It returns false so that the idle loop runs it once; the direct call below
    // ignores the value.
    const auto add = [this, path] {
        Gtk::RecentManager::Data data;
        data.mime_type = mime_type;
        data.app_name = "noisecalc";
        data.app_exec = "noisecalc %f";
        try {
            recent_list()->add_item(Glib::filename_to_uri(path), data);
        } catch (const Glib::Error&) {
            // A path that makes no address is left out of the list.
        }
        return false;
    };
    // The list is read whole (every program's recent files) at its first
    // use and written back after a change. For a file given on the command
    // line, opened before the window's first paint, that waits with the
    // icon until the window is on screen, and goes with the window.
    if (set_icon_.connected())
        Glib::signal_idle().connect(sigc::track_obj(add, *window_), Glib::PRIORITY_LOW);
    else
        add();
}

// Builds the list of recent calculations anew from the toolkit's list, which other programs write
// to as well. A menu without any keeps one greyed-out line, so that it does not open empty.
void main_window::fill_recent_menu()
{
    Gtk::Menu* menu = nullptr;
    builder_->get_widget("menu_recent_list", menu);
    // The children come as a list of their own, so deleting an item, which takes it out of the
    // menu, does not disturb the loop.
    for (Gtk::Widget* old : menu->get_children())
        delete old;

    std::vector<Glib::RefPtr<Gtk::RecentInfo>> items = recent_list()->get_items();
    items.erase(std::remove_if(items.begin(), items.end(),
                               [](const Glib::RefPtr<Gtk::RecentInfo>& info) {
                                   // The test for a local file comes first: filename_from_uri
                                   // throws for an address that is not a file's, and the `||`
                                   // keeps it from being called for one.
                                   return !info->is_local() ||
                                          !has_extension(Glib::filename_from_uri(info->get_uri()));
                               }),
                items.end());
    // Sorted newest first after the other programs' files are out and before the list is cut. Of
    // 14 calculations the 10 used last remain, and a picture opened since takes none of their
    // places.
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) {
        return a->get_modified() > b->get_modified();
    });
    if (items.size() > recent_files_shown)
        items.resize(recent_files_shown);

    if (items.empty()) {
        auto* none = Gtk::manage(new Gtk::MenuItem(_("No recent calculations")));
        none->set_sensitive(false);
        menu->append(*none);
    }
    for (const auto& info : items) {
        const std::string path = Glib::filename_from_uri(info->get_uri());
        // The false turns mnemonics off, so that an underscore in a file name is shown and does
        // not underline the next letter.
        auto* item = Gtk::manage(new Gtk::MenuItem(info->get_display_name(), false));
        item->set_tooltip_text(Glib::filename_display_name(path));
        item->signal_activate().connect([this, path] {
            if (may_discard_changes())
                open_file(path);
        });
        menu->append(*item);
    }
    menu->show_all();
}

// ---- Title -----------------------------------------------------------------

std::string main_window::display_name() const
{
    if (file_.empty())
        return _("Untitled");
    return Glib::filename_display_basename(file_);
}

void main_window::set_modified(bool modified)
{
    if (modified == modified_)
        return;
    modified_ = modified;
    update_title();
}

void main_window::update_title()
{
    std::string title = (modified_ ? "*" : "") + display_name();
    if (!project_.name.empty()) {
        // A copy, so that the line breaks are replaced in the title only and stay in the project's
        // details. Going byte by byte does no harm to UTF-8, whose longer characters contain no
        // byte equal to these three.
        std::string name = project_.name;
        for (char& c : name)
            if (c == '\n' || c == '\r' || c == '\t')
                c = ' ';
        title += " \u2014 " + name;
    }
    window_->set_title(title + " \u2014 noisecalc");
}

// ---- Project details -------------------------------------------------------

void main_window::set_project(const project_details& details)
{
    // The details are not part of an undo step, which holds inputs and a document number. They
    // belong to the document, and update_marks compares them with the saved ones, so changing them
    // back removes the star.
    if (details == project_)
        return;
    project_ = details;
    update_title();
    update_marks();
}

void main_window::on_properties()
{
    project_dialog dialog(*window_, project_);
    if (dialog.run() == Gtk::RESPONSE_OK)
        set_project(dialog.details());
}

// ---- Report ----------------------------------------------------------------

namespace {

// Gives the paper in points, 72 to the inch. Width and height follow the orientation: A4 is about
// 595 by 842 upright and 842 by 595 on its side. Without a setup the defaults of report_paper
// stand.
report_paper paper_of(const Glib::RefPtr<Gtk::PageSetup>& setup)
{
    report_paper paper;
    if (!setup)
        return paper;
    paper.width = setup->get_paper_width(Gtk::UNIT_POINTS);
    paper.height = setup->get_paper_height(Gtk::UNIT_POINTS);
    paper.left = setup->get_left_margin(Gtk::UNIT_POINTS);
    paper.right = setup->get_right_margin(Gtk::UNIT_POINTS);
    paper.top = setup->get_top_margin(Gtk::UNIT_POINTS);
    paper.bottom = setup->get_bottom_margin(Gtk::UNIT_POINTS);
    return paper;
}

// The paper of a report unless the user sets up another: the same as the
// report made without the window.
Glib::RefPtr<Gtk::PageSetup> default_page_setup()
{
    const report_paper paper;
    Glib::RefPtr<Gtk::PageSetup> setup = Gtk::PageSetup::create();
    setup->set_paper_size(Gtk::PaperSize(Gtk::PAPER_NAME_A4));
    setup->set_orientation(Gtk::PAGE_ORIENTATION_PORTRAIT);
    setup->set_left_margin(paper.left, Gtk::UNIT_POINTS);
    setup->set_right_margin(paper.right, Gtk::UNIT_POINTS);
    setup->set_top_margin(paper.top, Gtk::UNIT_POINTS);
    setup->set_bottom_margin(paper.bottom, Gtk::UNIT_POINTS);
    return setup;
}

} // namespace

report_request main_window::report_of(bool all_pages)
{
    commit_typing();
    // Read once, so that all pages of the report and its graphs rest on the same figures.
    const calculation values = read_calculation();
    report_request request;
    const limit_sources limits{limit_presets_, report_day()};
    for (int page = 0; page < report_page_count; ++page)
        if (all_pages || page == notebook_->get_current_page())
            request.pages.push_back(describe_page(page, values, road.kept, limits));
    request.graph = report_graphs(values, road.kept);
    // An untitled calculation passes an empty name here and below, not the word the window shows
    // for it.
    request.heading = report_heading(file_.empty() ? std::string() : display_name(), project_.name);
    request.name = file_.empty() ? std::string() : display_name();
    request.project = project_;
    return request;
}

bool main_window::export_pdf(const std::string& path, bool all_pages)
{
    // The same setup serves printing, so paper chosen in the page setup dialog also shapes an
    // exported PDF.
    if (!page_setup_)
        page_setup_ = default_page_setup();
    const std::string failure = write_report_pdf(path, report_of(all_pages), paper_of(page_setup_));
    if (!failure.empty()) {
        show_error(format_text(_("Could not export \u201c%s\u201d"), Glib::filename_display_basename(path)), failure);
        return false;
    }
    last_folder_ = Glib::path_get_dirname(path);
    return true;
}

std::string main_window::page_text()
{
    commit_typing();
    std::string text = project_text(project_);
    // The line break sets the project's details apart from the page; without details the text
    // begins with the page itself.
    if (!text.empty())
        text += "\n";
    return text + page_as_text(describe_page(notebook_->get_current_page(), read_calculation(), road.kept));
}

void main_window::on_copy() { Gtk::Clipboard::get()->set_text(page_text()); }

void main_window::on_page_setup()
{
    if (!page_setup_)
        page_setup_ = default_page_setup();
    if (!print_settings_)
        print_settings_ = Gtk::PrintSettings::create();
    // Cancelling the dialog gives back a setup equal to the one passed in, so the result can be
    // stored without a test.
    page_setup_ = Gtk::run_page_setup_dialog(*window_, page_setup_, print_settings_);
}

void main_window::on_print()
{
    if (!page_setup_)
        page_setup_ = default_page_setup();
    Glib::RefPtr<Gtk::PrintOperation> operation = Gtk::PrintOperation::create();
    operation->set_default_page_setup(page_setup_);
    // Print to File offers a PDF named after the calculation, in its folder.
    if (!print_settings_)
        print_settings_ = Gtk::PrintSettings::create();
    print_settings_->set(Gtk::PrintSettings::Keys::OUTPUT_FILE_FORMAT, "pdf");
    try {
        // The settings are kept from one printing to the next, so the proposed file is set each
        // time; otherwise a calculation opened since would be offered under the name of the one
        // before.
        print_settings_->set(Gtk::PrintSettings::Keys::OUTPUT_URI,
                             Glib::filename_to_uri(Glib::build_filename(folder_for_files(), report_name())));
    } catch (const Glib::Error&) {
        // A folder that makes no address: the print dialog offers its own.
    }
    operation->set_print_settings(print_settings_);
    // The layout in begin_print takes its width and height from the print context, which this
    // makes points, the unit paper_of uses for exported PDFs.
    operation->set_unit(Gtk::UNIT_POINTS);
    operation->set_job_name(display_name());
    operation->set_custom_tab_label(_("Report"));

    // Which pages, chosen on a tab of the print dialog.
    bool all_pages = false;
    // The handlers below refer to the locals of this method. They may, because asynchronous
    // printing is not allowed here and run() returns only after the last of them has been called.
    Gtk::RadioButton* all_button = nullptr;
    operation->signal_create_custom_widget().connect([&]() -> Gtk::Widget* {
        auto* box = Gtk::manage(new Gtk::VBox(false, 6));
        box->set_border_width(12);
        auto* this_button = Gtk::manage(new Gtk::RadioButton(_("_This page"), true));
        Gtk::RadioButton::Group group = this_button->get_group();
        all_button = Gtk::manage(new Gtk::RadioButton(group, _("_All pages"), true));
        box->pack_start(*this_button, false, false);
        box->pack_start(*all_button, false, false);
        box->show_all();
        return box;
    });
    // Called after the dialog is accepted and before the printing begins. The choice is read into
    // all_pages at this point, as the buttons may be gone with the dialog when the report is made.
    operation->signal_custom_widget_apply().connect([&](Gtk::Widget*) {
        all_pages = all_button && all_button->get_active();
    });
    std::unique_ptr<report_layout> layout;
    operation->signal_begin_print().connect([&](const Glib::RefPtr<Gtk::PrintContext>& context) {
        Glib::RefPtr<Pango::Context> text = context->create_pango_context();
        // Made only now, when the paper, the printer's text settings and the choice of pages are
        // known. The number of sheets follows from the layout and must be set before any sheet is
        // drawn.
        layout = std::make_unique<report_layout>(report_of(all_pages), text->gobj(), context->get_width(),
                                                 context->get_height());
        operation->set_n_pages(layout->sheets());
    });
    operation->signal_draw_page().connect([&](const Glib::RefPtr<Gtk::PrintContext>& context, int sheet) {
        if (layout)
            layout->draw(context->get_cairo_context()->cobj(), sheet);
    });
    try {
        // The settings are kept for the next printing only if this one was carried out; cancelling
        // leaves the earlier ones.
        if (operation->run(Gtk::PRINT_OPERATION_ACTION_PRINT_DIALOG, *window_) ==
            Gtk::PRINT_OPERATION_RESULT_APPLY)
            print_settings_ = operation->get_print_settings();
    } catch (const Glib::Error& error) {
        show_error(_("Could not print"), error.what());
    }
}

void main_window::on_compute_table()
{
    commit_typing();
    compute_table_in_window(*window_, read_calculation(), display_name(), notebook_->get_current_page(),
                            folder_for_files());
}

void main_window::on_export_pdf()
{
    commit_typing();
    Gtk::FileChooserDialog chooser(*window_, _("Export as PDF"), Gtk::FILE_CHOOSER_ACTION_SAVE);
    chooser.add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    chooser.add_button(_("_Export"), Gtk::RESPONSE_ACCEPT);
    chooser.set_default_response(Gtk::RESPONSE_ACCEPT);
    chooser.set_do_overwrite_confirmation(true);
    Gtk::FileFilter pdf;
    pdf.set_name(_("PDF documents (*.pdf)"));
    pdf.add_pattern("*.pdf");
    pdf.add_mime_type("application/pdf");
    chooser.add_filter(pdf);
    chooser.set_current_folder(folder_for_files());
    chooser.set_current_name(report_name());
    Gtk::CheckButton all_pages(_("Report _all pages"), true);
    chooser.set_extra_widget(all_pages);
    all_pages.show();
    // The chooser is hidden on return but still exists, so the check button in it can be read
    // afterwards.
    const std::string path = choose_target(chooser, ".pdf");
    if (!path.empty())
        export_pdf(path, all_pages.get_active());
}
