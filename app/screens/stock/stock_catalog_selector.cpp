/*
 * Keeps a material search as plain member state and redraws the whole panel from it after each
 * change. A choice of kind or filter resets what depended on it, then starts a request whose
 * answer becomes the page that the drop-downs, the match line and the apply step read. Widgets
 * hold no state of their own: they call back into the choosing methods, which end in a rebuild. A
 * load ticket decides whether an answer may still touch that state, so an overtaken request leaves
 * the loading flag to its successor.
 */
#include "screens/stock/stock_catalog_selector.h"
#include "screens/stock/stock_thumb.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/panes.h"
#include "ui/kit/placing_layout.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QVBoxLayout>

namespace {

constexpr int kFilterGap = 10;

// Labelled drop-downs in 3 columns from 600 pixels, 2 from 400, else 1, 10 apart.
class FilterGrid final : public KPlacingWidget {
public:
    explicit FilterGrid(QWidget *parent) : KPlacingWidget(parent)
    {
        // The height-for-width flag makes the parent layout ask again for the height when the
        // width changes; without it, a drop from 3 columns to 1 would not get the extra rows their
        // space.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // Cells arrive without a parent from catalogField(), so the grid adopts them here. Their order
    // in the list is their reading order, left to right and then down.
    void add(QWidget *cell)
    {
        cell->setParent(this);
        m_cells.append(cell);
    }
    [[nodiscard]] static int columns(int width) { return width >= 600 ? 3 : width >= 400 ? 2 : 1; }
    [[nodiscard]] QSize sizeHint() const override { return {600, heightForWidth(600)}; }

private:
    // One routine both measures and places: with `apply` false it moves nothing and just returns
    // the height, so the two results cannot drift apart. A row is as high as its tallest cell, and
    // a grid without cells is 0 high.
    int place(int width, bool apply) const override
    {
        const int n = columns(width);
        // The gaps between columns come off before the division: 600 wide gives 3 columns of (600
        // - 20) / 3 = 193, and 500 wide gives 2 of (500 - 10) / 2 = 245. The division rounds down,
        // so a pixel or two may stay free on the right.
        const int cellWidth = (width - (n * kFilterGap - kFilterGap)) / n;
        int y = 0;
        for (qsizetype i = 0; i < m_cells.size(); i += n) {
            int rowHeight = 0;
            for (qsizetype j = i; j < qMin(m_cells.size(), i + n); ++j)
                rowHeight = qMax(rowHeight, m_cells[j]->sizeHint().height());
            for (qsizetype j = i; apply && j < qMin(m_cells.size(), i + n); ++j)
                m_cells[j]->setGeometry(int(j - i) * (cellWidth + kFilterGap), y, cellWidth,
                                        rowHeight);
            y += rowHeight + kFilterGap;
        }
        // The last row added a gap that has nothing below it, so it is taken off again; qMax keeps
        // the empty grid at 0 instead of -10.
        return qMax(0, y - kFilterGap);
    }
    QList<QWidget *> m_cells;
};

QWidget *catalogField(const QString &label, QComboBox *combo)
{
    auto *cell = new QWidget;
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new KKitLabel(label, stock_type::kCatalogFieldDemiBoldPx, QFont::DemiBold,
                                    KTheme::kMuted, cell));
    combo->setParent(cell);
    // Sizing by a minimum of 6 characters instead of by the contents keeps one long option from
    // stretching its column.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(6);
    column->addWidget(combo);
    return cell;
}

} // namespace

// Each name is used as the query key, as the end of the text key and as the end of the widget's
// object name. The position matters too: setFilter() clears by index, so reordering the list
// changes which filters depend on which.
const QStringList &StockCatalogSelector::filterNames()
{
    static const QStringList names = {QStringLiteral("symbol"), QStringLiteral("spec"),
                                      QStringLiteral("mclass"), QStringLiteral("grade"),
                                      QStringLiteral("size"),   QStringLiteral("thick"),
                                      QStringLiteral("std")};
    return names;
}

// A kind is sent to the server as `source`, except "manual", which is handled here without a
// request.
const QStringList &StockCatalogSelector::kinds()
{
    static const QStringList names = {QStringLiteral("plate"), QStringLiteral("steel"),
                                      QStringLiteral("pipe"), QStringLiteral("manual")};
    return names;
}

