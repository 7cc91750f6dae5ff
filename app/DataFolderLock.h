#pragma once
#include <filesystem>
#include <string>

namespace busline {

// One running game per data folder: an advisory lock (flock) on "busline.lock"
// in the folder, held for the life of this object and dropped by the kernel if
// the process dies. Two copies writing one store would each hold their own idea
// of the wallet; the second copy is turned away instead.
class DataFolderLock {
public:
    // Creates the folder if needed. On failure error() says why, naming the folder.
    explicit DataFolderLock(const std::filesystem::path& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Another process holds the lock (as opposed to a folder that cannot be used).
    bool inUse() const { return inUse_; }
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    bool inUse_ = false;
    std::string error_;
};

}  // namespace busline
