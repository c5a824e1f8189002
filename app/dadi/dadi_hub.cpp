/*
 * Runs the floor hub: a screen that shows either the grid of areas or one open area, plus a sheet
 * for reading long texts. The screen loads the hub and keeps the open area in m_open, and
 * rebuild() turns that state into a view; taps come back through callbacks that change the state
 * and rebuild. An open area loads its own page and stores it in the screen's cache, so reopening
 * it shows the last page while a new one is fetched. Views the screen or an area replaces are
 * detached at once and deleted later.
 */
#include "dadi/dadi_hub.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "dadi/dadi_blocks.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/endpoints.h"
#include "l10n/s.h"
#include "ui/image/image.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/panes.h"
#include "ui/runtime/back_handler.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/timers/screen_periodic.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace dadi_hub {

// Wraps the content in a vertical scroll area with the floor page colour. The scroll area takes
// ownership of the content but has no parent itself, so the caller must put it in a layout or hand
// it on.
QScrollArea *hubScroll(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    QPalette palette = scroll->palette();
    palette.setColor(QPalette::Window, KRole::kFloorPage);
    scroll->setPalette(palette);
    scroll->viewport()->setPalette(palette);
    // Must follow setWidget(), which switches the content's background filling on; left on, the
    // content would fill its own background instead of letting the viewport's show through.
    content->setAutoFillBackground(false);
    return scroll;
}

/// Keeps a floating dock at the lower right corner of `view`.
void placeDock(QWidget *view, QWidget *dock)
{
    if (!dock)
        return;
    // The dock is in no layout, so its size and position are set here after a build or resize. In
    // a view of 400 by 700 a dock of 60 by 60 lands at 322, 622.
    dock->adjustSize();
    dock->move(view->width() - dock->width() - 18, view->height() - dock->height() - 18);
    dock->raise();
}

/// Takes a replaced view out of the tree at once and deletes it later: a tap inside it may
/// be what replaced it.
void retire(QWidget *view)
{
    if (!view)
        return;
    view->hide();
    // Losing the parent also takes the view out of its layout, which leaves the place free for the
    // new view while the old one waits for the event loop.
    view->setParent(nullptr);
    view->deleteLater();
}

/// The first character of a meta line, "K" when there is none.
QString avatarLetter(const QString &meta)
{
    return meta.isEmpty() ? QStringLiteral("K") : meta.left(1).toUpper();
}

} // namespace dadi_hub

// ---- Reading sheet

QCoro::Task<void> dadiTextSheet(QWidget *from, QString title, QString body, QString kicker)
{
    if (!from)
        co_return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi_reading_sheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 12, 20, 24);
    column->setSpacing(10);
    QLabel *kick = dadi_blocks::blockLabel(kicker.toUpper(), DadiTokens::kReport.fg, 12, 800);
    kick->setObjectName(QStringLiteral("dadi_reading_kicker"));
    column->addWidget(kick);
    QLabel *head = dadi_blocks::blockLabel(title, KRole::kText, 20, 800);
    head->setObjectName(QStringLiteral("dadi_reading_title"));
    column->addWidget(head);
    QLabel *text = dadi_blocks::blockLabel(dadiStripImageMarkers(body), KRole::kTextBody, 15, 400);
    text->setObjectName(QStringLiteral("dadi_reading_body"));
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    column->addWidget(text);
    column->addStretch(1);
    KOverlayOptions options;
    options.maxHeightFactor = 0.8;
    options.dragHandle = true;
    options.objectName = QStringLiteral("dadi_reading");
    QCoro::Task<std::optional<QVariant>> shown =
        KOverlayHost::of(from)->showSheet(dadi_hub::hubScroll(content), options);
    co_await std::move(shown);
}

