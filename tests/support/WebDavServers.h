/*
 * Runs a WebDAV server program as a child process whose life is tied to a WebDavServer object.
 * Start makes a numbered temporary folder, picks a port, writes the configuration for the chosen
 * kind, spawns the program and polls until the port accepts a connection. Stop, which the
 * destructor also calls, ends the process and then deletes the folder. A test asks Installed
 * first, because Start reports a missing program as a failure, and reads why() after a Start that
 * returned false.
 */
#pragma once
// Real WebDAV servers for the cloud tests, each on a free loopback port of its own with a user and
// password, in a temporary folder removed afterwards: Apache's mod_dav (which honours If-Match and
// hands out weak ETags for a file changed within the last second) and rclone's server (which
// ignores If-Match). A missing server program makes the test skip, not fail.
#include "support/Loopback.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace edgefall::testing {

enum class DavServerKind { Apache, Rclone };

// Both servers, named in the test names: a suite over them is instantiated with these.
inline auto BothDavServers() {
    return ::testing::Values(DavServerKind::Apache, DavServerKind::Rclone);
}
// gtest puts the returned text into the test's name, so it must be unique per kind and hold just
// letters, digits or underscores.
inline std::string DavServerName(const ::testing::TestParamInfo<DavServerKind>& info) {
    return info.param == DavServerKind::Apache ? "Apache" : "Rclone";
}

// A completed connect shows that something listens on the port; the socket is closed again without
// a byte sent.
inline bool PortAccepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

// One HTTP/1.0 exchange over a plain socket, for checking a server without the game's client:
// the status code, or 0 when no answer came.
inline int RawStatus(int port, const std::string& requestHead) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    // A server that accepts but stays silent makes recv fail after 5 s, so the call ends with 0
    // instead of hanging.
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    int status = 0;
    // The head goes out exactly as given, so the caller must include its closing blank line.
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::send(fd, requestHead.data(), requestHead.size(), MSG_NOSIGNAL) ==
            static_cast<ssize_t>(requestHead.size())) {
        std::string got;
        char buf[512];
        ssize_t n;
        // The status line may arrive in pieces, so reading goes on until its newline is in; the
        // rest of the answer is not needed.
        while (got.find('\n') == std::string::npos && (n = ::recv(fd, buf, sizeof buf, 0)) > 0)
            got.append(buf, static_cast<size_t>(n));
        const size_t sp = got.find(' ');
        // In "HTTP/1.1 207 Multi-Status" the first space is at index 8 and atoi reads 207 from
        // index 9 on.
        if (got.starts_with("HTTP/") && sp != std::string::npos) status = std::atoi(got.c_str() + sp + 1);
    }
    ::close(fd);
    return status;
}

// Owns one server process and its folder. It cannot be copied, because two owners would signal the
// same pid and delete the same folder.
class WebDavServer {
  public:
    static constexpr const char* USER = "player";
    static constexpr const char* PASSWORD = "s3cret-pass";
    // Fixed paths: an Apache installed elsewhere counts as not installed.
    static constexpr const char* APACHE = "/usr/sbin/apache2";
    static constexpr const char* APACHE_MODULES = "/usr/lib/apache2/modules";

    static bool Installed(DavServerKind kind) {
        if (kind == DavServerKind::Apache)
            return ::access(APACHE, X_OK) == 0 && !Which("htpasswd").empty() &&
                   std::filesystem::exists(std::string(APACHE_MODULES) + "/mod_dav_fs.so");
        return !Which("rclone").empty();
    }

