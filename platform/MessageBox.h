#pragma once
// Modal message boxes with an OK button alone, and the seam through which
// tests see and answer them without a person.

#include <functional>
#include <string>

class QWidget;

namespace platform {

class Dialog;

// Shows text under caption (texts for people, UTF-8: Texts.h), modal over
// owner (or the application when null), and returns IDOK once closed.
int MessageBox(Dialog* owner, const std::string& text, const std::string& caption);
int MessageBox(QWidget* owner, const std::string& text, const std::string& caption);

// An application-level box: captioned with the program file's base name.
int AfxMessageBox(const std::string& text);

// The program file's base name ("kvwizard" for /usr/bin/kvwizard).
std::string ProgramBaseName();

// While a handler is set, boxes are handed to it instead of being shown; it
// stands for the user reading the box and pressing OK. nullptr restores the
// real boxes.
using MessageBoxHandler = std::function<void(const std::string& text, const std::string& caption)>;
void SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace platform
