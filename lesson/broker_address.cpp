/*
 * Reads connection settings. readSchoolBroker takes the broker from the [Klassenspiel] section of
 * an INI file, and readHostAddress parses the "host:port" a pupil types. Both return false on
 * failure; an empty problem then means nothing is configured, and a filled one names the entry
 * that cannot be used.
 */
#include "lesson/broker_address.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace lesson {

bool readSchoolBroker(const QString& configFile, SchoolBroker& broker, QString& problem) {
    // Cleared first, so a false return with an empty problem means no school broker is configured
    // rather than an error.
    problem.clear();
    if (configFile.isEmpty() || !QFileInfo(configFile).isFile())
        return false;
    const QSettings config(configFile, QSettings::IniFormat);
    const QString host = config.value(QStringLiteral("Klassenspiel/host")).toString().trimmed();
    if (host.isEmpty())
        return false;
    BrokerAddress address;
    address.host = host;
    const QString tls =
        config.value(QStringLiteral("Klassenspiel/tls")).toString().trimmed().toLower();
    // Only true, on, 1 and ja, in any letter case, switch TLS on; any other value leaves it off.
    address.tls = tls == QLatin1String("true") || tls == QLatin1String("on") ||
                  tls == QLatin1String("1") || tls == QLatin1String("ja");
    bool ok = true;
    const QString port = config.value(QStringLiteral("Klassenspiel/port")).toString().trimmed();
    // An empty port takes the usual MQTT port, 8883 with TLS and 1883 without. A non-number, or a
    // value outside 1..65535, fails.
    address.port = port.isEmpty() ? (address.tls ? 8883 : 1883) : port.toInt(&ok);
    if (!ok || address.port < 1 || address.port > 65535) {
        problem = QStringLiteral("Der Port „%1“ in %2 ist keine gültige Portnummer.")
                      .arg(port, configFile);
        return false;
    }
    address.caFile = config.value(QStringLiteral("Klassenspiel/ca")).toString().trimmed();
    // The CA file is checked only when TLS is on and a file is named.
    if (address.tls && !address.caFile.isEmpty() && !QFileInfo(address.caFile).isReadable()) {
        problem = QStringLiteral("Die CA-Datei %1 aus %2 kann nicht gelesen werden.")
                      .arg(address.caFile, configFile);
        return false;
    }
    address.user = config.value(QStringLiteral("Klassenspiel/user")).toString();
    address.password = config.value(QStringLiteral("Klassenspiel/password")).toString();
    broker.address = address;
    return true;
}

bool readHostAddress(const QString& text, QString& host, int& port, QString& problem) {
    const QString t = text.trimmed();
    const auto fail = [&problem] {
        problem = QStringLiteral(
            "Bitte den Rechner so eingeben, wie er an der Tafel steht: Name und Port, "
            "zum Beispiel „raum12:40231“.");
        return false;
    };
    // The port follows the last colon, so "[fd00::5]:40231" splits before 40231. No colon at all,
    // or a colon at the start, leaves no name and fails.
    const int colon = t.lastIndexOf(QLatin1Char(':'));
    if (colon <= 0)
        return fail();
    QString name = t.left(colon);
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    else if (name.contains(QLatin1Char(':')))
        return fail();  // an IPv6 address needs its brackets
    bool ok = false;
    const int number = t.mid(colon + 1).toInt(&ok);
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9.:_-]+$"));
    if (!ok || number <= 0 || number > 65535 || name.isEmpty() || !allowed.match(name).hasMatch())
        return fail();
    host = name;
    port = number;
    problem.clear();
    return true;
}

}  // namespace lesson
