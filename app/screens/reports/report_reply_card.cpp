/*
 * Turns a structured reply into a stack of widgets and rebuilds the whole stack instead of
 * updating it in place. A new card, a chosen version or a toggled section first changes a member,
 * then `rebuild()` swaps the body and lays out header, version chips, text sections, gallery,
 * technical note and actions from those members. Clicks in the body lead back to the same methods,
 * so state that must outlast a click belongs in the card, not in a child widget. The actions
 * widget is the one child carried from body to body. Tile taps leave through `openMedia`, whose
 * handler is shared by all cards.
 */
#include "screens/reports/report_reply_card.h"
#include "screens/reports/reports_palette.h"

#include "l10n/s.h"
#include "screens/reports/reports_type.h"
#include "ui/image/image.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panel_body.h"
#include "ui/kit/placing_layout.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/file_viewer_screen.h"

#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Used both when `Gallery::place` computes the tile width and when it positions the tiles; the two
// must agree or a row no longer fits its width.
constexpr int kGalleryGap = 8;

// The card's colours for a light or a dark surface.
struct CardPal {
    bool dark = false;
    [[nodiscard]] QColor text() const { return dark ? KRole::kSurfaceMuted : KRole::kText; }
    [[nodiscard]] QColor muted() const { return dark ? KRole::kTextFaint : KRole::kTextMuted; }
    [[nodiscard]] QColor border() const { return dark ? KRole::kTextBody : KRole::kBorder; }
    [[nodiscard]] QColor surface() const { return dark ? KTone::kSlate800 : QColor(Qt::white); }
    [[nodiscard]] QColor inset() const { return dark ? KRole::kText : KRole::kSurfaceSubtle; }
    [[nodiscard]] QColor pending() const { return dark ? KTone::kAmber400 : KRole::kWarningStrong; }
};

// `parent` may be null: `rebuild()` creates summary and undo texts without one and passes them to
// `section()` or `collapsible()`, which take them over.
KKitLabel *cardSelectable(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new KKitLabel(text, reports_type::kCardSelectableLabelNormalPx, QFont::Normal,
                                color, parent);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    return label;
}

// Any state other than the three named here, including an empty one, gets the `autorenew` icon, so
// an unfamiliar state still shows a header.
QString cardStateIcon(const QString &state)
{
    if (state == u"done")
        return QStringLiteral("check_circle");
    if (state == u"partial")
        return QStringLiteral("timelapse");
    if (state == u"question")
        return QStringLiteral("help_outline");
    return QStringLiteral("autorenew");
}

// The state header: the state colour at low opacity with a 4-pixel bar on its left.
class StateBox final : public QWidget {
public:
    StateBox(QColor color, bool dark, QWidget *parent)
        : QWidget(parent), m_color(color), m_dark(dark)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), kWithAlpha(m_color, m_dark ? 0.22 : 0.09));
        // Drawn after the wash and at full colour, so the bar covers the tint beneath it. The
        // header's left margin of 14 in `rebuild()` keeps the content clear of these 4 pixels.
        p.fillRect(QRect(0, 0, 4, height()), m_color);
    }

private:
    QColor m_color;
    bool m_dark;
};

