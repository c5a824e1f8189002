#pragma once

#include "core/json.h"
#include "screens/pages/model/drive_log_page.h"
#include "screens/pages/model/drive_page.h"
#include "ui/kit/chips.h"
#include "ui/kit/record_row.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class KAppBar;
class KRecordList;
class QComboBox;
class QToolButton;
class QVBoxLayout;

/// A drive size value for the filing log: "—" when it reads as a whole number below 1 (none,
/// "", texts with a decimal point and other non-numbers count as 0, see
/// `kjson::wholeText`), else `fmtSize` of it.
[[nodiscard]] QString driveStorageText(const kjson::Value *value);
/// A size read by the filing log's page: "—" below 1 byte, else `fmtSize` of it.
[[nodiscard]] QString driveStorageText(qint64 bytes);

/// One file of the filing log as a card: a record row (the "file-text" line icon, the name as
/// it arrived, the folder and name it was filed under, chips for the document class, the
/// status and the sizes with the saving) and, when the file made links to records, a collapsed
/// section "<links label> (n)" that opens the links' rows ("drive-log-links-toggle"). Server
/// texts are plain. Owned by its screen; UI thread.
class DriveFileCard final : public QWidget {
    Q_OBJECT
public:
    DriveFileCard(const area::pages::DriveLogFile &file, const area::pages::DriveLabels &labels,
                  QWidget *parent = nullptr);

    /// The file's row.
    [[nodiscard]] static KRecordRowData fileRow(const area::pages::DriveLogFile &file,
                                                const area::pages::DriveLabels &labels);
    /// The rows of the file's links, in order.
    [[nodiscard]] static QList<KRecordRowData> linkRows(const area::pages::DriveLogFile &file,
                                                        const area::pages::DriveLabels &labels);
    /// The title of the links section ("" without links).
    [[nodiscard]] static QString linksTitle(const area::pages::DriveLogFile &file,
                                            const area::pages::DriveLabels &labels);

    [[nodiscard]] KRecordList *fileList() const { return m_file; }
    /// The links' list, or null without links.
    [[nodiscard]] KRecordList *linkList() const { return m_links; }
    [[nodiscard]] QToolButton *linksToggle() const { return m_toggle; }
    [[nodiscard]] bool linksOpen() const;

private:
    KRecordList *m_file;
    KRecordList *m_links = nullptr;
    QToolButton *m_toggle = nullptr;
};

/// The drive's filing log: what the automatic filing of the inbox did with each file, by day.
/// The bar shows the "log_title" label and, for a trusted address, an open-on-the-web button;
/// the folder select ("drive-log-pick") lists the inbox batches that have a date as
/// "<date> · <files> <files label>"; the selected day's log shows one `DriveFileCard` per
/// file under the day's totals and its processing runs. Both answers are read once where they
/// arrive (`area::pages::DriveInboxPage`, `area::pages::DriveLogPage`). The folder list loads on
/// the screen's load (GET drive_page.php with workspace "drive" and action "inbox"; its failure
/// shows the screen's failed-load pane, whose retry asks again); a chosen day loads its log (action
/// "log", folder the date), whose failure shows a pane with a retry of that log in the log's place.
/// Late answers are dropped. Owned by its navigator page; UI thread.
class DriveLogScreen final : public KScreen {
    Q_OBJECT
public:
    DriveLogScreen(area::pages::DriveLabels labels, QString webUrl, QWidget *parent = nullptr);

    /// The day's totals as stat chips: files, bytes received, bytes kept ("—" for both and the
    /// saving when nothing was received; "0 B" when nothing was kept) and the saving in %.
    [[nodiscard]] static QList<KStat> logTotals(const area::pages::DriveLogPage &log,
                                                const area::pages::DriveLabels &labels);
    /// One row per processing run of the day: its type, start and four counts.
    [[nodiscard]] static QList<KRecordRowData> runRows(const area::pages::DriveLogPage &log,
                                                       const area::pages::DriveLabels &labels);

    [[nodiscard]] const std::optional<QString> &selectedFolder() const { return m_selected; }
    [[nodiscard]] QComboBox *folderPick() const { return m_pick; }
    /// The cards of the shown log.
    [[nodiscard]] QList<DriveFileCard *> cards() const;
    /// Chooses a folder as the select does: a new date loads its log, the same one nothing.
    void chooseFolder(const QString &date);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadLog(KLoadTicket ticket);
    void showFolders();
    void showLog(const area::pages::DriveLogPage &log);
    void showLogFailure(std::exception_ptr error);
    void showLogLoading();
    void dropLogContent();
    [[nodiscard]] QString label(const QString &key, const QString &fallback = {}) const;

    area::pages::DriveLabels m_labels;
    QString m_webUrl;
    KAppBar *m_bar;
    QToolButton *m_web;
    QComboBox *m_pick;
    QWidget *m_logHost;
    QVBoxLayout *m_logColumn;
    QWidget *m_logContent = nullptr;
    QList<area::pages::DriveLogBatch> m_folders;
    std::optional<QString> m_selected;
    std::optional<QString> m_logFolder; ///< the folder whose log is shown or loading
};
