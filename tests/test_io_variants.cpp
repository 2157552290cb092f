// A page's reference in calculation files and in --results: the group
// [<page>.reference], a file without one, what is changed in one, and the
// reference's rows and the differences after the page's own.
#include "io/calculation_file.h"
#include "io/results_csv.h"
#include "temp_folder.h"

#include <gtest/gtest.h>
#include <glib.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class ReferenceFile : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder.path().empty()); }
    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = folder.path(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    temp_folder folder;
};

// A calculation whose road has twice the reference's light traffic, and a
// railway page with a reference that equals it.
calculation_file with_references()
{
    calculation_file file;
    file.values.road_reference = file.values.road;
    file.values.road.car_day *= 2;
    file.values.road.car_evening *= 2;
    file.values.road.car_night *= 2;
    file.values.road_reference->rt_road_surface = 2;
    file.values.railway_reference = file.values.railway;
    return file;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST_F(ReferenceFile, ReferencesSurviveTheRoundTripInGroupsOfTheirOwn)
{
    const calculation_file file = with_references();
    const std::string text = calculation_file_text(file);
    // After the page's group, with the same keys.
    const std::size_t road = text.find("\n[road]\n");
    const std::size_t reference = text.find("\n[road.reference]\n");
    ASSERT_NE(road, std::string::npos);
    ASSERT_NE(reference, std::string::npos);
    EXPECT_LT(road, reference);
    EXPECT_NE(text.find("rt_road_surface=2\n", reference), std::string::npos);
    EXPECT_NE(text.find("\n[railway.reference]\n"), std::string::npos);
    EXPECT_EQ(text.find("[wind.reference]"), std::string::npos) << "a page without a reference has no group";

    const file_reading reading = read_calculation_file(write("kept.noisecalc", text));
    ASSERT_TRUE(reading.file) << reading.refusal;
    EXPECT_TRUE(reading.changes.empty()) << reading.changes.front();
    EXPECT_EQ(reading.file->values, file.values);
    ASSERT_TRUE(reading.file->values.road_reference);
    EXPECT_EQ(reading.file->values.road_reference->car_day, file.values.road_reference->car_day);
    EXPECT_FALSE(reading.file->values.wind_reference);
    // Written again, the same text.
    EXPECT_EQ(calculation_file_text(*reading.file), text);
}

TEST_F(ReferenceFile, AFileWithoutReferencesOpensAsBefore)
{
    const calculation_file plain;
    const file_reading reading = read_calculation_file(write("plain.noisecalc", calculation_file_text(plain)));
    ASSERT_TRUE(reading.file);
    EXPECT_TRUE(reading.changes.empty());
    for_each_page([&](const auto& page) { EXPECT_FALSE(reading.file->values.*page.reference) << page.key; });
}

TEST_F(ReferenceFile, ChangesInAReferenceAreListedAsTheReferences)
{
    std::string text = calculation_file_text(with_references());
    const std::size_t at = text.find("\n[road.reference]\n");
    text.replace(text.find("car_day=1000\n", at), std::strlen("car_day=1000\n"), "car_day=many\nmystery=1\n");
    const file_reading reading = read_calculation_file(write("odd.noisecalc", text));
    ASSERT_TRUE(reading.file);
    ASSERT_EQ(reading.changes.size(), 2u);
    EXPECT_NE(reading.changes[0].find("Road traffic (reference)"), std::string::npos) << reading.changes[0];
    EXPECT_NE(reading.changes[0].find("car_day"), std::string::npos) << reading.changes[0];
    EXPECT_NE(reading.changes[1].find("road.reference"), std::string::npos) << reading.changes[1];
    EXPECT_EQ(reading.substituted, 1u);
    // The example figure, and the unknown key kept for the next save.
    EXPECT_EQ(reading.file->values.road_reference->car_day, road_noise::inputs{}.car_day);
    EXPECT_NE(calculation_file_text(*reading.file).find("mystery=1\n"), std::string::npos);
    // With the reference forgotten its unknown keys go too: no group of a
    // reference is left without the reference.
    calculation_file forgotten = *reading.file;
    forgotten.values.road_reference.reset();
    EXPECT_EQ(calculation_file_text(forgotten).find("road.reference"), std::string::npos);
}

TEST_F(ReferenceFile, ResultsHoldTheReferenceAndTheDifferencesAfterThePage)
{
    const calculation_file file = with_references();
    const std::vector<std::string> rows = lines_of(results_csv_rows("f", file.values));
    // Each page's rows in a block: road, road.reference, road.difference.
    std::vector<std::string> blocks;
    for (const std::string& row : rows) {
        const std::string page = row.substr(2, row.find(',', 2) - 2);
        if (blocks.empty() || blocks.back() != page)
            blocks.push_back(page);
    }
    const std::vector<std::string> expected = {"wind",  "cumulation",     "industry",       "railway",
                                               "railway.reference", "railway.difference", "road",
                                               "road.reference", "road.difference"};
    EXPECT_EQ(blocks, expected);
    // The reference's rows are the rows of a calculation that holds it.
    calculation alone;
    alone.road = *file.values.road_reference;
    csv_style road_only;
    road_only.page = 4;
    std::string expected_reference;
    for (std::string row : lines_of(results_csv_rows("f", alone, road_only)))
        expected_reference += row.replace(2, 4, "road.reference") + "\n";
    std::string reference_rows;
    for (const std::string& row : rows)
        if (row.rfind("f,road.reference,", 0) == 0)
            reference_rows += row + "\n";
    EXPECT_EQ(reference_rows, expected_reference);
    // The differences: current minus reference of each numeric result.
    const auto row_of = [&rows](const std::string& start) {
        for (const std::string& row : rows)
            if (row.rfind(start, 0) == 0)
                return row;
        return std::string();
    };
    const auto value_of = [](const std::string& row) {
        std::vector<std::string> cells;
        std::istringstream in(row);
        for (std::string cell; std::getline(in, cell, ',');)
            cells.push_back(cell);
        return cells.size() > 4 ? cells[4] : std::string();
    };
    const double current = std::stod(value_of(row_of("f,road,rt_total_etmaal,")));
    const double kept = std::stod(value_of(row_of("f,road.reference,rt_total_etmaal,")));
    const std::string difference = value_of(row_of("f,road.difference,rt_total_etmaal,"));
    EXPECT_NEAR(std::stod(difference), current - kept, 0.051);
    EXPECT_EQ(value_of(row_of("f,railway.difference,sp_lden_dba,")), "0.0");
    EXPECT_EQ(row_of("f,road.difference,eventbox10,"), "") << "a swatch has no difference";
}

} // namespace
