// pelunar-admin password: sets the editor password of the data folder.
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QStringDecoder>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "admin_command.h"
#include "admin_data_args.h"
#include "editor/kennwort.h"
#include "password_guard.h"

namespace {

// "--reset" is taken out wherever it stands and however often. Whatever is left must then be
// nothing or exactly "--iterations N".
constexpr const char* kUsage =
    "password [--iterations N] [--reset]   (neues Kennwort des Editors, nach dem aktuellen "
    "ohne Echo von der Standardeingabe gelesen; --reset: ohne das aktuelle, für den Besitzer des "
    "Datenordners oder root)";

int run(const QStringList& args) {
    QTextStream err(stderr);
    int iterations = kPasswordIterations;
    QStringList options = args;
    const bool reset = options.removeAll(QStringLiteral("--reset")) > 0;
    if (!options.isEmpty()) {
        bool ok = false;
        // ok stays false unless that two-word form matched and N read as an integer. So
        // "--iterations" alone, "--iterations ten" or any other leftover word ends in the usage
        // message.
        if (options.size() == 2 && options[0] == QLatin1String("--iterations"))
            iterations = options[1].toInt(&ok);
        if (!ok)
            return admin::wrongUse(QStringLiteral("Falsche Argumente."), kUsage);
        if (iterations < kMinPasswordIterations || iterations > kMaxPasswordIterations) {
            return admin::wrongUse(QStringLiteral("Die Zahl der Durchläufe muss zwischen %1 und "
                                                  "%2 liegen.")
                                       .arg(kMinPasswordIterations)
                                       .arg(kMaxPasswordIterations),
                                   kUsage);
        }
    }
    // The guard runs before the new password is read. When it asks for the current password and
    // stdin is not a terminal, it takes the first line, so the new password must come on the
    // second line.
    if (const int refused = admin::allowChange("password", reset))
        return refused;
    using admin::readHidden;
    using admin::readLine;
    std::string entered;
    // On a terminal the new password is typed twice without echo, and both entries must match.
    // From a pipe or file a single line is taken.
    if (isatty(STDIN_FILENO)) {
        std::string repeated;
        if (!readHidden("Neues Kennwort: ", entered) ||
            !readHidden("Kennwort wiederholen: ", repeated)) {
            err << "pelunar-admin: kein Kennwort eingegeben\n";
            return 1;
        }
        if (entered != repeated) {
            err << "pelunar-admin: die beiden Eingaben stimmen nicht überein\n";
            return 1;
        }
    } else if (!readLine(entered)) {
        // End of input before any line leaves an empty password, which goes through the same
        // checks as any other.
        entered.clear();
    }
    // Invalid UTF-8 would otherwise turn into replacement characters, giving a password that
    // nobody can type.
    // Stateless: a sequence cut off at the end is an error, not kept for more input.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString password = decode(QByteArrayView(entered.data(), qsizetype(entered.size())));
    if (decode.hasError()) {
        err << "pelunar-admin: die Eingabe ist kein gültiger UTF-8-Text; "
               "das Kennwort wurde nicht gespeichert\n";
        return 1;
    }
    // A non-empty result is the reason the password is refused. It is printed and nothing is
    // stored.
    const QString problem = passwordProblem(password);
    if (!problem.isEmpty()) {
        err << "pelunar-admin: " << problem << "\n";
        return 1;
    }
    // iterations is either the default or the range-checked --iterations value. An empty result
    // from storePassword counts as success.
    const QString message = storePassword(admin::dataFolder(), password, iterations);
    if (!message.isEmpty()) {
        err << "pelunar-admin: " << message << "\n";
        return 1;
    }
    err << "Kennwort gespeichert in " << kSettingsFile << "\n";
    return 0;
}

AdminCommandRegistration reg{{"password", kUsage, run}};

}  // namespace
