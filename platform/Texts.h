#pragma once
// Texts for people (captions, labels, buttons, messages, list headings,
// names for screen readers) travel between the system's windows and the
// platform as UTF-8, since a translation may need any character. What a
// field holds for a unit stays one byte a character (Latin1.h). English
// texts are plain ASCII, the same either way.

#include <QString>

#include <string>

namespace platform {

inline QString FromUtf8(const std::string& text) { return QString::fromStdString(text); }
inline std::string ToUtf8(const QString& text) { return text.toStdString(); }

// One of our texts in the user's language: its translation in context
// where one is installed (Translation.h), else the text itself. Empty for
// an empty text. The translation tools take a call with two string
// literals as a text to translate, as they take QCoreApplication::translate.
QString Translate(const char* context, const char* text);
inline std::string TranslateUtf8(const char* context, const char* text) {
    return ToUtf8(Translate(context, text));
}

}  // namespace platform
