#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

class QPainter;

class KChipButton;
struct KChipStyle;

/// The painted parts that the operations cases' views share.
namespace OpsPaint {
/// A small tag (`ops::kCaseTag`): the text in `color` on the colour at 9 % with a border at
/// 25 %.
[[nodiscard]] KChipStyle tagStyle(const QColor &color);
/// The size of a tag of `text`: bold 12 px at the text scale, 8 px of space at the sides and 4
/// above and below.
[[nodiscard]] QSize pillSize(const QString &text);
/// The tag in `r`; the text cut with "…" when `r` is narrower than it.
void pill(QPainter &p, const QRect &r, const QString &text, const QColor &color);
/// A tag as a widget, fixed at its text's size, pressed only when `tappable`. Owned by
/// `parent`; UI thread.
[[nodiscard]] KChipButton *tag(const QString &text, const QColor &color, bool tappable,
                               QWidget *parent = nullptr);
/// The progress bar of a case in `r` (4 high): the line's grey, filled by `share` in teal.
void progressBar(QPainter &p, const QRectF &r, qreal share);
} // namespace OpsPaint

#include <QScrollArea>

/// A sideways scroll area around one fixed-size content (a table, a schedule): as high as the
/// content and, while the content is wider than the view, its scroll bar; the page around it
/// scrolls down. Call `fit` when the content's size changed. Owned by its view; UI thread.
class OpsSideways final : public QScrollArea {
    Q_OBJECT
public:
    explicit OpsSideways(QWidget *content, QWidget *parent = nullptr);
    void fit();

protected:
    void resizeEvent(QResizeEvent *event) override;
};

/// Plain text in at most `maxLines` lines, the last one cut with "…", in a kit type role at the
/// user's text scale. Its height follows its width. Owned by its parent; UI thread.
class OpsClampLabel final : public QWidget {
    Q_OBJECT
public:
    OpsClampLabel(QString text, qreal px, QFont::Weight weight, QColor color, int maxLines,
                  QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] QStringList shownLines(int width) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    [[nodiscard]] QFont textFont() const;

    QString m_text;
    qreal m_px;
    QFont::Weight m_weight;
    QColor m_color;
    int m_maxLines;
};

#include "ui/kit/tappable.h"

#include <QIcon>

/// A flow chip of the tickets list: a round icon disc, the label in bold and a count pill;
/// chosen, it is filled with its colour and shows white text, otherwise white with a light
/// border, the disc in its colour. A click emits clicked(). Owned by its wrap; UI thread.
class OpsFlowChip final : public KTappable {
    Q_OBJECT
public:
    OpsFlowChip(QString key, QString label, qint64 count, QColor color, QString icon, bool selected,
                QWidget *parent = nullptr);
    [[nodiscard]] const QString &key() const { return m_key; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] qint64 count() const { return m_count; }
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    [[nodiscard]] QPainterPath tapShape() const override;

private:
    QString m_key;
    QString m_label;
    qint64 m_count;
    QColor m_color;
    QString m_icon;
    bool m_selected;
};

/// The square icon tile of a key figure: a white icon on its tone. Owned by its card.
class OpsIconTile final : public QWidget {
    Q_OBJECT
public:
    OpsIconTile(QString icon, QColor color, int side, QWidget *parent = nullptr);
    [[nodiscard]] QColor color() const { return m_color; }
    [[nodiscard]] const QString &icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
    QColor m_color;
};
