/*
 * Answers questions about the machine from uname, sysconf, the environment and text files under
 * /etc, /proc and /sys, with a fallback value when a source is missing. The cached queries run
 * their lambda once, on the first call, to initialise a function-local static, which the language
 * makes thread-safe. Later calls return that same object, so a change of LANG or of the host name
 * during the run is not seen.
 */
#include "engine/core/SystemInfo.h"

#include <fmt/format.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <thread>

namespace engine {
namespace {

// Quotes go along with the blanks because os-release puts its values in them. Text made only of
// such characters becomes empty, which callers treat as missing.
std::string Trim(std::string_view s) {
    const auto b = s.find_first_not_of(" \t\r\n\"");
    if (b == std::string_view::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n\"");
    return std::string(s.substr(b, e - b + 1));
}

// The value after "key" and a separator (':' or '=') on the first matching line of a file.
std::string ReadField(const char* path, std::string_view key, char separator) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) != 0) continue;
        const auto at = line.find(separator, key.size());
        if (at == std::string::npos) continue;
        // Only blanks may stand between key and separator. This accepts "model name", a tab and a
        // colon, yet keeps the key "model" from matching that same line.
        if (Trim(std::string_view(line).substr(key.size(), at - key.size())).size() != 0) continue;
        return Trim(std::string_view(line).substr(at + 1));
    }
    return {};
}

// A file that cannot be opened leaves the line empty, so callers need only test for an empty
// result.
std::string ReadFirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return Trim(line);
}

}  // namespace

const std::string& SystemInfo::OperatingSystem() {
    static const std::string os = [] {
        utsname u{};
        std::string text = uname(&u) == 0 ? fmt::format("{} {}", u.sysname, u.release) : "Linux";
        const std::string pretty = ReadField("/etc/os-release", "PRETTY_NAME", '=');
        if (!pretty.empty()) text += " (" + pretty + ")";
        return text;
    }();
    return os;
}

const std::string& SystemInfo::SystemLanguage() {
    static const std::string language = [] {
        // The order follows POSIX precedence for message language: LC_ALL overrides LC_MESSAGES,
        // which overrides LANG. An unset, empty or plain "C" value moves on to the next variable.
        for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* v = std::getenv(var);
            if (!v || !*v) continue;
            std::string tag(v);
            // Cuts encoding and modifier: "de_DE.UTF-8" becomes "de_DE", and "C.UTF-8" becomes
            // "C", which the next line skips. Without either mark the whole tag stays.
            tag = tag.substr(0, tag.find_first_of(".@"));
            if (tag.empty() || tag == "C" || tag == "POSIX") continue;
            return tag;
        }
        return std::string("en");
    }();
    return language;
}

int SystemInfo::SystemMemorySize() {
    static const int mb = [] {
        const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages <= 0 || size <= 0) return 0;
        // Widened before multiplying so the byte count cannot overflow a 32-bit long: 4194304
        // pages of 4096 bytes give 16384 MB.
        return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
    }();
    return mb;
}

const std::string& SystemInfo::ProcessorType() {
    static const std::string type = [] {
        std::string name = ReadField("/proc/cpuinfo", "model name", ':');
        return name.empty() ? std::string("Unknown") : name;
    }();
    return type;
}

int SystemInfo::ProcessorCount() {
    // The standard lets this return 0 when the count is unknown, so callers get at least 1.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

int SystemInfo::ProcessorFrequency() {
    static const int mhz = [] {
        const std::string khz =
            ReadFirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq");
        // The kernel reports this file in kHz, so 3600000 becomes 3600. Otherwise the MHz field of
        // cpuinfo is used with its fraction cut off; a missing field parses as 0, the value for
        // unknown.
        if (!khz.empty()) return std::atoi(khz.c_str()) / 1000;
        return static_cast<int>(std::atof(ReadField("/proc/cpuinfo", "cpu MHz", ':').c_str()));
    }();
    return mhz;
}

const std::string& SystemInfo::DeviceModel() {
    static const std::string model = [] {
        std::string m = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
        return m.empty() ? std::string("PC") : m;
    }();
    return model;
}

const std::string& SystemInfo::DeviceName() {
    static const std::string name = [] {
        // The zeroed buffer and the length of one less keep the last byte 0, so the name is
        // terminated even if it was cut.
        char host[256] = {};
        if (gethostname(host, sizeof host - 1) != 0 || !host[0]) return std::string("localhost");
        return std::string(host);
    }();
    return name;
}

const char* SystemInfo::DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld:
            return "Handheld";
        case DeviceType::Console:
            return "Console";
        case DeviceType::Desktop:
            return "Desktop";
        // Shares the final return with values outside the enumerators.
        case DeviceType::Unknown:
            break;
    }
    return "Unknown";
}

const std::string& SystemInfo::DeviceUniqueIdentifier() {
    static const std::string id = [] {
        std::string machine = ReadFirstLine("/etc/machine-id");
        if (machine.empty()) machine = ReadFirstLine("/var/lib/dbus/machine-id");
        if (machine.empty()) return std::string("n/a");
        // Two FNV-1a passes with different salts give 128 bits that do not reveal the id.
        auto fnv = [&](std::string_view salt) {
            std::uint64_t h = 1469598103934665603ull;
            // The loop below reads up to a terminating 0, which a string_view does not promise; it
            // holds here because both salts are string literals.
            for (const char* part : {salt.data(), machine.c_str()}) {
                for (const char* p = part; *p; ++p) {
                    h ^= static_cast<unsigned char>(*p);
                    h *= 1099511628211ull;
                }
            }
            return h;
        };
        // Each hash is padded to 16 hex digits, so the result has 32 characters even when a hash
        // starts with zeros.
        return fmt::format("{:016x}{:016x}", fnv("unpark.device.a:"), fnv("unpark.device.b:"));
    }();
    return id;
}

}  // namespace engine
