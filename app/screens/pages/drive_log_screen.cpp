/*
 * Shows the drive's filing log: a select of days, and below it the chosen day's totals, runs and
 * one card per file. `load` fetches the days, settles which one is selected and passes on to
 * `loadLog`; a choice in the select or a retry goes to `loadLog` directly through `reloadWith`.
 * The static row and total builders turn the parsed answers into display data without touching the
 * screen. The log's place holds one content widget at a time, which is loading, failure or the
 * log, and every change drops the old one first. After each wait the code checks that the screen
 * still exists and its ticket still counts before it touches a member.
 */
#include "screens/pages/drive_log_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/json_read.h"
#include "screens/pages/drive_state.h"
#include "screens/pages/model/endpoints.h"
#include "screens/pages/pages_type.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/file_size.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace drive_log_screen {

constexpr int kIconSize = 20;
constexpr int kCardGap = 6;

KMetaChipData chip(const QString &label)
{
    KMetaChipData data;
    data.label = label;
    return data;
}

// An exception from the request is not caught here but comes out at the caller's `co_await`:
// `loadLog` turns it into a pane in the log's place, `load` lets it pass on.
QCoro::Task<kjson::Object> fetchDrive(kjson::Object query)
{
    const QString url = area::pages::endpoints::kDrivePage.url();
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    kjson::Object answer = co_await std::move(pending);
    co_return answer;
}

} // namespace drive_log_screen

using area::pages::DriveLogBatch;
using area::pages::DriveLogFile;
using area::pages::DriveLogLink;
using area::pages::DriveLogPage;
using area::pages::DriveLogRun;

QString driveStorageText(qint64 bytes)
{
    return bytes < 1 ? QStringLiteral("—") : fmtSize(double(bytes));
}

QString driveStorageText(const kjson::Value *value)
{
    return driveStorageText(kjson::wholeText(value));
}

// ---- file cards

KRecordRowData DriveFileCard::fileRow(const DriveLogFile &file,
                                      const area::pages::DriveLabels &labels)
{
    using namespace drive_log_screen;
    const QString &reason = file.reviewReason;
    // A file waiting for review shows why: the label "reason_" plus its reason, with the bare
    // reason as the fallback. Any other status value gets the "kpi_filed" label.
    const QString status = file.status == QLatin1String("needs_review")
                               ? driveLabel(labels, QStringLiteral("reason_") + reason, reason)
                               : driveLabel(labels, QStringLiteral("kpi_filed"));
    QStringList pathParts;
    // Empty parts are skipped so that no stray slash appears: folder "a/b" and name "c.pdf" give
    // "a/b/c.pdf", an empty folder gives just "c.pdf".
    for (const QString &part : {file.destRelPath, file.finalName}) {
        if (!part.isEmpty())
            pathParts.append(part);
    }
    const qint64 original = file.originalBytes;
    const qint64 stored = file.storedBytes;
    // Share saved in whole percent: 1000 bytes kept as 250 give 75. An original size below 1 gives
    // 0, which avoids dividing by zero. A file that grew, such as 100 to 150, gives -50.
    const qint64 saving =
        original < 1 ? 0 : qint64(std::round((1.0 - double(stored) / double(original)) * 100.0));

    KRecordRowData row;
    row.key = QStringLiteral("drive-log-file");
    row.leadingIcon = KLucide::icon(QStringLiteral("file-text"), KTheme::kSlate, kIconSize);
    row.leadingColor = KTheme::kSlate;
    row.title = file.originalName;
    row.subtitle = pathParts.join(QLatin1Char('/'));
    const QString &docClass = file.docClass;
    if (!docClass.isEmpty())
        row.chips.append(chip(docClass));
    if (!status.isEmpty())
        row.chips.append(chip(status));
    // Without an original size there is nothing to compare, so the size chip is left out. A stored
    // size below 1 reads "0 B" here, where `driveStorageText` would give a dash.
    if (original > 0) {
        QString size = fmtSize(double(original)) + QStringLiteral(" → ") +
                       (stored < 1 ? QStringLiteral("0 B") : fmtSize(double(stored)));
        // A saving that rounds to 0, or a negative one, adds no suffix. In the pattern, `arg`
        // replaces "%1" and the last "%" stays as text, so 75 gives " (-75%)".
        if (saving >= 1)
            size += QStringLiteral(" (-%1%)").arg(saving);
        row.chips.append(chip(size));
    }
    return row;
}

