/*
 * Draws the television board for sales and design: two cards side by side, each with a coloured
 * strip, a header of key figures and one block of rows above two smaller ones. When a page
 * arrives, onData parses it into m_page, and everything built afterwards reads that copy. Building
 * runs downwards from screen through half and block to rowContent, which passes the row to the
 * cell function for its block id. A tap goes the other way, through openRow to a modal request
 * that modalSetup equips with the source and the orders. A small adapter lets the frame work with
 * the board's own source type.
 */
#include "kits/tv_factory/sales_design_view.h"
#include "core/json_read.h"
#include "kits/tv_factory/faces_view.h"

#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsItem>

#include <algorithm>
#include <cmath>
#include <functional>

namespace sdv {

using sales_design::kClients;
using sales_design::kMatBuy;
using sales_design::kMatIn;
using sales_design::kMeetings;
using sales_design::kOrders;
using sales_design::kQuotes;

using factory_style::sales_design_view::kDark;
using factory_style::sales_design_view::kGreyText;
using factory_style::sales_design_view::kRed;

// Sets size, weight and colour and leaves the rest of the style at its defaults. Callers may
// adjust the returned copy first, as kpi does with the line height.
V2TextStyle ts(qreal size, int weight = 400, QColor color = QColor(kDark))
{
    V2TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = color;
    return s;
}

// The new item has no parent yet, so the caller has to put it into a container, a cell or a row.
V2Text *tx(const QString &t, V2TextStyle s)
{
    return new V2Text(t, s);
}

/// An icon of the solid font before a text, both in the text's colour.
V2Item *iconText(VaduIcon icon, const QString &t, V2TextStyle s)
{
    // Icon and text share one style, so the glyph is as large as the text and changes with it. The
    // label is the flexible part and the icon keeps its own width.
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(icon, s.size, s.color));
    auto *label = new V2Text(t, s);
    label->flex = 1;
    label->loose = true;
    strip->add(label, 4);
    return strip;
}

/// A cell of a row: flexible (`flex` shares) or, with `width`, fixed.
V2Item *flexCell(V2Item *content, qreal flex)
{
    // The outer flex is this cell's share of the row, while the content's own flex of 1 belongs to
    // the box around it. With shares of 100 and 110 and 420 pixels to divide, two such cells come
    // to 200 and 220.
    auto *box = new V2Box;
    box->centre = false;
    content->flex = 1;
    box->setChild(content);
    box->flex = flex;
    return box;
}

// Makes a cell of exactly `width`, as tall as its content. The content gets its width before fit()
// measures it, because the height can depend on that width. The resize afterwards puts the width
// back to `width` whatever fit() chose, and the clip cuts off what sticks out, so a long text
// can't push the next column aside.
V2Item *fixedCell(V2Item *content, qreal width)
{
    auto *box = new V2Box;
    box->centre = false;
    content->setWidth(width);
    box->minSize = {width, 0};
    box->setChild(content);
    box->fit();
    box->resize({width, box->size().height()});
    box->setClip(true);
    return box;
}

// A pill around a label, with an optional icon before it. The real corner radius is half the
// height, which is known only after fit(), so 999 stands in until then: a chip 20 high ends with a
// radius of 10. Changing the padding or the text size later would need the radius set again.
V2Item *chip(const QString &label, QColor bg, QColor fg, qreal size, int weight = 900,
             std::optional<VaduIcon> icon = {})
{
    auto *box = new V2Box;
    box->fill = bg;
    box->radius = 999;
    box->padding = QMarginsF(7, 2, 7, 2);
    if (icon)
        box->setChild(iconText(*icon, label, ts(size, weight, fg)));
    else
        box->setChild(tx(label, ts(size, weight, fg)));
    box->fit();
    box->radius = box->size().height() / 2;
    return box;
}

// A chip whose colours come as a pair from the tone: the first is the background, the second the
// text and icon.
V2Item *toneChip(const QString &label, const QString &tone, qreal size,
                 std::optional<VaduIcon> icon = {})
{
    const auto [bg, fg] = vaduTone(tone);
    return chip(label, bg, fg, size, 900, icon);
}

// Without a person an empty item of the same size is returned, so the cells after it start at the
// same place as in rows that have a face.
V2Item *avatar(const std::optional<factory_faces::Face> &person, qreal size)
{
    if (!person) {
        auto *blank = new V2Item;
        blank->resize({size, size});
        return blank;
    }
    // V2Wrap makes the avatar a V2Item, which is what rows and cells take.
    VaduAvatar::Options options;
    return new V2Wrap(new VaduAvatar(vaduPerson(*person), size, options));
}

/// The main cell: code and title over the spans.
V2Item *mainCell(const VaduMetrics &m, const QString &code, const QString &title,
                 QList<V2Span> spans, V2Item *tag = nullptr)
{
    V2MainOptions options;
    options.code = code;
    options.sub = std::move(spans);
    options.trailing = tag;
    return v2Main(m, title, options);
}

/// The due cell: text by tone over the date (or the "no due" text).
V2Item *dueCell(const VaduMetrics &m, const sales_design::Deadline &deadline, const QString &noDue)
{
    // Two lines: the deadline's text, then its date. A deadline with no text, tone or date gives a
    // dash in the default colour over the `noDue` text, so the cell has two lines in that case
    // too.
    auto *column = new V2Column;
    const QString &tone = deadline.tone;
    QString line = deadline.text;
    if (line.isEmpty())
        line = QStringLiteral("—");
    // A late deadline is a filled red chip instead of coloured text. Stretching is turned off so
    // that the pill keeps its own width and isn't drawn across the whole column.
    if (tone == QLatin1String("late")) {
        column->add(chip(line, QColor(kRed), Qt::white, m.fsS()));
        column->stretch = false;
    } else {
        // This colour stays for a tone that none of the branches below names, an empty one
        // included, so a new tone still shows readable text.
        QColor color(factory_style::kDueCellColorDarkSlateGray);
        if (tone == QLatin1String("day"))
            color = QColor(kRed);
        else if (tone == QLatin1String("soon"))
            color = QColor(factory_style::kDueCellChocolate);
        else if (tone == QLatin1String("ok"))
            color = QColor(factory_style::kDueCellSeaGreen);
        // The text comes from the page and the column is narrow, so it may shrink to fit; the late
        // chip above has no such setting and relies on the cell's clip.
        auto *first = tx(line, ts(m.fsS(), 900, color));
        first->setShrink(true);
        column->add(first);
    }
    const QString &date = deadline.date;
    column->add(tx(date.isEmpty() ? noDue : date, ts(m.fsXs(), 400, QColor(kGreyText))));
    return column;
}

