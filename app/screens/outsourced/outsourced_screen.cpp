/*
 * Shows the paged registry of outsourced workers and runs the actions on it. The filters live in
 * members; query() turns them into request parameters, load() stores the answer in m_data, and
 * render() rebuilds the whole content from both. Handlers therefore change a member and reload
 * instead of editing widgets. Toggling and deleting ask first and then go through post(), which
 * shares m_busy with the contact export and reloads after success. Worker forms open as pushed
 * pages, and a true result reloads the list. Coroutines that touch the screen after a wait hold a
 * QPointer or a ticket and check it first.
 */
#include "screens/outsourced/outsourced_screen.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/multipart_form.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/charts/charts.h"
#include "screens/common/common.h"
#include "screens/outsourced/model/endpoints.h"
#include "screens/outsourced/model/outsourced_args.h"
#include "screens/outsourced/model/outsourced_form_page.h"
#include "screens/outsourced/os_contact_export.h"
#include "screens/outsourced/os_views.h"
#include "screens/outsourced/outsourced_palette.h"
#include "screens/outsourced/outsourced_type.h"
#include "ui/image/image.h"
#include "ui/kit/confirm.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/sections.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcOutsourced, "brisel.outsourced")

namespace osrules {

// Gives the first and last page number to offer, at most five around the current one. Page 5 of 10
// gives 3 to 7, page 1 of 3 gives 1 to 3, and a page count of 0 is treated as one page, giving 1
// to 1.
std::pair<int, int> pageWindow(int page, int pages)
{
    const int top = std::max(1, pages);
    int first = std::clamp(page - 2, 1, top);
    const int last = std::clamp(first + 4, 1, top);
    // Taking the start again from the end keeps the window five wide near the last page: for page
    // 10 of 10 the first pass gives 8 to 10, and this step moves the start to 6.
    first = std::clamp(last - 4, 1, top);
    return {first, last};
}

// Turns a worker's name into a file name. A whole run of forbidden characters and blanks becomes
// one underscore, so "A / B" gives "A_B.vcf".
QString vcfName(const QString &name)
{
    static const QRegularExpression unsafe(QStringLiteral("[\\\\/:*?\"<>|\\s]+"));
    QString out = name;
    out.replace(unsafe, QStringLiteral("_"));
    return out + QStringLiteral(".vcf");
}

} // namespace osrules

namespace outsourced_screen {

// The two limits measure different things: kWide is compared with the width of this screen,
// kNarrowWindow with that of the window around it, which can be larger.
constexpr int kWide = 900;
constexpr int kNarrowWindow = 768;

// Puts a caption above a field. The layout makes the returned box the parent of both, so the box
// owns the field from here on.
QWidget *labelled(const QString &caption, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(
        kKitText(caption, outsourced_type::kLabelledDemiBoldPx, QFont::DemiBold, ospal::kMuted));
    column->addWidget(field);
    return box;
}

/// A row or card of one worker: the 3-pixel left edge says whether the worker is active.
QFrame *edged(const QString &name, bool active)
{
    auto *frame = new QFrame;
    frame->setObjectName(name);
    const KToneColors &tone = active ? ospal::kActive : ospal::kInactive;
    frame->setProperty("edge", tone.line);
    frame->setAttribute(Qt::WA_StyledBackground, true);
    // The rule is bound to the frame's own name, so the coloured edge does not spread to the
    // frames inside the row, such as the badge and the avatar box.
    frame->setStyleSheet(
        QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; "
                       "border-left: 3px solid %4; border-radius: 8px; }")
            .arg(name, ospal::kFace.name(), ospal::kLine.name(), tone.line.name()));
    return frame;
}

QWidget *badge(bool active, const QString &label)
{
    const KToneColors &tone = active ? ospal::kActive : ospal::kInactive;
    QFrame *box = kFramedBox(QStringLiteral("os-status-badge"), tone.bg, tone.bg, 10);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(8, 2, 8, 2);
    QLabel *l = kKitText(label, outsourced_type::kBadgeBoldPx, QFont::Bold, tone.fg);
    l->setWordWrap(false);
    row->addWidget(l);
    // The Maximum policy keeps the badge as narrow as its word; with wrapping off, that width is
    // the width of one line.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

// Builds the 40 by 40 picture of a worker. The person icon is made first because both branches use
// it: centred in a plain box when there is no photo address, or as the fallback of the image
// otherwise.
QWidget *avatar(const QString &photo)
{
    auto *person = new QLabel;
    person->setPixmap(KIcons::pixmap(QStringLiteral("person"), 22, ospal::kMuted, 2.0));
    person->setAlignment(Qt::AlignCenter);
    if (photo.isEmpty()) {
        QFrame *box = kFramedBox(QStringLiteral("os-avatar"), ospal::kCountBox, ospal::kLine, 8);
        box->setFixedSize(40, 40);
        auto *l = new QVBoxLayout(box);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(person);
        return box;
    }
    KImage::Options options;
    options.url = photo;
    options.width = 40;
    options.height = 40;
    options.radius = 8;
    options.fallback = person;
    options.background = ospal::kCountBox;
    auto *image = new KImage(options);
    image->setObjectName(QStringLiteral("os-avatar-image"));
    image->setFixedSize(40, 40);
    return image;
}

/// A status link: its label and its count in a small box; the chosen one is tinted.
class OsStatusLink final : public QAbstractButton {
public:
    // The count is painted separately and is not part of text(), so it is added to the accessible
    // name by hand. A click also flips the checked state, but painting reads m_chosen, so the tint
    // moves only when the links are built again.
    OsStatusLink(const QString &label, const QString &count, bool chosen)
        : m_count(count), m_chosen(chosen)
    {
        setText(label);
        setAccessibleName(label + u' ' + count);
        setCheckable(true);
        setChecked(chosen);
        setCursor(Qt::PointingHandCursor);
        setMinimumHeight(42);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    [[nodiscard]] QSize sizeHint() const override { return QSize(160, 42); }
    [[nodiscard]] QSize minimumSizeHint() const override { return QSize(100, 42); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_chosen ? ospal::kChosen : ospal::kFace,
                  m_chosen ? ospal::kBlue : ospal::kLine, 10);
        QFont f = font();
        f.setPixelSize(outsourced_type::kOsStatusLinkPx);
        f.setBold(true);
        const QFontMetrics small(f);
        // At 200 wide with a 20-pixel count, the box is 34 wide and starts at 156. The label then
        // runs from 12 to 148, which leaves 8 pixels before the box, and is cut with an ellipsis
        // if longer.
        const int boxWidth = small.horizontalAdvance(m_count) + 14;
        const QRect box(width() - 10 - boxWidth, (height() - 22) / 2, boxWidth, 22);
        p.setPen(Qt::NoPen);
        p.setBrush(ospal::kCountBox);
        p.drawRoundedRect(box, 6, 6);
        p.setFont(f);
        p.setPen(ospal::kInk);
        p.drawText(box, Qt::AlignCenter, m_count);
        QFont label = font();
        label.setPixelSize(outsourced_type::kOsStatusLinkLabelPx);
        label.setWeight(m_chosen ? QFont::Bold : QFont::DemiBold);
        p.setFont(label);
        p.setPen(m_chosen ? ospal::kBlue : ospal::kInk);
        const QRect room(12, 0, box.left() - 20, height());
        p.drawText(room, Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(label).elidedText(text(), Qt::ElideRight, room.width()));
    }

private:
    QString m_count;
    bool m_chosen;
};

// The page texts mark the place of a value with %s, which QString::arg does not fill. The text is
// taken by value, so the page's own copy stays as it was, and all the markers in it get the value.
QString replaced(QString text, const QString &value)
{
    return text.replace(QStringLiteral("%s"), value);
}

} // namespace outsourced_screen

