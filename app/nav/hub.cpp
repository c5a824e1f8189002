/*
 * Loads the module list, badges and approval counts, first from a local snapshot and then from the
 * server, and answers lookups from memory. Callers of `refresh` share one running load and wait on
 * its `finished` signal; `runLoad` does the work and passes each answer to `take`, the one place
 * that fills the state from an answer. A sign-in ticket taken at the start of a load keeps an
 * answer that arrives after `clear` from being used.
 */
#include "nav/hub.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/snapshot.h"
#include "nav/nav.h"
#include "nav/route_values.h"

#include <QLoggingCategory>
#include <QPointer>

#include <QCoro/QCoroSignal>

Q_LOGGING_CATEGORY(lcHub, "brisel.hub")

namespace {

constexpr char kSnapshotName[] = "modules";
constexpr qint64 kBadgeCap = qint64(1) << 30;
constexpr const char *kChatKeys[] = {"chat", "velchat", "messenger"};

QHash<QString, qint64> integerMap(const kjson::Value *value)
{
    QHash<QString, qint64> map;
    const kjson::Object *object = kjson::obj(value);
    if (!object)
        return map;
    for (const auto &entry : *object) {
        const kjson::Value &v = entry.value();
        qint64 count = 0;
        // Counts may arrive as integers, doubles or text. An unsigned value above the signed range
        // counts as 0 instead of wrapping negative: 9223372036854775808 gives 0.
        if (v.is_int64())
            count = v.as_int64();
        else if (v.is_uint64())
            count = v.as_uint64() > quint64(std::numeric_limits<qint64>::max())
                        ? 0
                        : qint64(v.as_uint64());
        else if (v.is_double())
            count = kjson::integer(&v);
        else
            count = kDecimal(kjson::str(&v));
        map.insert(kjson::qstr(entry.key()), count);
    }
    return map;
}

QList<kjson::Object> objects(const kjson::Array *array)
{
    QList<kjson::Object> list;
    if (!array)
        return list;
    for (const kjson::Value &v : *array) {
        if (v.is_object())
            list.append(v.as_object());
    }
    return list;
}

} // namespace

/// One load: the callers of `refresh` wait for `finished`.
class KHub::Load final : public QObject {
    Q_OBJECT
public:
    bool done = false;
    void finish()
    {
        done = true;
        Q_EMIT finished();
    }
Q_SIGNALS:
    void finished();
};

QCoro::Task<bool> KHub::ensureLoaded()
{
    if (m_loaded)
        co_return true;
    QPointer<KHub> guard(this);
    co_await refresh();
    co_return !guard.isNull();
}

QCoro::Task<void> KHub::refresh()
{
    // The local copy keeps the load alive while this caller waits, even after `clear` or `runLoad`
    // has reset `m_pending`.
    std::shared_ptr<Load> load = m_pending;
    if (!load) {
        load = std::make_shared<Load>();
        m_pending = load;
        runLoad(load);
    }
    // `runLoad` starts at once and may finish before it returns. Its signal has then already gone
    // out, and waiting for it would never end.
    if (!load->done)
        co_await qCoro(load.get(), &Load::finished);
}

QCoro::Task<void> KHub::runLoad(std::shared_ptr<Load> load)
{
    // The hub goes with its composition root; a load it started may still be waiting then.
    QPointer<KHub> guard(this);
    // Checked again after each wait: `clear` drops the ticket, and the old sign-in's data must not
    // reach the next one.
    const KLoadTicket signIn = m_signIns.current();
    bool failed = false;
    try {
        if (!m_loaded) {
            const std::optional<kjson::Object> cached = co_await KSnapshot::read(kSnapshotName);
            // Every exit calls `finish`, also when the hub is gone, since callers of `refresh` may
            // still be waiting on this load.
            if (!guard) {
                load->finish();
                co_return;
            }
            // The snapshot only fills an empty hub; it must not replace data that arrived during
            // the read.
            if (signIn.newest() && cached && !m_loaded && take(*cached, false))
                Q_EMIT changed();
        }
        if (signIn.newest()) {
            kjson::Object query;
            query["ui_rev"] = KConfig::kUiRevision;
            const kjson::Object answer = co_await KApi::instance().get(KConfig::modules(), query);
            if (!guard) {
                load->finish();
                co_return;
            }
            if (signIn.newest()) {
                if (take(answer, true)) {
                    Q_EMIT changed();
                    const QByteArray json = kjson::serialize(answer);
                    // An answer with the same bytes as the last one written is not written again.
                    if (json != m_lastJson) {
                        m_lastJson = json;
                        KSnapshot::write(kSnapshotName, answer);
                    }
                } else {
                    qCWarning(lcHub) << "[hub] resposta de modules.php com formato inesperado";
                    failed = true;
                }
            }
        }
    } catch (const KApiError &error) {
        qCInfo(lcHub) << "[hub] falha ao carregar os módulos:" << error.what();
        failed = true;
    } catch (...) {
        KErrorHook::report(QStringLiteral("loading the module hub"), std::current_exception());
        failed = true;
    }
    if (!guard) {
        load->finish();
        co_return;
    }
    // A failed load keeps the modules and badges already held but withdraws the clock button,
    // which needs a fresh answer.
    if (failed && signIn.newest()) {
        m_clockButton = false;
        Q_EMIT changed();
    }
    // After a `clear`, `m_pending` may be empty or hold a newer load, which this one must not
    // remove.
    if (m_pending == load)
        m_pending.reset();
    load->finish();
}

