/*
 * Shows the presentation decks as a grid of cards and opens the chosen one in the player, in a
 * window or full screen. `load` asks the store for the list and leaves decks, error text and
 * offline mark in members; `rebuild` makes a whole new page from those members, so a change of
 * language needs no new request. Each card's picture follows the store's saving progress under its
 * slug and loads its preview in a detached coroutine that may outlive the card. On a resize
 * `relayGrid` only moves the existing cards between columns.
 */
#include "screens/presentations/presentations_screen.h"

#include "nav/screen_open.h"
#include "screens/presentations/model/presentations_args.h"

#include "screens/presentations/deck_model.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/presentations_palette.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/http_transport.h"
#include "foundation/tv_lang.h"
#include "nav/nav.h"
#include "screens/presentations/presentations_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/radii.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QtConcurrent>

#include <QCoro/QCoroFuture>

namespace {

constexpr int kCardHeight = 300;
// Bounds the memory a preview holds: a picture of 3600 by 2000 is kept as 900 by 500, a sixteenth
// of the pixels.
constexpr int kPreviewWidth = 900;

// One text under the key that `t` looks up; the strings are UTF-8 and must be read as such.
struct Text {
    const char *key;
    const char *pt;
    const char *jp;
    const char *en;
};

// The screen's own texts, in the three languages it speaks.
constexpr Text kTexts[] = {
    {"title", "Apresentações", "プレゼンテーション", "Presentations"},
    {"slides", "slides", "スライド", "slides"},
    {"play", "Abrir", "開く", "Open"},
    {"tv", "Tela cheia (TV)", "全画面（TV）", "Full screen (TV)"},
    {"offline", "Sem conexão — exibindo a última cópia salva.",
     "オフライン — 保存済みのデータを表示しています。", "Offline — showing the last saved copy."},
    {"error", "Não foi possível carregar as apresentações.",
     "プレゼンテーションを読み込めませんでした。", "Could not load the presentations."},
    {"retry", "Tentar novamente", "再試行", "Retry"},
    {"empty", "Nenhuma apresentação disponível.", "表示できるプレゼンテーションはありません。",
     "No presentations available."},
    {"saving", "Salvando para uso offline", "オフライン用に保存中", "Saving for offline use"},
};

/// A picture decoded `kPreviewWidth` wide at most (never scaled up), off the UI thread.
QImage decodePreview(const QByteArray &bytes, const QString &file)
{
    // Works on its arguments alone and on a QImage, which unlike a QPixmap may be used outside the
    // UI thread. A named file wins over `bytes`; when decoding fails the null image is returned
    // and the card goes on showing its gradient.
    QImage image;
    if (!file.isEmpty()) {
        QImageReader reader(file);
        image = reader.read();
    } else {
        QImage decoded;
        decoded.loadFromData(bytes);
        image = decoded;
    }
    if (!image.isNull() && image.width() > kPreviewWidth)
        image = image.scaledToWidth(kPreviewWidth, Qt::SmoothTransformation);
    return image;
}

/// The picture area of a card: the gradient from `deep`, the preview covering it when it
/// could be shown, the accent bar and the title at the bottom, and along the top edge the
/// progress of saving the deck while it runs.
class DeckPicture final : public QWidget {
public:
    DeckPicture(QString slug, QColor accent, QColor accent2, QColor deep, QString title,
                QString saving, QWidget *parent)
        : QWidget(parent), m_slug(std::move(slug)), m_accent(accent), m_accent2(accent2),
          m_deep(deep), m_title(std::move(title)), m_saving(std::move(saving))
    {
        setObjectName(QStringLiteral("dx-card-picture-") + m_slug);
        // Lets clicks through to the card beneath, which opens the deck.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // With `this` as the context object the connection ends with the widget, so a rebuilt page
        // leaves no callback to a deleted card.
        QObject::connect(&PresentationStore::instance(), &PresentationStore::progressChanged, this,
                         [this] { followProgress(); });
        // A prefetch may already be running when the card is made; without this first reading its
        // bar would wait for the next change.
        followProgress();
    }

    void setPicture(QImage image)
    {
        m_picture = std::move(image);
        update();
    }
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    [[nodiscard]] std::optional<double> saved() const { return m_progress; }

