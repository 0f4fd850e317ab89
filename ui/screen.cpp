#include "ui/screen.h"

#include <QBackingStore>
#include <QCloseEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "ui/click_guard.h"
#include "ui/display_area.h"
#include "ui/label_button.h"
#include "ui/screen_fit.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

Screen::Screen(ScreenContext& context, ScreenId id, const QString& caption, QWidget* parent)
    : QWidget(parent, Qt::Window),
      ctx(context),
      m_id(id),
      m_clickGuard(new ClickGuard(context.clock, this)),
      m_scaler(new ScreenScaler(this)) {
    setWindowTitle(caption);
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::black);
    setPalette(p);
    // The screen paints every pixel itself (picture over the design area, the window colour
    // elsewhere), so the toolkit's own fill of the whole window beforehand is skipped: at large
    // sizes that fill costs as much as copying the picture.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Screen::~Screen() = default;

double Screen::scale() const {
    return m_scaler->scale();
}

QRect Screen::contentRect() const {
    if (!m_scaler->active())
        return QRect(QPoint(0, 0), m_design.isValid() ? m_design : size());
    return QRect(m_scaler->origin(), screen_fit::scaledSize(m_design, m_scaler->scale()));
}

QRect Screen::toScreen(const QRect& design) const {
    return m_scaler->toScreen(design);
}

QPoint Screen::toScreen(QPoint design) const {
    return m_scaler->toScreen(design);
}

double Screen::scaleOf(const QWidget* widget) {
    const auto* screen = qobject_cast<const Screen*>(widget ? widget->window() : nullptr);
    return screen ? screen->scale() : 1.0;
}

void Screen::setClientSizeTwips(int widthTwips, int heightTwips) {
    m_design = QSize(tw(widthTwips), tw(heightTwips));
    // Until the screen is fitted, it is its design size: the screen's code lays out in it.
    setFixedSize(m_design);
}

void Screen::fitWindow() {
    if (!m_design.isValid())
        return;
    DisplayArea& display = ctx.host.display();
    const bool full = ctx.host.fullScreen();
    if (full) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        display.setFullScreen(this, true);
    } else {
        if (m_fullScreen || windowState().testFlag(Qt::WindowFullScreen))
            display.setFullScreen(this, false);
        const QRect area = display.workArea(this);
        const QMargins frame = display.frame();
        const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
        const QSize client = screen_fit::scaledSize(
            m_design, screen_fit::scaleFor(m_design, area.size(), frameSize));
        setFixedSize(client);
        // The framed window is centred. Placed by its client area, which does not depend on
        // what the desktop believes about the frame at this moment.
        m_clientPosition = QPoint(
            area.x() + (area.width() - client.width() - frameSize.width()) / 2 + frame.left(),
            area.y() + (area.height() - client.height() - frameSize.height()) / 2 + frame.top());
        setGeometry(QRect(m_clientPosition, client));
        m_positionChecked = false;
        m_fittedFrame = frame;
    }
    m_fullScreen = full;
    m_fitted = true;
    layoutContent();
}

void Screen::layoutContent() {
    if (!m_design.isValid())
        return;
    const screen_fit::Placement placement = screen_fit::placeIn(m_design, size());
    if (m_scaler->active() && placement.scale == m_scaler->scale() &&
        placement.origin == m_scaler->origin()) {
        return;
    }
    m_scaler->apply(placement.scale, placement.origin);
    m_scaled = QImage();
    update();
}

void Screen::checkFrame() {
    m_frameCheckPending = false;
    if (!isVisible() || m_fullScreen || !windowHandle())
        return;
    // Before the window is exposed the desktop may not have framed it yet, and until it has
    // the fitted size (leaving full screen takes the desktop a moment) frame and place are not
    // settled: the next paint looks again.
    if (!windowHandle()->isExposed() || size() != minimumSize()) {
        m_frameCheckPending = true;
        return;
    }
    const QMargins measured = windowHandle()->frameMargins();
    if (measured != m_measuredFrame) {
        m_measuredFrame = measured;
        DisplayArea& display = ctx.host.display();
        display.noteFrame(measured);
        if (display.frame() != m_fittedFrame) {
            fitWindow();
            return;
        }
    }
    // A desktop that restores a window from full screen may put it back where it was before:
    // it is put where it belongs, once; later moves are the player's own.
    if (!m_positionChecked) {
        m_positionChecked = true;
        if (geometry().topLeft() != m_clientPosition)
            setGeometry(QRect(m_clientPosition, size()));
    }
}

void Screen::setVisible(bool visible) {
    if (visible && !m_fitted)
        fitWindow();
    QWidget::setVisible(visible);
}

bool Screen::event(QEvent* event) {
    if (event->type() == scaleChangeEventType()) {
        for (const ShownPicture& shown : m_pictures) drawPicture(shown);
        return true;
    }
    return QWidget::event(event);
}

