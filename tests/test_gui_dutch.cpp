// The program in Dutch (run by gui_dutch_main.cpp under the Dutch locale):
// every text of the window differs from its English but for a short list
// of texts that Dutch writes alike; key translations by value; the title,
// dialogs, messages about files and the table of results in Dutch, with
// numbers as each of them writes them; the report in Dutch; a graph kept
// from drawing to drawing writes the decimal point of the locale it is
// drawn in.
#include "draw/page_graphs.h"
#include "gui_fixture.h"
#include "io/calculation_file.h"
#include "io/results_csv.h"
#include "report/report_content.h"

#include <glib/gstdio.h>

#include <algorithm>
#include <cctype>
#include <clocale>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/translation.h"

namespace {

// A text with each field ID that ends in _etmaal (rt_total_etmaal, as the
// files write it) replaced by "ID".
std::string without_etmaal_ids(const std::string& text)
{
    const std::string ending = "_etmaal";
    std::string out;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(ending, from)) != std::string::npos; from = at + ending.size()) {
        std::size_t start = at;
        while (start > from && (std::islower(static_cast<unsigned char>(text[start - 1])) || text[start - 1] == '_'))
            --start;
        out.append(text, from, start - from);
        out += start < at ? "ID" : ending;
    }
    out.append(text, from, std::string::npos);
    return out;
}

// Texts that Dutch writes as English does: units and symbols, the mark of a
// result not computed yet, and the Help menu.
const std::set<std::string> same_in_both_languages = {
    "dB", "dB(A)", "m", "m\u00b2", "kW", "h", "%", "\u00b0", "km/h", "\u2014", "_Help",
    // The indicators, as headings of the check against a limit.
    "Lden", "Lnight", "<b>Lden</b>", "<b>Lnight</b>"};

std::string id_of(GObject* object)
{
    const char* id = GTK_IS_BUILDABLE(object) ? gtk_buildable_get_name(GTK_BUILDABLE(object)) : nullptr;
    return id ? id : "";
}

// Every text a user can read in the objects of a builder, by the object's
// ID and the kind of text: "label", "tooltip", "title", "row <n>", and
// "caption" under the ID of the field that a label's mnemonic leads to.
// Empty texts are left out.
std::map<std::string, std::string> texts_of(const Glib::RefPtr<Gtk::Builder>& builder)
{
    std::map<std::string, std::string> texts;
    const auto note = [&texts](const std::string& key, const char* text) {
        if (text && *text)
            texts[key] = text;
    };
    GSList* objects = gtk_builder_get_objects(builder->gobj());
    for (GSList* it = objects; it; it = it->next) {
        GObject* object = G_OBJECT(it->data);
        const std::string id = id_of(object);
        if (GTK_IS_LABEL(object)) {
            note(id + " label", gtk_label_get_label(GTK_LABEL(object)));
            if (GtkWidget* target = gtk_label_get_mnemonic_widget(GTK_LABEL(object)))
                note(id_of(G_OBJECT(target)) + " caption", gtk_label_get_label(GTK_LABEL(object)));
        }
        if (GTK_IS_MENU_ITEM(object))
            note(id + " label", gtk_menu_item_get_label(GTK_MENU_ITEM(object)));
        if (GTK_IS_WINDOW(object))
            note(id + " title", gtk_window_get_title(GTK_WINDOW(object)));
        if (GTK_IS_WIDGET(object)) {
            gchar* tip = gtk_widget_get_tooltip_text(GTK_WIDGET(object));
            note(id + " tooltip", tip);
            g_free(tip);
        }
        if (GTK_IS_LIST_STORE(object)) {
            GtkTreeModel* model = GTK_TREE_MODEL(object);
            GtkTreeIter row;
            int n = 0;
            for (gboolean more = gtk_tree_model_get_iter_first(model, &row); more;
                 more = gtk_tree_model_iter_next(model, &row), ++n) {
                gchar* text = nullptr;
                gtk_tree_model_get(model, &row, 0, &text, -1);
                note(id + " row " + std::to_string(n), text);
                g_free(text);
            }
        }
    }
    g_slist_free(objects);
    return texts;
}