// Sets up the frame only. The record and the start-new wish are kept for the first showEvent,
// which opens the form.
OutsourcedScreen::OutsourcedScreen(qint64 record, bool startNew, QWidget *parent)
    : KScreen(parent), m_record(record), m_startNew(startNew)
{
    setObjectName(QStringLiteral("OutsourcedScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("outsourced"));
    // The page's texts have not arrived yet, and t() would return the bare key, so the first title
    // comes from the app's own texts; render() replaces it.
    m_frame.bar->setTitle(S::t(QStringLiteral("mod_outsourced")));
    m_frame.loading->setObjectName(QStringLiteral("outsourced-loading"));
}

OutsourcedScreen::~OutsourcedScreen() = default;

// Before the first answer there is no page to ask, so the key itself comes back.
QString OutsourcedScreen::t(const QString &key) const
{
    return m_data ? m_data->t(key) : key;
}

// Before the first answer no right is granted, so an action that depends on one is not offered too
// early.
bool OutsourcedScreen::can(std::string_view right) const
{
    return m_data && m_data->rights.value(QString::fromUtf8(right.data(), qsizetype(right.size())));
}

bool OutsourcedScreen::isWide() const
{
    return width() >= outsourced_screen::kWide;
}

// The operation and the status are sent each time, the other filters only when they differ from
// their defaults. With status "active", a search of blanks, no department and page 1, the request
// carries just op and status; page 3 adds page=3.
kjson::Object OutsourcedScreen::query() const
{
    kjson::Object q;
    q["op"] = "list";
    q["status"] = kjson::jstr(m_status);
    const QString search = m_search.trimmed();
    if (!search.isEmpty())
        q["q"] = kjson::jstr(search);
    if (m_department > 0)
        q["department_id"] = kjson::jstr(QString::number(m_department));
    if (m_page > 1)
        q["page"] = kjson::jstr(QString::number(m_page));
    if (m_kana)
        q["kana"] = "missing";
    return q;
}

// Stores the text without loading. The next query() trims it, so the field may keep the blanks
// that were typed.
void OutsourcedScreen::setSearchText(const QString &text)
{
    m_search = text;
}

// The path of the status box: it only remembers the choice, with an empty one read as "active".
// setStatus() is the path of the status links and loads at once.
void OutsourcedScreen::chooseStatus(const QString &status)
{
    m_status = status.isEmpty() ? QStringLiteral("active") : status;
}

// 0 stands for all departments, and negative ids are folded into it.
void OutsourcedScreen::chooseDepartment(qint64 id)
{
    m_department = std::max<qint64>(0, id);
}

void OutsourcedScreen::search()
{
    // A new filter can leave fewer pages than before, so the search starts again from the first
    // one.
    m_page = 1;
    if (m_searchField)
        m_searchField->clearFocus();
    reload();
}

// Puts the five filter members back to their defaults before a single reload, so no request goes
// out with half of them reset.
void OutsourcedScreen::clear()
{
    m_search.clear();
    m_status = QStringLiteral("active");
    m_department = 0;
    m_page = 1;
    m_kana = false;
    reload();
}

// Also sends whatever was typed or chosen in the filter row since the last load, because query()
// reads all the filter members.
void OutsourcedScreen::setStatus(const QString &status)
{
    m_status = status;
    m_page = 1;
    reload();
}

void OutsourcedScreen::toggleKana()
{
    // The filter changes which rows match, so the page number starts again at 1, as it does for
    // the other filters.
    m_kana = !m_kana;
    m_page = 1;
    reload();
}

// Only the lower bound is held here. The upper one is kept by pagination(), which connects no
// button beyond the last page.
void OutsourcedScreen::goToPage(int page)
{
    m_page = std::max(1, page);
    reload();
}

// Fetches the page for the current filters and shows it. A failed request throws out of here
// before m_data is touched, so the last good page stays stored.
QCoro::Task<void> OutsourcedScreen::load(KLoadTicket ticket)
{
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(area::outsourced::endpoints::kOutsourcedPage.url(), query());
    const kjson::Object answer = co_await std::move(pending);
    // Must come before any member is changed: an answer that has been overtaken would otherwise
    // replace newer rows and the page number.
    if (!ticket)
        co_return;
    OutsourcedPage page = OutsourcedPage::fromJson(answer);
    // The page the server reports replaces the one asked for. If page 9 was asked and the answer
    // says 4, the next query sends 4. Values below 1 become 1.
    m_page = int(std::max<qint64>(1, page.page));
    m_data = std::move(page);
    render();
}

void OutsourcedScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // A screen can be shown many times, but the requested form opens once. Without a record and
    // without a start-new wish there is nothing to open.
    if (m_opened || (m_record < 1 && !m_startNew))
        return;
    m_opened = true;
    QPointer<OutsourcedScreen> self(this);
    // Waits for the event loop so that the form is not pushed while this show event is still being
    // handled. m_opened is already set, so another show before the timer fires does not queue a
    // second form.
    QTimer::singleShot(0, this, [self] {
        if (self)
            kDetach(self->openForm(self->m_record, self->m_startNew),
                    QStringLiteral("opening an outsourced worker"));
    });
}

void OutsourcedScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilding is costly, so it happens only when a width limit is crossed. With the window
    // limit unchanged, going from 905 to 895 wide rebuilds the content, while going from 895 to
    // 880 does not.
    const bool narrowWindow = window() && window()->width() < outsourced_screen::kNarrowWindow;
    if (m_data && (isWide() != m_wideShown || narrowWindow != m_narrowWindowShown))
        render();
}