namespace dadi_hub {

// ---- Notices

Notices::Notices(QList<area::dadi::DadiNotice> notices, QString kicker, QWidget *screen,
                 QWidget *parent)
    : QWidget(parent), m_notices(std::move(notices)), m_kicker(std::move(kicker))
{
    setObjectName(QStringLiteral("dadi_notices"));
    // With no notices the panel hides and builds nothing, so the label pointers stay unset;
    // shownTitle() allows for that.
    if (m_notices.isEmpty()) {
        hide();
        return;
    }
    auto *content = new QWidget;
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *band = new QWidget;
    band->setObjectName(QStringLiteral("dadi_notices_band"));
    band->setFixedWidth(58);
    band->setAttribute(Qt::WA_StyledBackground);
    band->setStyleSheet(QStringLiteral("#dadi_notices_band{background:qlineargradient(x1:0,y1:0,"
                                       "x2:0,y2:1,stop:0 " KCSS_ORANGE_400 ",stop:1 " KCSS_ATTENTION
                                       ");}"));
    auto *bandLayout = new QVBoxLayout(band);
    bandLayout->addWidget(new KFaIcon(QStringLiteral("fas fa-bullhorn"), 20, Qt::white), 0,
                          Qt::AlignCenter);
    row->addWidget(band);

    m_body = new QWidget;
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(KTheme::kSpaceXs);
    m_title = dadi_blocks::blockLabel(QString(), KRole::kText, 16, 800);
    m_title->setObjectName(QStringLiteral("dadi_notice_title"));
    column->addWidget(m_title);
    m_text = dadi_blocks::blockLabel(QString(), KRole::kTextSecondary, 13, 400, false);
    m_text->setObjectName(QStringLiteral("dadi_notice_body"));
    // Ignored makes the layout disregard the text's own width, so a long notice cannot widen the
    // card.
    m_text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    column->addWidget(m_text);
    auto *metaRow = new QHBoxLayout;
    metaRow->setSpacing(KTheme::kSpaceS);
    m_avatar = new QWidget;
    m_avatar->setFixedSize(22, 22);
    auto *avatarLayout = new QVBoxLayout(m_avatar);
    avatarLayout->setContentsMargins(0, 0, 0, 0);
    metaRow->addWidget(m_avatar);
    m_meta = dadi_blocks::blockLabel(QString(), KRole::kTextMuted, 12, 600, false);
    m_meta->setObjectName(QStringLiteral("dadi_notice_meta"));
    metaRow->addWidget(m_meta, 1);
    column->addLayout(metaRow);
    row->addWidget(m_body, 1);

    dadi_blocks::Box::Style style;
    style.border = DadiTokens::kReport.line;
    style.radius = 16;
    style.shadow = true;
    auto *box = new dadi_blocks::Box(
        content, style,
        [this] {
            const area::dadi::DadiNotice &n = m_notices[m_index % m_notices.size()];
            kDetach(dadiTextSheet(this, n.title, n.body, m_kicker),
                    QStringLiteral("reading a notice"));
        },
        QMargins(0, 0, 0, 0));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    show(0);
    // One notice needs no rotation and gets no timer. With three, the index runs 0, 1, 2 and back
    // to 0.
    if (m_notices.size() >= 2) {
        m_timer = screenPeriodic(screen, 8s, [this](KScreenTimer *) {
            if (!m_notices.isEmpty())
                show((m_index + 1) % int(m_notices.size()));
        });
    }
}

Notices::~Notices()
{
    // The timer's callback captures this panel while the timer is set up on the screen, which
    // lives on when an area redraws; cancelling stops it from turning a deleted panel.
    if (m_timer)
        m_timer->cancel();
}

QString Notices::shownTitle() const
{
    return m_title ? m_title->text() : QString();
}

// Puts one notice into the existing labels instead of rebuilding the card. The index must be valid
// for m_notices; it is not checked here, and the calls in the constructor keep it in range.
void Notices::show(int index)
{
    m_index = index;
    const area::dadi::DadiNotice &notice = m_notices[index];
    m_title->setText(notice.title);
    const QString body = dadiCollapse(dadiStripImageMarkers(notice.body));
    m_text->setText(body);
    m_text->setVisible(!body.isEmpty());
    // Empty parts are left out, so an author without a date gives just the name, with no trailing
    // dot. If both are empty the line is blank and the avatar shows "K".
    QStringList meta;
    for (const QString &value : {notice.author, notice.date}) {
        if (!value.isEmpty())
            meta.append(value);
    }
    const QString metaLine = meta.join(QStringLiteral(" · "));
    m_meta->setText(metaLine);
    // The avatar: the author's photo over the meta line's first letter.
    for (QWidget *old : m_avatar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    auto *letter = dadi_blocks::blockLabel(avatarLetter(metaLine), Qt::white, 11, 800, false);
    letter->setAlignment(Qt::AlignCenter);
    letter->setStyleSheet(QStringLiteral("background:" KCSS_ATTENTION ";border-radius:11px;"));
    const QString &photo = notice.authorPhoto;
    if (photo.isEmpty()) {
        m_avatar->layout()->addWidget(letter);
    } else {
        KImage::Options options;
        options.url = photo;
        options.width = 22;
        options.height = 22;
        options.radius = 11;
        options.placeholder = letter;
        options.fallback =
            dadi_blocks::blockLabel(avatarLetter(metaLine), Qt::white, 11, 800, false);
        static_cast<QLabel *>(options.fallback)->setAlignment(Qt::AlignCenter);
        options.fallback->setStyleSheet(
            QStringLiteral("background:" KCSS_ATTENTION ";border-radius:11px;"));
        auto *image = new KImage(std::move(options));
        image->setObjectName(QStringLiteral("dadi_notice_avatar"));
        m_avatar->layout()->addWidget(image);
    }
    if (KMotion::enabled()) {
        // Setting a new effect deletes the former one, and the animation is the effect's child, so
        // a fade still running from the last notice ends with it.
        auto *effect = new QGraphicsOpacityEffect(m_body);
        m_body->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(KMotion::ms(250));
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        QObject::connect(fade, &QPropertyAnimation::finished, m_body,
                         [body = m_body] { body->setGraphicsEffect(nullptr); });
        fade->start();
    }
}

// ---- Mural

Mural::Mural(QList<area::dadi::DadiMuralEntry> entries, QString title, QString openText,
             QWidget *screen, QWidget *parent)
    : QWidget(parent), m_entries(std::move(entries)), m_title(std::move(title))
{
    setObjectName(QStringLiteral("dadi_mural"));
    if (m_entries.isEmpty()) {
        hide();
        return;
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    auto *head = new QHBoxLayout;
    head->setSpacing(10);
    head->addWidget(
        new KFaIcon(QStringLiteral("fas fa-clipboard-check"), 18, DadiTokens::kRoutine.fg));
    auto *headTexts = new QVBoxLayout;
    headTexts->setSpacing(0);
    headTexts->addWidget(
        dadi_blocks::blockLabel(m_title.toUpper(), DadiTokens::kRoutine.fg, 13, 800));
    if (!openText.isEmpty())
        headTexts->addWidget(dadi_blocks::blockLabel(openText, KRole::kTextMuted, 12, 500));
    head->addLayout(headTexts, 1);
    head->addWidget(
        new KFaIcon(QStringLiteral("fas fa-arrow-up-right-from-square"), 13, KRole::kTextMuted));
    column->addLayout(head);
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground);
    divider->setStyleSheet(QStringLiteral("background:" KCSS_BORDER ";"));
    column->addWidget(divider);
    auto *entry = new QHBoxLayout;
    entry->setSpacing(10);
    m_iconHolder = new QWidget;
    m_iconHolder->setFixedSize(28, 28);
    new QVBoxLayout(m_iconHolder);
    m_iconHolder->layout()->setContentsMargins(0, 0, 0, 0);
    entry->addWidget(m_iconHolder, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    m_entryTitle = dadi_blocks::blockLabel(QString(), KRole::kText, 14, 700, false);
    m_entryTitle->setObjectName(QStringLiteral("dadi_mural_title"));
    m_entryTitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_entryTitle);
    m_entryBody = dadi_blocks::blockLabel(QString(), KRole::kTextMuted, 12, 400, false);
    m_entryBody->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_entryBody);
    entry->addLayout(texts, 1);
    column->addLayout(entry);

    dadi_blocks::Box::Style style;
    style.radius = 16;
    style.shadow = true;
    auto *box = new dadi_blocks::Box(
        content, style,
        [this] {
            const area::dadi::DadiMuralEntry &e = m_entries[m_index % m_entries.size()];
            kDetach(dadiTextSheet(this, e.title, e.body, m_title),
                    QStringLiteral("reading the mural"));
        },
        QMargins(14, 12, 14, 12));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(box);
    show(0);
    if (m_entries.size() >= 2) {
        m_timer = screenPeriodic(screen, 9s, [this](KScreenTimer *) {
            if (!m_entries.isEmpty())
                show((m_index + 1) % int(m_entries.size()));
        });
    }
}

// Cancels for the same reason as ~Notices(): the callback holds this panel, but the timer is set
// up on the screen.
Mural::~Mural()
{
    if (m_timer)
        m_timer->cancel();
}

QString Mural::shownTitle() const
{
    return m_entryTitle ? m_entryTitle->text() : QString();
}

// Swaps the entry in place and without a fade. The icon is made anew because it differs by entry,
// and an empty body hides its label.
void Mural::show(int index)
{
    m_index = index;
    const area::dadi::DadiMuralEntry &entry = m_entries[index];
    for (QWidget *old : m_iconHolder->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        old->deleteLater();
    m_iconHolder->layout()->addWidget(new KFaIcon(entry.icon, 18, DadiTokens::kRoutine.fg));
    m_entryTitle->setText(entry.title);
    const QString body = dadiCollapse(entry.body);
    m_entryBody->setText(body);
    m_entryBody->setVisible(!body.isEmpty());
}

// ---- Home

Home::Home(area::dadi::DadiHubPage hub, std::function<void(area::dadi::DadiArea)> openArea,
           QWidget *parent)
    : QWidget(parent), m_hub(std::move(hub)), m_openArea(std::move(openArea))
{
    setObjectName(QStringLiteral("dadi_home"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Before the first layout this width is just Qt's default, so the choice is provisional;
    // resizeEvent() rebuilds when the real width falls on the other side of the limit.
    m_wide = width() >= kDadiWideFrom;
    build();
}

void Home::build()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dadi_home_content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 96);
    column->setSpacing(0);
    column->addWidget(new dadi_blocks::Toolbar(QString(), QColor(), QString(), {}));
    auto *inner = new QVBoxLayout;
    inner->setContentsMargins(m_wide ? 24 : 14, 18, m_wide ? 24 : 14, 0);
    inner->setSpacing(6);
    QLabel *kicker =
        dadi_blocks::blockLabel(QStringLiteral("DADI · APPS"), KRole::kAccent, 12, 800);
    inner->addWidget(kicker);
    QLabel *title = dadi_blocks::blockLabel(m_hub.areasTitle, KRole::kText, m_wide ? 28 : 22, 800);
    title->setObjectName(QStringLiteral("dadi_areas_title"));
    inner->addWidget(title);
    const QString &intro = m_hub.areasIntro;
    if (!intro.isEmpty())
        inner->addWidget(dadi_blocks::blockLabel(intro, KRole::kTextSecondary, 14, 400));
    inner->addSpacing(KTheme::kSpaceM);
    QList<QWidget *> cards;
    QPointer<Home> self(this);
    for (const area::dadi::DadiArea &area : m_hub.areas) {
        cards.append(new dadi_blocks::AreaCard(area, m_wide, [self, area] {
            if (self && self->m_openArea)
                self->m_openArea(area);
        }));
    }
    // The function gives the number of columns. On the desktop a grid 1236 px wide holds four
    // cards of 300 and three gaps of 12, while one of 1235 px gets three columns.
    m_grid = new dadi_blocks::Grid(cards, 12, [self](const dadi_blocks::Grid *g) {
        // On the desktop, four cards a row only while each keeps room for a long area name
        // ("Administração") beside its icon and arrow; else three.
        if (dadiDesktop(g))
            return g->width() >= 4 * 300 + 3 * 12 ? 4 : 3;
        // Goes by the width of the view, not of the grid, so the columns change at the same limit
        // as m_wide.
        return self && self->width() >= kDadiWideFrom ? 2 : 1;
    });
    m_grid->setObjectName(QStringLiteral("dadi_area_grid"));
    inner->addWidget(m_grid);
    column->addLayout(inner);
    column->addStretch(1);

    QScrollArea *old = m_scroll;
    m_scroll = hubScroll(content);
    m_scroll->setObjectName(QStringLiteral("dadi_home_list"));
    layout()->addWidget(m_scroll);
    // Deleted at once instead of through retire(): a tap on a card leads to the m_openArea
    // callback and not to build(), which runs from the constructor and from resizeEvent().
    delete old;
    delete m_dock;
    m_dock = new dadi_blocks::Dock(false, QString(), {}, {}, this);
    m_dock->show();
    placeDock(this, m_dock);
    m_built = true;
}

void Home::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kDadiWideFrom;
    if (wide != m_wide) {
        m_wide = wide;
        build();
    }
    // Needed on each resize, not just at the limit, because the desktop column count depends on
    // the grid's exact width.
    if (m_grid)
        m_grid->relayout();
    placeDock(this, m_dock);
}

// ---- Area

Area::Area(area::dadi::DadiArea area, DadiAreaCache *cache, std::function<void()> back,
           std::function<void(area::dadi::DadiArea)> pick, QList<area::dadi::DadiArea> allAreas,
           QString lang, QWidget *screen, QWidget *parent)
    : QWidget(parent), m_area(std::move(area)), m_cache(cache), m_back(std::move(back)),
      m_pick(std::move(pick)), m_allAreas(std::move(allAreas)), m_lang(std::move(lang)),
      m_screen(screen), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("dadi_area_") + id());
    m_layout->setContentsMargins(0, 0, 0, 0);
    // A page kept from an earlier visit is shown at once, and reload() below still fetches a fresh
    // one. The cache belongs to the screen and must outlive this view.
    const auto cached = m_cache->constFind(id());
    if (cached != m_cache->constEnd())
        m_page = *cached;
    m_wide = width() >= kDadiWideFrom;
    // The load keeps a shown page over a failure and shows its own error view without one.
    m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return load(ticket); });
    m_cycle->setHostShowsFailure(true);
    build();
    reload();
}

