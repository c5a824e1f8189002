/*
 * Reads decks and their list from the server, keeps the answers and the assets they name in one
 * folder per workspace, and falls back on the stored answer when a fetch fails. A fresh list sets
 * off a pass over its decks, which reads them one after another and hands their assets to
 * prefetchAssets, runPrefetch, download and transfer in turn; trim holds the folder to the size
 * cap. Folder is the shared state: it notes what is running, so that the same work is joined and
 * not started twice. Coroutines outlive their callers, hence the shared pointers to Folder and the
 * QPointer tests after waits.
 */
#include "screens/presentations/presentation_store.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/http_transport.h"
#include "core/load_join.h"
#include "core/support_paths.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "screens/presentations/model/endpoints.h"
#include "screens/presentations/model/presentations_page.h"
#include "screens/presentations/presentation_urls.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

#include <QCoro/QCoroNetworkReply>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcPresentations, "brisel.presentations")

struct PresentationStore::Folder {
    QString path;
    // Set by ensureDir; until then trim and localPath return at once without looking at the disk.
    bool touched = false;
    // Full paths of assets seen on disk, which saves a file check per lookup. A path has to leave
    // this set when its file is deleted, or localPath would go on handing it out.
    QSet<QString> knownLocal;
    // Addresses whose stored copy was already checked against the server since this Folder was
    // made.
    QSet<QString> revalidated;
    QHash<QString, std::shared_ptr<KLoadJoin>> running;   ///< asset prefetches by key
    QHash<QString, std::shared_ptr<KLoadJoin>> downloads; ///< transfers by target file
    // The pass of prefetchAll under way, if there is one; a second call sees it and returns.
    std::shared_ptr<KLoadJoin> prefetchAllRun;
    // Share of the assets gone through, from 0 to 1, by prefetch key; runPrefetch takes the entry
    // out when it reaches its end.
    QHash<QString, double> progress;
};

