#include "setup/frm_spielerauswahl.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "state/mdl_variable.h"
#include "ui/accessible_names.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/message_boxes.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace {

constexpr int kPictureWidth = 185;
constexpr int kPictureHeight = 305;
constexpr int kPictureTop = 210;

// A companion picture. A taken companion is disabled: its picture stays visible, but darkened
// and with little colour, so that the children see it is no longer free.
class CompanionPicture : public PlainLabel {
  public:
    using PlainLabel::PlainLabel;

  protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::EnabledChange)
            m_dimmed = QPixmap();
        QLabel::changeEvent(event);
    }

    void paintEvent(QPaintEvent*) override {
        const QPixmap picture = pixmap();
        if (picture.isNull())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (isEnabled()) {
            painter.drawPixmap(rect(), picture);
            // The keyboard's focus: a frame as on the label-buttons.
            if (hasFocus() && m_keyboardFocus) {
                painter.setPen(QPen(LabelButton::kFocusFrame, 4));
                painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
            }
            return;
        }
        // Drawn anew when the picture is (at another scale).
        if (m_dimmed.isNull() || m_dimmedFrom != picture.cacheKey()) {
            m_dimmed = dimmed(picture);
            m_dimmedFrom = picture.cacheKey();
        }
        painter.drawPixmap(rect(), m_dimmed);
    }

    // The frame shows while the keyboard brought the focus here, not when the window merely
    // handed its focus to its first control.
    void focusInEvent(QFocusEvent* event) override {
        m_keyboardFocus =
            event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        QLabel::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        m_keyboardFocus = false;
        QLabel::focusOutEvent(event);
        update();
    }

  private:
    // The picture with most of its colour taken out, at a bit over a third of its brightness.
    static QPixmap dimmed(const QPixmap& picture) {
        QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const int r = qRed(line[x]);
                const int g = qGreen(line[x]);
                const int b = qBlue(line[x]);
                const int grey = qGray(r, g, b);
                // A quarter of the colour is kept, then everything is darkened.
                auto dim = [grey](int c) { return (grey * 3 + c) * 38 / 400; };
                line[x] = qRgb(dim(r), dim(g), dim(b));
            }
        }
        return QPixmap::fromImage(image);
    }

    QPixmap m_dimmed;
    qint64 m_dimmedFrom = 0;
    bool m_keyboardFocus = false;
};

void makeWhite(QLabel* label) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(p);
}

}  // namespace

frm_spielerauswahl::frm_spielerauswahl(ScreenContext& context)
    : Screen(context, ScreenId::frm_spielerauswahl, QStringLiteral("Form1")),
      m_choice(context.state) {
    setObjectName(QStringLiteral("frm_spielerauswahl"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QString::fromLatin1(media::kBackgroundCompanions));

    lbl_auswahl = new PlainLabel(this);
    lbl_auswahl->setObjectName(QStringLiteral("lbl_auswahl"));
    design::setFont(lbl_auswahl, impactFont(24));
    lbl_auswahl->setTextFormat(Qt::PlainText);
    lbl_auswahl->setAlignment(Qt::AlignCenter);
    makeWhite(lbl_auswahl);
    design::place(lbl_auswahl, 0, 50, designSize().width(), 130);

    const int gap =
        (designSize().width() - companions::kCount * kPictureWidth) / (companions::kCount + 1);
    for (int place = 0; place < companions::kCount; ++place) {
        const int index = companions::kScreenOrder[place];
        const int x = gap + place * (kPictureWidth + gap);

        auto* picture = new CompanionPicture(this);
        picture->setObjectName(QStringLiteral("pct_spieler_%1").arg(index));
        design::place(picture, x, kPictureTop, kPictureWidth, kPictureHeight);
        showPicture(picture, companions::pictureFile(index));
        picture->setCursor(Qt::PointingHandCursor);
        picture->installEventFilter(this);
        // Chosen by Tab and Return or Space too; a screen reader reads it as a button.
        picture->setFocusPolicy(Qt::TabFocus);
        picture->setProperty(accessibility::kKeyButton, true);
        picture->setAccessibleName(QStringLiteral("Begleiter ") + companions::companionName(index));
        pct_spieler[index] = picture;

        auto* name = new PlainLabel(companions::companionName(index), this);
        name->setObjectName(QStringLiteral("lbl_namen_%1").arg(index));
        // Shows the name the player typed once the companion is taken.
        name->setTextFormat(Qt::PlainText);
        design::setFont(name, impactFont(15.75));
        name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        makeWhite(name);
        design::place(name, x - gap / 2, kPictureTop + kPictureHeight + 12, kPictureWidth + gap,
                      40);
        lbl_namen[index] = name;
    }
}

void frm_spielerauswahl::load() {
    naechste_auswahl(m_choice.start());
}

bool frm_spielerauswahl::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool choose = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
                            key->key() == Qt::Key_Space;
        for (int index = 0; choose && index < companions::kCount; ++index) {
            if (watched == pct_spieler[index]) {
                if (!key->isAutoRepeat())
                    pct_spieler_Click(index);
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        for (int index = 0; index < companions::kCount; ++index) {
            if (watched == pct_spieler[index] && mouse->button() == Qt::LeftButton) {
                pct_spieler_Click(index);
                return true;
            }
        }
    }
    return Screen::eventFilter(watched, event);
}

void frm_spielerauswahl::pct_spieler_Click(int index) {
    if (index < 0 || index >= companions::kCount || !pct_spieler[index]->isEnabled())
        return;
    const int player = m_choice.playerToChoose();
    const CompanionChoice::Outcome outcome = m_choice.choose(index);
    if (outcome == CompanionChoice::Outcome::Ignored)
        return;
    lbl_namen[index]->setText(ctx.state.spieler[player].name);
    pct_spieler[index]->setEnabled(false);
    naechste_auswahl(outcome == CompanionChoice::Outcome::AllChosen);
}

void frm_spielerauswahl::naechste_auswahl(bool allChosen) {
    lbl_auswahl->setText(m_choice.prompt());
    if (!allChosen)
        return;
    // Loading the board without showing it: it prepares the turn behind the loading screen and
    // shows itself when ready.
    ctx.host.load(ScreenId::frm_main);
    ctx.host.close(ScreenId::frm_spielerauswahl);
}

void frm_spielerauswahl::closeEvent(QCloseEvent* event) {
    event->ignore();
    // The screen may be closed while the box is open (the board replaces it): only the owner
    // is used after the question.
    ScreenHost& host = ctx.host;
    if (ctx.messages.ask(this, quitGameQuestion()) == MsgAnswer::Yes)
        host.quit();
}