// Updates the widgets that are on screen now. render() makes new ones and reads m_busy for them,
// so a reload in the middle of an action keeps the bar visible and the menu button disabled.
void OutsourcedScreen::setBusy(bool busy)
{
    m_busy = busy;
    if (m_progress)
        m_progress->setVisible(busy);
    if (m_more)
        m_more->setEnabled(!busy);
}

// Builds a fresh content widget from m_data and the filter members. Anything that must survive a
// rebuild has to be in a member, as the search text is; state kept only in a widget is lost.
void OutsourcedScreen::render()
{
    using namespace outsourced_screen;
    if (!m_data) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    m_frame.bar->setTitle(t(QStringLiteral("outsourced")));
    // Both flags are set before the parts are built, because hero(), statusLinks(), filters() and
    // rowsView() read them. resizeEvent() compares against them later to see whether the layout
    // still fits.
    m_wideShown = isWide();
    m_narrowWindowShown = window() && window()->width() < kNarrowWindow;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("outsourced-content"));
    auto *column = new QVBoxLayout(content);
    const int margin = m_wideShown ? 18 : 10;
    column->setContentsMargins(margin, margin, margin, 40);
    column->setSpacing(14);
    column->addWidget(hero());
    column->addWidget(statusLinks());

    QFrame *panel = kFramedBox(QStringLiteral("outsourced-panel"), ospal::kFace, ospal::kLine, 12);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(14, 14, 14, 14);
    panelColumn->setSpacing(12);
    panelColumn->addWidget(filters());
    const QHash<QString, qint64> &counts = m_data->counts;
    const qint64 pageShown = m_data->page;
    const qint64 pages = m_data->pages;
    auto *heading = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(kKitText(t(QStringLiteral("outsourced")),
                               outsourced_type::kOutsourcedScreenBoldPx, QFont::Bold, ospal::kInk));
    // This is the number of matches over all the pages, not the number of rows shown on this one.
    titles->addWidget(kKitText(t(QStringLiteral("results")) + QStringLiteral(": ") +
                                   QString::number(counts.value(QStringLiteral("filtered"))),
                               outsourced_type::kOutsourcedScreenNormalPx, QFont::Normal,
                               ospal::kMuted, QStringLiteral("outsourced-results")));
    heading->addLayout(titles, 1);
    QFrame *chip =
        kFramedBox(QStringLiteral("outsourced-page-chip"), ospal::kCountBox, ospal::kLine, 10);
    auto *chipRow = new QHBoxLayout(chip);
    chipRow->setContentsMargins(10, 3, 10, 3);
    chipRow->addWidget(kKitText(QStringLiteral("%1 / %2").arg(pageShown).arg(pages),
                                outsourced_type::kOutsourcedScreenDemiBoldPx, QFont::DemiBold,
                                ospal::kInk));
    heading->addWidget(chip, 0, Qt::AlignTop);
    panelColumn->addLayout(heading);
    const QList<OutsourcedRow> &rows = m_data->rows;
    if (rows.isEmpty()) {
        QLabel *empty = kKitText(t(QStringLiteral("no_outsourced_found")),
                                 outsourced_type::kOutsourcedScreenEmptyNormalPx, QFont::Normal,
                                 ospal::kMuted, QStringLiteral("outsourced-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setMinimumHeight(80);
        panelColumn->addWidget(empty);
    } else {
        panelColumn->addWidget(rowsView(rows));
    }
    panelColumn->addWidget(kKitText(
        t(QStringLiteral("page_label")) + u' ' + QString::number(pageShown) + u' ' +
            t(QStringLiteral("of")) + u' ' + QString::number(pages) + QStringLiteral(" · ") +
            QString::number(counts.value(QStringLiteral("filtered"))) + u' ' +
            t(QStringLiteral("results")),
        outsourced_type::kOutsourcedScreenNormalPx, QFont::Normal, ospal::kMuted,
        QStringLiteral("outsourced-footer")));
    // With a single page there is nowhere to go, so the row of page buttons is left out.
    if (pages > 1)
        panelColumn->addWidget(pagination());
    column->addWidget(panel);

    KLoading *progress = KLoading::bar(nullptr, 3, ospal::kBlue);
    progress->setObjectName(QStringLiteral("outsourced-progress"));
    progress->setVisible(m_busy);
    // The bar belongs to this content, so the member has to be pointed at the new one on each
    // rebuild for setBusy() to reach it.
    m_progress = progress;
    column->addWidget(progress);
    column->addStretch(1);
    // The content is handed over only when complete, so no half-built page is shown.
    m_frame.showContent(content);
}

// Builds the top box with the title, the counters and the main actions: side by side when wide,
// one below the other when narrow. It reads m_data without a test, so it may be called only after
// render() has checked for it.
QWidget *OutsourcedScreen::hero()
{
    using namespace outsourced_screen;
    QFrame *box = osAccentBox(ospal::kSky, QStringLiteral("outsourced-hero"));
    // The casts give both branches one common type; the two layout classes do not convert to each
    // other in a conditional expression.
    auto *layout = m_wideShown ? static_cast<QBoxLayout *>(new QHBoxLayout(box))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(box));
    layout->setContentsMargins(18, 14, 14, 14);
    layout->setSpacing(12);
    const QHash<QString, qint64> &counts = m_data->counts;
    const QString total = QString::number(counts.value(QStringLiteral("total")));
    const QString active = QString::number(counts.value(QStringLiteral("active")));
    auto *lead = new QHBoxLayout;
    lead->setSpacing(12);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::pixmap(QStringLiteral("groups"), 30, ospal::kSky, 2.0));
    icon->setFixedSize(30, 30);
    icon->setScaledContents(true);
    lead->addWidget(icon, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(kKitText(t(QStringLiteral("outsourced")), outsourced_type::kHeroBoldPx,
                               QFont::Bold, ospal::kInk, QStringLiteral("outsourced-title")));
    titles->addWidget(kKitText(t(QStringLiteral("total")) + QStringLiteral(": ") + total +
                                   QStringLiteral(" · ") + t(QStringLiteral("active_many")) +
                                   QStringLiteral(": ") + active,
                               outsourced_type::kHeroNormalPx, QFont::Normal, ospal::kMuted));
    lead->addLayout(titles, 1);
    layout->addLayout(lead, 1);

    auto *pills = new QHBoxLayout;
    pills->setSpacing(8);
    const std::tuple<QString, QString, QColor> counters[] = {
        {total, t(QStringLiteral("total")), ospal::kInk},
        {active, t(QStringLiteral("active_many")), ospal::kActive.fg},
        {QString::number(counts.value(QStringLiteral("filtered"))), t(QStringLiteral("results")),
         ospal::kInk},
    };
    for (const auto &[count, label, colour] : counters) {
        QFrame *pill =
            kFramedBox(QStringLiteral("outsourced-pill"), ospal::kCountBox, ospal::kLine, 14);
        auto *row = new QHBoxLayout(pill);
        row->setContentsMargins(10, 4, 10, 4);
        QLabel *l =
            kKitText(count + u' ' + label, outsourced_type::kHeroBoldPx2, QFont::Bold, colour);
        l->setWordWrap(false);
        row->addWidget(l);
        pills->addWidget(pill);
    }
    // In the stacked layout the pills would spread over the whole width; the stretch keeps them
    // together at the left.
    if (!m_wideShown)
        pills->addStretch(1);
    layout->addLayout(pills);

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *chart = new OsBtn(
        t(QStringLiteral("chart")), QStringLiteral("bar_chart"),
        [this] {
            kDetach(showGenericChart(this, QStringLiteral("outsourced"),
                                     t(QStringLiteral("outsourced"))),
                    QStringLiteral("opening the outsourced chart"));
        },
        false);
    chart->setObjectName(QStringLiteral("outsourced-chart"));
    // Passing no action would draw the button faded, so it is made inert. Its click is connected
    // separately because the menu needs the button itself as its parent and for its position.
    auto *more = new OsBtn(t(QStringLiteral("common_more_actions")), QStringLiteral("more_horiz"),
                           {}, true, QColor(), true);
    more->setObjectName(QStringLiteral("outsourced-more"));
    more->setToolTip(t(QStringLiteral("common_more_actions")).toHtmlEscaped());
    more->setEnabled(!m_busy);
    connect(more, &QAbstractButton::clicked, this, [this, more] {
        // A new menu is built for each click and deletes itself on closing, so its entries follow
        // the page data of that moment.
        auto *menu = new QMenu(more);
        menu->setObjectName(QStringLiteral("outsourced-more-menu"));
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Values without an entry here, which are "export" and "index", get the contact page icon
        // as the default below.
        const QHash<QString, QString> icons{{QStringLiteral("table"), QStringLiteral("table_view")},
                                            {QStringLiteral("print"), QStringLiteral("print")},
                                            {QStringLiteral("cards"), QStringLiteral("badge")}};
        for (const auto &[value, label] : menuEntries()) {
            // A single & in a menu text marks a shortcut letter and would vanish from the label,
            // so it is doubled to appear as typed.
            QAction *action = menu->addAction(
                KIcons::named(icons.value(value, QStringLiteral("contact_page")), ospal::kInk),
                QString(label).replace(u'&', QStringLiteral("&&")));
            action->setData(value);
            connect(action, &QAction::triggered, this, [this, value] { openMenuEntry(value); });
        }
        menu->popup(more->mapToGlobal(QPoint(0, more->height())));
    });
    // Kept so that setBusy() can disable the button while an action runs.
    m_more = more;
    // In the narrow layout the buttons share the row equally; in the wide one they keep their own
    // width.
    actions->addWidget(chart, m_wideShown ? 0 : 1);
    actions->addWidget(more, m_wideShown ? 0 : 1);
    // Adding is offered only with the right to create. The id 0 makes openForm() open an empty
    // form in edit mode.
    if (can("create")) {
        auto *add = new OsBtn(
            t(QStringLiteral("add_new")), QStringLiteral("add"),
            [this] { kDetach(openForm(0, true), QStringLiteral("adding an outsourced worker")); },
            false);
        add->setObjectName(QStringLiteral("outsourced-add"));
        actions->addWidget(add, m_wideShown ? 0 : 1);
    }
    layout->addLayout(actions);
    return box;
}

