/*
 * Writes output so that a regular file is replaced only once its new contents are complete. open
 * chooses between a stream (standard output or a pipe) and a temporary file beside the target;
 * write and the stdio stream gather bytes in one buffer that drain empties; commit then renames
 * the temporary file, and abandon removes it. The first error is remembered in error_, stops
 * further writing and surfaces in commit. A process-wide name of the temporary file lets a signal
 * handler remove it, so that name changes under blocked signals.
 */
#include "io/output_file.h"

#include "io/calculation_file.h"

#include <glib.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "core/translation.h"

namespace {

// Buffered bytes are written out from this size on.
constexpr std::size_t buffer_limit = 64 * 1024;

// The temporary file being written, for the signal handler: a plain
// buffer, so that the handler reads it without taking locks.
char pending_temporary[4096];
volatile std::sig_atomic_t pending = 0;

// Signals blocked while the name of the temporary file changes.
class signals_held {
public:
    // Blocks the four signals for the calling thread as long as the object lives. A signal sent
    // meanwhile stays pending and arrives when the destructor restores the earlier mask.
    signals_held()
    {
        sigset_t set;
        sigemptyset(&set);
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&set, sig);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~signals_held() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }

private:
    sigset_t previous_;
};

// Restores the default action and raises the signal again, so that the program still ends by that
// signal and its parent sees so. The calls made here are among those allowed in a signal handler.
extern "C" void remove_pending_and_end(int sig)
{
    if (pending)
        unlink(pending_temporary);
    signal(sig, SIG_DFL);
    raise(sig);
}

std::string system_reason(int error) { return g_strerror(error); }

// Device and inode together identify a file, so another spelling of the path, a hard link or a
// followed symbolic link is recognised too.
bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

} // namespace

std::string output_refusal(const std::string& path, const std::vector<std::string>& inputs, const std::string& table)
{
    const std::string calculation = _("it is a calculation file: not overwritten");
    struct stat target;
    if (path == "-") {
        // Standard output can be one of the files read only when it is redirected to a regular
        // file; a terminal or pipe is never refused.
        if (fstat(STDOUT_FILENO, &target) != 0 || !S_ISREG(target.st_mode))
            return {};
    } else if (stat(path.c_str(), &target) != 0) {
        // With nothing there to compare or read, the extension alone decides.
        return g_str_has_suffix(path.c_str(), calculation_file_extension) ? calculation : std::string();
    }
    struct stat read;
    if (!table.empty() && stat(table.c_str(), &read) == 0 && same_file(read, target))
        return _("it is the table read: not overwritten");
    for (const std::string& input : inputs)
        if (stat(input.c_str(), &read) == 0 && same_file(read, target))
            return _("it is one of the calculation files read: not overwritten");
    if (path == "-" || !S_ISREG(target.st_mode))
        return {};
    // An existing file without the extension is read as well: a calculation saved under another
    // name is also refused.
    if (g_str_has_suffix(path.c_str(), calculation_file_extension) || read_calculation_file(path).file)
        return calculation;
    return {};
}

