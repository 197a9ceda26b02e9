// The language of the program's texts. They are written in Chinese; an English translation,
// carried inside the program, is shown to users whose desktop asks for English before Chinese.
#pragma once

#include <QStringList>
#include <QTranslator>
#include <memory>

namespace host {

enum class TextLanguage { kChinese, kEnglish };

// The language for a user whose interface languages are `ui_languages`, most wanted first, as
// QLocale::uiLanguages() names them ("en-US", "zh-Hans-CN", "C"): English when an English entry
// comes before every Chinese one, Chinese otherwise, also for the C locale and for languages the
// program has no translation for.
TextLanguage text_language_for(const QStringList& ui_languages);

// The language the desktop asks for (LANGUAGE, LC_ALL, LC_MESSAGES, LANG); works before Qt starts.
TextLanguage user_text_language();

// A translator from the source texts into `language`, or nullptr for Chinese, which needs none.
// Throws std::runtime_error if the translation the program carries cannot be read.
std::unique_ptr<QTranslator> translator_for(TextLanguage language);

}  // namespace host
