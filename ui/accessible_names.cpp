/*
 * Gives the game's screens and controls names for screen readers. The kNames table maps a screen's
 * object name and a control's object name to a spoken name, and optionally to the object name of a
 * label that becomes the control's buddy. applyNames walks that table for one screen, names each
 * control it finds and links the labels. Before that it calls install, which registers, once per
 * process, a factory that presents LabelButton widgets and QLabels with the kKeyButton property as
 * buttons with a press action. A press calls LabelButton::activate, or sends a Return key press
 * and release to a marked label.
 */
#include "ui/accessible_names.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QWidget>

#include "ui/label_button.h"

namespace accessibility {

namespace {

// One row of kNames; rows written with three values leave label null. screen, control and label
// are compared as Latin-1, so they must stay plain ASCII, while name is read as UTF-8 so umlauts
// survive.
struct Entry {
    const char* screen;
    const char* control;
    const char* name;
    // The label shown beside the control; it becomes the control's label for screen readers
    // (on Linux a combo box is named by its value and found by such a label).
    const char* label = nullptr;
};

// By screen, then control. Controls not listed are named by their caption or text.
const Entry kNames[] = {
    // The main menu.
    {"frm_anleitung", "txt_start", "Spiel starten"},
    {"frm_anleitung", "cmd_high", "Highscore-Liste zeigen"},
    {"frm_anleitung", "cmd_db", "Creator-Mode: Wörterbuch bearbeiten"},
    {"frm_anleitung", "cmd_klasse", "Klassenspiel: die ganze Klasse auf einem Brett"},
    {"frm_anleitung", "txt_ende", "Spiel beenden"},
    {"frm_anleitung", "cmd_vollbild", "Vollbild an oder aus (F11)"},
    {"frm_anleitung", "rtbAnleitung", "Spielanleitung"},
    {"frm_anleitung", "swf1", "Intro"},
    {"frm_anleitung", "RichTextBox1", "Intro überspringen"},
    {"frm_anleitung", "Label1", "Ladebalken"},
    {"frm_anleitung", "pct_lunte", "Lunte"},
    // The settings.
    {"frm_einstellungen", "combo_spielzeit", "Rundenzeit", "Label1_0"},
    {"frm_einstellungen", "combo_spielerzahl", "Spieleranzahl", "Label1_1"},
    {"frm_einstellungen", "txt_rundezahl", "Rundenzahl", "lbl_rundenzahl_0"},
    {"frm_einstellungen", "txt_spieler1", "Name von Spieler 1", "lbl_spieler1"},
    {"frm_einstellungen", "txt_spieler2", "Name von Spieler 2", "lbl_spieler2"},
    {"frm_einstellungen", "txt_spieler3", "Name von Spieler 3", "lbl_spieler3"},
    {"frm_einstellungen", "txt_spieler4", "Name von Spieler 4", "lbl_spieler4"},
    {"frm_einstellungen", "op_deutsch", "Sprache Deutsch"},
    {"frm_einstellungen", "op_english", "Sprache Englisch"},
    {"frm_einstellungen", "txt_brettnr", "Brett-Nummer (leer: zufällig)", "lbl_brettnr"},
    {"frm_einstellungen", "chk_einmal", "Jedes Wort nur einmal"},
    {"frm_einstellungen", "chk_grossschrift", "Große Buchstaben / hoher Kontrast"},
    {"frm_einstellungen", "lbl_tasten", "Prüftaste ändern"},
    {"frm_einstellungen", "lbl_loeschtaste", "Löschtaste ändern"},
    {"frm_einstellungen", "cmd_start", "Spiel starten"},
    {"frm_einstellungen", "cmd_anleitung", "Zurück zur Anleitung"},
    {"frm_einstellungen", "cmd_ende", "Spiel beenden"},
    // The key capture: the screen itself takes the key.
    {"frm_tasten", "frm_tasten", "Neue Taste festlegen: bitte jetzt die neue Taste drücken"},
    // The board.
    {"frm_main", "txt_ausgabe", "Gelegtes Wort"},
    {"frm_main", "cmd_pruefe", "Wort überprüfen"},
    {"frm_main", "txt_reset", "Auswahl zurücksetzen"},
    {"frm_main", "cmd_sende", "Freeplay beenden"},
    {"frm_main", "lbl_beenden", "Spiel beenden"},
    {"frm_main", "lst_richtigwort", "Gefundene Wörter"},
    {"frm_main", "ListView1", "Die Lösungen"},
    {"frm_main", "txt_suche", "Lösung suchen"},
    {"frm_main", "cmd_arbeitsblatt", "Arbeitsblatt drucken"},
    {"frm_main", "pct_spielfiguren", "Begleiter des Spielers"},
    {"frm_main", "lbl_progressbar", "Zeitbalken"},
    {"frm_main", "lbl_restzeit", "Restzeit"},
    // The ceremony and the highscore list.
    {"frm_sieger", "cmd_zurhigh", "Zur Highscoreliste"},
    {"frm_highscore", "DataGrid1", "Highscoreliste"},
    {"frm_highscore", "txt_neu", "Spiel neu starten"},
    {"frm_highscore", "txt_anleitung", "Zurück zur Anleitung"},
    {"frm_highscore", "cmd_ende", "Spiel beenden"},
    // The editor's login and the editor.
    {"frm_login", "Text2", "Kennwort"},
    {"frm_login", "lbl_login", "Login: anmelden"},
    {"frm_db", "Option1", "Deutsches Wörterbuch"},
    {"frm_db", "Option2", "Englisches Wörterbuch"},
    {"frm_db", "txt_neueswort", "Neues Wort", "Label1"},
    {"frm_db", "DataGrid1", "Wörterbuch"},
    {"frm_db", "lst_sperrliste", "Sperrliste"},
    {"frm_db", "txt_sperrwort", "Wort oder Wortanfang für die Sperrliste", "lbl_sperrliste"},
    {"frm_db", "cmd_eintrag", "Wort eintragen"},
    {"frm_db", "lbl_loeschen", "Wort löschen"},
    {"frm_db", "cmd_anleitung", "Zurück zur Anleitung"},
    {"frm_db", "lbl_ende", "Spiel beenden"},
    // The class lesson: the choice.
    {"frm_klassenspiel", "cmd_leiten", "Klassenspiel leiten (Lehrkraft)"},
    {"frm_klassenspiel", "cmd_beitreten", "Klassenspiel beitreten (Schülerin oder Schüler)"},
    {"frm_klassenspiel", "cmd_zurueck", "Zurück zur Anleitung"},
    {"frm_klassenspiel", "lbl_hinweis", "Hinweis zum Klassenspiel"},
    // The teacher's setup and projector.
    {"frm_lehrer", "op_deutsch", "Sprache Deutsch"},
    {"frm_lehrer", "op_english", "Sprache Englisch"},
    {"frm_lehrer", "combo_zeit", "Zeit pro Runde", "lbl_zeit_wahl"},
    {"frm_lehrer", "txt_runden", "Anzahl der Runden", "lbl_runden"},
    {"frm_lehrer", "txt_brettnr", "Brett-Nummer (leer: neue Nummer)", "lbl_brettnr"},
    {"frm_lehrer", "chk_einmal", "Jedes Wort nur einmal"},
    {"frm_lehrer", "cmd_eroeffnen", "Stunde eröffnen"},
    {"frm_lehrer", "cmd_zurueck", "Zurück zur Anleitung"},
    {"frm_lehrer", "cmd_letzte", "Letzte Stunde öffnen"},
    {"frm_lehrer", "lbl_meldung", "Meldung"},
    {"frm_lehrer", "lbl_code", "Code der Stunde"},
    {"frm_lehrer", "lbl_rechner", "Rechner zum Beitreten"},
    {"frm_lehrer", "lbl_phase", "Stand der Stunde"},
    {"frm_lehrer", "lbl_zeit", "Restzeit der Runde"},
    {"frm_lehrer", "lst_schueler", "Beigetretene Schülerinnen und Schüler", "lbl_schueler"},
    {"frm_lehrer", "cmd_entfernen", "Ausgewählten Schüler entfernen"},
    {"frm_lehrer", "cmd_runde", "Runde starten"},
    {"frm_lehrer", "cmd_beenden", "Stunde beenden"},
    {"frm_lehrer", "cmd_csv", "Ergebnisse als CSV-Datei speichern"},
    {"frm_lehrer", "lbl_spielen", "Wie viele mitspielen"},
    {"frm_lehrer", "lst_woerter", "Wörter der Runde und wie viele sie fanden", "lbl_woerter"},
    {"frm_lehrer", "lst_allein", "Wörter, die nur einer fand", "lbl_allein"},
    {"frm_lehrer", "lst_rangliste", "Rangliste der Runde", "lbl_runde"},
    {"frm_lehrer", "lst_stunde", "Rangliste der Stunde", "lbl_gesamt"},
    {"frm_lehrer", "lbl_ehrung", "Siegerehrung"},
    {"frm_lehrer", "lst_endstand", "Endstand der ganzen Klasse", "lbl_endstand"},
    {"frm_lehrer", "cmd_ergebnisse", "Zu den Ergebnissen"},
    {"frm_lehrer", "cmd_ehrung", "Zur Siegerehrung"},
    {"frm_lehrer", "combo_blatt", "Brett für das Arbeitsblatt"},
    {"frm_lehrer", "cmd_arbeitsblatt", "Arbeitsblatt drucken"},
    // A pupil's join, board and results.
    {"frm_schueler", "txt_code", "Code der Stunde", "lbl_code"},
    {"frm_schueler", "txt_rechner", "Rechner der Lehrkraft", "lbl_rechner"},
    {"frm_schueler", "txt_name", "Dein Name", "lbl_name"},
    {"frm_schueler", "cmd_beitreten", "Der Stunde beitreten"},
    {"frm_schueler", "cmd_zurueck", "Zurück zur Anleitung"},
    {"frm_schueler", "lbl_meldung", "Meldung"},
    {"frm_schueler", "lbl_status", "Stand der Stunde"},
    {"frm_schueler", "lst_klasse", "Die Klasse"},
    {"frm_schueler", "ListView1", "Die Lösungen der Runde"},
    {"frm_schueler", "cmd_verlassen", "Die Stunde verlassen"},
    {"frm_schueler", "txt_ausgabe", "Gelegtes Wort"},
    {"frm_schueler", "cmd_pruefe", "Wort überprüfen"},
    {"frm_schueler", "txt_reset", "Auswahl zurücksetzen"},
    {"frm_schueler", "lbl_rueckmeldung", "Rückmeldung"},
    {"frm_schueler", "lbl_restzeit", "Restzeit"},
    {"frm_schueler", "lbl_punkte", "Deine Punkte"},
    {"frm_schueler", "lst_richtigwort", "Gefundene Wörter"},
};

// A label-button, or a widget marked with kKeyButton: a button with a press action.
class ButtonInterface : public QAccessibleWidget {
  public:
    // The Button role is fixed here whatever the widget's class, so a marked QLabel is announced
    // as a button rather than as text.
    explicit ButtonInterface(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Button) {}