// The description loaded with the messages of a locale: "C" for the English
// of the sources, "" for the language the tests run in.
Glib::RefPtr<Gtk::Builder> load_with_messages_of(const char* locale)
{
    const std::string before = std::setlocale(LC_MESSAGES, nullptr);
    std::setlocale(LC_MESSAGES, locale);
    Glib::RefPtr<Gtk::Builder> builder = Gtk::Builder::create_from_file("glade/varkelin.ui");
    std::setlocale(LC_MESSAGES, before.c_str());
    return builder;
}

TEST(Dutch, EveryTextOfTheWindowDiffersFromItsEnglishButUnitsAndSymbols)
{
    const auto english = texts_of(load_with_messages_of("C"));
    const auto dutch = texts_of(load_with_messages_of(""));
    // Hundreds of labels, tooltips, menu items and rows.
    ASSERT_GT(english.size(), 300u);
    std::string untranslated;
    std::string lost;
    for (const auto& [key, text] : english) {
        const auto found = dutch.find(key);
        if (found == dutch.end())
            lost += key + "; ";
        else if (found->second == text && !same_in_both_languages.count(text))
            untranslated += key + ": \"" + text + "\"\n";
    }
    EXPECT_EQ(lost, "") << "texts that the Dutch window does not show";
    EXPECT_EQ(untranslated, "") << "run po/update.sh and translate po/nl.po";
}

struct key_translation {
    const char* key; // as texts_of names it
    const char* dutch;
};

TEST(Dutch, KeyTranslations)
{
    const auto dutch = texts_of(load_with_messages_of(""));
    const key_translation expected[] = {
        {"tab_0 label", "_Windturbine"},
        {"tab_1 label", "_Cumulatie"},
        {"tab_4 label", "Weg_verkeer"},
        {"menu_file label", "_Bestand"},
        {"menu_save_as label", "Opslaan _als\u2026"},
        {"wt_soundpower_1 caption", "Br_onvermogen Lw"},
        {"cum_road caption", "We_gverkeer"},
        {"in_height_obs caption", "Waarneemhoo_gte"},
        {"rt_intersection caption", "Afstand tot kruis_punt"},
        {"rt_back_lden caption", "Achtergrond_niveau"},
        {"rt_road_surface tooltip", "Soort wegdek; bepaalt de wegdekcorrectie"},
        {"store_rt_road_surface row 0", "Zeer open asfaltbeton (ZOAB)"},
        {"store_sp_rail_type row 1", "2  Voegloos spoor, houten dwarsliggers"},
        // Ranges and percentages in tooltips with Dutch numbers and units.
        {"wt_distance_1 tooltip", "Afstand van de windturbine tot de waarnemer. 0 tot 10000 m."},
        {"mb_day tooltip", "Motorfietsen per uur in de dagperiode. 0 tot 100000 mvt/h."},
        {"rt_height_road tooltip", "Hoogte van het wegdek. \u221220 tot 100 m."},
        {"in_fraction tooltip", "Aandeel zachte (absorberende) bodem tussen bron en waarnemer: een fractie van 0 "
                                "tot 1; een getal boven 1 geldt als percentage (50 wordt 0,50)."},
    };
    for (const key_translation& c : expected) {
        const auto found = dutch.find(c.key);
        ASSERT_NE(found, dutch.end()) << c.key;
        EXPECT_EQ(found->second, c.dutch) << c.key;
    }
}

// A file of the sources as text; empty when it cannot be read.
std::string read_source(const std::string& path)
{
    gchar* text = nullptr;
    if (!g_file_get_contents((std::string(NOISECALC_SOURCE_DIR) + "/" + path).c_str(), &text, nullptr, nullptr))
        return {};
    const std::string read = text;
    g_free(text);
    return read;
}

// A field of any page by its ID: its label and unit as the field list has
// them (English), and both translated.
struct field_words {
    std::string label, unit, dutch_label, dutch_unit;
};
std::map<std::string, field_words> words_of_every_field()
{
    std::map<std::string, field_words> words;
    for_each_page([&words](const auto& page) {
        for (const auto& field : page)
            words[field.id] = {field.label, field.unit, _(field.label), *field.unit ? _(field.unit) : ""};
    });
    return words;
}

struct field_label_case {
    const char* id;
    const char* english;
    const char* dutch;
};