QList<KRecordRowData> DriveFileCard::linkRows(const DriveLogFile &file,
                                              const area::pages::DriveLabels &labels)
{
    using namespace drive_log_screen;
    QList<KRecordRowData> rows;
    for (int i = 0; i < file.links.size(); ++i) {
        const DriveLogLink &link = file.links.at(i);
        KRecordRowData row;
        row.key = QStringLiteral("drive-log-link-%1").arg(i);
        row.leadingIcon = KIcons::named(QStringLiteral("link"), KTheme::kSlate);
        row.leadingColor = KTheme::kSlate;
        // A link whose target has no label is titled with the name of the tool instead.
        row.title = link.targetLabel.isEmpty() ? link.toolName : link.targetLabel;
        row.subtitle = link.targetType;
        // The id is optional, and only a present one adds " #" and its text after the type.
        if (link.targetId)
            row.subtitle += QStringLiteral(" #") + *link.targetId;
        // An unlabelled status still shows, as its raw value.
        row.chips.append(
            chip(driveLabel(labels, QStringLiteral("st_") + link.status, link.status)));
        row.chips.append(chip(link.byHuman ? driveLabel(labels, QStringLiteral("by_human"))
                                           : driveLabel(labels, QStringLiteral("by_ai"))));
        row.chips.append(chip(link.createdAt));
        rows.append(row);
    }
    return rows;
}

QString DriveFileCard::linksTitle(const DriveLogFile &file, const area::pages::DriveLabels &labels)
{
    const qsizetype count = file.links.size();
    if (count == 0)
        return {};
    return driveLabel(labels, QStringLiteral("log_links")) + QStringLiteral(" (%1)").arg(count);
}

