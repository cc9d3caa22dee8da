/*
 * Writes a term's translation into the object's Text component, and again through a language
 * listener held from OnEnable to OnDisable.
 */
#include "kit/core/LocalizationText.h"

#include "engine/ui/Text.h"

namespace Vantor {

void LocalizationText::SetTerm(std::string term) {
    term_ = std::move(term);
    Refresh();
}

void LocalizationText::Refresh() {
    if (term_.empty()) return;
    if (auto* text = GetComponent<engine::ui::Text>()) {
        text->SetText(Localization::GetTranslation(term_));
    }
}

void LocalizationText::OnEnable() {
    // Catches up with a language change made while no listener was registered.
    Refresh();
    listener_ = Localization::AddLanguageListener([this] { Refresh(); });
}

void LocalizationText::OnDisable() {
    Localization::RemoveLanguageListener(listener_);
    listener_ = 0;
}

}  // namespace Vantor
