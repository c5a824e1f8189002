/*
 * Shows the pieces of a ticket as cards, either inside another page or in a bottom sheet.
 * PieceDetailList starts its load on the first show; fetch() stores the outcome in `m_failed`,
 * `m_pieces` and `m_pieceRows`, and when the load cycle reports its end, rebuild() turns that
 * state into a retry row, an empty text or cards. Each PieceCard lays out one piece, and its
 * PieceDrawingThumb tiles fetch their own previews and open the viewer on the full set of
 * drawings. A focused material has its cards put first and scrolled into view once the layout has
 * settled.
 */
#include "screens/work_orders/piece_detail.h"
#include "screens/work_orders/wo_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/work_orders/thumb_source.h"
#include "screens/work_orders/wo_widgets.h"
#include "screens/work_orders/work_orders_type.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The piece views' own colours.

struct ChipTone {
    // Also the source of the chip's border, which chip() draws in this colour at 35% opacity.
    QColor text;
    QColor fill;
};
const ChipTone kCutTone{KRole::kWarningDeep, KRole::kWarningTint};
const ChipTone kProcTone{KRole::kAccentDeep, KRole::kAccentTint};
const ChipTone kReuseTone{KRole::kSuccessDeep, KRole::kSuccessTint};
const ChipTone kRestTone{KRole::kTextSecondary, KRole::kSurfaceMuted};

constexpr int kTileWidth = 132;
constexpr int kTileHeight = 110;
constexpr int kTileDecode = 400;
// The limit is inclusive: a card 640 wide uses two columns, one 639 wide stacks them.
constexpr int kWideCard = 640;

KKitLabel *text(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                bool wrap = true)
{
    auto *label = new KKitLabel(value, px, weight, color);
    // Keeps server text literal: a name holding "<b>" is shown as typed and not read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(wrap);
    return label;
}

// Returns the box and hands its layout out through `flowOut`, which must not be null. The layout
// belongs to the box and goes with it.
QWidget *flowBox(KFlowLayout **flowOut, int gap)
{
    auto *box = new QWidget;
    auto *flow = new KFlowLayout(box, gap, gap);
    flow->setContentsMargins(0, 0, 0, 0);
    *flowOut = flow;
    return box;
}

// A box painted in its fill and border around its content: a style sheet per box would parse
// and polish for every chip and fact of a long parts list.
KPaintedBox *paintedBox(const QColor &fill, const QColor &line, qreal radius, const QMargins &pad)
{
    // An invalid `line` means no border, so its width becomes 0.
    auto *box = new KPaintedBox(fill, line, line.isValid() ? 1 : 0, radius);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(pad);
    column->setSpacing(1);
    return box;
}

QWidget *chip(const QString &value, const ChipTone &tone)
{
    QColor border = tone.text;
    border.setAlphaF(0.35);
    KPaintedBox *box = paintedBox(tone.fill, border, 6, QMargins(10, 5, 10, 5));
    box->setObjectName(QStringLiteral("piece-chip"));
    box->layout()->addWidget(
        text(value, work_orders_type::kPieceDetailTextPx, QFont::Bold, tone.text));
    return box;
}

QWidget *factBox(const pieces::Fact &fact)
{
    KPaintedBox *box = paintedBox(KRole::kSurfaceSubtle, KRole::kBorder, 6, QMargins(9, 5, 9, 6));
    box->setObjectName(QStringLiteral("piece-fact"));
    box->layout()->addWidget(text(fact.label, work_orders_type::kPieceDetailFactLabelPx,
                                  QFont::Medium, wopal::kMuted, false));
    box->layout()->addWidget(
        text(fact.value, work_orders_type::kPieceDetailFactPx, QFont::DemiBold, wopal::kInk));
    return box;
}

QWidget *section(const QString &icon, const QColor &color, const QString &title, QWidget *content)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *head = new QHBoxLayout;
    head->setSpacing(6);
    head->addWidget(new KIconView(KIcons::named(icon), 18, color));
    head->addWidget(text(title, work_orders_type::kPieceDetailTitlePx, QFont::Bold, color, false),
                    1);
    column->addLayout(head);
    column->addWidget(content);
    return box;
}

