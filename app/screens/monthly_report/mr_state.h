#pragma once

#include "core/json.h"
#include "core/multipart_form.h"
#include "screens/monthly_report/model/monthly_report_page.h"
#include "ui/runtime/load_cycle.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>

/// What the monthly report screen and its panels stand on: the last page of
/// "monthly_report_page.php" (read once as it arrives), the month shown and sent, the PDF language,
/// the busy flag that every button and field of the report follows, the last load's failure, the
/// editors' open flags and the texts of the edit fields.
///
/// The edit fields keep their texts here, keyed by the field generation and the field's name:
/// every applied page raises the generation, so every field is built anew from the new page's
/// values, except a field the user changed since it was last saved, which keeps the typed text
/// over a reload of the same month (an action saves the fields it reads with `fieldText(name)`;
/// another month drops them all). Values stay text; checking them is the server's.
///
/// Loads run under the owning screen's load tickets (`load`), so a superseded answer, or one
/// that arrives after the screen closed, changes nothing. Actions (`post`, `upload`) run one
/// at a time: while a load or another action runs they send nothing, and a load applied while
/// an action runs leaves the busy flag set until the action ends. Owned by its screen;
/// UI thread.
class KMonthlyReportState final : public QObject {
    Q_OBJECT
public:
    /// What an action reloads with: the screen's load, awaited.
    using Reloader = std::function<QCoro::Task<void>()>;
    /// The time-out of an upload.
    static constexpr std::chrono::milliseconds kUploadTimeout{90'000};

    /// `args` is the route's argument map; its `month` is the first month sent.
    explicit KMonthlyReportState(const kjson::Object &args, QObject *parent = nullptr);

    void setReloader(Reloader reloader) { m_reloader = std::move(reloader); }

    /// The page shown; none before the first answer.
    [[nodiscard]] const std::optional<area::monthly_report::MonthlyReportPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    [[nodiscard]] const QString &month() const { return m_month; }
    [[nodiscard]] const QString &pdfLang() const { return m_pdfLang; }
    void setPdfLang(const QString &lang);
    [[nodiscard]] int generation() const { return m_gen; }
    [[nodiscard]] bool overrideOpen() const { return m_overrideOpen; }
    [[nodiscard]] bool targetsOpen() const { return m_targetsOpen; }
    [[nodiscard]] bool laborOpen() const { return m_laborOpen; }
    void setOverrideOpen(bool open);
    void setTargetsOpen(bool open);
    void setLaborOpen(bool open);

    /// The page's label `key`; empty when the page, its `labels` or the entry is missing.
    [[nodiscard]] QString t(std::string_view key) const;
    /// The page's `can_edit` and `confirmed`; false before the first page.
    [[nodiscard]] bool canEdit() const { return m_page && m_page->canEdit; }
    [[nodiscard]] bool confirmed() const { return m_page && m_page->confirmed; }

    /// The text of field `name` in the current generation, first set to `initial`.
    QString fieldText(const QString &name, const QString &initial);
    /// The text of field `name` in the current generation, for an action to send; empty when
    /// it was not built. The next action's success counts it as saved.
    [[nodiscard]] QString fieldText(const QString &name) const;
    void setFieldText(const QString &name, const QString &text);

    /// Loads the page of the month (none yet: the server's choice) under `ticket`; an answer
    /// whose ticket died is dropped. Throws the failure after storing it.
    QCoro::Task<void> load(KLoadTicket ticket);
    /// Posts one action (`action` and its keys; `month` is set to the month shown), then shows
    /// the answer's message and reloads. Does nothing while busy. A failure shows its message
    /// and keeps everything as it is. Never throws.
    QCoro::Task<void> post(kjson::Object action);
    /// `post` for a file: sends `form` exactly as the caller built it (its `action` and `month`
    /// included) with a 90-second time-out.
    QCoro::Task<void> upload(KMultipartForm form);
    /// Shows another month: a month that differs from the one shown becomes it and a load is
    /// asked for (`reloadRequested`).
    void setMonth(const QString &month);
    /// The override editor's action from the three fields.
    QCoro::Task<void> saveOverride();
    /// The time-out of a PDF export.
    static constexpr std::chrono::milliseconds kPdfTimeout{120'000};
    /// Fetches a PDF of the report endpoint with `query` (120 s), holding the busy flag
    /// meanwhile: nothing while busy (none). A refusal shows its message, an answer that is no
    /// PDF (its bytes do not begin with "%PDF-") "Could not open the file."; both give none. The
    /// busy flag is cleared before it returns. Never throws.
    QCoro::Task<std::optional<QByteArray>> fetchPdf(kjson::Object query);

    /// The text a failed action shows: an API error's message (empty: nothing), else the shared
    /// "something went wrong".
    [[nodiscard]] static QString actionFailureText(std::exception_ptr error);

Q_SIGNALS:
    /// A page was applied: the generation moved on and every field starts afresh.
    void pageChanged();
    void busyChanged(bool busy);
    /// An open flag or the PDF language changed (the page is drawn again, fields kept).
    void shapeChanged();
    /// A message for the snack bar (never empty).
    void snack(const QString &text);
    /// The screen should start a load (another month was chosen).
    void reloadRequested();

private:
    void setBusy(bool busy);
    void apply(area::monthly_report::MonthlyReportPage page);
    QCoro::Task<void> send(std::optional<kjson::Object> action, std::optional<KMultipartForm> form);
    [[nodiscard]] QString fieldKey(const QString &name) const;

    std::optional<area::monthly_report::MonthlyReportPage> m_page;
    std::exception_ptr m_error;
    bool m_busy = false;
    int m_gen = 0;
    QString m_month;
    QString m_pdfLang;
    QHash<QString, QString> m_fields;
    /// The fields the user changed since they were last saved (name → text).
    QHash<QString, QString> m_changed;
    /// The fields read for the action being composed (cleared as it is sent).
    mutable QSet<QString> m_sent;
    /// A post or upload runs.
    bool m_sending = false;
    bool m_overrideOpen = false;
    bool m_targetsOpen = false;
    bool m_laborOpen = false;
    Reloader m_reloader;
};
