/*
 * Shows a TV page from a source inside a frame, turns the pages of its blocks by the clock and
 * moves a cursor by remote keys. The page loop fetches data, the data hook reads it, and the
 * change handler either lets the view take the page in place or asks the frame for a rebuild. A
 * rebuild passes through keepLines, which sets old lines aside, and then build, which draws the
 * screen and drops what was not taken again. Two age counters tell which old lines may return: one
 * moves with each change of the page, the other when every line has to be made anew. A one-second
 * ticker drives holds, cursor expiry and rotation, and an open modal stops the last two and takes
 * the remote's keys.
 */
#include "kits/tv_frame/v2_view.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_frame/modal_check_page.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "ui/runtime/navigator.h"

#include <QEvent>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QPalette>
#include <QVBoxLayout>

namespace {

constexpr int kHoldMs = 30000;
// tick takes 1000 off this each second, so a cursor that gets no further key disappears at the
// 30th tick.
constexpr int kCursorMs = 30000;

// Built-in texts: copy holds a list per text key, with one entry per language in the order of
// langIndex, while failure is keyed by the language code itself.
struct V2Texts {
    QHash<QString, QStringList> copy;
    QHash<QString, QString> failure;
};

// Reads the resource once, on first use, and keeps the result for the whole run. A file that can't
// be opened or parsed leaves both tables empty, so lookups yield empty strings instead of failing.
const V2Texts &v2Texts()
{
    static const V2Texts texts = [] {
        V2Texts out;
        QFile file(QStringLiteral(":/kits/tv/v2_texts.json"));
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const std::optional<kjson::Value> root = kjson::parse(file.readAll());
        if (!root)
            return out;
        if (const kjson::Object *copy = kjson::obj(kjson::at(*root, "texts"))) {
            for (const auto &row : *copy)
                out.copy.insert(kjson::qstr(row.key()), kjson::strings(&row.value()));
        }
        if (const kjson::Object *failure = kjson::obj(kjson::at(*root, "load_failed"))) {
            for (const auto &row : *failure)
                out.failure.insert(kjson::qstr(row.key()), kjson::str(&row.value()));
        }
        return out;
    }();
    return texts;
}

// Gives the position of a language in a copy list. A code other than the three named ones reads
// entry 1, so the order of the lists in the resource and these numbers must change together.
int langIndex(const QString &lang)
{
    if (lang == QLatin1String("pt"))
        return 0;
    if (lang == QLatin1String("en"))
        return 2;
    if (lang == QLatin1String("tl"))
        return 3;
    return 1;
}

} // namespace

QPalette v2Palette()
{
    // A light scheme around the seed blue: selection and links in the seed, surfaces white over
    // the frame's background, text in the kit's ink.
    const QColor seed(tv_frame_style::kV2PaletteSeedRoyalBlue);
    const QColor ink(tv_frame_style::kV2PaletteInkBlack);
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(tv_frame_style::kV2PaletteAliceBlue));
    palette.setColor(QPalette::WindowText, ink);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(tv_frame_style::kV2PaletteWhiteSmoke));
    palette.setColor(QPalette::Text, ink);
    palette.setColor(QPalette::Button, QColor(tv_frame_style::kV2PaletteAliceBlue2));
    // A factor of 140 divides the seed's brightness by 1.4, which sets button text apart from
    // links and selection in the plain seed.
    palette.setColor(QPalette::ButtonText, seed.darker(140));
    palette.setColor(QPalette::Highlight, seed);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Link, seed);
    palette.setColor(QPalette::ToolTipBase, QColor(tv_frame_style::kV2PaletteDarkSlateBlue));
    palette.setColor(QPalette::ToolTipText, Qt::white);
    palette.setColor(QPalette::PlaceholderText, QColor(tv_frame_style::kV2PaletteSlateGray));
    return palette;
}

