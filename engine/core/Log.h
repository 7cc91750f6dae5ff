#pragma once
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace busline {

enum class LogLevel { Info, Warning, Error };

// The engine log: plain lines, kept in memory (tests read them), echoed to
// stderr and optionally appended to a file, where each line starts with its
// level: "[info] ", "[warning] " or "[error] ".
class Log {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    static std::string_view LevelName(LogLevel level);
    void Write(LogLevel level, std::string_view text);
    void Info(std::string_view text) { Write(LogLevel::Info, text); }
    void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    void Error(std::string_view text) { Write(LogLevel::Error, text); }

    void SetEchoToStderr(bool echo) { echo_ = echo; }
    bool OpenFile(const std::string& path);

    const std::vector<Line>& lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    // Index of the first line at or after `from` holding `fragment`, or -1.
    int Find(std::string_view fragment, int from = 0) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    std::ofstream file_;
    bool echo_ = true;
};

}  // namespace busline
