#pragma once

#include <QByteArray>
#include <QString>

#include <QCoro/QCoroTask>

#include <exception>
#include <string>

/// A refused update step (manifest, download, signature, attempt store, install). The message
/// is the updater's developer text, as written to the log and to an "error" status. Any thread.
class KUpdateError final : public std::exception {
public:
    explicit KUpdateError(QString message)
        : m_message(std::move(message)), m_what(m_message.toStdString())
    {
    }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

/// Minisign signatures of update archives, checked with libsodium (Ed25519; BLAKE2b-512 for
/// prehashed "ED" signatures). The trusted key is a build setting (BRISEL_UPDATE_PUBLIC_KEY:
/// 56 Base64 characters, "Ed" + key id + Ed25519 key); tests may put another in its place.
namespace kupdate {

/// The key archives must be signed with: the one a test set, else the build setting.
[[nodiscard]] QString publicKey();
/// Replaces the trusted key (tests); an empty text restores the build setting.
void setPublicKey(QString base64);

/// Checks `signature` (the minisign signature file's text, or that whole text in Base64) over
/// `file` under `key`; gives the trusted comment or throws `KUpdateError`. Pure; any thread.
[[nodiscard]] QString verifySignature(const QByteArray &file, const QString &signature,
                                      const QString &key);
/// The same over a file on disk, read in blocks for prehashed signatures. Any thread.
[[nodiscard]] QString verifySignatureOfFile(const QString &path, const QString &signature,
                                            const QString &key);
/// `verifySignatureOfFile` under `publicKey()` on a worker thread, so the UI keeps running.
QCoro::Task<QString> verifyMinisign(QString path, QString signature);

/// Same length and same bytes, compared without stopping at the first difference.
[[nodiscard]] bool equalBytes(const QByteArray &a, const QByteArray &b);

/// Lower-case hexadecimal SHA-256 of a file, read in blocks; empty when it cannot be read.
[[nodiscard]] QString sha256OfFile(const QString &path);

} // namespace kupdate