V2View::V2View(TvV2Source *source, QString lang, VaduHost host, TvV2Controller *controller,
               QWidget *parent, qint64 sigDefaultMs)
    : QWidget(parent), m_source(source), m_lang(std::move(lang)), m_host(std::move(host)),
      m_controller(controller), m_frame(new VaduFrame(this)), m_ticker(KTimers::make(this))
{
    setPalette(v2Palette());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_frame->setObjectName(QStringLiteral("tv-v2"));
    // The whole content is made anew on every build: an index of item positions would only be
    // rebuilt each time.
    m_frame->scene()->setItemIndexMethod(QGraphicsScene::NoIndex);
    // Without tracking, Qt reports mouse moves only while a button is pressed, and eventFilter
    // would miss a pointer that merely passes over the page.
    m_frame->viewport()->setMouseTracking(true);
    m_frame->viewport()->installEventFilter(this);

    QPointer<V2View> self(this);
    m_loop = new VaduPageLoop(
        [self]() -> QCoro::Task<kjson::Object> {
            // This lambda holds no co_await or co_return, so it is a plain function: the exception
            // leaves the call itself, before any task exists. The guarded pointer covers a view
            // that is already gone.
            if (!self || !self->m_source)
                throw std::runtime_error("no source");
            return self->m_source->page(self->m_lang);
        },
        [self]() -> QCoro::Task<QString> {
            if (!self || !self->m_source)
                throw std::runtime_error("no source");
            return self->m_source->sig();
        },
        sigDefaultMs, this);
    m_loop->setOnData([this] {
        // The frame's own reading of the page comes first, so that the view's data hook finds
        // the page's copy; a page the hook refuses leaves the former one.
        V2PageHead former = std::move(m_pageHead);
        // Read where the loop holds it (a conditional with a fresh empty map would copy it).
        static const kjson::Object kNoPage;
        const std::optional<kjson::Object> &held = m_loop->response();
        m_pageHead = V2PageHead::fromJson(held ? *held : kNoPage, m_loop->payload());
        try {
            // The hook may throw to refuse a page. The head is then put back and the exception
            // passed on, so neither the age counter nor the new-page flag below is touched.
            onData();
        } catch (...) {
            m_pageHead = std::move(former);
            throw;
        }
        // Lines say the page's texts: new ones make every line anew.
        if (m_pageHead.copy != former.copy)
            ++m_allLinesAge;
        m_newPage = true;
        // A changed logo or update time doesn't age the lines, but it does keep pageMayStay from
        // leaving the old content up, since the header has to be drawn again.
        m_headChanged = m_pageHead.copy != former.copy || m_pageHead.logo != former.logo ||
                        m_pageHead.updated != former.updated;
    });
    connect(m_loop, &VaduPageLoop::changed, this, [this] {
        ++m_linesAge;
        // The flag is taken first so that it is spent even when the page can't stay. A change that
        // brought no new page skips takePageInPlace and goes straight to the rebuild.
        if (std::exchange(m_newPage, false) && pageMayStay() && takePageInPlace()) {
            // What is on show is this page's now: a later build may place its lines again.
            m_builtAge = m_linesAge;
            // The header's clock reads the server's time from this page, as a new one would.
            if (m_heroClock && m_heroClock->offsetMs() != m_loop->clockOffsetMs()) {
                m_heroClock->setOffsetMs(m_loop->clockOffsetMs());
                m_heroClock->update();
            }
            return;
        }
        rebuild();
    });

    // tick counts in steps of 1000 ms, so this interval and those steps must stay equal.
    m_ticker->setInterval(std::chrono::seconds(1));
    connect(m_ticker, &KTimer::timeout, this, &V2View::tick);

    m_frame->setBuilder([this](QGraphicsWidget *root, const VaduMetrics &m) { build(root, m); });
    m_frame->setRemoteKey([this](VaduKey key) { return remoteKey(key); });
    // keepLines goes first: lines worth keeping have to sit under the keeper before the old
    // content is cleared, or they would be deleted with it.
    m_frame->setBeforeClear([this] {
        keepLines();
        beforeClear();
    });
}

V2View::~V2View()
{
    m_loop->close();
    m_ticker->stop();
    // The modal's config borrows a raw pointer to m_files, a member of this view. Deleting the
    // modal here ends that use before the members are destroyed; left to the widget tree it would
    // go after them.
    delete m_modal.data();
}

// May be called before or after start. A null controller leaves the former one bound, and a new
// language reloads the page only once the loop has been started, as start loads with the current
// language anyway.
void V2View::configure(QString lang, VaduHost host, TvV2Controller *controller)
{
    // Has to be compared before the move on the next line overwrites m_lang.
    const bool newLang = lang != m_lang;
    m_lang = std::move(lang);
    m_host = std::move(host);
    vaduSetBaseUrl(m_host.baseUrl);
    if (controller) {
        m_controller = controller;
        bindController(controller);
    }
    if (newLang && m_started)
        m_loop->reload();
    // Language and host are not part of a line's age, so all lines are aged by hand here, even
    // when nothing differs.
    refreshLines();
}

