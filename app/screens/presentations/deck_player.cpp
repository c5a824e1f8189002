/*
 * Plays a deck: loads it, shows one slide at a time over a moving backdrop and goes on when the
 * slide clock completes. State lives in the player's fields; a change to it ends in rebuild, which
 * makes the chrome anew but remakes the slide only when its look has changed. Clock and backdrop
 * ticks run only while running() holds, so code that changes play, foreground or deck must bring
 * both back in line. Loads are coroutines guarded by tickets, of which the newest wins. In kiosk
 * mode the player also retries, reloads, hides its chrome and resumes play on its own.
 */
#include "screens/presentations/deck_player.h"

#include "core/attempt.h"
#include "screens/presentations/deck_stage.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/presentations_screen.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_switcher.h"
#include "screens/presentations/slide_views.h"
#include "ui/runtime/load_cycle.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/desktop_window.h"
#include "foundation/tv_lang.h"
#include "screens/presentations/model/endpoints.h"
#include "screens/presentations/presentations_type.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/timers/app_lifecycle.h"

#include <QApplication>
#include <QBoxLayout>
#include <QEasingCurve>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMatrix4x4>
#include <QPainter>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcDeckPlayer, "brisel.presentations.player")

namespace {

using namespace std::chrono_literals;

// Paces both the slide clock and the backdrop; camera flights have their own, faster timer.
constexpr auto kTick = 40ms;
constexpr auto kCameraFrame = 16ms;
constexpr qint64 kFlightMs = 1000;
constexpr auto kIdle = 45s;
constexpr auto kChrome = 6s;
// Indexed by the count of failures so far: the first failure waits 10 s, the second 20 s, the
// third 40 s, and the fourth and later ones 60 s.
constexpr std::chrono::seconds kRetryDelays[] = {10s, 20s, 40s, 60s};

// One text in the three languages the player offers; t() searches the table by key.
struct PlayerText {
    const char *key;
    const char *pt;
    const char *jp;
    const char *en;
};

// The player's own texts; a deck's `labels` override them per language.
constexpr PlayerText kPlayerTexts[] = {
    {"play", "Reproduzir", "再生", "Play"},
    {"pause", "Pausar", "一時停止", "Pause"},
    {"next", "Próximo", "次へ", "Next"},
    {"previous", "Anterior", "前へ", "Previous"},
    {"fullscreen", "Tela cheia", "全画面", "Fullscreen"},
    {"theme", "Tema", "テーマ", "Theme"},
    {"retry", "Tentar novamente", "再試行", "Retry"},
    {"error", "Não foi possível carregar a apresentação.",
     "プレゼンテーションを読み込めませんでした。", "Could not load the presentation."},
    {"empty", "O roteiro não contém slides.", "スライドがありません。",
     "The script contains no slides."},
    {"back", "Voltar", "戻る", "Back"},
    {"contact_website", "Site", "ウェブサイト", "Website"},
    {"contact_phone", "Telefone", "電話", "Phone"},
    {"video_fallback", "Vídeo indisponível neste aparelho · animação alternativa",
     "この端末では動画を再生できません・代替アニメーション",
     "Video unavailable on this device · alternative animation"},
    {"open_video", "Abrir vídeo", "動画を開く", "Open video"},
    {"preview", "Prévia", "プレビュー", "Preview"},
    {"solves", "O que resolve", "解決すること", "What it solves"},
    {"for_whom", "Para quem", "対象", "For whom"},
    {"proof", "Na prática", "実績", "In practice"},
    {"step", "Etapa", "ステップ", "Step"},
    {"scan", "Aponte a câmera para saber mais", "カメラで読み取って詳しく", "Scan to learn more"},
    {"view_video", "Ver vídeo", "動画を見る", "Watch video"},
};

QColor faded(QColor colour, double opacity)
{
    colour.setAlphaF(float(opacity));
    return colour;
}

} // namespace

/// The backdrop, repainted by stage ticks and camera frames alone.
class DxStage final : public QWidget {
public:
    explicit DxStage(DxPresentationScreen *player) : QWidget(player), m_player(player)
    {
        setObjectName(QStringLiteral("dx-stage"));
        // Qt does not clear the background for an opaque widget, so the painting has to cover the
        // whole area.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // The backdrop fills the player, so it must let clicks through to what lies with it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    DxStageCache cache;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter painter(this);
        // The input is read afresh from the player at each paint; between paints the widget keeps
        // just the cache and the counter.
        const DxStageInput input{m_player->stageTime(), m_player->cameraPos(), m_player->isLight(),
                                 m_player->palette(), m_player->effect()};
        dxPaintStage(painter, size(), input, cache);
    }

private:
    DxPresentationScreen *m_player;
};

namespace {

/// A thin line showing the slide clock, repainted by its ticks alone.
class ClockLine final : public QWidget {
public:
    ClockLine(DxSlideClock &clock, int height, QColor track, QColor bar, QWidget *parent)
        : QWidget(parent), m_clock(clock), m_track(track), m_bar(bar)
    {
        setFixedHeight(height);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The line itself is the context object, so the connection ends when rebuild discards the
        // line.
        connect(&clock, &DxSlideClock::valueChanged, this, [this] {
            ++paintsAsked;
            update();
        });
    }
    int paintsAsked = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_track);
        painter.fillRect(QRectF(0, 0, width() * m_clock.value(), height()), m_bar);
    }

