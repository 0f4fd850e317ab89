/*
 * Builds the login screen and runs one password attempt at a time. Each submission reads the
 * stored record afresh, asks the shared LoginThrottle whether a wait is still running, and
 * otherwise locks the input and hands the record and typed text to the context's password check
 * runner, whose callback is finish(). The flags m_checking and m_submitted keep submit() and
 * back() from acting twice or in the middle of a check. m_waitCursor pairs the one override cursor
 * with its single restore. A one-second timer, started and stopped only by showWait(), redraws the
 * countdown through tick_wartezeit().
 */
#include "editor/frm_login.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "editor/kennwort.h"
#include "editor/login_throttle.h"
#include "editor/password_check.h"
#include "state/mdl_variable.h"
#include "ui/fonts.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/plain_label.h"
#include "ui/screen_host.h"
#include "ui/screen_scaler.h"

namespace {

// A text field that only shows a caption: not editable, not focusable, no frame.
QLineEdit* captionField(QWidget* parent, const char* name, const QString& text) {
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(QLatin1String(name));
    field->setReadOnly(true);
    field->setFocusPolicy(Qt::NoFocus);
    field->setFrame(false);
    design::setFont(field, impactFont(14));
    // Shown as plain white text on the screen's background.
    field->setAttribute(Qt::WA_TranslucentBackground);
    // A transparent Base lets the background picture show through the box, and the text is drawn
    // white on it.
    QPalette p = field->palette();
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, Qt::white);
    field->setPalette(p);
    return field;
}

}  // namespace

