#pragma once

#include "core/config.h"
#include "core/file_cache.h"
#include "core/single_instance.h"
#include "kits/wiki/model/wiki_records.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class KPrefs;

/// How the help wiki reaches its server: the product ("brisel"), the endpoint, the headers
/// and language asked for at each request, the time limit of each request step, and the
/// labels of the program's screens by route key and language ("pt", "ja", "en").
struct KWikiConfig {
    QString appKey;
    QString endpoint;
    /// The credentials for a request URL: the bearer only for the workspace's own origins.
    KHeaderProvider headers;
    /// The interface's language (also while it follows the device's); nothing without one.
    std::function<std::optional<QString>()> language;
    std::chrono::milliseconds timeout{8000};
    QHash<QString, QHash<QString, QString>> screenLabels;
};

/// What tests and the demo replace; the defaults are the program's own.
struct VelmarWikiOptions {
    /// The preferences store; null: `KPrefs::instance()`.
    KPrefs *prefs = nullptr;
    /// The picture folder; empty: the user's cache folder + "/velmar_wiki_img2".
    QString imageFolder;
    /// The device's language code; empty function: the system locale's.
    std::function<QString()> deviceLanguage;
};

/// The result of a wiki fetch: the payload and whether it is a saved copy (or, for a search,
/// the on-device result) because the server gave no usable answer.
template <class T>
struct WikiLoad {
    T data;
    bool stale = false;
};

/// The help wiki's client: fetches the index and topic pages from the wiki server, keeps every
/// answer in `KPrefs` ("velmar_wiki.<product>.c.<hash of the URL>", at most 40, oldest dropped
/// first) and revalidates it with its entity tag, tells fresh answers from saved copies,
/// remembers when the index was last fetched fresh, searches on the server with an on-device
/// fallback, and keeps the pictures the pages show in a private cache folder. Shows nothing.
///
/// The live one is a service of the shell area. UI thread. Every operation is a coroutine that
/// never throws: a failing server gives the saved copy marked stale, or nothing; the only trace
/// is a debug line "velmar_wiki: …". No redirect is followed (a 3xx reads as a failed answer),
/// and the credentials of `headers` go only where that function sends them.
class VelmarWiki final : public QObject, public KSingleInstance<VelmarWiki> {
    Q_OBJECT
public:
    static constexpr int kMaxSaved = 40;
    static constexpr qint64 kMaxBodyBytes = 8ll * 1024 * 1024;
    static constexpr qint64 kMaxImageBytes = 32ll * 1024 * 1024;
    static constexpr qint64 kImageCacheBytes = 200ll * 1024 * 1024;

    explicit VelmarWiki(KWikiConfig config, VelmarWikiOptions options = {},
                        QObject *parent = nullptr);
    ~VelmarWiki() override;

    [[nodiscard]] const KWikiConfig &config() const { return m_config; }
    [[nodiscard]] QString product() const { return m_config.appKey; }

    QCoro::Task<std::optional<WikiLoad<WikiIndex>>> index();
    /// `ref`: a topic's slug or its id as decimal text.
    QCoro::Task<std::optional<WikiLoad<WikiTopic>>> topic(QString ref);
    /// The server's results (never stored), else the on-device search over `topics` marked
    /// stale. An empty query gives an empty list at once, without a request. Empty filters set
    /// no condition.
    QCoro::Task<WikiLoad<QList<WikiTopicCard>>> search(QString query, QList<WikiTopicCard> topics,
                                                       QString platform, QString role,
                                                       QString screen);

    /// When the index was last fetched fresh, in local time.
    [[nodiscard]] std::optional<QDateTime> lastSync() const;
    /// The interface's language when there is one (whatever the texts hold), else the device's
    /// when the wiki has texts for it, else "ja".
    [[nodiscard]] QString resolveLanguage() const;
    /// The label of an app screen key: the built-in labels, a facet label, the title of that
    /// screen's article, else the key with "_" and "-" as blanks.
    [[nodiscard]] QString screenLabel(const QString &screenKey, const QString &lang,
                                      const WikiIndex *index) const;

    /// The picture's file in the private cache, downloaded when it is missing (one download
    /// per address at a time, a file only when the whole picture arrived); nothing for an
    /// address that is not "https://" or a failed download.
    QCoro::Task<std::optional<QString>> imageFile(QString url);
    /// Removes the picture's file (it could not be decoded).
    void forgetImage(const QString &url);
    /// The picture folder in use, made private on first use; empty when there is none.
    [[nodiscard]] QString imageFolder();

    /// The preference key of a request URL's saved answer.
    [[nodiscard]] QString savedKey(const QString &url) const;
    /// The request URL of an operation's parameters (after "product" and "ui_lang").
    [[nodiscard]] QString requestUrl(const QList<std::pair<QString, QString>> &params) const;
    /// The two 32-bit hashes of the text's UTF-8 bytes as 16 hexadecimal digits.
    [[nodiscard]] static QString hash(const QString &text);

Q_SIGNALS:
    /// A picture download ended (with or without a file).
    void imageEnded(const QString &url);

private:
    using Params = QList<std::pair<QString, QString>>;
    QCoro::Task<std::optional<WikiLoad<kjson::Object>>> get(Params params, bool cache);
    QCoro::Task<std::optional<QString>> download(QString url);
    void remember(const QString &key);
    void markSynced();
    [[nodiscard]] KPrefs &prefs() const;
    [[nodiscard]] QString prefix() const;

    KWikiConfig m_config;
    VelmarWikiOptions m_options;
    KFileCache m_files{kImageCacheBytes, kImageCacheBytes};
    bool m_folderTried = false;
    QSet<QString> m_downloading;
};
