#pragma once

#include "core/json.h"
#include "screens/calendar/model/availability_picker_page.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class KSearchField;
class KTabStrip;
class KTimer;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QVBoxLayout;

/// The saved teams of the availability finder: named lists of people, one JSON array under
/// "calendar_availability_teams_v1" in the preferences store. The key is per device, so every
/// user and workspace of the device sees the same teams. Keys of a team that this client does
/// not know survive a write. UI thread.
class AvailabilityTeamStore final {
public:
    static constexpr const char *kKey = "calendar_availability_teams_v1";
    /// The stored teams (the objects of the array, in order); nothing stored, text that is no
    /// JSON array, or a store failure: none.
    [[nodiscard]] static QList<kjson::Object> load();
    /// Writes the teams; completes once they are on disk, throws when they cannot be stored
    /// (the stored value then stays what it was).
    static QCoro::Task<void> save(QList<kjson::Object> teams);
};

/// The finder's choice of people, departments, saved teams and rooms, as a bottom sheet with
/// four tabs and a footer (count, Cancel, Apply). It works on its own copy of the selection:
/// Apply closes the sheet with {"users": [ids], "resources": [keys]}, Cancel with nothing.
///
/// The people search filters the picker's people at once (name or department, any letter
/// case) and, 350 ms after the last key, asks `search`; an answer counts only while the field
/// still holds the text it was asked for, and a failure keeps the local results. Owned by its
/// overlay; UI thread.
class AvailabilityPickerSheet final : public QWidget {
    Q_OBJECT
public:
    using Search = std::function<QCoro::Task<QList<AvailabilityPickPerson>>(QString)>;
    static constexpr int kRoleKey = Qt::UserRole + 1;

    AvailabilityPickerSheet(kjson::Object picker, QList<qint64> users, QStringList resources,
                            QString lang, QWidget *parent = nullptr);
    ~AvailabilityPickerSheet() override;

    void setSearch(Search search) { m_search = std::move(search); }

    [[nodiscard]] const QList<qint64> &users() const { return m_users; }
    [[nodiscard]] const QStringList &resources() const { return m_res; }
    [[nodiscard]] const QList<AvailabilityTeam> &teams() const { return m_teams; }
    /// The people the people tab lists.
    [[nodiscard]] QList<AvailabilityPickPerson> people() const;

    void onQuery(const QString &text);
    QCoro::Task<void> saveTeam();
    void deleteTeam(const QString &name);
    void useTeam(const AvailabilityTeam &team);

private:
    [[nodiscard]] QString t(const char *key) const;
    QWidget *peopleTab();
    QWidget *deptTab();
    QWidget *teamTab();
    QWidget *resTab();
    QListView *checkList(const QString &key, QStandardItemModel *model);
    void fillPeople();
    void fillTeams();
    void syncChecks();
    void runSearch();
    QCoro::Task<void> askServer(QString query);
    /// Writes the teams and then shows them; a failed write is reported and the shown list
    /// stays as it was.
    QCoro::Task<void> storeTeams(QList<kjson::Object> teams);

    AvailabilityPickerPage m_picker;
    QList<qint64> m_users;
    QStringList m_res;
    QString m_lang;
    Search m_search;
    /// The server's answer to the search, shown in place of the picker's people.
    std::optional<QList<AvailabilityPickPerson>> m_results;
    /// The lower-cased search text filtering the picker's people, and their lower-cased
    /// "name department" texts.
    QString m_localQuery;
    QStringList m_haystacks;
    bool m_modelBuilt = false;
    bool m_modelAll = true;
    QList<bool> m_hidden;
    QList<AvailabilityTeam> m_teams;
    bool m_syncing = false;

    KTabStrip *m_tabs = nullptr;
    QStackedWidget *m_pages = nullptr;
    KSearchField *m_field = nullptr;
    KTimer *m_timer = nullptr;
    QStandardItemModel *m_peopleModel = nullptr;
    QStandardItemModel *m_deptModel = nullptr;
    QStandardItemModel *m_resModel = nullptr;
    QLabel *m_peopleEmpty = nullptr;
    QListView *m_peopleList = nullptr;
    QPushButton *m_saveTeam = nullptr;
    QVBoxLayout *m_teamRows = nullptr;
    QWidget *m_teamBox = nullptr;
    QLabel *m_count = nullptr;
};
