#include "data/word_import.h"

#include <QFile>
#include <QFileInfo>
#include <string>
#include <unordered_set>

#include "data/sqlite_util.h"

namespace data {

using detail::DbHandle;
using detail::Statement;

namespace {

constexpr const char* kCreateWort = "CREATE TABLE IF NOT EXISTS wort(Woerter TEXT)";
constexpr const char* kCreateWortIndex = "CREATE INDEX IF NOT EXISTS wort_woerter ON wort(Woerter)";
constexpr const char* kCreateHighscore =
    "CREATE TABLE highscore(Name TEXT, Punkte INTEGER, Datum DATE, Zeit TIME)";
constexpr const char* kSelectWords = "SELECT Woerter FROM wort";
constexpr const char* kInsertWord = "INSERT INTO wort(Woerter) VALUES(?1)";

QString fileNameOf(const QString& path) {
    return QFileInfo(path).fileName();
}

Status failed(sqlite3* db, int rc, const QString& path) {
    return Status::failure(detail::sqliteMessage(db, rc, fileNameOf(path)));
}

}  // namespace

std::optional<QString> normaliseWord(const QString& word, bool german) {
    const QString trimmed = word.trimmed();
    if (!german) {
        for (QChar c : trimmed) {
            if (c.unicode() > 0x7f)
                return std::nullopt;
        }
    }
    QString upper;
    if (german) {
        upper.reserve(trimmed.size() + 4);
        for (QChar c : trimmed) {
            switch (c.toUpper().unicode()) {
                case 0x00C4:  // Ä
                    upper += QLatin1String("AE");
                    break;
                case 0x00D6:  // Ö
                    upper += QLatin1String("OE");
                    break;
                case 0x00DC:  // Ü
                    upper += QLatin1String("UE");
                    break;
                case 0x00DF:  // ß (no single-letter upper case in Qt)
                case 0x1E9E:  // ẞ
                    upper += QLatin1String("SS");
                    break;
                default:
                    upper += c.toUpper();
                    break;
            }
        }
    } else {
        upper = trimmed.toUpper();
    }
    if (upper.size() < 2)
        return std::nullopt;
    for (QChar c : upper) {
        if (c < QLatin1Char('A') || c > QLatin1Char('Z'))
            return std::nullopt;
    }
    return upper;
}

Status createDictionary(const QString& path) {
    sqlite3* raw = nullptr;
    int rc = detail::openOrCreate(path, &raw);
    if (rc != SQLITE_OK)
        return failed(nullptr, rc, path);
    DbHandle db(raw);
    rc = detail::execConstant(db.db, kCreateWort);
    if (rc == SQLITE_OK)
        rc = detail::execConstant(db.db, kCreateWortIndex);
    if (rc != SQLITE_OK)
        return failed(db.db, rc, path);
    return Status::success();
}

Status createHighscore(const QString& path) {
    if (QFileInfo::exists(path)) {
        return Status::failure(
            QStringLiteral("Die Datei „%1“ gibt es schon; sie bleibt unverändert.")
                .arg(fileNameOf(path)));
    }
    sqlite3* raw = nullptr;
    int rc = detail::openOrCreate(path, &raw);
    if (rc != SQLITE_OK)
        return failed(nullptr, rc, path);
    DbHandle db(raw);
    rc = detail::execConstant(db.db, kCreateHighscore);
    if (rc != SQLITE_OK) {
        const Status status = failed(db.db, rc, path);
        sqlite3_close_v2(db.db);
        db.db = nullptr;
        QFile::remove(path);
        return status;
    }
    return Status::success();
}

Status importWords(const QString& dictionaryPath, const QStringList& files,
                   const ImportOptions& options, ImportCounts& counts) {
    counts = ImportCounts{};
    // Read every list first, so that an unreadable one leaves the file untouched.
    QList<QByteArray> contents;
    for (const QString& file : files) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            return Status::failure(
                QStringLiteral("Die Wortliste „%1“ kann nicht gelesen werden.").arg(file));
        }
        contents.append(in.readAll());
    }

    Status status = createDictionary(dictionaryPath);
    if (!status)
        return status;
    sqlite3* raw = nullptr;
    int rc = detail::openExisting(dictionaryPath, &raw);
    if (rc != SQLITE_OK)
        return failed(nullptr, rc, dictionaryPath);
    DbHandle db(raw);

    std::unordered_set<std::string> known;
    {
        Statement select(db.db, kSelectWords);
        if (!select.ok())
            return failed(db.db, select.prepareResult(), dictionaryPath);
        while ((rc = select.step()) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.get(), 0));
            if (text)
                known.emplace(text, std::size_t(sqlite3_column_bytes(select.get(), 0)));
        }
        if (rc != SQLITE_DONE)
            return failed(db.db, rc, dictionaryPath);
    }

    rc = detail::execConstant(db.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK)
        return failed(db.db, rc, dictionaryPath);
    Statement insert(db.db, kInsertWord);
    if (!insert.ok()) {
        const Status failure = failed(db.db, insert.prepareResult(), dictionaryPath);
        detail::execConstant(db.db, "ROLLBACK");
        return failure;
    }
    ImportCounts seen;
    for (const QByteArray& content : contents) {
        qsizetype start = 0;
        while (start < content.size()) {
            qsizetype end = content.indexOf('\n', start);
            if (end < 0)
                end = content.size();
            const QString line =
                QString::fromUtf8(content.constData() + start, end - start).trimmed();
            start = end + 1;
            ++seen.linesRead;
            if (line.isEmpty() || (options.skipCapitalised && line.at(0).isUpper())) {
                ++seen.rejected;
                continue;
            }
            const std::optional<QString> word = normaliseWord(line, options.german);
            if (!word) {
                ++seen.rejected;
                continue;
            }
            const QByteArray utf8 = word->toUtf8();
            if (!known.emplace(utf8.constData(), std::size_t(utf8.size())).second) {
                ++seen.alreadyPresent;
                continue;
            }
            insert.reset();
            sqlite3_bind_text(insert.get(), 1, utf8.constData(), int(utf8.size()),
                              SQLITE_TRANSIENT);
            rc = insert.step();
            if (rc != SQLITE_DONE) {
                const Status failure = failed(db.db, rc, dictionaryPath);
                insert = Statement();
                detail::execConstant(db.db, "ROLLBACK");
                return failure;
            }
            ++seen.added;
        }
    }
    insert = Statement();
    rc = detail::execConstant(db.db, "COMMIT");
    if (rc != SQLITE_OK) {
        const Status failure = failed(db.db, rc, dictionaryPath);
        detail::execConstant(db.db, "ROLLBACK");
        return failure;
    }
    counts = seen;
    return Status::success();
}

}  // namespace data
