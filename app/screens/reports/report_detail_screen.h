#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "core/reader_translation_events.h"
#include "screens/reports/model/report_action.h"
#include "screens/reports/model/report_attachment.h"
#include "screens/reports/model/report_detail_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class KAppBar;
class KSnackBar;
class KTimer;
class KReaderTranslationRefresh;
class QPlainTextEdit;
class QVBoxLayout;
class ReportCardActions;

/// The photos of a report as a grid of tiles: 3 a row from 700 pixels of width, else 2, 8 apart,
/// each 0.75 times as high as wide. Tiles are the widgets handed over, in order. UI thread.
class RDetailPhotoGrid final : public QWidget {
    Q_OBJECT
public:
    explicit RDetailPhotoGrid(QList<QWidget *> tiles, QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(int width) { return width >= 700 ? 3 : 2; }
    [[nodiscard]] int columns() const { return columnsFor(width()); }
    [[nodiscard]] const QList<QWidget *> &tiles() const { return m_tiles; }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<QWidget *> m_tiles;
};

/// The full page of one incident or issue report: the hero (status, type, reopen count, age),
/// the report with its context, incident details, photos, files, linked tasks and resolution,
/// the status history, the reporter, the workflow panel (confirm with undo, reopen, triage,
/// status moves, minutes) and the conversation with its composer. The page and the file list
/// load together; later loads (refresh, translations, after an action) are silent and keep the
/// shown page when they fail. Made with the report id and, optionally, a title the caller
/// already knows. Takes files dropped on the window while it is the visible drop target.
/// Owned by its navigator page; UI thread.
class ReportDetailScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ReportDetailScreen(qint64 reportId, QString title = {}, QWidget *parent = nullptr);
    ~ReportDetailScreen() override;

    [[nodiscard]] qint64 reportId() const { return m_id; }
    [[nodiscard]] const std::optional<ReportDetailPage> &page() const { return m_page; }
    [[nodiscard]] const QList<ReportAttachment> &files() const { return m_files; }
    [[nodiscard]] const QList<RPickedFile> &picked() const { return m_picked; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] bool undoUnavailable() const { return m_undoUnavailable; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] bool showOriginal() const { return m_showOriginal; }
    /// The bar's title as it reads now.
    [[nodiscard]] QString barTitle() const;
    /// The text of a key of the page's `labels` ("" when absent).
    [[nodiscard]] QString l(const QString &key) const;
    /// The report file endpoint's address of a listed file, with the workspace key.
    [[nodiscard]] QString fileUrl(const ReportAttachment &entry) const;
    /// A listed file as the viewer opens it: bytes from `fileUrl`, `webUrl` as its web address.
    [[nodiscard]] ReportAttachment nativeFile(const ReportAttachment &entry,
                                              const QString &webUrl = {}) const;
    /// The comment field of the composer (null before the first page shows).
    [[nodiscard]] QPlainTextEdit *commentField() const { return m_comment; }

    void setTab(const QString &tab);
    /// Long conversations are built a part at a time: the next part (the "more" button, or
    /// scrolling near the end of the page).
    void showMoreTimeline();
    /// How many conversation items are built now.
    [[nodiscard]] qsizetype timelineShown() const { return m_timelineBuilt; }
    static constexpr qsizetype kTimelineChunk = 25;
    /// What to show once the page is there: "history" (that tab) or "conversation" (the report
    /// tab scrolled to the conversation); anything else: the top of the report.
    void setFocusPart(const QString &part);
    void setShowOriginal(bool showOriginal);
    /// Adds files to the next comment.
    void addPicked(const QList<RPickedFile> &files);
    void removePicked(int index);

    /// Opens a link met in the report: natively when the web page maps to a screen (but never
    /// this report again), else in the browser.
    void openContextLink(const QString &url);

    // Workflow (the panel and the latest reply card start these).
    QCoro::Task<void> confirm();
    QCoro::Task<void> doConfirm();
    QCoro::Task<void> undoConfirm();
    QCoro::Task<void> reopen();
    QCoro::Task<bool> doReopen(QString reason);
    QCoro::Task<void> triage(bool approve);
    QCoro::Task<void> setStatus(ReportDetailAction entry);
    QCoro::Task<void> editMinutes();
    /// Sends the composed comment with the picked files.
    QCoro::Task<void> sendComment();
    /// Opens the picking sheet and adds what the user chooses.
    QCoro::Task<void> attach();

