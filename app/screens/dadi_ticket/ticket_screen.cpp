/*
 * Fetches one ticket as JSON, parses it into a page object and draws the whole screen from that
 * object. Nearly every change ends in render(), which throws the old widgets away and builds new
 * ones: a new answer, an error, another tab, another material filter, or a width that crosses the
 * wide limit. What must survive a rebuild, such as the chosen tab, the filter and the busy state,
 * is therefore kept in the screen and not in the widgets. Callbacks given to child widgets hold a
 * guarded pointer to the screen or are tied to its lifetime. Loads carry a ticket that is tested
 * after the wait, so an outdated reply changes nothing.
 */
#include "screens/dadi_ticket/ticket_screen.h"

#include "core/detach.h"
#include "core/lang.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "screens/dadi_ticket/ticket_files_tab.h"
#include "screens/dadi_ticket/ticket_gyoumu.h"
#include "screens/dadi_ticket/ticket_history_tab.h"
#include "screens/dadi_ticket/ticket_materials_tab.h"
#include "screens/work_orders/work_orders.h"
#include "ui/image/image.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

namespace {

constexpr QColor kTicketBlue = KRole::kFloorAccent;
constexpr QColor kTicketGrey = KRole::kFloorMuted;
constexpr QColor kTicketInk = KRole::kText;

/// The parts list reads through the floor client.
QCoro::Task<kjson::Object> ticketPieceLoad(DadiApi *api, QString path, kjson::Object query)
{
    // The path and query are parameters by value, so they live in the coroutine's frame across the
    // wait. The client is a bare pointer and has to outlive the request. Each value is turned into
    // text, since the client takes pairs of strings.
    DadiPairs pairs;
    for (const auto &entry : query)
        pairs.append({kjson::qstr(entry.key()), kjson::str(&entry.value())});
    QCoro::Task<kjson::Object> getting = api->getJson(std::move(path), std::move(pairs));
    co_return co_await std::move(getting);
}

// The loader keeps the client's address and not a copy, so it may be used for as long as the
// client lives. Each call starts a request of its own.
PieceLoader ticketPieceLoader(DadiApi &api)
{
    return [api = &api](QString path, kjson::Object query) {
        return ticketPieceLoad(api, std::move(path), std::move(query));
    };
}

/// One tab of the strip: icon (17), label (14.5, bold) and the count on its badge; the
/// selected one in blue over a 3 px line.
class TicketTab final : public KTappable {
public:
    // A count of zero or less becomes an empty text, and that empty text is what leaves the badge
    // out of both the measuring and the painting. Whether the tab is selected is settled here:
    // choosing another tab builds a new strip.
    TicketTab(QString icon, QString text, qint64 count, QColor badge, bool selected,
              QWidget *parent)
        : KTappable(parent), m_icon(std::move(icon)), m_text(std::move(text)),
          m_count(count > 0 ? QString::number(count) : QString()), m_badge(badge),
          m_selected(selected)
    {
        setAccessibleName(m_text);
        setCheckable(false);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] const QString &count() const { return m_count; }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override
    {
        const QFontMetrics metrics(KKitStyle::font(dadi_ticket_type::kTicketTabPx, QFont::Bold));
        // These widths repeat the steps in paintEvent, so both must change together. A label 60
        // wide gives 16 + 17 + 7 + 60 + 16 = 116; a badge of 18 adds 6 + 18 for 140. Painting then
        // puts the badge at 106 to 124, which leaves the same 16 at the end.
        int width = 16 + 17 + 7 + metrics.horizontalAdvance(m_text) + 16;
        if (!m_count.isEmpty())
            width += 6 + badgeWidth();
        return {width, 14 + metrics.height() + 14 + 3};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor ink = m_selected ? kTicketBlue : KRole::kTextSecondary;
        const QColor iconInk = m_selected ? kTicketBlue : KRole::kTextMuted;
        // The 3 px at the bottom belong to the selection line and are left out of the centring,
        // also on tabs that are not selected, so the label does not jump when the selection moves.
        const int mid = (height() - 3) / 2;
        int x = 16;
        painter.drawPixmap(QRect(x, mid - 8, 17, 17),
                           KIcons::pixmap(m_icon, 17, iconInk, devicePixelRatioF()));
        x += 17 + 7;
        const QFont font = KKitStyle::font(dadi_ticket_type::kTicketTabPx, QFont::Bold);
        painter.setFont(font);
        painter.setPen(ink);
        const int textWidth = QFontMetrics(font).horizontalAdvance(m_text);
        painter.drawText(QRect(x, 0, textWidth + 2, height() - 3), Qt::AlignVCenter | Qt::AlignLeft,
                         m_text);
        x += textWidth + 6;
        if (!m_count.isEmpty()) {
            const QRectF pill(x, mid - 9, badgeWidth(), 18);
            painter.setPen(Qt::NoPen);
            painter.setBrush(m_badge);
            painter.drawRoundedRect(pill, 5, 5);
            painter.setPen(Qt::white);
            painter.setFont(KKitStyle::font(dadi_ticket_type::kTicketTabBoldPx, QFont::Bold));
            painter.drawText(pill, Qt::AlignCenter, m_count);
        }
        if (m_selected)
            painter.fillRect(QRect(0, height() - 3, width(), 3), kTicketBlue);
        paintFeedback(painter);
    }

private:
    [[nodiscard]] int badgeWidth() const
    {
        // At least as wide as the badge is high (18), so a single digit gets a square. A number 7
        // wide would need 17 and gets 18; one 16 wide gets 26.
        return qMax(18, QFontMetrics(KKitStyle::font(dadi_ticket_type::kBadgeWidthPx, QFont::Bold))
                                .horizontalAdvance(m_count) +
                            10);
    }

    QString m_icon;
    QString m_text;
    QString m_count;
    QColor m_badge;
    bool m_selected;
};

/// A photo of the order as a 26 px square thumbnail: the picture cropped to fill it (a box
/// icon when it cannot be shown) under a thin rounded border; its name is the tooltip.
class TicketPhoto final : public QWidget {
public:
    static constexpr int kSide = 26;

