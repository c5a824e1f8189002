#pragma once

// The face of the profile kit: a worker's own staff profile (personal details, a face and a
// full-body photo, identity and work documents read by the server) on the host's server. The
// host implements `VelmarProfileTransport`, makes a `VelmarProfileClient` over it and pushes a
// `VelmarProfileScreen`; the kit never opens a connection itself.

#include "ui/runtime/screen.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <boost/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

class KImagePicker;
class QLineEdit;
class QPushButton;
class QWidget;

/// An ordered map of texts (field key → value), in the order the server or the form gave it.
using ProfileMap = QList<std::pair<QString, QString>>;

/// The value under `key`, or none.
[[nodiscard]] std::optional<QString> profileMapValue(const ProfileMap &map, const QString &key);

/// A refused profile request: the server's machine-readable code and, when it sent one, a text
/// meant for the user. Thrown by the client and by the host's transport.
class VelmarProfileException final : public std::runtime_error {
public:
    VelmarProfileException(QString code, std::optional<QString> message);
    [[nodiscard]] const QString &code() const { return m_code; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }

private:
    QString m_code;
    std::optional<QString> m_message;
};

/// A profile answer of the wrong shape (a list member that is no array, a status or message
/// that is no text). The views show their generic error text for it.
class VelmarProfileShapeError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ProfileStatus { Incomplete, InReview, Approved, Expired, Rejected, Missing };

/// The status of a wire text ("in_review" …); anything else is `Incomplete`.
[[nodiscard]] ProfileStatus profileStatusFrom(const QString &wire);
[[nodiscard]] QString profileStatusWire(ProfileStatus status);

/// One field of the personal details.
struct PersonalField {
    QString key;
    bool required = false;
    bool editable = true;
};

/// One photo slot ("face", "body"); `url` is the stored photo's server path.
struct PhotoRecord {
    QString kind;
    bool required = false;
    std::optional<QString> url;
};

/// One input of a document form; `kind` is "text", "date" or "select".
struct DocField {
    QString key;
    QString kind = QStringLiteral("text");
    QStringList options;
};

/// One document of the profile, with its confirmed values and stored images by side.
struct DocRecord {
    QString type;
    bool required = false;
    QStringList sides{QStringLiteral("front")};
    QList<DocField> fields;
    ProfileStatus status = ProfileStatus::Incomplete;
    ProfileMap values;
    ProfileMap files;
    std::optional<QString> expiresOn;
    std::optional<int> daysUntilExpiry;
    std::optional<QString> reviewNote;

    /// Throws `VelmarProfileShapeError` for an item of the wrong shape.
    [[nodiscard]] static DocRecord fromJson(const boost::json::object &object);
};

/// The whole profile as the server answers it. Value type.
struct ProfileData {
    ProfileStatus status = ProfileStatus::Incomplete;
    QList<PersonalField> schema;
    ProfileMap personal;
    QList<PhotoRecord> photos;
    QList<DocRecord> documents;
    QString source = QStringLiteral("product");
    bool readOnly = false;
    std::optional<QString> purpose;
    bool consented = false;
    QStringList missing;

    /// Reads the answer (its "profile" object when it has one). Throws
    /// `VelmarProfileShapeError` for an answer of the wrong shape.
    [[nodiscard]] static ProfileData fromJson(const boost::json::object &answer);
};

/// Replaces every twelve-digit number (ASCII digits, single blanks or dashes between them, no
/// digit right before or after) with eight black circles and its last four digits.
[[nodiscard]] QString maskMyNumber(const QString &text);
/// Seven ASCII digits from a postal code (full-width digits read as ASCII, everything else
/// dropped), or none.
[[nodiscard]] std::optional<QString> normalizePostal(const QString &text);

/// How the kit reaches the server: implemented by the host. Paths are relative to the host's
/// API root; a refused request fails with `VelmarProfileException`. UI thread.
class VelmarProfileTransport {
public:
    virtual ~VelmarProfileTransport() = default;
    virtual QCoro::Task<boost::json::object> getJson(QString path, ProfileMap query) = 0;
    virtual QCoro::Task<boost::json::object> postJson(QString path, boost::json::object body) = 0;
    /// A multipart form of `fields` and the file at `filePath`.
    virtual QCoro::Task<boost::json::object> postFile(QString path, ProfileMap fields,
                                                      QString filePath) = 0;
    virtual QCoro::Task<QByteArray> getBytes(QString path) = 0;
};

/// The profile API over the host's transport, under `base` ("free/profile"). Immutable value;
/// every call goes to the server (nothing is retried or kept). UI thread; calls may overlap.
class VelmarProfileClient final {
public:
    VelmarProfileClient(std::shared_ptr<VelmarProfileTransport> transport, QString base);

    [[nodiscard]] const QString &base() const { return m_base; }