// The field's words for the vehicle classes, the transfer terms, Lnight and
// the railway's and cumulation's results, by value in both languages, as
// the table of results, the report and the window's captions show them.
TEST(Dutch, FieldWordsInBothLanguages)
{
    const auto words = words_of_every_field();
    const field_label_case expected[] = {
        {"mb_day", "Motorcycles per hour, day", "Motorfietsen per uur, dag"},
        {"car_evening", "Light vehicles per hour, evening", "Lichte motorvoertuigen per uur, avond"},
        {"vans_night", "Medium-heavy vehicles per hour, night", "Middelzware motorvoertuigen per uur, nacht"},
        {"truck_speed_day", "Speed of heavy vehicles, day", "Snelheid zware motorvoertuigen, dag"},
        {"distance_observer_C", "Distance term (10 lg r)", "Afstandsterm"},
        {"height_road_C", "Air absorption", "Luchtdemping"},
        {"height_observer_C", "Meteorological correction", "Meteocorrectie"},
        {"surface_factor_C", "Ground term", "Bodemterm"},
        {"rt_total_night", "Lnight at the observer", "Lnight bij waarnemer"},
        {"rt_total_etmaal", "Lden at the observer", "Lden bij waarnemer"},
        {"rt_emission_24h", "24-hour emission (Lden-weighted)", "Lden-gewogen emissie"},
        {"rt_emission_night", "Emission night", "Emissie nacht"},
        {"sp_e_etmaal", "24-hour emission (Lden-weighted)", "Lden-gewogen emissie"},
        {"sp_night_dba", "Lnight at the observer", "Lnight bij waarnemer"},
        {"sp_lden_dba", "Lden at the observer", "Lden bij waarnemer"},
        {"sp_speed_train_1", "Category 1 (block-braked passenger trains): speed of the non-braking trains",
         "Categorie 1 (blokgeremde reizigerstreinen): snelheid niet-remmende treinen"},
        {"sp_rail_type", "Track type", "Bovenbouwtype"},
        {"cum_annoyed_rt", "Road traffic: annoyance-equivalent level", "Wegverkeer: hinderequivalent niveau"},
        {"cum_result", "Cumulative level", "Gecumuleerd niveau"},
        {"in_operational_time_total", "Assessment period", "Beoordelingsperiode"},
        {"wt_soundpower_1", "Section 1: Sound power level Lw", "Deel 1: bronvermogen Lw"},
    };
    for (const field_label_case& c : expected) {
        const auto found = words.find(c.id);
        ASSERT_NE(found, words.end()) << c.id;
        EXPECT_EQ(found->second.label, c.english) << c.id;
        EXPECT_EQ(found->second.dutch_label, c.dutch) << c.id;
    }
    // The window's captions and tooltips of the same words.
    const auto english = texts_of(load_with_messages_of("C"));
    const auto dutch = texts_of(load_with_messages_of(""));
    const struct {
        const char* key;
        const char* english;
        const char* dutch;
    } shown[] = {
        {"mb_day caption", "Motorc_ycles", "_Motorfietsen"},
        {"car_day caption", "_Light", "_Lichte mvt"},
        {"vans_day caption", "_Medium-heavy", "Mi_ddelzware mvt"},
        {"truck_day caption", "Hea_vy", "_Zware mvt"},
        {"car_day tooltip", "Light vehicles (cars, vans) per hour in the day period. 0 to 100000 vehicles/h.",
         "Lichte motorvoertuigen (personen- en bestelauto's) per uur in de dagperiode. 0 tot 100000 mvt/h."},
        {"vans_day tooltip",
         "Medium-heavy vehicles (buses, two-axle lorries) per hour in the day period. 0 to 100000 vehicles/h.",
         "Middelzware motorvoertuigen (bussen, vrachtauto's met twee assen) per uur in de dagperiode. 0 tot "
         "100000 mvt/h."},
        {"height_road_C tooltip", "0.035 \u00b7 r^0.75, r the slant distance", "0,035 \u00b7 r^0,75, r de schuine afstand"},
        {"height_observer_C tooltip",
         "3.5 \u2212 3.5 \u00b7 e^(\u22120.04 \u00b7 r / (road height + observer height + 0.75)), never below 0",
         "3,5 \u2212 3,5 \u00b7 e^(\u22120,04 \u00b7 r / (weghoogte + waarneemhoogte + 0,75)), nooit onder 0"},
        {"sp_rail_type caption", "Track _type", "Bovenbouw_type"},
        {"in_operational_time_total caption", "Assessmen_t period", "Beoorde_lingsperiode"},
        {"menu_page_setup label", "Page Set_up\u2026", "_Pagina-instellingen\u2026"},
        {"menu_guide label", "User _Guide", "_Gebruikershandleiding"},
    };
    for (const auto& c : shown) {
        ASSERT_TRUE(english.count(c.key) && dutch.count(c.key)) << c.key;
        EXPECT_EQ(english.at(c.key), c.english) << c.key;
        EXPECT_EQ(dutch.at(c.key), c.dutch) << c.key;
    }
}

