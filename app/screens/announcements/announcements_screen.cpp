/*
 * Shows the announcements as a filtered list of cards and each one on a detail page. In both
 * screens a load fetches the page endpoint, stores the parsed answer and calls `rebuild`, which
 * makes a new widget tree and swaps it in through `annReplace`. The list's filters set a member
 * and reload, so the server does the filtering. A tapped card goes through `openRecord`, which
 * marks it as read, pushes the detail page and reloads the list once that page closes. The detail
 * page starts from the record it was handed and draws it before its own load answers.
 */
#include "screens/announcements/announcements_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "screens/announcements/model/endpoints.h"
#include "ui/image/image.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "ui/translation/reader_translation.h"
#include "ui/views/reader_translation_row.h"
#include "viewers/file_viewer_screen.h"
#include "viewers/viewer_item.h"
#include "viewers/viewer_sources.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using namespace std::chrono_literals;

namespace {

QLabel *annLabel(const QString &text, const QColor &color, double pixelSize, int weight,
                 bool wrap = true)
{
    auto *label = new KKitLabel(text, pixelSize, QFont::Weight(weight), color);
    label->setWordWrap(wrap);
    return label;
}

QLabel *annPill(const QString &text, const QColor &fill, const QColor &ink, const QString &name)
{
    QLabel *pill = annLabel(text, ink, 11.5, 700, false);
    pill->setObjectName(name);
    // The HexArgb form keeps the alpha value. The plain colour name would drop it and turn a faint
    // tint into a solid fill.
    pill->setStyleSheet(QStringLiteral("background:%1;border-radius:9px;padding:2px 8px;")
                            .arg(fill.name(QColor::HexArgb)));
    return pill;
}

/// A round avatar: the photo, or a plain circle without one.
QWidget *annAvatar(const QString &photo, int radius)
{
    auto *plain = new QWidget;
    plain->setFixedSize(radius * 2, radius * 2);
    plain->setAttribute(Qt::WA_StyledBackground);
    plain->setStyleSheet(
        QStringLiteral("background:" KCSS_CHOSEN_FILL ";border-radius:%1px;").arg(radius));
    // Without a photo the circle itself is the avatar. With one it is handed to the image as its
    // fallback.
    if (photo.isEmpty())
        return plain;
    KImage::Options options;
    options.url = photo;
    // Twice the radius makes the square in which the rounded corners meet as a circle: 11 gives 22
    // by 22 pixels.
    options.width = radius * 2;
    options.height = radius * 2;
    options.radius = radius;
    options.fallback = plain;
    auto *image = new KImage(std::move(options));
    image->setFixedSize(radius * 2, radius * 2);
    return image;
}

/// The surface of a card: a tap anywhere that no control inside takes opens the card.
class AnnCardSurface final : public QWidget {
public:
    AnnCardSurface(QWidget *content, std::function<void()> tap) : m_tap(std::move(tap))
    {
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
    }

protected:
    // Accepting the press makes this widget the one that receives the release. The default handler
    // ignores it, and the press would go on to the parent.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Moving off the card before letting go cancels the tap.
        if (!rect().contains(event->position().toPoint()))
            return;
        // The copy keeps the callable alive until it returns, even if the tap leads to the end of
        // this widget and its member.
        const std::function<void()> tap = m_tap;
        tap();
    }

private:
    std::function<void()> m_tap;
};

/// The page bar: back and the title.
KAppBar *annBar(QWidget *page, const QString &title, const QString &name)
{
    auto *bar = new KAppBar(title);
    bar->setObjectName(name);
    bar->setMinimumHeight(52);
    // The button's name comes from the bar's, so "ann_bar" gives "ann_bar_back".
    bar->addLeading(kBackButton(page, name + QStringLiteral("_back"), bar));
    return bar;
}

QScrollArea *annScroll(QWidget *content, const QString &name)
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(name);
    // The content follows the width of the viewport, which lets its labels wrap; sideways
    // scrolling is switched off below, so anything wider would be cut.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

/// Replaces the shown content at once; the old one goes later (a tap inside it may be running).
void annReplace(QVBoxLayout *layout, QPointer<QWidget> &slot, QWidget *content)
{
    // The slot is empty on the first call. Later, clearing the parent takes the old widget out of
    // the layout, and `deleteLater` leaves its deletion to the event loop.
    if (slot) {
        slot->hide();
        slot->setParent(nullptr);
        slot->deleteLater();
    }
    slot = content;
    layout->addWidget(content);
}

