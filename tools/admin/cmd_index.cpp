// pelunar-admin index: writes the word index file beside a dictionary, the one the game keeps in
// the user's cache, so that a freshly prepared folder (or the package's default files) starts
// with it; the game reads it there only where nobody but its owner can write. The file names the dictionary's size and checksum, so a dictionary copied together
// with its index file keeps the index valid.
#include <QFileInfo>
#include <QTextStream>

#include "admin_command.h"
#include "admin_data_args.h"
#include "data/word_source.h"
#include "game/word_cache.h"
#include "game/word_index_file.h"
#include "game/word_trie.h"

namespace {

constexpr const char* kUsage =
    "index SPRACHE   (schreibt SPRACHE.mdb.index, den Wortindex des Bretts zu SPRACHE.mdb, wie "
    "das Spiel es tut; ersetzt einen älteren)";

int runIndex(const QStringList& args) {
    if (args.size() != 1)
        return admin::wrongUse(QStringLiteral("index erwartet genau eine Sprache."), kUsage);
    const QString language = args.first();
    if (!admin::isLanguage(language))
        return admin::wrongUse(QStringLiteral("Unbekannte Sprache „%1“.").arg(language), kUsage);

    const QString path = admin::dictionaryPath(language);
    SolverIndex index;
    data::DictionaryVersion version;
    std::uint64_t hash = 0;
    if (const data::Status status = buildSolverIndex(path, index, version, &hash); !status)
        return admin::fail(status.error());
    const QString indexPath = word_index_file::pathFor(path);
    errno = 0;
    if (!word_index_file::write(
            indexPath, {version.size, hash, word_index_file::dictionaryName(path)}, index)) {
        return admin::fail(
            QStringLiteral("%1 konnte nicht geschrieben werden: %2")
                .arg(admin::fileName(QFileInfo(indexPath).fileName()),
                     errno ? admin::systemReason(errno) : QStringLiteral("Schreibfehler.")));
    }
    QTextStream out(stdout);
    out << QFileInfo(indexPath).fileName() << ": " << index.wordCount() << " Wörter aus "
        << QFileInfo(path).fileName() << "\n";
    return admin::finishOutput(out);
}

AdminCommandRegistration reg{{"index", kUsage, runIndex}};

}  // namespace
