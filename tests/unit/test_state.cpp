/*
 * Tests the game state mdl_variable by comparing the whole state. A table of named accessors reads
 * each field of the state as text and writes most of them, so a test row can give a starting
 * state, an operation and the fields it should change as short strings. transitions() starts from
 * a fixed mid-game state and applies the row's "before" values. It then snapshots every field,
 * overlays the "after" values, runs the operation through run() and requires every field to match,
 * so any field the row does not name must keep its value. Further slots check the solution count,
 * the reading of the language from text, and the advance of player and round at the end of a turn.
 */
#include <QMap>
#include <QtTest>
#include <algorithm>
#include <functional>

#include "game/turn.h"
#include "state/mdl_variable.h"
#include "support/several_tests.h"
#include "support/setup_text.h"

namespace {

// Booleans are written "yes" or "no" in rows, and the setters below take only the exact "yes" as
// true.
QString yesNo(bool value) {
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// KeyMode::none, like any value outside the two named cases, falls through to "none". The
// tastenmodus setter reads that text back as none.
QString keyModeText(KeyMode mode) {
    switch (mode) {
        case KeyMode::pruefe:
            return QStringLiteral("pruefe");
        case KeyMode::loesche:
            return QStringLiteral("loesche");
        case KeyMode::none:
            break;
    }
    return QStringLiteral("none");
}

// Every value of the state as text, by name: players as "name/points/picture", lists joined
// by "|". A value that a row's "before" can set has a setter.
struct Field {
    // The key used in row strings and snapshots. Names in fields() must differ, because lookups
    // take the first match and snapshot() keeps one value per key.
    const char* name;
    std::function<QString(const mdl_variable&)> get;
    // Null for a derived value that a row cannot set. transitions() fails a row whose "before"
    // names such a field.
    std::function<void(mdl_variable&, const QString&)> set;
};

// Wraps an int member through a pointer to member. Text that is not a number is written as 0,
// since QString::toInt gives 0 on failure.
Field number(const char* name, int mdl_variable::*member) {
    return {name, [member](const mdl_variable& s) { return QString::number(s.*member); },
            [member](mdl_variable& s, const QString& v) { s.*member = v.toInt(); }};
}

Field text(const char* name, QString mdl_variable::*member) {
    return {name, [member](const mdl_variable& s) { return s.*member; },
            [member](mdl_variable& s, const QString& v) { s.*member = v; }};
}

// Joins on "|" and splits on it again. An empty list and a list of one empty entry both read as
// "", and writing "" gives one empty entry, so the text cannot tell them apart. midGame's
// gepruefte_woerter, for example, reads as "|13 14 ".
Field list(const char* name, QStringList mdl_variable::*member) {
    return {name, [member](const mdl_variable& s) { return (s.*member).join(u'|'); },
            [member](mdl_variable& s, const QString& v) { s.*member = v.split(u'|'); }};
}

// Player rows are written "name/points/picture", for example "Dora/0/" for a row without a
// picture. Missing parts become empty strings through QStringList::value.
Field player(const char* name, std::size_t row) {
    return {name,
            [row](const mdl_variable& s) {
                const PlayerRow& p = s.spieler[row];
                return p.name + u'/' + p.punkte + u'/' + p.bild;
            },
            [row](mdl_variable& s, const QString& v) {
                const QStringList parts = v.split(u'/');
                s.spieler[row] = {parts.value(0), parts.value(1), parts.value(2)};
            }};
}

// Reads a setup written "language/players/time/rounds/names/firstBoard/once", with names separated
// by commas, as in "english/3/3/2/Anna,Ben,Cem,Dora/-/-". Absent parts read as empty, and empty
// numbers read as 0.
GameSetup setupOf(const QString& text) {
    const QStringList parts = text.split(u'/');
    GameSetup g;
    g.sprache = languageFromText(parts.value(0));
    g.spieleranzahl = parts.value(1).toInt();
    g.zeitwahl = parts.value(2).toInt();
    g.rundenzahl = parts.value(3).toInt();
    const QStringList names = parts.value(4).split(u',');
    // Fills every slot of g.names, so names beyond those given become empty.
    for (std::size_t i = 0; i < g.names.size(); ++i) g.names[i] = names.value(qsizetype(i));
    // Only "-" leaves firstBoard unset. Any other text, an empty one included, is read with
    // toUInt, which gives 0 for text that is not a number.
    if (parts.value(5) != u"-")
        g.rules.firstBoard = parts.value(5).toUInt();
    // Any text other than "once" turns the rule off.
    g.rules.eachWordOnce = parts.value(6) == u"once";
    return g;
}

// Built once, on the first call, and shared by snapshot() and transitions(). A field of
// mdl_variable is checked by the rows only once it is listed here.
const std::vector<Field>& fields() {
    static const std::vector<Field> all{
        {"sprache", [](const mdl_variable& s) { return dictionaryName(s.sprache); },
         [](mdl_variable& s, const QString& v) { s.sprache = languageFromText(v); }},
        number("spieleranzahl", &mdl_variable::spieleranzahl),
        number("rundenzahl", &mdl_variable::rundenzahl),
        number("zeitwahl", &mdl_variable::zeitwahl),
        number("minuten", &mdl_variable::minuten),
        number("sekunden", &mdl_variable::sekunden),
        player("spieler1", 1),
        player("spieler2", 2),
        player("spieler3", 3),
        player("spieler4", 4),
        number("aktueller_spieler", &mdl_variable::aktueller_spieler),
        number("aktuelle_runde", &mdl_variable::aktuelle_runde),
        {"spiel_beendet", [](const mdl_variable& s) { return yesNo(s.spiel_beendet); },
         [](mdl_variable& s, const QString& v) { s.spiel_beendet = v == QLatin1String("yes"); }},
        text("aktuelles_wort", &mdl_variable::aktuelles_wort),
        list("gepruefte_woerter", &mdl_variable::gepruefte_woerter),
        list("loesungen", &mdl_variable::loesungen),
        {"loesungen_anzahl",
         [](const mdl_variable& s) { return QString::number(s.loesungen_anzahl()); }, nullptr},
        number("punktestufe", &mdl_variable::punktestufe),
        number("freeplay_klicks", &mdl_variable::freeplay_klicks),
        number("taste_pruefen", &mdl_variable::taste_pruefen),
        number("taste_loeschen", &mdl_variable::taste_loeschen),
        {"tastenmodus", [](const mdl_variable& s) { return keyModeText(s.tastenmodus); },
         [](mdl_variable& s, const QString& v) {
             // Unlike run()'s chooseKeyMode, which treats everything but "pruefe" as loesche, this
             // setter reads any text other than the two mode names as none.
             s.tastenmodus = v == QLatin1String("pruefe")    ? KeyMode::pruefe
                             : v == QLatin1String("loesche") ? KeyMode::loesche
                                                             : KeyMode::none;
         }},
        text("tastenname", &mdl_variable::tastenname),
        text("kennwort", &mdl_variable::kennwort),
        {"firstBoardNumber",
         [](const mdl_variable& s) {
             // An unset first board number reads as the empty string. A row's "firstBoardNumber="
             // therefore means none, and the setter turns it back into std::nullopt.
             return s.firstBoardNumber ? QString::number(*s.firstBoardNumber) : QString();
         },
         [](mdl_variable& s, const QString& v) {
             s.firstBoardNumber =
                 v.isEmpty() ? std::nullopt : std::optional<std::uint32_t>(v.toUInt());
         }},
        {"eachWordOnce", [](const mdl_variable& s) { return yesNo(s.eachWordOnce); },
         [](mdl_variable& s, const QString& v) { s.eachWordOnce = v == QLatin1String("yes"); }},
        {"boardsDealt", [](const mdl_variable& s) { return QString::number(s.boardsDealt); },
         [](mdl_variable& s, const QString& v) { s.boardsDealt = v.toUInt(); }},
        {"boardNumber", [](const mdl_variable& s) { return QString::number(s.boardNumber); },
         [](mdl_variable& s, const QString& v) { s.boardNumber = v.toUInt(); }},
        {"rememberedSetup", [](const mdl_variable& s) { return setupText(s.rememberedSetup); },
         [](mdl_variable& s, const QString& v) { s.rememberedSetup = setupOf(v); }},
    };
    return all;
}

QMap<QString, QString> snapshot(const mdl_variable& state) {
    QMap<QString, QString> values;
    // Every listed field is read into a map keyed by name. QMap orders its keys, so the order of
    // fields() does not matter.
    for (const Field& field : fields()) values.insert(QLatin1String(field.name), field.get(state));
    return values;
}

// "name=value; name=value" as a map; a value may be empty.
QMap<QString, QString> parse(const QString& assignments) {
    QMap<QString, QString> values;
    // Parts are split on ";" and empty parts are dropped, so "" gives an empty map and a trailing
    // ";" does no harm. Each part is trimmed; the key runs to the first "=" and the value is the
    // rest, which may be empty. A key given twice keeps its last value, because QMap::insert
    // replaces.
    for (const QString& part : assignments.split(u';', Qt::SkipEmptyParts)) {
        const QString trimmed = part.trimmed();
        const qsizetype at = trimmed.indexOf(u'=');
        values.insert(trimmed.left(at), trimmed.mid(at + 1));
    }
    return values;
}

// Runs a named operation of the state, written "name argument...", and returns its result as
// text ("" when it has none). Names for startGame are separated by commas; after them startGame
// takes the first board's number ("-": none) and "once" for each word scoring once.
QString run(mdl_variable& s, const QString& call) {
    // Words are split on single spaces, so a name given to startGame cannot hold a space, and a
    // double space would shift the arguments.
    const QStringList words = call.split(u' ');
    const QString& name = words.at(0);
    // A missing argument reads as the empty string, which toInt and toUInt turn into 0.
    auto arg = [&words](int n) { return words.value(n); };
    if (name == u"menuLoaded")
        s.menuLoaded(arg(1));
    else if (name == u"settingsLoaded")
        s.settingsLoaded();
    else if (name == u"choosePlayerCount")
        s.choosePlayerCount(arg(1).toInt());
    else if (name == u"chooseLanguage")
        s.chooseLanguage(languageFromText(arg(1)));
    else if (name == u"rememberSetup")
        s.rememberSetup(setupOf(arg(1)));
    else if (name == u"chooseKeyMode")
        s.chooseKeyMode(arg(1) == u"pruefe" ? KeyMode::pruefe : KeyMode::loesche);
    else if (name == u"startGame") {
        // startGame's arguments are the time choice, round count, names, first board and "once",
        // as in "startGame 0 3 Eva,Finn,,Hugo 48213 once". The empty entry between commas gives an
        // empty third name.
        const QStringList given = arg(3).split(u',');
        std::array<QString, limits::kMaxPlayers> names;
        // Slots past the given names stay empty, so fewer than kMaxPlayers names may be given.
        for (int i = 0; i < limits::kMaxPlayers; ++i) names[std::size_t(i)] = given.value(i);
        GameRules rules;
        // A missing fourth argument leaves firstBoard unset, as "-" does.
        if (!arg(4).isEmpty() && arg(4) != u"-")
            rules.firstBoard = arg(4).toUInt();
        rules.eachWordOnce = arg(5) == u"once";
        s.startGame(arg(1).toInt(), arg(2).toInt(), names, rules);
    } else if (name == u"chooseCompanion")
        s.chooseCompanion(arg(1).toInt(), arg(2));
    else if (name == u"assignShortcut")
        return yesNo(s.assignShortcut(arg(1).toInt()));
    else if (name == u"keyCaptured")
        s.keyCaptured(arg(1));
    else if (name == u"dealBoard")
        return QString::number(s.dealBoard(arg(1).toUInt()));
    else if (name == u"storePoints")
        s.storePoints(arg(1));
    else if (name == u"clearTurnData")
        s.clearTurnData();
    else if (name == u"gameOver")
        return yesNo(s.gameOver());
    else if (name == u"endGame")
        s.endGame();
    else if (name == u"resultsEntered")
        s.resultsEntered();
    else if (name == u"restartGame")
        s.restartGame();
    else
        qFatal("no operation %s", qPrintable(name));
    // Operations with no result fall through to the empty string, which is what rows give as their
    // result for them.
    return QString();
}

// A game in its second round: three players, Ben's turn, a board with two solutions, one chain
// submitted, keys Q and L.
mdl_variable midGame() {
    // Fields not assigned here, such as boardsDealt, boardNumber, firstBoardNumber and
    // eachWordOnce, keep what mdl_variable's constructor gives them.
    mdl_variable s;
    s.sprache = Language::english;
    s.spieleranzahl = 3;
    s.rundenzahl = 2;
    s.zeitwahl = 3;
    s.minuten = 1;
    s.sekunden = 59;
    s.spieler[1] = {QStringLiteral("Anna"), QStringLiteral("40"), QStringLiteral("0.jpg")};
    s.spieler[2] = {QStringLiteral("Ben"), QStringLiteral("20"), QStringLiteral("3.jpg")};
    s.spieler[3] = {QStringLiteral("Cem"), QStringLiteral("0"), QStringLiteral("1.jpg")};
    s.spieler[4] = {QStringLiteral("Dora"), QStringLiteral("0"), QString()};
    s.aktueller_spieler = 2;
    // Round 2 of 2 is the last round. The rows expect gameOver to answer "no" here and "yes" once
    // aktuelle_runde is 3.
    s.aktuelle_runde = 2;
    s.aktuelles_wort = QStringLiteral("11 12 ");
    s.gepruefte_woerter = {QString(), QStringLiteral("13 14 ")};
    // Entry 0 is empty and not a solution, so loesungen_anzahl reads 2.
    s.loesungen = {QString(), QStringLiteral("11 12 "), QStringLiteral("13 14 ")};
    s.punktestufe = 2;
    s.freeplay_klicks = 1;
    s.taste_pruefen = 81;
    s.taste_loeschen = 76;
    s.tastenmodus = KeyMode::pruefe;
    s.tastenname = QStringLiteral("Q");
    s.kennwort = QStringLiteral("old");
    // The setup is set through setupOf, the same reader the rememberedSetup setter uses.
    s.rememberedSetup = setupOf(QStringLiteral("english/3/3/2/Anna,Ben,Cem,Dora/-/-"));
    return s;
}

}  // namespace

// Every named operation of the shared state, as a change from a state before to a state after:
// the values a row names change, all others must stay.
class StateTransitionsTest : public QObject {
    Q_OBJECT
  private slots:
    void transitions_data() {
        QTest::addColumn<QString>("call");    // operation and arguments, see run()
        QTest::addColumn<QString>("before");  // changes to the mid-game state
        QTest::addColumn<QString>("after");   // the values that change
        QTest::addColumn<QString>("result");
        // The player rows that the startGame rows expect: points back to 0, pictures kept from
        // midGame, and the third name empty because the given list has an empty third entry.
        const QString players = QStringLiteral(
            "spieler1=Eva/0/0.jpg; spieler2=Finn/0/3.jpg; "
            "spieler3=/0/1.jpg; spieler4=Hugo/0/");

        // "before" sets spiel_beendet and taste_loeschen so the row can show menuLoaded resetting
        // them. The row expects the argument in kennwort, fixed codes for both keys and
        // spiel_beendet back to no.
        QTest::newRow("menu loaded")
            << "menuLoaded record"
            << "spiel_beendet=yes; taste_loeschen=0"
            << "kennwort=record; taste_pruefen=80; taste_loeschen=76; spiel_beendet=no"
            << "";
        // With an empty "before", settingsLoaded is expected to set these five fields and leave
        // all others as midGame has them.
        QTest::newRow("settings loaded")
            << "settingsLoaded"
            << ""
            << "sprache=deutsch; spieleranzahl=1; minuten=0; sekunden=30; aktuelle_runde=1"
            << "";
        QTest::newRow("player count 4") << "choosePlayerCount 4"
                                        << ""
                                        << "spieleranzahl=4"
                                        << "";
        // Counts outside 1 to 4 are expected to be clamped: 5 gives 4, and 0 gives 1 in the next
        // row.
        QTest::newRow("player count 5 is 4") << "choosePlayerCount 5"
                                             << ""
                                             << "spieleranzahl=4"
                                             << "";
        QTest::newRow("player count 0 is 1") << "choosePlayerCount 0"
                                             << ""
                                             << "spieleranzahl=1"
                                             << "";
        QTest::newRow("language German") << "chooseLanguage deutsch"
                                         << ""
                                         << "sprache=deutsch"
                                         << "";
        // The remembered setup is what the settings screen can show.
        QTest::newRow("setup remembered")
            << "rememberSetup english/3/4/7/Eva,Finn,,Hugo/48213/once"
            << ""
            << "rememberedSetup=english/3/4/7/Eva,Finn,,Hugo/48213/once"
            << "";
        // With time choice 6, the row expects 1 player and 1 round to be remembered, whatever
        // counts were given.
        QTest::newRow("Freeplay remembered with one player and one round")
            << "rememberSetup deutsch/2/6/5/Eva,Finn,,/-/-"
            << ""
            << "rememberedSetup=deutsch/1/6/1/Eva,Finn,,/-/-"
            << "";
        // Player count 5, time 7, rounds 11 and board 1000000000 are each expected to fall back,
        // to 1, 0, 1 and none, while "once" is kept.
        QTest::newRow("values out of range remembered as the first visit's")
            << "rememberSetup english/5/7/11/Eva,,,/1000000000/once"
            << ""
            << "rememberedSetup=english/1/0/1/Eva,,,/-/once"
            << "";
        // Zero and negative values fall back the same way. 999999999 is kept, so it lies in range
        // while 1000000000 in the row above does not.
        QTest::newRow("no players, no rounds, no round time")
            << "rememberSetup deutsch/0/-1/0/,,,/999999999/-"
            << ""
            << "rememberedSetup=deutsch/1/0/1/,,,/999999999/-"
            << "";
        QTest::newRow("key mode clear key") << "chooseKeyMode loesche"
                                            << ""
                                            << "tastenmodus=loesche"
                                            << "";

        // "before" moves the turn to player 3 so the row can show startGame putting it back to 1.
        QTest::newRow("game started, 01:30")
            << "startGame 2 5 Eva,Finn,,Hugo"
            << "aktueller_spieler=3"
            << "zeitwahl=2; minuten=1; sekunden=29; rundenzahl=5; aktueller_spieler=1; " + players
            << "";
        QTest::newRow("game started, 00:30")
            << "startGame 0 1 Eva,Finn,,Hugo"
            << ""
            << "zeitwahl=0; minuten=0; sekunden=30; rundenzahl=1; aktueller_spieler=1; " + players
            << "";
        // minuten and sekunden are set beforehand and not named in "after", so time choice 6 must
        // leave the clock as it was.
        QTest::newRow("Freeplay started: the clock keeps its start")
            << "startGame 6 1 Eva,Finn,,Hugo"
            << "minuten=0; sekunden=30"
            << "zeitwahl=6; rundenzahl=1; aktueller_spieler=1; " + players << "";
        // With time choice -1, only rounds, current player and player rows are expected to change:
        // zeitwahl stays 3 and the clock stays at 1 and 59.
        QTest::newRow("game started with no round time chosen")
            << "startGame -1 2 Eva,Finn,,Hugo"
            << ""
            << "rundenzahl=2; aktueller_spieler=1; " + players << "";

        // "before" gives a board count and number from an earlier game. startGame is expected to
        // reset both to 0 and to take the first board and the rule from the call.
        QTest::newRow("game started with a board number, each word once")
            << "startGame 0 3 Eva,Finn,,Hugo 48213 once"
            << "boardsDealt=4; boardNumber=12345"
            << "zeitwahl=0; minuten=0; sekunden=30; rundenzahl=3; aktueller_spieler=1; " + players +
                   "; firstBoardNumber=48213; eachWordOnce=yes; boardsDealt=0; "
                   "boardNumber=0"
            << "";
        // With "-" for both, the last game's board and rule are expected to be cleared:
        // firstBoardNumber empty and eachWordOnce no.
        QTest::newRow("game started without them forgets the last game's")
            << "startGame 0 1 Eva,Finn,,Hugo - -"
            << "firstBoardNumber=48213; eachWordOnce=yes; boardsDealt=4; boardNumber=48216"
            << "zeitwahl=0; minuten=0; sekunden=30; rundenzahl=1; aktueller_spieler=1; " + players +
                   "; firstBoardNumber=; eachWordOnce=no; boardsDealt=0; boardNumber=0"
            << "";

        // With a first board chosen, these rows ignore dealBoard's argument. The dealt board is
        // the first number plus the boards already dealt, and the count goes up by one: here 48213
        // + 0 gives 48213, and below 48213 + 2 gives 48215.
        QTest::newRow("first board of a chosen number") << "dealBoard 55555"
                                                        << "firstBoardNumber=48213"
                                                        << "boardsDealt=1; boardNumber=48213"
                                                        << "48213";
        QTest::newRow("third board of a chosen number")
            << "dealBoard 55555"
            << "firstBoardNumber=48213; boardsDealt=2; boardNumber=48214"
            << "boardsDealt=3; boardNumber=48215"
            << "48215";
        // Every board a game reaches can be typed in again: past the largest number that can
        // be typed the count goes on from 0.
        QTest::newRow("the largest number that can be typed")
            << "dealBoard 55555"
            << "firstBoardNumber=999999998; boardsDealt=1"
            << "boardsDealt=2; boardNumber=999999999"
            << "999999999";
        // 999999999 + 1 passes the largest number that can be typed and is expected to give 0, so
        // board numbers count modulo 1000000000.
        QTest::newRow("board after the largest number that can be typed")
            << "dealBoard 55555"
            << "firstBoardNumber=999999999; boardsDealt=1"
            << "boardsDealt=2; boardNumber=0"
            << "0";
        // 999999995 + 10 is 1000000005, which the row expects as 5.
        QTest::newRow("boards well past the largest number")
            << "dealBoard 55555"
            << "firstBoardNumber=999999995; boardsDealt=10"
            << "boardsDealt=11; boardNumber=5"
            << "5";
        // 4294967295 + 1 no longer fits in 32 bits. The row expects 4294967296 modulo 1000000000,
        // which is 294967296, so the sum must not wrap at 32 bits first.
        QTest::newRow("board after the largest 32-bit number")
            << "dealBoard 55555"
            << "firstBoardNumber=4294967295; boardsDealt=1"
            << "boardsDealt=2; boardNumber=294967296"
            << "294967296";
        // Without a chosen first board, the dealt board is the argument itself and replaces the
        // earlier boardNumber.
        QTest::newRow("board without a chosen number") << "dealBoard 55555"
                                                       << "boardsDealt=2; boardNumber=48214"
                                                       << "boardsDealt=3; boardNumber=55555"
                                                       << "55555";

        QTest::newRow("companion of player 4") << "chooseCompanion 4 2.jpg"
                                               << ""
                                               << "spieler4=Dora/0/2.jpg"
                                               << "";
        // Player 5 lies past the table's four rows, so nothing is expected to change.
        QTest::newRow("companion of no player") << "chooseCompanion 5 2.jpg"
                                                << ""
                                                << ""
                                                << "";

        // assignShortcut answers whether it had to clear the other key. In midGame the mode is
        // pruefe, the check key is 81 and the clear key is 76, so a code that matches neither
        // changes only taste_pruefen.
        QTest::newRow("check key without a clash") << "assignShortcut 112"
                                                   << ""
                                                   << "taste_pruefen=112"
                                                   << "no";
        // The code 76 already belongs to the clear key, so that key is expected to drop to 0 and
        // the answer is yes.
        QTest::newRow("check key takes the clear key's code")
            << "assignShortcut 76"
            << ""
            << "taste_pruefen=76; taste_loeschen=0"
            << "yes";
        QTest::newRow("clear key takes the check key's code")
            << "assignShortcut 81"
            << "tastenmodus=loesche"
            << "taste_pruefen=0; taste_loeschen=81"
            << "yes";
        // With mode none, the clear key is the one expected to change, and nothing clashes.
        QTest::newRow("no mode assigns the clear key") << "assignShortcut 13"
                                                       << "tastenmodus=none"
                                                       << "taste_loeschen=13"
                                                       << "no";
        QTest::newRow("key captured") << "keyCaptured F1"
                                      << ""
                                      << "tastenname=F1"
                                      << "";

        QTest::newRow("points stored for the current player") << "storePoints 130"
                                                              << ""
                                                              << "spieler2=Ben/130/3.jpg"
                                                              << "";
        // Player 0 is no player, so no row's points are expected to change.
        QTest::newRow("points without a current player") << "storePoints 130"
                                                         << "aktueller_spieler=0"
                                                         << ""
                                                         << "";

        // After clearing, loesungen reads "" and loesungen_anzahl reads 0. The text form cannot
        // show whether one empty entry remains.
        QTest::newRow("turn data cleared")
            << "clearTurnData"
            << ""
            << "aktuelles_wort=; gepruefte_woerter=; loesungen=; loesungen_anzahl=0; "
               "punktestufe=0"
            << "";
        QTest::newRow("game not over in the last round") << "gameOver"
                                                         << ""
                                                         << ""
                                                         << "no";
        QTest::newRow("game over after the last round") << "gameOver"
                                                        << "aktuelle_runde=3"
                                                        << ""
                                                        << "yes";
        // endGame runs past the last round and is expected to change only spiel_beendet.
        QTest::newRow("game ended") << "endGame"
                                    << "aktuelle_runde=3"
                                    << "spiel_beendet=yes"
                                    << "";
        QTest::newRow("results entered") << "resultsEntered"
                                         << "spiel_beendet=yes"
                                         << "spiel_beendet=no"
                                         << "";
        // restartGame is expected to zero every player's points while keeping names and pictures,
        // to return to round 1 and to clear the solutions. aktuelles_wort and gepruefte_woerter
        // are not named, so they must stay.
        QTest::newRow("game restarted")
            << "restartGame"
            << "aktuelle_runde=3"
            << "loesungen=; loesungen_anzahl=0; punktestufe=0; aktuelle_runde=1; "
               "spieler1=Anna/0/0.jpg; spieler2=Ben/0/3.jpg; spieler3=Cem/0/1.jpg; "
               "spieler4=Dora/0/"
            << "";
    }
    void transitions() {
        QFETCH(QString, call);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, result);
        mdl_variable state = midGame();
        // Each "before" name must be a field with a setter; otherwise the row fails and names the
        // key, so a misspelt name cannot pass unnoticed.
        const QMap<QString, QString> setUp = parse(before);
        for (auto it = setUp.begin(); it != setUp.end(); ++it) {
            const auto field = std::find_if(fields().begin(), fields().end(), [&](const Field& f) {
                return it.key() == QLatin1String(f.name);
            });
            QVERIFY2(field != fields().end() && field->set, qPrintable(it.key()));
            field->set(state, it.value());
        }
        // The snapshot is taken after "before" is applied, so those values count as the ones to
        // keep.
        QMap<QString, QString> expected = snapshot(state);
        const QMap<QString, QString> changes = parse(after);
        for (auto it = changes.begin(); it != changes.end(); ++it) {
            // An "after" name that is no field fails the row. Otherwise operator[] would add it,
            // and a misspelt name with an empty value would match got's missing entry, which also
            // reads as empty.
            QVERIFY2(expected.contains(it.key()), qPrintable(it.key()));
            expected[it.key()] = it.value();
        }
        // The operation runs only once expected is complete, and its text result is compared
        // before the fields.
        QCOMPARE(run(state, call), result);
        const QMap<QString, QString> got = snapshot(state);
        // Every field is compared, so any change the row does not name fails it. The message gives
        // the field, the value got and the value expected.
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            QVERIFY2(got.value(it.key()) == it.value(),
                     qPrintable(QStringLiteral("%1: %2, expected %3")
                                    .arg(it.key(), got.value(it.key()), it.value())));
        }
    }

    // The solutions' count follows the list; entry 0 is not a solution.
    void solutionCount_data() {
        QTest::addColumn<QStringList>("loesungen");
        QTest::addColumn<int>("count");
        QTest::newRow("entry 0 only") << QStringList{QString()} << 0;
        QTest::newRow("two solutions") << QStringList{"", "11 12 ", "13 14 "} << 2;
        // A list without even entry 0 is still expected to count 0, not -1.
        QTest::newRow("no entry at all") << QStringList{} << 0;
    }
    void solutionCount() {
        QFETCH(QStringList, loesungen);
        QFETCH(int, count);
        mdl_variable state;
        state.loesungen = loesungen;
        QCOMPARE(state.loesungen_anzahl(), count);
    }

    // The language read from text: only the exact "deutsch" is German.
    void languageFromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("german");
        QTest::newRow("deutsch") << "deutsch" << true;
        QTest::newRow("english") << "english" << false;
        QTest::newRow("Deutsch with capital D") << "Deutsch" << false;
        QTest::newRow("DEUTSCH") << "DEUTSCH" << false;
        QTest::newRow("empty") << "" << false;
    }
    void languageFromText() {
        QFETCH(QString, text);
        QFETCH(bool, german);
        // The global qualifier is needed because this slot's own name hides the free function
        // inside the class.
        const Language language = ::languageFromText(text);
        QCOMPARE(language == Language::deutsch, german);
        // The dictionary files keep their names.
        QCOMPARE(dictionaryName(language),
                 german ? QStringLiteral("deutsch") : QStringLiteral("english"));
    }
};