DriveFileCard::DriveFileCard(const DriveLogFile &file, const area::pages::DriveLabels &labels,
                             QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("drive-log-card"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, drive_log_screen::kCardGap);
    column->setSpacing(0);
    m_file = new KRecordList({fileRow(file, labels)}, this);
    column->addWidget(m_file);
    const QList<KRecordRowData> links = linkRows(file, labels);
    // Without links the card ends here, and `m_toggle` and `m_links` stay null. Callers of
    // `linksToggle` and `linkList` must allow for that, as `linksOpen` does.
    if (links.isEmpty())
        return;
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("drive-log-links-toggle"));
    // A button reads a single "&" as the mark of a shortcut key and hides it, so each one is
    // doubled to be shown as it is.
    m_toggle->setText(linksTitle(file, labels).replace(QLatin1Char('&'), QStringLiteral("&&")));
    m_toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toggle->setAutoRaise(true);
    m_toggle->setCheckable(true);
    m_toggle->setIcon(KIcons::named(QStringLiteral("expand_more"), KTheme::kSlate));
    column->addWidget(m_toggle, 0, Qt::AlignLeft);
    m_links = new KRecordList(links, this);
    m_links->setObjectName(QStringLiteral("drive-log-links"));
    m_links->hide();
    column->addWidget(m_links);
    // `toggled` fires for a click and for a change made by code alike, so the list and the arrow
    // follow the button's checked state. That state is the only record of open or closed.
    connect(m_toggle, &QToolButton::toggled, this, [this](bool open) {
        m_links->setVisible(open);
        m_toggle->setIcon(KIcons::named(
            open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"), KTheme::kSlate));
    });
}

bool DriveFileCard::linksOpen() const
{
    return m_toggle && m_toggle->isChecked();
}

// ---- the day's totals and runs

QList<KStat> DriveLogScreen::logTotals(const DriveLogPage &log,
                                       const area::pages::DriveLabels &labels)
{
    const area::pages::DriveLogTotals &totals = log.totals;
    // Tells a day that received nothing from one where nothing was kept: 0 bytes received show a
    // dash for kept and saved, while 2048 received and 0 kept show "0 B".
    const bool received = totals.originalBytes > 0;
    const QString dash = QStringLiteral("—");
    QList<KStat> out;
    const auto stat = [](QString name, QString value) {
        KStat one;
        one.label = std::move(name);
        one.value = std::move(value);
        return one;
    };
    out.append(
        stat(driveLabel(labels, QStringLiteral("log_files")), QString::number(totals.files)));
    out.append(stat(driveLabel(labels, QStringLiteral("log_original")),
                    driveStorageText(totals.originalBytes)));
    out.append(stat(driveLabel(labels, QStringLiteral("log_stored")),
                    !received                ? dash
                    : totals.storedBytes < 1 ? QStringLiteral("0 B")
                                             : driveStorageText(totals.storedBytes)));
    // The day's percentage is taken from the totals as it stands, not worked out here as it is for
    // a single file.
    out.append(stat(driveLabel(labels, QStringLiteral("log_saved")),
                    !received ? dash : totals.savedPct + QLatin1Char('%')));
    return out;
}

QList<KRecordRowData> DriveLogScreen::runRows(const DriveLogPage &log,
                                              const area::pages::DriveLabels &labels)
{
    QList<KRecordRowData> out;
    for (int i = 0; i < log.runs.size(); ++i) {
        const DriveLogRun &run = log.runs[i];
        KRecordRowData row;
        row.key = QStringLiteral("run-%1").arg(i);
        row.leadingIcon = KLucide::icon(QStringLiteral("history"), KTheme::kSlate, 18);
        row.leadingColor = KTheme::kSlate;
        row.title = run.runType;
        row.subtitle = run.startedAt;
        // Pairs each count with its label key; the order here is the order of the chips.
        const std::pair<qint64, const char *> counts[] = {{run.filed, "res_filed"},
                                                          {run.skippedDuplicate, "res_duplicates"},
                                                          {run.needsReview, "res_review"},
                                                          {run.errors, "res_errors"}};
        // Zero counts get a chip as well, so each run shows the same four in the same places.
        for (const auto &[count, name] : counts)
            row.chips.append({QString::number(count) + QLatin1Char(' ') +
                                  driveLabel(labels, QString::fromLatin1(name)),
                              {},
                              std::nullopt});
        out.append(std::move(row));
    }
    return out;
}

// ---- the screen

DriveLogScreen::DriveLogScreen(area::pages::DriveLabels labels, QString webUrl, QWidget *parent)
    : KScreen(parent), m_labels(std::move(labels)), m_webUrl(std::move(webUrl))
{
    setObjectName(QStringLiteral("DriveLogScreen"));
    KScreenFrameOptions frameOptions;
    frameOptions.pull = false;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("drive-log"), frameOptions);
    m_bar = frame.bar;
    m_bar->setTitle(label(QStringLiteral("log_title")));
    // The address is read from the member when the button asks for it. The button is made in any
    // case and merely hidden when the address does not pass the check.
    m_web = kOpenWebBarAction(m_bar, QStringLiteral("drive-log"), [this] { return m_webUrl; });
    m_web->setVisible(kIsTrustedWebUrl(m_webUrl));
    frame.bodyHost->setObjectName(QStringLiteral("drive-log-body"));
    // The page is there from the start; the log inside it shows its own loading.
    QScrollArea *scroll = frame.scroll;
    frame.body->setCurrentWidget(scroll);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    auto *pickRow = new QHBoxLayout;
    pickRow->setSpacing(KTheme::kSpaceS);
    auto *pickLabel =
        new KKitLabel(label(QStringLiteral("log_pick")), pages_type::kDriveLogPickLabelPx,
                      QFont::Medium, KTheme::kMuted);
    pickLabel->setTextFormat(Qt::PlainText);
    pickRow->addWidget(pickLabel);
    m_pick = new QComboBox;
    m_pick->setObjectName(QStringLiteral("drive-log-pick"));
    m_pick->setMinimumWidth(220);
    m_pick->setAccessibleName(label(QStringLiteral("log_pick")));
    pickLabel->setBuddy(m_pick);
    // `activated` comes only from the user's choice, not from `setCurrentIndex`, so filling the
    // select starts no load. The handler takes the item's data, the bare date, as the visible text
    // also holds the file count.
    connect(m_pick, &QComboBox::activated, this,
            [this](int index) { chooseFolder(m_pick->itemData(index).toString()); });
    pickRow->addWidget(m_pick, 1);
    column->addLayout(pickRow);
    // This host and its column stay for the screen's life; only the widget inside is exchanged, so
    // the select above keeps its place and state while a log loads or fails.
    m_logHost = new QWidget;
    m_logHost->setObjectName(QStringLiteral("drive-log-pane"));
    m_logColumn = new QVBoxLayout(m_logHost);
    m_logColumn->setContentsMargins(0, 0, 0, 0);
    m_logColumn->setSpacing(0);
    column->addWidget(m_logHost);
    column->addStretch(1);
    scroll->setWidget(content);
}