// Lists each entry as the value that openMenuEntry() acts on and the text shown for it.
QList<std::pair<QString, QString>> OutsourcedScreen::menuEntries() const
{
    // A page that brings the title text of the export dialog supports the export here. Otherwise
    // the entry keeps its label but carries the value "index", which opens a web page instead.
    const bool exportable =
        m_data && !m_data->texts.value(QStringLiteral("contact_export_modal_title")).isEmpty();
    return {
        {QStringLiteral("table"), t(QStringLiteral("cadastros_table_list_open"))},
        {QStringLiteral("print"), t(QStringLiteral("cadastros_table_list_print"))},
        {exportable ? QStringLiteral("export") : QStringLiteral("index"),
         t(QStringLiteral("contact_export_all"))},
        {QStringLiteral("cards"), t(QStringLiteral("cards_print_open"))},
    };
}

// The menu values double as keys into the page's web addresses, so a new entry without its own
// handling needs an address under the same key.
void OutsourcedScreen::openWeb(const QString &value)
{
    if (!m_data)
        return;
    kOpenWeb(m_data->web.value(value));
}

// Chooses between three routes: the export dialog for "export", the app's own table page for
// "table" when the server says it is available, and the web page stored under the value for the
// rest.
void OutsourcedScreen::openMenuEntry(const QString &value)
{
    if (value == u"export") {
        kDetach(exportContacts(), QStringLiteral("exporting contact cards"));
        return;
    }
    if (value == u"table" && m_data && m_data->tableNative) {
        KOpenParams params;
        params.args["page"] = "web";
        params.args["w"] = "/modules/cadastros/outsourced/lista_table";
        params.label = t(QStringLiteral("cadastros_table_list_open"));
        kDetach(KNav::instance().open(QStringLiteral("native_page"), params),
                QStringLiteral("opening the outsourced table"));
        return;
    }
    openWeb(value);
}

