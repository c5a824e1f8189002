#pragma once

#include "core/json.h"
#include "screens/sales/model/site_quote_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KLoading;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// One quote request sent from the company's website, in full: the header with its status and
/// actions, the contact and the form answers, then the 3D parts, materials, work scope, price
/// preview and attachments the request carries. From the header the user writes to the
/// requester, marks the request in review, converted or archived, creates or opens its sales
/// analysis and deletes it; every action posts through the leads page's poster.
///
/// Opened from the quote requests pane and by route "site_quote" with an id. It closes with a
/// boolean: true when the request was deleted or changed while open (the opener then reloads).
/// Loads are numbered by `KScreen`, so an older answer never replaces a newer page; a failed
/// load shows the failed-load pane, also over a page shown before. Nothing is stored on the
/// device. Owned by its navigator page; UI thread.
class SiteQuoteDetailScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the contact and request sections sit side by side.
    static constexpr int kWideFrom = 900;

    explicit SiteQuoteDetailScreen(qint64 id, const QString &title = {}, QWidget *parent = nullptr);

    [[nodiscard]] qint64 quoteId() const { return m_id; }
    [[nodiscard]] const std::optional<SiteQuotePage> &page() const { return m_page; }
    [[nodiscard]] bool changed() const { return m_changed; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] QString titleText() const;
    /// The page's text for `key` (the key itself when the page has none).
    [[nodiscard]] QString t(const QString &key) const;

    /// The header's actions, as the buttons run them.
    /// Posts `action` on this request (asking `question` first when there is one), busy
    /// meanwhile; the answer, or none when it was refused, failed or the screen went.
    QCoro::Task<std::optional<kjson::Object>> post(QString action, QString question, bool danger,
                                                   QString status = {});
    QCoro::Task<void> markStatus(QString status);
    QCoro::Task<void> createAnalysis();
    QCoro::Task<void> remove();
    /// Closes the page with the changed flag (what back does).
    void goBack();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void setBusy(bool busy);
    void closeWith(bool result);
    QWidget *hero();
    QWidget *contact();
    QWidget *request();
    QWidget *parts();
    QWidget *materials();
    QWidget *scope();
    QWidget *preview();
    QWidget *attachments();
    QWidget *section(const QString &name, const QString &icon, const QString &title, QWidget *rows);

    qint64 m_id;
    QString m_title;
    std::optional<SiteQuotePage> m_page;
    bool m_changed = false;
    bool m_busy = false;
    bool m_wide = false;
    bool m_backHandled = false;
    bool m_renderQueued = false;

    KScreenFrame m_frame;
    QPointer<QWidget> m_content;
};