void V2View::start()
{
    m_started = true;
    vaduSetBaseUrl(m_host.baseUrl);
    if (m_controller)
        bindController(m_controller);
    m_frame->setFocusPolicy(ownsFocus() ? Qt::StrongFocus : Qt::NoFocus);
    m_frame->setBackground(frameBg());
    if (ownsFocus())
        m_frame->setFocus();
    m_loop->start(true);
    m_ticker->start();
}

void V2View::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Tried at each show, because a navigator may not be found the first time. Once the handler is
    // set, further calls return at once.
    installBackGuard();
    if (!m_started) {
        start();
        return;
    }
    // Later shows resume the loop and the ticker that hideEvent paused. The first show has
    // returned above, after start did both.
    m_loop->setActive(true);
    if (!m_ticker->isActive())
        m_ticker->start();
}

void V2View::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Spontaneous hides come from the window system, such as a minimised window. Loading and
    // rotation go on through those and pause only when the application itself hides the view.
    if (event->spontaneous())
        return;
    m_loop->setActive(false);
    m_ticker->stop();
}

void V2View::installBackGuard()
{
    if (m_backGuard)
        return;
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    // The view may be a navigator page itself or sit deeper inside one, and the handler belongs to
    // the page, so the search accepts either.
    for (int i = 0; i < navigator->depth(); ++i) {
        QWidget *page = navigator->pageAt(i);
        if (page != this && !page->isAncestorOf(this))
            continue;
        // While the modal is open, back closes it instead of leaving the view.
        QPointer<V2View> self(this);
        navigator->setBackHandler(page, [self] {
            if (!self || !self->m_modalRequest)
                return false;
            self->closeModal();
            return true;
        });
        m_backGuard = true;
        break;
    }
}

bool V2View::eventFilter(QObject *watched, QEvent *event)
{
    // The move is noted and then passed on to the base class, so the scene still gets it.
    if (watched == m_frame->viewport() && event->type() == QEvent::MouseMove)
        hold();
    return QWidget::eventFilter(watched, event);
}

// ---- page state

const std::optional<kjson::Object> &V2View::response() const
{
    return m_loop->response();
}

const kjson::Object &V2View::p() const
{
    return m_loop->payload();
}

bool V2View::offline() const
{
    return m_loop->offline();
}

qint64 V2View::clockOffsetMs() const
{
    return m_loop->clockOffsetMs();
}

void V2View::setClockOffsetMs(qint64 offsetMs)
{
    m_loop->setClockOffsetMs(offsetMs);
}

qint64 V2View::serverNowMs() const
{
    return m_loop->serverNowMs();
}

QCoro::Task<> V2View::load(bool first)
{
    return m_loop->load(first);
}

qint64 V2View::ms(std::string_view key, qint64 fallback) const
{
    return m_loop->ms(key, fallback);
}

// ---- rotation

bool V2View::held() const
{
    if (m_modalRequest || m_holdMs > 0)
        return true;
    return extraHold();
}

// The longer hold wins: with 20000 ms left, hold(5000) keeps 20000. A caller can therefore extend
// a pause but not shorten it. Returns what is left.
int V2View::hold(int ms)
{
    m_holdMs = std::max(m_holdMs, ms);
    return m_holdMs;
}

