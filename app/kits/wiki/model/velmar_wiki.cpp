/*
 * Fetches the wiki's index, topics, search results and pictures over HTTP, with local copies for
 * when the network fails. index(), topic() and search() go through get(), which builds the address
 * with requestUrl(), looks up saved answers in the prefs by a hash of it, and marks a copy used
 * after a failure as stale. imageFile() uses download() and finds picture files by the same hash.
 * m_downloading lets callers that want the same picture share one download. After an await the
 * client may be gone, so the coroutines hold a QPointer to it.
 */
#include "kits/wiki/model/velmar_wiki.h"

#include "core/api.h"
#include "core/error_hook.h"
#include "core/http_transport.h"
#include "core/prefs.h"
#include "kits/wiki/model/wiki_log.h"
#include "kits/wiki/model/wiki_search.h"
#include "kits/wiki/model/wiki_strings.h"
#include "l10n/lang_code.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QUrl>

#include <QCoro/QCoroSignal>

#include <algorithm>

#include <sys/stat.h>

Q_LOGGING_CATEGORY(lcWiki, "brisel.wiki")

namespace velmar_wiki {

constexpr char kImageFolderName[] = "velmar_wiki_img2";
constexpr char kOldImageFolderName[] = "velmar_wiki_img";

// A whole regular file of the folder (no link), longer than 0 bytes.
bool usableFile(const QString &path)
{
    struct stat info {};
    // lstat() describes the path itself and not the target of a link, so a symbolic link fails the
    // S_ISREG test.
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_size > 0;
}

// The transport's own text wins; the kind of failure is consulted only when that text is empty.
QString failureText(const KHttpResponse &response)
{
    if (!response.errorText.isEmpty())
        return response.errorText;
    switch (response.failure) {
    case KHttpResponse::Failure::ConnectTimeout:
    case KHttpResponse::Failure::SendTimeout:
    case KHttpResponse::Failure::ReceiveTimeout:
        return QStringLiteral("time limit");
    case KHttpResponse::Failure::TooLarge:
        return QStringLiteral("answer too large");
    case KHttpResponse::Failure::Refused:
        return QStringLiteral("host refused");
    default:
        return QStringLiteral("network error");
    }
}

} // namespace velmar_wiki

VelmarWiki::VelmarWiki(KWikiConfig config, VelmarWikiOptions options, QObject *parent)
    : QObject(parent), m_config(std::move(config)), m_options(std::move(options))
{
    m_files.setPrivate(true);
}

VelmarWiki::~VelmarWiki() = default;

KPrefs &VelmarWiki::prefs() const
{
    return m_options.prefs ? *m_options.prefs : KPrefs::instance();
}

// The app key is part of every pref name, so clients with different keys can share one store
// without mixing their answers.
QString VelmarWiki::prefix() const
{
    return QStringLiteral("velmar_wiki.") + m_config.appKey;
}

// Runs two 32-bit values over the UTF-8 bytes, wrapping on overflow, and writes each as 8 hex
// digits with leading zeros, so the result has 16 characters. An empty text gives
// "811c9dc5050c5d1f". Saved answers and picture files are found by this value, so changing the
// calculation would lose track of those already stored.
QString VelmarWiki::hash(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    quint32 h = 0x811C9DC5u;
    quint32 g = 0x050C5D1Fu;
    for (const char c : bytes) {
        // The cast keeps bytes from 0x80 up positive; where char is signed, 0xE3 would otherwise
        // widen to 0xFFFFFFE3 and change the hash.
        const quint32 b = quint8(c);
        h = (h ^ b) * 0x01000193u;
        g = (g ^ b) * 0x01000193u + 0x9E37u;
    }
    return QStringLiteral("%1%2").arg(h, 8, 16, QLatin1Char('0')).arg(g, 8, 16, QLatin1Char('0'));
}