    /// Loads the preview `address` (the stored copy, else the workspace's file; no credentials).
    QCoro::Task<void> loadPreview(QString address)
    {
        // `rebuild` can replace the page while the transfer or the decoding is awaited, so the
        // widget is tested after each `co_await` before it is used.
        QPointer<DeckPicture> self(this);
        const QString resolved = PresentationStore::instance().resolve(address);
        const QUrl url(resolved);
        QByteArray bytes;
        QString file;
        // For a stored copy only the path is handed on; the file is read in the worker, which
        // keeps the disk access off the UI thread.
        if (url.isLocalFile()) {
            file = url.toLocalFile();
        } else {
            KHttpRequest request;
            request.url = url;
            // The same limit as for stored assets, so a preview shown directly from the server
            // cannot be larger than one the store would keep.
            request.maxBodyBytes = PresentationStore::kMaxAssetBytes;
            const KHttpResponse answer = co_await KHttpTransport::instance().send(request);
            if (!self || !answer.ok() || answer.status != 200)
                co_return;
            bytes = answer.body;
        }
        // The bytes and the path are copied into the task, so the decoding does not depend on this
        // widget staying alive.
        QFuture<QImage> decoding = QtConcurrent::run(decodePreview, bytes, file);
        QImage image = co_await decoding;
        if (self)
            self->setPicture(std::move(image));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = rect();
        QLinearGradient ground(box.topLeft(), box.bottomRight());
        ground.setColorAt(0, m_deep);
        // The far corner lies 45% of the way from `deep` to the accent, channel by channel: a red
        // of 5 and an accent red of 41 give 5 + 36 × 0.45, about 21.
        ground.setColorAt(
            1, QColor::fromRgbF(m_deep.redF() + (m_accent.redF() - m_deep.redF()) * 0.45,
                                m_deep.greenF() + (m_accent.greenF() - m_deep.greenF()) * 0.45,
                                m_deep.blueF() + (m_accent.blueF() - m_deep.blueF()) * 0.45));
        p.fillRect(box, ground);
        if (!m_picture.isNull()) {
            // Covering the area, centred, cut where it overflows.
            const QSizeF shown =
                QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatioByExpanding);
            // A picture of 900 by 600 in an area of 400 by 200 is drawn 400 by about 267, so some
            // 33 pixels fall away above and below.
            const QRectF target(box.center().x() - shown.width() / 2,
                                box.center().y() - shown.height() / 2, shown.width(),
                                shown.height());
            p.save();
            p.setClipRect(box);
            p.drawImage(target, m_picture);
            p.restore();
        }
        // The title: white, 22, weight 900, at most two lines, over a soft black shadow.
        QFont font = KKitStyle::font(presentations_type::kDeckPicturePx, QFont::Black);
        p.setFont(font);
        const QFontMetricsF metrics(font);
        const qreal width = box.width() - 32;
        const QStringList lines = titleLines(metrics, width);
        const qreal lineHeight = metrics.height();
        // The title grows upwards from 14 pixels above the bottom edge. With two lines of 30 in a
        // box ending at 200 the first starts at 126, and the accent bar stands 8 pixels above it,
        // from 115 to 118.
        qreal y = box.bottom() - 14 - lineHeight * lines.size();
        p.fillRect(QRectF(16, y - 8 - 3, 40, 3), m_accent2);
        for (const QString &line : lines) {
            const QRectF at(16, y, width, lineHeight);
            // Three translucent copies, one pixel down and spread sideways, make the shadow; they
            // are drawn before the white text so that it stays on top.
            for (const QPointF &offset : {QPointF(0, 1), QPointF(1, 1), QPointF(-1, 1)}) {
                p.setPen(prespal::kTitleShadow);
                p.drawText(at.translated(offset), Qt::AlignLeft | Qt::AlignVCenter, line);
            }
            p.setPen(Qt::white);
            p.drawText(at, Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineHeight;
        }
        // Drawn last so that the preview does not hide it; the clamp keeps the bar inside the card
        // whatever value is published.
        if (m_progress) {
            p.fillRect(QRectF(0, 0, box.width(), 3), prespal::kProgressTrack);
            p.fillRect(QRectF(0, 0, box.width() * std::clamp(*m_progress, 0.0, 1.0), 3), m_accent);
        }
    }

private:
    // Splits the title by measured width. The first line takes as many words as fit and the second
    // takes all the rest, ending in an ellipsis if that is too wide. An empty title gives no
    // lines.
    [[nodiscard]] QStringList titleLines(const QFontMetricsF &metrics, qreal width) const
    {
        QStringList lines;
        QString rest = m_title.simplified();
        while (!rest.isEmpty() && lines.size() < 2) {
            if (lines.size() == 1 || metrics.horizontalAdvance(rest) <= width) {
                lines.append(metrics.elidedText(rest, Qt::ElideRight, width));
                break;
            }
            // The longest run of whole words that fits; a single long word is cut.
            qsizetype cut = rest.size();
            // Steps back one word at a time: in "Annual sales review" `cut` goes from 19 to 12
            // ("Annual sales") and then to 6 ("Annual"). Searching from `cut - 1` passes over the
            // space just tried, and when no space is left the word loses one character per step.
            while (cut > 0 && metrics.horizontalAdvance(rest.left(cut)) > width) {
                const qsizetype space = rest.lastIndexOf(u' ', cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            // Even an area narrower than the first letter gets one character, so the line is not
            // left empty.
            if (cut <= 0)
                cut = 1;
            lines.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
        return lines;
    }

    // The store keeps a key only while its prefetch runs, so a missing slug means that nothing is
    // being saved and the bar goes away. The signal speaks for the whole workspace and reaches
    // each card; comparing with the old value spares the cards whose deck did not change a
    // repaint.
    void followProgress()
    {
        const QHash<QString, double> progress = PresentationStore::instance().progress();
        const auto found = progress.constFind(m_slug);
        const std::optional<double> now =
            found == progress.cend() ? std::nullopt : std::optional<double>(*found);
        if (now == m_progress)
            return;
        m_progress = now;
        setToolTip(m_progress ? m_saving : QString());
        setProperty("saving", m_progress.has_value());
        update();
    }

    QString m_slug;
    QColor m_accent;
    QColor m_accent2;
    QColor m_deep;
    QString m_title;
    QString m_saving;
    QImage m_picture;
    std::optional<double> m_progress;
};

/// A card: taps outside its buttons open the deck in a window.
class DeckCard final : public KTappable {
public:
    using KTappable::KTappable;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset leaves room for the shadow, which is moved 1.5 pixels down within the 2 left
        // free at the bottom. `tapShape` and the layout margins in `card` repeat these numbers, so
        // they have to change together.
        const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(prespal::kCardShadow);
        p.drawRoundedRect(box.translated(0, 1.5), KTheme::kRadiusCard, KTheme::kRadiusCard);
        p.setBrush(KRole::kSurface);
        p.drawRoundedRect(box, KTheme::kRadiusCard, KTheme::kRadiusCard);
        paintFeedback(p);
    }
    [[nodiscard]] QPainterPath tapShape() const override
    {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), KTheme::kRadiusCard,
                             KTheme::kRadiusCard);
        return shape;
    }
};

/// Clips its one child to the card's rounded top corners.
class RoundedTop final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        QPainterPath shape;
        const qreal r = KTheme::kRadiusCard;
        // The rounded box reaches one radius below the widget, which puts its lower corners
        // outside and leaves the bottom edge straight: with a radius of 12 and a height of 200 the
        // lower curves begin only at 200. The mask is in pixels, so it is made again at each
        // resize.
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, r), r, r);
        setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
};