void V2View::tick()
{
    // Before the first page there is nothing to turn, so no hold, cursor or rotation time is used
    // up.
    if (m_loop->isClosed() || !m_loop->hasPage())
        return;
    bool changed = false;
    // Counted down before held() is asked, so a hold of 30000 lets rotation count again on the
    // 30th tick itself.
    if (m_holdMs > 0)
        m_holdMs -= 1000;
    // The cursor's time stands still while a modal is open, since keys go to the modal then and
    // can't renew it.
    if (m_cursor && !m_modalRequest) {
        m_cursorMs -= 1000;
        if (m_cursorMs <= 0) {
            m_cursor.reset();
            changed = true;
        }
    }
    if (!held()) {
        m_rotateMs += 1000;
        // With the fallback of 10000 the tenth free tick turns the pages. A block on page 2 of 3
        // goes to (2 + 1) % 3 = 0. The count restarts even if no block had a second page.
        if (m_rotateMs >= ms("page_ms", 10000)) {
            for (const QString &id : pagingBlocks()) {
                auto it = m_blocks.find(id);
                if (it == m_blocks.end() || it->second.pageCount() < 2)
                    continue;
                it->second.page = (it->second.page + 1) % it->second.pageCount();
                changed = true;
            }
            m_rotateMs = 0;
        }
    } else if (rotationRunsWhileHeld()) {
        // The page period goes on during a pause or an open detail: once they end, a page
        // that has been shown long enough turns at the next tick.
        m_rotateMs = int(std::min<qint64>(m_rotateMs + 1000, ms("page_ms", 10000)));
    }
    // What a tick asks for follows the time, which no content key holds.
    const bool asked = onTick();
    // Raising both ages rules out reuse by place and by key. A turned page or an expired cursor
    // raises neither, so that rebuild can place its old lines again.
    if (asked) {
        ++m_linesAge;
        ++m_allLinesAge;
    }
    if (asked || changed)
        rebuild();
}

// ---- texts

const QHash<QString, QStringList> &V2View::builtInCopy()
{
    return v2Texts().copy;
}

// A language without its own message gets the English one. The result is still empty if the table
// could not be read.
QString V2View::failureText(const QString &lang)
{
    const QString text = v2Texts().failure.value(lang);
    return text.isEmpty() ? v2Texts().failure.value(QStringLiteral("en")) : text;
}

// The page's own copy wins whenever it has the key, even with an empty text. Otherwise the
// fallback list is read at the language's position: "tl" is entry 3, so a list of three texts
// gives an empty string. modalConfig relies on empty meaning that there is no text.
QString V2View::t(const QString &key) const
{
    const auto own = m_pageHead.copy.constFind(key);
    if (own != m_pageHead.copy.cend())
        return *own;
    const QStringList entry = fallbackCopy().value(key);
    const int index = langIndex(m_lang);
    return index < entry.size() ? entry[index] : QString();
}

// Puts the value in place of each {n}: a text "{n} min" with "5" becomes "5 min".
QString V2View::fmt(const QString &key, const QString &value) const
{
    return t(key).replace(QStringLiteral("{n}"), value);
}

QString V2View::fmt(const QString &key, qint64 value) const
{
    return fmt(key, QString::number(value));
}

// ---- modal

VaduModalConfig V2View::modalConfig(const VaduMetrics &m)
{
    // Made for the first modal and then kept, because the config carries a bare pointer to it and
    // later configs share the same bridge.
    if (!m_files)
        m_files = std::make_unique<VaduFileBridge>(m_source);
    VaduModalConfig config;
    config.request = m_modalRequest;
    config.metrics = m;
    const QPointer<V2View> self(this);
    // Copied so that the modal can still look up its own table after the view is gone, when self
    // is null.
    const QString lang = m_lang;
    // The modal's own texts ("m_loading" …) come from its table when the view has none.
    config.t = [self, lang](const QString &key) {
        const QString text = self ? self->t(key) : QString();
        return text.isEmpty() ? vaduModalCopy(key, lang) : text;
    };
    // Doesn't go through fmt: the empty text must be noticed before the number is filled in, so
    // that the modal's table can step in.
    config.fmt = [self, lang](const QString &key, qint64 n) {
        QString text = self ? self->t(key) : QString();
        if (text.isEmpty())
            text = vaduModalCopy(key, lang);
        return text.replace(QStringLiteral("{n}"), QString::number(n));
    };
    config.lang = m_lang;
    config.source = m_files.get();
    config.host = m_host;
    config.idleMs = ms("idle_ms", 90000);
    config.onClose = [self] {
        if (self)
            self->closeModal();
    };
    config.onOpen = [self](VaduModalRequest::Ptr request) {
        if (self)
            self->openModal(std::move(request));
    };
    // Comes last, so the hook sees a filled config and whatever it sets there stands.
    modalSetup(config);
    return config;
}