    explicit WebDavServer(DavServerKind kind) : m_Kind(kind) {}
    ~WebDavServer() { Stop(); }
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    // Starts the server and waits (bounded) for its port; false with why() when it did not come up.
    bool Start() {
        // The pid keeps test processes running at once apart, the counter keeps the servers of one
        // process apart.
        m_Dir = std::filesystem::temp_directory_path() /
                ("edgefall-dav-" + std::to_string(::getpid()) + "-" + std::to_string(s_Count++));
        // Clears what an earlier process with the same pid may have left, so the served folder
        // starts empty.
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir / "dav");
        // The port has to be known before the spawn, because it goes into Apache's configuration
        // or rclone's arguments.
        m_Port = FreeLoopbackPort();
        if (m_Port == 0) return Failed("no free loopback port");
        // Success here means just that the process was spawned; the loop below finds out whether
        // it serves.
        const bool started = m_Kind == DavServerKind::Apache ? StartApache() : StartRclone();
        if (!started) return false;
        for (int i = 0; i < 200; ++i) { // 10 s at most
            if (PortAccepts(m_Port)) return true;
            int st = 0;
            // WNOHANG gives the pid back once the child has ended, and that also reaps it. m_Pid
            // must then return to -1, or Stop would signal a pid the system may have handed to
            // another process.
            if (::waitpid(m_Pid, &st, WNOHANG) == m_Pid) {
                m_Pid = -1;
                return Failed("the server exited at start: " + ReadFile(m_Dir / "error.log") +
                              ReadFile(m_Dir / "out.log"));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The process still runs at this point and m_Pid keeps it, so Stop can end it.
        return Failed("the server did not open its port in 10 s");
    }

    // Asks with SIGTERM, waits about 5 s (100 turns of 50 ms), then kills. A second call finds no
    // pid and an empty folder path and does nothing.
    void Stop() {
        if (m_Pid > 0) {
            ::kill(m_Pid, SIGTERM);
            int st = 0;
            for (int i = 0; i < 100 && ::waitpid(m_Pid, &st, WNOHANG) == 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            // When the loop has reaped the child, waitpid returns -1 here and the kill is skipped;
            // 0 means the child is still running.
            if (::waitpid(m_Pid, &st, WNOHANG) == 0) {
                ::kill(m_Pid, SIGKILL);
                ::waitpid(m_Pid, &st, 0);
            }
            m_Pid = -1;
        }
        if (!m_Dir.empty()) {
            // The error_code overload keeps a failed removal from throwing, which in the
            // destructor would end the program.
            std::error_code ec;
            std::filesystem::remove_all(m_Dir, ec);
            m_Dir.clear();
        }
    }

    int port() const { return m_Port; }
    std::string address() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    // The folder the server serves; files written by hand here are what the server holds.
    std::filesystem::path root() const { return m_Dir / "dav"; }
    // A later successful Start does not clear this text, so it is meaningful just after a Start
    // that returned false.
    const std::string& why() const { return m_Why; }
    DavServerKind kind() const { return m_Kind; }

  private:
    // Searches the PATH by hand, because posix_spawn, unlike posix_spawnp, takes a path and does
    // no search. Empty when no entry holds an executable of that name.
    static std::string Which(const std::string& name) {
        const char* path = std::getenv("PATH");
        std::string p = path ? path : "/usr/bin:/bin";
        for (size_t start = 0; start <= p.size();) {
            size_t end = p.find(':', start);
            if (end == std::string::npos) end = p.size();
            const std::string candidate = p.substr(start, end - start) + "/" + name;
            if (::access(candidate.c_str(), X_OK) == 0) return candidate;
            // For "/usr/bin:/bin" (13 characters) the first entry ends at 8, the second runs from
            // 9 to 13, and start becomes 14, which ends the loop.
            start = end + 1;
        }
        return {};
    }
    static std::string ReadFile(const std::filesystem::path& path) {
        std::ifstream in(path);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool Failed(std::string why) {
        m_Why = std::move(why);
        return false;
    }
    // Starts the server without waiting for it and leaves its pid in m_Pid. The arguments are
    // taken by value so that argv can point into writable strings that live until the spawn
    // returns.
    bool Spawn(std::vector<std::string> args, const std::filesystem::path& out) {
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        // File actions run in the order they were added: descriptor 1 must be open on the log
        // before 2 is made a copy of it.
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = ::posix_spawn(&m_Pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) {
            m_Pid = -1;
            return Failed(std::string("could not start ") + argv[0]);
        }
        return true;
    }
    // For a helper that ends by itself: waits for it and keeps its pid local, so m_Pid stays the
    // server's. True for a normal exit with code 0.
    bool Run(std::vector<std::string> args) {
        pid_t pid = -1;
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string out = (m_Dir / "out.log").string();
        posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&fa, 1, 2);
        const int rc = ::posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return false;
        int st = 0;
        ::waitpid(pid, &st, 0);
        return WIFEXITED(st) && WEXITSTATUS(st) == 0;
    }

    bool StartApache() {
        const std::string dir = m_Dir.string();
        std::filesystem::create_directories(m_Dir / "run");
        std::filesystem::create_directories(m_Dir / "lock");
        // With -c htpasswd creates the file, with -b it takes the password from the arguments
        // instead of prompting for it.
        if (!Run({Which("htpasswd"), "-bc", dir + "/htpasswd", USER, PASSWORD}))
            return Failed("htpasswd failed");
        const bool root = ::geteuid() == 0;
        if (root) {
            // Apache started as root serves as nobody, who must be able to write the shared folder.
            for (const char* sub : {"", "/dav", "/lock", "/run"})
                std::filesystem::permissions(dir + sub, std::filesystem::perms::all);
            std::filesystem::permissions(dir + "/htpasswd", std::filesystem::perms::owner_read |
                                                                std::filesystem::perms::owner_write |
                                                                std::filesystem::perms::others_read);
        }
        // Pid file, log, runtime files and mutexes all point into the test's folder, so servers
        // running side by side do not share them.
        std::string conf = "ServerRoot " + dir + "\nListen 127.0.0.1:" + std::to_string(m_Port) +
                           "\nServerName 127.0.0.1\nPidFile " + dir + "/httpd.pid\nErrorLog " + dir +
                           "/error.log\nLogLevel warn\nDefaultRuntimeDir " + dir + "/run\nMutex file:" + dir +
                           "/run default\n";
        // "dav" gives "LoadModule dav_module /usr/lib/apache2/modules/mod_dav.so". It must come
        // before dav_fs, which builds on it.
        for (const char* m : {"mpm_event", "authz_core", "authn_core", "authn_file", "auth_basic",
                              "authz_user", "dav", "dav_fs"})
            conf += std::string("LoadModule ") + m + "_module " + APACHE_MODULES + "/mod_" + m + ".so\n";
        if (root) conf += "User nobody\nGroup nogroup\n";
        // One child with 8 threads: MaxRequestWorkers may not exceed ServerLimit times
        // ThreadsPerChild, here 1 x 8.
        conf += "StartServers 1\nServerLimit 1\nThreadsPerChild 8\nMaxRequestWorkers 8\n";
        conf += "DocumentRoot " + dir + "/dav\nDavLockDB " + dir + "/lock/DavLock\n";
        conf += "<Directory " + dir +
                "/dav>\n  Dav On\n  AuthType Basic\n  AuthName edgefall\n  AuthUserFile " + dir +
                "/htpasswd\n  Require valid-user\n</Directory>\n";
        std::ofstream(m_Dir / "httpd.conf") << conf;
        // FOREGROUND keeps Apache from detaching. A detached start would let the spawned process
        // exit at once, and Start would take that for a failure.
        return Spawn({APACHE, "-f", dir + "/httpd.conf", "-DFOREGROUND"}, m_Dir / "out.log");
    }

    bool StartRclone() {
        const std::string dir = m_Dir.string();
        std::ofstream(m_Dir / "rclone.conf") << "";
        // Naming a configuration file of its own keeps rclone from reading that of the user who
        // runs the tests.
        return Spawn({Which("rclone"), "serve", "webdav", dir + "/dav", "--addr",
                      "127.0.0.1:" + std::to_string(m_Port), "--user", USER, "--pass", PASSWORD, "--config",
                      dir + "/rclone.conf"},
                     m_Dir / "out.log");
    }

    DavServerKind m_Kind;
    std::filesystem::path m_Dir;
    int m_Port = 0;
    pid_t m_Pid = -1;
    std::string m_Why;
    static inline int s_Count = 0;
};

} // namespace edgefall::testing
