// A JACK server of a test's own: jackd with no realtime and the dummy driver,
// under a name the test makes unique, so tests running side by side never
// share one. Start runs it (again after Stop, its output added to the same
// log), without the preloads the test sets for the programs it watches; Stop
// ends it and waits for it. The object's end also removes what the server
// left in /dev/shm for clients still open when it stopped.
#pragma once
#include "tests/support/ChildSignals.h"
#include "tests/support/Wait.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace mztest {

class JackServer {
public:
    JackServer(const std::string& name, const std::filesystem::path& log) : m_name(name), m_log(log)
    {
        std::filesystem::remove(m_log);
        Start();
    }
    ~JackServer()
    {
        Stop();
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator("/dev/shm", ec)) {
            if (e.path().filename().string().find("_" + m_name + "_") != std::string::npos)
                std::filesystem::remove(e.path(), ec);
        }
    }
    JackServer(const JackServer&) = delete;
    JackServer& operator=(const JackServer&) = delete;

    // Starts the server unless it runs; false when jackd could not be started.
    // The server ends with the thread that started it, so a test that dies
    // leaves no server behind (the JACK library serves only a few at once).
    bool Start()
    {
        if (m_pid > 0) return true;
        std::vector<std::string> args{"jackd", "--no-realtime", "--name", m_name, "-d", "dummy"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (char** e = environ; *e; ++e) {
            if (strncmp(*e, "LD_PRELOAD=", 11) != 0) envp.push_back(*e);
        }
        envp.push_back(nullptr);
        const std::string exe = Program("jackd");
        if (exe.empty()) return false;
        const pid_t parent = getpid();
        const int log = open(m_log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        if (log < 0) return false;
        m_pid = fork();
        if (m_pid == 0) {
            // Only calls safe between fork and exec from here on.
            DefaultSignalsInThisChild();
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (getppid() != parent) _exit(127);
            dup2(log, 1);
            dup2(log, 2);
            execve(exe.c_str(), argv.data(), envp.data());
            _exit(127);
        }
        close(log);
        if (m_pid < 0) m_pid = -1;
        return m_pid > 0;
    }
    bool Started() const { return m_pid > 0; }
    // False when the server ended by itself.
    bool Running() const
    {
        siginfo_t ended{};
        return m_pid > 0 && waitid(P_PID, m_pid, &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == 0;
    }
    // True once the server takes connections on the socket its clients reach
    // it through; false when it ended first or never did within the patience.
    bool WaitListening() const
    {
        return WaitUntil([&] { return Listens() || !Running(); }) && Listens();
    }
    bool Listens() const
    {
        sockaddr_un addr{};
        const std::string path = "/dev/shm/jack_" + m_name + "_" + std::to_string(getuid()) + "_0";
        if (path.size() >= sizeof addr.sun_path) return false;
        addr.sun_family = AF_UNIX;
        memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return false;
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        return ok;
    }
    void Stop()
    {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }

private:
    // The program's path as found on PATH; empty when it is not there.
    static std::string Program(const std::string& name)
    {
        const char* path = getenv("PATH");
        std::string dirs = path ? path : "/usr/bin:/bin";
        for (size_t at = 0; at <= dirs.size();) {
            size_t end = dirs.find(':', at);
            if (end == std::string::npos) end = dirs.size();
            const std::string candidate = (end > at ? dirs.substr(at, end - at) : ".") + "/" + name;
            if (access(candidate.c_str(), X_OK) == 0) return candidate;
            at = end + 1;
        }
        return {};
    }

    std::string m_name;
    std::filesystem::path m_log;
    pid_t m_pid = -1;
};

}  // namespace mztest