    /// The timer that ends the undo offer of the last confirmation.
    [[nodiscard]] KTimer *undoTimer() const { return m_undoTimer; }

Q_SIGNALS:
    /// A page was applied (the first one or a reload).
    void pageShown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Minutes {
        int minutes = 0;
        QString note;
        QString comment;
    };

    QCoro::Task<void> fetch(KLoadTicket ticket, bool withFiles);
    /// A silent load with or without files; a failure leaves the page as it is.
    QCoro::Task<void> reloadQuietly(bool withFiles);
    QCoro::Task<void> refreshTranslations();
    QCoro::Task<void> post(kjson::Object body);
    /// Runs one report action with the panel busy; nothing when the screen went meanwhile.
    QCoro::Task<std::optional<ReportActionResult>> act(QString action, kjson::Object extra);
    QCoro::Task<std::optional<Minutes>> minutesDialog(int current, QString title, bool withNotes);
    QCoro::Task<bool> askYesNo(QString title, QString text, QString yes, QColor yesColour,
                               QString key);
    void toast(const QString &text, bool ok = true);
    void setBusy(bool busy);
    void setSending(bool sending);

    void rebuild();
    [[nodiscard]] kjson::Object report() const;
    /// What the user may do with the report (nothing before the page has loaded).
    [[nodiscard]] ReportDetailRights can() const;
    [[nodiscard]] QWidget *hero();
    [[nodiscard]] QWidget *mainColumn();
    [[nodiscard]] QWidget *reportPane();
    [[nodiscard]] QWidget *mainPanel();
    [[nodiscard]] QWidget *incidentPanel();
    [[nodiscard]] QWidget *photosPanel();
    [[nodiscard]] QWidget *attachmentsPanel();
    [[nodiscard]] QWidget *linkedTasksPanel();
    [[nodiscard]] QWidget *resolutionPanel();
    [[nodiscard]] QWidget *historyPanel();
    [[nodiscard]] QWidget *reporterCard();
    [[nodiscard]] QWidget *workflowCard();
    [[nodiscard]] QWidget *conversation();
    /// Adds up to `count` more conversation items under those shown.
    void appendTimeline(qsizetype count);
    [[nodiscard]] QWidget *statusEvent(const ReportDetailEntry &item);
    [[nodiscard]] QWidget *commentBubble(const ReportDetailEntry &item, bool latest);
    [[nodiscard]] QWidget *composer();
    [[nodiscard]] QWidget *meta(const QString &label, const QString &value, bool mono = false);
    [[nodiscard]] QWidget *metaLink(const QString &label, const QString &url);
    void showPicked();

    qint64 m_id;
    QString m_givenTitle;
    std::optional<ReportDetailPage> m_page;
    QList<ReportAttachment> m_files;
    bool m_showOriginal = false;
    QString m_tab = QStringLiteral("report");
    bool m_busy = false;
    bool m_sending = false;
    bool m_undoUnavailable = false;
    bool m_wide = false;
    QString m_draft;
    QString m_focusPart;
    QList<RPickedFile> m_picked;

    KAppBar *m_bar = nullptr;
    QWidget *m_refresh = nullptr;
    QWidget *m_openWeb = nullptr;
    KScreenFrame m_frame;
    QPointer<QPlainTextEdit> m_comment;
    QPointer<QVBoxLayout> m_pickedBox;
    QList<QPointer<QWidget>> m_busyControls;
    QList<QPointer<QWidget>> m_sendControls;
    QPointer<ReportCardActions> m_cardActions;
    QPointer<QVBoxLayout> m_timelineBox;
    QPointer<QWidget> m_timelineMore;
    QList<ReportDetailEntry> m_timeline;
    qsizetype m_latestCard = -1;
    qsizetype m_timelineBuilt = 0;
    qsizetype m_timelineWanted = 0;
    KReaderTranslationRefresh *m_translations = nullptr;
    KTimer *m_undoTimer = nullptr;
    QPointer<KSnackBar> m_undoBar;
};