    [[nodiscard]] QCoro::Task<ProfileData> load() const;
    /// Saves the personal details with the consent given.
    [[nodiscard]] QCoro::Task<ProfileData> save(ProfileMap personal) const;
    [[nodiscard]] QCoro::Task<void> uploadPhoto(QString kind, QString filePath) const;
    /// The addresses of a postal code; an unusable code gives none without a request.
    [[nodiscard]] QCoro::Task<QList<ProfileMap>> postal(QString zip) const;
    /// Uploads one side of a document; the values the server read from it.
    [[nodiscard]] QCoro::Task<ProfileMap> uploadDocument(QString type, QString side,
                                                         QString filePath) const;
    /// Submits a document's values; a My Number card's are masked first.
    [[nodiscard]] QCoro::Task<void> confirmDocument(QString type, ProfileMap values) const;
    /// The bytes of a stored image, by the path the profile answer named.
    [[nodiscard]] QCoro::Task<QByteArray> file(QString path) const;

private:
    std::shared_ptr<VelmarProfileTransport> m_transport;
    QString m_base;
};

/// The profile kit's texts in Japanese, Portuguese, English and Tagalog, with "{name}"
/// placeholders; Japanese, then the key itself, stand in for a missing text. Value type.
class ProfileStrings final {
public:
    using Vars = QList<std::pair<QString, QString>>;

    /// "fil" and "tl" → Tagalog, "jp" → Japanese; a language the kit lacks → Japanese.
    [[nodiscard]] static ProfileStrings of(const QString &lang);

    [[nodiscard]] const QString &lang() const { return m_lang; }
    [[nodiscard]] QString t(const QString &key, const Vars &vars = {}) const;
    [[nodiscard]] QString field(const QString &key) const { return t(QStringLiteral("f_") + key); }
    [[nodiscard]] QString side(const QString &side) const
    {
        return t(QStringLiteral("side_") + side);
    }
    [[nodiscard]] QString status(ProfileStatus status) const
    {
        return t(QStringLiteral("st_") + profileStatusWire(status));
    }
    [[nodiscard]] QString doc(const QString &type) const { return t(QStringLiteral("d_") + type); }
    [[nodiscard]] QString photo(const QString &kind) const
    {
        return t(QStringLiteral("ph_") + kind);
    }

private:
    explicit ProfileStrings(QString lang) : m_lang(std::move(lang)) {}
    QString m_lang;
};

/// Picks one picture: from the camera (`camera`, preferring the front one with `frontCamera`)
/// or the gallery, over the window of `host`. The path of a local image, or none when cancelled.
using ProfilePicker = std::function<QCoro::Task<std::optional<QString>>(QWidget *host, bool camera,
                                                                        bool frontCamera)>;

/// The default picker over `picker` (the screen's own, whose private folder holds the picture
/// until the screen closes): fitted into 2400 × 2400 pixels, JPEG quality 88.
[[nodiscard]] ProfilePicker velmarProfileDefaultPicker(QPointer<KImagePicker> picker);

/// What travels from the profile screen to the document and capture screens and the images.
struct ProfileCtx {
    VelmarProfileClient client;
    QString lang;
    ProfilePicker picker;
    [[nodiscard]] ProfileStrings s() const { return ProfileStrings::of(lang); }
};

/// The user-facing text of a failure: a profile refusal's message (else the generic error), a
/// failure mentioning a socket, a time-out or the connection the offline text, else the generic
/// error.
[[nodiscard]] QString profileErrorText(std::exception_ptr error, const ProfileStrings &strings);

/// The worker's own profile: a status header, the personal details with the consent box and
/// Save, the two photos and one tile per document (each opening the document screen). Loads on
/// opening; F5, Ctrl+R, pull-to-refresh, a finished photo upload and a submitted document load
/// again. Pushed by the host on its navigator; owns its editors and (with the default picker)
/// the `KImagePicker` whose private folder holds the pictures taken here until it closes. UI
/// thread; answers that arrive after it closed are dropped.
class VelmarProfileScreen final : public KScreen {
    Q_OBJECT
public:
    /// An empty `picker` uses `velmarProfileDefaultPicker` over the screen's own image picker.
    VelmarProfileScreen(VelmarProfileClient client, const QString &lang, ProfilePicker picker,
                        const QString &title, QWidget *parent = nullptr);
    ~VelmarProfileScreen() override;

    [[nodiscard]] const ProfileCtx &context() const { return m_ctx; }
    [[nodiscard]] const std::optional<ProfileData> &profile() const { return m_profile; }
    [[nodiscard]] bool isBusy() const { return m_busy; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    [[nodiscard]] QString failureText(std::exception_ptr error) const override;
    [[nodiscard]] KErrorPane::Options failurePaneOptions() const override;

private:
    [[nodiscard]] bool readOnly() const { return m_profile && m_profile->readOnly; }
    QLineEdit *editor(const QString &key);
    void rebuild();
    void setBusy(bool busy);
    QCoro::Task<void> save();
    QCoro::Task<void> postalLookup();
    QCoro::Task<void> pickBirthDate();
    QCoro::Task<void> capturePhoto(QString kind);
    QCoro::Task<void> openDocument(DocRecord doc);
    void info(const QString &text);

    ProfileCtx m_ctx;
    QString m_title;
    std::optional<ProfileData> m_profile;
    bool m_busy = false;
    bool m_consent = false;
    QHash<QString, QLineEdit *> m_editors;
    QHash<QString, QString> m_localPhotos;
    struct Frame;
    std::unique_ptr<Frame> m_frame;
    QPointer<QPushButton> m_save;
    QList<QPointer<QWidget>> m_photoTiles;
};