// The header of a collapsible section: icon, heading, and "show"/"hide" with a chevron.
class ToggleRow final : public KTappable {
public:
    ToggleRow(QString icon, QString text, QString state, bool open, CardPal pal, QWidget *parent)
        : KTappable(parent), m_icon(std::move(icon)), m_text(std::move(text)),
          m_state(std::move(state)), m_open(open), m_pal(pal)
    {
        setMinimumHeight(40);
        setAccessibleName(m_text);
        setCursor(Qt::PointingHandCursor);
    }
    [[nodiscard]] QSize sizeHint() const override { return {240, 40}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        kPaintBox(p, rect(), m_pal.inset(), m_pal.border(), 8);
        const qreal dpr = devicePixelRatioF();
        p.drawPixmap(10, (height() - 18) / 2, KIcons::pixmap(m_icon, 18, m_pal.muted(), dpr));
        QFont f = font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(m_pal.text());
        // Ends 10 pixels short of the row's edge; the state word and the chevron are both placed
        // from this right side.
        const QRect right = rect().adjusted(0, 0, -10, 0);
        QFont small = font();
        // Measured in the regular font, because the state word is drawn with it while the heading
        // is bold. The 22 extra pixels hold the chevron and its gap.
        const int stateWidth = QFontMetrics(small).horizontalAdvance(m_state) + 22;
        // The rectangle and the elision width must match: 36 on the left plus 16 on the right are
        // the 52 subtracted below. In a row 240 wide with a state word of 30, `stateWidth` is 52
        // and the heading gets 240 - 52 - 52 = 136 pixels, from x 36 to 172.
        p.drawText(rect().adjusted(36, 0, -stateWidth - 16, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(f).elidedText(m_text, Qt::ElideRight, width() - 52 - stateWidth));
        p.setFont(small);
        p.setPen(reportspal::kPanelAccent);
        p.drawText(right.adjusted(0, 0, -20, 0), Qt::AlignVCenter | Qt::AlignRight, m_state);
        // In a row 240 wide, `right.right()` is 229, so the chevron starts at 211, just after the
        // state word's area, which ends at 210.
        p.drawPixmap(
            right.right() - 18, (height() - 18) / 2,
            KIcons::pixmap(m_open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                           18, reportspal::kPanelAccent, dpr));
        // Comes last so that the press and hover feedback lies over the painted box and text.
        paintFeedback(p);
    }

private:
    QString m_icon, m_text, m_state;
    bool m_open;
    CardPal m_pal;
};

// A dark video tile: a play symbol in the middle and the word for video along the bottom.
class VideoFace final : public QWidget {
public:
    VideoFace(QString word, QWidget *parent) : QWidget(parent), m_word(std::move(word))
    {
        // Lets taps fall through to the tile that holds this face; the face has no click handling
        // of its own.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), reportspal::kVideoTile);
        // A third of the shorter side, but at least 24: a face of 180 by 129 gets a symbol of 43,
        // one of 60 by 43 gets 24 instead of 14.
        const int side = qMax(24, qMin(width(), height()) / 3);
        // Centred, then raised by 6 pixels to leave room for the word at the bottom.
        p.drawPixmap(
            (width() - side) / 2, (height() - side) / 2 - 6,
            KIcons::pixmap(QStringLiteral("play_circle"), side, Qt::white, devicePixelRatioF()));
        p.setPen(Qt::white);
        const QFontMetrics fm(font());
        p.drawText(rect().adjusted(8, 0, -8, -6), Qt::AlignHCenter | Qt::AlignBottom,
                   fm.elidedText(m_word, Qt::ElideRight, width() - 16));
    }

private:
    QString m_word;
};

// One gallery tile: the picture (or the video face) with the caption under it.
class MediaTile final : public KTappable {
public:
    MediaTile(QWidget *face, QString caption, QString a11y, CardPal pal, QWidget *parent)
        : KTappable(parent), m_face(face)
    {
        setAccessibleName(a11y);
        setCursor(Qt::PointingHandCursor);
        // The tile becomes the owner of the face, which callers create without a parent.
        m_face->setParent(this);
        // Face and caption cover the tile, so both must ignore the mouse; otherwise they would
        // receive the press before the tile could turn it into a click.
        m_face->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Without a caption `m_caption` stays null, and both `heightFor()` and `resizeEvent()`
        // then count the picture alone.
        if (!caption.isEmpty()) {
            m_caption = new KKitLabel(caption, reports_type::kMediaTileCaptionNormalPx,
                                      QFont::Normal, pal.muted(), this);
            m_caption->setObjectName(QStringLiteral("rcard-media-caption"));
            m_caption->setWordWrap(true);
            m_caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        }
    }
    // The height this tile needs at a given width, computed without resizing it, so the gallery
    // can measure rows first. At width 200 the picture takes 144; a caption of two lines with a
    // spacing of 16 adds 4 + 32, which makes 180.
    [[nodiscard]] int heightFor(int width) const
    {
        const int picture = int(std::floor(width * 0.72));
        if (!m_caption)
            return picture;
        const QFontMetrics fm(m_caption->font());
        // The rectangle's height of 10000 is only a generous limit, so the text wraps by width and
        // reports its full height.
        const int textHeight =
            fm.boundingRect(QRect(0, 0, width, 10000), Qt::TextWordWrap, m_caption->text())
                .height();
        // Rounds the height up to whole lines and keeps it between 1 and 2. With a spacing of 16,
        // a text 40 high gives (40 + 15) / 16 = 3, which is cut to 2. The inner `qMax` prevents a
        // division by zero.
        const int lines =
            qBound(1, (textHeight + fm.lineSpacing() - 1) / qMax(1, fm.lineSpacing()), 2);
        return picture + 4 + lines * fm.lineSpacing();
    }
    [[nodiscard]] QWidget *face() const { return m_face; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Must use the same 0.72 and rounding as `heightFor()`, or the caption would get more or
        // less room than was reserved for it.
        const int picture = int(std::floor(width() * 0.72));
        m_face->setGeometry(0, 0, width(), picture);
        if (m_caption)
            m_caption->setGeometry(0, picture + 4, width(), height() - picture - 4);
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFeedback(p);
    }

private:
    QWidget *m_face;
    KKitLabel *m_caption = nullptr;
};

// The gallery: tiles in a grid of 2, 3 or 4 columns by its width, 8 apart.
class Gallery final : public KPlacingWidget {
public:
    explicit Gallery(QWidget *parent) : KPlacingWidget(parent)
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Without this flag a parent layout would not ask for the height at the actual width, and
        // the rows depend on that width.
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    void add(MediaTile *tile)
    {
        m_tiles.append(tile);
        tile->setParent(this);
    }
    [[nodiscard]] QSize sizeHint() const override { return {320, heightForWidth(320)}; }

private:
    // One routine for measuring and placing: it returns the total height for `width` and moves
    // tiles only when `apply` is set. Keeping both in one loop makes the announced height match
    // the real layout.
    int place(int width, bool apply) const override
    {
        const int columns = ReportReplyCard::galleryColumns(width);
        // Integer division, so a few pixels may stay free on the right: at width 320 there are 3
        // columns and (320 - 16) / 3 = 101 per tile, 319 in total. The lower bound of 1 covers
        // widths smaller than the gaps.
        const int tile = qMax(1, (width - (columns - 1) * kGalleryGap) / columns);
        int y = 0;
        for (qsizetype i = 0; i < m_tiles.size(); i += columns) {
            // The tallest tile sets where the next row starts, while each tile keeps its own
            // height, so pictures in a row align at the top even if only some have captions.
            int rowHeight = 0;
            for (qsizetype j = i; j < qMin(m_tiles.size(), i + columns); ++j)
                rowHeight = qMax(rowHeight, m_tiles[j]->heightFor(tile));
            for (qsizetype j = i; j < qMin(m_tiles.size(), i + columns); ++j) {
                if (apply)
                    m_tiles[j]->setGeometry(int(j - i) * (tile + kGalleryGap), y, tile,
                                            m_tiles[j]->heightFor(tile));
            }
            y += rowHeight + kGalleryGap;
        }
        // Removes the gap added after the last row. With no tiles this would be -8, hence the
        // bound at 0.
        return qMax(0, y - kGalleryGap);
    }

