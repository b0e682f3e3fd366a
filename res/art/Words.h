#pragma once
// The words each picture carries. The drawing program draws exactly these
// (it stops the build when a picture shows a text that is not here, or
// leaves one out), and the windows give them to screen readers as the
// page's description: one source, so what is heard is what is seen.
// Plain C++: both the drawing program and the program link it.

#include <string>
#include <vector>

namespace res {

// The label above the step numeral in the left column of the step pictures.
inline constexpr const char* STEP_LABEL = "STEP";

struct PictureWords {
    int id = 0;
    std::vector<std::string> marks;  // the maker's lettering: name and tag line
    int step = 0;                    // the numeral in the left column; 0: none
    std::string title;
    std::string subtitle;               // under the title; may be empty
    std::vector<std::string> body;      // the paragraphs, top down
    std::vector<std::string> captions;  // the words on the drawings, in reading order
};

// The words of picture id, or nullptr for an id without a picture.
const PictureWords* FindPictureWords(int id);

// Every text the picture shows, one entry for each piece drawn on its own:
// the column's label and numeral, the marks, title, subtitle, paragraphs
// and captions.
std::vector<std::string> DrawnTexts(const PictureWords& words);

// The picture's words as a screen reader should hear them: "Step n." for
// the column, then each piece in reading order as a sentence of its own,
// line breaks inside a piece read as blanks. Empty for an id without words.
std::string PictureDescription(int id);

}  // namespace res
