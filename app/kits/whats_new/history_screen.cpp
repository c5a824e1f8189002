/*
 * Builds the scrolling history of release notes from Qt widgets. The constructor lays out the bar,
 * a spinner and a hidden scroll area; load() then stores the notes and calls rebuild(), which
 * replaces the whole list with one made from m_notes, m_shown and the language. Scrolling to the
 * end, a changed scroll range or a click leads to showMore(), which raises m_shown and rebuilds
 * again. Pictures are prefetched after a rebuild because that is where m_lang is settled. The
 * controller is held by a QPointer and may vanish between events.
 */
#include "kits/whats_new/whats_new.h"

#include "kits/whats_new/body_text.h"
#include "kits/whats_new/note_image.h"
#include "kits/whats_new/picture_viewer.h"
#include "kits/whats_new/type_chip.h"
#include "kits/whats_new/whats_new_ui.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kHistoryThumbWidth = 84;
constexpr int kHistoryThumbHeight = 120;
constexpr int kHistoryThumbRadius = 10;
// Three times the thumbnail width (3 x 84 = 252), which leaves detail for high-density displays.
constexpr int kThumbDecodeWidth = 252;
constexpr double kLineHeight = 1.4;
constexpr int kBandGap = 18;

/// A drawn chevron: the icon set has no arrows.
QIcon chevron(Qt::ArrowType direction, const QColor &color)
{
    // 48 device pixels at a ratio of 2 give a canvas of 24 by 24 logical units, and the points
    // below are in those units: the left chevron goes from x 14 to its tip at x 8 and back.
    QPixmap pixmap(48, 48);
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    const QPolygonF left({{14, 6}, {8, 12}, {14, 18}});
    const QPolygonF down({{6, 9}, {12, 15}, {18, 9}});
    p.drawPolyline(direction == Qt::LeftArrow ? left : down);
    p.end();
    return QIcon(pixmap);
}

} // namespace

VelmarWhatsNewScreen::VelmarWhatsNewScreen(VelmarWhatsNew *whatsNew, QWidget *parent)
    : KScreen(parent), m_whatsNew(whatsNew)
{
    setObjectName(QStringLiteral("velmar_whats_new_screen"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KTheme::kSurface);
    setPalette(pal);
    // A first language for the bar, before any release is known; rebuild() resolves it again from
    // the languages the releases offer and rewrites the title. Without a controller it falls back
    // to "ja".
    m_lang = m_whatsNew ? m_whatsNew->resolveLanguage() : QStringLiteral("ja");
    m_s = WhatsNewStrings(m_lang);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setFixedHeight(KTheme::kAppBarHeight);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(KTheme::kSpaceS, 0, KTheme::kSpaceL, 0);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("velmar_whats_new_screen_back"));
    back->setIcon(chevron(Qt::LeftArrow, KTheme::kText));
    back->setAccessibleName(m_s.t(QStringLiteral("back")));
    back->setAutoRaise(true);
    back->setFixedSize(44, 44);
    // On a screen that is not inside a navigator the button does nothing.
    connect(back, &QToolButton::clicked, this, [this] {
        if (KNavigator *nav = KNavigator::of(this))
            nav->pop();
    });
    barLayout->addWidget(back);
    m_title = whatsNewLabel(m_s.t(QStringLiteral("screen")), KTheme::Type::Title, bar);
    m_title->setObjectName(QStringLiteral("velmar_whats_new_screen_title"));
    barLayout->addWidget(m_title, 1);
    outer->addWidget(bar);

    // Under the bar: the spinner, then the list; a failed load shows here and the back button
    // stays usable.
    auto *body = new QWidget(this);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    bodyLayout->setSpacing(0);
    outer->addWidget(body, 1);
    setFailurePaneArea(body);

    m_loading = new KLoading(body);
    bodyLayout->addWidget(m_loading, 1);

    m_scroll = new QScrollArea(body);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so its contents have to fit that width; there is
    // no horizontal bar to reach anything beyond it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden until the first rebuild(), which shows it in place of the spinner.
    m_scroll->hide();
    bodyLayout->addWidget(m_scroll, 1);
    QScrollBar *bar2 = m_scroll->verticalScrollBar();
    // valueChanged covers scrolling; rangeChanged covers a resize or a new list, which can bring
    // the end into view without moving the value.
    connect(bar2, &QScrollBar::valueChanged, this, &VelmarWhatsNewScreen::moreIfAtEnd);
    connect(bar2, &QScrollBar::rangeChanged, this, &VelmarWhatsNewScreen::moreIfAtEnd);
}