private:
    DxSlideClock &m_clock;
    QColor m_track;
    QColor m_bar;
};

/// The slide's place: it reports horizontal drags as swipes (speed over the last 100 ms).
class SlideArea final : public QWidget {
public:
    SlideArea(std::function<void(double)> onSwipe, QWidget *parent)
        : QWidget(parent), m_onSwipe(std::move(onSwipe))
    {
        setObjectName(QStringLiteral("dx-slide-area"));
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // A press drops the samples of an earlier drag, so two gestures never mix.
        m_samples = {{KTimers::now(), event->position().x()}};
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        remember(event->position().x());
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        remember(event->position().x());
        event->accept();
        // A release that no press preceded leaves a single sample, which gives no speed.
        if (m_samples.size() < 2)
            return;
        const auto &[t0, x0] = m_samples.first();
        const auto &[t1, x1] = m_samples.last();
        // At least 1 ms is assumed, since a press and release in the same millisecond would divide
        // by zero.
        const double seconds = std::max<qint64>(t1 - t0, 1) / 1000.0;
        m_samples.clear();
        m_onSwipe((x1 - x0) / seconds);
    }

private:
    void remember(double x)
    {
        const qint64 now = KTimers::now();
        m_samples.append({now, x});
        // Samples older than 100 ms go, but two always stay, so a drag with few move events still
        // has a start and an end. With samples at 0, 50, 120 and 140 ms, the one at 0 is dropped
        // and the speed spans 50 to 140 ms.
        while (m_samples.size() > 2 && now - m_samples.first().first > 100)
            m_samples.removeFirst();
    }

    std::function<void(double)> m_onSwipe;
    QList<QPair<qint64, double>> m_samples;
};

QToolButton *iconButton(const QString &icon, const QColor &colour, const QString &tip,
                        const QString &name, int size, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(KIcons::named(icon, colour));
    button->setIconSize(QSize(size, size));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    // The buttons stay out of the focus chain so that arrows and Space keep reaching the player's
    // keyPressEvent.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// A flat text button in `colour` (the player draws over its own stage, not the app's theme).
QToolButton *textButton(const QString &text, const QColor &colour, bool bold, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setStyleSheet(
        QStringLiteral("QToolButton { color: %1; background: transparent; "
                       "border: none; padding: 4px 8px; font-weight: %2; }")
            .arg(colour.name(), bold ? QStringLiteral("800") : QStringLiteral("500")));
    return button;
}

} // namespace

