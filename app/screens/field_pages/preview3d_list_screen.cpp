/*
 * Shows the server's list of previews and narrows it locally by filter chip and search text. An
 * answer has to pass through `readPage` before `buildPage` runs, since the latter reads `m_page`
 * without a check. `buildPage` lays out the fixed frame and hands the changing parts to
 * `fillChips` and `fillItems`, which `setFilter` and `submitSearch` call again without asking the
 * server. The filter, the query and the typed draft live in members outside the page data, so a
 * new answer is shown through the same choices.
 */
#include "screens/field_pages/preview3d_list_screen.h"

#include "core/config.h"
#include "l10n/s.h"
#include "screens/field_pages/field_pages.h"
#include "screens/field_pages/model/endpoints.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/links.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tint_chip.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace area::field_pages {

namespace preview3d_view {

constexpr int kThumbSide = 56;
constexpr qreal kItemNamePx = 15;
constexpr qreal kMetaPx = 12;
constexpr int kChevron = 20;
constexpr int kChipGap = 6;

} // namespace preview3d_view

using namespace preview3d_view;

Preview3dListScreen::Preview3dListScreen(QWidget *parent)
    : FieldPage(QStringLiteral("preview3d_list"), S::t(QStringLiteral("p3_title")),
                area::field_pages::endpoints::kPreview3dListPage.url(), {}, parent)
{
    setObjectName(QStringLiteral("Preview3dListScreen"));
}

void Preview3dListScreen::readPage(const kjson::Object &answer)
{
    // The whole page is replaced, while the filter, query and draft are left alone, so the next
    // build applies them to the new items.
    m_page = Preview3dListPage::fromJson(answer);
    frame().bar->setTitle(m_page->title.isEmpty() ? S::t(QStringLiteral("p3_title"))
                                                  : m_page->title);
}

QList<PreviewItem> Preview3dListScreen::shownItems() const
{
    // Filter and query both have to match. Before the first answer there is no page and the list
    // is empty.
    return m_page ? m_page->filtered(m_filter, m_query) : QList<PreviewItem>();
}

void Preview3dListScreen::setFilter(const QString &filter)
{
    // An unknown key is dropped, so `m_filter` keeps naming one of the chips and the list is not
    // narrowed by something the user cannot see.
    if (!Preview3dListPage::filters().contains(filter))
        return;
    // The member changes before the refills, because `fillChips` marks the selected chip and
    // `shownItems` filters by it.
    m_filter = filter;
    fillChips();
    fillItems();
}

void Preview3dListScreen::submitSearch(const QString &text)
{
    // The draft keeps the text as typed and the query is trimmed: " gear " stays in the field with
    // its spaces but searches for "gear".
    m_draft = text;
    m_query = text.trimmed();
    fillItems();
}

void Preview3dListScreen::openItem(const PreviewItem &item)
{
    if (item.openUrl.isEmpty())
        return;
    // An image is shown inside the app with the user's header; another kind goes to `kOpenWeb`,
    // and the user is told when that reports failure.
    if (item.isImage)
        v18openImage(this, item.openUrl, v18bearer(), item.name);
    else if (!kOpenWeb(item.openUrl))
        v18snack(this, S::t(QStringLiteral("common_page_open_failed")), false);
}

QWidget *Preview3dListScreen::buildPage()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("preview3d-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(10);
    if (!m_page->subtitle.isEmpty())
        column->addWidget(kKitText(m_page->subtitle, kMetaPx, QFont::Normal, KTone::kSteelGrey,
                                   QStringLiteral("preview3d-subtitle")));
    m_search = new KSearchField(m_page->label("search_ph", S::t(QStringLiteral("p3_search"))));
    m_search->setObjectName(QStringLiteral("preview3d-search"));
    m_search->setAccessibleName(m_search->placeholderText());
    // The draft is put back before the signals are connected, so restoring it cannot run the
    // handlers below.
    m_search->setText(m_draft);
    // Typing updates the draft alone; the list changes on `submitted`.
    connect(m_search, &KSearchField::changed, this,
            [this](const QString &text) { m_draft = text; });
    connect(m_search, &KSearchField::submitted, this,
            [this](const QString &text) { submitSearch(text); });
    column->addWidget(m_search);
    m_chips = new QWidget;
    m_chips->setObjectName(QStringLiteral("preview3d-filters"));
    // The layout installs itself on `m_chips`, where `fillChips` fetches it again through
    // `layout()`.
    new KFlowLayout(m_chips, kChipGap, kChipGap);
    column->addWidget(m_chips);
    auto *items = new QWidget;
    items->setObjectName(QStringLiteral("preview3d-items"));
    m_items = new QVBoxLayout(items);
    m_items->setContentsMargins(0, 0, 0, 0);
    m_items->setSpacing(kPageSpacing);
    column->addWidget(items);
    column->addStretch(1);
    // Both fills come after `m_chips` and `m_items` are set; earlier they would return at their
    // guards and leave the page without chips and cards.
    fillChips();
    fillItems();
    return content;
}