// Turns an order's stage into the name of a tone. A stage not listed gets slate, so it still has a
// usable pair of colours. orderCells takes the chip's background from this name, and stageTone
// takes the text colour from the same one, which keeps the two matched.
QString stageToneName(const QString &stage)
{
    if (stage == QLatin1String("project"))
        return QStringLiteral("violet");
    if (stage == QLatin1String("purchase"))
        return QStringLiteral("amber");
    if (stage == QLatin1String("production"))
        return QStringLiteral("cyan");
    return QStringLiteral("slate");
}

// The foreground half of the stage's tone, used when the page sends no colour of its own for the
// stage.
QColor stageTone(const QString &stage)
{
    return vaduTone(stageToneName(stage)).second;
}

} // namespace sdv

// ---- column widths and row helpers

namespace sales_design {

// Width of the stage column, kept between 76 and 124. The header in block() and the cells in
// orderCells both call this function; a width written into just one of them would put the headings
// out of line with the rows. The same holds for the three widths below.
double oStage(const VaduMetrics &m)
{
    return VaduMetrics::clamp(76, m.vw(6.4), 124);
}
double oDue(const VaduMetrics &m)
{
    return VaduMetrics::clamp(76, m.vw(6), 116);
}
// Width of a quote's amount column. quoteCells passes it to amountCell without `whole`, so the
// column keeps this width even for a long amount and stays under its heading.
double qAmount(const VaduMetrics &m)
{
    return VaduMetrics::clamp(70, m.vw(6), 118);
}
double qDue(const VaduMetrics &m)
{
    return VaduMetrics::clamp(76, m.vw(6.2), 120);
}

} // namespace sales_design

// ---- the source as the frame sees it

class SalesDesignTvView::Adapter final : public TvV2Source {
public:
    // Keeps a plain pointer and never deletes it, so the source has to outlive the board. The
    // methods below pass their arguments on and return the source's own task, adding no waiting,
    // caching or error handling.
    explicit Adapter(VaduSource *source) : m_source(source) {}
    QCoro::Task<kjson::Object> page(QString lang) override { return m_source->page(lang); }
    QCoro::Task<QString> sig() override { return m_source->sig(); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString lang) override
    {
        // The optional is handed on as it comes, so a missing detail stays distinguishable from an
        // empty object.
        return m_source->detail(id, lang);
    }
    QCoro::Task<kjson::Object> fileMeta(qint64 d, qint64 f, QString lang) override
    {
        return m_source->fileMeta(d, f, lang);
    }
    QCoro::Task<QByteArray> filePage(qint64 d, qint64 f, int page) override
    {
        return m_source->filePage(d, f, page);
    }
    QCoro::Task<QString> fileRaw(qint64 d, qint64 f) override { return m_source->fileRaw(d, f); }
    QCoro::Task<QByteArray> fileModel(qint64 d, qint64 f) override
    {
        return m_source->fileModel(d, f);
    }

private:
    VaduSource *m_source;
};

// The six blocks in reading order, the three of the sales card and then the three of the design
// card. The list is built at the first call and shared by reference from then on.
const QStringList &SalesDesignTvView::blockIds()
{
    using namespace sdv;
    using namespace sales_design;
    static const QStringList ids{kQuotes, kMeetings, kClients, kOrders, kMatBuy, kMatIn};
    return ids;
}

// Texts that belong to the board itself, by key. Each key has four versions in one fixed order:
// Portuguese, Japanese, English, Filipino. A new key needs all four in that order, since nothing
// but the position tells the language.
const QHash<QString, QStringList> &SalesDesignTvView::boardCopy()
{
    using namespace sdv;
    using namespace sales_design;
    static const QHash<QString, QStringList> copy{
        {QStringLiteral("ok_hint"),
         {QStringLiteral("OK abre o detalhe"), QStringLiteral("OKで詳細"),
          QStringLiteral("OK opens the details"), QStringLiteral("OK para sa detalye")}},
        {QStringLiteral("m_dpad_hint"),
         {QStringLiteral("◀ ▶ desenho/página · ▲ ▼ rola · OK troca a aba · VOLTAR fecha"),
          QStringLiteral("◀▶ 図面・ページ切替・▲▼ スクロール・OK タブ切替・戻るで閉じる"),
          QStringLiteral("◀ ▶ drawing/page · ▲ ▼ scroll · OK next tab · BACK closes"),
          QStringLiteral("◀ ▶ drawing/pahina · ▲ ▼ scroll · OK susunod na tab · BACK isara")}},
        {QStringLiteral("m_zoom_hint"),
         {QStringLiteral("Roda do mouse ou pinça para zoom · arraste para mover"),
          QStringLiteral("ホイール・ピンチで拡大・ドラッグで移動"),
          QStringLiteral("Wheel or pinch to zoom · drag to move"),
          QStringLiteral("Wheel o pinch para mag-zoom · i-drag para ilipat")}},
        {QStringLiteral("m_3d_open"),
         {QStringLiteral("Abrir no visualizador 3D"), QStringLiteral("3Dビューアで開く"),
          QStringLiteral("Open in the 3D viewer"), QStringLiteral("Buksan sa 3D viewer")}},
        {QStringLiteral("m_3d_tv"),
         {QStringLiteral("O modelo 3D gira no PC (DADI). Na TV, veja os desenhos 2D e o 部材表."),
          QStringLiteral(
              "3DモデルはPC（DADI）で回転表示できます。TVでは2D図面と部材表をご覧ください。"),
          QStringLiteral(
              "The 3D model turns on the PC (DADI). On the TV, use the 2D drawings and the BOM."),
          QStringLiteral(
              "Sa PC (DADI) umiikot ang 3D model. Sa TV, tingnan ang 2D drawing at BOM.")}},
    };
    return copy;
}

// The adapter is created in the base's argument because a base class is built before the members,
// so m_adapter can't hold it yet. The body then takes it over; the cast is valid because the
// object given to the base was an Adapter. m_vadu keeps the unwrapped source, which modalSetup
// needs.
SalesDesignTvView::SalesDesignTvView(VaduSource *source, QString lang, VaduHost host,
                                     QWidget *parent)
    : V2View(new Adapter(source), std::move(lang), std::move(host), nullptr, parent, 8000),
      m_vadu(source)
{
    using namespace sdv;
    using namespace sales_design;
    // The frame keeps the adapter's address; the board owns it.
    m_adapter.reset(static_cast<Adapter *>(V2View::source()));
    setObjectName(QStringLiteral("tv-sales-design"));
}

// Defined here and not in the class, because destroying m_adapter needs the full definition of
// Adapter, which exists only in this source file.
SalesDesignTvView::~SalesDesignTvView() = default;

// ---- data

QList<sales_design::Row> SalesDesignTvView::items(const QString &id) const
{
    // An id the page has no rows for gives an empty list, so callers need no check of their own.
    // The list comes by value but shares its data, so the call is cheap.
    return m_page.rows.value(id);
}

