// The dictionary editor on the full German dictionary: opening the editor screen (rows read
// from the file, grid bound and painted), the first opening of a file made before words were
// kept unique (it gets its unique index), the incremental search per keystroke (search alone,
// and with the grid following and repainting), and adding and deleting a word in the file.
// Needs deutsch.mdb in the run folder (PELUNAR_RUN_DIR, default build/run); skips without it.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPixmap>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

#include "app/game.h"
#include "bench_support.h"
#include "data/data_files.h"
#include "editor/dictionary_editor.h"
#include "editor/frm_db.h"
#include "ui/message_boxes.h"

namespace {

// Answers every box with its default button and counts them.
class SilentBoxes : public MessageBoxes {
  public:
    MsgAnswer ask(QWidget*, const MsgRequest& request) override {
        ++asked;
        if (request.buttons == MsgButtons::Ok)
            return MsgAnswer::Ok;
        return answer;
    }
    int asked = 0;
    MsgAnswer answer = MsgAnswer::Yes;
};

std::unique_ptr<Game> editorGame(const QString& folder, SilentBoxes& boxes) {
    GameOptions options;
    options.dataFolder = folder;
    options.programFolder = folder;
    options.settingsFolder = folder;  // not the user's own preferences
    options.messages = &boxes;
    options.seed = 1;
    return std::make_unique<Game>(options);
}

// Keystrokes as a teacher types them: growing prefixes across the alphabet, and one that
// matches nothing.
const char* const kTyped[] = {"S",    "SC", "SCH", "SCHU", "SCHUL", "SCHULE", "A",     "AB", "ABE",
                              "ABEN", "Z",  "ZY",  "ZYP",  "M",     "MUE",    "MUELL", "Q",  "QX"};

// The editor screen opened with a fresh data cache: rows read from the file, grid bound and
// painted once. This is what the teacher waits for after the login.
void BM_EditorOpenScreen(benchmark::State& state) {
    if (!haveGerman(state) || !ensureGuiApplication(state))
        return;
    SilentBoxes boxes;
    int rows = 0;
    for (auto _ : state) {
        auto game = editorGame(runFolder(), boxes);
        Screen* screen = game->screens().show(ScreenId::frm_db);
        const QPixmap painted = screen->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
        rows = screen->findChild<QTableView*>(QStringLiteral("DataGrid1"))->model()->rowCount();
        state.PauseTiming();
        game.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["words"] = rows;
    state.counters["boxes"] = boxes.asked;
}

// The first opening of a dictionary file in the layout of older files (a plain index on the
// words): the editor gives it its unique index, then reads the rows. Each run on a fresh copy.
void BM_EditorOpenOldLayout(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        if (!copyGerman(state, dir.path()))
            return;
        sqlite3* db = nullptr;
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("deutsch.mdb")));
        const bool plain =
            sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db,
                         "DROP INDEX IF EXISTS wort_woerter; "
                         "CREATE INDEX wort_woerter ON wort(Woerter)",
                         nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(db);
        if (!plain) {
            state.SkipWithError("cannot give the copy a plain index");
            return;
        }
        data::DataFiles files(dir.path());
        DictionaryEditor editor(files);
        state.ResumeTiming();
        const data::Status opened = editor.open(QStringLiteral("deutsch"));
        benchmark::DoNotOptimize(editor.rows().recordCount());
        if (!opened) {
            state.SkipWithError(qPrintable(opened.error()));
            return;
        }
    }
}

// Switching the language back to German when its rows are still in memory and unchanged.
void BM_EditorReopenShared(benchmark::State& state) {
    if (!haveGerman(state) || !ensureGuiApplication(state))
        return;
    SilentBoxes boxes;
    auto game = editorGame(runFolder(), boxes);
    auto* db = qobject_cast<frm_db*>(game->screens().show(ScreenId::frm_db));
    auto* german = db->findChild<QWidget*>(QStringLiteral("Option1"));
    auto* english = db->findChild<QWidget*>(QStringLiteral("Option2"));
    for (auto _ : state) {
        state.PauseTiming();
        QMetaObject::invokeMethod(english, "click");
        state.ResumeTiming();
        QMetaObject::invokeMethod(german, "click");
    }
}

// The search alone, per keystroke (rows in word order).
void BM_EditorSearchOnly(benchmark::State& state) {
    if (!haveGerman(state))
        return;
    data::DataFiles files(runFolder());
    DictionaryEditor editor(files);
    if (const data::Status s = editor.open(QStringLiteral("deutsch")); !s) {
        state.SkipWithError(qPrintable(s.error()));
        return;
    }
    std::size_t i = 0;
    for (auto _ : state) {
        editor.search(QString::fromLatin1(kTyped[i++ % std::size(kTyped)]));
        benchmark::DoNotOptimize(editor.rows().absolutePosition());
    }
}

// One keystroke in the editor's word box: the search, the grid's selection following and
// scrolling, and the grid repainted.
void BM_EditorKeystroke(benchmark::State& state) {
    if (!haveGerman(state) || !ensureGuiApplication(state))
        return;
    SilentBoxes boxes;
    auto game = editorGame(runFolder(), boxes);
    Screen* db = game->screens().show(ScreenId::frm_db);
    auto* box = db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"));
    auto* grid = db->findChild<QTableView*>(QStringLiteral("DataGrid1"));
    std::size_t i = 0;
    for (auto _ : state) {
        box->setText(QString::fromLatin1(kTyped[i++ % std::size(kTyped)]));
        const QPixmap painted = grid->viewport()->grab();
        benchmark::DoNotOptimize(painted.cacheKey());
    }
    state.counters["boxes"] = boxes.asked;
}

// Adding a new word (duplicate check, append, stored in the file) and deleting it again after
// the confirmation, through the screen, on a copy of the dictionary.
void BM_EditorAddAndDelete(benchmark::State& state) {
    if (!haveGerman(state) || !ensureGuiApplication(state))
        return;
    QTemporaryDir dir;
    if (!copyGerman(state, dir.path()))
        return;
    SilentBoxes boxes;
    auto game = editorGame(dir.path(), boxes);
    auto* db = qobject_cast<frm_db*>(game->screens().show(ScreenId::frm_db));
    auto* box = db->findChild<QLineEdit*>(QStringLiteral("txt_neueswort"));
    QWidget* add = db->findChild<QWidget*>(QStringLiteral("cmd_eintrag"));
    QWidget* remove = db->findChild<QWidget*>(QStringLiteral("lbl_loeschen"));
    for (auto _ : state) {
        box->setText(QStringLiteral("QQQBENCHWORT"));
        QMetaObject::invokeMethod(add, "clicked");
        QMetaObject::invokeMethod(remove, "clicked");
    }
    state.counters["boxes_per_op"] =
        benchmark::Counter(boxes.asked, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_EditorOpenScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_EditorOpenOldLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EditorReopenShared)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorSearchOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EditorAddAndDelete)->Unit(benchmark::kMillisecond);
