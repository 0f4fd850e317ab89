#pragma once

#include <QDir>
#include <QString>
#include <QTextStream>

#include "data/schema.h"

// Argument checks shared by the dictionary commands of pelunar-admin.
namespace admin {

// True for the two dictionary languages, as the game names them.
inline bool isLanguage(const QString& language) {
    return language == QLatin1String(data::schema::kDeutsch) ||
           language == QLatin1String(data::schema::kEnglish);
}

// Prints a wrong-use message and returns exit code 2.
inline int wrongUse(const QString& message, const char* usage) {
    QTextStream err(stderr);
    err << "pelunar-admin: " << message << "\n"
        << "usage: pelunar-admin " << usage << "\n";
    return 2;
}

// The working folder, where the game looks for its files.
inline QString workingFolder() {
    return QDir::currentPath();
}

}  // namespace admin
