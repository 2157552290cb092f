/*
 * Lays out a modal form from the project details given and reads its widgets back into a fresh
 * struct. The constructor copies each text into an entry or the notes buffer, and details()
 * collects whatever they hold when it is called. The struct passed in is never written, so an edit
 * is dropped by not calling details().
 */
#include "gui/project_dialog.h"

#include "core/translation.h"

project_dialog::project_dialog(Gtk::Window& parent, const project_details& details)
    : Gtk::Dialog(_("Project Details"), parent, true), table_(5, 2)
{
    set_border_width(6);
    table_.set_border_width(6);
    table_.set_row_spacings(6);
    table_.set_col_spacings(12);
    // The mnemonics leave C and O to Cancel and OK.
    const struct {
        const char* label;
        Gtk::Entry* entry;
        const char* tip;
    } lines[] = {
        {N_("_Project"), &name, N_("The project's name; the window's title and the report's heading show it")},
        {N_("_Location"), &location, N_("Where the calculation applies: an address or coordinates")},
        {N_("Cli_ent"), &client, N_("For whom the calculation is made")},
        {N_("A_uthor"), &author, N_("Who made the calculation")},
    };
    // The entries take rows 0 to 3, which leaves row at 4 for the notes, the last of the table's
    // five.
    guint row = 0;
    for (const auto& line : lines) {
        auto* label = Gtk::manage(new Gtk::Label(_(line.label), 0.0, 0.5, true));
        label->set_mnemonic_widget(*line.entry);
        line.entry->set_tooltip_text(_(line.tip));
        // Enter in an entry gives the default response, set to OK below; in the notes it starts a
        // new line.
        line.entry->set_activates_default(true);
        line.entry->set_width_chars(40);
        table_.attach(*label, 0, 1, row, row + 1, Gtk::FILL, Gtk::FILL);
        table_.attach(*line.entry, 1, 2, row, row + 1, Gtk::FILL | Gtk::EXPAND, Gtk::FILL);
        ++row;
    }
    name.set_text(details.name);
    location.set_text(details.location);
    client.set_text(details.client);
    author.set_text(details.author);

    auto* notes_label = Gtk::manage(new Gtk::Label(_("_Notes"), 0.0, 0.0, true));
    notes_label->set_mnemonic_widget(notes);
    notes.set_wrap_mode(Gtk::WRAP_WORD);
    // Tab moves the focus on instead of entering a tab character, so the buttons can be reached
    // from the notes by keyboard.
    notes.set_accepts_tab(false);
    notes.set_tooltip_text(_("Anything the report should say about the calculation, on as many lines as "
                             "needed"));
    notes.get_buffer()->set_text(details.notes);
    notes_scroll_.set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_AUTOMATIC);
    notes_scroll_.set_shadow_type(Gtk::SHADOW_IN);
    notes_scroll_.set_size_request(-1, 110);
    notes_scroll_.add(notes);
    table_.attach(*notes_label, 0, 1, row, row + 1, Gtk::FILL, Gtk::FILL);
    // Only this row expands vertically, so a taller dialog gives its extra height to the notes.
    table_.attach(notes_scroll_, 1, 2, row, row + 1, Gtk::FILL | Gtk::EXPAND, Gtk::FILL | Gtk::EXPAND);
    get_vbox()->pack_start(table_, true, true);

    add_button(Gtk::Stock::CANCEL, Gtk::RESPONSE_CANCEL);
    add_button(Gtk::Stock::OK, Gtk::RESPONSE_OK);
    set_default_response(Gtk::RESPONSE_OK);
    show_all_children();
}

project_details project_dialog::details() const
{
    project_details details;
    details.name = name.get_text();
    details.location = location.get_text();
    details.client = client.get_text();
    details.author = author.get_text();
    details.notes = notes.get_buffer()->get_text();
    return details;
}