// Switches the language for later answers; an answer under way in the old one is dropped in
// load(). The screen passes false for `load` because its own reload reaches this area through
// DadiHubScreen::load(), and true would ask for the page twice.
void Area::setLang(const QString &lang, bool load)
{
    if (lang == m_lang)
        return;
    m_lang = lang;
    if (load)
        reload();
}

void Area::reload()
{
    m_cycle->reload();
}

// Fetches the area's page and redraws with it. The language and the area id are copied before the
// wait, so the answer is checked against and stored under the values it was requested with.
QCoro::Task<void> Area::load(KLoadTicket ticket)
{
    QPointer<Area> guard(this);
    const QString lang = m_lang;
    const QString areaId = id();
    DadiAreaCache *cache = m_cache;
    kjson::Object query;
    // The hub and the home block ask the same endpoint without this parameter; with it the answer
    // is one area's page.
    query["workspace"] = kjson::jstr(areaId);
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::dadi::endpoints::kDadiPage.url(), query);
    KOutcome<kjson::Object> page = co_await kAttempt(std::move(request));
    if (!page) {
        // A failure is shown when there is no page to look at; with one, the old page stays and
        // the failure is dropped.
        if (ticket && !m_page) {
            m_error = page.failure();
            build();
        }
        co_return;
    }
    // Pages are cached by area id alone, and the screen empties the cache on a change of language.
    // A late answer in the old language must therefore be dropped before it is stored, or it would
    // show up at the next opening.
    if (!guard || guard->m_lang != lang)
        co_return;
    // Even a superseded answer is a fresh copy for the next opening.
    area::dadi::DadiAreaPage decoded = area::dadi::DadiAreaPage::fromJson(*page);
    cache->insert(areaId, decoded);
    if (!ticket)
        co_return;
    m_page = std::move(decoded);
    m_error = nullptr;
    build();
}