QString DriveLogScreen::label(const QString &key, const QString &fallback) const
{
    return driveLabel(m_labels, key, fallback);
}

QList<DriveFileCard *> DriveLogScreen::cards() const
{
    // Looks only below the current content, so cards of a dropped log that still awaits deletion
    // are not found. While the loading or failure pane is up the list is empty.
    return m_logContent ? m_logContent->findChildren<DriveFileCard *>() : QList<DriveFileCard *>();
}

QCoro::Task<void> DriveLogScreen::load(KLoadTicket ticket)
{
    // The screen can be destroyed during the wait. The guard notices this, and it has to be tested
    // before any member is used.
    QPointer<DriveLogScreen> guard(this);
    kjson::Object query;
    query["workspace"] = "drive";
    query["action"] = "inbox";
    QCoro::Task<kjson::Object> pending = drive_log_screen::fetchDrive(std::move(query));
    const kjson::Object answer = co_await std::move(pending);
    if (!guard || !ticket)
        co_return;
    m_folders = area::pages::DriveInboxPage::fromJson(answer).batches;
    // A selected day survives a reload if the new list still has it; otherwise the first batch
    // takes over. With B selected, an answer of C, B keeps B, and an answer of C, A selects C. An
    // empty list leaves nothing selected.
    std::optional<QString> keep;
    for (const DriveLogBatch &batch : m_folders)
        if (m_selected && batch.date == *m_selected)
            keep = m_selected;
    if (!keep && !m_folders.isEmpty())
        keep = m_folders.first().date;
    m_selected = keep;
    showFolders();
    // The log is fetched only when the selected day is not the one already shown or loading, so
    // reloading the list alone leaves the current log standing. The same ticket covers both
    // requests.
    if (m_selected && m_logFolder != m_selected) {
        QCoro::Task<void> log = loadLog(ticket);
        co_await std::move(log);
    } else if (!m_selected) {
        // With no day to show, the log's place gets an empty page: `showLog` leaves out totals,
        // headings and the empty note when nothing is selected.
        m_logFolder.reset();
        showLog({});
    }
}

void DriveLogScreen::showFolders()
{
    // Holds back the select's signals until the method returns, as clearing, filling and selecting
    // would each report a change of index.
    const QSignalBlocker block(m_pick);
    m_pick->clear();
    const QString files = label(QStringLiteral("files"));
    for (const DriveLogBatch &batch : m_folders) {
        const QString &date = batch.date;
        QString text = date + QStringLiteral(" · ") + batch.files;
        if (!files.isEmpty())
            text += QLatin1Char(' ') + files;
        // The date goes in as item data too, which is what `findData` and the choice handler work
        // with.
        m_pick->addItem(text, date);
    }
    m_pick->setCurrentIndex(m_selected ? m_pick->findData(*m_selected) : -1);
}

void DriveLogScreen::chooseFolder(const QString &date)
{
    // Picking the current entry again also reports a choice, so the same day is filtered out here,
    // as is an item without a date.
    if (date.isEmpty() || (m_selected && *m_selected == date))
        return;
    // Must be set before the reload starts, because `loadLog` takes the day from this member and
    // not as an argument.
    m_selected = date;
    const QSignalBlocker block(m_pick);
    // Needed when the call comes from code and not from the select, which would otherwise go on
    // showing the old day.
    m_pick->setCurrentIndex(m_pick->findData(date));
    // The old log no longer matches the selection, so its mark is cleared before the new load sets
    // its own.
    m_logFolder.reset();
    reloadWith([this](KLoadTicket t) { return loadLog(t); });
}

