// The report and the copy from the window: the window's export is the
// document the command line makes of the same file, a failed export leaves
// nothing behind, and a copy holds the page's figures line by line.
#include "gui_fixture.h"
#include "process_runner.h"
#include "temp_folder.h"

#include <glib/gstdio.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Runs the window's export and copy on real files in a temporary folder and reads the results back
// as text. Exported PDFs go through pdftotext and pdfinfo, run by output_of, so the tests compare
// what a reader sees and not the bytes. The fixture holds the folder and a fixed SOURCE_DATE_EPOCH
// for the length of each test.
class Report : public GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        ASSERT_FALSE(folder.empty());
        // Child processes inherit this, so the window and the command line work from the same
        // fixed time.
        setenv("SOURCE_DATE_EPOCH", "1797000000", 1);
    }

    void TearDown() override
    {
        unsetenv("SOURCE_DATE_EPOCH");
        GuiTest::TearDown();
    }

    temp_folder made;
    // Initialised from made, so it must stay declared after it.
    const std::string folder = made.path();
};

TEST_F(Report, ExportFromTheWindowIsTheCommandLinesDocument)
{
    const std::string file = folder + "/site.noisecalc";
    ASSERT_EQ(std::system(("cp '" NOISECALC_SOURCE_DIR "/tests/data/site.noisecalc' '" + file + "'").c_str()), 0);
    ASSERT_TRUE(window->open_file(file));
    ASSERT_TRUE(window->export_pdf(folder + "/window.pdf", true));
    // Runs without a display, and from inside the folder so that the file names can be relative.
    const std::string command = "cd '" + folder + "' && env -u DISPLAY " NOISECALC_BINARY
                                " --report site.noisecalc -o command.pdf";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const std::string from_window = output_of("pdftotext -layout '" + folder + "/window.pdf' -");
    const std::string from_command = output_of("pdftotext -layout '" + folder + "/command.pdf' -");
    // Two empty outputs would also compare equal, so the text must first be shown to hold a page.
    ASSERT_NE(from_window.find("Road traffic"), std::string::npos) << from_window;
    EXPECT_EQ(from_window, from_command);
    const auto pages = [&](const char* name) {
        return output_of("pdfinfo '" + folder + "/" + name + "' | grep '^Pages:'");
    };
    EXPECT_EQ(pages("window.pdf"), pages("command.pdf"));
}

TEST_F(Report, ThisPageIsThePageShown)
{
    widget<Gtk::Notebook>("notebook1")->set_current_page(2);
    ASSERT_TRUE(window->export_pdf(folder + "/industry.pdf", false));
    const std::string text = output_of("pdftotext '" + folder + "/industry.pdf' -");
    EXPECT_NE(text.find("Industry"), std::string::npos) << text;
    EXPECT_EQ(text.find("Wind turbine"), std::string::npos) << text;
    // The local string hides the fixture's text(), hence this->.
    EXPECT_NE(text.find(this->text("industry_output")), std::string::npos);
}

TEST_F(Report, AFailedExportLeavesNothingUnderTheName)
{
    // A directory already has the name, so no file can be written under it; the second export
    // fails on a parent folder that does not exist.
    ASSERT_EQ(g_mkdir((folder + "/taken.pdf").c_str(), 0755), 0);
    dialog_answers answers({GTK_RESPONSE_CLOSE});
    EXPECT_FALSE(window->export_pdf(folder + "/taken.pdf", true));
    EXPECT_FALSE(window->export_pdf(folder + "/missing/folder.pdf", true));
    ASSERT_EQ(answers.seen.size(), 2u);
    EXPECT_NE(answers.seen[0].find("taken.pdf"), std::string::npos) << answers.seen[0];
    EXPECT_NE(answers.seen[1].find("folder.pdf"), std::string::npos) << answers.seen[1];
    // With -A hidden entries are listed too, so a leftover partial file would show under whatever
    // name it had.
    EXPECT_EQ(output_of("ls -A '" + folder + "'"), "taken.pdf\n");
    EXPECT_TRUE(g_file_test((folder + "/taken.pdf").c_str(), G_FILE_TEST_IS_DIR));
}

TEST_F(Report, CopyPutsThePageOnTheClipboardLineByLine)
{
    widget<Gtk::Notebook>("notebook1")->set_current_page(2);
    set("in_distance", 250);
    window->on_copy();
    const std::string copied = Gtk::Clipboard::get()->wait_for_text();
    EXPECT_NE(copied.find("Distance\t250.0\tm\n"), std::string::npos) << copied;
    // A row without a unit still ends in its tab, which keeps the third column.
    EXPECT_NE(copied.find("Kind of source\tLight industry (65 dB(A) per m²)\t\n"), std::string::npos) << copied;
    EXPECT_NE(copied.find("\t" + text("industry_output") + "\tdB(A)\n"), std::string::npos) << copied;
    // One line per input and result of the page, three columns each: ten
    // inputs, the level, the check's two inputs and four figures.
    int lines = 0;
    // The step past each newline found keeps find from returning the same one again.
    for (std::size_t at = 0; (at = copied.find('\n', at)) != std::string::npos; ++at)
        ++lines;
    EXPECT_EQ(lines, 11 + 2 + 4);
    for (std::size_t start = 0; start < copied.size();) {
        const std::size_t end = copied.find('\n', start);
        const std::string line = copied.substr(start, end - start);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 2) << line;
        start = end + 1;
    }
}

} // namespace
