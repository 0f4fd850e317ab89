/*
 * Keeps the user's choices as name=value lines of a small UTF-8 text file, held in memory in
 * m_values. load replaces the held values from the file. value reads a typed value, falling back
 * to the key's default when the text is absent or unparsable. setValue stores a value's text form,
 * and save writes all entries back. adoptEarlier reads another path's file into the held values
 * but keeps its own path, so the next save writes them to its own file.
 */
#include "setup/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include "data/safe_file.h"

namespace {

// Only lowercase letters, digits, dots and underscores are allowed; an empty name or one with a
// capital letter or a blank is refused.
bool validName(QStringView name) {
    static const QRegularExpression pattern(QStringLiteral("^[a-z0-9._]+$"));
    return pattern.match(name).hasMatch();
}

// Texts are kept on one line: backslash and line breaks are escaped.
QString escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char('\\')) {
            out += QLatin1String("\\\\");
        } else if (c == QLatin1Char('\n')) {
            out += QLatin1String("\\n");
        } else if (c == QLatin1Char('\r')) {
            out += QLatin1String("\\r");
        } else {
            out += c;
        }
    }
    return out;
}

// The inverse of escaped: the stored text a\nb gives a, a line break, b. A trailing lone
// backslash, or any other escape such as \t, fails.
bool unescaped(const QString& text, QString& out) {
    out.clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return false;
        switch (text.at(i).unicode()) {
            case '\\':
                out += QLatin1Char('\\');
                break;
            case 'n':
                out += QLatin1Char('\n');
                break;
            case 'r':
                out += QLatin1Char('\r');
                break;
            default:
                return false;
        }
    }
    return true;
}

}  // namespace

QString userSettingsFolder() {
    return data::userFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath(),
                            QStringLiteral(".config"));
}

Preferences::Preferences(QString path) : m_path(std::move(path)) {}

Preferences::Loaded Preferences::load() {
    m_values.clear();
    // Never more than a few hundred bytes; anything near the bound is not a preferences file.
    QByteArray bytes;
    bool missing = false;
    // The missing flag separates "no file yet" from a file that cannot be read or is too big.
    if (!data::readFileSafely(m_path, bytes, &missing, 1024 * 1024))
        return missing ? Loaded::Missing : Loaded::Damaged;
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    if (utf8.hasError())
        return Loaded::Damaged;
    bool damaged = false;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        // Leading blanks and a Windows line end do not count; a text value keeps its own blanks.
        while (!line.isEmpty() && line.front().isSpace()) line = line.mid(1);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Only the name is trimmed; the value after '=' keeps its blanks, and value() trims only
        // bools and ints.
        const QStringView name = equals < 0 ? line : line.left(equals).trimmed();
        // A bad line marks the whole file Damaged, but the lines around it are still kept.
        if (equals < 0 || !validName(name)) {
            damaged = true;
            continue;
        }
        m_values.insert(name.toString(), line.mid(equals + 1).toString());
    }
    return damaged ? Loaded::Damaged : Loaded::Read;
}

bool Preferences::adoptEarlier(const QString& oldPath) {
    // Only a file that no one but its owner can write is adopted.
    if (!data::writableOnlyByOwner(oldPath))
        return false;
    const QString own = m_path;
    m_path = oldPath;
    const Loaded loaded = load();
    m_path = own;
    // A Damaged earlier file still counts as adopted, with the lines that were valid.
    if (loaded == Loaded::Missing) {
        m_values.clear();
        return false;
    }
    return true;
}

data::Status Preferences::save() const {
    QString text = QStringLiteral("# Pelunar: choices kept between runs\n");
    // Text values were escaped in setValue, so each entry stays on one line.
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        text += it.key() + QLatin1Char('=') + it.value() + QLatin1Char('\n');
    // The user's own folder is made on the first save, readable by the user only.
    const QFileInfo info(m_path);
    // The folder is made first; without it the file could not be written.
    if (!data::makePrivateFolder(info.path())) {
        return data::Status::failure(
            QStringLiteral("Die Datei „%1“ konnte nicht geschrieben werden: Der Ordner „%2“ "
                           "konnte nicht angelegt werden.")
                .arg(m_path, QDir::toNativeSeparators(info.path())));
    }
    if (const data::Status saved = data::writeFileSafely(m_path, text.toUtf8()); !saved)
        return saved;
    return data::Status::success();
}

bool Preferences::value(const PreferenceKey<bool>& key) const {
    // Only exactly true or false, with blanks trimmed, counts; "1" or "True" gives the fallback.
    const QString text = m_values.value(QString(key.name)).trimmed();
    if (text == QLatin1String("true"))
        return true;
    if (text == QLatin1String("false"))
        return false;
    return key.fallback;
}

int Preferences::value(const PreferenceKey<int>& key) const {
    bool ok = false;
    // " 12 " gives 12; an empty or non-numeric value gives the fallback.
    const int number = m_values.value(QString(key.name)).trimmed().toInt(&ok);
    return ok ? number : key.fallback;
}

QString Preferences::value(const PreferenceKey<QString>& key) const {
    const auto it = m_values.constFind(QString(key.name));
    QString text;
    // An absent entry or a broken escape gives the fallback; the text is not trimmed.
    if (it == m_values.cend() || !unescaped(*it, text))
        return key.fallback;
    return text;
}

void Preferences::setValue(const PreferenceKey<bool>& key, bool value) {
    m_values.insert(QString(key.name), value ? QStringLiteral("true") : QStringLiteral("false"));
}

void Preferences::setValue(const PreferenceKey<int>& key, int value) {
    m_values.insert(QString(key.name), QString::number(value));
}

void Preferences::setValue(const PreferenceKey<QString>& key, const QString& value) {
    m_values.insert(QString(key.name), escaped(value));
}
