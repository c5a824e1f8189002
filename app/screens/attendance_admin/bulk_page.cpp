/*
 * Builds the form for entering attendance records in bulk, together with the tickable staff list
 * behind it. The list model maps shown rows to staff and holds the selection; the page holds the
 * period, the dates and the counters of a run. User actions change these fields and then call
 * refresh(), which sets the widgets from them; a new search text goes straight to the model. run()
 * takes its list of days once, then for each day reads the selection, posts it, waits for the
 * answer and refreshes. Because control returns to the event loop at each wait, the page can be
 * changed or destroyed there, so run() checks that it still exists before touching a member.
 */
#include "screens/attendance_admin/bulk_page.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "screens/attendance_admin/attendance_admin_palette.h"
#include "screens/attendance_admin/attendance_admin_type.h"
#include "screens/attendance_admin/model/endpoints.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListView>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace bulk_page {

/// A notice with one "OK" button, in the window.
QCoro::Task<void> notice(QWidget *context, QString message)
{
    // Without a context or a host the coroutine ends at once, so the caller goes on as if the
    // notice had been dismissed.
    KOverlayHost *host = context ? KOverlayHost::of(context) : nullptr;
    if (!host)
        co_return;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                               KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceM);
    KKitLabel *text =
        kKitText(message, attendance_admin_type::kNoticeTextNormalPx, QFont::Normal, aapal::kInk);
    text->setObjectName(QStringLiteral("attendance-bulk-notice-text"));
    column->addWidget(text);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton *ok = attmanage::textButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("attendance-bulk-notice-ok"));
    // The content is both the context of the connection and what close() is given, so the handler
    // cannot outlive the dialog's widget.
    QObject::connect(ok, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(true)); });
    row->addWidget(ok);
    column->addLayout(row);
    KOverlayOptions options;
    options.maxWidth = 420;
    options.objectName = QStringLiteral("attendance-bulk-notice");
    QCoro::Task<std::optional<QVariant>> shown = host->showDialog(content, options);
    // Suspends until the dialog is gone; the answer is dropped, so the way it was closed makes no
    // difference to the caller.
    co_await std::move(shown);
}

} // namespace bulk_page

namespace bp = bulk_page;

// ---- AttBulkStaffModel

AttBulkStaffModel::AttBulkStaffModel(QList<AttendanceBulkPerson> staff, QObject *parent)
    : QAbstractListModel(parent), m_staff(std::move(staff))
{
    // An empty search fills `m_shown` with every staff index; until then the model has no rows.
    setSearch(QString());
}

// Rebuilds `m_shown`, the indexes into `m_staff` of the matching people. With Ana, Bruno and
// Joana, the text "ana" gives {0, 2}, so row 1 is Joana. The selection is left alone: a ticked
// person hidden by the search stays selected and is still posted by a run.
void AttBulkStaffModel::setSearch(const QString &text)
{
    const QString needle = text.trimmed().toLower();
    // The reset brackets tell attached views to drop their old rows; changing `m_shown` outside
    // them would leave a view with stale indexes.
    beginResetModel();
    m_shown.clear();
    for (int i = 0; i < m_staff.size(); ++i)
        if (needle.isEmpty() || m_staff.at(i).name.toLower().contains(needle))
            m_shown.append(i);
    endResetModel();
}

// Goes from shown row to staff index to id. There is no range check here, so the row must lie
// within `m_shown`.
qint64 AttBulkStaffModel::idAt(int row) const
{
    return m_staff.at(m_shown.at(row)).id;
}

// Selection is kept by id, not by row, so it survives a new search. A row out of range is ignored
// without a signal.
void AttBulkStaffModel::toggle(int row)
{
    if (row < 0 || row >= m_shown.size())
        return;
    const qint64 id = idAt(row);
    if (m_selection.contains(id))
        m_selection.removeAll(id);
    else
        m_selection.append(id);
    emit dataChanged(index(row), index(row), {Qt::CheckStateRole});
    emit selectionChanged();
}

