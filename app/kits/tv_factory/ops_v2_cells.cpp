// The operations boards' panel cells: the payload blocks, the panel card, the summary strip,
// the selectable line, the avatar, the number badge, the when column and the info modal.
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

namespace ops_cells {

using factory_style::ops_v2_cells::kInk;
using factory_style::ops_v2_cells::kNavy;
using factory_style::ops_v2_cells::kRed;
using factory_style::ops_v2_cells::kRule;
using factory_style::ops_v2_cells::kSlateText;

} // namespace ops_cells

// Builds a panel card by gathering the optional parts into V2BlockOptions and handing the rest to
// v2Block. The id does three jobs: it looks up the flash state through flashOf, goes to v2Block,
// and names the card, so "late" gives the object name "ops-panel-late".
V2Item *OpsV2View::blk(const VaduMetrics &m, const QString &id, VaduIcon icon, const QString &title,
                       QColor accent, std::function<QList<V2Line>(qreal width)> lines,
                       const QString &count, QList<V2Item *> above, const QString &empty,
                       VaduIcon emptyIcon, QList<V2Item *> head)
{
    V2BlockOptions options;
    options.above = std::move(above);
    options.head = std::move(head);
    options.emptyIcon = emptyIcon;
    options.flash = flashOf(id);
    // The argument order here differs from this method's own. count, empty, id and title are all
    // strings, so swapping two of them would still compile and put text in the wrong place.
    V2Item *card =
        v2Block(m, count, empty, icon, id, std::move(lines), title, accent, std::move(options));
    card->setObjectName(QStringLiteral("ops-panel-") + id);
    return card;
}

// Lays the items out in rows of equal cells with a thin rule beneath. With no items it returns the
// bare named column, with no rule and without being resized to width.
V2Item *OpsV2View::summary(const VaduMetrics &m, const QList<ops_v2::SummaryItem> &items,
                           const ops_v2::ToneMap &tones, qreal width, bool money)
{
    auto *strip = new V2Column;
    strip->setObjectName(QStringLiteral("ops-summary"));
    if (items.isEmpty())
        return strip;
    const int perRow = m.w > 1400 ? 4 : 2;
    constexpr qreal kGap = 5;
    // The gaps come off before the division, so cells and gaps together fill the row exactly: a
    // width of 1015 with four per row gives (1015 - 15) / 4 = 250.
    const qreal cellW = (width - kGap * (perRow - 1)) / perRow;
    const qreal figure = money ? VaduMetrics::clamp(12, m.vw(0.9), 17.6)
                               : VaduMetrics::clamp(13.6, m.vw(1.05), 20.8);
    const qreal caption = VaduMetrics::clamp(9, m.vw(0.56), 11);
    for (int start = 0; start < items.size(); start += perRow) {
        auto *row = new V2Strip;
        row->setObjectName(QStringLiteral("ops-summary-row"));
        // Runs over every place in the row, not just the remaining items. Five items at four per
        // row make a second row of one cell and three blanks.
        for (int i = 0; i < perRow; ++i) {
            V2Item *cell = nullptr;
            if (start + i < items.size()) {
                const ops_v2::SummaryItem &item = items[start + i];
                const QString tone = tones.value(item.key);
                QColor back;
                QColor ink;
                // "blue" is the one tone settled here, as plain ink on no fill; any other value
                // takes its fill and ink from vaduTone.
                if (tone == QLatin1String("blue")) {
                    back = Qt::transparent;
                    ink = QColor(ops_cells::kInk);
                } else {
                    std::tie(back, ink) = vaduTone(tone);
                }
                auto *box = new V2Box;
                box->setObjectName(QStringLiteral("ops-summary-cell"));
                box->fill = back;
                box->radius = 8;
                box->padding = QMarginsF(8, 4, 8, 4);
                box->centre = false;
                auto *column = new V2Column;
                auto *value = new V2Text(item.value, v2Style(figure, 900, ink, true));
                value->setObjectName(QStringLiteral("ops-summary-value"));
                value->setShrink(true);
                column->add(value);
                QColor faded = ink;
                // Scales the ink's own alpha instead of setting a fixed one, so an ink at 0.5
                // gives a caption at 0.425.
                faded.setAlphaF(ink.alphaF() * 0.85);
                auto *label = new V2Text(item.label, v2Style(caption, 800, faded));
                column->add(label);
                box->setChild(column);
                box->fit();
                cell = box;
            } else {
                // An empty place keeps every cell of the strip the same width.
                cell = new V2Item;
                cell->setObjectName(QStringLiteral("ops-summary-blank"));
            }
            cell->resize({cellW, cell->size().height()});
            row->add(cell, i == 0 ? 0 : kGap);
        }
        // The tallest cell is known only once the whole row is built, so a second pass gives that
        // height to every cell, blanks included.
        qreal height = 0;
        for (V2Item *item : row->items())
            height = std::max(height, item->size().height());
        for (V2Item *item : row->items())
            item->resize({cellW, height});
        row->resize({width, height});
        strip->add(row, start == 0 ? 0 : kGap);
    }
    auto *rule = new V2Box;
    rule->fill = QColor(ops_cells::kRule);
    rule->minSize = {width, 1};
    rule->fit();
    strip->add(rule, 5);
    strip->resize({width, strip->size().height()});
    return strip;
}

