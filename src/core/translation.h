// Texts for people in the user's language. The program's texts are looked up
// in the catalogue of the noisecalc domain: Dutch when the language asked for
// (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) is Dutch, and the English of the
// sources otherwise or when no catalogue is found.
//
// Include this header in source files only, after every other header: it
// defines the usual short macros _() and N_().
#pragma once

#include <libintl.h>

#include <initializer_list>
#include <string>

#define NOISECALC_TEXT_DOMAIN "noisecalc"

// A text translated now.
#define _(text) dgettext(NOISECALC_TEXT_DOMAIN, text)
// A text marked for translation where it is written, translated with _()
// where it is shown.
#define N_(text) text

// The singular or plural form of a text for the count n, translated.
inline const char* nc_plural(const char* one, const char* many, unsigned long n)
{
    return dngettext(NOISECALC_TEXT_DOMAIN, one, many, n);
}

// A text with its place holders filled in, in the way of printf: each "%s"
// takes the next value, "%1$s", "%2$s" ... take the value of that number
// (for a language that names them in another order), "%%" is a percent sign.
// A place holder without a value is left as it is.
std::string fill_in(const char* text, std::initializer_list<std::string> values);

template <class... Values> std::string format_text(const char* text, const Values&... values)
{
    return fill_in(text, {std::string(values)...});
}

// Binds the domain to the folder of its catalogues, with texts in UTF-8
// whatever the locale's character set. The folder is, first found:
// NOISECALC_LOCALE_DIR when set; locale/ beside the program (a build); the
// installed share/locale, found from the program's own folder; the share/
// locale of the configured prefix. Returns the folder bound.
std::string bind_translations();