// `tones` is either empty, when `tone` colours every chip, or has one entry for each text, since
// it is read by the same index. Without texts the result is a plain label showing `none`.
QWidget *chipsOr(const QList<QString> &texts, const ChipTone &tone, const QString &none,
                 const QList<ChipTone> &tones = {})
{
    if (texts.isEmpty())
        return text(none, work_orders_type::kPieceDetailNonePx, QFont::Normal, wopal::kMuted);
    KFlowLayout *flow = nullptr;
    QWidget *box = flowBox(&flow, 6);
    for (int i = 0; i < texts.size(); ++i)
        flow->addWidget(chip(texts.at(i), tones.isEmpty() ? tone : tones.at(i)));
    return box;
}

QWidget *noDrawingBox(const QString &label)
{
    auto *box = new KPaintedBox(KRole::kSurfaceSubtle, KRole::kBorderStrong, 1, 6);
    box->setObjectName(QStringLiteral("piece-no-drawing"));
    // Same size as a drawing tile, so a card without drawings keeps the look of one with a single
    // tile.
    box->setFixedSize(kTileWidth, kTileHeight);
    auto *column = new QVBoxLayout(box);
    column->setAlignment(Qt::AlignCenter);
    auto *icon =
        new KIconView(KIcons::named(QStringLiteral("image_not_supported")), 30, wopal::kFaint);
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *caption =
        text(label, work_orders_type::kPieceDetailLabelPx, QFont::Medium, wopal::kMuted);
    caption->setAlignment(Qt::AlignCenter);
    column->addWidget(caption);
    return box;
}

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references to the caller's objects could dangle once it suspends.
QCoro::Task<kjson::Object> apiLoad(QString path, kjson::Object query)
{
    const QString url = KConfig::baseUrl() + path;
    kjson::Object answer = co_await KApi::instance().get(url, std::move(query));
    co_return answer;
}

QScrollArea *enclosingScroll(const QWidget *widget)
{
    // Starts at the parent, so a scroll area passed in does not find itself. The nearest enclosing
    // one wins when they are nested.
    for (QWidget *w = widget ? widget->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            return area;
    }
    return nullptr;
}

} // namespace

PieceLoader pieceApiLoader()
{
    return [](QString path, kjson::Object query) {
        return apiLoad(std::move(path), std::move(query));
    };
}

// ---- drawing tile

PieceDrawingThumb::PieceDrawingThumb(kjson::Object drawing, QList<kjson::Object> drawings,
                                     QString lang, QString title, QWidget *parent)
    : KTappable(parent), m_drawing(PieceDrawing::fromJson(drawing)),
      m_drawings(std::move(drawings)), m_lang(std::move(lang)), m_title(std::move(title)),
      m_source(new KThumbSource(this))
{
    setObjectName(QStringLiteral("piece-drawing"));
    setFixedSize(kTileWidth, kTileHeight);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(m_drawing.name);
    // A tooltip renders text that looks like rich text, so tags in a drawing's name are escaped to
    // show as typed.
    setToolTip(accessibleName().toHtmlEscaped());
    // The source loads in the background; each change it reports, an arrived image included, only
    // asks for a repaint, and paintEvent() reads the state afresh.
    connect(m_source, &KThumbSource::changed, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, &PieceDrawingThumb::open);
}

// The preview is requested on the first show and not in the constructor, so tiles that are never
// shown cost no load. `m_started` keeps later shows from asking again.
void PieceDrawingThumb::showEvent(QShowEvent *event)
{
    KTappable::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    m_source->load(m_drawing.thumbnailUrl, kTileDecode);
}

void PieceDrawingThumb::open()
{
    // Passes the drawing as it came, because pieceDrawingScreen() finds the starting page by
    // comparing it with the entries of `m_drawings`.
    kPushViewer(pieceDrawingScreen(m_drawing.entry, m_lang, m_title, m_drawings));
}