void SalesDesignTvView::onData()
{
    // Lists that are not lists refuse the page here, so that building the screen never throws.
    // The page is read once: every build shares it.
    m_page = sales_design::SalesDesignPage::fromJson(p());
    // A cursor past the end of its shortened block goes.
    if (cursor() && cursor()->line >= m_page.rows.value(cursor()->block).size())
        clearCursor();
}

// Tells which block the cursor enters when a key leads out of `block`; an empty string means there
// is no neighbour that way.
QString SalesDesignTvView::nav(const QString &block, VaduKey key) const
{
    using namespace sdv;
    using namespace sales_design;
    // The neighbours are written out as block ids, so renaming an id constant means changing this
    // table too. Moves needn't be symmetrical: down from the quotes leads to the meetings, yet up
    // from the clients also leads to the quotes. Right from the clients crosses into the design
    // card, at the materials to buy.
    struct Entry {
        const char *up, *down, *left, *right;
    };
    static const QHash<QString, Entry> map{
        {kQuotes, {"", "meetings", "", "orders"}},
        {kMeetings, {"quotes", "", "", "clients"}},
        {kClients, {"quotes", "", "meetings", "mat_buy"}},
        {kOrders, {"", "mat_buy", "quotes", ""}},
        {kMatBuy, {"orders", "", "clients", "mat_in"}},
        {kMatIn, {"orders", "", "mat_buy", ""}},
    };
    const auto it = map.constFind(block);
    // A block that isn't in the table has no neighbours, and neither does a key other than the
    // four arrows.
    if (it == map.cend())
        return {};
    switch (key) {
    case VaduKey::up:
        return QLatin1String(it->up);
    case VaduKey::down:
        return QLatin1String(it->down);
    case VaduKey::left:
        return QLatin1String(it->left);
    case VaduKey::right:
        return QLatin1String(it->right);
    default:
        return {};
    }
}

// Opens the modal for a row by its position. Taps arrive with the index fixed when the line was
// built, while the rows are read from the current page, so the range check covers a list that has
// become shorter since.
void SalesDesignTvView::openRow(const QString &id, int index)
{
    using namespace sdv;
    using namespace sales_design;
    const QList<Row> rows = items(id);
    if (index < 0 || index >= rows.size())
        return;
    const Row &row = rows[index];
    // The block decides what the request carries: a meeting its event id, a client its whole raw
    // object, a material the id of the ticket it belongs to, which is kept apart from the row's
    // own id. Quotes and orders fall to the last branch, where the row's id is the ticket.
    VaduModalRequest::Ptr request;
    if (id == kMeetings)
        request = VaduModalRequest::event(row.id);
    else if (id == kClients)
        request = VaduModalRequest::client(row.raw);
    else if (id == kMatBuy || id == kMatIn)
        request = VaduModalRequest::ticket(row.ticketId);
    else
        request = VaduModalRequest::ticket(row.id);
    openModal(std::move(request));
}

void SalesDesignTvView::modalSetup(VaduModalConfig &config)
{
    using namespace sdv;
    using namespace sales_design;
    // The modal gets the board's original source, not the adapter that the frame works with.
    config.source = m_vadu;
    // The list is emptied first, so setting up the same config again replaces the orders and
    // doesn't append them a second time. They are read from the page as it is now.
    config.orders.clear();
    for (const Row &row : items(kOrders))
        config.orders.append(vadu_modal::OrderRow::fromJson(row.raw));
}

// ---- screen

V2Item *SalesDesignTvView::kpi(const VaduMetrics &m, const QString &value, const QString &label,
                               QColor color, const QString &tip, bool wide)
{
    using namespace sdv;
    using namespace sales_design;
    // The value in large type over its label. `wide` picks another type size for the value, as for
    // the amount, which is longer than a plain count.
    auto *column = new V2Column;
    V2TextStyle valueStyle = ts(wide ? m.kpiWide() : m.kpiValue(), 900, color);
    valueStyle.lineHeight = 1.05;
    column->add(tx(value, valueStyle));
    column->add(tx(label, ts(m.kpiLabel(), 700, QColor(kGreyText))));
    // The 20 taken off is the box's left and right padding of 10 each. With a kpiMin of 90 the
    // column is at least 70 wide, and the padding brings the box back to 90. A wider text makes
    // the tile grow.
    column->resize(
        {std::max<qreal>(m.kpiMin() - 20, column->naturalWidth()), column->size().height()});
    auto *box = new V2Box;
    box->fill = Qt::white;
    box->radius = 10;
    box->border = QColor(factory_style::kKpiBorderAliceBlue);
    box->borderWidth = 1;
    box->padding = QMarginsF(10, 5, 10, 5);
    box->minSize = {m.kpiMin(), 0};
    box->setChild(column);
    box->fit();
    // Qt tooltips can render rich text, so the text is escaped to keep tags in it from acting as
    // markup.
    if (!tip.isEmpty())
        box->setToolTip(tip.toHtmlEscaped());
    box->setObjectName(QStringLiteral("tv-sd-kpi"));
    return box;
}

// Lays out the header first, then the footer, and gives the two cards what remains between them.
// The cards come last because their height depends on the measured heights of the other two.
void SalesDesignTvView::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    using namespace sdv;
    using namespace sales_design;
    // Header: back, logo, kicker and title (with the scope line on tall frames), clock, languages.
    QList<V2Item *> heroItems = heroLead();
    V2Item *title = heroTitle(m, t(QStringLiteral("kicker")), t(QStringLiteral("title")));
    if (m.tall()) {
        const QStringList &labels = m_page.departments;
        auto *scope = iconText(VaduIcon{0xF0C0},
                               t(QStringLiteral("scope")) + QStringLiteral(": ") +
                                   labels.join(QStringLiteral(" ＋ ")),
                               ts(m.fsXs(), 600, QColor(factory_style::kScreenLightSteelBlue)));
        scope->setObjectName(QStringLiteral("tv-sd-scope"));
        // heroTitle returns a general item, so the scope line goes in only when that item really
        // is a column.
        if (auto *column = dynamic_cast<V2Column *>(title))
            column->add(scope, 2);
    }
    heroItems << title << heroSide(m);
    V2Item *hero = heroBox(m, heroItems);
    hero->setParentItem(parent);
    hero->resize({box.width(), hero->size().height()});
    hero->setPos(box.topLeft());

    // Footer: live mark and updated time, legend, mouse hint.
    auto *foot = new V2Strip(parent);
    for (V2Item *item : footLead(m))
        foot->add(item);
    // An empty flexible item takes up the spare width, which moves the legend and the hint to the
    // right end of the footer.
    auto *push = new V2Item;
    push->flex = 1;
    foot->add(push);
    foot->add(tx(t(QStringLiteral("legend")), [&] {
        V2TextStyle s = footStyle(m);
        s.weight = 900;
        return s;
    }()));
    // One colour bar and label per meaning. A further entry needs its colour and a text key; the
    // gap before it comes with the loop.
    for (const auto &[color, key] :
         {std::pair{QColor(kRed), "lg_late"},
          std::pair{QColor(factory_style::kScreenPairDarkOrange), "lg_blocked"},
          std::pair{QColor(factory_style::kScreenPairMediumSpringGreen), "lg_ready"}}) {
        foot->add(v2Gap(10));
        for (V2Item *item : legendBar(m, color, t(QLatin1String(key))))
            foot->add(item);
    }
    foot->add(v2Gap(14));
    foot->add(iconText(VaduIcon{0xF8CC}, t(QStringLiteral("click_hint")), footStyle(m)));
    // Sized to the full width only once its items are in, and at least 28 high. The position then
    // follows from the final height, so the footer rests on the bottom edge of the box.
    foot->resize({box.width(), std::max<qreal>(28, foot->size().height())});
    foot->setPos(box.left(), box.bottom() - foot->size().height());

    // With a box 1900 wide and 1080 high at the origin, a header of 90, a gap of 10 and a footer
    // of 28, the cards start at 100 and are 1052 - 10 - 100 = 942 high and (1900 - 10) / 2 = 945
    // wide. The lower bound of 0 keeps a very small frame from producing a negative height.
    const qreal gap = m.gap();
    const qreal top = box.top() + hero->size().height() + gap;
    const qreal height = std::max<qreal>(0, foot->pos().y() - gap - top);
    const qreal halfWidth = (box.width() - gap) / 2;
    V2Item *left = half(parent, m, true, halfWidth, height);
    left->setPos(box.left(), top);
    V2Item *right = half(parent, m, false, halfWidth, height);
    right->setPos(box.left() + halfWidth + gap, top);
}