StockCatalogSelector::StockCatalogSelector(qint64 id, ApplyFn onApply, QWidget *parent)
    : QWidget(parent), m_id(id), m_onApply(std::move(onApply)), m_lang(KSession::instance().lang())
{
    setObjectName(QStringLiteral("scatalog"));
    // The request lane must exist before any choice can start load(). The rebuild at the end of
    // the constructor shows just the title, the hint and the chips, because no kind is chosen yet.
    m_requests = new KLoadCycle(this);
    setAttribute(Qt::WA_StyledBackground, true);
    // The selector names this widget's own id, so the border and rounding do not spread to child
    // widgets. A plain QWidget subclass paints a style sheet background only with
    // WA_StyledBackground set.
    setStyleSheet(
        QStringLiteral("QWidget#scatalog{background:white;border:1px solid %1;border-radius:%2px;}")
            .arg(KTheme::kLine.name())
            .arg(KTheme::kRadiusCard));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(14, 12, 14, 14);
    rebuild();
}

QString StockCatalogSelector::t(const QString &name) const
{
    return S::tIn(m_lang, QStringLiteral("scatalog_") + name);
}

QStringList StockCatalogSelector::optionsOf(const QString &name) const
{
    // Before the first answer the list is empty apart from a chosen value. With "A" and "B"
    // offered and "C" chosen earlier, the result is "C", "A", "B".
    QStringList values = m_data ? m_data->options.value(name) : QStringList();
    // A value chosen earlier stays offered, so the drop-down still shows what is sent.
    const QString chosen = m_filters.value(name);
    if (!chosen.isEmpty() && !values.contains(chosen))
        values.prepend(chosen);
    return values;
}

void StockCatalogSelector::chooseKind(const QString &kind)
{
    if (!kinds().contains(kind))
        return;
    m_source = kind;
    m_filters.clear();
    // The old page goes at once, since its options and rows belong to another kind; setFilter() in
    // contrast keeps the page on show until the new answer comes.
    m_data.reset();
    m_error.reset();
    m_selectedId.clear();
    if (kind == u"manual") {
        // An answer still on its way must not fill in a page after the switch to manual entry. The
        // dropped load() returns without touching m_loading, so the flag has to be cleared here.
        m_requests->dropSide(QStringLiteral("catalog"));
        m_loading = false;
        rebuild();
        return;
    }
    rebuild();
    load();
}

void StockCatalogSelector::setFilter(const QString &name, const QString &value)
{
    // The index doubles as the validity check: an unknown name gives -1 and changes nothing, and
    // neither does a call without a kind or in manual entry.
    const qsizetype at = filterNames().indexOf(name);
    if (at < 0 || m_source.isEmpty() || m_source == u"manual")
        return;
    // Setting "mclass" (index 2) keeps "symbol" and "spec" and removes "grade", "size", "thick"
    // and "std". An empty value is stored as well, so that filter stays in the query with an empty
    // value, while removed ones are left out of it.
    m_filters.insert(name, value);
    for (qsizetype i = at + 1; i < filterNames().size(); ++i)
        m_filters.remove(filterNames().at(i));
    rebuild();
    load();
}

void StockCatalogSelector::chooseVariant(const QString &id)
{
    // The id is not checked against the rows here; apply() looks it up and does nothing when no
    // row carries it.
    m_selectedId = id;
    rebuild();
}

void StockCatalogSelector::apply()
{
    if (m_selectedId.isEmpty() || m_loading)
        return;
    if (!m_data)
        return;
    // The first row with the chosen id wins. The callback gets a reference into m_data, so it must
    // copy whatever it wants to keep.
    for (const StockCatalogRow &row : m_data->rows) {
        if (row.id == m_selectedId) {
            if (m_onApply)
                m_onApply(row);
            KSnackBar::show(this, t(QStringLiteral("applied")), KSnackTone::Success);
            return;
        }
    }
}