// Describes one line with a single tappable cell; the row itself is created when the builder runs.
V2Line OpsV2View::line(const VaduMetrics &m, std::function<void()> onTap,
                       std::function<V2Item *()> cells, qreal height, QColor edge,
                       std::optional<V2Box::Gradient> grad)
{
    V2Line out;
    out.height = height;
    out.cells = {onTap};
    // The captures are by value because the builder outlives this call; references to the
    // parameters would dangle.
    out.builder = [m, onTap, cells, edge, grad](std::optional<int> cell, QSizeF size,
                                                QGraphicsItem *owner) -> QGraphicsItem * {
        V2Row::Config row;
        // The factory runs once per build, so it must return a new item each time, and never null,
        // since flex is set on the result straight away.
        row.child = cells();
        row.child->flex = 1;
        // The line has one cell, so its index is 0. An empty optional does not equal 0, which
        // leaves the row unselected.
        row.selected = cell == 0;
        row.onTap = onTap;
        row.accent = edge;
        row.gradient = grad;
        row.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
        auto *item = new V2Row(row, owner);
        item->setObjectName(QStringLiteral("ops-line"));
        item->resize(size);
        return item;
    };
    return out;
}

V2Item *OpsV2View::avatar(const VaduMetrics &m, const QString &name, const QString &photo,
                          const QString &initial, bool out)
{
    VaduAvatar::Options options;
    // Set before the branch below, so the placeholder is dimmed and greyed just like a person's
    // avatar.
    if (out) {
        options.opacity = 0.7;
        options.greyed = true;
    }
    // Without a name and a photo there is nobody: the placeholder, whatever the initial.
    if (name.isEmpty() && photo.isEmpty())
        return new V2Wrap(new VaduAvatar(nullptr, m.av(), options));
    kjson::Object person;
    person["name"] = kjson::jstr(name);
    person["photo"] = kjson::jstr(photo);
    person["initial"] = kjson::jstr(initial);
    return new V2Wrap(new VaduAvatar(&person, m.av(), options));
}

// Draws the number in white on a square badge, red when late and navy otherwise.
V2Item *OpsV2View::exec(const VaduMetrics &m, qint64 number, bool late)
{
    auto *badge = new V2Box;
    badge->setObjectName(QStringLiteral("ops-exec"));
    badge->fill = QColor(late ? ops_cells::kRed : ops_cells::kNavy);
    badge->radius = 8;
    badge->minSize = {m.exec(), m.exec()};
    badge->setChild(new V2Text(QString::number(number), v2Style(m.fsS(), 900, Qt::white, true)));
    badge->fit();
    // minSize is only a lower bound for fit(), so the final resize, which must come after it,
    // holds the badge square whatever the number's length.
    badge->resize({m.exec(), m.exec()});
    return badge;
}

// Stacks two centred texts that may each shrink. The colour applies to the top one alone, with ink
// as the default; the bottom one is always slate.
V2Item *OpsV2View::when(const VaduMetrics &m, const QString &top, const QString &bottom,
                        std::optional<QColor> color)
{
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    auto *first = new V2Text(top, v2Style(m.fsS(), 900, color.value_or(QColor(ops_cells::kInk))));
    first->setShrink(true);
    column->add(first);
    auto *second = new V2Text(bottom, v2Style(m.fsXs(), 800, QColor(ops_cells::kSlateText), true));
    second->setShrink(true);
    column->add(second);
    return column;
}

// Fills an info request from the arguments and opens it. Icon and person are both optional and are
// passed on as given, with no choice made between them here.
void OpsV2View::simple(std::function<QList<VaduPart>(VaduModalKit &kit)> body,
                       const QString &kicker, const QStringList &lines, const QString &name,
                       std::optional<VaduIcon> icon, std::optional<kjson::Object> person)
{
    VaduV2Info info;
    info.head.person = std::move(person);
    info.head.icon = icon;
    info.head.kicker = kicker;
    info.head.title = name;
    info.head.lines = lines;
    info.body = std::move(body);
    // info is moved from here, so every field has to be set before this call.
    openModal(VaduModalRequest::info(std::move(info)));
}
