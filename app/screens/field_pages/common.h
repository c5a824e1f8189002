#pragma once

#include "core/json.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QList>
#include <QListView>
#include <QMargins>
#include <QString>
#include <QWidget>

class QLabel;

namespace area::field_pages {

/// The base of every field page: one server page fetched with GET from one endpoint with the
/// page's query, in the page frame (`kScreenFrame`: "<key>-app-bar", pull-to-refresh, F5 and
/// Ctrl+R). Until a page has loaded it shows the loading view, and the failed-load pane with its
/// retry when that first load fails; a failed reload keeps the page shown and says nothing. A
/// newer load supersedes one still in flight, whose answer is dropped, so the newest load's
/// answer is the one shown.
///
/// Subclasses give the endpoint and query, read the answer into their typed page (`readPage`,
/// which throws for an answer it cannot read: a failed load) and build the content for it
/// (`buildPage`). Owned by its navigator page; UI thread. Closing the page drops the load in
/// flight.
class FieldPage : public KScreen {
    Q_OBJECT
public:
    [[nodiscard]] const QString &path() const { return m_path; }
    [[nodiscard]] const kjson::Object &query() const { return m_query; }
    [[nodiscard]] const KScreenFrame &frame() const { return m_frame; }
    /// Whether a page has been read (the content shows).
    [[nodiscard]] bool hasPage() const { return m_hasPage; }

protected:
    FieldPage(const QString &key, const QString &title, QString path, kjson::Object query,
              QWidget *parent = nullptr);

    /// The query of the next load (the shown page stays until it answers).
    void setQuery(kjson::Object query) { m_query = std::move(query); }
    /// Reads the answer into the page. Throws for an answer it cannot read.
    virtual void readPage(const kjson::Object &answer) = 0;
    /// The content for the page read last.
    [[nodiscard]] virtual QWidget *buildPage() = 0;
    /// Shows the page read last again (after a change of the page's own state).
    void showPage();

private:
    QCoro::Task<void> load(KLoadTicket ticket) override;

    QString m_path;
    kjson::Object m_query;
    KScreenFrame m_frame;
    bool m_hasPage = false;
};

/// The page's column: `kMargin` around, `kSpacing` between its parts.
inline constexpr int kPageMargin = 16;
inline constexpr int kPageSpacing = 8;

/// A plain-text label in the kit's type (wrapping unless `wrap` is false), named `name` when
/// one is given.
[[nodiscard]] QLabel *fieldLabel(const QString &text, qreal px, QFont::Weight weight,
                                 const QColor &color, const QString &name = {}, bool wrap = true);
/// A round avatar `side` across: the picture at `photo` through the media cache when it is not
/// empty (`text` shows while it loads and when it fails), else `text` in bold `color` on a
/// 12 % fill of it.
[[nodiscard]] QWidget *fieldAvatar(const QString &photo, const QString &text, int side,
                                   const QColor &color);
/// The first character of `name`, or "?" for an empty name.
[[nodiscard]] QString fieldInitial(const QString &name);
/// The rows in one card named `name`, a thin divider between two (starting `dividerIndent`
/// from the left).
[[nodiscard]] QWidget *fieldRowsCard(const QList<QWidget *> &rows, const QString &name,
                                     QMargins padding = QMargins(0, 4, 0, 4),
                                     int dividerIndent = 0);

/// A list view of painted rows that shows every row and leaves the scrolling to the page: no
/// frame, selection or scroll bars, a transparent ground, named `name` for tests and screen
/// readers; its height follows its rows at the view's width (`rowHeightAt`, which subclasses
/// give) when the rows change (`fitToRows`) and at each resize; a click goes to `clickedAt`.
/// UI thread.
class FieldListView : public QListView {
    Q_OBJECT
public:
    /// The height of every row at the view's width.
    [[nodiscard]] int contentHeight() const { return heightForWidth(viewport()->width()); }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    FieldListView(const QString &name, Qt::FocusPolicy focus, QWidget *parent);
    /// The height of `row` at `width`.
    [[nodiscard]] virtual int rowHeightAt(int row, int width) const = 0;
    /// Fixes the height to the rows shown now (after the model changed them).
    void fitToRows();
    /// A left click released on `row` at `inRow` (in the row's coordinates).
    virtual void clickedAt(int row, const QPoint &inRow) = 0;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
};

} // namespace area::field_pages
