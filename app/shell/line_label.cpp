#include "shell/line_label.h"

#include <QFontMetrics>
#include <QStyle>

KLineLabel::KLineLabel(const QString &text, QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setText(text);
}

bool KLineLabel::measuresAsOneLine() const
{
    // A picture, a buddy's shortcut, rich text or selectable text measure apart in QLabel.
    constexpr Qt::TextInteractionFlags kOwnLayout =
        Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::LinksAccessibleByKeyboard;
    return textFormat() == Qt::PlainText && !wordWrap() && !text().isEmpty() && !buddy() &&
           pixmap().isNull() && picture().isNull() && !movie() &&
           !(textInteractionFlags() & kOwnLayout);
}

QSize KLineLabel::lineSize() const
{
    const Measure now{text(),   font(),       contentsMargins(), margin(),
                      indent(), frameWidth(), minimumSize(),     alignment()};
    if (m_size.isValid() && now == m_measure)
        return m_size;
    m_measure = now;
    // As QLabel sizes a text label: the text's box at the width it is given (any width gives one
    // line the same box), its margins and its indent beside it, at least its minimum size.
    const QFontMetrics metrics = fontMetrics();
    const Qt::LayoutDirection direction =
        now.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int align = int(QStyle::visualAlignment(direction, now.alignment));
    int hextra = 2 * now.margin;
    int vextra = hextra;
    int indentBy = now.indent;
    if (indentBy < 0 && now.frame)
        indentBy = metrics.horizontalAdvance(u'x') - now.margin * 2;
    if (indentBy > 0) {
        if ((align & Qt::AlignLeft) || (align & Qt::AlignRight))
            hextra += indentBy;
        if ((align & Qt::AlignTop) || (align & Qt::AlignBottom))
            vextra += indentBy;
    }
    const QSize margins(now.contents.left() + now.contents.right(),
                        now.contents.top() + now.contents.bottom());
    const int width =
        (now.minimum.width() > 0 ? now.minimum.width() : 2000) - (hextra + margins.width());
    // QLabel lays its text out with tabs expanded.
    const int flags = (align & ~(Qt::AlignVCenter | Qt::AlignHCenter)) | Qt::TextExpandTabs;
    const QRect box = metrics.boundingRect(0, 0, width, 2000, flags, now.text);
    m_size = (QSize(box.width() + hextra, box.height() + vextra) + margins).expandedTo(now.minimum);
    return m_size;
}

QSize KLineLabel::sizeHint() const
{
    ensurePolished();
    return measuresAsOneLine() ? lineSize() : QLabel::sizeHint();
}

QSize KLineLabel::minimumSizeHint() const
{
    ensurePolished();
    return measuresAsOneLine() ? lineSize() : QLabel::minimumSizeHint();
}

int KLineLabel::heightForWidth(int width) const
{
    ensurePolished();
    return measuresAsOneLine() ? lineSize().height() : QLabel::heightForWidth(width);
}