QList<KSegmented::Segment> segmentsOf(const QList<AnnouncementFilterOption> &options)
{
    QList<KSegmented::Segment> segments;
    for (const AnnouncementFilterOption &option : options)
        segments.append({option.value, option.label});
    return segments;
}

QUrl announcementsUrl()
{
    return QUrl(area::announcements::endpoints::kAnnouncementsPage.url());
}

} // namespace

// ---- AnnouncementsScreen

AnnouncementsScreen::AnnouncementsScreen(qint64 initialId, QWidget *parent)
    : KScreen(parent), m_initialId(initialId), m_searchDelay(KTimers::make(this)),
      m_translations(new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); }))
{
    setObjectName(QStringLiteral("AnnouncementsScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar = annBar(this, S::t(QStringLiteral("mod_announcements")), QStringLiteral("ann_bar"));
    outer->addWidget(m_bar);
    // The bar stays outside this body, so the back button remains while the content changes or the
    // failure pane has the area.
    auto *body = new QWidget;
    m_column = new QVBoxLayout(body);
    m_column->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(body, 1);
    setFailurePaneArea(body);
    // Typing starts this delay and its timeout reloads, so a search runs half a second after an
    // edit without Enter being pressed.
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(500ms);
    connect(m_searchDelay, &KTimer::timeout, this, [this] { reload(); });
    // Holds the place until the first answer; the first `rebuild` replaces it through the same
    // slot.
    annReplace(m_column, m_content, new KLoading);
    m_pull = KPullRefresh::onScreen(this);
}

// The detail page uses this too, so a record keeps its colour from card to page: indigo for an
// individual one, sky for the rest.
QColor AnnouncementsScreen::accentOf(const AnnouncementRecord &record)
{
    return record.individual ? KTone::kIndigo500 : KTone::kSky500;
}

// The member is set before the reload, because `load` reads it for the query and `rebuild` reads
// it to mark the chosen segment.
void AnnouncementsScreen::setScope(const QString &scope)
{
    m_scope = scope;
    reload();
}

void AnnouncementsScreen::setReadFilter(const QString &read)
{
    m_read = read;
    reload();
}

QCoro::Task<void> AnnouncementsScreen::load(KLoadTicket ticket)
{
    kjson::Object query;
    query["lite"] = "1";
    query["translation_watch"] = "1";
    // Until a filter is known none is sent. The answer then brings the one in effect, which later
    // requests repeat.
    if (m_read)
        query["read"] = kjson::jstr(*m_read);
    query["scope"] = kjson::jstr(m_scope);
    // The field is made by the first `rebuild`, so the first load has no search text.
    const QString q = m_field ? m_field->text().trimmed() : QString();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    // A failed reload over shown cards stays quiet (the screen's reload-failure choice).
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::announcements::endpoints::kAnnouncementsPage.url(), query);
    const kjson::Object answer = co_await std::move(request);
    // The ticket is tested right after the wait and before any member is touched; an answer whose
    // ticket no longer holds is dropped.
    if (!ticket)
        co_return;
    AnnouncementsPage page = AnnouncementsPage::fromJson(answer);
    m_read = page.read;
    // The page is stored before `rebuild`, which reads everything from it.
    m_page = std::move(page);
    rebuild();
    m_translations->watch(m_page->translationPending());
    // The flag is set before the search, so the record asked for at the start is tried once, found
    // or not. Without it, the reload after the detail closes would open the same record again.
    if (!m_initialOpened && m_initialId > 0) {
        m_initialOpened = true;
        if (const AnnouncementRecord *record = m_page->find(m_initialId))
            kDetach(openRecord(*record), QStringLiteral("opening an announcement"));
    }
}

QCoro::Task<void> AnnouncementsScreen::refreshTranslations()
{
    // Loads the whole list again with the current filters, and the task ends after that reload.
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}

// Takes the record by value: a reload during the waits replaces `m_page`, and a reference into it
// would dangle.
QCoro::Task<void> AnnouncementsScreen::openRecord(AnnouncementRecord record)
{
    QPointer<AnnouncementsScreen> guard(this);
    // A record that is already read skips the request and opens at once.
    if (!record.readByMe) {
        kjson::Object body;
        body["action"] = "mark_read";
        body["id"] = record.id;
        try {
            QCoro::Task<kjson::Object> marking = KApi::instance().post(
                area::announcements::endpoints::kAnnouncementsPage.url(), body);
            co_await std::move(marking);
        } catch (...) {
            // The detail opens anyway; the reload after it shows the server's state.
        }
    }
    // The screen may have been destroyed while the request ran, so the guard is tested before any
    // member is used. The same holds after the detail page closes.
    if (!guard)
        co_return;
    AnnouncementLabels labels = m_page ? m_page->labels : AnnouncementLabels();
    // The record still carries the read state it had on the card; the reload below brings the new
    // one to the list.
    QWidget *detail = new AnnouncementDetailScreen(std::move(record), std::move(labels));
    QCoro::Task<QVariant> shown = KNav::instance().push(detail);
    co_await std::move(shown);
    if (guard)
        guard->reload();
}

// Needs `m_page`, which it reads without a test, so it may run only after a load has stored an
// answer. The whole tree is made anew except for the search field.
void AnnouncementsScreen::rebuild()
{
    const AnnouncementsPage &page = *m_page;
    const AnnouncementLabels &labels = page.labels;

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 32);
    column->setSpacing(KTheme::kSpaceS);

    const QString title = page.title;
    m_bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("mod_announcements")) : title);
    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("campaign"), KRole::kAccentStrong);
    hero.title = title.isEmpty() ? S::t(QStringLiteral("mod_announcements")) : title;
    hero.subtitle = page.subtitle;
    hero.accent = KRole::kAccentStrong;
    hero.softIcon = true;
    if (page.isAdmin) {
        // The link is copied for the callback, because the page it comes from is replaced by the
        // next load.
        const QString web = page.webUrl;
        hero.actions.append({S::t(QStringLiteral("ann_new_web")),
                             KIcons::named(QStringLiteral("add"), Qt::white),
                             [web] { kOpenWeb(web); }});
    }
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("ann_hero"));
    column->addWidget(heroView);

    // The filter panel keeps the search field across rebuilds, so typing is not interrupted.
    auto *filterBody = new QWidget;
    auto *filterColumn = new QVBoxLayout(filterBody);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(KTheme::kSpaceS);
    // Made once, so its signals are connected once. Connecting them at every rebuild would start
    // one more reload per rebuild for a single submit.
    if (!m_field) {
        m_field = new KSearchField(page.searchLabel);
        m_field->setObjectName(QStringLiteral("ann_search"));
        connect(m_field, &KSearchField::changed, this, [this] { m_searchDelay->start(); });
        connect(m_field, &KSearchField::submitted, this, [this] {
            // Enter searches at once, and stopping the delay prevents a second reload for the same
            // text.
            m_searchDelay->stop();
            reload();
        });
    }
    m_field->setPlaceholderText(page.searchLabel);
    // Adding the field here moves it out of the old content. It would otherwise be deleted with
    // that content after the swap.
    filterColumn->addWidget(m_field);
    filterColumn->addWidget(new KFieldLabel(page.scopeLabel));
    // Built with the current scope and connected afterwards, so showing that choice cannot itself
    // start a reload. The read filter below follows the same order.
    auto *scope = new KSegmented(segmentsOf(page.scopes), m_scope);
    scope->setObjectName(QStringLiteral("ann_scope"));
    connect(scope, &KSegmented::changed, this, &AnnouncementsScreen::setScope);
    filterColumn->addWidget(scope);
    filterColumn->addWidget(new KFieldLabel(page.readLabel));
    auto *read = new KSegmented(segmentsOf(page.reads), m_read.value_or(QString()));
    read->setObjectName(QStringLiteral("ann_read"));
    connect(read, &KSegmented::changed, this, &AnnouncementsScreen::setReadFilter);
    filterColumn->addWidget(read);
    KPanelParams panel;
    panel.child = filterBody;
    column->addWidget(new KPanel(std::move(panel)));

    const QList<AnnouncementRecord> &items = page.items;
    if (items.isEmpty()) {
        QLabel *empty = annLabel(labels.empty, KRole::kTextMuted, 14, 500);
        empty->setAlignment(Qt::AlignCenter);
        empty->setObjectName(QStringLiteral("ann_empty"));
        column->addWidget(new KCard(empty, QMargins(28, 28, 28, 28)));
    }
    for (const AnnouncementRecord &record : items)
        column->addWidget(card(record, labels));
    // The stretch takes the spare height, so a short list stays at the top.
    column->addStretch(1);

    const bool hadFocus = m_field->hasFocus();
    m_field->setParent(nullptr);
    // Position 0 puts the field back above the scope label and both filter rows.
    filterColumn->insertWidget(0, m_field);
    if (hadFocus)
        m_field->setFocus();
    QScrollArea *scroll = annScroll(content, QStringLiteral("ann_list"));
    annReplace(m_column, m_content, scroll);
    // Each rebuild makes a new scroll area, so the pull gesture has to be given the new one every
    // time.
    m_pull->watch(scroll);
    BriselWorkHabits::instance().ready(HabitPage::announcements);
}