namespace {

constexpr auto kHeadTimeout = std::chrono::milliseconds(20'000);
constexpr auto kGetTimeout = std::chrono::milliseconds(60'000);

/// A workspace key as a folder name: itself when it is a plain name, else its digest.
QString folderName(const QString &workspace)
{
    // A key with a slash, a dot or a capital fails the pattern, so a key cannot add path levels
    // under the root. The digest that replaces it is 40 hex digits whatever the key's length.
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9][a-z0-9_-]{0,63}$"));
    if (plain.match(workspace).hasMatch())
        return workspace;
    return QString::fromLatin1(
        QCryptographicHash::hash(workspace.toUtf8(), QCryptographicHash::Sha1).toHex());
}

QString currentWorkspace()
{
    // Read afresh at each call: after a workspace switch the next folder() gives another Folder,
    // while prefetches under way keep the one they hold.
    if (!KWorkspaceStore::hasInstance())
        return QStringLiteral("core");
    const QString key = KWorkspaceStore::instance().current().key();
    return key.isEmpty() ? QStringLiteral("core") : key;
}

/// Runs `task` to its end in the background, failures swallowed; the join finishes then.
std::shared_ptr<KLoadJoin> startJoined(QCoro::Task<void> task, const QString &context)
{
    auto join = std::make_shared<KLoadJoin>();
    // The task and the join go in as parameters, not captures: parameters live in the coroutine's
    // frame, while the closure object is gone at the end of this statement.
    kDetach(
        [](QCoro::Task<void> work, std::shared_ptr<KLoadJoin> done) -> QCoro::Task<void> {
            try {
                co_await std::move(work);
            } catch (...) {
            }
            // Stands after the catch, so waiters wake on failure too. The join does not tell
            // success from failure; callers look at what the task left behind.
            done->finish();
        }(std::move(task), join),
        context);
    return join;
}

/// Waits for `job` at most `limit` (on the program's timers); true when it finished in time.
/// The job itself goes on either way.
QCoro::Task<bool> waitWithin(std::shared_ptr<KLoadJoin> job, std::chrono::milliseconds limit)
{
    if (job->done())
        co_return true;
    // Opens on whichever comes first, the timer or the job. The job's own join cannot serve for
    // this, as finishing it at the limit would tell its other waiters that the work is done.
    auto gate = std::make_shared<KLoadJoin>();
    // A strong pointer in the lambda would sit in the job's connection and keep the gate alive
    // after a timeout for as long as the job exists.
    std::weak_ptr<KLoadJoin> weakGate = gate;
    const auto open = [weakGate] {
        if (std::shared_ptr<KLoadJoin> g = weakGate.lock(); g && !g->done())
            g->finish();
    };
    std::unique_ptr<KTimer> timer(KTimers::make(nullptr));
    timer->setSingleShot(true);
    QObject::connect(timer.get(), &KTimer::timeout, gate.get(), open);
    QObject::connect(job.get(), &KLoadJoin::finished, gate.get(), open);
    timer->start(limit);
    co_await KLoadJoin::wait(gate);
    // Asks the job and not which signal opened the gate, so a job that ended just as the timer
    // fired still counts as in time.
    co_return job->done();
}

/// The deck itself of a deck answer (which may wrap it in `presentation`).
kjson::Object deckOf(const kjson::Object &answer)
{
    if (const kjson::Value *inner = kjson::at(answer, "presentation"); inner && inner->is_object())
        return inner->as_object();
    return answer;
}

} // namespace

// The default fetch asks one endpoint for both the list (empty query) and a deck (query with
// "deck"). read() goes through m_fetch alone, so setFetch replaces the source of both.
PresentationStore::PresentationStore()
    : m_fetch([](kjson::Object query) -> QCoro::Task<kjson::Object> {
          QCoro::Task<kjson::Object> call = KApi::instance().get(
              area::presentations::endpoints::kPresentationPage.url(), std::move(query));
          co_return co_await std::move(call);
      })
{
}

PresentationStore::~PresentationStore() = default;

void PresentationStore::setFetch(Fetch fetch)
{
    m_fetch = std::move(fetch);
}

// The root is read when folder() makes a Folder; those made earlier keep their path until forget()
// drops them.
void PresentationStore::setRoot(QString root)
{
    m_root = std::move(root);
}

// Drops the state in memory and leaves the files. Prefetches under way hold their own pointer to
// the old Folder, and publish() no longer signals for it because the hash does not lead to it any
// more.
void PresentationStore::forget()
{
    m_folders.clear();
    Q_EMIT progressChanged();
}

// Finds or makes the current workspace's Folder; making it does not touch the disk, which is left
// to ensureDir. The reference survives growth of the hash, but a coroutine that waits must hold
// the shared pointer itself, since forget() may run meanwhile.
PresentationStore::Folder &PresentationStore::folder()
{
    const QString workspace = currentWorkspace();
    std::shared_ptr<Folder> &slot = m_folders[workspace];
    if (!slot) {
        slot = std::make_shared<Folder>();
        const QString root = m_root.isEmpty()
                                 ? KSupportPaths::appSupport() + QStringLiteral("/presentations")
                                 : m_root;
        slot->path = root + u'/' + folderName(workspace);
    }
    return *slot;
}

QString PresentationStore::ensureDir(Folder &folder)
{
    QDir().mkpath(folder.path);
    folder.touched = true;
    return folder.path;
}

QHash<QString, double> PresentationStore::progress() const
{
    // Looks up with value() and not folder(), so asking for progress makes no Folder.
    const std::shared_ptr<Folder> current = m_folders.value(currentWorkspace());
    return current ? current->progress : QHash<QString, double>();
}

void PresentationStore::publish(Folder &folder, const QString &key, std::optional<double> value)
{
    if (value)
        folder.progress.insert(key, *value);
    else
        folder.progress.remove(key);
    // progress() reports the current workspace, so a prefetch still running for another one
    // updates its numbers without a signal.
    if (m_folders.value(currentWorkspace()).get() == &folder)
        Q_EMIT progressChanged();
}

void PresentationStore::save(const QString &path, const kjson::Object &answer)
{
    // Written whole beside the old copy and renamed over it: a failed write keeps the old one.
    // The writes run on the UI thread one after another, so two never overlap.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    file.write(kjson::serialize(answer));
    file.commit();
}

QCoro::Task<kjson::Object> PresentationStore::read(kjson::Object query, QString name)
{
    // Fixed before the fetch: the workspace may change during the wait, and the answer belongs to
    // the folder it was asked for.
    const QString path = ensureDir(folder()) + u'/' + name + QStringLiteral(".json");
    QCoro::Task<kjson::Object> call = m_fetch(std::move(query));
    KOutcome<kjson::Object> fetched = co_await kAttempt(std::move(call));
    std::exception_ptr failure = fetched.failure();
    if (fetched) {
        kjson::Object answer = fetched.take();
        const kjson::Value *ok = kjson::at(answer, "ok");
        // Just the literal `"ok": false` is a refusal; a missing `ok` or one that is no boolean
        // passes.
        if (!ok || !ok->is_bool() || ok->as_bool()) {
            // Neither the stored file nor a fresh answer carries the flag, so its presence tells
            // the callers that the fallback below was used.
            answer.erase("_offline");
            save(path, answer);
            co_return answer;
        }
        // Given status 0 and not rethrown here, so a refused answer still falls through to the
        // stored copy, unlike the three statuses below.
        failure =
            std::make_exception_ptr(KApiError(QStringLiteral("presentation_failed"), 0, QString()));
    } else if (const KApiError *error = fetched.failureAs<KApiError>()) {
        // Signed out, refused or gone: the stored copy must not stand in for it.
        if (error->status() == 401 || error->status() == 403 || error->status() == 404)
            fetched.rethrow();
    }
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const std::optional<kjson::Value> stored = kjson::parse(file.readAll());
        if (stored && stored->is_object()) {
            kjson::Object copy = stored->as_object();
            copy["_offline"] = true;
            co_return copy;
        }
    }
    // A copy that is missing, does not parse or is no object leaves the caller with the fetch's
    // failure, not with one about the file.
    std::rethrow_exception(failure);
}

