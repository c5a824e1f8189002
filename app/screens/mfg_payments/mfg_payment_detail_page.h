#pragma once

#include "core/json.h"
#include "screens/mfg_payments/model/mfg_payment_page.h"
#include "screens/mfg_payments/mp_lines.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class MpBtn;
class QFrame;

/// One payment statement of an outsourced worker: the header (worker, month, amount, the
/// invoice and its PDF, print and download, the lines editor's button when the server lets the
/// user edit), the seal approval panel (`mpApprovalPanel`), the lines editor (`mpLinesForm`)
/// while it is open, and the statement PDF the server fills from the company's template, drawn
/// inside the page (or, without a template, a note and print through the web page).
///
/// The lines live from one load to the next: every answer replaces them with the server's. A
/// save that the server refuses keeps the editor open with the typed lines (no reload); the
/// preview posts the unsaved lines and shows the server's PDF without changing anything.
///
/// Opened by the statements list with the statement id and the list's month; every close (the
/// back arrow, Esc, the system back) hands the list whether the page posted anything, so that
/// the list reloads. Loads and PDF loads run on `KScreen`'s tickets: an older answer, and the
/// PDF of an older load, are dropped. Actions post one at a time through `post` and reload.
/// A failed first load shows the failed-load pane, a failed reload keeps the page quietly.
/// Owned by its navigator page; UI thread.
class MfgPaymentDetailPage final : public KScreen {
    Q_OBJECT
public:
    MfgPaymentDetailPage(qint64 id, QString month, QWidget *parent = nullptr);
    ~MfgPaymentDetailPage() override;

    [[nodiscard]] qint64 id() const { return m_id; }
    [[nodiscard]] const std::optional<MfgPaymentPage> &page() const { return m_data; }
    /// The statement's month, else the month the list gave.
    [[nodiscard]] QString month() const;
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] bool templateActive() const;
    [[nodiscard]] bool isChanged() const { return m_changed; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QByteArray> &pdf() const { return m_pdf; }
    [[nodiscard]] QString pdfError() const { return m_pdfError; }
    /// "<worker>_<month>.pdf", made safe.
    [[nodiscard]] QString fileName() const;

    /// Posts one action with "month" first, busy meanwhile; shows the answer's message and
    /// reloads. A server refusal shows in red and reloads too; both mark the page changed.
    /// With `closeEdit` (the lines' save) a success closes the editor, and a refusal keeps the
    /// editor and its typed lines without a reload. Refused while busy.
    QCoro::Task<void> post(kjson::Object body, bool closeEdit = false);

    /// The lines editor.
    [[nodiscard]] bool isEditingLines() const { return m_editLines; }
    [[nodiscard]] MpLines &lines() { return m_lines; }
    /// The header's edit button: opens or hides the editor (hiding keeps the typed lines).
    void toggleLinesEditor();
    /// Saves the lines, after asking about named lines whose subtotal is zero.
    QCoro::Task<void> saveLines();
    /// The server's PDF of the unsaved lines, behind a spinner dialog; saves nothing.
    QCoro::Task<void> previewLines();
    /// Closes the editor and loads the server's lines again.
    void cancelLines();
    /// Saves the statement PDF (the one shown, else a fresh download) through the save dialog.
    QCoro::Task<void> download();
    /// The PDF over the whole window with print and save (only while it is loaded).
    QCoro::Task<void> openFull();
    /// Print without a template: the statement's web page in the browser (trusted hosts only).
    void printWeb();
    /// Closes the page with its changed flag; while a post runs, with true (it may still change
    /// the statement).
    void closePage();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> loadPdf(KLoadTicket ticket);
    void render();
    void fillPdfBox();
    void setBusy(bool busy);
    [[nodiscard]] bool isWide() const;
    QWidget *header();
    QWidget *pdfCard();
    void fillLines();

    qint64 m_id;
    QString m_listMonth;
    std::optional<MfgPaymentPage> m_data;
    std::optional<QByteArray> m_pdf;
    QString m_pdfError;
    bool m_changed = false;
    bool m_busy = false;
    bool m_backHandled = false;
    bool m_closed = false;
    bool m_wideShown = false;
    bool m_editLines = false;
    MpLines m_lines;

    KScreenFrame m_frame;
    QPointer<QFrame> m_pdfBox;
    QPointer<MpBtn> m_printButton;
    QPointer<QWidget> m_progress;
    QPointer<QWidget> m_approvalPanel;
    QPointer<QWidget> m_linesSlot;
    QList<QPointer<MpBtn>> m_linesGuarded;
};