// Time-up: the advance of player and round, and the caption that says who plays next.
class AdvanceTest : public QObject {
    Q_OBJECT
  private slots:
    void advance_data() {
        // Columns give the player count and round count, the current player and round, then the
        // expected next player, next round, game-over answer and caption.
        QTest::addColumn<int>("spieleranzahl");
        QTest::addColumn<int>("rundenzahl");
        QTest::addColumn<int>("spieler");
        QTest::addColumn<int>("runde");
        QTest::addColumn<int>("nextSpieler");
        QTest::addColumn<int>("nextRunde");
        QTest::addColumn<bool>("vorbei");
        QTest::addColumn<QString>("caption");
        // The literal is split after the escapes so that the following c, a hex digit, is not read
        // as part of the last \x escape.
        QTest::newRow("not the last player") << 3 << 2 << 2 << 1 << 3 << 1 << false
                                             << QString::fromUtf8(
                                                    "N\xc3\xa4"
                                                    "chster Spieler: Cem");
        QTest::newRow("last player, not last round") << 3 << 2 << 3 << 1 << 1 << 2 << false
                                                     << QString::fromUtf8(
                                                            "N\xc3\xa4"
                                                            "chster Spieler: Anna");
        // After the last player of the last round, the player wraps to 1 and the round to 3, one
        // past rundenzahl. The game is over, and the caption no longer names a player.
        QTest::newRow("last player of the last round")
            << 3 << 2 << 3 << 2 << 1 << 3 << true << "Zur Siegerehrung";
        // With one player, every turn ends a round, so a one-round game ends after the first turn.
        QTest::newRow("one player, one round")
            << 1 << 1 << 1 << 1 << 1 << 2 << true << "Zur Siegerehrung";
    }
    void advance() {
        QFETCH(int, spieleranzahl);
        QFETCH(int, rundenzahl);
        QFETCH(int, spieler);
        QFETCH(int, runde);
        QFETCH(int, nextSpieler);
        QFETCH(int, nextRunde);
        QFETCH(bool, vorbei);
        QFETCH(QString, caption);
        mdl_variable state;
        // Only rows 1 to 3 get names, which is enough for the captions, since they name the next
        // player.
        state.spieler[1].name = QStringLiteral("Anna");
        state.spieler[2].name = QStringLiteral("Ben");
        state.spieler[3].name = QStringLiteral("Cem");
        state.spieleranzahl = spieleranzahl;
        state.rundenzahl = rundenzahl;
        state.aktueller_spieler = spieler;
        state.aktuelle_runde = runde;
        // The game-over answer is also what nextPlayerCaption takes to choose its caption.
        const bool gameOver = state.advancePlayer();
        QCOMPARE(state.aktueller_spieler, nextSpieler);
        QCOMPARE(state.aktuelle_runde, nextRunde);
        QCOMPARE(gameOver, vorbei);
        QCOMPARE(nextPlayerCaption(state, gameOver), caption);
    }

    // Two players, two rounds: 1, 2, 1, 2, and only the fourth turn ends the game.
    void twoPlayersTwoRounds() {
        mdl_variable state;
        state.spieleranzahl = 2;
        state.rundenzahl = 2;
        state.aktueller_spieler = 1;
        state.aktuelle_runde = 1;
        QList<int> players;
        QList<bool> ends;
        for (int turn = 0; turn < 4; ++turn) {
            // The player is recorded before each advance, so the list holds who played each turn.
            players.append(state.aktueller_spieler);
            ends.append(state.advancePlayer());
        }
        QCOMPARE(players, (QList<int>{1, 2, 1, 2}));
        QCOMPARE(ends, (QList<bool>{false, false, false, true}));
        // The round ends one past rundenzahl, the value the gameOver rows treat as over.
        QCOMPARE(state.aktuelle_runde, 3);
    }
};

// Both classes share one main, which QTest's main macros cannot provide because each takes a
// single class.
int main(int argc, char** argv) {
    return runTestClasses<StateTransitionsTest, AdvanceTest>(argc, argv);
}
#include "test_state.moc"
