// The detail modal's building blocks, which views also use through `VaduModalKit`, and the
// bodies made of them: the order overview, the client list and the event.
#include "core/detach.h"
#include "core/json_read.h"
#include "core/media_cache.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_frame_type.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// Supplies the parts from which modal bodies are composed. A part is a function that draws into a
// parent item from its origin and returns the height it used, so containers such as facts(),
// stageList() and scroll() can stack parts without knowing their content. In scroll(), center()
// and bomList() the height of the box is a request: positive means exactly this much, negative
// means at most this much, zero means as high as the content. Creating a part draws nothing, so
// parts capture their data by value and may run after the source objects are gone.
const QColor kPartGrey(tv_frame_style::kModalPartsPartGrey);
const QColor kPartInk(tv_frame_style::kModalPartsPartInk);

QFont partSpaced(qreal size, int weight, qreal spacing)
{
    QFont font = vaduFont(size, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

QFont partTabular(qreal size, int weight)
{
    // Figures of the kit font line up at these sizes.
    return vaduFont(size, weight);
}

/// One chip as an item at (0, 0); `maxWidth` bounds it (ellipsis).
VaduModalBox *partChip(const VaduChipLook &look, qreal maxWidth, QGraphicsItem *parent)
{
    // Explicit colours win over the tone; the tone is looked up just when none are given.
    const auto [background, foreground] = look.colours ? *look.colours : vaduTone(look.tone);
    const qreal size = look.size;
    const QFont font = vaduFont(size, 800);
    const QFont countFont = vaduFont(size, 900);
    const qreal padX = 0.55 * size;
    // Padding and height grow with the text size: 11.5 gives 6.325 of padding on either side and a
    // height of 15.525 + 2.3 + 4 = 21.825.
    const qreal height = size * 1.35 + 0.2 * size + 4;
    const qreal iconWidth = look.icon ? size + 4 : 0;
    // Zero or less means no count at all. The leading space belongs to the text, so it is measured
    // with it and separates the number from the label.
    const QString count = look.n > 0 ? QStringLiteral(" ") + QString::number(look.n) : QString();
    const qreal countWidth = count.isEmpty() ? 0 : VaduModalText::widthOf(count, countFont) + 1;
    qreal labelWidth = VaduModalText::widthOf(look.label, font) + 1;
    // The label alone gives way when space is short; icon and count keep their width. At size 11.5
    // with a limit of 94 and neither of them, the label gets at most 81.35. The floor of 10 may
    // push a very narrow chip past maxWidth.
    const qreal room = std::max<qreal>(10, maxWidth - 2 * padX - iconWidth - countWidth);
    labelWidth = std::min(labelWidth, room);
    const qreal width = 2 * padX + iconWidth + labelWidth + countWidth;
    auto *chip = new VaduModalBox(QRectF(0, 0, width, height), background, height / 2, parent);
    chip->setObjectName(QStringLiteral("vadu-chip"));
    // The full text and the tone are stored on the item, so they can be read back even when the
    // drawn label is shortened.
    chip->setData(0, look.label + count);
    chip->setData(1, look.tone);
    qreal x = padX;
    if (look.icon) {
        auto *icon = new VaduModalIcon(*look.icon, size, foreground, chip);
        icon->setPos(x, (height - size) / 2);
        x += iconWidth;
    }
    auto *label =
        new VaduModalText(look.label, font, foreground, labelWidth, 1, Qt::AlignLeft, chip);
    label->setPos(x, (height - label->height()) / 2);
    x += labelWidth;
    if (!count.isEmpty()) {
        auto *number =
            new VaduModalText(count, countFont, foreground, countWidth, 1, Qt::AlignLeft, chip);
        number->setPos(x, (height - number->height()) / 2);
    }
    return chip;
}

} // namespace

// Gives code outside this file access to partChip(), which has internal linkage. The caller
// receives the item at the origin and places it.
VaduModalBox *vaduChipItem(const VaduChipLook &look, qreal maxWidth, QGraphicsItem *parent)
{
    return partChip(look, maxWidth, parent);
}

namespace {

/// A rounded photo cropped to fill its square; nothing while it does not load.
class PartPhoto final : public QGraphicsObject {
public:
    // Loading starts here and runs detached, so the constructor returns at once and the photo
    // appears later without the layout waiting for it.
    PartPhoto(QString url, qreal side, QGraphicsItem *parent)
        : QGraphicsObject(parent), m_side(side)
    {
        kDetach(load(std::move(url)), QStringLiteral("loading a material photo"));
    }
    // The area is the full square from the start, so an image that arrives late, or not at all,
    // does not move its neighbours.
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_side, m_side}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_image.isNull())
            return;
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(boundingRect(), 8, 8);
        painter->setClipPath(clip);
        // Scales the image until it covers the square, then centres the excess outside the clip. A
        // 400 x 300 image in a square of 34 becomes 45.33 x 34 and is drawn from x = -5.67, losing
        // the same amount on either side.
        const QSizeF cover =
            QSizeF(m_image.size()).scaled(boundingRect().size(), Qt::KeepAspectRatioByExpanding);
        painter->drawImage(
            QRectF(QPointF((m_side - cover.width()) / 2, (m_side - cover.height()) / 2), cover),
            m_image);
    }

