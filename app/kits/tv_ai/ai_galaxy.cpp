// The knowledge galaxy's boot, model install, feed and event playback, and the frame driver.
#include "kits/tv_ai/ai_galaxy.h"
#include "core/json_read.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_ai/ai_galaxy_paint.h"
#include "kits/tv_ai/ai_style.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_frame/tv_frame.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <QCoro/QCoroFuture>

#include <algorithm>
#include <cmath>
#include <numbers>

Q_DECLARE_LOGGING_CATEGORY(lcAiTv)

namespace ai_galaxy_state {

constexpr double kTwoPi = 2 * std::numbers::pi;
// A birth time too far ahead for the clock to reach; spare slots keep it until an event gives them
// a star.
constexpr double kUnborn = 1e9;
// A start time far in the past, so pulses, waves and births measured from it count as long
// finished.
constexpr double kLongAgo = -1000;

// Moves each channel by `share` of its distance to 255: a channel of 100 with share 0.35 becomes
// 154. Share 0 keeps the colour, 1 gives white, and the result is always opaque.
QRgb towardWhite(QRgb color, double share)
{
    const auto mix = [share](int c) { return int(std::lround(c + (255 - c) * share)); };
    return qRgb(mix(qRed(color)), mix(qGreen(color)), mix(qBlue(color)));
}

const AiTexts &galaxyTexts()
{
    static const AiTexts table = aiTextsFromFile(QStringLiteral(":/kits/tv/ai/galaxy_texts.json"));
    return table;
}

} // namespace ai_galaxy_state