// Sets up timers, layers and slide host before the first rebuild and load, since both use all of
// them at once.
DxPresentationScreen::DxPresentationScreen(Options options, QWidget *parent)
    : QWidget(parent), m_options(std::move(options)), m_kiosk(m_options.kiosk),
      m_light(m_options.theme == u"light"), m_loadedAt(KTimers::now())
{
    setObjectName(QStringLiteral("dx-presentation"));
    setFocusPolicy(Qt::StrongFocus);
    m_cycle = new KLoadCycle(this);
    // The player asks again on its own (the kiosk's retry clock, the quiet refresh); a deck
    // answer is not dropped for a language change.
    m_cycle->setFollowsContext(false);
    m_lang =
        PresentationsScreen::normal(m_options.lang.isEmpty() ? KTvLang::initial() : m_options.lang);
    m_loader = m_options.loader;
    // Without a loader of its own the player uses loadDeck; the slug is copied into the closure.
    if (!m_loader)
        m_loader = [slug = m_options.deck] { return loadDeck(slug); };

    m_clock = new DxSlideClock(kTick, this);
    connect(m_clock, &DxSlideClock::statusChanged, this, &DxPresentationScreen::onClockStatus);
    m_retryTimer = KTimers::make(this);
    m_retryTimer->setSingleShot(true);
    connect(m_retryTimer, &KTimer::timeout, this, [this] {
        QCoro::Task<void> retry = load();
        kDetach(std::move(retry), QStringLiteral("retrying a deck"));
    });
    m_idleTimer = KTimers::make(this);
    m_idleTimer->setSingleShot(true);
    // Runs out 45 s after the last touch; wake starts it, and only in kiosk mode. A deck left
    // paused or on a video goes back to playing its slides.
    connect(m_idleTimer, &KTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        if (!m_playing)
            togglePlay();
        if (m_showVideo) {
            m_showVideo = false;
            rebuild();
        }
    });
    m_chromeTimer = KTimers::make(this);
    m_chromeTimer->setSingleShot(true);
    connect(m_chromeTimer, &KTimer::timeout, this, [this] {
        if (!isVisible())
            return;
        m_chromeVisible = false;
        rebuild();
    });
    m_cameraTimer = KTimers::make(this);
    m_cameraTimer->setInterval(kCameraFrame);
    connect(m_cameraTimer, &KTimer::timeout, this, [this] {
        // Progress comes from the time elapsed, not from a count of frames: 500 ms into a flight
        // it is 0.5 however many frames were drawn. Late frames make the flight coarser, not
        // longer.
        m_cameraValue = std::min(1.0, double(KTimers::now() - m_cameraStart) / double(kFlightMs));
        if (m_cameraValue >= 1)
            m_cameraTimer->stop();
        m_stage->update();
    });

    // The program is "resumed" while it is the active application and the window is shown.
    m_lifecycle = new KAppLifecycle(this);
    // Two sources report activity, and each handler also asks the other source, so one of them
    // alone cannot bring the player to the foreground.
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, [this](bool active) {
        setForeground(active && QGuiApplication::applicationState() != Qt::ApplicationInactive);
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                setForeground(state == Qt::ApplicationActive && m_lifecycle->isActive());
            });
    // The filter sits on the application because touches land on child widgets and on widgets
    // embedded in the slide scene, not on the player itself. The destructor takes it off again.
    if (m_kiosk)
        qApp->installEventFilter(this);

    auto *stack = new QStackedLayout(this);
    // Both layers are shown at once, the column with slide and chrome raised above the backdrop.
    stack->setStackingMode(QStackedLayout::StackAll);
    m_stage = new DxStage(this);
    m_column = new QWidget(this);
    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(m_column);
    stack->addWidget(m_stage);
    m_column->raise();
    // Made once and hidden until rebuild puts it into a layout.
    m_switcher = new DxSlideSwitcher(m_column);
    m_switcher->hide();
    m_host = new DxSlideHost(this);
    // A player given its own loader may run without the program's store (no local copies).
    m_host->resolver = [](const QString &address) -> std::optional<QString> {
        if (!PresentationStore::hasInstance())
            return std::nullopt;
        return PresentationStore::instance().localPath(address);
    };
    m_host->t = [this](const QString &key) { return t(key); };
    m_host->onInteract = [this] {
        // A hand on the model holds the deck on its slide.
        if (m_playing)
            togglePlay();
    };
    m_host->onToggleVideo = [this] { toggleVideo(); };
    m_host->clock = m_clock;
    m_host->currentIndex = [this] { return m_index; };
    // Moves the clock within the slide; it runs on from there only if the deck plays in the
    // foreground, so seeking in a paused deck leaves it paused.
    m_host->seek = [this](double position) {
        m_clock->setValue(dxslide::seekPosition(position));
        if (m_playing && m_foreground)
            m_clock->forward();
    };
    rebuild();

    QCoro::Task<void> first = load();
    kDetach(std::move(first), QStringLiteral("loading a deck"));
}

DxPresentationScreen::~DxPresentationScreen()
{
    // Nothing of the player runs once it goes: no lifecycle news, timers or loads.
    if (m_kiosk)
        qApp->removeEventFilter(this);
    // The connection to the application goes first, as its handler reads m_lifecycle, which is
    // deleted next.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    delete m_lifecycle;
    m_lifecycle = nullptr;
    m_clock->disconnect(this);
    m_clock->stop();
    // The stage timer exists only while the deck runs, hence the null check.
    for (KTimer *timer : {m_retryTimer, m_idleTimer, m_chromeTimer, m_cameraTimer, m_stageTimer}) {
        if (timer)
            timer->stop();
    }
    // Taking a new ticket makes that of a load still under way stale, so its answer is dropped.
    [[maybe_unused]] const KLoadTicket superseded = m_cycle->nextTicket();
    m_host->close();
    m_stage->cache.dispose();
    DxPalette::releaseCurrent(this);
    // The value is set only once the player has handled the window's full-screen state; without it
    // there is nothing to restore.
    if (m_windowWasFull)
        setWindowFull(*m_windowWasFull);
}

// Asks the store first. Only a 404 for the slug "dx" leads on to the page endpoint; any other
// error goes to the caller.
QCoro::Task<kjson::Object> DxPresentationScreen::loadDeck(QString slug)
{
    bool fallback = false;
    try {
        QCoro::Task<kjson::Object> stored = PresentationStore::instance().deck(slug);
        kjson::Object deck = co_await std::move(stored);
        co_return deck;
    } catch (const KApiError &error) {
        if (error.status() != 404 || PresentationStore::safeSlug(slug) != u"dx")
            throw;
        // C++ allows no co_await inside a catch block, so the handler just falls out of the try
        // and the second request follows below it.
        fallback = true;
    }
    Q_ASSERT(fallback);
    QCoro::Task<kjson::Object> page =
        KApi::instance().get(area::presentations::endpoints::kDxPresentationPage.url());
    kjson::Object answer = co_await std::move(page);
    co_return answer;
}

// Looks in the deck's labels for the current language, then in the player's own table, and last
// returns the key itself. A deck that relabels "next" in one language alone thus keeps the
// built-in word in the others.
QString DxPresentationScreen::t(const QString &key) const
{
    if (m_deck) {
        if (const auto own = m_deck->labels.constFind(m_lang); own != m_deck->labels.constEnd()) {
            if (const auto text = own->constFind(key); text != own->constEnd())
                return *text;
        }
    }
    for (const PlayerText &text : kPlayerTexts) {
        if (key != QLatin1String(text.key))
            continue;
        if (m_lang == u"pt")
            return QString::fromUtf8(text.pt);
        if (m_lang == u"jp")
            return QString::fromUtf8(text.jp);
        if (m_lang == u"en")
            return QString::fromUtf8(text.en);
    }
    return key;
}

