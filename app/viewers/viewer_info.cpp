/*
 * Builds the side panel that shows a file's name, the current selection and the materials the
 * server knows for the attachment. KViewerInfoLookup::load starts a lookup or joins a cached one,
 * infoRun completes its Entry and emits `settled`, and ViewerInfoPanel then swaps its waiting
 * content for cards. All lookups share one InfoMaps without a lock, so they must be used from a
 * single thread. Clearing the maps raises a generation number, which keeps answers still under way
 * from being stored afterwards.
 */
#include "viewers/viewer_info.h"
#include "viewers/viewer_palette.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/workspace.h"
#include "ui/image/image.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"
#include "viewers/viewers_type.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace {

// How long a failed lookup is served from the cache before load tries again.
constexpr qint64 kInfoRetryMs = 60'000;

// Used while no other fetch is set. Whatever it throws is caught in infoRun and recorded as a
// failure.
QCoro::Task<kjson::Object> infoDefaultFetch(qint64 attachmentId)
{
    kjson::Object query;
    query["aid"] = attachmentId;
    const QString url = kViewerInfoUrl();
    kjson::Object answer = co_await KApi::instance().get(url, query);
    co_return answer;
}

qint64 infoSteadyNow()
{
    using namespace std::chrono;
    // A steady clock, so changing the system time neither shortens nor prolongs the retry pause.
    // The number has a meaning only as a difference to another reading.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The lookups of the signed-in user of the current workspace, by "<workspace>\n<user>\n<id>".
struct InfoMaps {
    // Running and finished lookups alike, so panels asking for the same key share one request.
    QHash<QString, std::shared_ptr<KViewerInfoLookup::Entry>> cache;
    // When a lookup failed, in infoNow() milliseconds. Refusals by the server are not entered
    // here.
    QHash<QString, qint64> failedAt;
    // Outcomes of ended lookups; an empty optional means it ended without a usable answer. load
    // leaves this map alone when it drops a failed entry for a retry.
    QHash<QString, std::optional<kjson::Object>> done;
    // Raised by clear(); infoRun compares it with the value it was started with.
    quint64 generation = 0;
    // An empty `fetch` or `clock` stands for the default one.
    KViewerInfoLookup::Fetch fetch;
    std::function<qint64()> clock;
    // Becomes null when the session object is destroyed, so a later session is connected even if
    // it has the same address.
    QPointer<KSession> watched;
};

InfoMaps &infoMaps()
{
    static InfoMaps maps;
    return maps;
}

qint64 infoNow()
{
    const InfoMaps &maps = infoMaps();
    return maps.clock ? maps.clock() : infoSteadyNow();
}

// Workspace and user are part of the key so that one account's answers are not shown to another.
// Workspace "w", user "7" and attachment 12 give "w\n7\n12"; a store that does not exist leaves
// its part empty.
QString infoKey(qint64 attachmentId)
{
    const QString workspace =
        KWorkspaceStore::hasInstance() ? KWorkspaceStore::instance().current().key() : QString();
    const QString user = KSession::hasInstance() ? KSession::instance().userId() : QString();
    return workspace + u'\n' + user + u'\n' + QString::number(attachmentId);
}

// Forgets every lookup once the session loses its token (sign-out, expiry).
void infoWatchSession()
{
    InfoMaps &maps = infoMaps();
    // Called on each load, so this test is what keeps one session from being connected repeatedly.
    if (!KSession::hasInstance() || maps.watched == &KSession::instance())
        return;
    maps.watched = &KSession::instance();
    QObject::connect(maps.watched.data(), &KSession::tokenChanged, maps.watched.data(), [] {
        // A token change that leaves the user signed in keeps the lookups.
        if (KSession::hasInstance() && !KSession::instance().signedIn())
            KViewerInfoLookup::clear();
    });
}

// Everything is passed by value because the coroutine outlives the call in load. The shared
// pointer keeps the entry alive even if clear() drops it from the maps, and the key made at the
// start files the answer under the user who asked.
QCoro::Task<void> infoRun(qint64 attachmentId, QString key,
                          std::shared_ptr<KViewerInfoLookup::Entry> entry, quint64 generation)
{
    std::optional<kjson::Object> result;
    bool failed = false;
    try {
        // A copy, not the reference fetch() returns: setFetch may replace the stored function
        // while this one is still running.
        const KViewerInfoLookup::Fetch fetch = KViewerInfoLookup::fetch();
        kjson::Object answer = co_await fetch(attachmentId);
        // Only an explicit boolean false counts as a refusal; an answer without "ok" is kept. A
        // refused lookup leaves `result` empty without being marked as failed, so it stays cached
        // until clear() and is not retried after a minute.
        const kjson::Value *ok = kjson::at(answer, "ok");
        if (!(ok && ok->is_bool() && !ok->as_bool()))
            result = std::move(answer);
    } catch (...) {
        failed = true;
    }
    InfoMaps &maps = infoMaps();
    // After a clear() the answer belongs to a state that was forgotten and must not enter the
    // maps. The entry below is settled all the same, since a panel may be waiting for it.
    if (maps.generation == generation) {
        if (failed)
            maps.failedAt.insert(key, infoNow());
        maps.done.insert(key, result);
    }
    // The entry must be complete before the signal, because its handlers read `result` at once.
    entry->finished = true;
    entry->result = std::move(result);
    Q_EMIT entry->settled();
}

// Returned without a parent; adding it to a layout gives it one. Plain text keeps markup in the
// string from being rendered.
QLabel *infoMuted(const QString &text, const char *name = nullptr)
{
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_FAINT "; font-size: %1px;")
                             .arg(viewers_type::kViewerInfoLabelCssPx));
    if (name)
        label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A 72-px rounded square standing in for a material photo.
