/*
 * Shows a page of downloadable apps as cards that open to reveal a note, the latest build and the
 * older ones. readPage() parses the server's answer into m_page, and buildPage() turns that into
 * widgets, so the answer has to be read before the page is built. Which cards are open is kept in
 * m_expanded by position in the app list. A tap changes that set and shows the page again instead
 * of altering the card in place. Download links are opened through kOpenWeb().
 */
#include "screens/field_pages/downloads_screen.h"

#include "core/config.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/endpoints.h"
#include "ui/image/image.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace area::field_pages {

namespace downloads_view {

constexpr int kLeadSide = 44;
constexpr qreal kMonogramPx = 14;
constexpr qreal kNamePx = 15;
constexpr qreal kSmallPx = 12;
constexpr int kRowIcon = 18;
constexpr int kNoteInset = 16;
constexpr int kButtonSide = 40;
constexpr int kButtonIcon = 22;
constexpr int kLeadRadius = 10;

/// The monogram circle: the text in 14 px on a soft brand ground.
class Monogram final : public QWidget {
public:
    explicit Monogram(QString text) : m_text(std::move(text))
    {
        setObjectName(QStringLiteral("downloads-monogram"));
        setFixedSize(kLeadSide, kLeadSide);
        setAccessibleName(m_text);
    }
    [[nodiscard]] const QString &text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A copy of the brand colour is made translucent for the ground, while the text below uses
        // the full colour.
        QColor ground = KTone::kBrand;
        ground.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(ground);
        p.drawEllipse(QRectF(rect()));
        // Starts from the widget's own font and overrides just size and weight, so the family
        // follows the application.
        QFont shown = font();
        shown.setPixelSize(int(kMonogramPx));
        shown.setWeight(QFont::Bold);
        p.setFont(shown);
        p.setPen(KTone::kBrand);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
};

// Gives the square at the start of a card's header: the app's icon when it has one to show, else
// its monogram. Both have the same 44-px side, so the titles line up across cards.
QWidget *leading(const DownloadApp &app)
{
    if (!app.showsIcon())
        return new Monogram(app.monogram());
    KImage::Options options;
    options.url = app.icon;
    options.width = kLeadSide;
    options.height = kLeadSide;
    options.fit = KImage::Fit::Contain;
    options.radius = kLeadRadius;
    options.resize = true;
    options.background = KTone::kSlate100;
    // The monogram is handed over as the image's fallback, so an icon that can't be shown still
    // leaves something to recognise the app by.
    options.fallback = new Monogram(app.monogram());
    options.semanticLabel = app.name;
    // The options are moved into the image and mustn't be used after this.
    auto *image = new KImage(std::move(options));
    image->setObjectName(QStringLiteral("downloads-icon"));
    image->setFixedSize(kLeadSide, kLeadSide);
    return image;
}

/// A compact row: an optional icon, a title and a subtitle, an optional trailing icon.
QWidget *compactRow(const QString &icon, const QString &title, const QString &subtitle,
                    const QString &trailing, const QString &name)
{
    auto *row = new QWidget;
    row->setObjectName(name);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    // An empty icon name adds no label at all, so the texts start at the left edge without a gap;
    // the trailing icon works the same way.
    if (!icon.isEmpty()) {
        auto *mark = new QLabel;
        mark->setPixmap(KIcons::named(icon, KTone::kSteelGrey).pixmap(kRowIcon, kRowIcon));
        line->addWidget(mark, 0, Qt::AlignVCenter);
    }
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(kKitText(title, field_pages_type::kDownloadsTitlePx, QFont::Medium,
                              KTheme::kText, name + QStringLiteral("-title")));
    texts->addWidget(kKitText(subtitle, kSmallPx, QFont::Normal, KTone::kSteelGrey,
                              name + QStringLiteral("-sub")));
    // The stretch gives the spare width to the texts and pushes the trailing icon to the right
    // edge.
    line->addLayout(texts, 1);
    if (!trailing.isEmpty()) {
        auto *mark = new QLabel;
        mark->setPixmap(KIcons::named(trailing, KTone::kSteelGrey).pixmap(kRowIcon, kRowIcon));
        line->addWidget(mark, 0, Qt::AlignVCenter);
    }
    return row;
}

} // namespace downloads_view

using namespace downloads_view;

// The title given here stands until the answer arrives; readPage() then replaces it with the
// page's own.
DownloadsScreen::DownloadsScreen(QWidget *parent)
    : FieldPage(QStringLiteral("downloads"), S::t(QStringLiteral("dl_title")),
                area::field_pages::endpoints::kDownloadsPage.url(), {}, parent)
{
    setObjectName(QStringLiteral("DownloadsScreen"));
}

// Replaces the whole page model, so references into the former one end here. That is why the click
// handlers below keep copies of their links.
void DownloadsScreen::readPage(const kjson::Object &answer)
{
    m_page = DownloadsPage::fromJson(answer);
    frame().bar->setTitle(m_page->title);
}

void DownloadsScreen::toggle(int index)
{
    // remove() tells whether the index was in the set. If it was, the card is now closed; if not,
    // it is opened. Other cards keep their state, so several can be open together.
    if (!m_expanded.remove(index))
        m_expanded.insert(index);
    showPage();
}

