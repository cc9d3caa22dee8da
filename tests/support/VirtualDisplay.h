// VirtualDisplay: a private Xvfb for render tests run without a display (a set DISPLAY is used
// as it is); the server is this process's own child and stops at exit.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace testing_support {

// Ensure() builds one static instance on its first call and later returns the result stored then.
// The constructor accepts a non-empty DISPLAY or tries display numbers until a child server's
// socket appears, then exports that number, so Ensure() must run before anything opens a display.
class VirtualDisplay {
public:
    static bool Ensure() {
        static VirtualDisplay display;
        return display.ok_;
    }
    ~VirtualDisplay() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

private:
    VirtualDisplay() {
        if (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) {
            ok_ = true;
            return;
        }
        const char* xvfb = "/usr/bin/Xvfb";
        if (access(xvfb, X_OK) != 0) return;
        // The process id spreads the starting number over 90 to 689, so parallel test processes
        // tend to start apart: pid 1234 gives 90 + 34 = 124.
        for (int n = 90 + static_cast<int>(getpid() % 600); n < 800; ++n) {
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (access(socket.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0) continue;
            const std::string name = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                freopen("/dev/null", "w", stdout);
                freopen("/dev/null", "w", stderr);
                execl(xvfb, "Xvfb", name.c_str(), "-screen", "0", "720x1280x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                // Reached only if execl fails; _exit skips the exit handlers and static
                // destructors inherited from the parent.
                _exit(127);
            }
            for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                // A match means the child has exited and is now reaped, so its pid is dropped
                // before the destructor could signal it, and the next number is tried.
                if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
                    pid_ = -1;
                    break;
                }
            }
            if (pid_ > 0 && access(socket.c_str(), F_OK) == 0) {
                setenv("DISPLAY", name.c_str(), 1);
                ok_ = true;
                return;
            }
        }
    }
    pid_t pid_ = -1;
    bool ok_ = false;
};

}  // namespace testing_support
