/*
 * Shows the list of payment statements with its filters, its pager and, for users who may edit,
 * the creation, confirmation and deletion of statements. The filter members feed `query()`,
 * `load()` stores the answer in `m_data`, and `render()` builds the whole page again from it, so
 * widgets live only from one render to the next. Actions ask the user first, then go through
 * `post()`, which allows one at a time, shows the server's message and reloads. Opening a
 * statement pushes its detail page and waits for it to close; the list reloads only when that page
 * reports a change. Coroutines that go on using the screen after a wait check first that it still
 * exists, or that the load ticket still holds.
 */
#include "screens/mfg_payments/mfg_payments_screen.h"
#include "core/json_read.h"
#include "l10n/failure_text.h"
#include "screens/mfg_payments/model/mfg_payment_page.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/mfg_payments/mfg_payment_detail_page.h"
#include "screens/mfg_payments/mfg_payments_palette.h"
#include "screens/mfg_payments/mfg_payments_type.h"
#include "screens/mfg_payments/model/endpoints.h"
#include "screens/mfg_payments/mp_kit.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/confirm.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTimer>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcMfgPayments, "brisel.mfg_payments")

namespace mfg_payments_screen {

// The narrowest width, in pixels, of the side by side layout: 900 is wide, 899 stacks the parts.
constexpr int kWide = 900;

QLabel *dot()
{
    return kKitText(QStringLiteral("·"), mfg_payments_type::kSeparatorDotPx, QFont::Bold,
                    mppal::kMuted);
}

// The label is fixed to `size` and scales its pixmap to fit, so the layout does not depend on how
// many pixels the pixmap really has.
QLabel *icon(const QString &name, int size, const QColor &color)
{
    auto *label = new QLabel;
    label->setPixmap(KIcons::pixmap(name, size, color, 2.0));
    label->setFixedSize(size, size);
    label->setScaledContents(true);
    return label;
}

/// A caption over a field, `width` wide.
QWidget *labelled(const QString &caption, QWidget *field, int width)
{
    // The fixed width is that of the whole box, caption included, so a long caption cannot widen
    // its field. The layout makes the box the parent of `field`.
    auto *box = new QWidget;
    box->setFixedWidth(width);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        kKitText(caption, mfg_payments_type::kFieldCaptionPx, QFont::DemiBold, mppal::kMuted));
    column->addWidget(field);
    return box;
}

} // namespace mfg_payments_screen

// A `month` that is not a valid month becomes empty; `query()` then leaves it out and the first
// answer supplies the month to show. A `record` of 1 or more is opened by itself when the screen
// first shows.
MfgPaymentsScreen::MfgPaymentsScreen(qint64 record, QString month, QWidget *parent)
    : KScreen(parent), m_record(record), m_month(mpkit::isMonth(month) ? month : QString())
{
    setObjectName(QStringLiteral("MfgPaymentsScreen"));
    // A reload that fails does so silently, so the list already on screen stays usable.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("mfg-payments"));
    // The title comes from the application's own texts here, because the page's texts arrive with
    // the first answer; `render()` then replaces it.
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_mfg_payments")));
    m_frame.bodyHost->setObjectName(QStringLiteral("mfg-payments-body"));
    m_frame.loading->setObjectName(QStringLiteral("mfg-payments-loading"));
}

MfgPaymentsScreen::~MfgPaymentsScreen() = default;

// Looks the text up in the answer's labels. Before the first load there are none, and the key
// itself comes back.
QString MfgPaymentsScreen::t(const QString &key) const
{
    return m_data ? m_data->texts.label(key) : key;
}

// The server decides this with each answer; until the first one arrives the user may not edit.
bool MfgPaymentsScreen::canEdit() const
{
    return m_data && m_data->canEdit;
}

// Sends only what differs from the defaults: an empty month, an empty worker and page 1 are left
// out. With month "2024-05", no worker and page 3, the query holds op, month and page "3".
kjson::Object MfgPaymentsScreen::query() const
{
    kjson::Object q;
    q["op"] = "list";
    if (!m_month.isEmpty())
        q["month"] = kjson::jstr(m_month);
    if (!m_worker.isEmpty())
        q["worker"] = kjson::jstr(m_worker);
    if (m_page > 1)
        q["page"] = kjson::jstr(QString::number(m_page));
    return q;
}

// Changes the filter and its label but loads nothing; the list follows when `applyFilters()` runs.
// The label belongs to the last render, so it may not exist yet.
void MfgPaymentsScreen::setMonth(const QString &month)
{
    m_month = month;
    if (auto *label = qobject_cast<QLabel *>(m_monthText.data()))
        label->setText(m_month.isEmpty() ? QStringLiteral("----/--") : m_month);
}

