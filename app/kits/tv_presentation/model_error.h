#pragma once

#include <QString>

#include <stdexcept>

/// Why a model file could not be read: one code word ("not_glb", "truncated", "meshopt_short",
/// …); the text form is "Vadu3dError: <code>". Thrown by the model reader and the decoders of
/// compressed buffer views; no partial model is ever returned with it.
class Vadu3dError final : public std::runtime_error {
public:
    explicit Vadu3dError(const QString &code)
        : std::runtime_error(("Vadu3dError: " + code).toStdString()), m_code(code)
    {
    }

    [[nodiscard]] QString code() const { return m_code; }

private:
    QString m_code;
};