QCoro::Task<kjson::Object> PresentationStore::deck(QString slug, bool prefetch)
{
    const QString safe = safeSlug(slug);
    if (safe.isEmpty())
        throw std::invalid_argument("deck");
    // Noted before the read, so an open counts even when the server fails. prefetchAll passes
    // false: its background reads must not change the order of opens that trim() evicts by.
    if (prefetch)
        markOpened(folder(), safe);
    kjson::Object query;
    query["deck"] = kjson::jstr(safe);
    QPointer<PresentationStore> guard(this);
    QCoro::Task<kjson::Object> reading = read(std::move(query), QStringLiteral("deck-") + safe);
    kjson::Object answer = co_await std::move(reading);
    // Detached, so the caller has the answer without waiting for the assets. This runs for a
    // stored answer too.
    if (prefetch && guard)
        kDetach(prefetchAssets(safe, deckOf(answer)), QStringLiteral("prefetching a deck"));
    co_return answer;
}

QCoro::Task<kjson::Object> PresentationStore::list()
{
    QPointer<PresentationStore> guard(this);
    QCoro::Task<kjson::Object> reading = read({}, QStringLiteral("_list"));
    kjson::Object answer = co_await std::move(reading);
    // A stored copy means the fetch has just failed, so only a fresh list sets off the prefetches.
    if (const PresentationsPage listed = PresentationsPage::fromJson(answer);
        guard && !listed.offline) {
        kjson::Array previews;
        for (const QString &preview : listed.previews) {
            // localPath() serves no other addresses, so a copy of one would take up room and not
            // be found.
            if (preview.startsWith(QLatin1String("/assets/")))
                previews.emplace_back(kjson::jstr(preview));
        }
        QStringList slugs;
        for (const DxDeckSummary &deck : listed.decks)
            slugs.append(deck.slug);
        if (!previews.empty()) {
            // The previews are wrapped as if they were a deck, so they take the same path as deck
            // assets. Their key "_list" cannot meet a deck's, because safeSlug drops the
            // underscore.
            kjson::Object holder;
            holder["assets"] = std::move(previews);
            kDetach(prefetchAssets(QStringLiteral("_list"), std::move(holder)),
                    QStringLiteral("prefetching the deck previews"));
        }
        // Runs beside the preview prefetch; where both name the same file, download() joins the
        // two transfers.
        kDetach(prefetchAll(slugs), QStringLiteral("prefetching the decks"));
    }
    co_return answer;
}