// The head row holds scope, date and the unread mark, the middle the translatable texts, and the
// foot the author, the readers and a clip for an attachment.
QWidget *AnnouncementsScreen::card(const AnnouncementRecord &record,
                                   const AnnouncementLabels &labels)
{
    const QColor accent = accentOf(record);
    const bool read = record.readByMe;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);

    auto *head = new QHBoxLayout;
    head->setSpacing(KTheme::kSpaceS);
    // The pill is filled with a tenth of the accent's strength and written in the full accent, so
    // both always belong together.
    QColor soft = accent;
    soft.setAlphaF(0.1f);
    head->addWidget(annPill(record.scopeLabel, soft, accent, QStringLiteral("ann_scope_pill")));
    head->addWidget(annLabel(record.createdAt, KRole::kTextMuted, 12, 400, false));
    head->addStretch(1);
    if (!read)
        head->addWidget(
            annPill(labels.unread, KRole::kDanger, Qt::white, QStringLiteral("ann_unread")));
    column->addLayout(head);

    // The row is given a function that builds the texts for either language. It captures the
    // record by value, since a later call would find neither this call's references nor perhaps
    // the same page.
    auto *texts = new KReaderTranslationRow(
        record.readerTexts, {QStringLiteral("title"), QStringLiteral("body")},
        [record, read](bool original) -> QWidget * {
            const auto text = [&](const QString &shown, const QString &written) {
                // The original is used only where there is one: with an empty `titleOriginal` the
                // title stays the shown one, even while the body switches to its original.
                return original && !written.isEmpty() ? written : shown;
            };
            auto *box = new QWidget;
            auto *lines = new QVBoxLayout(box);
            lines->setContentsMargins(0, 0, 0, 0);
            lines->setSpacing(3);
            // An unread title is drawn heavier than a read one, 900 against 700.
            QLabel *title = annLabel(text(record.title, record.titleOriginal), KRole::kText, 15,
                                     read ? 700 : 900);
            title->setObjectName(QStringLiteral("ann_card_title"));
            lines->addWidget(title);
            const QString body = text(record.body, record.bodyOriginal);
            if (!body.isEmpty()) {
                QLabel *preview = annLabel(body, KRole::kTextMuted, 12.5, 400);
                // Cuts the preview after three lines with two pixels to spare: a line spacing of
                // 16 gives at most 50 pixels.
                preview->setMaximumHeight(preview->fontMetrics().lineSpacing() * 3 + 2);
                lines->addWidget(preview);
            }
            return box;
        });
    column->addWidget(texts);

    auto *foot = new QHBoxLayout;
    foot->setSpacing(KTheme::kSpaceS);
    foot->addWidget(annAvatar(record.creatorPhoto, 11));
    QLabel *creator = annLabel(record.creator, KRole::kTextMuted, 12, 500, false);
    // The ignored width lets a long name be cut at the space left over. Its full width would
    // otherwise push the row past the edge of the list.
    creator->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    foot->addWidget(creator, 1);
    auto *eye = new QLabel;
    eye->setPixmap(KIcons::named(QStringLiteral("visibility"), KRole::kTextMuted).pixmap(14, 14));
    foot->addWidget(eye);
    QLabel *readers = annLabel(record.readersLine(), KRole::kTextMuted, 12, 600, false);
    readers->setObjectName(QStringLiteral("ann_readers"));
    foot->addWidget(readers);
    if (!record.attachmentName.isEmpty()) {
        auto *clip = new KLucide(QStringLiteral("paperclip"), 14, KRole::kTextMuted);
        clip->setObjectName(QStringLiteral("ann_clip"));
        foot->addWidget(clip);
    }
    column->addLayout(foot);

    // The tap carries its own copy of the record and a guarded pointer to the screen, so it
    // depends on neither the page data nor the screen still being there.
    QPointer<AnnouncementsScreen> self(this);
    auto *surface = new AnnCardSurface(content, [self, record] {
        if (self)
            kDetach(self->openRecord(record), QStringLiteral("opening an announcement"));
    });
    surface->setAccessibleName(record.title);
    auto *card = new KAccentCard(surface, accent, QMargins(12, 12, 12, 12));
    // The id makes the name unique per record: 7 gives "ann_card_7".
    card->setObjectName(QStringLiteral("ann_card_%1").arg(record.id));
    return card;
}