void PieceDrawingThumb::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so that the 1 px border drawn along this path falls on whole pixels
    // inside the tile.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, 6, 6);
    p.fillPath(shape, Qt::white);
    p.save();
    p.setClipPath(shape);
    const KThumbSource::State state = m_source->state();
    // An image in hand wins over the state, so it stays visible even if the source reports
    // loading. Without one, loading gives the spinner and any other state the icon with the kind.
    if (!m_source->image().isNull()) {
        kPaintFitted(p, box.adjusted(2, 2, -2, -2), m_source->image());
    } else if (state == KThumbSource::State::Loading) {
        kPaintSpinner(p, box.center(), 22, wopal::kFaint);
    } else {
        // The kind view: an icon above the kind in upper case.
        const QString &kind = m_drawing.kind;
        const bool pdf = kind.toLower() == u"pdf";
        // 34 square and centred across; its top lies 26 above the middle, which leaves it ending 8
        // below and makes room for the line of text under it.
        const QRectF icon(box.center().x() - 17, box.center().y() - 26, 34, 34);
        KKitStyle::paintIcon(
            p, icon,
            KIcons::named(pdf ? QStringLiteral("picture_as_pdf") : QStringLiteral("architecture")),
            wopal::kFaint);
        p.setPen(wopal::kMuted);
        p.setFont(KKitStyle::font(work_orders_type::kPieceDrawingThumbPx, QFont::Bold));
        p.drawText(QRectF(box.left() + 4, icon.bottom() + 4, box.width() - 8, 18),
                   Qt::AlignHCenter | Qt::AlignTop, kind.toUpper());
    }
    // The zoom mark in the lower right corner.
    const QRectF mark(box.right() - 26, box.bottom() - 26, 22, 22);
    QPainterPath markShape;
    markShape.addRoundedRect(mark, 5, 5);
    p.fillPath(markShape, kCssColor(KCSS_TEXT, 0x99));
    KKitStyle::paintIcon(p, mark.adjusted(3, 3, -3, -3), KIcons::named(QStringLiteral("zoom_in")),
                         Qt::white);
    // Lifts the clip before the border is drawn; with it still set, the outer half of the line
    // would be cut away.
    p.restore();
    p.setPen(QPen(wopal::kLineStrong, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
    // Comes last so that the feedback lies over the picture and the border.
    paintFeedback(p);
}

KFileViewerScreen *pieceDrawingScreen(const kjson::Object &drawing, QString lang, QString title,
                                      const QList<kjson::Object> &drawings)
{
    // Without a list the viewer gets the tapped drawing alone, so there is at least one item to
    // show.
    const QList<kjson::Object> list = drawings.isEmpty() ? QList<kjson::Object>{drawing} : drawings;
    QList<KViewerItem> items;
    items.reserve(list.size());
    // Stays 0 when the drawing is not found in the list, and the viewer then opens at the first
    // item.
    int start = 0;
    for (int i = 0; i < list.size(); ++i) {
        items.append(pieceDrawingItem(list.at(i)));
        if (list.at(i) == drawing && start == 0)
            start = i;
    }
    return new KFileViewerScreen(std::move(items), start, std::move(lang), std::move(title));
}

// ---- card

PieceCard::PieceCard(kjson::Object piece, QString lang, bool highlighted, QString badge,
                     QWidget *parent)
    : QWidget(parent), m_piece(std::move(piece)), m_row(PieceRow::fromJson(m_piece)),
      m_highlighted(highlighted)
{
    setObjectName(QStringLiteral("piece-card"));
    const PieceStrings strings(lang);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 14, 14, 14);
    outer->setSpacing(10);

    // Head row: the number block and the names.
    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceM);
    auto *number = new KPaintedBox(wopal::kStrong, QColor(), 0, 8);
    number->setObjectName(QStringLiteral("piece-number"));
    number->setMinimumWidth(64);
    auto *numberColumn = new QVBoxLayout(number);
    numberColumn->setContentsMargins(10, 6, 10, 6);
    numberColumn->setSpacing(0);
    auto *no = text(QStringLiteral("No."), work_orders_type::kPieceDetailNoPx, QFont::DemiBold,
                    KRole::kBorder, false);
    no->setAlignment(Qt::AlignHCenter);
    auto *digits =
        text(m_row.number, work_orders_type::kPieceDetailDigitsPx, QFont::Black, Qt::white, false);
    digits->setObjectName(QStringLiteral("piece-no"));
    digits->setAlignment(Qt::AlignHCenter);
    numberColumn->addWidget(no);
    numberColumn->addWidget(digits);
    head->addWidget(number, 0, Qt::AlignTop);

    auto *names = new QVBoxLayout;
    names->setSpacing(3);
    // An empty badge builds no pill; PieceDetailList gives a text only to the cards of the focused
    // material.
    if (!badge.isEmpty()) {
        auto *pill = new KPaintedBox(wopal::kWarn.line, QColor(), 0, 4);
        pill->setObjectName(QStringLiteral("piece-badge"));
        auto *pillRow = new QVBoxLayout(pill);
        pillRow->setContentsMargins(7, 1, 7, 1);
        pillRow->addWidget(
            text(badge, work_orders_type::kPieceDetailBadgePx, QFont::Bold, Qt::white, false));
        names->addWidget(pill, 0, Qt::AlignLeft);
    }
    const QString &mark = m_row.mark;
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(0);
    // The row has no spacing of its own, so the two spaces after the mark form the gap to the
    // name. Without a mark the name starts flush left.
    if (!mark.isEmpty())
        nameRow->addWidget(text(mark + QStringLiteral("  "), work_orders_type::kPieceDetailMarkPx,
                                QFont::Bold, wopal::kMark, false),
                           0, Qt::AlignTop);
    auto *name =
        text(m_row.name, work_orders_type::kPieceDetailRowNamePx, QFont::Bold, wopal::kInk);
    name->setObjectName(QStringLiteral("piece-name"));
    nameRow->addWidget(name, 1);
    names->addLayout(nameRow);
    const QString quantity = pieces::quantityLine(m_piece);
    if (!quantity.isEmpty())
        names->addWidget(text(quantity, work_orders_type::kPieceDetailQuantityPx, QFont::Bold,
                              wopal::kWarn.fg, false));
    // Takes up spare height when the number block is taller than the names, which keeps the names
    // at the top.
    names->addStretch(1);
    head->addLayout(names, 1);
    outer->addLayout(head);

    // Facts and sections.
    auto *details = new QWidget;
    auto *detailColumn = new QVBoxLayout(details);
    detailColumn->setContentsMargins(0, 0, 0, 0);
    detailColumn->setSpacing(KTheme::kSpaceM);
    const QList<pieces::Fact> facts = pieces::facts(m_piece, strings);
    if (!facts.isEmpty()) {
        KFlowLayout *flow = nullptr;
        QWidget *box = flowBox(&flow, 8);
        box->setObjectName(QStringLiteral("piece-facts"));
        for (const pieces::Fact &fact : facts)
            flow->addWidget(factBox(fact));
        detailColumn->addWidget(box);
    }
    // A member that is missing or cannot be read counts as an empty list here. The strict check
    // belongs to readAnswer(), while a card can be built from any object.
    const auto listOf = [this](const char *member) {
        return kjson::objectList(kjson::at(m_piece, member)).value_or(QList<kjson::Object>());
    };
    QList<QString> cuts;
    for (const kjson::Object &entry : listOf("cut"))
        cuts << pieces::procText(entry);
    // The cut and processing sections are present even when empty, with a text that says so,
    // whereas the next route below appears only when there is one.
    detailColumn->addWidget(section(QStringLiteral("content_cut"), wopal::kWarn.fg,
                                    strings.t("cut"),
                                    chipsOr(cuts, kCutTone, strings.t("no_cut"))));
    QList<QString> procs;
    for (const kjson::Object &entry : listOf("instructions"))
        procs << pieces::procText(entry);
    detailColumn->addWidget(section(QStringLiteral("build"), wopal::kProcess, strings.t("proc"),
                                    chipsOr(procs, kProcTone, strings.t("no_proc"))));
    const QString next = kjson::trimmed(kjson::at(m_piece, "next_route"));
    if (!next.isEmpty())
        detailColumn->addWidget(section(
            QStringLiteral("route"), wopal::kModel, strings.t("next"),
            text(next, work_orders_type::kPieceDetailNextPx, QFont::Medium, wopal::kStrong)));
    const QList<kjson::Object> offcuts = listOf("offcuts");
    QWidget *rest = nullptr;
    if (offcuts.isEmpty()) {
        rest = text(strings.t("no_rest"), work_orders_type::kPieceDetailRestPx, QFont::Normal,
                    wopal::kMuted);
    } else {
        QList<QString> texts;
        QList<ChipTone> tones;
        for (const kjson::Object &entry : offcuts) {
            texts << pieces::offcutText(entry, strings);
            // Green needs the literal true. False and unknown share the muted tone, and only the
            // "scrap" word that offcutText() adds for false tells them apart.
            tones << (kjson::isTrue(kjson::at(entry, "reusable")) ? kReuseTone : kRestTone);
        }
        rest = new QWidget;
        auto *restColumn = new QVBoxLayout(rest);
        restColumn->setContentsMargins(0, 0, 0, 0);
        restColumn->setSpacing(KTheme::kSpaceXs);
        // `texts` and `tones` gained one entry each per offcut, as chipsOr() requires. The text
        // for none can stay empty because this branch has at least one offcut.
        restColumn->addWidget(chipsOr(texts, kRestTone, QString(), tones));
        restColumn->addWidget(text(strings.t("shared_bar"),
                                   work_orders_type::kPieceDetailSharedBarPx, QFont::Normal,
                                   wopal::kMuted));
    }
    detailColumn->addWidget(
        section(QStringLiteral("straighten"), wopal::kDone, strings.t("rest"), rest));

    // Drawings.
    const QList<kjson::Object> drawings = listOf("drawings");
    if (drawings.isEmpty()) {
        m_drawings = noDrawingBox(strings.t("no_drawing"));
    } else {
        KFlowLayout *flow = nullptr;
        m_drawings = flowBox(&flow, 6);
        const QString title = m_row.drawingTitle;
        // Each tile carries the whole list, so the viewer opened from one of them can page through
        // the others.
        for (const kjson::Object &drawing : drawings)
            flow->addWidget(new PieceDrawingThumb(drawing, drawings, strings.lang(), title));
    }
    // Names only the box of tiles; the box for no drawings has set its own name already and keeps
    // it.
    m_drawings->setObjectName(m_drawings->objectName().isEmpty() ? QStringLiteral("piece-drawings")
                                                                 : m_drawings->objectName());

    // The details are added first, yet a narrow card shows the drawings above them because the
    // direction runs bottom to top. Switched to left to right, the same order puts the details on
    // the left and the drawings on the right.
    m_lower = new QBoxLayout(QBoxLayout::BottomToTop);
    m_lower->addWidget(details, 1);
    m_lower->addWidget(m_drawings, 0);
    outer->addLayout(m_lower);
    // Needs `m_lower` and `m_drawings`, so it comes last. The card starts narrow, and
    // resizeEvent() widens it once it has a real width.
    placeColumns(false);
}