QCoro::Task<void> PresentationStore::prefetchAll(QStringList slugs)
{
    Folder &here = folder();
    // One pass at a time per workspace: a call during a pass is dropped together with its slugs.
    if (here.prefetchAllRun && !here.prefetchAllRun->done())
        co_return;
    // Held through the waits below, as forget() may take the Folder out of the hash in the
    // meantime.
    const std::shared_ptr<Folder> kept = m_folders.value(currentWorkspace());
    auto run = std::make_shared<KLoadJoin>();
    kept->prefetchAllRun = run;
    QPointer<PresentationStore> guard(this);
    for (const QString &slug : std::as_const(slugs)) {
        // Shared with the read, which goes on after a timeout and may fill the box when this loop
        // has moved on to another deck.
        auto answer = std::make_shared<std::optional<kjson::Object>>();
        std::shared_ptr<KLoadJoin> fetched = startJoined(
            [](PresentationStore *store, QString wanted,
               std::shared_ptr<std::optional<kjson::Object>> into) -> QCoro::Task<void> {
                QCoro::Task<kjson::Object> reading = store->deck(wanted, false);
                *into = co_await std::move(reading);
            }(this, slug, answer),
            QStringLiteral("reading a deck"));
        const bool inTime = co_await waitWithin(fetched, kDeckTimeout);
        if (!guard)
            co_return;
        // A failed read leaves the box empty, its error swallowed by startJoined; like a slow one
        // it costs just this deck.
        if (!inTime || !answer->has_value())
            continue;
        // The server did not give this deck, so the pass ends here and does not try the remaining
        // ones against it.
        if (kjson::isTrue(kjson::at(**answer, "_offline")))
            break;
        qCInfo(lcPresentations).noquote() << "[presentations] prefetch " + slug;
        QCoro::Task<void> assets = prefetchAssets(slug, deckOf(**answer));
        co_await std::move(assets);
        if (!guard)
            co_return;
        qCInfo(lcPresentations).noquote() << "[presentations] prefetch " + slug + " done";
    }
    if (kept->prefetchAllRun == run)
        kept->prefetchAllRun.reset();
    run->finish();
}

QCoro::Task<void> PresentationStore::prefetchAssets(QString key, kjson::Object deck)
{
    (void)folder();
    // The folder() call before it has made the entry, and nothing waits in between, so this is not
    // null.
    const std::shared_ptr<Folder> here = m_folders.value(currentWorkspace());
    // A second call for the same key waits for the first and returns; its own `deck` is not looked
    // at.
    if (const std::shared_ptr<KLoadJoin> running = here->running.value(key);
        running && !running->done()) {
        co_await KLoadJoin::wait(running);
        co_return;
    }
    auto join = std::make_shared<KLoadJoin>();
    // From here on trim(), run for another key, counts this one as busy and leaves its deck alone.
    here->running.insert(key, join);
    try {
        QCoro::Task<void> work = runPrefetch(here, key, std::move(deck));
        co_await std::move(work);
    } catch (...) {
    }
    if (here->running.value(key) == join)
        here->running.remove(key);
    // Must be reached even when the work throws, since calls for the same key may be waiting on
    // this join.
    join->finish();
}