// Redraws from the page already held, with no request. The choice stays in m_shelf, so it survives
// a reload as long as that shelf still exists.
void Area::selectShelf(int index)
{
    m_shelf = index;
    build();
}

// Scrolls to the panel of one section. An index without a live panel does nothing, for example
// while the page is still loading and there are no anchors.
void Area::jumpTo(int index)
{
    if (!m_scroll || index < 0 || index >= m_anchors.size() || !m_anchors[index])
        return;
    QWidget *panel = m_anchors[index];
    const int target = panel->mapTo(m_scroll->widget(), QPoint(0, 0)).y();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    // Stops 12 px above the panel and stays within the bar: a panel at 900 with a maximum of 700
    // gives 888, cut to 700; one at 5 gives -7, raised to 0.
    const int value = std::min(bar->maximum(), std::max(0, target - 12));
    if (!KMotion::enabled()) {
        bar->setValue(value);
        return;
    }
    // No start value is set, so the animation begins at the bar's present position.
    auto *scroll = new QPropertyAnimation(bar, "value", bar);
    scroll->setDuration(KMotion::ms(300));
    scroll->setEndValue(value);
    scroll->setEasingCurve(QEasingCurve::InOutCubic);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
}

void Area::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kDadiWideFrom;
    if (wide != m_wide) {
        m_wide = wide;
        build();
    }
    placeDock(this, m_dock);
}