private:
    // The address is taken by value because the coroutine goes on after the constructor has
    // returned; a reference could dangle across the co_await.
    QCoro::Task<> load(QString url)
    {
        // The item may be deleted while the image is on its way. The guard turns null in that
        // case, and the coroutine leaves before it touches a member.
        QPointer<QGraphicsObject> guard(this);
        // Photo links are read without the user's credentials.
        const KCachedImage provider(url, {}, int(m_side * 2));
        // A KImageError is swallowed on purpose of the layout: m_image stays null and paint()
        // leaves the square blank.
        try {
            QImage image = co_await provider.load();
            if (!guard)
                co_return;
            m_image = std::move(image);
            // Earlier paints drew nothing because the image was null, so a repaint has to be
            // requested.
            update();
        } catch (const KImageError &) {
        }
    }

    qreal m_side;
    QImage m_image;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared chips of the bill of materials

VaduPart vaduEta(QString text, bool late, qreal size)
{
    return [text, late, size](QGraphicsItem *parent, QSizeF box) -> qreal {
        // An empty text becomes a dash, in the late form too, so the column is not left blank.
        const QString shown = text.isEmpty() ? QStringLiteral("—") : text;
        const QFont font = partTabular(size, 800);
        if (!late) {
            auto *line =
                new VaduModalText(shown, font, kPartGrey, box.width(), 1, Qt::AlignLeft, parent);
            return line->height();
        }
        // The pill hugs its text with 6 on either side but does not exceed the box. At size 11.8
        // it is 15.93 + 4 = 19.93 high.
        const qreal width = std::min(box.width(), VaduModalText::widthOf(shown, font) + 12);
        auto *pill = new VaduModalBox(QRectF(0, 0, width, size * 1.35 + 4),
                                      QColor(tv_frame_style::kVaduEtaPillCrimson), 6, parent);
        pill->setObjectName(QStringLiteral("vadu-eta-late"));
        auto *line = new VaduModalText(shown, font, Qt::white, width - 12, 1, Qt::AlignLeft, pill);
        line->setPos(6, 2);
        return pill->rect().height();
    };
}

// Chooses tone and label from two separate sets of rules. While the row waits for purchase,
// `released` decides between amber and red and the label is a translated one; in the other states
// the label comes from the row itself and just a late arrival turns it red. etaLate has no effect
// while waiting, and `released` none afterwards.
VaduChipLook vaduMaterialState(const vadu_modal::Material &row,
                               const std::function<QString(const QString &)> &t, qreal size)
{
    const bool waiting = row.state == QLatin1String("purchase_wait");
    const bool released = row.released;
    VaduChipLook chip;
    chip.size = size;
    if (waiting) {
        chip.tone = released ? QStringLiteral("amber") : QStringLiteral("red");
        chip.label = t(released ? QStringLiteral("b_to_order") : QStringLiteral("b_not_released"));
    } else {
        chip.tone = row.etaLate ? QStringLiteral("red") : QStringLiteral("cyan");
        chip.label = row.stateLabel;
    }
    return chip;
}

// ---------------------------------------------------------------------------------------------
// Building blocks

VaduPart VaduModal::txt(QString text, bool wrap)
{
    // Wrapping allows up to four lines, otherwise one. The box height is not looked at; the part
    // takes what the text needs.
    return [text, wrap](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *item = new VaduModalText(text, vaduFont(tv_frame_type::kPartTextPx, 800), kPartInk,
                                       box.width(), wrap ? 4 : 1, Qt::AlignLeft, parent);
        return item->height();
    };
}

// The returned height includes 8 above the text and 4 below it, which sets the heading apart from
// the previous block more than from its own.
VaduPart VaduModal::sec(QString text)
{
    return [text](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *item = new VaduModalText(text.toUpper(), partSpaced(12.5, 900, 0.6),
                                       QColor(tv_frame_style::kSecItemDarkSlateBlue), box.width(),
                                       1, Qt::AlignLeft, parent);
        item->setPos(0, 8);
        return item->height() + 12;
    };
}

// The entry for views; the layout itself is in chipPart(), which the bodies here share.
VaduPart VaduModal::chips(QList<VaduChipLook> list)
{
    return chipPart(std::move(list));
}

// Arranges cells in two columns with a gap of 8, where a wide cell takes a row to itself. A width
// of 708 gives cells of 350 at x 0 and 358.
VaduPart VaduModal::facts(QList<VaduFact> cells)
{
    return [cells](QGraphicsItem *parent, QSizeF box) -> qreal {
        const qreal gap = 8;
        const qreal half = (box.width() - gap) / 2;
        qreal y = 0;
        QList<VaduModalBox *> row;
        qreal rowHeight = 0;
        qreal x = 0;
        // Stretches the cells of the finished row to the tallest one, then moves down and starts
        // afresh. It does nothing to `y` for an empty row, so the final call is harmless when
        // there are no cells.
        const auto closeRow = [&] {
            for (VaduModalBox *cell : std::as_const(row)) {
                QRectF r = cell->rect();
                r.setHeight(rowHeight);
                cell->setRect(r);
            }
            if (!row.isEmpty())
                y += rowHeight + gap;
            row.clear();
            rowHeight = 0;
            x = 0;
        };
        for (const VaduFact &fact : cells) {
            const qreal width = fact.wide ? box.width() : half;
            // The half unit absorbs rounding, since a second cell ends right on the box edge: 358
            // + 350 = 708. The third would start at 716 and closes the row. Testing x > 0 keeps a
            // wide first cell from closing a row that has not begun.
            if (x > 0 && (fact.wide || x + width > box.width() + 0.5))
                closeRow();
            // The height of 10 is provisional; the real one is known once the whole row is laid
            // out, and closeRow() sets it.
            auto *cell = new VaduModalBox(QRectF(0, 0, width, 10),
                                          QColor(tv_frame_style::kFactsCellWhiteSmoke), 10, parent);
            cell->setObjectName(QStringLiteral("vadu-fact"));
            cell->setData(0, fact.label);
            cell->setBorder(QColor(tv_frame_style::kFactsAliceBlue), 1);
            cell->setPos(x, y);
            auto *label = new VaduModalText(fact.label.toUpper(), partSpaced(10.9, 800, 0.6),
                                            kPartGrey, width - 24, 1, Qt::AlignLeft, cell);
            label->setPos(12, 10);
            auto *value = new VaduModalBox(QRectF(), Qt::transparent, 0, cell);
            value->setPos(12, 12 + label->height());
            // A height of 0 asks the value for its natural height. A cell without a value is
            // allowed and counts as 0.
            const qreal used = fact.value ? fact.value(value, QSizeF(width - 24, 0)) : 0;
            rowHeight = std::max(rowHeight, 12 + label->height() + used + 10);
            row << cell;
            x += width + gap;
        }
        closeRow();
        // closeRow() adds a gap after the last row too, which is taken off here. With no cells y
        // is 0, and the lower bound keeps the result from being -8.
        return std::max<qreal>(0, y - gap);
    };
}