namespace aigalaxy {

bool isBirthKind(const QString &kind)
{
    // Only these kinds may add a star for a note that has none; other kinds pulse a star that
    // exists or the galaxy's core.
    return kind == u"new" || kind == u"edit_create" || kind == u"remembered" || kind == u"proposed";
}

// Steps the server's time back by 120 seconds for the next feed request, so 00:01:00 becomes
// 23:59:00 of the day before. The overlap repeats some events on purpose, and the seen keys filter
// them out. Text that cannot be read gives no cursor.
std::optional<QString> cursorBefore(const QString &now)
{
    QString text = now.trimmed();
    const qsizetype space = text.indexOf(u' ');
    if (space >= 0)
        text[space] = u'T';
    // The written date and time are read as they stand, on a clock without time zones, so no
    // daylight-saving gap or repeat of the machine's zone moves them; a text with its own
    // offset keeps it.
    QDateTime at;
    const qsizetype t = text.indexOf(u'T');
    const QString clock = t >= 0 ? text.mid(t + 1) : QString();
    // Looks for an offset only behind the `T`, because the date part has hyphens of its own.
    const bool zoned = clock.contains(u'Z') || clock.contains(u'+') || clock.contains(u'-');
    if (t == 10 && !zoned) {
        const QDate date = QDate::fromString(text.left(10), Qt::ISODate);
        const QTime time = QTime::fromString(clock, Qt::ISODateWithMs).isValid()
                               ? QTime::fromString(clock, Qt::ISODateWithMs)
                               : QTime::fromString(clock, Qt::ISODate);
        if (date.isValid() && time.isValid())
            at = QDateTime(date, time, Qt::UTC);
    } else if (zoned) {
        at = QDateTime::fromString(text, Qt::ISODate);
    }
    if (!at.isValid())
        return std::nullopt;
    const QDateTime before = at.addSecs(-120);
    return before.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

double travelFor(double distance)
{
    // Grows with the distance between fixed ends: 350 and less give 3, 1400 gives 4.5, and 3500 or
    // more give 7.5.
    return aiClamp(distance / 700 + 2.5, 3, 7.5);
}

} // namespace aigalaxy

using namespace aigalaxy;

// ---- Life cycle

VuridudGalaxyViewState::VuridudGalaxyViewState(AiScreenSource *source, QString lang,
                                               AiViewSurface *surface)
    : AiViewState(std::move(lang), &ai_galaxy_state::galaxyTexts(), surface, lcAiTv(),
                  [this](AiQuality) { _rebuildForQuality(); }),
      _rng(QRandomGenerator::global()->generate()), m_source(source)
{
}

VuridudGalaxyViewState::~VuridudGalaxyViewState()
{
    close();
}

void VuridudGalaxyViewState::start()
{
    (void)clock();
    _boot();
}

void VuridudGalaxyViewState::close()
{
    // Closing twice is harmless to the timers and shared state, which matters because the
    // destructor closes again.
    if (closed())
        return;
    cancelTimer(_feedTimer);
    cancelTimer(_rebootTimer);
    closeShared();
}

// ---- The top bar's texts

QString VuridudGalaxyViewState::_todayText() const
{
    // A missing or non-finite total shows as 0, and fractions are cut rather than rounded: 12.9
    // shows as 12.
    const std::optional<double> total = _today.total;
    return aiFmt(total && std::isfinite(*total) ? std::trunc(*total) : 0);
}

QString VuridudGalaxyViewState::_countsText() const
{
    if (!_model)
        return {};
    const QString gap = QStringLiteral("   ");
    // Stars are the notes of the installed model plus those born since; an install sets the born
    // count back to zero.
    return aiFmt(double(_model->noteCount) + _bornCount) + u' ' + _tr(QStringLiteral("stars")) +
           gap + aiFmt(_linkCount) + u' ' + _tr(QStringLiteral("links")) + gap +
           aiFmt(double(_model->galaxies.size())) + u' ' + _tr(QStringLiteral("galaxies"));
}

QRgb VuridudGalaxyViewState::_liveColor() const
{
    return _live ? ai_style::kLive : ai_style::kOffline;
}

QString VuridudGalaxyViewState::_liveText() const
{
    return _tr(_live ? QStringLiteral("live") : QStringLiteral("offline"));
}

// ---- Boot and model

void VuridudGalaxyViewState::_boot()
{
    kDetach(bootTask(), QStringLiteral("booting the knowledge galaxy"));
}

void VuridudGalaxyViewState::_assemble()
{
    kDetach(rebuildTask(), QStringLiteral("rebuilding the knowledge galaxy"));
}

QCoro::Task<void> VuridudGalaxyViewState::rebuildTask()
{
    const QPointer<VuridudGalaxyViewState> self(this);
    QCoro::Task<std::optional<QString>> building = assembleTask();
    const std::optional<QString> failure = co_await std::move(building);
    // The view may be destroyed while the build is awaited, so `self` is checked before any member
    // is used.
    if (self && failure)
        writeLog(QStringLiteral("[ai-tv] galaxy build: ") + *failure);
}

void VuridudGalaxyViewState::_rebuildForQuality()
{
    // A quality change builds again from the boot answer kept in memory, without a new request.
    // Before the first answer there is nothing to build from.
    if (_bootData && !m_closed)
        _assemble();
}

QCoro::Task<void> VuridudGalaxyViewState::bootTask()
{
    if (!m_surface || !m_source || m_closed)
        co_return;
    // Taken before the request, so that after each wait the ticket, the object and the closed flag
    // can be checked again: any of them may have changed while the coroutine slept.
    const KLoadTicket ticket = m_surface->loadTicket();
    const QPointer<VuridudGalaxyViewState> self(this);
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("galaxy"), QStringLiteral("boot"), _lang());
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self || m_closed)
        co_return;
    QString failure;
    if (!answer) {
        failure = aiFailureText(answer.failure());
    } else {
        // Kept after the build for later quality changes. It is shared and const because a running
        // build may still be reading lists inside it.
        _bootData = std::make_shared<const kjson::Object>(std::move(answer.value()));
        QCoro::Task<std::optional<QString>> building = assembleTask();
        const std::optional<QString> built = co_await std::move(building);
        if (!ticket || !self || m_closed)
            co_return;
        if (built)
            failure = *built;
    }
    if (!failure.isEmpty()) {
        writeLog(QStringLiteral("[ai-tv] galaxy boot: ") + failure);
        _error = _tr(QStringLiteral("load_error"));
        _live = false;
        Q_EMIT changed();
        // Without a model there is nothing to show, so the boot is tried again after the short
        // delay. The callback checks once more, since the view may have closed or another boot
        // succeeded meanwhile. With a model the old galaxy stays on screen.
        if (!_model) {
            KTimers::singleShot(kRetryDelay, this, [this] {
                if (!m_closed && !_model)
                    _boot();
            });
        } else if (!_rebootTimer || !_rebootTimer->isActive()) {
            // A failed 6-hour reload tries again in 6 hours, so the wall never stops reloading.
            rearmTimer(_rebootTimer, kRebootDelay, true, [this] { _boot(); });
        }
        co_return;
    }
    // Awaited before the timers are armed, so the history and feed rows are filled before periodic
    // polls begin. A failed poll does not fail the boot; it only marks the view offline.
    co_await pollTask(true);
    if (!ticket || !self || m_closed)
        co_return;
    rearmTimer(_feedTimer, kFeedPeriod, false, [this] { _pollFeed(); });
    rearmTimer(_rebootTimer, kRebootDelay, true, [this] { _boot(); });
    // Frames begin once a model has been installed. On later reloads the clock already runs and
    // this call changes nothing.
    clock().start();
}

