// SystemInfo: facts about the machine for the debug console and logs: operating system,
// language, memory, processor and device fields read once from the system, and graphics
// fields that the renderer fills in once it has a device.
#pragma once

#include <string>

namespace engine {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// What the renderer knows about its device; the null renderer leaves the defaults.
struct GraphicsInfo {
    std::string deviceName = "Null Device";
    std::string deviceVendor = "None";
    std::string deviceVersion = "Null";  // API and driver version text
    std::string deviceType = "Null";     // e.g. "OpenGLCore"
    int memorySizeMb = 0;
    int deviceId = 0;
    int vendorId = 0;
    int maxTextureSize = 0;
};

class SystemInfo {
public:
    // "Linux 6.1.0-13-amd64 (Debian GNU/Linux 12 (bookworm))" and the like.
    static const std::string& OperatingSystem();
    // The user's locale tag without encoding ("zh_CN", "en_US"); "en" when none is set.
    static const std::string& SystemLanguage();
    // Installed memory in megabytes; 0 when unknown.
    static int SystemMemorySize();
    static const std::string& ProcessorType();
    static int ProcessorCount();
    // Nominal frequency in MHz; 0 when unknown.
    static int ProcessorFrequency();
    static const std::string& DeviceModel();
    static const std::string& DeviceName();
    static DeviceType GetDeviceType() { return DeviceType::Desktop; }
    static const char* DeviceTypeName(DeviceType type);
    // A stable identifier for this installation: a hash of the machine id mixed with the
    // game's own salt, so the raw machine id is never shown. "n/a" when there is none.
    static const std::string& DeviceUniqueIdentifier();

    static const GraphicsInfo& Graphics() { return graphics_; }
    static void SetGraphics(GraphicsInfo info) { graphics_ = std::move(info); }

private:
    static inline GraphicsInfo graphics_{};
};

}  // namespace engine