    // Plain pointers for ordering only; `add()` makes the gallery the Qt parent, which deletes the
    // tiles.
    QList<MediaTile *> m_tiles;
};

// Holds the one handler shared by all cards. As a function-local static it is created on first
// use, and it starts empty, which `openMedia()` reads as "use the file viewer".
ReportReplyCard::OpenMedia &openMediaFn()
{
    static ReportReplyCard::OpenMedia fn;
    return fn;
}

} // namespace

namespace {

// Takes the address by value because a coroutine keeps its parameters in its own frame, whereas a
// reference could outlive the string it points to. A video plan carries just its kind; a picture
// also gets its address and request headers.
QCoro::Task<KViewerPlan> reportMediaPlan(QString address, bool video)
{
    KViewerPlan plan;
    plan.kind = video ? KFileKind::video : KFileKind::image;
    if (!video) {
        plan.imageUrl = address;
        plan.headers = kview::authFor(address);
    }
    co_return plan;
}

} // namespace

// Yields exactly one item per medium, in the same order and without skipping any, because
// `openMedia()` uses one index for both lists.
QList<KViewerItem> reportCardViewerItems(const QList<ReportCardMedia> &media)
{
    QList<KViewerItem> items;
    for (const ReportCardMedia &item : media) {
        const bool video = item.video;
        const QString address = kview::_abs(item.url);
        QString name = item.name;
        if (name.isEmpty())
            name = video ? QStringLiteral("video.mp4") : QStringLiteral("image.png");
        // The ending is appended, not substituted: a picture named "screen" becomes "screen.png".
        // It also runs after the default names above, which already carry an ending.
        if (viewerExtOf(name).isEmpty())
            name += video ? QStringLiteral(".mp4") : QStringLiteral(".png");
        // Both closures copy the address, since they are called after this loop and its variables
        // are gone.
        KViewerItem::Loader loader = [address]() { return viewerFetchUrl(address); };
        // A plain lambda that calls the coroutine rather than being one: the captured values are
        // copied into the coroutine's parameters, so the plan does not depend on the lambda
        // staying alive.
        KViewerItem::Prepare prepare = [address, video] { return reportMediaPlan(address, video); };
        items.append(KViewerItem(std::move(loader), name, {.prepare = std::move(prepare)}));
    }
    return items;
}

