#pragma once

#include <QString>

namespace lesson {

// Where and as whom a lesson connects to its broker.
struct BrokerAddress {
    QString host = QStringLiteral("127.0.0.1");
    int port = 1883;
    bool tls = false;
    QString caFile;  // with tls: the CA certificate the broker's certificate is checked against
    QString user;
    QString password;
};

// The school's own broker as /etc/pelunar/pelunar.conf names it:
//   [Klassenspiel]
//   host=mqtt.schule.example   port=8883   tls=true   ca=/etc/ssl/certs/schule-ca.pem
//   user=schueler   password=...
// Nothing when the file has no [Klassenspiel] host. problem says what is wrong with an entry that
// cannot be used (then nothing is returned either).
struct SchoolBroker {
    BrokerAddress address;
};
bool readSchoolBroker(const QString& configFile, SchoolBroker& broker, QString& problem);

// The teacher's computer as a pupil types it from the projector: "name:port", "10.0.0.5:port" or
// "[fd00::5]:port". False, with a German reason, when it is not such an address.
bool readHostAddress(const QString& text, QString& host, int& port, QString& problem);

}  // namespace lesson