QCoro::Task<void> PresentationStore::runPrefetch(std::shared_ptr<Folder> here, QString key,
                                                 kjson::Object deck)
{
    ensureDir(*here);
    QDir().mkpath(here->path + QStringLiteral("/assets"));
    const QStringList assets = assetsOf(deck);
    const QUrl base(KConfig::baseUrl());
    // Shown from the start, so the first transfer already has its bar.
    if (!assets.isEmpty())
        publish(*here, key, 0.0);
    QPointer<PresentationStore> guard(this);
    int started = 0;
    for (qsizetype i = 0; i < assets.size(); ++i) {
        const QString &address = assets[i];
        const QString target = here->path + QStringLiteral("/assets/") + fileName(address);
        const bool local = here->knownLocal.contains(target) || QFileInfo::exists(target);
        bool fetch = !local;
        // A stored asset is checked once per Folder. The address is noted before the attempt, so a
        // check that fails is not repeated at the next prefetch.
        if (local && !here->revalidated.contains(address)) {
            here->revalidated.insert(address);
            fetch = true;
        }
        if (fetch) {
            const QUrl url = base.resolved(QUrl(address));
            if (url.scheme() == u"https" && url.host() == base.host() &&
                url.port(443) == base.port(443)) {
                // The cap holds before each transfer, not only after the deck: other decks make
                // room first, and once they cannot, the deck stops after its first asset (the
                // rest are shown from the server).
                if (started > 0 && !trim(*here, key)) {
                    qCInfo(lcPresentations).noquote() << "[presentations] full " + key;
                    break;
                }
                ++started;
                // `local` becomes `revalidate`: a stored file is first compared by a HEAD request,
                // a missing one is fetched straight away.
                std::shared_ptr<KLoadJoin> job =
                    startJoined(download(here, url.toString(), target, local),
                                QStringLiteral("downloading a deck asset"));
                // After a timeout the transfer goes on in the background, and its entry in
                // `downloads` keeps trim() from dropping the file.
                const bool inTime = co_await waitWithin(job, kAssetTimeout);
                // The store goes with the composition root, whose transport the next asset
                // would need.
                if (!guard || !KHttpTransport::hasInstance())
                    co_return;
                if (!inTime)
                    qCInfo(lcPresentations).noquote() << "[presentations] timeout " + address;
            }
        }
        // With four assets the bar goes 0.25, 0.5, 0.75, 1, whether an asset was fetched, skipped
        // or failed.
        publish(*here, key, double(i + 1) / double(assets.size()));
    }
    // The loop measures the cap before a transfer, so the trim after this line is the one that
    // counts the last asset.
    publish(*here, key, std::nullopt);
    (void)trim(*here, key);
}

void PresentationStore::markOpened(Folder &here, const QString &slug)
{
    const QString path = ensureDir(here) + QStringLiteral("/opened.json");
    kjson::Object times;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        // Reads at most 1 MiB (1,048,576 bytes); a longer file is cut off, does not parse as an
        // object, and the notes start again from an empty map.
        if (const std::optional<kjson::Value> stored = kjson::parse(file.read(1 << 20));
            stored && stored->is_object())
            times = stored->as_object();
        file.close();
    }
    // Later than every time noted (a clock set back still orders the opens).
    qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const auto &entry : times) {
        // With notes of 1000 and 5000 and a clock at 3000, `now` ends as 5001.
        if (entry.value().is_int64())
            now = std::max<qint64>(now, entry.value().get_int64() + 1);
    }
    times[slug.toStdString()] = now;
    save(path, times);
}

