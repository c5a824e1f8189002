/*
 * Builds a page with a lookup panel above the planned demands, and turns a code from the camera,
 * the scan target or the text field into an opened ticket. The three inputs meet in `find`, which
 * starts `runFind`; that asks the station for an id and hands it to `runOpen`, which pushes the
 * ticket screen and waits until it closes. The planned list runs separately: `plannedFor` stores
 * the reply in `m_page`, and `renderPlanned` draws from it, the panel's texts included. A
 * coroutine can resume after the screen is gone or its load is outdated, so a `QPointer` or the
 * load ticket is checked before members are used again.
 */
#include "screens/dadi_ticket/ticket_lookup_screen.h"

#include "core/detach.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "nav/area_registry.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/dadi_ticket/dadi_ticket_type.h"
#include "screens/dadi_ticket/model/ticket_args.h"
#include "screens/dadi_ticket/planned_demands.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr QColor kLookupSlate = KRole::kTextMuted;

/// The QR tile of the lookup panel: a blue gradient square with a white QR icon.
class LookupIconTile final : public QWidget {
public:
    // The starting size; `arrangeLookup` sets 48 or 52 afterwards, and painting follows the actual
    // size.
    explicit LookupIconTile(QWidget *parent) : QWidget(parent) { setFixedSize(48, 48); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient fill(0, 0, width(), height());
        fill.setColorAt(0, DadiTokens::kLookupFrom);
        fill.setColorAt(1, KRole::kAccentStrong);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()), 12, 12);
        // The icon takes half the tile and is centred: a 48 tile gives a 24 icon at offset 12, a
        // 52 tile a 26 icon at 13.
        const int side = width() / 2;
        painter.drawPixmap(
            QRect((width() - side) / 2, (height() - side) / 2, side, side),
            KIcons::pixmap(QStringLiteral("qr_code_2"), side, Qt::white, devicePixelRatioF()));
    }
};

} // namespace

