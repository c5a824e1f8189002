/*
 * Holds one studio choice and runs its PDF previews. The constructor seeds the choice from route
 * arguments, `loadQuery` turns it into the page request, and `applyPage` stores the answer and
 * selects a model from it. From then on edits go through `change` or `select`, which mark the
 * preview stale and drop the request under way. `preview` posts the body built by `query`, checks
 * that the reply opens as a PDF, and stores the bytes or the failure. The ticket source and
 * `m_busy` tie these together: a reply counts only while its ticket still holds.
 */
#include "screens/media_studio/media_studio_state.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "screens/media_studio/model/endpoints.h"
#include "ui/modules/pdf_document.h"

#include <QPointer>
#include <QTemporaryFile>

#include <stdexcept>

namespace media_studio_state {

// Allow-lists for the route's `size` and `lang`; a value outside them leaves the member at its
// default.
const QStringList kSizes{QStringLiteral("A3"), QStringLiteral("A4"), QStringLiteral("A5")};
const QStringList kLangs{QStringLiteral("jp"), QStringLiteral("pt"), QStringLiteral("en"),
                         QStringLiteral("tl")};

// Whether Qt Pdf opens `bytes` as a document of at least one page. It reads from a file: a
// file opens at once, where a buffer may still be loading when asked.
bool opensAsPdf(const QByteArray &bytes)
{
    // `document` is declared after `file`, so it is destroyed first and lets go of the file before
    // the temporary file is removed. A short write or failed flush counts as unreadable.
    QTemporaryFile file;
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        return false;
    // Closing keeps the file on disk under the same name, so the document can open it by path.
    file.close();
    KPdfDocument document;
    return document.load(file.fileName()) == KPdfError::None && document.pageCount() >= 1;
}

} // namespace media_studio_state

KMediaStudioState::KMediaStudioState(const kjson::Object &args, QObject *parent) : QObject(parent)
{
    using namespace media_studio_state;
    // Numbers are kept as text, the form in which `query` sends them. The keys must match
    // `kNumberKeys`; `select` never touches them, so they survive a change of model.
    m_fields = {{QStringLiteral("copies"), QStringLiteral("10")},
                {QStringLiteral("cols"), QStringLiteral("2")},
                {QStringLiteral("rows"), QStringLiteral("5")},
                {QStringLiteral("left"), QStringLiteral("14")},
                {QStringLiteral("top"), QStringLiteral("11")},
                {QStringLiteral("gap_x"), QStringLiteral("0")},
                {QStringLiteral("gap_y"), QStringLiteral("0")},
                {QStringLiteral("offset_x"), QStringLiteral("0")},
                {QStringLiteral("offset_y"), QStringLiteral("0")},
                {QStringLiteral("scale"), QStringLiteral("100")},
                {QStringLiteral("back_scale"), QStringLiteral("100")}};
    const QString templateArg = kjson::str(args, "template");
    if (!templateArg.isEmpty())
        m_template = templateArg;
    const QString sizeArg = kjson::str(args, "size");
    if (kSizes.contains(sizeArg))
        m_size = sizeArg;
    // The size has to be settled first: `size=A4` with `pair=1` gives false, `size=A5` with
    // `pair=1` gives true.
    m_pair = m_size == u"A5" && kjson::str(args, "pair") == u"1";
    const QString secondArg = kjson::str(args, "second");
    if (!secondArg.isEmpty())
        m_second = secondArg;
    const QString langArg = kjson::str(args, "lang");
    if (kLangs.contains(langArg))
        m_docLang = langArg;
}

kjson::Object KMediaStudioState::loadQuery() const
{
    kjson::Object query;
    query["template"] = kjson::jstr(m_template);
    query["size"] = kjson::jstr(m_size);
    query["pair"] = m_pair ? 1 : 0;
    query["second"] = kjson::jstr(m_second);
    // With no language chosen the key is left out, and `applyPage` later takes the language that
    // the answer names.
    if (!m_docLang.isEmpty())
        query["doclang"] = kjson::jstr(m_docLang);
    return query;
}

void KMediaStudioState::applyPage(MediaStudioPage page)
{
    // The page must be stored before `select`, which looks up the model and the tree in it. The
    // date goes on before `select` too, because a model of kind "sign" turns it off again.
    m_page = std::move(page);
    m_docLang = m_page->docLang;
    m_date = true;
    select(m_page->selected);
}

QList<MediaStudioModel> KMediaStudioState::docs() const
{
    return m_page ? m_page->docs : QList<MediaStudioModel>();
}

QList<MediaStudioModel> KMediaStudioState::cards() const
{
    return m_page ? m_page->cards : QList<MediaStudioModel>();
}

QList<MediaStudioModel> KMediaStudioState::catalog() const
{
    return m_page ? m_page->catalog : QList<MediaStudioModel>();
}

bool KMediaStudioState::isDoc() const
{
    return m_page && MediaStudioPage::find(m_page->docs, m_template);
}

bool KMediaStudioState::isCard() const
{
    return m_page && MediaStudioPage::find(m_page->cards, m_template);
}

MediaStudioModel KMediaStudioState::model() const
{
    if (!m_page)
        return {};
    // A key found in several families resolves as a document first, then a card, then a catalog
    // model, the same order `query` follows. The reference binds to the page's own list, so no
    // list is copied.
    const QList<MediaStudioModel> &family = isDoc()    ? m_page->docs
                                            : isCard() ? m_page->cards
                                                       : m_page->catalog;
    const MediaStudioModel *found = MediaStudioPage::find(family, m_template);
    return found ? *found : MediaStudioModel();
}

