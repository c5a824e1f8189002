/*
 * Formats the error's text once, at construction, so what() can return a pointer into the
 * exception itself.
 */
#include "core/api_error.h"

KApiError::KApiError(QString message, int status, QString code, QStringList required,
                     kjson::Object body)
    : m_message(std::move(message)), m_status(status), m_code(std::move(code)),
      m_required(std::move(required)), m_body(std::move(body))
{
    m_what = toString().toStdString();
}

QString KApiError::toString() const
{
    // Code and message go into one arg() call, so a "%3" inside the code stays plain text.
    return QStringLiteral("KApiError(%1 %2): %3").arg(m_status).arg(m_code, m_message);
}