// The labels and buttons are created without text here; the closing `renderPlanned` call fills
// them, so that the same code serves the first showing and every later reply.
TicketLookupScreen::TicketLookupScreen(DadiApi &api, DadiS texts, QString label, QWidget *parent)
    : KScreen(parent), m_api(api), m_texts(std::move(texts)), m_label(std::move(label))
{
    setObjectName(QStringLiteral("TicketLookupScreen"));
    const KPageFrame frame = kPageFrame(this, QStringLiteral("ticket-lookup"));
    frame.bar->setTitle(m_label);
    frame.bar->addTrailing(new HidScanButton(frame.bar));
    QScrollArea *scroll = frame.scroll;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("ticket-lookup-page"));
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(
        QStringLiteral("QWidget#ticket-lookup-page { background: " KCSS_SURFACE_MUTED "; }"));
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 16, 16, 16);
    m_column->setSpacing(14);

    // The lookup panel.
    auto *panel = new QWidget(content);
    panel->setObjectName(QStringLiteral("ticket-lookup-panel"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("QWidget#ticket-lookup-panel { background: white; "
                                        "border: 1px solid " KCSS_FLOOR_BORDER
                                        "; border-radius: 14px; }"));
    m_lookupBox = new QVBoxLayout(panel);
    m_lookupBox->setContentsMargins(16, 16, 16, 16);
    m_lookupBox->setSpacing(KTheme::kSpaceM);
    m_iconTile = new LookupIconTile(panel);
    // The text lines and the controls each sit in a widget of their own, so `arrangeLookup` can
    // move them between one row and two without touching their contents.
    m_textColumn = new QWidget(panel);
    auto *textLines = new QVBoxLayout(m_textColumn);
    textLines->setContentsMargins(0, 0, 0, 0);
    textLines->setSpacing(2);
    auto *title = new KKitLabel(QString(), dadi_ticket_type::kTicketLookupScreenTitleBoldPx,
                                QFont::Bold, KRole::kText, m_textColumn);
    title->setObjectName(QStringLiteral("ticket-lookup-title"));
    title->setWordWrap(true);
    textLines->addWidget(title);
    m_title = title;
    auto *hint = new KKitLabel(QString(), dadi_ticket_type::kTicketLookupScreenHintNormalPx,
                               QFont::Normal, kLookupSlate, m_textColumn);
    hint->setObjectName(QStringLiteral("ticket-lookup-hint"));
    hint->setWordWrap(true);
    textLines->addWidget(hint);
    m_hint = hint;

    m_controls = new QWidget(panel);
    auto *controls = new QHBoxLayout(m_controls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(KTheme::kSpaceS);
    m_scan = new QPushButton(KIcons::named(QStringLiteral("photo_camera"), Qt::white), QString(),
                             m_controls);
    m_scan->setObjectName(QStringLiteral("ticket-lookup-scan"));
    m_scan->setStyleSheet(
        QStringLiteral("QPushButton { background: " KCSS_FLOOR_ACCENT
                       "; color: white; border: none; border-radius: 10px; "
                       "min-height: 62px; max-height: 62px; padding: 0 14px; font-size: %1px; "
                       "font-weight: bold; }\n"
                       "QPushButton:disabled { background: " KCSS_ACCENT_LINE_STRONG "; }")
            .arg(dadi_ticket_type::kLookupScanCssPx));
    connect(m_scan, &QPushButton::clicked, this,
            [this] { kDetach(scan(), QStringLiteral("scanning a work order")); });
    controls->addWidget(m_scan);
    m_field = new QLineEdit(m_controls);
    m_field->setObjectName(QStringLiteral("ticket-lookup-field"));
    m_field->setMinimumHeight(62);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: " KCSS_SURFACE_MUTED
                       "; border: 1px solid " KCSS_BORDER "; "
                       "border-radius: 10px; padding: 0 12px; font-size: %1px; }")
            .arg(dadi_ticket_type::kLookupFieldCssPx));
    connect(m_field, &QLineEdit::returnPressed, this, [this] { find(m_field->text()); });
    controls->addWidget(m_field, 1);
    m_open = new QPushButton(KIcons::named(QStringLiteral("arrow_forward"), Qt::white), QString(),
                             m_controls);
    m_open->setObjectName(QStringLiteral("ticket-lookup-open"));
    // The reversed direction puts the arrow after the text instead of before it.
    m_open->setLayoutDirection(Qt::RightToLeft);
    m_open->setStyleSheet(QStringLiteral("QPushButton { background: " KCSS_FLOOR_INK
                                         "; color: white; border: none; border-radius: 10px; "
                                         "min-height: 62px; max-height: 62px; padding: 0 16px; "
                                         "font-size: %1px; font-weight: bold; }\n"
                                         "QPushButton:disabled { background: " KCSS_FLOOR_MUTED
                                         "; }")
                              .arg(dadi_ticket_type::kLookupOpenCssPx));
    connect(m_open, &QPushButton::clicked, this, [this] { find(m_field->text()); });
    controls->addWidget(m_open);
    m_column->addWidget(panel);

    m_spinner = new KLoading(content);
    m_spinner->setObjectName(QStringLiteral("ticket-lookup-loading"));
    m_column->addWidget(m_spinner);
    // This stretch has to stay the last item: `renderPlanned` inserts the list at `count() - 1`,
    // just before it.
    m_column->addStretch(1);
    scroll->setWidget(content);

    HidScanTarget::Options target;
    target.id = QStringLiteral("ticket-lookup");
    target.labels.insert(QStringLiteral("pt"), QStringLiteral("Consulta da OS (QR)"));
    target.labels.insert(QStringLiteral("jp"), QStringLiteral("案件照会（QR）"));
    target.labels.insert(QStringLiteral("en"), QStringLiteral("Order lookup (QR)"));
    // The target asks this at scan time, so it holds a `QPointer` and refuses once the screen is
    // gone. While a lookup runs it refuses too, which keeps a second read from starting another
    // ticket.
    target.acceptWhen = [self = QPointer<TicketLookupScreen>(this)] {
        return self && !self->m_busy;
    };
    m_scanTarget = new HidScanTarget(this, target, [this](QString text, ScanRead) { find(text); });

    // Both calls use the widgets made above and so must come last. The lookup box is still empty
    // at this point, which makes `arrangeLookup` lay it out even though `m_wide` already has its
    // narrow value.
    arrangeLookup();
    renderPlanned();
}

TicketLookupScreen::~TicketLookupScreen() = default;

PlannedDemandsPanel *TicketLookupScreen::planned() const
{
    return m_planned;
}

// The text sent with the planned page wins when it is not empty; otherwise the app's own text is
// used, so a label does not go blank because the server left it out.
QString TicketLookupScreen::serverText(const char *key, const QString &fallback) const
{
    const QString text = m_page.text(QString::fromLatin1(key));
    return text.isEmpty() ? fallback : text;
}

