/*
 * Picks the folder of the message catalogues and binds the text domain to it, and puts values into
 * patterns. bind_translations() gets the folder from catalogue_folder(), which asks
 * program_folder() only when the environment names none. fill_in() shares nothing with them: it
 * scans its pattern once from left to right and builds a new string.
 */
#include "core/translation.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Set by the build: the installed catalogues relative to the installed
// program's folder, and as an absolute path under the configured prefix.
#ifndef NOISECALC_LOCALE_FROM_PROGRAM
#define NOISECALC_LOCALE_FROM_PROGRAM "../../share/locale"
#endif
#ifndef NOISECALC_LOCALE_INSTALLED
#define NOISECALC_LOCALE_INSTALLED "/usr/local/share/locale"
#endif

namespace {

bool is_folder(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder that holds the running program; empty when it cannot be told.
std::string program_folder()
{
    std::vector<char> path(4096);
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    // readlink() cuts a long path without an error, so a result that fills the buffer counts as
    // unknown.
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    const std::string program(path.data(), static_cast<std::size_t>(length));
    const std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

std::string catalogue_folder()
{
    const char* chosen = std::getenv("NOISECALC_LOCALE_DIR");
    // A variable set to nothing counts as unset; a folder named here is taken without checking
    // that it exists.
    if (chosen && *chosen)
        return chosen;
    const std::string folder = program_folder();
    if (!folder.empty()) {
        for (const char* relative : {"locale", NOISECALC_LOCALE_FROM_PROGRAM}) {
            const std::string candidate = folder + "/" + relative;
            if (is_folder(candidate))
                return candidate;
        }
    }
    return NOISECALC_LOCALE_INSTALLED;
}

} // namespace

std::string fill_in(const char* text, std::initializer_list<std::string> values)
{
    const std::string pattern = text;
    std::string filled;
    std::size_t next = 0;
    std::size_t at = 0;
    while (at < pattern.size()) {
        // Numbered place holders do not advance `next`: "%2$s: %s" with the values a and b gives
        // "b: a".
        const std::size_t percent = pattern.find('%', at);
        filled.append(pattern, at, percent == std::string::npos ? std::string::npos : percent - at);
        if (percent == std::string::npos)
            break;
        at = percent + 1;
        if (at < pattern.size() && pattern[at] == '%') {
            filled += '%';
            ++at;
            continue;
        }
        // "%s" or "%<number>$s"; anything else is kept as written.
        std::size_t index = next;
        std::size_t end = at;
        // Three digits at most, so std::stoul cannot overflow.
        while (end < pattern.size() && pattern[end] >= '0' && pattern[end] <= '9' && end - at < 3)
            ++end;
        if (end > at && end + 1 < pattern.size() && pattern[end] == '$' && pattern[end + 1] == 's') {
            // "%0$s" wraps round to the largest index, fails the size test below and stays as
            // written.
            index = std::stoul(pattern.substr(at, end - at)) - 1;
            end += 2;
        } else if (at < pattern.size() && pattern[at] == 's') {
            end = at + 1;
            ++next;
        } else {
            // Only the percent sign is copied; `at` already lies behind it, so the next pass
            // copies what follows.
            filled += '%';
            continue;
        }
        if (index < values.size())
            filled += values.begin()[index];
        else
            filled.append(pattern, percent, end - percent);
        at = end;
    }
    return filled;
}

std::string bind_translations()
{
    const std::string folder = catalogue_folder();
    bindtextdomain(NOISECALC_TEXT_DOMAIN, folder.c_str());
    bind_textdomain_codeset(NOISECALC_TEXT_DOMAIN, "UTF-8");
    return folder;
}