    // Only an empty Name is replaced. When the widget is a QLabel, its visible text is used, so an
    // unlisted label button captioned "OK" is read as "OK".
    QString text(QAccessible::Text t) const override {
        QString value = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && value.isEmpty()) {
            if (const auto* label = qobject_cast<const QLabel*>(widget()))
                value = label->text();
        }
        return value;
    }

    // Press is listed ahead of whatever actions the base class offers.
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    // Any other action, and any action on a disabled widget, is left to the base class, so a
    // screen reader cannot press a disabled control.
    void doAction(const QString& action) override {
        if (action != pressAction() || !widget()->isEnabled()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A LabelButton is activated through its own method; the key events below are only for
        // labels marked with kKeyButton.
        if (auto* button = qobject_cast<LabelButton*>(widget())) {
            button->activate();
            return;
        }
        // Widgets marked as buttons act on Return.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        // Press and release are sent directly and in that order, so a handler on either event sees
        // a whole keystroke.
        QApplication::sendEvent(widget(), &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QApplication::sendEvent(widget(), &release);
    }
};

// Called by Qt for each object needing an accessible interface; returning null leaves the object
// to Qt's other factories and defaults.
QAccessibleInterface* buttonFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType())
        return nullptr;
    // The cast is sound because isWidgetType was checked just above.
    auto* widget = static_cast<QWidget*>(object);
    // The class name must match exactly, and a plain QLabel counts only when its kKeyButton
    // property converts to true.
    if (className == QLatin1String("LabelButton") ||
        (className == QLatin1String("QLabel") && object->property(kKeyButton).toBool())) {
        return new ButtonInterface(widget);
    }
    return nullptr;
}

}  // namespace

