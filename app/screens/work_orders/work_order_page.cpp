/*
 * Shows one work order as a scrolling page and, on request, opens its parts sheet, drawing peek or
 * viewer. The constructor reads the navigation values and creates the parts list and the case
 * files section, which load on their own. When the section first reports that it has settled, its
 * model is turned into a drawing object and the tile is put into the slot left free in the head
 * row. The requested opening starts from the show event for the parts sheet and from that first
 * report for drawings, and a shared flag limits it to one run.
 */
#include "screens/work_orders/work_order_page.h"

#include "core/session.h"
#include "l10n/s.h"
#include "nav/screen_registry.h"
#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "screens/work_orders/piece_detail.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The parameters are taken by value because they live in the coroutine's frame; callers here do
// not wait for the task, so references to their data could dangle. A context that is already gone
// ends it without a sheet.
QCoro::Task<void> openSheet(QPointer<QWidget> context, QString lang, qint64 id)
{
    if (!context)
        co_return;
    co_await showPieceSheet(context, lang, pieceApiLoader(), id);
}

} // namespace

KWorkOrderPage::KWorkOrderPage(const kjson::Object &values, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KWorkOrderPage"));
    const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
    const kjson::Object none;
    // `a` refers either to the nested arguments or to the empty `none`, so the lookups below need
    // no null check. `none` has to stay declared before it and live as long.
    const kjson::Object &a = args ? *args : none;
    // The first id of at least 1 wins, in the order `ticketId`, `args.id`, `args.ticket_id`. With
    // `ticketId` 0 and `args.id` 42, `m_id` becomes 42 and `ticket_id` is not read.
    m_id = kjson::integer(kjson::at(values, "ticketId"));
    if (m_id < 1)
        m_id = kjson::integer(kjson::at(a, "id"));
    if (m_id < 1)
        m_id = kjson::integer(kjson::at(a, "ticket_id"));
    // A value below 1 means that no piece was scanned; the parts list further down depends on
    // this.
    qint64 focus = kjson::integer(kjson::at(values, "focusMaterialId"));
    if (focus < 1)
        focus = kjson::integer(kjson::at(a, "material_id"));
    m_open = kjson::trimmed(kjson::at(values, "open"));
    if (m_open.isEmpty())
        m_open = kjson::trimmed(a, "open");
    m_lang = KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("en");
    const PieceStrings pieceTexts(m_lang);
    const GyoumuFilesStrings fileTexts(m_lang);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("work-order-scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceL);
    column->setSpacing(KTheme::kSpaceL);

    auto *top = new QHBoxLayout;
    top->setSpacing(KTheme::kSpaceM);
    // The slot holds the tile's place in front of the title and stays empty until `caseLoaded()`
    // fills its layout.
    m_thumbSlot = new QWidget;
    auto *slotLayout = new QHBoxLayout(m_thumbSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    top->addWidget(m_thumbSlot);
    const QString label = kjson::trimmed(values, "label");
    auto *title = new KKitLabel(label.isEmpty() ? S::fIn(m_lang, QStringLiteral("wo_title"),
                                                         {{QStringLiteral("id"), m_id}})
                                                : label,
                                20, QFont::Bold, KTheme::kText);
    title->setObjectName(QStringLiteral("work-order-title"));
    // The label comes from outside the page; plain text shows any markup in it literally instead
    // of rendering it.
    title->setTextFormat(Qt::PlainText);
    title->setWordWrap(true);
    top->addWidget(title, 1);
    auto *parts = new KOutlineButton(KIcons::named(QStringLiteral("view_in_ar")),
                                     pieceTexts.t(QStringLiteral("tab")), false);
    parts->setObjectName(QStringLiteral("work-order-parts"));
    connect(parts, &QAbstractButton::clicked, this,
            [this] { openSheet(QPointer<QWidget>(this), m_lang, m_id); });
    top->addWidget(parts);
    column->addLayout(top);

    // Up to three cards are shown at first when no piece is focused. `focus < 1` is the
    // `hideWhenEmpty` argument: without a scanned piece an empty or failed list vanishes, while
    // with one, such as 57, the list stays visible so that the user sees what became of the scan.
    // The last argument embeds the list, leaving the scrolling to this page.
    m_pieces = new PieceDetailList(3, focus < 1, new KSectionTitle(pieceTexts.t("title")), m_id,
                                   pieceApiLoader(), m_lang, focus, true);
    column->addWidget(m_pieces);
    m_caseFiles = new GyoumuCaseFilesSection(
        m_id, m_lang, new KSectionTitle(fileTexts.t(QStringLiteral("title"))));
    connect(m_caseFiles, &GyoumuCaseFilesSection::settled, this, &KWorkOrderPage::caseLoaded);
    column->addWidget(m_caseFiles);
    column->addStretch(1);
    scroll->setWidget(content);
}

// Works on its argument alone and returns an empty object when there are no files, which
// `caseLoaded()` takes as "no drawing". Entries of `files` that are not objects are skipped and
// not counted.
kjson::Object KWorkOrderPage::drawingOfCase(const kjson::Object &caseModel)
{
    QList<kjson::Object> files;
    if (const kjson::Array *list = kjson::arr(kjson::at(caseModel, "files"))) {
        for (const kjson::Value &file : *list) {
            if (file.is_object())
                files.append(file.get_object());
        }
    }
    kjson::Object drawing;
    if (files.isEmpty())
        return drawing;
    // Copies just the listed keys that are present and renames `thumbnail_url` to `thumb_url`, the
    // name used in drawing objects. `thumb_url` is set even when the source has none.
    const auto entryOf = [](const kjson::Object &file) {
        kjson::Object entry;
        for (const char *key : {"id", "ticket_id", "name", "file", "kind", "ext", "size"}) {
            if (const kjson::Value *value = kjson::at(file, key))
                entry[key] = *value;
        }
        entry["thumb_url"] = kjson::jstr(kjson::trimmed(file, "thumbnail_url"));
        return entry;
    };
    // The first file is the fallback; the first DXF or PDF, compared without regard to case,
    // replaces it. For kinds "jpg", "PDF", "dxf" the hero is the second file, as the loop stops
    // there.
    kjson::Object hero = entryOf(files.first());
    for (const kjson::Object &file : files) {
        const QString kind = kjson::trimmed(file, "kind").toLower();
        if (kind == u"dxf" || kind == u"pdf") {
            hero = entryOf(file);
            break;
        }
    }
    kjson::Object thumb;
    thumb["thumb_url"] = kjson::at(hero, "thumb_url") ? *kjson::at(hero, "thumb_url")
                                                       : kjson::Value("");
    kjson::Array items;
    // At most four entries are listed, while `count` below keeps the full number: six files give
    // four items and a count of 6.
    for (int i = 0; i < files.size() && i < 4; ++i)
        items.emplace_back(entryOf(files.at(i)));
    drawing["hero"] = hero;
    drawing["thumb"] = thumb;
    drawing["count"] = qint64(files.size());
    drawing["items"] = std::move(items);
    return drawing;
}

// Runs on every `settled` signal, after loads as well as changes, but an existing tile ends it at
// once. This also keeps a later signal from scheduling the opening again.
void KWorkOrderPage::caseLoaded()
{
    if (m_thumb)
        return;
    // Stays without a value when the section has no model or the model has no files; the tile then
    // draws its empty frame.
    std::optional<kjson::Object> drawing;
    if (const kjson::Object *model = m_caseFiles->model()) {
        kjson::Object built = drawingOfCase(*model);
        if (!built.empty())
            drawing = std::move(built);
    }
    m_thumb = new DrawingThumb(drawing, 52, {}, m_lang,
                               S::fIn(m_lang, QStringLiteral("wo_title"), {{QStringLiteral("id"), m_id}}));
    m_thumbSlot->layout()->addWidget(m_thumb);
    // The drawing requests wait until here because they need the tile or the model. The zero timer
    // lets the current signal handling finish first, and with the page as context it does not fire
    // after the page is destroyed.
    if (m_open == u"peek" || m_open == u"viewer")
        QTimer::singleShot(0, this, &KWorkOrderPage::openRequested);
}

void KWorkOrderPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The parts sheet needs only the order id, so it does not wait for the case files. Show events
    // can come repeatedly; `m_opened` lets only the first timer have an effect.
    if (m_open == u"pieces")
        QTimer::singleShot(0, this, &KWorkOrderPage::openRequested);
}

void KWorkOrderPage::openRequested()
{
    if (m_opened)
        return;
    // Set before anything opens, so showing the page again does not open it twice. The request is
    // used up even when no branch below applies, for example "peek" without a drawing.
    m_opened = true;
    if (m_open == u"pieces") {
        openSheet(QPointer<QWidget>(this), m_lang, m_id);
    } else if (m_open == u"peek" && m_thumb && m_thumb->hasDrawing()) {
        m_thumb->openPeek();
    } else if (m_open == u"viewer" && m_caseFiles->model()) {
        // The drawing is built afresh from the model, since the tile does not hand out its own.
        // Start index 0 falls back to the first openable entry if that one cannot be opened.
        const kjson::Object drawing = drawingOfCase(*m_caseFiles->model());
        openDrawingViewer(this, drawings::files(drawing), 0, m_lang,
                          S::fIn(m_lang, QStringLiteral("wo_title"), {{QStringLiteral("id"), m_id}}));
    }
}
