// The real program as a process: start-up, its load errors and closing.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <sys/stat.h>

namespace {

// Read before any test runs, from the source folder the build passes in. The texts made from the
// description further down are built at the same stage, which works because objects in one source
// file are initialised in the order they are written.
const std::string source_dir = NOISECALC_SOURCE_DIR;
const std::string description = read_file(source_dir + "/glade/varkelin.ui");
const std::string theme_file = read_file(source_dir + "/config/gtkrc_tzr");

// A folder laid out like an installation: glade/varkelin.ui with the given
// content (none when null) and, if wanted, the theme.
enum class ui_file { absent, file, directory };

// A folder laid out like an installation: glade/varkelin.ui (a file with
// the given content, a directory, or nothing) and, if wanted, the theme
// with the given content.
std::string prepare(ui_file kind, const std::string& ui = description,
                    const std::string* theme = &theme_file)
{
    const std::string dir = make_temp_dir();
    mkdir((dir + "/glade").c_str(), 0755);
    if (kind == ui_file::file)
        write_file(dir + "/glade/varkelin.ui", ui);
    else if (kind == ui_file::directory)
        mkdir((dir + "/glade/varkelin.ui").c_str(), 0755);
    // The theme comes as a pointer, so that no theme at all and a theme without content remain
    // different cases.
    if (theme) {
        mkdir((dir + "/config").c_str(), 0755);
        write_file(dir + "/config/gtkrc_tzr", *theme);
    }
    return dir;
}

// Changes the first occurrence only. A pattern that is no longer in the text is reported, as the
// case would otherwise run on an unchanged description.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// The description with the line holding `marker` left out.
std::string without_line(const std::string& text, const std::string& marker)
{
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    if (at == std::string::npos)
        return text;
    // With the marker on the first line rfind gives npos, and npos + 1 wraps round to 0, the start
    // of the text.
    const auto begin = text.rfind('\n', at) + 1;
    return text.substr(0, begin) + text.substr(text.find('\n', at) + 1);
}

struct failing_start {
    const char* name;
    ui_file kind;
    std::string ui;             // content of glade/varkelin.ui
    const char* prefix;         // how the one line on standard error begins
    const char* mentions;       // and what it names
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// failing_start. Without it a failure would show the struct as bytes.
void PrintTo(const failing_start& c, std::ostream* out) { *out << c.name; }

class FailingStart : public ::testing::TestWithParam<failing_start> {};

TEST_P(FailingStart, EndsWithOneLineAndStatusOne)
{
    const failing_start& c = GetParam();
    const run_result run = run_program(prepare(c.kind, c.ui));
    EXPECT_EQ(run.signal, 0) << "ended by a signal";
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(count_lines(run.err), 1) << run.err;
    // rfind from position 0 can match only at the very start, so this asks whether the line begins
    // with the prefix.
    EXPECT_EQ(run.err.rfind(c.prefix, 0), 0u) << run.err;
    EXPECT_NE(run.err.find(c.mentions), std::string::npos) << run.err;
    EXPECT_EQ(run.out.find("shown"), std::string::npos) << "a window was shown";
}

// Without the properties that only a window has.
std::string without_window_properties(std::string text)
{
    // A GtkEventBox has none of these, so they go along with the class, and the type of the main
    // window is what is left to fail. Each call takes out the first line with its marker, so these
    // lines have to be the main window's and hold nothing else.
    for (const char* property : {"title", "window_position", "default_width", "default_height"})
        text = without_line(text, std::string("<property name=\"") + property + "\"");
    for (const char* accelerators : {"<accel-groups>", "<group name=", "</accel-groups>"})
        text = without_line(text, accelerators);
    return text;
}

// The id is still there, so a lookup by name alone would succeed. The case passes only if the
// class is checked as well, with the same message as for a missing window.
const std::string window_as_event_box = without_window_properties(
    replaced(description, "<object class=\"GtkWindow\" id=\"hoofdvenster\">",
             "<object class=\"GtkEventBox\" id=\"hoofdvenster\">"));

// The cases go from reading the file, through its markup and the elements and classes the builder
// knows, to the widgets the program asks for. The last argument makes the test names, which have
// to be unique and hold only letters, digits and underscores, as in
// Descriptions/FailingStart.EndsWithOneLineAndStatusOne/missing.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, FailingStart,
    ::testing::Values(
        failing_start{"missing", ui_file::absent, "", "FileError: ", "varkelin.ui"},
        failing_start{"directory", ui_file::directory, "", "FileError: ", "varkelin.ui"},
        failing_start{"empty", ui_file::file, "", "MarkupError: ", "empty"},
        failing_start{"truncated", ui_file::file, description.substr(0, description.size() / 2),
                      "MarkupError: ", ""},
        failing_start{"not_well_formed", ui_file::file,
                      replaced(description, "</interface>", "</interfaces>"), "MarkupError: ", ""},
        failing_start{"unknown_element", ui_file::file,
                      replaced(description, "<requires", "<frobnicate/><requires"),
                      "BuilderError: ", "frobnicate"},
        failing_start{"unknown_class", ui_file::file,
                      replaced(description, "class=\"GtkFrame\"", "class=\"GtkFrobnicator\""),
                      "BuilderError: ", "GtkFrobnicator"},
        failing_start{"main_window_missing", ui_file::file,
                      replaced(description, "id=\"hoofdvenster\"", "id=\"elsewhere\""),
                      "WidgetError: ", "hoofdvenster (GtkWindow)"},
        failing_start{"main_window_not_a_window", ui_file::file, window_as_event_box,
                      "WidgetError: ", "hoofdvenster (GtkWindow)"},
        failing_start{"page_widget_missing", ui_file::file,
                      replaced(description, "id=\"cum_road\"", "id=\"cum_road_gone\""),
                      "WidgetError: ", "cum_road (GtkSpinButton)"},
        failing_start{"page_widget_of_another_class", ui_file::file,
                      replaced(description, "<object class=\"GtkEventBox\" id=\"eventbox12\">",
                               "<object class=\"GtkFrame\" id=\"eventbox12\">"),
                      "WidgetError: ", "eventbox12 (GtkEventBox)"},
        failing_start{"combo_without_model", ui_file::file,
                      without_line(description, "<property name=\"model\">store_in_soundpower<"),
                      "WidgetError: ", "in_soundpower (GtkComboBox with 24 rows)"},
        failing_start{"combo_with_too_few_rows", ui_file::file,
                      replaced(description, "<property name=\"model\">store_sp_rail_type<",
                               "<property name=\"model\">store_rt_road_surface<"),
                      "WidgetError: ", "sp_rail_type (GtkComboBox with 8 rows)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The theme is optional: missing, empty or garbage, the program starts.
class ThemeStart : public ::testing::TestWithParam<const char*> {};

TEST_P(ThemeStart, ShowsTheWindow)
{
    // A null parameter stands for no theme file. It is tested before it reaches std::string, which
    // may not be built from a null pointer.
    const std::string theme = GetParam() ? GetParam() : "";
    const run_result run = run_program(prepare(ui_file::file, description, GetParam() ? &theme : nullptr));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("shown"), std::string::npos);
}

// The last theme ends in an open brace and holds the byte 0xff, which does not occur in UTF-8.
INSTANTIATE_TEST_SUITE_P(Themes, ThemeStart,
                         ::testing::Values(nullptr, "", "style \"x\" { font_name = }}} \x01\xff garbage {"));

TEST(Start, ShowsTheWindowAndClosingEndsWithStatusZero)
{
    const run_result run = run_program(prepare(ui_file::file));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("shown"), std::string::npos);
}

// Run from the build, the window's icon is the picture beside the program
// (the icon theme does not hold it), once the start-up's work is done.
TEST(Start, TheWindowsIconIsThePictureBesideTheProgram)
{
    const run_result run = run_program(prepare(ui_file::file), {{"NC_PROBE_ICON", "1"}});
    EXPECT_EQ(run.exit_status, 0) << run.err;
    // The newlines on both sides tie the match to a whole line, so the program has to print
    // something before it.
    EXPECT_NE(run.out.find("\nicon=48x48\n"), std::string::npos) << run.out;
}

TEST(Start, CommaLocaleShowsCommas)
{
    // Each id named in NC_PROBE_PRINT is looked for as id=value, and with the Dutch locale 32.61
    // has to read 32,61.
    const run_result run = run_program(
        prepare(ui_file::file),
        {{"LC_ALL", "nl_NL.UTF-8"},
         {"NC_PROBE_PRINT", "wt_soundpower_1,industry_output,sp_e_day,rt_total_etmaal,rt_back_distance"}});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    for (const char* shown : {"wt_soundpower_1=105,0\n", "industry_output=32,61\n"})
        EXPECT_NE(run.out.find(shown), std::string::npos) << shown << " in\n" << run.out;
    // The first computations of railway and road, whatever their example.
    for (const char* id : {"sp_e_day=", "rt_total_etmaal=", "rt_back_distance="}) {
        const auto at = run.out.find(id);
        ASSERT_NE(at, std::string::npos) << id;
        // The piece runs from the id to the end of its line. The ids hold neither comma nor point,
        // so the two searches below speak of the number alone.
        const std::string value = run.out.substr(at, run.out.find('\n', at) - at);
        EXPECT_NE(value.find(','), std::string::npos) << value;
        EXPECT_EQ(value.find('.'), std::string::npos) << value;
    }
}


// ---- A description cut short -------------------------------------------------

// The builder reads a description cut short without a word; the program
// refuses it, wherever the cut falls, as the markup error it is.
failing_start cut_at(const char* name, const std::string& text, std::size_t at)
{
    // Keeps the first at bytes of the text. Each cut has to give the same message, whether it
    // falls inside a tag or between two elements.
    return {name, ui_file::file, text.substr(0, at), "MarkupError: ", "cut short"};
}

// All three are searched for from the end, so they give the last end tag of their kind. The cuts
// near the end of the description are counted from these places.
const std::size_t closing_tag = description.rfind("</interface>");
const std::size_t last_end_tag = description.rfind("</object>", closing_tag);
const std::size_t last_value = description.rfind("</property>", closing_tag);

// Complete descriptions with an end tag </interface> where it closes
// nothing, and with blanks and a comment after the root.
const std::string end_tag_in_comment =
    replaced(description, "<requires", "<!-- closed by </interface> below -->\n <requires");
const std::string end_tag_in_character_data =
    replaced(description, "<property name=\"title\" translatable=\"yes\">",
             "<property name=\"title\" translatable=\"yes\"><![CDATA[</interface>]]>");
// The root is complete here, so a cut inside the comment leaves a whole root and still has to be
// refused.
const std::string trailing_comment = description + "\n\n<!-- checked by hand -->\n\n";

// Right after the first </interface> in the text.
std::size_t after_end_tag(const std::string& text)
{
    // In the two texts with an end tag that closes nothing, that one comes first. Cut right after
    // it, the text ends like a complete description, so a look at its last characters would not be
    // enough.
    const std::string end_tag = "</interface>";
    return text.find(end_tag) + end_tag.size();
}

// The offsets into the closing tag count its 12 characters: 1 keeps the opening angle, 6 also the
// slash and four letters, and 11 lacks only the final angle. last_value - 2 drops the last two
// characters of the last property's text as well.
INSTANTIATE_TEST_SUITE_P(
    CutDescriptions, FailingStart,
    ::testing::Values(
        cut_at("one_eighth", description, description.size() / 8),
        cut_at("two_eighths", description, description.size() * 2 / 8),
        cut_at("three_eighths", description, description.size() * 3 / 8),
        cut_at("four_eighths", description, description.size() * 4 / 8),
        cut_at("five_eighths", description, description.size() * 5 / 8),
        cut_at("six_eighths", description, description.size() * 6 / 8),
        cut_at("seven_eighths", description, description.size() * 7 / 8),
        cut_at("inside_the_last_value", description, last_value - 2),
        cut_at("inside_the_last_end_tag", description, last_end_tag + 5),
        cut_at("before_the_closing_tag", description, closing_tag),
        cut_at("after_the_angle_of_the_closing_tag", description, closing_tag + 1),
        cut_at("inside_the_closing_tag_name", description, closing_tag + 6),
        cut_at("before_the_closing_tag_ends", description, closing_tag + 11),
        cut_at("inside_a_comment_after_the_root", trailing_comment,
               trailing_comment.find("checked")),
        cut_at("after_an_end_tag_in_a_comment", end_tag_in_comment,
               after_end_tag(end_tag_in_comment)),
        cut_at("after_an_end_tag_in_character_data", end_tag_in_character_data,
               after_end_tag(end_tag_in_character_data))),
    [](const auto& info) { return std::string(info.param.name); });

struct whole_description {
    const char* name;
    std::string ui;
};

void PrintTo(const whole_description& c, std::ostream* out) { *out << c.name; }

class WholeDescription : public ::testing::TestWithParam<whole_description> {};

// The counterpart to the cut descriptions: the same texts uncut have to start. The test for
// completeness may trip neither over an end tag in a comment or in character data nor over what
// follows the root.
TEST_P(WholeDescription, ShowsTheWindow)
{
    const run_result run = run_program(prepare(ui_file::file, GetParam().ui));
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err.find("MarkupError"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("shown"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, WholeDescription,
    ::testing::Values(whole_description{"blanks_and_a_comment_after_the_root", trailing_comment},
                      whole_description{"end_tag_in_a_comment", end_tag_in_comment},
                      whole_description{"end_tag_in_character_data", end_tag_in_character_data}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