// The static's initializer runs only once, even across threads, so calling install from every
// applyNames registers the factory a single time.
void install() {
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    // installed exists only to hold the result of that one-time registration.
    Q_UNUSED(installed);
}

// Linear scan in which the first matching row wins. For example, ("frm_main", "cmd_pruefe") gives
// "Wort überprüfen", and an unlisted pair gives an empty string.
QString nameOf(const QString& screen, const QString& control) {
    for (const Entry& entry : kNames) {
        if (screen == QLatin1String(entry.screen) && control == QLatin1String(entry.control))
            return QString::fromUtf8(entry.name);
    }
    return {};
}

// A null screen is ignored.
void applyNames(QWidget* screen) {
    if (!screen)
        return;
    install();
    const QString screenName = screen->objectName();
    // A screen is named by a row whose control equals the screen's own name, as in the frm_tasten
    // row, where the window itself takes the key.
    if (const QString own = nameOf(screenName, screenName); !own.isEmpty())
        screen->setAccessibleName(own);
    // Every row for this screen is applied in table order, so if a control were listed twice, the
    // later name would win here, while nameOf would return the earlier one.
    for (const Entry& entry : kNames) {
        if (screenName != QLatin1String(entry.screen))
            continue;
        // findChild searches all descendants, not only direct children; if two share a name, only
        // the one it returns is named.
        auto* control = screen->findChild<QWidget*>(QLatin1String(entry.control));
        // Rows for controls a screen does not build are skipped without complaint, so one table
        // can cover several screen variants.
        if (!control)
            continue;
        control->setAccessibleName(QString::fromUtf8(entry.name));
        // The buddy link lets screen readers name a control by its label, which matters for combo
        // boxes that are otherwise named by their current value. In Qt it also makes the label's
        // mnemonic move focus to the control. A missing label is skipped, and the control keeps
        // its name.
        if (entry.label) {
            if (auto* label = screen->findChild<QLabel*>(QLatin1String(entry.label)))
                label->setBuddy(control);
        }
    }
}

}  // namespace accessibility
