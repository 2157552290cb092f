/*
 * Finds the HTML guide on disk and hands it to the desktop. The folder from running_program_folder
 * is meant for user_guide_file, whose result goes to show_user_guide; an empty string stands for
 * "not found" along this path, so each step accepts it. Opening goes through the replaceable
 * open_uri, where an empty string means success instead.
 */
#include "gui/user_guide.h"

#include <climits>
#include <cstdlib>

#include "core/translation.h"

// Set by the build: the installed guide relative to the installed program's
// folder, and as an absolute path under the configured prefix.
#ifndef NOISECALC_GUIDE_FROM_PROGRAM
#define NOISECALC_GUIDE_FROM_PROGRAM "../../share/doc/noisecalc/guide.html"
#endif
#ifndef NOISECALC_GUIDE_INSTALLED
#define NOISECALC_GUIDE_INSTALLED "/usr/local/share/doc/noisecalc/guide.html"
#endif

namespace {

// True also for a symbolic link to a regular file, but not for a folder.
bool is_file(const std::string& path) { return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR); }

std::string desktop_opener(GdkScreen* screen, const std::string& uri)
{
    GError* error = nullptr;
    if (gtk_show_uri(screen, uri.c_str(), GDK_CURRENT_TIME, &error))
        return {};
    // The message is copied before the error that owns it is freed.
    std::string reason = error ? error->message : "";
    if (error)
        g_error_free(error);
    return reason;
}

void say(Gtk::Window& parent, const std::string& primary, const std::string& secondary)
{
    Gtk::MessageDialog dialog(parent, primary, false, Gtk::MESSAGE_ERROR, Gtk::BUTTONS_CLOSE, true);
    dialog.set_secondary_text(secondary);
    dialog.run();
}

} // namespace

uri_opener open_uri = desktop_opener;

// The order prefers a guide beside the program over an installed one. realpath removes the "..":
// with the default path, a program in /opt/p/lib/nc leads to
// /opt/p/share/doc/noisecalc/guide.html. An empty folder skips straight to the configured prefix.
std::string user_guide_file(const std::string& program_folder)
{
    if (!program_folder.empty())
        for (const char* relative : {"doc/guide.html", NOISECALC_GUIDE_FROM_PROGRAM}) {
            const std::string candidate = program_folder + "/" + relative;
            char resolved[PATH_MAX];
            if (is_file(candidate) && realpath(candidate.c_str(), resolved))
                return resolved;
        }
    return is_file(NOISECALC_GUIDE_INSTALLED) ? NOISECALC_GUIDE_INSTALLED : std::string();
}

std::string running_program_folder()
{
    // On Linux this link names the running executable, whatever the working directory or the way
    // it was started.
    gchar* program = g_file_read_link("/proc/self/exe", nullptr);
    if (!program)
        return {};
    const std::string folder = Glib::path_get_dirname(program);
    g_free(program);
    return folder;
}

bool show_user_guide(Gtk::Window& parent, const std::string& file)
{
    if (file.empty() || !is_file(file)) {
        say(parent, _("The user guide is not installed"),
            _("Its HTML file was not found beside the program or in the installed documentation. "
              "The guide is also in docs/guide.md of the program's sources."));
        return false;
    }
    std::string uri;
    try {
        // Throws for a relative path, for instance, so the conversion is caught and reported like
        // a failed opening.
        uri = Glib::filename_to_uri(file);
    } catch (const Glib::Error& error) {
        say(parent, _("The user guide could not be opened"), error.what());
        return false;
    }
    const std::string failure = open_uri(parent.get_screen()->gobj(), uri);
    if (!failure.empty()) {
        say(parent, _("The user guide could not be opened"),
            format_text(_("No program to show %s was found: %s"), Glib::filename_display_name(file), failure));
        return false;
    }
    return true;
}
