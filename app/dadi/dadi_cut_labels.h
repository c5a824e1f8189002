#pragma once

#include "dadi/dadi_printers.h"
#include "dadi/model/dadi_api.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QBoxLayout;
class KAreaRegistry;
class KFlowLayout;
class KLoadCycle;
class KLoadTicket;
class KLoading;
class DadiPrinterPicker;

/// How the cut labels dialog ended.
enum class CutLabelsOutcome {
    cancelled,   ///< closed before the start, nothing done
    startedOnly, ///< the step was started without printing
    printed,     ///< closed after a successful print
    closed,      ///< any other close
};

/// What the work-order ticket hands the cut labels dialog; fixed while it is open.
struct DadiCutLabelsSetup {
    /// Starts the step; the print id of its cut labels (0 when the server named none), or
    /// nothing when the start failed. Called at most once per press, never retried.
    using Start = std::function<QCoro::Task<std::optional<qint64>>()>;
    /// Records on the server that a print job's labels were printed.
    using MarkPrinted =
        std::function<QCoro::Task<void>(qint64 printId, int labels, QString printerTitle)>;

    QString heading; ///< the order's reference and title joined by " · "
    QString stepLabel;
    QString printedText; ///< a note that the labels were printed before ("" when not)
    QString stepKey;     ///< "" when reprinting
    qint64 ticketId = 0;
    int labels = 0;     ///< the number the ticket expects, shown until the PDF is known
    qint64 printId = 0; ///< the existing print job, 0 before the start
    Start start;        ///< empty when reprinting
    MarkPrinted markPrinted;
};

/// The dialog in which a worker sees the cut labels of a step as they come off the 62 mm roll,
/// picks the label language and the label printer, and starts the step and prints in one go,
/// starts without printing, or prints (again) the labels of a started step.
///
/// The preview is fetched from the workspace (print_pdf.php, kind "cut_labels") at opening and
/// on every change of language, in the dialog's load cycle (only the newest preview shows),
/// and its pages are drawn at 110 dpi off the UI thread. Printing
/// goes through `DadiPrint::send`; after a good print of a known job the printer is remembered
/// and the caller's mark-printed function is called (its failure is ignored).
///
/// Opened with `open` in an overlay that a click outside does not close; while the step is
/// starting or the labels print, neither back nor the close controls close it. Every
/// continuation re-checks that the dialog still exists. UI thread.
class DadiCutLabelsDialog final : public QWidget {
    Q_OBJECT
public:
    enum class Phase { ready, starting, printing, done, failed };
    /// The local time now; tests replace it.
    using Clock = std::function<QDateTime()>;

    explicit DadiCutLabelsDialog(DadiCutLabelsSetup setup, QWidget *parent = nullptr);
    ~DadiCutLabelsDialog() override;

    /// Shows the dialog over `context`'s window. The outcome, or nothing when the window went
    /// away or back closed it.
    static QCoro::Task<std::optional<CutLabelsOutcome>> open(QWidget *context,
                                                             DadiCutLabelsSetup setup);
    static void setClock(Clock clock);

    /// The texts of the dialog's table in the floor language, "{name}" filled from `values`.
    [[nodiscard]] static QString text(const QString &key,
                                      const QList<std::pair<QString, QString>> &values = {});
    /// The status message for a printer's failure code and its message.
    [[nodiscard]] static QString reason(const QString &code, const QString &message = {});

    [[nodiscard]] Phase phase() const { return m_phase; }
    [[nodiscard]] bool busy() const
    {
        return m_phase == Phase::starting || m_phase == Phase::printing;
    }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const QString &message() const { return m_message; }
    [[nodiscard]] const QString &labelLang() const { return m_labelLang; }
    [[nodiscard]] int count() const;
    [[nodiscard]] int pageImages() const { return int(m_pages.size()); }
    [[nodiscard]] bool hasPdf() const { return m_pdf.has_value(); }
    [[nodiscard]] const std::optional<QString> &previewError() const { return m_previewError; }
    [[nodiscard]] const std::optional<DadiPrinter> &printer() const { return m_printer; }
    [[nodiscard]] DadiPrinterPicker *picker() const { return m_picker; }
    [[nodiscard]] bool beforeStart() const;

    /// Chooses the label language; the same one again does nothing.
    void setLabelLang(const QString &lang);
    QCoro::Task<void> startOnly();
    QCoro::Task<void> print();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadPreview();
    QCoro::Task<void> fetchPreview(KLoadTicket ticket);
    /// Runs the caller's start: true when the step started; a failed start is shown. The
    /// caller re-checks that the dialog still exists.
    QCoro::Task<bool> runStart();
    QCoro::Task<QByteArray> download(bool withPrintId);
    void printerChanged(std::optional<DadiPrinter> printer);
    void closeWith(CutLabelsOutcome outcome);
    void build();
    [[nodiscard]] QWidget *buildBand();
    void buildBody();
    [[nodiscard]] QWidget *buildPreviewColumn();
    [[nodiscard]] QWidget *buildButtons();
    void redraw();
    void relayout();
    void showPages();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString mainText() const;

    DadiCutLabelsSetup m_setup;
    std::optional<QByteArray> m_pdf;
    QList<QImage> m_pages;
    bool m_loading = true;
    std::optional<QString> m_previewError;
    std::optional<DadiPrinter> m_printer;
    Phase m_phase = Phase::ready;
    Phase m_revealed = Phase::ready; ///< the phase whose status box was last scrolled to
    QString m_message;
    qint64 m_printId = 0;
    bool m_started = false;
    std::optional<QDateTime> m_printedAt;
    QString m_printedOn;
    QString m_labelLang = QStringLiteral("jp");
    KLoadCycle *m_cycle = nullptr;
    /// Not a counter of its own: the cycle's load whose pages are drawn (redraw only on a new one).
    int m_shownSeq = -1;
    bool m_opened = false;
    QPointer<QWidget> m_window;

    QLabel *m_pill = nullptr;
    QToolButton *m_close = nullptr;
    QScrollArea *m_body = nullptr;
    QBoxLayout *m_columns = nullptr;
    QWidget *m_previewColumn = nullptr;
    QComboBox *m_langBox = nullptr;
    QWidget *m_previewArea = nullptr;
    QWidget *m_loadingBox = nullptr;
    QLabel *m_previewErrorLabel = nullptr;
    QScrollArea *m_strip = nullptr;
    QWidget *m_stripCards = nullptr;
    DadiPrinterPicker *m_picker = nullptr;
    QLabel *m_printedNote = nullptr;
    QWidget *m_statusBox = nullptr;
    QLabel *m_statusIcon = nullptr;
    KLoading *m_statusRing = nullptr;
    QLabel *m_statusText = nullptr;
    KFlowLayout *m_buttonFlow = nullptr;
    QPushButton *m_textButton = nullptr;
    QPushButton *m_startOnly = nullptr;
    QPushButton *m_main = nullptr;
    KLoading *m_mainRing = nullptr;
    QPushButton *m_reprint = nullptr;
    QPushButton *m_doneClose = nullptr;
};

/// The "dadi_cut_labels" route: "<order>" before the start of its cutting step, or
/// "<order>-reprint" for a started step's labels.
void registerDadiCutLabels(KAreaRegistry &registry);