// Affects every card at once, including existing ones, since the handler is looked up at each tap.
// Passing an empty function brings the file viewer back.
void ReportReplyCard::setOpenMedia(OpenMedia open)
{
    openMediaFn() = std::move(open);
}

// `index` counts within `media` as passed, so callers must hand over the same list they took the
// position from.
void ReportReplyCard::openMedia(QWidget *context, QList<ReportCardMedia> media, int index)
{
    if (openMediaFn()) {
        openMediaFn()(context, std::move(media), index);
        return;
    }
    Q_UNUSED(context);
    kOpenViewer(reportCardViewerItems(media), index, std::nullopt, QString());
}

// Never returns 0, which `Gallery::place` relies on when it divides by the result and steps
// through the tiles with it. A width of 559 still gives 3.
int ReportReplyCard::galleryColumns(int width)
{
    if (width >= 560)
        return 4;
    if (width >= 300)
        return 3;
    return 2;
}

ReportReplyCard::ReportReplyCard(ReportCard card, QString lang, QWidget *actions,
                                 KBrightness brightness, QWidget *parent)
    : QWidget(parent), m_card(std::move(card)), m_lang(std::move(lang)),
      m_dark(brightness == KBrightness::dark), m_actions(actions)
{
    setObjectName(QStringLiteral("rcard"));
    m_column = new QVBoxLayout(this);
    // One pixel on each side keeps the body off the border that `paintEvent()` draws on the card
    // itself.
    m_column->setContentsMargins(1, 1, 1, 1);
    m_column->setSpacing(0);
    if (m_actions)
        m_actions->setParent(this);
    // Must come before `rebuild()`, which reads `m_tab` to mark the shown chip and to pick texts
    // and captions.
    m_tab = initialTab();
    rebuild();
}

void ReportReplyCard::paintEvent(QPaintEvent *)
{
    const CardPal pal{m_dark};
    QPainter p(this);
    kPaintBox(p, rect(), pal.surface(), pal.border(), 12);
}

void ReportReplyCard::setCard(ReportCard card)
{
    m_card = std::move(card);
    // Checked against the new card, so a version that has disappeared falls back to the initial
    // one. The open or closed state of the undo and technical sections is kept.
    if (!m_card.tab(m_tab))
        m_tab = initialTab();
    rebuild();
}

void ReportReplyCard::selectTab(const QString &code)
{
    if (m_card.tab(code)) {
        m_tab = code;
        rebuild();
    }
}

void ReportReplyCard::toggleUndo()
{
    m_undoOpen = !m_undoOpen;
    rebuild();
}

void ReportReplyCard::toggleTechnical()
{
    m_technicalOpen = !m_technicalOpen;
    rebuild();
}

// The default language if the card has a tab for it, else the first tab, else an empty code. With
// tabs "de" and "en" and a default of "fr", the result is "de".
QString ReportReplyCard::initialTab() const
{
    if (m_card.tab(m_card.defaultLang))
        return m_card.defaultLang;
    return m_card.tabs.isEmpty() ? QString() : m_card.tabs.first().lang;
}

const ReportCardTab &ReportReplyCard::activeTab() const
{
    // The function returns a reference, so a card without tabs needs an object that outlives the
    // call; its empty fields make `rebuild()` leave out the version's sections.
    static const ReportCardTab none;
    if (const ReportCardTab *chosen = m_card.tab(m_tab))
        return *chosen;
    return m_card.tabs.isEmpty() ? none : m_card.tabs.first();
}

