// HostActivity: the host app's activity class as the phone handlers reach it: public static
// methods called by name with typed arguments and results, and host objects (the
// "java.util.HashMap" of parameter events, the running activity and its system services)
// created and called by name.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Vantor {

// A host object handle; 0 is the host's null.
struct HostObject {
    std::int64_t handle = 0;
    explicit operator bool() const { return handle != 0; }
    bool operator==(const HostObject&) const = default;
};

// One argument as it crosses the bridge: host string, int, float, boolean, object or long.
using HostArg = std::variant<std::string, std::int32_t, float, bool, HostObject, std::int64_t>;
using HostArgs = std::vector<HostArg>;

// A failed host call (method missing, class not bound, host threw). The bridge does not
// catch these: they surface as errors of the calling operation.
struct HostCallError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class HostActivity {
public:
    // The host class the phone handlers bind.
    static constexpr std::string_view CLASS_NAME = "com.dorrise.MainActivity";

    virtual ~HostActivity() = default;

    // The fully qualified class name of this host.
    virtual std::string ClassName() const = 0;

    // Static method calls, by result type.
    virtual void CallStatic(std::string_view method, const HostArgs& args) = 0;
    virtual bool CallStaticBool(std::string_view method, const HostArgs& args) = 0;
    virtual std::int32_t CallStaticInt(std::string_view method, const HostArgs& args) = 0;
    virtual float CallStaticFloat(std::string_view method, const HostArgs& args) = 0;
    virtual std::string CallStaticString(std::string_view method, const HostArgs& args) = 0;

    // A new host object of the class, built with these constructor arguments.
    virtual HostObject NewObject(std::string_view className, const HostArgs& args) = 0;
    // An instance method call on a host object (its result is not used by the game).
    virtual void CallObject(HostObject object, std::string_view method, const HostArgs& args) = 0;
    // An instance method call whose result is a host object (the host's null when it has none).
    virtual HostObject CallObjectObject(HostObject object, std::string_view method,
                                        const HostArgs& args) = 0;
    // The running activity itself, for instance calls such as getSystemService.
    virtual HostObject CurrentActivity() = 0;
};

}  // namespace Vantor
