#pragma once

#include "core/json.h"
#include "screens/outsourced/model/outsourced_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KAppBar;
class KLoading;
class QLineEdit;
class QScrollArea;
class QStackedLayout;

/// The small pure rules of the registry.
namespace osrules {

/// The page numbers the paging cells show: at most five around `page`, within 1…`pages`.
[[nodiscard]] std::pair<int, int> pageWindow(int page, int pages);
/// A contact card's file name: every run of \ / : * ? " < > | and white space as one "_",
/// then ".vcf".
[[nodiscard]] QString vcfName(const QString &name);

} // namespace osrules

/// The registry of outsourced workers: the hero with its counters, chart, more-actions menu and
/// add button; the status links; the search, status, department and missing-kana filters; one
/// page of workers as a table from 900 px or as cards, each with view, contact card, assistant,
/// edit, (de)activate and delete; the paging cells. Changes ask first (`osConfirm`); a contact
/// card, and the contact export of all or chosen workers, save as vCard files.
///
/// Loads run on `KScreen`'s tickets: an older list answer arriving after a newer request is
/// dropped. Filters apply with search, the status links, the kana button and clear, always from
/// page 1; choosing a status or department alone sends nothing. One action or export at a time
/// (`isBusy`). A failed first load shows the failed-load pane; a failed reload keeps the page
/// quietly. The worker form opens by `KNav::push`; its true result reloads. Owned by its
/// navigator page; UI thread.
class OutsourcedScreen final : public KScreen {
    Q_OBJECT
public:
    OutsourcedScreen(qint64 record, bool startNew, QWidget *parent = nullptr);
    ~OutsourcedScreen() override;

    [[nodiscard]] const std::optional<OutsourcedPage> &page() const { return m_data; }
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] bool can(std::string_view right) const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] kjson::Object query() const;
    [[nodiscard]] QString status() const { return m_status; }
    [[nodiscard]] qint64 department() const { return m_department; }
    [[nodiscard]] int pageNumber() const { return m_page; }
    [[nodiscard]] bool kanaMissing() const { return m_kana; }
    [[nodiscard]] bool isWide() const;

    void setSearchText(const QString &text);
    /// Choices: they set the filter only.
    void chooseStatus(const QString &status);
    void chooseDepartment(qint64 id);
    void search();
    void clear();
    void setStatus(const QString &status);
    void toggleKana();
    void goToPage(int page);

    QCoro::Task<void> toggle(OutsourcedRow row);
    QCoro::Task<void> remove(OutsourcedRow row);
    QCoro::Task<void> saveVcf(OutsourcedRow row);
    QCoro::Task<void> exportContacts();
    QCoro::Task<void> openForm(qint64 id, bool edit);
    /// A more-actions entry: "table", "print", "export", "index" or "cards".
    void openMenuEntry(const QString &value);
    /// The more-actions entries shown now: value and text.
    [[nodiscard]] QList<std::pair<QString, QString>> menuEntries() const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<void> post(kjson::Object body, bool form);
    QCoro::Task<void> saveBytes(QString fileName, std::function<QCoro::Task<QByteArray>()> fetch);
    void render();
    void setBusy(bool busy);
    void openWeb(const QString &value);
    QWidget *hero();
    QWidget *statusLinks();
    QWidget *filters();
    QWidget *rowsView(const QList<OutsourcedRow> &rows);
    QWidget *rowActions(const OutsourcedRow &row);
    QWidget *nameCell(const OutsourcedRow &row);
    QWidget *pagination();

    qint64 m_record;
    bool m_startNew;
    std::optional<OutsourcedPage> m_data;
    bool m_busy = false;
    QString m_search;
    QString m_status = QStringLiteral("active");
    qint64 m_department = 0;
    int m_page = 1;
    bool m_kana = false;
    bool m_opened = false;
    bool m_wideShown = false;
    bool m_narrowWindowShown = false;

    KScreenFrame m_frame;
    QPointer<QWidget> m_progress;
    QPointer<QWidget> m_more;
    QPointer<QLineEdit> m_searchField;
};