void V2View::openModal(VaduModalRequest::Ptr request)
{
    if (!request)
        return;
    // Must be stored before modalConfig runs, which copies m_modalRequest into the config. A
    // request made while a modal is open reuses that widget with a new config.
    m_modalRequest = std::move(request);
    const VaduMetrics m = m_frame->metrics();
    m_modalSize = {m.w, m.h};
    if (m_modal)
        m_modal->setConfig(modalConfig(m));
    else
        m_modal = vaduShowModal(m_frame, modalConfig(m));
    rebuild();
}

// Reached from the back handler, the remote and the modal itself. The check of the request makes a
// second call do nothing.
void V2View::closeModal()
{
    if (!m_modalRequest)
        return;
    // The cursor gets its full time again and the rotation is held, so the page doesn't turn or
    // lose the cursor right after the modal closes.
    m_cursorMs = kCursorMs;
    hold();
    m_modalRequest.reset();
    // The modal may be closing from inside its own event handler: it goes on the next turn.
    if (m_modal) {
        m_modal->hide();
        m_modal->deleteLater();
        // Forgotten at once, although deletion is still due, so that an openModal in the meantime
        // makes a new widget instead of configuring one about to go.
        m_modal = nullptr;
    }
    rebuild();
    if (ownsFocus())
        m_frame->setFocus();
}

// ---- build

void V2View::rebuild()
{
    m_frame->rebuild();
}

void V2View::flush()
{
    m_frame->flush();
}

// Raises both ages, so the rebuild finds no line to reuse. Needed when something changes that
// neither the page nor a content key shows.
void V2View::refreshLines()
{
    ++m_linesAge;
    ++m_allLinesAge;
    rebuild();
}

// True when what is on show could also serve a new page: it was built from a page at the present
// size, with the same head, texts and offline state, and no build is waiting or running.
bool V2View::pageMayStay() const
{
    const VaduMetrics m = m_frame->metrics();
    return m_builtPage && m_loop->hasPage() && !m_frame->pending() && !m_building &&
           !m_headChanged && m_builtSize == QSizeF(m.w, m.h) && m_builtAllAge == m_allLinesAge &&
           m_builtOffline == m_loop->offline();
}

// Decides what the coming build may reuse. With equal size and age, lines return by place. If only
// m_linesAge moved, say from 4 to 5 while m_allLinesAge stayed at 2, they return by content key.
// Otherwise nothing is kept.
void V2View::keepLines()
{
    const VaduMetrics m = m_frame->metrics();
    const QSizeF size(m.w, m.h);
    const bool sameSize = m_builtSize == size;
    const bool same = sameSize && m_builtAge == m_linesAge;
    // After a new page alone, lines whose content key is the same again are placed again.
    const bool keyed = sameSize && !same && m_builtAllAge == m_allLinesAge;
    // The comparisons above need the values of the content still on show, so these are overwritten
    // only afterwards.
    m_builtAge = m_linesAge;
    m_builtAllAge = m_allLinesAge;
    m_builtSize = size;
    dropKeptLines();
    // Set after dropKeptLines, which clears the flag. It stays true until build calls
    // dropKeptLines again, and pageMayStay is false for that time.
    m_building = true;
    const QList<QPointer<BlockCard>> cards = std::exchange(m_cards, {});
    if (!same && !keyed)
        return;
    handOverCards(cards, keyed);
}

// Takes over the item by making it a child of the keeper. A second item for the same block and
// line replaces the first, which is deleted.
void V2View::keepLine(const QString &block, int line, std::optional<int> cell, QSizeF size,
                      QGraphicsItem *item)
{
    if (!item)
        return;
    KeptLine &kept = m_kept[block][line];
    delete kept.item;
    kept = KeptLine{item, cell, size};
    item->setParentItem(keeper());
}

void V2View::keepKeyedLine(const QString &block, const QByteArray &key, std::optional<int> cell,
                           QSizeF size, QGraphicsItem *item)
{
    if (!item)
        return;
    m_keyed[block].insert(key, KeptLine{item, cell, size});
    item->setParentItem(keeper());
}

QGraphicsItem *V2View::keeper()
{
    if (!m_keeper) {
        // Within the scene, so that moving a line here and back costs no removal and no
        // second registration.
        auto *made = new V2Item;
        made->setObjectName(QStringLiteral("tv-v2-kept-lines"));
        m_frame->scene()->addItem(made);
        m_keeper = made;
    }
    return m_keeper;
}

