#pragma once

#include "core/json.h"
#include "screens/tasks/model/tasks_page.h"
#include "ui/kit/painted_rows_accessible.h"

#include <QAbstractListModel>
#include <QList>
#include <QListView>
#include <QSet>
#include <QStringList>
#include <QStyledItemDelegate>

#include <vector>

class KRecordPictures;

/// How the tasks list shows its tasks: section heads and one card per task (narrow) or one
/// table with a header, section bands and a row per task (wide).
enum class TasksRowMode { Cards, Table };

/// The proportions of the table's six columns (task, person, due, priority, status, created).
inline constexpr int kTasksColumnWeights[6] = {46, 16, 14, 9, 10, 13};
/// The six cells of a row `width` wide, each keeping a small gap to the next.
[[nodiscard]] QList<QRect> tasksCells(const QRect &row);

/// What the painted tasks show besides the tasks: the page's captions and the shared texts.
struct TasksRowTexts {
    QStringList header; ///< the table's six captions
    QString createdAt;  ///< `labels.created_at`
    QString personal;   ///< "tasks_personal_short"
    QString official;   ///< "tasks_official_short"
    QString showOriginal;
    QString showTranslation;
};

/// The rows of the tasks list: the loaded tasks grouped into the page's sections, as heads and
/// cards or as the table's header, bands and rows. Each task is read into a `tasks::TasksRow`
/// when it arrives; its answer is kept only for the translation updates, which patch it and read
/// it again. Each task's show-original flag is kept by its id across reloads. Heights are measured
/// once per width and mode; a further page inserts its rows where their sections stand, measuring
/// only those. Owned by its view; UI thread.
class TasksRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { Header, Section, Task };
    struct Entry {
        Kind kind = Kind::Task;
        int group = -1; ///< index into the page's sections
        int task = -1;  ///< index into the loaded tasks
        int count = 0;  ///< a section's number of tasks
        bool operator==(const Entry &) const = default;
    };
    enum Role { KeyRole = Qt::UserRole + 1 };

    explicit TasksRowsModel(QObject *parent = nullptr);

    /// Shows `tasks` in `sections` afresh.
    void setContent(QList<tasks::TasksSection> sections, const QList<kjson::Object> &tasks,
                    TasksRowTexts texts);
    /// Adds a further page of tasks; rows shown stay as they are.
    void appendTasks(const QList<kjson::Object> &tasks);
    /// Puts the fresh fields of waiting tasks in place (matched by id).
    void updateTasks(const QList<std::pair<QString, kjson::Object>> &updates);
    void setMode(TasksRowMode mode);
    [[nodiscard]] TasksRowMode mode() const { return m_mode; }
    void setPictures(KRecordPictures *pictures) { m_pictures = pictures; }

    [[nodiscard]] const QList<tasks::TasksRow> &tasks() const { return m_tasks; }
    [[nodiscard]] const TasksRowTexts &texts() const { return m_texts; }
    [[nodiscard]] const Entry &entry(int row) const { return m_entries.at(row); }
    [[nodiscard]] int entryCount() const { return int(m_entries.size()); }
    /// The row of task `id`, or -1.
    [[nodiscard]] int rowOf(qint64 id) const;
    [[nodiscard]] bool showsOriginal(const QString &id) const { return m_original.contains(id); }
    void toggleOriginal(int row);

    /// The row's height at `width` (gaps included).
    [[nodiscard]] int rowHeight(int row, int width) const;
    /// Paints row `row` into `rect`; answers the rectangle of its translation switch (empty
    /// when it has none). With a null painter it only measures.
    QRect paintRow(QPainter *p, int row, const QRect &rect, qreal dpr) const;
    /// Rows measured so far (the benchmark checks that a new page measures only its rows).
    [[nodiscard]] int measuredCount() const { return m_measured; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    [[nodiscard]] std::vector<Entry> entriesFor() const;
    void forgetHeights();

    QList<tasks::TasksSection> m_sections;
    QList<kjson::Object> m_answers; ///< the tasks as they came, for the translation updates
    QList<tasks::TasksRow> m_tasks;
    TasksRowTexts m_texts;
    TasksRowMode m_mode = TasksRowMode::Cards;
    std::vector<Entry> m_entries;
    QSet<QString> m_original;
    KRecordPictures *m_pictures = nullptr;
    mutable std::vector<int> m_heights;
    mutable int m_width = -1;
    mutable int m_measured = 0;
};

/// Paints the rows of `TasksRowsView`.
class TasksRowsDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    TasksRowsDelegate(TasksRowsModel *model, QObject *parent);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;

private:
    TasksRowsModel *m_model;
};

/// The tasks of the list as one tall painted list without its own scrolling (the page around
/// it scrolls): view key "tasks_table" in the table form, "tasks_cards" in the card form; a
/// task's row is keyed "tasks_row_<id>" (`KeyRole`). A click on a task opens it (`opened`), on
/// its translation switch flips it between translation and original; Enter opens the current
/// task. Owned by its screen; UI thread.
class TasksRowsView final : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit TasksRowsView(QWidget *parent = nullptr);

    [[nodiscard]] TasksRowsModel *rowsModel() const { return m_model; }
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    void setMode(TasksRowMode mode);
    /// The rectangle of the row keyed `key` in this view (empty when not shown).
    [[nodiscard]] QRect rectOfKey(const QString &key) const;
    /// The translation switch of task `id` in this view (empty when it has none).
    [[nodiscard]] QRect toggleRectOf(qint64 id) const;
    /// The height of every row at the current width.
    [[nodiscard]] int contentHeight() const;

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<TasksRowsView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override;
    void accessiblePress(int row, int part) override;

Q_SIGNALS:
    void opened(qint64 id);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void press(int row, const QPoint &at);
    void fit();

    TasksRowsModel *m_model;
    KRecordPictures *m_pictures;
    int m_fitWidth = -1;
};
