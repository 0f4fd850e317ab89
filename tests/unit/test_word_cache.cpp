/*
 * Tests the path from a dictionary file to the solver index. loadWordList reads rows into a
 * WordList, and WordCache builds a SolverIndex per language. The cache keeps the index while the
 * file is unchanged, writes an index file to a cache folder, reads it back on later runs, and can
 * build ahead via prepare(). init() gives each case fresh data and cache folders, and boards are
 * solved on one fixed test board. Damaged, stale, forged or non-regular index files, loosely
 * permitted folders and a dictionary that is a link or FIFO must each end in a rebuild from the
 * rows or a reported error.
 */
#include <sys/stat.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "data/data_files.h"
#include "data/rowset.h"
#include "data/schema.h"
#include "game/mdl_prosuche.h"
#include "game/word_cache.h"
#include "game/word_index_file.h"
#include "game/word_list.h"
#include "support/fixture_data.h"

namespace {

// Copies the list's entries in index order, decoded as UTF-8, for comparison with QStringLists.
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

// Opens the language's dictionary through the word query, so rows arrive in that query's order.
data::Status openWords(data::DataFiles& files, data::RowSet& rows, const QString& sprache) {
    return files.open(rows, sprache, QLatin1String(data::schema::kWortQuery));
}

// Cells 11..14 hold A, B, Z, Z; every other cell Q.
board::Letters testBoard() {
    // On this board, the test dictionary's reachable words are AB (11, 12), B (12) and ZZ in both
    // directions (13, 14 and 14, 13). ABC is not reachable, since no C stands on the board.
    board::Letters letters;
    letters.fill('Q');
    letters[11] = 'A';
    letters[12] = 'B';
    letters[13] = 'Z';
    letters[14] = 'Z';
    return letters;
}

// Gives one entry per solution, so a word reachable along two chains, like ZZ, appears twice.
QStringList solved(const SolverIndex& index) {
    QStringList words;
    for (const Loesung& s : findSolutions(testBoard(), index).all()) words << s.wort;
    return words;
}

// Returns an empty array when the file can't be opened, so a missing file reads as empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

// Reading the word list from a dictionary file, and keeping it between turns.
class WordCacheTest : public QObject {
    Q_OBJECT
  private slots:
    // Every case starts with a folder of its own holding only the German dictionary.
    void init() {
        // Replacing the unique_ptrs destroys the previous case's temporary folders, so no case
        // sees another's dictionary or index files.
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
        m_cache = std::make_unique<QTemporaryDir>();
        QVERIFY(m_cache->isValid());
        writeDictionary(m_folder->path(), "deutsch", {"ZZ", "AB", "B", "ABC"});
    }

    // The words come in the query's order, and the position ends past the last row.
    void loadsInRowSetOrder() {
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        QVERIFY(openWords(files, rows, "deutsch"));
        WordList words;
        // OLD is put in first to show that loading replaces the list's content instead of
        // appending to it.
        words.append("OLD");
        const data::Status status = loadWordList(rows, words);
        QVERIFY2(status, qPrintable(status.error()));
        // Written as ZZ, AB, B, ABC, the words come back as AB, ABC, B, ZZ.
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
        QVERIFY(loadWordList(rows, words));
        // An empty dictionary loads successfully and still empties OLD away.
        QCOMPARE(words.size(), 0);
    }

    // A row set that could not be opened is a reportable failure, not a crash.
    void failsOnClosedRows() {
        data::DataFiles files(m_folder->path());
        data::RowSet rows;
        // init() wrote only deutsch, so opening english fails.
        QVERIFY(!openWords(files, rows, "english"));  // no such file
        WordList words;
        words.append("OLD");
        const data::Status status = loadWordList(rows, words);
        QVERIFY(!status);
        QVERIFY(!status.error().isEmpty());
        // Even on failure, the old content is gone.
        QCOMPARE(words.size(), 0);

        WordCache cache(m_folder->path(), {}, cacheFolder());
        data::Status cacheStatus = data::Status::success();
        // index() still hands back an index, an empty one, so solving finds nothing. The error
        // names the missing file.
        const SolverIndex& index = *cache.index(QStringLiteral("english"), cacheStatus);
        QVERIFY(!cacheStatus);
        QVERIFY(cacheStatus.error().contains(QStringLiteral("english.mdb")));
        QCOMPARE(index.wordCount(), 0);
        QCOMPARE(solved(index), QStringList{});
    }