// Dereferences m_page without a check, so it relies on readPage() having run. With no apps it
// shows the empty notice, and the loop below adds nothing.
QWidget *DownloadsScreen::buildPage()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("downloads-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(kPageSpacing);
    if (m_page->apps.isEmpty()) {
        auto *empty = new KEmpty(S::t(QStringLiteral("v18_empty")),
                                 KIcons::named(QStringLiteral("download"), KTone::kSteelGrey));
        empty->setObjectName(QStringLiteral("downloads-empty"));
        column->addWidget(empty);
    }
    for (int i = 0; i < m_page->apps.size(); ++i)
        column->addWidget(appCard(i, m_page->apps.at(i)));
    // Keeps the cards at the top when they don't fill the height.
    column->addStretch(1);
    return content;
}

// Builds one card from the app and its open state. The index goes into the object names, such as
// "downloads-app-0-header", and into the toggle, so it has to be the app's position in
// m_page->apps.
QWidget *DownloadsScreen::appCard(int index, const DownloadApp &app)
{
    const QString key = QStringLiteral("downloads-app-%1").arg(index);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // The header: a tap opens or closes the card; the download button beside it.
    auto *headRow = new QHBoxLayout;
    headRow->setSpacing(8);
    auto *headContent = new QWidget;
    auto *head = new QHBoxLayout(headContent);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    head->addWidget(leading(app), 0, Qt::AlignVCenter);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(kKitText(app.name, kNamePx, QFont::Bold, KTheme::kText, key + "-name"));
    titles->addWidget(kKitText(app.latest.subtitle(), kSmallPx, QFont::Normal, KTone::kSteelGrey,
                               key + "-subtitle"));
    head->addLayout(titles, 1);
    auto *mark = new QLabel;
    mark->setPixmap(KIcons::named(isExpanded(index) ? QStringLiteral("chevron_left")
                                                    : QStringLiteral("chevron_right"),
                                  KTone::kSteelGrey)
                        .pixmap(kRowIcon, kRowIcon));
    head->addWidget(mark, 0, Qt::AlignVCenter);
    // The tap area wraps only the icon, titles and arrow. The download button is its neighbour in
    // headRow, not its child, so a click on it doesn't also open or close the card.
    auto *header = new KTapArea(headContent);
    header->setObjectName(key + "-header");
    header->setAccessibleName(app.name);
    connect(header, &QAbstractButton::clicked, this, [this, index] { toggle(index); });
    headRow->addWidget(header, 1);

    auto *get = new QToolButton;
    get->setObjectName(key + "-download");
    // The button has an icon and no text, so it needs a spoken name even when the server sent no
    // label; the screen's title serves then.
    get->setAccessibleName(m_page->downloadLabel.isEmpty() ? S::t(QStringLiteral("dl_title"))
                                                           : m_page->downloadLabel);
    // Qt shows a tooltip as rich text when it looks like markup. Escaping makes such characters in
    // the server's label appear as written.
    get->setToolTip(m_page->downloadLabel.toHtmlEscaped());
    get->setIcon(KIcons::named(QStringLiteral("download"), KTone::kBrand));
    get->setIconSize(QSize(kButtonIcon, kButtonIcon));
    get->setFixedSize(kButtonSide, kButtonSide);
    // Without a link to the latest build the button stays visible but disabled.
    get->setEnabled(!app.latest.url.isEmpty());
    // Copied for the handler, because app refers into m_page, which a later answer replaces.
    const QString url = app.latest.url;
    connect(get, &QToolButton::clicked, this, [url] { kOpenWeb(url); });
    headRow->addWidget(get, 0, Qt::AlignVCenter);
    column->addLayout(headRow);

    // The details are created just for an open card; a closed one holds the header alone.
    if (isExpanded(index)) {
        if (!app.note.isEmpty()) {
            QLabel *note =
                kKitText(app.note, kSmallPx, QFont::Normal, KTheme::kText, key + "-note");
            note->setContentsMargins(kNoteInset, 0, kNoteInset, 8);
            column->addWidget(note);
        }
        // The latest build is a plain row with no icons and no tap, since its download button is
        // in the header.
        column->addWidget(
            compactRow({}, app.latest.file, app.latest.detail(), {}, key + "-latest"));
        // Each older build is a tappable row of its own, named after the card and its position,
        // such as "downloads-app-0-older-1". The inner row adds "-row" to that name, which keeps
        // the two apart.
        for (int j = 0; j < app.older.size(); ++j) {
            const DownloadBuild &build = app.older.at(j);
            const QString name = key + QStringLiteral("-older-%1").arg(j);
            auto *row = new KTapArea(compactRow(
                QStringLiteral("history"), build.version + QStringLiteral(" · ") + build.size,
                build.date, QStringLiteral("download"), name + "-row"));
            row->setObjectName(name);
            row->setAccessibleName(build.version);
            // A build without a link is still listed, but can't be tapped. The handler checks the
            // link again, so a click that gets through opens nothing.
            row->setTappable(!build.url.isEmpty());
            const QString olderUrl = build.url;
            connect(row, &QAbstractButton::clicked, this, [olderUrl] {
                if (!olderUrl.isEmpty())
                    kOpenWeb(olderUrl);
            });
            column->addWidget(row);
        }
        // Says outright that there are no older builds, so an open card doesn't just end after the
        // latest one.
        if (app.older.isEmpty()) {
            QLabel *none = kKitText(S::t(QStringLiteral("dl_no_older")), kSmallPx, QFont::Normal,
                                    KTone::kSteelGrey, key + "-no-older");
            none->setContentsMargins(0, 0, 0, 8);
            column->addWidget(none);
        }
    }
    auto *card = new KCard(body);
    card->setObjectName(key);
    return card;
}

} // namespace area::field_pages