// ---- AnnouncementDetailScreen

AnnouncementDetailScreen::AnnouncementDetailScreen(AnnouncementRecord item,
                                                   AnnouncementLabels labels, QWidget *parent)
    : KScreen(parent), m_item(std::move(item)), m_labels(std::move(labels)),
      m_translations(new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); }))
{
    setObjectName(QStringLiteral("AnnouncementDetailScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(
        annBar(this, S::t(QStringLiteral("mod_announcements")), QStringLiteral("ann_detail_bar")));
    // Set before the first `rebuild`, which adds its content to this column below the bar.
    m_column = outer;
    // The record handed in is content already, so the load cycle is told so before any request has
    // run.
    loadCycle().setHasContent(true);
    rebuild();
    // Whether the record still waits for its translation, after every load, worked or not.
    connect(&loadCycle(), &KLoadCycle::finished, this,
            [this] { m_translations->watch(m_item.translationPending); });
}

void AnnouncementDetailScreen::setShowOriginal(bool on)
{
    // Both languages are in the record, so switching only draws the page again and sends no
    // request. The choice also survives a later load, which does not touch this flag.
    m_showOriginal = on;
    rebuild();
}

// Asks for one record by its id and, unlike the list, does not ask for the lite form. The answer
// is still a page, in which the record is looked up.
QCoro::Task<void> AnnouncementDetailScreen::load(KLoadTicket ticket)
{
    const qint64 id = m_item.id;
    // Without a valid id there is nothing to ask for, and the page stays as it was first drawn.
    if (id <= 0)
        co_return;
    kjson::Object query;
    query["id"] = id;
    query["translation_watch"] = "1";
    // A failed load keeps the record passed in (the screen's reload-failure choice).
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::announcements::endpoints::kAnnouncementsPage.url(), query);
    const kjson::Object answer = co_await std::move(request);
    if (!ticket)
        co_return;
    const AnnouncementsPage page = AnnouncementsPage::fromJson(answer);
    // If the answer does not hold the record, the one on display stays. The copy is needed because
    // the page ends with this function.
    if (const AnnouncementRecord *record = page.find(id)) {
        m_item = *record;
        rebuild();
    }
}