// Builds one card; `salesSide` picks its colours, texts, figures and blocks. Both cards share this
// layout, so a change to a size or a step here moves both.
V2Item *SalesDesignTvView::half(QGraphicsItem *parent, const VaduMetrics &m, bool salesSide,
                                qreal width, qreal height)
{
    using namespace sdv;
    using namespace sales_design;
    // A reference into m_page, so it is valid as long as no new page replaces that member; it is
    // used only during this call.
    const Kpi &k = salesSide ? m_page.sales : m_page.design;
    const QColor accent(salesSide ? 0xFF1468E8 : 0xFF6D28D9);
    const QColor iconBg(salesSide ? 0xFFE8F1FF : 0xFFEDE9FE);
    // In the scene from the start: lines kept from the last build move in without leaving it.
    auto *card = new V2Box(parent);
    card->fill = Qt::white;
    card->radius = 14;
    card->setClip(true);
    card->resize({width, height});
    card->setObjectName(salesSide ? QStringLiteral("tv-sd-sales") : QStringLiteral("tv-sd-design"));
    auto *strip = new V2Box(card);
    strip->fill = accent;
    strip->resize({width, 5});

    // Header row: icon box, title over subtitle, key figures.
    auto *head = new V2Strip(card);
    auto *iconBox = new V2Box;
    iconBox->fill = iconBg;
    iconBox->radius = 9;
    const qreal iconSide = m.halfIcon();
    iconBox->minSize = {iconSide, iconSide};
    iconBox->setChild(new V2Glyph(*Fa::icon(salesSide ? u"handshake" : u"compass-drafting"),
                                  iconSide * 0.55, accent));
    iconBox->fit();
    head->add(iconBox);
    auto *titles = new V2Column;
    titles->add(
        tx(t(salesSide ? QStringLiteral("sales") : QStringLiteral("design")), ts(m.h2(), 900)));
    titles->add(tx(t(salesSide ? QStringLiteral("sales_sub") : QStringLiteral("design_sub")),
                   ts(m.fsXs(), 600, QColor(kGreyText))));
    // The titles take the width that the icon and the tiles leave, which keeps the tiles at the
    // right edge.
    titles->flex = 1;
    head->add(titles, 10);
    QList<V2Item *> tiles;
    if (salesSide) {
        // The sent count appears only as the tooltip of the quotes tile, and only from 1 up; at 0
        // the text is empty and kpi sets no tooltip.
        const qint64 sent = k.quotesSent;
        tiles << kpi(m, QString::number(k.quotes), t(QStringLiteral("k_quotes")),
                     QColor(factory_style::kHalfDarkSlateBlue),
                     sent >= 1 ? fmt(QStringLiteral("k_sent"), sent) : QString());
        tiles << kpi(m, k.amount, t(QStringLiteral("k_amount")),
                     QColor(factory_style::kHalfDarkSlateBlue), {}, true);
        tiles << kpi(m, QString::number(k.meetingsToday), t(QStringLiteral("k_meetings")),
                     QColor(factory_style::kHalfSteelBlue));
        tiles << kpi(m, QString::number(k.clients), t(QStringLiteral("k_clients")),
                     QColor(factory_style::kHalfBlueViolet));
    } else {
        tiles << kpi(m, QString::number(k.orders), t(QStringLiteral("k_orders")));
        tiles << kpi(m, QString::number(k.inDesign), t(QStringLiteral("k_in_design")),
                     QColor(factory_style::kHalfBlueViolet));
        tiles << kpi(m, QString::number(k.blocked), t(QStringLiteral("k_blocked")), QColor(kRed));
        tiles << kpi(m, QString::number(k.toBuy), t(QStringLiteral("k_to_buy")),
                     QColor(factory_style::kHalfChocolate));
    }
    auto *tileRow = new V2Strip;
    tileRow->addAll(tiles, 6);
    // At most 31 % of the frame width; scaled down as a whole to fit.
    const qreal maxTiles = 0.31 * m.w;
    // On a frame 1920 wide the limit is 595.2. A row of tiles 744 wide and 50 high is scaled by
    // 0.8 and takes 595.2 by 40.
    if (tileRow->size().width() > maxTiles) {
        const qreal factor = maxTiles / tileRow->size().width();
        tileRow->setScale(factor);
        // Scaling a graphics item changes how it is drawn, not the size it reports. The holder
        // carries the scaled size, so the header reserves the space that the tiles really cover.
        auto *holder = new V2Item;
        tileRow->setParentItem(holder);
        holder->resize({maxTiles, tileRow->size().height() * factor});
        head->add(holder, 10);
    } else {
        head->add(tileRow, 10);
    }
    const qreal pad = m.tall() ? 12 : 10;
    // The width is set after the parts are in, so that the titles can take up what is left over.
    head->resize({width - 2 * pad, head->size().height()});
    // The 5 is the height of the accent strip, which the header has to clear. On a tall frame the
    // header starts at 5 + 12 * 0.8 = 14.6.
    head->setPos(pad, 5 + pad * 0.8);

    // Body: top block over two blocks side by side.
    const qreal gap = m.tall() ? 8 : 6;
    const qreal bodyTop = head->pos().y() + head->size().height() + gap;
    // Held at 0 or above, for a card too low to have room under its header.
    const qreal bodyHeight = std::max<qreal>(0, height - bodyTop - pad);
    const qreal bodyWidth = width - 2 * pad;
    const qreal topFlex = salesSide ? 155 : 170;
    // The top block gets 155 parts against 100 below on the sales card, and 170 against 100 on the
    // design card. With a body of 506 and a gap of 6, 500 is divided: about 304 to 196 for sales,
    // about 315 to 185 for design.
    const qreal topHeight = (bodyHeight - gap) * topFlex / (topFlex + 100);
    V2Item *topBlock = block(m, salesSide ? kQuotes : kOrders);
    topBlock->setParentItem(card);
    topBlock->resize({bodyWidth, topHeight});
    topBlock->setPos(pad, bodyTop);
    const qreal bottomTop = bodyTop + topHeight + gap;
    // Taken as the remainder, not as a share of its own, so the lower blocks end exactly at the
    // bottom of the body.
    const qreal bottomHeight = std::max<qreal>(0, bodyTop + bodyHeight - bottomTop);
    // Meetings get a little more than half of the width: of 860 pixels without the gap, 460 go to
    // them and 400 to the clients. The design card halves the width.
    const qreal leftShare = salesSide ? 115.0 / 215.0 : 0.5;
    const qreal leftWidth = (bodyWidth - gap) * leftShare;
    V2Item *a = block(m, salesSide ? kMeetings : kMatBuy);
    a->setParentItem(card);
    a->resize({leftWidth, bottomHeight});
    a->setPos(pad, bottomTop);
    V2Item *b = block(m, salesSide ? kClients : kMatIn);
    b->setParentItem(card);
    b->resize({bodyWidth - gap - leftWidth, bottomHeight});
    b->setPos(pad + leftWidth + gap, bottomTop);
    return card;
}