// Tells swipe whether a drag belongs to the slide's 3D model and must not turn the page. The
// listed slide types page on a drag even with a model, and so does any slide while its video is
// shown.
bool DxPresentationScreen::modelOwnsDrag() const
{
    if (m_slides.isEmpty() || m_showVideo)
        return false;
    const DxSlide &slide = m_slides[m_index];
    static const QStringList kOwnDrag = {"architecture", "products", "metrics", "numbers",
                                         "contact"};
    if (kOwnDrag.contains(slide.plainType))
        return false;
    return slide.modelInMedia;
}

// Eases between the flight's ends: from 2 to 3, a progress of 0.25 gives 2.0625 and 0.5 gives 2.5.
// With progress 1 it rests at the goal.
double DxPresentationScreen::cameraPos() const
{
    static const QEasingCurve curve(QEasingCurve::InOutCubic);
    return m_cameraFrom + (m_cameraTo - m_cameraFrom) * curve.valueForProgress(m_cameraValue);
}

const DxStageCache &DxPresentationScreen::stageCache() const
{
    return m_stage->cache;
}

// Null until the switcher holds a slide; rebuild takes that as a reason to present one.
QWidget *DxPresentationScreen::slideWidget() const
{
    QGraphicsProxyWidget *item = m_switcher ? m_switcher->current() : nullptr;
    return item ? item->widget() : nullptr;
}

bool DxPresentationScreen::flying() const
{
    return m_cameraTimer->isActive();
}

// The one condition for both clock and backdrop; callers check it again after each change to one
// of its parts.
bool DxPresentationScreen::running() const
{
    return m_playing && m_foreground && m_deck && !m_slides.isEmpty();
}

// Loads the deck and swaps it in. A plain load clears the screen first and reports failure; a
// quiet one leaves the deck playing until a new revision has arrived, and its failure goes to the
// log alone.
QCoro::Task<void> DxPresentationScreen::load(bool quiet)
{
    // The player may be destroyed while the answer is awaited, so this pointer is checked before
    // any member is touched.
    QPointer<DxPresentationScreen> self(this);
    const KLoadTicket ticket = m_cycle->nextTicket();
    ++m_loadsStarted;
    // A retry still pending would start a second load on top of this one.
    m_retryTimer->stop();
    if (!quiet) {
        m_clock->stop();
        m_error.clear();
        m_deck.reset();
        m_slides.clear();
        // With the deck gone running() is false, so this stops the backdrop's ticks.
        syncStage();
        rebuild();
    }
    QCoro::Task<kjson::Object> call = m_loader();
    const KOutcome<kjson::Object> answer = co_await kAttempt(std::move(call));
    // A load that a newer one has overtaken leaves the screen to it.
    if (!self || !ticket)
        co_return;
    // Starts out as the loader's failure and is replaced by the parse result once there is an
    // answer, so network and format errors share one path below.
    KOutcome<DxDeckPage> parsed = KOutcome<DxDeckPage>::failed(answer.failure());
    if (answer)
        parsed = kAttemptNow([&] { return DxDeckPage::fromJson(*answer); });
    std::optional<DxDeckPage> deck;
    QString failure;
    if (parsed)
        deck = parsed.take();
    else if (const std::exception *error = parsed.failureAs<std::exception>())
        failure = QString::fromUtf8(error->what());
    else
        failure = QStringLiteral("unknown failure");
    if (!deck) {
        qCWarning(lcDeckPlayer).noquote() << "deck" << m_options.deck << "failed:" << failure;
        if (quiet)
            co_return;
        // The deck was cleared above, so the text comes from the player's own table and not from a
        // deck's labels.
        m_error = t(QStringLiteral("error"));
        if (m_kiosk) {
            // The index is capped at the last delay, so a long outage keeps retrying every 60 s.
            const auto delay = kRetryDelays[std::min<int>(m_retries, std::size(kRetryDelays) - 1)];
            ++m_retries;
            m_retryTimer->start(delay);
        }
        rebuild();
        co_return;
    }
    // Languages and revision are copied out before the deck is moved into the player.
    const QStringList languages = deck->languages;
    const QString tag = deck->revision;
    m_retries = 0;
    // Renewed even when the revision turns out unchanged, so the reload age counts from the last
    // good answer. A failed quiet load leaves it as it was, and the next end of the deck asks
    // again.
    m_loadedAt = KTimers::now();
    // The same revision changes nothing on screen: slide, clock and video carry on.
    if (quiet && tag == m_revision && m_deck)
        co_return;
    m_slides = deck->slides;
    m_deck = std::move(deck);
    m_revision = tag;
    // A new revision fetched quietly starts at the first slide. Otherwise the requested slide is
    // held within the deck: 9 in a deck of 5 gives index 4.
    m_index = quiet ? 0 : std::clamp(m_options.firstSlide, 0, int(m_slides.size()) - 1);
    m_showVideo = false;
    m_palette = DxPalette::of(m_deck->colours);
    DxPalette::setCurrent(m_palette, this);
    m_effect = m_deck->effect;
    m_lang = dxdeck::languageFor(languages, m_lang);
    // Comes after deck and slides are set, because running() and the slide's duration depend on
    // them.
    startSlide();
    syncStage();
    rebuild();
    m_stage->update();
}

