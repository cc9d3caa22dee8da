/*
 * Edits a UTF-8 string in response to calls from the event system. Selection sets the focus flag,
 * without which text, composition and keys are ignored; losing the selection clears it and reports
 * the end of the edit. Incoming text goes through Filter, which decodes, checks and re-encodes it
 * one code point at a time. Composition text is kept apart from the committed text and joined to
 * it only in the label.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace engine::ui {
namespace {

// Decodes one code point at s[i] and advances i; malformed bytes come out as U+FFFD.
char32_t NextCodePoint(std::string_view s, size_t& i) {
    // The caller must ensure i < s.size(). The lead byte gives the length and the first bits: E4
    // B8 AD has two more bytes and yields U+4E2D.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
        ++i;
        return b;
    } else if ((b & 0xE0) == 0xC0) {
        extra = 1;
        c = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        extra = 2;
        c = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        extra = 3;
        c = b & 0x07;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end, like one with a bad continuation byte, consumes just its
    // first byte, so decoding resumes at the next one.
    if (i + extra >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k <= extra; ++k) {
        const auto cont = static_cast<unsigned char>(s[i + k]);
        if ((cont & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        c = (c << 6) | (cont & 0x3F);
    }
    i += extra + 1;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int CountCodePoints(std::string_view s) {
    int n = 0;
    for (size_t i = 0; i < s.size();) {
        NextCodePoint(s, i);
        ++n;
    }
    return n;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
bool IsLatinLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool InputField::Accepts(char32_t c, int index) const {
    // Dropping U+FFFD here is what removes malformed bytes from the input.
    if (c < 0x20 || c == 0x7F || c == 0xFFFD) return false;  // controls never enter the text
    switch (contentType_) {
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && index == 0);
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '-' && index == 0) || c == '.';
        case ContentType::Alphanumeric:
            return IsDigit(c) || IsLatinLetter(c);
        case ContentType::Standard:
        default:
            return true;
    }
}

// Appends what is accepted to base, which is itself not checked again; setters pass an empty base
// so the whole text is filtered.
std::string InputField::Filter(std::string_view utf8, const std::string& base) const {
    std::string out = base;
    int count = CountCodePoints(base);
    bool hasPoint =
        contentType_ == ContentType::DecimalNumber && base.find('.') != std::string::npos;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        if (characterLimit_ > 0 && count >= characterLimit_) break;
        // The index counts accepted characters, not input position: for an integer, "ab-5" becomes
        // "-5" because the minus still arrives at index 0.
        if (!Accepts(c, count)) continue;
        char32_t accepted = c;
        if (onValidateInput && (accepted = onValidateInput(c, count)) == 0) continue;
        if (c == '.' && contentType_ == ContentType::DecimalNumber) {
            // A second point is skipped, not an end to the input: "1.2.3" becomes "1.23".
            if (hasPoint) continue;
            hasPoint = true;
        }
        AppendUtf8(out, accepted);
        ++count;
    }
    return out;
}

void InputField::SetText(std::string text) {
    std::string filtered = Filter(text, {});
    // Returning here also stops a listener that sets the same text again from looping.
    if (filtered == text_) return;
    text_ = std::move(filtered);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string text) {
    text_ = Filter(text, {});
    UpdateLabel();
}

void InputField::SetCharacterLimit(int limit) {
    characterLimit_ = limit < 0 ? 0 : limit;
    // Filters the current text again, so a lower limit cuts it at once and notifies.
    SetText(text_);
}

void InputField::SetTextComponent(Text* t) {
    textComponent_ = t;
    UpdateLabel();
}

void InputField::SetPlaceholder(Graphic* g) {
    placeholder_ = g;
    UpdateLabel();
}

void InputField::UpdateLabel() {
    if (Text* t = textComponent_.Get()) t->SetText(text_ + composition_);
    // The placeholder hides as soon as a composition starts, before any text is committed.
    if (Graphic* p = placeholder_.Get()) p->SetEnabled(text_.empty() && composition_.empty());
}

void InputField::ActivateInputField() {
    if (EventSystem* es = EventSystem::Current()) es->SetSelectedGameObject(GetGameObject());
}

void InputField::DeactivateInputField() {
    EventSystem* es = EventSystem::Current();
    // Clears the selection only if this field holds it, so another object's selection survives.
    if (es && es->SelectedGameObject() == GetGameObject()) es->SetSelectedGameObject(nullptr);
    // The event system skips handlers on objects being deactivated; end the edit regardless.
    if (focused_) OnDeselect();
}

// Does nothing itself, but as a click handler the field ends FindHandler's walk, so a click is not
// passed to an ancestor.
void InputField::OnPointerClick(PointerEventData&) {}

void InputField::OnSelect() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    focused_ = true;
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a listener that deactivates the field does not cause a second
    // onEndEdit. Uncommitted composition is discarded.
    focused_ = false;
    composition_.clear();
    UpdateLabel();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused_) return;
    // Committed text replaces the composition, so the label needs refreshing even when the filter
    // accepts nothing.
    composition_.clear();
    std::string next = Filter(utf8, text_);
    if (next == text_) {
        UpdateLabel();
        return;
    }
    text_ = std::move(next);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::OnTextComposition(std::string_view utf8) {
    if (!focused_) return;
    // Shown as it comes, without filter, limit or onValueChanged; those apply on commit.
    composition_ = utf8;
    UpdateLabel();
}

void InputField::OnKey(UIKey key) {
    if (!focused_) return;
    switch (key) {
        case UIKey::Backspace: {
            if (!composition_.empty() || text_.empty()) return;  // the IME edits its own text
            size_t end = text_.size();
            // Steps back over continuation bytes (10xxxxxx) to remove a whole code point: in 61 E4
            // B8 AD, end goes 3, 2, 1 and only 61 stays.
            do {
                --end;
            } while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80);
            text_.resize(end);
            UpdateLabel();
            onValueChanged.Invoke(text_);
            break;
        }
        case UIKey::Return:
            DeactivateInputField();
            break;
        default:
            break;
    }
}

}  // namespace engine::ui