/// A text button: accent text on no ground, a soft accent fill under the pointer.
QPushButton *textButton(const QString &text, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral(
        "QPushButton { background: transparent; border: none; color: " KCSS_ACCENT_STRONG
        "; padding: 8px 10px; border-radius: " KCSS_RADIUS_SMALL "; }"
        " QPushButton:hover { background: " KCSS_ACCENT_SOFT "; }"));
    return button;
}

} // namespace

PresentationsScreen::PresentationsScreen(QWidget *parent)
    : KScreen(parent), m_lang(normal(KTvLang::initial()))
{
    setObjectName(QStringLiteral("PresentationsScreen"));
    m_frame = kScreenFrame(this, QStringLiteral("presentations"));
    // These are the codes that `normal` accepts. Each one also ends its button's object name,
    // which is how `setLang` finds the chosen button.
    for (const char *code : {"pt", "jp", "en"}) {
        const QString lang = QString::fromLatin1(code);
        auto *button = textButton(lang.toUpper(), m_frame.bar);
        button->setObjectName(QStringLiteral("presentations-lang-") + lang);
        button->setAccessibleName(lang.toUpper());
        connect(button, &QPushButton::clicked, this, [this, lang] { setLang(lang); });
        m_frame.bar->addTrailing(button);
        m_langButtons.append(button);
    }
    auto *gap = new QWidget(m_frame.bar);
    gap->setFixedWidth(8);
    m_frame.bar->addTrailing(gap);
    m_frame.bar->setTitle(t(QStringLiteral("title")));
    // Called once the buttons exist, to mark the one for the starting language.
    setLang(m_lang);
    m_frame.showLoading();
}