// Builds one block: its look from the table, a column header where there is one, and a function
// that makes the lines. The row contents are built later, when a line's builder runs.
V2Item *SalesDesignTvView::block(const VaduMetrics &m, const QString &id)
{
    using namespace sdv;
    using namespace sales_design;
    struct Look {
        const char16_t *icon;
        const char *title;
        const char *empty;
        QRgb count;
    };
    // Icon, title key, key of the text for an empty block, and colour. The colour serves both the
    // count and the block's accent. A new block needs an entry here as well as in blockIds(),
    // nav() and rowContent().
    static const QHash<QString, Look> looks{
        {kQuotes, {u"file-invoice-dollar", "h_quotes", "empty_quotes", 0xFF10264C}},
        {kMeetings, {u"calendar-check", "h_meetings", "empty_meetings", 0xFF10264C}},
        {kClients, {u"building", "h_clients", "empty_clients", 0xFF10264C}},
        {kOrders, {u"list-ol", "h_orders", "empty_orders", 0xFF10264C}},
        {kMatBuy, {u"cart-shopping", "h_mat_buy", "empty_mat_buy", 0xFFB45309}},
        {kMatIn, {u"truck", "h_mat_incoming", "empty_mat_incoming", 0xFF0E7490}},
    };
    const Look look = looks.value(id);
    // Read when the page came (a page that got here has lists).
    const QList<Row> rows = m_page.rows.value(id);
    V2BlockOptions options;
    options.countColor = QColor(look.count);
    options.topWidth = 0;
    auto head = [&](const QString &label) {
        return tx(label, ts(m.fsXs(), 800, QColor(kGreyText)));
    };
    // The headings must follow the cells of orderCells in number, order and width: fixed badge,
    // fixed face, 100 shares, fixed stage, fixed due date, 110 shares. The quotes' header below is
    // tied to quoteCells in the same way. The other four blocks have no header, so their cells can
    // change freely.
    if (id == kOrders) {
        QList<V2Item *> cols{
            fixedCell(head(QStringLiteral("#")), m.exec()),
            fixedCell(head(t(QStringLiteral("c_person"))), m.av()),
            flexCell(head(t(QStringLiteral("c_order")) + QStringLiteral(" · ") +
                          t(QStringLiteral("c_client"))),
                     100),
            fixedCell(head(t(QStringLiteral("c_stage"))), oStage(m)),
            fixedCell(head(t(QStringLiteral("c_due"))), oDue(m)),
            flexCell(head(t(QStringLiteral("c_blockers"))), 110),
        };
        options.above = {v2Cols(m, cols)};
    } else if (id == kQuotes) {
        QList<V2Item *> cols{
            fixedCell(head(t(QStringLiteral("c_person"))), m.av()),
            flexCell(head(t(QStringLiteral("c_quote")) + QStringLiteral(" · ") +
                          t(QStringLiteral("c_client"))),
                     100),
            fixedCell(head(t(QStringLiteral("c_amount"))), qAmount(m)),
            flexCell(head(t(QStringLiteral("c_status"))), 95),
            fixedCell(head(t(QStringLiteral("c_due"))), qDue(m)),
        };
        options.above = {v2Cols(m, cols)};
    }
    // The two material blocks are recognised by the start of their id and have a row height of
    // their own.
    const qreal h = id.startsWith(QLatin1String("mat_")) ? m.rowMat2() : m.row();
    // The functions below are kept by the block and its lines and may be called after this method
    // has returned. A QPointer turns null when the view is destroyed, which a captured `this`
    // would not.
    QPointer<SalesDesignTvView> self(this);
    V2Item *card = v2Block(
        m, QString::number(rows.size()), t(QLatin1String(look.empty)),
        Fa::icon(look.icon).value_or(VaduIcon{}), id,
        [self, rows, m, id, h](qreal) {
            // Rows and metrics are captured by value, so a line keeps showing the data its block
            // was built from even after m_page has been replaced. A tap goes through openRow,
            // which reads the current page instead.
            QList<V2Line> lines;
            for (int i = 0; i < rows.size(); ++i) {
                V2Line line;
                line.height = h;
                // The same function serves as the line's action and as the row's tap handler, so
                // both open the same row.
                const auto open = [self, id, i] {
                    if (self)
                        self->openRow(id, i);
                };
                line.cells = {open};
                line.builder = [self, rows, i, m, id, open](std::optional<int> cursor, QSizeF,
                                                            QGraphicsItem *) -> QGraphicsItem * {
                    // With the view gone there is nothing to build from, yet the caller expects an
                    // item, so it gets an empty one.
                    if (!self)
                        return new V2Item;
                    const Row &row = rows.at(i);
                    V2Row::Config config;
                    config.child = self->rowContent(m, id, row);
                    config.child->flex = 1;
                    // A cursor value is present when the line is the selected one; only its
                    // presence matters here, not its number.
                    config.selected = cursor.has_value();
                    config.onTap = open;
                    config.accent = rowBar(id, row);
                    config.padding = QMarginsF(m.padX(), 3, m.padX(), 3);
                    // Both facts can hold for a row, but one gradient can be shown. The running
                    // meeting is tested first and wins; a row with neither keeps the config's
                    // default background.
                    const bool late = isLate(id, row);
                    const bool live = id == kMeetings && row.live;
                    if (live)
                        config.gradient =
                            V2Box::Gradient{QColor(factory_style::kBlockGradientMintCream),
                                            Qt::white,
                                            {-1, 0},
                                            {0, 0}};
                    else if (late)
                        config.gradient =
                            V2Box::Gradient{QColor(factory_style::kBlockGradientLavenderBlush),
                                            Qt::white,
                                            {-1, 0},
                                            {-0.2, 0}};
                    auto *item = new V2Row(config);
                    item->setObjectName(QStringLiteral("tv-sd-row"));
                    return item;
                };
                lines.append(line);
            }
            return lines;
        },
        t(QLatin1String(look.title)), QColor(look.count), options);
    // Set apart from the cards' own names by the block id at the end, so a single block can be
    // found by its name.
    card->setObjectName(QStringLiteral("tv-sd-") + id);
    return card;
}