// Gives the clock the current slide's length (7.5 s becomes 7500 ms) and puts it back to 0. It
// goes forward only while the deck runs, so a paused deck waits at the slide's start.
void DxPresentationScreen::startSlide()
{
    if (m_slides.isEmpty())
        return;
    m_clock->setDuration(std::chrono::milliseconds(qRound64(m_slides[m_index].seconds * 1000)));
    m_clock->setValue(0);
    if (running())
        m_clock->forward();
}

// Shows a slide by number, wrapping at both ends. The current slide as target starts no flight but
// still closes the video and restarts the clock.
void DxPresentationScreen::go(int target)
{
    if (m_slides.isEmpty())
        return;
    const int count = int(m_slides.size());
    // C++ keeps the sign of a remainder, hence the added count: in a deck of 5, target -1 gives 4
    // and target 5 gives 0.
    const int next = ((target % count) + count) % count;
    if (next != m_index) {
        // Compares the target before wrapping, so going on from the last slide still counts as
        // forward although the index falls to 0.
        m_direction = target < m_index ? -1 : 1;
        // Read before the goal and the progress change: a flight cut short goes on from where the
        // camera is, without a jump.
        m_cameraFrom = cameraPos();
        // The goal counts steps, not slides. Two quick moves forward from 0 aim at 1 and then at
        // 2, and wrapping from the last slide to the first adds one more step instead of flying
        // all the way back.
        m_cameraTo = std::round(m_cameraTo) + m_direction;
        m_cameraStart = KTimers::now();
        m_cameraValue = 0;
        m_cameraTimer->start();
        m_index = next;
    }
    m_showVideo = false;
    rebuild();
    startSlide();
}

// The choice is part of the slide's look, so rebuild makes the slide anew; the clock is left
// alone.
void DxPresentationScreen::toggleVideo()
{
    m_showVideo = !m_showVideo;
    rebuild();
}

void DxPresentationScreen::togglePlay()
{
    m_playing = !m_playing;
    // The host is told directly, because rebuild does not remake the slide for play or pause.
    m_host->setPlaying(m_playing && m_foreground);
    rebuild();
    if (running())
        m_clock->forward();
    else
        m_clock->stop();
    syncStage();
}

void DxPresentationScreen::setForeground(bool foreground)
{
    // Both activity sources may report the same change, and the second report must not touch the
    // clock again.
    if (foreground == m_foreground)
        return;
    m_foreground = foreground;
    m_host->setForeground(m_foreground);
    m_host->setPlaying(m_playing && m_foreground);
    if (running())
        m_clock->forward();
    else
        m_clock->stop();
    syncStage();
}

// Makes the timer exist exactly while the deck runs; calling it again without a change does
// nothing.
void DxPresentationScreen::syncStage()
{
    const bool run = running();
    if (run && !m_stageTimer) {
        // Counting starts now, so the time spent paused does not enter the stage time.
        m_stageLast = KTimers::now();
        m_stageTimer = KTimers::make(this);
        m_stageTimer->setInterval(kTick);
        connect(m_stageTimer, &KTimer::timeout, this, &DxPresentationScreen::onStageTick);
        m_stageTimer->start();
    } else if (!run && m_stageTimer) {
        m_stageTimer->stop();
        m_stageTimer->deleteLater();
        m_stageTimer = nullptr;
    }
}

void DxPresentationScreen::onStageTick()
{
    const qint64 now = KTimers::now();
    // Each tick adds between 0.04 and 0.2 s: after a stall of 3 s the backdrop moves on by 0.2 s
    // and does not leap.
    m_stageTime += std::clamp(double(now - m_stageLast) / 1000.0, 0.04, 0.2);
    m_stageLast = now;
    m_host->setStageTime(m_stageTime);
    m_stage->update();
}

void DxPresentationScreen::onClockStatus()
{
    // A clock that completes in a paused or hidden player does not turn the page.
    if (m_clock->status() != DxSlideClock::Status::Completed || !m_playing || !isVisible())
        return;
    // Worked out before go() changes the index: a reload is due only at the end of the last slide,
    // in kiosk mode, when the deck has reached its reload age.
    const bool reload = m_index == m_slides.size() - 1 && m_kiosk &&
                        KTimers::now() - m_loadedAt >= qint64(m_options.reloadAge.count());
    // The deck wraps at once; the reload, when due, replaces it only with a new revision.
    go(m_index + 1);
    if (reload) {
        QCoro::Task<void> quiet = load(true);
        kDetach(std::move(quiet), QStringLiteral("reloading a deck"));
    }
}