// "Etmaal" is the highest of day, evening + 5 and night + 10: no text that
// the window, the table of results, the report or the guide shows calls
// anything so (the IDs of the fields, keys in files, are no such text).
TEST(Dutch, NoTextCallsAValueEtmaal)
{
    std::vector<std::pair<std::string, std::string>> texts;
    for (const char* locale : {"C", ""})
        for (const auto& [key, text] : texts_of(load_with_messages_of(locale)))
            texts.emplace_back(std::string(*locale ? "nl " : "en ") + key, text);
    for (const auto& [id, words] : words_of_every_field()) {
        texts.emplace_back(id + " label", words.label);
        texts.emplace_back(id + " Dutch label", words.dutch_label);
    }
    const calculation values;
    for (int page = 0; page < report_page_count; ++page)
        texts.emplace_back("report page " + std::to_string(page), page_as_text(describe_page(page, values)));
    ASSERT_GT(texts.size(), 1000u);
    const std::string guide = read_source("docs/guide.md");
    ASSERT_FALSE(guide.empty());
    // The guide names the field IDs of its examples as the files write them.
    texts.emplace_back("docs/guide.md", without_etmaal_ids(guide));
    for (const auto& [where, text] : texts) {
        std::string lower = text;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const std::size_t at = lower.find("etmaal");
        EXPECT_EQ(at, std::string::npos) << where << ": \u2026" << text.substr(at < 60 ? 0 : at - 60, 120);
    }
}

// Lden is written in dB, on every page: every field whose label names it
// and that holds a level (not the verdict or the distance of its check).
TEST(Dutch, LdenIsInDecibelsOnEveryPage)
{
    int pages_with_lden = 0;
    for_each_page([&pages_with_lden](const auto& page) {
        int named = 0;
        for (const auto& field : page)
            if (std::string(field.label).find("Lden") != std::string::npos && field.kind != field_kind::swatch &&
                std::string(field.id).find("_verdict") == std::string::npos &&
                std::string(field.id).find("_distance_limit") == std::string::npos) {
                ++named;
                EXPECT_STREQ(field.unit, "dB") << page.key << " " << field.id;
            }
        pages_with_lden += named > 0;
    });
    // Wind turbine, railway and road traffic name it; cumulation and
    // industry do not.
    EXPECT_EQ(pages_with_lden, 3);
}

using DutchWindow = GuiTest;

TEST_F(DutchWindow, TitleAndNumbersInDutch)
{
    EXPECT_EQ(window->window().get_title(), "Naamloos \u2014 noisecalc");
    EXPECT_EQ(text("industry_output"), "32,61");
    set("wt_distance_1", 1000);
    EXPECT_EQ(window->window().get_title(), "*Naamloos \u2014 noisecalc");
}

// A number typed that a field does not keep as typed says so in Dutch, with
// the numbers as Dutch writes them.
// The check against a limit speaks Dutch: its verdicts and distances, and
// the presets are named in Dutch, "Eigen waarde" first.
TEST_F(DutchWindow, CheckAgainstALimitInDutch)
{
    set("wt_limit", 47);
    set("wt_distance_1", 400);
    const struct {
        double soundpower;
        const char *verdict, *distance;
    } cases[] = {
        {108, "overschrijdt met 1 dB", nullptr},
        {105, "voldoet", nullptr},
        {20, "voldoet", "voldoet op elke afstand"},
        {200, nullptr, "voldoet niet binnen 10 km"},
    };
    for (const auto& c : cases) {
        set("wt_soundpower_1", c.soundpower);
        if (c.verdict) {
            EXPECT_EQ(text("wt_verdict_1"), c.verdict) << c.soundpower;
        }
        if (c.distance) {
            EXPECT_EQ(text("wt_distance_limit_1"), c.distance) << c.soundpower;
        }
    }
    choose("wt_rounding", 0);
    set("wt_soundpower_1", 108);
    EXPECT_EQ(text("wt_assessed_1"), "47,7");
    EXPECT_EQ(text("wt_verdict_1"), "overschrijdt met 0,7 dB");

    Gtk::ComboBox* presets = widget<Gtk::ComboBox>("rt_limit_preset");
    const auto row = [presets](int n) {
        GtkTreeIter at;
        gchar* shown = nullptr;
        if (gtk_tree_model_iter_nth_child(gtk_combo_box_get_model(presets->gobj()), &at, nullptr, n))
            gtk_tree_model_get(gtk_combo_box_get_model(presets->gobj()), &at, 0, &shown, -1);
        const std::string found = shown ? shown : "";
        g_free(shown);
        return found;
    };
    EXPECT_EQ(row(0), "Eigen waarde");
    EXPECT_EQ(row(1), "Voorkeursgrenswaarde Wgh, weg");
}

