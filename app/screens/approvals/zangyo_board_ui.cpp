/*
 * Turns the board fields of an approval item into short texts and places them on painted rounded
 * shapes. The text helpers prefer a ready text in the item and otherwise compose one from the
 * minute figures. badge() and rule() build new widgets from those texts on each call, and frame()
 * wraps content built elsewhere. Nothing is cached, so a changed item needs new widgets.
 */
#include "screens/approvals/zangyo_board_ui.h"

#include "screens/requests/request_palette.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace P = KRequestPalette;

namespace {

qint64 minutesOf(const kjson::Object &item, std::string_view key)
{
    return kjson::integer(kjson::at(item, key));
}

/// A rounded shape filled with a colour or a left-to-right gradient, with an optional border.
class Shape final : public QWidget {
public:
    // A line width of 0 draws no border. A negative radius asks for fully rounded ends, worked out
    // from the height at each paint.
    Shape(QColor from, QColor to, QColor line, qreal lineWidth, qreal radius, QWidget *parent)
        : QWidget(parent), m_from(from), m_to(to), m_line(line), m_lineWidth(lineWidth),
          m_radius(radius)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The pen is centred on the outline, so half of it would fall outside the widget and be
        // cut off. A 1.4 px line therefore pulls the shape in by 0.7 px on each side.
        const qreal inset = m_lineWidth / 2.0;
        const QRectF r = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
        // Rebuilt at each paint so that the gradient spans the current width. Equal end colours
        // give a flat fill, as the pills use.
        QLinearGradient fill(r.topLeft(), r.topRight());
        fill.setColorAt(0, m_from);
        fill.setColorAt(1, m_to);
        p.setBrush(fill);
        p.setPen(m_lineWidth > 0 ? QPen(m_line, m_lineWidth) : Qt::NoPen);
        // A pill 24 px high with a 1 px line has a 23 px inner height, hence a radius of 11.5.
        const qreal radius = m_radius < 0 ? r.height() / 2.0 : m_radius;
        p.drawRoundedRect(r, radius, radius);
    }

private:
    QColor m_from;
    QColor m_to;
    QColor m_line;
    qreal m_lineWidth;
    qreal m_radius;
};

} // namespace

namespace ZangyoBoardUi {

QString hm(qint64 minutes)
{
    // The sign is taken off first because division drops it below one hour: -30 / 60 is 0, and the
    // remainder would carry the minus instead. With the magnitude, -90 becomes "-1h30" and 5
    // becomes "0h05".
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    return sign + QString::number(magnitude / 60) + QLatin1Char('h') +
           QStringLiteral("%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

QString badgeText(const kjson::Object &item)
{
    const QString text = kjson::trimmed(kjson::at(item, "board_badge"));
    // With no ready text, 135 minutes over the limit read "+2h15".
    return text.isEmpty() ? QStringLiteral("+") + hm(minutesOf(item, "board_over_minutes")) : text;
}

QString explanation(const kjson::Object &item)
{
    const QString projection = kjson::trimmed(kjson::at(item, "board_projection"));
    if (!projection.isEmpty())
        return projection;
    // The four figures are read from the item and not added up here. Approved 1200, requested 180,
    // projected 1380 and limit 1320 read "20h00 + 3h00 = 23h00 > 22h00".
    return hm(minutesOf(item, "board_approved_minutes")) + QStringLiteral(" + ") +
           hm(minutesOf(item, "board_request_minutes")) + QStringLiteral(" = ") +
           hm(minutesOf(item, "board_projected_minutes")) + QStringLiteral(" > ") +
           hm(minutesOf(item, "board_limit_minutes"));
}

QWidget *badge(const kjson::Object &item, QWidget *parent)
{
    auto *pill = new Shape(P::kBadgeFill, P::kBadgeFill, P::kBadgeLine, 1, -1, parent);
    pill->setObjectName(QStringLiteral("appr_board_badge"));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(5);
    row->addWidget(new KIconView(KIcons::named(QStringLiteral("workspace_premium"), P::kBadgeText),
                                 14, P::kBadgeText));
    auto *text = new KKitLabel(badgeText(item), 12, QFont::Bold, P::kBadgeText);
    text->setObjectName(QStringLiteral("appr_board_badge_text"));
    row->addWidget(text);
    // Keeps the pill at the size of its content when a layout has room to spare.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *rule(const kjson::Object &item, QWidget *parent)
{
    auto *box = new Shape(P::kRuleFrom, P::kRuleTo, P::kGoldLine, 1, 9, parent);
    box->setObjectName(QStringLiteral("appr_board_rule"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto *tile = new Shape(P::kGoldTile, P::kGoldTile, Qt::transparent, 0, 7, box);
    tile->setFixedSize(30, 30);
    // Margins of 7 in a 30 px tile leave exactly the 16 px the icon needs.
    auto *tileLayout = new QVBoxLayout(tile);
    tileLayout->setContentsMargins(7, 7, 7, 7);
    tileLayout->addWidget(new KIconView(KIcons::named(QStringLiteral("lock"), Qt::white), 16,
                                        Qt::white));
    row->addWidget(tile, 0, Qt::AlignVCenter);
    // This layout has no parent yet. Adding it to the row below gives its labels the box as their
    // parent.
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString note = kjson::trimmed(kjson::at(item, "board_note"));
    if (!note.isEmpty()) {
        auto *headline = new KKitLabel(note, 13, QFont::Bold, P::kRuleNote);
        headline->setObjectName(QStringLiteral("appr_board_note"));
        headline->setWordWrap(true);
        texts->addWidget(headline);
    }
    auto *why = new KKitLabel(explanation(item), 12.5, QFont::Normal, P::kRuleText);
    why->setObjectName(QStringLiteral("appr_board_explanation"));
    why->setWordWrap(true);
    texts->addWidget(why);
    // The texts take the spare width and wrap inside it, which keeps the pill at the right edge.
    row->addLayout(texts, 1);
    auto *pill = new Shape(P::kPillFill, P::kPillFill, Qt::transparent, 0, -1, box);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 3, 10, 3);
    // This pill shows the computed figure even when the item carries its own badge text.
    auto *over = new KKitLabel(QStringLiteral("+") + hm(minutesOf(item, "board_over_minutes")), 12.5,
                               QFont::Bold, P::kPillText);
    over->setObjectName(QStringLiteral("appr_board_over"));
    pillRow->addWidget(over);
    row->addWidget(pill, 0, Qt::AlignVCenter);
    return box;
}

QWidget *frame(bool board, QWidget *content, QWidget *parent)
{
    if (!board) {
        auto *card = new KCard(content);
        card->setParent(parent);
        return card;
    }
    auto *box = new Shape(P::kFrameFrom, Qt::white, P::kGoldLine, 1.4, 13, parent);
    box->setObjectName(QStringLiteral("appr_board_card"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 14, 14, 14);
    // The layout makes the content a child of the box, so the content is destroyed with it.
    layout->addWidget(content);
    return box;
}

} // namespace ZangyoBoardUi
