// InitModuleFields: typed, optional reads of a start-up module's entry; a missing field keeps
// the module's value, a wrong type throws engine::ResourceError naming the field and value.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Resources.h"

namespace Brenvale {

// Copies named fields of one JSON entry into variables the caller owns. Each reader looks its
// field up through Find, checks the JSON type and only then writes, so a throw leaves the variable
// as it was. The entry is held by reference and must outlive this object.
class InitModuleFields {
public:
    InitModuleFields(const nlohmann::json& entry, std::string where)
        : entry_(entry), where_(std::move(where)) {}

    void Int(const char* field, int& out) const {
        if (const auto* v = Find(field)) {
            // 300.0 is parsed as a floating-point number, so it is refused here although its value
            // is whole.
            if (!v->is_number_integer()) Fail(field, *v, "a whole number");
            out = v->get<int>();
        }
    }
    void Bool(const char* field, bool& out) const {
        if (const auto* v = Find(field)) {
            if (!v->is_boolean()) Fail(field, *v, "true or false");
            out = v->get<bool>();
        }
    }
    void Text(const char* field, std::string& out) const {
        if (const auto* v = Find(field)) {
            if (!v->is_string()) Fail(field, *v, "a text");
            out = v->get<std::string>();
        }
    }

private:
    // On an entry that is not an object find gives end(), so every field counts as missing. A
    // field holding null is found and fails the type check.
    const nlohmann::json* Find(const char* field) const {
        const auto it = entry_.find(field);
        return it == entry_.end() ? nullptr : &*it;
    }
    [[noreturn]] void Fail(const char* field, const nlohmann::json& v, const char* what) const {
        throw engine::ResourceError(where_ + ": field \"" + field + "\" must be " + what +
                                    ", found " + v.dump());
    }

    const nlohmann::json& entry_;
    std::string where_;
};

}  // namespace Brenvale
