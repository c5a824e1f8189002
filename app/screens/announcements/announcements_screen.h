#pragma once

#include "screens/announcements/model/announcements_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

class KAppBar;
class KPullRefresh;
class KReaderTranslationRefresh;
class KSearchField;
class KTimer;
class QVBoxLayout;

/// The company's announcements as cards, with search and the server's scope and read filters.
/// Opening a card marks it read (waiting for the answer), shows the detail and reloads the list
/// when the detail closes. With `initialId` the first load opens that announcement, once.
/// A failed reload keeps the cards without a word; an answer asked for in another language is
/// not shown (the list loads again). Pulling past the top of the cards, F5 and Ctrl+R reload.
/// Owned by its navigator page; UI thread.
class AnnouncementsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit AnnouncementsScreen(qint64 initialId = 0, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<AnnouncementsPage> &page() const { return m_page; }
    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] const std::optional<QString> &readFilter() const { return m_read; }
    void setScope(const QString &scope);
    void setReadFilter(const QString &read);
    /// Opens one announcement: marks it read when unread, shows the detail, reloads after.
    QCoro::Task<void> openRecord(AnnouncementRecord record);

    /// The accent of a record: indigo for an individual one, sky blue otherwise.
    [[nodiscard]] static QColor accentOf(const AnnouncementRecord &record);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> refreshTranslations();
    void rebuild();
    QWidget *card(const AnnouncementRecord &record, const AnnouncementLabels &labels);

    qint64 m_initialId;
    bool m_initialOpened = false;
    std::optional<AnnouncementsPage> m_page;
    std::optional<QString> m_read;
    QString m_scope;
    KAppBar *m_bar = nullptr;
    KPullRefresh *m_pull = nullptr;
    KSearchField *m_field = nullptr;
    KTimer *m_searchDelay;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_content;
    KReaderTranslationRefresh *m_translations;
};

/// One announcement: hero with scope and dates, the body (text or blocks) with the translation
/// switch, the attachment, author and readers, and the web link. The record passed in shows at
/// once and is replaced by the server's fresh copy. Owned by its navigator page; UI thread.
class AnnouncementDetailScreen final : public KScreen {
    Q_OBJECT
public:
    AnnouncementDetailScreen(AnnouncementRecord item, AnnouncementLabels labels,
                             QWidget *parent = nullptr);

    [[nodiscard]] const AnnouncementRecord &item() const { return m_item; }
    [[nodiscard]] bool showOriginal() const { return m_showOriginal; }
    void setShowOriginal(bool on);
    /// Opens the attachment: the document viewer for a native one, else the browser.
    QCoro::Task<void> openAttachment();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> refreshTranslations();
    void rebuild();
    QWidget *body();

    AnnouncementRecord m_item;
    AnnouncementLabels m_labels;
    bool m_showOriginal = false;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_content;
    KReaderTranslationRefresh *m_translations;
};