    // A later turn with the file unchanged: nothing is read again.
    void keepsUnchangedRows() {
        WordCache cache(m_folder->path(), {}, cacheFolder());
        data::Status status = data::Status::success();
        QStringList held;
        for (int turn = 0; turn < 3; ++turn) {
            const SolverIndex& index = *cache.index(QStringLiteral("deutsch"), status);
            QVERIFY2(status, qPrintable(status.error()));
            QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
            held = entries(index.words());
        }
        // Three index() calls make only one load, because the later turns reuse the held index.
        QCOMPARE(cache.loads(), 1);
        QCOMPARE(held, (QStringList{"AB", "ABC", "B", "ZZ"}));
    }

    // Changed rows, another file or another language are read again and solved with.
    void reloadsChangedRows_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("expected");
        // Adding A makes the one-letter word A solvable on cell 11.
        QTest::newRow("word added through a row set")
            << "add"
            << "deutsch" << QStringList{"A", "AB", "B", "ZZ", "ZZ"};
        // The rewritten file holds AB and XY, and only AB is on the board.
        QTest::newRow("file written anew") << "rewrite"
                                           << "deutsch" << QStringList{"AB"};
        // The English file holds B and BB. With only one B cell, just B is found.
        QTest::newRow("other language") << "english"
                                        << "english" << QStringList{"B"};
    }
    void reloadsChangedRows() {
        QFETCH(QString, change);
        QFETCH(QString, sprache);
        QFETCH(QStringList, expected);
        data::DataFiles files(m_folder->path());
        WordCache cache(m_folder->path(), {}, cacheFolder());
        data::Status status = data::Status::success();
        cache.index(QStringLiteral("deutsch"), status);
        QVERIFY(status);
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
        const SolverIndex& index = *cache.index(sprache, status);
        QVERIFY2(status, qPrintable(status.error()));
        // One load for the first deutsch call, plus one for the changed rows or the other
        // language.
        QCOMPARE(cache.loads(), 2);
        QCOMPARE(solved(index), expected);
    }

    // A "word" far longer than any chain on the board (one line of a broken import) must not
    // take the game down: the index is built without a call per letter, the other words play.
    void playsWithOverlongWord() {
        QString overlong;
        // 70000 letters that cycle A to Z.
        for (int i = 0; i < 70000; ++i) overlong += QLatin1Char('A' + i % 26);
        writeDictionary(m_folder->path(), "deutsch", {"ZZ", overlong, "AB", "B"});
        WordCache cache(m_folder->path(), {}, cacheFolder());
        data::Status status = data::Status::success();
        const SolverIndex& index = *cache.index(QStringLiteral("deutsch"), status);
        QVERIFY2(status, qPrintable(status.error()));
        // The overlong word is counted and held, but no board chain reaches its length, so the
        // solutions match the normal case.
        QCOMPARE(index.wordCount(), 4);
        QVERIFY(index.contains(overlong.toStdString()));
        QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
    }