    TicketPhoto(const DadiTicketPhoto &photo, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("dadi-ticket-photo"));
        setFixedSize(kSide, kSide);
        const QString &name = photo.name;
        // Qt shows tool tips that look like markup as rich text, so the name is escaped to have
        // its angle brackets appear as characters.
        setToolTip(name.toHtmlEscaped());
        setAccessibleName(name);
        const QString &url = photo.url;
        KImage::Options options;
        options.url = url;
        options.width = kSide;
        options.height = kSide;
        options.fit = KImage::Fit::Cover;
        options.radius = 4;
        options.resize = true;
        options.background = KRole::kSurfaceMuted;
        // The floor client's headers are added when there is a client and an address; otherwise
        // the options go out without them.
        if (DadiApi::hasInstance() && !url.trimmed().isEmpty())
            options.headers = DadiApi::instance().imageHeaders(url);
        auto *fallback = new QLabel;
        fallback->setAlignment(Qt::AlignCenter);
        fallback->setPixmap(KIcons::pixmap(QStringLiteral("inventory_2"), 14, KRole::kTextFaint,
                                           devicePixelRatioF()));
        options.fallback = fallback;
        m_image = new KImage(options, this);
        m_image->setObjectName(QStringLiteral("dadi-ticket-photo-image"));
        m_image->setGeometry(0, 0, kSide, kSide);
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The border is a widget of its own because a parent paints beneath its children: drawn by
        // the thumbnail itself, it would vanish under the picture.
        auto *frame = new Frame(this);
        frame->raise();
    }
    [[nodiscard]] KImage *image() const { return m_image; }

private:
    /// Draws the thin rounded border over the picture.
    class Frame final : public QWidget {
    public:
        explicit Frame(QWidget *parent) : QWidget(parent)
        {
            setAttribute(Qt::WA_TransparentForMouseEvents);
            setGeometry(0, 0, kSide, kSide);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter painter(this);
            kPaintBox(painter, rect(), Qt::NoBrush, KRole::kBorder, 4);
        }
    };

    KImage *m_image = nullptr;
};

/// The layer over the body while an action posts: translucent black with a spinner; it takes
/// every click so nothing below reacts.
class TicketBusyLayer final : public QWidget {
public:
    explicit TicketBusyLayer(QWidget *parent) : QWidget(parent)
    {
        // Starts hidden; setBusy shows it and placeBusyLayer keeps it over the body.
        setObjectName(QStringLiteral("dadi-ticket-busy"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new KLoading(this), 0, Qt::AlignCenter);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), kCssColor(KCSS_BLACK, 0x33));
    }
    // Qt passes an ignored mouse or wheel event on to the parent widget. Accepting it ends it at
    // this layer.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { event->accept(); }
    void wheelEvent(QWheelEvent *event) override { event->accept(); }
};

} // namespace

// Builds the parts that stay for the screen's lifetime: title, scan button, scroll area and busy
// layer. A material id of 1 or more opens the parts tab, so the list that shows that material is
// in front; otherwise the released steps come first. No request is started here.
DadiTicketScreen::DadiTicketScreen(DadiApi &api, DadiS texts, qint64 ticketId, QString step,
                                   QString action, QString stepKey, qint64 focusMaterialId,
                                   QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_ticketId(ticketId),
      m_step(std::move(step)), m_action(std::move(action)), m_stepKey(std::move(stepKey)),
      m_focusMaterialId(focusMaterialId),
      m_tab(focusMaterialId >= 1 ? QStringLiteral("pieces") : QStringLiteral("released"))
{
    setObjectName(QStringLiteral("DadiTicketScreen"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KRole::kSurfaceMuted);
    setPalette(palette);

    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("dadi-ticket"), frameOptions);
    KAppBar *bar = m_frame.bar;
    m_title = new KKitLabel(QStringLiteral("…"), dadi_ticket_type::kDadiTicketScreenTitleBlackPx,
                            QFont::Black, kTicketInk, bar);
    m_title->setObjectName(QStringLiteral("dadi-ticket-title"));
    bar->addLeading(m_title);
    m_scan = new QPushButton(bar);
    m_scan->setObjectName(QStringLiteral("dadi-ticket-scan-other"));
    m_scan->setIcon(KIcons::named(QStringLiteral("qr_code_scanner"), Qt::white));
    m_scan->setIconSize(QSize(20, 20));
    m_scan->setCursor(Qt::PointingHandCursor);
    m_scan->setStyleSheet(QStringLiteral(
        "QPushButton { background: " KCSS_FLOOR_ACCENT
        "; color: white; border: none; border-radius: 4px; "
        "min-height: 42px; padding: 0 14px; margin-right: 12px; font-weight: bold; }\n"
        "QPushButton:hover, QPushButton:pressed { background: " KCSS_FLOOR_ACCENT_HOVER "; }\n"
        "QPushButton:disabled { background: " KCSS_FLOOR_BLUE_RGBA_65 "; }"));
    // Hidden until a page is there; render() shows it then.
    m_scan->hide();
    connect(m_scan, &QPushButton::clicked, this, &DadiTicketScreen::scanOther);
    bar->addTrailing(m_scan);

    // The body shows the loading or error view of its own, or the page; the busy layer lies
    // over it.
    m_bodyHost = m_frame.bodyHost;
    m_bodyHost->setObjectName(QStringLiteral("dadi-ticket-body"));
    m_scroll = m_frame.scroll;
    m_busyLayer = new TicketBusyLayer(m_bodyHost);
    // The body can change its size without the screen doing so, and the busy layer is in no
    // layout, so it has to be told. The layer must exist before the filter is set, as the filter
    // moves it.
    m_bodyHost->installEventFilter(this);
    // Comes last because it uses every widget made above. With no page yet it draws the spinner.
    render();
}

DadiTicketScreen::~DadiTicketScreen() = default;

// The server's own name for the tab wins; the word for the language steps in when it is empty.
QString DadiTicketScreen::caseTabLabel(const DadiTicketPage &page, const QString &lang)
{
    return page.caseTab.isEmpty() ? KLang::casesName(lang) : page.caseTab;
}

// Three actions have a fixed word. For any other the step's status decides what pressing the
// button means: "paused" gives the word for resuming, "in_progress" the one for joining those at
// work, and any other status the one for starting.
QString DadiTicketScreen::actionLabel(const DadiS &texts, const QString &action,
                                      const DadiTicketStep &step)
{
    if (action == QLatin1String("complete"))
        return texts.complete();
    if (action == QLatin1String("pause"))
        return texts.pause();
    if (action == QLatin1String("problem"))
        return texts.problem();
    const QString status = step.status;
    if (status == QLatin1String("paused"))
        return texts.resume();
    if (status == QLatin1String("in_progress"))
        return texts.joinStep();
    return texts.start();
}

// Turns the reply to a posted action into the text to show and whether it succeeded. It works on
// its arguments alone and changes nothing on the screen.
std::pair<QString, bool> DadiTicketScreen::postOutcome(const kjson::Object &reply,
                                                       const DadiTicketStep &step,
                                                       const DadiS &texts)
{
    if (!kjson::isTrue(kjson::at(reply, "ok")))
        return {dadiMsgOf(reply, texts), false};
    QString text = kjson::str(kjson::at(reply, "message"));
    if (text.isEmpty()) {
        const QString error = kjson::str(kjson::at(reply, "error"));
        // Even a successful reply may carry an error text. One with a blank in it is taken for a
        // sentence and shown, for example "Step was already open"; a single word such as
        // "already_open" is taken for a code and replaced by the general "recorded" text.
        text = !error.isEmpty() && error.contains(QLatin1Char(' ')) ? error : texts.recorded();
    }
    // When the reply names an operator, the text says who did what: operator "Operator 4", step
    // "Cutting" and text "Saved" give "Operator 4 · Cutting — Saved". A reply without a step label
    // uses the label of the step that was acted on; without an operator the text stays as it is.
    if (const kjson::Object *action = kjson::obj(kjson::at(reply, "action"))) {
        const QString name = kjson::str(kjson::at(*action, "operator_name"));
        if (!name.isEmpty()) {
            QString stepName = kjson::str(kjson::at(*action, "step_label"));
            if (stepName.isEmpty())
                stepName = step.label;
            text = name + QStringLiteral(" · ") + stepName + QStringLiteral(" — ") + text;
        }
    }
    return {text, true};
}

QCoro::Task<void> DadiTicketScreen::load(KLoadTicket ticket)
{
    return loadAnswer(ticket);
}

// A load the caller can wait for: it draws a fresh ticket itself and finishes once the answer has
// been handled. The deadline button uses it to bring the ticket up to date.
QCoro::Task<void> DadiTicketScreen::loadNow()
{
    QCoro::Task<void> loading = loadAnswer(nextTicket());
    co_await std::move(loading);
}

QCoro::Task<void> DadiTicketScreen::loadAnswer(KLoadTicket ticket)
{
    // A former error is taken down before the request goes out, so a retry shows at once. What
    // appears is the last page if there is one, else the spinner.
    if (m_error) {
        m_error.reset();
        render();
    }
    DadiPairs query{{QStringLiteral("id"), QString::number(m_ticketId)}};
    // The station's step is sent along when the screen was opened with one; an empty one is left
    // out of the query.
    if (!m_step.isEmpty())
        query.append({QStringLiteral("step"), m_step});
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(QString::fromLatin1(kPath), query);
        kjson::Object reply = co_await std::move(getting);
        // Tested before any member is touched after the wait: a reply whose ticket no longer holds
        // is dropped, without storing or drawing anything. The handler below makes the same test
        // for failures.
        if (!ticket)
            co_return;
        // A refusal is an answer too: its message is shown in the error view. A page loaded
        // earlier stays stored, but render() puts the error first.
        if (!kjson::isTrue(kjson::at(reply, "ok"))) {
            m_error = dadiMsgOf(reply, m_texts);
            render();
            co_return;
        }
        DadiTicketPage page = DadiTicketPage::fromJson(reply);
        // The labels are taken from the page before it is moved away on the next line, and both
        // are in place before render() reads them.
        m_labels = DadiTicketLabels(page.labels);
        m_page = std::move(page);
        loadCycle().setHasContent(true);
        render();
        // The action the screen was opened with runs after the first good answer. The flag is set
        // before it starts, so the reload that may follow an action does not start it again. A
        // failed load leaves the flag alone, and a later retry can still run it.
        if (!m_autoDone && !m_action.isEmpty()) {
            m_autoDone = true;
            runAutoAction();
        }
    } catch (...) {
        if (!ticket)
            co_return;
        // The error is set but empty: there is no message from the server. Since the optional
        // holds a value, render() still draws the error view.
        m_error = QString();
        render();
    }
}

