#pragma once

#include <QString>
#include <QStringList>

#include "state/mdl_variable.h"

// A game setup as one line a test can compare and print:
// "language/players/round time/rounds/name1,name2,name3,name4/board number/once"
// ("-" for no board number, "once" or "-").
inline QString setupText(const GameSetup& g) {
    QStringList names;
    for (const QString& name : g.names) names << name;
    return QStringList{
        dictionaryName(g.sprache),
        QString::number(g.spieleranzahl),
        QString::number(g.zeitwahl),
        QString::number(g.rundenzahl),
        names.join(u','),
        g.rules.firstBoard ? QString::number(*g.rules.firstBoard) : QStringLiteral("-"),
        g.rules.eachWordOnce ? QStringLiteral("once") : QStringLiteral("-")}
        .join(u'/');
}