// Follows links by hand because a rename onto a link would replace the link itself. A link to a
// file that does not exist yet gives that file's path.
std::string followed_path(const std::string& path)
{
    std::string current = path;
    // As many links as the system itself follows before it gives up.
    for (int links = 0; links < 40; ++links) {
        struct stat status;
        if (lstat(current.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return current;
        gchar* pointed = g_file_read_link(current.c_str(), nullptr);
        if (!pointed)
            return current;
        if (g_path_is_absolute(pointed)) {
            current = pointed;
        } else {
            // A relative link counts from the folder of the link: /a/link pointing to ../b/x
            // becomes /a/../b/x.
            gchar* folder = g_path_get_dirname(current.c_str());
            gchar* joined = g_build_filename(folder, pointed, nullptr);
            current = joined;
            g_free(joined);
            g_free(folder);
        }
        g_free(pointed);
    }
    return current;
}

output_file::~output_file() { abandon(); }

// Returns the reason of a failure, or an empty text once writing can begin. An output still open
// is abandoned first.
std::string output_file::open(const std::string& path)
{
    abandon();
    error_ = 0;
    buffer_.clear();
    if (path == "-") {
        descriptor_ = STDOUT_FILENO;
        stream_ = true;
        own_descriptor_ = false;
        return {};
    }
    struct stat status;
    mode_t mode;
    // What the name stands for, links followed by the system (also those
    // of /dev/stdout, which end in a pipe or terminal without a name).
    const bool exists = stat(path.c_str(), &status) == 0;
    // Saved at once, since the calls in followed_path may overwrite errno.
    const int missing = errno;
    const std::string target = followed_path(path);
    if (exists) {
        struct stat out;
        if (fstat(STDOUT_FILENO, &out) == 0 && same_file(status, out)) {
            // /dev/stdout and the like: the stream the program writes to.
            descriptor_ = STDOUT_FILENO;
            stream_ = true;
            own_descriptor_ = false;
            return {};
        }
        // A pipe is opened and written directly; a rename would put a regular file in its place.
        if (S_ISFIFO(status.st_mode)) {
            descriptor_ = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
            if (descriptor_ < 0)
                return system_reason(errno);
            stream_ = true;
            own_descriptor_ = true;
            return {};
        }
        if (S_ISDIR(status.st_mode))
            return _("it is a folder");
        if (!S_ISREG(status.st_mode))
            return _("it is not a regular file (a device or the like) and is left as it is");
        mode = status.st_mode & 07777;
    } else if (missing == ENOENT) {
        // A new file gets the permissions of any new file.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    } else {
        return system_reason(missing);
    }

    // In the target's own folder, because rename cannot move a file across file systems.
    std::string temporary = target + ".XXXXXX";
    {
        // Covers creation and recording together: a signal between the two would leave a temporary
        // file that the handler does not know of.
        const signals_held held;
        descriptor_ = mkostemp(&temporary[0], O_CLOEXEC);
        if (descriptor_ < 0)
            return format_text(_("the folder cannot be written to (%s)"), system_reason(errno));
        if (temporary.size() < sizeof pending_temporary) {
            std::memcpy(pending_temporary, temporary.c_str(), temporary.size() + 1);
            pending = 1;
        }
    }
    // mkostemp creates the file for its owner alone (0600), so the intended permissions are set
    // here.
    fchmod(descriptor_, mode);
    stream_ = false;
    own_descriptor_ = true;
    target_ = target;
    temporary_ = temporary;
    return {};
}

// Repeats until the buffer is out, since write may take only part of it. An interrupted call is
// tried again; a write of nothing becomes EIO, which ends the loop. After an error the rest is
// dropped.
void output_file::drain()
{
    std::size_t done = 0;
    while (done < buffer_.size() && error_ == 0) {
        const ssize_t wrote = ::write(descriptor_, buffer_.data() + done, buffer_.size() - done);
        if (wrote < 0) {
            if (errno != EINTR)
                error_ = errno;
        } else if (wrote == 0) {
            error_ = EIO;
        } else {
            done += static_cast<std::size_t>(wrote);
        }
    }
    buffer_.clear();
}

void output_file::write(const char* data, std::size_t size)
{
    if (descriptor_ < 0 || error_ != 0)
        return;
    buffer_.append(data, size);
    if (buffer_.size() >= buffer_limit)
        drain();
}

void output_file::flush()
{
    if (descriptor_ >= 0 && error_ == 0)
        drain();
}

ssize_t output_file::write_stdio(void* output, const char* data, std::size_t size)
{
    // abandon sets the descriptor to -1 before fclose, so what stdio flushes then ends here.
    auto* self = static_cast<output_file*>(output);
    // An output given up takes what the stream still holds and drops it.
    if (self->descriptor_ < 0)
        return static_cast<ssize_t>(size);
    self->write(data, size);
    return self->failed() ? -1 : static_cast<ssize_t>(size);
}

// Made on the first call and the same one afterwards. The object closes it, so a caller must not.
std::FILE* output_file::stream()
{
    if (!stdio_ && descriptor_ >= 0) {
        stdio_ = fopencookie(this, "w", cookie_io_functions_t{nullptr, &output_file::write_stdio, nullptr, nullptr});
        if (!stdio_ && error_ == 0)
            error_ = errno;
    }
    return stdio_;
}

bool output_file::close_stream()
{
    if (stdio_) {
        const bool closed = std::fclose(stdio_) == 0;
        stdio_ = nullptr;
        if (!closed && error_ == 0)
            error_ = EIO;
    }
    return error_ == 0;
}

std::string output_file::commit()
{
    // Must come before flush: fclose pushes the bytes stdio still holds into buffer_.
    close_stream();
    if (descriptor_ < 0)
        return _("nothing was opened to write to");
    flush();
    // A file's blocks may be claimed only when it goes to disk: a full disk
    // shows here.
    if (error_ == 0 && !stream_ && fsync(descriptor_) != 0 && errno != EINVAL)
        error_ = errno;
    // Standard output is not owned and stays open for the rest of the program.
    if (own_descriptor_ && close(descriptor_) != 0 && error_ == 0 && errno != EINTR)
        error_ = errno;
    descriptor_ = -1;
    std::string failure;
    if (error_ != 0)
        failure = format_text(_("writing failed (%s)"), system_reason(error_));
    else if (!stream_ && rename(temporary_.c_str(), target_.c_str()) != 0)
        failure = format_text(_("the file could not be put in place (%s)"), system_reason(errno));
    // After a successful rename the temporary name no longer exists, so it is only forgotten;
    // after a failure the file is removed first.
    if (!stream_) {
        const signals_held held;
        if (!failure.empty())
            unlink(temporary_.c_str());
        pending = 0;
    }
    temporary_.clear();
    buffer_.clear();
    return failure;
}

// Does nothing when no output is open, so the destructor may call it after a commit.
void output_file::abandon()
{
    if (stdio_) {
        // What the stream holds is dropped, not written.
        const int descriptor = descriptor_;
        descriptor_ = -1;
        std::fclose(stdio_);
        stdio_ = nullptr;
        descriptor_ = descriptor;
    }
    if (descriptor_ < 0)
        return;
    if (own_descriptor_)
        close(descriptor_);
    descriptor_ = -1;
    if (!stream_) {
        const signals_held held;
        unlink(temporary_.c_str());
        pending = 0;
    }
    temporary_.clear();
    buffer_.clear();
}

std::string write_output(const std::string& path, const std::string& text)
{
    // Its destructor cleans up on the early return.
    output_file output;
    const std::string refused = output.open(path);
    if (!refused.empty())
        return refused;
    output.write(text);
    return output.commit();
}

void remove_temporary_output_on_signals()
{
    // The same four signals as in signals_held; one missing there could interrupt a change of the
    // recorded name.
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction now;
        if (sigaction(sig, nullptr, &now) != 0 || now.sa_handler == SIG_IGN)
            continue; // a signal ignored (nohup) stays ignored
        struct sigaction action {};
        action.sa_handler = remove_pending_and_end;
        sigemptyset(&action.sa_mask);
        sigaction(sig, &action, nullptr);
    }
}
