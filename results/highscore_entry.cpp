#include "results/highscore_entry.h"

#include "data/schema.h"

namespace schema = data::schema;

qint64 punkte_zahl(const QString& punkte) {
    bool ok = false;
    const qint64 value = punkte.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

namespace {

data::Status eintragen(data::RowSet& high, const spieler_zeile& zeile, qint64 punkte,
                       const QDateTime& now) {
    const QVariantList values{zeile.name, punkte, now.date(), now.time()};
    if (high.recordCount() < kHighscorePlaetze)
        return high.addNew(values);
    if (data::Status s = high.moveLast(); !s)
        return s;
    for (int n = 0; n < values.size(); ++n) {
        if (data::Status s = high.setField(n, values[n]); !s)
            return s;
    }
    return data::Status::success();
}

}  // namespace

EintragErgebnis ergebnisse_eintragen(data::RowSet& high,
                                     const std::array<spieler_zeile, 5>& spieler,
                                     const QDateTime& now) {
    EintragErgebnis result;
    for (int i = 1; i <= 4; ++i) {
        const spieler_zeile& zeile = spieler[i];
        const qint64 punkte = punkte_zahl(zeile.punkte);
        if (punkte == 0)
            continue;
        // While places are free every scoring result enters; a full list is compared with its
        // lowest entry.
        if (high.recordCount() >= kHighscorePlaetze) {
            if (data::Status s = high.moveLast(); !s) {
                result.status = s;
                return result;
            }
            const qint64 niedrigste = high.value(schema::kPunkte).toLongLong();
            if (niedrigste > punkte)
                continue;
        }
        if (data::Status s = eintragen(high, zeile, punkte, now); !s) {
            result.status = s;
            return result;
        }
        ++result.eintraege;
        if (data::Status s = high.sortDescending(schema::kPunkte); !s) {
            result.status = s;
            return result;
        }
    }
    return result;
}

QString datum_anzeige(const QVariant& datum) {
    QDate date;
    if (datum.typeId() == QMetaType::QDate) {
        date = datum.toDate();
    } else if (datum.typeId() == QMetaType::QDateTime) {
        date = datum.toDateTime().date();
    } else {
        date = QDate::fromString(datum.toString().left(10), Qt::ISODate);
    }
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : datum.toString();
}

QString zeit_anzeige(const QVariant& zeit) {
    QTime time;
    if (zeit.typeId() == QMetaType::QTime) {
        time = zeit.toTime();
    } else if (zeit.typeId() == QMetaType::QDateTime) {
        time = zeit.toDateTime().time();
    } else {
        const QString text = zeit.toString();
        time = QTime::fromString(text.left(8), Qt::ISODate);
        if (!time.isValid())
            time = QTime::fromString(text, Qt::ISODateWithMs);
    }
    return time.isValid() ? time.toString(QStringLiteral("HH:mm:ss")) : zeit.toString();
}