QCoro::Task<void> AnnouncementDetailScreen::refreshTranslations()
{
    QCoro::Task<void> reloading = reloadAndWait();
    co_await std::move(reloading);
}

// Makes the text part from the blocks of the chosen language, or from the plain body when that
// language has no blocks. The widget has no parent yet; the caller puts it in a panel.
QWidget *AnnouncementDetailScreen::body()
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    const auto textBlock = [](const QString &text) {
        QLabel *label = annLabel(text, KRole::kText, 15, 400);
        label->setObjectName(QStringLiteral("ann_body_text"));
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    const QList<AnnouncementBlock> &blocks = m_showOriginal ? m_item.blocksOriginal : m_item.blocks;
    // In the original view without original blocks this shows `bodyOriginal`, and if that is empty
    // too the shown body, so the translated blocks are not mixed in.
    if (blocks.isEmpty()) {
        const QString &original = m_item.bodyOriginal;
        column->addWidget(
            textBlock(m_showOriginal && !original.isEmpty() ? original : m_item.body));
        return box;
    }
    for (const AnnouncementBlock &block : blocks) {
        const QString &type = block.type;
        // Blocks keep their order. An image without an address and a block of another type are
        // left out.
        if (type == u"image" && !block.url.isEmpty()) {
            KImage::Options options;
            options.url = block.url;
            options.fit = KImage::Fit::Contain;
            options.background = KRole::kSurfaceMuted;
            options.fallback = new QWidget;
            auto *image = new KImage(std::move(options));
            image->setObjectName(QStringLiteral("ann_body_image"));
            image->setMinimumHeight(180);
            column->addSpacing(KTheme::kSpaceXs);
            column->addWidget(image);
            column->addSpacing(KTheme::kSpaceXs);
        } else if (type == u"text") {
            column->addWidget(textBlock(block.text));
        }
    }
    return box;
}