// Turns the present state into a view: the error pane or the loading ring without a page,
// otherwise the page's blocks. It then retires the old view and puts the new one in its place. The
// constructor, load(), selectShelf() and resizeEvent() all come here, so it can run while the old
// view is handling a tap.
void Area::build()
{
    QPointer<Area> self(this);
    QWidget *view = nullptr;
    // The anchors point at panels of the view being replaced; sections mode fills them again
    // below.
    m_anchors.clear();
    if (!m_page) {
        m_crumbs = m_area.label;
        if (m_error)
            view = new KErrorPane(m_error, [self] {
                if (self)
                    self->reload();
            });
        else
            view = new KLoading;
    } else {
        const area::dadi::DadiAreaPage &page = *m_page;
        const area::dadi::DadiArea &area = page.workspace ? *page.workspace : m_area;
        const QList<area::dadi::DadiSection> &sections = page.sections;
        m_sections = int(sections.size());
        const QList<area::dadi::DadiShelf> shelves =
            sections.isEmpty() ? QList<area::dadi::DadiShelf>() : sections.first().shelves;
        // A reload may bring fewer shelves: with index 2 chosen and two shelves left, the first is
        // shown. An empty list also gives 0, and the code below checks for that before indexing.
        if (m_shelf >= shelves.size())
            m_shelf = 0;
        QStringList crumbs;
        crumbs.append(area.label);
        if (sectionsMode())
            crumbs.append(sections.first().label);
        else if (!shelves.isEmpty())
            crumbs.append(shelves[m_shelf].label);
        // Blank labels go, so an area with an unnamed shelf reads "Area" and not "Area / ".
        crumbs.removeAll(QString());
        m_crumbs = crumbs.join(QStringLiteral(" / "));

        auto *content = new QWidget;
        content->setObjectName(QStringLiteral("dadi_area_content"));
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 190);
        column->setSpacing(0);
        column->addWidget(
            new dadi_blocks::Toolbar(m_crumbs, dadiHex(area.accent), page.allAreasText, [self] {
                // Leads to the screen's openAreaRecord(), which replaces this whole view while the
                // toolbar is still handling the tap.
                if (self && self->m_back)
                    self->m_back();
            }));
        auto *inner = new QVBoxLayout;
        const int side = m_wide ? 24 : 12;
        inner->setContentsMargins(side, 14, side, 0);
        inner->setSpacing(14);
        const QList<area::dadi::DadiNotice> &notices = page.notices;
        if (!notices.isEmpty())
            inner->addWidget(new Notices(notices, page.noticesTitle, m_screen));
        const QList<area::dadi::DadiMuralEntry> &mural = page.mural;
        if (!mural.isEmpty())
            inner->addWidget(new Mural(mural, page.muralTitle, page.muralOpen, m_screen));
        const QList<area::dadi::DadiShortcut> &me = page.me;
        if (!me.isEmpty())
            inner->addWidget(new DadiMeGrid(me, false));
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setAttribute(Qt::WA_StyledBackground);
        divider->setStyleSheet(QStringLiteral("background:" KCSS_BORDER ";"));
        inner->addWidget(divider);
        // No sections gives the empty note. Sections mode stacks all sections under a block that
        // jumps to each. Otherwise one shelf of the first section is shown at a time, and a first
        // section without shelves adds nothing.
        if (sections.isEmpty()) {
            auto *empty =
                new KEmpty(S::t(QStringLiteral("dadi_empty")),
                           KIcons::of(QStringLiteral("fas fa-inbox"), KTheme::kIconMuted));
            empty->setObjectName(QStringLiteral("dadi_empty"));
            inner->addWidget(empty);
        } else if (sectionsMode()) {
            inner->addWidget(new dadi_blocks::AdminSections(sections, m_wide, [self](int i) {
                if (self)
                    self->jumpTo(i);
            }));
            for (const area::dadi::DadiSection &section : sections) {
                QWidget *panel = dadi_blocks::stripedPanel(
                    dadiToneColor(section.tone), dadi_blocks::adminSection(section, m_wide));
                // Appended in section order, so the index that AdminSections reports finds its own
                // panel in jumpTo().
                m_anchors.append(panel);
                inner->addWidget(panel);
            }
        } else if (!shelves.isEmpty()) {
            if (shelves.size() >= 2)
                inner->addWidget(new dadi_blocks::SubTabs(shelves, m_shelf, m_wide, [self](int i) {
                    if (self)
                        self->selectShelf(i);
                }));
            else
                inner->addSpacing(KTheme::kSpaceXs);
            const qint64 tone = sections.first().tone;
            inner->addWidget(dadi_blocks::stripedPanel(
                dadiToneColor(tone),
                dadi_blocks::actionGrid(shelves[m_shelf].items, tone, m_wide)));
        }
        column->addLayout(inner);
        column->addStretch(1);
        QScrollArea *scroll = hubScroll(content);
        scroll->setObjectName(QStringLiteral("dadi_area_list"));
        // A redraw of the same area keeps where the list was.
        if (m_scroll)
            scroll->verticalScrollBar()->setValue(m_scroll->verticalScrollBar()->value());
        m_scroll = scroll;
        view = scroll;

        // The dock is a child of the area and not of the view, so retire() below does not remove
        // it and it is replaced here. Without a page this branch is skipped, and there is no dock
        // until the first page arrives.
        delete m_dock;
        m_dock = new dadi_blocks::Dock(
            true, page.appText, m_allAreas,
            [self](area::dadi::DadiArea picked) {
                if (self && self->m_pick)
                    self->m_pick(std::move(picked));
            },
            this);
    }
    // Must not be a plain delete: a tap on a sub-tab runs selectShelf() and build() while the tab
    // is still handling the click.
    retire(m_view);
    m_view = view;
    m_layout->addWidget(view);
    if (m_scroll && view == m_scroll) {
        const int keep = m_scroll->verticalScrollBar()->value();
        m_scroll->verticalScrollBar()->setValue(keep);
    }
    if (m_dock) {
        m_dock->show();
        placeDock(this, m_dock);
    }
}

} // namespace dadi_hub