PresentationsScreen::~PresentationsScreen() = default;

// The texts are picked by `m_lang`, with English for anything but "pt" and "jp". An unknown key
// comes back unchanged and would be seen as such on the screen.
QString PresentationsScreen::t(const QString &key) const
{
    for (const Text &text : kTexts) {
        if (key == QLatin1String(text.key)) {
            const char *chosen = m_lang == u"pt" ? text.pt : m_lang == u"jp" ? text.jp : text.en;
            return QString::fromUtf8(chosen);
        }
    }
    return key;
}

// Turns any other code into "en". The constructor and `setLang` both pass through here, so `t` and
// the marking of the buttons meet only the three known codes.
QString PresentationsScreen::normal(const QString &lang)
{
    return lang == u"pt" || lang == u"jp" || lang == u"en" ? lang : QStringLiteral("en");
}

QString PresentationsScreen::tr(const kjson::Value *value, const QString &lang)
{
    return dxlist::localText(value, lang);
}

// The limits belong to the wider layout: 1300 gives three columns, 1299 two, 760 two and 759 one.
// `relayGrid` counts on three being the most.
int PresentationsScreen::columnsFor(int width)
{
    return width >= 1300 ? 3 : width >= 760 ? 2 : 1;
}

void PresentationsScreen::setLang(const QString &lang)
{
    m_lang = normal(lang);
    for (QPushButton *button : std::as_const(m_langButtons)) {
        // "presentations-lang-jp" ends with "jp"; none of the three codes is the ending of
        // another, so one button matches.
        const bool chosen = button->objectName().endsWith(m_lang);
        QFont font = button->font();
        font.setWeight(chosen ? QFont::Black : QFont::Normal);
        font.setUnderline(chosen);
        button->setFont(font);
        button->setProperty("chosen", chosen);
    }
    m_frame.bar->setTitle(t(QStringLiteral("title")));
    // Card texts are fixed when the cards are built, so shown content has to be rebuilt. During a
    // load noting the language is enough, since `load` finishes with a rebuild that reads it.
    if (!loadCycle().isLoading() && loadCycle().hasContent())
        rebuild();
}

// Fetches the list and shows the outcome, good or bad. After the wait the ticket is tested on both
// paths before any member is written, so a load that no longer counts leaves the screen's state
// alone.
QCoro::Task<void> PresentationsScreen::load(KLoadTicket ticket)
{
    m_error.clear();
    m_frame.showLoading();
    try {
        QCoro::Task<kjson::Object> listing = PresentationStore::instance().list();
        const kjson::Object answer = co_await std::move(listing);
        if (!ticket)
            co_return;
        // Reading the answer stays inside the `try`, so an answer that makes it throw ends on the
        // error page like a failed request.
        PresentationsPage listed = PresentationsPage::fromJson(answer);
        m_decks = std::move(listed.decks);
        m_offlineCopy = listed.offline;
    } catch (...) {
        if (!ticket)
            co_return;
        m_error = t(QStringLiteral("error"));
    }
    // Set after a failure too, because the error page is also content that a change of language
    // builds anew.
    loadCycle().setHasContent(true);
    rebuild();
}

