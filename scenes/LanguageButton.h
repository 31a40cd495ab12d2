#pragma once
// The language switch of the settings panels (main menu and mission): a
// button that names the language in force and, pressed, puts the other one in
// force. Every text on screen follows at once, since texts are put into the
// language where they are drawn; in free play the choice is written to the
// settings file so the next game starts in it.
#include "engine/core/Language.h"
#include "scenes/MenuUi.h"

namespace scenes::ui {

// "LanguageButton" under `parent`, its label "LanguageLabel".
engine::Button& languageButton(engine::Scene& s, engine::Object& parent, Place p);

// What the switch reads while `lang` is in force.
const char* languageButtonLabel(engine::Language lang);

}  // namespace scenes::ui
