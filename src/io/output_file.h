// An output that never destroys what it replaces: a file is written to a
// temporary file beside its target and renamed over the target only when
// every write, the final flush and the close have succeeded. The target
// keeps its permissions, and a symbolic link is followed: the file it
// points to is replaced, the link stays. A pipe, standard output ("-") and
// a name for standard output (/dev/stdout) are written as streams; a device
// or any other file that is not a regular one is refused.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/types.h>

class output_file {
public:
    output_file() = default;
    ~output_file(); // abandons an output not committed
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;

    // Opens the output named `path` ("-" for standard output). Returns the
    // reason it cannot be written, or an empty string.
    std::string open(const std::string& path);

    // Adds bytes; a failure is kept and reported by commit().
    void write(const char* data, std::size_t size);
    void write(const std::string& text) { write(text.data(), text.size()); }
    // Writes out what is buffered (to show it before a message on standard
    // error); a failure is kept as with write().
    void flush();
    bool failed() const { return error_ != 0; }

    // Finishes the output: flushes and closes, and for a file puts it in
    // place of the target. Returns the reason of a failure, or an empty
    // string; after a failure the target is as it was and no temporary file
    // is left.
    std::string commit();
    // Gives the output up: the temporary file is removed, the target stays
    // as it was.
    void abandon();

    // A stdio stream that writes into this output, for code that writes to
    // a FILE*; it stays valid until close_stream(), commit() or abandon().
    // Its failures are kept as with write().
    std::FILE* stream();
    // Flushes and closes the stream of stream(); false when a write failed.
    bool close_stream();

    // True when the output is a stream rather than a file put in place.
    bool is_stream() const { return stream_; }
    // The file that is replaced (symbolic links followed); empty for a
    // stream.
    const std::string& target() const { return target_; }

private:
    void drain();
    static ssize_t write_stdio(void* output, const char* data, std::size_t size);

    int descriptor_ = -1;
    bool stream_ = false;
    bool own_descriptor_ = false;
    int error_ = 0;
    std::string target_;
    std::string temporary_;
    std::string buffer_;
    std::FILE* stdio_ = nullptr;
};

// Writes a whole text as an output (see output_file). Returns the reason
// of a failure, or an empty string.
std::string write_output(const std::string& path, const std::string& text);

// Why an output may not be written to `path` ("-": standard output): it is
// the table read (`table`, when given), one of the calculation files read
// (`inputs`), or a calculation file: one named as calculation files are, or
// an existing file that reads as one. Empty when it may.
std::string output_refusal(const std::string& path, const std::vector<std::string>& inputs = {},
                           const std::string& table = {});

// The file a path names with every symbolic link followed, also when the
// last link points to a file that does not exist yet.
std::string followed_path(const std::string& path);

// Removes the temporary file of an output being written when the program is
// ended by SIGINT, SIGTERM, SIGHUP or SIGQUIT, then ends it as the signal
// would have. Install once, at start-up.
void remove_temporary_output_on_signals();
