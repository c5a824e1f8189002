#include "kits/mail/mail.h"

namespace velmail {

ApiError::ApiError(int status, QString code, QString message, kjson::Object data)
    : m_status(status), m_code(std::move(code)), m_message(std::move(message)),
      m_data(std::move(data))
{
    // The code word, never the message: messages may carry the service's words about a user.
    m_what = "velmail " + std::to_string(m_status) + " " + m_code.toStdString();
}

QString ApiError::ref() const
{
    return kjson::str(m_data, "_ref");
}

QString ApiError::text() const
{
    return m_message.isEmpty() ? m_code : m_message;
}

} // namespace velmail
