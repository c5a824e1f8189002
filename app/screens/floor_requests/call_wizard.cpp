/*
 * Runs the floor's four-step help call, from the caller through place and target to the reason,
 * and sends it to the server. Opening shows the held options and catalog when both exist, then
 * requests fresh ones side by side; their answers pass through applyOptions() and applyCatalog(),
 * which drop choices the new lists no longer contain. valid() decides whether next() and send()
 * may go on, so a reload can withdraw a step that was already complete. The coroutines can outlive
 * the widget, so after a wait they check a guard or a load ticket before touching members. State
 * changes end in refresh(), which rebuilds the views from the members.
 */
#include "screens/floor_requests/call_wizard.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/timers.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/floor_requests/call_caches.h"
#include "screens/floor_requests/floor_requests_style.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/overlay_host.h"

#include <QFuture>
#include <QLineEdit>
#include <QPromise>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTimer>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <stdexcept>

namespace area::floor_requests {

// ---- Helpers

QColor ecaHex(const QString &text, const QColor &fallback)
{
    QString digits = text;
    digits.remove(QLatin1Char('#'));
    // The length is checked before parsing because toUInt would also accept a short value: "FFF"
    // would become 0x000FFF, a blue.
    if (digits.size() != 6)
        return fallback;
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return fallback;
    // "#FF8000" parses to 0xFF8000, and the shifts take out red 255, green 128 and blue 0.
    return QColor::fromRgb((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

QString ecaInitials(const QString &name)
{
    // Splitting on runs of white space and skipping empty parts makes "  ana maria souza " three
    // words, giving "AS"; "ana" alone gives "A".
    const QStringList parts =
        name.trimmed().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QStringLiteral("?");
    const auto first = [](const QString &word) {
        // A letter with a combining accent, or a character made of two UTF-16 units, must stay
        // whole; left(1) would cut it in half.
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, word);
        const qsizetype end = finder.toNextBoundary();
        return word.left(end > 0 ? end : 1);
    };
    QString initials = first(parts.first());
    if (parts.size() > 1)
        initials += first(parts.last());
    return initials.toUpper();
}

QString ecaFill(const QString &text, const QHash<QString, QString> &values)
{
    // The text is walked once and inserted values are not scanned again, so a value that itself
    // contains "{name}" stays as it is. With "Call {name} at {place}" and only name = Ana, `from`
    // moves 0, 11, 22 and the result is "Call Ana at ".
    static const QRegularExpression placeholder(QStringLiteral("\\{(\\w+)\\}"));
    QString filled;
    qsizetype from = 0;
    for (auto it = placeholder.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        filled += text.mid(from, match.capturedStart() - from);
        filled += values.value(match.captured(1));
        from = match.capturedEnd();
    }
    filled += text.mid(from);
    return filled;
}

EcaTone EcaTone::of(const QString &key)
{
    // The word is settled before the colours are looked up, so an unknown key gets the colours and
    // the word of "assist" together.
    QString word = QStringLiteral("assist");
    if (key == QLatin1String("urgent") || key == QLatin1String("equipment") ||
        key == QLatin1String("material") || key == QLatin1String("quality") ||
        key == QLatin1String("come") || key == QLatin1String("assist"))
        word = key;
    else if (key == QLatin1String("come_here"))
        word = QStringLiteral("come");
    return EcaTone{ecaToneColors(word), word};
}

EcaLayout EcaLayout::of(QSize window)
{
    // The limits are inclusive and the classes overlap: a window 600 wide is noRail, compact and
    // dense at once, while one of 1400 by 800 is dense through its height alone.
    EcaLayout layout;
    layout.noRail = window.width() <= CallStyle::kNoRailWidth;
    layout.compact = window.width() <= CallStyle::kCompactWidth;
    layout.dense =
        window.width() <= CallStyle::kDenseWidth || window.height() <= CallStyle::kDenseHeight;
    return layout;
}

// ---- The wizard

EcaWizard::EcaWizard(DadiApi &api, QWidget *parent) : QWidget(parent), m_api(api)
{
    setObjectName(QStringLiteral("eca-wizard"));
    // The cycle and the timer must exist before openFlow() is started below: a QCoro task runs at
    // once up to its first suspension, and loadCatalog() takes its ticket from the cycle.
    m_cycle = new KLoadCycle(this);
    m_closeTimer = KTimers::make(this);
    m_closeTimer->setSingleShot(true);
    m_closeTimer->setInterval(std::chrono::milliseconds(kCloseMs));
    connect(m_closeTimer, &KTimer::timeout, this, [this] {
        if (!m_sending)
            KOverlayHost::close(this, std::nullopt);
    });
    buildFrame();
    kDetach(openFlow(), QStringLiteral("help-call wizard"));
}

EcaWizard::~EcaWizard() = default;

QString EcaWizard::t(const QString &key) const
{
    // An unknown key, or any key before the options arrive, gives an empty text; setFailed()
    // relies on that to pick its own wording.
    return m_strings.value(key);
}

bool EcaWizard::closing() const
{
    return m_closeTimer->isActive();
}

QString EcaWizard::placeLabel() const
{
    // The typed place counts without its outer blanks, so a field holding just spaces gives an
    // empty label and step 2 stays invalid.
    if (m_sourceKey == QLatin1String("custom"))
        return m_customPlace ? m_customPlace->text().trimmed() : QString();
    const auto found = m_sourceByKey.constFind(m_sourceKey);
    if (found == m_sourceByKey.constEnd())
        return {};
    return found->callLabel();
}

bool EcaWizard::valid(int step) const
{
    // While a caller's catalog loads, no step is valid, which holds back both next() and send().
    if (!m_ready || m_loading)
        return false;
    switch (step) {
    case 1:
        return m_requesterById.contains(m_requesterId);
    case 2:
        return m_sourceByKey.contains(m_sourceKey) && !placeLabel().isEmpty();
    case 3:
        return m_target.has_value();
    case 4:
        // The earlier steps are checked again because a catalog answer arriving on step 4 can
        // reset the target or the caller chosen before.
        return valid(1) && valid(2) && valid(3) && !m_messageTag.isEmpty();
    default:
        return false;
    }
}

void EcaWizard::setReadyState()
{
    m_loading = false;
    m_ready = true;
    m_loadFailed = false;
    m_statusText.clear();
    m_statusError = false;
}

void EcaWizard::setFailed()
{
    m_loading = false;
    m_ready = false;
    m_loadFailed = true;
    m_statusText = t(QStringLiteral("load_error"));
    // Without the server's texts the failure still says what happened.
    if (m_statusText.isEmpty())
        m_statusText = QStringLiteral("Erro ao carregar.");
    m_statusError = true;
}

QCoro::Task<void> EcaWizard::openFlow()
{
    // The wizard may be deleted while this coroutine waits. The guard is tested after a wait
    // before any member is used again.
    QPointer<EcaWizard> guard(this);
    m_loading = true;
    m_statusText = t(QStringLiteral("loading"));
    refresh();
    EcaCatalogCache &cache = EcaCatalogCache::instance();
    co_await cache.ready();
    if (!guard)
        co_return;
    const std::optional<kjson::Object> heldOptions = cache.options();
    const std::optional<kjson::Object> heldCatalog = cache.catalog(0);
    // Both halves are needed for an instant start: the catalog has no texts or token, and the
    // options have no people or places. Key 0 is the catalog stored before a caller is known.
    const bool cached = heldOptions && heldCatalog;
    if (cached) {
        applyOptions(EcaOptionsPage::fromJson(*heldOptions));
        applyCatalog(EcaCatalogPage::fromJson(*heldCatalog));
        setReadyState();
        refresh();
    }
    // A send waits for this request rather than asking for a token again.
    auto finished = std::make_shared<QPromise<void>>();
    // waitOptions() awaits this future, so it has to be finished when the request fails as well as
    // when it answers; otherwise a send would hang.
    finished->start();
    m_optionsFuture = finished->future();
    // The catalog request goes out at once, before the options answer.
    QCoro::Task<kjson::Object> options = m_api.callOptions();
    // The query is built during this call, before the options answer. It therefore carries the
    // source path and caller held now: those of the cached pages, or the members' initial values.
    QCoro::Task<void> catalog = loadCatalog(cached);
    try {
        const kjson::Object answer = co_await std::move(options);
        if (!guard)
            co_return;
        cache.put(std::nullopt, answer, std::nullopt);
        applyOptions(EcaOptionsPage::fromJson(answer));
        finished->finish();
        refresh();
    } catch (...) {
        finished->finish();
        if (!guard)
            co_return;
        // With cached pages on show a failed refresh stays silent, and the wizard goes on with the
        // held texts and token.
        if (!cached) {
            setFailed();
            refresh();
        }
    }
    co_await std::move(catalog);
}

QCoro::Task<void> EcaWizard::loadCatalog(bool quiet)
{
    // Taking a new ticket supersedes the load before it. If caller 5 and then caller 8 is chosen,
    // a late answer for 5 finds its ticket void and is dropped.
    KLoadTicket ticket = m_cycle->nextTicket();
    // Copied because m_requesterId can change during the wait; the answer must be stored under the
    // caller it was asked for.
    const qint64 requester = m_requesterId;
    EcaCatalogCache &cache = EcaCatalogCache::instance();
    if (!quiet) {
        if (const std::optional<kjson::Object> held = cache.catalog(requester)) {
            applyCatalog(EcaCatalogPage::fromJson(*held));
            setReadyState();
            // The held copy is shown at once but still refreshed. From here the load counts as
            // quiet, so a failed request does not replace a usable catalog with an error.
            quiet = true;
        } else {
            m_ready = false;
            m_loading = true;
            m_loadFailed = false;
            m_statusText = t(QStringLiteral("loading"));
            m_statusError = false;
        }
        refresh();
    }
    try {
        DadiPairs query{{QStringLiteral("source_path"), m_sourcePath},
                        {QStringLiteral("requester_user_id"), QString::number(requester)}};
        const kjson::Object answer = co_await m_api.callAction(std::move(query));
        if (!ticket)
            co_return;
        // An answer without a true "ok" takes the same path as a failed request and is neither
        // cached nor applied.
        if (!kjson::isTrue(kjson::at(answer, "ok")))
            throw std::runtime_error("catalog refused");
        cache.put(answer, std::nullopt, requester);
        applyCatalog(EcaCatalogPage::fromJson(answer));
        setReadyState();
        refresh();
        QStringList urls = EcaCatalogCache::photoUrls(answer);
        // The photos are fetched detached, so the catalog is on screen without waiting for them.
        if (EcaImageCache::hasInstance())
            kDetach(EcaImageCache::instance().prefetch(m_api, std::move(urls)),
                    QStringLiteral("help-call photos"));
    } catch (...) {
        if (!ticket || quiet)
            co_return;
        setFailed();
        refresh();
    }
}

void EcaWizard::applyOptions(const EcaOptionsPage &options)
{
    m_strings = options.strings;
    m_messages = options.messages;
    // An answer without a token keeps the one already held, since waitOptions() reads an empty
    // token as a reason to ask again.
    if (!options.csrf.isEmpty())
        m_csrf = options.csrf;
    m_sourcePath = options.sourcePath;
    m_loggedUserId = options.loggedUserId;
    bool known = false;
    for (const EcaReason &reason : std::as_const(m_messages))
        known = known || reason.key == m_messageTag;
    // A chosen reason survives while its key is still offered; otherwise the first one is
    // preselected. With no reasons at all the tag is empty and step 4 cannot become valid.
    if (!known)
        m_messageTag = m_messages.isEmpty() ? QString() : m_messages.first().key;
}

void EcaWizard::applyCatalog(EcaCatalogPage catalog)
{
    // The new catalog is stored first because the lookups below and targetExists() read it to
    // decide which choices remain.
    m_catalog = std::move(catalog);
    m_requesterById.clear();
    for (const EcaPerson &person : std::as_const(m_catalog.requesters))
        m_requesterById.insert(person.id, person);
    if (!m_requesterById.contains(m_requesterId)) {
        const qint64 fallback = m_catalog.defaultRequesterId;
        // 0 stands for no caller here: retry() then starts the whole opening again instead of
        // loading one caller's catalog.
        m_requesterId = m_requesterById.contains(fallback) ? fallback : 0;
    }
    m_sourceByKey.clear();
    for (const EcaSource &source : std::as_const(m_catalog.sources))
        m_sourceByKey.insert(source.key, source);
    if (m_target && !targetExists(*m_target))
        m_target.reset();
    // A place that is still listed is kept. Otherwise the catalog's default comes first, then the
    // place remembered from the last successful call, then none; each candidate must be in the new
    // list.
    if (!m_sourceByKey.contains(m_sourceKey)) {
        const QString fallback = m_catalog.defaultSourceKey;
        std::optional<QString> remembered;
        if (KPrefs::hasInstance())
            remembered = KPrefs::instance().getString(QString::fromLatin1(kLastPlaceKey));
        if (m_sourceByKey.contains(fallback))
            m_sourceKey = fallback;
        else if (remembered && m_sourceByKey.contains(*remembered))
            m_sourceKey = *remembered;
        else
            m_sourceKey.clear();
    }
}

bool EcaWizard::targetExists(const EcaTarget &target) const
{
    const auto listed = [&target](const QList<EcaPerson> &people) {
        return std::any_of(people.cbegin(), people.cend(),
                           [&target](const EcaPerson &person) { return person.id == target.id; });
    };
    // Departments and people are looked up in separate lists, so a department and a person with
    // the same id are not confused. A boss target counts while that id is still the catalog's
    // boss.
    if (target.type == QLatin1String("department"))
        return listed(m_catalog.departments);
    if (target.kind == QLatin1String("boss"))
        return m_catalog.boss && m_catalog.boss->id == target.id;
    return listed(m_catalog.people);
}

void EcaWizard::chooseCaller(qint64 id)
{
    if (m_sending || id == m_requesterId)
        return;
    m_requesterId = id;
    // The target was picked from the previous caller's catalog, so it is cleared before the new
    // one loads. The id is set first because loadCatalog() reads it straight away.
    m_target.reset();
    kDetach(loadCatalog(false), QStringLiteral("help-call catalog"));
}

void EcaWizard::chooseSource(const QString &key)
{
    if (m_sending)
        return;
    m_sourceKey = key;
    refresh();
}

void EcaWizard::chooseTarget(const EcaTarget &target)
{
    // During a load m_catalog still belongs to the previous caller, so a card tapped then could
    // name someone the new caller cannot choose.
    if (!m_ready || m_loading || m_sending)
        return;
    m_target = target;
    refresh();
}

void EcaWizard::chooseReason(const QString &key)
{
    if (m_sending)
        return;
    m_messageTag = key;
    refresh();
}

void EcaWizard::next()
{
    if (m_step >= 4 || m_sending || !valid(m_step))
        return;
    showStep(m_step + 1);
}

void EcaWizard::back()
{
    if (m_step == 1 || m_sending || m_sent)
        return;
    showStep(m_step - 1);
}

void EcaWizard::showStep(int step)
{
    // Moves without any check of its own; next() and back() hold the conditions. The message of a
    // refused call disappears with the move.
    m_step = step;
    m_statusText.clear();
    refresh();
}

void EcaWizard::send()
{
    // m_sent blocks a second call during the 2.2 seconds in which the success view is still open.
    if (m_sending || m_sent || m_step != 4 || !valid(4))
        return;
    kDetach(sendFlow(), QStringLiteral("help call"));
}

QCoro::Task<void> EcaWizard::waitOptions()
{
    QPointer<EcaWizard> guard(this);
    // The opening's own options request first, when it still runs.
    QFuture<void> running = m_optionsFuture;
    if (running.isValid() && !running.isFinished())
        co_await running;
    // A held token is enough; the options are asked for again just when the opening's request left
    // none.
    if (!guard || !m_csrf.isEmpty())
        co_return;
    try {
        const kjson::Object answer = co_await m_api.callOptions();
        if (!guard)
            co_return;
        EcaCatalogCache::instance().put(std::nullopt, answer, std::nullopt);
        applyOptions(EcaOptionsPage::fromJson(answer));
    } catch (...) {
        // The call goes out with whatever token is held.
    }
}

QCoro::Task<void> EcaWizard::sendFlow()
{
    QPointer<EcaWizard> guard(this);
    // Set before the first wait, so a second tap on send, a changed choice or a close is refused
    // from this moment on.
    m_sending = true;
    m_statusText.clear();
    refresh();
    co_await waitOptions();
    if (!guard)
        co_return;
    const bool custom = m_sourceKey == QLatin1String("custom");
    const EcaTarget target = m_target.value_or(EcaTarget());
    // The fields are gathered after waitOptions() because its answer can replace the token, the
    // source path and the reason.
    DadiPairs fields{
        {QStringLiteral("action"), QStringLiteral("create")},
        {QStringLiteral("csrf"), m_csrf},
        {QStringLiteral("source_path"), m_sourcePath},
        {QStringLiteral("source_key"), m_sourceKey},
        {QStringLiteral("source_label"), custom ? placeLabel() : QString()},
        {QStringLiteral("requester_user_id"), QString::number(m_requesterId)},
        {QStringLiteral("target_type"), target.type},
        {QStringLiteral("target_kind"), target.kind},
        {QStringLiteral("target_id"), QString::number(target.id)},
        {QStringLiteral("message_tag"), m_messageTag},
    };
    DadiCallResult result;
    try {
        result = co_await m_api.createCall(std::move(fields));
    } catch (...) {
        // A failed request is turned into a refused result, so both share the error branch below
        // and the choices stay for another try.
        result = DadiCallResult{false, t(QStringLiteral("error"))};
    }
    if (!guard)
        co_return;
    m_sending = false;
    if (result.ok) {
        // Remembered after a successful call, and not for "custom", whose key says nothing of the
        // typed text.
        if (!m_sourceKey.isEmpty() && !custom && KPrefs::hasInstance())
            KPrefs::instance().setString(QString::fromLatin1(kLastPlaceKey), m_sourceKey);
        m_sent = true;
        m_closeTimer->start();
    } else {
        const QString error = result.error.value_or(QString());
        m_statusError = true;
        // Two known codes are replaced by the server's own texts, an empty error gets the general
        // one, and anything else is shown word for word.
        if (error == QLatin1String("cooldown"))
            m_statusText = t(QStringLiteral("sending"));
        else if (error == QLatin1String("invalid_source"))
            m_statusText = t(QStringLiteral("choose_place"));
        else if (error.isEmpty())
            m_statusText = t(QStringLiteral("error"));
        else
            m_statusText = error;
    }
    refresh();
}

void EcaWizard::close()
{
    if (m_sending)
        return;
    // Stopped first, so that the timer does not ask the overlay to close a second time.
    m_closeTimer->stop();
    // Loads still running drop their answers.
    const KLoadTicket superseded = m_cycle->nextTicket();
    Q_UNUSED(superseded);
    KOverlayHost::close(this, std::nullopt);
}

void EcaWizard::retry()
{
    if (m_requesterId > 0 && !m_strings.isEmpty())
        kDetach(loadCatalog(false), QStringLiteral("help-call catalog"));
    else
        kDetach(openFlow(), QStringLiteral("help-call wizard"));
}

void EcaWizard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const QWidget *shown = window();
    const KOverlayHost *host = KOverlayHost::find(this);
    // The classes follow the host's area, not the wizard's own width, which the dialog limits.
    // Refreshing just on a change avoids rebuilding the cards for every pixel: 1000 to 950 wide
    // changes nothing, 950 to 880 drops the rail.
    const EcaLayout layout = EcaLayout::of(host ? host->area().size() : shown->size());
    if (!(layout == m_layout)) {
        m_layout = layout;
        refresh();
    }
}

void EcaWizard::walkTo(int step)
{
    m_walkTo = step;
    QPointer<EcaWizard> guard(this);
    // One call advances at most one step and then queues the next from the event loop. Walking to
    // 4 passes steps 1, 2 and 3 in turn and ends early at a step that has no valid choice.
    QTimer::singleShot(0, this, [this, guard] {
        if (!guard || m_step >= m_walkTo)
            return;
        if (!m_ready || m_loading || m_strings.isEmpty()) {
            // Not ready yet: look again shortly.
            QTimer::singleShot(200, this, [this] { walkTo(m_walkTo); });
            return;
        }
        if (m_step == 2 && !valid(2) && !m_catalog.suggested.isEmpty())
            chooseSource(m_catalog.suggested.first().key);
        if (m_step == 3 && !m_target) {
            if (const std::optional<EcaPerson> &boss = m_catalog.boss)
                chooseTarget(EcaTarget{QStringLiteral("user"), QStringLiteral("boss"), boss->id,
                                       boss->name, boss->photoUrl, t(QStringLiteral("boss"))});
        }
        if (!valid(m_step))
            return;
        next();
        walkTo(m_walkTo);
    });
}

QCoro::Task<void> EcaWizard::open(QPointer<QWidget> context, int walkTo)
{
    if (!context || !DadiApi::hasInstance() || !EcaCatalogCache::hasInstance())
        co_return;
    KOverlayHost *host = KOverlayHost::of(context);
    const EcaLayout layout = EcaLayout::of(host->area().size());
    auto *wizard = new EcaWizard(DadiApi::instance());
    // The constructor built the views with the default wide layout, so the real one is set and
    // drawn before the wizard is shown.
    wizard->m_layout = layout;
    wizard->refresh();
    if (walkTo > 1)
        wizard->walkTo(walkTo);
    QPointer<EcaWizard> guard(wizard);
    KOverlayOptions options;
    options.barrierDismissible = false;
    options.scrimAccessibleName = QStringLiteral("eca");
    options.scrimObjectName = QStringLiteral("eca");
    options.objectName = QStringLiteral("eca-surface");
    options.enterMs = 180;
    options.backdropBlur = true;
    // Back is refused while a call is being sent; once the wizard is gone there is nothing left to
    // hold it.
    options.backGuard = [guard] { return !guard || !guard->sending(); };
    // Sheet or dialog is decided once, at opening; a later resize changes the layout inside it but
    // not the kind of surface.
    if (layout.compact) {
        options.heightFactor = CallStyle::kSheetHeight;
        options.maxHeightFactor = CallStyle::kSheetHeight;
        QCoro::Task<std::optional<QVariant>> shown = host->showSheet(wizard, std::move(options));
        const std::optional<QVariant> result = co_await std::move(shown);
        Q_UNUSED(result);
    } else {
        const QSize area = host->area().size();
        options.maxWidth = CallStyle::kMaxWidth;
        options.sideGap = CallStyle::kGap;
        options.edgeGap = CallStyle::kGap;
        // The dialog fills the area less one gap on each side, up to its maximum. The lower bound
        // of 0 keeps an area smaller than two gaps from giving a negative size.
        wizard->setMinimumSize(
            QSize(qBound(0, area.width() - 2 * CallStyle::kGap, CallStyle::kMaxWidth),
                  qBound(0, area.height() - 2 * CallStyle::kGap, CallStyle::kMaxHeight)));
        wizard->setMaximumHeight(CallStyle::kMaxHeight);
        wizard->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QCoro::Task<std::optional<QVariant>> shown = host->showDialog(wizard, std::move(options));
        const std::optional<QVariant> result = co_await std::move(shown);
        Q_UNUSED(result);
    }
}

void registerCallWizard(KAreaRegistry &registry)
{
    // open() returns without showing anything when the catalog cache has no instance, so the
    // caches are provided along with the hook.
    registry.provide<EcaCatalogCache>();
    registry.provide<EcaImageCache>();
    registry.fill<DadiCallWizardHook>(
        [](QPointer<QWidget> context) { return EcaWizard::open(std::move(context)); });
    // dadi_call:<step 2..4>: the wizard walked on to a later step, for the QA pictures.
    registry.addQaEntry(
        QStringLiteral("dadi_call"), [](const QStringList &p) -> std::optional<KQaOpen> {
            if (p.size() < 2)
                return std::nullopt;
            // Text that is not a number becomes 0, and open() walks on just for steps above 1, so
            // the wizard then stays on its first step.
            const int step = p[1].toInt();
            return KQaOpen::run([step] {
                QWidget *root = KNav::instance().rootNavigator();
                kDetach(EcaWizard::open(root, step), QStringLiteral("help-call wizard"));
            });
        });
}

} // namespace area::floor_requests
