/*
 * Replaces and reads whole files. Replace puts the data in a neighbouring temporary file, flushes
 * it, renames it over the target and then flushes the folder; that order keeps a partly written
 * file from appearing under the real name. Read refuses a file over the caller's limit before
 * allocating memory for it.
 */
#include "ads/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace busline {
namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        // write() may take only part of the data or be interrupted by a signal, so the loop goes
        // on from `done`.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Replace(const std::filesystem::path& path, const std::string& data, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    // It lies in the target's own folder because rename() cannot move a file across file systems.
    const std::filesystem::path temp = path.string() + ".partial";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write \"" + temp.string() + "\": " + std::strerror(errno);
        return false;
    }
    const bool written = WriteAll(fd, data) && ::fsync(fd) == 0;
    // Kept before close(), which may overwrite errno and so hide the real cause.
    const int writeErrno = errno;
    ::close(fd);
    if (!written) {
        error = "cannot write \"" + temp.string() + "\": " + std::strerror(writeErrno);
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        error = "cannot replace \"" + path.string() + "\": " + std::strerror(errno);
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The rename itself reaches the disk with the folder.
    const std::string folder = path.parent_path().empty() ? "." : path.parent_path().string();
    if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // Still true if the folder could not be flushed, since the new file is already in place.
    return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::size_t maxBytes, std::string& error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) {
        error = "cannot read \"" + path.string() + "\": " + ec.message();
        return std::nullopt;
    }
    // A file of exactly `maxBytes` is accepted.
    if (size > maxBytes) {
        error = "\"" + path.string() + "\" is larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string data(static_cast<std::size_t>(size), '\0');
    // Getting fewer bytes than the measured size counts as a failure, so a file that shrank in
    // between is not returned cut short.
    if (!in || !in.read(data.data(), static_cast<std::streamsize>(size))) {
        error = "cannot read \"" + path.string() + "\"";
        return std::nullopt;
    }
    return data;
}

}  // namespace busline