frm_login::frm_login(ScreenContext& context)
    : Screen(context, ScreenId::frm_login, QStringLiteral("Form1")) {
    setObjectName(QStringLiteral("frm_login"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundLogin));

    Label1 = new PlainLabel(QStringLiteral("Datenbank LOGIN"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    design::setFont(Label1, impactFont(40));
    Label1->setAlignment(Qt::AlignCenter);
    design::place(Label1, tw(2400), tw(1800), tw(10545), tw(1400));
    QPalette heading = Label1->palette();
    heading.setColor(QPalette::WindowText, Qt::white);
    Label1->setPalette(heading);

    // Index 0 is the user caption and index 1 the password caption beside the password box.
    txt_benutzer[0] =
        captionField(this, "txt_benutzer_0", QStringLiteral("Benutzer:          Lehrer"));
    design::place(txt_benutzer[0], tw(4800), tw(4200), tw(5745), tw(480));
    txt_benutzer[1] = captionField(this, "txt_benutzer_1", QStringLiteral("Kennwort:"));
    design::place(txt_benutzer[1], tw(4800), tw(5000), tw(1700), tw(480));

    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setEchoMode(QLineEdit::Password);
    design::setFont(Text2, impactFont(14));
    design::place(Text2, tw(6600), tw(5000), tw(3945), tw(480));
    // The masking dots keep a little room from the box's edges.
    design::setTextMargins(Text2, QMargins(4, 0, 4, 0));
    // Enter in the password box and a click on Login both lead to the same submit(), whose guards
    // keep a quick pair of them from starting two checks.
    connect(Text2, &QLineEdit::returnPressed, this, &frm_login::submit);

    lbl_login = new LabelButton(QStringLiteral("Login"), this);
    lbl_login->setObjectName(QStringLiteral("lbl_login"));
    design::setFont(lbl_login, impactFont(24));
    lbl_login->setAlignment(Qt::AlignCenter);
    design::place(lbl_login, tw(6600), tw(6000), tw(2145), tw(700));
    connect(lbl_login, &LabelButton::clicked, this, &frm_login::submit);

    lbl_zurueck = new LabelButton(QStringLiteral("Zurück"), this);
    lbl_zurueck->setObjectName(QStringLiteral("lbl_zurueck"));
    design::setFont(lbl_zurueck, impactFont(24));
    lbl_zurueck->setAlignment(Qt::AlignCenter);
    design::place(lbl_zurueck, tw(8845), tw(6000), tw(1700), tw(700));
    connect(lbl_zurueck, &LabelButton::clicked, this, &frm_login::back);

    lbl_meldung = new PlainLabel(QString(), this);
    lbl_meldung->setObjectName(QStringLiteral("lbl_meldung"));
    lbl_meldung->setTextFormat(Qt::PlainText);
    lbl_meldung->setWordWrap(true);
    lbl_meldung->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    design::setFont(lbl_meldung, impactFont(16));
    // Where the record's notice would be: the two never show together (without a record nothing
    // is checked, so nothing is wrong and nobody waits).
    design::place(lbl_meldung, tw(3000), tw(7700), tw(9345), tw(2000));
    QPalette warning = lbl_meldung->palette();
    warning.setColor(QPalette::WindowText, QColor(255, 200, 0));
    lbl_meldung->setPalette(warning);

    // Stays stopped until showWait() finds a wait; each timeout redraws the remaining seconds.
    m_waitTimer = new QTimer(this);
    m_waitTimer->setInterval(1000);
    connect(m_waitTimer, &QTimer::timeout, this, &frm_login::tick_wartezeit);

    // Shown only when the stored password record is missing or damaged.
    m_recordNotice = new PlainLabel(
        QStringLiteral("Der gespeicherte Kennwort-Eintrag (pelunar.ini) "
                       "fehlt oder ist beschädigt; der Editor bleibt "
                       "gesperrt.\n"
                       "Neues Kennwort setzen: %1\n"
                       "ausführen; es gilt bei der nächsten Anmeldung.")
            .arg(context.installed ? QStringLiteral("im Terminal\npelunar-admin password")
                                   : QStringLiteral("im Arbeitsordner des Spiels\n"
                                                    "./pelunar-admin password")),
        this);
    m_recordNotice->setObjectName(QStringLiteral("recordNotice"));
    m_recordNotice->setTextFormat(Qt::PlainText);
    m_recordNotice->setWordWrap(true);
    m_recordNotice->setAlignment(Qt::AlignCenter);
    design::setFont(m_recordNotice, impactFont(14));
    design::place(m_recordNotice, tw(3000), tw(7700), tw(9345), tw(2000));
    QPalette notice = m_recordNotice->palette();
    notice.setColor(QPalette::WindowText, QColor(255, 200, 0));
    m_recordNotice->setPalette(notice);
    m_recordNotice->hide();

    // The password box comes first in the tab order and holds the focus when the screen opens.
    setTabOrder(Text2, txt_benutzer[0]);
    setFocusProxy(Text2);
}

frm_login::~frm_login() {
    // Closed while a check runs (the program ends): the cursor must not stay busy.
    endWaitCursor();
}

void frm_login::load() {
    // A wait left from earlier attempts shows as soon as the screen opens, because the throttle
    // outlives the screen. Without a usable record only the notice shows, since both texts share
    // one place.
    const bool usable = isUsablePasswordRecord(loadPasswordRecord(ctx.dataFolder));
    m_recordNotice->setVisible(!usable);
    if (usable)
        showWait();
    Text2->setFocus();
}

void frm_login::say(const QString& text) {
    lbl_meldung->setText(text);
}

bool frm_login::showWait(const QString& before) {
    // A context without a throttle never makes the screen wait.
    const qint64 remaining = ctx.loginThrottle ? ctx.loginThrottle->remainingMsecs() : 0;
    if (remaining <= 0) {
        m_waitTimer->stop();
        return false;
    }
    // Rounds up, so the text never reads 0 while time remains: 1 ms gives 1 second, 1000 ms gives
    // 1, and 1001 ms gives 2.
    const qint64 seconds = (remaining + 999) / 1000;
    // A leading message, such as the wrong-password line, keeps its own line above the countdown.
    QString text = before.isEmpty() ? QString() : before + QLatin1Char('\n');
    text += QStringLiteral(
                "Zu viele falsche Versuche: Bitte warten Sie noch %1, bevor Sie das "
                "Kennwort noch einmal eingeben.")
                .arg(seconds == 1 ? QStringLiteral("1 Sekunde")
                                  : QStringLiteral("%1 Sekunden").arg(seconds));
    say(text);
    // The running timer is left alone, so that the call made on each tick does not restart its
    // interval.
    if (!m_waitTimer->isActive())
        m_waitTimer->start();
    return true;
}

void frm_login::tick_wartezeit() {
    // Keeps the wrong-password line across ticks by reading it back from the label, where finish()
    // put it.
    const bool wrongSaid =
        lbl_meldung->text().startsWith(QStringLiteral("Das Kennwort ist falsch."));
    // When the wait is over, showWait() has already stopped the timer, so this final message is
    // shown once and is not overwritten.
    if (!showWait(wrongSaid ? QStringLiteral("Das Kennwort ist falsch.") : QString())) {
        say(QStringLiteral("Sie können das Kennwort jetzt wieder eingeben."));
    }
}

void frm_login::submit() {
    // One submission at a time, and none after the editor was opened: Enter and a click in
    // quick succession must not open two screens.
    if (m_submitted || m_checking)
        return;
    // The record as it stands now: a password changed while the game runs counts at once.
    const QString record = loadPasswordRecord(ctx.dataFolder);
    const bool usable = isUsablePasswordRecord(record);
    // The record may have changed since load(), so the notice follows the record read just now.
    m_recordNotice->setVisible(!usable);
    if (!usable) {
        // Nothing to check against: back to the menu.
        say(QString());
        // Reported as a failed check even though nothing was derived. back() then proceeds,
        // because neither flag is set yet.
        emit passwordChecked(false);
        back();
        return;
    }
    // While a wait runs, the typed text stays in the box and nothing is checked or counted.
    if (showWait())
        return;
    // Set before the input is locked, so that a further Enter, click or Escape is ignored until
    // finish() runs.
    m_checking = true;
    lbl_login->setEnabled(false);
    Text2->setReadOnly(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    // The runner gets the record read above, not a second read. Its result comes back through
    // finish().
    ctx.passwordChecks.run(record, Text2->text(), this,
                           [this](bool accepted) { finish(accepted); });
}

void frm_login::finish(bool accepted) {
    // Cleared first so that back() and submit() work again after a wrong password. The cursor is
    // restored before any handover.
    m_checking = false;
    endWaitCursor();
    if (accepted) {
        // Set before the handover, so that nothing typed or clicked afterwards can submit or go
        // back.
        m_submitted = true;
        if (ctx.loginThrottle)
            ctx.loginThrottle->recordSuccess();
        emit passwordChecked(true);
        ctx.host.show(m_next);
        ctx.host.close(ScreenId::frm_login);
        return;
    }
    // The failure is counted before showWait(), so that a wait it starts shows at once. With
    // kFreeTries = 5, a fourth wrong password gives waitAfter(4) = 0 and only the wrong-password
    // line, while a fifth gives 30000 ms and that line followed by a 30-second countdown.
    if (ctx.loginThrottle)
        ctx.loginThrottle->recordFailure();
    lbl_login->setEnabled(true);
    Text2->setReadOnly(false);
    // The box is emptied and focused again so the teacher can retype straight away.
    Text2->clear();
    Text2->setFocus();
    if (!showWait(QStringLiteral("Das Kennwort ist falsch.")))
        say(QStringLiteral("Das Kennwort ist falsch."));
    emit passwordChecked(false);
}

void frm_login::back() {
    // Not while a check runs, and not once the screen has handed over.
    if (m_checking || m_submitted)
        return;
    // Set before the handover, so that a second click or Escape cannot show the menu twice.
    m_submitted = true;
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_login);
}

void frm_login::keyPressEvent(QKeyEvent* event) {
    // Escape acts like "Zurück", with the same guards, and every other key goes to the base
    // screen.
    if (event->key() == Qt::Key_Escape) {
        back();
        return;
    }
    Screen::keyPressEvent(event);
}

void frm_login::endWaitCursor() {
    // Qt keeps override cursors on a stack, so the one set in submit() is restored exactly once,
    // whether from finish() or from the destructor.
    if (!m_waitCursor)
        return;
    m_waitCursor = false;
    QGuiApplication::restoreOverrideCursor();
}