QWidget *infoPhotoTile(bool withIcon)
{
    auto *tile = new QLabel;
    tile->setTextFormat(Qt::PlainText);
    tile->setFixedSize(72, 72);
    tile->setAlignment(Qt::AlignCenter);
    tile->setStyleSheet(
        withIcon ? QStringLiteral("background: " KCSS_BORDER "; border-radius: 10px;")
                 : QStringLiteral("background: " KCSS_SURFACE_MUTED "; border-radius: 10px;"));
    if (withIcon)
        tile->setPixmap(KIcons::pixmap(QStringLiteral("inventory_2"), 30, KRole::kTextFaint,
                                       tile->devicePixelRatioF()));
    return tile;
}

} // namespace

QString kViewerInfoUrl()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/file_viewer_info.php");
}

// The expiry test comes before the cache lookup, otherwise a failed entry would be returned for
// good. After a failure at 100000 ms, a call at 160000 still gets the failed entry, while one at
// 160001 starts a new request.
std::shared_ptr<KViewerInfoLookup::Entry> KViewerInfoLookup::load(qint64 attachmentId)
{
    infoWatchSession();
    InfoMaps &maps = infoMaps();
    const QString key = infoKey(attachmentId);
    const auto failed = maps.failedAt.constFind(key);
    if (failed != maps.failedAt.cend() && infoNow() - failed.value() > kInfoRetryMs) {
        maps.failedAt.remove(key);
        maps.cache.remove(key);
    }
    if (const auto found = maps.cache.constFind(key); found != maps.cache.cend())
        return found.value();
    auto entry = std::make_shared<Entry>();
    // Entered before the coroutine starts, which runs at once up to its first wait; a call for the
    // same key during that time joins this entry.
    maps.cache.insert(key, entry);
    // The returned task is dropped on purpose: the coroutine continues without it and reports
    // through the entry.
    infoRun(attachmentId, key, entry, maps.generation);
    return entry;
}

// Starts nothing. The outer optional is empty when no lookup has ended for this key; the inner one
// is empty when it ended without a usable answer.
std::optional<std::optional<kjson::Object>> KViewerInfoLookup::done(qint64 attachmentId)
{
    const InfoMaps &maps = infoMaps();
    const auto found = maps.done.constFind(infoKey(attachmentId));
    if (found == maps.done.cend())
        return std::nullopt;
    return found.value();
}

// Panels that hold an entry keep it and still get its signal; just the shared maps forget it.
void KViewerInfoLookup::clear()
{
    InfoMaps &maps = infoMaps();
    maps.cache.clear();
    maps.failedAt.clear();
    maps.done.clear();
    ++maps.generation;
}

// The reference points into the shared maps and changes with setFetch, so copy the function before
// waiting on it.
const KViewerInfoLookup::Fetch &KViewerInfoLookup::fetch()
{
    static const Fetch fallback = infoDefaultFetch;
    const InfoMaps &maps = infoMaps();
    return maps.fetch ? maps.fetch : fallback;
}

void KViewerInfoLookup::setFetch(Fetch fetch)
{
    infoMaps().fetch = std::move(fetch);
}

void KViewerInfoLookup::setClock(std::function<qint64()> clock)
{
    infoMaps().clock = std::move(clock);
}