// Only remembers the choice, as `setMonth()` does; the filter button applies it.
void MfgPaymentsScreen::setWorker(const QString &worker)
{
    m_worker = worker;
}

void MfgPaymentsScreen::applyFilters()
{
    // A new filter can give fewer pages than the old one, so the list starts again at the first.
    m_page = 1;
    reload();
}

void MfgPaymentsScreen::clearFilters()
{
    // With the month and the worker empty and page 1, the next query carries nothing but the
    // operation, and the month shown afterwards is the one in the answer. The filter fields need
    // no update here, since the render after the load builds them again.
    m_month.clear();
    m_worker.clear();
    m_page = 1;
    reload();
}

void MfgPaymentsScreen::goToPage(int page)
{
    // Zero and negative pages become 1. There is no upper limit here; the pager offers only pages
    // that the answer counted.
    m_page = std::max(1, page);
    reload();
}

void MfgPaymentsScreen::chooseManualWorker(const QString &value)
{
    // Group headings in the worker box carry a value that starts with "__g_". Such a value counts
    // as no choice, so a heading can never be posted as a worker's name.
    m_manualWorker = value.startsWith(QLatin1String("__g_")) ? QString() : value;
}

// Fetches the list for the current filters and draws it. The query is built when the request
// starts, so filter changes made during the wait do not alter it.
QCoro::Task<void> MfgPaymentsScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::mfg_payments::endpoints::kMfgPaymentPage.url(), query());
    const kjson::Object answer = co_await std::move(pending);
    // The ticket is checked before any member is touched: once it no longer holds, this answer
    // must not overwrite the state of a newer load.
    if (!ticket)
        co_return;
    MfgPaymentsPage page = MfgPaymentsPage::fromJson(answer);
    // The server's month wins over the one asked for, so the filter field, the next query and
    // newly opened statements all use the month that the rows belong to.
    m_month = page.month;
    m_data = std::move(page);
    render();
}

void MfgPaymentsScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // A show event comes each time the screen reappears, for instance on return from the detail
    // page. `m_opened` lets the given record open just once.
    if (m_opened || m_record < 1)
        return;
    m_opened = true;
    QPointer<MfgPaymentsScreen> self(this);
    // Waits for the event loop, so that the detail page is pushed after this show event has been
    // handled and not in the middle of it.
    QTimer::singleShot(0, this, [self] {
        if (self)
            kDetach(self->openStatement(self->m_record), QStringLiteral("opening a statement"));
    });
}

void MfgPaymentsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilds the page only when the width crosses the limit. Going from 950 to 920 pixels keeps
    // the widgets, and from 920 to 880 renders the stacked layout.
    if (m_data && isWide() != m_wideShown)
        render();
}

bool MfgPaymentsScreen::isWide() const
{
    return width() >= mfg_payments_screen::kWide;
}

// Locks or frees the registered buttons and shows the progress bar to match. A button without an
// action stays disabled even when the screen is idle.
void MfgPaymentsScreen::setBusy(bool busy)
{
    m_busy = busy;
    // The pointers are guarded because a render replaces the buttons; one that has been deleted
    // reads as null and is skipped.
    for (const QPointer<MpBtn> &button : std::as_const(m_busyButtons))
        if (button)
            button->setEnabled(!busy && button->hasAction());
    if (m_progress)
        m_progress->setVisible(busy);
}

// Registers a button that must not be pressed while an action runs. It takes the current busy
// state at once, because the reload inside `post()` renders new buttons while the screen is still
// busy.
MpBtn *MfgPaymentsScreen::busyButton(MpBtn *button)
{
    button->setEnabled(!m_busy && button->hasAction());
    m_busyButtons.append(button);
    return button;
}

