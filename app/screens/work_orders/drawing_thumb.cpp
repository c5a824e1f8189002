/*
 * Draws a drawing's thumbnail tile, opens a peek dialog on a click, and passes the chosen file to
 * the viewer. The tile reads its JSON into a WorkOrderDrawing once, asks for its preview when
 * first shown, and repaints whenever its thumb source reports a change. In the peek, the large
 * panel, the file chips and the open button close the dialog with an index into the drawing's file
 * list. That index is then translated to a position among the openable files, because the viewer
 * receives just those. Badge measuring is shared between size hints and painting, so both must
 * keep using the same font and padding.
 */
#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/wo_palette.h"

#include "core/lang.h"
#include "core/session.h"
#include "l10n/s.h"
#include "screens/work_orders/thumb_source.h"
#include "screens/work_orders/wo_widgets.h"
#include "screens/work_orders/work_orders_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Preview size asked for a file chip: three times the 34 px square, the same factor DrawingThumb
// applies to its own size.
constexpr int kTilePreview = 102;
constexpr int kTileSquare = 34;
constexpr int kTileNameMax = 220;
constexpr int kPeekMaxWidth = 720;

qreal badgePx(bool large)
{
    return large ? 11 : 8.5;
}

QFont badgeFont(bool large)
{
    return KKitStyle::font(badgePx(large), QFont::Black);
}

// A missing file gets the flat-drawing icon, so callers may pass an empty hero.
QString placeholderIcon(const std::optional<DrawingFile> &file)
{
    return file && file->is3d ? QStringLiteral("view_in_ar") : QStringLiteral("architecture");
}