void TicketLookupScreen::arrangeLookup()
{
    // The window's width decides, not this widget's: 900 is still narrow, 901 is wide.
    const bool wide = window()->width() > 900;
    // Resizing calls this often, so an unchanged mode returns early. The count check lets the very
    // first call through.
    if (wide == m_wide && m_lookupBox->count() > 0)
        return;
    m_wide = wide;
    // Taken out of whatever row held them, then laid out again.
    while (QLayoutItem *item = m_lookupBox->takeAt(0)) {
        if (QLayout *inner = item->layout()) {
            // Deleting a layout item leaves its widget alive, so the tile, the text column and the
            // controls survive and are added again below. The inner row is emptied first, then
            // deleted itself as `item`.
            while (QLayoutItem *child = inner->takeAt(0))
                delete child;
        }
        delete item;
    }
    m_iconTile->setFixedSize(wide ? 52 : 48, wide ? 52 : 48);
    auto *top = new QHBoxLayout;
    top->setSpacing(14);
    top->addWidget(m_iconTile, 0, Qt::AlignTop);
    if (wide) {
        // The stretch factors share the row 10 to 16, giving the field and its buttons the larger
        // part.
        top->addWidget(m_textColumn, 10);
        top->addWidget(m_controls, 16);
        m_lookupBox->addLayout(top);
    } else {
        top->addWidget(m_textColumn, 1);
        m_lookupBox->addLayout(top);
        m_lookupBox->addWidget(m_controls);
    }
}

void TicketLookupScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    arrangeLookup();
}

void TicketLookupScreen::setBusy(bool busy)
{
    // The flag is stored besides disabling the buttons because the scan target's `acceptWhen`
    // reads it.
    m_busy = busy;
    m_scan->setEnabled(!busy);
    m_open->setEnabled(!busy);
}

void TicketLookupScreen::renderPlanned()
{
    // The casts are unchecked: `m_title` and `m_hint` are stored as plain widgets and must remain
    // labels. All texts are set again on each render, since a new page may bring other wording.
    static_cast<QLabel *>(m_title)->setText(serverText("lookup_title", m_texts.scanDemand()));
    static_cast<QLabel *>(m_hint)->setText(serverText("lookup_hint", m_texts.lookupHint()));
    m_scan->setText(serverText("scan_demand", m_texts.scanDemand()));
    m_field->setPlaceholderText(serverText("code_placeholder", m_texts.demandCode()));
    m_open->setText(serverText("open", m_texts.open()));
    m_spinner->setVisible(m_loading);
    if (m_loading || m_page.rows.isEmpty()) {
        // Deleting the panel clears the `QPointer` by itself, and deleting null does nothing. The
        // next page with rows therefore builds a new panel.
        delete m_planned.data();
        return;
    }
    if (!m_planned) {
        // The panel keeps these callbacks, so they hold a guarded pointer instead of `this`.
        const QPointer<TicketLookupScreen> self(this);
        m_planned = new PlannedDemandsPanel(
            m_api, m_texts,
            [self](qint64 id) {
                if (self)
                    self->openPlanned(id);
            },
            [self]() -> QCoro::Task<void> { return TicketLookupScreen::reloadOf(self); });
        // With the lookup panel, the spinner and the stretch in the column, the count is 3 and the
        // list goes in at index 2, between spinner and stretch.
        m_column->insertWidget(m_column->count() - 1, m_planned);
    }
    // An existing panel is kept across reloads and just receives the new page.
    m_planned->setPage(m_page);
}

QCoro::Task<void> TicketLookupScreen::load(KLoadTicket ticket)
{
    return plannedFor(ticket);
}

QCoro::Task<void> TicketLookupScreen::loadPlanned()
{
    // Taking a new ticket outdates the loads still under way, so their late replies are dropped in
    // `plannedFor`.
    return plannedFor(nextTicket());
}

// Static, with the pointer passed by value: the coroutine's frame then owns its copy and does not
// depend on the lambda that called it, nor on the screen being alive at the start.
QCoro::Task<void> TicketLookupScreen::reloadOf(QPointer<TicketLookupScreen> screen)
{
    if (!screen)
        co_return;
    QCoro::Task<void> loading = screen->loadPlanned();
    co_await std::move(loading);
}