void MfgPaymentsScreen::render()
{
    using namespace mfg_payments_screen;
    // The buttons registered by the previous render are about to be replaced. Without this the
    // list would grow with every render.
    m_busyButtons.clear();
    if (!m_data) {
        m_frame.showLoading();
        return;
    }
    m_frame.bar->setTitle(t(QStringLiteral("mfg_pstmt_title")));
    // Must be set before the cards are built: `hero()` and `statementCard()` choose their layout
    // by it, and `resizeEvent()` compares against it later.
    m_wideShown = isWide();
    const mpkit::PageColumn page =
        mpkit::pageColumn(QStringLiteral("mfg-payments-content"), m_wideShown);
    QWidget *content = page.content;
    QVBoxLayout *column = page.column;
    column->addWidget(hero());
    column->addWidget(
        mpkit::alertInfo(t(QStringLiteral("mfg_pstmt_note")), QStringLiteral("mfg-payments-note")));
    column->addWidget(mpkit::monthTotal(t(QStringLiteral("month_total")), m_data->totalAmount));
    column->addWidget(filterCard());
    if (canEdit())
        column->addWidget(manualCard());
    KLoading *progress = KLoading::bar(nullptr, 3, mppal::kBlue);
    progress->setObjectName(QStringLiteral("mfg-payments-progress"));
    // A render during an action has to show the bar straight away, since `setBusy()` has already
    // run and will not run again until the action ends.
    progress->setVisible(m_busy);
    m_progress = progress;
    column->addWidget(progress);
    const QList<MfgPaymentRow> &rows = m_data->rows;
    // An empty list gets a card with a note instead of rows; the filters above it stay, so the
    // user can widen the search.
    if (rows.isEmpty()) {
        mpkit::Card empty = mpkit::card(QStringLiteral("mfg-payments-empty"), 24);
        QLabel *label =
            kKitText(t(QStringLiteral("logi_payment_empty")), mfg_payments_type::kEmptyTextPx,
                     QFont::Normal, mppal::kMuted, QStringLiteral("mfg-payments-empty-text"));
        label->setAlignment(Qt::AlignCenter);
        empty.column->addWidget(label);
        column->addWidget(empty.frame);
    }
    for (const MfgPaymentRow &row : rows)
        column->addWidget(statementCard(row));
    if (m_data->pages > 1)
        column->addWidget(pager());
    column->addStretch(1);
    // The content goes into the frame last, when all its cards are in place.
    m_frame.showContent(content);
}

QWidget *MfgPaymentsScreen::hero()
{
    using namespace mfg_payments_screen;
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payments-hero"), 16);
    auto *top = new QWidget;
    // Both layouts are cast to their common base so that one variable can hold either: a row when
    // wide, a column when narrow.
    auto *layout = m_wideShown ? static_cast<QBoxLayout *>(new QHBoxLayout(top))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(top));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto *lead = new QHBoxLayout;
    lead->setSpacing(12);
    QFrame *tile = kFramedBox(QStringLiteral("mfg-payments-hero-tile"), mppal::kHero.bg,
                              mppal::kHero.line, 12);
    tile->setFixedSize(46, 46);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(icon(QStringLiteral("currency_yen"), 26, mppal::kHero.fg), 0,
                       Qt::AlignCenter);
    lead->addWidget(tile, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(kKitText(t(QStringLiteral("mfg_pstmt_title")),
                               mfg_payments_type::kPageTitlePx, QFont::Bold, mppal::kInk,
                               QStringLiteral("mfg-payments-title")));
    titles->addWidget(kKitText(t(QStringLiteral("mfg_pstmt_subtitle")),
                               mfg_payments_type::kPageSubtitlePx, QFont::Normal, mppal::kMuted,
                               QStringLiteral("mfg-payments-subtitle")));
    lead->addLayout(titles, 1);
    layout->addLayout(lead, 1);
    auto *side = new QHBoxLayout;
    side->setSpacing(8);
    QFrame *pill =
        kFramedBox(QStringLiteral("mfg-payments-count"), mppal::kCount.bg, mppal::kCount.line, 13);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(12, 4, 12, 4);
    // The count is part of the label's text in the answer; nothing is counted here.
    pillRow->addWidget(kKitText(t(QStringLiteral("total_count")), mfg_payments_type::kTotalPillPx,
                                QFont::Bold, mppal::kCount.fg));
    side->addWidget(pill, 0, Qt::AlignVCenter);
    if (m_data->tplActive) {
        KChipButton *tpl = mpkit::badge(KToneKind::Success, QStringLiteral("description"),
                                        t(QStringLiteral("mfg_pstmt_tpl_shared")));
        tpl->setObjectName(QStringLiteral("mfg-payments-tpl-badge"));
        side->addWidget(tpl, 0, Qt::AlignVCenter);
    }
    // In the stacked layout the side row takes the full width, and the stretch keeps the pill and
    // the badge at its left.
    if (!m_wideShown)
        side->addStretch(1);
    layout->addLayout(side);
    c.column->addWidget(top);
    return c.frame;
}