VaduPart VaduModal::scroll(QList<VaduPart> children)
{
    // The key is read now because m_scrollKey may have changed by the time the part is drawn. The
    // part also captures `this`, so it must not outlive the modal.
    const QString key = m_scrollKey;
    return [this, children, key](QGraphicsItem *parent, QSizeF box) -> qreal {
        // Lay the column out first, then size the window to it.
        auto *column = new VaduModalBox(QRectF(), Qt::transparent, 0, nullptr);
        qreal y = 12;
        for (const VaduPart &child : children) {
            // An empty part is skipped together with its gap, so callers may leave optional
            // entries unset.
            if (!child)
                continue;
            auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, column);
            holder->setPos(16, y);
            // Children lose 16 on either side and get a height of 0, so they take their natural
            // height; the scrolling is done by the window around them.
            y += child(holder, QSizeF(box.width() - 32, 0)) + 10;
        }
        // Swaps the gap after the last child for the bottom margin. Children of 100 and 50 bring y
        // to 182, and the length is 184 = 12 + 100 + 10 + 50 + 12.
        const qreal length = y - 10 + 12;
        qreal height = box.height();
        // A height of -400 gives 184 for a column of 184 and 400 for one of 900. A height of 400
        // stays 400 for both, and 0 shows the column in full.
        if (height < 0)
            height = std::min(length, -height);
        else if (height == 0)
            height = length;
        auto *body = new VaduModalScrollBody(QSizeF(box.width(), height), m_contentScroll, parent);
        body->setObjectName(QStringLiteral("vadu-modal-scroll"));
        column->setParentItem(body->content());
        // Attached once the column is inside the body, with the full length and not the visible
        // height, as the difference between the two is what can be scrolled.
        body->attach(key, length);
        return height;
    };
}

// The same pane as center(), with the arguments in the order views use and the default colours.
VaduPart VaduModal::empty(QString text, std::optional<VaduIcon> icon)
{
    return center(icon, std::move(text));
}

VaduPart VaduModal::center(std::optional<VaduIcon> icon, QString text, QColor color,
                           std::optional<QColor> background)
{
    return [icon, text, color, background](QGraphicsItem *parent, QSizeF box) -> qreal {
        // Estimates the content as 60 for the icon and its gap plus 21 per line. Just explicit
        // line breaks are counted, so a long line that wraps is not included in the estimate.
        const qreal inner = (icon ? 48 + 12 : 0) +
                            15 * 1.4 * std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
        qreal height = box.height();
        // Adds 40 above and below when the height is free. An icon with two lines is 60 + 42 =
        // 102, so a cap of -600 gives 182, and the content starts at y = 40.
        if (height < 0)
            height = std::min(-height, inner + 80);
        else if (height == 0)
            height = inner + 80;
        auto *pane = new VaduModalBox(QRectF(0, 0, box.width(), height),
                                      background.value_or(Qt::transparent), 0, parent);
        pane->setObjectName(QStringLiteral("vadu-modal-center"));
        qreal y = (height - inner) / 2;
        if (icon) {
            auto *glyph = new VaduModalIcon(*icon, 48, color, pane);
            glyph->setOpacity(0.6);
            glyph->setPos((box.width() - 48) / 2, y);
            // Kept on the item so that the icon shown can be identified without looking at its
            // pixels.
            glyph->setData(0, int(icon->codepoint));
            y += 60;
        }
        auto *line = new VaduModalText(text, vaduFont(tv_frame_type::kCenterTextPx, 700), color,
                                       box.width() - 40, 6, Qt::AlignHCenter, pane);
        line->setPos(20, y);
        pane->setData(0, text);
        return height;
    };
}

