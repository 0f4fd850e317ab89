/*
 * Converts between the bytes a Storage holds for one cell and the QVariants the row set hands out,
 * and from QVariants back into SQLite statement parameters. cellValue picks the QVariant type from
 * the cell's stored SQLite type first. It uses the field kind only for text cells, where Date and
 * Time fields are parsed as ISO text. bindValue goes the other way: it checks that a value fits
 * the field's kind and binds it in the form the file stores. When a value does not fit, it binds
 * nothing and returns a German message.
 */
#include "data/field_values.h"

#include <QDate>
#include <QTime>
#include <limits>

namespace data::detail {

QVariant cellValue(const Storage& store, std::uint32_t row, int n, FieldKind kind) {
    const int type = store.cellType(row, n);
    const std::string_view bytes = store.cell(row, n);
    switch (type) {
        case SQLITE_NULL:
            return QVariant();
        case SQLITE_BLOB:
            return QByteArray(bytes.data(), qsizetype(bytes.size()));
        // The cell bytes are parsed as text. A value in int range is narrowed: 120 gives an int,
        // 3000000000 stays a qlonglong.
        case SQLITE_INTEGER: {
            const qlonglong v =
                QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toLongLong();
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                return int(v);
            }
            return v;
        }
        case SQLITE_FLOAT:
            return QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())).toDouble();
        default:
            break;
    }
    // Text cells, and any type not handled above, end here as UTF-8 text.
    const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    // A date that does not parse is returned as its text: "gestern" in Datum comes back as a
    // QString, not a null QDate.
    if (kind == FieldKind::Date) {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        if (date.isValid())
            return date;
    } else if (kind == FieldKind::Time) {
        const QTime time = QTime::fromString(text, Qt::ISODate);
        if (time.isValid())
            return time;
    }
    return text;
}

QString bindValue(Statement& stmt, int index, const QVariant& value, FieldKind kind,
                  const char* fieldName) {
    // A null or invalid value binds NULL for every kind, so an empty field is never refused.
    if (value.isNull() || !value.isValid()) {
        sqlite3_bind_null(stmt.get(), index);
        return {};
    }
    const QString name = QString::fromLatin1(fieldName);
    switch (kind) {
        case FieldKind::Text:
            stmt.bindText(index, value.toString());
            return {};
        case FieldKind::Integer: {
            bool ok = false;
            // Text is trimmed before parsing, so " 120 " is accepted; other types use QVariant's
            // own conversion.
            const qlonglong v = value.typeId() == QMetaType::QString
                                    ? value.toString().trimmed().toLongLong(&ok)
                                    : value.toLongLong(&ok);
            // Doubles and unparsed text are checked for a whole number: "120.0" and 120.0 bind
            // 120, while 120.5 is refused because qlonglong(120.5) is 120.
            if (!ok || value.typeId() == QMetaType::Double) {
                const double d = value.toDouble(&ok);
                if (!ok || d != double(qlonglong(d))) {
                    return QStringLiteral("„%1“ ist keine ganze Zahl für das Feld %2.")
                        .arg(value.toString(), name);
                }
                stmt.bindInt64(index, qlonglong(d));
                return {};
            }
            stmt.bindInt64(index, v);
            return {};
        }
        case FieldKind::Date: {
            QDate date;
            if (value.typeId() == QMetaType::QDate) {
                date = value.toDate();
            } else if (value.typeId() == QMetaType::QDateTime) {
                date = value.toDateTime().date();
            } else if (value.typeId() == QMetaType::QString) {
                date = QDate::fromString(value.toString().trimmed(), Qt::ISODate);
            }
            if (!date.isValid()) {
                return QStringLiteral("„%1“ ist kein Datum für das Feld %2.")
                    .arg(value.toString(), name);
            }
            // Every accepted date, whatever its source type, is stored as YYYY-MM-DD text.
            stmt.bindText(index, date.toString(Qt::ISODate));
            return {};
        }
        case FieldKind::Time: {
            QTime time;
            if (value.typeId() == QMetaType::QTime) {
                time = value.toTime();
            } else if (value.typeId() == QMetaType::QDateTime) {
                time = value.toDateTime().time();
            } else if (value.typeId() == QMetaType::QString) {
                time = QTime::fromString(value.toString().trimmed(), Qt::ISODate);
            }
            if (!time.isValid()) {
                return QStringLiteral("„%1“ ist keine Uhrzeit für das Feld %2.")
                    .arg(value.toString(), name);
            }
            // Times are stored to the second: 08:15:30.250 is written as "08:15:30".
            stmt.bindText(index, time.toString(QStringLiteral("HH:mm:ss")));
            return {};
        }
    }
    return {};
}

}  // namespace data::detail
