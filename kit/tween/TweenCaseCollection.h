// TweenCaseCollection: the cases started while a collection was being gathered, so a group
// of tweens (a page opening, a bounce-in) can be completed or killed together.
#pragma once

#include <vector>

#include "kit/tween/TweenPtr.h"

namespace Vantor {

class TweenCase;

class TweenCaseCollection {
public:
    void AddTween(TweenCase* tween);
    const std::vector<TweenPtr<TweenCase>>& Cases() const { return cases_; }
    // True when every gathered case has completed or been killed.
    bool IsComplete() const;
    void Complete();
    void Kill();

private:
    std::vector<TweenPtr<TweenCase>> cases_;
};

}  // namespace Vantor
