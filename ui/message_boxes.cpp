/*
 * Builds the game's message boxes. makeMessageBox() styles a QMessageBox subclass with a palette,
 * a style sheet, an icon and fonts scaled to the screen that raised it, and adds German buttons by
 * role. answerOf() maps the clicked button's role back to a MsgAnswer. QtMessageBoxes::ask() runs
 * both around a modal exec(), and GameMessageBox centres itself once it is shown.
 */
#include "ui/message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include "ui/dark_style.h"
#include "ui/fonts.h"
#include "ui/screen.h"
#include "ui/screen_fit.h"

namespace {

// Point sizes of the box's text (as the board's captions) and buttons at scale 1.
constexpr double kTextPoints = 15.75;
constexpr double kButtonPoints = 14;
// Side of the icon at scale 1.
constexpr int kIconSide = 40;

QString rgb(const QColor& c) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Measures in design pixels; scaled as a screen's style sheets are.
QString sheet(double scale) {
    // Each design length goes through screen_fit::mapLength() at the box's scale and gets a "px"
    // suffix for the style sheet.
    const auto px = [scale](int design) {
        return QString::number(screen_fit::mapLength(design, scale)) + QLatin1String("px");
    };
    // Placeholders are filled by number. %6 appears twice, so the box and the buttons share the
    // px(2) border, and %10 is filled by the second arg() call.
    return QStringLiteral(
               "QMessageBox { background: %1; border: %6 solid %3; }"
               "QLabel { color: white; background: transparent; }"
               "QPushButton { color: white; background: %2; border: %6 solid %4; "
               "border-radius: %7; padding: %8 %9; min-width: %10; }"
               "QPushButton:default, QPushButton:focus { border-color: %3; }"
               "QPushButton:hover { color: rgb(255,0,0); }"
               "QPushButton:pressed { background: %5; }")
        .arg(rgb(dark_style::kListBase), rgb(QColor(34, 40, 62)), rgb(dark_style::kAccent),
             rgb(QColor(92, 100, 124)), rgb(dark_style::kSelection), px(2), px(6), px(6), px(20))
        .arg(px(80));
}

// The scale of the screen that raised the box; without one, the scale of the active screen,
// else the one a screen would get on the primary monitor.
double scaleFor(QWidget* parent) {
    // A parent wins. Without one, the active window is used if it is a Screen; otherwise the scale
    // is computed for the primary monitor, and it falls back to 1.0 when there is no monitor.
    if (parent)
        return Screen::scaleOf(parent);
    if (const auto* active = qobject_cast<Screen*>(QApplication::activeWindow()))
        return active->scale();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary)
        return 1.0;
    return screen_fit::scaleFor(kScreenDesignSize, primary->availableGeometry().size());
}

class GameMessageBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    // The box has its final size only now: it is centred on the screen that raised it.
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        QRect area;
        // The target is the parent's top-level window, else the primary screen's available area.
        // An empty area leaves Qt's own placement. For example, a 1920×1080 area and a 400×200
        // frame give a position of (760, 440).
        if (parentWidget()) {
            area = parentWidget()->window()->geometry();
        } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
            area = primary->availableGeometry();
        }
        if (!area.isEmpty()) {
            const QSize box = frameGeometry().size();
            move(area.x() + (area.width() - box.width()) / 2,
                 area.y() + (area.height() - box.height()) / 2);
        }
    }
};

QStyle::StandardPixmap iconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::Information:
            return QStyle::SP_MessageBoxInformation;
        case MsgIcon::Exclamation:
            return QStyle::SP_MessageBoxWarning;
        case MsgIcon::Critical:
            return QStyle::SP_MessageBoxCritical;
        case MsgIcon::Question:
            return QStyle::SP_MessageBoxQuestion;
        case MsgIcon::None:
            break;
    }
    return QStyle::SP_CustomBase;
}

}  // namespace

MsgRequest quitGameQuestion() {
    MsgRequest request;
    request.title = QStringLiteral("Spiel beenden");
#ifdef Q_OS_WIN
    request.text =
        QStringLiteral("Wollen Sie das Spiel komplett beenden und zu Windows zurückkehren?");
#else
    request.text =
        QStringLiteral("Wollen Sie das Spiel komplett beenden und zum Desktop zurückkehren?");
#endif
    request.buttons = MsgButtons::YesNo;
    request.defaultButton = MsgAnswer::No;
    return request;
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const MsgRequest& request) {
    auto box = std::make_unique<GameMessageBox>(parent);
    const double scale = scaleFor(parent);
    // An empty title becomes "Pelunar".
    box->setWindowTitle(request.title.isEmpty() ? QStringLiteral("Pelunar") : request.title);
    // Plain text, so player names in the message show as typed.
    box->setTextFormat(Qt::PlainText);
    box->setText(request.text);

    QPalette p = box->palette();
    p.setColor(QPalette::Window, dark_style::kListBase);
    p.setColor(QPalette::WindowText, Qt::white);
    p.setColor(QPalette::Button, QColor(34, 40, 62));
    p.setColor(QPalette::ButtonText, Qt::white);
    box->setPalette(p);
    box->setStyleSheet(sheet(scale));
    box->setFont(impactFont(kTextPoints * scale));

    if (request.icon != MsgIcon::None) {
        const int side = screen_fit::mapLength(kIconSide, scale);
        // The parent's pixel ratio keeps the icon sharp on that window's monitor.
        const qreal ratio = parent ? parent->devicePixelRatioF() : qApp->devicePixelRatio();
        box->setIconPixmap(box->style()
                               ->standardIcon(iconOf(request.icon), nullptr, box.get())
                               .pixmap(QSize(side, side), ratio));
    }

    if (request.buttons == MsgButtons::Ok) {
        QPushButton* ok = box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
        box->setDefaultButton(ok);
        // In an OK box, Escape also answers OK.
        box->setEscapeButton(ok);
    } else {
        QPushButton* yes = box->addButton(QStringLiteral("Ja"), QMessageBox::YesRole);
        QPushButton* no = box->addButton(QStringLiteral("Nein"), QMessageBox::NoRole);
        box->setDefaultButton(request.defaultButton == MsgAnswer::No ? no : yes);
        // Escape answers "Nein", whatever the default button is.
        box->setEscapeButton(no);
    }
    // Buttons set their font themselves: a style sheet stops them from taking the box's.
    const QFont buttonFont = impactFont(kButtonPoints * scale);
    // The font and cursor are set after all buttons exist, so every added button gets them.
    for (QAbstractButton* button : box->buttons()) {
        button->setFont(buttonFont);
        button->setCursor(Qt::CrossCursor);
    }
    return box;
}

MsgAnswer answerOf(const QMessageBox& box, MsgButtons buttons) {
    if (buttons == MsgButtons::Ok)
        return MsgAnswer::Ok;
    const QAbstractButton* clicked = box.clickedButton();
    // When no button was clicked, for example after Escape, the answer is No. The const_cast is
    // there only because buttonRole() takes a non-const pointer.
    return clicked && box.buttonRole(const_cast<QAbstractButton*>(clicked)) == QMessageBox::YesRole
               ? MsgAnswer::Yes
               : MsgAnswer::No;
}

MsgAnswer QtMessageBoxes::ask(QWidget* parent, const MsgRequest& request) {
    const std::unique_ptr<QMessageBox> box = makeMessageBox(parent, request);
    box->exec();
    // The answer is read before the unique_ptr destroys the box at the end of this function.
    return answerOf(*box, request.buttons);
}