QCoro::Task<void> DriveLogScreen::loadLog(KLoadTicket ticket)
{
    QPointer<DriveLogScreen> guard(this);
    if (!m_selected)
        co_return;
    const QString folder = *m_selected;
    // Marked before the request goes out, so the member stands for a log on its way as well as for
    // one on show.
    m_logFolder = folder;
    showLogLoading();
    kjson::Object query;
    query["workspace"] = "drive";
    query["action"] = "log";
    query["folder"] = kjson::jstr(folder);
    // Failures are handled here so that they replace only the log; the select stays usable and
    // another day can be chosen.
    try {
        QCoro::Task<kjson::Object> pending = drive_log_screen::fetchDrive(std::move(query));
        const kjson::Object answer = co_await std::move(pending);
        if (!guard || !ticket)
            co_return;
        showLog(DriveLogPage::fromJson(answer));
    } catch (...) {
        // A late failure is checked like a late answer: it must neither touch a destroyed screen
        // nor cover the log of a newer choice.
        if (!guard || !ticket)
            co_return;
        // Clearing the mark lets the next `load` fetch this day again; left in place, the failed
        // log would count as shown.
        m_logFolder.reset();
        showLogFailure(std::current_exception());
    }
}

void DriveLogScreen::dropLogContent()
{
    if (!m_logContent)
        return;
    // Deletion waits for the event loop because the content may be the failure pane, whose own
    // retry callback can lead here; deleting it at once would destroy it in mid-call. Until then
    // it is out of the layout and hidden, so old and new content never show together.
    m_logColumn->removeWidget(m_logContent);
    m_logContent->hide();
    m_logContent->deleteLater();
    m_logContent = nullptr;
}

void DriveLogScreen::showLogLoading()
{
    dropLogContent();
    m_logContent = new KLoading;
    m_logContent->setObjectName(QStringLiteral("drive-log-loading"));
    m_logColumn->addWidget(m_logContent);
}

void DriveLogScreen::showLogFailure(std::exception_ptr error)
{
    dropLogContent();
    // The retry asks for the selected day's log alone and leaves the list of days as it is. It
    // takes a new ticket through `reloadWith`.
    auto *pane = new KErrorPane(error, [this] {
        m_logFolder.reset();
        reloadWith([this](KLoadTicket t) { return loadLog(t); });
    });
    pane->setObjectName(QStringLiteral("drive-log-error"));
    m_logContent = pane;
    m_logColumn->addWidget(m_logContent);
}

void DriveLogScreen::showLog(const DriveLogPage &log)
{
    dropLogContent();
    // Filled completely before it joins the host's column at the end, which also gives it its
    // parent and so its owner.
    m_logContent = new QWidget;
    m_logContent->setObjectName(QStringLiteral("drive-log-files"));
    auto *column = new QVBoxLayout(m_logContent);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<DriveLogFile> &files = log.files;
    if (m_selected) {
        auto *totals = new KStatChips(logTotals(log, m_labels));
        totals->setObjectName(QStringLiteral("drive-log-totals"));
        column->addWidget(totals);
        const QList<KRecordRowData> runs = runRows(log, m_labels);
        // Adds a section title with its spacing. The text is set as plain, so a label holding
        // markup characters is shown literally.
        const auto heading = [column](const QString &text, const QString &name) {
            column->addSpacing(KTheme::kSpaceL);
            auto *title =
                new KKitLabel(text, pages_type::kDriveLogTitlePx, QFont::Bold, KTheme::kText);
            title->setObjectName(name);
            title->setTextFormat(Qt::PlainText);
            column->addWidget(title);
            column->addSpacing(KTheme::kSpaceS);
        };
        // A day without runs loses the whole section, title included, while the files title below
        // stays even when there are no files and the empty note follows it.
        if (!runs.isEmpty()) {
            heading(label(QStringLiteral("log_runs")), QStringLiteral("drive-log-runs-title"));
            auto *list = new KRecordList(runs);
            list->setObjectName(QStringLiteral("drive-log-runs"));
            column->addWidget(list);
        }
        heading(label(QStringLiteral("log_files")), QStringLiteral("drive-log-files-title"));
    }
    for (const DriveLogFile &file : files)
        column->addWidget(new DriveFileCard(file, m_labels));
    // The note needs a selected day: with none selected there is no log that could be called
    // empty, and the place stays blank.
    if (files.isEmpty() && m_selected) {
        auto *empty = new KEmpty(label(QStringLiteral("log_empty")),
                                 KIcons::named(QStringLiteral("inbox"), KTheme::kIconMuted));
        empty->setObjectName(QStringLiteral("drive-log-empty"));
        column->addWidget(empty);
    }
    m_logColumn->addWidget(m_logContent);
}
