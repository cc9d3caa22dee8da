// TesterBuild: the tester switches on (as --debug-console turns them on over the shipped build,
// which has them off) for as long as it lives.
#pragma once

#include "kit/bridge/KitServices.h"

namespace testing_support {

class TesterBuild {
public:
    TesterBuild() { Vantor::KitServices::SetTesterSwitches(true); }
    ~TesterBuild() { Vantor::KitServices::SetTesterSwitches(false); }
    TesterBuild(const TesterBuild&) = delete;
    TesterBuild& operator=(const TesterBuild&) = delete;
};

}  // namespace testing_support
