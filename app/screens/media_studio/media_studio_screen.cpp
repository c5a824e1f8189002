/*
 * Builds the print-media studio page and keeps its panels in step with one shared state object. A
 * load fetches the page, stores it in the state, rebuilds the widgets and starts a render of the
 * preview. Clicks and edits write to the state first, and the affected panel is then drawn anew
 * from it, so the widgets hold no choice of their own. The state's change signal refreshes the
 * preview and the buttons alone. Coroutines and callbacks check that the screen still exists
 * before they touch it.
 */
#include "screens/media_studio/media_studio_screen.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/media_studio/media_studio_palette.h"
#include "screens/media_studio/media_studio_state.h"
#include "screens/media_studio/media_studio_type.h"
#include "screens/media_studio/model/endpoints.h"
#include "ui/kit/action_button.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panes.h"
#include "ui/kit/sections.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QCryptographicHash>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace media_studio_screen {

using namespace media_studio;

// Puts `content` into `host` in place of what it showed.
void replaceContent(QWidget *host, QWidget *content)
{
    // The cast is unchecked, so `host` must carry a QVBoxLayout, as the widgets made by host() and
    // the inspector's body do.
    auto *column = static_cast<QVBoxLayout *>(host->layout());
    kClearLayout(column);
    column->addWidget(content);
}

QWidget *host(const QString &name)
{
    auto *made = new QWidget;
    made->setObjectName(name);
    auto *column = new QVBoxLayout(made);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return made;
}

// A panel: a white card in a thin border, its header (the title in bold and, when given, a
// small grey badge at the right) on a light ground above the content.
QFrame *panel(const QString &name, const QString &title, QWidget *content, const QString &badge,
              QLabel **titleLabel = nullptr)
{
    QFrame *card = kFramedBox(name, kPanel.bg, kPanel.line, 10);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);
    QFrame *head = kFramedBox(name + QStringLiteral("-head"), kPanelHead, kPanelHead, 9);
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(12, 9, 12, 9);
    KKitLabel *heading =
        kKitText(title, media_studio_type::kMediaStudioHeadingPx, QFont::Bold, kInk);
    heading->setObjectName(name + QStringLiteral("-title"));
    // The stretch gives the heading the spare width, which pushes the badge to the right edge.
    row->addWidget(heading, 1);
    if (!badge.isEmpty()) {
        KKitLabel *tag =
            kKitText(badge, media_studio_type::kMediaStudioTagPx, QFont::Normal, kHint);
        tag->setWordWrap(false);
        row->addWidget(tag);
    }
    // Hands out the heading for callers that change the title later, as buildPreview() does; the
    // label still belongs to the panel.
    if (titleLabel)
        *titleLabel = heading;
    column->addWidget(head);
    column->addWidget(content, 1);
    return card;
}

// `content` in a scroll area of its own (a panel at a fixed height).
QScrollArea *scrolling(QWidget *content)
{
    auto *area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so with the horizontal bar off long texts wrap
    // instead of running out of reach.
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    // Has to come after setWidget(), which turns the content's background filling on; with it off,
    // the panel's own ground shows through.
    content->setAutoFillBackground(false);
    return area;
}

// A short hash of preview bytes, for the view's key.
QString bytesKey(const QByteArray &bytes)
{
    // Twelve hex digits are the first six bytes of the hash, enough to tell one render from the
    // next in an object name.
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().left(12));
}

} // namespace media_studio_screen

MediaStudioScreen::MediaStudioScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_state(new KMediaStudioState(args, this))
{
    setObjectName(QStringLiteral("MediaStudioScreen"));
    // A failed reload (another language) keeps the page as it is.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_frame = kScreenFrame(this, QStringLiteral("media_studio"));
    // The inspector is left out here on purpose: building it anew while someone types would take
    // the focus and the cursor from the text field.
    connect(m_state, &KMediaStudioState::previewChanged, this, [this] {
        refreshPreview();
        refreshButtons();
    });
    // Shows the loading view until load() has stored a page.
    render();
}

MediaStudioScreen::~MediaStudioScreen()
{
    // A new ticket makes that of a load still waiting outdated, so the load stops at its check
    // instead of going on with a destroyed screen.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
    m_state->close();
}

QString MediaStudioScreen::titleText() const
{
    // The page's texts arrive with the page, so until then the title comes from the app's own
    // texts.
    if (!m_state->page())
        return S::t(QStringLiteral("loading"));
    return m_state->page()->title;
}