// The preview panel of the peek: 1.6 times as wide as high, placeholder icon, the preview at
// full size and the large badge; a click closes the peek with the first file.
class PeekPanel final : public KTappable {
public:
    PeekPanel(WorkOrderDrawing drawing, QWidget *parent = nullptr)
        : KTappable(parent), m_drawing(std::move(drawing)), m_source(new KThumbSource(this))
    {
        // The source is a child of the panel and goes away with it.
        setObjectName(QStringLiteral("drawing-peek-panel"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The height-for-width flag goes on a copy of the policy that is then set back, since
        // sizePolicy() returns a value. Together with the hasHeightForWidth() override it lets the
        // surrounding layout keep the panel's shape.
        QSizePolicy policy = sizePolicy();
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        // Connected before load() so that a change reported during the call still triggers a
        // repaint.
        connect(m_source, &KThumbSource::changed, this, qOverload<>(&QWidget::update));
        m_source->load(m_drawing.thumbUrl, 0);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // A panel 640 px wide becomes 400 px high; the size hint of 480 by 300 has the same ratio.
    [[nodiscard]] int heightForWidth(int w) const override { return qRound(w / 1.6); }
    [[nodiscard]] QSize sizeHint() const override { return {480, 300}; }
    [[nodiscard]] KThumbSource *source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 10, 10);
        p.fillPath(shape, wopal::kThumbGround);
        p.save();
        p.setClipPath(shape);
        const std::optional<DrawingFile> &hero = m_drawing.hero;
        const QRectF icon(width() / 2.0 - 32, height() / 2.0 - 32, 64, 64);
        // The placeholder goes down first and the preview is painted over it, so the icon stays
        // visible for as long as there is no image to cover it.
        KKitStyle::paintIcon(p, icon, KIcons::named(placeholderIcon(hero)), wopal::kLineStrong);
        kPaintFitted(p, QRectF(rect()).adjusted(8, 8, -8, -8), m_source->image());
        if (hero)
            drawings::paintBadge(p, QPointF(10, height() - 10), *hero, true);
        p.restore();
        paintFeedback(p);
    }

private:
    WorkOrderDrawing m_drawing;
    KThumbSource *m_source;
};

// Opens the viewer on the openable files and moves the start index to match the filtered list.
// With three files of which the first is not openable, index 2 becomes start 1. If the file at the
// index is itself not openable, or the index is outside the list, start stays 0 and the viewer
// begins with the first openable file. With nothing openable the coroutine ends without showing a
// viewer.
QCoro::Task<void> openDrawingFiles(QList<DrawingFile> files, int index, std::optional<QString> lang,
                                   QString label)
{
    QList<KViewerItem> items;
    int start = 0;
    for (int i = 0; i < files.size(); ++i) {
        if (!files.at(i).openable)
            continue;
        // Taken before the append, so the current item count is exactly the position this file is
        // about to get.
        if (i == index)
            start = int(items.size());
        items.append(drawingViewerItem(files.at(i)));
    }
    if (items.isEmpty())
        co_return;
    co_await kOpenViewer(std::move(items), start, std::move(lang), std::move(label));
}

// Builds the peek, waits for it to close and opens the chosen file. The context is held in a
// QPointer because the widget that asked for the peek, such as a tile in a refreshed list, can be
// destroyed while the dialog is up. All other arguments are taken by value, so they live in the
// coroutine frame across the wait.
QCoro::Task<void> runPeek(QPointer<QWidget> context, WorkOrderDrawing drawing,
                          std::optional<QString> lang, kjson::Object texts, QString label)
{
    if (!context)
        co_return;
    const DrawingTexts strings(texts, lang);
    const QList<DrawingFile> files = drawing.files;
    // The hero's name is used only if the label is blank and a hero exists; otherwise the label is
    // shown as it was given, untrimmed.
    const QString title = label.trimmed().isEmpty() && drawing.hero ? drawing.hero->name : label;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("drawing-peek"));
    content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 12, 12, 16);
    column->setSpacing(KTheme::kSpaceM);

    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("architecture")), 22, wopal::kModel),
                    0, Qt::AlignTop);
    auto *titleLabel =
        new KKitLabel(title, work_orders_type::kDrawingThumbTitleLabelPx, QFont::Bold, wopal::kInk);
    titleLabel->setObjectName(QStringLiteral("drawing-peek-title"));
    // Names come from data, so plain text keeps markup characters in them from being interpreted.
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setWordWrap(true);
    // Limits the wrapped title to two lines, with 2 px to spare; further lines are cut off.
    titleLabel->setMaximumHeight(QFontMetrics(titleLabel->font()).lineSpacing() * 2 + 2);
    head->addWidget(titleLabel, 1);
    QToolButton *close =
        kOverlayCloseButton(content, QStringLiteral("drawing-peek-close"), wopal::kSlate,
                            S::tIn(strings.baseLang(), QStringLiteral("viewer_close")));
    head->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(head);

    auto *panel = new PeekPanel(drawing);
    // The content widget is the connection's context object, so the lambda, which captures it,
    // cannot run after it has been destroyed.
    QObject::connect(panel, &QAbstractButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(0)); });
    column->addWidget(panel);

    // The count can exceed the files that were delivered. With a count of 12 and 5 files in the
    // list, the note speaks of 7 more.
    const qint64 count = drawing.count;
    if (files.size() < count) {
        auto *more =
            new KKitLabel(strings.t(QStringLiteral("more"))
                              .replace(QStringLiteral("%d"), QString::number(count - files.size())),
                          work_orders_type::kDrawingThumbMorePx, QFont::Medium, wopal::kSlate);
        more->setObjectName(QStringLiteral("drawing-peek-more"));
        more->setTextFormat(Qt::PlainText);
        more->setWordWrap(true);
        column->addWidget(more);
    }
    // A single file needs no chips, since the panel and the button already close with index 0.
    if (files.size() >= 2) {
        auto *chips = new QWidget;
        chips->setObjectName(QStringLiteral("drawing-peek-chips"));
        auto *flow = new KFlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < files.size(); ++i) {
            auto *tile = new DrawingFileTile(files.at(i));
            // The loop index is captured by value, and it counts in the unfiltered file list,
            // which is what openDrawingFiles() expects.
            QObject::connect(tile, &QAbstractButton::clicked, content,
                             [content, i] { KOverlayHost::close(content, QVariant(i)); });
            flow->addWidget(tile);
        }
        column->addWidget(chips);
    }

    auto *open = new QPushButton(KIcons::named(QStringLiteral("3d_rotation"), Qt::white),
                                 strings.t(QStringLiteral("open")));
    open->setObjectName(QStringLiteral("drawing-peek-open"));
    open->setMinimumHeight(48);
    open->setCursor(Qt::PointingHandCursor);
    // The selectors match on the object name set above, so renaming the button there without
    // changing them here drops its styling. The KCSS names have to be string literal macros,
    // because they are joined with the neighbouring literals at compile time.
    open->setStyleSheet(QStringLiteral(
        "QPushButton#drawing-peek-open{background:" KCSS_WO_MODEL ";color:white;border:none;"
        "border-radius:" KCSS_RADIUS_CONTROL ";font-weight:700;padding:0 16px;}"
        "QPushButton#drawing-peek-open:hover{background:" KCSS_WO_MODEL_HOVER ";}"));
    QObject::connect(open, &QPushButton::clicked, content,
                     [content] { KOverlayHost::close(content, QVariant(0)); });
    column->addWidget(open);

    KOverlayOptions options;
    options.radius = 14;
    options.maxWidth = kPeekMaxWidth;
    // The context was checked on entry and nothing has suspended since, so it can still be
    // dereferenced here. A window 600 px wide or more gets 40 px side gaps, a narrower one 12.
    options.sideGap = context->window()->width() >= 600 ? 40 : 12;
    options.edgeGap = 24;
    options.objectName = QStringLiteral("drawing-peek-surface");
    KOverlayHost *host = KOverlayHost::of(context);
    const std::optional<QVariant> chosen = co_await host->showDialog(content, options);
    // An empty result means the peek closed without a choice. The context is tested again because
    // it may have been destroyed during the wait; in that case no viewer is opened.
    if (!chosen || !context)
        co_return;
    co_await openDrawingFiles(files, chosen->toInt(), lang, label);
}

} // namespace

