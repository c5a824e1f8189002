#pragma once

#include <QString>

/// Every text of the QR scanner kit in one language ("ja", "en", "pt", "es", "zh", "vi",
/// "fil"; English for the rest and for a key a table lacks). Value type; any thread.
class VelmarQrStrings final {
public:
    /// Lower-cased and cut at the first "-" or "_"; "tl" reads as "fil", "jp" as "ja".
    [[nodiscard]] static VelmarQrStrings forLanguage(const QString &code);
    [[nodiscard]] const QString &code() const { return m_code; }

    [[nodiscard]] QString title() const { return s("title"); }
    [[nodiscard]] QString aimHint() const { return s("aimHint"); }
    [[nodiscard]] QString privacyNote() const { return s("privacyNote"); }
    [[nodiscard]] QString torch() const { return s("torch"); }
    [[nodiscard]] QString switchCamera() const { return s("switchCamera"); }
    [[nodiscard]] QString gallery() const { return s("gallery"); }
    [[nodiscard]] QString readingImage() const { return s("readingImage"); }
    [[nodiscard]] QString noQrInImage() const { return s("noQrInImage"); }
    [[nodiscard]] QString galleryUnsupported() const { return s("galleryUnsupported"); }
    [[nodiscard]] QString permissionDeniedTitle() const { return s("permissionDeniedTitle"); }
    [[nodiscard]] QString permissionDeniedBody() const { return s("permissionDeniedBody"); }
    [[nodiscard]] QString cameraErrorTitle() const { return s("cameraErrorTitle"); }
    [[nodiscard]] QString cameraUnsupported() const { return s("cameraUnsupported"); }
    [[nodiscard]] QString retry() const { return s("retry"); }
    [[nodiscard]] QString unknownTitle() const { return s("unknownTitle"); }
    [[nodiscard]] QString unknownBody() const { return s("unknownBody"); }
    [[nodiscard]] QString otherAppTitle() const { return s("otherAppTitle"); }
    /// The "otherAppBody" text with every "{app}" replaced by `app`.
    [[nodiscard]] QString otherAppBody(const QString &app) const;
    [[nodiscard]] QString unsafeNote() const { return s("unsafeNote"); }
    [[nodiscard]] QString externalLinkWarning() const { return s("externalLinkWarning"); }
    [[nodiscard]] QString copy() const { return s("copy"); }
    [[nodiscard]] QString copied() const { return s("copied"); }
    [[nodiscard]] QString openLink() const { return s("openLink"); }
    [[nodiscard]] QString scanAgain() const { return s("scanAgain"); }
    [[nodiscard]] QString close() const { return s("close"); }

private:
    explicit VelmarQrStrings(QString code) : m_code(std::move(code)) {}
    /// The key's text in this table, else the English one.
    [[nodiscard]] QString s(const char *key) const;
    QString m_code;
};
