// Choosing the language of the texts and loading its translation.
#include "host/language.h"

#include <QLocale>
#include <stdexcept>

#include "host/embedded_data.h"

namespace host {

TextLanguage text_language_for(const QStringList& ui_languages) {
    for (const QString& name : ui_languages) {
        // The primary subtag decides: "en-GB" and "en" are English, "zh-Hant-TW" is Chinese.
        const QString language = name.section(QLatin1Char('-'), 0, 0).toLower();
        if (language == QLatin1String("en")) return TextLanguage::kEnglish;
        if (language == QLatin1String("zh")) return TextLanguage::kChinese;
    }
    return TextLanguage::kChinese;
}

TextLanguage user_text_language() {
    return text_language_for(QLocale::system().uiLanguages());
}

std::unique_ptr<QTranslator> translator_for(TextLanguage language) {
    if (language == TextLanguage::kChinese) return nullptr;
    const std::span<const std::uint8_t> bytes = english_translation_bytes();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(bytes.data(), int(bytes.size()))) {
        throw std::runtime_error("the English translation the program carries cannot be read");
    }
    return translator;
}

}  // namespace host