// Builds the three status links with their counts. A click goes to setStatus(), so it loads at
// once, unlike the status box in the filter row.
QWidget *OutsourcedScreen::statusLinks()
{
    const QHash<QString, qint64> &counts = m_data->counts;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("outsourced-status-links"));
    // The links are stacked only when the window is small as well. A 700-wide screen in a
    // 1200-wide window keeps them in a row; in a 600-wide window they form a column.
    const bool stacked = !m_wideShown && m_narrowWindowShown;
    auto *layout = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(host))
                           : static_cast<QBoxLayout *>(new QHBoxLayout(host));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // Each entry holds the status to send, the key of its label and the key of its count. They
    // differ in places: "all" is counted under "total", and "active" is labelled with
    // "active_many".
    const std::tuple<const char *, const char *, const char *> links[] = {
        {"all", "all", "total"},
        {"active", "active_many", "active"},
        {"inactive", "inactive", "inactive"}};
    for (const auto &[key, label, count] : links) {
        const QString status = QString::fromLatin1(key);
        const bool chosen = status == m_status;
        auto *button = new outsourced_screen::OsStatusLink(
            t(QString::fromLatin1(label)), QString::number(counts.value(QLatin1String(count))),
            chosen);
        button->setObjectName(QStringLiteral("outsourced-status-") + status);
        connect(button, &QAbstractButton::clicked, this, [this, status] { setStatus(status); });
        layout->addWidget(button, 1);
    }
    return host;
}

// Builds the search field, the status and department boxes and the filter buttons from the filter
// members. Changes in the field and the boxes are only stored; the search button or the return key
// loads them.
QWidget *OutsourcedScreen::filters()
{
    using namespace outsourced_screen;
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("outsourced-filters"));
    auto *layout = m_wideShown ? static_cast<QBoxLayout *>(new QHBoxLayout(host))
                               : static_cast<QBoxLayout *>(new QVBoxLayout(host));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto *field = new QLineEdit(m_search);
    field->setObjectName(QStringLiteral("outsourced-search"));
    field->setPlaceholderText(t(QStringLiteral("search_outsourced_placeholder")));
    field->setMinimumHeight(38);
    // textEdited reports typing and not changes made by code. Storing each edit at once keeps a
    // half-typed search when a resize rebuilds the row.
    connect(field, &QLineEdit::textEdited, this, [this](const QString &v) { setSearchText(v); });
    connect(field, &QLineEdit::returnPressed, this, [this] { search(); });
    m_searchField = field;
    layout->addWidget(labelled(t(QStringLiteral("search")), field), m_wideShown ? 3 : 0);

    auto *statusBox = new QComboBox;
    statusBox->setObjectName(QStringLiteral("outsourced-status"));
    statusBox->setMinimumHeight(38);
    for (const char *key : {"active", "inactive", "all"})
        statusBox->addItem(t(QString::fromLatin1(key)), QString::fromLatin1(key));
    // findData gives −1 for a status that is not in the list, and the lower bound turns that into
    // the first entry, "active".
    statusBox->setCurrentIndex(std::max(0, statusBox->findData(m_status)));
    // activated comes from the user's choice only, so setting the index while building does not
    // count as a change.
    connect(statusBox, &QComboBox::activated, this,
            [this, statusBox](int index) { chooseStatus(statusBox->itemData(index).toString()); });
    layout->addWidget(labelled(t(QStringLiteral("status")), statusBox), m_wideShown ? 2 : 0);

    auto *deptBox = new QComboBox;
    deptBox->setObjectName(QStringLiteral("outsourced-department"));
    deptBox->setMinimumHeight(38);
    // Long department names would otherwise set the width of the box and push the row apart; it is
    // sized for 8 characters instead.
    deptBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    deptBox->setMinimumContentsLength(8);
    // The first entry carries the id 0, the value of m_department for no filter, so findData below
    // selects it by default.
    deptBox->addItem(t(QStringLiteral("all")), qint64(0));
    for (const OutsourcedDepartment &dept : m_data->departments)
        deptBox->addItem(dept.label, dept.id);
    deptBox->setCurrentIndex(std::max(0, deptBox->findData(m_department)));
    connect(deptBox, &QComboBox::activated, this, [this, deptBox](int index) {
        chooseDepartment(deptBox->itemData(index).toLongLong());
    });
    layout->addWidget(labelled(t(QStringLiteral("department")), deptBox), m_wideShown ? 2 : 0);

    auto *buttons = new QWidget;
    auto *buttonRow = new KFlowLayout(buttons, 8, 8);
    // When wide, the top margin brings the buttons down beside the fields, whose captions take up
    // the space above them.
    buttonRow->setContentsMargins(0, m_wideShown ? 20 : 0, 0, 0);
    auto *searchButton = new OsBtn(
        t(QStringLiteral("search")), QStringLiteral("search"), [this] { search(); }, false);
    searchButton->setObjectName(QStringLiteral("outsourced-search-button"));
    buttonRow->addWidget(searchButton);
    if (m_data->kanaMissing) {
        const qint64 count = m_data->kanaCount;
        // The look tells the state: filled amber with dark text while the filter is on, outlined
        // amber while it is off and names are counted, and outlined grey when the count is 0. A
        // count of 3 with the filter off gives an amber outline.
        auto *kanaButton = new OsBtn(
            m_data->kanaLabel + u' ' + QString::number(count), QString(), [this] { toggleKana(); },
            !m_kana, m_kana || count > 0 ? ospal::kAmber : ospal::kGrey, false, m_kana);
        kanaButton->setObjectName(QStringLiteral("outsourced-kana"));
        buttonRow->addWidget(kanaButton);
    }
    // Shown when at least one filter differs from its default. The test runs while building, so
    // typing alone does not bring the button up before the next rebuild.
    if (!m_search.trimmed().isEmpty() || m_status != u"active" || m_department > 0 || m_kana) {
        auto *clearButton = new OsBtn(
            t(QStringLiteral("clear")), QStringLiteral("close"), [this] { clear(); }, true);
        clearButton->setObjectName(QStringLiteral("outsourced-clear"));
        buttonRow->addWidget(clearButton);
    }
    layout->addWidget(buttons, m_wideShown ? 0 : 0);
    return host;
}

