/*
 * Draws the random verifier and state of one sign-in attempt and derives the challenge from the
 * verifier whenever it is asked for.
 */
#include "kits/login/login.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString randomText(int bytes)
{
    QByteArray raw(bytes, Qt::Uninitialized);
    for (char &b : raw)
        b = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(raw.toBase64(kBase64Url));
}

} // namespace

VelmarPkce::VelmarPkce(QString verifier, QString state)
    : m_verifier(std::move(verifier)), m_state(std::move(state))
{
}

VelmarPkce VelmarPkce::create()
{
    QString verifier = randomText(16);
    return {std::move(verifier), randomText(12)};
}

QString VelmarPkce::challenge() const
{
    // Hashes the characters of the verifier text, not the 16 raw bytes behind them, because the
    // text is what the exchange sends.
    const QByteArray digest =
        QCryptographicHash::hash(m_verifier.toLatin1(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.toBase64(kBase64Url));
}