// Builds the month field, the worker box and the two filter buttons in a flow that wraps on narrow
// windows. Changing a field only sets its member; the buttons do the loading.
QWidget *MfgPaymentsScreen::filterCard()
{
    using namespace mfg_payments_screen;
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payments-filters"));
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);

    auto *monthField = new QPushButton;
    monthField->setObjectName(QStringLiteral("mfg-payments-month"));
    monthField->setCursor(Qt::PointingHandCursor);
    monthField->setMinimumHeight(36);
    monthField->setProperty("kind", QStringLiteral("outlined"));
    // The button holds its text and icon as child labels in a layout instead of its own text, so
    // the month can sit at the left and the calendar at the right.
    auto *monthRow = new QHBoxLayout(monthField);
    monthRow->setContentsMargins(10, 0, 8, 0);
    QLabel *monthText = kKitText(m_month.isEmpty() ? QStringLiteral("----/--") : m_month,
                                 mfg_payments_type::kMonthPickerPx, QFont::Normal, mppal::kInk,
                                 QStringLiteral("mfg-payments-month-text"));
    monthText->setWordWrap(false);
    // The labels lie on top of the button and would take the clicks meant for it; this lets them
    // through. The calendar icon needs the same.
    monthText->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Kept so that `setMonth()` can change the text without a render.
    m_monthText = monthText;
    monthRow->addWidget(monthText, 1);
    QLabel *calendar = icon(QStringLiteral("calendar_month"), 18, mppal::kMuted);
    calendar->setAttribute(Qt::WA_TransparentForMouseEvents);
    monthRow->addWidget(calendar);
    connect(monthField, &QPushButton::clicked, this,
            [this] { kDetach(pickMonth(), QStringLiteral("picking a statement month")); });
    flow->addWidget(labelled(t(QStringLiteral("month")), monthField, 150));

    auto *workerBox = new QComboBox;
    workerBox->setObjectName(QStringLiteral("mfg-payments-worker"));
    workerBox->setMinimumHeight(36);
    // The first row stands for all workers and carries an empty value, which `query()` leaves out.
    workerBox->addItem(t(QStringLiteral("all")), QString());
    const QStringList &workers = m_data->workers;
    for (const QString &name : workers)
        workerBox->addItem(name, name);
    // The row is the place in the list plus one, because of the row for all workers: a name at
    // index 2 selects row 3. A name that is not in the list selects row 0.
    workerBox->setCurrentIndex(workers.contains(m_worker) ? int(workers.indexOf(m_worker)) + 1 : 0);
    // `activated` fires only when the user picks a row, not when the code sets the index.
    connect(workerBox, &QComboBox::activated, this,
            [this, workerBox](int index) { setWorker(workerBox->itemData(index).toString()); });
    flow->addWidget(labelled(t(QStringLiteral("logi_payment_worker")), workerBox, 240));

    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    // The fields have a caption above them and the buttons have none; the top margin lowers the
    // buttons to the fields' level.
    buttonRow->setContentsMargins(0, 18, 0, 0);
    buttonRow->setSpacing(8);
    auto *filter = new MpBtn(
        t(QStringLiteral("filter")), QStringLiteral("filter_alt"), [this] { applyFilters(); },
        false, QColor(), false);
    filter->setObjectName(QStringLiteral("mfg-payments-filter"));
    buttonRow->addWidget(filter);
    auto *clear = new MpBtn(
        t(QStringLiteral("clear")), QStringLiteral("close"), [this] { clearFilters(); }, true,
        QColor(), false);
    clear->setObjectName(QStringLiteral("mfg-payments-clear"));
    buttonRow->addWidget(clear);
    flow->addWidget(buttons);
    c.column->addWidget(host);
    return c.frame;
}

