/*
 * Keeps a TweenPtr for every gathered case and passes Complete and Kill on to them in the order
 * they were added.
 */
#include "kit/tween/TweenCaseCollection.h"

#include "kit/tween/TweenCase.h"

namespace Vantor {

void TweenCaseCollection::AddTween(TweenCase* tween) {
    cases_.emplace_back(tween);
}

bool TweenCaseCollection::IsComplete() const {
    for (const auto& c : cases_) {
        if (!c->isCompleted && !c->isKilling) return false;
    }
    // An empty collection also counts as complete.
    return true;
}

void TweenCaseCollection::Complete() {
    for (const auto& c : cases_) c->Complete();
}

void TweenCaseCollection::Kill() {
    for (const auto& c : cases_) c->Kill();
}

}  // namespace Vantor