QCoro::Task<void> TicketLookupScreen::plannedFor(KLoadTicket ticket)
{
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(
            QString::fromLatin1(kPath), {{QStringLiteral("op"), QStringLiteral("planned")}});
        const kjson::Object reply = co_await std::move(getting);
        // The ticket is tested before the first member is written, so an outdated reply can
        // neither replace a newer page nor hide its spinner.
        if (!ticket)
            co_return;
        m_page = DadiPlannedPage::fromJson(reply);
        m_loading = false;
        loadCycle().setHasContent(true);
        renderPlanned();
    } catch (...) {
        // An outdated failure is dropped just like an outdated reply. A current one ends the
        // spinner and leaves `m_page` alone: earlier rows stay, and after a failed first load
        // there is no panel.
        if (!ticket)
            co_return;
        // No message: the list stays as it was.
        m_loading = false;
        renderPlanned();
    }
}

void TicketLookupScreen::find(const QString &text)
{
    // Blank input is ignored without a message; otherwise the trimmed text is sent, so " 123 " is
    // looked up as "123".
    if (text.trimmed().isEmpty())
        return;
    kDetach(runFind(text.trimmed()), QStringLiteral("looking a work order up"));
}

// The text is taken by value because the coroutine still needs it after the request, when the
// caller's string may be gone.
QCoro::Task<void> TicketLookupScreen::runFind(QString text)
{
    QPointer<TicketLookupScreen> self(this);
    setBusy(true);
    std::optional<qint64> ticketId;
    QString failure;
    try {
        QCoro::Task<kjson::Object> getting = m_api.getJson(
            QString::fromLatin1(kPath),
            {{QStringLiteral("op"), QStringLiteral("lookup")}, {QStringLiteral("q"), text}});
        const kjson::Object reply = co_await std::move(getting);
        if (!self)
            co_return;
        // An id above 0 counts as found. With 0 or less the message is taken from the reply
        // itself, so a refusal shows the station's reason.
        if (const qint64 id = dadiTicketLookupId(reply); id > 0)
            ticketId = id;
        else
            failure = dadiMsgOf(reply, m_texts);
    } catch (...) {
        if (!self)
            co_return;
        failure = m_texts.loadError();
    }
    if (ticketId) {
        // The scanned text is read a second time for the material to focus on. Waiting here keeps
        // the screen busy until the ticket closes, and the planned list is not reloaded
        // afterwards.
        QCoro::Task<void> opening = runOpen(*ticketId, dadiQrMaterialId(text), false);
        co_await std::move(opening);
    } else {
        dadiToast(this, failure, false);
    }
    if (self)
        self->setBusy(false);
}

void TicketLookupScreen::openPlanned(qint64 id)
{
    // Material id 0 stands for no focus. The reload is requested because the work done in the
    // ticket may have changed the planned list.
    kDetach(runOpen(id, 0, true), QStringLiteral("opening a planned demand"));
}

QCoro::Task<void> TicketLookupScreen::runOpen(qint64 id, qint64 focusMaterialId, bool reloadAfter)
{
    QPointer<TicketLookupScreen> self(this);
    // Without a navigator around this widget nothing opens, and the coroutine ends before a screen
    // is created.
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator)
        co_return;
    DadiTicketArgs args;
    args.lang = m_texts.lang();
    args.ticketId = id;
    args.focusMaterialId = focusMaterialId;
    QWidget *screen = kMakeScreen(args);
    QCoro::Task<QVariant> pushing = navigator->push(dadiThemed(screen));
    co_await std::move(pushing);
    // The push resumes when the ticket has closed, by which time this screen may be gone as well;
    // the guard comes before the reload.
    if (!self || !reloadAfter)
        co_return;
    QCoro::Task<void> reloading = self->loadPlanned();
    co_await std::move(reloading);
}

QCoro::Task<void> TicketLookupScreen::scan()
{
    QPointer<TicketLookupScreen> self(this);
    QCoro::Task<std::optional<QString>> asking = scanQr(self.data(), m_texts, m_texts.scanOs());
    const std::optional<QString> code = co_await std::move(asking);
    // An empty optional means that no code was read, and nothing happens. A code goes through
    // `find`, so it gets the same trimming and blank check as typed text.
    if (self && code)
        self->find(*code);
}

void registerTicketLookupScreen(KAreaRegistry &registry)
{
    addDadiScreen(registry, QStringLiteral("TicketLookupScreen"),
                  [](DadiApi &api, const DadiS &texts, const kjson::Object &values) -> QWidget * {
                      return new TicketLookupScreen(api, texts,
                                                    kjson::str(kjson::at(values, "label")));
                  });
}