TEST_F(DutchWindow, NotesOnNumbersNotKeptAsTypedInDutch)
{
    struct kept_case {
        const char* id;
        const char* typed;
        const char* note;
    };
    const kept_case cases[] = {
        {"wt_distance_1", "12000", "12000 is groter dan 10000 m; 10000 wordt gebruikt."},
        {"wt_soundpower_1", "-3", "-3 is kleiner dan 0 dB(A); 0 wordt gebruikt."},
        {"wt_distance_2", "12,55", "12,55 wordt weergegeven als 12,6."},
        {"wt_electricalpower", "1500,5", "1500,5 wordt weergegeven als 1501."},
    };
    show_window();
    for (const kept_case& c : cases) {
        type(c.id, c.typed);
        enter(c.id);
        settle();
        const std::vector<field_note> notes = notes_shown();
        ASSERT_EQ(notes.size(), 1u) << c.id;
        EXPECT_EQ(notes[0].text, c.note);
        leave(c.id);
    }
}

// The window in Dutch with the program's theme, as the program loads it.
class DutchThemedWindow : public GuiTest {
protected:
    void SetUp() override
    {
        gtk_rc_parse("config/gtkrc_tzr");
        GuiTest::SetUp();
    }
};

// The Dutch texts, longer than the English, still leave every page at its
// full width in the window at its opening size.
TEST_F(DutchThemedWindow, EveryPageFitsItsWidthAtTheOpeningSize)
{
    Gtk::Window& shown = window->window();
    int width = 0, height = 0;
    shown.get_default_size(width, height);
    shown.show();
    resize(GTK_WIDGET(shown.gobj()), width, height);
    expect_every_page_at_full_width();
}

TEST_F(DutchWindow, DialogsInDutch)
{
    dialog_answers answers({GTK_RESPONSE_CLOSE, GTK_RESPONSE_CANCEL});
    EXPECT_FALSE(window->open_file("/nonexistent/site.noisecalc"));
    set("wt_distance_1", 1000);
    window->on_new();
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_EQ(answers.seen[0], "Kon \u201csite.noisecalc\u201d niet openen\n"
                               "\u201c/nonexistent/site.noisecalc\u201d is niet gevonden.");
    EXPECT_EQ(answers.seen[1], "Wijzigingen in \u201cNaamloos\u201d opslaan?\n"
                               "Zonder opslaan gaan de wijzigingen verloren.");
}

TEST(Dutch, ChangesOnOpeningAFileInDutch)
{
    const std::string path = std::string(g_get_tmp_dir()) + "/noisecalc-dutch-changes.noisecalc";
    ASSERT_TRUE(g_file_set_contents(path.c_str(),
                                    "[noisecalc]\nversion=1\n"
                                    "[wind]\nwt_distance_2=abc\nwt_lden_2=500\n"
                                    "[industry]\nin_soundpower=2.5\n"
                                    "[extra]\none=1\ntwo=2\n",
                                    -1, nullptr));
    const file_reading reading = read_calculation_file(path);
    g_remove(path.c_str());
    ASSERT_TRUE(reading.file) << reading.refusal;
    const std::set<std::string> changes(reading.changes.begin(), reading.changes.end());
    for (const char* line :
         {"Windturbine, Deel 2: afstand (wt_distance_2): \u201cabc\u201d is geen getal; 400 wordt gebruikt",
          "Windturbine, Deel 2: gewenste Lden (wt_lden_2): \u201c500\u201d ligt boven 150 dB; 150 wordt gebruikt",
          "Windturbine, Deel 1: afstand (wt_distance_1): ontbreekt; 500 wordt gebruikt",
          "Industrie, Soort bron (in_soundpower): \u201c2.5\u201d is geen regelnummer; regel 0 wordt gebruikt",
          "Cumulatie: het bestand heeft geen groep [cumulation]; de pagina behoudt haar voorbeeldwaarden",
          "Onbekende groep [extra] met 2 sleutels: bewaard, en bij opslaan opnieuw geschreven"})
        EXPECT_EQ(changes.count(line), 1u) << line;
}