// Filters anew on each call and keeps the order of the notes. A release without items, or newer
// than m_core, is left out: with m_core 2.3.0, releases 2.3.0 and 2.2.9 stay and 2.4.0 goes. The
// result is empty before the first load.
QList<WhatsNewRelease> VelmarWhatsNewScreen::listed() const
{
    QList<WhatsNewRelease> out;
    if (!m_notes)
        return out;
    for (const WhatsNewRelease &release : m_notes->releases) {
        if (!release.items.isEmpty() && compareVersions(release.version, m_core) <= 0)
            out.append(release);
    }
    return out;
}

int VelmarWhatsNewScreen::shownCount() const
{
    // m_shown grows in whole steps and may pass the end: with 30 releases it goes 12, 24, 36, and
    // the last gives 30 here.
    return std::min(m_shown, int(listed().size()));
}

void VelmarWhatsNewScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_noticeDismissed)
        return;
    m_noticeDismissed = true;
    // Done once per screen object, however often it is shown again. The call waits for the event
    // loop, so whatever the dismissal sets off runs after the show event; with `this` as context,
    // it is cancelled if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (m_whatsNew)
            m_whatsNew->dismissNotice();
    });
}

QCoro::Task<void> VelmarWhatsNewScreen::load(KLoadTicket ticket)
{
    if (!m_whatsNew)
        co_return;
    const QString version = m_whatsNew->currentVersion();
    const bool optedOut = m_whatsNew->optedOut();
    const WhatsNewData notes = co_await m_whatsNew->load(true);
    // A ticket that has become false ends the coroutine before it touches any member, since the
    // screen may be gone by now.
    if (!ticket)
        co_return;
    m_notes = notes;
    m_core = versionCore(version);
    m_optedOut = optedOut;
    // rebuild() reads the members set above and settles m_lang, which prefetch() needs to choose
    // the pictures, so the order matters.
    rebuild();
    prefetch();
}

void VelmarWhatsNewScreen::showMore()
{
    // Cleared ahead of the early return as well; if it stayed set, moreIfAtEnd() would never queue
    // another step.
    m_moreQueued = false;
    const int total = int(listed().size());
    if (m_shown >= total)
        return;
    m_shown += kStep;
    rebuild();
    prefetch();
}

void VelmarWhatsNewScreen::moreIfAtEnd()
{
    // mapTo() needs the viewport to be an ancestor of the button. That is not so while rebuild()
    // has created the new button but not yet installed its list, so scroll signals sent during the
    // swap end here.
    if (!m_more || m_moreQueued || !m_scroll->viewport()->isAncestorOf(m_more) ||
        !m_more->isVisible())
        return;
    // The button's rectangle in viewport coordinates. In a viewport 600 high, a button whose top
    // is at y 590 intersects and counts as reached; at y 600 it does not.
    const QRect inViewport(m_more->mapTo(m_scroll->viewport(), QPoint(0, 0)), m_more->size());
    if (!m_scroll->viewport()->rect().intersects(inViewport))
        return;
    // The end of the list is on screen: bring in the next releases after this frame.
    m_moreQueued = true;
    // Several scroll signals may arrive before the timer fires, and the flag folds them into one
    // step. The rebuild is deferred because it deletes the list and moves the scroll bar whose
    // signal may still be running.
    QTimer::singleShot(0, this, &VelmarWhatsNewScreen::showMore);
}

void VelmarWhatsNewScreen::prefetch()
{
    if (!m_whatsNew)
        return;
    QStringList urls;
    // mid() stops at the end of the list when m_shown lies beyond it. Releases prefetched earlier
    // are passed again, and the cache skips pictures that are in memory or on their way.
    const QList<WhatsNewRelease> releases = listed().mid(0, m_shown);
    for (const WhatsNewRelease &release : releases) {
        for (const WhatsNewItem &item : release.items) {
            const std::optional<QString> ref = m_whatsNew->imageRef(item, m_lang);
            if (ref && ref->startsWith(QLatin1String("https://")))
                urls.append(*ref);
        }
    }
    if (!urls.isEmpty() && WhatsNewImageCache::hasInstance())
        WhatsNewImageCache::instance().prefetch(urls);
}