// Builds the name, which opens the form for reading, and the operational code below it. Both the
// table rows and the cards use it.
QWidget *OutsourcedScreen::nameCell(const OutsourcedRow &row)
{
    using namespace outsourced_screen;
    const qint64 id = row.id;
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto *line = new QHBoxLayout;
    line->setSpacing(6);
    // A button reads & as the mark of a shortcut letter, so it is doubled to keep names that
    // contain one whole.
    auto *name = new QPushButton(QString(row.name).replace(u'&', QStringLiteral("&&")));
    name->setObjectName(QStringLiteral("outsourced-name"));
    name->setProperty("kind", QStringLiteral("text"));
    name->setCursor(Qt::PointingHandCursor);
    // arg fills the lowest-numbered marker first: the colour goes to %1 and the size to %2,
    // although %2 stands earlier in the text.
    name->setStyleSheet(QStringLiteral("QPushButton { font-weight: 700; font-size: %2px; "
                                       "text-align: left; padding: 0; border: none; color: %1; }")
                            .arg(ospal::kInk.name())
                            .arg(outsourced_type::kOutsourcedNameCssPx));
    // The id is copied, because the row is a reference into page data that a later load replaces.
    connect(name, &QPushButton::clicked, this,
            [this, id] { kDetach(openForm(id, false), QStringLiteral("opening a worker")); });
    line->addWidget(name);
    if (row.nameFallback) {
        auto *dot = new QLabel;
        dot->setObjectName(QStringLiteral("outsourced-name-fallback"));
        dot->setFixedSize(8, 8);
        dot->setStyleSheet(
            QStringLiteral("background: %1; border-radius: 4px;").arg(ospal::kFallbackDot.name()));
        line->addWidget(dot, 0, Qt::AlignVCenter);
    }
    line->addStretch(1);
    column->addLayout(line);
    column->addWidget(
        kKitText(t(QStringLiteral("operational_code")) + QStringLiteral(": ") + row.operationalCode,
                 outsourced_type::kNameCellNormalPx, QFont::Normal, ospal::kMuted));
    return cell;
}

// Builds the icon actions of one worker. Viewing, the contact card and the assistant are offered
// for each row; the rest depend on the rights in the page.
QWidget *OutsourcedScreen::rowActions(const OutsourcedRow &row)
{
    const qint64 id = row.id;
    const bool active = row.status == u"active";
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("outsourced-row-actions"));
    auto *flow = new KFlowLayout(host, 6, 6);
    flow->setRightAligned(true);
    flow->setContentsMargins(0, 0, 0, 0);
    // The helper captures by reference and is used only within this call. The handlers it passes
    // on live longer, as long as their buttons, so they copy the row or the values they need.
    auto add = [&](const char *name, const QString &icon, const QString &text, QColor colour,
                   std::function<void()> action) {
        auto *act = new OsIconAct(icon, text, colour, std::move(action));
        act->setObjectName(QStringLiteral("outsourced-act-") + QString::fromLatin1(name));
        flow->addWidget(act);
    };
    add("view", QStringLiteral("visibility"), t(QStringLiteral("view_list")), ospal::kGrey,
        [this, id] { kDetach(openForm(id, false), QStringLiteral("opening a worker")); });
    add("vcf", QStringLiteral("contact_page"), t(QStringLiteral("contact_export_one")),
        ospal::kGreen,
        [this, row] { kDetach(saveVcf(row), QStringLiteral("saving a contact card")); });
    const QString name = row.name;
    add("ai", QStringLiteral("smart_toy"), t(QStringLiteral("ai_record_button_title")),
        ospal::kCyan, [this, id, name] {
            kDetach(showRecordAi(this, id, QStringLiteral("outsourced"), name),
                    QStringLiteral("opening the record assistant"));
        });
    // Changing the status comes with the right to edit; deleting has a right of its own.
    if (can("edit")) {
        add("edit", QStringLiteral("edit"), t(QStringLiteral("edit")), ospal::kBlue,
            [this, id] { kDetach(openForm(id, true), QStringLiteral("editing a worker")); });
        // Icon, label and colour describe what the click will do, not the present state: an active
        // worker gets the amber "deactivate", an inactive one the green "activate".
        add("toggle", active ? QStringLiteral("person_remove") : QStringLiteral("how_to_reg"),
            t(active ? QStringLiteral("deactivate") : QStringLiteral("activate")),
            active ? ospal::kAmber : ospal::kGreen,
            [this, row] { kDetach(toggle(row), QStringLiteral("changing a worker's status")); });
    }
    if (can("delete"))
        add("delete", QStringLiteral("delete_outline"), t(QStringLiteral("delete")), ospal::kRed,
            [this, row] { kDetach(remove(row), QStringLiteral("deleting a worker")); });
    return host;
}

// Shows the rows as a table with headings when wide and as cards when narrow, from the same name
// cell, badge and actions.
QWidget *OutsourcedScreen::rowsView(const QList<OutsourcedRow> &rows)
{
    using namespace outsourced_screen;
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_wideShown ? 6 : 10);
    // The photo column is as wide as the picture or its heading, whichever is wider: the
    // heading is the server's word and reads whole in every language.
    int photoWidth = 40;
    if (m_wideShown) {
        host->setObjectName(QStringLiteral("outsourced-table"));
        auto *head = new QHBoxLayout;
        // The left margin of 15 is the rows' own margin of 12 plus their 3-pixel edge, so the
        // headings stand over their cells.
        head->setContentsMargins(15, 0, 12, 0);
        head->setSpacing(12);
        // Wrapping is off so that a heading's size hint is the width of its whole word, which the
        // photo column relies on.
        auto heading = [this](const char *key) {
            QLabel *l = kKitText(t(QString::fromLatin1(key)).toUpper(),
                                 outsourced_type::kRowsViewBoldPx, QFont::Bold, ospal::kMuted);
            l->setWordWrap(false);
            return l;
        };
        QLabel *photo = heading("photo");
        photoWidth = std::max(photoWidth, photo->sizeHint().width());
        photo->setObjectName(QStringLiteral("outsourced-head-photo"));
        photo->setFixedWidth(photoWidth);
        head->addWidget(photo);
        // The stretches 4, 3 and 2 and the fixed widths at both ends must match those of the rows
        // below, since headings and rows are separate layouts.
        head->addWidget(heading("name"), 4);
        head->addWidget(heading("department"), 3);
        head->addWidget(heading("status"), 2);
        QLabel *actions = heading("actions");
        actions->setFixedWidth(260);
        actions->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        head->addWidget(actions);
        column->addLayout(head);
    } else {
        host->setObjectName(QStringLiteral("outsourced-cards"));
    }
    for (const OutsourcedRow &row : rows) {
        const qint64 id = row.id;
        // Only the exact text "active" counts as active; a row with another status is shown as
        // inactive.
        const bool active = row.status == u"active";
        QFrame *frame = edged(QStringLiteral("outsourced-row-%1").arg(id), active);
        const QString status = t(active ? QStringLiteral("active") : QStringLiteral("inactive"));
        if (m_wideShown) {
            auto *line = new QHBoxLayout(frame);
            line->setContentsMargins(12, 8, 12, 8);
            line->setSpacing(12);
            // The 40-pixel avatar sits at the left of a cell as wide as the heading, so a longer
            // heading does not shift the columns after it.
            auto *photoCell = new QWidget;
            photoCell->setFixedWidth(photoWidth);
            auto *photoLine = new QHBoxLayout(photoCell);
            photoLine->setContentsMargins(0, 0, 0, 0);
            photoLine->addWidget(avatar(row.photo), 0, Qt::AlignLeft);
            line->addWidget(photoCell);
            line->addWidget(nameCell(row), 4);
            line->addWidget(kKitText(row.department, outsourced_type::kRowsViewNormalPx,
                                     QFont::Normal, ospal::kInk),
                            3);
            auto *badgeHost = new QWidget;
            auto *badgeRow = new QHBoxLayout(badgeHost);
            badgeRow->setContentsMargins(0, 0, 0, 0);
            badgeRow->addWidget(badge(active, status));
            badgeRow->addStretch(1);
            line->addWidget(badgeHost, 2);
            QWidget *actions = rowActions(row);
            // The same 260 as the actions heading. Icons that do not fit in it flow onto a further
            // line.
            actions->setFixedWidth(260);
            line->addWidget(actions);
        } else {
            // The card has no headings, so the department is written with its caption and the
            // actions get a line of their own.
            auto *card = new QVBoxLayout(frame);
            card->setContentsMargins(12, 10, 12, 10);
            card->setSpacing(8);
            auto *top = new QHBoxLayout;
            top->setSpacing(10);
            top->addWidget(avatar(row.photo), 0, Qt::AlignTop);
            top->addWidget(nameCell(row), 1);
            top->addWidget(badge(active, status), 0, Qt::AlignTop);
            card->addLayout(top);
            card->addWidget(
                kKitText(t(QStringLiteral("department")) + QStringLiteral(": ") + row.department,
                         outsourced_type::kRowsViewNormalPx2, QFont::Normal, ospal::kMuted));
            card->addWidget(rowActions(row));
        }
        column->addWidget(frame);
    }
    return host;
}