// Builds from `_bootData`; the failure's text when it fails (the caller reports it). A build
// that ends after a newer one started, or after the view closed, installs nothing.
QCoro::Task<std::optional<QString>> VuridudGalaxyViewState::assembleTask()
{
    // A local share keeps this answer alive even if a newer boot replaces `_bootData` during the
    // build.
    const std::shared_ptr<const kjson::Object> boot = _bootData;
    if (!boot || m_closed)
        co_return std::nullopt;
    const QPointer<VuridudGalaxyViewState> self(this);
    BuildInput input;
    const char *missing = nullptr;
    for (const char *key : {"vaults", "nodes", "links"}) {
        const kjson::Array *list = kjson::arr(kjson::at(*boot, key));
        if (!list) {
            missing = key;
            break;
        }
        // Points at the list but owns the whole boot answer, so the lists reach the build without
        // being copied and cannot outlive their parent object.
        std::shared_ptr<const kjson::Array> shared(boot, list);
        // The first letter is enough because the three keys begin differently; a further key
        // starting with v or n would land in the wrong list.
        if (key[0] == 'v')
            input.vaults = std::move(shared);
        else if (key[0] == 'n')
            input.nodes = std::move(shared);
        else
            input.links = std::move(shared);
    }
    if (missing) {
        std::optional<QString> failure =
            QStringLiteral("the boot answer has no list \"%1\"").arg(QLatin1String(missing));
        co_return failure;
    }
    input.quality = int(clock().quality());
    // Each build takes a number here, before the wait. If the quality drops while this build runs,
    // the newer build makes `newest()` false for this one and its result is discarded.
    const KLoadTicket build = m_steps.side(QStringLiteral("build"));
    QFuture<BuildOutcome> future = _buildAsync(std::move(input));
    BuildOutcome outcome = co_await future;
    // A newer build is on its way: this one is stale.
    if (!self || m_closed || !build.newest())
        co_return std::nullopt;
    if (!outcome.model) {
        std::optional<QString> failure = outcome.error;
        co_return failure;
    }
    install(std::move(outcome.model), *boot);
    co_return std::nullopt;
}