void PieceCard::placeColumns(bool wide)
{
    m_wide = wide;
    m_lower->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::BottomToTop);
    m_lower->setSpacing(wide ? 14 : 10);
    // Two tiles and their gap take 132 + 6 + 132 = 270 and fit within 280; a third would need 408,
    // so wide cards wrap the tiles in pairs.
    m_drawings->setMaximumWidth(wide ? 280 : QWIDGETSIZE_MAX);
    // Alignment keeps a widget at its preferred size. The wide layout uses it to hold the drawings
    // at the top, and the stacked one clears it so that they span the card's width.
    m_lower->setAlignment(m_drawings, wide ? Qt::AlignTop : Qt::Alignment());
}

void PieceCard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideCard;
    // Rearranges only when the width crosses the limit, not on each step of a resize.
    if (wide != m_wide)
        placeColumns(wide);
}

void PieceCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal line = m_highlighted ? 2 : 1;
    // The pen straddles its path, so the box shrinks by half the line width: 1 px for the
    // highlighted border, half a pixel for the plain one.
    const QRectF box = QRectF(rect()).adjusted(line / 2, line / 2, -line / 2, -line / 2);
    p.setPen(QPen(m_highlighted ? wopal::kWarn.line : wopal::kLine, line));
    p.setBrush(m_highlighted ? wopal::kWarn.bg : QColor(Qt::white));
    p.drawRoundedRect(box, 12, 12);
}