// Draws the page from `m_item`, `m_labels` and `m_showOriginal` alone, so it can run at any time,
// also before the first answer. The scroll area is new each time, so the page starts at its top
// again.
void AnnouncementDetailScreen::rebuild()
{
    const QColor accent = AnnouncementsScreen::accentOf(m_item);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 12, 12, 32);
    column->setSpacing(10);

    const QString &titleOriginal = m_item.titleOriginal;
    const bool translated = m_item.translated();

    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(6);
    chipRow->addWidget(kMetaChip({m_item.scopeLabel, QIcon(), accent}));
    chipRow->addWidget(
        kMetaChip({m_item.createdAt, KIcons::named(QStringLiteral("schedule"), KTheme::kMuted),
                   std::nullopt}));
    const QString &expires = m_item.expiresAt;
    // An announcement without an end date gets no chip for it.
    if (!expires.isEmpty())
        chipRow->addWidget(
            kMetaChip({m_labels.expires + QStringLiteral(": ") + expires,
                       KIcons::named(QStringLiteral("event_busy"), KTheme::kMuted), std::nullopt}));
    chipRow->addStretch(1);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("campaign"), accent);
    // A record whose title has no original keeps the shown title in both views.
    hero.title = m_showOriginal && !titleOriginal.isEmpty() ? titleOriginal : m_item.title;
    hero.accent = accent;
    hero.stripe = true;
    hero.bottom = chips;
    if (translated) {
        QPointer<AnnouncementDetailScreen> self(this);
        // The button names the view it leads to: while the original is shown it offers the
        // translation. The callback reads the flag when it is clicked and flips it.
        hero.actions.append({S::t(m_showOriginal ? QStringLiteral("reader_show_translation")
                                                 : QStringLiteral("reader_show_original")),
                             KIcons::named(QStringLiteral("translate"), KTheme::kNavyText),
                             [self] {
                                 if (self)
                                     self->setShowOriginal(!self->m_showOriginal);
                             },
                             KActionKind::Outline});
    }
    auto *heroView = new KPageHero(std::move(hero));
    heroView->setObjectName(QStringLiteral("ann_detail_hero"));
    column->addWidget(heroView);

    KPanelParams bodyPanel;
    bodyPanel.child = body();
    column->addWidget(new KPanel(std::move(bodyPanel)));

    const QString &attachment = m_item.attachmentUrl;
    if (!attachment.isEmpty()) {
        const bool isImage = m_item.attachmentIsImage;
        const bool native = m_item.nativeAttachment;
        // The two tests give three cases: an image that is not native shows the picture alone, a
        // native image the picture and the row to open it, and any other file the row alone.
        if (isImage) {
            KImage::Options options;
            options.url = attachment;
            options.radius = 12;
            options.background = KRole::kSurfaceMuted;
            options.fallback = new QWidget;
            auto *image = new KImage(std::move(options));
            image->setObjectName(QStringLiteral("ann_attachment_image"));
            image->setMinimumHeight(200);
            column->addWidget(image);
        }
        if (!isImage || native) {
            auto *row = new QWidget;
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 0, 0, 0);
            line->setSpacing(KTheme::kSpaceM);
            line->addWidget(new KLucide(QStringLiteral("paperclip"), 20, KTone::kChosen));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            const QString &name = m_item.attachmentName;
            // A file without a name shows the general attachment label in its place, which then
            // appears on both lines.
            texts->addWidget(
                annLabel(name.isEmpty() ? m_labels.attachment : name, KRole::kText, 14, 700));
            texts->addWidget(annLabel(m_labels.attachment, KRole::kTextMuted, 12, 400));
            line->addLayout(texts, 1);
            auto *card = new KCard(row, QMargins(14, 12, 14, 12), true);
            card->setObjectName(QStringLiteral("ann_attachment"));
            QPointer<AnnouncementDetailScreen> self(this);
            // The card is the context of the connection, so it ends with the card at the next
            // rebuild. The guarded pointer covers the screen itself.
            connect(card, &QAbstractButton::clicked, card, [self] {
                if (self)
                    kDetach(self->openAttachment(), QStringLiteral("opening an attachment"));
            });
            column->addWidget(card);
        }
    }

    auto *author = new QWidget;
    auto *authorRow = new QHBoxLayout(author);
    authorRow->setContentsMargins(0, 0, 0, 0);
    authorRow->setSpacing(10);
    authorRow->addWidget(annAvatar(m_item.creatorPhoto, 16));
    auto *who = new QVBoxLayout;
    who->setSpacing(0);
    who->addWidget(annLabel(m_labels.createdBy, KRole::kTextMuted, 11, 400));
    who->addWidget(annLabel(m_item.creator, KRole::kText, 14, 800));
    authorRow->addLayout(who, 1);
    auto *count = new QVBoxLayout;
    count->setSpacing(0);
    QLabel *readersLabel = annLabel(m_labels.readers, KRole::kTextMuted, 11, 400);
    readersLabel->setAlignment(Qt::AlignRight);
    count->addWidget(readersLabel);
    // Uses the same `readersLine` text as the list's cards.
    QLabel *readers = annLabel(m_item.readersLine(), KRole::kText, 14, 800);
    readers->setAlignment(Qt::AlignRight);
    readers->setObjectName(QStringLiteral("ann_detail_readers"));
    count->addWidget(readers);
    authorRow->addLayout(count);
    KPanelParams authorPanel;
    authorPanel.child = author;
    column->addWidget(new KPanel(std::move(authorPanel)));
    column->addWidget(new KOpenWebButton(m_item.webUrl));
    column->addStretch(1);
    annReplace(m_column, m_content, annScroll(content, QStringLiteral("ann_detail")));
}

