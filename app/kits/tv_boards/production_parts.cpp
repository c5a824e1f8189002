/*
 * Holds the life cycle the production boards share, and a few helpers that make their scene
 * pieces. begin hands the derived board's build to the frame and starts watching visibility; from
 * then on a change of visibility reaches setRunning, which switches the one-second ticks and then
 * tells the board. A context comes in through setContext, which stores it, calls contextChanged
 * and asks the frame to rebuild.
 */
#include "kits/tv_boards/production_parts.h"

#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QVBoxLayout>

namespace tvp = tvb::production;

tvp::BoardBase::BoardBase(const TvBoardContext &context, const QColor &background, QWidget *parent)
    : TvBoard(parent), m_seconds(new tvb::Seconds(this)), m_context(context),
      m_frame(tvb::boardScale(this, background))
{
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
}

tvp::BoardBase::~BoardBase()
{
    // The widget is hidden again as it goes: the board must not hear of it half destroyed.
    disconnect(m_visibility);
    m_running = false;
    m_seconds->setRunning(false);
}

void tvp::BoardBase::begin()
{
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    m_visibility = tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

void tvp::BoardBase::setContext(const TvBoardContext &context)
{
    // Maps are compared by pointer, not by content: an equal map in a new object counts as new,
    // and so does a null one.
    const bool newMap = !context.data || context.data != m_context.data;
    const bool sameHost = context.host.baseUrl == m_context.host.baseUrl &&
                          context.host.hostFlag == m_context.host.hostFlag;
    m_context = context;
    if (!newMap && sameHost && !buildsOnSameMap())
        return;
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    // The hook runs once m_context is set, so data() already answers the new map, and before the
    // rebuild that draws from it.
    contextChanged(newMap);
    m_frame->rebuild();
}

void tvp::BoardBase::flush()
{
    m_frame->flush();
}

void tvp::BoardBase::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    m_seconds->setRunning(running);
    runningChanged(running);
}

V2Box *tvp::plate(QColor fill, qreal radius, QColor border)
{
    auto *box = new V2Box;
    box->fill = fill;
    box->radius = radius;
    // A fully transparent border, the default, leaves the box's own border settings untouched.
    if (border.alpha() > 0) {
        box->border = border;
        box->borderWidth = 1;
    }
    return box;
}

V2Item *tvp::holder(QSizeF size)
{
    auto *item = new V2Item;
    item->resize(size);
    return item;
}

tvb::IconItem *tvp::icon(char32_t codepoint, qreal side, QColor color)
{
    tvb::BoardIcon glyph;
    glyph.glyph = VaduIcon{codepoint};
    return new tvb::IconItem(glyph, side, color);
}

qreal tvp::heroLogo(const QString &logo, const BoardHost &host, QGraphicsItem *bar, qreal x,
                    qreal height)
{
    if (logo.isEmpty())
        return x;
    tvb::Avatar::Config picture;
    picture.photo = logo;
    picture.size = 105;
    picture.height = 34;
    picture.radius = 0;
    picture.contain = true;
    picture.placeholder = false;
    picture.decodeWidth = 210;
    auto *image = new tvb::Avatar(picture, host);
    image->setObjectName(QStringLiteral("logo"));
    place(image, bar, x, (height - 34) / 2, 105);
    // With x = 12 the title starts at 12 + 105 + 16 = 133; without a logo it stays at 12.
    return x + 105 + 16;
}