void Screen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_fitted)
        layoutContent();
}

void Screen::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (m_fitted && !m_fullScreen)
        checkFrame();
}

void Screen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_picturesDropped) {
        m_picturesDropped = false;
        if (m_scaler->active()) {
            for (const ShownPicture& shown : m_pictures) drawPicture(shown);
        }
    }
    m_clickGuard->appeared(this);
    // The desktop frames a window once it is mapped; the first paint comes after that.
    m_frameCheckPending = true;
    if (QWindow* window = windowHandle()) {
        connect(window, &QWindow::screenChanged, this, &Screen::fitWindow, Qt::UniqueConnection);
    }
}

void Screen::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The pointer leaves with the screen: the entry it was over (the one just clicked) is not
    // lit when the screen comes back.
    restButtons();
    // A hidden screen (the main menu during a game) holds no drawings; they are made again when
    // it is shown (or taken from the kept ones).
    m_scaled = QImage();
    for (const ShownPicture& shown : m_pictures) {
        if (shown.label)
            shown.label->setPixmap(QPixmap());
    }
    m_picturesDropped = !m_pictures.empty();
    // So does the window's backing store, a whole window of pixels: it shrinks to one pixel (an
    // empty one would upset the X11 shared-memory store), and the first paint after the next show
    // makes it again at the window's size.
    if (QBackingStore* store = backingStore())
        store->resize(QSize(1, 1));
}

void Screen::setBackgroundPicture(const QString& fileName) {
    m_background = Picture(ctx.programFile(fileName));
    m_scaled = QImage();
    update();
}

bool Screen::showPicture(QLabel* label, const QString& fileName) {
    std::erase_if(m_pictures, [label](const ShownPicture& shown) {
        return shown.label == label || !shown.label;
    });
    Picture picture(ctx.programFile(fileName));
    if (picture.isNull()) {
        label->clear();
        return false;
    }
    m_pictures.push_back({label, std::move(picture)});
    // Before the screen is laid out the label's size is not yet the shown one: it is drawn
    // when the scale is set.
    if (m_scaler->active())
        drawPicture(m_pictures.back());
    return true;
}

void Screen::drawPicture(const ShownPicture& shown) {
    if (shown.label)
        shown.label->setPixmap(
            shown.picture.render(shown.label->size(), devicePixelRatioF(), m_keepsDrawings));
}

void Screen::mouseMoveEvent(QMouseEvent* event) {
    restButtons();
    QWidget::mouseMoveEvent(event);
}

void Screen::restButtons() {
    for (LabelButton* button : findChildren<LabelButton*>())
        button->setTextColour(QColor(255, 255, 255));
}

void Screen::settle() {
    if (m_settled)
        return;
    m_settled = true;
    afterFirstFrame();
    m_scaler->showDocuments();
    emit settled();
}

void Screen::paintEvent(QPaintEvent* event) {
    if (!m_painted) {
        // Queued: runs once this frame has gone to the display.
        m_painted = true;
        QMetaObject::invokeMethod(this, &Screen::settle, Qt::QueuedConnection);
    }
    if (m_frameCheckPending) {
        m_frameCheckPending = false;
        QMetaObject::invokeMethod(this, &Screen::checkFrame, Qt::QueuedConnection);
    }
    // Drawn once per size and pixel ratio, then only the part that needs repainting is copied.
    // The bars beside the design area (and a screen without picture) get the window colour.
    const QRect content = contentRect();
    const qreal ratio = devicePixelRatioF();
    const QSize target(static_cast<int>(std::lround(content.width() * ratio)),
                       static_cast<int>(std::lround(content.height() * ratio)));
    if (!m_background.isNull() && m_scaled.size() != target)
        m_scaled = m_background.image(content.size(), ratio, m_keepsDrawings);
    QPainter painter(this);
    const QBrush window = palette().brush(QPalette::Window);
    // Only what is exposed: the controls that cover the screen (the intro covers most of the
    // menu) are not painted over first.
    const QRegion picture = m_scaled.isNull() ? QRegion() : event->region() & content;
    for (const QRect& bar : event->region().subtracted(picture))
        painter.fillRect(bar, window);
    for (const QRect& area : picture) {
        if (m_scaled.hasAlphaChannel())
            painter.fillRect(area, window);
        const QPointF from = QPointF(area.topLeft() - content.topLeft()) * ratio;
        painter.drawImage(area, m_scaled, QRectF(from, QSizeF(area.size()) * ratio));
    }
}

void Screen::controlsUncovered() {
    m_clickGuard->appeared(this);
}

void Screen::closeEvent(QCloseEvent* event) {
    event->ignore();
    ctx.host.quit();
}
