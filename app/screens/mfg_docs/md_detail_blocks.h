#pragma once

#include "screens/mfg_docs/model/md_document_page.h"
#include "ui/kit/placing_layout.h"

#include <QColor>
#include <QLayout>
#include <QList>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <tuple>

class QLabel;
class QPlainTextEdit;

/// The building blocks of the document page: headings, labelled cells, the responsive grid,
/// tables, totals, history, the seal chain, the note of the last return and the dialog that
/// asks for a return's reason. Every server text is plain text. UI thread.
namespace mdblocks {

/// A plain label in `px` and `weight` (wrapping unless `wrap` is false).
[[nodiscard]] QLabel *label(const QString &text, qreal px, QFont::Weight weight,
                            const QColor &color, bool wrap = true);
/// A section heading on a 2-pixel rule, 18 above and 8 below.
[[nodiscard]] QWidget *section(const QString &title, const QString &key = {});
/// A grey caption above `child`.
[[nodiscard]] QWidget *field(const QString &caption, QWidget *child);
/// A read-only value; "—" for an empty text.
[[nodiscard]] QLabel *value(const QString &text);
/// Fixed vertical space.
[[nodiscard]] QWidget *gap(int height);
/// The totals: at most 340 wide at the right edge; each row (label, value, strong).
[[nodiscard]] QWidget *totals(const QList<std::tuple<QString, QString, bool>> &rows);
/// The history list (at most 220 high, scrolling beyond) or its empty text.
[[nodiscard]] QWidget *history(const QList<MdDocumentEvent> &entries);
/// The note of the last return, or null when there is none.
[[nodiscard]] QWidget *returnNote(const std::optional<MdDocumentReturn> &last);
/// The seal chain, or null when there are no seals.
[[nodiscard]] QWidget *sealChain(const QList<MdDocumentSeal> &seals);

/// Grid cells: `cols` columns from 420 pixels of width (one below), cells listed in `wide` take
/// a whole line; 16 between cells, 10 between lines. Its height follows its width.
class GridLayout final : public KPlacingLayout {
public:
    GridLayout(QWidget *parent, int cols, QList<int> wide = {});
    [[nodiscard]] Qt::Orientations expandingDirections() const override { return {}; }
    [[nodiscard]] QSize minimumSize() const override;
    [[nodiscard]] QSize sizeHint() const override;

private:
    int place(const QRect &rect, bool apply) const override;
    int m_cols;
    QList<int> m_wide;
};

/// A grid of `cells` (see `GridLayout`).
[[nodiscard]] QWidget *grid(const QList<QWidget *> &cells, int cols, QList<int> wide = {},
                            const QString &key = {});

/// A table line: cells side by side with their flex weights (fixed width for a negative
/// weight), a light fill for the header line.
[[nodiscard]] QWidget *tableLine(const QList<QWidget *> &cells, const QList<int> &flex, bool head);
/// A box with a light border and rounded corners around `lines` (1-pixel rules between them).
[[nodiscard]] QWidget *tableBox(const QList<QWidget *> &lines, const QString &key);
/// Adds `line` at the end of a `tableBox` (after a rule when it holds lines already). A box
/// already in its place takes its lines there: each widget moved into another parent is
/// styled again with all it holds, so a long table is best filled where it is shown.
void addTableLine(QWidget *box, QWidget *line);

/// Lays `content` out at least `minWidth` wide, scrolling sideways when the place is narrower;
/// never vertically. Its height follows its width.
class SideScroll final : public QScrollArea {
    Q_OBJECT
public:
    SideScroll(QWidget *content, int minWidth, QWidget *parent = nullptr);
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    /// True when the content is wider than the place (the scroll bar shows).
    [[nodiscard]] bool scrolls() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    int m_minWidth;
};

/// One seal of the approval chain, painted: the role band, the ring (with the seal text, the
/// approval icon of "your turn", or empty), the name and the line under it.
class SealCard final : public QWidget {
    Q_OBJECT
public:
    explicit SealCard(const MdDocumentSeal &seal, QWidget *parent = nullptr);
    [[nodiscard]] QString state() const { return m_state; }
    [[nodiscard]] QString role() const { return m_role; }
    /// The text in the ring of a done seal ("" for other states).
    [[nodiscard]] QString sealText() const;
    [[nodiscard]] QString who() const { return m_who; }
    [[nodiscard]] QString at() const { return m_at; }
    [[nodiscard]] QColor frameColor() const;
    [[nodiscard]] bool glows() const { return m_state == QLatin1String("you"); }
    [[nodiscard]] QColor atColor() const;
    [[nodiscard]] bool atBold() const { return glows(); }
    /// The point size the seal text is drawn in to fit inside the ring.
    [[nodiscard]] qreal sealTextPx() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_state;
    QString m_role;
    QString m_seal;
    QString m_who;
    QString m_at;
};

/// The dialog that asks for the reason of a return: a text of at most 500 characters with its
/// counter; submitting a blank text shows the error instead. Closes its overlay with the
/// trimmed reason.
class ReturnReasonDialog final : public QWidget {
    Q_OBJECT
public:
    explicit ReturnReasonDialog(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool showsError() const;
    void submit();

private:
    void refresh();

    QPlainTextEdit *m_edit;
    QLabel *m_counter;
    QLabel *m_error;
    bool m_tried = false;
};

/// Asks for a return's reason over `screen`; the trimmed reason, or nothing when cancelled.
QCoro::Task<std::optional<QString>> askReturnReason(QWidget *screen);

} // namespace mdblocks
