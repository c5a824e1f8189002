/*
 * Verifies minisign signatures over update archives, held in memory or on disk, and returns the
 * signed trusted comment. Both entry points share one sequence of checks and differ only in the
 * callback that supplies the signed message, which is fetched once the key and signature packet
 * have been accepted. verifyMinisign runs the file variant on a worker thread and turns its
 * refusal back into a KUpdateError for the awaiting caller.
 */
#include "desktop/update_signature.h"

#include "brisel_update_key.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <sodium.h>

#include <functional>

namespace {

QString s_testKey;

// 1 << 20 is 1048576 bytes, the most held in memory at once while prehashing a file.
constexpr qint64 kReadBlock = 1 << 20;

QByteArray strictBase64(QByteArrayView text)
{
    auto decoded =
        QByteArray::fromBase64Encoding(text.toByteArray(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw KUpdateError(QStringLiteral("Base64 inválido na assinatura"));
    return *decoded;
}

bool ed25519Verify(const QByteArray &signature, const QByteArray &message, const QByteArray &key)
{
    // libsodium takes both pointers without lengths and reads 64 and 32 bytes, so a shorter array
    // would be read past its end.
    if (signature.size() != crypto_sign_BYTES || key.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char *>(signature.constData()),
               reinterpret_cast<const unsigned char *>(message.constData()),
               quint64(message.size()),
               reinterpret_cast<const unsigned char *>(key.constData())) == 0;
}

/// The checks in their fixed order; `message` gives what line 2 signs for an algorithm
/// ("ED": the BLAKE2b-512 of the file, "Ed": the file itself).
QString verifyWith(const QString &signatureText, const QString &keyText,
                   const std::function<QByteArray(bool prehashed)> &message)
{
    // sodium_init returns 1 when already initialised, so repeated calls pass and only a negative
    // result is a failure.
    if (sodium_init() < 0)
        throw KUpdateError(QStringLiteral("libsodium indisponível"));
    const auto decodedKey = QByteArray::fromBase64Encoding(keyText.trimmed().toLatin1(),
                                                           QByteArray::AbortOnBase64DecodingErrors);
    // Undecodable Base64 becomes an empty key, which the size check rejects with the same message.
    // The 42 bytes are 2 of algorithm, 8 of key id and 32 of public key.
    const QByteArray key = decodedKey ? *decodedKey : QByteArray();
    if (key.size() != 42 || !key.startsWith("Ed"))
        throw KUpdateError(QStringLiteral("chave pública inválida"));
    const QByteArray keyId = key.mid(2, 8);
    const QByteArray edKey = key.mid(10, 32);

    QString text = signatureText.trimmed();
    // The signature may arrive as plain minisign text or as that whole text wrapped in Base64.
    // Whitespace is stripped from the wrapped form because the strict decoder aborts on line
    // breaks.
    if (!text.startsWith(u"untrusted comment:")) {
        QByteArray packed = text.toLatin1();
        packed.removeIf([](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
        text = QString::fromUtf8(strictBase64(packed));
    }
    // "\r\n" must stand first: otherwise each CRLF would split twice and the empty lines between
    // would shift the indexes used below.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    const QStringList lines = text.split(lineEnd);
    if (lines.size() < 4)
        throw KUpdateError(QStringLiteral("assinatura malformada"));
    const QByteArray packet = strictBase64(lines[1].trimmed().toLatin1());
    // 2 bytes of algorithm, 8 of key id and 64 of signature make 74; the fixed offsets below
    // depend on this check.
    if (packet.size() != 74)
        throw KUpdateError(QStringLiteral("assinatura malformada"));
    if (!kupdate::equalBytes(packet.mid(2, 8), keyId))
        throw KUpdateError(QStringLiteral("assinatura de OUTRA chave"));
    const QByteArray algorithm = packet.left(2);
    if (algorithm != "ED" && algorithm != "Ed")
        throw KUpdateError(QStringLiteral("algoritmo de assinatura desconhecido"));
    const QByteArray fileSignature = packet.mid(10, 64);
    // The callback may read the whole file, or throw when it is unreadable, so it is called only
    // after the cheap checks have passed.
    if (!ed25519Verify(fileSignature, message(algorithm == "ED"), edKey))
        throw KUpdateError(QStringLiteral("assinatura do arquivo INVÁLIDA"));
    static const QString trustedPrefix = QStringLiteral("trusted comment: ");
    if (!lines[2].startsWith(trustedPrefix))
        throw KUpdateError(QStringLiteral("comentário confiável ausente"));
    // Kept untrimmed apart from the outer trim of the text, since trailing spaces belong to the
    // signed bytes.
    const QString trusted = lines[2].mid(trustedPrefix.size());
    const QByteArray global = strictBase64(lines[3].trimmed().toLatin1());
    // The second signature covers the 64 signature bytes followed by the comment without its
    // prefix, which ties the comment to this file; a comment taken from another release fails
    // here.
    if (!ed25519Verify(global, fileSignature + trusted.toUtf8(), edKey))
        throw KUpdateError(QStringLiteral("comentário confiável adulterado"));
    return trusted;
}

QByteArray blake2b(const QByteArray &bytes)
{
    QByteArray digest(crypto_generichash_BYTES_MAX, '\0');
    // No key and the maximum digest length, as in verifySignatureOfFile; both paths must hash
    // alike or the same archive would pass in one and fail in the other.
    crypto_generichash(reinterpret_cast<unsigned char *>(digest.data()), size_t(digest.size()),
                       reinterpret_cast<const unsigned char *>(bytes.constData()),
                       quint64(bytes.size()), nullptr, 0);
    return digest;
}

} // namespace

namespace kupdate {

QString publicKey()
{
    return s_testKey.isEmpty() ? QString::fromLatin1(brisel::build::kTrustedUpdateKey) : s_testKey;
}

void setPublicKey(QString base64)
{
    s_testKey = std::move(base64);
}

bool equalBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    // Differences are collected without an early exit, so the running time does not show where the
    // first one lies: 0x41 ^ 0x43 sets 0x02 in `diff`, and later equal bytes cannot clear it.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QString verifySignature(const QByteArray &file, const QString &signature, const QString &key)
{
    return verifyWith(signature, key,
                      [&file](bool prehashed) { return prehashed ? blake2b(file) : file; });
}

QString verifySignatureOfFile(const QString &path, const QString &signature, const QString &key)
{
    return verifyWith(signature, key, [&path](bool prehashed) {
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            throw KUpdateError(QStringLiteral("Pacote de atualização ilegível"));
        // The unhashed algorithm signs the file itself, so the entire archive is loaded into
        // memory here.
        if (!prehashed)
            return in.readAll();
        crypto_generichash_state state;
        crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
        QByteArray block(kReadBlock, Qt::Uninitialized);
        for (;;) {
            const qint64 got = in.read(block.data(), kReadBlock);
            if (got < 0)
                throw KUpdateError(QStringLiteral("Pacote de atualização ilegível"));
            if (got == 0)
                break;
            crypto_generichash_update(
                &state, reinterpret_cast<const unsigned char *>(block.constData()), quint64(got));
        }
        QByteArray digest(crypto_generichash_BYTES_MAX, '\0');
        crypto_generichash_final(&state, reinterpret_cast<unsigned char *>(digest.data()),
                                 size_t(digest.size()));
        return digest;
    });
}

QCoro::Task<QString> verifyMinisign(QString path, QString signature)
{
    // Read before the worker starts, so the worker uses its own copy and a later setPublicKey does
    // not affect this check.
    const QString key = publicKey();
    // The refusal travels back as text: an exception thrown on the worker would arrive as
    // QUnhandledException without its message.
    QFuture<std::pair<QString, QString>> work = QtConcurrent::run([path, signature, key] {
        try {
            return std::pair<QString, QString>(verifySignatureOfFile(path, signature, key),
                                               QString());
        } catch (const KUpdateError &e) {
            return std::pair<QString, QString>(QString(), e.message());
        }
    });
    const std::pair<QString, QString> outcome = co_await work;
    // The second string alone signals a refusal, so an empty trusted comment still counts as
    // success.
    if (!outcome.second.isEmpty())
        throw KUpdateError(outcome.second);
    co_return outcome.first;
}

// Empty means the file could not be opened or read; an empty file still yields 64 digits. The
// lower-case result has the form KUpdateArtifact::valid demands.
QString sha256OfFile(const QString &path)
{
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&in))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace kupdate