void VuridudGalaxyViewState::install(std::shared_ptr<Model> model, const kjson::Object &boot)
{
    // Holds the old model past the swap below, because `remapAfter()` has to read its ids and
    // galaxy keys.
    const std::shared_ptr<Model> old = _model;
    const int N = model->noteCount;
    const std::size_t S = std::size_t(model->slotCount());
    _birth.assign(S, ai_galaxy_state::kLongAgo);
    // Slots hold the notes first, then `kSpareSlots` places for stars born live. With 500 notes
    // the spare ones start at 500, so `slotCount()` must be at least the note count plus
    // `kSpareSlots`.
    std::fill(_birth.begin() + N, _birth.begin() + N + kSpareSlots, ai_galaxy_state::kUnborn);
    _pulse.assign(S, ai_galaxy_state::kLongAgo);
    _wave.assign(model->galaxies.size(), ai_galaxy_state::kLongAgo);
    _bornCount = 0;
    _bornLinks.clear();
    // Must come before `remapAfter()`, which looks up the new indices in `_model`.
    _model = std::move(model);
    _paintData = std::make_shared<PaintData>(_model);
    aigalaxy::GalaxyBootPage page = aigalaxy::GalaxyBootPage::fromJson(boot);
    _vaults = std::move(page.vaults);
    _today = std::move(page.today);
    _linkCount = page.linkCount;
    _error.clear();
    if (old)
        remapAfter(old.get());
    Q_EMIT changed();
    if (!old && !_shot) {
        // The opening flight: from high above, down into the overview.
        _distance = _overviewDist() * 3.2;
        _azimuth = 0.3;
        _polar = 0.55;
        _syncGoal();
        Shot opening;
        opening.kind = QStringLiteral("overview");
        opening.hold = 4.5;
        opening.travel = 6;
        _startShot(opening);
        _planTour();
        // The opening flight already ends in the overview, so a tour that begins with one would
        // show it twice in a row.
        if (!_plan.empty() && _plan.front().kind == u"overview")
            _plan.pop_front();
    }
    Q_EMIT modelInstalled();
}

// After a rebuild, indices into the old model follow their note id or vault key into the new
// one; what is gone is cleared, and a plan that lost a shot is planned again.
void VuridudGalaxyViewState::remapAfter(const Model *old)
{
    const Model &now = *_model;
    const auto star = [&](int s) {
        if (s < 0 || s >= old->noteCount)
            return -1; // born stars do not survive a rebuild
        return now.noteIndex.value(old->ids[std::size_t(s)], -1);
    };
    const auto galaxy = [&](int g) {
        if (g < 0 || g >= int(old->galaxies.size()))
            return -1;
        return _galaxyIndex(old->galaxies[std::size_t(g)].key);
    };
    // Read before the tour, pick and follow stars below are translated, while the card's index
    // still belongs to the old model. The id is compared at the end to tell whether the loaded
    // note still belongs to the card.
    const int oldCard = cardStar();
    const QString oldCardId =
        oldCard >= 0 && oldCard < int(old->ids.size()) ? old->ids[std::size_t(oldCard)] : QString();
    const auto remapShot = [&](Shot &shot) {
        if (shot.kind == u"star") {
            shot.star = star(shot.star);
            return shot.star >= 0;
        }
        if (shot.kind == u"galaxy") {
            shot.galaxy = galaxy(shot.galaxy);
            return shot.galaxy >= 0;
        }
        return true;
    };
    if (_shot && !remapShot(*_shot))
        _shot.reset();
    bool lost = false;
    // The remap stands left of `||` so that it runs for every shot; the other way round, the first
    // lost shot would leave the rest with old indices.
    for (Shot &shot : _plan)
        lost = !remapShot(shot) || lost;
    if (lost) {
        _plan.clear();
        _planTour();
    }
    // Derived from the shot already translated above, so it must not pass through `star()` a
    // second time.
    _tourStar = _shot && _shot->kind == u"star" ? _shot->star : -1;
    _pickStar = star(_pickStar);
    _followStar = star(_followStar);
    _cardGalaxy = galaxy(_cardGalaxy);
    const int card = cardStar();
    // The note is dropped when the card has no star any more or now shows another id; an index
    // that merely moved keeps it.
    if (card < 0 || now.ids[std::size_t(card)] != oldCardId)
        _note.reset();
    // Effects and labels refer to stars by index and go when their star is gone. Burst particles
    // carry positions of their own and need no translation.
    std::erase_if(_fx, [&](Fx &fx) {
        fx.star = star(fx.star);
        return fx.star < 0;
    });
    std::erase_if(_eventLabels, [&](EventLabel &label) {
        label.star = star(label.star);
        return label.star < 0;
    });
}

