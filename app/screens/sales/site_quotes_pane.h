#pragma once

#include "core/json.h"
#include "screens/sales/model/leads_page.h"
#include "ui/kit/tappable.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class KPageHero;
class KSearchField;
class QBoxLayout;
class QComboBox;
class QVBoxLayout;

/// What the quote requests pane asks its screen to do.
struct SiteQuotesHooks {
    /// Opens the request's detail.
    std::function<void(const SiteQuoteItem &item)> open;
    /// Confirms and deletes the request.
    std::function<void(const SiteQuoteItem &item)> remove;
};

/// One quote request: a card (narrow) or a table row tinted by its status (wide) that opens
/// the request when tapped, with its view and, when allowed, delete buttons. Owned by its pane.
class SiteQuoteRow final : public KTappable {
    Q_OBJECT
public:
    SiteQuoteRow(const SiteQuoteItem &item, const LeadsPage &page, bool wide, bool canDelete,
                 const SiteQuotesHooks &hooks, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tone;
    bool m_wide;
};

/// The website quote requests pane of the leads screen: the head with the count of requests
/// per status (a status chip filters), the status and type dropdowns, the search and the
/// clear-filters button, then the requests that pass as cards or, wide, as a table. It renders
/// the `site_quotes` block of the leads page; its filters and search live as long as the pane
/// and survive reloads (a type filter whose type is gone falls back to "all"). Owned by its
/// screen; UI thread.
class SiteQuotesPane final : public QWidget {
    Q_OBJECT
public:
    explicit SiteQuotesPane(SiteQuotesHooks hooks, QWidget *parent = nullptr);
    ~SiteQuotesPane() override;

    /// Shows `page` (the whole leads page) in the wide or narrow form.
    void setPage(const LeadsPage &page, bool wide);
    void setWide(bool wide);

    [[nodiscard]] QString statusFilter() const { return m_status; }
    [[nodiscard]] QString typeFilter() const { return m_type; }
    /// The ids of the requests shown, in order.
    [[nodiscard]] QList<qint64> shownIds() const { return m_shown; }

    /// The user's actions, as the controls run them.
    void chooseStatus(const QString &status);
    void chooseType(const QString &type);
    void clearFilters();

private:
    [[nodiscard]] QString t(const QString &key) const;
    void renderHero();
    void renderFilters();
    void renderContent();
    void layOutFilters();

    SiteQuotesHooks m_hooks;
    LeadsPage m_page;
    bool m_wide = false;
    QString m_status = QStringLiteral("all");
    QString m_type = QStringLiteral("all");
    QList<qint64> m_shown;

    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    QBoxLayout *m_filters = nullptr;
    QPointer<QWidget> m_statusBox;
    QPointer<QWidget> m_typeBox;
    KSearchField *m_search = nullptr;
    QWidget *m_clear = nullptr;
    QVBoxLayout *m_contentSlot = nullptr;
    QPointer<QWidget> m_content;
};
