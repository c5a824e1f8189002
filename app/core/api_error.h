#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <string>

/// The one failure type of calls to the product's server (and of a few local steps that
/// screens treat alike, such as "pdf_failed"). Immutable; any thread.
/// `what()` reads "KApiError(<status> <code>): <message>".
class KApiError final : public std::exception {
public:
    KApiError(QString message, int status, QString code, QStringList required = {},
              kjson::Object body = {});

    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] int status() const { return m_status; }
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const QStringList &required() const { return m_required; }
    [[nodiscard]] const kjson::Object &body() const { return m_body; }
    [[nodiscard]] QString toString() const;

    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    int m_status = 0;
    QString m_code;
    QStringList m_required;
    kjson::Object m_body;
    std::string m_what;
};