// Starts from the product and the language; a parameter of the same name replaces the default in
// its place, and others are appended in the order given. As the language is part of the address,
// each language gets its own saved answer.
QString VelmarWiki::requestUrl(const Params &params) const
{
    Params all{{QStringLiteral("product"), m_config.appKey},
               {QStringLiteral("ui_lang"), resolveLanguage()}};
    for (const auto &param : params) {
        auto same = std::find_if(all.begin(), all.end(),
                                 [&param](const auto &p) { return p.first == param.first; });
        if (same != all.end())
            same->second = param.second;
        else
            all.append(param);
    }
    // Every value is percent-encoded in full, so the saved-answer key of a URL never depends
    // on how a text was typed.
    return m_config.endpoint + u'?' + QString::fromLatin1(kQueryText(all));
}

QString VelmarWiki::savedKey(const QString &url) const
{
    return prefix() + QStringLiteral(".c.") + hash(url);
}

// Keeps the keys in order of their last write, oldest first, and removes the oldest answers beyond
// kMaxSaved. With a limit of 3 and a, b, c stored, remembering b gives a, c, b; remembering d then
// drops a and its answer.
void VelmarWiki::remember(const QString &key)
{
    const QString listKey = prefix() + QStringLiteral(".keys");
    QStringList keys = prefs().getStringList(listKey).value_or(QStringList());
    keys.removeAll(key);
    keys.append(key);
    while (keys.size() > kMaxSaved)
        prefs().remove(keys.takeFirst());
    prefs().setStringList(listKey, keys);
}

// Stored in UTC, so the moment stays right when the device changes its time zone; lastSync()
// converts it to local time.
void VelmarWiki::markSynced()
{
    prefs().setString(prefix() + QStringLiteral(".syncedAt"),
                      QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
}

std::optional<QDateTime> VelmarWiki::lastSync() const
{
    const QString text =
        prefs().getString(prefix() + QStringLiteral(".syncedAt")).value_or(QString());
    QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Second try for a text without milliseconds. A missing or unreadable text fails both and
    // gives no time.
    if (!at.isValid())
        at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid())
        return std::nullopt;
    return at.toLocalTime();
}

// A configured language wins as soon as it normalizes to a non-empty code, even one outside
// wikiUiLanguages(). That list limits only the device's language, which gives way to "ja" when it
// is not in it.
QString VelmarWiki::resolveLanguage() const
{
    if (m_config.language) {
        const std::optional<QString> asked = m_config.language();
        const QString lang = normalizeLang(asked.value_or(QString()));
        if (!lang.isEmpty())
            return lang;
    }
    const QString device = normalizeLang(m_options.deviceLanguage ? m_options.deviceLanguage()
                                                                  : QLocale::system().name());
    return wikiUiLanguages().contains(device) ? device : QStringLiteral("ja");
}

// Configured labels come first, tried in `lang`, then ja, then en. Once a screen has an entry
// there, the index is no longer asked: with none of the three languages present the bare key is
// returned. Otherwise a facet's non-empty label is taken, then the title of the matching card in
// the "screens" tab.
QString VelmarWiki::screenLabel(const QString &screenKey, const QString &lang,
                                const WikiIndex *index) const
{
    if (auto labels = m_config.screenLabels.constFind(screenKey);
        labels != m_config.screenLabels.constEnd()) {
        for (const QString &l : {lang, QStringLiteral("ja"), QStringLiteral("en")}) {
            if (auto label = labels->constFind(l); label != labels->constEnd())
                return *label;
        }
        return screenKey;
    }
    if (index) {
        for (const WikiFacet &facet : index->screens) {
            if (facet.id == screenKey && facet.label && !facet.label->isEmpty())
                return *facet.label;
        }
        for (const WikiTopicCard &card : index->topics) {
            if (card.topic == screenKey && card.tab == u"screens")
                return card.title;
        }
    }
    // Last resort, made from the key: "user_list-detail" becomes "user list detail".
    QString label = screenKey;
    label.replace(u'_', u' ').replace(u'-', u' ');
    return label;
}

