/*
 * Keeps log lines in a vector that searches scan in order, and copies each to stderr and a file
 * when those are on.
 */
#include "core/Log.h"

#include <iostream>

namespace busline {

std::string_view Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

// Flushing after each line keeps the file current even if the process dies soon after.
void Log::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
    if (echo_) std::cerr << text << '\n';
    // The file keeps each line's level, so a run can be checked for errors afterwards.
    if (file_.is_open()) file_ << '[' << LevelName(level) << "] " << text << '\n' << std::flush;
}

bool Log::OpenFile(const std::string& path) {
    file_.open(path, std::ios::out | std::ios::app);
    return file_.is_open();
}

bool Log::Contains(std::string_view fragment) const { return Find(fragment) >= 0; }

// A negative start counts as 0, one past the end gives -1, and an empty fragment matches the first
// line looked at.
int Log::Find(std::string_view fragment, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines_.size()); ++i) {
        if (lines_[i].text.find(fragment) != std::string::npos) return i;
    }
    return -1;
}

}  // namespace busline