// An empty or absent entry in the version's labels falls back to the translation key built from
// the name: "howto" becomes "rcard_howto". A new section name therefore needs a matching key.
QString ReportReplyCard::label(const QString &name) const
{
    const QString own = activeTab().labels.value(name);
    if (!own.isEmpty())
        return own;
    return S::tIn(m_lang, QStringLiteral("rcard_") + name);
}

// Takes over `content`. The box is created under `m_body`, so this may only run once `rebuild()`
// has installed the new body.
QWidget *ReportReplyCard::section(const QString &name, QWidget *content, const QColor &accent)
{
    auto *box = new QWidget(m_body);
    box->setObjectName(QStringLiteral("rcard-section-") + name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *heading =
        new KKitLabel(label(name), reports_type::kSectionHeadingBoldPx, QFont::Bold, accent, box);
    heading->setLetterSpacing(0.6);
    heading->setObjectName(QStringLiteral("rcard-heading"));
    heading->setWordWrap(true);
    column->addWidget(heading);
    content->setParent(box);
    column->addWidget(content);
    return box;
}

// Returns a box without a parent; the caller has to pass it on to an owner, here `section()`.
QWidget *ReportReplyCard::list(const QStringList &items, bool numbered, const QColor &marker)
{
    const CardPal pal{m_dark};
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    for (qsizetype i = 0; i < items.size(); ++i) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        auto *mark =
            new KKitLabel(numbered ? QStringLiteral("%1.").arg(i + 1) : QStringLiteral("•"), 14,
                          numbered ? QFont::DemiBold : QFont::Bold, marker, box);
        // A fixed marker width makes the texts of all rows start at the same x, also when they
        // wrap; numbers get more room than bullets.
        mark->setFixedWidth(numbered ? 22 : 16);
        mark->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *text = cardSelectable(items.at(i), pal.text(), box);
        text->setObjectName(QStringLiteral("rcard-item"));
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    return box;
}

// Takes over `content` in both states: shown when open, deleted when closed. Callers can build it
// without checking the state, but must not keep a pointer to it. The toggle only reports the
// click; `onToggle` flips the member and rebuilds, which yields a new row with the other word and
// chevron.
QWidget *ReportReplyCard::collapsible(const QString &name, const QString &icon, bool open,
                                      QWidget *content, std::function<void()> onToggle)
{
    const CardPal pal{m_dark};
    auto *box = new QWidget(m_body);
    box->setObjectName(QStringLiteral("rcard-section-") + name);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *toggle = new ToggleRow(
        icon, label(name),
        S::tIn(m_lang, open ? QStringLiteral("rcard_hide") : QStringLiteral("rcard_show")), open,
        pal, box);
    toggle->setObjectName(QStringLiteral("rcard-") + name + QStringLiteral("-toggle"));
    connect(toggle, &QAbstractButton::clicked, this,
            [onToggle = std::move(onToggle)] { onToggle(); });
    column->addWidget(toggle);
    if (open) {
        content->setParent(box);
        column->addWidget(content);
    } else {
        delete content;
    }
    return box;
}

// Expects `m_card`, `m_tab` and the two open flags to be up to date, so callers set them first.
// Sections without content are left out completely, heading included.
void ReportReplyCard::rebuild()
{
    const CardPal pal{m_dark};
    // Moved out of the old body before the swap, because a Qt widget is deleted together with its
    // parent. `m_actions` is a `QPointer`, so it reads as null if the widget was destroyed
    // elsewhere.
    if (m_actions)
        m_actions->setParent(this);
    m_body = kSwapBody(m_column, m_body);
    // The cast holds only as long as `kSwapBody` gives the new body a `QVBoxLayout`.
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(KTheme::kSpaceM);
    const ReportCardTab tab = activeTab();

    // State header.
    const QColor state = rcard::hexColor(m_card.stateColor, pal.muted());
    // On a dark card the ink is moved 45 % toward white to stay readable; the header's wash and
    // bar keep the unmixed colour.
    const QColor stateInk = m_dark ? kMixed(state, Qt::white, 0.45) : state;
    auto *header = new StateBox(state, m_dark, m_body);
    header->setObjectName(QStringLiteral("rcard-state"));
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(14, 10, 12, 10);
    headerColumn->setSpacing(KTheme::kSpaceXs);
    auto *stateRow = new QHBoxLayout;
    stateRow->setSpacing(6);
    stateRow->addWidget(
        new KIconView(KIcons::named(cardStateIcon(m_card.state), stateInk), 16, stateInk, header));
    QString stateLabel = tab.stateLabel;
    if (stateLabel.isEmpty())
        stateLabel = m_card.stateLabel;
    auto *stateText = new KKitLabel(stateLabel, reports_type::kReportReplyCardStateTextBoldPx,
                                    QFont::Bold, stateInk, header);
    stateText->setObjectName(QStringLiteral("rcard-state-label"));
    stateRow->addWidget(stateText, 1);
    headerColumn->addLayout(stateRow);
    const QString &title = tab.title;
    if (!title.isEmpty()) {
        auto *titleLabel = new KKitLabel(title, reports_type::kReportReplyCardTitleLabelBoldPx,
                                         QFont::Bold, pal.text(), header);
        titleLabel->setObjectName(QStringLiteral("rcard-title"));
        titleLabel->setWordWrap(true);
        headerColumn->addWidget(titleLabel);
    }
    column->addWidget(header);

    // Version chips.
    const QList<ReportCardTab> &tabs = m_card.tabs;
    // With a single version there is nothing to choose, so the row is dropped.
    if (tabs.size() >= 2) {
        auto *chips = new QWidget(m_body);
        chips->setObjectName(QStringLiteral("rcard-tabs"));
        auto *flow = new KFlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const ReportCardTab &t : tabs) {
            const QString code = t.lang;
            QString text = t.label;
            if (text.isEmpty())
                text = code.toUpper();
            // A version is outlined and tappable, or filled blue when it is the shown one.
            const bool shown = code == m_tab;
            const QColor ink = shown ? QColor(KTone::kWhite) : pal.text();
            auto *chip = new KChipButton(
                text,
                reportspal::replyTab(shown, t.autoTranslated, ink, pal.border(), pal.surface()),
                chips);
            if (t.autoTranslated)
                chip->setChipIcon(KIcons::named(QStringLiteral("translate"), ink));
            // The shown version does not react to taps, which spares a rebuild that would change
            // nothing.
            chip->setTappable(!shown);
            chip->setObjectName(QStringLiteral("rcard-tab-") + code);
            connect(chip, &QAbstractButton::clicked, this, [this, code] { selectTab(code); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }

    // Body.
    if (tab.autoTranslated) {
        auto *line = new QWidget(m_body);
        line->setObjectName(QStringLiteral("rcard-auto-translated"));
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(new KIconView(KIcons::named(QStringLiteral("translate"), pal.muted()), 14,
                                     pal.muted(), line));
        auto *text = new KKitLabel(label(QStringLiteral("auto_translated")),
                                   reports_type::kReportReplyCardTextNormalPx, QFont::Normal,
                                   pal.muted(), line);
        QFont italic = text->font();
        italic.setItalic(true);
        text->setFont(italic);
        row->addWidget(text, 1);
        column->addWidget(line);
    }
    const QString &summary = tab.summary;
    if (!summary.isEmpty())
        column->addWidget(section(QStringLiteral("summary"),
                                  cardSelectable(summary, pal.text(), nullptr), pal.muted()));
    const QStringList &changes = tab.changes;
    if (!changes.isEmpty())
        column->addWidget(
            section(QStringLiteral("changes"), list(changes, false, pal.muted()), pal.muted()));
    const QStringList &howto = tab.howto;
    if (!howto.isEmpty())
        column->addWidget(
            section(QStringLiteral("howto"), list(howto, true, pal.muted()), pal.muted()));
    const QStringList &pending = tab.pending;
    if (!pending.isEmpty())
        column->addWidget(
            section(QStringLiteral("pending"), list(pending, false, pal.pending()), pal.pending()));
    const QString &undo = tab.undo;
    if (!undo.isEmpty())
        column->addWidget(collapsible(QStringLiteral("undo"), QStringLiteral("undo"), m_undoOpen,
                                      cardSelectable(undo, pal.text(), nullptr),
                                      [this] { toggleUndo(); }));

    // Media without an address are dropped before the tiles are numbered. If the second of three
    // has none, the third becomes position 1 here, and the same filtered list goes to
    // `openMedia()`, so the tap opens the right one.
    QList<ReportCardMedia> shown;
    for (const ReportCardMedia &item : m_card.media) {
        if (!item.url.isEmpty())
            shown.append(item);
    }
    if (!shown.isEmpty()) {
        auto *gallery = new Gallery(nullptr);
        gallery->setObjectName(QStringLiteral("rcard-gallery"));
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const ReportCardMedia &item = shown.at(i);
            const bool video = item.video;
            const QString address = kview::_abs(item.url);
            // Media belong to the card, not to a version, so the tiles stay the same across tabs
            // and only the caption follows the chosen language.
            const QString caption = item.captionIn(m_tab, m_card.defaultLang);
            QWidget *face = nullptr;
            if (video) {
                face = new VideoFace(S::tIn(m_lang, QStringLiteral("rcard_video")), nullptr);
            } else {
                KImage::Options options;
                options.url = address;
                options.fit = KImage::Fit::Cover;
                options.background = pal.inset();
                options.headers = kview::authFor(address);
                options.radius = KTheme::kRadiusSmall;
                options.semanticLabel = caption;
                face = new KImage(std::move(options));
            }
            const QString a11y = !caption.isEmpty()
                                     ? caption
                                     : S::tIn(m_lang, video ? QStringLiteral("rcard_video")
                                                            : QStringLiteral("rcard_media"));
            auto *tile = new MediaTile(face, caption, a11y, pal, nullptr);
            // Only names the widget: the attachment's id if it has one, else the position. Opening
            // uses `i`, not this number.
            const qint64 number = item.attachmentId.value_or(i);
            tile->setObjectName(QStringLiteral("rcard-media-%1").arg(number));
            // Captures the filtered list by value, because `shown` is local to this rebuild while
            // the tile lives on after it.
            connect(tile, &QAbstractButton::clicked, this,
                    [this, shown, i] { openMedia(this, shown, int(i)); });
            gallery->add(tile);
        }
        column->addWidget(section(QStringLiteral("media"), gallery, pal.muted()));
    }

    const QString &technical = m_card.technical;
    if (!technical.isEmpty()) {
        QWidget *body = nullptr;
        // The text editor is created only when the section is open; when closed, an empty widget
        // stands in and `collapsible()` deletes it.
        if (m_technicalOpen) {
            auto *edit = new QPlainTextEdit;
            edit->setObjectName(QStringLiteral("rcard-technical-body"));
            edit->setReadOnly(true);
            edit->setPlainText(technical);
            const QFont mono = KMonoFont::ofPixelSize(KTheme::px(reports_type::kReplyTechnicalPx));
            edit->setFont(mono);
            edit->setLineWrapMode(QPlainTextEdit::NoWrap);
            edit->setStyleSheet(
                QStringLiteral("QPlainTextEdit{background:%1;color:%2;border:1px solid %3;"
                               "border-radius:" KCSS_RADIUS_SMALL ";}")
                    .arg(pal.inset().name(), pal.text().name(), pal.border().name()));
            // Counting blocks gives the number of visible lines only because wrapping is off. With
            // a line spacing of 16, ten lines need 184 pixels; nineteen would need 328 and are
            // held at 320, after which the editor scrolls.
            const int lines = int(edit->document()->blockCount());
            const int wanted = QFontMetrics(mono).lineSpacing() * lines + 24;
            edit->setFixedHeight(qMin(320, wanted));
            body = edit;
        } else {
            body = new QWidget;
        }
        column->addWidget(collapsible(QStringLiteral("technical"), QStringLiteral("code"),
                                      m_technicalOpen, body, [this] { toggleTechnical(); }));
    }

    if (m_actions) {
        auto *line = new QFrame(m_body);
        line->setFrameShape(QFrame::HLine);
        line->setStyleSheet(QStringLiteral("color:%1;").arg(pal.border().name()));
        column->addWidget(line);
        m_actions->setParent(m_body);
        column->addWidget(m_actions);
        // Changing a widget's parent hides it in Qt, so the actions would be missing after each
        // rebuild without this call.
        m_actions->show();
    }
    // Comes after all sections are in place, since rebuilds also happen while the card is already
    // on screen.
    m_body->show();
}