QString KMediaStudioState::text(std::string_view table, std::string_view key) const
{
    if (!m_page)
        return {};
    // A string view need not end in a null character, so its length is passed along.
    return m_page->text(QString::fromUtf8(table.data(), qsizetype(table.size())),
                        QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString KMediaStudioState::field(const QString &key) const
{
    return m_fields.value(key);
}

void KMediaStudioState::setField(const QString &key, const QString &text)
{
    m_fields.insert(key, text);
}

QString KMediaStudioState::fileName() const
{
    return m_template + QLatin1Char('-') + m_docLang + QLatin1Char('-') + m_size +
           QStringLiteral(".pdf");
}

kjson::Object KMediaStudioState::query(const QString &output) const
{
    kjson::Object body;
    body["op"] = "pdf";
    body["template"] = kjson::jstr(m_template);
    body["size"] = kjson::jstr(m_size);
    body["doclang"] = kjson::jstr(m_docLang);
    // The body has three shapes. A document sends only the four common keys, a card adds `output`,
    // paper, duplex and the numbers, and a catalog model adds pair, second, date and the texts.
    // `output` therefore matters to cards alone.
    if (isDoc())
        return body;
    if (isCard()) {
        body["output"] = kjson::jstr(output);
        body["paper"] = kjson::jstr(m_paper);
        body["duplex"] = kjson::jstr(m_duplex);
        for (const char *key : kNumberKeys)
            body[key] = kjson::jstr(field(QString::fromLatin1(key)));
        return body;
    }
    // `setSize` leaves `m_pair` as it was, so the size is checked again here: after a switch from
    // A5 to A4 the pair is sent as false, yet it is remembered for a return to A5.
    body["pair"] = m_size == u"A5" && m_pair;
    body["second"] = kjson::jstr(m_second);
    body["date"] = m_date;
    for (const char *key : kTextKeys)
        body[key] = kjson::jstr(field(QString::fromLatin1(key)));
    return body;
}

void KMediaStudioState::select(const QString &key)
{
    // Set first, because `model` looks up `m_template`.
    m_template = key;
    const MediaStudioModel chosen = model();
    // Edited texts are overwritten, and a text the model lacks becomes empty. This is how `reset`
    // restores the texts.
    for (const char *name : kTextKeys)
        m_fields.insert(QString::fromLatin1(name), chosen.content.value(QString::fromLatin1(name)));
    if (chosen.kind == u"sign")
        m_date = false;
    // The last library item that lists the model is the one shown open.
    const QList<MediaStudioTreeGroup> tree = m_page ? m_page->tree : QList<MediaStudioTreeGroup>();
    for (const MediaStudioTreeGroup &group : tree) {
        for (const MediaStudioTreeItem &item : group.items) {
            for (const MediaStudioTreeType &type : item.types) {
                if (type.models.contains(key)) {
                    m_group = group.key;
                    m_item = item.key;
                    // Leaves only the loop over types, so the walk goes on and a later item can
                    // replace this match. If no item lists the key, the open group and item stay
                    // as they were.
                    break;
                }
            }
        }
    }
    supersede();
    m_pdf.reset();
    emit previewChanged();
}

// Clearing `m_busy` lets a new preview start at once, even while the old request is still awaited.
// The old bytes stay in `m_pdf`, marked stale; `select` is what removes them.
void KMediaStudioState::supersede()
{
    m_tickets.drop();
    m_busy = false;
    m_previewError = nullptr;
    m_stale = true;
}

void KMediaStudioState::change(const std::function<void()> &update)
{
    if (update)
        update();
    supersede();
    emit previewChanged();
}

void KMediaStudioState::reset()
{
    m_date = true;
    select(m_template);
}

void KMediaStudioState::close()
{
    m_tickets.drop();
}

QCoro::Task<std::optional<QByteArray>> KMediaStudioState::preview(QString output)
{
    // Returns before a ticket is drawn, so a skipped call leaves the running request and the flags
    // alone.
    if (m_busy)
        co_return std::nullopt;
    // The object may be destroyed during the await. After it, no member may be touched until
    // `guard` has been tested.
    QPointer<KMediaStudioState> guard(this);
    const KLoadTicket ticket = m_tickets.next();
    m_busy = true;
    m_previewError = nullptr;
    emit previewChanged();
    const kjson::Object body = query(output);
    QCoro::Task<QByteArray> request = KApi::instance().postBytes(
        area::media_studio::endpoints::kMediaStudioPage.url(), body, kRenderTimeout);
    KOutcome<QByteArray> answer = co_await kAttempt(std::move(request));
    if (!guard || !ticket) {
        // Asked for under another language, account or workspace: not shown, and the
        // preview may be asked for again.
        if (guard && ticket.newest()) {
            // Only the newest request may clear the flag; an older one would release it while its
            // successor is still running.
            m_busy = false;
            emit previewChanged();
        }
        co_return std::nullopt;
    }
    std::exception_ptr failure = answer.failure();
    if (answer && !media_studio_state::opensAsPdf(*answer))
        failure = std::make_exception_ptr(std::runtime_error("The preview is not a readable PDF"));
    // A failed request and a reply that is no readable PDF end here alike. The earlier bytes and
    // the stale flag are left unchanged.
    if (failure) {
        m_previewError = failure;
        m_busy = false;
        emit previewChanged();
        co_return std::nullopt;
    }
    QByteArray bytes = answer.take();
    m_pdf = bytes;
    m_busy = false;
    // Only a "pdf" render makes the preview current. After a "sheet" render the bytes are stored,
    // but the flag stays true.
    m_stale = output != u"pdf";
    emit previewChanged();
    co_return bytes;
}