// Builds the previous and next arrows around the numbers from pageWindow(). On page 5 of 10 it
// shows the numbers 3 to 7 with 5 marked.
QWidget *OutsourcedScreen::pagination()
{
    const int pageShown = int(m_data->page);
    const int pages = int(m_data->pages);
    const auto [first, last] = osrules::pageWindow(pageShown, pages);
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("outsourced-pages"));
    auto *row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    auto cell = [&](const QString &label, int target, const QString &name) {
        // The label test lets only a number be the current page, not an arrow. On page 1 of 3 the
        // left arrow aims at page 0 and is disabled and faded; the 1 is disabled too, but stays in
        // full colour as the current page.
        const bool current = target == pageShown && label == QString::number(target);
        const bool enabled = target >= 1 && target <= pages && target != pageShown;
        auto *button = new QPushButton(label);
        button->setObjectName(name);
        button->setFixedSize(36, 36);
        button->setEnabled(enabled);
        button->setCursor(enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const bool faded = !current && !enabled;
        button->setProperty("faded", faded);
        QColor ink = current ? ospal::kOnSolid : ospal::kInk;
        QColor ground = current ? ospal::kBlue : ospal::kFace;
        if (faded) {
            ink.setAlphaF(0.4);
            ground.setAlphaF(0.4);
        }
        // The colours are written with their alpha part, since the plain name of a colour would
        // drop the fading set above.
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: %1; color: %2; border: "
                           "1px solid %3; border-radius: 8px; font-weight: 700; }")
                .arg(ground.name(QColor::HexArgb), ink.name(QColor::HexArgb), ospal::kLine.name()));
        if (enabled)
            connect(button, &QPushButton::clicked, this, [this, target] { goToPage(target); });
        row->addWidget(button);
    };
    cell(QStringLiteral("‹"), pageShown - 1, QStringLiteral("outsourced-page-prev"));
    for (int n = first; n <= last; ++n)
        cell(QString::number(n), n, QStringLiteral("outsourced-page-%1").arg(n));
    cell(QStringLiteral("›"), pageShown + 1, QStringLiteral("outsourced-page-next"));
    row->addStretch(1);
    return host;
}

// Sends one action and waits for its outcome, as multipart fields when `form` is true and as JSON
// otherwise. A call made while another action runs returns without sending. After a success the
// server's message is shown and the list is reloaded; after a failure the rows stay as they are.
QCoro::Task<void> OutsourcedScreen::post(kjson::Object body, bool form)
{
    if (m_busy)
        co_return;
    // The screen can be closed while a request is under way. Each wait below is followed by a test
    // of this pointer before a member is used again.
    QPointer<OutsourcedScreen> guard(this);
    setBusy(true);
    bool done = false;
    try {
        kjson::Object answer;
        if (form) {
            KMultipartForm fields;
            // Multipart fields carry text, so each value of the body is converted before it is
            // added.
            for (const auto &entry : body)
                fields.addField(kjson::qstr(entry.key()), kjson::str(&entry.value()));
            QCoro::Task<kjson::Object> posting = KApi::instance().postMultipart(
                area::outsourced::endpoints::kOutsourcedPage.url(), std::move(fields));
            answer = co_await std::move(posting);
        } else {
            QCoro::Task<kjson::Object> posting = KApi::instance().post(
                area::outsourced::endpoints::kOutsourcedPage.url(), kjson::Value(std::move(body)));
            answer = co_await std::move(posting);
        }
        if (!guard)
            co_return;
        mdToast(this, OutsourcedActionAnswer::fromJson(answer).message);
        done = true;
    } catch (const KApiError &error) {
        // A failure of the server call is told to the user in words; other exceptions go only to
        // the log. In both cases `done` stays false, so no reload follows.
        if (!guard)
            co_return;
        mdToast(this, kFailureText(error), true);
    } catch (const std::exception &error) {
        if (!guard)
            co_return;
        qCWarning(lcOutsourced) << "[outsourced] action failed:" << error.what();
    }
    // The reload runs outside the try block, so trouble in it is not reported as a failed action.
    // Busy is lifted only afterwards, so the next action starts from fresh rows.
    if (done) {
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
        if (!guard)
            co_return;
    }
    setBusy(false);
}

