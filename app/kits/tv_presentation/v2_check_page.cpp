/*
 * Builds a self-contained V2 television view over one JSON page fetched as an attachment. The
 * source parses that page and puts the texts of one language under "copy". The view then lays out
 * a header, a footer and three blocks between them, turning each order or material into a line
 * whose builder makes the row on demand. The same closure serves the remote and a tap, and opens a
 * card filled from the row itself. The page widget owns the source and passes the view a bare
 * pointer to it, so the source must outlive the view.
 */
#include "kits/tv_presentation/v2_check_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "kits/tv_presentation/model_view.h"
#include "kits/tv_presentation/v2_cells.h"
#include "kits/tv_presentation/v2_view.h"
#include "ui/runtime/navigator.h"

#include <QVBoxLayout>

namespace {

constexpr char kPagePath[] = "/uploads/tv/v2-board.json";

/// The sample page from the workspace's uploads; its texts by language go to `copy`.
class CheckSource final : public TvV2Source {
public:
    // Returns the whole page object with "copy" set for `lang`. Bytes that don't parse, or whose
    // root is not an object, end in a runtime_error for whoever awaits the task.
    QCoro::Task<kjson::Object> page(QString lang) override
    {
        QCoro::Task<QByteArray> fetch =
            KApi::instance().getAttachmentBytes(KConfig::media(), kjson::Object{{"u", kPagePath}});
        QByteArray bytes = co_await std::move(fetch);
        const std::optional<kjson::Value> root = kjson::parse(bytes);
        if (!root || !root->is_object())
            throw std::runtime_error("not a page");
        kjson::Object out = root->as_object();
        const kjson::Object texts = kjson::object(kjson::at(out, "copy_by_lang"));
        kjson::Object copy = kjson::object(kjson::at(texts, lang.toStdString()));
        // A language without texts falls back to Japanese: asked for "tl" on a page that holds
        // just "jp" and "pt", the first lookup is empty and the "jp" texts are used.
        if (copy.empty())
            copy = kjson::object(kjson::at(texts, "jp"));
        out["copy"] = std::move(copy);
        co_return out;
    }
    // Fetches and parses the full page to read one field, so a call costs as much as page(). The
    // language passed makes no difference, because the signature sits in the payload and not in
    // the texts.
    QCoro::Task<QString> sig() override
    {
        QCoro::Task<kjson::Object> loading = page(QStringLiteral("jp"));
        kjson::Object shown = co_await std::move(loading);
        co_return kjson::textOrJson(kjson::at(kjson::object(kjson::at(shown, "payload")), "sig"));
    }
    // No row has further detail here; openCard fills its card from the row it was given.
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override
    {
        // The co_return after the throw is never reached, but it makes the function a coroutine:
        // the exception is stored in the task and surfaces at the co_await, not at the call. The
        // three file methods below rely on the same thing.
        throw VaduUnsupportedError("fileMeta");
        co_return kjson::Object{};
    }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override
    {
        throw VaduUnsupportedError("filePage");
        co_return QByteArray{};
    }
    QCoro::Task<QString> fileRaw(qint64, qint64) override
    {
        throw VaduUnsupportedError("fileRaw");
        co_return QString{};
    }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override
    {
        throw VaduUnsupportedError("fileModel");
        co_return QByteArray{};
    }
};

QColor toneBar(const QString &tone)
{
    return vaduTone(tone).second;
}

/// A cell of a table column: its content at the left, `flex` shares of the row's width.
V2Item *cell(V2Item *content, qreal flex)
{
    auto *box = new V2Box;
    box->centre = false;
    box->setChild(content);
    // The share belongs to the box, since the box and not its content is what the row lays out.
    box->flex = flex;
    return box;
}

/// The sample board: orders, materials and a waiting list in three paged blocks.
class CheckView final : public V2View {
public:
    using V2View::V2View;

protected:
    // Places the header and footer first, because their heights decide what is left for the blocks
    // in the middle.
    void screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m) override
    {
        QList<V2Item *> heroItems = heroLead();
        heroItems << heroTitle(m, t(QStringLiteral("kicker")), t(QStringLiteral("title")));
        heroItems << heroSide(m);
        V2Item *hero = heroBox(m, heroItems);
        hero->setParentItem(parent);
        // Takes the full width but keeps the height the header arrived at from its own content.
        hero->resize({box.width(), hero->size().height()});
        hero->setPos(box.topLeft());

        auto *foot = new V2Strip(parent);
        for (V2Item *item : footLead(m))
            foot->add(item);
        // An empty item with flex 1 takes up the spare width, so the lead stays at the left and
        // the legends and hint end up at the right.
        auto *push = new V2Item;
        push->flex = 1;
        foot->add(push);
        for (V2Item *item : legendBar(m, QColor(0xFFDC2626), t(QStringLiteral("late"))))
            foot->add(item);
        for (V2Item *item :
             legendBar(m, QColor(0xFFB45309), t(QStringLiteral("soon")), QColor(0xFFFDE68A)))
            foot->add(item);
        for (V2Item *item : footHint(m))
            foot->add(item);
        // The height is read after the last item is added, as the strip's content determines it;
        // the next line uses it to rest the strip on the bottom edge.
        foot->resize({box.width(), foot->size().height()});
        foot->setPos(box.left(), box.bottom() - foot->size().height());

        const qreal gap = m.gap() * 1.5;
        const qreal top = box.top() + hero->size().height() + gap;
        // With a box 700 high starting at 0, a header of 80, a footer of 40 and a gap of 12, top
        // is 92, the footer starts at 660 and the blocks get 660 - 12 - 92 = 556.
        const qreal height = foot->pos().y() - gap - top;
        // The shares are taken after the two gaps between the blocks are removed. For a width of
        // 1224 and a gap of 12, 1200 remain: 720 for orders, 300 for materials and the last 180
        // for waiting, which is computed as the remainder so that the three and their gaps fill
        // the box exactly.
        const qreal ordersWidth = (box.width() - 2 * gap) * 0.6;
        const qreal materialsWidth = (box.width() - 2 * gap) * 0.25;
        const qreal waitingWidth = box.width() - 2 * gap - ordersWidth - materialsWidth;

        V2Item *orders = ordersBlock(m);
        orders->setParentItem(parent);
        orders->resize({ordersWidth, height});
        orders->setPos(box.left(), top);
        V2Item *materials = materialsBlock(m);
        materials->setParentItem(parent);
        materials->resize({materialsWidth, height});
        materials->setPos(box.left() + ordersWidth + gap, top);
        // Only the count comes from the page's waiting list. The line function returns an empty
        // list whatever the width, so this block has nothing to page or select and is absent from
        // pagingBlocks and nav.
        V2Item *waiting = v2Block(
            m,
            QString::number(kjson::requireObjects<VaduTypeError>(kjson::at(p(), "waiting")).size()),
            t(QStringLiteral("nothing_waiting")), *Fa::icon(u"hourglass-half"),
            QStringLiteral("waiting"), [](qreal) { return QList<V2Line>{}; },
            t(QStringLiteral("waiting")), QColor(0xFF94A3B8));
        waiting->setParentItem(parent);
        waiting->resize({waitingWidth, height});
        waiting->setPos(box.left() + ordersWidth + materialsWidth + 2 * gap, top);
    }