// Works in two passes, because the decision must be made before the selection changes. With ids 3
// and 5 shown and {5, 9} selected, not all are ticked, so 3 is added, giving {5, 9, 3}. A second
// call finds both ticked and removes them, leaving {9}, which the search hides.
void AttBulkStaffModel::selectShown()
{
    // With no rows `all` would stay true and the signal below would span invalid indexes.
    if (m_shown.isEmpty())
        return;
    bool all = true;
    for (int row = 0; row < m_shown.size(); ++row)
        all = all && m_selection.contains(idAt(row));
    for (int row = 0; row < m_shown.size(); ++row) {
        const qint64 id = idAt(row);
        if (all)
            m_selection.removeAll(id);
        else if (!m_selection.contains(id))
            m_selection.append(id);
    }
    // One signal covers all shown rows and one selectionChanged follows, so the page refreshes
    // once rather than once per person.
    emit dataChanged(index(0), index(int(m_shown.size()) - 1), {Qt::CheckStateRole});
    emit selectionChanged();
}

// A valid parent has no children: this is what keeps the list flat.
int AttBulkStaffModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_shown.size());
}

QVariant AttBulkStaffModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_shown.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_staff.at(m_shown.at(index.row())).name;
    case Qt::CheckStateRole:
        return m_selection.contains(idAt(index.row())) ? Qt::Checked : Qt::Unchecked;
    default:
        return {};
    }
}

// Rows are not selectable: being chosen is expressed by the check state alone, in line with the
// view's NoSelection mode.
Qt::ItemFlags AttBulkStaffModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsUserCheckable : Qt::NoItemFlags;
}

// Compares the wanted state with the present one first, since toggle() only flips: asking for
// Checked on a ticked row changes nothing and still returns true.
bool AttBulkStaffModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::CheckStateRole || !index.isValid())
        return false;
    const bool ticked = m_selection.contains(idAt(index.row()));
    if ((value.toInt() == Qt::Checked) != ticked)
        toggle(index.row());
    return true;
}

// ---- AttendanceBulkPage