QCoro::Task<void> StockCatalogSelector::load()
{
    QPointer<StockCatalogSelector> guard(this);
    // Taking a ticket in the "catalog" lane outdates the one before it. Everything up to the
    // co_await runs within the caller's own call, so the panel shows the loading state, with its
    // drop-downs disabled, before control returns to the event loop.
    const KLoadTicket ticket = m_requests->side(QStringLiteral("catalog"));
    m_loading = true;
    m_error.reset();
    m_selectedId.clear();
    rebuild();

    kjson::Object query;
    query["id"] = m_id;
    query["action"] = "catalog";
    query["source"] = kjson::jstr(m_source);
    for (const QString &name : filterNames()) {
        if (m_filters.contains(name)) {
            // The bytes stay in a named local because the string_view used as the key only points
            // at them.
            const QByteArray key = name.toUtf8();
            query[std::string_view(key.constData(), size_t(key.size()))] =
                kjson::jstr(m_filters.value(name));
        }
    }
    const QString url = area::stock::endpoints::kStockEditPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, query);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // The widget can be destroyed during the wait, so no member may be read before this check.
    if (!guard)
        co_return;
    // A newer request or the switch to manual entry now owns the state, loading flag included;
    // this one merely reports that it ended.
    if (!ticket) {
        emit settled();
        co_return;
    }
    if (answer) {
        m_data = StockCatalogPage::fromJson(answer.take());
        // The selection was cleared at the start of the load. A non-empty id from soleId()
        // preselects a row and so enables the apply button without a choice by the user.
        m_selectedId = m_data->soleId();
    } else {
        // Only a KApiError brings a text of its own; other failures, and an empty text, fall back
        // to the general one. m_data is left alone, so after a failed filter change the earlier
        // page stays visible below the error.
        const KApiError *refused = answer.failureAs<KApiError>();
        const QString message = refused ? refused->message() : QString();
        m_error = message.isEmpty() ? t(QStringLiteral("error")) : message;
    }
    m_loading = false;
    rebuild();
    emit settled();
}