// ---- The feed

void VuridudGalaxyViewState::_pollFeed(bool first)
{
    kDetach(pollTask(first), QStringLiteral("polling the knowledge galaxy"));
}

void VuridudGalaxyViewState::markSeen(const QString &key)
{
    // The set answers whether a key is known, the queue remembers the order of arrival. Adding to
    // both only for a new key keeps them the same size, so the oldest key can be evicted.
    if (_seen.insert(key).second)
        m_seenOrder.push_back(key);
}

QCoro::Task<void> VuridudGalaxyViewState::pollTask(bool first)
{
    if (!m_surface || !m_source || m_closed)
        co_return;
    const KLoadTicket ticket = m_surface->pollTicket();
    const QPointer<VuridudGalaxyViewState> self(this);
    const KLoadTicket poll = m_steps.side(QStringLiteral("poll"));
    std::optional<kjson::Object> extra;
    // Until a cursor has been read the request goes out without a lower bound.
    if (!_since.isEmpty()) {
        kjson::Object cursor;
        cursor["since"] = kjson::jstr(_since);
        extra = std::move(cursor);
    }
    QCoro::Task<kjson::Object> request =
        m_source->get(QStringLiteral("galaxy"), QStringLiteral("feed"), _lang(), extra);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    if (!ticket || !self || m_closed)
        co_return;
    // An answer older than one already taken in adds its fresh events, nothing else.
    const bool newest = poll.seq() > m_appliedPoll;
    std::optional<aigalaxy::GalaxyFeedPage> page;
    if (answer)
        page = aigalaxy::GalaxyFeedPage::fromJson(answer.value());
    // A failed request and an answer without an event list are treated alike: the view turns
    // offline, but the cursor stays, so the next poll asks from the same time again.
    if (!page || !page->events) {
        if (newest) {
            m_appliedPoll = poll.seq();
            _live = false;
            Q_EMIT changed();
        }
        co_return;
    }
    const QList<aigalaxy::GalaxyEvent> &events = *page->events;
    // Suppose polls 4 and 5 overlap and 5 answers first. When 4 arrives its number is not above
    // the applied 5, so its unseen events are still taken, but cursor, today's figures and live
    // state stay as 5 left them.
    if (newest) {
        m_appliedPoll = poll.seq();
        // An unreadable server time keeps the previous cursor.
        if (const std::optional<QString> cursor = cursorBefore(page->now))
            _since = *cursor;
    }
    // Room for at least twice this answer: 400 events keep 800 keys or more. Evicting keys of the
    // current answer would let the overlapping next one play its events again.
    m_seenLimit = std::max<int>(kMinSeenKeys, int(events.size()) * 2);
    // Points into `page`, which lives to the end of this coroutine. Marking a key as seen inside
    // the loop also drops a duplicate within one answer.
    std::vector<const aigalaxy::GalaxyEvent *> fresh;
    for (const aigalaxy::GalaxyEvent &event : events) {
        const QString key = event.key();
        if (_seen.contains(key))
            continue;
        markSeen(key);
        fresh.push_back(&event);
    }
    while (int(m_seenOrder.size()) > m_seenLimit) {
        _seen.erase(m_seenOrder.front());
        m_seenOrder.pop_front();
    }
    // A first poll refills history and rows from all events, seen or not, so a reload does not
    // leave them thin. Nothing is queued: these events are listed without being played.
    if (first) {
        _history.clear();
        for (const aigalaxy::GalaxyEvent &event : events) {
            if (int(_history.size()) >= kMaxHistory)
                break;
            _history.push_back(event);
        }
        _feed.clear();
        for (std::size_t i = 0; i < _history.size() && int(i) < kMaxFeedRows; ++i)
            _feed.push_back(_history[i]);
    } else {
        // The answer is treated as newest first. Walking it backwards turns c, b, a into a, b, c
        // for the queue, which plays from the front, while pushing to the front of the history
        // leaves c on top.
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
            _queue.push_back(**it);
        // When too many events wait, the oldest are skipped so that playback does not fall ever
        // further behind.
        while (int(_queue.size()) > kMaxQueue)
            _queue.pop_front();
        for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
            _history.push_front(**it);
        while (int(_history.size()) > kMaxHistory)
            _history.pop_back();
    }
    if (newest) {
        if (page->today)
            _today = *page->today;
        _live = true;
    }
    Q_EMIT changed();
}

