/*
 * Checks a web address and hands it to xdg-open as a child process without waiting for it. Open
 * validates first, then calls the current launcher, which is SpawnDetached unless SetLauncher
 * replaced it. Started process ids are kept in a shared list, and exited ones are collected at the
 * next spawn. Neither the list nor the launcher is locked.
 */
#include "kit/bridge/ExternalBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

// POSIX leaves it to the program to declare this variable; it passes the current environment on to
// the child.
extern char** environ;

namespace Vantor {
namespace {

std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

// xdg-open hands the address over and exits; children are collected on later calls so
// none is left as a zombie for long.
void ReapChildren() {
    auto& children = Children();
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        // Zero means the child still runs and stays listed. Its pid means it was collected now,
        // and -1 means it cannot be waited for; both drop the entry.
        return waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool SpawnDetached(const std::vector<std::string>& argv) {
    ReapChildren();
    std::vector<char*> args;
    // One extra slot holds the null pointer that must end the argument array. The other entries
    // point into argv's strings, which outlive the spawn call.
    args.reserve(argv.size() + 1);
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0) {
        // posix_spawnp returns its error number, so rc is what gets translated, not errno.
        engine::Log::Error("ExternalBrowser: cannot start {}: {}", argv[0], std::strerror(rc));
        return false;
    }
    Children().push_back(pid);
    return true;
}

ExternalBrowser::Launcher& CurrentLauncher() {
    static ExternalBrowser::Launcher launcher = SpawnDetached;
    return launcher;
}

// Only the text is lowered, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool ExternalBrowser::IsWebAddress(std::string_view url) {
    std::size_t rest = 0;
    if (StartsWithNoCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithNoCase(url, "http://")) {
        rest = 7;
    } else {
        return false;
    }
    if (url.size() <= rest || url[rest] == '/' || url[rest] == '?' || url[rest] == '#') {
        return false;  // no host
    }
    // Reading bytes as unsigned keeps those from 0x80 up out of the control-character range.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;
    }
    return true;
}

bool ExternalBrowser::Open(std::string_view url, std::string_view what) {
    if (!IsWebAddress(url)) {
        engine::Log::Error("ExternalBrowser: {} \"{}\" is not an http or https address; not opened",
                           what, url);
        return false;
    }
    return CurrentLauncher()({"xdg-open", std::string(url)});
}

void ExternalBrowser::SetLauncher(Launcher launcher) {
    CurrentLauncher() = launcher ? std::move(launcher) : Launcher(SpawnDetached);
}

}  // namespace Vantor
