/*
 * Checks that messages of each level reach both the in-memory list and the file, where a level
 * prefix is added.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "core/Log.h"

namespace busline::test {
namespace {

// The log file is what end-to-end checks read: each line must say its level.
TEST(Log, TheFileRecordsEachLinesLevel) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("busline-log-" + std::to_string(::getpid()) + ".log");
    std::filesystem::remove(file);
    {
        // The inner scope destroys the log before the file is read back, so its contents are
        // compared only after the writer is gone.
        Log log;
        log.SetEchoToStderr(false);
        ASSERT_TRUE(log.OpenFile(file.string()));
        log.Info("scene \"Splash\" loaded");
        log.Warning("no sound");
        log.Error("cannot load scene \"X\"");
        ASSERT_EQ(log.lines().size(), 3u);
        EXPECT_EQ(log.lines()[2].level, LogLevel::Error);
        EXPECT_EQ(log.lines()[2].text, "cannot load scene \"X\"") << "the level stays out of the text";
    }
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "[info] scene \"Splash\" loaded\n[warning] no sound\n[error] cannot load scene \"X\"\n");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace busline::test
