#include "gui/startup.h"
#include "core/calculation.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "core/translation.h"

std::string page_widget_id(const char* prefix, int page) { return prefix + std::to_string(page); }

// ---- Fixed colours ---------------------------------------------------------

namespace {

const char* const page_colours[] = {"#92319fd3d672", "#c5a9c2d114af", "#d906aff89d6d",
                                    "#e8c7c8f591b7", "#bdb7e45ca3f8"};
constexpr int coloured_pages = sizeof page_colours / sizeof page_colours[0];

struct colour_group {
    const char* colour;
    std::vector<const char*> targets;
};

const std::vector<colour_group> cumulation_colours = {
    {"#E93333",
     {"cum_annoyed", "cum_eb_annoyed_rt", "cum_eb_annoyed_tn", "cum_eb_annoyed_an",
      "cum_eb_annoyed_in", "cum_eb_annoyed_imp", "cum_eb_annoyed_wt"}},
    {"#A93333",
     {"cum_highly_annoyed", "cum_eb_highly_annoyed_rt", "cum_eb_highly_annoyed_tn",
      "cum_eb_highly_annoyed_an", "cum_eb_highly_annoyed_in", "cum_eb_highly_annoyed_imp",
      "cum_eb_highly_annoyed_wt"}},
    {"#33E9E9", {"cum_eb_result0", "cum_eb_result1", "cum_eb_result2"}},
};

// eventbox9 shares the colour of eventbox8.
const std::vector<colour_group> road_colours = {
    {"#2296B0", {"eventbox6"}},
    {"#F395BC", {"eventbox7"}},
    {"#A2F395", {"eventbox8", "eventbox9"}},
};

void paint_groups(const Glib::RefPtr<Gtk::Builder>& builder, const std::vector<colour_group>& groups)
{
    for (const colour_group& group : groups) {
        const Gdk::Color colour(group.colour);
        for (const char* id : group.targets) {
            Gtk::Widget* target = nullptr;
            builder->get_widget(id, target);
            nc_paint(target, colour);
        }
    }
}

} // namespace

void paint_fixed_colours(const Glib::RefPtr<Gtk::Builder>& builder)
{
    // Each page scrolls; its background is the event box page_<n> inside.
    for (int page = 0; page < coloured_pages; ++page) {
        Gtk::Widget* background = nullptr;
        builder->get_widget(page_widget_id("page_", page), background);
        nc_paint(background, Gdk::Color(page_colours[page]));
    }
    paint_groups(builder, cumulation_colours);
    paint_groups(builder, road_colours);
}


// ---- Checking the interface description ------------------------------------

namespace {

class interface_check {
public:
    explicit interface_check(const Glib::RefPtr<Gtk::Builder>& builder) : builder_(builder) {}

    // The object of this ID if it exists and is of class Type (or derived).
    template <class Type> GObject* require(const char* id)
    {
        GObject* object = gtk_builder_get_object(builder_->gobj(), id);
        if (!object || !g_type_is_a(G_OBJECT_TYPE(object), Type::get_base_type())) {
            complain(id, g_type_name(Type::get_base_type()));
            return nullptr;
        }
        return object;
    }

    void require_rows(const char* id, int rows)
    {
        GObject* object = require<Gtk::ComboBox>(id);
        if (!object)
            return;
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(object));
        if (!model || gtk_tree_model_iter_n_children(model, nullptr) < rows)
            complain(id, ("GtkComboBox with " + std::to_string(rows) + " rows").c_str());
    }

    void require_pages(const char* id, int pages)
    {
        GObject* object = require<Gtk::Notebook>(id);
        if (object && gtk_notebook_get_n_pages(GTK_NOTEBOOK(object)) < pages)
            complain(id, ("GtkNotebook with " + std::to_string(pages) + " pages").c_str());
    }

    std::string report() const
    {
        if (problems_.empty())
            return {};
        // The prefix is the same in every language.
        return "WidgetError: " + format_text(_("%s lacks or mistypes %s"), "./glade/varkelin.ui", problems_);
    }

private:
    void complain(const char* id, const char* wanted)
    {
        if (!problems_.empty())
            problems_ += ", ";
        problems_ += std::string(id) + " (" + wanted + ")";
    }

    const Glib::RefPtr<Gtk::Builder>& builder_;
    std::string problems_;
};

} // namespace