    // These names must match the block names passed to v2Block below, and nav compares against the
    // same strings.
    QStringList pagingBlocks() const override
    {
        return {QStringLiteral("orders"), QStringLiteral("materials")};
    }
    QStringList firstOrder() const override
    {
        return {QStringLiteral("orders"), QStringLiteral("materials")};
    }
    // Right leads from orders to materials and left leads back, following their places on the
    // screen. Any other pair gives an empty name, meaning no block to move to.
    QString nav(const QString &block, VaduKey key) const override
    {
        if (block == QLatin1String("orders") && key == VaduKey::right)
            return QStringLiteral("materials");
        if (block == QLatin1String("materials") && key == VaduKey::left)
            return QStringLiteral("orders");
        return {};
    }

private:
    // Shared by both tables, which differ just in the kicker and title they pass: an order gives
    // its code and title, a material its order and name.
    void openCard(const kjson::Object &row, const QString &kicker, const QString &title)
    {
        VaduV2Info info;
        info.head.kicker = kicker;
        info.head.title = title;
        info.head.lines = {kjson::textOrJson(kjson::at(row, "client")),
                           kjson::textOrJson(kjson::at(row, "stage")),
                           kjson::textOrJson(kjson::at(row, "order"))};
        const QString dueText =
            kjson::textOrJson(kjson::at(kjson::object(kjson::at(row, "due")), "date"));
        const QString dueLabel = t(QStringLiteral("c_due"));
        // The function is moved into the request and may run after this method has returned, so it
        // captures its two texts by value and refers to neither the row nor the view.
        info.body = [dueText, dueLabel](VaduModalKit &kit) {
            return QList<VaduPart>{kit.sec(dueLabel),
                                   kit.txt(dueText.isEmpty() ? QStringLiteral("—") : dueText)};
        };
        openModal(VaduModalRequest::info(std::move(info)));
    }

