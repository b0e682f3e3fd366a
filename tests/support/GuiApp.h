#pragma once
// One QApplication for a whole GUI test program, made before the first test.

#include "platform/Application.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kvtest {

class GuiApp : public testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "kvtest";
        static char* argv[] = {name, nullptr};
        if (!QApplication::instance()) m_app = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        platform::DestroyApplication(m_app);
        m_app = nullptr;
    }

private:
    QApplication* m_app = nullptr;
};

// Registered by static initialisation in each GUI test program.
inline testing::Environment* const GUI_APP = testing::AddGlobalTestEnvironment(new GuiApp);

}  // namespace kvtest