// Brings the folder down to m_cap and tells whether it got there: first go assets that no stored
// deck names, then whole decks from the longest unopened on. What is kept or in use may exceed the
// cap by itself, so false is an ordinary result, and runPrefetch stops on it.
bool PresentationStore::trim(Folder &here, const QString &keep)
{
    if (!here.touched)
        return true;
    const QDir dir(here.path);
    const QDir assetsDir(here.path + QStringLiteral("/assets"));
    qint64 total = 0;
    QHash<QString, qint64> sizes; // asset file names (with their ".meta") to bytes
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden))
        total += info.size();
    for (const QFileInfo &info : assetsDir.entryInfoList(QDir::Files | QDir::Hidden)) {
        total += info.size();
        QString name = info.fileName();
        // Counts the ".meta" file with its asset: "a.png" of 900 bytes and "a.png.meta" of 29 give
        // sizes["a.png"] = 929, which is what drop() takes off the total.
        if (name.endsWith(QLatin1String(".meta")))
            name.chop(5);
        sizes[name] += info.size();
    }
    if (total <= m_cap)
        return true;

    const auto readJson = [](const QString &path) {
        QFile file(path);
        std::optional<kjson::Value> value =
            file.open(QIODevice::ReadOnly) ? kjson::parse(file.readAll()) : std::nullopt;
        return value && value->is_object() ? value->as_object() : kjson::Object();
    };
    // Never evicted: the list's previews, the deck kept and those downloading.
    QSet<QString> held;
    for (const kjson::Object &summary :
         kjson::objects(kjson::at(readJson(dir.filePath(QStringLiteral("_list.json"))), "decks")))
        held.insert(fileName(kjson::str(kjson::at(summary, "preview_image"))));
    // `busy` holds prefetch keys and `held` file names: a busy deck stays whole, while a held file
    // stays even when its deck goes.
    QSet<QString> busy{keep};
    for (auto it = here.running.cbegin(); it != here.running.cend(); ++it) {
        if (it.value() && !it.value()->done())
            busy.insert(it.key());
    }
    for (auto it = here.downloads.cbegin(); it != here.downloads.cend(); ++it)
        held.insert(QFileInfo(it.key()).fileName());
    const kjson::Object opened = readJson(dir.filePath(QStringLiteral("opened.json")));

    struct Deck {
        QString slug;
        QString file;
        QSet<QString> assets;
        qint64 opened = 0;
        QDateTime stored;
    };
    QList<Deck> decks;
    QHash<QString, int> users; // asset file name to the decks naming it
    for (const QFileInfo &info : dir.entryInfoList({QStringLiteral("deck-*.json")}, QDir::Files)) {
        Deck deck;
        // "deck-q3-plan.json" has the base name "deck-q3-plan", and mid(5) leaves "q3-plan".
        deck.slug = info.completeBaseName().mid(5);
        deck.file = info.filePath();
        deck.stored = info.lastModified();
        const kjson::Value *time = kjson::at(opened, deck.slug.toStdString());
        deck.opened = time && time->is_int64() ? time->get_int64() : 0;
        for (const QString &address : assetsOf(deckOf(readJson(info.filePath()))))
            deck.assets.insert(fileName(address));
        // A reference count. `assets` is a set, so an address a deck names twice counts once, and
        // the count reaches 0 with the last deck that names the file.
        for (const QString &name : std::as_const(deck.assets))
            ++users[name];
        decks.append(deck);
    }
    // Keeps the disk, knownLocal and the totals in step. For a name that was never downloaded
    // sizes.value() is 0, so the total stays as it is.
    const auto drop = [&](const QString &name) {
        const QString target = assetsDir.filePath(name);
        QFile::remove(target);
        QFile::remove(target + QStringLiteral(".meta"));
        here.knownLocal.remove(target);
        total -= sizes.value(name);
        sizes.remove(name);
    };
    // Assets no deck names go first.
    for (const QString &name : sizes.keys()) {
        // keys() is a copy, so drop() may shrink `sizes` during the loop. This pass does not stop
        // at the cap. A ".part" file is passed over because a transfer may be writing to it.
        if (!users.contains(name) && !held.contains(name) && !name.endsWith(u".part"))
            drop(name);
    }
    // Decks without a noted open have 0 and come first, the one with the oldest stored answer
    // leading; then the opened ones by time of opening.
    std::stable_sort(decks.begin(), decks.end(), [](const Deck &a, const Deck &b) {
        return a.opened != b.opened ? a.opened < b.opened : a.stored < b.stored;
    });
    QStringList evicted;
    for (const Deck &deck : std::as_const(decks)) {
        if (total <= m_cap)
            break;
        if (busy.contains(deck.slug))
            continue;
        // The size has to be read before the file is removed; afterwards it would be 0 and the
        // total would stay too high.
        total -= QFileInfo(deck.file).size();
        QFile::remove(deck.file);
        for (const QString &name : deck.assets) {
            // An asset shared by two decks goes from 2 to 1 with the first and stays on disk; the
            // second takes it to 0 and drops it.
            if (--users[name] == 0 && !held.contains(name))
                drop(name);
        }
        evicted.append(deck.slug);
    }
    if (!evicted.isEmpty())
        qCInfo(lcPresentations).noquote()
            << "[presentations] evicted " + evicted.join(QStringLiteral(", "));
    return total <= m_cap;
}