    V2Item *ordersBlock(const VaduMetrics &m)
    {
        const QList<kjson::Object> rows =
            kjson::requireObjects<VaduTypeError>(kjson::at(p(), "orders"));
        V2BlockOptions options;
        auto label = [this](const char *key) {
            return new V2Text(t(QLatin1String(key)), V2TextStyle{});
        };
        QList<V2Item *> cols{label("c_order"), label("c_stage"), label("c_due"), label("c_team")};
        // These shares must stay equal to those of the cells in the row builder, or the headings
        // drift away from their columns. They add up to 6.2, so 620 pixels without spacing would
        // split into 300, 120, 100 and 100.
        cols[0]->flex = 3;
        cols[1]->flex = 1.2;
        cols[2]->flex = 1;
        cols[3]->flex = 1;
        options.above = {v2Cols(m, cols)};
        const QString noDue = t(QStringLiteral("no_due"));
        // The line function is kept by the block beyond this call, so the rows, metrics and text
        // are captured as copies; `this` is needed for openCard.
        return v2Block(
            m, QString::number(rows.size()), QString(), *Fa::icon(u"industry"),
            QStringLiteral("orders"),
            [this, rows, m, noDue](qreal) {
                QList<V2Line> lines;
                for (const kjson::Object &row : rows) {
                    V2Line line;
                    line.height = m.row();
                    const QString code = kjson::textOrJson(kjson::at(row, "code"));
                    const QString title = kjson::textOrJson(kjson::at(row, "title"));
                    // One closure serves both ways in: the line's cell for the remote and onTap
                    // for a touch. Changing one without the other would make them open different
                    // cards.
                    const auto open = [this, row, code, title] { openCard(row, code, title); };
                    // A single action makes the whole row one stop for the cursor, although it
                    // draws four columns.
                    line.cells = {open};
                    line.builder = [row, m, noDue, code, title,
                                    open](std::optional<int> cursor, QSizeF,
                                          QGraphicsItem *) -> QGraphicsItem * {
                        V2MainOptions main;
                        main.code = code;
                        main.sub = v2Join({v2Bold(kjson::textOrJson(kjson::at(row, "client"))),
                                           v2Plain(kjson::textOrJson(kjson::at(row, "stage")))});
                        // The row's tone colours both the stage tag and the accent bar, so the two
                        // agree.
                        const QString tone = kjson::textOrJson(kjson::at(row, "tone"));
                        V2Row::Config config;
                        config.child = v2Cells({
                            cell(v2Main(m, title, main), 3),
                            cell(v2Tag(kjson::textOrJson(kjson::at(row, "stage")), tone, m.fsXs()),
                                 1.2),
                            cell(v2Due(m, kjson::object(kjson::at(row, "due")), noDue), 1),
                            cell(v2Faces(
                                     m,
                                     kjson::requireObjects<VaduTypeError>(kjson::at(row, "team")),
                                     4),
                                 1),
                        });
                        config.child->flex = 1;
                        // The cursor holds a value just when it is on this line; its number is not
                        // needed, as the line has one cell.
                        config.selected = cursor.has_value();
                        config.onTap = open;
                        config.accent = toneBar(tone);
                        config.padding = QMarginsF(m.padX(), 4, m.padX(), 4);
                        // Follows the tone of the due date and not that of the row, so an order
                        // can carry any accent and still be outlined when its date is "late".
                        config.outline =
                            kjson::textOrJson(kjson::at(kjson::object(kjson::at(row, "due")),
                                                        "tone")) == QLatin1String("late")
                                ? std::optional<QColor>(QColor(0xFFFCA5A5))
                                : std::nullopt;
                        return new V2Row(config);
                    };
                    lines.append(line);
                }
                return lines;
            },
            t(QStringLiteral("orders")), QColor(0xFF1468E8), options);
    }