// Builds the new list off screen and swaps it in at the end, so the old one stays up until the new
// one is complete. It runs without suspending, so the one test of the controller here also covers
// its use in itemRow().
void VelmarWhatsNewScreen::rebuild()
{
    if (!m_whatsNew)
        return;
    const QList<WhatsNewRelease> releases = listed();
    m_lang = m_whatsNew->resolveLanguage(VelmarWhatsNewUi::languagesOf(releases));
    m_s = WhatsNewStrings(m_lang);
    m_title->setText(m_s.t(QStringLiteral("screen")));

    // Taken before the swap and put back after it, so adding releases does not throw the reader
    // back to the top.
    const int scrollValue = m_scroll->verticalScrollBar()->value();
    // These point into the old list, which is deleted below. addHeader() makes a new switch, while
    // m_more stays null when no release is left to add.
    m_more = nullptr;
    m_switch = nullptr;
    m_bands.clear();
    auto *list = new QWidget;
    list->setAutoFillBackground(true);
    QPalette listPalette = list->palette();
    listPalette.setColor(QPalette::Window, KTheme::kSurface);
    list->setPalette(listPalette);
    auto *layout = new QVBoxLayout(list);
    layout->setContentsMargins(0, 0, 0, KTheme::kSpaceXl);
    layout->setSpacing(0);
    addHeader(layout, int(releases.size()));

    if (releases.isEmpty()) {
        auto *empty =
            whatsNewLabel(m_s.t(QStringLiteral("empty")), KTheme::Type::Body, list, KTheme::kMuted);
        empty->setObjectName(QStringLiteral("velmar_whats_new_empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(KTheme::kSpaceXl, KTheme::kSpaceXl, KTheme::kSpaceXl,
                                  KTheme::kSpaceXl);
        layout->addWidget(empty);
    }
    const int shown = std::min(m_shown, int(releases.size()));
    QString previousBand;
    for (int i = 0; i < shown; ++i) {
        const QString band = m_s.month(releases[i].date);
        // A band opens where the month text differs from the row before: May, May, April gives two
        // bands. The test for i == 0 gives the first release a band even if its text is empty and
        // so equals the initial previousBand.
        if (i == 0 || band != previousBand) {
            layout->addSpacing(kBandGap);
            auto *label = whatsNewLabel(band, KTheme::Type::BodyStrong, list, KTheme::kMuted);
            label->setObjectName(QStringLiteral("velmar_whats_new_band"));
            label->setAutoFillBackground(true);
            QPalette pal = label->palette();
            pal.setColor(QPalette::Window, KTheme::kPage);
            label->setPalette(pal);
            label->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceS, KTheme::kSpaceL,
                                      KTheme::kSpaceS);
            layout->addWidget(label);
            m_bands.append(band);
            previousBand = band;
        }
        layout->addWidget(releaseRow(releases[i]));
    }
    // The label tells how many remain: of 30 releases with 12 shown it offers 18, then 6, and once
    // all are shown there is no button.
    if (shown < releases.size()) {
        m_more = new QPushButton(
            chevron(Qt::DownArrow, KTheme::kPrimary),
            m_s.t(QStringLiteral("more"),
                  {{QStringLiteral("n"), QString::number(releases.size() - shown)}}),
            list);
        m_more->setObjectName(QStringLiteral("velmar_whats_new_more"));
        m_more->setProperty("kind", QStringLiteral("outlined"));
        connect(m_more, &QPushButton::clicked, this, &VelmarWhatsNewScreen::showMore);
        auto *row = new QHBoxLayout;
        row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, 0);
        row->addStretch(1);
        row->addWidget(m_more);
        row->addStretch(1);
        layout->addLayout(row);
    }
    layout->addStretch(1);

    // takeWidget() hands ownership back, so the old list has to be deleted here. Before the first
    // list is installed it returns null, and the delete does nothing.
    delete m_scroll->takeWidget();
    m_list = list;
    whatsNewButtonSizes(list);
    m_scroll->setWidget(list);
    m_loading->hide();
    m_scroll->show();
    m_scroll->verticalScrollBar()->setValue(scrollValue);
    Q_EMIT rebuilt();
    // A list too short to scroll may send no scroll signal, so the end is checked again once
    // control is back in the event loop. Steps repeat this way until the button is out of view or
    // no release is left.
    QTimer::singleShot(0, this, &VelmarWhatsNewScreen::moreIfAtEnd);
}