QCoro::Task<void> PresentationStore::download(std::shared_ptr<Folder> here, QString url,
                                              QString target, bool revalidate)
{
    // One transfer per file: two prefetches naming the same asset would otherwise write one
    // ".part" at once.
    if (const std::shared_ptr<KLoadJoin> running = here->downloads.value(target);
        running && !running->done()) {
        co_await KLoadJoin::wait(running);
        co_return;
    }
    auto join = std::make_shared<KLoadJoin>();
    here->downloads.insert(target, join);
    try {
        QCoro::Task<void> work = transfer(url, target, revalidate);
        co_await std::move(work);
    } catch (...) {
    }
    // The file decides, not the outcome of the transfer: after a failed refresh the old copy is
    // still there and still served.
    if (QFileInfo::exists(target))
        here->knownLocal.insert(target);
    if (here->downloads.value(target) == join)
        here->downloads.remove(target);
    join->finish();
}

// Fetches `url` into `target` by way of a ".part" file and notes its Last-Modified value in
// ".meta" for the next comparison. An existing target is replaced only after the status, size and
// content tests have passed; the early returns leave it as it was.
QCoro::Task<void> PresentationStore::transfer(QString url, QString target, bool revalidate)
{
    const QString metaPath = target + QStringLiteral(".meta");
    QPointer<PresentationStore> guard(this);
    if (revalidate) {
        KHttpRequest head;
        head.method = "HEAD";
        head.url = QUrl(url);
        head.receiveTimeout = kHeadTimeout;
        const KHttpResponse answer = co_await KHttpTransport::instance().send(head);
        if (!guard || !KHttpTransport::hasInstance())
            co_return;
        const QByteArray modified = answer.header("last-modified").trimmed();
        // A failed HEAD, or an answer without Last-Modified, proves no change, so the stored copy
        // is kept.
        if (!answer.ok() || answer.status != 200 || modified.isEmpty())
            co_return;
        QFile meta(metaPath);
        // A missing ".meta" reads as empty and so differs from `modified`, which is not empty
        // here: the asset is fetched again.
        const QByteArray known = meta.open(QIODevice::ReadOnly) ? meta.readAll().trimmed() : "";
        if (modified == known)
            co_return;
    }
    const QString partPath = target + QStringLiteral(".part");
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return;
    KHttpRequest get;
    get.url = QUrl(url);
    get.receiveTimeout = kGetTimeout;
    // The reply may be destroyed while the coroutine waits, so the code after the wait tests this
    // pointer before using it.
    QPointer<QNetworkReply> reply = KHttpTransport::instance().start(get);
    if (!reply) {
        part.remove();
        co_return;
    }
    bool failed = false;
    qint64 received = 0;
    // Writes the data to disk as it arrives, so a large asset is not held in memory whole. The
    // announced length stops one that is too large at its headers; the running count covers a
    // reply that announces no length, which reads as 0, or too small a one.
    const auto take = [&] {
        if (!reply || failed)
            return;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (received > kMaxAssetBytes || announced > kMaxAssetBytes ||
            part.write(chunk) != chunk.size()) {
            // Set before abort(), which can emit signals that call take() again; the test at its
            // top then returns at once.
            failed = true; // too large, or the disk refused
            reply->abort();
        }
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &part, take);
    QObject::connect(reply, &QNetworkReply::readyRead, &part, take);
    co_await qCoro(reply.get()).waitForFinished();
    // Picks up what is still buffered when the reply finishes, before the file is closed.
    take();
    part.close();
    const int status =
        reply ? reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
    const bool complete = reply && reply->error() == QNetworkReply::NoError && !failed;
    const QString type =
        reply ? QString::fromLatin1(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray())
              : QString();
    const QByteArray modified = reply ? reply->rawHeader("Last-Modified") : QByteArray();
    if (reply) {
        // The lambda refers to locals of this coroutine and the reply is deleted later, so the
        // connections must go first.
        reply->disconnect(&part);
        reply->deleteLater();
    }
    if (complete && status == 200 && part.size() > 0 && part.open(QIODevice::ReadOnly)) {
        const QByteArray head = part.read(kHeadBytes);
        part.close();
        if (validAsset(QUrl(url).path(), type, head)) {
            // rename(2) puts the new copy in the old one's place in one step.
            if (std::rename(QFile::encodeName(partPath).constData(),
                            QFile::encodeName(target).constData()) == 0) {
                // Written after the rename: in the other order a failed rename would leave the old
                // file with the new date, and the next check would take it for current.
                QSaveFile meta(metaPath);
                if (meta.open(QIODevice::WriteOnly)) {
                    meta.write(modified);
                    meta.commit();
                }
                co_return;
            }
        }
    }
    // A transfer that ended in failure comes here, so no partial file stays behind; trim() counts
    // such files but does not drop them as unnamed.
    QFile::remove(partPath);
}

