// ObstacleModels: the model of one obstacle kind in an environment skin (entries parallel to
// the level database's obstacle catalogue).
#pragma once

#include <string>

namespace Brenvale {

struct ObstacleModels {
    std::string obstacleTemplate;  // object template path

    const std::string& ObstacleTemplate() const { return obstacleTemplate; }
};

}  // namespace Brenvale