void DxPresentationScreen::toggleFullScreen()
{
    m_fullscreen = !m_fullscreen;
    rebuild();
    // Leaving full screen returns to the state the window had before the player: if it was full
    // already, it stays so.
    setWindowFull(m_fullscreen ? true : m_windowWasFull.value_or(false));
}

void DxPresentationScreen::setWindowFull(bool on)
{
    QWidget *frame = KDesktopWindow::window();
    // The desktop window is used only if it holds the player or is the player's own window;
    // otherwise the player's top-level window takes its place. A player that is itself the window
    // is left as it is.
    if (!frame || (!frame->isAncestorOf(this) && frame != window()))
        frame = window();
    if (!frame || frame == this)
        return;
    // Remembered once, before the first change, so later toggles cannot overwrite the state the
    // destructor restores.
    if (!m_windowWasFull)
        m_windowWasFull = frame->isFullScreen();
    const Qt::WindowStates state = frame->windowState();
    if (on == state.testFlag(Qt::WindowFullScreen))
        return;
    // Only the full-screen flag changes, so a maximised window is still maximised afterwards.
    frame->setWindowState(on ? state | Qt::WindowFullScreen : state & ~Qt::WindowFullScreen);
}

// The language is part of the slide's look, so the slide is made again while the clock runs on.
void DxPresentationScreen::setLanguage(const QString &code)
{
    m_lang = code;
    rebuild();
}