AttendanceBulkPage::AttendanceBulkPage(std::shared_ptr<const KAttManage> meta, QWidget *parent)
    : QWidget(parent), m_meta(std::move(meta))
{
    setObjectName(QStringLiteral("AttendanceBulkPage"));
    // `m_meta` must not be null, as it is read from here on. Both ends start at the meta's today,
    // so switching to the range without editing it gives a single day.
    m_from = m_meta->meta().today;
    m_to = m_from;
    m_model = new AttBulkStaffModel(m_meta->meta().bulkStaff, this);
    connect(m_model, &AttBulkStaffModel::selectionChanged, this, [this] { refresh(); });

    const KPageFrame frame = kPageFrame(this, QStringLiteral("attendance-bulk"));
    KAppBar *bar = frame.bar;
    bar->setTitle(t("ponto_bulk_add"));
    QScrollArea *scroll = frame.scroll;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, KTheme::kSpaceXl);
    column->setSpacing(8);

    auto *hint = new QHBoxLayout;
    hint->setSpacing(8);
    auto *info = new QLabel;
    info->setPixmap(KIcons::pixmap(QStringLiteral("info"), 18, aapal::kMuted, devicePixelRatioF()));
    hint->addWidget(info, 0, Qt::AlignTop);
    hint->addWidget(kKitText(t("ponto_bulk_hint"),
                             attendance_admin_type::kAttendanceBulkPageNormalPx, QFont::Normal,
                             aapal::kMuted),
                    1);
    column->addLayout(hint);

    column->addWidget(attmanage::sectionLabel(t("ponto_bulk_period")));
    auto *segments = new QHBoxLayout;
    segments->setSpacing(6);
    // Each pair holds the period value and its text key. The value also ends the button's object
    // name, which refresh() uses to find the active segment.
    const std::pair<const char *, const char *> periods[] = {
        {"today", "today"}, {"yesterday", "yesterday"}, {"range", "ponto_bulk_range"}};
    for (const auto &[value, key] : periods) {
        const QString period = QString::fromLatin1(value);
        QPushButton *segment = attmanage::outlineButton(t(key), QIcon());
        segment->setObjectName(QStringLiteral("attendance-bulk-period-") + period);
        segment->setCheckable(true);
        connect(segment, &QPushButton::clicked, this, [this, period] { setPeriod(period); });
        m_segments.append(segment);
        segments->addWidget(segment);
    }
    segments->addStretch(1);
    column->addLayout(segments);

    m_range = new QWidget;
    auto *range = new QHBoxLayout(m_range);
    range->setContentsMargins(0, 0, 0, 0);
    range->setSpacing(10);
    m_fromField = new AttDateField;
    m_fromField->setObjectName(QStringLiteral("attendance-bulk-from"));
    m_fromField->setAccessibleName(t("from"));
    // Each date field replaces its own end of the range and passes the other on unchanged.
    connect(m_fromField, &AttPickField::changed, this,
            [this](const QString &day) { setRange(day, m_to); });
    m_toField = new AttDateField;
    m_toField->setObjectName(QStringLiteral("attendance-bulk-to"));
    m_toField->setAccessibleName(t("to"));
    connect(m_toField, &AttPickField::changed, this,
            [this](const QString &day) { setRange(m_from, day); });
    for (const auto &[caption, field] :
         {std::pair{t("from"), m_fromField}, std::pair{t("to"), m_toField}}) {
        auto *half = new QVBoxLayout;
        half->setSpacing(0);
        half->addWidget(attmanage::sectionLabel(caption));
        half->addWidget(field);
        range->addLayout(half, 1);
    }
    column->addWidget(m_range);

    auto *toolsHost = new QWidget;
    auto *tools = new KFlowLayout(toolsHost, 8, 8);
    tools->setContentsMargins(0, 8, 0, 0);
    m_count = kKitText(QString(), attendance_admin_type::kAttendanceBulkPageCountBoldPx,
                       QFont::Bold, aapal::kInk);
    m_count->setObjectName(QStringLiteral("attendance-bulk-count"));
    m_count->setWordWrap(false);
    tools->addWidget(m_count);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("attendance-bulk-search"));
    m_search->setPlaceholderText(t("search"));
    m_search->setAccessibleName(t("search"));
    m_search->setFixedWidth(160);
    m_search->setMinimumHeight(40);
    // No refresh() is needed here: the caption counts the selection and the empty text depends on
    // the whole staff, and a search changes neither.
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &value) { m_model->setSearch(value); });
    tools->addWidget(m_search);
    QPushButton *all = attmanage::outlineButton(t("ponto_bulk_select_all"), QIcon());
    all->setObjectName(QStringLiteral("attendance-bulk-select-all"));
    connect(all, &QPushButton::clicked, this, [this] { m_model->selectShown(); });
    tools->addWidget(all);
    column->addWidget(toolsHost);

    m_list = new QListView;
    m_list->setObjectName(QStringLiteral("attendance-bulk-staff"));
    m_list->setModel(m_model);
    m_list->setMaximumHeight(320);
    m_list->setMinimumHeight(160);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setStyleSheet(QStringLiteral("QListView#attendance-bulk-staff { border: 1px solid %1; "
                                         "border-radius: 8px; background: %2; padding: 4px; }")
                              .arg(aapal::kLine.name(), aapal::kSurface.name()));
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { m_model->toggle(index.row()); });
    column->addWidget(m_list);
    m_empty =
        kKitText(t("no_records_found"), attendance_admin_type::kAttendanceBulkPageEmptyNormalPx,
                 QFont::Normal, aapal::kMuted);
    m_empty->setObjectName(QStringLiteral("attendance-bulk-empty"));
    column->addWidget(m_empty);

    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("attendance-bulk-progress"));
    m_progress->setFixedHeight(14);
    m_progress->setTextVisible(false);
    // The bar counts in thousandths, so even one day out of 400 moves it: 1 * 1000 / 400 gives 2.
    m_progress->setRange(0, 1000);
    m_progress->setStyleSheet(
        QStringLiteral("QProgressBar#attendance-bulk-progress { border: none; border-radius: 7px; "
                       "background: %1; } QProgressBar#attendance-bulk-progress::chunk "
                       "{ background: %2; border-radius: 7px; }")
            .arg(aapal::kLine.name(), aapal::kSave.name()));
    column->addWidget(m_progress);
    m_progressLine =
        kKitText(QString(), attendance_admin_type::kAttendanceBulkPageProgressLineNormalPx,
                 QFont::Normal, aapal::kMuted);
    m_progressLine->setObjectName(QStringLiteral("attendance-bulk-progress-text"));
    column->addWidget(m_progressLine);
    m_result = kKitText(QString(), attendance_admin_type::kAttendanceBulkPageDemiBoldPx,
                        QFont::DemiBold, aapal::kDone.fg);
    m_result->setObjectName(QStringLiteral("attendance-bulk-result"));
    m_result->setStyleSheet(QStringLiteral("QLabel#attendance-bulk-result { background: %1; "
                                           "border-radius: 8px; padding: 10px 12px; }")
                                .arg(aapal::kDone.bg.name()));
    column->addWidget(m_result);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 12, 0, 0);
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_closeButton = attmanage::textButton(t("cancel"));
    m_closeButton->setObjectName(QStringLiteral("attendance-bulk-close"));
    // The result text is read at the click, not when connecting. It is filled only when a run has
    // gone through all its days, and that is what tells the opener that records may have changed.
    connect(m_closeButton, &QPushButton::clicked, this, [this] { close(!m_resultText.isEmpty()); });
    buttons->addWidget(m_closeButton);
    m_runButton = attmanage::fillButton(
        t("ponto_bulk_run"), KIcons::named(QStringLiteral("bolt"), aapal::kOnFill), aapal::kSave);
    m_runButton->setObjectName(QStringLiteral("attendance-bulk-run"));
    connect(m_runButton, &QPushButton::clicked, this,
            [this] { kDetach(run(), QStringLiteral("adding attendance records in bulk")); });
    buttons->addWidget(m_runButton);
    column->addLayout(buttons);
    column->addStretch(1);
    scroll->setWidget(content);
    // Must stay last: refresh() touches nearly all the widgets created above and sets their first
    // visibility and texts.
    refresh();
}

