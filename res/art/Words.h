#pragma once
// The words each picture carries. The drawing program draws exactly these
// (it stops the build when a picture shows a text that is not here, or
// leaves one out), and the windows give them to screen readers as the
// page's description: one source, so what is heard is what is seen.
// They are English here and marked for translation in WORDS_CONTEXT
// (wire/Translatable.h): the drawing program draws each language's
// pictures from its translation, and the windows describe them in the
// language they speak. Plain C++: both the drawing program and the program
// link it.

#include "wire/Translatable.h"

#include <functional>
#include <string>
#include <vector>

namespace res {

inline constexpr const char* WORDS_CONTEXT = "res::Words";

// The label above the step numeral in the left column of the step pictures.
inline constexpr const char* STEP_LABEL = KV_TRANSLATE_NOOP("res::Words", "STEP");

struct PictureWords {
    int id = 0;
    std::vector<std::string> marks;  // the maker's lettering: name and tag line
    int step = 0;                    // the numeral in the left column; 0: none
    std::string title;
    std::string subtitle;               // under the title; may be empty
    std::vector<std::string> body;      // the paragraphs, top down
    std::vector<std::string> captions;  // the words on the drawings, in reading order
    std::string stepLabel = {};         // above the numeral (STEP_LABEL); empty without a step
};

// The words of picture id, in English, or nullptr for an id without a picture.
const PictureWords* FindPictureWords(int id);

// A word of the table in another language: given the English text, its
// translation (the English text where there is none).
using Translate = std::function<std::string(const char* english)>;

// english in the language translate gives: every piece translated except
// those that stay as they are. An empty translate leaves English.
PictureWords Translated(const PictureWords& english, const Translate& translate);

// The pieces that are the same in every language: the maker's name, the
// support line's number, a numeral.
bool StaysAsItIs(const std::string& text);

// Every text the picture shows, one entry for each piece drawn on its own:
// the column's label and numeral, the marks, title, subtitle, paragraphs
// and captions.
std::vector<std::string> DrawnTexts(const PictureWords& words);

// The picture's words as a screen reader should hear them, in the language
// translate gives (English without it): "Step n." for the column, then each
// piece in reading order as a sentence of its own, line breaks inside a
// piece read as blanks. Empty for an id without words.
std::string PictureDescription(int id, const Translate& translate = {});

}  // namespace res