// ---- Events

int VuridudGalaxyViewState::_galaxyIndex(const QString &key) const
{
    if (!_model)
        return -1;
    for (std::size_t g = 0; g < _model->galaxies.size(); ++g) {
        if (_model->galaxies[g].key == key)
            return int(g);
    }
    return -1;
}

void VuridudGalaxyViewState::_playQueue()
{
    // Called on each frame, but lets one event through per `kPlayEvery`, so a burst of news plays
    // one by one.
    if (_queue.empty() || _t() - _lastPlay < kPlayEvery)
        return;
    _lastPlay = _t();
    const aigalaxy::GalaxyEvent event = std::move(_queue.front());
    _queue.pop_front();
    _playEvent(event);
}

void VuridudGalaxyViewState::_playEvent(const aigalaxy::GalaxyEvent &event)
{
    if (!_model)
        return;
    // The row is added before the galaxy is looked up, so an event from a vault outside the model
    // is still listed though nothing moves in the sky.
    _feed.push_front(event);
    while (int(_feed.size()) > kMaxFeedRows)
        _feed.pop_back();
    Q_EMIT changed();
    const int g = _galaxyIndex(event.vault.form());
    if (g < 0)
        return;
    _wave[std::size_t(g)] = _t();
    const QString note = event.note.text();
    const QString kind = event.kind.form();
    const QString title = event.title.text();
    int p = -1;
    if (!note.isEmpty()) {
        p = _model->noteIndex.value(note, -1);
        // Born stars are not in `noteIndex`, which covers the built model, so their slots are
        // searched one by one.
        for (int s = _model->noteCount; p < 0 && s < _model->noteCount + _bornCount; ++s) {
            if (_model->ids[std::size_t(s)] == note)
                p = s;
        }
    }
    // Such an event only pulses a star that exists: it makes no birth, no banner and no pulse of
    // the core.
    if (kind == u"cron") {
        if (p >= 0)
            _pulseStar(p);
        return;
    }
    const bool birth = isBirthKind(kind);
    if (p < 0 && birth) {
        // An event without a note id gets one from the wall clock in microseconds, so that
        // separate births get separate ids; `wallMicros` replaces the clock when set.
        const qint64 micros =
            wallMicros ? wallMicros() : QDateTime::currentMSecsSinceEpoch() * 1000;
        const QString id = note.isEmpty() ? QStringLiteral("live:%1").arg(micros) : note;
        // Gives -1 when the spare slots are used up; the event then falls through to the pulse of
        // the core below.
        p = _birthStar(g, id, title);
    }
    if (p >= 0) {
        if (!birth) {
            _pulseStar(p);
            return;
        }
        // Also reached when the note already had a star: a birth kind then plays that star's birth
        // anew instead of a plain pulse.
        _birth[std::size_t(p)] = _t();
        _spawnFx(p, _model->galaxies[std::size_t(g)].color, true);
        _eventLabels.push_back({p, title, _t()});
        _banner = event;
        _bannerAt = _t();
        Q_EMIT changed();
        if (_tour) {
            Shot shot;
            shot.kind = QStringLiteral("star");
            shot.star = p;
            shot.hold = 6.5;
            shot.live = true;
            shot.travel = 3.2;
            _startShot(shot);
        }
        return;
    }
    const int core = _model->galaxies[std::size_t(g)].core;
    if (core >= 0)
        _pulseStar(core);
}