// Covers the time in which the object is being torn down but a QPointer to it may not yet be null;
// run() tests both.
AttendanceBulkPage::~AttendanceBulkPage()
{
    m_closing = true;
}

QString AttendanceBulkPage::t(const char *key) const
{
    return m_meta->t(QString::fromLatin1(key));
}

// The handler reads `m_running` each time it is asked, so it need not be set again when a run
// starts or ends. Without a navigator none is installed.
void AttendanceBulkPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Going back is refused while a run goes.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->setBackHandler(this, [this] { return m_running; });
}

// Counts the whole selection, including people the search hides, so it matches what a run would
// post.
QString AttendanceBulkPage::countCaption() const
{
    return t("employees") + QStringLiteral(" (") + QString::number(m_model->selection().size()) +
           QLatin1Char(')');
}

void AttendanceBulkPage::setPeriod(const QString &period)
{
    m_period = period;
    refresh();
}

// Leaves the period alone: the dates are stored at once but have an effect only while the period
// is "range".
void AttendanceBulkPage::setRange(const QString &from, const QString &to)
{
    m_from = from;
    m_to = to;
    refresh();
}

// Today and yesterday come from the meta rather than the local clock. A range includes both ends:
// from the 30th to the 2nd after a 31-day month gives four days. Unreadable or reversed dates give
// an empty list, which run() answers with a notice; a range longer than `kMaxDays` keeps its
// earliest days.
QStringList AttendanceBulkPage::dates() const
{
    if (m_period == u"today")
        return {m_meta->meta().today};
    if (m_period == u"yesterday")
        return {m_meta->meta().yesterday};
    const QDate from = QDate::fromString(m_from, Qt::ISODate);
    const QDate to = QDate::fromString(m_to, Qt::ISODate);
    QStringList out;
    if (!from.isValid() || !to.isValid() || to < from)
        return out;
    // Calendar days: adding 24 hours would repeat or skip a day across a clock change.
    for (QDate day = from; day <= to && out.size() < kMaxDays; day = day.addDays(1))
        out.append(day.toString(QStringLiteral("yyyy-MM-dd")));
    return out;
}

// Sets the state of the page's widgets from its fields, so code that changes a field only has to
// call this afterwards.
void AttendanceBulkPage::refresh()
{
    // Setting every segment also undoes the toggle a checkable button makes on a click, so
    // clicking the active one leaves it checked. The suffix test is unambiguous, as "yesterday"
    // does not end in "today".
    for (QPushButton *segment : std::as_const(m_segments))
        segment->setChecked(segment->objectName().endsWith(m_period));
    m_range->setVisible(m_period == u"range");
    m_fromField->setValue(m_from);
    m_toField->setValue(m_to);
    m_count->setText(countCaption());
    m_list->setVisible(!m_model->isEmpty());
    m_empty->setVisible(m_model->isEmpty());
    // `m_total` keeps its value after a run, so the full bar stays visible beside the summary.
    const bool started = m_running || m_total > 0;
    m_progress->setVisible(started);
    // The test for zero prevents a division by zero before the first run. With 3 of 7 days done
    // the value is 3000 / 7 = 428.
    m_progress->setValue(m_total > 0 ? m_done * 1000 / m_total : 0);
    m_progressLine->setVisible(started && !m_progressText.isEmpty());
    m_progressLine->setText(m_progressText);
    m_result->setVisible(!m_resultText.isEmpty());
    m_result->setText(m_resultText);
    m_closeButton->setText(m_resultText.isEmpty() ? t("cancel") : t("close"));
    // Only these two buttons are locked during a run; the staff list, the search and the period
    // stay usable.
    m_closeButton->setEnabled(!m_running);
    m_runButton->setEnabled(!m_running);
}