// Asks, then switches a worker between active and inactive. The row is taken by value because the
// page data it came from can be replaced while the question is open.
QCoro::Task<void> OutsourcedScreen::toggle(OutsourcedRow row)
{
    if (m_busy)
        co_return;
    QPointer<OutsourcedScreen> guard(this);
    const bool active = row.status == u"active";
    const QString name = row.name;
    // Title, message, button text and colour follow the direction of the change: red for
    // deactivating, green for activating.
    QCoro::Task<bool> asking = osConfirm(
        this, t(QStringLiteral("status_toggle_modal_title")),
        outsourced_screen::replaced(t(active ? QStringLiteral("status_toggle_deactivate_message")
                                             : QStringLiteral("status_toggle_activate_message")),
                                    name),
        t(active ? QStringLiteral("status_toggle_submit_deactivate")
                 : QStringLiteral("status_toggle_submit_activate")),
        t(QStringLiteral("cancel")), active ? ospal::kRed : ospal::kGreen);
    const bool yes = co_await std::move(asking);
    // The screen may be gone by the time the question is answered, so the pointer is tested before
    // anything else is used.
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "toggle";
    body["id"] = row.id;
    // The wanted status is named outright instead of asking for a flip, so the request states the
    // result that the user confirmed.
    body["target_status"] = active ? "inactive" : "active";
    // post() tests m_busy again, which matters because another action may have started while the
    // question was open.
    QCoro::Task<void> posting = post(std::move(body), false);
    co_await std::move(posting);
}

// Asks with the worker's name and the note that it cannot be undone, then deletes. Unlike the
// status change, this action is sent as multipart fields.
QCoro::Task<void> OutsourcedScreen::remove(OutsourcedRow row)
{
    if (m_busy)
        co_return;
    QPointer<OutsourcedScreen> guard(this);
    const QString message =
        outsourced_screen::replaced(t(QStringLiteral("delete_confirm")), row.name) +
        QStringLiteral("\n\n") + t(QStringLiteral("cannot_undo_action"));
    QCoro::Task<bool> asking =
        osConfirm(this, t(QStringLiteral("delete")), message, t(QStringLiteral("delete")),
                  t(QStringLiteral("cancel")), ospal::kRed, QStringLiteral("warning_amber"));
    const bool yes = co_await std::move(asking);
    if (!guard || !yes)
        co_return;
    kjson::Object body;
    body["action"] = "delete";
    body["id"] = row.id;
    QCoro::Task<void> posting = post(std::move(body), true);
    co_await std::move(posting);
}

// Wraps the shared fetch-and-save step for contact cards. The request comes as a function, so it
// is up to that step when to run it. The messages are the app's own texts, which do not depend on
// a loaded page.
QCoro::Task<void> OutsourcedScreen::saveBytes(QString fileName,
                                              std::function<QCoro::Task<QByteArray>()> fetch)
{
    KFetchSave what;
    what.dialogName = QStringLiteral("outsourced-save-vcf");
    what.fileName = std::move(fileName);
    what.fetch = std::move(fetch);
    what.savedText = S::t(QStringLiteral("os_vcf_saved"));
    what.failedText = S::t(QStringLiteral("common_error"));
    QCoro::Task<void> saving = kFetchAndSave(this, std::move(what));
    co_await std::move(saving);
}

// Saves the contact card of one worker under a name made by vcfName(). It neither tests nor sets
// m_busy, so it can run beside another action.
QCoro::Task<void> OutsourcedScreen::saveVcf(OutsourcedRow row)
{
    const qint64 id = row.id;
    QCoro::Task<void> saving =
        saveBytes(osrules::vcfName(row.name), [id]() -> QCoro::Task<QByteArray> {
            // The lambda is no coroutine: it returns the task of getBytes, so its captured id is
            // not needed once the request has been made.
            kjson::Object query;
            query["op"] = "vcf";
            query["id"] = kjson::jstr(QString::number(id));
            return KApi::instance().getBytes(area::outsourced::endpoints::kOutsourcedPage.url(),
                                             std::move(query));
        });
    co_await std::move(saving);
}

// Lets the user choose workers in a dialog and saves their contact cards as one file. It needs a
// loaded page, whose texts the dialog uses.
QCoro::Task<void> OutsourcedScreen::exportContacts()
{
    if (m_busy || !m_data)
        co_return;
    QPointer<OutsourcedScreen> guard(this);
    QCoro::Task<std::optional<QList<qint64>>> asking =
        OsContactExportDialog::ask(this, m_data->texts);
    // Three outcomes are possible: no value means the dialog was cancelled, an empty list means
    // all workers, and a filled list means just those. Choosing 4 and 9 sends the scope "selected"
    // with the ids 4 and 9.
    const std::optional<QList<qint64>> chosen = co_await std::move(asking);
    if (!guard || !chosen)
        co_return;
    // Busy starts after the dialog, so the progress bar shows only while the file is fetched and
    // saved.
    setBusy(true);
    kjson::Object body;
    body["op"] = "vcf_export";
    body["scope"] = chosen->isEmpty() ? "all" : "selected";
    if (!chosen->isEmpty()) {
        kjson::Array ids;
        for (qint64 id : *chosen)
            ids.push_back(id);
        body["ids"] = std::move(ids);
    }
    // The body is copied into the function and copied again for each request, so calling it a
    // second time would send the same choice.
    QCoro::Task<void> saving =
        saveBytes(QStringLiteral("brisel-outsourced.vcf"), [body]() -> QCoro::Task<QByteArray> {
            return KApi::instance().postBytes(area::outsourced::endpoints::kOutsourcedPage.url(),
                                              kjson::Value(body));
        });
    co_await std::move(saving);
    if (guard)
        setBusy(false);
}

// Opens a worker's form as a pushed page and waits until it closes. An id below 1 means a new
// worker, and such a form opens in edit mode whatever `edit` says.
QCoro::Task<void> OutsourcedScreen::openForm(qint64 id, bool edit)
{
    QPointer<OutsourcedScreen> guard(this);
    QWidget *form = kMakeScreen(OutsourcedFormArgs{id, edit || id < 1});
    QCoro::Task<QVariant> pushed = KNav::instance().push(form);
    const QVariant result = co_await std::move(pushed);
    // Only a real boolean true reloads the list. The type is tested first because QVariant would
    // also turn a non-empty text or a non-zero number into true; a page closed without a result
    // leaves the list alone.
    if (!guard || !(result.typeId() == QMetaType::Bool && result.toBool()))
        co_return;
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}