// Builds the choice of a worker and the button that creates a statement for them by hand. The
// worker box is filled group by group, and the earlier choice is found again, because each render
// makes a new box.
QWidget *MfgPaymentsScreen::manualCard()
{
    using namespace mfg_payments_screen;
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payments-manual"));
    auto *hint = new QHBoxLayout;
    hint->setSpacing(8);
    hint->addWidget(icon(QStringLiteral("edit_note"), 18, mppal::kMuted), 0, Qt::AlignTop);
    hint->addWidget(kKitText(t(QStringLiteral("mfg_pstmt_manual_hint")),
                             mfg_payments_type::kManualHintPx, QFont::Normal, mppal::kMuted),
                    1);
    c.column->addLayout(hint);

    auto *choice = new QComboBox;
    choice->setObjectName(QStringLiteral("mfg-payments-manual-worker"));
    choice->setMinimumHeight(36);
    choice->setMaximumWidth(320);
    // The box takes its size from a minimum length of 10 characters and not from its longest
    // entry, so a long name cannot stretch the card.
    choice->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    choice->setMinimumContentsLength(10);
    choice->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The combo box does not own a model that is set on it; making the box the model's parent
    // deletes the two together.
    auto *model = new QStandardItemModel(choice);
    auto *none = new QStandardItem(t(QStringLiteral("mfg_pstmt_worker_choose")));
    none->setData(QString(), Qt::UserRole);
    model->appendRow(none);
    bool anyWorker = false;
    int chosen = 0;
    for (const MfgPaymentWorkerGroup &group : m_data->workerOptions) {
        const QList<MfgPaymentWorker> &items = group.items;
        // A group without workers is left out, heading included.
        if (items.isEmpty())
            continue;
        anyWorker = true;
        auto *header = new QStandardItem(group.label);
        header->setData(QStringLiteral("__g_") + group.group, Qt::UserRole);
        // Without flags the heading can be neither selected nor enabled; it only separates the
        // groups.
        header->setFlags(Qt::NoItemFlags);
        QFont small = choice->font();
        small.setPixelSize(mfg_payments_type::kManualCardPx);
        small.setBold(true);
        header->setFont(small);
        header->setForeground(mppal::kMuted);
        model->appendRow(header);
        for (const MfgPaymentWorker &item : items) {
            const QString &name = item.name;
            QString shown = QStringLiteral("  ") + name;
            const QString &dept = item.dept;
            if (!dept.isEmpty())
                shown += QStringLiteral("（") + dept + QStringLiteral("）");
            if (item.retired)
                shown += u' ' + t(QStringLiteral("mfg_pstmt_worker_retired"));
            auto *entry = new QStandardItem(shown);
            // The value is the bare name. The indent, the department and the retired mark are only
            // for show and must not reach the server.
            entry->setData(name, Qt::UserRole);
            model->appendRow(entry);
            // The entry was just appended, so its row is the row count minus one: after the prompt
            // (row 0) and a heading (row 1), the first worker is row 2. Testing `chosen` for 0
            // keeps the first match when a name stands in more than one group.
            if (!m_manualWorker.isEmpty() && name == m_manualWorker && chosen == 0)
                chosen = model->rowCount() - 1;
        }
    }
    choice->setModel(model);
    choice->setCurrentIndex(chosen);
    // When the remembered worker is no longer offered, the box shows the prompt. Forgetting the
    // name as well keeps `createManual()` from posting a worker that the user cannot see as
    // chosen.
    if (chosen == 0)
        m_manualWorker.clear();
    connect(choice, &QComboBox::activated, this, [this, choice](int index) {
        chooseManualWorker(choice->itemData(index, Qt::UserRole).toString());
    });
    auto *pickHost = new QWidget;
    auto *pickRow = new QHBoxLayout(pickHost);
    pickRow->setContentsMargins(0, 0, 0, 0);
    pickRow->setSpacing(10);
    pickRow->addWidget(choice, 1);
    MpBtn *create = busyButton(new MpBtn(
        t(QStringLiteral("logi_stmt_manual_btn")), QStringLiteral("add"),
        [this] { kDetach(createManual(), QStringLiteral("creating a statement")); }, true, QColor(),
        false));
    create->setObjectName(QStringLiteral("mfg-payments-manual-create"));
    pickRow->addWidget(create);
    pickRow->addStretch(0);
    c.column->addWidget(pickHost);

    auto *countHost = new QWidget;
    auto *countRow = new KFlowLayout(countHost, 10, 4);
    countRow->setContentsMargins(0, 0, 0, 0);
    QLabel *count = kKitText(t(QStringLiteral("worker_count")), mfg_payments_type::kWorkerCountPx,
                             QFont::Normal, mppal::kMuted);
    count->setWordWrap(false);
    countRow->addWidget(count);
    auto *source = new QPushButton(
        KIcons::named(QStringLiteral("groups"), mppal::kBlue),
        t(QStringLiteral("mfg_pstmt_worker_source")).replace(u'&', QStringLiteral("&&")));
    source->setObjectName(QStringLiteral("mfg-payments-worker-source"));
    source->setProperty("kind", QStringLiteral("text"));
    source->setCursor(Qt::PointingHandCursor);
    QFont linkFont = source->font();
    linkFont.setPixelSize(mfg_payments_type::kManualCardLinkPx);
    linkFont.setBold(true);
    source->setFont(linkFont);
    connect(source, &QPushButton::clicked, this, [] {
        kDetach(KNav::instance().open(QStringLiteral("outsourced")),
                QStringLiteral("opening the outsourced workers"));
    });
    countRow->addWidget(source);
    c.column->addWidget(countHost);
    if (!anyWorker)
        c.column->addWidget(kKitText(t(QStringLiteral("mfg_pstmt_no_workers")),
                                     mfg_payments_type::kNoWorkersPx, QFont::DemiBold,
                                     mppal::kError, QStringLiteral("mfg-payments-no-workers")));
    return c.frame;
}

