#pragma once

#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_ticket/model/planned_page.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <functional>

class DadiApi;
class QVBoxLayout;

/// The planned demands under the work-order lookup: one row per work order (code, drawing,
/// name, quantity, business case, summary chips, photos and team, due date with the deadline
/// button, status, open and the step actions it offers) in a wide (window above 900), medium
/// (above 576) or narrow arrangement. Rows can be ticked and started, paused or ended together:
/// the worker scans their badge and the batch options dialog does the rest; a batch that ends
/// with a result empties the selection and reloads the list.
///
/// Sends no request itself. The selection (ids in the order ticked) survives new rows except
/// the ids no row carries any more. Owned by the lookup screen; UI thread.
class PlannedDemandsPanel final : public QWidget {
    Q_OBJECT
public:
    using Open = std::function<void(qint64)>;
    using Reload = std::function<QCoro::Task<void>()>;
    enum class Arrangement { Wide, Medium, Narrow };

    PlannedDemandsPanel(DadiApi &api, DadiS texts, Open open, Reload reload,
                        QWidget *parent = nullptr);

    /// A new planned page (its rows and texts); ids that left the rows leave the selection.
    void setPage(DadiPlannedPage page);
    [[nodiscard]] const QList<DadiPlannedRow> &rows() const { return m_page.rows; }
    [[nodiscard]] const QList<qint64> &selection() const { return m_selection; }
    [[nodiscard]] Arrangement arrangement() const { return m_arrangement; }
    [[nodiscard]] static Arrangement arrangementFor(int windowWidth);

    void toggle(qint64 id);
    /// The head's box: empties the selection when every id above 0 is ticked, else ticks them.
    void toggleAll();
    [[nodiscard]] bool allTicked() const;
    void clearSelection();

    /// The code of the first row with `id`, else "#" and the id.
    [[nodiscard]] QString code(qint64 id) const;
    /// A batch text: the `batch` map's, else the texts', else `fallback`.
    [[nodiscard]] QString batchText(const char *key, const QString &fallback = {}) const
    {
        return m_page.batchText(QString::fromLatin1(key), fallback);
    }
    /// Start, pause or end `ids`: badge scan, then the batch options dialog.
    QCoro::Task<void> batch(QString kind, QList<qint64> ids);

    /// The status badge colours of a Bootstrap tone (background, text).
    [[nodiscard]] static KToneColors bsBadge(QStringView tone);
    /// "#RRGGBB" or "#RRGGBBAA" (the first "#" optional), else `fallback`.
    [[nodiscard]] static QColor chipColor(const QString &text, const QColor &fallback);
    /// The first character of each of the first two words of the trimmed name, as written.
    [[nodiscard]] static QString initials(const QString &name);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    [[nodiscard]] QWidget *buildRow(const DadiPlannedRow &row, QWidget *parent);
    [[nodiscard]] QWidget *buildBatchBar(QWidget *parent);
    [[nodiscard]] QWidget *buildSummary(const DadiPlannedSummary &summary, QWidget *parent);
    [[nodiscard]] QString text(const char *key) const
    {
        return m_page.text(QString::fromLatin1(key));
    }

    DadiApi &m_api;
    DadiS m_texts;
    Open m_open;
    Reload m_reload;
    DadiPlannedPage m_page;
    QList<qint64> m_selection;
    Arrangement m_arrangement = Arrangement::Narrow;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
};