VaduPart VaduModal::stageRow(const vadu_modal::Stage &stage)
{
    return [stage](QGraphicsItem *parent, QSizeF box) -> qreal {
        const QString &state = stage.state;
        // These values serve states other than "done" and "pending", including ones not known
        // here. "inactive" uses them as well and is told apart by the opacity set below.
        QColor ink(tv_frame_style::kStageRowInkDarkSlateGray), fill(Qt::white), border(0xFFDCE6F2);
        VaduIcon icon{0xF056};
        if (state == QLatin1String("done")) {
            ink = QColor(tv_frame_style::kStageRowInkSeaGreen);
            fill = QColor(tv_frame_style::kStageRowFillMintCream);
            border = QColor(tv_frame_style::kStageRowBorderAquamarine);
            icon = VaduIcon{0xF058};
        } else if (state == QLatin1String("pending")) {
            ink = QColor(tv_frame_style::kStageRowInkBlueViolet);
            fill = QColor(tv_frame_style::kStageRowFillGhostWhite);
            border = QColor(tv_frame_style::kStageRowBorderPlum);
            icon = VaduIcon{0xF192};
        }
        const qreal height = 44;
        auto *row = new VaduModalBox(QRectF(0, 0, box.width(), height), fill, 10, parent);
        row->setObjectName(QStringLiteral("vadu-stage"));
        row->setBorder(border, 1);
        if (state == QLatin1String("inactive"))
            row->setOpacity(0.5);
        auto *glyph = new VaduModalIcon(icon, 16, ink, row);
        glyph->setPos(12, (height - 16) / 2);
        // Due text and state label are both optional; joining just the filled ones avoids a stray
        // separator.
        const QString tail = [&] {
            QStringList parts;
            for (const QString &piece : {stage.due, stage.stateLabel}) {
                if (!piece.isEmpty())
                    parts << piece;
            }
            return parts.join(QStringLiteral(" · "));
        }();
        const QFont tailFont = vaduFont(tv_frame_type::kStageTailPx, 600);
        // The tail may take at most 40 percent of the row, so that a long one does not push out
        // the stage's name.
        const qreal tailWidth =
            std::min(box.width() * 0.4, VaduModalText::widthOf(tail, tailFont) + 2);
        auto *right =
            new VaduModalText(tail, tailFont, kPartGrey, tailWidth, 1, Qt::AlignRight, row);
        right->setPos(box.width() - 12 - tailWidth, (height - right->height()) / 2);
        // What is left for name and person. With a row of 600 and a tail of 100 it is 440, so the
        // text runs from 36 to 476 and the tail starts at 488.
        const qreal room = box.width() - 40 - tailWidth - 20;
        const QString &label = stage.label;
        const QFont labelFont = vaduFont(tv_frame_type::kStageLabelPx, 800);
        const qreal labelWidth = std::min(room, VaduModalText::widthOf(label, labelFont) + 2);
        auto *name =
            new VaduModalText(label, labelFont, kPartInk, labelWidth, 1, Qt::AlignLeft, row);
        name->setPos(36, (height - name->height()) / 2);
        const QString &person = stage.person;
        // The person is shown just if more than 30 remains after the label: with a room of 440, a
        // label of 420 leaves 20 and the person is dropped. The two leading spaces keep the names
        // apart.
        if (!person.isEmpty() && room - labelWidth > 30) {
            auto *who = new VaduModalText(QStringLiteral("  ") + person,
                                          vaduFont(tv_frame_type::kStagePersonPx, 500), kPartGrey,
                                          room - labelWidth, 1, Qt::AlignLeft, row);
            who->setPos(36 + labelWidth, (height - who->height()) / 2);
        }
        return height;
    };
}

// Views hold raw JSON objects; they are turned into typed stages first, so both callers go through
// the same layout.
VaduPart VaduModal::stages(QList<kjson::Object> list)
{
    return stageList(vadu_modal::Stage::list(list));
}

// Stacks the rows with a gap of 6. The rows are created here and drawn later, so the list passed
// in need not live on.
VaduPart VaduModal::stageList(const QList<vadu_modal::Stage> &list)
{
    QList<VaduPart> rows;
    for (const vadu_modal::Stage &stage : list)
        rows << stageRow(stage);
    return [rows](QGraphicsItem *parent, QSizeF box) -> qreal {
        qreal y = 0;
        for (const VaduPart &row : rows) {
            // Every row draws from the origin of its parent, so each needs a holder of its own to
            // be moved down.
            auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
            holder->setPos(0, y);
            y += row(holder, QSizeF(box.width(), 0)) + 6;
        }
        // Takes off the gap after the last row: three rows of 44 give 3 * 50 - 6 = 144. An empty
        // list must answer 0, not -6.
        return rows.isEmpty() ? 0 : y - 6;
    };
}

VaduPart VaduModal::history(QList<kjson::Object> list)
{
    return historyList(vadu_modal::HistoryEntry::list(list));
}