// Builds the card of one statement: worker, month and amount, then the state badges, then the
// actions. `row` points into `m_data`, which the next load replaces, so the button handlers keep
// copies of the row or its id.
QWidget *MfgPaymentsScreen::statementCard(const MfgPaymentRow &row)
{
    using namespace mfg_payments_screen;
    const qint64 id = row.id;
    mpkit::Card c = mpkit::card(QStringLiteral("mfg-payment-%1").arg(id));
    c.column->setSpacing(10);

    auto *heading = new QWidget;
    auto *headFlow = new KFlowLayout(heading, 8, 4);
    headFlow->setContentsMargins(0, 0, 0, 0);
    QLabel *worker =
        kKitText(row.worker, mfg_payments_type::kRowWorkerPx, QFont::Bold, mppal::kInk);
    worker->setWordWrap(false);
    headFlow->addWidget(worker);
    headFlow->addWidget(dot());
    QLabel *month = kKitText(row.month + t(QStringLiteral("logi_wf_month_suffix")),
                             mfg_payments_type::kRowMonthPx, QFont::Normal, mppal::kInk);
    month->setWordWrap(false);
    headFlow->addWidget(month);
    headFlow->addWidget(dot());
    QLabel *amount =
        kKitText(mpkit::yen(row.amount), mfg_payments_type::kRowAmountPx, QFont::ExtraBold,
                 mppal::kAmountRow, QStringLiteral("mfg-payment-amount"));
    amount->setWordWrap(false);
    headFlow->addWidget(amount);
    const QString &no = row.no;
    if (!no.isEmpty()) {
        QLabel *number =
            kKitText(no, mfg_payments_type::kRowNumberPx, QFont::DemiBold, mppal::kNumber);
        number->setWordWrap(false);
        headFlow->addWidget(number);
    }

    auto *badges = new QWidget;
    badges->setObjectName(QStringLiteral("mfg-payment-badges"));
    auto *badgeFlow = new KFlowLayout(badges, 6, 6);
    badgeFlow->setContentsMargins(0, 0, 0, 0);
    // A statement counts as confirmed once it has a confirmation time. This picks the badge and,
    // further down, hides the confirm and delete buttons.
    const bool confirmed = !row.confirmedAt.isEmpty();
    KChipButton *confirmation =
        confirmed ? mpkit::badge(KToneKind::Success, QStringLiteral("check_circle"),
                                 t(QStringLiteral("logi_stmt_confirmed_badge")), row.confirmedTip)
                  : mpkit::badge(KToneKind::Neutral, QStringLiteral("edit"),
                                 t(QStringLiteral("mfg_pstmt_draft_badge")), row.confirmedTip);
    confirmation->setObjectName(QStringLiteral("mfg-payment-confirmation"));
    badgeFlow->addWidget(confirmation);
    const QString &pa = row.paState;
    // The tone, the icon and the text are chosen by the same state word and must stay in step.
    // "returned" gives the danger tone, the history icon and the returned text; an unknown or
    // empty word gives the neutral tone and the text for no approval, with the icon that
    // "approved" also uses.
    const KToneKind sealTone = pa == u"pending"    ? KToneKind::Warning
                               : pa == u"returned" ? KToneKind::Danger
                               : pa == u"approved" ? KToneKind::Success
                                                   : KToneKind::Neutral;
    const QString sealIcon = pa == u"pending"    ? QStringLiteral("hourglass_empty")
                             : pa == u"returned" ? QStringLiteral("history")
                                                 : QStringLiteral("approval");
    const QString sealKey = pa == u"pending"    ? QStringLiteral("mfg_pa_badge_pending")
                            : pa == u"returned" ? QStringLiteral("mfg_pa_badge_returned")
                            : pa == u"approved" ? QStringLiteral("mfg_pa_badge_approved")
                                                : QStringLiteral("mfg_pa_badge_none");
    KChipButton *seal = mpkit::badge(sealTone, sealIcon, t(sealKey), {}, [this, id] {
        kDetach(openStatement(id), QStringLiteral("opening a statement"));
    });
    seal->setObjectName(QStringLiteral("mfg-payment-seal"));
    badgeFlow->addWidget(seal);
    if (!row.portalLabel.isEmpty()) {
        // Copied so that the click handler does not depend on `m_data`, which a reload replaces.
        const QString admin = m_data->portalAdminUrl;
        KChipButton *badge = mpkit::badge(row.portalTone, QStringLiteral("badge"), row.portalLabel,
                                          {}, [admin] { kOpenWeb(admin); });
        badge->setObjectName(QStringLiteral("mfg-payment-portal"));
        badgeFlow->addWidget(badge);
    }
    const MfgInvoice &invoice = row.invoice;
    // A null badge means that there is nothing to show for this invoice.
    if (KChipButton *badge = mpkit::invoiceBadge(invoice))
        badgeFlow->addWidget(badge);

    // When wide, the heading and the badges share one line, with the badges at the right and at
    // most 520 pixels wide so that they wrap before crowding the heading. When narrow, they stack.
    if (m_wideShown) {
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        top->addWidget(heading, 1);
        badgeFlow->setRightAligned(true);
        badges->setMaximumWidth(520);
        top->addWidget(badges, 1, Qt::AlignTop);
        c.column->addLayout(top);
    } else {
        c.column->addWidget(heading);
        c.column->addWidget(badges);
    }

    auto *actions = new QWidget;
    auto *actionFlow = new KFlowLayout(actions, 8, 8);
    actionFlow->setContentsMargins(0, 0, 0, 0);
    auto *view = new MpBtn(
        t(QStringLiteral("zvr_payment_view_print")), QStringLiteral("visibility"),
        [this, id] { kDetach(openStatement(id), QStringLiteral("opening a statement")); }, true,
        mppal::kBlue);
    view->setObjectName(QStringLiteral("mfg-payment-open"));
    actionFlow->addWidget(view);
    if (invoice.pdf) {
        const QString title = row.worker + u' ' + row.month;
        actionFlow->addWidget(mpkit::invoiceViewBtn(this, m_data->texts, invoice, id, title));
    }
    // Only an unconfirmed statement can be confirmed or deleted, and only by a user who may edit.
    // Both buttons are registered as busy buttons, while viewing stays possible during an action.
    if (canEdit() && !confirmed) {
        MpBtn *confirm = busyButton(new MpBtn(
            t(QStringLiteral("logi_stmt_confirm_btn")), QStringLiteral("check"),
            [this, row] {
                kDetach(confirmStatement(row), QStringLiteral("confirming a statement"));
            },
            true, mppal::kGreen));
        confirm->setObjectName(QStringLiteral("mfg-payment-confirm"));
        actionFlow->addWidget(confirm);
        MpBtn *remove = busyButton(new MpBtn(
            t(QStringLiteral("logi_stmt_delete_btn")), QStringLiteral("delete_outline"),
            [this, row] { kDetach(deleteStatement(row), QStringLiteral("deleting a statement")); },
            true, mppal::kRed));
        remove->setObjectName(QStringLiteral("mfg-payment-delete"));
        remove->setToolTip(t(QStringLiteral("logi_stmt_delete_tooltip")).toHtmlEscaped());
        actionFlow->addWidget(remove);
    }
    c.column->addWidget(actions);
    return c.frame;
}