TEST(Dutch, RefusalsInDutch)
{
    EXPECT_EQ(read_calculation_file("/nonexistent/a.noisecalc").refusal,
              "\u201c/nonexistent/a.noisecalc\u201d is niet gevonden.");
    EXPECT_EQ(read_calculation_file(g_get_tmp_dir()).refusal,
              "\u201c" + std::string(g_get_tmp_dir()) + "\u201d is een map, geen berekeningsbestand.");
}

TEST(Dutch, TableOfResultsHasDutchLabelsAndUnitsWithDecimalPoints)
{
    const std::string rows = results_csv_rows("f.noisecalc", calculation{});
    EXPECT_EQ(results_csv_header(), "file,page,id,label,value,unit,row\n");
    for (const char* row : {"f.noisecalc,wind,wt_soundpower_1,Deel 1: bronvermogen Lw,105.0,dB(A),\n",
                            "f.noisecalc,industry,in_distance,Afstand,100.0,m,\n",
                            "f.noisecalc,road,mb_day,\"Motorfietsen per uur, dag\",10,mvt/h,\n",
                            "f.noisecalc,railway,sp_qins_day_1,\"Categorie 1 (blokgeremde reizigerstreinen): "
                            "treinen per uur, dag\",8.0,treinen/h,\n"})
        EXPECT_NE(rows.find(row), std::string::npos) << row;
}

TEST(Dutch, ReportInDutchWithDutchNumbers)
{
    calculation values;
    values.industry.in_soundpower = 8; // Bakery
    const page_content wind = describe_page(0, values);
    EXPECT_EQ(wind.title, "Windturbine");
    ASSERT_FALSE(wind.inputs.empty());
    EXPECT_EQ(wind.inputs.front().label, "Deel 1: bronvermogen Lw");
    EXPECT_EQ(wind.inputs.front().value, "105,0");
    ASSERT_FALSE(wind.formulas.empty());
    EXPECT_EQ(wind.formulas.front(), "LAeq = Lw \u2212 11 \u2212 20 lg d \u2212 0,005 d;  Lden = LAeq + 4,7");
    const std::string industry = page_as_text(describe_page(2, values));
    EXPECT_NE(industry.find("Soort bron\tBakkerij (65 dB(A) per m\u00b2)\t\n"), std::string::npos) << industry;
    const std::string road = page_as_text(describe_page(4, values));
    EXPECT_NE(road.find("Motorfietsen per uur, dag\t10\tmvt/h\n"), std::string::npos) << road;
}

// A graph drawn again and again on one surface (as the window draws it)
// writes its figures as the page's result does in the locale of each
// drawing, also when the decimal point changed between them.
TEST(Dutch, AGraphWritesTheDecimalPointOfEachDrawing)
{
    const industrial::inputs in;
    const industrial::results out = industrial::compute(in);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 480, 300);
    cairo_t* cr = cairo_create(surface);
    const std::string dutch = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", dutch.c_str(), "C"}) {
        std::setlocale(LC_NUMERIC, locale);
        const std::vector<graph_mark> marks = draw_industry_graph(cr, 480, 300, in, out, std::nullopt, nullptr);
        // The level at the observer and the distance at which the limit is met.
        EXPECT_EQ(marks.size(), 2u) << locale;
        for (const graph_mark& mark : marks) {
            const auto* format = std::find_if(std::begin(industrial::result_formats), std::end(industrial::result_formats),
                                              [&mark](const auto& f) { return mark.result == f.id; });
            ASSERT_NE(format, std::end(industrial::result_formats)) << mark.result;
            EXPECT_EQ(mark.text, format->shown(out, false).value_or("")) << locale;
            EXPECT_NE(mark.text.find(std::string(locale) == "C" ? '.' : ','), std::string::npos) << mark.text;
        }
    }
    std::setlocale(LC_NUMERIC, dutch.c_str());
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
