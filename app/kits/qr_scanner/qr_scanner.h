#pragma once

// The face of the QR scanner kit: the action a scanned code names, the scanner and its texts.

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

/// What a scanned QR code is, as the scanner kit's router classifies it (the order is each
/// kind's index).
enum class VelmarQrKind {
    sulmoCard,
    velchatAddFriend,
    velchatJoinGroup,
    velchatConversation,
    badge,
    workOrder,
    pradelEquipment,
    houseLink,
    webLink,
    text,
    other,
};

/// The accepted result of a scan: its kind, the scanned text (trimmed), the product the code
/// belongs to (empty: none), the identifier it carries, the text parsed as a URL (absent for
/// texts) and extra parameters ("material", "stage", "type", "peer", "format"). Value type.
struct VelmarQrAction {
    VelmarQrKind kind = VelmarQrKind::text;
    QString raw;
    QString app;
    std::optional<QString> id;
    std::optional<QUrl> link;
    QHash<QString, QString> params;

    /// A link whose scheme is "https" or "http".
    [[nodiscard]] bool isWebUrl() const
    {
        return link && (link->scheme() == QLatin1String("https") ||
                        link->scheme() == QLatin1String("http"));
    }
};

class QWidget;

/// The QR scanner kit's entry: opens the full-window scanner page (`VelmarQrScannerPage`) over
/// `context`'s window and completes with the accepted action, or nothing when the user closes
/// it. The caller's recognizers are tried before the kit's own rules. Tests may install an
/// opener of their own. Process-wide; UI thread.
class VelmarQrScanner final {
public:
    /// A caller's rule: the trimmed scanned text and that text parsed as a URL (absent when
    /// it is none) → an action, or nothing to let the next rule decide.
    using Recognizer = std::function<std::optional<VelmarQrAction>(
        const QString &text, const std::optional<QUrl> &link)>;
    using Opener = std::function<QCoro::Task<std::optional<VelmarQrAction>>(
        QWidget *context, QString lang, QList<Recognizer> recognizers)>;

    VelmarQrScanner() = delete;

    static QCoro::Task<std::optional<VelmarQrAction>> open(QWidget *context, QString lang,
                                                           QList<Recognizer> recognizers = {});
    /// Installs another opener; an empty function puts the scanner page back.
    static void setOpener(Opener opener);
};

/// Classifies one scanned text: the caller's recognizers first (in order), then the kit's rules
/// for the maker's products (hosts on the maker's domain and the three alias hosts of the chat,
/// station and BRISEL products, the chat scheme), then web links, other URIs and plain texts.
/// Pure and total: every text gives an action, nothing is logged. Value type; any thread.
class VelmarQrRouter final {
public:
    explicit VelmarQrRouter(QList<VelmarQrScanner::Recognizer> recognizers = {})
        : m_recognizers(std::move(recognizers))
    {
    }

    [[nodiscard]] VelmarQrAction parse(const QString &text) const;

    /// The product a host belongs to (the alias hosts', "VELMAR" for the bare maker's domain,
    /// else by the label next to it); empty when the host is not the maker's.
    [[nodiscard]] static QString productForHost(const QString &host);
    /// One of the alias hosts, the maker's domain or a sub-domain of it.
    [[nodiscard]] static bool isHouseHost(const QString &host);
    /// The text as a URI: none when empty, holding white space or without a scheme prefix; a
    /// scheme-only URI when it is malformed.
    [[nodiscard]] static std::optional<QUrl> tryUri(const QString &text);

private:
    QList<VelmarQrScanner::Recognizer> m_recognizers;
};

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
