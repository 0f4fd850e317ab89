/*
 * Drives a class lesson between two whole games on one in-memory network. The teacher's game holds
 * the password and dictionary, and the pupil's game joins by typing the lesson code; further
 * pupils join the network directly. Both steady clocks are held, so only advance, press and tick
 * move them. tick runs the screens' tick routines and polls the screenless pupils.
 */
#include "support/lesson_driver.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QtTest>

#include "classgame/frm_lehrer.h"
#include "classgame/frm_schueler.h"
#include "game/board_number.h"
#include "lesson/lesson_client.h"
#include "lesson/lesson_network.h"

LessonDriver::LessonDriver(const QStringList& words)
    : teacher(GameDriverOptions()
                  .withLessons(net)
                  .withPassword(QStringLiteral("mirv"))
                  .withDictionary(QStringLiteral("deutsch"), words)),
      pupil(GameDriverOptions().withLessons(net)) {
    // Results are stored in the driver's own temporary folder, which lasts as long as the driver.
    net.resultsFile = dir.filePath(QStringLiteral("results.sqlite"));
    // Holding both steady clocks at 0 stops FixedClock's automatic second per reading; from here
    // on only advance and press move them.
    teacher.clock.steady = 0;
    pupil.clock.steady = 0;
}

LessonDriver::~LessonDriver() = default;

frm_lehrer* LessonDriver::lehrer() {
    return qobject_cast<frm_lehrer*>(teacher.screen(ScreenId::frm_lehrer));
}

frm_schueler* LessonDriver::schueler() {
    return qobject_cast<frm_schueler*>(pupil.screen(ScreenId::frm_schueler));
}

void LessonDriver::advance(qint64 msecs) {
    *teacher.clock.steady += msecs;
    *pupil.clock.steady += msecs;
}

void LessonDriver::endTurn() {
    // tick adds a further 1100 ms, so each clock moves 201100 ms in all.
    advance(200000);
    tick();
}

void LessonDriver::tick() {
    advance(1100);
    // Three passes let messages sent during one pass be delivered and answered in the following
    // ones.
    for (int k = 0; k < 3; ++k) {
        if (auto* t = lehrer())
            t->tick_stunde();
        if (auto* p = schueler())
            p->tick_stunde();
        for (auto& other : m_others) other->poll();
    }
}

void LessonDriver::press(GameDriver& d, ScreenId id, const QString& name) {
    // A clock that steps by itself needs no push; a held clock is moved a second on so the click
    // is not ignored as too early.
    if (d.clock.steady)
        *d.clock.steady += 1000;
    d.click(id, name);
}

void LessonDriver::toSetup() {
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(teacher, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(teacher, ScreenId::frm_klassenspiel, QStringLiteral("cmd_leiten"));
    QTest::keyClicks(teacher.child<QLineEdit>(ScreenId::frm_login, "Text2"), "mirv");
    press(teacher, ScreenId::frm_login, QStringLiteral("lbl_login"));
}

void LessonDriver::openLesson(int rounds) {
    toSetup();
    const ScreenId T = ScreenId::frm_lehrer;
    teacher.child<QSpinBox>(T, "txt_runden")->setValue(rounds);
    QTest::keyClicks(teacher.child<QLineEdit>(T, "txt_brettnr"), QString::number(kBoard));
    press(teacher, T, QStringLiteral("cmd_eroeffnen"));
}

void LessonDriver::openJoin() {
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("RichTextBox1"));
    press(pupil, ScreenId::frm_anleitung, QStringLiteral("cmd_klasse"));
    press(pupil, ScreenId::frm_klassenspiel, QStringLiteral("cmd_beitreten"));
}

void LessonDriver::join(const QString& name) {
    const ScreenId P = ScreenId::frm_schueler;
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_code"), net.code);
    // The computer field is filled only when it is visible on the pupil's screen.
    if (auto* where = pupil.child<QLineEdit>(P, "txt_rechner"); where->isVisibleTo(schueler()))
        QTest::keyClicks(where, "lehrerpc:1883");
    QTest::keyClicks(pupil.child<QLineEdit>(P, "txt_name"), name);
    press(pupil, P, QStringLiteral("cmd_beitreten"));
    tick();
}

void LessonDriver::addPupils(const QStringList& names) {
    for (const QString& name : names) {
        std::unique_ptr<lesson::JoinedLesson> joined;
        // These pupils use the screen pupil's clock and the same address the screen would type.
        const data::Status status =
            net.join(net.code, QStringLiteral("lehrerpc:1883"), name, pupil.clock, joined);
        if (!status)
            qFatal("a pupil could not join: %s", qPrintable(status.error()));
        m_others.push_back(std::move(joined));
    }
    tick();
}

void LessonDriver::submitFor(int i, const QString& path) {
    // i counts the pupils added by addPupils, from 0, and at() throws when i is out of range.
    // Polling after the submission passes it to the broker.
    m_others.at(std::size_t(i))->client().submit(path);
    m_others.at(std::size_t(i))->poll();
}

void LessonDriver::startTurn() {
    press(teacher, ScreenId::frm_lehrer, QStringLiteral("cmd_runde"));
    tick();
}

void LessonDriver::toBoard(int rounds) {
    openLesson(rounds);
    openJoin();
    join();
    startTurn();
}

QStringList LessonDriver::judgedPaths() {
    QStringList paths;
    for (const lesson::Verdict& v : schueler()->lesson()->client().verdicts()) paths << v.path;
    return paths;
}

board::Letters LessonDriver::letters() {
    return board_number::lettersOfBoard(Language::deutsch, kBoard);
}

QString LessonDriver::wordAt(int firstCell, int length) {
    const board::Letters all = letters();
    QString word;
    // Each cell's letter becomes a Latin-1 character; wordAt(10, 3) joins the letters of cells 10,
    // 11 and 12.
    for (int i = 0; i < length; ++i) word += QLatin1Char(all[std::size_t(firstCell + i)]);
    return word;
}

QString LessonDriver::labelText(GameDriver& d, ScreenId id, const char* name) {
    return d.child<QLabel>(id, QLatin1String(name))->text();
}

QStringList LessonDriver::listLines(GameDriver& d, ScreenId id, const char* name) {
    const auto* list = d.child<QListWidget>(id, QLatin1String(name));
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QString LessonDriver::pathAt(int firstCell, int length) {
    QString path;
    // Each cell number is followed by a space, so pathAt(10, 3) gives "10 11 12 " with a trailing
    // space.
    for (int i = 0; i < length; ++i) path += QStringLiteral("%1 ").arg(firstCell + i);
    return path;
}