// Makes one of three pages from the members: the error with its retry button, the notice that
// there are no decks, or the grid. The error is tested first and leaves early, so decks kept from
// an earlier load are not shown beside it.
void PresentationsScreen::rebuild()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("presentations-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // These point into the page about to be replaced. `m_columns` of 0 equals no result of
    // `columnsFor`, so `relayGrid` places the new cards even when the width has not changed.
    m_cards.clear();
    m_grid = nullptr;
    m_columns = 0;
    if (!m_error.isEmpty()) {
        column->addStretch(1);
        auto *text = new QLabel(m_error, page);
        text->setObjectName(QStringLiteral("presentations-error"));
        text->setTextFormat(Qt::PlainText);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        column->addWidget(text);
        column->addSpacing(8);
        auto *retry = new KActionButton(
            {t(QStringLiteral("retry")), {}, [this] { reload(); }, KActionKind::Primary}, false,
            page);
        retry->setObjectName(QStringLiteral("presentations-retry"));
        column->addWidget(retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
        m_frame.showContent(page);
        return;
    }
    // Independent of the deck count: a stored list without decks shows both this banner and the
    // empty notice.
    if (m_offlineCopy) {
        auto *banner = new QWidget(page);
        banner->setObjectName(QStringLiteral("presentations-offline"));
        banner->setAttribute(Qt::WA_StyledBackground);
        banner->setStyleSheet(QStringLiteral("QWidget#presentations-offline { background: %1; }")
                                  .arg(KRole::kWarningTint.name()));
        auto *row = new QHBoxLayout(banner);
        row->setContentsMargins(16, 8, 16, 8);
        row->setSpacing(KTheme::kSpaceS);
        auto *icon = new QLabel(banner);
        icon->setPixmap(KIcons::of(u"cloud_off", KRole::kWarningStrong).pixmap(20, 20));
        row->addWidget(icon);
        auto *text = new QLabel(t(QStringLiteral("offline")), banner);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        row->addWidget(text, 1);
        auto *retry = textButton(t(QStringLiteral("retry")), banner);
        retry->setObjectName(QStringLiteral("presentations-offline-retry"));
        connect(retry, &QPushButton::clicked, this, [this] { reload(); });
        row->addWidget(retry);
        column->addWidget(banner);
    }
    if (m_decks.isEmpty()) {
        column->addStretch(1);
        auto *empty = new QLabel(t(QStringLiteral("empty")), page);
        empty->setObjectName(QStringLiteral("presentations-empty"));
        empty->setTextFormat(Qt::PlainText);
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty);
        column->addStretch(1);
    } else {
        auto *host = new QWidget(page);
        host->setObjectName(QStringLiteral("presentations-grid"));
        // Must be set before the first `card` call, which takes it as the parent of the new card.
        m_gridHost = host;
        m_grid = new QGridLayout(host);
        m_grid->setContentsMargins(16, 16, 16, 16);
        m_grid->setSpacing(16);
        for (const DxDeckSummary &deck : std::as_const(m_decks))
            m_cards.append(card(deck));
        column->addWidget(host);
        column->addStretch(1);
        // The cards so far have only a parent; this puts them into the grid.
        relayGrid();
    }
    m_frame.showContent(page);
}

void PresentationsScreen::relayGrid()
{
    // Resizes also arrive before the first list and while a page without a grid is shown.
    if (!m_grid)
        return;
    const int columns = columnsFor(width());
    // Most resizes stay within one column count, and the layout stretches the cards by itself.
    if (columns == m_columns)
        return;
    m_columns = columns;
    // Taking a card out of the layout does not delete it, so its loaded preview and its progress
    // survive the move.
    for (QWidget *cardWidget : std::as_const(m_cards))
        m_grid->removeWidget(cardWidget);
    // Fills row by row: the card with index 4 lands in row 1, column 1 of three columns, but in
    // row 2, column 0 of two.
    for (int i = 0; i < m_cards.size(); ++i)
        m_grid->addWidget(m_cards[i], i / columns, i % columns);
    // Goes through all three possible columns, not just those in use, so that a column left over
    // from a wider layout gives up its share of the width.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, c < columns ? 1 : 0);
    m_gridHost->setProperty("columns", columns);
}

void PresentationsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    relayGrid();
}