// Returns whether the key was used; keyPressEvent passes the rest to the base class.
bool DxPresentationScreen::handleKey(int key)
{
    const QString type = m_slides.isEmpty() ? QString() : m_slides[m_index].plainType;
    switch (key) {
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        go(m_index + 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        go(m_index - 1);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Up:
        // Up and Down step through the items of a products slide and are left to others on any
        // other slide.
        if (type != u"products")
            return false;
        m_host->nudge(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Space:
    case Qt::Key_Select:
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_MediaPlay:
    case Qt::Key_MediaPause:
        togglePlay();
        return true;
    case Qt::Key_F:
        toggleFullScreen();
        return true;
    case Qt::Key_Escape:
        // Outside full screen Escape is passed on, so that whatever holds the player can use it.
        if (!m_fullscreen)
            return false;
        toggleFullScreen();
        return true;
    case Qt::Key_Home:
        go(0);
        return true;
    default:
        return false;
    }
}

// Speed is in pixels per second, negative to the left: -300 shows the next slide, 300 the previous
// one, and 150 or less either way does nothing.
void DxPresentationScreen::swipe(double velocity)
{
    if (modelOwnsDrag() || std::abs(velocity) <= 150)
        return;
    go(velocity < 0 ? m_index + 1 : m_index - 1);
}

// Each touch restarts both kiosk timers. The chrome is rebuilt only if it was hidden; otherwise a
// press on a button would replace that button before its click is complete.
void DxPresentationScreen::wake()
{
    if (!m_kiosk)
        return;
    m_idleTimer->start(kIdle);
    m_chromeTimer->start(kChrome);
    if (!m_chromeVisible) {
        m_chromeVisible = true;
        rebuild();
    }
}

void DxPresentationScreen::keyPressEvent(QKeyEvent *event)
{
    if (handleKey(event->key()))
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Watches presses anywhere in the application but only wakes the player for its own. It passes the
// base class's answer on, so the press still reaches its target. One press may come by several
// times on its way up the parents, which just restarts the timers.
bool DxPresentationScreen::eventFilter(QObject *watched, QEvent *event)
{
    if ((event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) &&
        watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        // Slides are items of the slide area: their widgets hang under its scene.
        const QGraphicsProxyWidget *item = widget->window()->graphicsProxyWidget();
        if (widget == this || isAncestorOf(widget) ||
            (item && m_switcher && item->scene() == m_switcher->scene()))
            wake();
    }
    return QWidget::eventFilter(watched, event);
}

void DxPresentationScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    setFocus(Qt::OtherFocusReason);
    // The kiosk goes full screen on its first showing alone; a user who left full screen is not
    // forced back when the player is shown again.
    if (m_kiosk && !m_startedKiosk) {
        m_startedKiosk = true;
        // Put off until the event loop runs again, so the window's state is not changed in the
        // middle of its show event.
        KTimers::singleShot(0ms, this, [this] {
            if (isVisible() && !m_fullscreen)
                toggleFullScreen();
        });
    }
}

// Replaces everything around the slide and presents a new slide only if its look has changed. It
// must be able to run at any time, also without a deck and from a click on a button it is about to
// discard.
void DxPresentationScreen::rebuild()
{
    // The slide views read the shared palette, which another player may have set in the meantime.
    DxPalette::setCurrent(m_palette, this);
    // The slide switcher stays: its slides and flight outlive the chrome around them.
    m_switcher->setParent(m_column);
    while (QLayoutItem *item = m_columnLayout->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->setParent(nullptr);
            // Deletion is deferred because the click that led here may come from a button inside
            // the old content.
            old->deleteLater();
        }
        delete item;
    }
    auto *content = new QWidget(m_column);
    content->setObjectName(QStringLiteral("dx-content"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 0, 16, 12);
    layout->setSpacing(0);
    const bool chrome = chromeShown();
    if (chrome)
        layout->addWidget(topBar());
    else
        layout->addSpacing(12);
    layout->addWidget(m_switcher, 1);
    m_switcher->show();
    // Slide 3 of revision "r7" has the key "2-r7". Without a deck the key carries the error text,
    // so loading and failure count as different views.
    const QString key = m_deck ? QStringLiteral("%1-%2").arg(m_index).arg(m_revision)
                               : QStringLiteral("state-") + m_error;
    // The slide is made again for a new slide, language, theme or video choice; play, pause,
    // full screen and the chrome leave its items (a model's camera, a video's decoder) as they are.
    const QString look =
        key + u'|' + m_lang + (m_light ? u'L' : u'D') + (m_showVideo ? u'V' : u'-');
    if (look != m_presented || !slideWidget()) {
        m_presented = look;
        m_switcher->present(slideView(), key, m_direction, m_deck.has_value());
    }
    if (m_deck && chrome)
        layout->addWidget(controls());
    // With the chrome hidden a faint line two pixels high still shows the slide's progress.
    if (m_deck && !chrome) {
        layout->addSpacing(6);
        auto *line =
            new ClockLine(*m_clock, 2, Qt::transparent, faded(m_palette.accent, 0.55), content);
        line->setObjectName(QStringLiteral("dx-kiosk-progress"));
        layout->addWidget(line);
    }
    m_columnLayout->addWidget(content);
    // Sent last, when the new content is in place.
    Q_EMIT rebuilt();
}

QWidget *DxPresentationScreen::topBar()
{
    const QColor ink = prespal::themeColors(m_light).ink;
    const QColor muted = prespal::themeColors(m_light).muted;
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("dx-top-bar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 8, 0, 8);
    row->setSpacing(4);
    auto *back = iconButton(QStringLiteral("arrow_back"), ink, t(QStringLiteral("back")),
                            QStringLiteral("dx-back"), 24, bar);
    connect(back, &QToolButton::clicked, this, [this] {
        // Without a navigator around the player the button does nothing.
        if (KNavigator *navigator = KNavigator::of(this))
            navigator->pop();
    });
    row->addWidget(back);
    // The logo is shown only from a local copy; with no store, no copy or an unreadable picture,
    // the bar simply starts with the name.
    if (const QString logo = m_deck ? m_deck->brandLogo : QString(); !logo.isEmpty()) {
        if (const std::optional<QString> file = PresentationStore::hasInstance()
                                                    ? PresentationStore::instance().localPath(logo)
                                                    : std::nullopt) {
            const QPixmap picture(*file);
            if (!picture.isNull()) {
                auto *image = new QLabel(bar);
                image->setObjectName(QStringLiteral("dx-logo"));
                image->setFixedSize(34, 34);
                image->setPixmap(picture.scaled(34 * devicePixelRatioF(), 34 * devicePixelRatioF(),
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
                image->setAlignment(Qt::AlignCenter);
                row->addWidget(image);
            }
        }
    }
    row->addSpacing(10);
    const QString brandName =
        (m_deck ? m_deck->brandName : std::nullopt).value_or(QStringLiteral("VELMAR DX"));
    auto *name = new QLabel(bar);
    name->setObjectName(QStringLiteral("dx-brand"));
    // The name comes from the deck, so markup in it is shown as plain characters.
    name->setTextFormat(Qt::PlainText);
    QFont font = name->font();
    font.setWeight(QFont::ExtraBold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    name->setFont(font);
    name->setText(name->fontMetrics().elidedText(brandName, Qt::ElideRight, 600));
    name->setToolTip(brandName);
    // The ignored width keeps a long name from widening the window; the tool tip holds it in full.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette namePalette = name->palette();
    namePalette.setColor(QPalette::WindowText, ink);
    name->setPalette(namePalette);
    row->addWidget(name, 1);
    for (const QString &code : {QStringLiteral("pt"), QStringLiteral("jp"), QStringLiteral("en")}) {
        auto *button = textButton(code.toUpper(), code == m_lang ? m_palette.accent : muted,
                                  code == m_lang, bar);
        button->setObjectName(QStringLiteral("dx-lang-") + code);
        button->setMinimumSize(40, 40);
        connect(button, &QToolButton::clicked, this, [this, code] { setLanguage(code); });
        row->addWidget(button);
    }
    auto *theme =
        iconButton(m_light ? QStringLiteral("dark_mode") : QStringLiteral("light_mode"), muted,
                   t(QStringLiteral("theme")), QStringLiteral("dx-theme"), 22, bar);
    connect(theme, &QToolButton::clicked, this, [this] {
        m_light = !m_light;
        rebuild();
        // The backdrop is not part of rebuild, and in a paused deck no tick would repaint it in
        // the new theme.
        m_stage->update();
    });
    row->addWidget(theme);
    return bar;
}

// Makes one of three views: a loading sign, an error with a retry button, or the slide itself.
QWidget *DxPresentationScreen::slideView()
{
    const QColor ink = prespal::themeColors(m_light).ink;
    auto *area = new SlideArea([this](double velocity) { swipe(velocity); }, nullptr);
    auto *layout = new QVBoxLayout(area);
    layout->setContentsMargins(24, 24, 24, 24);
    if (!m_deck) {
        // A kiosk shows the loading sign even after a failure, since it retries by itself and may
        // have nobody to press a button.
        if (m_error.isEmpty() || m_kiosk) {
            layout->addWidget(new KLoading(40, m_palette.accent, area), 0, Qt::AlignCenter);
            return area;
        }
        layout->addStretch(1);
        auto *message = new QLabel(area);
        message->setObjectName(QStringLiteral("dx-error"));
        message->setTextFormat(Qt::PlainText);
        message->setText(m_error);
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        QPalette colours = message->palette();
        colours.setColor(QPalette::WindowText, ink);
        message->setPalette(colours);
        layout->addWidget(message);
        auto *retry = textButton(t(QStringLiteral("retry")), m_palette.accent, true, area);
        retry->setObjectName(QStringLiteral("dx-retry"));
        connect(retry, &QToolButton::clicked, this, [this] {
            QCoro::Task<void> again = load();
            kDetach(std::move(again), QStringLiteral("loading a deck"));
        });
        layout->addWidget(retry, 0, Qt::AlignHCenter);
        layout->addStretch(1);
        return area;
    }
    layout->setContentsMargins(0, 0, 0, 0);
    // The host is filled before the view is made, as the view is built from it.
    m_host->deck = *m_deck;
    m_host->lang = m_lang;
    m_host->light = m_light;
    m_host->kiosk = m_kiosk;
    m_host->showVideo = m_showVideo;
    m_host->palette = m_palette;
    m_host->setPlaying(m_playing && m_foreground);
    m_host->setForeground(m_foreground);
    // The same key that rebuild gives to the switcher.
    m_host->beginSlide(QStringLiteral("%1-%2").arg(m_index).arg(m_revision));
    QSize room = m_switcher->viewport()->size();
    // Before the first layout the viewport has no useful size, so the room is estimated from the
    // player: 1280 by 720 gives 1248 by 580, and never less than 320 by 240.
    if (room.width() < 100 || room.height() < 100)
        room = QSize(std::max(width() - 32, 320), std::max(height() - 140, 240));
    auto *view = new DxSlideView(m_host, m_slides[m_index], m_index, room, area);
    layout->addWidget(view);
    return area;
}

// Needs a deck and a valid index, since it reads the current slide's title; rebuild calls it only
// with a deck.
QWidget *DxPresentationScreen::controls()
{
    const QColor ink = prespal::themeColors(m_light).ink;
    const QColor muted = prespal::themeColors(m_light).muted;
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("dx-controls"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *line = new ClockLine(*m_clock, 3, faded(muted, 0.15), m_palette.accent, box);
    line->setObjectName(QStringLiteral("dx-progress"));
    column->addWidget(line);
    auto *row = new QHBoxLayout;
    row->setSpacing(4);
    auto *previous = iconButton(QStringLiteral("skip_previous"), ink, t(QStringLiteral("previous")),
                                QStringLiteral("dx-previous"), 24, box);
    connect(previous, &QToolButton::clicked, this, [this] { go(m_index - 1); });
    row->addWidget(previous);
    auto *play = iconButton(
        m_playing ? QStringLiteral("pause_circle") : QStringLiteral("play_circle"),
        m_palette.accent, t(m_playing ? QStringLiteral("pause") : QStringLiteral("play")),
        QStringLiteral("dx-play"), 34, box);
    connect(play, &QToolButton::clicked, this, [this] { togglePlay(); });
    row->addWidget(play);
    auto *next = iconButton(QStringLiteral("skip_next"), ink, t(QStringLiteral("next")),
                            QStringLiteral("dx-next"), 24, box);
    connect(next, &QToolButton::clicked, this, [this] { go(m_index + 1); });
    row->addWidget(next);
    // The third of twelve slides reads "3 / 12" and then its title. The title is filled in last,
    // so a "%1" inside it is not taken for a placeholder.
    const QString counter = QStringLiteral("%1 / %2   %3")
                                .arg(m_index + 1)
                                .arg(m_slides.size())
                                .arg(m_slides[m_index].title.listText(m_lang));
    auto *label = new DxElidedLabel(box);
    label->setObjectName(QStringLiteral("dx-counter"));
    label->setTextFormat(Qt::PlainText);
    QFont small = label->font();
    small.setPixelSize(presentations_type::kControlsPx);
    label->setFont(small);
    label->setText(counter);
    label->setToolTip(counter);
    // As with the brand name, a long title gives way to the buttons instead of stretching the row.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, muted);
    label->setPalette(colours);
    row->addWidget(label, 1);
    auto *full =
        iconButton(m_fullscreen ? QStringLiteral("fullscreen_exit") : QStringLiteral("fullscreen"),
                   ink, t(QStringLiteral("fullscreen")), QStringLiteral("dx-fullscreen"), 24, box);
    connect(full, &QToolButton::clicked, this, [this] { toggleFullScreen(); });
    row->addWidget(full);
    column->addLayout(row);
    return box;
}
