#pragma once
#include <filesystem>
#include <string>
#include <sys/types.h>

namespace busline::test {

// A real nginx on a free 127.0.0.1 port with a certificate made for the test,
// serving files the test writes. Paths under "slow/" are the same files sent
// at a few hundred bytes a second; paths under "to-http/" redirect to plain
// http. Throws std::runtime_error when nginx or openssl cannot start.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "https://127.0.0.1:PORT/"
    std::string url() const;
    int port() const { return port_; }
    // The PEM the server's certificate verifies against.
    std::string certFile() const { return (dir_ / "cert.pem").string(); }
    // Serves `content` at `path` (relative, "a/b.xml") from now on.
    void Write(const std::string& path, const std::string& content) const;
    void Remove(const std::string& path) const;
    // The access log: one line per request, with its path.
    std::string accessLog() const;

private:
    void MakeCertificate() const;
    void WriteConfig() const;
    void Start();
    void WaitUntilListening() const;

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// Runs a command line through the shell; throws when it fails.
void RunOrThrow(const std::string& command);

}  // namespace busline::test
