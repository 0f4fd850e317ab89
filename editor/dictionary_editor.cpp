#include "editor/dictionary_editor.h"

#include "data/data_files.h"
#include "data/schema.h"
#include "data/word_import.h"

namespace schema = data::schema;

namespace {
constexpr int kWortFeld = 0;

bool isGerman(const QString& sprache) {
    return sprache == QLatin1String(schema::kDeutsch);
}
}  // namespace

DictionaryEditor::DictionaryEditor(data::DataFiles& files) : m_files(files) {}

data::Status DictionaryEditor::open(const QString& language) {
    m_sprache = language;
    m_rows.close();
    data::Status status = m_files.open(m_rows, language, QLatin1String(schema::kWortQuery));
    if (!status)
        m_rows.close();
    return status;
}

QString DictionaryEditor::convert(const QString& typed) const {
    return data::dictionarySpelling(typed, isGerman(m_sprache));
}

void DictionaryEditor::search(const QString& typed) {
    if (typed.isEmpty() || !isOpen() || m_rows.recordCount() == 0)
        return;
    if (!m_rows.moveFirst())
        return;
    // From the first row of an open row set the search cannot fail: the field exists and a row
    // is current. Without a match the position is past the end, which is the search's answer.
    (void)m_rows.find(kWortFeld, data::Match::Prefix, convert(typed));
}

DictionaryEditor::AddResult DictionaryEditor::add(const QString& typed) {
    AddResult result;
    result.word = convert(typed);
    if (!isOpen()) {
        result.text =
            QStringLiteral("Es ist kein Wörterbuch geöffnet. Das Wort wurde nicht eingetragen.");
        result.title = QStringLiteral("Kein Wörterbuch");
        return result;
    }
    if (typed.trimmed().isEmpty()) {
        result.outcome = AddOutcome::Refused;
        result.text = QStringLiteral("Bitte geben Sie zuerst ein Wort ein.");
        result.title = QStringLiteral("Kein Wort");
        return result;
    }
    const std::optional<QString> word = data::normaliseWord(typed, isGerman(m_sprache));
    if (!word) {
        result.outcome = AddOutcome::Refused;
        result.text = isGerman(m_sprache)
                          ? QStringLiteral(
                                "Ein Wort muss aus mindestens zwei Buchstaben bestehen "
                                "und darf nur die Buchstaben A bis Z sowie Ä, Ö, Ü und "
                                "ß enthalten (keine Leerzeichen, Ziffern oder "
                                "Satzzeichen).")
                          : QStringLiteral(
                                "Ein Wort muss aus mindestens zwei Buchstaben bestehen "
                                "und darf nur die Buchstaben A bis Z enthalten (keine "
                                "Umlaute, Leerzeichen, Ziffern oder Satzzeichen).");
        result.title = QStringLiteral("Ungültiges Wort");
        return result;
    }
    result.word = *word;

    if (const int stored = m_rows.indexOf(kWortFeld, result.word); stored >= 0) {
        // The stored word becomes current, so that the grid shows it. The row was just found in
        // the open rows, so the move cannot fail.
        (void)m_rows.moveTo(stored);
        result.outcome = AddOutcome::Duplicate;
        result.text = QStringLiteral("Dieses Wort ist bereits in der Datenbank enthalten");
        result.title = QStringLiteral("Bereits enthaltenes Wort");
        return result;
    }

    data::Status status = m_rows.recordCount() > 0 ? m_rows.moveLast() : data::Status::success();
    if (status)
        status = m_rows.addNew({result.word});
    if (!status) {
        result.outcome = AddOutcome::Failed;
        result.text = status.error();
        result.title = QStringLiteral("Fehler beim Speichern");
        return result;
    }
    result.outcome = AddOutcome::Added;
    result.text = QStringLiteral("Das Wort wurde hinzugefügt");
    result.title = QStringLiteral("Wort hinzugefügt");
    return result;
}

bool DictionaryEditor::hasCurrent() const {
    return m_rows.isOpen() && m_rows.absolutePosition() != data::kPastEnd;
}

data::Status DictionaryEditor::deleteCurrent() {
    if (!hasCurrent())
        return data::Status::success();
    if (data::Status status = m_rows.deleteCurrent(); !status)
        return status;
    if (data::Status status = m_rows.update(); !status)
        return status;
    return m_rows.moveNext();
}