// ---- texts

DrawingTexts::DrawingTexts(kjson::Object texts, std::optional<QString> lang)
    : m_texts(std::move(texts))
{
    // The session language is used only when no language was passed at all; a language that is
    // present but empty does not fall back to it. The code is trimmed and lowercased before
    // matching, so " PT-BR" gives the base "pt". Whatever is neither Portuguese nor mapped to "jp"
    // ends up as "en".
    QString code = lang.value_or(QString());
    if (!lang && KSession::hasInstance())
        code = KSession::instance().lang();
    code = code.trimmed().toLower();
    if (code.startsWith(QLatin1String("pt")))
        m_base = QStringLiteral("pt");
    else if (KLang::fromIso(code) == QStringLiteral("jp"))
        m_base = QStringLiteral("jp");
    else
        m_base = QStringLiteral("en");
}

// Looks up a text in order of preference: a non-blank entry in the supplied texts, then the
// built-in string under the "drawing_" prefix, then the bare key. For "open" the built-in key is
// "drawing_open". Getting that same key back from the lookup counts as not found, so the prefix
// does not reach the screen.
QString DrawingTexts::t(const QString &key) const
{
    const QString server = kjson::trimmed(kjson::at(m_texts, kjson::jstr(key).c_str()));
    if (!server.isEmpty())
        return server;
    const QString full = QStringLiteral("drawing_") + key;
    const QString text = S::tIn(m_base, full);
    return text == full ? key : text;
}

// ---- drawing objects

