// InputField: single-line text entry. A press selects it and it takes the platform's text
// input (typed and IME-committed text, the IME's composition shown in place, Backspace,
// Return to finish); a press elsewhere or Return ends the edit. Content types filter what
// can be typed; the character limit counts code points, so CJK names are limited by
// characters, not bytes.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui {

class Text;
class Graphic;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public ITextInputHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric };

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    // Runs on every character that passed the content type, with its index in the text; it
    // answers the character to insert (it may change it) or 0 to drop it.
    std::function<char32_t(char32_t c, int index)> onValidateInput;

    const std::string& GetText() const { return text_; }
    // Filters and limits like typed text, then notifies when it changed.
    void SetText(std::string text);
    void SetTextWithoutNotify(std::string text);
    // 0: no limit. Counts code points.
    int CharacterLimit() const { return characterLimit_; }
    void SetCharacterLimit(int limit);
    ContentType GetContentType() const { return contentType_; }
    void SetContentType(ContentType t) { contentType_ = t; }
    Text* TextComponent() const { return textComponent_.Get(); }
    void SetTextComponent(Text* t);
    Graphic* Placeholder() const { return placeholder_.Get(); }
    void SetPlaceholder(Graphic* g);

    bool IsFocused() const { return focused_; }
    const std::string& Composition() const { return composition_; }
    // Selects the field through the event system (it then takes text input).
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnTextInput(std::string_view utf8) override;
    void OnTextComposition(std::string_view utf8) override;
    void OnKey(UIKey key) override;

protected:
    void OnDisable() override;

private:
    bool Accepts(char32_t c, int index) const;
    std::string Filter(std::string_view utf8, const std::string& base) const;
    void UpdateLabel();

    std::string text_;
    std::string composition_;
    int characterLimit_ = 0;
    ContentType contentType_ = ContentType::Standard;
    Ref<Text> textComponent_;
    Ref<Graphic> placeholder_;
    bool focused_ = false;
};

}  // namespace engine::ui