int VuridudGalaxyViewState::_birthStar(int galaxy, const QString &id, const QString &title)
{
    // Births fill the spare slots in order and never free one; only a new install makes room
    // again.
    if (!_model || _bornCount >= kSpareSlots || galaxy < 0 ||
        galaxy >= int(_model->galaxies.size()))
        return -1;
    Model &m = *_model;
    const int s = m.noteCount + _bornCount;
    _bornCount += 1;
    const Gal &g = m.galaxies[std::size_t(galaxy)];
    const double R = g.radius;
    // Seeded from the id, so the same note lands in the same place of the same galaxy. The order
    // of the draws below is part of that: swapping two would move the stars.
    AiRng rng(aiHashStr(id));
    const double u1 = rng();
    const double u2 = rng();
    const double z1 = rng.gauss();
    const double z2 = rng.gauss();
    const double u3 = rng();
    // With a draw from 0 to 1 the radius lies between 0.25 and 0.85 of the galaxy's, clear of both
    // the core and the rim.
    const double r = (u1 * 0.6 + 0.25) * R;
    const int arm = int(std::floor(u2 * g.arms));
    // Arm start, plus the arm's share of a full turn, plus a winding that grows outwards, plus a
    // little scatter. With four arms a draw of 0.6 picks arm 2, half a turn on; at half the radius
    // the winding adds 1.45 radians.
    const double angle =
        g.armAngle + arm * ai_galaxy_state::kTwoPi / g.arms + r / R * 2.9 + z1 * 0.15;
    const std::size_t ss = std::size_t(s);
    m.polar[3 * ss] = r;
    m.polar[3 * ss + 1] = angle;
    m.polar[3 * ss + 2] = z2 * R * 0.02;
    m.ids[ss] = id;
    m.titles[ss] = title;
    m.galaxyOf[ss] = std::uint8_t(galaxy);
    m.sizes[ss] = 5.5;
    m.brightness[ss] = 1.1;
    m.twinkle[ss] = u3;
    m.colors[ss] = ai_galaxy_state::towardWhite(g.color, 0.35);
    if (g.core >= 0 && int(_bornLinks.size()) < kMaxBornLinks)
        _bornLinks.emplace_back(g.core, s);
    return s;
}

QRgb VuridudGalaxyViewState::galaxyColor(int galaxy) const
{
    if (!_model || galaxy < 0 || galaxy >= int(_model->galaxies.size()))
        return ai_style::kSlate;
    return _model->galaxies[std::size_t(galaxy)].color;
}

void VuridudGalaxyViewState::_pulseStar(int star)
{
    if (!_model || star < 0 || star >= int(_pulse.size()))
        return;
    _pulse[std::size_t(star)] = _t();
    _spawnFx(star, galaxyColor(_model->galaxyOf[std::size_t(star)]), false);
}

int VuridudGalaxyViewState::particleCount(AiQuality quality)
{
    switch (quality) {
    case AiQuality::low:
        return 40;
    case AiQuality::mid:
        return 80;
    default:
        return 140;
    }
}

