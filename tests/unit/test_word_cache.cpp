#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "game/mdl_prosuche.h"
#include "game/word_cache.h"
#include "game/word_list.h"
#include "support/fixture_data.h"

namespace {

QStringList entries(const WordList& list) {
    QStringList out;
    for (std::int32_t k = 0; k < list.size(); ++k) out << QString::fromUtf8(list[k]);
    return out;
}

QStringList entries(const std::vector<std::string>& words) {
    QStringList out;
    for (const std::string& w : words) out << QString::fromStdString(w);
    return out;
}

data::Status openWords(data::DataFiles& files, data::RowSet& rows, const QString& sprache) {
    return files.open(rows, sprache, QLatin1String(data::schema::kWortQuery));
}

// Cells 11..14 hold A, B, Z, Z; every other cell Q.
board::Letters testBoard() {
    board::Letters letters;
    letters.fill('Q');
    letters[11] = 'A';
    letters[12] = 'B';
    letters[13] = 'Z';
    letters[14] = 'Z';
    return letters;
}

QStringList solved(const SolverIndex& index) {
    QStringList words;
    for (const Loesung& s : loesungen_finden(testBoard(), index).all()) words << s.wort;
    return words;
}

}  // namespace

// Reading the word list from a dictionary file, and keeping it between turns.
class WordCacheTest : public QObject {
    Q_OBJECT
  private slots:
    // Every case starts with a folder of its own holding only the German dictionary.
    void init() {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        writeDictionary(m_folder->path(), "deutsch", {"ZZ", "AB", "B", "ABC"});
    }

    // The words come in the query's order, and the position ends past the last row.
    void loadsInRowSetOrder() {
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        QVERIFY(openWords(files, rows, "deutsch"));
        WordList words;
        words.append("OLD");
        const data::Status status = woerterbuch_laden(rows, words);
        QVERIFY2(status, qPrintable(status.error()));
        QCOMPARE(entries(words), (QStringList{"AB", "ABC", "B", "ZZ"}));
        QCOMPARE(rows.absolutePosition(), data::kPastEnd);
    }

    void loadsEmptyDictionary() {
        writeDictionary(m_folder->path(), "english", {});
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        QVERIFY(openWords(files, rows, "english"));
        WordList words;
        words.append("OLD");
        QVERIFY(woerterbuch_laden(rows, words));
        QCOMPARE(words.size(), 0);
    }

    // A row set that could not be opened is a reportable failure, not a crash.
    void failsOnClosedRows() {
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        QVERIFY(!openWords(files, rows, "english"));  // no such file
        WordList words;
        words.append("OLD");
        const data::Status status = woerterbuch_laden(rows, words);
        QVERIFY(!status);
        QVERIFY(!status.error().isEmpty());
        QCOMPARE(words.size(), 0);

        WordCache cache;
        data::Status cacheStatus = data::Status::success();
        const SolverIndex& index = cache.index(rows, cacheStatus);
        QVERIFY(!cacheStatus);
        QCOMPARE(index.wordCount(), 0);
        QCOMPARE(solved(index), QStringList{});
    }

    // A later turn opens the unchanged file again: nothing is read again.
    void keepsUnchangedRows() {
        data::DataFiles files(m_folder->path());
        WordCache cache;
        data::Status status = data::Status::success();
        QStringList held;
        for (int turn = 0; turn < 3; ++turn) {
            data::RowSet rows;
            QVERIFY(openWords(files, rows, "deutsch"));
            const SolverIndex& index = cache.index(rows, status);
            QVERIFY2(status, qPrintable(status.error()));
            QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
            held = entries(index.words());
        }
        QCOMPARE(cache.loads(), 1);
        QCOMPARE(held, (QStringList{"AB", "ABC", "B", "ZZ"}));
    }

    // Changed rows, another file or another language are read again and solved with.
    void reloadsChangedRows_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("word added through a row set")
            << "add"
            << "deutsch" << QStringList{"A", "AB", "B", "ZZ", "ZZ"};
        QTest::newRow("file written anew") << "rewrite"
                                           << "deutsch" << QStringList{"AB"};
        QTest::newRow("other language") << "english"
                                        << "english" << QStringList{"B"};
    }
    void reloadsChangedRows() {
        QFETCH(QString, change);
        QFETCH(QString, sprache);
        QFETCH(QStringList, expected);
        data::DataFiles files(m_folder->path());
        WordCache cache;
        data::Status status = data::Status::success();
        {
            data::RowSet rows;
            QVERIFY(openWords(files, rows, "deutsch"));
            cache.index(rows, status);
            QVERIFY(status);
        }
        if (change == QLatin1String("add")) {
            data::RowSet editor;
            QVERIFY(openWords(files, editor, "deutsch"));
            QVERIFY(editor.moveLast());
            QVERIFY(editor.addNew({QStringLiteral("A")}));
        } else if (change == QLatin1String("rewrite")) {
            writeDictionary(m_folder->path(), "deutsch", {"AB", "XY"});
        } else {
            writeDictionary(m_folder->path(), "english", {"B", "BB"});
        }
        data::RowSet rows;
        QVERIFY(openWords(files, rows, sprache));
        const SolverIndex& index = cache.index(rows, status);
        QVERIFY2(status, qPrintable(status.error()));
        QCOMPARE(cache.loads(), 2);
        QCOMPARE(solved(index), expected);
    }

    // A "word" far longer than any chain on the board (one line of a broken import) must not
    // take the game down: the index is built without a call per letter, the other words play.
    void playsWithOverlongWord() {
        QString overlong;
        for (int i = 0; i < 70000; ++i) overlong += QLatin1Char('A' + i % 26);
        writeDictionary(m_folder->path(), "deutsch", {"ZZ", overlong, "AB", "B"});
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        QVERIFY(openWords(files, rows, "deutsch"));
        WordCache cache;
        data::Status status = data::Status::success();
        const SolverIndex& index = cache.index(rows, status);
        QVERIFY2(status, qPrintable(status.error()));
        QCOMPARE(index.wordCount(), 4);
        QVERIFY(index.contains(overlong.toStdString()));
        QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
    }

  private:
    std::unique_ptr<QTemporaryDir> m_folder;
};

QTEST_GUILESS_MAIN(WordCacheTest)
#include "test_word_cache.moc"