// ---- DadiHubScreen

DadiHubScreen::DadiHubScreen(QString initialArea, QWidget *parent)
    : KScreen(parent), m_lang(KSession::instance().lang()), m_initialArea(std::move(initialArea))
{
    setObjectName(QStringLiteral("DadiHubScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, KRole::kFloorPage);
    setPalette(palette);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = new KAppBar(S::t(QStringLiteral("mod_dadi")));
    m_bar->setObjectName(QStringLiteral("dadi_app_bar"));
    m_bar->setMinimumHeight(52);
    m_bar->addLeading(kBackButton(this, QStringLiteral("dadi_back"), m_bar));
    m_bar->hide();
    outer->addWidget(m_bar);
    m_body = new QWidget;
    m_bodyLayout = new QVBoxLayout(m_body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_body, 1);
    setFailurePaneArea(m_body);
    connect(&KSession::instance(), &KSession::changed, this, &DadiHubScreen::onSession);
    // No hub is loaded yet, so this puts up the loading ring; load() calls it again when the
    // answer is in.
    rebuild();
}

DadiHubScreen::~DadiHubScreen() = default;

dadi_blocks::Dock *DadiHubScreen::dock() const
{
    if (m_areaView)
        return m_areaView->dock();
    return m_homeView ? m_homeView->dock() : nullptr;
}

// Fetches the hub and fits it into what is on screen. A failed request is not caught here and
// passes on to the load cycle, unlike in Area::load().
QCoro::Task<void> DadiHubScreen::load(KLoadTicket ticket)
{
    const QString lang = m_lang;
    // A reload (F5, retry, language) loads the open area with the hub.
    if (m_areaView)
        m_areaView->reload();
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::dadi::endpoints::kDadiPage.url());
    const kjson::Object answer = co_await std::move(request);
    if (!ticket || m_lang != lang)
        co_return;
    area::dadi::DadiHubPage page = area::dadi::DadiHubPage::fromJson(answer);
    // Runs before the page is moved into m_hub, because `fresh` points into the page. An open area
    // missing from the new hub keeps its old record, so its view stays open.
    if (m_open) {
        if (const area::dadi::DadiArea *fresh = page.area(m_open->id))
            m_open = *fresh;
    }
    m_hub = std::move(page);
    // The area asked for at construction opens with the first hub that arrives. Clearing the id
    // afterwards keeps a later reload from opening it again once the worker has gone back; an
    // unknown id just leaves the hub in view.
    if (!m_initialArea.isEmpty() && !m_open) {
        for (const area::dadi::DadiArea &area : m_hub->areas) {
            if (area.id == m_initialArea)
                m_open = area;
        }
    }
    m_initialArea.clear();
    // An open area is updated in place, since a rebuild would throw away its chosen shelf. m_open
    // is set whenever m_areaView is: rebuild() creates the view from it and clears the pointer
    // when the hub returns.
    if (m_areaView) {
        m_areaView->setArea(*m_open);
        m_areaView->setAllAreas(m_hub->areas);
        updateBar();
        co_return;
    }
    rebuild();
}

void DadiHubScreen::onSession()
{
    const QString lang = KSession::instance().lang();
    // Session changes that leave the language alone are ignored, and so are changes while hidden.
    // A hidden screen keeps its old m_lang, so the next change signal while visible still sees a
    // difference and reloads.
    if (lang == m_lang || !isVisible())
        return;
    m_lang = lang;
    m_cache.clear();
    if (m_areaView)
        m_areaView->setLang(lang, false);
    reload();
}

// Opens the given area, or returns to the hub when there is none. Area cards, the dock, the
// toolbar and the back handler all lead here, and the view changes without waiting for a request.
void DadiHubScreen::openAreaRecord(std::optional<area::dadi::DadiArea> area)
{
    m_open = std::move(area);
    rebuild();
}

// True when the screen lies on top of another page in its navigator. The first page may be the
// screen itself or a wrapper around it, hence both tests; without a navigator it counts as not
// pushed.
bool DadiHubScreen::pushed() const
{
    const KNavigator *navigator = KNavigator::of(this);
    if (!navigator || navigator->depth() < 1)
        return false;
    const QWidget *first = navigator->pageAt(0);
    return first != this && !first->isAncestorOf(this);
}

// The bar gives a pushed hub its way back. In an open area it is hidden, since the area's toolbar
// has a back control of its own.
void DadiHubScreen::updateBar()
{
    m_bar->setTitle(m_hub ? m_hub->title : S::t(QStringLiteral("mod_dadi")));
    m_bar->setVisible(pushed() && !m_open);
}

// Makes the view for the present state: the ring without a hub, the home grid without an open
// area, else the area. m_view still holds the old view until it is retired, even when one area
// replaces another and m_areaView already points at the new one.
void DadiHubScreen::rebuild()
{
    QPointer<DadiHubScreen> self(this);
    QWidget *view = nullptr;
    if (!m_hub) {
        view = new KLoading;
    } else if (!m_open) {
        m_homeView = new dadi_hub::Home(*m_hub, [self](area::dadi::DadiArea area) {
            if (self)
                self->openAreaRecord(std::move(area));
        });
        view = m_homeView;
    } else {
        m_areaView = new dadi_hub::Area(
            *m_open, &m_cache,
            [self] {
                if (self)
                    self->openAreaRecord(std::nullopt);
            },
            [self](area::dadi::DadiArea area) {
                if (self)
                    self->openAreaRecord(std::move(area));
            },
            m_hub->areas, m_lang, this);
        view = m_areaView;
    }
    dadi_hub::retire(m_view);
    m_view = view;
    m_bodyLayout->addWidget(view);
    // dock() and load() choose by these pointers, so one left on the retired view would send them
    // to the wrong place.
    if (view != m_areaView && m_areaView)
        m_areaView = nullptr;
    if (view != m_homeView && m_homeView)
        m_homeView = nullptr;
    updateBar();
}

void DadiHubScreen::showEvent(QShowEvent *event)
{
    KScreen::showEvent(event);
    // Asked again here because pushed() depends on the screen's place in the navigator, which can
    // differ from what it was at construction.
    updateBar();
    if (m_backInstalled)
        return;
    QPointer<DadiHubScreen> self(this);
    // Installed once; if that does not succeed, the next show tries again. The handler returns
    // true when it used the back step to leave an area, and false with the hub in view, where it
    // has nothing to close.
    m_backInstalled = kSetPageBackHandler(this, [self] {
        if (!self || !self->m_open)
            return false;
        self->openAreaRecord(std::nullopt);
        return true;
    });
}

void DadiHubScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
}