// ---- rows

namespace sdv {

/// What the cells of one row are built from: the metrics, the row and the board's texts, with
/// the cells more than one kind of row shows.
struct RowParts {
    // The metrics and the row are references, so a RowParts must not outlive the call that made
    // it; rowContent keeps it on the stack and is finished with it before returning. It is filled
    // by position, so the order of the four fields matters there.
    const VaduMetrics &m;
    const sales_design::Row &row;
    std::function<QString(const QString &)> t;
    QString noDue;

    // `whole`: the cell grows to the amount's width, where it ends the row and so keeps the
    // amounts of the rows aligned on their right edge.
    V2Item *amountCell(qreal width, bool whole = false) const
    {
        // A missing amount shows as a pale dash, right-aligned like the real ones, so the column
        // doesn't look broken.
        const QString &amount = row.amount;
        V2Text *label = amount.isEmpty()
                            ? tx(QStringLiteral("—"),
                                 ts(m.fs(), 700, QColor(factory_style::kRowContentLabelLightGray)))
                            : tx(amount, ts(m.fs(), 900, QColor(kDark)));
        label->setAlignment(Qt::AlignRight);
        label->setObjectName(QStringLiteral("tv-sd-amount"));
        // With `whole`, a column of 104 and an amount 131.4 wide give a cell of 132. Rounding up
        // matters because fixedCell clips, and a cell cut to 131 would lose the edge of the last
        // character. Without `whole` the width stays as given.
        return fixedCell(label, whole ? std::max(width, std::ceil(label->naturalWidth())) : width);
    }

    V2Item *face() const
    {
        // Face and name are chosen by the same test, so the tooltip never names someone other than
        // the person in the picture. The photo's person comes first and the row's person is the
        // fallback.
        const bool photo = row.photoPerson.has_value();
        V2Item *item = avatar(photo ? row.photoPerson : row.person, m.av() * 0.85);
        const QString &name = photo ? row.photoPersonName : row.personName;
        if (!name.isEmpty()) {
            // A filled requester adds the "requested by" words in front; the name that follows is
            // still the one chosen above. Without a name no tooltip is set.
            const QString tip = row.requester.isEmpty() ? name
                                                        : t(QStringLiteral("requested_by")) +
                                                              QStringLiteral(": ") + name;
            item->setToolTip(tip.toHtmlEscaped());
        }
        item->setObjectName(QStringLiteral("tv-sd-face"));
        return item;
    }

    // The specification follows the name in smaller grey type. It is left out when it merely
    // repeats the name, which would otherwise show the same text twice.
    V2Text *matTitle() const
    {
        const QString &name = row.name;
        const QString &spec = row.spec;
        QList<V2Span> spans{V2Span{name, {}, {}, {}}};
        if (!spec.isEmpty() && spec != name)
            spans << V2Span{QStringLiteral("  ") + spec, QColor(kGreyText), 600, m.fsS()};
        return new V2Text(spans, ts(m.fs(), 800));
    }

    // The leading figure of a material row. With `topBg` the top text becomes a white chip on that
    // colour and `topColor` has no effect; without it the text is plain and may shrink. An empty
    // `bottom` leaves out the second line.
    V2Item *matLeft(const QString &top, const QString &bottom, bool big,
                    std::optional<QColor> topBg, QColor topColor, QColor bottomColor) const
    {
        auto *column = new V2Column;
        column->stretch = false;
        column->alignment = Qt::AlignHCenter;
        V2TextStyle topStyle =
            ts(big ? m.fs() : m.fsS(), 900, topBg ? QColor(Qt::white) : topColor);
        if (topBg) {
            V2Item *c = chip(top, *topBg, Qt::white, topStyle.size);
            column->add(c);
        } else {
            auto *label = tx(top, topStyle);
            label->setShrink(true);
            column->add(label);
        }
        if (!bottom.isEmpty())
            column->add(tx(bottom, ts(m.fsXs(), 600, bottomColor)));
        column->setObjectName(QStringLiteral("tv-sd-figure"));
        // Both material blocks get their width from here, so the titles behind the figure start at
        // the same offset in both.
        return fixedCell(column, VaduMetrics::clamp(54, m.vw(4.4), 88));
    }

