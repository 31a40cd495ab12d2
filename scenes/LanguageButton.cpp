#include "scenes/LanguageButton.h"

#include "engine/core/Log.h"
#include "engine/scene/Ref.h"

namespace scenes::ui {

// Each language names itself, so a player who cannot read the other one can
// still find the way back.
const char* languageButtonLabel(engine::Language lang) {
    return lang == engine::Language::English ? "Language: English" : "语言：中文";
}

engine::Button& languageButton(engine::Scene& s, engine::Object& parent, Place p) {
    auto& b = button(s, parent, "LanguageButton", languageButtonLabel(engine::language()), p);
    engine::Object* labelObject = b.object().child("Label");
    if (labelObject) labelObject->name = "LanguageLabel";  // one name a script can read
    engine::Ref<engine::Text> label = labelObject ? labelObject->get<engine::Text>() : nullptr;
    b.addListener([label] {
        const engine::Language next = engine::language() == engine::Language::English
                                          ? engine::Language::Chinese
                                          : engine::Language::English;
        const std::string error = engine::setLanguage(next);
        if (!error.empty()) engine::logWarning("the language is changed for this game only: " + error);
        if (label) label->text = languageButtonLabel(next);
    });
    return b;
}

}  // namespace scenes::ui