std::string check_interface(const Glib::RefPtr<Gtk::Builder>& builder)
{
    interface_check check(builder);
    check.require<Gtk::Window>("hoofdvenster");
    check.require_pages("notebook1", coloured_pages);
    for (int page = 0; page < coloured_pages; ++page) {
        check.require<Gtk::Viewport>(page_widget_id("page_view_", page).c_str());
        check.require<Gtk::EventBox>(page_widget_id("page_", page).c_str());
    }
    for (const auto* groups : {&cumulation_colours, &road_colours})
        for (const colour_group& group : *groups)
            for (const char* id : group.targets)
                check.require<Gtk::Widget>(id);
#define NC_CHECK_IN(Type, id) check.require<Type>(#id);
#define NC_CHECK_OUT(Type, id) check.require<Type>(#id);
    WIND_TURBINE_WIDGETS(NC_CHECK_IN, NC_CHECK_OUT)
    CUMULATION_WIDGETS(NC_CHECK_IN, NC_CHECK_OUT)
    INDUSTRY_WIDGETS(NC_CHECK_IN, NC_CHECK_OUT)
    TRAIN_WIDGETS(NC_CHECK_IN, NC_CHECK_OUT)
    ROAD_WIDGETS(NC_CHECK_IN, NC_CHECK_OUT)
#define NC_CHECK_GRAPH(id) check.require<Gtk::DrawingArea>(#id);
    NC_PAGE_GRAPHS(NC_CHECK_GRAPH)
#define NC_CHECK_MENU_ITEM(id, command) check.require<Gtk::MenuItem>(#id);
    NC_MENU_ITEMS(NC_CHECK_MENU_ITEM)
    check.require<Gtk::Menu>("menu_recent_list");
    // Beside every result, the label of its difference from a reference.
    for_each_page([&](const auto& page) {
        for (const auto& field : page)
            if (field.kind == field_kind::result)
                check.require<Gtk::Label>((std::string(field.id) + "_difference").c_str());
    });
    check.require_rows("in_soundpower", industry_soundpower_rows);
    check.require_rows("sp_rail_type", train_rail_type_rows);
    check.require_rows("rt_road_surface", road_surface_rows);
    return check.report();
}

// ---- Start-up --------------------------------------------------------------


void set_window_icon(Gtk::Window& window)
{
    // Run from the build: the picture beside the program, the build's own.
    if (gchar* program = g_file_read_link("/proc/self/exe", nullptr)) {
        const std::string beside = Glib::build_filename(Glib::path_get_dirname(program), "noisecalc.png");
        g_free(program);
        if (Glib::file_test(beside, Glib::FILE_TEST_IS_REGULAR)) {
            try {
                window.set_icon(Gdk::Pixbuf::create_from_file(beside));
                return;
            } catch (const Glib::Error&) {
                // A picture that cannot be read: the installed icon, if any.
            }
        }
    }
    // Installed: from the icon theme, or, under a prefix that the theme
    // does not search, the picture installed beside the program's data (the
    // folder it runs in).
    if (Gtk::IconTheme::get_default()->has_icon("noisecalc")) {
        window.set_icon_name("noisecalc");
        return;
    }
    const std::string installed = "../icons/hicolor/48x48/apps/noisecalc.png";
    if (!Glib::file_test(installed, Glib::FILE_TEST_IS_REGULAR))
        return;
    try {
        window.set_icon(Gdk::Pixbuf::create_from_file(installed));
    } catch (const Glib::Error&) {
        // A picture that cannot be read leaves the window without one.
    }
}


// ---- Loading ---------------------------------------------------------------

namespace {

// Holds the toolkit's log messages while the description loads: a broken
// description is reported in one line of our own, and the messages are
// passed on only when the description turns out sound.
class held_log {
public:
    held_log() { previous_ = g_log_set_default_handler(&held_log::hold, this); }
    ~held_log() { g_log_set_default_handler(previous_, previous_data_); }

    void pass_on()
    {
        for (const message& m : messages_)
            previous_(m.domain.empty() ? nullptr : m.domain.c_str(), m.level, m.text.c_str(),
                      previous_data_);
        messages_.clear();
    }

private:
    struct message {
        std::string domain;
        GLogLevelFlags level;
        std::string text;
    };

    static void hold(const gchar* domain, GLogLevelFlags level, const gchar* text, gpointer self)
    {
        static_cast<held_log*>(self)->messages_.push_back(
            {domain ? domain : "", level, text ? text : ""});
    }

    GLogFunc previous_;
    gpointer previous_data_ = nullptr;
    std::vector<message> messages_;
};

} // namespace