// ---- list

PieceDetailList::PieceDetailList(int initialLimit, bool hideWhenEmpty, QWidget *header,
                                 qint64 ticketId, PieceLoader load, QString lang,
                                 qint64 focusMaterialId, bool embedded, QWidget *parent)
    : QWidget(parent), m_initialLimit(qMax(0, initialLimit)), m_hideWhenEmpty(hideWhenEmpty),
      m_header(header), m_ticketId(ticketId), m_load(load ? std::move(load) : pieceApiLoader()),
      m_strings(std::move(lang)), m_focusMaterialId(focusMaterialId), m_embedded(embedded)
{
    // A limit of 0, which negative values are raised to, means no limit, and an empty `load` falls
    // back to the API loader.
    setObjectName(QStringLiteral("piece-list"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("piece-list-content"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(embedded ? QMargins() : QMargins(12, 12, 12, 12));
    column->setSpacing(10);
    if (m_header)
        column->addWidget(m_header);
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(10);
    column->addLayout(m_rows);
    // With a scroll area of its own, the list pushes a short set of rows to the top; embedded, it
    // takes only the height it needs.
    if (!embedded)
        column->addStretch(1);

    if (embedded) {
        // An embedded list makes no scroll area, leaving `m_scroll` unset; scroller() then looks
        // for one among its parents.
        outer->addWidget(m_content);
    } else {
        m_scroll = new QScrollArea;
        m_scroll->setObjectName(QStringLiteral("piece-list-scroll"));
        m_scroll->setWidgetResizable(true);
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setWidget(m_content);
        m_scroll->viewport()->setAutoFillBackground(false);
        // Has to follow setWidget(), which turns the content's background filling on.
        m_content->setAutoFillBackground(false);
        outer->addWidget(m_scroll);
    }
    // The load sorts its own failure (the retry row), so the cycle shows none.
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return fetch(ticket); });
    m_cycle->setHostShowsFailure(true);
    // Marked as loading before anything is requested, so the rebuild() below shows the loading
    // view, or stays hidden, and not the text for an empty list.
    m_cycle->setLoading(true);
    connect(m_cycle, &KLoadCycle::finished, this, [this] {
        // Rebuilds first, because that sets `m_focusCard` and listeners of loaded() should find
        // the cards in place. The scroll waits for the next turn of the event loop so that pending
        // layout work can run.
        rebuild();
        emit loaded();
        if (m_focusCard)
            QTimer::singleShot(0, this, [this] { scrollToFocus(0); });
    });
    rebuild();
}

PieceDetailList::~PieceDetailList() = default;

bool PieceDetailList::isLoading() const
{
    return m_cycle->isLoading();
}

void PieceDetailList::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The load waits for the first show; hiding the list and showing it again does not repeat it.
    reload();
}