// Whole numbers lose their decimals ("12.0" gives "12 kg"), values under 10 in size get two ("3.5"
// gives "3.50 mm"), others one ("123.46" gives "123.5 kg"). The choice is made before rounding, so
// "9.996" shows as "10.00".
QString vwMeasure(const QString &value, const QString &unit, const QString &lang)
{
    const QString text = value.trimmed();
    if (text.isEmpty())
        return {};
    bool isNumber = false;
    const double number = text.toDouble(&isNumber);
    if (!isNumber || !std::isfinite(number))
        return (text + u' ' + unit).trimmed();
    QString shown;
    if (number == std::floor(number))
        shown = QString::number(number, 'f', 0);
    else
        shown = QString::number(number, 'f', std::fabs(number) < 10 ? 2 : 1);
    if (lang == u"pt")
        shown.replace(u'.', u',');
    // Trimming removes the space left behind by an empty unit.
    return (shown + u' ' + unit).trimmed();
}

VwKv::VwKv(const QString &label, const QString &value, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 3, 0, 3);
    row->setSpacing(KTheme::kSpaceS);
    m_label = new QLabel(label, this);
    m_label->setObjectName(QStringLiteral("vw-kv-label"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    // A fixed width lines the values up in one column across separate rows.
    m_label->setFixedWidth(110);
    m_label->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_MUTED "; font-size: %1px;")
                               .arg(viewers_type::kViewerInfoLabelCssPx2));
    m_value = new QLabel(value, this);
    m_value->setObjectName(QStringLiteral("vw-kv-value"));
    m_value->setTextFormat(Qt::PlainText);
    m_value->setWordWrap(true);
    m_value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_value->setStyleSheet(
        QStringLiteral("color: " KCSS_VIEWER_VALUE "; font-size: %1px; font-weight: 600;")
            .arg(viewers_type::kViewerInfoValueCssPx));
    row->addWidget(m_label, 0, Qt::AlignTop);
    row->addWidget(m_value, 1, Qt::AlignTop);
}

// Lets setSelection reuse a row instead of building a new one.
void VwKv::setTexts(const QString &label, const QString &value)
{
    m_label->setText(label);
    m_value->setText(value);
}

VwSectionTitle::VwSectionTitle(const QString &text, QWidget *parent) : QWidget(parent)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 16, 0, 6);
    auto *label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("vw-section"));
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setPixelSize(viewers_type::kVwSectionTitlePx);
    font.setWeight(QFont::ExtraBold);
    // 100 is normal spacing, so 106 sets the letters slightly wider.
    font.setLetterSpacing(QFont::PercentageSpacing, 106);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: " KCSS_TEXT_SECONDARY ";"));
    box->addWidget(label);
}