// Posts the days one after another and adds up the answers in locals, which live in the
// coroutine's frame and not in the page.
QCoro::Task<void> AttendanceBulkPage::run()
{
    // The method is public, so the disabled button alone would not prevent a second run from
    // sharing the counters.
    if (m_running)
        co_return;
    QPointer<AttendanceBulkPage> guard(this);
    // Taken once, so changing the period or the dates during the run does not alter its days.
    const QStringList days = dates();
    // Checked before any run state changes, so the notice leaves an earlier summary in place.
    if (m_model->selection().isEmpty() || days.isEmpty()) {
        co_await bp::notice(this, t("ponto_bulk_need_selection"));
        co_return;
    }
    // Set before the first wait, because this flag is what holds off a second run, going back and
    // closing.
    m_running = true;
    m_done = 0;
    m_total = int(days.size());
    m_resultText.clear();
    m_progressText.clear();
    refresh();
    qint64 created = 0;
    qint64 skipped = 0;
    qint64 errors = 0;
    for (const QString &day : days) {
        // The selection of this moment: a change during the run applies to the days left.
        const QList<qint64> selection = m_model->selection();
        kjson::Array ids;
        for (qint64 id : selection)
            ids.push_back(id);
        kjson::Object body;
        body["action"] = "bulk_add_records";
        body["bulk_date"] = kjson::jstr(day);
        body["bulk_staff_ids"] = std::move(ids);
        // Stays false for an answer without a true "ok" as well as for an exception, so both
        // failures meet in the one branch below.
        bool counted = false;
        try {
            const QString url = area::attendance_admin::endpoints::kAttendanceManagePage.url();
            QCoro::Task<kjson::Object> request = KApi::instance().post(url, kjson::Value(body));
            const kjson::Object answer = co_await std::move(request);
            if (kjson::isTrue(kjson::at(answer, "ok"))) {
                created += kjson::integer(kjson::at(answer, "created"));
                skipped += kjson::integer(kjson::at(answer, "skipped"));
                errors += kjson::integer(kjson::at(answer, "errors"));
                counted = true;
            }
        } catch (...) {
            counted = false;
        }
        // Must come before any use of a member, after success and failure alike. The guard is
        // tested first, since `m_closing` cannot be read once the page is gone.
        if (!guard || m_closing)
            co_return;
        // Uses the copy that was posted, not the present selection: with three people sent, a
        // failed day adds 3 even if someone was unticked meanwhile.
        if (!counted)
            errors += selection.size();
        // Counts days tried, failed ones included, so the bar reaches its end in any completed
        // run.
        ++m_done;
        m_progressText = day + QStringLiteral(" (") + QString::number(m_done) + QLatin1Char('/') +
                         QString::number(m_total) + QLatin1Char(')');
        refresh();
    }
    // Cleared before the last refresh(), which then enables the buttons again and, with the
    // summary set, turns "cancel" into "close".
    m_running = false;
    // For three people over two days, where the first creates 2 and skips 1 and the second fails,
    // the summary reads created 2, skipped 1, errors 3.
    m_resultText = t("ponto_bulk_done") + QStringLiteral(" — ") + t("ponto_bulk_created") +
                   QStringLiteral(": ") + QString::number(created) + QStringLiteral(" · ") +
                   t("ponto_bulk_skipped") + QStringLiteral(": ") + QString::number(skipped) +
                   QStringLiteral(" · ") + t("ponto_bulk_errors") + QStringLiteral(": ") +
                   QString::number(errors);
    refresh();
}

// Checks the flag itself as well, so the page is not popped under a run whatever the button's
// state. The value goes to whoever opened the page; without a navigator nothing happens.
void AttendanceBulkPage::close(bool result)
{
    if (m_running)
        return;
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop(QVariant(result));
}
