/*
 * Sets up the shared game state directly and drives the board screen, without going through the
 * menu, settings and companion screens. A constructor builds GameDriver options with a fixed seed
 * and clock and, when asked, a dictionary. It then writes the state the settings screen would
 * leave. load() creates the board and play() runs its start-up and shuffle end. The click, key and
 * clock helpers then act on whichever frm_main is current, looking it up again on each call.
 */
#include "board_driver.h"

#include <QTest>

#include "fixture_data.h"
#include "game/frm_main.h"
#include "game/letter_cell_widget.h"
#include "game/word_cache.h"
#include "state/mdl_variable.h"

// 3 + 7 + 1 + 79 = 90 letters.
const QString BoardDriver::kBoard =
    QStringLiteral("TORQQQQQQQ") + QStringLiteral("O") + QString(79, QLatin1Char('Q'));

QStringList BoardDriver::kWords() {
    return {QStringLiteral("ROT"), QStringLiteral("ROTO"), QStringLiteral("TO"),
            QStringLiteral("TOR"), QStringLiteral("ZEBRA")};
}

namespace {
GameDriverOptions boardOptions(const QStringList& words, const QString& sprache,
                               bool withDictionary) {
    GameDriverOptions options;
    options.seed = 4711;
    options.now = QDateTime(QDate(2024, 5, 1), QTime(10, 0));
    // Without the dictionary the options keep no word list.
    if (withDictionary)
        options.dictionaries = {{sprache, words}};
    return options;
}
}  // namespace

BoardDriver::BoardDriver(const QStringList& words, const QString& sprache, bool withDictionary)
    : GameDriver(boardOptions(words, sprache, withDictionary)) {
    startState(sprache);
}

// Always the German kWords() game, only placed on the given monitor geometry.
BoardDriver::BoardDriver(const QRect& workArea, const QRect& monitorArea, const QMargins& frame)
    : GameDriver(boardOptions(kWords(), QStringLiteral("deutsch"), true)
                     .onMonitor(workArea, monitorArea, frame)) {
    startState(QStringLiteral("deutsch"));
}

void BoardDriver::startState(const QString& sprache) {
    mdl_variable& s = state();
    s.sprache = languageFromText(sprache);
    s.taste_pruefen = 80;
    s.taste_loeschen = 76;
    setGame({QStringLiteral("Anna")}, 1);
}

void BoardDriver::setGame(const QStringList& names, int rundenzahl, int zeitwahl, int minuten,
                          int sekunden) {
    mdl_variable& s = state();
    // The player count follows the list size, so setGame({"Anna", "Ben"}, 2) gives two players.
    s.spieleranzahl = static_cast<int>(names.size());
    for (int i = 0; i < names.size(); ++i) {
        // Slot 0 is unused. Player i+1 gets picture i, so Ben at index 1 becomes spieler[2] with
        // "1.jpg".
        s.spieler[static_cast<std::size_t>(i + 1)] = {names.at(i), QStringLiteral("0"),
                                                      QStringLiteral("%1.jpg").arg(i)};
    }
    s.rundenzahl = rundenzahl;
    s.zeitwahl = zeitwahl;
    s.minuten = minuten;
    s.sekunden = sekunden;
    s.aktueller_spieler = 1;
    s.aktuelle_runde = 1;
}

frm_main* BoardDriver::load() {
    game().screens().load(ScreenId::frm_main);
    return board();
}

frm_main* BoardDriver::play(const QString& letters) {
    // Loads the board only when none exists, so a board already loaded by the test is reused.
    frm_main* b = board() ? board() : load();
    if (!b)
        return nullptr;
    if (!letters.isEmpty())
        dealNext(letters);
    b->tick_Timer1();
    // The board is looked up again after the start-up tick, and nullptr is returned if no board is
    // left.
    b = board();
    if (!b)
        return nullptr;
    b->tick_fakemischstop();
    return b;
}

frm_main* BoardDriver::board() const {
    return qobject_cast<frm_main*>(screen(ScreenId::frm_main));
}

QWidget* BoardDriver::widget(const QString& name) const {
    return child<QWidget>(name);
}

LetterCell* BoardDriver::cell(int index) const {
    return child<LetterCell>(QStringLiteral("cmd_1_%1").arg(index));
}

void BoardDriver::click(const QString& name) {
    QWidget* w = widget(name);
    // On failure QVERIFY2 returns from this helper only, so the caller keeps running.
    QVERIFY2(w, qPrintable(name));
    QTest::mouseClick(w, Qt::LeftButton);
}

void BoardDriver::clickCell(int index) {
    LetterCell* c = cell(index);
    QVERIFY(c);
    QTest::mouseClick(c, Qt::LeftButton);
}

void BoardDriver::clickCells(const QString& cells) {
    // Extra spaces are skipped. A part that is not a number converts to 0 and clicks cell 0.
    for (const QString& part : cells.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        clickCell(part.toInt());
    }
}

void BoardDriver::key(int qtKey, Qt::KeyboardModifiers modifiers) {
    frm_main* b = board();
    QVERIFY(b);
    QTest::keyClick(b, static_cast<Qt::Key>(qtKey), modifiers);
}

void BoardDriver::tickClock(int n) {
    for (int i = 0; i < n; ++i) {
        frm_main* b = board();
        // Stops early once no board screen is left, so a count larger than the turn needs does not
        // fail.
        if (!b)
            return;
        b->tick_spielzeit();
    }
}