// Reads the material once, while building; a changed answer needs a new card. Facts without a
// value get no row, so a sparse material gives a short card.
VwMaterialCard::VwMaterialCard(const kjson::Object &material, const ViewerStrings &texts,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("vw-info-mat-") + kjson::trimmed(material, "material_id"));
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    // The type selector in the sheet keeps the border off the labels inside.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("VwMaterialCard { background: " KCSS_SURFACE
                                 "; border: 1px solid " KCSS_BORDER ";"
                                 " border-radius: 12px; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(KTheme::kSpaceXs);

    auto *header = new QHBoxLayout;
    header->setSpacing(KTheme::kSpaceM);
    const QString photo = kjson::trimmed(material, "photo_url");
    if (photo.isEmpty()) {
        header->addWidget(infoPhotoTile(true), 0, Qt::AlignTop);
    } else {
        KImage::Options options;
        options.url = photo;
        options.width = 72;
        options.height = 72;
        options.radius = 10;
        options.fit = KImage::Fit::Cover;
        // The picture service sends the session's credentials only for the workspace's own
        // uploads; any other address goes without them.
        options.placeholder = infoPhotoTile(false);
        options.fallback = infoPhotoTile(true);
        auto *image = new KImage(std::move(options));
        image->setObjectName(QStringLiteral("vw-info-mat-photo"));
        image->setFixedSize(72, 72);
        header->addWidget(image, 0, Qt::AlignTop);
    }
    const QString nameText = kjson::trimmed(material, "name");
    // The dash keeps the heading visible for a material without a name.
    auto *name = new QLabel(nameText.isEmpty() ? QStringLiteral("—") : nameText);
    name->setObjectName(QStringLiteral("vw-info-mat-name"));
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    QFont bold = name->font();
    bold.setPixelSize(viewers_type::kVwMaterialCardPx);
    bold.setWeight(QFont::ExtraBold);
    name->setFont(bold);
    name->setStyleSheet(QStringLiteral("color: " KCSS_TEXT ";"));
    header->addWidget(name, 1, Qt::AlignTop);
    column->addLayout(header);
    column->addSpacing(6);

    const QString quantity = kjson::trimmed(material, "quantity");
    // The list order is the order on screen. A key serves twice, as the name of the translated
    // label and as the end of the row's object name, so renaming one changes both.
    const QList<std::pair<const char *, QString>> facts{
        {"specification", kjson::trimmed(material, "specification")},
        {"grade", kjson::trimmed(material, "grade")},
        {"thickness",
         vwMeasure(kjson::trimmed(material, "thickness_mm"), QStringLiteral("mm"), texts.lang())},
        {"sizeLabel", kjson::trimmed(material, "size")},
        {"weight",
         vwMeasure(kjson::trimmed(material, "weight_kg"), QStringLiteral("kg"), texts.lang())},
        {"quantity", quantity.isEmpty()
                         ? QString()
                         : (quantity + u' ' + kjson::trimmed(material, "unit")).trimmed()},
        {"mark", kjson::trimmed(material, "mark")},
        {"caseNo", kjson::trimmed(material, "case_no")},
        {"productNo", kjson::trimmed(material, "product_no")},
        {"drawingNo", kjson::trimmed(material, "drawing_no")},
    };
    for (const auto &[key, value] : facts) {
        if (value.isEmpty())
            continue;
        auto *row = new VwKv(texts.t(QString::fromLatin1(key)), value);
        row->setObjectName(QStringLiteral("vw-info-fact-") + QString::fromLatin1(key));
        column->addWidget(row);
    }

    QStringList processes;
    // Processes become one row: letter "A" with name "Cut" and a second one with just the letter
    // "B" give "A Cut · B". One with neither is left out.
    for (const kjson::Object &process : kjson::objects(kjson::at(material, "processes"))) {
        QStringList parts;
        for (const QString &part :
             {kjson::trimmed(process, "letter"), kjson::trimmed(process, "name")}) {
            if (!part.isEmpty())
                parts.append(part);
        }
        if (!parts.isEmpty())
            processes.append(parts.join(u' '));
    }
    if (!processes.isEmpty()) {
        auto *row =
            new VwKv(texts.t(QStringLiteral("process")), processes.join(QStringLiteral(" · ")));
        row->setObjectName(QStringLiteral("vw-info-fact-process"));
        column->addWidget(row);
    }
}

// The order of construction matters: setSelection needs `m_scroll` and `m_list`, and it runs while
// `m_materialTitle` is still null, which makes addSelectionRow append. The lookup comes last,
// because a finished one fills `m_materials` immediately.
ViewerInfoPanel::ViewerInfoPanel(QString fileName, std::optional<qint64> attachmentId,
                                 ViewerStrings texts, QList<std::pair<QString, QString>> selection,
                                 QWidget *parent)
    : QWidget(parent), m_texts(std::move(texts))
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("vw-info"));
    // The content follows the width of the panel, so long texts wrap rather than run out of view.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    m_scroll = scroll;

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("vw-info-content"));
    auto *list = new QVBoxLayout(content);
    list->setContentsMargins(16, 4, 16, 16);
    list->setSpacing(2);

    list->addWidget(new VwSectionTitle(m_texts.t(QStringLiteral("fileLabel"))));
    auto *file = new QLabel(fileName);
    file->setObjectName(QStringLiteral("vw-info-file"));
    file->setTextFormat(Qt::PlainText);
    file->setWordWrap(true);
    file->setTextInteractionFlags(Qt::TextSelectableByMouse);
    file->setStyleSheet(QStringLiteral("color: " KCSS_TEXT "; font-size: %1px; font-weight: 700;")
                            .arg(viewers_type::kViewerInfoFileCssPx));
    list->addWidget(file);

    list->addWidget(new VwSectionTitle(m_texts.t(QStringLiteral("selection"))));
    m_list = list;
    setSelection(selection);

    m_materialTitle = new VwSectionTitle(m_texts.t(QStringLiteral("material")));
    list->addWidget(m_materialTitle);
    auto *materials = new QWidget;
    materials->setObjectName(QStringLiteral("vw-info-materials"));
    m_materials = new QVBoxLayout(materials);
    m_materials->setContentsMargins(0, 4, 0, 0);
    list->addWidget(materials);
    list->addStretch(1);
    scroll->setWidget(content);

    // Without a positive id no request is made, and the panel shows the note for no material.
    if (!attachmentId || *attachmentId <= 0) {
        showMaterials(std::nullopt);
        return;
    }
    const std::shared_ptr<KViewerInfoLookup::Entry> entry = KViewerInfoLookup::load(*attachmentId);
    // A finished entry has already sent its signal, so waiting for it here would leave the panel
    // without materials.
    if (entry->finished) {
        showMaterials(entry->result);
        return;
    }
    // An entry can be unfinished and yet have an earlier outcome when load is retrying a failure.
    // The panel then shows that outcome, the note for no material, instead of the busy sign until
    // the retry settles.
    if (const auto previous = KViewerInfoLookup::done(*attachmentId)) {
        showMaterials(*previous);
    } else {
        auto *busy = new KLoading(20, KRole::kAccent);
        busy->setObjectName(QStringLiteral("vw-info-loading"));
        replaceMaterials(busy);
    }
    // The entry outlives the panel only through the lookup maps; the panel holds it meanwhile.
    connect(entry.get(), &KViewerInfoLookup::Entry::settled, this,
            [this, entry] { showMaterials(entry->result); });
}