// Hands out a kept line at most once, by place first and then by key, or null if the caller has to
// make it. The item stays a child of the keeper until the caller gives it another parent; without
// one it is deleted at the end of the build.
QGraphicsItem *V2View::takeLine(const QString &block, int line, std::optional<int> cell,
                                QSizeF size, const QByteArray &key)
{
    // A line of the same build or of an unchanged page, by its place.
    if (const auto found = m_kept.find(block); found != m_kept.end()) {
        const auto entry = found->find(line);
        if (entry != found->end() && entry->cell == cell && entry->size == size) {
            QGraphicsItem *item = entry->item;
            found->erase(entry);
            return item;
        }
    }
    // After a new page: a line on show that had the same key, at the same cell and box.
    if (key.isEmpty())
        return nullptr;
    const auto keyed = m_keyed.find(block);
    if (keyed == m_keyed.end())
        return nullptr;
    // Entries with an equal key follow each other, so the walk ends at the first other key. Equal
    // content isn't enough: the recorded cell, nullopt included, and the box have to match as
    // well.
    for (auto at = keyed->find(key); at != keyed->end() && at.key() == key; ++at) {
        if (at->cell != cell || at->size != size)
            continue;
        QGraphicsItem *item = at->item;
        keyed->erase(at);
        return item;
    }
    return nullptr;
}

// Runs twice per rebuild: from keepLines to start clean, and at the end of build. The tables are
// emptied along with the keeper, since deleting it deletes its child items and would leave their
// pointers dangling.
void V2View::dropKeptLines()
{
    m_kept.clear();
    m_keyed.clear();
    // The lines no build took go with their keeper.
    delete m_keeper;
    m_keeper = nullptr;
    m_building = false;
}

QMarginsF V2View::framePadding(const VaduMetrics &m) const
{
    return m.tall() ? QMarginsF(12, 10, 12, 6) : QMarginsF(8, 6, 8, 4);
}

V2TextStyle V2View::textStyle(const VaduMetrics &m)
{
    V2TextStyle style;
    style.color = QColor(tv_frame_style::kTextStyleBlack);
    style.size = m.fs();
    style.lineHeight = 1.2;
    return style;
}

void V2View::build(QGraphicsWidget *root, const VaduMetrics &m)
{
    m_frame->setBackground(frameBg());
    // The pictures of cards that none of the last two builds showed go (a switch between two
    // boards keeps both boards' pictures).
    const int builds = m_frame->buildCount();
    for (auto it = m_cardPictures.begin(); it != m_cardPictures.end();) {
        // Example: in build 10 a picture last used in build 8 stays, as 8 + 2 is not below 10, and
        // one from build 7 goes.
        if (it->build + 2 < builds)
            it = m_cardPictures.erase(it);
        else
            ++it;
    }
    // Recorded together with the offline state for pageMayStay, which compares both with the loop
    // when the next page arrives.
    m_builtPage = m_loop->hasPage();
    m_builtOffline = m_loop->offline();
    if (!m_loop->hasPage()) {
        buildPane(root, m);
    } else {
        const QMarginsF pad = framePadding(m);
        // When m.tall() is false, a 1920 by 1080 frame leaves the screen a box at (8, 6) of 1904
        // by 1070.
        screen(root, QRectF(0, 0, m.w, m.h).marginsRemoved(pad), m);
    }
    // Must follow screen, which is the last chance for kept lines to be taken. Without a page, all
    // of them go here.
    dropKeptLines();
    // The modal is configured for a frame size, so it gets a new config only when this build has
    // another size than the last one given to it.
    if (m_modal && QSizeF(m.w, m.h) != m_modalSize) {
        m_modalSize = {m.w, m.h};
        m_modal->setConfig(modalConfig(m));
    }
}