    // The space after the code is part of the span, so whatever follows needs no separator of its
    // own.
    V2Span codeSpan(const QString &code) const
    {
        return V2Span{code + QLatin1Char(' '),
                      QColor(factory_style::kRowContentV2SpanDarkSlateBlue),
                      800,
                      {}};
    }
};

/// An order: the executor badge, the person, the main cell, the stage with its materials line, the
/// due date and the blockers.
void orderCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    const auto &t = p.t;
    const QString &noDue = p.noDue;
    // The badge goes by the overdue flag, while the due cell goes by the tone; the two are
    // separate values of the deadline.
    const bool overdue = row.deadline.overdue;
    auto *badge = new V2Box;
    badge->fill = overdue ? QColor(kRed) : QColor(factory_style::kRowContentFillDarkSlateBlue);
    badge->radius = 7;
    // A minimum in both directions keeps the badge square for short numbers, in the width that the
    // header reserves with m.exec().
    badge->minSize = {m.exec(), m.exec()};
    badge->setChild(tx(QString::number(row.exec), ts(m.fsS(), 900, Qt::white)));
    badge->fit();
    badge->setObjectName(QStringLiteral("tv-sd-exec"));
    cells << badge << avatar(row.person, m.av());
    cells << flexCell(
        mainCell(m, row.code, row.title, v2Join({v2Bold(row.client), v2Plain(row.personName)})),
        100);
    // Stage chip and the materials line.
    auto *stage = new V2Column;
    stage->stretch = false;
    const QString &stageName = row.stage;
    const QString &colorText = row.stageColor;
    // A colour sent with the stage is used for the text, and the background is that same colour at
    // 12 % opacity. With none sent, both colours come from the stage's tone. The background is set
    // from the tone first and replaced only if a colour text is there.
    const QColor fg = vaduHex(colorText, stageTone(stageName));
    QColor bg = vaduTone(stageToneName(stageName)).first;
    if (!colorText.isEmpty()) {
        bg = fg;
        bg.setAlphaF(0.12);
    }
    V2Item *stageChip = chip(row.stageLabel, bg, fg, m.fsS());
    stageChip->setObjectName(QStringLiteral("tv-sd-stage"));
    stage->add(stageChip);
    const QString &sub = row.subStatus;
    const qint64 total = row.materialsTotal;
    // With a sub-status and 3 of 8 materials received the line reads as the sub-status, a dot, the
    // box icon and 3/8. With a total of 0 the dot and the count are left out, and with neither
    // part there is no second line at all.
    if (!sub.isEmpty() || total > 0) {
        const V2TextStyle lineStyle = ts(m.fsXs(), 600, QColor(kGreyText));
        auto *line = new V2Strip;
        if (!sub.isEmpty())
            line->add(tx(total > 0 ? sub + QStringLiteral(" · ") : sub, lineStyle));
        if (total > 0)
            line->add(iconText(VaduIcon{0xF1B2},
                               QString::number(row.materialsReceived) + QLatin1Char('/') +
                                   QString::number(total),
                               lineStyle));
        stage->add(line, 2);
    }
    cells << fixedCell(stage, oStage(m));
    cells << fixedCell(dueCell(m, row.deadline, noDue), oDue(m));
    auto *blockers = new V2Strip;
    for (const BlockerMark &c : blockerChips(row.blockers, m.w, t(QStringLiteral("ready")))) {
        V2Item *item = nullptr;
        if (c.tone == QLatin1String("ready")) {
            item = toneChip(c.label, QStringLiteral("green"), m.fsXs(), VaduIcon{0xF00C});
        } else {
            // The count is added only above 0, so a blocker without a number shows its bare label.
            // The "ready" mark is handled separately, in green with a tick.
            item = toneChip(c.n > 0 ? c.label + QLatin1Char(' ') + QString::number(c.n) : c.label,
                            c.tone, m.fsXs());
        }
        item->setObjectName(QStringLiteral("tv-sd-chip"));
        blockers->add(item, blockers->items().isEmpty() ? 0 : 3);
    }
    // Built by hand and not with flexCell because the chips may be wider than their share: this
    // box clips them at the cell's edge, which flexCell does not do.
    auto *clip = new V2Box;
    clip->centre = false;
    clip->setClip(true);
    clip->setChild(blockers);
    clip->flex = 110;
    clip->setObjectName(QStringLiteral("tv-sd-blockers"));
    cells << clip;
}

/// A quote: the person, the main cell (with a kept draft's tag), the amount, the status pill and
/// the due date.
void quoteCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    const auto &t = p.t;
    const QString &noDue = p.noDue;
    cells << avatar(row.person, m.av());
    // A null tag means no trailing item, so the title has the whole cell to itself.
    V2Item *tag = row.draftKept
                      ? toneChip(t(QStringLiteral("draft_kept")), QStringLiteral("slate"), m.fsXs())
                      : nullptr;
    cells << flexCell(mainCell(m, row.code, row.title,
                               v2Join({v2Bold(row.client), v2Plain(row.endUser),
                                       v2Plain(row.personName), v2Plain(row.age)}),
                               tag),
                      100);
    cells << p.amountCell(qAmount(m));
    const QuoteStatus &status = row.status;
    const QColor color = vaduHex(status.color, QColor(factory_style::kRowContentDarkSlateGray));
    auto *statusColumn = new V2Column;
    statusColumn->stretch = false;
    auto *pill = new V2Box;
    pill->fill = vaduHex(status.bg, QColor(factory_style::kRowContentFillAliceBlue));
    pill->padding = QMarginsF(8, 2, 8, 2);
    pill->setChild(iconText(vaduIcon(status.icon), status.label, ts(m.fsS(), 800, color)));
    pill->fit();
    // As in chip(), the radius has to wait for fit(), which settles the height.
    pill->radius = pill->size().height() / 2;
    statusColumn->add(pill);
    const QString &blocked = status.blocked;
    if (!blocked.isEmpty())
        statusColumn->add(tx(blocked, ts(m.fsXs(), 600, QColor(kGreyText))), 2);
    cells << flexCell(statusColumn, 95);
    cells << fixedCell(dueCell(m, row.deadline, noDue), qDue(m));
}

/// A client: the main cell with the next due date, the quote and order counters and the amount.
void clientCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    const auto &t = p.t;
    const QString &noDue = p.noDue;
    // Without a next due date the line shows the "no due" text, so the cell keeps its two lines.
    const QString &next = row.nextDue;
    QList<V2Span> spans;
    if (!next.isEmpty()) {
        spans << V2Span{t(QStringLiteral("c_next")) + QLatin1Char(' '), {}, {}, {}}
              << V2Span{next, QColor(factory_style::kRowContentV2SpanDarkSlateGray), 800, {}};
    } else {
        spans << V2Span{noDue, {}, {}, {}};
    }
    cells << flexCell(mainCell(m, {}, row.name, spans), 1);
    // A count of 0 gets no chip, and the gap of 4 is added only if the quotes chip is there before
    // the orders chip. The strip joins the row even when empty, so the amount is always the third
    // cell.
    auto *counters = new V2Strip;
    if (row.quotes > 0)
        counters->add(toneChip(t(QStringLiteral("c_quotes_n")) + QLatin1Char(' ') +
                                   QString::number(row.quotes),
                               QStringLiteral("amber"), m.fsXs()));
    if (row.orders > 0)
        counters->add(
            toneChip(t(QStringLiteral("c_os_n")) + QLatin1Char(' ') + QString::number(row.orders),
                     QStringLiteral("violet"), m.fsXs()),
            counters->items().isEmpty() ? 0 : 4);
    counters->setObjectName(QStringLiteral("tv-sd-counters"));
    cells << counters;
    // The amount is the last cell and has no heading to stay under, so it may grow to its full
    // text; the flexible main cell gives up the space.
    cells << p.amountCell(VaduMetrics::clamp(68, m.vw(5.4), 104), true);
}

