#include "ui/screen.h"

#include <QGuiApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "ui/label_button.h"
#include "ui/screen_host.h"

Screen::Screen(ScreenContext& context, ScreenId id, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window), ctx(context), m_id(id) {
    setWindowTitle(caption);
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
}

void Screen::setClientSizeTwips(int widthTwips, int heightTwips) {
    setFixedSize(tw(widthTwips), tw(heightTwips));
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

void Screen::setBackgroundPicture(const QString& fileName) {
    m_background = QPixmap(ctx.workingFile(fileName));
    update();
}

void Screen::mouseMoveEvent(QMouseEvent* event) {
    for (LabelButton* button : findChildren<LabelButton*>()) button->setTextColour(QColor(255, 255, 255));
    QWidget::mouseMoveEvent(event);
}

void Screen::paintEvent(QPaintEvent* event) {
    if (!m_background.isNull()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), m_background);
        return;
    }
    QWidget::paintEvent(event);
}

void Screen::closeEvent(QCloseEvent* event) {
    event->ignore();
    ctx.host.quit();
}
