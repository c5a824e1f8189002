#pragma once

#include <QString>

/// The proof-key pair of one social sign-in attempt: a verifier (22 base64url characters from
/// 16 random bytes) and a state (16 characters from 12 bytes), both from the system's secure
/// random source. The challenge and the state go to the program's own server when the sign-in
/// starts, the verifier with the exchange at its end. Never stored. Immutable value.
class VelmarPkce final {
public:
    VelmarPkce(QString verifier, QString state);

    /// A new pair.
    [[nodiscard]] static VelmarPkce create();

    [[nodiscard]] const QString &verifier() const { return m_verifier; }
    [[nodiscard]] const QString &state() const { return m_state; }
    /// The S256 challenge of the verifier: base64url of its SHA-256, without "=" (43 chars).
    [[nodiscard]] QString challenge() const;

private:
    QString m_verifier;
    QString m_state;
};
