/*
 * Fingerprints the game's data, collects the small files a recording carries, and sets up the
 * folder a replay runs in. HashDataFiles and ReadDataFiles both sort what they find, so the order
 * in which the system lists a folder does not affect the result. Prepare must succeed before
 * path() is used as a data folder; the destructor deletes the folder only if Prepare made it.
 */
#include "ReplayFolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <unistd.h>

#include "gameplay/ReplayTape.h"
#include "store/PreferenceStore.h"

namespace busline {
namespace fs = std::filesystem;
namespace {

// In bytes, 1048576; a file of exactly this size is still taken.
constexpr std::uintmax_t kLargestDataFile = 1 << 20;

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The prefix test also covers files whose names merely begin with "prefs.db".
bool IsStoreOrLock(const std::string& name) { return name.rfind("prefs.db", 0) == 0 || name == "busline.lock"; }

}  // namespace

std::uint64_t HashDataFiles(const fs::path& folder, const std::string& more) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // Paths are kept relative, so the same data installed elsewhere gives the same
        // fingerprint.
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec));
    }
    std::sort(files.begin(), files.end());
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The closing step keeps the borders between parts in the hash: without it "ab" then "c" would
    // mix the same bytes as "a" then "bc".
    auto mix = [&hash](const std::string& bytes) {
        for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
        hash = (hash ^ 0xff) * 0x100000001b3ull;  // ends each part
    };
    for (const fs::path& file : files) {
        mix(file.generic_string());
        mix(ReadWhole(folder / file));
    }
    mix(more);
    return hash;
}

std::vector<std::pair<std::string, std::string>> ReadDataFiles(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> files;
    std::error_code ec;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Subfolders are not entered. The names are later joined to the replay's folder in
        // Prepare, so only plain file names are collected.
        if (!it->is_regular_file(ec) || IsStoreOrLock(name) || !IsPlainFileName(name)) continue;
        if (it->file_size(ec) > kLargestDataFile || ec) continue;
        files.emplace_back(name, ReadWhole(it->path()));
    }
    std::sort(files.begin(), files.end());
    return files;
}

ReplayFolder::~ReplayFolder() {
    // Set only after mkdtemp has succeeded, so a folder named by the player is never removed here.
    if (!temporary_) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

// Works in a fixed order: choose the folder, store the recorded progress, then write the recorded
// files. A failure returns at once and leaves behind what was already written, which the
// destructor clears for a temporary folder.
bool ReplayFolder::Prepare(const std::string& given, const ReplayHeader& header, std::string& error) {
    std::error_code ec;
    if (given.empty()) {
        std::string pattern = (fs::temp_directory_path(ec) / "busline-replay-XXXXXX").string();
        // mkdtemp creates the folder and replaces the X's in place, so pattern then holds its real
        // path.
        if (ec || !mkdtemp(pattern.data())) {
            error = "cannot make a temporary folder for the replay";
            return false;
        }
        path_ = pattern;
        temporary_ = true;
    } else {
        path_ = given;
        // Checked before anything is written, so existing progress is not overwritten by the
        // recorded one.
        if (fs::exists(path_ / "prefs.db", ec)) {
            error = "the replay plays on new progress: \"" + given + "\" already holds saved progress (name an empty folder, or none)";
            return false;
        }
        fs::create_directories(path_, ec);
    }
    {
        // The inner block ends the store's life before Prepare returns, ahead of the engine's
        // start on the same folder. Lines the store reports land in error, which is why the return
        // below sets no text.
        PreferenceStore store = PreferenceStore::Open(path_ / "prefs.db", [&error](const std::string& line) { error = line; });
        if (!store.IsPersistent()) return false;
        const bool written = store.Update([&header](PreferenceStore& s) {
            for (const auto& [key, value] : header.progress) {
                // The value holds one type at a time, so one of the three tests applies and an int
                // goes back as an int, not as a float or text.
                if (const int* i = std::get_if<int>(&value)) s.SetInt(key, *i);
                if (const float* f = std::get_if<float>(&value)) s.SetFloat(key, *f);
                if (const std::string* t = std::get_if<std::string>(&value)) s.SetString(key, *t);
            }
        });
        if (!written) {
            // A reason the store has already reported is kept in favour of this general one.
            if (error.empty()) error = "cannot store the recorded progress in \"" + path_.string() + "\"";
            return false;
        }
    }
    for (const auto& [name, contents] : header.files) {
        std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
        out << contents;
        if (!out) {
            error = "cannot write \"" + (path_ / name).string() + "\"";
            return false;
        }
    }
    return true;
}

}  // namespace busline