// Replaces the whole state from one answer and returns false when its shape is wrong. The shape is
// checked before anything is changed, so a refused answer leaves the earlier state intact. A
// missing list passes and reads as empty. `clock` tells whether the answer may show the clock
// button: false for a snapshot, true for the server.
bool KHub::take(const kjson::Object &answer, bool clock)
{
    // A list member that is there (even null) but no list: an answer of the wrong shape.
    for (const char *key : {"modules", "approval_extras"}) {
        const kjson::Value *member = kjson::at(answer, key);
        if (member && !member->is_array())
            return false;
    }
    const QList<kjson::Object> records = objects(kjson::arr(kjson::at(answer, "modules")));
    m_hasChat = false;
    m_modules.clear();
    for (const kjson::Object &record : records) {
        // A chat entry only sets the flag and stays out of the list, so `has` does not find it.
        if (KVelchat::isChatItem(record))
            m_hasChat = true;
        else
            m_modules.append(record);
    }
    m_badges = integerMap(kjson::at(answer, "badges"));
    // Chat badges are dropped whether or not the answer had a chat entry; `badge` gives 0 for
    // these keys.
    for (const char *key : kChatKeys)
        m_badges.remove(QLatin1String(key));
    m_approvalCounts = integerMap(kjson::at(answer, "approval_counts"));
    m_extraApprovals = objects(kjson::arr(kjson::at(answer, "approval_extras")));
    m_webUrl = kjson::str(kjson::at(answer, "web_url"));
    const kjson::Object *clockObject = kjson::obj(kjson::at(answer, "clock"));
    m_clockButton = clock && clockObject && kjson::isTrue(kjson::at(*clockObject, "button"));
    // A snapshot sets this too, so `ensureLoaded` can return at once while the server's answer is
    // still on its way.
    m_loaded = true;
    return true;
}

bool KHub::has(const QString &key) const
{
    for (const kjson::Object &module : m_modules) {
        const kjson::Value *k = kjson::at(module, "key");
        if (k && k->is_string() && kjson::qstr(k->as_string()) == key)
            return true;
    }
    return false;
}

qint64 KHub::badge(const QString &key) const
{
    return m_badges.value(key, 0);
}

void KHub::bump(qint64 delta)
{
    const QString key = QStringLiteral("notifications");
    QHash<QString, qint64> badges = m_badges;
    // Kept between 0 and the cap: a badge of 3 with a delta of -5 becomes 0, and a missing badge
    // starts from 0.
    badges.insert(key, std::clamp(badges.value(key, 0) + delta, qint64(0), kBadgeCap));
    m_badges = badges;
    Q_EMIT changed();
}

qint64 KHub::approvalExtra(const QString &key) const
{
    // The first record with the key decides, even when its count is missing or not a number and so
    // gives 0.
    for (const kjson::Object &extra : m_extraApprovals) {
        if (kjson::str(kjson::at(extra, "key")) != key)
            continue;
        const kjson::Value *count = kjson::at(extra, "count");
        if (!count || !(count->is_number()))
            return 0;
        return kjson::integer(count);
    }
    return 0;
}

void KHub::clear()
{
    m_modules.clear();
    m_extraApprovals.clear();
    m_badges.clear();
    m_approvalCounts.clear();
    m_clockButton = false;
    m_hasChat = false;
    m_loaded = false;
    // Outdates the ticket of a load still running, so its answer is ignored.
    m_signIns.drop();
    // Forgotten so that the next sign-in's first answer is written even if it is identical.
    m_lastJson.clear();
    // Lets the next `refresh` start its own load instead of joining the outdated one, whose
    // callers are still released when it finishes.
    m_pending.reset();
    Q_EMIT cleared();
    Q_EMIT changed();
}

#include "hub.moc"
