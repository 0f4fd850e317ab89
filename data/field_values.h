#pragma once

// Converting field values between the rows as stored and the QVariants the row set hands out
// and accepts. Not for use outside data/.

#include <QString>
#include <QVariant>
#include <cstdint>

#include "data/query_defs.h"
#include "data/sqlite_util.h"
#include "data/storage.h"

namespace data::detail {

// The value of field n of storage row row, typed by its stored type and the field's kind: text,
// int (qlonglong when it does not fit), double, QByteArray for a blob, null for NULL; Date and
// Time fields give a QDate or QTime when the text parses, else the text.
QVariant cellValue(const Storage& store, std::uint32_t row, int n, FieldKind kind);

// Binds value as a value of field kind (named fieldName in messages) at parameter index. A null
// value binds NULL. A value that does not fit the field binds nothing and gives the German
// message; an empty text means it was bound.
QString bindValue(Statement& stmt, int index, const QVariant& value, FieldKind kind,
                  const char* fieldName);

}  // namespace data::detail