// Opens the attachment in the file viewer when the record marks it as native, and otherwise hands
// its address to `kOpenWeb`.
QCoro::Task<void> AnnouncementDetailScreen::openAttachment()
{
    const QString url = m_item.attachmentUrl;
    const qint64 id = m_item.id;
    // The viewer's request is built from the record id, so a native attachment without a valid one
    // goes to the web too.
    if (!m_item.nativeAttachment || id <= 0) {
        kOpenWeb(url);
        co_return;
    }
    // The file comes from the page endpoint itself, with the workspace's tenant.
    QUrl address = announcementsUrl();
    // For record 7 the query is "id=7&attachment=1". `setQuery` replaces the whole query, so the
    // tenant is added afterwards and is not lost.
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("id"), QString::number(id));
    query.addQueryItem(QStringLiteral("attachment"), QStringLiteral("1"));
    address.setQuery(query);
    const QString fetchUrl = KConfig::withTenant(address.toString(QUrl::FullyEncoded));
    const QString name = m_item.attachmentName;
    const bool isImage = m_item.attachmentIsImage;
    // The attachment's own address is offered as the web alternative only if `kIsTrustedWebUrl`
    // accepts it; otherwise the plan's link stays empty.
    const QString fallback = kIsTrustedWebUrl(url) ? url : QString();
    KViewerItemOptions options;
    options.size = m_item.attachmentSize;
    // The callback holds copies of all it needs, so it does not rely on this screen. For a file
    // that is not an image the plan keeps its default kind.
    options.prepare = [isImage, fallback]() -> QCoro::Task<KViewerPlan> {
        KViewerPlan plan;
        if (isImage)
            plan.kind = KFileKind::image;
        plan.webUrl = fallback;
        co_return plan;
    };
    // The address is captured by value, because the item may call this after the local string is
    // gone.
    KViewerItem item([fetchUrl]() { return viewerFetchUrl(fetchUrl); },
                     name.isEmpty() ? m_labels.attachment : name, std::move(options));
    QWidget *viewer = new KFileViewerScreen({item}, 0, std::nullopt, QString());
    QCoro::Task<QVariant> shown = KNav::instance().push(viewer);
    // No member is used after this wait, so no guard is needed here, unlike in `openRecord`.
    co_await std::move(shown);
}