// Stands in until there is a page: a spinner while no error is known, otherwise an icon, the
// failure text and a button that loads again.
void V2View::buildPane(QGraphicsWidget *root, const VaduMetrics &m)
{
    auto *column = new V2Column(root);
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    if (!m_loop->error()) {
        column->add(new V2Spinner(40, QColor(tv_frame_style::kBuildPaneRoyalBlue)));
    } else {
        const QColor grey(tv_frame_style::kBuildPaneGreySlateGray);
        auto *icon = new V2Glyph(*Fa::icon(u"wifi"), 48, grey);
        icon->setStruck(true);
        icon->setObjectName(QStringLiteral("tv-v2-offline-icon"));
        column->add(icon);
        V2TextStyle style = textStyle(m);
        style.color = grey;
        style.weight = 700;
        auto *text = new V2Text(failureText(m_lang), style);
        text->setObjectName(QStringLiteral("tv-v2-failure"));
        column->add(text, 12);
        auto *retry = new V2Box;
        retry->border = QColor(tv_frame_style::kBuildPaneBorderRoyalBlue);
        retry->borderWidth = 1;
        retry->radius = 10;
        retry->minSize = {48, 44};
        retry->setChild(new V2Glyph(*Fa::icon(u"rotate-right"), 20,
                                    QColor(tv_frame_style::kBuildPaneRoyalBlue)));
        retry->setObjectName(QStringLiteral("tv-v2-retry"));
        retry->setOnTap(
            [this] { kDetach(m_loop->load(true), QStringLiteral("loading a TV page")); });
        column->add(retry, 12);
    }
    column->resize({m.w, m.h});
}

// ---- blocks and cursor

V2Block &V2View::block(const QString &id)
{
    // Creates an empty block for an unknown id. findBlock is the lookup that doesn't add one.
    return m_blocks[id];
}

// Pointers from findBlock to a dropped block dangle afterwards. The cursor isn't adjusted here;
// moveCursor clears it if its block is missing.
void V2View::dropBlocks(const std::function<bool(const QString &id)> &which)
{
    std::erase_if(m_blocks, [&which](const auto &entry) { return which(entry.first); });
}

const V2Block *V2View::findBlock(const QString &id) const
{
    auto it = m_blocks.find(id);
    return it == m_blocks.end() ? nullptr : &it->second;
}

