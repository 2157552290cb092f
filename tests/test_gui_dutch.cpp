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

#include <clocale>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

// Texts that Dutch writes as English does: units and symbols, the mark of a
// result not computed yet, and the Help menu.
const std::set<std::string> same_in_both_languages = {
    "dB", "dB(A)", "m", "m\u00b2", "kW", "h", "%", "\u00b0", "km/h", "\u2014", "_Help"};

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
        {"rt_intersection caption", "Afstand tot _kruispunt"},
        {"rt_back_lden caption", "Achtergrond_niveau"},
        {"rt_road_surface tooltip", "Soort wegdek; bepaalt de wegdekcorrectie"},
        {"store_rt_road_surface row 0", "Zeer open asfaltbeton (ZOAB)"},
        {"store_sp_rail_type row 1", "2  Voegloos spoor, houten dwarsliggers"},
        // Ranges and percentages in tooltips with Dutch numbers and units.
        {"wt_distance_1 tooltip", "Afstand van de windturbine tot de waarnemer. 0 tot 10000 m."},
        {"mb_day tooltip", "Motoren per uur in de dagperiode. 0 tot 100000 mvt/h."},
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

using DutchWindow = GuiTest;

TEST_F(DutchWindow, TitleAndNumbersInDutch)
{
    EXPECT_EQ(window->window().get_title(), "Naamloos \u2014 noisecalc");
    EXPECT_EQ(text("industry_output"), "32,61");
    set("wt_distance_1", 1000);
    EXPECT_EQ(window->window().get_title(), "*Naamloos \u2014 noisecalc");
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
         {"Windturbine, Deel 2: Afstand (wt_distance_2): \u201cabc\u201d is geen getal; de voorbeeldwaarde 400 "
          "wordt gebruikt.",
          "Windturbine, Deel 2: Gewenste Lden (wt_lden_2): \u201c500\u201d ligt boven de hoogste waarde 150, die "
          "wordt gebruikt.",
          "Windturbine, Deel 1: Afstand (wt_distance_1): ontbreekt; de voorbeeldwaarde 500 wordt gebruikt.",
          "Industrie, Soort bron (in_soundpower): \u201c2.5\u201d is geen regelnummer; de voorbeeldregel 0 wordt "
          "gebruikt.",
          "Cumulatie: het bestand heeft geen groep [cumulation]; de pagina houdt haar voorbeeldwaarden.",
          "Onbekende groep [extra] met 2 sleutels: bewaard, en bij opslaan opnieuw geschreven."})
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
    EXPECT_EQ(results_csv_header(), "file,page,id,label,value,unit\n");
    for (const char* row : {"f.noisecalc,wind,wt_soundpower_1,Deel 1: Bronvermogen Lw,105.0,dB(A)\n",
                            "f.noisecalc,industry,in_distance,Afstand,100,m\n",
                            "f.noisecalc,road,mb_day,\"Motoren per uur, dag\",10,mvt/h\n",
                            "f.noisecalc,railway,sp_qins_day_1,\"Categorie 1 (blokgeremde reizigerstreinen): "
                            "treinen per uur, dag\",8.0,treinen/h\n"})
        EXPECT_NE(rows.find(row), std::string::npos) << row;
}

TEST(Dutch, ReportInDutchWithDutchNumbers)
{
    calculation values;
    values.industry.in_soundpower = 8; // Bakery
    const page_content wind = describe_page(0, values);
    EXPECT_EQ(wind.title, "Windturbine");
    ASSERT_FALSE(wind.inputs.empty());
    EXPECT_EQ(wind.inputs.front().label, "Deel 1: Bronvermogen Lw");
    EXPECT_EQ(wind.inputs.front().value, "105,0");
    ASSERT_FALSE(wind.formulas.empty());
    EXPECT_EQ(wind.formulas.front(), "LAeq = Lw \u2212 11 \u2212 20 lg d \u2212 0,005 d;  Lden = LAeq + 4,7");
    const std::string industry = page_as_text(describe_page(2, values));
    EXPECT_NE(industry.find("Soort bron\tBakkerij (65 dB(A))\t\n"), std::string::npos) << industry;
    const std::string road = page_as_text(describe_page(4, values));
    EXPECT_NE(road.find("Motoren per uur, dag\t10\tmvt/h\n"), std::string::npos) << road;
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
        const std::vector<graph_mark> marks = draw_industry_graph(cr, 480, 300, in, out, nullptr);
        ASSERT_EQ(marks.size(), 1u) << locale;
        EXPECT_EQ(marks[0].text, industrial::result_formats[0].shown(out, false).value_or("")) << locale;
        EXPECT_NE(marks[0].text.find(std::string(locale) == "C" ? '.' : ','), std::string::npos) << marks[0].text;
    }
    std::setlocale(LC_NUMERIC, dutch.c_str());
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

} // namespace
