#pragma once

#include "core/json.h"
#include "screens/tasks/model/projects_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>

#include <QCoro/QCoroTask>

class KSearchField;

/// The company's site projects (`projects.php?status=&q=&per_page=50`): the header figures, a
/// search that loads when submitted or cleared, the status choice (open, done, all) and one card
/// per project with its stages, due date and site address (a tap on the address opens the map
/// search). A card opens the project as its ticket on this screen's navigator. The latest load
/// wins; an answer without figures keeps the header. Owned by its navigator; UI thread.
class ProjectsScreen final : public KScreen {
    Q_OBJECT
public:
    explicit ProjectsScreen(QWidget *parent = nullptr);
    ~ProjectsScreen() override;

    [[nodiscard]] const QList<tasks::ProjectsItem> &items() const { return m_items; }
    /// The header last sent with figures; none before one came.
    [[nodiscard]] const std::optional<tasks::ProjectsHeader> &header() const { return m_header; }
    [[nodiscard]] const QString &status() const { return m_status; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }

    void setStatus(const QString &status);
    /// Opens project `id` as its ticket.
    void openProject(qint64 id);

Q_SIGNALS:
    void shown();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void rebuild(bool loading);
    [[nodiscard]] QWidget *hero();
    [[nodiscard]] QWidget *card(const tasks::ProjectsItem &project);

    KScreenFrame m_frame;
    QList<tasks::ProjectsItem> m_items;
    std::optional<tasks::ProjectsHeader> m_header;
    QString m_status = QStringLiteral("open");
    KSearchField *m_search = nullptr;
};

/// A thin rounded bar filled to `share` (kept within 0…1). Owned by its parent; UI thread.
class ProjectsStageBar final : public QWidget {
    Q_OBJECT
public:
    ProjectsStageBar(double share, QColor fill, QWidget *parent = nullptr);
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QColor fill() const { return m_fill; }
    [[nodiscard]] QSize sizeHint() const override { return {120, 6}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_share;
    QColor m_fill;
};