// Status 200 with a JSON object gives fresh data, which is saved when `cache` is set. Status 304
// gives the saved copy as not stale, because the server has just confirmed it. A failed request,
// malformed UTF-8, another status or a body that is no object gives the saved copy marked stale,
// or nothing when there is none.
QCoro::Task<std::optional<WikiLoad<kjson::Object>>> VelmarWiki::get(Params params, bool cache)
{
    const QString url = requestUrl(params);
    const QString key = savedKey(url);
    std::optional<kjson::Object> saved;
    QString savedTag;
    if (const std::optional<QString> text = prefs().getString(key)) {
        const std::optional<kjson::Value> value = kjson::parse(text->toUtf8());
        const kjson::Object *entry = value ? kjson::obj(&*value) : nullptr;
        if (!entry) {
            // An entry that cannot be read is dropped, and the request goes on as if nothing had
            // been saved.
            prefs().remove(key);
        } else {
            saved = kjson::object(kjson::at(*entry, "body"));
            if (const kjson::Value *tag = kjson::at(*entry, "etag"); tag && tag->is_string())
                savedTag = kjson::qstr(tag->get_string());
        }
    }
    const auto fallback = [&saved]() -> std::optional<WikiLoad<kjson::Object>> {
        if (!saved)
            return std::nullopt;
        return WikiLoad<kjson::Object>{*saved, true};
    };

    KHttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    request.connectTimeout = m_config.timeout;
    request.headTimeout = m_config.timeout;
    request.receiveTimeout = m_config.timeout;
    request.maxBodyBytes = kMaxBodyBytes;
    request.headers.append(std::pair<QByteArray, QByteArray>("Accept", "application/json"));
    if (m_config.headers)
        request.headers.append(m_config.headers(request.url));
    // Sending the saved tag lets the server answer 304 without a body; the copy read above is then
    // reused.
    if (!savedTag.isEmpty())
        request.headers.append(
            std::pair<QByteArray, QByteArray>("If-None-Match", savedTag.toUtf8()));

    // The client may be destroyed while the request runs, so no member may be touched after the
    // await until this has been checked.
    QPointer guard(this);
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
    const KHttpResponse response = co_await std::move(sending);
    if (!guard)
        co_return std::nullopt;
    const auto failed = [&](const QString &why) {
        qCDebug(lcWiki).noquote() << "velmar_wiki: " + url + " — " + why;
        return fallback();
    };
    if (!response.ok())
        co_return failed(velmar_wiki::failureText(response));
    if (response.status == 304 && saved)
        co_return WikiLoad<kjson::Object>{*saved, false};
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works lazily: the conversion to QString is what runs it, so hasError() means
    // something only afterwards. The JSON itself is parsed from the raw body.
    const QString text = decoder(response.body);
    if (decoder.hasError())
        co_return failed(QStringLiteral("malformed UTF-8"));
    if (response.status != 200)
        co_return fallback();
    const std::optional<kjson::Value> value = kjson::parse(response.body);
    const kjson::Object *body = value ? kjson::obj(&*value) : nullptr;
    if (!body)
        co_return failed(QStringLiteral("the answer is no JSON object"));
    if (cache) {
        kjson::Object entry;
        // With an empty tag stored here, the next request goes out without If-None-Match and asks
        // for the full answer.
        entry["etag"] = kjson::jstr(QString::fromUtf8(response.header("etag")));
        entry["body"] = *body;
        prefs().setString(key, QString::fromUtf8(kjson::serialize(entry)));
        // Trimming only knows listed keys; an answer saved without this call would not count
        // towards the limit and would stay for good.
        remember(key);
    }
    co_return WikiLoad<kjson::Object>{*body, false};
}

QCoro::Task<std::optional<WikiLoad<WikiIndex>>> VelmarWiki::index()
{
    QPointer guard(this);
    QCoro::Task<std::optional<WikiLoad<kjson::Object>>> asking =
        get({{QStringLiteral("action"), QStringLiteral("index")}}, true);
    const std::optional<WikiLoad<kjson::Object>> answer = co_await std::move(asking);
    if (!guard || !answer)
        co_return std::nullopt;
    WikiLoad<WikiIndex> load{WikiIndex::fromJson(answer->data), answer->stale};
    // A stale copy must not move the time of the last sync. A 304 does count, as get() reports it
    // as not stale.
    if (!load.stale)
        markSynced();
    co_return load;
}

