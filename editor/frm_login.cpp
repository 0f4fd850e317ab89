#include "editor/frm_login.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>

#include "editor/kennwort.h"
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
    connect(Text2, &QLineEdit::returnPressed, this, &frm_login::submit);

    lbl_login = new LabelButton(QStringLiteral("Login"), this);
    lbl_login->setObjectName(QStringLiteral("lbl_login"));
    design::setFont(lbl_login, impactFont(24));
    lbl_login->setAlignment(Qt::AlignCenter);
    design::place(lbl_login, tw(6600), tw(6000), tw(2145), tw(700));
    connect(lbl_login, &LabelButton::clicked, this, &frm_login::submit);

    // Shown only when the stored password record is missing or damaged.
    m_recordNotice = new PlainLabel(
        QStringLiteral("Der gespeicherte Kennwort-Eintrag (pelunar.ini) "
                       "fehlt oder ist beschädigt; der Editor bleibt "
                       "gesperrt.\n"
                       "Neues Kennwort setzen: %1\n"
                       "ausführen und Pelunar neu starten.")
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
    m_recordNotice->setVisible(!isUsablePasswordRecord(ctx.state.kennwort));
    Text2->setFocus();
}

void frm_login::submit() {
    // One submission only: Enter and a click in quick succession must not open two screens.
    if (m_submitted)
        return;
    m_submitted = true;
    if (!isUsablePasswordRecord(ctx.state.kennwort)) {
        // Nothing to check against: back to the menu, as for a wrong password.
        finish(false);
        return;
    }
    m_checking = true;
    lbl_login->setEnabled(false);
    Text2->setReadOnly(true);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    m_waitCursor = true;
    ctx.passwordChecks.run(ctx.state.kennwort, Text2->text(), this,
                           [this](bool accepted) { finish(accepted); });
}

void frm_login::finish(bool accepted) {
    m_checking = false;
    endWaitCursor();
    emit passwordChecked(accepted);
    ctx.host.show(accepted ? ScreenId::frm_db : ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_login);
}

void frm_login::endWaitCursor() {
    if (!m_waitCursor)
        return;
    m_waitCursor = false;
    QGuiApplication::restoreOverrideCursor();
}