void VuridudGalaxyViewState::_spawnFx(int star, QRgb color, bool birth)
{
    if (!_model || star < 0 || star >= _model->slotCount())
        return;
    const int g = _model->galaxyOf[std::size_t(star)];
    // A star whose galaxy index lies outside the list still gets an effect, sized for a radius of
    // 70.
    const double R =
        g < int(_model->galaxies.size()) ? _model->galaxies[std::size_t(g)].radius : 70;
    const double t = _t();
    if (!birth) {
        _fx.push_back({star, t, 1.8, 2, R * 0.35, 0.75, color, true});
        return;
    }
    // A birth makes three effects of growing reach and then the burst: in a galaxy of radius 100
    // they get 50, 90 and 160, where a pulse gets a single one of 35.
    _fx.push_back({star, t, 2.2, 4, R * 0.5, 1, color, false});
    _fx.push_back({star, t, 3.2, 2, R * 0.9, 0.9, color, true});
    _fx.push_back({star, t, 5, 2, R * 1.6, 0.45, color, true});
    const auto [x, y, z] = _starWorld(star);
    const int count = particleCount(m_clock ? m_clock->quality() : AiQuality::high);
    for (int i = 0; i < count; ++i) {
        double dx = uniform() - 0.5;
        double dy = (uniform() - 0.5) * 0.6;
        double dz = uniform() - 0.5;
        // The lower bound avoids dividing by zero when all three draws fall in the middle.
        // Dividing by the length leaves a pure direction, so the speed depends on its own draw
        // alone.
        const double length = std::max(std::sqrt(dx * dx + dy * dy + dz * dz), 1e-6);
        dx /= length;
        dy /= length;
        dz /= length;
        // Scaled to the galaxy: with radius 100 the particles leave at 8 to 40 units per second.
        const double speed = (uniform() * 0.32 + 0.08) * R;
        Burst burst;
        burst.x = x;
        burst.y = y;
        burst.z = z;
        burst.vx = dx * speed;
        burst.vy = dy * speed;
        burst.vz = dz * speed;
        burst.start = t;
        burst.duration = 2 + 2 * uniform();
        burst.color = ai_galaxy_state::towardWhite(color, 0.6 * uniform());
        _bursts.push_back(burst);
    }
    // Over the limit the oldest particles go first, even if their time is not up.
    while (int(_bursts.size()) > kMaxBursts)
        _bursts.pop_front();
}

// ---- The frame

void VuridudGalaxyViewState::_frame()
{
    if (!_model || m_closed)
        return;
    const double t = _t();
    const double dt = m_clock ? m_clock->dt() : 0;
    // Computed from the total time instead of being added up, so uneven frames cause no drift.
    _spin = t * kSpinRate;
    _updateGalaxies();
    _updateCamera(dt);
    std::erase_if(_fx, [t](const Fx &fx) { return (t - fx.start) / fx.duration >= 1; });
    // An exponential of the step makes the slowing independent of the frame rate: after one second
    // about 41 percent of the speed is left, whether that took 10 frames or 60.
    const double drag = std::exp(-0.9 * dt);
    std::erase_if(_bursts, [t](const Burst &burst) { return t - burst.start > burst.duration; });
    for (Burst &burst : _bursts) {
        burst.x += burst.vx * dt;
        burst.y += burst.vy * dt;
        burst.z += burst.vz * dt;
        burst.vx *= drag;
        burst.vy *= drag;
        burst.vz *= drag;
    }
    std::erase_if(_eventLabels, [t](const EventLabel &label) { return t - label.at > kLabelLife; });
    // Comes after the particles have moved, so those of an event played now rest at their star
    // until the next frame.
    _playQueue();
    if (_banner && t - _bannerAt > kBannerLife) {
        _banner.reset();
        Q_EMIT changed();
    }
    if (t - _lastLog > kStatsEvery) {
        _lastLog = t;
        writeLog(QStringLiteral("[ai-tv] galaxy fps=%1 ui=%2ms raster=%3ms q=%4 stars=%5 dust=%6")
                     .arg(m_clock->fps(), 0, 'f', 1)
                     .arg(m_clock->buildMs(), 0, 'f', 1)
                     .arg(m_clock->rasterMs(), 0, 'f', 1)
                     .arg(aiQualityName(m_clock->quality()))
                     .arg(_model->noteCount + _bornCount)
                     .arg(_model->dustCount));
    }
}
