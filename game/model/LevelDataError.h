// LevelDataError: a data asset that cannot be read; the message names file, record, field, value.
#pragma once

#include <stdexcept>

struct LevelDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