QCoro::Task<std::optional<WikiLoad<WikiTopic>>> VelmarWiki::topic(QString ref)
{
    QPointer guard(this);
    QCoro::Task<std::optional<WikiLoad<kjson::Object>>> asking = get(
        {{QStringLiteral("action"), QStringLiteral("topic")}, {QStringLiteral("slug"), ref}}, true);
    const std::optional<WikiLoad<kjson::Object>> answer = co_await std::move(asking);
    if (!guard || !answer)
        co_return std::nullopt;
    // An answer without a "topic" object counts as no topic, whether it is fresh or saved.
    const kjson::Object *topic = kjson::obj(kjson::at(answer->data, "topic"));
    if (!topic)
        co_return std::nullopt;
    WikiLoad<WikiTopic> load{WikiTopic::fromJson(*topic), answer->stale};
    co_return load;
}

// The server's results are used when they arrive fresh, even if the list is empty. If the request
// fails or the answer has no "results" array, the caller's `topics` are searched instead and the
// outcome is marked stale. A blank query gives an empty list without a request.
QCoro::Task<WikiLoad<QList<WikiTopicCard>>> VelmarWiki::search(QString query,
                                                               QList<WikiTopicCard> topics,
                                                               QString platform, QString role,
                                                               QString screen)
{
    const QString text = query.trimmed();
    if (text.isEmpty())
        co_return WikiLoad<QList<WikiTopicCard>>{{}, false};
    Params params{{QStringLiteral("action"), QStringLiteral("search")},
                  {QStringLiteral("q"), text}};
    if (!screen.isEmpty())
        params.append({QStringLiteral("topic"), screen});
    if (!role.isEmpty())
        params.append({QStringLiteral("role"), role});
    if (!platform.isEmpty())
        params.append({QStringLiteral("platform"), platform});
    QPointer guard(this);
    // Not cached, so a run of different queries cannot push the index and the topics out of the
    // limited list of saved answers.
    QCoro::Task<std::optional<WikiLoad<kjson::Object>>> asking = get(params, false);
    const std::optional<WikiLoad<kjson::Object>> answer = co_await std::move(asking);
    if (guard && answer && !answer->stale) {
        if (const kjson::Array *results = kjson::arr(kjson::at(answer->data, "results"))) {
            WikiLoad<QList<WikiTopicCard>> load;
            for (const kjson::Value &result : *results) {
                // Entries that are not objects are skipped; the rest of the list is still used.
                if (const kjson::Object *card = kjson::obj(&result))
                    load.data.append(WikiTopicCard::fromJson(*card));
            }
            co_return load;
        }
    }
    WikiLoad<QList<WikiTopicCard>> local{localSearch(topics, text, platform, role, screen), true};
    co_return local;
}

// Sets the folder up on the first call only. The flag is raised before the work, so a failed
// attempt is not repeated during the life of this client.
QString VelmarWiki::imageFolder()
{
    if (m_folderTried)
        return m_files.folder();
    m_folderTried = true;
    QString base = m_options.imageFolder;
    if (base.isEmpty()) {
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        if (cache.isEmpty())
            return {};
        // An older layout kept the pictures in a folder beside it; it goes once.
        QDir(cache + u'/' + QLatin1String(velmar_wiki::kOldImageFolderName)).removeRecursively();
        base = cache + u'/' + QLatin1String(velmar_wiki::kImageFolderName);
    }
    if (!QDir().mkpath(base) || !kClaimOwnFolder(base)) {
        qCDebug(lcWiki).noquote() << "velmar_wiki: imagem sem pasta (" + base + ")";
        return {};
    }
    // Handed to m_files only after the folder exists and has been claimed, so no picture is
    // written to one that failed either step.
    m_files.setFolder(base);
    return base;
}

