/*
 * Shows the staff map of one department as a V2 page by joining a team map source to the V2 frame
 * and a staff board. The bridge forwards page and signature requests to the source and answers
 * detail and file operations with an error. The board reads the frame's current response through a
 * callback, hears of new data through onData, and supplies the map that screen places under the
 * header. A nudge from the source leads to a signature check.
 */
#include "kits/tv_presentation/team_map_view.h"

#include "core/detach.h"
#include "kits/tv_presentation/page_loop.h"

#include <QTimer>

// ---- the team map source as the frame sees it

class TeamMapView::Bridge final : public TvV2Source {
public:
    explicit Bridge(TeamMapSource *source) : m_source(source) {}
    QCoro::Task<kjson::Object> page(QString lang) override { return m_source->page(lang); }
    QCoro::Task<QString> sig() override { return m_source->sig(); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        // The co_return after the throw is not reached, but it makes this function a coroutine, so
        // the error travels in the task to the awaiting caller. The file operations below do the
        // same.
        throw VaduUnsupportedError("detail");
        co_return {};
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override
    {
        throw VaduUnsupportedError("fileMeta");
        co_return {};
    }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override
    {
        throw VaduUnsupportedError("filePage");
        co_return {};
    }
    QCoro::Task<QString> fileRaw(qint64, qint64) override
    {
        throw VaduUnsupportedError("fileRaw");
        co_return {};
    }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override
    {
        throw VaduUnsupportedError("fileModel");
        co_return {};
    }

private:
    TeamMapSource *m_source;
};

namespace team_map_view {

const kjson::Object kNoBlock;

} // namespace team_map_view

TeamMapView::TeamMapView(TeamMapSource *source, QString lang, VaduHost host, QString dept,
                         QWidget *parent)
    : V2View(new Bridge(source), std::move(lang), std::move(host), nullptr, parent),
      m_dept(std::move(dept))
{
    // The frame keeps the bridge's address; the view owns it.
    m_bridge.reset(static_cast<Bridge *>(V2View::source()));
    setObjectName(QStringLiteral("tv-team-map"));
    StaffBoardViewHost::Options options;
    // Asked anew on each call, so the board follows later responses; the shared empty object gives
    // the reference something lasting to name while there is no response.
    options.data = [this]() -> const kjson::Object & {
        return response() ? *response() : team_map_view::kNoBlock;
    };
    options.filters = true;
    options.dept = [this] { return m_dept; };
    options.up = QStringLiteral("tm_depts");
    m_host = std::make_unique<StaffBoardViewHost>(*this, std::move(options));
    m_board = std::make_unique<StaffBoard>(*m_host);
    // A nudge starts the change check, 300 ms later so that a burst makes one.
    auto *debounce = new QTimer(this);
    // Starting a running timer restarts it: nudges at 0 and 200 ms give one check at 500 ms.
    debounce->setSingleShot(true);
    debounce->setInterval(300);
    connect(debounce, &QTimer::timeout, this,
            [this] { kDetach(loop()->checkSig(), QStringLiteral("checking the team map")); });
    connect(source, &V2Pokes::poked, this, [debounce](const QString &name) {
        if (name == u"team_map")
            debounce->start();
    });
}

// Defined where Bridge is complete, as its unique_ptr needs. Members go in reverse order, so the
// board goes before the host it was built on.
TeamMapView::~TeamMapView() = default;

void TeamMapView::onData()
{
    m_board->staffOnData();
}

QString TeamMapView::nav(const QString &block, VaduKey key) const
{
    return m_board->staffNav(block, key);
}

void TeamMapView::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const StaffBoard &board = *m_board;
    QList<V2Item *> heroItems = heroLead();
    heroItems << heroTitle(m, board.ts(QStringLiteral("h_team")), board.ts(QStringLiteral("title")))
              << heroSide(m);
    V2Item *hero = heroBox(m, heroItems);
    hero->setParentItem(parent);
    hero->resize({box.width(), hero->size().height()});
    hero->setPos(box.topLeft());

    const staff_map::Board derived = m_board->derive();
    const qreal top = hero->size().height() + m.gap();
    // With a 66-pixel top, a 700-pixel box leaves 634 for the map; a 150-pixel box would leave 84,
    // so the map takes 120 and reaches past the box.
    const QSizeF mapSize(box.width(), std::max<qreal>(120, box.height() - top));
    auto *card = new V2Box(parent);
    card->radius = 14;
    card->fill = QColor(0xFFEEF2F7);
    card->border = QColor(0xFFDCE6F2);
    card->borderWidth = 1;
    card->setClip(true);
    const QString empty = m_board->staffLoc().isEmpty()
                              ? m_board->ts(QStringLiteral("map_empty"))
                              : m_board->ts(QStringLiteral("map_empty_filter"));
    card->setChild(m_board->staffMapView(derived, mapSize, empty));
    // Comes after setChild, which sizes the card to its child.
    card->resize(mapSize);
    card->setPos(box.left(), box.top() + top);
}

QWidget *vaduTeamMapView(TeamMapSource *source, const QString &lang, const VaduHost &host,
                         const QString &dept, QWidget *parent)
{
    return new TeamMapView(source, lang, host, dept, parent);
}
