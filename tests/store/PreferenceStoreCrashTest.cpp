// A process killed with SIGKILL must lose no write that had returned.
#include "store/PreferenceStore.h"

#include "StoreTestFiles.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace busline {
namespace {

constexpr int32_t kDone = -1;

std::string KeyOf(int i) { return "crash/" + std::to_string(i); }

// Mixed types so every column takes part.
void WriteValue(PreferenceStore& store, int i) {
    switch (i % 3) {
        case 0: store.SetInt(KeyOf(i), i * 31 - 5000); break;
        case 1: store.SetFloat(KeyOf(i), static_cast<float>(i) + 0.25f); break;
        default: store.SetString(KeyOf(i), "stop " + std::to_string(i) + " Hauptbahnhof ✓"); break;
    }
}

void ExpectValue(const PreferenceStore& store, int i) {
    SCOPED_TRACE(KeyOf(i));
    switch (i % 3) {
        case 0: EXPECT_EQ(store.GetInt(KeyOf(i)), i * 31 - 5000); break;
        case 1: EXPECT_EQ(store.GetFloat(KeyOf(i)), static_cast<float>(i) + 0.25f); break;
        default: EXPECT_EQ(store.GetString(KeyOf(i)), "stop " + std::to_string(i) + " Hauptbahnhof ✓"); break;
    }
}

void Report(int fd, int32_t message) {
    if (write(fd, &message, sizeof message) != sizeof message) _exit(3);
}

// Runs in the child: reports each write's index once it has returned (or only
// kDone after the last one), then waits to be killed.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int count, bool reportEach, int fd) {
    PreferenceStore store = PreferenceStore::Open(file, {});
    if (!store.IsPersistent()) _exit(2);
    for (int i = 0; i < count; ++i) {
        WriteValue(store, i);
        if (reportEach) Report(fd, i);
    }
    Report(fd, kDone);
    for (;;) pause();
}

class PreferenceStoreCrash : public ::testing::Test {
protected:
    // Forks a writer; `killWhen` sees each message and returns true to kill it there.
    // Returns the messages read, including those still in the pipe after the kill.
    template <class KillWhen>
    std::vector<int32_t> RunWriter(int count, bool reportEach, KillWhen killWhen) {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            WriteUntilKilled(file_, count, reportEach, fds[1]);
        }
        close(fds[1]);
        std::vector<int32_t> messages;
        bool killed = false;
        int32_t message = 0;
        while (read(fds[0], &message, sizeof message) == sizeof message) {
            messages.push_back(message);
            if (!killed && killWhen(message)) {
                kill(child, SIGKILL);
                killed = true;
            }
        }
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "writer status " << status;
        return messages;
    }

    PreferenceStore Reopen() { return PreferenceStore::Open(file_, test::AppendTo(log_)); }

    test::TempFolder folder_;
    std::filesystem::path file_ = folder_ / "prefs.db";
    std::vector<std::string> log_;
};

TEST_F(PreferenceStoreCrash, KillRightAfterTheLastWriteLosesNothing) {
    constexpr int kCount = 200;
    const auto messages = RunWriter(kCount, false, [](int32_t message) { return message == kDone; });
    ASSERT_EQ(messages, std::vector<int32_t>{kDone});

    const PreferenceStore store = Reopen();
    for (int i = 0; i < kCount; ++i) ExpectValue(store, i);
    EXPECT_TRUE(log_.empty());
}

TEST_F(PreferenceStoreCrash, KillDuringWritesKeepsEveryReportedWrite) {
    for (const int killAfter : {0, 37, 400}) {
        SCOPED_TRACE("killed after write " + std::to_string(killAfter));
        file_ = folder_ / ("killed-after-" + std::to_string(killAfter) + ".db");
        const auto messages = RunWriter(100000, true, [&](int32_t message) { return message >= killAfter; });
        ASSERT_FALSE(messages.empty());
        ASSERT_NE(messages.back(), kDone) << "the writer finished before it was killed";
        const int lastReported = messages.back();

        log_.clear();
        const PreferenceStore store = Reopen();
        EXPECT_TRUE(log_.empty());
        for (int i = 0; i <= lastReported; ++i) ExpectValue(store, i);
        // The write in flight at the kill is either wholly there or not at all.
        if (store.HasKey(KeyOf(lastReported + 1))) ExpectValue(store, lastReported + 1);
    }
}

}  // namespace
}  // namespace busline
