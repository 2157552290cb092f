// Folders for the files of the tests: each fresh and empty, made under the
// system's temporary folder (TMPDIR when it is set) and removed with all it
// holds, also where a test took the permissions of a folder in it away.
#pragma once

#include <string>

// A folder removed when the test program ends; empty when none could be
// made.
std::string make_temp_dir();

// A folder removed when the object goes, as a test's fixture ends.
class temp_folder {
public:
    temp_folder();
    ~temp_folder();
    temp_folder(const temp_folder&) = delete;
    temp_folder& operator=(const temp_folder&) = delete;

    // The folder; empty when none could be made.
    const std::string& path() const { return path_; }
    // A name in the folder.
    std::string path(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};
