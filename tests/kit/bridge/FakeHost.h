// FakeHost: a recording host activity for the phone handlers: every static call, object and
// "put" is recorded, and every other instance call; results come from per-method tables
// (false / 0 / "" otherwise). An instance call that returns an object makes a new object named
// after the method.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kit/bridge/HostActivity.h"

namespace bridge_test {

struct HostCall {
    std::string method;
    Vantor::HostArgs args;
};

class FakeHost : public Vantor::HostActivity {
public:
    std::string className = std::string(CLASS_NAME);
    std::vector<HostCall> calls;
    std::map<std::string, bool> bools;
    std::map<std::string, std::int32_t> ints;
    std::map<std::string, float> floats;
    std::map<std::string, std::string> strings;
    // Host objects: class name and the pairs put into it.
    struct Object {
        std::string className;
        std::vector<std::pair<std::string, std::string>> puts;
    };
    std::map<std::int64_t, Object> objects;
    // Instance calls other than "put": the object called, the method and its arguments.
    struct ObjectCall {
        std::int64_t object = 0;
        std::string method;
        Vantor::HostArgs args;
    };
    std::vector<ObjectCall> objectCalls;
    // The object CurrentActivity answers (made on the first ask).
    Vantor::HostObject activity;
    int activityRequests = 0;

    std::string ClassName() const override { return className; }
    void CallStatic(std::string_view method, const Vantor::HostArgs& args) override {
        Record(method, args);
    }
    bool CallStaticBool(std::string_view method, const Vantor::HostArgs& args) override {
        Record(method, args);
        auto it = bools.find(std::string(method));
        return it != bools.end() && it->second;
    }
    std::int32_t CallStaticInt(std::string_view method, const Vantor::HostArgs& args) override {
        Record(method, args);
        auto it = ints.find(std::string(method));
        return it == ints.end() ? 0 : it->second;
    }
    float CallStaticFloat(std::string_view method, const Vantor::HostArgs& args) override {
        Record(method, args);
        auto it = floats.find(std::string(method));
        return it == floats.end() ? 0.0f : it->second;
    }
    std::string CallStaticString(std::string_view method, const Vantor::HostArgs& args) override {
        Record(method, args);
        auto it = strings.find(std::string(method));
        return it == strings.end() ? std::string() : it->second;
    }
    Vantor::HostObject NewObject(std::string_view name, const Vantor::HostArgs&) override {
        const std::int64_t handle = static_cast<std::int64_t>(objects.size()) + 1;
        objects[handle] = Object{std::string(name), {}};
        return Vantor::HostObject{handle};
    }
    void CallObject(Vantor::HostObject object, std::string_view method,
                    const Vantor::HostArgs& args) override {
        auto& o = objects.at(object.handle);
        if (method == "put" && args.size() == 2) {
            o.puts.emplace_back(std::get<std::string>(args[0]), std::get<std::string>(args[1]));
        } else {
            objectCalls.push_back({object.handle, std::string(method), args});
        }
    }
    Vantor::HostObject CallObjectObject(Vantor::HostObject object, std::string_view method,
                                        const Vantor::HostArgs& args) override {
        objects.at(object.handle);  // the object must exist
        objectCalls.push_back({object.handle, std::string(method), args});
        return NewObject(method, {});
    }
    Vantor::HostObject CurrentActivity() override {
        ++activityRequests;
        if (!activity) activity = NewObject(className, {});
        return activity;
    }
    // The instance calls of this method, in order.
    std::vector<ObjectCall> ObjectCalls(std::string_view method) const {
        std::vector<ObjectCall> found;
        for (const auto& c : objectCalls) {
            if (c.method == method) found.push_back(c);
        }
        return found;
    }

    // Names of the static methods called, in order.
    std::vector<std::string> Methods() const {
        std::vector<std::string> names;
        for (const auto& c : calls) names.push_back(c.method);
        return names;
    }
    int Count(std::string_view method) const {
        int n = 0;
        for (const auto& c : calls) n += c.method == method ? 1 : 0;
        return n;
    }
    // The pairs of the host map passed as argument `index` of a call.
    std::vector<std::pair<std::string, std::string>> MapArg(const HostCall& call,
                                                            std::size_t index) const {
        const auto object = std::get<Vantor::HostObject>(call.args.at(index));
        return objects.at(object.handle).puts;
    }

private:
    void Record(std::string_view method, const Vantor::HostArgs& args) {
        calls.push_back({std::string(method), args});
    }
};

}  // namespace bridge_test