/// A meeting: the day and time, the title over type, place and people, and up to four faces.
void meetingCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    const bool live = row.live;
    auto *day = new V2Column;
    day->add(
        tx(row.dayLabel,
           ts(m.fsS(), 800, live ? QColor(factory_style::kRowContentSeaGreen) : QColor(kDark))));
    day->add(tx(row.time, ts(m.fsXs(), 600, QColor(kGreyText))));
    cells << fixedCell(day, VaduMetrics::clamp(64, m.vw(5), 96));
    const QList<factory_faces::Face> &people = row.people;
    const QStringList &names = row.peopleNames;
    // Second line: type · location (with its pin) · people.
    const V2TextStyle subStyle = ts(m.fsS(), 600, QColor(kGreyText));
    auto *line2 = new V2Strip;
    // Puts a dot before a part only if something stands before it. With no type, a place and two
    // people, the line starts with the place and has a single dot. The parts must therefore be
    // added in reading order.
    const auto addPart = [&](V2Item *part) {
        if (!line2->items().isEmpty())
            line2->add(tx(QStringLiteral(" · "), subStyle));
        part->flex = 1;
        part->loose = true;
        line2->add(part);
    };
    if (const QString &type = row.typeLabel; !type.isEmpty())
        addPart(tx(type, subStyle));
    if (const QString &location = row.location; !location.isEmpty())
        addPart(iconText(VaduIcon{0xF3C5}, location, subStyle));
    // A list of nothing but empty names is not empty itself. Joining it without a separator shows
    // whether there is any text; otherwise the line would end in bare separators.
    if (!names.isEmpty() && !names.join(QString()).isEmpty())
        addPart(tx(names.join(QStringLiteral("、")), subStyle));
    auto *main = new V2Column;
    main->add(tx(row.title, ts(m.fs(), 800)));
    main->add(line2, 2);
    cells << flexCell(main, 1);
    // Up to four overlapping faces.
    auto *faces = new V2Item;
    faces->setObjectName(QStringLiteral("tv-sd-faces"));
    // Faces overlap by 8. With an av() of 40 a face is 34 wide, so three take 2 * 26 + 34 = 86 and
    // stand at 0, 26 and 52, later ones drawn over earlier ones. People beyond the fourth appear
    // by name in the line alone, and with no people the item stays empty.
    const int k = std::min<int>(4, int(people.size()));
    if (k > 0) {
        const qreal a = m.av() * 0.85;
        faces->resize({(k - 1) * (a - 8) + a, a});
        for (int i = 0; i < k; ++i) {
            auto *face = new VaduAvatar(vaduPerson(people[i]), a, VaduAvatar::Options{}, faces);
            face->setPos(i * (a - 8), 0);
        }
    }
    cells << faces;
}

/// A material to buy: the quantity, the title over its state, code and person, and the face.
void matBuyCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    const auto &t = p.t;
    // The flag alone sets the chip's tone, amber or red. The wording comes from the row when it
    // has any, and only otherwise from the two built-in texts.
    const bool released = row.released;
    const QString tone = released ? QStringLiteral("amber") : QStringLiteral("red");
    cells << p.matLeft(row.qty, row.unit, true, std::nullopt, QColor(kDark), QColor(kGreyText));
    QString state = row.stateText;
    if (state.isEmpty())
        state = t(released ? QStringLiteral("b_to_order") : QStringLiteral("b_not_released"));
    auto *line2 = new V2Strip;
    line2->add(toneChip(state, tone, m.fsXs()));
    QList<V2Span> rest{p.codeSpan(row.code)};
    const QString &who = row.photoPersonName;
    if (!who.isEmpty())
        rest << V2Span{QStringLiteral("· ") + who, {}, {}, {}};
    auto *restText = new V2Text(rest, ts(m.fsS(), 600, QColor(kGreyText)));
    // The chip keeps its natural width and the code and name take the rest of the line.
    restText->flex = 1;
    line2->add(restText, 6);
    auto *main = new V2Column;
    main->add(p.matTitle());
    main->add(line2, 2);
    cells << flexCell(main, 1) << p.face();
}

/// A material on its way: the arrival, the title over code, supplier and quantity, and the face.
void matInCells(const RowParts &p, QList<V2Item *> &cells)
{
    using namespace sales_design;
    const VaduMetrics &m = p.m;
    const sales_design::Row &row = p.row;
    // An empty tone counts as "none", so the comparisons below have one case fewer to handle.
    // Tones other than "late" and "none" share the blue.
    QString tone = row.etaTone;
    if (tone.isEmpty())
        tone = QStringLiteral("none");
    const QString top = arrival(row.eta);
    // A late arrival is shown as a red chip with its second line in red as well. The white passed
    // as the top colour is not used there, since the chip sets its own text colour.
    if (tone == QLatin1String("late"))
        cells << p.matLeft(top, row.etaText, false, QColor(kRed), Qt::white, QColor(kRed));
    else
        cells << p.matLeft(top, row.etaText, false, std::nullopt,
                           tone == QLatin1String("none")
                               ? QColor(factory_style::kRowContentLightSlateGray)
                               : QColor(factory_style::kRowContentSteelBlue),
                           QColor(kGreyText));
    QList<V2Span> line2{p.codeSpan(row.code)};
    // Quantity and unit are joined with a space and then trimmed, so a missing unit leaves no
    // trailing space and two empty values leave an empty text.
    line2 << v2Join(
        {v2Bold(row.supplier), v2Plain((row.qty + QLatin1Char(' ') + row.unit).trimmed())});
    auto *main = new V2Column;
    main->add(p.matTitle());
    main->add(new V2Text(line2, ts(m.fsS(), 600, QColor(kGreyText))), 2);
    cells << flexCell(main, 1) << p.face();
}

} // namespace sdv

// Chooses the cell function by block id and joins the cells into one row. An id that matches none
// gives a row without cells.
V2Item *SalesDesignTvView::rowContent(const VaduMetrics &m, const QString &id,
                                      const sales_design::Row &row)
{
    using namespace sdv;
    using namespace sales_design;
    // The text lookup captures `this`, which is sound because the cell functions call it before
    // this method returns and don't keep it in the items they build.
    const RowParts parts{m, row, [this](const QString &key) { return t(key); },
                         t(QStringLiteral("no_due"))};
    QList<V2Item *> cells;
    if (id == kOrders)
        orderCells(parts, cells);
    else if (id == kQuotes)
        quoteCells(parts, cells);
    else if (id == kClients)
        clientCells(parts, cells);
    else if (id == kMeetings)
        meetingCells(parts, cells);
    else if (id == kMatBuy)
        matBuyCells(parts, cells);
    else if (id == kMatIn)
        matInCells(parts, cells);
    return v2Cells(cells);
}

// Lets callers create the board as a plain QWidget, without knowing its class. With a parent, Qt
// deletes it together with the parent; without one, the caller owns it.
QWidget *vaduSalesDesignView(VaduSource *source, const QString &lang, const VaduHost &host,
                             QWidget *parent)
{
    return new SalesDesignTvView(source, lang, host, parent);
}

// Switches the language of an existing board and keeps its host. The cast gives null for a null
// pointer as well as for another kind of widget, and both return false, so a caller can offer any
// view and try something else on false.
bool vaduSalesDesignRelang(QWidget *view, const QString &lang)
{
    auto *board = qobject_cast<SalesDesignTvView *>(view);
    if (board == nullptr)
        return false;
    board->configure(lang, board->host());
    return true;
}