std::optional<QString> PresentationStore::localPath(const QString &address)
{
    Folder &here = folder();
    // Until a read, an open or a prefetch has called ensureDir for this workspace, files already
    // on disk are not offered.
    if (!here.touched || !address.startsWith(QLatin1String("/assets/")))
        return std::nullopt;
    const QString candidate = here.path + QStringLiteral("/assets/") + fileName(address);
    if (here.knownLocal.contains(candidate))
        return candidate;
    if (QFileInfo::exists(candidate)) {
        here.knownLocal.insert(candidate);
        return candidate;
    }
    return std::nullopt;
}

QString PresentationStore::resolve(const QString &address)
{
    if (const std::optional<QString> local = localPath(address))
        return QUrl::fromLocalFile(*local).toString();
    QString path = address;
    // mid(7) cuts "/system" and keeps the next slash: "/system/img/a.png" becomes "/img/a.png".
    if (path.startsWith(QLatin1String("/system/")))
        path = path.mid(7);
    return QUrl(KConfig::baseUrl()).resolved(QUrl(path)).toString();
}

QStringList PresentationStore::assetsOf(const kjson::Object &deck)
{
    return dxdeck::assetsOf(deck);
}

bool PresentationStore::validAsset(const QString &path, const QString &contentType,
                                   const QByteArray &head)
{
    const QString type = contentType.toLower();
    // A server can send an error page or a message with status 200; stored as an asset, it would
    // be served from disk afterwards.
    if (type.contains(QLatin1String("text/html")) ||
        type.contains(QLatin1String("application/json")))
        return false;
    QString lower = path.toLower();
    if (const qsizetype query = lower.indexOf(u'?'); query >= 0)
        lower.truncate(query);
    // Binary glTF starts with the four bytes "glTF". SVG has no fixed first bytes, so "<svg" is
    // looked for in `head`, and a file whose tag comes later than that is refused.
    if (lower.endsWith(QLatin1String(".glb")))
        return head.size() >= 4 && head.startsWith("glTF");
    if (lower.endsWith(QLatin1String(".svg")))
        return QString::fromUtf8(head).contains(QLatin1String("<svg"));
    return !head.isEmpty();
}

QString PresentationStore::fileName(const QString &address)
{
    // The digest covers the whole address with its query, so "/assets/a.png?v=1" and
    // "/assets/a.png?v=2" are stored as two files.
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
    QString path = address;
    if (const qsizetype query = path.indexOf(u'?'); query >= 0)
        path.truncate(query);
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    // A dot before the last slash belongs to a folder: "/assets/v1.2/logo" has no extension and
    // gives the bare digest.
    if (dot < 0 || slash > dot)
        return digest;
    const QString extension = path.mid(dot).toLower();
    // The dot counts towards the six: ".jpeg" (5) is kept, ".geojson" (8) is left off.
    return extension.size() > 6 ? digest : digest + extension;
}

QString PresentationStore::safeSlug(const QString &slug)
{
    return kPresentationSafeSlug(slug);
}
