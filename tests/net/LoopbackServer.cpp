/*
 * Runs nginx as a child process on a loopback port, with its certificate, configuration, logs and
 * served files all in one temporary folder. The constructor prepares these in order and returns
 * only once the port accepts connections, so a test can send requests at once. Files are then
 * written straight into the served folder, with no restart needed. The destructor stops the
 * process before it deletes the folder.
 */
#include "LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace busline::test {
namespace {

// Binding to port 0 lets the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning so that nginx can bind the same number.
int FreeLoopbackPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) close(fd);
        throw std::runtime_error("cannot find a free loopback port");
    }
    close(fd);
    return ntohs(addr.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    if (fd >= 0) close(fd);
    return ok;
}

// nginx's workers may run as another user: everything they serve is world-readable.
void Readable(const std::filesystem::path& p, bool folder) { chmod(p.c_str(), folder ? 0755 : 0644); }

}  // namespace

void RunOrThrow(const std::string& command) {
    // Output may be discarded by the command itself, so the exit status is the one sign of failure
    // used here.
    if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
}

LoopbackServer::LoopbackServer() {
    char pattern[] = "/tmp/busline-https-XXXXXX";
    // mkdtemp fills in the X's in place and makes the folder with mode 0700, which is why it is
    // opened up right after.
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a folder for nginx");
    dir_ = pattern;
    Readable(dir_, true);
    std::filesystem::create_directories(dir_ / "www");
    Readable(dir_ / "www", true);
    // The order matters: the configuration names the certificate files and the port, and nginx
    // reads all of them when it starts.
    MakeCertificate();
    port_ = FreeLoopbackPort();
    WriteConfig();
    Start();
}

LoopbackServer::~LoopbackServer() {
    // pid_ is -1 until the fork, and kill(-1) would signal every process the user may signal.
    // Waiting afterwards reaps the child and ensures nginx is gone before its folder is.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string LoopbackServer::url() const { return "https://127.0.0.1:" + std::to_string(port_) + "/"; }

void LoopbackServer::MakeCertificate() const {
    const std::string d = dir_.string();
    // The subjectAltName carries the IP because clients match the address in the URL against it.
    // The key has no passphrase, since nginx starts with nobody there to type one.
    RunOrThrow("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj /CN=127.0.0.1 "
               "-addext subjectAltName=IP:127.0.0.1 -keyout " + d + "/key.pem -out " + d + "/cert.pem >/dev/null 2>&1");
    Readable(dir_ / "key.pem", false);
    Readable(dir_ / "cert.pem", false);
}

void LoopbackServer::WriteConfig() const {
    const std::string d = dir_.string();
    const std::string port = std::to_string(port_);
    std::ofstream conf(dir_ / "nginx.conf");
    // With "daemon off" nginx stays the forked child, so pid_ is the process to stop and wait for.
    // /slow/ maps to the same files at 200 bytes a second, so 4000 bytes take 20 s. /to-http/
    // always redirects to the root address and drops the rest of the path.
    conf << "daemon off;\nmaster_process on;\nworker_processes 1;\npid " << d << "/nginx.pid;\nerror_log " << d
         << "/error.log;\nevents { worker_connections 64; }\nhttp {\n"
         << "  access_log " << d << "/access.log;\n"
         << "  client_body_temp_path " << d << "/body;\n"
         << "  default_type application/xml;\n"
         << "  server {\n"
         << "    listen 127.0.0.1:" << port << " ssl;\n"
         << "    ssl_certificate " << d << "/cert.pem;\n"
         << "    ssl_certificate_key " << d << "/key.pem;\n"
         << "    root " << d << "/www;\n"
         << "    location /slow/ { alias " << d << "/www/; limit_rate 200; }\n"
         << "    location /to-http/ { return 302 http://127.0.0.1:" << port << "/; }\n"
         << "  }\n}\n";
}

void LoopbackServer::Start() {
    // The strings are built before the fork, so the child has nothing to do but exec.
    const std::string prefix = dir_.string() + "/";
    const std::string conf = dir_.string() + "/nginx.conf";
    const std::string errors = dir_.string() + "/error.log";
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot fork for nginx");
    if (pid_ == 0) {
        execlp("nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(), static_cast<char*>(nullptr));
        // Debian keeps it in sbin, which a user's PATH may lack.
        execl("/usr/sbin/nginx", "nginx", "-p", prefix.c_str(), "-c", conf.c_str(), "-e", errors.c_str(), static_cast<char*>(nullptr));
        // Reached only if both execs fail. _exit skips the exit handlers and stdio buffers copied
        // from the test process, and 127 is the shell's code for a command not found.
        _exit(127);
    }
    WaitUntilListening();
}

void LoopbackServer::WaitUntilListening() const {
    // 200 tries 25 ms apart give nginx about 5 s to come up. Checking the child on each try
    // reports an early exit at once instead of after the full wait.
    for (int i = 0; i < 200; ++i) {
        if (Accepts(port_)) return;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            throw std::runtime_error("nginx exited at start (exit " + std::to_string(WEXITSTATUS(status)) +
                                     "; is nginx-light installed? scripts/install-deps installs it)");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    throw std::runtime_error("nginx does not listen on port " + std::to_string(port_));
}

void LoopbackServer::Write(const std::string& path, const std::string& content) const {
    const std::filesystem::path file = dir_ / "www" / path;
    // The first pass creates the whole chain of folders, so the next parent exists and the loop
    // ends.
    for (auto p = file.parent_path(); p != dir_ / "www" && !std::filesystem::exists(p); p = p.parent_path()) {
        std::filesystem::create_directories(p);
    }
    for (auto p = file.parent_path(); p != dir_; p = p.parent_path()) Readable(p, true);
    // The temporary stream closes at the end of this statement, so the content is on file before a
    // request can follow.
    std::ofstream(file, std::ios::binary) << content;
    Readable(file, false);
}

void LoopbackServer::Remove(const std::string& path) const { std::filesystem::remove(dir_ / "www" / path); }

std::string LoopbackServer::accessLog() const {
    std::ifstream in(dir_ / "access.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace busline::test
