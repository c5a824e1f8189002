#pragma once

#include "core/json.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/model/calendar_filter_blocks.h"
#include "ui/kit/tappable.h"

#include <QAbstractListModel>
#include <QListView>
#include <QStyledItemDelegate>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class KActionButton;
class KChipButton;
class KSearchField;
class KKitLabel;
class QCheckBox;
class QHBoxLayout;
class QVBoxLayout;

/// The calendar toolbar's filter button: outlined, a tune icon, the label and, when `count` is
/// above 0, a round blue badge with the count. View key "cal-open-filters". Owned by its
/// parent; UI thread.
class KCalFilterButton final : public KTappable {
    Q_OBJECT
public:
    KCalFilterButton(const QString &label, int count, QWidget *parent = nullptr);
    [[nodiscard]] int count() const { return m_count; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    int m_count;
};

/// A rounded outlined pill of the filter sheet (a chip button in `calpal::filterPill`) with an
/// icon (Material name; empty: none) and a text, and `endIcon` (a chosen person's remove mark)
/// after the text: filled blue with white text when chosen, white with a grey border otherwise.
/// The sheet decides which are chosen. Owned by `parent`; UI thread.
[[nodiscard]] KChipButton *kcalFilterPill(const QString &text, const QString &icon,
                                          const QString &endIcon, QWidget *parent = nullptr);
/// Shows `pill` chosen or not.
void kcalChoosePill(KChipButton *pill, bool chosen);
[[nodiscard]] bool kcalPillChosen(const KChipButton *pill);

/// One person the filter sheet offers.
using KCalPerson = CalendarFilterPerson;

/// The people matching the sheet's search (at most `kMaxRows`), each with a box ticked when
/// the person is chosen. Rows are painted by `KCalPeopleDelegate`. UI thread.
class KCalPeopleModel final : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 80;
    enum Role { IdRole = Qt::UserRole + 1, DepartmentRole, CheckedRole, KeyRole };

    explicit KCalPeopleModel(QObject *parent = nullptr);
    /// Shows the first `kMaxRows` of `rows`; `chosen` ticks boxes.
    void setRows(QList<const KCalPerson *> rows, const QList<qint64> &chosen);
    /// Ticks and unticks after the chosen people changed.
    void setChosen(const QList<qint64> &chosen);
    [[nodiscard]] const KCalPerson *personAt(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<const KCalPerson *> m_rows;
    QList<qint64> m_chosen;
};

/// Paints a person row: a check box, the name and, below it, the department. UI thread.
class KCalPeopleDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    static constexpr int kRowHeight = 48;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
};

/// The list of people rows, as high as its rows (the sheet scrolls, not the list). A click or
/// Space on a row emits `toggled` with the person's id. View key of a row: "cal-person-<id>"
/// (`KCalPeopleModel::KeyRole`). UI thread.
class KCalPeopleList final : public QListView {
    Q_OBJECT
public:
    explicit KCalPeopleList(KCalPeopleModel *model, QWidget *parent = nullptr);
    /// The row whose key is `key`, or an invalid index.
    [[nodiscard]] QModelIndex indexOfKey(const QString &key) const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    void fitRows();

Q_SIGNALS:
    void toggled(qint64 id);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

/// The calendar's filter sheet: the server's tools, whose calendar to show (everybody, me, or
/// chosen people with a search), the item groups and the finished-items switch, over an apply
/// button. It edits its own copy of the filters; `applied` gives the copy, `toolPicked` a
/// tool's map (the host closes the sheet and starts the tool). Owned by its overlay; UI thread.
class KCalFilterSheet final : public QWidget {
    Q_OBJECT
public:
    KCalFilterSheet(const QString &lang, KCalFilters filters,
                    std::optional<CalendarPeopleFilter> peopleFilter, QList<CalendarTool> tools,
                    QWidget *parent = nullptr);

    [[nodiscard]] const KCalFilters &filters() const { return m_f; }
    [[nodiscard]] bool isPicking() const { return m_picking; }
    [[nodiscard]] KCalPeopleList *peopleList() const { return m_list; }
    [[nodiscard]] KCalPeopleModel *peopleModel() const { return m_model; }
    [[nodiscard]] KActionButton *applyButton() const { return m_apply; }
    /// The apply button's label now.
    [[nodiscard]] QString applyText() const;

    /// The user's actions, as the controls run them.
    void chooseAll();
    void chooseMe();
    void togglePicking();
    void togglePerson(qint64 id);
    void removePerson(qint64 id);
    void setGroupShown(const QString &group, bool shown);
    void setSearch(const QString &text);

Q_SIGNALS:
    void applied(const KCalFilters &filters);
    void closed();
    void toolPicked(const CalendarTool &tool);

private:
    [[nodiscard]] QString t(const QString &key) const;
    [[nodiscard]] QString pl(const char *key) const;
    [[nodiscard]] qint64 me() const;
    [[nodiscard]] bool onlyMe() const;
    QWidget *heading(const QString &icon, const QString &text);
    void buildTools(QVBoxLayout *column);
    void buildPeople(QVBoxLayout *column);
    void buildGroups(QVBoxLayout *column);
    void refresh();
    void refreshChosen();
    void refreshMatches();

    QString m_lang;
    KCalFilters m_f;
    /// The page's people filter, none when the page sent none.
    std::optional<CalendarPeopleFilter> m_peopleFilter;
    QList<CalendarTool> m_tools;
    QList<KCalPerson> m_people;
    bool m_picking = false;
    QString m_query;

    QWidget *m_chosenHost = nullptr;
    QVBoxLayout *m_chosenSlot = nullptr;
    KChipButton *m_all = nullptr;
    KChipButton *m_me = nullptr;
    KChipButton *m_choose = nullptr;
    QWidget *m_pickArea = nullptr;
    KSearchField *m_search = nullptr;
    KKitLabel *m_none = nullptr;
    KCalPeopleModel *m_model = nullptr;
    KCalPeopleList *m_list = nullptr;
    QList<KChipButton *> m_groupChips;
    QCheckBox *m_hideClosed = nullptr;
    KActionButton *m_apply = nullptr;
};

/// Opens the filter sheet over `context`'s window on a copy of `filters`; completes with the
/// applied filters, or nothing when the sheet was closed or dismissed. Picking a tool closes
/// the sheet without a result and then calls `onTool` with the tool's map (a page the tool
/// pushes would otherwise open beneath the sheet).
QCoro::Task<std::optional<KCalFilters>> showCalendarFilterSheet(
    QWidget *context, KCalFilters filters, QString lang, std::function<void(CalendarTool)> onTool,
    std::optional<CalendarPeopleFilter> peopleFilter, QList<CalendarTool> tools);
