/*
 * Shows one help topic as a scrolling page built from its blocks. The constructor puts up a first
 * page with the card's title and a loading sign; `load` later fetches the topic, stores it and
 * calls `rebuild`, which makes a whole new widget tree and hands it to the frame. `m_topic` and
 * `m_offline` carry the result from `load` to `rebuild`, so they must be set before it runs.
 * `block` turns one record into a widget and passes videos with a poster to `videoCard`. A missing
 * answer leaves `load` as an exception.
 */
#include "kits/wiki/wiki.h"

#include "core/detach.h"
#include "kits/wiki/wiki_style.h"
#include "kits/wiki/wiki_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <stdexcept>

namespace wiki_topic_screen {

// Thrown by `load` both when there is no wiki and when the answer is empty. Its message is not
// what `failureText` returns, since that method ignores the exception.
class Unavailable final : public std::runtime_error {
public:
    Unavailable() : std::runtime_error("the help topic gave no answer") {}
};

// A highlighted note: an icon and a text in a box lightly tinted with the primary colour.
class Note final : public QWidget {
public:
    Note(const QString &icon, const QString &text, QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("velmar_wiki_note"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(12, 10, 12, 10);
        row->setSpacing(10);
        auto *mark = new QLabel(this);
        mark->setPixmap(KIcons::named(icon, wiki_style::kPrimaryMark.fg).pixmap(20, 20));
        mark->setFixedSize(20, 20);
        // Aligned to the top, the icon stays beside the first line when the text wraps to several.
        row->addWidget(mark, 0, Qt::AlignTop);
        auto *label =
            new KKitLabel(text, wiki_type::kTopicLabelPx, QFont::Normal, wiki_style::kText, this);
        label->setWordWrap(true);
        row->addWidget(label, 1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A widget paints before its children, so the tint lies under the icon and the text.
        QPainter p(this);
        kFillBox(p, rect(), wiki_style::kPrimaryMark.bg, 10);
    }
};

// The 16:9 picture of a video card: the poster on black, a play disc, the duration badge.
class VideoFrame final : public QWidget {
public:
    // Takes over `poster` as a child. The overlay is created after the poster is reparented, which
    // stacks it on top. It has to be a widget of its own, because anything painted in the frame's
    // `paintEvent` would lie under the poster.
    VideoFrame(WikiImage *poster, QString duration, QWidget *parent)
        : QWidget(parent), m_poster(poster), m_duration(std::move(duration))
    {
        m_poster->setParent(this);
        m_poster->setAttribute(Qt::WA_TransparentForMouseEvents);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        m_overlay = new Overlay(this);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Integer arithmetic rounds down: 320 gives 180, and 500 gives 281 rather than 281.25.
    [[nodiscard]] int heightForWidth(int width) const override { return width * 9 / 16; }
    [[nodiscard]] QSize sizeHint() const override { return {320, 180}; }
    [[nodiscard]] const QString &duration() const { return m_duration; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(rect(), 12, 12);
        p.fillPath(path, wiki_style::kVideo.bg);
    }
    // No layout manages the two children, so both are fitted to the frame here. Raising the
    // overlay keeps the disc and badge above the poster.
    void resizeEvent(QResizeEvent *) override
    {
        m_poster->setGeometry(rect());
        m_overlay->setGeometry(rect());
        m_overlay->raise();
    }

private:
    class Overlay final : public QWidget {
    public:
        explicit Overlay(VideoFrame *frame) : QWidget(frame), m_frame(frame)
        {
            // The overlay covers the whole frame, so it must let the pointer through to what lies
            // below.
            setAttribute(Qt::WA_TransparentForMouseEvents);
        }

    protected:
        void paintEvent(QPaintEvent *) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            QColor disc = wiki_style::kVideo.bg;
            disc.setAlphaF(0.55);
            const int d = 56;
            // The 56-pixel disc sits in the middle, and the inset of 12 on each side leaves 32
            // pixels for the play icon.
            const QRect circle(width() / 2 - d / 2, height() / 2 - d / 2, d, d);
            p.setPen(Qt::NoPen);
            p.setBrush(disc);
            p.drawEllipse(circle);
            KIcons::named(QStringLiteral("play_arrow"), wiki_style::kVideo.fg)
                .paint(&p, circle.adjusted(12, 12, -12, -12));
            // The text is read from the frame at each paint. The frame is the overlay's parent, so
            // the pointer stays valid as long as the overlay lives. An empty duration leaves just
            // the disc.
            const QString &label = m_frame->duration();
            if (label.isEmpty())
                return;
            QFont f = font();
            f.setPixelSize(wiki_type::kOverlayPx);
            f.setWeight(QFont::DemiBold);
            p.setFont(f);
            const QFontMetrics m(f);
            // Padding is 6 at each side and 3 above and below, with 10 pixels to the frame's
            // edges. In a 320 by 180 frame, a label 30 wide and 14 high gives a badge of 42 by 20
            // at (268, 150).
            const QRect badge(width() - 10 - m.horizontalAdvance(label) - 12,
                              height() - 10 - m.height() - 6, m.horizontalAdvance(label) + 12,
                              m.height() + 6);
            p.setBrush(disc);
            p.drawRoundedRect(badge, 6, 6);
            p.setPen(wiki_style::kVideo.fg);
            p.drawText(badge, Qt::AlignCenter, label);
        }

    private:
        VideoFrame *m_frame;
    };

    WikiImage *m_poster;
    QString m_duration;
    Overlay *m_overlay = nullptr;
};

// A surface that highlights under the pointer and does nothing when pressed: read out by its
// caption, not as a button.
class VideoCard final : public QWidget {
public:
    explicit VideoCard(QWidget *parent) : QWidget(parent)
    {
        // Makes Qt send the hover events that `event` turns into a repaint.
        setAttribute(Qt::WA_Hover);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // The height comes from the layout, so a caption that wraps makes the card taller. The layout
    // is added by `videoCard` after construction; until then the height is 0.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return layout() ? layout()->totalHeightForWidth(width) : 0;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return layout() ? layout()->totalSizeHint() : QSize();
    }

protected:
    bool event(QEvent *event) override
    {
        // `paintEvent` reads `underMouse()`, so both entering and leaving need a repaint. The
        // event still goes on to the base class.
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
            update();
        return QWidget::event(event);
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!underMouse())
            return;
        QPainter p(this);
        kFillBox(p, rect(), wiki_style::kNeutral, 12);
    }
};

} // namespace wiki_topic_screen

// `m_frame` must be filled before the bar, the scroll area or `rebuild` use it. The wiki may be
// null, in which case the strings are made with an empty language. The first `rebuilt` signal goes
// out from here, before a caller can connect to it.
VelmarWikiTopicScreen::VelmarWikiTopicScreen(VelmarWiki *wiki, QString ref, QString title,
                                             QWidget *parent)
    : KScreen(parent), m_wiki(wiki), m_ref(std::move(ref)), m_cardTitle(std::move(title))
{
    setObjectName(QStringLiteral("velmar_wiki_topic"));
    KScreenFrameOptions options;
    options.pull = false;
    m_frame = kScreenFrame(this, QStringLiteral("velmar_wiki_topic"), options);
    loadCycle().setReloadFailure(KReloadFailure::Pane);
    m_frame.bar->setTitle(
        WikiStrings(m_wiki ? m_wiki->resolveLanguage() : QString()).t(QStringLiteral("screen")));
    m_frame.scroll->setObjectName(QStringLiteral("velmar_wiki_topic_body"));
    // The title shows while the page loads.
    rebuild();
    wikiThemed(this);
}

// Reads the label of the latest page, so it gives the title from the card until a loaded topic
// brings its own.
QString VelmarWikiTopicScreen::shownTitle() const
{
    return m_title ? m_title->text() : QString();
}

// The exception is ignored: every failure gets the same translated text.
QString VelmarWikiTopicScreen::failureText(std::exception_ptr) const
{
    return WikiStrings(m_wiki ? m_wiki->resolveLanguage() : QString()).t(QStringLiteral("error"));
}

KErrorPane::Options VelmarWikiTopicScreen::failurePaneOptions() const
{
    return wikiFailurePane(WikiStrings(m_wiki ? m_wiki->resolveLanguage() : QString()));
}

QCoro::Task<void> VelmarWikiTopicScreen::load(KLoadTicket ticket)
{
    if (!m_wiki)
        throw wiki_topic_screen::Unavailable();
    QCoro::Task<std::optional<WikiLoad<WikiTopic>>> asking = m_wiki->topic(m_ref);
    std::optional<WikiLoad<WikiTopic>> answer = co_await std::move(asking);
    // The wait may outlast this load, so the ticket is tested before any member is written. A load
    // that no longer counts ends quietly, without an error.
    if (!ticket)
        co_return;
    if (!answer) {
        // The old topic is dropped before throwing, so a later `rebuild` can't bring it back, nor
        // the offline note.
        m_topic.reset();
        m_offline = false;
        throw wiki_topic_screen::Unavailable();
    }
    m_topic = std::move(answer->data);
    // A stale answer is still shown in full, with the offline note above it.
    m_offline = answer->stale;
    rebuild();
}

// Builds the page from the current state, which makes it right both before and after loading.
// Nothing is reused from the previous page, so pointers to its widgets must not be kept across a
// call.
void VelmarWikiTopicScreen::rebuild()
{
    const WikiStrings s(m_wiki ? m_wiki->resolveLanguage() : QString());
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(16, 12, 16, 24);
    column->setSpacing(8);
    QString title = m_cardTitle;
    // A loaded topic with an empty title keeps the one from the card.
    if (m_topic && !m_topic->card.title.isEmpty())
        title = m_topic->card.title;
    m_title = new KKitLabel(title, wiki_type::kTopicTitlePx, QFont::Bold, wiki_style::kText, page);
    m_title->setObjectName(QStringLiteral("velmar_wiki_topic_title"));
    m_title->setWordWrap(true);
    // A hidden label takes no room in the layout, so an empty title leaves no gap.
    m_title->setVisible(!title.isEmpty());
    column->addWidget(m_title);
    // Just the first ten characters are shown, and a shorter value, including an empty one, gets
    // no line at all.
    if (m_topic && m_topic->card.updatedAt.size() >= 10) {
        auto *updated =
            new KKitLabel(s.t(QStringLiteral("updated"),
                              {{QStringLiteral("d"), m_topic->card.updatedAt.left(10)}}),
                          wiki_type::kTopicUpdatedPx, QFont::Normal, wiki_style::kMuted, page);
        updated->setObjectName(QStringLiteral("velmar_wiki_topic_updated"));
        column->addWidget(updated);
    }
    if (m_offline)
        column->addWidget(new wiki_topic_screen::Note(QStringLiteral("cloud_off"),
                                                      s.t(QStringLiteral("offline")), page));
    if (!m_topic) {
        column->addWidget(new KLoading(page), 0, Qt::AlignHCenter);
    } else {
        for (const WikiBlock &b : m_topic->blocks) {
            // `block` returns null for a picture without a source, and such a block is skipped.
            if (QWidget *w = block(b, page))
                column->addWidget(w);
        }
    }
    // Takes up the spare height, so a short topic stays at the top instead of spreading out.
    column->addStretch(1);
    // The page stops growing at `kMaxWidth`. The wrapper fills the scroll area and leaves the
    // spare width on both sides of the page.
    auto *wrap = new QWidget;
    auto *row = new QHBoxLayout(wrap);
    row->setContentsMargins(0, 0, 0, 0);
    page->setMaximumWidth(kMaxWidth);
    row->addWidget(page, 1);
    m_frame.showContent(wrap);
    Q_EMIT rebuilt();
}

// Picks the widget by kind. Whatever matches no case ends as a paragraph of `text`, including
// unknown kinds and a video without a poster, so its words are still shown.
QWidget *VelmarWikiTopicScreen::block(const WikiBlock &b, QWidget *parent)
{
    if (b.kind == u"h") {
        // Level 2 gets 20 pixels with 14 above; every other level gets 16 with 6 above.
        const bool large = b.level == 2;
        auto *label =
            new KKitLabel(b.text, large ? 20 : 16, QFont::Bold, wiki_style::kText, parent);
        label->setObjectName(QStringLiteral("velmar_wiki_heading"));
        label->setWordWrap(true);
        label->setContentsMargins(0, large ? 14 : 6, 0, 2);
        return label;
    }
    if (b.kind == u"li") {
        auto *item = new QWidget(parent);
        item->setObjectName(QStringLiteral("velmar_wiki_item"));
        auto *row = new QHBoxLayout(item);
        row->setContentsMargins(4, 0, 0, 0);
        row->setSpacing(6);
        // A number of 3 gives "3." and no number gives a bullet. The fixed width makes the item
        // texts line up: they start at 4 + 26 + 6 = 36, whatever the marker.
        auto *marker =
            new KKitLabel(b.number ? QString::number(*b.number) + u'.' : QStringLiteral("•"),
                          wiki_type::kTopicMarkerPx, QFont::Medium, wiki_style::kText, item);
        marker->setObjectName(QStringLiteral("velmar_wiki_marker"));
        marker->setFixedWidth(26);
        marker->setAlignment(Qt::AlignRight | Qt::AlignTop);
        row->addWidget(marker, 0, Qt::AlignTop);
        auto *text =
            new KKitLabel(b.text, wiki_type::kTopicItemPx, QFont::Normal, wiki_style::kText, item);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        return item;
    }
    if (b.kind == u"note")
        return new wiki_topic_screen::Note(QStringLiteral("lightbulb"), b.text, parent);
    if (b.kind == u"img") {
        if (!b.src)
            return nullptr;
        auto *picture =
            new WikiImage(*b.src, m_wiki, WikiImage::Fit::Contain, Qt::AlignCenter, nullptr);
        picture->setParent(parent);
        picture->setMaxHeight(wiki_style::kArticleImageMax);
        picture->setObjectName(QStringLiteral("velmar_wiki_img"));
        picture->setTappable(true);
        // The lambda needs its own copy, because `b` refers into `m_topic`, which a later load
        // replaces. With `this` as context, the connection ends when the screen is destroyed.
        const QString src = *b.src;
        connect(picture, &WikiImage::tapped, this, [this, src] {
            kDetach(wikiZoom(this, src, m_wiki), QStringLiteral("velmar_wiki: zoom"));
        });
        return picture;
    }
    if (b.kind == u"video" && b.poster)
        return videoCard(b, parent);
    auto *paragraph = new KKitLabel(b.text, wiki_type::kTopicParagraphPx, QFont::Normal,
                                    wiki_style::kText, parent);
    paragraph->setObjectName(QStringLiteral("velmar_wiki_paragraph"));
    paragraph->setWordWrap(true);
    return paragraph;
}

// Needs `b.poster` to be set, as it is read without a check; `block` tests it before calling.
QWidget *VelmarWikiTopicScreen::videoCard(const WikiBlock &b, QWidget *parent)
{
    QString caption = b.title;
    // Without a title the caption comes from the text, less its first play mark: "▶ Setup" becomes
    // "Setup". The mark and its space are two UTF-16 units, hence the 2.
    if (caption.isEmpty()) {
        caption = b.text;
        const qsizetype at = caption.indexOf(QStringLiteral("▶ "));
        if (at >= 0)
            caption.remove(at, 2);
    }
    auto *card = new wiki_topic_screen::VideoCard(parent);
    card->setObjectName(QStringLiteral("velmar_wiki_video"));
    // The card is a plain widget with no text of its own, so screen readers get the caption from
    // here.
    card->setAccessibleName(caption);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(6);
    auto *poster =
        new WikiImage(*b.poster, m_wiki, WikiImage::Fit::Contain, Qt::AlignCenter, nullptr);
    auto *frame = new wiki_topic_screen::VideoFrame(poster, b.durationLabel(), card);
    frame->setObjectName(QStringLiteral("velmar_wiki_video_frame"));
    // The frame leaves the pointer to the card, so picture and caption highlight as one surface.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(frame);
    auto *label =
        new KKitLabel(caption, wiki_type::kTopicCaptionPx, QFont::Medium, wiki_style::kText, card);
    label->setObjectName(QStringLiteral("velmar_wiki_video_caption"));
    label->setWordWrap(true);
    column->addWidget(label);
    return card;
}
