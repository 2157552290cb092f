// The program's language as a process sees it: Dutch when LANGUAGE,
// LC_ALL, LC_MESSAGES or LANG ask for it and the catalogue of the build is
// found beside the program; English for other languages and when the
// catalogue is missing, without a word about it.
#include "process_runner.h"

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>

namespace {


using environment = std::map<std::string, std::string>;

// The language variables of a case; an empty value unsets one.
environment language(const char* language, const char* all, const char* messages, const char* lang)
{
    return {{"LANGUAGE", language}, {"LC_ALL", all}, {"LC_MESSAGES", messages}, {"LANG", lang}};
}

environment with(environment env, const environment& more)
{
    for (const auto& [name, value] : more)
        env[name] = value;
    return env;
}

const environment dutch = language("nl", "nl_NL.UTF-8", "", "");
// A folder without any catalogue, named as the one to use.
const environment no_catalogue = {{"NOISECALC_LOCALE_DIR", make_temp_dir()}};
const environment no_display = {{"DISPLAY", ""}, {"GTK_MODULES", ""}};

struct language_case {
    const char* name;
    environment env;
    bool in_dutch;
};

void PrintTo(const language_case& c, std::ostream* out) { *out << c.name; }

class Language : public ::testing::TestWithParam<language_case> {};

// The label column of --results shows the language; the page names, ids
// and numbers with a decimal point are the same in every language.
TEST_P(Language, FollowsTheEnvironment)
{
    const language_case& c = GetParam();
    const run_result run = run_program(program_folder(), with(c.env, no_display), 60, {"--results", "site.noisecalc"});
    ASSERT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string row = c.in_dutch ? "site.noisecalc,industry,in_distance,Afstand,250.0,m,\n"
                                       : "site.noisecalc,industry,in_distance,Distance,250.0,m,\n";
    EXPECT_NE(run.out.find(row), std::string::npos) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Variables, Language,
    ::testing::Values(language_case{"LANGUAGE_and_LC_ALL", dutch, true},
                      language_case{"LC_ALL", language("", "nl_NL.UTF-8", "", ""), true},
                      language_case{"LC_MESSAGES", language("", "", "nl_NL.UTF-8", "C"), true},
                      language_case{"LANG", language("", "", "", "nl_NL.UTF-8"), true},
                      language_case{"LANGUAGE_English_in_a_Dutch_locale", language("en", "nl_NL.UTF-8", "", ""),
                                    false},
                      language_case{"LANGUAGE_without_a_catalogue_falls_back_to_Dutch",
                                    language("de:nl", "nl_NL.UTF-8", "", ""), true},
                      language_case{"C_locale", language("", "C", "", ""), false},
                      language_case{"catalogue_missing", with(dutch, no_catalogue), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Language, WindowStartsAndComputesInDutch)
{
    const run_result run =
        run_program(program_folder(), with(dutch, {{"NC_PROBE_PRINT", "tab_0,tab_4,industry_output"}}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_NE(run.out.find("shown\ntab_0=Windturbine\ntab_4=Wegverkeer\nindustry_output=32,61\n"), std::string::npos)
        << run.out << run.err;
}

TEST(Language, WindowWithoutItsCatalogueStartsInEnglishWithDutchNumbers)
{
    const run_result run = run_program(program_folder(), with(with(dutch, no_catalogue),
                                                               {{"NC_PROBE_PRINT", "tab_0,industry_output"}}));
    EXPECT_EQ(run.exit_status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("shown\ntab_0=Wind turbine\nindustry_output=32,61\n"), std::string::npos) << run.out;
}

TEST(Language, CommandLineInDutch)
{
    const std::string dir = program_folder();
    const run_result help = run_program(dir, with(dutch, no_display), 60, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    for (const char* shown :
         {"[BESTAND\u2026]", "--results", "kommagescheiden waarden", "Een rekenhulp voor omgevingsgeluid"})
        EXPECT_NE(help.out.find(shown), std::string::npos) << shown << " in\n" << help.out;

    const run_result unknown = run_program(dir, with(dutch, no_display), 60, {"--results", "--bogus"});
    EXPECT_EQ(unknown.exit_status, 1);
    EXPECT_EQ(unknown.err, "noisecalc: onbekende optie --bogus (zie noisecalc --help)\n");

    // The prefix of a line about a file stays; the reason is Dutch.
    const run_result missing = run_program(dir, with(dutch, no_display), 60, {"--results", "missing.noisecalc"});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.err.rfind("noisecalc: missing.noisecalc: ", 0), 0u) << missing.err;
    EXPECT_NE(missing.err.find("is niet gevonden."), std::string::npos) << missing.err;
}

TEST(Language, StartUpErrorsKeepTheirPrefixInDutch)
{
    const std::string dir = program_folder();
    write_file(dir + "/glade/varkelin.ui", "");
    const run_result run = run_program(dir, dutch);
    EXPECT_EQ(run.exit_status, 1);
    EXPECT_EQ(run.err.rfind("MarkupError: ", 0), 0u) << run.err;
}

} // namespace