    // The index file in the user's cache: a new run reads it instead of the rows while the
    // dictionary holds the same bytes. Any change of the dictionary, and any damage to the file,
    // makes the run build the index from the rows again, and write a sound file for the next.
    void indexFile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("built");     // indexes built from the rows by the second run
        QTest::addColumn<int>("fromFile");  // indexes read from the file by the second run
        QTest::addColumn<QStringList>("expected");
        const QStringList same{"AB", "B", "ZZ", "ZZ"};
        QTest::newRow("unchanged") << "none" << 0 << 1 << same;
        QTest::newRow("only the file's time changed") << "touch" << 0 << 1 << same;
        QTest::newRow("word added in the editor")
            << "add" << 1 << 0 << QStringList{"A", "AB", "B", "ZZ", "ZZ"};
        QTest::newRow("word deleted in the editor")
            << "delete" << 1 << 0 << QStringList{"AB", "ZZ", "ZZ"};
        QTest::newRow("written anew, same size")
            << "rewrite" << 1 << 0 << QStringList{"AB", "ZZ", "ZZ"};
        QTest::newRow("copied over in place") << "copy" << 1 << 0 << QStringList{"AB", "ZZ", "ZZ"};
        QTest::newRow("index file missing") << "no index" << 1 << 0 << same;
        QTest::newRow("index file empty") << "empty index" << 1 << 0 << same;
        QTest::newRow("index file cut short") << "short index" << 1 << 0 << same;
        QTest::newRow("index file longer") << "long index" << 1 << 0 << same;
        QTest::newRow("a node's byte changed") << "node byte" << 1 << 0 << same;
        QTest::newRow("a header byte changed") << "header byte" << 1 << 0 << same;
        QTest::newRow("the older format") << "format" << 1 << 0 << same;
        QTest::newRow("index of another dictionary") << "other index" << 1 << 0 << same;
    }
    void indexFile() {
        QFETCH(QString, change);
        QFETCH(int, built);
        QFETCH(int, fromFile);
        QFETCH(QStringList, expected);
        const QString folder = m_folder->path();
        const QString dictionary = folder + QStringLiteral("/deutsch.mdb");
        // The cache path of this dictionary's index file, shared by all three runs below.
        const QString indexPath = word_index_file::cachePathFor(cacheFolder(), dictionary);
        data::Status status = data::Status::success();
        {
            // The first run builds from the rows and must leave an index file. Its scope ends
            // before the change is made.
            WordCache first(folder, {}, cacheFolder());
            first.index(QStringLiteral("deutsch"), status);
            QVERIFY2(status, qPrintable(status.error()));
            QCOMPARE(first.loads(), 1);
        }
        QVERIFY(QFile::exists(indexPath));

        data::DataFiles files(folder);
        data::RowSet editor;
        // Only the modification time moves a day ahead. Since the file is still read, the
        // freshness check does not rest on file times.
        if (change == QLatin1String("touch")) {
            QFile file(dictionary);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(QDateTime::currentDateTime().addDays(1),
                                     QFileDevice::FileModificationTime));
        } else if (change == QLatin1String("add")) {
            // Adds A through the row set, as an editor would, so the dictionary's bytes change.
            QVERIFY(openWords(files, editor, "deutsch"));
            QVERIFY(editor.moveLast());
            QVERIFY(editor.addNew({QStringLiteral("A")}));
        } else if (change == QLatin1String("delete")) {
            QVERIFY(openWords(files, editor, "deutsch"));
            QVERIFY(editor.moveFirst());
            // Deletes B, so the board keeps AB and both ZZ but loses B.
            QVERIFY(editor.find(0, data::Match::Exact, QStringLiteral("B")));
            QVERIFY(editor.deleteCurrent());
        } else if (change == QLatin1String("rewrite")) {
            // As many words of the same lengths: only the bytes tell the files apart.
            writeDictionary(folder, "deutsch", {"ZZ", "AB", "Y", "ABC"});
        } else if (change == QLatin1String("copy")) {
            // Writes a second dictionary elsewhere and copies its bytes over the first in place.
            // The two files have equal size, so only the content differs.
            QTemporaryDir other;
            writeDictionary(other.path(), "deutsch", {"ZZ", "AB", "Y", "ABC"});
            QFile source(other.path() + QStringLiteral("/deutsch.mdb"));
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray bytes = source.readAll();
            QFile target(dictionary);
            QVERIFY(target.open(QIODevice::ReadWrite));
            QCOMPARE(target.size(), bytes.size());
            QCOMPARE(target.write(bytes), bytes.size());
        } else if (change == QLatin1String("no index")) {
            QVERIFY(QFile::remove(indexPath));
        } else if (change == QLatin1String("other index")) {
            // Builds and stores an English index, then puts its file at the German index's path.
            // The file is itself sound but belongs to another dictionary.
            writeDictionary(folder, "english", {"ZZ", "AB", "B", "ABCD"});
            WordCache english(folder, {}, cacheFolder());
            english.index(QStringLiteral("english"), status);
            QVERIFY(status);
            QVERIFY(QFile::remove(indexPath));
            QVERIFY(QFile::copy(word_index_file::cachePathFor(
                                    cacheFolder(), folder + QStringLiteral("/english.mdb")),
                                indexPath));
        } else if (change != QLatin1String("none")) {
            // The remaining changes damage the stored index: its bytes are read whole, altered,
            // and written back in place after truncation.
            QFile file(indexPath);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QByteArray bytes = file.readAll();
            // empty clears all bytes, short drops the last 8, long appends 8 zero bytes, node byte
            // flips the lowest bit of the fifth byte from the end, and format writes 1 into byte
            // 8. Each change must make the second run rebuild.
            if (change == QLatin1String("empty index"))
                bytes.clear();
            else if (change == QLatin1String("short index"))
                bytes.chop(8);
            else if (change == QLatin1String("long index"))
                bytes.append(8, '\0');
            else if (change == QLatin1String("node byte"))
                bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x01);
            else if (change == QLatin1String("header byte"))
                bytes[16] = char(bytes[16] ^ 0x40);  // the dictionary's size
            else if (change == QLatin1String("format"))
                bytes[8] = char(1);
            QVERIFY(file.resize(0));
            QVERIFY(file.seek(0));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        // Closes the editor's row set, which is opened only for add and delete, before the second
        // run reads the dictionary.
        editor.close();

        {
            WordCache second(folder, {}, cacheFolder());
            const SolverIndex& index = *second.index(QStringLiteral("deutsch"), status);
            QVERIFY2(status, qPrintable(status.error()));
            // built and fromFile tell whether the second run rebuilt the index or read the file;
            // in every row exactly one of them is 1.
            QCOMPARE(second.loads(), built);
            QCOMPARE(second.fileLoads(), fromFile);
            QCOMPARE(solved(index), expected);
        }
        // The file is sound again for the run after.
        WordCache third(folder, {}, cacheFolder());
        const SolverIndex& index = *third.index(QStringLiteral("deutsch"), status);
        QVERIFY(status);
        // The third run makes no build and one file read, so the second run left a sound index
        // file whichever way it got its index.
        QCOMPARE(third.loads(), 0);
        QCOMPARE(third.fileLoads(), 1);
        QCOMPARE(solved(index), expected);
    }

    // Two games on one folder: each sees the other's change to the dictionary at its next
    // board, and an index file written for an older state of it (a slow writer finishing late)
    // is not used.
    void twoGamesOnOneFolder() {
        const QString folder = m_folder->path();
        const QString indexPath =
            word_index_file::cachePathFor(cacheFolder(), folder + QStringLiteral("/deutsch.mdb"));
        data::Status status = data::Status::success();
        WordCache first(folder, {}, cacheFolder());
        WordCache second(folder, {}, cacheFolder());
        first.index(QStringLiteral("deutsch"), status);
        second.index(QStringLiteral("deutsch"), status);
        // second.index() runs after first has written its file, so second either built or read
        // that file: one read in all.
        QCOMPARE(second.loads() + second.fileLoads(), 1);
        QFile oldFile(indexPath);
        QVERIFY(oldFile.open(QIODevice::ReadOnly));
        // Keeps the index bytes from before A is added.
        const QByteArray oldIndex = oldFile.readAll();
        oldFile.close();

        {
            data::DataFiles files(folder);
            data::RowSet editor;
            QVERIFY(openWords(files, editor, "deutsch"));
            QVERIFY(editor.moveLast());
            QVERIFY(editor.addNew({QStringLiteral("A")}));
        }
        const QStringList withA{"A", "AB", "B", "ZZ", "ZZ"};
        // Both caches notice the added A at their next index() call.
        QCOMPARE(solved(*first.index(QStringLiteral("deutsch"), status)), withA);
        QCOMPARE(solved(*second.index(QStringLiteral("deutsch"), status)), withA);

        // Puts the stale bytes back at the index path, as a late writer would. The third run must
        // reject them and build from the rows.
        QVERIFY(QFile::remove(indexPath));
        QVERIFY(oldFile.open(QIODevice::WriteOnly));
        QCOMPARE(oldFile.write(oldIndex), oldIndex.size());
        oldFile.close();
        WordCache third(folder, {}, cacheFolder());
        QCOMPARE(solved(*third.index(QStringLiteral("deutsch"), status)), withA);
        QCOMPARE(third.loads(), 1);
    }

    // prepare() builds off the calling thread and index() takes its result, waiting for it; a
    // change of the dictionary after prepare() is not missed, and a missing file still gives
    // its message.
    void prepared_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("sprache");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("error");  // empty: none
        QTest::newRow("ready for the board")
            << "none"
            << "deutsch" << QStringList{"AB", "B", "ZZ", "ZZ"} << "";
        QTest::newRow("word added meanwhile")
            << "add"
            << "deutsch" << QStringList{"A", "AB", "B", "ZZ", "ZZ"} << "";
        QTest::newRow("file deleted meanwhile") << "remove"
                                                << "deutsch" << QStringList{} << "nicht gefunden";
        QTest::newRow("no such dictionary") << "none"
                                            << "english" << QStringList{} << "nicht gefunden";
    }
    void prepared() {
        QFETCH(QString, change);
        QFETCH(QString, sprache);
        QFETCH(QStringList, expected);
        QFETCH(QString, error);
        WordCache cache(m_folder->path(), {}, cacheFolder());
        // prepare() starts before the change, so any build it runs may see the old file. index()
        // must still reflect the change or the missing file.
        cache.prepare(sprache);
        if (change == QLatin1String("add")) {
            data::DataFiles files(m_folder->path());
            data::RowSet editor;
            QVERIFY(openWords(files, editor, "deutsch"));
            QVERIFY(editor.moveLast());
            QVERIFY(editor.addNew({QStringLiteral("A")}));
        } else if (change == QLatin1String("remove")) {
            QVERIFY(QFile::remove(m_folder->path() + QStringLiteral("/deutsch.mdb")));
        }
        data::Status status = data::Status::success();
        // index() waits for the prepared result, even when that result is an error.
        const SolverIndex& index = *cache.index(sprache, status);
        QCOMPARE(bool(status), error.isEmpty());
        QVERIFY2(status.error().contains(error), qPrintable(status.error()));
        QCOMPARE(solved(index), expected);
        // Only for an unchanged, existing dictionary is there exactly one load.
        if (change == QLatin1String("none") && error.isEmpty())
            QCOMPARE(cache.loads(), 1);
        // Unchanged since: the next board takes the index held, and nothing is read again.
        const int reads = cache.loads() + cache.fileLoads();
        cache.prepare(sprache);
        cache.index(sprache, status);
        QCOMPARE(cache.loads() + cache.fileLoads(), reads);
    }

    // A file with a checksum that fits but a structure that does not (forged by someone who can
    // write the file, or by a program gone wrong) is refused and built again, without hanging.
    void forgedIndexFile_data() {
        QTest::addColumn<QString>("forgery");
        QTest::newRow("cycle through the root") << "cycle";
        QTest::newRow("word count that the nodes do not hold") << "count";
        QTest::newRow("English index under the German key") << "english";
        QTest::newRow("name that is no name") << "name";
    }
    void forgedIndexFile() {
        QFETCH(QString, forgery);
        const QString folder = m_folder->path();
        const QString dictionary = folder + QStringLiteral("/deutsch.mdb");
        const QString indexPath = word_index_file::cachePathFor(cacheFolder(), dictionary);
        // WordCache::load builds the German index and writes its file. The forgeries below start
        // from that file's key and nodes.
        const WordCache::Prepared german = WordCache::load(dictionary, cacheFolder());
        QVERIFY(german.built);
        const std::optional<word_index_file::Stored> sound = word_index_file::read(indexPath);
        QVERIFY(sound);
        QCOMPARE(sound->key.dictionary, std::string("deutsch"));
        word_index_file::Key key = sound->key;
        std::vector<SolverIndex::Node> nodes = sound->index.nodes();
        std::int32_t words = sound->index.wordCount();
        if (forgery == QLatin1String("cycle")) {
            // The root's child A leads back to the root.
            nodes = {{1u << 0, 1}, {SolverIndex::kWordFlag | (1u << 0), SolverIndex::kRoot}};
            // The two nodes hold one word-flagged node, so the forged count is 1.
            words = 1;
        } else if (forgery == QLatin1String("count")) {
            // Claims one more word than the nodes hold.
            ++words;
        } else if (forgery == QLatin1String("english")) {
            writeDictionary(folder, "english", {"ZZ", "AB", "B", "ABCD"});
            const WordCache::Prepared english =
                WordCache::load(folder + QStringLiteral("/english.mdb"), cacheFolder());
            nodes = english.index->nodes();
            words = english.index->wordCount();
            // Uses the English nodes and count and names english as the key's dictionary, while
            // the key's other fields stay those read from the German file.
            key.dictionary = "english";
        } else {
            // A name of eight bytes that ends in a newline.
            key.dictionary = std::string("deutsch\n", 8);
        }
        QFile file(indexPath);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // encode() writes the forged parts with a fitting checksum, so only the structural checks
        // can refuse them.
        const QByteArray forged = word_index_file::encode(key, nodes, words);
        QCOMPARE(file.write(forged), forged.size());
        file.close();

        WordCache second(folder, {}, cacheFolder());
        data::Status status = data::Status::success();
        const SolverIndex& index = *second.index(QStringLiteral("deutsch"), status);
        QVERIFY2(status, qPrintable(status.error()));
        // The forged file is not used: no file read and one build from the rows.
        QCOMPARE(second.fileLoads(), 0);
        QCOMPARE(second.loads(), 1);
        QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
        // Written anew, sound for the next run.
        QCOMPARE(WordCache::load(dictionary, cacheFolder()).fromFile, true);
    }

    // An index file beside the dictionary (a prepared data folder) is read only where nobody but
    // its owner can have written it; the game never writes there.
    void indexBesideDictionary_data() {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("used");
        QTest::newRow("own folder") << 0700 << 0600 << true;
        QTest::newRow("own folder, readable by all") << 0755 << 0644 << true;
        // 02775 lets the group write the folder, and 0777 lets anyone write it. These cases and a
        // group-writable file are refused, while the owner-only folders are read.
        QTest::newRow("class folder writable by the group") << 02775 << 0644 << false;
        QTest::newRow("folder writable by all") << 0777 << 0644 << false;
        QTest::newRow("file writable by the group") << 0755 << 0664 << false;
    }
    void indexBesideDictionary() {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, used);
        const QString folder = m_folder->path();
        const QString dictionary = folder + QStringLiteral("/deutsch.mdb");
        const QString beside = word_index_file::pathFor(dictionary);
        {
            QTemporaryDir elsewhere;
            // Builds the index in a throwaway cache and copies its file beside the dictionary. The
            // throwaway folder is removed at the end of the scope.
            QVERIFY(WordCache::load(dictionary, elsewhere.path()).built);
            QVERIFY(
                QFile::copy(word_index_file::cachePathFor(elsewhere.path(), dictionary), beside));
        }
        QCOMPARE(::chmod(QFile::encodeName(beside).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        const QByteArray before = readAll(beside);
        const WordCache::Prepared loaded = WordCache::load(dictionary, cacheFolder());
        // Puts the folder back to 0700 right after load() and before any check, so an early return
        // from a failed check still leaves it at 0700.
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0700), 0);
        QVERIFY2(loaded.status, qPrintable(loaded.status.error()));
        QCOMPARE(loaded.fromFile, used);
        QCOMPARE(loaded.built, !used);
        QCOMPARE(entries(loaded.index->words()), (QStringList{"AB", "ABC", "B", "ZZ"}));
        // The beside file stays byte for byte as it was. A cache file appears only when the beside
        // file was refused.
        QCOMPARE(readAll(beside), before);
        QCOMPARE(QFile::exists(word_index_file::cachePathFor(cacheFolder(), dictionary)), !used);
    }

    // Something other than a file where an index file is read or written: the game neither
    // waits on a FIFO nor writes through a link, and plays on the index built from the rows.
    void indexFileNotAFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("inCache");  // else beside the dictionary
        QTest::newRow("FIFO in the cache") << "fifo" << true;
        QTest::newRow("FIFO beside the dictionary") << "fifo" << false;
        QTest::newRow("link in the cache to a private file") << "link" << true;
        QTest::newRow("link beside the dictionary to a private file") << "link" << false;
    }
    // The dictionary itself no file: the board gets a message at once, not a frozen screen.
    void dictionaryNotAFile_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("link to a private database") << false;
        QTest::newRow("FIFO") << true;
    }
    void dictionaryNotAFile() {
        QFETCH(bool, fifo);
        QTemporaryDir other;
        // A real dictionary elsewhere, holding GEHEIM, for the link to point at.
        writeDictionary(other.path(), "deutsch", {"GEHEIM"});
        const QString dictionary = m_folder->path() + QStringLiteral("/deutsch.mdb");
        // The dictionary is replaced by a FIFO or a link, and either must be refused.
        QVERIFY(QFile::remove(dictionary));
        if (fifo)
            QCOMPARE(::mkfifo(QFile::encodeName(dictionary).constData(), 0666), 0);
        else
            QVERIFY(QFile::link(other.filePath(QStringLiteral("deutsch.mdb")), dictionary));
        WordCache cache(m_folder->path(), {}, cacheFolder());
        cache.prepare(QStringLiteral("deutsch"));
        data::Status status = data::Status::success();
        const SolverIndex& index = *cache.index(QStringLiteral("deutsch"), status);
        // The error names deutsch.mdb, the index is empty, and nothing is written to the cache
        // folder.
        QVERIFY(!status);
        QVERIFY2(status.error().contains(QStringLiteral("deutsch.mdb")),
                 qPrintable(status.error()));
        QCOMPARE(index.wordCount(), 0);
        QVERIFY(QDir(cacheFolder()).isEmpty());
    }
    void indexFileNotAFile() {
        QFETCH(QString, kind);
        QFETCH(bool, inCache);
        const QString folder = m_folder->path();
        const QString dictionary = folder + QStringLiteral("/deutsch.mdb");
        const QString path = inCache ? word_index_file::cachePathFor(cacheFolder(), dictionary)
                                     : word_index_file::pathFor(dictionary);
        QTemporaryDir other;
        const QString privateFile = other.filePath(QStringLiteral("private"));
        {
            QFile file(privateFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the teacher's own notes\n");
        }
        // A FIFO or a link to the private file takes the index file's place, either in the cache
        // or beside the dictionary.
        if (kind == QLatin1String("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0666), 0);
        else
            QVERIFY(QFile::link(privateFile, path));

        WordCache cache(folder, {}, cacheFolder());
        data::Status status = data::Status::success();
        const SolverIndex& index = *cache.index(QStringLiteral("deutsch"), status);
        QVERIFY2(status, qPrintable(status.error()));
        // The index is built from the rows, and the private file is not written through the link.
        QCOMPARE(cache.loads(), 1);
        QCOMPARE(solved(index), (QStringList{"AB", "B", "ZZ", "ZZ"}));
        QCOMPARE(readAll(privateFile), QByteArray("the teacher's own notes\n"));
        // Beside the dictionary the path stays the FIFO or the link; no regular file replaces it.
        if (!inCache)
            QVERIFY(!QFileInfo(path).isFile() || QFileInfo(path).isSymLink());
    }

  private:
    // The user's cache folder of the index files.
    QString cacheFolder() const { return m_cache->path(); }

    // Both are made fresh by init() for each case: the data folder with the dictionaries, and the
    // cache folder for index files.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_cache;
};

QTEST_GUILESS_MAIN(WordCacheTest)
#include "test_word_cache.moc"
