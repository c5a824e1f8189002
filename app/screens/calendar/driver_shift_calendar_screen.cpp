/*
 * Loads one month of driver shifts and draws it as a title, a searchable driver selector and a
 * month grid. Two sets of state stay apart: m_driver and m_month hold what to ask for, m_page
 * holds the last answer. loadPage() sets the first pair and reloads, load() turns it into a query
 * and stores the answer, and render() draws from m_page. The selector and the grid's arrows lead
 * back to loadPage(), taking the value they do not change from the page on screen.
 */
#include "screens/calendar/driver_shift_calendar_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "l10n/s.h"
#include "screens/calendar/model/endpoints.h"
#include "ui/blocks/page_calendar_grid.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A month grid wider than this only stretches its cells; the page keeps it centred.
constexpr int kShiftPageWidth = 1000;

} // namespace

// Builds the fixed widgets only. The selector and the grid stay null until a page with a calendar
// arrives, so code that uses them must allow for that.
DriverShiftCalendarScreen::DriverShiftCalendarScreen(kjson::Object args, QString webUrl,
                                                     QWidget *parent)
    : KScreen(parent), m_webUrl(std::move(webUrl)), m_month(kjson::text(args, "month")),
      m_driver(kjson::text(args, "driver"))
{
    setObjectName(QStringLiteral("DriverShiftCalendarScreen"));
    // A failed reload shows the failed-load pane, never the month that was shown before.
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("dsc"));
    m_bar = frame.bar;
    m_webButton = kOpenWebBarAction(m_bar, QStringLiteral("dsc"), [this] { return m_webUrl; });
    frame.bodyHost->setObjectName(QStringLiteral("dsc-body"));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("dsc-loading"));
    m_scroll = frame.scroll;
    m_scroll->setObjectName(QStringLiteral("dsc-list"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dsc-content"));
    content->setMaximumWidth(kShiftPageWidth);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM,
                                 KTheme::kSpaceXl);
    m_column->setSpacing(KTheme::kSpaceXs);
    m_filterLabel = new QLabel;
    m_filterLabel->setObjectName(QStringLiteral("dsc-filter-label"));
    m_filterLabel->setTextFormat(Qt::PlainText);
    m_filterLabel->setFont(KTheme::font(KTheme::Type::Label));
    m_column->addWidget(m_filterLabel);
    m_column->addSpacing(KTheme::kSpaceS);
    // This stretch must stay the last item of the column: render() places the grid relative to it.
    m_column->addStretch(1);
    m_scroll->setWidget(content);
    render();
}

DriverShiftCalendarScreen::~DriverShiftCalendarScreen() = default;

QString DriverShiftCalendarScreen::pageDriver() const
{
    return m_page ? m_page->driver : QStringLiteral("0");
}

QString DriverShiftCalendarScreen::pageMonth() const
{
    return m_page ? m_page->month : QString();
}

// ---- loading

void DriverShiftCalendarScreen::loadPage(std::optional<QString> driver,
                                         std::optional<QString> month)
{
    // Both values are stored before reload() because load() reads them from the members; they also
    // survive a failure, so a retry asks for the same page.
    m_driver = std::move(driver);
    m_month = std::move(month);
    reload();
}

QCoro::Task<void> DriverShiftCalendarScreen::load(KLoadTicket ticket)
{
    // A new attempt withdraws the earlier 404 at once, which hides the web button while the
    // request runs.
    if (m_notFound) {
        m_notFound = false;
        renderBar();
    }
    kjson::Object query;
    // Only a missing value is left out of the query; a present but empty string is still sent.
    if (m_month)
        query["month"] = kjson::jstr(*m_month);
    if (m_driver)
        query["driver"] = kjson::jstr(*m_driver);
    const QString url = area::calendar::endpoints::kDriverShiftCalendarPage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    KOutcome<kjson::Object> page = co_await kAttempt(std::move(pending));
    // A newer load may have started during the wait; its answer counts, so this one leaves without
    // touching the page or the view.
    if (!ticket)
        co_return;
    if (!page) {
        // The pane replaces the month: nothing of the old page stays behind it.
        const KApiError *error = page.failureAs<KApiError>();
        m_page.reset();
        // Other statuses, and failures that are not a KApiError, leave this false and the web
        // button hidden.
        m_notFound = error && error->status() == 404;
        loadCycle().setHasContent(false);
        render();
        // The failure is passed on only after the members and the view agree that there is no
        // page.
        page.rethrow();
    }
    // The asked driver and month are not overwritten by the answer, so a plain reload repeats the
    // request as it was made.
    m_page = DriverShiftCalendarPage::fromJson(*page);
    render();
}

QCoro::Task<void> DriverShiftCalendarScreen::openFromGrid(kjson::Object target)
{
    // Only the grid's arrows carry a month to move to; days, events and months change nothing.
    const kjson::Object args = kjson::object(target, "args");
    const kjson::Value *month = kjson::at(args, "month");
    // A month that is missing or not a string, such as a number, is ignored.
    if (month != nullptr && month->is_string())
        loadPage(pageDriver(), kjson::str(month));
    // Nothing is awaited here, so this statement is what makes the function a coroutine.
    co_return;
}