// Makes a block of one line, for content that doesn't page but should be reachable by the cursor.
// Returns the cursor's cell if it is on that line, so the caller can mark it.
std::optional<int> V2View::staticLine(const QString &id, QList<std::function<void()>> cells)
{
    V2Line line;
    line.height = 1;
    line.cells = std::move(cells);
    block(id).layout({line}, 1'000'000'000);
    return cursorCell(id, 0);
}

std::optional<int> V2View::firstLine(const QString &id, bool last) const
{
    const V2Block *b = findBlock(id);
    if (!b)
        return std::nullopt;
    const auto [start, end] = b->range(b->page);
    std::optional<int> found;
    for (int i = start; i < end; ++i) {
        if (b->lines[i].cells.isEmpty())
            continue;
        if (!last)
            return i;
        found = i;
    }
    if (found)
        return found;
    for (int i = 0; i < b->lines.size(); ++i) {
        if (!b->lines[i].cells.isEmpty())
            return i;
    }
    return std::nullopt;
}

// Turns the block to the page of the line, and leaves the page alone if the line is already on
// show.
void V2View::showLine(const QString &id, int line)
{
    auto it = m_blocks.find(id);
    if (it == m_blocks.end())
        return;
    const auto [start, end] = it->second.range(it->second.page);
    if (line < start || line >= end)
        it->second.page = it->second.pageOf(line);
}

bool V2View::selectable(const QString &id) const
{
    const V2Block *b = findBlock(id);
    if (!b)
        return false;
    for (const V2Line &line : b->lines) {
        if (!line.cells.isEmpty())
            return true;
    }
    return false;
}

// Leaves the cursor as it is for an unknown block and clears it for one without selectable lines.
// It neither rebuilds nor turns the page, so the caller has to see to that.
void V2View::cursorTo(const QString &id, bool last)
{
    if (!findBlock(id))
        return;
    const std::optional<int> line = firstLine(id, last);
    if (line)
        m_cursor = V2Cursor{id, 0, *line};
    else
        m_cursor.reset();
}

std::optional<int> V2View::cursorCell(const QString &id, int line) const
{
    if (m_cursor && m_cursor->block == id && m_cursor->line == line)
        return m_cursor->cell;
    return std::nullopt;
}

void V2View::activateCell(const V2Cursor &cursor)
{
    const V2Block *b = findBlock(cursor.block);
    // The block may have got fewer lines or cells since the cursor was set, so each index is
    // checked before use.
    if (!b || cursor.line < 0 || cursor.line >= b->lines.size())
        return;
    const V2Line &line = b->lines[cursor.line];
    if (cursor.cell < 0 || cursor.cell >= line.cells.size() || !line.cells[cursor.cell])
        return;
    // The action may rebuild the block: run a copy.
    const std::function<void()> action = line.cells[cursor.cell];
    action();
}

// Returns whether the key was used. Back without a cursor or modal gives false, as does every key
// before the first page.
bool V2View::remoteKey(VaduKey key)
{
    if (!m_loop->hasPage())
        return false;
    if (m_modalRequest) {
        if (key == VaduKey::back)
            closeModal();
        else if (m_modal)
            m_modal->remote(key);
        // An open modal swallows every key, so the cursor underneath can't move.
        return true;
    }
    if (key == VaduKey::back) {
        if (!m_cursor)
            return false;
        m_cursor.reset();
        rebuild();
        return true;
    }
    hold();
    m_cursorMs = kCursorMs;
    if (!m_cursor) {
        // Without a cursor, left and right are first offered to sideKey. If it declines, the key
        // just brings up the cursor in the first selectable block and its direction isn't applied.
        if ((key == VaduKey::left || key == VaduKey::right) && sideKey(key))
            return true;
        for (const QString &id : firstOrder()) {
            if (!selectable(id))
                continue;
            // The first placement shows where the cursor is; it does not turn the page.
            if (const std::optional<int> line = firstLine(id)) {
                m_cursor = V2Cursor{id, 0, *line};
                rebuild();
            }
            break;
        }
        return true;
    }
    if (key == VaduKey::ok) {
        // A copy, because the action may clear or move m_cursor while activateCell still reads its
        // argument.
        const V2Cursor cursor = *m_cursor;
        activateCell(cursor);
        return true;
    }
    return moveCursor(key);
}

// Needs a cursor to be set. The move is tried inside the line, then among the block's lines, then
// through nav to another block.
bool V2View::moveCursor(VaduKey key)
{
    const V2Cursor cursor = *m_cursor;
    const V2Block *b = findBlock(cursor.block);
    // A new page may have removed the cursor's line. The key then just clears the cursor.
    if (!b || cursor.line < 0 || cursor.line >= b->lines.size()) {
        m_cursor.reset();
        rebuild();
        return true;
    }
    const int n = int(b->lines[cursor.line].cells.size());
    std::optional<V2Cursor> next;
    if (key == VaduKey::left && cursor.cell > 0) {
        next = V2Cursor{cursor.block, cursor.cell - 1, cursor.line};
    } else if (key == VaduKey::right && cursor.cell < n - 1) {
        next = V2Cursor{cursor.block, cursor.cell + 1, cursor.line};
    } else if (key == VaduKey::up || key == VaduKey::down) {
        const int step = key == VaduKey::down ? 1 : -1;
        // Passes over lines without cells and may leave the current page; showLine turns to the
        // new line below. The column is kept where possible: from cell 3 into a line of two cells
        // gives min(3, 1) = 1.
        for (int i = cursor.line + step; i >= 0 && i < b->lines.size(); i += step) {
            const int cells = int(b->lines[i].cells.size());
            if (cells > 0) {
                next = V2Cursor{cursor.block, std::min(cursor.cell, cells - 1), i};
                break;
            }
        }
    }
    if (!next) {
        // The navigation map: walk past neighbours without a selectable line, never in a circle.
        QStringList seen{cursor.block};
        QString id = nav(cursor.block, key);
        QString found;
        while (!id.isEmpty() && !seen.contains(id)) {
            if (selectable(id)) {
                found = id;
                break;
            }
            seen.append(id);
            id = nav(id, key);
        }
        if (found.isEmpty()) {
            // No block lies that way, so edgeKey may act on the key. It counts as used in either
            // case, and a rebuild follows only if edgeKey asks for one.
            if (edgeKey(key, cursor))
                rebuild();
            return true;
        }
        // Going up enters the next block at its last line on show, other directions at the first,
        // so the cursor arrives at the near side. Likewise left enters at the last cell, index 2
        // of three.
        const std::optional<int> line = firstLine(found, key == VaduKey::up);
        if (!line)
            return true;
        const int cells = int(m_blocks[found].lines[*line].cells.size());
        next = V2Cursor{found, key == VaduKey::left ? cells - 1 : 0, *line};
    }
    // The page must be turned before the rebuild, or the cursor would be on a line that isn't
    // drawn.
    showLine(next->block, next->line);
    m_cursor = next;
    rebuild();
    return true;
}
