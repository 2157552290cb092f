// Place holders of translated texts filled in, in the order a language
// names them; the folder of the catalogues as the environment names it.
#include "core/translation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

struct filling {
    const char* text;
    std::string expected;
};

TEST(FillIn, PlaceHoldersInOrderByNumberAndAsWritten)
{
    const filling cases[] = {
        {"%s was not found.", "“a” was not found."},
        {"%s, %s (%s): %s", "“a”, b (c): d"},
        // A language that names the values in another order.
        {"%2$s: %1$s", "b: “a”"},
        {"%3$s %1$s %3$s", "c “a” c"},
        {"100%% of %s", "100% of “a”"},
        // What is no place holder of a value stays as written.
        {"%d and %", "%d and %"},
        {"%5$s and %s %s %s %s %s", "%5$s and “a” b c d %s"},
    };
    for (const filling& c : cases)
        EXPECT_EQ(fill_in(c.text, {"“a”", "b", "c", "d"}), c.expected) << c.text;
    EXPECT_EQ(format_text("%s cannot be read: %s.", std::string("“x”"), "gone"), "“x” cannot be read: gone.");
}

TEST(BindTranslations, TheEnvironmentNamesTheFolder)
{
    setenv("NOISECALC_LOCALE_DIR", "/nonexistent/locale", 1);
    EXPECT_EQ(bind_translations(), "/nonexistent/locale");
    unsetenv("NOISECALC_LOCALE_DIR");
    EXPECT_NE(bind_translations(), "/nonexistent/locale");
}

} // namespace