namespace drawings {

// Gives the outer size of the badge, padding included. A large badge whose text is 20 px wide
// measures 32 px, from 6 px on either side. Without badge text the result is a default QSizeF, for
// which isEmpty() is true; the chip code tests exactly that to leave out the badge and its gap.
QSizeF badgeSize(const DrawingFile &file, bool large)
{
    const QString &text = file.badge;
    if (text.isEmpty())
        return {};
    const QFontMetricsF metrics(badgeFont(large));
    const QSizeF pad = large ? QSizeF(6, 2) : QSizeF(3, 1);
    return {metrics.horizontalAdvance(text) + 2 * pad.width(),
            metrics.height() * 1.1 + 2 * pad.height()};
}

void paintBadge(QPainter &p, const QPointF &bottomLeft, const DrawingFile &file, bool large)
{
    const QString &text = file.badge;
    if (text.isEmpty())
        return;
    const QSizeF size = badgeSize(file, large);
    // The given point is the lower left corner, so the box grows upwards from it and callers need
    // not know the badge's height to rest it on a bottom edge.
    const QRectF box(bottomLeft.x(), bottomLeft.y() - size.height(), size.width(), size.height());
    // Corners of 4, the text in the middle of the whole box (its padding is in the box's size).
    const QColor ground = file.is3d ? wopal::kMark : wopal::kBadgeShade;
    const KChipStyle style = kChip.withFont(badgePx(large), QFont::Black)
                                 .withRadius(4)
                                 .withPadding({})
                                 .withSlack(0)
                                 .withTone({Qt::white, ground, ground});
    kPaintChip(p, box, style, text);
}

// Paints the tile into an area larger than the square itself. The square sits in the lower left
// corner and the count bubble in the upper right, so the extra room lets the bubble stick out. A
// null drawing or one without a hero gives an outlined placeholder without a badge or bubble.
void paintTile(QPainter &p, const QRectF &area, const WorkOrderDrawing *drawing,
               const QImage &preview, qreal size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // For size 34 in a 40 by 40 area the square runs from 0.5 to 33.5 across and from 6.5 to 39.5
    // down. The half pixels centre the 1 px outline on whole pixels.
    const QRectF square(area.left() + 0.5, area.bottom() - size + 0.5, size - 1, size - 1);
    QPainterPath shape;
    shape.addRoundedRect(square, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
    if (!drawing || !drawing->hero) {
        p.setPen(QPen(wopal::kLineStrong, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
        const qreal icon = 0.38 * size;
        KKitStyle::paintIcon(
            p, QRectF(square.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
            KIcons::named(QStringLiteral("architecture")), wopal::kLineStrong);
        p.restore();
        return;
    }
    p.fillPath(shape, Qt::white);
    // This inner save holds the clip for the icon, preview and badge. It has to be restored before
    // the outline and bubble are drawn, or the outline would lose its outer half and the bubble
    // the part outside the square.
    p.save();
    p.setClipPath(shape);
    const qreal icon = 0.4 * size;
    KKitStyle::paintIcon(p,
                         QRectF(square.center() - QPointF(icon / 2, icon / 2), QSizeF(icon, icon)),
                         KIcons::named(placeholderIcon(drawing->hero)), wopal::kFaint);
    kPaintFitted(p, square.adjusted(2, 2, -2, -2), preview);
    paintBadge(p, QPointF(square.left() + 2, square.bottom() - 2), *drawing->hero, false);
    p.restore();
    p.setPen(QPen(wopal::kLine, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    const qint64 n = drawing->count;
    if (n > 1) {
        const QString text = QString::number(n);
        const QFont font = KKitStyle::font(work_orders_type::kPaintTilePx, QFont::Black);
        // The bubble is at least 16 px wide, which suits its height of 16. A number 6 px wide
        // would need 14 and gets 16, while one 14 px wide gets 22.
        const qreal w = qMax<qreal>(16, QFontMetricsF(font).horizontalAdvance(text) + 8);
        const QRectF bubble(area.right() - w, area.top(), w, 16);
        QPainterPath pill;
        pill.addRoundedRect(bubble, KTheme::kRadiusSmall, KTheme::kRadiusSmall);
        p.fillPath(pill, wopal::kBody);
        p.setPen(Qt::white);
        p.setFont(font);
        p.drawText(bubble, Qt::AlignCenter, text);
    }
    p.restore();
}

} // namespace drawings

// Shortens a name to at most 34 code points. Shorter names come back whole, with their extension;
// longer ones first lose an extension of 2 to 5 letters or digits, which may be enough. A name of
// 38 ending in ".step" comes back as its first 33.
QString drawingShortName(const QString &name)
{
    static const QRegularExpression extension(QStringLiteral("\\.[\\p{L}\\p{N}]{2,5}$"));
    // Lengths and cuts work on code points, not on QString's UTF-16 units, so a character stored
    // as a surrogate pair is counted once and not split.
    const auto points = [](const QString &s) { return s.toUcs4(); };
    const QList<uint> all = points(name);
    if (all.size() <= 34)
        return name;
    QString rest = name;
    const QRegularExpressionMatch match = extension.match(name);
    if (match.hasMatch())
        rest = name.left(match.capturedStart());
    const QList<uint> kept = points(rest);
    if (kept.size() <= 34)
        return rest;
    const auto text = [&kept](qsizetype from, qsizetype n) {
        return QString::fromUcs4(reinterpret_cast<const char32_t *>(kept.constData() + from), n);
    };
    // 11 from the start, the ellipsis and 22 from the end make 34. The end gets more room, so
    // names that differ only in their last part stay distinguishable. Since at least 35 remain
    // here, the two pieces cannot overlap.
    return text(0, 11) + QStringLiteral("…") + text(kept.size() - 22, 22);
}

KViewerItem drawingViewerItem(const DrawingFile &file)
{
    return projectFileItem(file.id, file.viewerName(), file.ticketId, {.size = file.size});
}

QCoro::Task<void> openDrawingViewer(QWidget *context, QList<kjson::Object> files, int index,
                                    std::optional<QString> lang, QString label)
{
    Q_UNUSED(context);
    QList<DrawingFile> read;
    // Each object yields one entry, so the caller's index still points to the same file after
    // reading.
    for (const kjson::Object &file : files)
        read.append(DrawingFile::fromJson(file));
    co_await openDrawingFiles(std::move(read), index, std::move(lang), std::move(label));
}

QCoro::Task<void> showDrawingPeek(QWidget *context, kjson::Object drawing,
                                  std::optional<QString> lang, kjson::Object texts, QString label)
{
    // The drawing is read before the first suspension, and the raw context pointer is turned into
    // a QPointer for the wait that follows.
    WorkOrderDrawing read = WorkOrderDrawing::fromJson(drawing);
    co_await runPeek(QPointer<QWidget>(context), std::move(read), std::move(lang), std::move(texts),
                     std::move(label));
}

// ---- tile

DrawingThumb::DrawingThumb(std::optional<kjson::Object> drawing, int size, kjson::Object texts,
                           std::optional<QString> lang, QString label, QWidget *parent)
    : KTappable(parent), m_drawing(drawing.value_or(kjson::Object())),
      m_read(WorkOrderDrawing::fromJson(m_drawing)), m_size(qMax(8, size)),
      m_texts(std::move(texts)), m_lang(std::move(lang)), m_label(std::move(label)),
      m_source(new KThumbSource(this))
{
    // The member m_read is built from m_drawing, and C++ initialises members in declaration order,
    // so m_drawing has to stay declared first in the class.
    setObjectName(QStringLiteral("drawing-thumb"));
    m_hasHero = m_read.hero.has_value();
    // sizeHint() depends on m_size, which is already set and at least 8 here.
    setFixedSize(sizeHint());
    const DrawingTexts strings(m_texts, m_lang);
    // Without a hero there is nothing to peek at, so the tile is not tappable and no click handler
    // is connected.
    if (!m_hasHero) {
        setTappable(false);
        setToolTip(strings.t(QStringLiteral("empty")).toHtmlEscaped());
        setAccessibleName(strings.t(QStringLiteral("empty")));
    } else {
        const QString tip =
            m_read.hero->name + QStringLiteral(" — ") + strings.t(QStringLiteral("thumb_tip"));
        setAccessibleName(tip);
        setToolTip(tip.toHtmlEscaped());
        setCursor(Qt::PointingHandCursor);
        connect(this, &QAbstractButton::clicked, this, &DrawingThumb::openPeek);
    }
    connect(m_source, &KThumbSource::changed, this, qOverload<>(&QWidget::update));
}

QSize DrawingThumb::sizeHint() const
{
    // The 6 px beyond the square are the room in which paintTile() lets the count bubble overhang
    // at the top and right.
    return {m_size + 6, m_size + 6};
}

void DrawingThumb::showEvent(QShowEvent *event)
{
    KTappable::showEvent(event);
    // Loading waits for the first show, so tiles that are built but not shown request nothing. The
    // flag keeps hiding and showing again from starting another load.
    if (m_started || !m_hasHero)
        return;
    m_started = true;
    m_source->load(m_read.thumbUrl, 3 * m_size);
}

void DrawingThumb::openPeek()
{
    if (!m_hasHero)
        return;
    // The returned task is not awaited: the slot returns at once and the coroutine carries on by
    // itself. It works on copies of the members, so it does not need this tile's data to outlive
    // the dialog.
    showDrawingPeek(this, m_drawing, m_lang, m_texts, m_label);
}

void DrawingThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    drawings::paintTile(p, QRectF(rect()), &m_read, m_source->image(), m_size);
    if (m_hasHero) {
        // Limits the tap feedback to the square, which starts 6 px down in the widget, and so
        // keeps it off the bubble's overhang.
        QPainterPath shape;
        shape.addRoundedRect(QRectF(0, 6, m_size, m_size), KTheme::kRadiusSmall,
                             KTheme::kRadiusSmall);
        p.setClipPath(shape);
        paintFeedback(p);
    }
}

// ---- file chip

DrawingFileTile::DrawingFileTile(DrawingFile file, QWidget *parent)
    : KTappable(parent), m_file(std::move(file)), m_short(drawingShortName(m_file.name)),
      m_source(new KThumbSource(this))
{
    // The short name was derived from m_file.name in the initialiser list, so m_file must be
    // declared before m_short. The accessible name keeps the full form.
    setObjectName(QStringLiteral("drawing-chip"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_file.name);
    setToolTip(accessibleName().toHtmlEscaped());
    connect(m_source, &KThumbSource::changed, this, qOverload<>(&QWidget::update));
}

// The widths add up in the order paintEvent() lays them out, so the two must change together. A
// name at the 220 px limit with a badge 30.2 px wide gives 6 + 34 + 8 + 220 + 8 + 39 = 315; the
// height is 46.
QSize DrawingFileTile::sizeHint() const
{
    const QFontMetrics metrics(KKitStyle::font(work_orders_type::kDrawingFileTilePx, QFont::Bold));
    const int name = qMin(kTileNameMax, metrics.horizontalAdvance(m_short));
    const QSizeF badge = drawings::badgeSize(m_file, true);
    // Rounded up so that a fractional badge width does not take space from the name and cause it
    // to be elided.
    const int badgeWidth = badge.isEmpty() ? 0 : int(std::ceil(badge.width())) + 8;
    return {6 + kTileSquare + 8 + name + 8 + badgeWidth, kTileSquare + 12};
}

void DrawingFileTile::showEvent(QShowEvent *event)
{
    KTappable::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // DXF files, in whatever letter case the kind is written, request no preview here and rely on
    // the icon.
    if (m_file.kind.toLower() != u"dxf")
        m_source->load(m_file.thumbUrl, kTilePreview);
}

void DrawingFileTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 9, 9);
    p.fillPath(shape, Qt::white);
    p.setPen(QPen(wopal::kLine, 1));
    p.drawPath(shape);

    const QRectF square(6, (height() - kTileSquare) / 2.0, kTileSquare, kTileSquare);
    QPainterPath squareShape;
    squareShape.addRoundedRect(square, 6, 6);
    p.save();
    p.setClipPath(squareShape);
    p.fillPath(squareShape, wopal::kThumbGround);
    const QString kind = m_file.kind.toLower();
    const QString icon = m_file.is3d      ? QStringLiteral("view_in_ar")
                         : kind == u"dxf" ? QStringLiteral("architecture")
                                          : QStringLiteral("insert_drive_file");
    KKitStyle::paintIcon(p, QRectF(square.center() - QPointF(8, 8), QSizeF(16, 16)),
                         KIcons::named(icon), wopal::kFaint);
    kPaintFitted(p, square, m_source->image());
    p.restore();

    const QFont font = KKitStyle::font(work_orders_type::kDrawingFileTilePx, QFont::Bold);
    p.setFont(font);
    p.setPen(wopal::kInk);
    const QSizeF badge = drawings::badgeSize(m_file, true);
    const qreal nameLeft = square.right() + 8;
    // The name ends 8 px before the badge, or 8 px before the right edge if there is none. In a
    // chip 315 px wide with a 30.2 px badge it runs from 48 to 268.8. On a very narrow chip the
    // width is held at 0 instead of going negative.
    const qreal nameRight = width() - 8 - (badge.isEmpty() ? 0 : badge.width() + 8);
    const QRectF nameBox(nameLeft, 0, qMax<qreal>(0, nameRight - nameLeft), height());
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font).elidedText(m_short, Qt::ElideRight, int(nameBox.width())));
    if (!badge.isEmpty())
        drawings::paintBadge(
            p, QPointF(width() - 8 - badge.width(), (height() + badge.height()) / 2.0), m_file,
            true);
    paintFeedback(p);
}