// Picks the step for the action given at opening: the first whose key matches, else the first one
// marked for this station. With neither, nothing happens. Needs a loaded page.
void DadiTicketScreen::runAutoAction()
{
    const QList<DadiTicketStep> &steps = m_page->steps;
    // A copy, not a pointer into the page: the action runs later from a timer, and another answer
    // may have replaced the page by then.
    std::optional<DadiTicketStep> found;
    for (const DadiTicketStep &step : steps) {
        if (step.key == m_stepKey) {
            found = step;
            break;
        }
    }
    if (!found) {
        for (const DadiTicketStep &step : steps) {
            if (step.stationFocus) {
                found = step;
                break;
            }
        }
    }
    if (!found)
        return;
    // Once the answer is laid out; the timer dies with the screen.
    QTimer::singleShot(0, this, [this, step = *found] { act(step, m_action); });
}

// Switches without a request, as the page already holds what the tabs show or hands them a loader.
// It may be called before the first answer: the key is kept, the spinner is drawn again, and the
// page opens on that tab when it arrives.
void DadiTicketScreen::selectTab(const QString &key)
{
    if (key == m_tab)
        return;
    m_tab = key;
    render();
}

void DadiTicketScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilds just when the width crosses the limit between the narrow and the wide form, not on
    // each step of a drag. The spinner and the error view have no wide form and are left alone.
    if (m_page && !m_error && wide() != m_renderedWide)
        render();
    placeBusyLayer();
}

bool DadiTicketScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_bodyHost && event->type() == QEvent::Resize)
        placeBusyLayer();
    // The event is passed on to the base class, so the body still handles its own resize.
    return KScreen::eventFilter(watched, event);
}

void DadiTicketScreen::placeBusyLayer()
{
    m_busyLayer->setGeometry(m_bodyHost->rect());
    // Widgets added to the body later are stacked above older ones, so the layer has to be brought
    // to the front again.
    m_busyLayer->raise();
}

// Locks or frees everything that could start a second action while one posts. It is also called at
// the end of each page build with the current state, because new cards and a new stacking order
// need it applied again.
void DadiTicketScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_scan->setEnabled(!busy);
    for (const QPointer<DadiStepCard> &card : m_cards) {
        // The guarded pointer is null for a card that has already been deleted with its content.
        if (card)
            card->setBusy(busy);
    }
    placeBusyLayer();
    // Without a page, or with an error showing, the layer stays hidden even when busy, so the
    // error view's retry button can be reached.
    m_busyLayer->setVisible(busy && m_page && !m_error);
}