void Preview3dListScreen::fillChips()
{
    // The pointers are `QPointer`s, so they turn null once a page's widgets are deleted and a late
    // call does nothing.
    if (!m_chips || !m_page)
        return;
    auto *flow = static_cast<KFlowLayout *>(m_chips->layout());
    kClearLayout(flow);
    // Entry i is the fallback text for key i of `Preview3dListPage::filters()`. The two orders and
    // lengths must stay equal, as the loop below indexes this table by the key's position.
    static const char *const kFallbacks[] = {"p3_all", "p3_active", "p3_expired", "p3_password",
                                             "p3_linked"};
    const QStringList &keys = Preview3dListPage::filters();
    for (int i = 0; i < keys.size(); ++i) {
        const QString &key = keys.at(i);
        // The bytes need a named variable: the `string_view` below points into them and does not
        // own them.
        const QByteArray labelKey = key.toUtf8();
        const QString text =
            m_page->label(std::string_view(labelKey.constData(), size_t(labelKey.size())),
                          S::t(QString::fromLatin1(kFallbacks[i])));
        KStat stat;
        // The count is appended to the text, so "Active" with 3 items reads "Active (3)".
        stat.label =
            text + QStringLiteral(" (") + QString::number(m_page->count(key)) + QLatin1Char(')');
        stat.selected = key == m_filter;
        stat.color = KTone::kBrand;
        // The key is captured by value because the tap comes long after this loop has ended.
        stat.onTap = [this, key] { setFilter(key); };
        auto *chip = kStatChip(std::move(stat), m_chips);
        chip->setObjectName(QStringLiteral("preview3d-filter-") + key);
        flow->addWidget(chip);
    }
}

void Preview3dListScreen::fillItems()
{
    if (!m_items || !m_page)
        return;
    kClearLayout(m_items);
    const QList<PreviewItem> shown = shownItems();
    // With nothing to show a placeholder takes the list's place, and the loop below does not run.
    if (shown.isEmpty()) {
        auto *empty = new KEmpty(m_page->label("empty_filter", S::t(QStringLiteral("v18_empty"))),
                                 KIcons::named(QStringLiteral("view_in_ar"), KTone::kSteelGrey));
        empty->setObjectName(QStringLiteral("preview3d-empty"));
        m_items->addWidget(empty);
    }
    for (int i = 0; i < shown.size(); ++i)
        m_items->addWidget(itemCard(i, shown.at(i)));
}

QWidget *Preview3dListScreen::itemCard(int index, const PreviewItem &item)
{
    const QString key = QStringLiteral("preview3d-item-%1").arg(index);
    auto *body = new QWidget;
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(
        new V18Thumb(item.thumbnailUrl, kThumbSide,
                     item.isImage ? QStringLiteral("image") : QStringLiteral("view_in_ar"),
                     v18bearer()),
        0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    KKitLabel *name = kKitText(item.name, kItemNamePx, QFont::Bold, KTheme::kText, key + "-name");
    // This caps the name at two lines plus 2 pixels of slack: with a line spacing of 18 the limit
    // is 38 pixels.
    name->setMaximumHeight(2 * name->fontMetrics().lineSpacing() + 2);
    texts->addWidget(name);
    const QString meta = item.meta();
    if (!meta.isEmpty()) {
        KKitLabel *line = kKitText(meta, kMetaPx, QFont::Normal, KTone::kSteelGrey, key + "-meta");
        // One unwrapped line with an ignored width hint lets a long text be narrower than it
        // wants, instead of widening the card.
        line->setWordWrap(false);
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(line);
    }
    auto *chips = new QWidget;
    chips->setObjectName(key + "-chips");
    auto *flow = new KFlowLayout(chips, kChipGap, kChipGap);
    // Exactly one of the two state chips is added, so this row is never empty. The password and
    // link chips follow when they apply.
    flow->addWidget(
        item.isExpired
            ? new KTintChip(m_page->label("lbl_expired", QStringLiteral("Expired")), KTone::kRed700)
            : new KTintChip(m_page->label("lbl_active", QStringLiteral("Active")),
                            KTone::kGreen600));
    if (item.hasPassword)
        flow->addWidget(new KTintChip(m_page->label("lbl_password", QStringLiteral("Password")),
                                      KTone::kAmber500));
    if (item.hasLink)
        flow->addWidget(new KTintChip(item.linkLabel.isEmpty()
                                          ? m_page->label("lbl_linked", QStringLiteral("Linked"))
                                          : item.linkLabel,
                                      KTone::kBrand));
    texts->addWidget(chips);
    row->addLayout(texts, 1);
    auto *chevron = new QLabel;
    chevron->setPixmap(KIcons::named(QStringLiteral("chevron_right"), KTone::kSteelGrey)
                           .pixmap(kChevron, kChevron));
    row->addWidget(chevron, 0, Qt::AlignVCenter);
    auto *card = new KCard(body, QMargins(12, 12, 12, 12), true);
    card->setObjectName(key);
    card->setAccessibleName(item.name);
    // The lambda holds its own copy of the item, since the list it came from is a local of
    // `fillItems` and is gone by the time of a click.
    connect(card, &QAbstractButton::clicked, this, [this, item] { openItem(item); });
    return card;
}

} // namespace area::field_pages
