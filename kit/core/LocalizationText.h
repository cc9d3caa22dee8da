// LocalizationText: makes the UI text on its object show one term of the localisation table
// in the current language, and follow the language while the object is active.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "kit/core/Localization.h"

namespace Vantor {

class LocalizationText : public engine::Component {
public:
    const std::string& Term() const { return term_; }
    // Shows the term at once (when the object has a text).
    void SetTerm(std::string term);
    // Writes the current translation into the text.
    void Refresh();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string term_;
    Localization::ListenerId listener_ = 0;
};

}  // namespace Vantor
