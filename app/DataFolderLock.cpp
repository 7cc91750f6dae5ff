/*
 * Claims a data folder by creating it, opening its lock file and locking that. The constructor
 * stops at the first step that fails, leaving error_ set and fd_ at -1, which is what held()
 * reads.
 */
#include "DataFolderLock.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace busline {

namespace fs = std::filesystem;

DataFolderLock::DataFolderLock(const fs::path& folder) {
    const std::string name = "\"" + folder.string() + "\"";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder, ec)) {
        error_ = "cannot use data folder " + name + ": " + (ec ? ec.message() : "it is not a folder");
        return;
    }
    const fs::path file = folder / "busline.lock";
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error_ = "cannot use data folder " + name + ": cannot open its lock file: " + std::strerror(errno);
        return;
    }
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the other
    // copy to end.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, because close may overwrite errno.
        const int why = errno;
        ::close(fd);
        inUse_ = why == EWOULDBLOCK;
        error_ = why == EWOULDBLOCK ? "data folder " + name + " is in use by another running copy of the game"
                                    : "cannot lock data folder " + name + ": " + std::strerror(why);
        return;
    }
    fd_ = fd;
}

DataFolderLock::~DataFolderLock() {
    // Closing the descriptor releases the lock; the file itself stays in the folder.
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace busline