    // Built like the orders block, with two columns in shares of 3 to 1 and no heading row to keep
    // in step. The accent is one fixed colour, and lateness adds no outline here.
    V2Item *materialsBlock(const VaduMetrics &m)
    {
        const QList<kjson::Object> rows =
            kjson::requireObjects<VaduTypeError>(kjson::at(p(), "materials"));
        const QString noDue = t(QStringLiteral("no_due"));
        return v2Block(
            m, QString::number(rows.size()), QString(), *Fa::icon(u"boxes-stacked"),
            QStringLiteral("materials"),
            [this, rows, m, noDue](qreal) {
                QList<V2Line> lines;
                for (const kjson::Object &row : rows) {
                    V2Line line;
                    line.height = m.row();
                    const QString name = kjson::textOrJson(kjson::at(row, "name"));
                    const auto open = [this, row, name] {
                        // The order the material belongs to becomes the card's kicker, above the
                        // material's name.
                        openCard(row, kjson::textOrJson(kjson::at(row, "order")), name);
                    };
                    line.cells = {open};
                    line.builder = [row, m, noDue, name, open](std::optional<int> cursor, QSizeF,
                                                               QGraphicsItem *) -> QGraphicsItem * {
                        V2MainOptions main;
                        main.sub = v2Join({v2Bold(kjson::textOrJson(kjson::at(row, "qty"))),
                                           v2Plain(kjson::textOrJson(kjson::at(row, "order")))});
                        V2Row::Config config;
                        config.child = v2Cells(
                            {cell(v2Main(m, name, main), 3),
                             cell(v2Due(m, kjson::object(kjson::at(row, "due")), noDue), 1)});
                        config.child->flex = 1;
                        config.selected = cursor.has_value();
                        config.onTap = open;
                        config.accent = QColor(0xFFB45309);
                        config.padding = QMarginsF(m.padX(), 4, m.padX(), 4);
                        return new V2Row(config);
                    };
                    lines.append(line);
                }
                return lines;
            },
            t(QStringLiteral("materials")), QColor(0xFFB45309));
    }
};

} // namespace

// The source is created in the initialiser list because the view built in the body takes a pointer
// to it.
V2CheckPage::V2CheckPage(QString lang, QWidget *parent)
    : QWidget(parent), m_source(std::make_unique<CheckSource>())
{
    setObjectName(QStringLiteral("tv-v2-check"));
    if (lang.isEmpty())
        lang = KSession::instance().lang();
    VaduHost host;
    host.baseUrl = KConfig::baseUrl();
    // The host's callbacks can be called at a time when the page is already gone; the QPointer
    // then reads as null and they do nothing.
    QPointer<V2CheckPage> self(this);
    host.close = [self] {
        // A page shown outside a navigator has none to pop, and closing is then a no-op.
        if (KNavigator *navigator = self ? KNavigator::of(self) : nullptr)
            navigator->pop();
    };
    // m_view is looked up when the callback runs, not captured, because it is not yet assigned
    // while the host is being filled. The language changes in place and the current host is handed
    // back unchanged.
    host.onLang = [self](const QString &code) {
        if (self)
            self->m_view->configure(code, self->m_view->host());
    };
    m_view = new CheckView(m_source.get(), lang, host, nullptr, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

// Members are destroyed before the QWidget base deletes its children, so leaving the view to its
// parent would free m_source while the view still points to it. Deleting it by hand also takes it
// off the child list, so it is not deleted twice.
V2CheckPage::~V2CheckPage()
{
    // The view goes first: it holds the source.
    delete m_view;
}
