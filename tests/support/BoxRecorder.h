#pragma once
// Stands for the user who reads each message box and presses OK: while a
// recorder lives, boxes are recorded instead of shown.
#include <ostream>
#include <string>
#include <vector>

#include "platform/MessageBox.h"

namespace kvtest {

class BoxRecorder {
public:
    struct Box {
        std::string text, caption;
        bool operator==(const Box&) const = default;
    };
    BoxRecorder() {
        platform::SetMessageBoxHandler([this](const std::string& text, const std::string& caption) {
            boxes.push_back({text, caption});
        });
    }
    ~BoxRecorder() { platform::SetMessageBoxHandler(nullptr); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<Box> boxes;
};

inline void PrintTo(const BoxRecorder::Box& b, std::ostream* os) {
    *os << "\"" << b.text << "\" / \"" << b.caption << "\"";
}

}  // namespace kvtest