// This lookup and the four after it differ only in the table they read, so a key must be asked of
// the table that holds it: the duplex caption comes through cl(), the card quantity through b().
QString MediaStudioScreen::c(std::string_view key) const
{
    return m_state->text("copy", key);
}
QString MediaStudioScreen::b(std::string_view key) const
{
    return m_state->text("card_copy", key);
}
QString MediaStudioScreen::cl(std::string_view key) const
{
    return m_state->text("card_labels", key);
}
QString MediaStudioScreen::l(std::string_view key) const
{
    return m_state->text("library_copy", key);
}
QString MediaStudioScreen::cal(std::string_view key) const
{
    return m_state->text("calibration_copy", key);
}

// The bounds belong to the narrower layout: 1260 is still Middle and 1261 is Wide, 850 is Stacked
// and 851 is Middle.
MediaStudioScreen::Layout MediaStudioScreen::layoutOf(int bodyWidth)
{
    if (bodyWidth > 1260)
        return Layout::Wide;
    if (bodyWidth > 850)
        return Layout::Middle;
    return Layout::Stacked;
}

// A window 900 high gives 720; one of 500 would give 320 and is raised to 420, one of 1400 would
// give 1220 and is lowered to 1100.
int MediaStudioScreen::panelHeight(int windowHeight)
{
    return std::clamp(windowHeight - 180, 420, 1100);
}

// The pair is tested first, so `card` has no effect when `a5Pair` is set. The ratios are width to
// height: above 1 the page lies, below 1 it stands.
double MediaStudioScreen::pageRatio(bool a5Pair, bool card)
{
    if (a5Pair)
        return 1.414;
    return card ? 1.654 : 0.707;
}

QCoro::Task<void> MediaStudioScreen::load(KLoadTicket ticket)
{
    // The query is taken from the state before the wait, so a choice made while the request runs
    // does not alter it.
    const kjson::Object query = m_state->loadQuery();
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::media_studio::endpoints::kMediaStudioPage.url(), query);
    kjson::Object answer = co_await std::move(request);
    // Must be the first step after the wait: a newer load or the destructor may have outdated this
    // one, and the members may be gone by then.
    if (!ticket)
        co_return;
    // The order matters: render() reads the stored page, and the preview panel has to exist before
    // the render's progress can be shown in it.
    m_state->applyPage(MediaStudioPage::fromJson(answer));
    render();
    previewNow();
}

void MediaStudioScreen::previewNow()
{
    // Nobody waits for the task; its progress and outcome reach the screen through previewChanged.
    kDetach(m_state->preview(), QStringLiteral("rendering a print-media preview"));
}

void MediaStudioScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Without a page there is only the loading view, which has nothing to lay out by width.
    if (!m_state->page())
        return;
    // Rebuilds only when the layout or the panel height changes; other resizes are left to the Qt
    // layouts. The width must be worked out as in render(), or the two would disagree near a bound
    // and rebuild at each resize.
    if (layoutOf(width() - 24) != m_layout || panelHeight(window()->height()) != m_panelHeight)
        render();
}