void check_markup(const std::string& path)
{
    // The builder stops quietly at the end of a truncated file, having built
    // what it read, and what it read is well-formed as far as it goes. A
    // whole description has closed its root, the interface element, with
    // nothing but blanks, comments and processing instructions after it.
    // One pass from '<' to '<' finds that: comments, character data and
    // processing instructions are passed over whole (an end tag inside them
    // closes nothing) and the interface elements are counted.
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path.c_str(), &contents, &length, &error))
        throw Glib::FileError(error);
    const std::unique_ptr<gchar, decltype(&g_free)> owner(contents, &g_free);
    const std::string_view text(contents, length);
    constexpr std::size_t none = std::string_view::npos;
    const char* problem = nullptr;
    const auto starts = [&text](std::size_t at, const char* prefix) {
        return text.compare(at, std::strlen(prefix), prefix) == 0;
    };
    // Past the terminator of what begins at `from`; none when the text ends
    // first, which is the problem `cut`.
    const auto past = [&](const char* terminator, std::size_t from, const char* cut) {
        const std::size_t found = text.find(terminator, from);
        if (found == none) {
            problem = cut;
            return none;
        }
        return found + std::strlen(terminator);
    };
    // Whether the name at `at` is "interface", ended by a blank, '>' or '/'.
    const auto names_interface = [&](std::size_t at) {
        const std::size_t after = at + std::strlen("interface");
        return at < text.size() && text[at] == 'i' && starts(at, "interface") &&
               after < text.size() &&
               (g_ascii_isspace(text[after]) || text[after] == '>' || text[after] == '/');
    };
    // Past the '>' that ends the tag, quoted values passed over; none when
    // the text ends first.
    const auto past_tag = [&text](std::size_t at) {
        char quote = 0;
        for (; at < text.size(); ++at) {
            if (quote)
                quote = text[at] == quote ? 0 : quote;
            else if (text[at] == '"' || text[at] == '\'')
                quote = text[at];
            else if (text[at] == '>')
                return at + 1;
        }
        return none;
    };
    const char* const after_root = N_("has more than blanks and comments after its end tag </interface>");

    bool element_seen = false;
    int interfaces_open = 0;
    bool root_closed = false;
    std::size_t at = 0;
    while (at != none && !problem) {
        const std::size_t open = text.find('<', at);
        if (root_closed)
            for (std::size_t k = at; k < text.size() && k < open; ++k)
                if (!g_ascii_isspace(text[k]))
                    problem = after_root;
        if (open == none || problem)
            break;
        const char kind = open + 1 < text.size() ? text[open + 1] : '\0';
        if (kind == '!' && starts(open, "<!--")) {
            at = past("-->", open + 4, N_("ends inside a comment: the file is cut short"));
        } else if (kind == '!' && starts(open, "<![CDATA[")) {
            at = past("]]>", open + 9, N_("ends inside character data: the file is cut short"));
        } else if (kind == '?') {
            at = past("?>", open + 2, N_("ends inside a processing instruction: the file is cut short"));
        } else if (root_closed) {
            problem = after_root;
        } else if (kind == '/') {
            at = open + 2;
            if (names_interface(at)) {
                at = past_tag(at);
                root_closed = at != none && --interfaces_open == 0;
            }
        } else {
            at = open + 1;
            element_seen = element_seen || kind != '!';
            if (names_interface(at)) {
                at = past_tag(at);
                if (at != none && text[at - 2] != '/') // not <interface/>
                    ++interfaces_open;
            }
        }
    }
    if (!problem && !root_closed)
        problem = element_seen ? N_("ends before its end tag </interface>: the file is cut short")
                               : N_("is empty: it holds no element");
    if (problem)
        throw Glib::MarkupError(Glib::MarkupError::PARSE, path + " " + _(problem));
}

int load_description(Glib::RefPtr<Gtk::Builder>& builder)
{
    const char* const path = "./glade/varkelin.ui";
    held_log log;
    try {
        builder->add_from_file(path);
        check_markup(path);
    } catch (const Glib::FileError& error) {
        std::cerr << "FileError: " << error.what() << std::endl;
        return 1;
    } catch (const Gtk::BuilderError& error) {
        std::cerr << "BuilderError: " << error.what() << std::endl;
        return 1;
    } catch (const Glib::MarkupError& error) {
        std::cerr << "MarkupError: " << error.what() << std::endl;
        return 1;
    } catch (const Glib::Error& error) {
        std::cerr << "Error: " << error.what() << std::endl;
        return 1;
    }
    const std::string problems = check_interface(builder);
    if (!problems.empty()) {
        std::cerr << problems << std::endl;
        return 1;
    }
    log.pass_on();
    return 0;
}