void VelmarWhatsNewScreen::addHeader(QVBoxLayout *list, int count)
{
    // The layout is already installed on the list widget, so that widget can be the parent of
    // everything made here.
    QWidget *parent = list->parentWidget();
    if (!m_core.isEmpty()) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, 0);
        auto *current =
            whatsNewLabel(m_s.t(QStringLiteral("current"), {{QStringLiteral("v"), m_core}}),
                          KTheme::Type::BodyStrong, parent);
        current->setObjectName(QStringLiteral("velmar_whats_new_current"));
        row->addWidget(current, 1);
        // The count covers every listed release, including those not shown yet, and is left out
        // for zero or one.
        if (count > 1) {
            auto *versions = whatsNewLabel(
                m_s.t(QStringLiteral("versions"), {{QStringLiteral("n"), QString::number(count)}}),
                KTheme::Type::Caption, parent, KTheme::kMuted);
            versions->setObjectName(QStringLiteral("velmar_whats_new_versions"));
            versions->setWordWrap(false);
            row->addWidget(versions);
        }
        list->addLayout(row);
    }
    auto *switchRow = new QVBoxLayout;
    switchRow->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL,
                                  KTheme::kSpaceM);
    switchRow->setSpacing(2);
    m_switch = new QCheckBox(m_s.t(QStringLiteral("show_on_update")), parent);
    m_switch->setObjectName(QStringLiteral("velmar_whats_new_switch"));
    // Set before the signal is connected, so building the header never writes the stored choice.
    // The switch is the reverse of the opt-out: checked means not opted out.
    m_switch->setChecked(!m_optedOut);
    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        // The stored choice changes first, then what the screen shows.
        if (m_whatsNew)
            m_whatsNew->setOptedOut(!on);
        // Kept for the next rebuild(), which sets its new switch from this value.
        m_optedOut = !on;
    });
    switchRow->addWidget(m_switch);
    switchRow->addWidget(whatsNewLabel(m_s.t(QStringLiteral("show_on_update_sub")),
                                       KTheme::Type::Caption, parent, KTheme::kMuted));
    list->addLayout(switchRow);
    auto *divider = new QFrame(parent);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kLine.name()));
    list->addWidget(divider);
}

QWidget *VelmarWhatsNewScreen::releaseRow(const WhatsNewRelease &release)
{
    // Made without a parent; addWidget() in rebuild() hands it to the list, which then owns it and
    // deletes it with the rest.
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("velmar_whats_new_release"));
    auto *layout = new QVBoxLayout(row);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, 0);
    layout->setSpacing(KTheme::kSpaceS);
    auto *heading = new QHBoxLayout;
    heading->setSpacing(KTheme::kSpaceS);
    auto *version =
        whatsNewLabel(m_s.t(QStringLiteral("version"), {{QStringLiteral("v"), release.version}}),
                      KTheme::Type::BodyStrong, row);
    version->setWordWrap(false);
    heading->addWidget(version);
    // A release without a date shows its version alone. The date text is printed as stored; only
    // the band above turns it into a month.
    if (release.date) {
        auto *date = whatsNewLabel(*release.date, KTheme::Type::Caption, row, KTheme::kMuted);
        date->setObjectName(QStringLiteral("velmar_whats_new_date"));
        date->setWordWrap(false);
        heading->addWidget(date);
    }
    heading->addStretch(1);
    layout->addLayout(heading);
    for (const WhatsNewItem &item : release.items)
        layout->addWidget(itemRow(item));
    return row;
}

QWidget *VelmarWhatsNewScreen::itemRow(const WhatsNewItem &item)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, KTheme::kSpaceXs, 0, KTheme::kSpaceXs);
    layout->setSpacing(KTheme::kSpaceM);
    auto *column = new QVBoxLayout;
    column->setSpacing(KTheme::kSpaceXs);
    auto *chipRow = new QHBoxLayout;
    chipRow->addWidget(whatsNewTypeChip(item.type, m_s, row));
    chipRow->addStretch(1);
    column->addLayout(chipRow);
    // A missing title and one that resolves to an empty text are treated alike, so no blank label
    // takes up space.
    const QString title = item.title ? item.title->resolve(m_lang) : QString();
    if (!title.isEmpty())
        column->addWidget(whatsNewLabel(title, KTheme::Type::BodyStrong, row));
    column->addWidget(new WhatsNewBodyText(item.text.resolve(m_lang), kLineHeight,
                                           KTheme::font(KTheme::Type::Body), row));
    // Takes up the spare height, so the text stays at the top when the picture is the taller side.
    column->addStretch(1);
    layout->addLayout(column, 1);
    // Without a picture the text column gets the full width of the row.
    if (const std::optional<QString> ref = m_whatsNew->imageRef(item, m_lang)) {
        auto *thumb =
            new WhatsNewImage(*ref, item.type, WhatsNewImage::Fit::Cover,
                              m_s.t(QStringLiteral("image_offline")), kThumbDecodeWidth, row);
        thumb->setObjectName(QStringLiteral("velmar_whats_new_thumb"));
        thumb->setFixedSize(kHistoryThumbWidth, kHistoryThumbHeight);
        thumb->setCornerRadius(kHistoryThumbRadius);
        thumb->setTappable(true);
        // Copied for the handler: `item` refers into the releases local to rebuild(), which are
        // gone by the time of a tap.
        const QString url = *ref;
        const WhatsNewType type = item.type;
        connect(thumb, &WhatsNewImage::tapped, this, [this, url, type] {
            whatsNewOpenImage(this, url, type, m_s.t(QStringLiteral("close")),
                              m_s.t(QStringLiteral("image_offline")));
        });
        layout->addWidget(thumb, 0, Qt::AlignTop);
    }
    return row;
}
