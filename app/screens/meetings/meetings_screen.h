#pragma once

#include "screens/meetings/model/meetings_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KCard;
class KLoading;
class KPageHero;
class KRecordList;
class KSearchField;
class KSegmented;
class KTimer;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// The company's meetings of one time scope (upcoming first), with a search: a banner with the
/// calendar and new-meeting buttons, the search field and scope segments, then one row per
/// meeting (status stripe and chip, countdown, online mark, date over time). A row opens
/// `MeetingDetailScreen`. Everything shown is the page's own; the client computes nothing.
///
/// Opened with a meeting id, the screen opens that meeting by itself once, after its first
/// list: from the list shown, else from one look at all meetings. Loads are numbered by
/// `KScreen`, so a late answer to an older search never replaces a newer list. Typing reloads
/// 500 ms after the last keystroke (`KTimers`); Enter at once. A failed first load shows the
/// failed-load pane under the bar; a failed later one keeps the list with a red snack bar.
///
/// Owned by its navigator page; UI thread.
class MeetingsScreen final : public KScreen {
    Q_OBJECT
public:
    /// How long typing rests before the list reloads.
    static constexpr int kSearchDelayMs = 500;

    explicit MeetingsScreen(qint64 meetingId = 0, QWidget *parent = nullptr);
    ~MeetingsScreen() override;

    [[nodiscard]] const std::optional<MeetingsPage> &page() const { return m_page; }
    [[nodiscard]] QString timeScope() const { return m_scope; }
    [[nodiscard]] QString titleText() const;

    /// The user's actions, as the controls run them.
    void chooseScope(const QString &value);
    void openMeeting(int index);
    void openCalendar();
    void openNew();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> maybeOpen();
    void pushDetail(const MeetingRecord &meeting, const MeetingsPage &page);
    void render();
    void renderHero();
    void renderScopes();
    void renderList();
    [[nodiscard]] QString label(const QString &key) const;

    qint64 m_meetingId;
    QString m_scope = QStringLiteral("upcoming");
    std::optional<MeetingsPage> m_page;
    bool m_opened = false;
    QList<std::pair<QString, QString>> m_shownScopes;

    KAppBar *m_bar = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    KSearchField *m_search = nullptr;
    QVBoxLayout *m_scopeSlot = nullptr;
    QPointer<KSegmented> m_scopes;
    KRecordList *m_list = nullptr;
    KCard *m_empty = nullptr;
    KTimer *m_searchTimer = nullptr;
};
