#include "screens/pages/native_page_screen.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/pages/native_page_block_views.h"
#include "screens/pages/native_page_state.h"
#include "screens/pages/native_page_table.h"
#include "screens/pages/native_page_table_model.h"
#include "screens/pages/pages_type.h"
#include "ui/blocks/page_calendar_grid.h"
#include "ui/blocks/page_correspondence.h"
#include "ui/blocks/page_schedule_board.h"
#include "ui/charts/page_series_chart.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace native_page_blocks {

using area::pages::NativePageAction;
using area::pages::NativePageBlock;

constexpr int kGap = 14;
constexpr int kMaxDepth = area::pages::kNativeBlockDepth;

/// Children side by side in cells of `NativePageScreen::gridWidths`, rows wrapping; each row
/// as high as its tallest child at its cell width.
class Grid final : public KPlacingWidget {
public:
    Grid(QList<QWidget *> children, kjson::Value weights)
        : m_children(std::move(children)), m_weights(std::move(weights))
    {
        setObjectName(QStringLiteral("np-grid"));
        for (QWidget *child : m_children)
            child->setParent(this);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        const int w = width() > 0 ? width() : 800;
        return {w, heightForWidth(w)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {100, 0}; }

private:
    int place(int width, bool apply) const override
    {
        const QList<double> widths =
            NativePageScreen::gridWidths(int(m_children.size()), &m_weights, width);
        double x = 0;
        double y = 0;
        double rowHeight = 0;
        for (int i = 0; i < m_children.size(); ++i) {
            QWidget *child = m_children[i];
            const double w = widths.value(i, width);
            if (x > 0 && x + w > width + 0.5) {
                y += rowHeight + kGap;
                x = 0;
                rowHeight = 0;
            }
            const int cw = std::max(1, int(std::floor(w)));
            const int h =
                child->hasHeightForWidth() ? child->heightForWidth(cw) : child->sizeHint().height();
            if (apply) {
                child->setGeometry(int(std::round(x)), int(std::round(y)), cw, h);
                child->show();
            }
            rowHeight = std::max<double>(rowHeight, h);
            x += w + kGap;
        }
        return int(std::ceil(y + rowHeight));
    }

    QList<QWidget *> m_children;
    kjson::Value m_weights;
};

QCoro::Task<void> nothing()
{
    co_return;
}

QWidget *textBlock(const NativePageBlock &block)
{
    auto *label = new KKitLabel(block.body, pages_type::kNativePageBlocksBlockBodyPx, QFont::Normal,
                                KTheme::kText);
    label->setObjectName(QStringLiteral("np-text"));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace native_page_blocks

using namespace native_page_blocks;

std::optional<qint64> NativePageScreen::childIndex(qint64 parent, qint64 i)
{
    qint64 scaled = 0;
    qint64 sum = 0;
    if (__builtin_mul_overflow(parent, qint64(100), &scaled) ||
        __builtin_add_overflow(scaled, qint64(1000), &sum) || __builtin_add_overflow(sum, i, &sum))
        return std::nullopt;
    return sum;
}

QList<double> NativePageScreen::gridWidths(int count, const kjson::Value *weights, double width)
{
    QList<double> out;
    bool weighted = false;
    double w0 = 0;
    double w1 = 0;
    if (count == 2) {
        if (const kjson::Array *list = kjson::arr(weights); list && list->size() == 2) {
            const std::optional<double> a = kjson::number(&(*list)[0]);
            const std::optional<double> b = kjson::number(&(*list)[1]);
            weighted = a && b && *a > 0 && *a <= 100 && *b > 0 && *b <= 100;
            if (weighted) {
                w0 = *a;
                w1 = *b;
            }
        }
    }
    const bool wide = width >= (weighted ? 900 : 1100);
    for (int i = 0; i < count; ++i) {
        if (wide && weighted)
            out.append((width - kGap) * (i == 0 ? w0 : w1) / (w0 + w1));
        else if (wide && count >= 2)
            out.append((width - kGap) / 2.0);
        else
            out.append(width);
    }
    return out;
}

QWidget *NativePageScreen::buildBlocks()
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const QList<NativePageBlock> &blocks = m_state->modelOrEmpty().blocks;
    for (int i = 0; i < blocks.size(); ++i) {
        for (QWidget *view : blockRows(i, blocks[i]))
            column->addWidget(view);
        column->addSpacing(kGap);
    }
    return host;
}

QList<QWidget *> NativePageScreen::blockRows(qint64 index, const NativePageBlock &block)
{
    const QList<kjson::Object> &items = block.items;
    if (block.type == u"correspondence" && !items.isEmpty()) {
        QList<QWidget *> views;
        QPointer<NativePageScreen> self(this);
        for (int i = 0; i < items.size(); ++i) {
            kjson::Object one = block.source;
            kjson::Array only;
            only.push_back(kjson::Value(items[i]));
            one["items"] = std::move(only);
            auto *view = new KPageCorrespondence(
                std::move(one),
                [self](kjson::Object action) {
                    return self ? self->act(std::move(action)) : nothing();
                },
                m_state->busy());
            view->setObjectName(QStringLiteral("np-correspondence-%1-%2").arg(index).arg(i));
            views.append(view);
        }
        return views;
    }
    return {blockView(index, block, 0)};
}

QWidget *NativePageScreen::blockView(qint64 index, const NativePageBlock &block, int depth)
{
    const QString &type = block.type;
    QPointer<NativePageScreen> self(this);
    auto openFn = [self](kjson::Object target) {
        return self ? self->open(std::move(target)) : nothing();
    };
    if (type == u"stack" || type == u"grid") {
        QList<QWidget *> children;
        const QList<NativePageBlock> &list = block.children;
        for (int i = 0; i < list.size(); ++i) {
            const std::optional<qint64> child = childIndex(index, i);
            if (!child || depth + 1 > kMaxDepth) {
                children.append(new KPanel(KPanelParams{}));
                continue;
            }
            children.append(blockView(*child, list[i], depth + 1));
        }
        if (type == u"grid")
            return new Grid(children, block.weights);
        auto *stack = new QWidget;
        stack->setObjectName(QStringLiteral("np-stack"));
        auto *column = new QVBoxLayout(stack);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(kGap);
        for (QWidget *child : children)
            column->addWidget(child);
        return stack;
    }
    QWidget *content = nullptr;
    if (type == u"table") {
        content = tableView(index, block);
    } else if (type == u"line_chart") {
        content = new KPageSeriesChart(block.source);
    } else if (type == u"schedule_board") {
        content = new KPageScheduleBoard(block.source, openFn);
    } else if (type == u"calendar_grid") {
        content = new KPageCalendarGrid(block.source, openFn);
    } else if (type == u"correspondence") {
        content = new KPageCorrespondence(
            block.source,
            [self](kjson::Object action) {
                return self ? self->act(std::move(action)) : nothing();
            },
            m_state->busy());
    } else if (type == u"text") {
        content = textBlock(block);
    } else if (type == u"kpis") {
        content = npv::kpis(block.kpis, blockHooks());
    } else if (type == u"bars") {
        content = npv::bars(block.bars);
    } else if (type == u"legend") {
        content = npv::legend(block.legend);
    } else if (type == u"cards") {
        content = npv::cards(block.cards, &block.columns, blockHooks());
    } else if (type == u"fields") {
        const QWidget *shown = window();
        const bool stacked =
            block.stacked || (block.mobileStacked && shown && shown->width() < 600);
        content = npv::fields(block.fields, stacked);
    } else if (type == u"identity_qr") {
        content =
            npv::identityQr(index, block.identity.value_or(area::pages::NativePageIdentity()));
    }
    const QString &title = block.title;
    if (type == u"kpis" && title.isEmpty() && content)
        return content;

    KPanelParams params;
    params.title = title;
    params.child = content ? content : new QWidget;
    const QString &icon = block.icon;
    if (!icon.isEmpty())
        params.icon = KIcons::of(icon, KTheme::kNavy);
    if (type == u"table" && !title.isEmpty()) {
        auto *csv = new QToolButton;
        csv->setObjectName(QStringLiteral("np-csv-%1").arg(index));
        csv->setIcon(KIcons::named(QStringLiteral("download"), KTheme::kSlate));
        csv->setToolTip(S::t(QStringLiteral("np_export_csv")));
        csv->setAutoRaise(true);
        const NativePageBlock table = block;
        connect(csv, &QToolButton::clicked, this, [self, index, table] {
            if (self)
                kDetach(self->exportCsv(index, table), QStringLiteral("exporting a table"));
        });
        params.trailing = csv;
    }
    QString collapseKey;
    const bool collapsible = block.collapsible && !title.isEmpty();
    if (collapsible) {
        collapseKey = kjson::plainStr(kjson::at(m_state->query(), "w")) + QLatin1Char('#') +
                      block.collapseKey.value_or(QString::number(index));
        params.collapsed = m_state->collapsed(collapseKey).value_or(block.collapsed);
    }
    auto *panel = new KPanel(std::move(params));
    panel->setObjectName(collapsible ? QStringLiteral("np_acc_") + collapseKey
                                     : QStringLiteral("np-block-%1").arg(index));
    if (collapsible) {
        connect(panel, &KPanel::toggled, this, [this, panel, collapseKey] {
            const bool closed = !panel->collapsed().value_or(false);
            m_state->setCollapsed(collapseKey, closed);
            panel->setCollapsed(closed);
        });
    }
    return panel;
}

NativePageBlockHooks NativePageScreen::blockHooks()
{
    QPointer<NativePageScreen> self(this);
    NativePageBlockHooks hooks;
    hooks.open = [self](const NativePageAction &target) {
        if (self)
            kDetach(self->open(target), QStringLiteral("opening a block's target"));
    };
    hooks.act = [self](const NativePageAction &action) {
        if (self)
            kDetach(self->act(action), QStringLiteral("running a card action"));
    };
    return hooks;
}

QWidget *NativePageScreen::tableView(qint64 index, const NativePageBlock &record)
{
    const kjson::Object &block = record.source;
    const QList<area::pages::NativePageColumn> &columns = record.tableColumns;
    const QList<kjson::Object> rows = npt::rows(index, block, m_state->rowFilter(), m_state->sort(),
                                                m_state->searchTexts(index, block));
    if (rows.isEmpty()) {
        auto *pane = new KEmpty(record.emptyText.value_or(S::t(QStringLiteral("np_empty"))),
                                KIcons::named(QStringLiteral("inbox"), KTheme::kIconMuted));
        pane->setObjectName(QStringLiteral("np-empty-%1").arg(index));
        return pane;
    }
    const std::optional<npt::ServerSort> &server = m_state->modelOrEmpty().serverSort;
    QStringList marks;
    for (const area::pages::NativePageColumn &column : columns)
        marks.append(npt::sortMark(index, column, server, m_state->sort()));
    QPointer<NativePageScreen> self(this);
    NativePageTable::Hooks hooks;
    hooks.open = [self](const kjson::Object &target) {
        if (self)
            kDetach(self->open(target), QStringLiteral("opening a table link"));
    };
    hooks.act = [self](const kjson::Object &action) {
        if (self)
            kDetach(self->act(action), QStringLiteral("running a row action"));
    };
    hooks.sort = [self, index](const area::pages::NativePageColumn &column) {
        if (self)
            self->sortColumn(index, column);
    };
    auto *table = new NativePageTable(columns, rows, marks, std::move(hooks));
    table->setObjectName(QStringLiteral("np-table-%1").arg(index));
    const std::optional<double> &total = record.total;
    if (!total)
        return table;
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(table);
    auto *footer = new KKitLabel(
        S::f(QStringLiteral("np_rows"), {{QStringLiteral("n"), QString::number(qint64(*total))}}),
        pages_type::kNativePageBlocksFooterPx, QFont::Normal, KTheme::kMuted);
    footer->setObjectName(QStringLiteral("np-rows-%1").arg(index));
    footer->setAlignment(Qt::AlignRight);
    column->addWidget(footer);
    return box;
}
