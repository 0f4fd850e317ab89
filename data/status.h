#pragma once

#include <QString>
#include <utility>

namespace data {

// Outcome of a data operation. A failure carries a German message that a screen can show as
// it stands; success carries nothing.
class [[nodiscard]] Status {
  public:
    static Status success() { return Status(); }
    static Status failure(QString message) { return Status(std::move(message)); }

    bool ok() const { return m_error.isEmpty(); }
    explicit operator bool() const { return ok(); }
    const QString& error() const { return m_error; }

  private:
    Status() = default;
    explicit Status(QString message) : m_error(std::move(message)) {
        if (m_error.isEmpty())
            m_error = QStringLiteral("Unbekannter Fehler");
    }
    QString m_error;
};

}  // namespace data