void PieceDetailList::reload()
{
    // The old outcome is cleared before the cycle starts, because a load that ends within reload()
    // has already written its result; clearing afterwards would wipe it.
    m_failed = false;
    m_pieces.clear();
    m_cycle->reload();
    // An answer in hand has ended the load already and its cards are shown: building them
    // again would make every card twice and throw the first ones away.
    if (m_cycle->isLoading())
        rebuild();
}

QCoro::Task<void> PieceDetailList::fetch(KLoadTicket ticket)
{
    kjson::Object query;
    query["id"] = kjson::jstr(QString::number(m_ticketId));
    query["ui_lang"] = kjson::jstr(m_strings.uiLang());
    // The coroutine keeps its own copy of the loader, so whatever a custom loader captured stays
    // alive in this frame while the load is suspended.
    const PieceLoader load = m_load;
    QList<kjson::Object> list;
    bool failed = false;
    try {
        const QString path = QString::fromLatin1(kPieceDetailPath);
        QCoro::Task<kjson::Object> loading = load(path, query);
        const kjson::Object answer = co_await std::move(loading);
        list = pieces::readAnswer(answer);
    } catch (...) {
        // A failed request, an answer that is not ok and a malformed list all end here and lead to
        // the same retry row.
        failed = true;
    }
    // Between the await and this test only locals and the ticket are touched. A ticket that no
    // longer holds drops the answer before any member is written.
    if (!ticket)
        co_return;
    // Shown when the cycle reports the load ended (then it no longer counts as loading).
    m_failed = failed;
    m_pieces = failed ? QList<kjson::Object>() : list;
    // Refilled together with `m_pieces` and in the same order; rebuild() counts by one and makes
    // cards from the other.
    m_pieceRows.clear();
    for (const kjson::Object &piece : std::as_const(m_pieces))
        m_pieceRows.append(PieceRow::fromJson(piece));
}

PieceCard *PieceDetailList::focusCard() const
{
    return m_focusCard;
}

QList<PieceCard *> PieceDetailList::cards() const
{
    QList<PieceCard *> out;
    const auto collect = [&out](const QLayout *layout) {
        for (int i = 0; layout && i < layout->count(); ++i) {
            if (auto *card = qobject_cast<PieceCard *>(layout->itemAt(i)->widget()))
                out.append(card);
        }
    };
    collect(m_rows);
    // rebuild() puts the cards inside a box, so the search goes one level down and knows that box
    // by its object name. Changing the name there means changing it here too.
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget *sheet = m_rows->itemAt(i)->widget();
            sheet && sheet->objectName() == u"piece-cards")
            collect(sheet->layout());
    }
    return out;
}