void MediaStudioScreen::render()
{
    m_frame.bar->setTitle(titleText());
    if (!m_state->page()) {
        m_frame.showLoading();
        return;
    }
    // The body is the screen's width less the page's padding.
    m_layout = layoutOf(width() - 24);
    m_panelHeight = panelHeight(window()->height());
    // The old buttons go with the old page. This has to precede buildInspector(), which enters the
    // new ones in the list.
    m_busyButtons.clear();

    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("media-page"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(12);
    column->addWidget(buildHeader());

    const bool sideBySide = m_layout != Layout::Stacked;
    // Each builder points the screen's members at its new widgets, so from here on the refresh
    // methods work on the new page and no longer on the one still shown. The library scrolls by
    // itself when it has a fixed height, the inspector only in the Wide layout; otherwise they
    // grow with their content.
    QWidget *library = buildLibrary(sideBySide);
    QWidget *preview = buildPreview();
    QWidget *inspector = buildInspector(m_layout == Layout::Wide);
    if (sideBySide) {
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        // The preview takes what the fixed widths leave: at a body of 1261 that is 1261 - 262 -
        // 286 - 2 * 10 = 693 pixels, at 851 without the inspector 851 - 262 - 10 = 579.
        library->setFixedSize(262, m_panelHeight);
        preview->setFixedHeight(m_panelHeight);
        row->addWidget(library, 0, Qt::AlignTop);
        row->addWidget(preview, 1, Qt::AlignTop);
        if (m_layout == Layout::Wide) {
            inspector->setFixedSize(286, m_panelHeight);
            row->addWidget(inspector, 0, Qt::AlignTop);
        }
        column->addLayout(row);
        if (m_layout == Layout::Middle)
            column->addWidget(inspector);
    } else {
        preview->setFixedHeight(520);
        column->addWidget(library);
        column->addWidget(preview);
        column->addWidget(inspector);
    }
    // Takes up the spare height, so the panels stay at the top.
    column->addStretch(1);
    m_frame.showContent(page);
    // The builders leave the preview without title or body. They are filled here from the state,
    // which still has the last PDF, so a change of layout needs no new render.
    refreshPreview();
    refreshButtons();
}

QWidget *MediaStudioScreen::buildHeader()
{
    using namespace media_studio_screen;
    // Needs a loaded page; render() returns before it gets here when there is none.
    const MediaStudioPage &data = *m_state->page();
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("media-header"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    KKitLabel *crumb =
        kKitText(c("crumb") + QStringLiteral(" · ") + data.count + QLatin1Char(' ') + c("models"),
                 media_studio_type::kMediaStudioCrumbPx, QFont::DemiBold, kInk);
    crumb->setObjectName(QStringLiteral("media-crumb"));
    row->addWidget(crumb, 1);
    const QList<std::pair<QString, QString>> &languages = data.languages;
    // The handlers hold the screen weakly: the pointer turns null when the screen is destroyed,
    // and each handler tests it before use.
    QPointer<MediaStudioScreen> self(this);
    QWidget *picker = selectBox(QStringLiteral("media-language"), c("language"), m_state->docLang(),
                                languages, [self](const QString &lang) {
                                    if (!self)
                                        return;
                                    // The language has to be in the state before the reload, since
                                    // load() builds its query from the state.
                                    self->m_state->setDocLang(lang);
                                    self->reload();
                                });
    picker->setFixedWidth(220);
    row->addWidget(picker, 0, Qt::AlignTop);
    return head;
}

QWidget *MediaStudioScreen::buildLibrary(bool ownScroll)
{
    using namespace media_studio_screen;
    // Must be set before renderTree() below, which does nothing without a host.
    m_treeHost = host(QStringLiteral("media-tree"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(12, 10, 12, 12);
    column->setSpacing(4);
    column->addWidget(
        kKitText(c("catalog"), media_studio_type::kMediaStudioCatalogPx, QFont::Bold, kInk));
    column->addWidget(kKitText(c("catalog_hint"), media_studio_type::kMediaStudioCatalogHintPx,
                               QFont::Normal, kHint));
    column->addSpacing(4);
    column->addWidget(m_treeHost);
    column->addStretch(1);
    renderTree();
    QWidget *body = ownScroll ? static_cast<QWidget *>(scrolling(content)) : content;
    return panel(QStringLiteral("media-library"), c("library"), body, m_state->page()->count);
}

// Draws the whole tree anew from the state. The open group, the open item and the selected model
// live there, so they survive each rebuild, and a click needs only to change the state and call
// this again.
void MediaStudioScreen::renderTree()
{
    using namespace media_studio_screen;
    if (!m_treeHost)
        return;
    const MediaStudioPage &data = *m_state->page();
    QPointer<MediaStudioScreen> self(this);

    auto *tree = new QWidget;
    auto *column = new QVBoxLayout(tree);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const auto row = [](QWidget *content, const QString &name) {
        auto *tap = new KTapArea(content, QMargins(4, 6, 4, 6));
        tap->setObjectName(name);
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setAccessibleName(name);
        return tap;
    };
    // Makes the row of one model. The key is sought in the catalog, then the documents, then the
    // cards, and the first match counts; an unknown key gets an empty model, so the row shows just
    // the title it was given.
    const auto leaf = [&](const QString &key, const QString &given) {
        const MediaStudioModel *found = MediaStudioPage::find(data.catalog, key);
        if (!found)
            found = MediaStudioPage::find(data.docs, key);
        if (!found)
            found = MediaStudioPage::find(data.cards, key);
        const MediaStudioModel model = found ? *found : MediaStudioModel();
        QString title = given;
        // Without a given title the variant's label is used, and the model's name when it has no
        // such label.
        if (title.isEmpty())
            title = model.variantLabel.value_or(model.name);
        const bool selected = key == m_state->templateKey();
        QFrame *box = kFramedBox(QStringLiteral("media-leaf"), selected ? kSelected : kPanel.bg,
                                 selected ? kSelected : kPanel.bg, 6);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(8, 5, 8, 5);
        line->setSpacing(6);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(kKitText(title, media_studio_type::kMediaStudioTreeTitlePx,
                                  selected ? QFont::DemiBold : QFont::Normal, kInk));
        const QString &subtitle = model.typeLabel;
        if (!subtitle.isEmpty())
            texts->addWidget(kKitText(subtitle, media_studio_type::kMediaStudioSubtitlePx,
                                      QFont::Normal, kHint));
        line->addLayout(texts, 1);
        if (selected)
            line->addWidget(new KIconView(KIcons::named(QStringLiteral("check"), kBlue), 16, kBlue),
                            0, Qt::AlignVCenter);
        KTapArea *tap = row(box, QStringLiteral("media-model-") + key);
        // `key` is copied into the handler, since a click comes long after this call and the
        // string it refers to may be replaced by then.
        connect(tap, &KTapArea::clicked, this, [self, key] {
            if (self)
                self->onLeaf(key);
        });
        return tap;
    };

    for (const MediaStudioTreeGroup &group : data.tree) {
        // An empty group shows neither its heading nor the rule below it.
        if (group.items.isEmpty())
            continue;
        const QString &groupKey = group.key;
        // The state holds a single group key, so at most one group is open: opening another closes
        // the first, and a click on the open one clears the key.
        const bool open = m_state->group() == groupKey;
        auto *groupLine = new QWidget;
        auto *line = new QHBoxLayout(groupLine);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        line->addWidget(new KIconView(KIcons::of(group.icon, kBlue), 16, kBlue));
        line->addWidget(
            kKitText(group.label, media_studio_type::kMediaStudioGroupLabelPx, QFont::Bold, kInk),
            1);
        KKitLabel *count =
            kKitText(group.count + (open ? QStringLiteral(" ⌃") : QStringLiteral(" ⌄")),
                     media_studio_type::kMediaStudioCountPx, QFont::Normal, kHint);
        count->setWordWrap(false);
        line->addWidget(count);
        KTapArea *groupTap = row(groupLine, QStringLiteral("media-group-") + groupKey);
        connect(groupTap, &KTapArea::clicked, this, [self, groupKey, open] {
            if (!self)
                return;
            self->m_state->setGroup(open ? QString() : groupKey);
            self->renderTree();
        });
        column->addWidget(groupTap);
        if (open) {
            for (const MediaStudioTreeItem &item : group.items) {
                const QString &itemKey = item.key;
                const QStringList keys = item.models();
                // An item with one model needs no level of its own: the model's row takes the
                // item's name and selects at once.
                if (keys.size() == 1) {
                    column->addWidget(leaf(keys.first(), item.name));
                    continue;
                }
                // As with the groups, one stored key means that opening an item closes the one
                // open before.
                const bool itemOpen = m_state->item() == itemKey;
                auto *itemLine = new QWidget;
                auto *itemRow = new QHBoxLayout(itemLine);
                itemRow->setContentsMargins(10, 0, 0, 0);
                itemRow->setSpacing(8);
                itemRow->addWidget(new KIconView(KIcons::of(item.icon, kBlue), 16, kBlue));
                itemRow->addWidget(
                    kKitText(item.name, media_studio_type::kMediaStudioNamePx, QFont::Bold, kInk),
                    1);
                itemRow->addWidget(
                    new KIconView(KIcons::named(itemOpen ? QStringLiteral("expand_less")
                                                         : QStringLiteral("expand_more"),
                                                kHint),
                                  18, kHint));
                KTapArea *itemTap = row(itemLine, QStringLiteral("media-item-") + itemKey);
                connect(itemTap, &KTapArea::clicked, this, [self, itemKey, itemOpen] {
                    if (!self)
                        return;
                    self->m_state->setItem(itemOpen ? QString() : itemKey);
                    self->renderTree();
                });
                column->addWidget(itemTap);
                if (!itemOpen)
                    continue;
                for (const MediaStudioTreeType &type : item.types) {
                    // A caption is needed only to tell types apart. An item with two types of two
                    // and one models opens to two captions and three rows; one type with three
                    // models opens to three rows and no caption.
                    if (item.types.size() > 1) {
                        KKitLabel *caption =
                            kKitText(type.label, media_studio_type::kMediaStudioTypeLabelPx,
                                     QFont::DemiBold, kBlue);
                        caption->setObjectName(QStringLiteral("media-type-caption"));
                        caption->setContentsMargins(14, 4, 0, 0);
                        column->addWidget(caption);
                    }
                    for (const QString &model : type.models) {
                        // The empty title makes leaf() fall back to the variant's label or the
                        // model's name, as the item's name already stands above.
                        QWidget *made = leaf(model, {});
                        made->setContentsMargins(10, 0, 0, 0);
                        column->addWidget(made);
                    }
                }
            }
        }
        auto *rule = new QFrame;
        rule->setObjectName(QStringLiteral("media-rule"));
        rule->setFixedHeight(1);
        rule->setStyleSheet(
            QStringLiteral("QFrame#media-rule { background: %1; }").arg(kRule.name()));
        column->addWidget(rule);
    }
    // The old tree is replaced only once the new one is complete.
    replaceContent(m_treeHost, tree);
}

void MediaStudioScreen::onLeaf(const QString &key)
{
    // The selection comes first, since the calls below read it: the tree to move the check mark,
    // the inspector to show the settings of the model's family, the preview to render it.
    m_state->select(key);
    renderTree();
    renderInspector();
    previewNow();
}

// Makes the empty frame of the preview; refreshPreview() fills in the title, the visibility of the
// bar and the button, and the body.
QWidget *MediaStudioScreen::buildPreview()
{
    using namespace media_studio_screen;
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_previewBar = KLoading::bar(nullptr, 3, kBlue);
    m_previewBar->setObjectName(QStringLiteral("media-preview-busy"));
    column->addWidget(m_previewBar);
    QPointer<MediaStudioScreen> self(this);
    m_staleButton = button(
        c("preview"), QStringLiteral("refresh"),
        [self] {
            if (self)
                self->previewNow();
        },
        QStringLiteral("media-preview-stale"));
    auto *staleRow = new QHBoxLayout;
    staleRow->setContentsMargins(10, 8, 10, 0);
    staleRow->addWidget(m_staleButton);
    staleRow->addStretch(1);
    column->addLayout(staleRow);
    m_previewBody = host(QStringLiteral("media-preview-body"));
    column->addWidget(m_previewBody, 1);
    QLabel *title = nullptr;
    m_previewPanel = panel(QStringLiteral("media-preview"), QString(), content, {}, &title);
    m_previewTitle = title;
    // Forgets the view of the replaced panel. Otherwise refreshPreview() could find its key
    // unchanged, take the PDF as already shown and leave the new body empty.
    m_previewContent = nullptr;
    return m_previewPanel;
}

// Runs at every change of the preview's state, so it updates title, bar and button each time but
// makes the body anew only when its key changes.
void MediaStudioScreen::refreshPreview()
{
    using namespace media_studio_screen;
    // The state's signal can arrive before the panel is built, or after its widgets are gone.
    if (!m_previewPanel || !m_state->page())
        return;
    const KMediaStudioState &s = *m_state;
    m_previewTitle->setText(s.model().name + QStringLiteral(" · ") + s.size());
    m_previewBar->setVisible(s.busy());
    // Without a PDF the button stays hidden, because the body then offers its own button or shows
    // the wait.
    m_staleButton->setVisible(s.stale() && s.pdf());
    m_staleButton->setEnabled(!s.busy());
    QPointer<MediaStudioScreen> self(this);
    const auto retry = [self] {
        if (self)
            self->previewNow();
    };
    // The key names what the body should show: an error comes before all else, then a missing PDF
    // (waiting or asking), then the PDF by model and content. A new render with the same bytes
    // keeps its key, so the view stays as the reader left it.
    QString key;
    if (s.previewError())
        key = QStringLiteral("media-preview-error");
    else if (!s.pdf())
        key = s.busy() ? QStringLiteral("media-preview-wait") : QStringLiteral("media-preview-ask");
    else
        key =
            QStringLiteral("media-pdf-") + s.templateKey() + QLatin1Char('-') + bytesKey(*s.pdf());
    // An error is always drawn anew: its key does not tell one error from another, so a second
    // failure would keep the first one's message.
    if (!m_previewContent || m_previewContent->objectName() != key ||
        key == u"media-preview-error") {
        QWidget *made = nullptr;
        if (s.previewError()) {
            made = new KErrorPane(s.previewError(), retry);
        } else if (!s.pdf()) {
            made = new QWidget;
            auto *column = new QVBoxLayout(made);
            column->addStretch(1);
            if (s.busy()) {
                column->addWidget(new KLoading, 0, Qt::AlignHCenter);
                KKitLabel *wait = kKitText(l("pdf_wait"), media_studio_type::kMediaStudioWaitPx,
                                           QFont::Normal, kHint);
                wait->setAlignment(Qt::AlignHCenter);
                column->addWidget(wait);
            } else {
                column->addWidget(button(c("preview"), QStringLiteral("preview"), retry,
                                         QStringLiteral("media-preview-ask-button")),
                                  0, Qt::AlignHCenter);
            }
            column->addStretch(1);
        } else {
            made = new QWidget;
            auto *row = new QHBoxLayout(made);
            row->setContentsMargins(8, 8, 8, 8);
            KPdfPreviewPage *view = KPdfPreviewPage::embedded(*s.pdf(), s.fileName());
            view->setObjectName(QStringLiteral("media-pdf-view"));
            // Keeps the page from growing wider than the panel height allows. With a height of
            // 720, an upright page gets (720 - 32) * 0.707, cut to 486 pixels, and an A5 pair 688
            // * 1.414, cut to 972.
            view->setMaximumWidth(
                int((m_panelHeight - 32) * pageRatio(s.size() == u"A5" && s.pair(), s.isCard())));
            row->addWidget(view, 1);
        }
        // The object name is what the next call compares with its key, so it must be set for each
        // kind of body.
        made->setObjectName(key);
        replaceContent(m_previewBody, made);
        m_previewContent = made;
    }
    // Only the PDF body contains such a view; the error, wait and ask bodies give null and are not
    // dimmed.
    if (auto *view = m_previewContent->findChild<KPdfPreviewPage *>()) {
        if (s.stale()) {
            // An effect already in place is used again, so repeated edits of a stale preview do
            // not replace it each time.
            auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
            if (!effect) {
                effect = new QGraphicsOpacityEffect(view);
                view->setGraphicsEffect(effect);
            }
            effect->setOpacity(0.45);
        } else {
            // The view owns its effect; setting null deletes it and brings back full opacity.
            view->setGraphicsEffect(nullptr);
        }
    }
}

void MediaStudioScreen::refreshButtons()
{
    const bool busy = m_state->busy();
    // The list holds weak pointers, so an entry may be null when its button has been deleted
    // since.
    for (const QPointer<QWidget> &button : std::as_const(m_busyButtons))
        if (button)
            button->setEnabled(!busy);
    if (auto *update = qobject_cast<KActionButton *>(m_updateButton.data())) {
        // The action is copied, given the icon for the present state and put back, which keeps the
        // label and the callback. The button stays out of the busy list because it needs this
        // extra step.
        KHeroAction action = update->action();
        action.icon = KIcons::named(m_state->stale() ? QStringLiteral("refresh")
                                                     : QStringLiteral("check_circle"),
                                    media_studio::kBlue);
        update->setAction(std::move(action));
        update->setEnabled(!busy);
    }
}

QCoro::Task<void> MediaStudioScreen::print(QString output)
{
    // The user can leave the screen during the render, so the guard is tested before any member is
    // read again.
    QPointer<MediaStudioScreen> guard(this);
    std::optional<QByteArray> bytes;
    // "sheet" always needs a render of its own, because the kept PDF is the preview. "pdf" takes
    // the kept bytes unless an edit has made them stale.
    if (output != u"pdf" || m_state->stale()) {
        QCoro::Task<std::optional<QByteArray>> rendering = m_state->preview(output);
        bytes = co_await std::move(rendering);
        if (!guard)
            co_return;
    } else {
        bytes = m_state->pdf();
    }
    // Reached without bytes when the render gave none, or when no PDF is there yet; nothing is
    // opened then.
    if (!bytes)
        co_return;
    const QString name = m_state->fileName();
    const QString title = m_state->model().name;
    QCoro::Task<void> shown = KPdfPreviewPage::open(this, *bytes, name, title);
    co_await std::move(shown);
}

void MediaStudioScreen::webCard()
{
    QUrl url(m_state->page()->webUrl);
    QByteArray query;
    KApi::appendQueryValue(query, "template", kjson::jstr(m_state->templateKey()));
    KApi::appendQueryValue(query, "size", kjson::jstr(m_state->size()));
    KApi::appendQueryValue(query, "lang", kjson::jstr(m_state->docLang()));
    // Replaces any query the page's address already had. Strict mode takes the text as already
    // encoded and does not try to correct it.
    url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    KOpenParams params;
    params.webUrl = url.toString(QUrl::FullyEncoded);
    kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
            QStringLiteral("opening the card calibration page"));
}
