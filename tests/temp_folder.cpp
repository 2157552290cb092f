#include "temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Removes a folder with all it holds, first giving its owner every right on
// it and on each folder inside it.
void remove_folder(const std::string& path)
{
    std::error_code ignored;
    fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator entry(path, ignored), end; entry != end; entry.increment(ignored))
        if (entry->is_directory(ignored) && !entry->is_symlink(ignored))
            fs::permissions(entry->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path, ignored);
}

// The folders of make_temp_dir(), removed when the test program ends.
struct made_folders {
    std::vector<std::string> paths;
    ~made_folders()
    {
        for (const std::string& path : paths)
            remove_folder(path);
    }
};

made_folders& folders_made()
{
    static made_folders all;
    return all;
}

// A fresh empty folder; empty when none could be made.
std::string made_now()
{
    std::error_code failed;
    const fs::path top = fs::temp_directory_path(failed);
    if (failed)
        return {};
    std::string pattern = (top / "noisecalc-test-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

} // namespace

temp_folder::temp_folder() : path_(made_now()) {}

temp_folder::~temp_folder()
{
    if (!path_.empty())
        remove_folder(path_);
}

std::string make_temp_dir()
{
    const std::string made = made_now();
    if (!made.empty())
        folders_made().paths.push_back(made);
    return made;
}
