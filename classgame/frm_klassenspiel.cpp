/*
 * The menu screen that leads into a class lesson, with buttons to lead one, join one or go back.
 * On load it asks readinessOf what this computer can do, enables the two lesson buttons to match,
 * and shows the explanation in the hint label. Each button handler shows the next screen through
 * the screen host and then closes this one. m_left lets only the first handler act, so a double
 * click, or Escape after a click, cannot open a second screen.
 */
#include "classgame/frm_klassenspiel.h"

#include <QKeyEvent>
#include <QLabel>

#include "classgame/lesson_widgets.h"
#include "editor/frm_login.h"
#include "lesson/lesson_network.h"
#include "ui/label_button.h"
#include "ui/media_names.h"
#include "ui/screen_host.h"

frm_klassenspiel::frm_klassenspiel(ScreenContext& context)
    : Screen(context, ScreenId::frm_klassenspiel, QStringLiteral("Pelunar - Klassenspiel")) {
    setObjectName(QStringLiteral("frm_klassenspiel"));
    setClientSizeTwips(15345, 11490);
    setBackgroundPicture(QLatin1String(media::kBackgroundLesson));
    using namespace lesson_widgets;
    lbl_titel = label(this, "lbl_titel", 40, QRect(160, 90, 700, 100));
    lbl_titel->setText(QStringLiteral("Klassenspiel"));
    lbl_titel->setAlignment(Qt::AlignCenter);
    cmd_leiten = button(this, "cmd_leiten", QStringLiteral("Klassenspiel leiten"), 26,
                        QRect(300, 240, 460, 70));
    cmd_beitreten = button(this, "cmd_beitreten", QStringLiteral("Klassenspiel beitreten"), 26,
                           QRect(300, 330, 460, 70));
    cmd_zurueck = button(this, "cmd_zurueck", QStringLiteral("Zurück"), 20,
                         QRect(300, 420, 460, 60));
    lbl_hinweis = label(this, "lbl_hinweis", 13, QRect(120, 500, 780, 240),
                        QColor(255, 200, 0));
    connect(cmd_leiten, &LabelButton::clicked, this, &frm_klassenspiel::cmd_leiten_Click);
    connect(cmd_beitreten, &LabelButton::clicked, this, &frm_klassenspiel::cmd_beitreten_Click);
    connect(cmd_zurueck, &LabelButton::clicked, this, &frm_klassenspiel::cmd_zurueck_Click);
}

// Without a lesson network in the context, canJoin is cleared and canLead keeps the default of
// LessonReadiness. The explanation says how to get a build that has lessons.
lesson::LessonReadiness frm_klassenspiel::readinessOf(const ScreenContext& context) {
    if (context.lessons)
        return context.lessons->readiness();
    lesson::LessonReadiness none;
    none.canJoin = false;
    none.explanation = QStringLiteral(
        "Diese Ausgabe des Spiels wurde ohne Klassenspiel gebaut (die Bibliothek „libmosquitto“ "
        "fehlte beim Bauen). Bitte das Paket „libmosquitto-dev“ installieren und das Spiel neu "
        "bauen.");
    return none;
}

void frm_klassenspiel::load() {
    const lesson::LessonReadiness ready = readinessOf(ctx);
    cmd_leiten->setEnabled(ready.canLead);
    cmd_beitreten->setEnabled(ready.canJoin);
    lbl_hinweis->setText(ready.explanation);
}

void frm_klassenspiel::cmd_leiten_Click() {
    // Checking isEnabled here, not only on the button, keeps a direct call from leading when
    // readiness did not allow it.
    if (m_left || !cmd_leiten->isEnabled())
        return;
    m_left = true;
    // The teacher's password, checked as before the editor; the right one opens the lesson's
    // setup instead of the editor.
    if (auto* login = qobject_cast<frm_login*>(ctx.host.show(ScreenId::frm_login)))
        login->setNextScreen(ScreenId::frm_lehrer);
    ctx.host.close(ScreenId::frm_klassenspiel);
}

void frm_klassenspiel::cmd_beitreten_Click() {
    if (m_left || !cmd_beitreten->isEnabled())
        return;
    m_left = true;
    ctx.host.show(ScreenId::frm_schueler);
    ctx.host.close(ScreenId::frm_klassenspiel);
}

void frm_klassenspiel::cmd_zurueck_Click() {
    if (m_left)
        return;
    m_left = true;
    ctx.host.show(ScreenId::frm_anleitung);
    ctx.host.close(ScreenId::frm_klassenspiel);
}

void frm_klassenspiel::keyPressEvent(QKeyEvent* event) {
    // Escape goes through cmd_zurueck_Click, so it obeys the same m_left guard as the button.
    // Other keys go to the base Screen handling.
    if (event->key() == Qt::Key_Escape) {
        cmd_zurueck_Click();
        return;
    }
    Screen::keyPressEvent(event);
}