VaduPart VaduModal::historyList(const QList<vadu_modal::HistoryEntry> &list)
{
    // The message is returned without scroll() around it, so center() sees the real box and can
    // fill it.
    if (list.isEmpty())
        return center(std::nullopt, t(QStringLiteral("m_no_history")));
    QList<VaduPart> rows;
    for (const vadu_modal::HistoryEntry &entry : list) {
        rows << [entry](QGraphicsItem *parent, QSizeF box) -> qreal {
            const QFont atFont = partTabular(12, 700);
            const qreal atWidth = 92;
            auto *at =
                new VaduModalText(entry.at, atFont, kPartGrey, atWidth, 1, Qt::AlignLeft, parent);
            at->setPos(0, 4);
            auto *avatar = new VaduAvatar(entry.person, 26, parent);
            avatar->setPos(atWidth + 4, 0);
            // The columns follow from these sums: time from 0 to 92, avatar from 96 to 122, text
            // from 132 to the edge.
            const qreal x = atWidth + 4 + 26 + 10;
            auto *what = new VaduModalText(entry.what, vaduFont(tv_frame_type::kHistoryWhatPx, 800),
                                           kPartInk, box.width() - x, 2, Qt::AlignLeft, parent);
            what->setPos(x, 2);
            QStringList tail;
            for (const QString &piece : {entry.value, entry.personName, entry.via}) {
                if (!piece.isEmpty())
                    tail << piece;
            }
            // The row is at least as high as the avatar. A text of 20 gives 26; with a second line
            // of 16 below it, the height becomes 2 + 20 + 16 = 38.
            qreal height = std::max<qreal>(26, 2 + what->height());
            if (!tail.isEmpty()) {
                auto *more = new VaduModalText(
                    tail.join(QStringLiteral(" · ")), vaduFont(tv_frame_type::kHistoryTailPx, 500),
                    kPartGrey, box.width() - x, 1, Qt::AlignLeft, parent);
                more->setPos(x, 2 + what->height());
                height = std::max(height, 2 + what->height() + more->height());
            }
            auto *rule =
                new VaduModalBox(QRectF(0, 0, box.width(), 1),
                                 QColor(tv_frame_style::kHistoryListRuleAliceBlue), 0, parent);
            rule->setPos(0, height + 7);
            // Covers 7 of space and the rule of 1, so for a content height of 38 the rule lies at
            // 45 and the row answers 46. scroll() adds its own gap after that.
            return height + 8;
        };
    }
    return scroll(rows);
}

// Converts the JSON rows of a view and hands them to bomList(), which the order panel calls
// directly with typed rows.
VaduPart VaduModal::bom(QList<kjson::Object> list)
{
    return bomList(vadu_modal::Material::list(list));
}

