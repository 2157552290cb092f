// No input can upset the program: every spin button of every page at its
// ends, at 0 and with garbage typed into it, every combo row and none.
// Afterwards every result is a number in the formats' own spelling (or the
// text of a page that has not computed yet) and every swatch a colour.
#include "gui_fixture.h"
#include "text_checks.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

struct output {
    const char* id;
    bool swatch;
};

#define NC_ROBUST_SKIP(Type, id)
#define NC_ROBUST_OUT(Type, id) {#id, std::is_same<Type, Gtk::EventBox>::value},
const std::vector<output> outputs = {
    WIND_TURBINE_WIDGETS(NC_ROBUST_SKIP, NC_ROBUST_OUT)
    CUMULATION_WIDGETS(NC_ROBUST_SKIP, NC_ROBUST_OUT)
    INDUSTRY_WIDGETS(NC_ROBUST_SKIP, NC_ROBUST_OUT)
    TRAIN_WIDGETS(NC_ROBUST_SKIP, NC_ROBUST_OUT)
    ROAD_WIDGETS(NC_ROBUST_SKIP, NC_ROBUST_OUT)
};

#define NC_ROBUST_IN(Type, id) \
    if (std::is_same<Type, Gtk::SpinButton>::value) spins.push_back(#id);
#define NC_ROBUST_NO_OUT(Type, id)
const std::vector<const char*> spin_buttons = [] {
    std::vector<const char*> spins;
    WIND_TURBINE_WIDGETS(NC_ROBUST_IN, NC_ROBUST_NO_OUT)
    CUMULATION_WIDGETS(NC_ROBUST_IN, NC_ROBUST_NO_OUT)
    INDUSTRY_WIDGETS(NC_ROBUST_IN, NC_ROBUST_NO_OUT)
    TRAIN_WIDGETS(NC_ROBUST_IN, NC_ROBUST_NO_OUT)
    ROAD_WIDGETS(NC_ROBUST_IN, NC_ROBUST_NO_OUT)
    return spins;
}();

// The figures of a check against a limit, by their ids.
bool is_check_figure(const std::string& id)
{
    for (const char* part : {"_assessed", "_margin", "_verdict", "_distance_limit"})
        if (id.find(part) != std::string::npos)
            return true;
    return false;
}

// What a figure of a check may show: a level or margin in whole decibels
// or with one decimal, a margin with its sign, a distance, or the texts of
// a verdict and of a distance.
bool is_check_text(std::string text)
{
    if (text == "meets" || text == "met at every distance" || text == "not met within 10 km")
        return true;
    const std::string exceeds = "exceeds by ", decibels = " dB";
    if (text.compare(0, exceeds.size(), exceeds) == 0 && text.size() > exceeds.size() + decibels.size() &&
        text.compare(text.size() - decibels.size(), decibels.size(), decibels) == 0)
        text = text.substr(exceeds.size(), text.size() - exceeds.size() - decibels.size());
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.erase(0, 1);
    if (text == "inf" || text == "nan")
        return true;
    if (text.empty())
        return false;
    const std::size_t point = text.find('.');
    if (point != std::string::npos && (point == 0 || point + 2 != text.size()))
        return false;
    for (std::size_t n = 0; n < text.size(); ++n)
        if (n != point && !std::isdigit(static_cast<unsigned char>(text[n])))
            return false;
    return true;
}

class Robustness : public GuiTest {
protected:
    // The first output that shows something other than a result, or "".
    std::string first_bad_output()
    {
        for (const output& o : outputs) {
            if (o.swatch) {
                const std::string c = colour(o.id);
                if (!is_colour_text(c))
                    return std::string(o.id) + " has colour " + c;
                continue;
            }
            const std::string shown = text(o.id);
            if (shown == "\u2014" || shown == "++++")
                continue; // not computed yet, or the emission marker
            if (is_check_figure(o.id)) {
                if (!is_check_text(shown))
                    return std::string(o.id) + " shows \"" + shown + "\"";
                continue;
            }
            if (!is_number_text(shown))
                return std::string(o.id) + " shows \"" + shown + "\"";
        }
        return {};
    }
};

TEST_F(Robustness, EverySpinButtonAtItsEndsAndWithGarbage)
{
    const char* garbage[] = {"", "-", "abc", "1e999", "nan", "12,5,3"};
    for (const char* id : spin_buttons) {
        Gtk::SpinButton* spin = widget<Gtk::SpinButton>(id);
        double lower = 0, upper = 0;
        spin->get_range(lower, upper);
        for (double value : {lower, upper, 0.0}) {
            spin->set_value(value);
            ASSERT_EQ(first_bad_output(), "") << id << " set to " << value;
        }
        for (const char* typed : garbage) {
            type(id, typed);
            enter(id);
            ASSERT_EQ(first_bad_output(), "") << id << " after typing \"" << typed << "\"";
            const double held = spin->get_value();
            EXPECT_TRUE(held >= lower && held <= upper) << id << " holds " << held;
        }
    }
}

TEST_F(Robustness, EveryComboRowAndNone)
{
    for (const char* id : {"in_soundpower", "sp_rail_type", "rt_road_surface"}) {
        Gtk::ComboBox* combo = widget<Gtk::ComboBox>(id);
        const int rows = gtk_tree_model_iter_n_children(GTK_TREE_MODEL(combo->get_model()->gobj()), nullptr);
        for (int row = rows - 1; row >= -1; --row) {
            combo->set_active(row);
            ASSERT_EQ(first_bad_output(), "") << id << " row " << row;
        }
    }
}

} // namespace
