/*
 * Shows a sample screen of the TV kit's parts under an app bar: a header band with a clock, a
 * rail, avatars, live dots, two icon sets and a line of sizes. The constructor hands the frame two
 * callbacks, one that fills a root item from the current metrics and one that takes remote keys.
 * Cursor and selection live in the page, not in the rail, so key presses, rail selections and a
 * new build all work from the same two numbers. The build runs top to bottom, with a running
 * height that places each section under the last.
 */
#include "kits/tv_frame/check_page.h"

#include "core/config.h"
#include "core/session.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "kits/tv_frame/tv_rail.h"
#include "ui/kit/panes.h"

#include <QGraphicsSimpleTextItem>
#include <QPainter>
#include <QVBoxLayout>

namespace {

/// A painted box: filled rounded rectangle.
class CheckPanel final : public QGraphicsRectItem {
public:
    CheckPanel(const QRectF &box, const QColor &fill, qreal radius, QGraphicsItem *parent)
        : QGraphicsRectItem(box, parent), m_radius(radius)
    {
        setBrush(fill);
        setPen(QPen(QColor(tv_frame_style::kCheckPanelLavender), 1));
    }

    // Replaces the base class painting, which draws square corners. Pen and brush are read from
    // the item at paint time, so a caller can still change either after construction; a radius of
    // 0 gives a plain rectangle.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen());
        painter->setBrush(brush());
        painter->drawRoundedRect(rect(), m_radius, m_radius);
    }

private:
    qreal m_radius;
};

/// One solid-font icon in a square.
class IconTile final : public QGraphicsItem {
public:
    IconTile(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent)
        : QGraphicsItem(parent), m_icon(icon), m_side(side), m_color(color)
    {
    }
    // The square starts at the item's own origin, so `setPos` places its top left corner, and the
    // icon is painted into exactly this area.
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_side, m_side}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        m_icon.paint(*painter, boundingRect(), m_side, m_color);
    }

private:
    VaduIcon m_icon;
    qreal m_side;
    QColor m_color;
};

// Builds a person record for the avatars. An empty argument leaves its key out instead of storing
// an empty text, so `person("", "", "K")` holds just `initial`. The arguments are dereferenced at
// once and must not be null.
kjson::Object person(const char *name, const char *photo = "", const char *initial = "")
{
    kjson::Object p;
    if (*name)
        p["name"] = name;
    if (*photo)
        p["photo"] = photo;
    if (*initial)
        p["initial"] = initial;
    return p;
}

} // namespace

// Makes one line of plain text, owned by `parent`. It stays at the parent's origin until the
// caller moves it.
QGraphicsSimpleTextItem *vaduCheckText(const QString &line, qreal size, int weight, QColor color,
                                       QGraphicsItem *parent)
{
    auto *item = new QGraphicsSimpleTextItem(line, parent);
    item->setFont(vaduFont(size, weight));
    item->setBrush(color);
    return item;
}

