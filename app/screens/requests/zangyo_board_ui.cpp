/*
 * Builds the widgets that show overtime going over its limit: a gold badge, a box that explains
 * the sum, and the frame around a request's content. The badge and the box take their text from
 * one OvertimeBoardItem, preferring the wording it carries and otherwise working it out from its
 * minute counts through hm(). Their coloured grounds come from shape(). Nothing is kept between
 * calls, so a changed item needs its widgets built again.
 */
#include "screens/requests/requests.h"

#include "screens/requests/model/overtime_board_item.h"

#include "screens/requests/requests_type.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/icons.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace KRP = KRequestPalette;

namespace {

KRequestSurface *shape(QColor from, QColor to, QColor line, qreal lineWidth, qreal radius,
                       QWidget *parent)
{
    return new KRequestSurface({from, to, line, lineWidth, radius}, parent);
}

} // namespace

namespace ZangyoBoardUi {

// Minutes as hours and two-digit minutes: 65 gives "1h05", -75 gives "-1h15". The sign is split
// off first because / and % on a negative number would give -1 and -15 and put a second minus in
// the middle.
QString hm(qint64 minutes)
{
    const QString sign = minutes < 0 ? QStringLiteral("-") : QString();
    const qint64 magnitude = minutes < 0 ? -minutes : minutes;
    return sign + QString::number(magnitude / 60) + QLatin1Char('h') +
           QStringLiteral("%1").arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

// The item's own badge text wins; without one, 90 minutes over shows as "+1h30".
QString badgeText(const OvertimeBoardItem &board)
{
    return board.badge.isEmpty() ? QStringLiteral("+") + hm(board.overMinutes) : board.badge;
}

// The item's own projection wins. Otherwise the sum is spelled out: 2400 approved, 300 requested,
// 2700 projected and a limit of 2640 give "40h00 + 5h00 = 45h00 > 44h00". The projected total is
// read from the item, not added up here.
QString explanation(const OvertimeBoardItem &board)
{
    if (!board.projection.isEmpty())
        return board.projection;
    return hm(board.approvedMinutes) + QStringLiteral(" + ") + hm(board.requestMinutes) +
           QStringLiteral(" = ") + hm(board.projectedMinutes) + QStringLiteral(" > ") +
           hm(board.limitMinutes);
}

QWidget *badge(const OvertimeBoardItem &board, QWidget *parent)
{
    auto *pill = shape(KRP::kBadgeFill, KRP::kBadgeFill, KRP::kBadgeLine, 1, -1, parent);
    pill->setObjectName(QStringLiteral("appr_board_badge"));
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(10, 4, 12, 4);
    row->setSpacing(5);
    row->addWidget(new KIconView(
        KIcons::named(QStringLiteral("workspace_premium"), KRP::kBadgeText), 14, KRP::kBadgeText));
    auto *text = new KKitLabel(badgeText(board), requests_type::kBadgeTextBoldPx, QFont::Bold,
                               KRP::kBadgeText);
    text->setObjectName(QStringLiteral("appr_board_badge_text"));
    row->addWidget(text);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

QWidget *rule(const OvertimeBoardItem &board, QWidget *parent)
{
    auto *box = shape(KRP::kRuleFrom, KRP::kRuleTo, KRP::kGoldLine, 1, 9, parent);
    box->setObjectName(QStringLiteral("appr_board_rule"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(10);
    auto *tile = shape(KRP::kGoldTile, KRP::kGoldTile, Qt::transparent, 0, 7, box);
    tile->setFixedSize(30, 30);
    auto *tileLayout = new QVBoxLayout(tile);
    // Margins of 7 on a 30-pixel tile leave exactly the 16 pixels the icon takes.
    tileLayout->setContentsMargins(7, 7, 7, 7);
    tileLayout->addWidget(
        new KIconView(KIcons::named(QStringLiteral("lock"), Qt::white), 16, Qt::white));
    row->addWidget(tile, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    const QString &note = board.note;
    if (!note.isEmpty()) {
        auto *headline =
            new KKitLabel(note, requests_type::kRuleHeadlineBoldPx, QFont::Bold, KRP::kRuleNote);
        headline->setObjectName(QStringLiteral("appr_board_note"));
        headline->setWordWrap(true);
        texts->addWidget(headline);
    }
    auto *why = new KKitLabel(explanation(board), requests_type::kRuleWhyNormalPx, QFont::Normal,
                              KRP::kRuleText);
    why->setObjectName(QStringLiteral("appr_board_explanation"));
    why->setWordWrap(true);
    texts->addWidget(why);
    // The texts take the spare width, so a long note wraps between the tile and the pill.
    row->addLayout(texts, 1);
    auto *pill = shape(KRP::kPillFill, KRP::kPillFill, Qt::transparent, 0, -1, box);
    auto *pillRow = new QHBoxLayout(pill);
    pillRow->setContentsMargins(10, 3, 10, 3);
    auto *over = new KKitLabel(QStringLiteral("+") + hm(board.overMinutes),
                               requests_type::kRuleOverBoldPx, QFont::Bold, KRP::kPillText);
    over->setObjectName(QStringLiteral("appr_board_over"));
    pillRow->addWidget(over);
    row->addWidget(pill, 0, Qt::AlignVCenter);
    return box;
}

// Without the board the content goes into a plain KCard; with it, into the gold frame with 14
// pixels of padding.
QWidget *frame(bool board, QWidget *content, QWidget *parent)
{
    if (!board) {
        auto *card = new KCard(content);
        card->setParent(parent);
        return card;
    }
    auto *box = shape(KRP::kFrameFrom, Qt::white, KRP::kGoldLine, 1.4, 13, parent);
    box->setObjectName(QStringLiteral("appr_board_card"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->addWidget(content);
    return box;
}

} // namespace ZangyoBoardUi
