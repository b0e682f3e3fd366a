// The yardstick: a bare Qt program that shows one 600 x 400 picture in a
// frameless window and ends after its first paint. With --text it also
// draws one line of text on it, and so pays for Qt's font database as any
// window with text does.
#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "bench/startup/FirstPaint.h"

namespace {

class Picture : public QWidget {
public:
    Picture(QImage image, bool text)
        : QWidget(nullptr, Qt::FramelessWindowHint), m_image(std::move(image)), m_text(text) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
        if (m_text) painter.drawText(20, 30, QStringLiteral("Welcome"));
        if (m_painted) return;
        m_painted = true;
        startup::ReportFirstPaint();
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }

private:
    QImage m_image;
    bool m_text;
    bool m_painted = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QImage image(600, 400, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 600, y * 255 / 400, 96));
    const bool text = argc > 1 && QByteArray(argv[1]) == "--text";
    Picture picture(image, text);
    picture.resize(600, 400);
    picture.show();
    return app.exec();
}
