#include "ui/screen.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

#include "ui/click_guard.h"
#include "ui/label_button.h"
#include "ui/screen_host.h"

Screen::Screen(ScreenContext& context, ScreenId id, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx(context),
      m_id(id),
      m_clickGuard(new ClickGuard(context.clock, this)) {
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
    m_scaled = QPixmap();
    update();
}

void Screen::mouseMoveEvent(QMouseEvent* event) {
    for (LabelButton* button : findChildren<LabelButton*>())
        button->setTextColour(QColor(255, 255, 255));
    QWidget::mouseMoveEvent(event);
}

void Screen::paintEvent(QPaintEvent* event) {
    if (!m_background.isNull()) {
        // Scale once per size and pixel ratio, then copy only the part that needs repainting.
        const qreal ratio = devicePixelRatioF();
        const QSize target = size() * ratio;
        if (m_scaled.size() != target) {
            m_scaled =
                m_background.size() == target
                    ? m_background
                    : m_background.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_scaled.setDevicePixelRatio(ratio);
        }
        QPainter painter(this);
        const QRect area = event->rect();
        painter.drawPixmap(area, m_scaled,
                           QRectF(area.topLeft() * ratio, area.size() * ratio).toRect());
        return;
    }
    QWidget::paintEvent(event);
}

void Screen::controlsUncovered() {
    m_clickGuard->appeared(this);
}

void Screen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_clickGuard->appeared(this);
}

void Screen::closeEvent(QCloseEvent* event) {
    event->ignore();
    ctx.host.quit();
}