// Draws the state as it is now: the error view, the spinner or the page, in this order of
// precedence. The header is updated in all three cases. The new content is built completely before
// the old one is taken out of the scroll area, and the scroll position is carried over.
void DadiTicketScreen::render()
{
    // The old cards go away with their content; addSteps fills the list again when the steps tab
    // is shown.
    m_cards.clear();
    QString title = QStringLiteral("…");
    if (m_page)
        title = m_labels.l("eyebrow", m_page->ticket.ref);
    m_title->setText(title);
    m_scan->setText(m_labels.l("scan_other", m_texts.scanOs()));
    m_scan->setVisible(m_page.has_value());
    m_scan->setEnabled(!m_busy);

    // Taken out at once, deleted later: a button of the old views may be what asked for this.
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    const QPointer<DadiTicketScreen> self(this);
    if (m_error || !m_page) {
        // takeWidget hands the old page back to the caller, who now has to delete it. It is
        // deleted later and not here, since one of its own buttons may be on the call stack.
        if (QWidget *old = m_scroll->takeWidget()) {
            old->hide();
            old->deleteLater();
        }
        if (m_error) {
            m_body = dadiLoadErrorView(
                m_texts, *m_error,
                [self] {
                    if (self)
                        self->reload();
                },
                m_bodyHost);
            m_body->setObjectName(QStringLiteral("dadi-ticket-error"));
        } else {
            auto *spinner = new QWidget(m_bodyHost);
            spinner->setObjectName(QStringLiteral("dadi-ticket-loading"));
            auto *layout = new QVBoxLayout(spinner);
            layout->addWidget(new KLoading(spinner), 0, Qt::AlignCenter);
            m_body = spinner;
        }
        m_frame.body->addWidget(m_body);
        m_frame.body->setCurrentWidget(m_body);
        // The new view was just added on top; the layer goes so that it does not cover it.
        m_busyLayer->hide();
        return;
    }

    const bool isWide = wide();
    // Kept for resizeEvent, which compares it with the current form to see whether a rebuild is
    // due.
    m_renderedWide = isWide;
    // Read while the old page is still in place; once it is taken out, the scroll bar loses its
    // range and with it this value.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi-ticket-content"));
    auto *column = new QVBoxLayout(content);
    const int side = isWide ? 24 : 12;
    column->setContentsMargins(side, 14, side, 32);
    column->setSpacing(0);
    column->addWidget(hero(m_page->ticket, isWide, content));
    column->addSpacing(14);
    column->addWidget(buildTabs(content));
    column->addSpacing(KTheme::kSpaceM);
    addTabBody(column, isWide, content);
    column->addStretch(1);
    // The old content is taken out by hand because setWidget would delete it on the spot, together
    // with a tab or button whose click may still be running.
    if (QWidget *old = m_scroll->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    m_scroll->setWidget(content);
    m_frame.body->setCurrentWidget(m_scroll);
    // The scroll bar has no proper range until the new content is laid out, so the position is set
    // on the next turn of the event loop. A page that became shorter limits it to its own end. The
    // timer hangs on the scroll area and dies with it.
    QTimer::singleShot(0, m_scroll, [scroll = m_scroll, scrolled] {
        scroll->verticalScrollBar()->setValue(scrolled);
    });
    setBusy(m_busy);
}

// Builds the white box at the top, from general to particular: title, bands with reference, client
// and quantity, the summary lines, facts, the case strip, neighbours and hints. Parts without data
// are left out rather than shown empty. It reads the summary from the loaded page, so it must not
// be called without one.
QWidget *DadiTicketScreen::hero(const DadiTicketHeader &ticket, bool wide, QWidget *parent)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *eyebrowRow = new QHBoxLayout;
    eyebrowRow->setSpacing(6);
    auto *factory = new QLabel(inner);
    factory->setPixmap(
        KIcons::named(QStringLiteral("factory"), KRole::kTextSecondary).pixmap(14, 14));
    eyebrowRow->addWidget(factory);
    auto *eyebrow = new KKitLabel(m_labels.l("eyebrow"), dadi_ticket_type::kHeroEyebrowDemiBoldPx,
                                  QFont::DemiBold, KRole::kTextSecondary, inner);
    eyebrow->setObjectName(QStringLiteral("dadi-ticket-eyebrow"));
    eyebrow->setTextFormat(Qt::PlainText);
    eyebrowRow->addWidget(eyebrow, 1);
    column->addLayout(eyebrowRow);

    const QString &title = ticket.title;
    auto *name = new KKitLabel(title, wide ? 34 : 24, QFont::Black, KRole::kText, inner);
    name->setObjectName(QStringLiteral("dadi-ticket-name"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    column->addWidget(name);

    auto *row = new QWidget(inner);
    row->setObjectName(QStringLiteral("dadi-ticket-hero-row"));
    auto *flow = new KFlowLayout(row, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    const QString &ref = ticket.ref;
    const QString &refLabel = ticket.refLabel;
    // The label prepared by the server is preferred; the bare reference stands in when it is
    // empty.
    QWidget *refBand = dadiBand(QStringLiteral("view_column"), refLabel.isEmpty() ? ref : refLabel,
                                KRole::kAttentionDeep, row);
    refBand->setObjectName(QStringLiteral("dadi-ticket-ref"));
    flow->addWidget(refBand);
    const QString &client = ticket.client;
    if (!client.isEmpty()) {
        QWidget *clientBox = dadiChip(QStringLiteral("apartment"), client, row);
        clientBox->setObjectName(QStringLiteral("dadi-ticket-client"));
        flow->addWidget(clientBox);
    }
    const QString &quantity = ticket.quantity;
    if (!quantity.isEmpty()) {
        // Label and amount are joined, so "Qty" and "12" read "Qty: 12".
        QWidget *qtyBand = dadiBand(
            QString(), m_labels.l("piece_qty", m_texts.qty()) + QStringLiteral(": ") + quantity,
            KRole::kAccentStrong, row);
        qtyBand->setObjectName(QStringLiteral("dadi-ticket-qty"));
        flow->addWidget(qtyBand);
    }
    if (DadiTicketDeadlineButton::shows(ticket.deadlineEditor, m_ticketId)) {
        QPointer<DadiTicketScreen> screen(this);
        flow->addWidget(new DadiTicketDeadlineButton(
            m_api, m_texts, m_ticketId, ticket.deadlineEditor, ref + QStringLiteral(" · ") + title,
            false,
            [screen]() -> QCoro::Task<void> {
                // The callback can run long after the button was pressed, when the screen may be
                // gone; then the task ends without a request.
                if (!screen)
                    co_return;
                QCoro::Task<void> loading = screen->loadNow();
                co_await std::move(loading);
            },
            row));
    }
    column->addWidget(row);

    const DadiTicketSummary &summary = m_page->summary;
    auto *topRule = new QFrame(inner);
    topRule->setFixedHeight(1);
    topRule->setStyleSheet(QStringLiteral("background: " KCSS_BORDER ";"));
    column->addWidget(topRule);
    column->addWidget(summaryLines(summary, inner));
    // Null when there are no facts, and then no strip and no spacing for it is added.
    if (QWidget *facts = factsStrip(summary, inner))
        column->addWidget(facts);
    if (const std::optional<DadiGyoumuCase> &gyoumuCase = m_page->gyoumuCase) {
        const QPointer<DadiTicketScreen> self(this);
        column->addWidget(dadiGyoumuStrip(
            *gyoumuCase,
            [self] {
                if (self)
                    self->selectTab(QStringLiteral("gyoumu"));
            },
            inner));
    }
    // Either neighbour may be missing, for instance the previous one at the start of a row of
    // orders, so each button is tested for itself.
    if (summary.hasNav) {
        auto *navRow = new QWidget(inner);
        navRow->setObjectName(QStringLiteral("dadi-ticket-nav"));
        auto *navFlow = new KFlowLayout(navRow, 8, 8);
        navFlow->setContentsMargins(0, 0, 0, 0);
        const QString &pattern = summary.navLabel;
        if (summary.prev)
            navFlow->addWidget(navButton(*summary.prev, pattern, true, navRow));
        if (summary.next)
            navFlow->addWidget(navButton(*summary.next, pattern, false, navRow));
        column->addWidget(navRow);
        auto *rule = new QFrame(inner);
        rule->setObjectName(QStringLiteral("dadi-ticket-nav-rule"));
        rule->setFixedHeight(1);
        rule->setStyleSheet(QStringLiteral("background: " KCSS_BORDER ";"));
        column->addWidget(rule);
    }
    // Health is optional and is passed as a pointer into the page, null when absent. The grid
    // reads it while building and does not keep it.
    column->addWidget(
        infoGrid(summary.flowHint, summary.health ? &*summary.health : nullptr, wide, inner));
    QWidget *box = dadiWhiteBox(inner, 16, parent);
    box->setObjectName(QStringLiteral("dadi-ticket-hero"));
    return box;
}

// Three wrapping rows: materials with dates, photos and team; then times and schedule; then what
// remains and what is available. Each row is hidden when nothing was put into it, so an empty one
// takes neither height nor spacing.
QWidget *DadiTicketScreen::summaryLines(const DadiTicketSummary &summary, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(QStringLiteral("dadi-ticket-summary"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const auto line = [box, column](const char *name) {
        auto *row = new QWidget(box);
        row->setObjectName(QString::fromLatin1(name));
        auto *flow = new KFlowLayout(row, 8, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        column->addWidget(row);
        return std::pair{row, flow};
    };
    const auto text = [](const QString &value, const QColor &colour, QFont::Weight weight,
                         QWidget *owner) {
        auto *label = new KKitLabel(value, 13, weight, colour, owner);
        label->setTextFormat(Qt::PlainText);
        return label;
    };

    auto [first, firstFlow] = line("dadi-ticket-summary-1");
    for (const DadiTicketTonedText &material : summary.materials) {
        QWidget *pill = dadiPill(material.text, material.tone, first);
        pill->setObjectName(QStringLiteral("dadi-ticket-material"));
        firstFlow->addWidget(pill);
    }
    const QColor grey = KRole::kTextMuted;
    // Pairs of a pointer to the text and its colour, so the texts are not copied. The "none"
    // variants come in grey, and whichever texts are empty are skipped.
    for (const auto &[value, colour] :
         {std::pair{&summary.noMaterials, grey}, std::pair{&summary.eta, KRole::kFloorInk},
          std::pair{&summary.noEta, grey}}) {
        if (!value->isEmpty())
            firstFlow->addWidget(text(*value, colour, QFont::Normal, first));
    }
    const QList<DadiTicketPhoto> &photos = summary.photos;
    if (!photos.isEmpty()) {
        auto *strip = new QWidget(first);
        strip->setObjectName(QStringLiteral("dadi-ticket-photos"));
        auto *row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceXs);
        for (const DadiTicketPhoto &photo : photos)
            row->addWidget(new TicketPhoto(photo, strip));
        firstFlow->addWidget(strip);
    }
    const QList<kjson::Object> &team = summary.team;
    if (!team.isEmpty()) {
        auto *faces = new QWidget(first);
        faces->setObjectName(QStringLiteral("dadi-ticket-team"));
        auto *row = new QHBoxLayout(faces);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceXs);
        for (const kjson::Object &member : team)
            row->addWidget(new DadiFace(member, 26, faces));
        firstFlow->addWidget(faces);
    }
    first->setVisible(firstFlow->count() > 0);

    auto [second, secondFlow] = line("dadi-ticket-summary-2");
    for (const DadiTicketTime &time : summary.times) {
        auto *entry = new QLabel(second);
        entry->setObjectName(QStringLiteral("dadi-ticket-time"));
        // Rich text is needed for the bold value, so label and value are escaped: the one piece of
        // markup left is the bold around the value.
        entry->setTextFormat(Qt::RichText);
        entry->setText(time.label.toHtmlEscaped() + QStringLiteral(": <b>") +
                       time.value.toHtmlEscaped() + QStringLiteral("</b>"));
        secondFlow->addWidget(entry);
    }
    if (!summary.schedule.text.isEmpty())
        secondFlow->addWidget(dadiPill(summary.schedule.text, summary.schedule.tone, second));
    second->setVisible(secondFlow->count() > 0);

    auto [third, thirdFlow] = line("dadi-ticket-summary-3");
    for (const QString *value : {&summary.remaining, &summary.available}) {
        if (!value->isEmpty())
            thirdFlow->addWidget(text(*value, grey, QFont::Normal, third));
    }
    third->setVisible(thirdFlow->count() > 0);
    return box;
}

// Puts the reference in place of the first "%s": "Order %s" with "118" gives "Order 118". A
// pattern without a placeholder, the empty one included, gives "OS 118". The replacement is by
// position, so a "%s" inside the reference itself is left as it is.
QString DadiTicketScreen::navLabel(const QString &pattern, const QString &ref)
{
    const qsizetype at = pattern.indexOf(QStringLiteral("%s"));
    if (at < 0)
        return QStringLiteral("OS ") + ref;
    QString label = pattern;
    label.replace(at, 2, ref);
    return label;
}

// The button has no text of its own; a layout inside it holds the arrow, the label and the status
// badge. The arrow stands on the side it points to: before the label for the previous order, after
// it for the next.
QWidget *DadiTicketScreen::navButton(const DadiTicketNavTarget &target, const QString &pattern,
                                     bool previous, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(previous ? QStringLiteral("dadi-ticket-prev")
                                   : QStringLiteral("dadi-ticket-next"));
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: white; border: 1px solid " KCSS_BORDER_STRONG
                       "; border-radius: 8px; "
                       "min-height: 34px; padding: 0 8px; }\n"
                       "QPushButton:hover { background: " KCSS_SURFACE_SUBTLE "; }"));
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    const auto chevron = [button](const QString &icon) {
        auto *mark = new QLabel(button);
        mark->setPixmap(KIcons::named(icon, KRole::kTextBody).pixmap(16, 16));
        // The mouse passes through the parts to the button, so hovering and clicking work on its
        // whole face.
        mark->setAttribute(Qt::WA_TransparentForMouseEvents);
        return mark;
    };
    if (previous)
        row->addWidget(chevron(QStringLiteral("chevron_left")));
    auto *text =
        new KKitLabel(navLabel(pattern, target.ref), dadi_ticket_type::kNavButtonTextDemiBoldPx,
                      QFont::DemiBold, KRole::kTextBody, button);
    text->setObjectName(QStringLiteral("dadi-ticket-nav-label"));
    text->setTextFormat(Qt::PlainText);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    const QString &status = target.statusLabel;
    if (!status.isEmpty()) {
        auto *badge = dadiBsBadge(status, target.tone, {}, button);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(badge);
    }
    if (!previous)
        row->addWidget(chevron(QStringLiteral("chevron_right")));
    // A push button works out its size from its own text and icon, which are empty here. Without
    // this minimum the labels inside would be cut off.
    button->setMinimumWidth(row->sizeHint().width());
    // The id is copied because the target belongs to the page, which a later answer replaces.
    const qint64 id = target.id;
    connect(button, &QPushButton::clicked, this, [this, id] { openOther(id); });
    return button;
}

QWidget *DadiTicketScreen::factsStrip(const DadiTicketSummary &summary, QWidget *parent)
{
    const QStringList &facts = summary.facts;
    if (facts.isEmpty())
        return nullptr;
    auto *strip = new QFrame(parent);
    strip->setObjectName(QStringLiteral("dadi-ticket-facts"));
    strip->setStyleSheet(
        QStringLiteral("QFrame#dadi-ticket-facts { background: " KCSS_SURFACE_SUBTLE
                       "; border-top: 1px solid " KCSS_BORDER "; "
                       "border-bottom: 1px solid " KCSS_BORDER "; }"));
    auto *flow = new KFlowLayout(strip, 0, 0);
    flow->setContentsMargins(0, 0, 0, 0);
    static const QStringList icons{QStringLiteral("lock_open"), QStringLiteral("qr_code"),
                                   QStringLiteral("history")};
    for (qsizetype i = 0; i < facts.size(); ++i) {
        auto *cell = new QFrame(strip);
        cell->setObjectName(QStringLiteral("dadi-ticket-fact"));
        // The three icons repeat: facts 0, 1 and 2 take one each and fact 3 starts again with the
        // first. The name is kept as a property because it cannot be read back from the drawn
        // picture.
        cell->setProperty("icon", icons.at(int(i % 3)));
        cell->setStyleSheet(
            QStringLiteral("QFrame#dadi-ticket-fact { border-right: 1px solid " KCSS_BORDER
                           "; background: transparent; }"));
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(12, 8, 12, 8);
        row->setSpacing(6);
        auto *icon = new QLabel(cell);
        icon->setPixmap(KIcons::named(icons.at(int(i % 3)), KRole::kAccent).pixmap(16, 16));
        row->addWidget(icon);
        // The first fact alone is preceded by the released chip.
        if (i == 0) {
            auto *chip = new QLabel(summary.releasedText, cell);
            chip->setObjectName(QStringLiteral("dadi-ticket-released"));
            chip->setTextFormat(Qt::PlainText);
            chip->setStyleSheet(QStringLiteral("color: " KCSS_ACCENT_STRONG
                                               "; background: " KCSS_ACCENT_TINT
                                               "; border-radius: 9px; padding: 1px 7px; "
                                               "font-weight: bold;"));
            row->addWidget(chip);
        }
        auto *text = new KKitLabel(facts.at(i), dadi_ticket_type::kFactsStripTextBoldPx,
                                   QFont::Bold, KRole::kTextBody, cell);
        text->setObjectName(QStringLiteral("dadi-ticket-fact-text"));
        text->setTextFormat(Qt::PlainText);
        row->addWidget(text);
        flow->addWidget(cell);
    }
    return strip;
}

// The hint is shown in any case, the health panel when there is one. They stand side by side on a
// wide screen and below each other otherwise; without health the hint takes the full width.
QWidget *DadiTicketScreen::infoGrid(const QString &hint, const DadiTicketHealth *health, bool wide,
                                    QWidget *parent)
{
    const auto panel = [](const QString &name, const QString &ground, const QString &bar,
                          QWidget *owner) {
        auto *frame = new QFrame(owner);
        frame->setObjectName(name);
        // The name serves as the style's selector as well, so ground and bar apply to the panel
        // itself and are not inherited by the labels inside. It must therefore be the same name
        // that is set as the object name.
        frame->setStyleSheet(
            QStringLiteral("QFrame#%1 { background: %2; border-left: 4px solid %3; }")
                .arg(name, ground, bar));
        return frame;
    };
    auto *grid = new QWidget(parent);
    grid->setObjectName(QStringLiteral("dadi-ticket-info"));
    // Both branches are cast to the common base, since the conditional operator needs one type and
    // the two layout classes do not convert into each other.
    QBoxLayout *layout = wide && health ? static_cast<QBoxLayout *>(new QHBoxLayout(grid))
                                        : static_cast<QBoxLayout *>(new QVBoxLayout(grid));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    QFrame *hintPanel = panel(QStringLiteral("dadi-ticket-hint"), QStringLiteral(KCSS_CYAN_50),
                              QStringLiteral(KCSS_CYAN_600), grid);
    auto *hintRow = new QHBoxLayout(hintPanel);
    hintRow->setContentsMargins(12, 10, 12, 10);
    auto *info = new QLabel(hintPanel);
    info->setPixmap(KIcons::named(QStringLiteral("info"), DadiTokens::kHint).pixmap(16, 16));
    hintRow->addWidget(info, 0, Qt::AlignTop);
    auto *hintText = new KKitLabel(hint, dadi_ticket_type::kInfoGridHintTextNormalPx, QFont::Normal,
                                   DadiTokens::kHint, hintPanel);
    hintText->setObjectName(QStringLiteral("dadi-ticket-hint-text"));
    hintText->setTextFormat(Qt::PlainText);
    hintText->setWordWrap(true);
    hintRow->addWidget(hintText, 1);
    layout->addWidget(hintPanel, 1);
    if (!health)
        return grid;

    const QString &tone = health->tone;
    const KToneColors colors = kDadiHealthTones.of(tone);
    // Gives the colours in the "#RRGGBB" form that the style sheet takes, in capitals; the same
    // strings are kept as properties below.
    const QString ground = colors.bg.name().toUpper(), bar = colors.line.name().toUpper();
    const QColor ink = colors.fg;
    QFrame *healthPanel = panel(QStringLiteral("dadi-ticket-health"), ground, bar, grid);
    healthPanel->setProperty("ground", ground);
    healthPanel->setProperty("bar", bar);
    auto *healthRow = new QHBoxLayout(healthPanel);
    healthRow->setContentsMargins(12, 10, 12, 10);
    healthRow->setSpacing(10);
    healthRow->addWidget(dadiBsBadge(health->label, tone, {}, healthPanel), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(3);
    auto *line = new KKitLabel(health->line, dadi_ticket_type::kInfoGridLineNormalPx, QFont::Normal,
                               ink, healthPanel);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    lines->addWidget(line);
    {
        for (const QString &alert : health->alerts) {
            auto *entry = new KKitLabel(QStringLiteral("•  ") + alert,
                                        dadi_ticket_type::kInfoGridEntryDemiBoldPx, QFont::DemiBold,
                                        ink, healthPanel);
            entry->setObjectName(QStringLiteral("dadi-ticket-alert"));
            entry->setTextFormat(Qt::PlainText);
            entry->setWordWrap(true);
            lines->addWidget(entry);
        }
    }
    healthRow->addLayout(lines, 1);
    layout->addWidget(healthPanel, 1);
    return grid;
}

// Builds one tab for each key the page offers, in the page's order, inside a strip that scrolls
// sideways when the tabs do not fit. The row starts without a parent; setWidget makes it a child
// of the strip.
QWidget *DadiTicketScreen::buildTabs(QWidget *parent)
{
    const DadiTicketPage &page = *m_page;
    auto *strip = new QScrollArea(parent);
    strip->setObjectName(QStringLiteral("dadi-ticket-tabs"));
    strip->setFrameShape(QFrame::NoFrame);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setWidgetResizable(true);
    strip->setStyleSheet(QStringLiteral(
        "QScrollArea#dadi-ticket-tabs { background: white; border: 1px solid " KCSS_BORDER "; }\n"
        "QScrollBar:horizontal { height: 4px; background: transparent; }\n"
        "QScrollBar::handle:horizontal { background: " KCSS_BORDER_STRONG
        "; border-radius: 2px; }\n"
        "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }"));
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("dadi-ticket-tab-row"));
    row->setStyleSheet(QStringLiteral("QWidget#dadi-ticket-tab-row { background: white; }"));
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const QPointer<DadiTicketScreen> self(this);
    int height = 0;
    for (const QString &key : page.tabKeys()) {
        QString icon;
        QString text;
        // Stays 0 for the tabs that set no count, such as the parts and the case, and a count of 0
        // shows no badge.
        qint64 count = 0;
        QColor badge = kTicketGrey;
        if (key == QLatin1String("released")) {
            icon = QStringLiteral("lock_open");
            text = m_labels.l("released", m_texts.steps());
            count = page.summary.releasedCount;
            badge = kTicketBlue;
        } else if (key == QLatin1String("gyoumu")) {
            icon = QStringLiteral("account_tree");
            text = caseTabLabel(page, m_texts.lang());
        } else if (key == QLatin1String("pieces")) {
            icon = QStringLiteral("view_in_ar");
            text = PieceStrings(m_texts.lang()).t(QStringLiteral("tab"));
        } else if (key == QLatin1String("files")) {
            icon = QStringLiteral("folder_open");
            text = m_labels.l("files", m_texts.files());
            count = page.files.size();
        } else if (key == QLatin1String("materials")) {
            icon = QStringLiteral("inventory_2");
            text = m_labels.l("materials", m_texts.materials());
            count = page.materials.size();
        } else if (key == QLatin1String("history")) {
            icon = QStringLiteral("history");
            text = m_labels.l("history", m_texts.history());
            count = page.history.size();
        } else {
            // Every key not named above lands here and gets the time report's look, so a new kind
            // of tab needs a branch of its own.
            icon = QStringLiteral("work_outline");
            text = m_labels.l("time_report", QStringLiteral("QR"));
        }
        auto *tab = new TicketTab(icon, text, count, badge, key == m_tab, row);
        tab->setObjectName(QStringLiteral("dadi-ticket-tab-") + key);
        connect(tab, &QAbstractButton::clicked, this, [self, key] {
            if (self)
                self->selectTab(key);
        });
        height = qMax(height, tab->sizeHint().height());
        layout->addWidget(tab);
        // The strip is the timer's context and the tab lives inside it: if the strip is deleted
        // first, the call is dropped and the tab pointer is not used.
        if (key == m_tab) {
            // The strip is built again with every answer and tab: keep the chosen tab in view.
            QTimer::singleShot(0, strip, [strip, tab] { strip->ensureWidgetVisible(tab, 24, 0); });
        }
    }
    layout->addStretch(1);
    strip->setWidget(row);
    // The tallest tab plus the border of 1 px above and below: tabs 48 high give a strip of 50.
    strip->setFixedHeight(height + 2);
    return strip;
}

// Adds the body of the chosen tab and returns at the first match. The steps come last as the
// general case: they appear for "released", for an unknown key, and for the case tab when the page
// does not offer it.
void DadiTicketScreen::addTabBody(QVBoxLayout *column, bool wide, QWidget *parent)
{
    const DadiTicketPage &page = *m_page;
    if (m_tab == QLatin1String("pieces")) {
        // The list fetches its parts itself through the loader and is created anew with each
        // rebuild. The focused material id is handed over each time.
        auto *pieces = new PieceDetailList(0, false, nullptr, m_ticketId, ticketPieceLoader(m_api),
                                           m_texts.lang(), m_focusMaterialId, true, parent);
        pieces->setObjectName(QStringLiteral("dadi-ticket-pieces"));
        column->addWidget(pieces);
        return;
    }
    if (m_tab == QLatin1String("history")) {
        column->addWidget(dadiHistoryTab(page.history, m_labels, m_texts, parent));
        return;
    }
    if (m_tab == QLatin1String("time")) {
        column->addWidget(dadiTimeTab(page.timeReport, m_labels, m_texts, parent));
        return;
    }
    if (m_tab == QLatin1String("files")) {
        column->addWidget(dadiFilesTab(page.files, wide, m_labels, m_texts, fileOpener(), parent));
        return;
    }
    if (m_tab == QLatin1String("materials")) {
        const QPointer<DadiTicketScreen> self(this);
        // The chosen filter comes from the screen, so it outlives the tab, which is built again
        // after each choice.
        column->addWidget(new DadiMaterialsTab(
            page.materials, page.materialFilters, m_materialFilter, m_labels, m_texts,
            [self](const QString &key) {
                if (self)
                    self->selectMaterialFilter(key);
            },
            parent));
        return;
    }
    // The chosen tab outlasts a reload, but the new answer may no longer include the case. The
    // check then falls through to the steps instead of leaving the body empty.
    if (m_tab == QLatin1String("gyoumu") && page.tabKeys().contains(m_tab)) {
        addGyoumuTab(column, wide, parent);
        return;
    }
    addSteps(column, wide, parent);
}

// Case, times and documents each depend on their own part of the answer. A page with times but no
// case shows the times alone, since addCaseDocuments returns at once without a case.
void DadiTicketScreen::addGyoumuTab(QVBoxLayout *column, bool wide, QWidget *parent)
{
    const DadiTicketPage &page = *m_page;
    if (const std::optional<DadiGyoumuCase> &gyoumuCase = page.gyoumuCase) {
        const QPointer<DadiTicketScreen> self(this);
        column->addWidget(dadiGyoumuCase(
            *gyoumuCase, wide,
            [self](qint64 id) {
                if (self)
                    self->openOther(id);
            },
            parent));
        column->addSpacing(10);
    }
    if (const std::optional<DadiGyoumuTime> &gyoumu = page.gyoumu) {
        column->addWidget(dadiGyoumuTime(*gyoumu, wide, m_texts.lang(), parent));
        column->addSpacing(10);
    }
    addCaseDocuments(column, wide, parent);
}

// Passes a null pointer when the page has no times section. The result may be null as well, and
// addSteps then adds neither the panel nor its spacing.
QWidget *DadiTicketScreen::stationProcessFiles(const QList<DadiTicketStep> &steps, QWidget *parent)
{
    return dadiStationProcessFiles(m_page->gyoumu ? &*m_page->gyoumu : nullptr, m_step, steps,
                                   m_texts.lang(), parent);
}

void DadiTicketScreen::addCaseDocuments(QVBoxLayout *column, bool wide, QWidget *parent)
{
    const std::optional<DadiGyoumuCase> &gyoumuCase = m_page->gyoumuCase;
    if (!gyoumuCase)
        return;
    column->addWidget(dadiGyoumuMaterials(*gyoumuCase, wide, parent));
    column->addWidget(dadiGyoumuDrawings(*gyoumuCase, wide, m_texts, fileOpener(), parent));
}

// One opener shared by the files tab and the case drawings. The list of files is read from the
// page at the moment of the tap, not when the widgets were built, and a tap after the screen or
// its page is gone does nothing.
std::function<void(const DadiTicketFile &)> DadiTicketScreen::fileOpener()
{
    const QPointer<DadiTicketScreen> self(this);
    return [self](const DadiTicketFile &file) {
        if (self && self->m_page)
            dadiOpenFile(self, file, self->m_page->files, self->m_ticketId, self->m_texts);
    };
}

void DadiTicketScreen::selectMaterialFilter(const QString &key)
{
    if (key == m_materialFilter)
        return;
    // Stored at once, so a second tap on the same filter is ignored even before the rebuild. The
    // timer checks page and error again, because a load may have failed in the meantime.
    m_materialFilter = key;
    // Rebuilt once the button's click has returned.
    QTimer::singleShot(0, this, [this] {
        if (m_page && !m_error)
            render();
    });
}

// Makes one card per step, then arranges the cards: in a single column when narrow, two to a row
// when wide. A page without steps shows a short text instead.
void DadiTicketScreen::addSteps(QVBoxLayout *column, bool wide, QWidget *parent)
{
    const DadiTicketPage &page = *m_page;
    const QList<DadiTicketStep> steps = page.orderedSteps();
    if (steps.isEmpty()) {
        auto *empty = new KKitLabel(m_texts.empty(), dadi_ticket_type::kAddStepsEmptyNormalPx,
                                    QFont::Normal, KRole::kTextMuted, parent);
        empty->setObjectName(QStringLiteral("dadi-ticket-no-steps"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(24, 24, 24, 24);
        column->addWidget(empty);
        return;
    }
    if (QWidget *panel = stationProcessFiles(steps, parent)) {
        column->addWidget(panel);
        column->addSpacing(10);
    }
    const QPointer<DadiTicketScreen> self(this);
    QList<DadiStepCard *> cards;
    for (const DadiTicketStep &step : steps) {
        DadiStepCardSetup setup;
        setup.step = step;
        setup.labels = m_labels;
        // Step and cut are captured by value: the card may call back after a new answer has
        // replaced the page they came from.
        setup.act = [self, step](const QString &action) {
            if (self)
                self->act(step, action);
        };
        setup.drawing = page.drawingFor(step);
        setup.drawingTexts = page.drawingTexts;
        setup.cut = page.cutFor(step);
        // The callback is set when the page has a cut for this step, and stays empty otherwise.
        if (setup.cut) {
            setup.onCut = [self, cut = *setup.cut, step] {
                if (self)
                    kDetach(self->cutFromStep(cut, step),
                            QStringLiteral("opening a step's cut labels"));
            };
        }
        setup.onParts = [self] {
            if (!self)
                return;
            kDetach(showPieceSheet(self, self->m_texts.lang(), ticketPieceLoader(self->m_api),
                                   self->m_ticketId),
                    QStringLiteral("opening the parts sheet"));
        };
        // The card is told the busy state at birth, so one built while an action posts starts out
        // locked. The screen's own list lets setBusy reach it afterwards.
        auto *card = new DadiStepCard(std::move(setup), m_texts, m_busy, parent);
        m_cards.append(card);
        cards.append(card);
    }
    if (!wide) {
        for (qsizetype i = 0; i < cards.size(); ++i) {
            if (i > 0)
                column->addSpacing(10);
            column->addWidget(cards.at(i));
        }
        return;
    }
    // Five steps give the rows 0 and 1, 2 and 3, then 4 and a gap. The equal stretch keeps the two
    // halves the same width.
    for (qsizetype i = 0; i < cards.size(); i += 2) {
        if (i > 0)
            column->addSpacing(10);
        auto *pair = new QWidget(parent);
        pair->setObjectName(QStringLiteral("dadi-ticket-step-row"));
        auto *row = new QHBoxLayout(pair);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        cards.at(i)->setParent(pair);
        row->addWidget(cards.at(i), 1);
        if (i + 1 < cards.size()) {
            cards.at(i + 1)->setParent(pair);
            row->addWidget(cards.at(i + 1), 1);
        } else {
            // Without this filler the last card of an odd number would spread over the whole row.
            auto *empty = new QWidget(pair);
            empty->setObjectName(QStringLiteral("dadi-ticket-step-gap"));
            row->addWidget(empty, 1);
        }
        column->addWidget(pair);
    }
}

// Replaces this screen by one for another order instead of stacking it on top. The station's step
// goes along; the opening action and its step key are passed as empty, so nothing is started on
// the other order by itself. A material id of 1 or more opens it on its parts. Without a navigator
// nothing happens.
void DadiTicketScreen::openOther(qint64 ticketId, qint64 focusMaterialId)
{
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        return;
    auto *next = new DadiTicketScreen(m_api, m_texts, ticketId, m_step, QString(), QString(),
                                      focusMaterialId);
    kDetach(navigator->replace(dadiThemed(next)), QStringLiteral("opening another work order"));
}

void registerDadiTicketScreen(KAreaRegistry &registry)
{
    // The function given here builds the screen from the values of the route. Action and opening
    // tab are optional, and a missing action becomes an empty text, which starts nothing.
    addDadiScreen(registry, QStringLiteral("DadiTicketScreen"),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      const DadiTicketArgs args = DadiTicketArgs::fromValues(values);
                      auto *screen = new DadiTicketScreen(api, texts, args.ticketId, args.step,
                                                          args.action.value_or(QString()),
                                                          args.stepKey, args.focusMaterialId);
                      // A tab named in the route overrides the one the constructor chose, also the
                      // parts tab picked for a focused material. It is set before the first
                      // answer, so the page opens on it directly.
                      if (const QString open = args.open.value_or(QString()); !open.isEmpty())
                          screen->selectTab(open);
                      return screen;
                  });
}