QWidget *PresentationsScreen::card(const DxDeckSummary &deck)
{
    // The click handlers below capture a copy of the slug, since `deck` lives in `m_decks`, which
    // the next load replaces.
    const QString &slug = deck.slug;
    // Each colour falls back by itself, so a deck may name only some of its palette.
    const QColor accent = deck.accent.value_or(prespal::kAccent);
    const QColor accent2 = deck.accent2.value_or(prespal::kAccent2);
    const QColor deep = deck.deep.value_or(prespal::kDeep);
    const QString title = deck.title(m_lang);

    auto *frame = new DeckCard(m_gridHost);
    frame->setObjectName(QStringLiteral("presentations-card-") + slug);
    frame->setAccessibleName(title.isEmpty() ? slug : title);
    frame->setFixedHeight(kCardHeight);
    frame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(frame, &QAbstractButton::clicked, this, [this, slug] { open(slug, false); });
    auto *layout = new QVBoxLayout(frame);
    // The same inset as the painted card, so the children stay off the shadow.
    layout->setContentsMargins(1, 1, 1, 2);
    layout->setSpacing(0);

    auto *top = new RoundedTop(frame);
    top->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    auto *picture =
        new DeckPicture(slug, accent, accent2, deep, title, t(QStringLiteral("saving")), top);
    topLayout->addWidget(picture);
    layout->addWidget(top, 1);
    const QString &preview = deck.previewImage;
    // Only asset addresses are loaded; with any other, or none, the card keeps its gradient.
    // Detaching lets the page appear at once and the pictures follow.
    if (preview.startsWith(QLatin1String("/assets/")))
        kDetach(picture->loadPreview(preview), QStringLiteral("loading a deck preview"));

    auto *subtitle = new QLabel(frame);
    subtitle->setObjectName(QStringLiteral("presentations-subtitle"));
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setAttribute(Qt::WA_TransparentForMouseEvents);
    subtitle->setContentsMargins(16, 10, 16, 0);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(KRole::kTextBody.name()));
    const QString sub = deck.subtitle(m_lang);
    // The text is cut at 520 pixels in all, taken as two lines of 260, because the card has no
    // final width yet while it is being built. A subtitle 700 pixels long therefore ends in an
    // ellipsis on a wide card too.
    const QFontMetrics metrics(subtitle->font());
    // Two lines at most: the second cut with an ellipsis.
    subtitle->setText(metrics.elidedText(sub, Qt::ElideRight, 2 * 260));
    subtitle->setWordWrap(true);
    // The 12 covers the label's top margin of 10 and leaves 2 to spare: a line spacing of 16
    // allows 44.
    subtitle->setMaximumHeight(metrics.lineSpacing() * 2 + 12);
    layout->addWidget(subtitle);

    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(12, 8, 12, 12);
    actions->setSpacing(KTheme::kSpaceS);
    actions->addStretch(1);
    auto *tv = textButton(t(QStringLiteral("tv")), frame);
    tv->setObjectName(QStringLiteral("presentations-tv-") + slug);
    tv->setIcon(KIcons::of(u"tv", KRole::kAccent));
    connect(tv, &QPushButton::clicked, this, [this, slug] { open(slug, true); });
    actions->addWidget(tv);
    auto *play = new KActionButton(
        {t(QStringLiteral("play")), {}, [this, slug] { open(slug, false); }, KActionKind::Primary},
        false, frame);
    play->setObjectName(QStringLiteral("presentations-play-") + slug);
    actions->addWidget(play);
    layout->addLayout(actions);
    return frame;
}

// Builds the player for `slug` in the screen's current language and puts it on the navigator that
// holds this screen. `kiosk` is true from the full-screen button and false from the card and the
// primary button.
void PresentationsScreen::open(const QString &slug, bool kiosk)
{
    QWidget *player =
        kMakeScreen(DxPresentationArgs{slug, m_lang, QStringLiteral("system"), kiosk, 0});
    if (!player)
        return;
    // Without a navigator nobody takes the new player over, so it is deleted here; once pushed it
    // is not touched again.
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator) {
        delete player;
        return;
    }
    // The result of the pushed screen is not needed, so the task is detached and the click handler
    // returns at once.
    QCoro::Task<QVariant> pushed = navigator->push(player);
    kDetach(std::move(pushed), QStringLiteral("opening a deck"));
}