QCoro::Task<std::optional<QString>> VelmarWiki::imageFile(QString url)
{
    if (!url.startsWith(QLatin1String("https://")))
        co_return std::nullopt;
    const QString folder = imageFolder();
    if (folder.isEmpty())
        co_return std::nullopt;
    const QString target = m_files.pathOf(hash(url));
    QPointer guard(this);
    // Tested before the file itself, so that a file is not handed out while its download is still
    // running.
    if (m_downloading.contains(url)) {
        while (guard) {
            // The signal is emitted for whichever picture has ended, so the address is compared
            // and the wait goes on for others.
            const QString ended = co_await qCoro(this, &VelmarWiki::imageEnded);
            if (ended == url)
                break;
        }
        // The signal carries no result; whether the download succeeded is read from the file.
        if (!guard || !velmar_wiki::usableFile(target))
            co_return std::nullopt;
        co_return target;
    }
    if (velmar_wiki::usableFile(target))
        co_return target;
    // There is no co_await between the test above and this insert, so on one thread two callers
    // cannot both start a download of the same picture.
    m_downloading.insert(url);
    std::optional<QString> file;
    // Caught here so that the steps below still run. If the address stayed in the set and no
    // signal came, later callers would wait without end.
    try {
        QCoro::Task<std::optional<QString>> downloading = download(url);
        file = co_await std::move(downloading);
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading a wiki picture"), std::current_exception());
    }
    if (!guard)
        co_return std::nullopt;
    // Removed before the signal, so a caller woken by it that asks again finds no download in
    // progress.
    m_downloading.remove(url);
    Q_EMIT imageEnded(url);
    co_return file;
}

// Returns a path only when a usable file is in place after the write. Called by imageFile(), which
// sees to it that one address is not loaded twice at once.
QCoro::Task<std::optional<QString>> VelmarWiki::download(QString url)
{
    KHttpRequest request;
    request.url = QUrl(url, QUrl::StrictMode);
    const auto failed = [&url](const QString &why) -> std::optional<QString> {
        qCDebug(lcWiki).noquote() << "velmar_wiki: imagem " + url + " — " + why;
        return std::nullopt;
    };
    if (!request.url.isValid() || request.url.host().isEmpty())
        co_return failed(QStringLiteral("invalid address"));
    // No credentials: a picture's address is the server's text and may name any host.
    request.connectTimeout = m_config.timeout;
    request.headTimeout = std::chrono::seconds(20);
    request.receiveTimeout = std::chrono::seconds(60);
    request.maxBodyBytes = kMaxImageBytes;
    QPointer guard(this);
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
    const KHttpResponse response = co_await std::move(sending);
    if (!guard)
        co_return std::nullopt;
    if (!response.ok())
        co_return failed(velmar_wiki::failureText(response));
    if (response.status != 200)
        co_return std::nullopt;
    const QByteArray stated = response.header("content-length");
    const QByteArray encoding = response.header("content-encoding").trimmed().toLower();
    bool hasLength = false;
    const qint64 length = stated.trimmed().toLongLong(&hasLength);
    // Content-Length counts the bytes as sent, so it says nothing about the size of a decoded
    // body. A stated 5000 with 4200 received is rejected as incomplete, but passes with "gzip"; a
    // missing or unreadable length is not compared either.
    const bool decoded = !encoding.isEmpty() && encoding != "identity";
    if (response.body.isEmpty() || (!decoded && hasLength && length != response.body.size())) {
        qCDebug(lcWiki).noquote() << "velmar_wiki: imagem " + url + " incompleta (" +
                                         QString::number(response.body.size()) + " de " +
                                         QString::fromLatin1(stated.trimmed()) + " bytes)";
        co_return std::nullopt;
    }
    const QString name = hash(url);
    m_files.write(name, response.body, m_files.generation());
    // The file is looked at below, so the write has to be finished first.
    QCoro::Task<void> writing = m_files.flush();
    co_await std::move(writing);
    if (!guard)
        co_return std::nullopt;
    const QString target = m_files.pathOf(name);
    // The file on disk decides, as write() and flush() hand back no result here.
    if (!velmar_wiki::usableFile(target))
        co_return failed(QStringLiteral("not written"));
    co_return target;
}

// Deletes the file, so the next imageFile() for this address downloads it again. A download
// already running is not stopped and may put the file back.
void VelmarWiki::forgetImage(const QString &url)
{
    const QString folder = imageFolder();
    if (!folder.isEmpty())
        QFile::remove(m_files.pathOf(hash(url)));
}