// Builds one button for each page, centred under the list. `render()` calls it only when there is
// more than one page.
QWidget *MfgPaymentsScreen::pager()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("mfg-payments-pager"));
    auto *flow = new KFlowLayout(host, 4, 4);
    flow->setContentsMargins(0, 0, 0, 0);
    // At most 500 buttons are made, however many pages the answer reports; this also keeps the
    // `int` counter in range.
    const qint64 pages = std::min<qint64>(m_data->pages, 500);
    const qint64 current = m_data->page;
    for (int n = 1; n <= pages; ++n) {
        const bool here = n == current;
        // The current page, as the answer gives it, gets a button without an action, so a click
        // there does not reload.
        MpBtn::Action action;
        if (!here)
            action = [this, n] { goToPage(n); };
        auto *button = new MpBtn(QString::number(n), QString(), std::move(action), !here);
        button->setObjectName(QStringLiteral("mfg-payments-page-%1").arg(n));
        flow->addWidget(button);
    }
    auto *row = new QWidget;
    auto *centre = new QHBoxLayout(row);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addStretch(1);
    centre->addWidget(host);
    centre->addStretch(1);
    return row;
}

// Lets the user pick a month and puts it into the filter. The list stays as it is until the filter
// is applied.
QCoro::Task<void> MfgPaymentsScreen::pickMonth()
{
    QPointer<MfgPaymentsScreen> guard(this);
    KDatePickerOptions options;
    options.mode = KDatePickerOptions::Mode::Month;
    options.yearFirst = true;
    options.minimum = QDate(2020, 1, 1);
    // The latest date is the first of January two years ahead: during 2025 that is 2027-01-01.
    options.maximum = QDate(QDate::currentDate().year() + 2, 1, 1);
    // The picker needs a full date, so the first day is added: "2024-05" opens at 2024-05-01.
    // Without a valid month it opens at today.
    options.initial = mpkit::isMonth(m_month)
                          ? QDate::fromString(m_month + QStringLiteral("-01"), Qt::ISODate)
                          : QDate::currentDate();
    options.objectName = QStringLiteral("mfg-payments-month-picker");
    QCoro::Task<std::optional<KDatePick>> picking = KDatePicker::pick(this, options);
    const std::optional<KDatePick> picked = co_await std::move(picking);
    // The screen may have gone while the picker was open, and closing it without a choice gives no
    // value; neither may change the filter.
    if (!guard || !picked || !picked->date.isValid())
        co_return;
    setMonth(picked->date.toString(QStringLiteral("yyyy-MM")));
}

