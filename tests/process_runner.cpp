/*
 * Starts the program under test in a child process and gathers its two output streams through
 * pipes until both close, then reaps it and reports how it ended. The remaining helpers prepare
 * the folder it runs in and read back text. A folder has to be filled before the run, since the
 * child changes into it before starting the program.
 */
#include "process_runner.h"

#include <sys/stat.h>
#include <cstdio>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

void write_file(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    // A file that can't be opened reads as an empty string, just like an empty file.
    all << in.rdbuf();
    return all.str();
}

int count_lines(const std::string& text)
{
    int lines = 0;
    std::istringstream in(text);
    // A last line without a newline counts too: "a\n\nb" gives 2.
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            ++lines;
    return lines;
}

run_result run_program(const std::string& dir, const std::map<std::string, std::string>& env,
                       int timeout_seconds, const std::vector<std::string>& args)
{
    std::vector<char*> argv{const_cast<char*>(NOISECALC_BINARY)};
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    run_result result;
    int out_pipe[2], err_pipe[2];
    if (pipe(out_pipe) != 0 || pipe(err_pipe) != 0)
        return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out_pipe[1], 1);
        dup2(err_pipe[1], 2);
        close(out_pipe[0]);
        close(err_pipe[0]);
        // Setup failures come back as exit_status 126 here and 127 when execv fails.
        if (chdir(dir.c_str()) != 0)
            _exit(126);
        // Set before the loop, so that env can still replace or unset it.
        setenv("GTK_MODULES", NOISECALC_PROBE, 1);
        for (const auto& [name, value] : env) {
            if (value.empty())
                unsetenv(name.c_str());
            else
                setenv(name.c_str(), value.c_str(), 1);
        }
        execv(NOISECALC_BINARY, argv.data());
        _exit(127);
    }
    // While the parent holds a write end, read never reports end of file and the loop below can't
    // finish.
    close(out_pipe[1]);
    close(err_pipe[1]);

    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open_fds = 2;
    const time_t deadline = time(nullptr) + timeout_seconds;
    bool killed = false;
    while (open_fds > 0) {
        if (!killed && time(nullptr) > deadline) {
            kill(pid, SIGKILL);
            killed = true;
        }
        // Wakes at least every 200 ms, so the deadline is checked even when the program is silent.
        if (poll(fds, 2, 200) < 0 && errno != EINTR)
            break;
        for (int n = 0; n < 2; ++n) {
            if (fds[n].fd < 0 || !(fds[n].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            char buffer[4096];
            const ssize_t got = read(fds[n].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[n]->append(buffer, static_cast<std::size_t>(got));
            } else {
                close(fds[n].fd);
                // poll skips a negative descriptor, which keeps fds and sinks matched by index.
                fds[n].fd = -1;
                --open_fds;
            }
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A run killed at the deadline has signal SIGKILL and keeps exit_status -1.
    if (WIFEXITED(status))
        result.exit_status = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

std::string program_folder()
{
    const std::string dir = make_temp_dir();
    // The subfolders come first because write_file doesn't create them.
    for (const char* sub : {"/glade", "/config"})
        mkdir((dir + sub).c_str(), 0755);
    const std::string source = NOISECALC_SOURCE_DIR;
    write_file(dir + "/glade/varkelin.ui", read_file(source + "/glade/varkelin.ui"));
    write_file(dir + "/config/gtkrc_tzr", read_file(source + "/config/gtkrc_tzr"));
    write_file(dir + "/limits", read_file(source + "/data/limits"));
    write_file(dir + "/site.noisecalc", read_file(source + "/tests/data/site.noisecalc"));
    return dir;
}

std::string output_of(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}