VaduCheckPage::VaduCheckPage(QWidget *parent)
    : QWidget(parent), m_frame(new VaduFrame(this)), m_progress(new VaduProgress(this))
{
    setObjectName(QStringLiteral("tv-kit-check"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new KAppBar(QStringLiteral("TV kit"), this));
    layout->addWidget(m_frame, 1);
    // A fixed value for the progress object. The page owns it, so the same object is handed to the
    // rail on each build.
    m_progress->setValue(0.6);
    // The photo paths used in `build` carry no host, so the base address is set before the builder
    // is installed.
    vaduSetBaseUrl(KConfig::baseUrl());
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    // Up and down move the cursor over the rail, OK selects the entry under it.
    m_frame->setRemoteKey([this](VaduKey key) {
        // The cursor stops at both ends instead of wrapping: down on entry 4 gives 5, clamped back
        // to 4. The upper bound is the last index of the rail's five items and must change with
        // them.
        if (key == VaduKey::up || key == VaduKey::down)
            m_cursor = std::clamp(m_cursor + (key == VaduKey::down ? 1 : -1), 0, 4);
        else if (key == VaduKey::ok)
            m_selected = m_cursor;
        else
            return false;
        // Keys may change the numbers while there is no rail; the next build then starts from
        // them. Keys other than up, down and OK have already returned false.
        if (m_rail)
            m_rail->setSelection(m_selected, m_cursor);
        return true;
    });
}

void VaduCheckPage::build(QGraphicsWidget *root, const VaduMetrics &m)
{
    // Read on each build, so a rebuild uses the session's current language. It reaches the clock
    // alone; the captions here are fixed texts.
    const QString lang = KSession::instance().lang();
    const qreal pad = m.padX() * 2;
    // Header band.
    const qreal bandHeight = m.clock() + 30;
    auto *band = new CheckPanel(QRectF(0, 0, m.w, bandHeight),
                                QColor(tv_frame_style::kVaduCheckPageBuildBandBlack), 0, root);
    // Drops the outline set by the panel's constructor, so the band has no border along the
    // frame's edges.
    band->setPen(Qt::NoPen);
    auto *title = vaduCheckText(QStringLiteral("Production monitor"), m.h1(), 900, Qt::white, band);
    // Centres the title, taking its line as 1.3 times the font size: in a band 70 high with a 30
    // font, the line counts as 39 and starts at 15.5.
    title->setPos(pad, (bandHeight - m.h1() * 1.3) / 2);
    auto *clock = new VaduClock(0, lang, m.clock(), 10.5, band);
    clock->setPos(m.w - pad - clock->boundingRect().width(),
                  (bandHeight - clock->boundingRect().height()) / 2);

    // Rail.
    const qreal top = bandHeight + m.gap() * 2;
    TvRail::Config rail;
    // Order matters: selection and cursor are indexes into this list.
    rail.items = {
        {QStringLiteral("map"), QStringLiteral("Live map"), QStringLiteral("map"), {}},
        {QStringLiteral("tasks"), QStringLiteral("Tasks"), QStringLiteral("list-checks"),
         QStringLiteral("FLOOR")},
        {QStringLiteral("cal"), QStringLiteral("Calendar"), QStringLiteral("calendar-range"),
         QStringLiteral("FLOOR")},
        {QStringLiteral("ship"), QStringLiteral("Deliveries"), QStringLiteral("truck"),
         QStringLiteral("SALES")},
        {QStringLiteral("deal"), QStringLiteral("商談"), QStringLiteral("handshake"),
         QStringLiteral("SALES")},
    };
    // Each build makes a new rail, so it is given the page's current state; otherwise a rebuild
    // would lose the selection.
    rail.selected = m_selected;
    rail.cursor = m_cursor;
    rail.progress = m_progress;
    rail.width = 92;
    rail.fontSize = 12;
    rail.iconSize = 22;
    // A frame exactly 800 high still counts as compact.
    rail.compact = m.h <= 800;
    rail.onSelect = [this](int index) {
        // Selecting from the rail moves the cursor along with the selection, so the next up or
        // down key continues from that entry.
        m_selected = m_cursor = index;
        if (m_rail)
            m_rail->setSelection(m_selected, m_cursor);
    };
    // The height leaves the same double gap below the rail as above it. Storing the pointer lets
    // the key and select callbacks reach this rail.
    m_rail = new TvRail(rail, m.h - top - m.gap() * 2, root);
    m_rail->setPos(pad, top);

    // Avatars.
    const qreal left = pad + rail.width + m.gap() * 3;
    // Running top of the current section; a caption takes 1.6 times its font size, so a 20 font
    // moves it down 32.
    qreal y = top;
    auto *caption = vaduCheckText(QStringLiteral("Avatars"), m.h3(), 800,
                                  QColor(tv_frame_style::kVaduCheckPageBuildCaptionBlack), root);
    caption->setPos(left, y);
    y += m.h3() * 1.6;
    const qreal av = m.av() * 1.6;
    const kjson::Object people[] = {
        person("Ana Souza", "/api/mobile/brisel/v1/tv_people_photo.php?id=3"),
        person("ana"),
        person("", "", "K"),
        person("Greyed Out", "/api/mobile/brisel/v1/tv_people_photo.php?id=5"),
        person("😀 Smile"),
        person("佐藤 花子"),
    };
    qreal x = left;
    int n = 0;
    for (const kjson::Object &p : people) {
        VaduAvatar::Options options;
        // Picks the fourth record by position, so reordering the list moves the greyed look to
        // another person.
        if (n == 3) {
            options.opacity = 0.7;
            options.greyed = true;
        }
        auto *avatar = new VaduAvatar(&p, av, options, root);
        avatar->setPos(x, y);
        x += av + m.gap() * 2;
        ++n;
    }
    // An avatar with no person at all, placed one step after the six records. With avatars 80 wide
    // and a gap of 10, a step is 100, so it sits at `left + 600`.
    auto *none = new VaduAvatar(nullptr, av, root);
    none->setPos(x, y);
    x += av + m.gap() * 2;
    VaduAvatar::Options tinted;
    tinted.icon = Fa::icon(u"truck-fast");
    tinted.background = QColor(tv_frame_style::kVaduCheckPageBuildBackgroundRoyalBlue);
    // This record has a photo while the options also set an icon, which puts both on one avatar.
    const kjson::Object withPhoto =
        person("Icon wins", "/api/mobile/brisel/v1/tv_people_photo.php?id=4");
    auto *icon = new VaduAvatar(&withPhoto, av, tinted, root);
    icon->setPos(x, y);

    // Live dots.
    y += av + m.gap() * 3;
    auto *dots = vaduCheckText(QStringLiteral("Live / offline"), m.fs(), 700,
                               QColor(tv_frame_style::kVaduCheckPageBuildDotsBlack), root);
    dots->setPos(left, y);
    auto *live = new VaduPulse(true, 9, true, root);
    // The dots sit at fixed offsets that don't grow with the font, so the caption has to fit
    // within 150.
    live->setPos(left + 150, y + m.fs() * 0.7);
    auto *off = new VaduPulse(false, 9, true, root);
    off->setPos(left + 190, y + m.fs() * 0.7);

    // Solid icons.
    y += m.fs() * 2 + m.gap() * 2;
    auto *iconsCaption =
        vaduCheckText(QStringLiteral("Icons"), m.h3(), 800,
                      QColor(tv_frame_style::kVaduCheckPageBuildIconsCaptionBlack), root);
    iconsCaption->setPos(left, y);
    y += m.h3() * 1.6;
    // Full class strings, as opposed to the bare name given to `Fa::icon` above. They mix style
    // prefixes, older names such as `fa-jpy`, and an unknown name placed before `fa-user`.
    const char *const classes[] = {"fa-solid fa-truck",
                                   "fa-regular fa-clock",
                                   "fa-fw fa-no-such-icon fa-user",
                                   "fa-cubes",
                                   "fa-truck-fast",
                                   "fa-map-location-dot",
                                   "fa-box-open",
                                   "fa-file-circle-check",
                                   "fa-jpy",
                                   "fa-shield-alt",
                                   "fa-a",
                                   "",
                                   "fa-industry",
                                   "fa-screwdriver-wrench"};
    x = left;
    for (const char *cls : classes) {
        auto *tile =
            new IconTile(vaduIcon(QString::fromLatin1(cls)), m.halfIcon(),
                         QColor(tv_frame_style::kVaduCheckPageBuildTileDarkSlateBlue), root);
        tile->setPos(x, y);
        // Icons run in a single row without wrapping, so each added entry makes the row wider.
        x += m.halfIcon() + m.gap() * 2;
    }

    // Line icons.
    y += m.halfIcon() + m.gap() * 3;
    auto *lineCaption =
        vaduCheckText(QStringLiteral("Line icons"), m.h3(), 800,
                      QColor(tv_frame_style::kVaduCheckPageBuildLineCaptionBlack), root);
    lineCaption->setPos(left, y);
    y += m.h3() * 1.6;
    // Includes the five icons used by the rail, shown here at the larger page size.
    const char *const names[] = {"map",
                                 "list-checks",
                                 "calendar-range",
                                 "truck",
                                 "table-2",
                                 "clipboard-list",
                                 "circle-dollar-sign",
                                 "chart-column-big",
                                 "layout-dashboard",
                                 "handshake",
                                 "drafting-compass"};
    x = left;
    for (const char *name : names) {
        auto *icon =
            new LucideIcon(QString::fromLatin1(name), m.halfIcon(),
                           QColor(tv_frame_style::kVaduCheckPageBuildIconRoyalBlue), 2, root);
        icon->setPos(x, y);
        x += m.halfIcon() + m.gap() * 2;
    }

    // Metrics.
    y += m.halfIcon() + m.gap() * 3;
    // Each `arg` fills the lowest marker left, so the calls must follow the order of the text. The
    // height keeps one decimal: 1080 reads as 1080.0.
    auto *sizes = vaduCheckText(QStringLiteral("frame %1 × %2 · fs %3 · row %4 · av %5 · clock %6")
                                    .arg(m.w)
                                    .arg(m.h, 0, 'f', 1)
                                    .arg(m.fs())
                                    .arg(m.row())
                                    .arg(m.av())
                                    .arg(m.clock()),
                                m.fsS(), 400,
                                QColor(tv_frame_style::kVaduCheckPageBuildSizesSlateGray), root);
    sizes->setPos(left, y);
}