// ---- view

void DriverShiftCalendarScreen::renderBar()
{
    // Without a page the last title is kept, so a failed reload does not blank the bar; the
    // general title steps in only when a failure shows and there was no title yet.
    if (m_page) {
        m_title = m_page->title.value_or(S::t(QStringLiteral("cal_title")));
    } else if (m_title.isEmpty() && showsFailure()) {
        m_title = S::t(QStringLiteral("cal_title"));
    }
    m_bar->setTitle(m_title);
    m_webButton->setVisible(m_notFound && kIsTrustedWebUrl(m_webUrl));
}

void DriverShiftCalendarScreen::render()
{
    renderBar();
    const kjson::Object *calendar = m_page && m_page->calendar ? &*m_page->calendar : nullptr;
    if (calendar == nullptr) {
        // No grid yet (or none in this answer): the spinner stays until a load brings one.
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    // The selector goes in before the grid. On the first page the column then holds label,
    // selector, spacing and stretch, so count() - 1 is 3 and the grid lands between spacing and
    // stretch.
    renderSelector();
    if (m_grid == nullptr) {
        m_grid = new KPageCalendarGrid(
            *calendar, [this](kjson::Object target) { return openFromGrid(std::move(target)); });
        m_column->insertWidget(m_column->count() - 1, m_grid);
    } else {
        m_grid->setBlock(*calendar);
    }
    m_body->setCurrentWidget(m_scroll);
}

// Needs m_page to be set; render() calls it only after finding a calendar in the page.
void DriverShiftCalendarScreen::renderSelector()
{
    m_filterLabel->setText(m_page->filterLabel);
    m_filterLabel->setVisible(!m_filterLabel->text().isEmpty());
    QList<std::pair<QString, QString>> entries{{QStringLiteral("0"), m_page->allDrivers}};
    entries += m_page->drivers;
    const QString driver = pageDriver();
    // Moving to another month with the same driver and the same list keeps the existing widget.
    if (m_selector && driver == m_selectorDriver && entries == m_selectorEntries)
        return;
    m_selectorDriver = driver;
    m_selectorEntries = entries;

    // Made anew for the page's driver, so that it always shows it; the old one may be the
    // sender of the choice that led here.
    const int at =
        m_selector ? m_column->indexOf(m_selector) : m_column->indexOf(m_filterLabel) + 1;
    if (m_selector) {
        m_selector->hide();
        m_selector->deleteLater();
    }
    auto *selector = new QComboBox;
    selector->setObjectName(QStringLiteral("dsc-driver"));
    // Must come before completer() and lineEdit() are used below: a combo box that is not editable
    // has neither.
    selector->setEditable(true);
    // Without this, pressing Enter on unknown text would add it to the list as a driver.
    selector->setInsertPolicy(QComboBox::NoInsert);
    selector->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    selector->setMinimumHeight(KTheme::kButtonMinHeight - 8);
    selector->setAccessibleName(m_filterLabel->text());
    for (const auto &[value, label] : std::as_const(entries))
        selector->addItem(label, value);
    selector->setCurrentIndex(selector->findData(driver));
    // A page driver missing from the list gives index -1; the field is then left blank instead of
    // naming someone else.
    if (selector->currentIndex() < 0)
        selector->setEditText(QString());
    QCompleter *completer = selector->completer();
    // Typing "man" also finds "Norman"; the matches go into a popup because inline completion can
    // only finish a name from its start.
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    // activated comes from the user's choices, not from setCurrentIndex(), so filling the selector
    // starts no load.
    connect(selector, &QComboBox::activated, this, &DriverShiftCalendarScreen::onDriverChosen);
    connect(selector->lineEdit(), &QLineEdit::editingFinished, this,
            &DriverShiftCalendarScreen::restoreSelectorText);
    // The hidden old selector is still in the layout until it is deleted, so the new one takes its
    // index, 1 after the label, and pushes it down.
    m_column->insertWidget(at, selector);
    m_selector = selector;
}

void DriverShiftCalendarScreen::onDriverChosen(int index)
{
    if (!m_selector || index < 0 || !m_page)
        return;
    // Picking the driver already shown sends no request. With "0" and "2024-05" on screen, picking
    // "12" asks for driver 12 in 2024-05.
    const QString value = m_selector->itemData(index).toString();
    if (value.isEmpty() || value == pageDriver())
        return;
    loadPage(value, pageMonth());
}

// Runs when editing ends, by Enter or by leaving the field. Text equal to an entry is kept, and
// nothing changes while the drop-down list is open, since a choice may still come from it.
void DriverShiftCalendarScreen::restoreSelectorText()
{
    // Typed text that names no driver is not a choice: the selector shows the page's driver.
    if (!m_selector || m_selector->view()->isVisible() ||
        m_selector->findText(m_selector->currentText()) >= 0)
        return;
    // Looks the driver up by its value, not its label; -1 blanks the field, just as when the
    // selector was built.
    const int shown = m_selector->findData(m_selectorDriver);
    m_selector->setCurrentIndex(shown);
    m_selector->setEditText(shown >= 0 ? m_selector->itemText(shown) : QString());
}