// Builds a new body from the members each time instead of updating widgets. It often runs inside a
// signal of a widget in the old body, such as a chip click, so the swap must let that widget
// outlive its signal.
void StockCatalogSelector::rebuild()
{
    m_body = kSwapBody(m_column, m_body);
    // The cast is unchecked and relies on kSwapBody() giving the body a QVBoxLayout.
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    column->setSpacing(KTheme::kSpaceS);

    auto *title = new KKitLabel(t(QStringLiteral("title")) + QStringLiteral("   · Table List"),
                                stock_type::kStockCatalogSelectorTitleBoldPx, QFont::Bold,
                                KTheme::kText, m_body);
    title->setObjectName(QStringLiteral("scatalog-title"));
    column->addWidget(title);
    auto *hint =
        new KKitLabel(t(QStringLiteral("hint")), stock_type::kStockCatalogSelectorHintNormalPx,
                      QFont::Normal, KTheme::kMuted, m_body);
    hint->setWordWrap(true);
    column->addWidget(hint);

    auto *chips = new QWidget(m_body);
    auto *flow = new KFlowLayout(chips, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const QString &kind : kinds()) {
        auto *chip = new QPushButton(t(kind), chips);
        chip->setObjectName(QStringLiteral("scatalog-kind-") + kind);
        chip->setCheckable(true);
        chip->setChecked(kind == m_source);
        chip->setProperty("kind", QStringLiteral("outlined"));
        chip->setStyleSheet(
            kind == m_source
                ? QStringLiteral("QPushButton{background:%1;color:white;border:none;"
                                 "border-radius:16px;padding:6px 14px;min-height:20px;}")
                      .arg(KTheme::kPrimary.name())
                : QStringLiteral("QPushButton{background:white;color:%1;border:1px solid %2;"
                                 "border-radius:16px;padding:6px 14px;min-height:20px;}")
                      .arg(KTheme::kText.name(), KTheme::kNeutralLine.name()));
        // A click flips a checkable button by itself. Since chooseKind() rebuilds the chips from
        // m_source, a click on the current chip still leaves it checked.
        connect(chip, &QPushButton::clicked, this, [this, kind] { chooseKind(kind); });
        flow->addWidget(chip);
    }
    column->addWidget(chips);

    if (m_source == u"manual") {
        auto *manual = new KKitLabel(t(QStringLiteral("manual_hint")),
                                     stock_type::kStockCatalogSelectorManualNormalPx, QFont::Normal,
                                     KTheme::kMuted, m_body);
        manual->setObjectName(QStringLiteral("scatalog-manual-hint"));
        manual->setWordWrap(true);
        column->addWidget(manual);
    } else if (!m_source.isEmpty()) {
        if (m_loading) {
            auto *busy = new KLoading(20, KTheme::kPrimary, m_body);
            busy->setObjectName(QStringLiteral("scatalog-progress"));
            column->addWidget(busy, 0, Qt::AlignHCenter);
        }
        if (m_error) {
            auto *error = new KKitLabel(*m_error, stock_type::kStockCatalogSelectorErrorDemiBoldPx,
                                        QFont::DemiBold, KStockLook::kFloorError, m_body);
            error->setObjectName(QStringLiteral("scatalog-error"));
            error->setWordWrap(true);
            column->addWidget(error);
        }
        auto *grid = new FilterGrid(m_body);
        grid->setObjectName(QStringLiteral("scatalog-filters"));
        for (const QString &name : filterNames()) {
            auto *combo = new QComboBox;
            const QString value = m_filters.value(name);
            combo->setObjectName(QStringLiteral("scatalog-filter-") + name);
            combo->addItem(t(QStringLiteral("select")), QString());
            for (const QString &option : optionsOf(name))
                combo->addItem(option, option);
            // findData() returns -1 for a value that is not listed, and qMax turns that into 0,
            // the "select" entry.
            combo->setCurrentIndex(qMax(0, combo->findData(value)));
            combo->setEnabled(!m_loading);
            // `activated` fires on a user's choice but not on setCurrentIndex(), so filling the
            // boxes during a rebuild starts no request.
            connect(combo, &QComboBox::activated, this, [this, name, combo](int index) {
                setFilter(name, combo->itemData(index).toString());
            });
            grid->add(catalogField(t(name), combo));
        }
        column->addWidget(grid);

        auto *variant = new QComboBox;
        variant->setObjectName(QStringLiteral("scatalog-variant"));
        variant->addItem(t(QStringLiteral("select")), QString());
        for (const StockCatalogRow &row : m_data ? m_data->rows : QList<StockCatalogRow>()) {
            // Only the visible text is cut, at 520 pixels; the row's id travels as item data, so
            // two labels that look alike still choose different rows.
            const QString label = variant->fontMetrics().elidedText(row.label, Qt::ElideRight, 520);
            variant->addItem(label, row.id);
        }
        variant->setCurrentIndex(qMax(0, variant->findData(m_selectedId)));
        variant->setEnabled(!m_loading);
        connect(variant, &QComboBox::activated, this,
                [this, variant](int index) { chooseVariant(variant->itemData(index).toString()); });
        column->addWidget(catalogField(t(QStringLiteral("variant")), variant));

        if (m_data) {
            // The number comes from the page's own `count`, not from the length of the row list.
            const qint64 n = m_data->count;
            auto *match = new KKitLabel(n > 0 ? t(QStringLiteral("match")) + QStringLiteral(": ") +
                                                    QString::number(n)
                                              : t(QStringLiteral("empty")),
                                        stock_type::kStockCatalogSelectorMatchNormalPx,
                                        QFont::Normal, KTheme::kMuted, m_body);
            match->setObjectName(QStringLiteral("scatalog-match"));
            match->setWordWrap(true);
            column->addWidget(match);
        }
        auto *applyButton = new QPushButton(KIcons::named(QStringLiteral("check"), Qt::white),
                                            t(QStringLiteral("apply")), m_body);
        applyButton->setObjectName(QStringLiteral("scatalog-apply"));
        // Mirrors the first guard in apply(), so the button is not clickable when a click would be
        // ignored there.
        applyButton->setEnabled(!m_selectedId.isEmpty() && !m_loading);
        connect(applyButton, &QPushButton::clicked, this, &StockCatalogSelector::apply);
        auto *row = new QHBoxLayout;
        row->addWidget(applyButton);
        row->addStretch(1);
        column->addLayout(row);
    }
    m_body->show();
}