// Rows are reused to avoid rebuilding them on each click. Going from five pairs to three drops the
// last two rows and rewrites the rest; going from two to four rewrites two and adds two.
void ViewerInfoPanel::setSelection(const QList<std::pair<QString, QString>> &selection)
{
    // Removing the parent takes the row out of the layout at once, while the deletion waits for
    // the event loop in case the row is still in use further up the call.
    const auto drop = [](QWidget *row) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    };
    if (m_nothingSelected && !selection.isEmpty()) {
        drop(m_nothingSelected);
        m_nothingSelected = nullptr;
    }
    // Surplus rows must go first: the next loop reads selection[i] for every row that remains.
    while (m_rows.size() > selection.size())
        drop(m_rows.takeLast());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setTexts(selection[i].first, selection[i].second);
    for (qsizetype i = m_rows.size(); i < selection.size(); ++i) {
        // Made in the panel's content, not moved there: a move works the styles out again.
        auto *row = new VwKv(selection[i].first, selection[i].second, m_list->parentWidget());
        m_rows.append(row);
        addSelectionRow(row);
    }
    // The pointer test keeps repeated empty selections from adding a second note.
    if (selection.isEmpty() && !m_nothingSelected) {
        m_nothingSelected =
            infoMuted(m_texts.t(QStringLiteral("nothingSelected")), "vw-info-noselection");
        addSelectionRow(m_nothingSelected);
    }
    // The selection sits near the top, so a change is brought into view even if the reader had
    // scrolled down to the materials.
    m_scroll->verticalScrollBar()->setValue(0);
}

void ViewerInfoPanel::addSelectionRow(QWidget *row)
{
    // While the panel is being built the heading does not exist yet; appending is right then, as
    // the heading is added after the rows.
    if (!m_materialTitle) {
        m_list->addWidget(row);
        return;
    }
    // Before the materials' heading, in the layout and among the panel's children (the order
    // the accessibility tree reads them in).
    m_list->insertWidget(m_list->indexOf(m_materialTitle), row);
    // Has to follow the insertion: stackUnder works between siblings, and the insertion is what
    // gives a new note the same parent as the heading.
    row->stackUnder(m_materialTitle);
}

// No answer, an answer without materials and an empty list all lead to the same note. It can run
// twice for one panel, first with an earlier outcome and then when the entry settles.
void ViewerInfoPanel::showMaterials(const std::optional<kjson::Object> &answer)
{
    QList<kjson::Object> found;
    if (answer)
        found = kjson::objects(kjson::at(*answer, "materials"));
    if (found.isEmpty()) {
        replaceMaterials(infoMuted(m_texts.t(QStringLiteral("noMaterial")), "vw-info-nomat"));
        return;
    }
    auto *cards = new QWidget;
    cards->setObjectName(QStringLiteral("vw-info-cards"));
    auto *column = new QVBoxLayout(cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const kjson::Object &material : found)
        column->addWidget(new VwMaterialCard(material, m_texts));
    replaceMaterials(cards);
}

// Takes over `content`, which gets its parent from the layout. The old widget is unparented right
// away, so the two never share the layout while the deletion is pending.
void ViewerInfoPanel::replaceMaterials(QWidget *content)
{
    if (m_materialContent) {
        m_materialContent->hide();
        m_materialContent->setParent(nullptr);
        m_materialContent->deleteLater();
    }
    m_materialContent = content;
    m_materials->addWidget(content);
}