// Puts a column header above a scrolling list, so the header stays in place while the rows move.
// Header and rows get their positions from the same `columns` function, which is what keeps them
// aligned.
VaduPart VaduModal::bomList(const QList<vadu_modal::Material> &list)
{
    if (list.isEmpty())
        return center(std::nullopt, t(QStringLiteral("m_no_bom")));
    // One row with a photo is enough to reserve the photo column in all rows; otherwise names
    // would start at different positions. Without photos the column disappears.
    const bool photos =
        std::any_of(list.cbegin(), list.cend(),
                    [](const vadu_modal::Material &row) { return !row.photo.isEmpty(); });
    const auto tr = [this](const QString &key) { return t(key); };
    // Column starts of one width: photo 40, item flex 30, qty 62, gap 8, state 94, eta 78,
    // supplier flex 13.
    struct Columns {
        qreal photo, item, itemW, qty, state, eta, supplier, supplierW;
    };
    const auto columns = [photos](qreal width) {
        Columns c{};
        const qreal fixed = (photos ? 40 : 0) + 62 + 8 + 94 + 78 + 5 * 6;
        // With photos and a width of 742, 312 is taken and 430 is shared: item 300 at 46, quantity
        // at 352, state at 428, arrival at 528, supplier 130 at 612. The floor of 60 keeps the
        // item readable in a narrow box, where the columns may then run past its edge.
        const qreal flex = std::max<qreal>(60, width - fixed);
        c.photo = 0;
        c.item = photos ? 46 : 0;
        c.itemW = flex * 30 / 43;
        c.qty = c.item + c.itemW + 6;
        c.state = c.qty + 62 + 8 + 6;
        c.eta = c.state + 94 + 6;
        c.supplier = c.eta + 78 + 6;
        // The supplier gets the actual remainder up to the edge and not a computed share, with a
        // floor of 20.
        c.supplierW = std::max<qreal>(20, width - c.supplier);
        return c;
    };
    QList<VaduPart> rows;
    for (const vadu_modal::Material &material : list) {
        rows << [material, photos, columns, tr](QGraphicsItem *parent, QSizeF box) -> qreal {
            const Columns c = columns(box.width());
            const QString &photo = material.photo;
            if (photos && !photo.isEmpty()) {
                auto *image = new PartPhoto(vaduPhoto(photo), 34, parent);
                image->setObjectName(QStringLiteral("vadu-bom-photo"));
                image->setPos(c.photo, 0);
            }
            const QString &nameText = material.name;
            auto *name = new VaduModalText(nameText, vaduFont(tv_frame_type::kBomNamePx, 800),
                                           kPartInk, c.itemW, 2, Qt::AlignLeft, parent);
            name->setPos(c.item, 0);
            qreal height = name->height();
            const QString &look = material.look;
            // The second line is left out when it would repeat the name.
            if (!look.isEmpty() && look != nameText) {
                auto *line = new VaduModalText(look, vaduFont(tv_frame_type::kBomLookPx, 500),
                                               kPartGrey, c.itemW, 1, Qt::AlignLeft, parent);
                line->setPos(c.item, height);
                height += line->height();
            }
            const QString &unit = material.unit;
            // The space is added together with the unit, so a quantity without one has no trailing
            // blank.
            const QString qty =
                material.qty + (unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
            auto *amount = new VaduModalText(qty, partTabular(13, 700),
                                             QColor(tv_frame_style::kBomListAmountDarkSlateGray),
                                             62, 1, Qt::AlignRight, parent);
            amount->setPos(c.qty, 2);
            auto *state = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
            state->setPos(c.state, 2);
            // The chip is limited to the state column's 94, so a long label is shortened instead
            // of running into the arrival column.
            VaduModal::chipPart({vaduMaterialState(material, tr, 11.5)})(state, QSizeF(94, 0));
            auto *eta = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
            eta->setPos(c.eta, 2);
            vaduEta(material.eta, material.etaLate, 11.8)(eta, QSizeF(78, 0));
            auto *supplier =
                new VaduModalText(material.supplier, vaduFont(tv_frame_type::kBomSupplierPx, 500),
                                  kPartGrey, c.supplierW, 2, Qt::AlignLeft, parent);
            supplier->setPos(c.supplier, 2);
            // When photos are present, 34 is reserved even in rows that lack one, as it is the
            // photo's side. The supplier may wrap to two lines and counts with its offset of 2.
            height = std::max({height, photos ? 34.0 : 0.0, supplier->height() + 2});
            auto *rule = new VaduModalBox(QRectF(0, 0, box.width(), 1),
                                          QColor(tv_frame_style::kBomListRuleAliceBlue), 0, parent);
            rule->setPos(0, height + 7);
            return height + 8;
        };
    }
    const VaduPart list_ = scroll(rows);
    return [list_, columns, tr](QGraphicsItem *parent, QSizeF box) -> qreal {
        // scroll() gives its rows 32 less than the box and shifts them by 16. The header does the
        // same by hand, here for the width and below for the position.
        const Columns c = columns(box.width() - 32);
        auto *head = new VaduModalBox(QRectF(0, 0, box.width(), 34),
                                      QColor(tv_frame_style::kBomListHeadWhiteSmoke), 0, parent);
        head->setObjectName(QStringLiteral("vadu-bom-head"));
        const QFont font = partSpaced(11.2, 800, 0.4);
        const struct {
            qreal x, w;
            const char *key;
            Qt::Alignment align;
        } heads[] = {{c.item, c.itemW, "c_item", Qt::AlignLeft},
                     {c.qty, 62, "c_qty", Qt::AlignRight},
                     {c.state, 94, "m_state", Qt::AlignLeft},
                     {c.eta, 78, "c_eta", Qt::AlignLeft},
                     {c.supplier, c.supplierW, "m_supplier", Qt::AlignLeft}};
        for (const auto &h : heads) {
            auto *text = new VaduModalText(tr(QString::fromLatin1(h.key)).toUpper(), font,
                                           kPartGrey, h.w, 1, h.align, head);
            text->setPos(16 + h.x, (34 - text->height()) / 2);
        }
        auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
        holder->setPos(0, 34);
        // Takes the header's 34 off without changing the kind of request: 600 becomes 566, -600
        // becomes -566 and 0 stays 0. The bounds of 1 and -1 matter for small boxes, since 20 - 34
        // would turn an exact height into a cap, and a result of 0 would mean unlimited.
        qreal room = box.height();
        if (room > 0)
            room = std::max<qreal>(1, room - 34);
        else if (room < 0)
            room = std::min<qreal>(-1, room + 34);
        return 34 + list_(holder, QSizeF(box.width(), room));
    };
}

// Sets chips in lines from left to right with 4 between them in both directions, wrapping where
// the box ends.
VaduPart VaduModal::chipPart(QList<VaduChipLook> list)
{
    return [list](QGraphicsItem *parent, QSizeF box) -> qreal {
        qreal x = 0, y = 0, line = 0;
        for (const VaduChipLook &look : list) {
            VaduModalBox *chip = partChip(look, box.width(), parent);
            const qreal w = chip->rect().width();
            // A chip at the start of a line is not wrapped, even if it is as wide as the box. In a
            // box of 200, chips of 90, 90 and 60 go to x 0 and 94, and the third opens a new line
            // because 188 + 60 is too much.
            if (x > 0 && x + w > box.width()) {
                x = 0;
                y += line + 4;
                line = 0;
            }
            chip->setPos(x, y);
            x += w + 4;
            line = std::max(line, chip->rect().height());
        }
        // `y` is the top of the last line, so its height is added. An empty list takes no space.
        return list.isEmpty() ? 0 : y + line;
    };
}

// ---------------------------------------------------------------------------------------------
// Bodies

VaduPart VaduModal::overview(const vadu_modal::Order &order)
{
    QList<VaduFact> cells;
    // Quotes get cells of their own for status, amount, approvals and blockers; for other orders
    // these are skipped and the list starts with what the row below supplies.
    if (order.quote) {
        VaduChipLook pill;
        pill.label = order.statusLabel;
        pill.icon = vaduIcon(order.statusIcon);
        // Status colours come with the order as text; the second arguments are the fallback
        // colours. Being set explicitly, the pair overrides the chip's tone.
        pill.colours = std::make_pair(
            vaduHex(order.statusBg, QColor(tv_frame_style::kOverviewColoursAliceBlue)),
            vaduHex(order.statusColor, QColor(tv_frame_style::kOverviewColoursDarkSlateGray)));
        cells << VaduFact{t(QStringLiteral("c_status")), chipPart({pill})};
        cells << VaduFact{t(QStringLiteral("c_amount")),
                          txt(order.amount.isEmpty() ? QStringLiteral("—") : order.amount)};
        QList<VaduChipLook> approvals;
        for (const vadu_modal::Approval &approval : order.approvals) {
            VaduChipLook chip;
            chip.label = approval.label +
                         (approval.name.isEmpty() ? QString() : QLatin1Char(' ') + approval.name);
            chip.tone = approval.done ? QStringLiteral("green") : QStringLiteral("slate");
            chip.icon = VaduIcon{approval.done ? char32_t(0xF00C) : char32_t(0xF254)};
            approvals << chip;
        }
        cells << VaduFact{t(QStringLiteral("m_approvals")), chipPart(approvals)};
        cells << VaduFact{t(QStringLiteral("c_blockers")), txt(order.statusBlocked)};
    }
    const qint64 id = order.id;
    // Blockers and stage are not part of the order itself but of its row in m_config.orders,
    // matched by id. An order without a row there simply lacks these cells.
    const auto row =
        std::find_if(m_config.orders.cbegin(), m_config.orders.cend(),
                     [id](const vadu_modal::OrderRow &entry) { return entry.id == id; });
    if (row != m_config.orders.cend()) {
        QList<VaduChipLook> blockers;
        for (const vadu_modal::Blocker &blocker : row->blockers) {
            VaduChipLook chip;
            chip.label = blocker.label;
            chip.tone = blocker.tone;
            chip.n = blocker.n;
            blockers << chip;
        }
        // An empty list means nothing holds the order up, which is stated with a green chip
        // instead of an empty cell. Its count of 0 is not drawn.
        if (blockers.isEmpty())
            blockers << VaduChipLook{t(QStringLiteral("ready")), QStringLiteral("green"), 0,
                                     VaduIcon{0xF00C}};
        cells << VaduFact{t(QStringLiteral("c_blockers")), chipPart(blockers), true};
        const QString &stage = row->stage;
        const QString tone = stage == QLatin1String("project")      ? QStringLiteral("violet")
                             : stage == QLatin1String("purchase")   ? QStringLiteral("amber")
                             : stage == QLatin1String("production") ? QStringLiteral("cyan")
                                                                    : QStringLiteral("slate");
        QStringList more;
        if (!row->subStatus.isEmpty())
            more << row->subStatus;
        more << QLatin1Char('#') + QString::number(row->exec);
        const VaduPart chip = chipPart({VaduChipLook{row->stageLabel, tone}});
        const VaduPart tail = txt(more.join(QStringLiteral(" · ")));
        // Combines two parts into one value: the chip first, then the text in a holder 4 below it.
        // The sum is returned so that facts() can size the cell.
        cells << VaduFact{t(QStringLiteral("c_stage")),
                          [chip, tail](QGraphicsItem *parent, QSizeF box) -> qreal {
                              const qreal h1 = chip(parent, box);
                              auto *holder = new VaduModalBox(QRectF(), Qt::transparent, 0, parent);
                              holder->setPos(0, h1 + 4);
                              return h1 + 4 + tail(holder, box);
                          }};
    }
    QString due = order.deadlineDate.isEmpty() ? t(QStringLiteral("no_due")) : order.deadlineDate;
    if (!order.deadlineText.isEmpty())
        due += QStringLiteral(" · ") + order.deadlineText;
    cells << VaduFact{t(QStringLiteral("c_due")), txt(due)};
    cells << VaduFact{t(QStringLiteral("m_created")), txt(order.created)};
    if (!order.endUser.isEmpty())
        cells << VaduFact{t(QStringLiteral("m_end_user")), txt(order.endUser, true), true};
    // Without materials the whole cell is left out. With them, just the counts above zero get a
    // chip, and a dash appears if none does.
    if (order.total > 0) {
        QList<VaduChipLook> list;
        if (order.notReleased > 0)
            list << VaduChipLook{t(QStringLiteral("b_not_released")), QStringLiteral("red"),
                                 order.notReleased};
        if (order.toOrder > 0)
            list << VaduChipLook{t(QStringLiteral("b_to_order")), QStringLiteral("amber"),
                                 order.toOrder};
        // One late item is enough to turn the arrival chip red, whatever the number arriving.
        if (order.arriving > 0)
            list << VaduChipLook{t(QStringLiteral("b_arrival")),
                                 order.late < 1 ? QStringLiteral("cyan") : QStringLiteral("red"),
                                 order.arriving};
        // Shows received against total, for example "4/10".
        if (order.received > 0)
            list << VaduChipLook{QString::number(order.received) + QLatin1Char('/') +
                                     QString::number(order.total),
                                 QStringLiteral("green")};
        cells << VaduFact{t(QStringLiteral("c_materials")),
                          list.isEmpty() ? txt(QStringLiteral("—")) : chipPart(list), true};
    }
    // Facts, heading and stages become separate children of one scrolling column. The strings were
    // captured as the cells were made, so `order` is not needed after this.
    return scroll({facts(cells), sec(t(QStringLiteral("m_stages"))), stageList(order.stages)});
}

VaduPart VaduModal::clientBody(const vadu_modal::Client &client)
{
    QList<VaduPart> parts{sec(t(QStringLiteral("m_quotes_os")))};
    const auto open = m_config.onOpen;
    for (const vadu_modal::ClientItem &item : client.items) {
        const bool quote = item.kind == QLatin1String("quote");
        const VaduPart kindChip =
            chipPart({VaduChipLook{t(quote ? QStringLiteral("c_quote") : QStringLiteral("c_order")),
                                   quote ? QStringLiteral("amber") : QStringLiteral("violet")}});
        const qint64 id = item.id;
        // The cards' tap handlers hold a guarded pointer instead of `this`, so a tap that arrives
        // after the modal is gone does nothing.
        QPointer<VaduModal> self(this);
        parts << [item, kindChip, id, self](QGraphicsItem *parent, QSizeF box) -> qreal {
            const QString &status = item.status;
            // The extra 14 make room for the status line below the title.
            const qreal height = status.isEmpty() ? 52 : 66;
            auto *card = new VaduModalBox(QRectF(0, 0, box.width(), height), Qt::white, 12, parent);
            card->setObjectName(QStringLiteral("vadu-client-item"));
            card->setBorder(QColor(tv_frame_style::kClientBodyLavender), 1);
            card->setOnTap([self, id] {
                if (self && self->m_config.onOpen) {
                    // Copied before the call, as opening another request may replace this modal
                    // and the callback stored in it.
                    const auto onOpen = self->m_config.onOpen;
                    onOpen(VaduModalRequest::ticket(id));
                }
            });
            auto *chipHolder = new VaduModalBox(QRectF(), Qt::transparent, 0, card);
            chipHolder->setPos(14, 14);
            kindChip(chipHolder, QSizeF(110, 0));
            const QString &due = item.due;
            const QFont dueFont = vaduFont(tv_frame_type::kClientItemDuePx, 700);
            // The due text is measured first and limited to 30 percent of the card, because the
            // title gets what it leaves.
            const qreal dueWidth =
                std::min(box.width() * 0.3, VaduModalText::widthOf(due, dueFont) + 2);
            auto *dueText =
                new VaduModalText(due, dueFont, kPartGrey, dueWidth, 1, Qt::AlignRight, card);
            dueText->setPos(box.width() - 14 - dueWidth, 16);
            const qreal x = 14 + 110;
            // The text starts after the 110 reserved for the chip. In a card of 700 with a due
            // text of 100 the title is 448 wide and ends at 572, which is 14 before the due text
            // at 586.
            auto *title =
                new VaduModalText(item.code + QStringLiteral(" · ") + item.title,
                                  vaduFont(tv_frame_type::kClientItemTitlePx, 800), kPartInk,
                                  box.width() - x - dueWidth - 28, 1, Qt::AlignLeft, card);
            title->setPos(x, 14);
            if (!status.isEmpty()) {
                auto *line =
                    new VaduModalText(status, vaduFont(tv_frame_type::kClientItemStatusPx, 500),
                                      kPartGrey, box.width() - x - 14, 1, Qt::AlignLeft, card);
                line->setPos(x, 14 + title->height() + 2);
            }
            return height;
        };
    }
    return scroll(parts);
}

// Stacks the facts, the participants and, if there is one, the description in a scrolling column.
// The event's data is copied into the parts, so the reference is not kept.
VaduPart VaduModal::eventBody(const vadu_modal::Event &event)
{
    const QString &location = event.location;
    QList<VaduPart> parts;
    parts << facts(
        {VaduFact{t(QStringLiteral("m_when")), txt(event.dayLabel + QLatin1Char(' ') + event.time)},
         VaduFact{t(QStringLiteral("m_location")),
                  txt(location.isEmpty() ? QStringLiteral("—") : location)}});
    parts << sec(t(QStringLiteral("m_participants")));
    const QList<VaduPerson> people = event.participants;
    const QStringList names = event.participantNames;
    parts << [people, names](QGraphicsItem *parent, QSizeF box) -> qreal {
        qreal x = 0, y = 0;
        const QFont font = vaduFont(tv_frame_type::kEventParticipantPx, 700);
        for (qsizetype i = 0; i < people.size(); ++i) {
            const VaduPerson &person = people[i];
            // The two lists run in parallel by index, so there has to be a name for each person.
            const QString &name = names[i];
            // A pill is 4 + 30 + 8 for the avatar, then the name and 14 more, but no wider than
            // the box. The text item gets the width less 54, which is the measured name plus 2 to
            // spare, or less when the pill was cut.
            const qreal width =
                std::min(box.width(), 4 + 30 + 8 + VaduModalText::widthOf(name, font) + 14);
            // Pills wrap like the chips, in steps of 46. The first in a line stays where it is,
            // however wide.
            if (x > 0 && x + width > box.width()) {
                x = 0;
                y += 38 + 8;
            }
            auto *pill =
                new VaduModalBox(QRectF(0, 0, width, 38),
                                 QColor(tv_frame_style::kEventBodyPillAliceBlue), 19, parent);
            pill->setObjectName(QStringLiteral("vadu-participant"));
            pill->setPos(x, y);
            auto *avatar = new VaduAvatar(person, 30, pill);
            avatar->setPos(4, 4);
            auto *text =
                new VaduModalText(name, font, kPartInk, width - 42 - 12, 1, Qt::AlignLeft, pill);
            text->setPos(42, (38 - text->height()) / 2);
            x += width + 8;
        }
        return people.isEmpty() ? 0 : y + 38;
    };
    const QString &description = event.description;
    // The heading depends on the text too, so an empty description leaves no title without
    // content.
    if (!description.isEmpty()) {
        parts << sec(t(QStringLiteral("m_description")));
        parts << [description](QGraphicsItem *parent, QSizeF box) -> qreal {
            auto *panel =
                new VaduModalBox(QRectF(0, 0, box.width(), 10),
                                 QColor(tv_frame_style::kEventBodyPanelWhiteSmoke), 10, parent);
            auto *text =
                new VaduModalText(description, vaduFont(tv_frame_type::kEventDescriptionPx, 500),
                                  QColor(tv_frame_style::kEventBodyTextDarkSlateGray),
                                  box.width() - 28, 12, Qt::AlignLeft, panel);
            text->setPos(14, 12);
            // The panel was made 10 high because it has to exist as the text's parent before the
            // text can be measured. It now gets the real height, with 12 above and below; the text
            // is limited to 12 lines.
            panel->setRect(QRectF(0, 0, box.width(), text->height() + 24));
            return text->height() + 24;
        };
    }
    return scroll(parts);
}
