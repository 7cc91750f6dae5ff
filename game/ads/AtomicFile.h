#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace busline {

// Whole-file reads and replacements that a crash cannot leave half done.
class AtomicFile {
public:
    // Writes a temporary file beside `path`, flushes it to disk and renames
    // it over `path`: a kill at any moment leaves the old or the new file.
    // False with `error` naming the file and the cause.
    static bool Replace(const std::filesystem::path& path, const std::string& data, std::string& error);
    // The file's bytes, or nothing (with `error`) when it is missing,
    // unreadable or larger than `maxBytes`.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& error);
};

}  // namespace busline