// Sends one action and returns the server's answer, or nothing when another action is running, the
// request fails or the screen is gone before the answer comes. The screen stays busy through the
// reload too, so no second action can start on rows that are about to be replaced.
QCoro::Task<std::optional<kjson::Object>> MfgPaymentsScreen::post(kjson::Object body)
{
    if (m_busy)
        co_return std::nullopt;
    QPointer<MfgPaymentsScreen> guard(this);
    setBusy(true);
    kjson::Object request;
    // The month goes in first and the body's entries after it, so a "month" in the body would
    // replace the screen's.
    request["month"] = kjson::jstr(m_month);
    for (const auto &entry : body)
        request[entry.key()] = entry.value();
    std::optional<kjson::Object> result;
    try {
        QCoro::Task<kjson::Object> posting = KApi::instance().post(
            area::mfg_payments::endpoints::kMfgPaymentPage.url(), kjson::Value(std::move(request)));
        kjson::Object answer = co_await std::move(posting);
        if (!guard)
            co_return std::nullopt;
        const MfgActionAnswer said = MfgActionAnswer::fromJson(answer);
        mpToast(this, said.message, said.tone);
        // Stored before the reload: the action has succeeded by now, and the caller gets its
        // answer even if the screen goes away during the reload.
        result = std::move(answer);
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return result;
    } catch (const KApiError &error) {
        if (!guard)
            co_return std::nullopt;
        mpToast(this, kFailureText(error), KToneKind::Danger);
    } catch (const std::exception &error) {
        if (!guard)
            co_return std::nullopt;
        qCWarning(lcMfgPayments) << "[mfg_payments] action failed:" << error.what();
    }
    // Reached after success and after failure alike. The earlier returns skip it only when the
    // screen no longer exists.
    setBusy(false);
    co_return result;
}

// The row is taken by value because the coroutine outlives the click: the card and the row in
// `m_data` can be replaced while the question is open.
QCoro::Task<void> MfgPaymentsScreen::confirmStatement(MfgPaymentRow row)
{
    // Avoids asking a question that could not be acted on. `post()` checks again, since another
    // action may have started while the dialog was open.
    if (m_busy)
        co_return;
    QPointer<MfgPaymentsScreen> guard(this);
    QCoro::Task<bool> asking = mpConfirm(this, t(QStringLiteral("mfg_pstmt_confirm_confirm")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["gen_action"] = "confirm_statement";
    body["statement_id"] = row.id;
    QCoro::Task<std::optional<kjson::Object>> posting = post(std::move(body));
    co_await std::move(posting);
}

QCoro::Task<void> MfgPaymentsScreen::deleteStatement(MfgPaymentRow row)
{
    if (m_busy)
        co_return;
    QPointer<MfgPaymentsScreen> guard(this);
    // The question is the row's own text from the server, unlike the fixed label used for
    // confirming.
    QCoro::Task<bool> asking = mpConfirm(this, row.deleteConfirm, true);
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["gen_action"] = "delete_statement";
    body["statement_id"] = row.id;
    QCoro::Task<std::optional<kjson::Object>> posting = post(std::move(body));
    co_await std::move(posting);
}

// Creates a statement for the chosen worker and opens it when the server returns its id.
QCoro::Task<void> MfgPaymentsScreen::createManual()
{
    if (m_busy)
        co_return;
    QPointer<MfgPaymentsScreen> guard(this);
    if (m_manualWorker.isEmpty()) {
        mpToast(this, t(QStringLiteral("mfg_pstmt_worker_choose")), KToneKind::Warning);
        co_return;
    }
    // Copied before the question, because a render in the meantime can clear or change the choice.
    // The worker posted is the one chosen when the button was pressed.
    const QString worker = m_manualWorker;
    QCoro::Task<bool> asking = mpConfirm(this, t(QStringLiteral("manual_confirm")));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["gen_action"] = "create_manual";
    body["worker"] = kjson::jstr(worker);
    QCoro::Task<std::optional<kjson::Object>> posting = post(std::move(body));
    const std::optional<kjson::Object> answer = co_await std::move(posting);
    if (!guard || !answer)
        co_return;
    // The answer names the new statement; without a positive id nothing opens. `post()` has
    // already reloaded the list and ended the busy state by this point.
    const qint64 created = MfgActionAnswer::fromJson(*answer).view;
    if (created > 0) {
        QCoro::Task<void> opening = openStatement(created);
        co_await std::move(opening);
    }
}

// Pushes the detail page and waits until it closes. Ids below 1 and a screen outside a navigator
// are ignored, and the page is created only after that check, so none is left without an owner.
QCoro::Task<void> MfgPaymentsScreen::openStatement(qint64 id)
{
    KNavigator *navigator = KNavigator::of(this);
    if (id < 1 || !navigator)
        co_return;
    QPointer<MfgPaymentsScreen> guard(this);
    auto *detail = new MfgPaymentDetailPage(id, m_month);
    QCoro::Task<QVariant> pushed = navigator->push(detail);
    const QVariant result = co_await std::move(pushed);
    // Only a boolean true means that the statement was changed. Any other result, such as an empty
    // one, leaves the list as it is.
    if (!guard || !(result.typeId() == QMetaType::Bool && result.toBool()))
        co_return;
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}