bool PieceDetailList::isBlank() const
{
    // isHidden() tells whether the widget itself was hidden, so a list that is merely not on
    // screen yet does not count as blank.
    return m_content->isHidden() && (!m_scroll || m_scroll->isHidden());
}

QScrollArea *PieceDetailList::scroller() const
{
    return m_scroll ? m_scroll : enclosingScroll(this);
}

void PieceDetailList::rebuild()
{
    // With `m_hideWhenEmpty` a failure hides the list as well, so no retry row appears in that
    // mode.
    const bool blank = m_hideWhenEmpty && (m_failed || isLoading() || m_pieces.isEmpty());
    // Loading again while the loading view shows (the first show starts the load the list was
    // made waiting for): the view stays.
    const bool stillLoading = !blank && !m_failed && isLoading() && m_rows->count() == 1 &&
                              qobject_cast<KLoading *>(m_rows->itemAt(0)->widget());
    if (!stillLoading)
        kClearLayout(m_rows);
    // The card belonged to the rows just cleared, so the pointer is dropped here and set again
    // below if a focused card is built.
    m_focusCard = nullptr;
    m_content->setVisible(!blank);
    if (m_scroll)
        m_scroll->setVisible(!blank);
    if (blank || stillLoading)
        return;

    // The order of the tests matters: after a failure or during a load `m_pieces` is empty too,
    // and would pass for a ticket without pieces if that were tested first.
    if (m_failed) {
        m_rows->addWidget(kRetryBox(m_strings.t("error"), m_strings.t("retry"),
                                    QStringLiteral("piece-retry"), [this] { reload(); }));
        return;
    }
    if (isLoading()) {
        m_rows->addWidget(new KLoading);
        return;
    }
    if (m_pieces.isEmpty()) {
        auto *empty = text(m_strings.t("empty"), work_orders_type::kPieceDetailEmptyPx,
                           QFont::Medium, wopal::kMuted);
        empty->setObjectName(QStringLiteral("piece-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(14, 24, 14, 24);
        m_rows->addWidget(empty);
        return;
    }

    QList<kjson::Object> focused;
    QList<kjson::Object> others;
    for (const PieceRow &row : std::as_const(m_pieceRows)) {
        // A piece without a material id reads as 0, the same value that stands for no focus; the
        // test for at least 1 keeps such pieces from being taken as focused.
        if (m_focusMaterialId >= 1 && row.materialId == m_focusMaterialId)
            focused.append(row.entry);
        else
            others.append(row.entry);
    }
    // The hint, the cards and the "all" button join the shown list as one box: added one at a
    // time, each card would be shown on its own later and lay the whole list out again.
    auto *sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("piece-cards"));
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(m_rows->spacing());
    auto *hint = text(m_strings.t("hint"), work_orders_type::kPieceDetailHintPx, QFont::Normal,
                      wopal::kMuted);
    hint->setObjectName(QStringLiteral("piece-hint"));
    column->addWidget(hint);
    for (const kjson::Object &piece : focused) {
        auto *card = new PieceCard(piece, m_strings.lang(), true, m_strings.t("scanned"));
        // Several pieces may share the material. They are all highlighted, and the first one
        // becomes the target of the scroll.
        if (!m_focusCard)
            m_focusCard = card;
        column->addWidget(card);
    }
    // The number on the button is the total, including cards already shown. A click clears
    // `m_collapsed` and rebuilds, which brings in the rest.
    const auto showAll = [this, column] {
        auto *all = new KOutlineButton(
            KIcons::named(QStringLiteral("list")),
            m_strings.t("all") + QStringLiteral(" (%1)").arg(m_pieces.size()), false);
        all->setObjectName(QStringLiteral("piece-all"));
        connect(all, &QAbstractButton::clicked, this, [this] {
            m_collapsed = false;
            rebuild();
        });
        column->addWidget(all);
    };
    // A collapsed list with a focus shows only the focused cards: of 12 pieces with one match, one
    // card and a button with "(12)".
    if (!focused.isEmpty() && m_collapsed && !others.isEmpty()) {
        showAll();
        m_rows->addWidget(sheet);
        return;
    }
    // The limit applies only without a focus, and only when it hides something: a limit of 3 shows
    // 3 of 10 pieces and the button, but 3 of 3 without it.
    const bool limited =
        focused.isEmpty() && m_collapsed && m_initialLimit > 0 && m_initialLimit < others.size();
    const int shown = limited ? m_initialLimit : int(others.size());
    for (int i = 0; i < shown; ++i)
        column->addWidget(new PieceCard(others.at(i), m_strings.lang(), false, QString()));
    if (limited)
        showAll();
    m_rows->addWidget(sheet);
}

void PieceDetailList::scrollToFocus(int attempt)
{
    // A list that is not visible gives up at once, without another attempt and without
    // focusScrolled().
    if (!isVisible())
        return;
    QScrollArea *area = scroller();
    PieceCard *card = m_focusCard;
    if (!card || !area || !area->widget()) {
        // Counts from 0, so there are up to three more tries at 250 ms intervals, about 750 ms in
        // all, for the card and the scroll area to turn up.
        if (attempt < 3)
            QTimer::singleShot(250, this, [this, attempt] { scrollToFocus(attempt + 1); });
        return;
    }
    // Lay the page out now, so that the card's place is final.
    if (QLayout *layout = area->widget()->layout())
        layout->activate();
    QScrollBar *bar = area->verticalScrollBar();
    // Measured in the coordinates of the scrolled widget, where a position equals the scroll bar
    // value that brings it to the top.
    const int cardTop = card->mapTo(area->widget(), QPoint(0, 0)).y();
    // Leaves 2% of the visible height above the card: at 600 high, a card at 500 gives 488. The
    // bound keeps cards near either end within the bar's range.
    const int target =
        qBound(bar->minimum(), cardTop - int(area->viewport()->height() * 0.02), bar->maximum());
    const int duration = KMotion::ms(350);
    // With no duration, or already in place, the jump is immediate; focusScrolled() is emitted
    // here as it is at the end of an animation.
    if (duration <= 0 || bar->value() == target) {
        bar->setValue(target);
        emit focusScrolled();
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(duration);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    // The bar may belong to an enclosing scroll area that this list does not own, so each step
    // checks that it still exists.
    QPointer<QScrollBar> guardBar(bar);
    connect(animation, &QVariantAnimation::valueChanged, this, [guardBar](const QVariant &v) {
        if (guardBar)
            guardBar->setValue(v.toInt());
    });
    connect(animation, &QVariantAnimation::finished, this, &PieceDetailList::focusScrolled);
    // The animation deletes itself when it stops, and being a child of the list it also goes if
    // the list is destroyed earlier.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- sheet

QCoro::Task<void> showPieceSheet(QWidget *context, QString lang, PieceLoader load, qint64 ticketId)
{
    // Without a context there is no host to show on, so the task ends before any widget is made.
    if (!context)
        co_return;
    const PieceStrings strings(lang);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("piece-sheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(0);
    auto *head = new QHBoxLayout;
    head->setContentsMargins(16, 0, 8, 4);
    head->setSpacing(KTheme::kSpaceS);
    head->addWidget(new KIconView(KIcons::named(QStringLiteral("view_in_ar")), 22, wopal::kStrong));
    head->addWidget(text(strings.t("title"), work_orders_type::kPieceDetailTitleBlackPx,
                         QFont::Black, wopal::kInk, false),
                    1);
    QToolButton *close =
        kOverlayCloseButton(content, QStringLiteral("piece-sheet-close"), wopal::kStrong,
                            S::tIn(strings.lang(), QStringLiteral("viewer_close")));
    head->addWidget(close);
    column->addLayout(head);
    // No limit, no header, no focus and not embedded: the sheet shows every piece, and the list
    // brings its own scroll area, which takes the height left below the title.
    column->addWidget(
        new PieceDetailList(0, false, nullptr, ticketId, std::move(load), strings.lang(), 0, false),
        1);

    KOverlayOptions options;
    options.dragHandle = true;
    options.heightFactor = 0.88;
    options.surface = wopal::kSheetGround;
    options.objectName = QStringLiteral("piece-sheet-surface");
    KOverlayHost *host = KOverlayHost::of(context);
    // Suspends until the sheet is closed, so a caller awaiting this task continues only then; the
    // value the sheet closes with is not used.
    const std::optional<QVariant> closed = co_await host->showSheet(content, options);
    Q_UNUSED(closed);
}
