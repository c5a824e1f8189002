/*
 * Puts a detail modal over a painted board of sample orders, with its content chosen by a kind
 * string. The constructor splits that string, wires the frame's builder and remote keys to the
 * page, and starts open(). open() turns the kind into a request and hands it to show(), which
 * stores it and either creates the modal or gives the existing one a new configuration from
 * configFor(). The modal then reads its records and files back through the source object, which
 * the page owns and which must outlive it. Texts come from a table read once and looked up by key
 * and language column.
 */
#include "kits/tv_frame/modal_check_page.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "ui/kit/panes.h"

#include <QGraphicsWidget>
#include <QHash>
#include <QTimer>
#include <QVBoxLayout>

#include <boost/json.hpp>

namespace {

using ModalCopyTable = QHash<QString, QStringList>;

const ModalCopyTable &modalCopyTable()
{
    // The function-local static is filled on the first call and lives until the program ends, so
    // the returned reference and iterators into the table stay valid between calls.
    static const ModalCopyTable table = vaduReadCopy(QStringLiteral(":/kits/tv/modal_texts.json"));
    return table;
}

/// A sample record or file of the workspace's uploads ("/uploads/tv/…").
QCoro::Task<QByteArray> modalCheckFetch(QString path)
{
    QCoro::Task<QByteArray> fetch = KApi::instance().getAttachmentBytes(
        KConfig::media(), kjson::Object{{"u", path.toStdString()}});
    QByteArray bytes = co_await std::move(fetch);
    co_return bytes;
}

// Turns a missing record into an empty optional, so callers can tell "not there" from a failed
// request. The path is taken by value because the coroutine still needs it after the caller's
// temporary string is gone.
QCoro::Task<std::optional<kjson::Object>> modalCheckRecord(QString path)
{
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> fetch = modalCheckFetch(path);
        bytes = co_await std::move(fetch);
    } catch (const KApiError &error) {
        // A 404 is an ordinary answer here. Other statuses go on to the caller as exceptions.
        if (error.status() == 404)
            co_return std::nullopt;
        throw;
    }
    // Bytes that are not JSON, or JSON that is not an object (an array, say), give the same empty
    // result as a 404.
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value || !value->is_object())
        co_return std::nullopt;
    co_return value->as_object();
}

/// The value a view would load for the sample order: the record under "detail" unless
/// `locked`.
QCoro::Task<kjson::Value> modalCheckTicketValue(bool locked)
{
    // The record is fetched even when `locked` is set and is then left out. A missing record
    // therefore gives the same value as a locked one: an object holding "code" without "detail".
    kjson::Object value;
    QCoro::Task<std::optional<kjson::Object>> call =
        modalCheckRecord(QStringLiteral("/uploads/tv/order-4512.json"));
    std::optional<kjson::Object> detail = co_await std::move(call);
    if (detail && !locked)
        value["detail"] = *detail;
    value["code"] = "OS-4512";
    co_return kjson::Value(value);
}

/// The check page's source: records and files are sample files of the workspace's uploads.
class ModalCheckSource final : public VaduSource {
public:
    // Neither of these two is a coroutine, so the exception leaves the call itself and not a later
    // co_await. A caller has to have its try block around the call as well.
    QCoro::Task<kjson::Object> page(QString) override { throw VaduUnsupportedError("page"); }
    QCoro::Task<QString> sig() override { throw VaduUnsupportedError("sig"); }

    // The id goes straight into the file name: 4512 reads "/uploads/tv/order-4512.json". The
    // language is ignored, as it is throughout this source.
    QCoro::Task<std::optional<kjson::Object>> detail(qint64 id, QString) override
    {
        return modalCheckRecord(QStringLiteral("/uploads/tv/order-%1.json").arg(id));
    }
    QCoro::Task<std::optional<kjson::Object>> event(qint64 id, QString) override
    {
        return modalCheckRecord(QStringLiteral("/uploads/tv/event-%1.json").arg(id));
    }
    // One file describes the files of all orders: an object keyed by the decimal file id, so file
    // 7 is looked up under "7" and the order id plays no part. The record is read again on each
    // call, as nothing is cached here.
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64 fileId, QString) override
    {
        QCoro::Task<std::optional<kjson::Object>> call =
            modalCheckRecord(QStringLiteral("/uploads/tv/files.json"));
        const std::optional<kjson::Object> files = co_await std::move(call);
        if (!files)
            throw VaduUnsupportedError("fileMeta");
        co_return kjson::object(kjson::at(*files, QString::number(fileId).toStdString()));
    }
    // Reads the description first to find the page's path. Pages count from 1 while the list
    // counts from 0: with three paths, page 3 reads paths[2], and pages 0 and 4 throw before
    // anything is indexed.
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        const QStringList paths = kjson::strings(kjson::at(meta, "paths"));
        if (page < 1 || page > paths.size())
            throw VaduUnsupportedError("filePage");
        QCoro::Task<QByteArray> fetch = modalCheckFetch(paths[page - 1]);
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    }
    // Takes the single "path" of the description, where filePage() takes the list "paths". The
    // bytes are read as UTF-8 text, while fileModel() hands them on undecoded.
    QCoro::Task<QString> fileRaw(qint64 detailId, qint64 fileId) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        QCoro::Task<QByteArray> fetch = modalCheckFetch(kjson::str(kjson::at(meta, "path")));
        const QByteArray bytes = co_await std::move(fetch);
        co_return QString::fromUtf8(bytes);
    }
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64 fileId) override
    {
        QCoro::Task<kjson::Object> call = fileMeta(detailId, fileId, {});
        const kjson::Object meta = co_await std::move(call);
        QCoro::Task<QByteArray> fetch = modalCheckFetch(kjson::str(kjson::at(meta, "path")));
        QByteArray bytes = co_await std::move(fetch);
        co_return bytes;
    }
};

} // namespace

// The comparisons are exact and case-sensitive, so a regional code such as "pt-BR" ends in the
// English fallback. The result is one of the four codes that vaduModalCopy() has a column for.
QString vaduModalLang(const QString &sessionLang)
{
    // The program names Japanese "jp"; the ISO "ja" may still come from a device or a server.
    if (sessionLang == QLatin1String("jp") || sessionLang == QLatin1String("ja"))
        return QStringLiteral("jp");
    if (sessionLang == QLatin1String("pt") || sessionLang == QLatin1String("en") ||
        sessionLang == QLatin1String("tl"))
        return sessionLang;
    return QStringLiteral("en");
}

QString vaduModalCopy(const QString &key, const QString &lang)
{
    // Both calls return the same static table, which is what makes the iterator comparable with
    // constEnd().
    const auto row = modalCopyTable().constFind(key);
    if (row == modalCopyTable().constEnd())
        return {};
    // The columns of a row are Portuguese, Japanese, English and tl, in that order, and another
    // code falls to column 1.
    const int column = lang == QLatin1String("pt")   ? 0
                       : lang == QLatin1String("en") ? 2
                       : lang == QLatin1String("tl") ? 3
                                                     : 1;
    // A row may be shorter than four texts. With two texts, "en" asks for column 2, which is not
    // below the size of 2, and the result is an empty string instead of an out-of-range read.
    return column < row->size() ? row->at(column) : QString();
}

// The kind is cut at its first dash: "ticket-bom" gives the kind "ticket" and the view "bom",
// while "event" leaves the view empty. An empty string becomes "ticket". The language is read from
// the session once, so a later change of session language does not reach this page.
VaduModalCheckPage::VaduModalCheckPage(QString kind, QWidget *parent)
    : QWidget(parent), m_frame(new VaduFrame(this)),
      m_kind(kind.isEmpty() ? QStringLiteral("ticket") : kind.section(QLatin1Char('-'), 0, 0)),
      m_view(kind.section(QLatin1Char('-'), 1)), m_lang(vaduModalLang(KSession::instance().lang())),
      m_source(std::make_unique<ModalCheckSource>())
{
    setObjectName(QStringLiteral("tv-modal-check"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new KAppBar(QStringLiteral("TV kit · detail"), this));
    layout->addWidget(m_frame, 1);
    m_frame->setBackground(QColor(tv_frame_style::kVaduModalCheckPageBlack));
    vaduSetBaseUrl(KConfig::baseUrl());
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    // With no modal up, OK opens one and the other keys are reported as not handled. With a modal
    // up, BACK is caught here before the modal sees it, and the remaining keys get the modal's own
    // answer.
    m_frame->setRemoteKey([this](VaduKey key) {
        if (!m_modal) {
            if (key != VaduKey::ok)
                return false;
            // open() may wait for a record, so a second OK can arrive before the modal exists.
            // Both runs then end in show(), where the later one reconfigures the modal of the
            // earlier one.
            kDetach(open(), QStringLiteral("opening the check modal"));
            return true;
        }
        if (key == VaduKey::back) {
            close();
            return true;
        }
        return m_modal->remote(key);
    });
    kDetach(open(), QStringLiteral("opening the check modal"));
}

// The delete belongs in this body because members are destroyed after it has run, and m_source is
// one of them. The QPointer deletes nothing by itself, and with no modal up the delete does
// nothing.
VaduModalCheckPage::~VaduModalCheckPage()
{
    // The modal reads the source until it goes.
    delete m_modal;
}

QCoro::Task<> VaduModalCheckPage::open()
{
    // Guards the members across the wait below: the page can be destroyed while the coroutine is
    // suspended, and `this` would then dangle.
    QPointer<VaduModalCheckPage> self(this);
    VaduModalRequest::Ptr request;
    if (m_kind == QLatin1String("event")) {
        request = VaduModalRequest::event(88);
    } else if (m_kind == QLatin1String("client")) {
        QCoro::Task<std::optional<kjson::Object>> call =
            modalCheckRecord(QStringLiteral("/uploads/tv/client-31.json"));
        std::optional<kjson::Object> client;
        // A failed request leaves the client empty, and the modal then opens on an empty object.
        // The check of `self` comes after the catch because a failure too arrives after a
        // suspension.
        try {
            client = co_await std::move(call);
        } catch (const KApiError &) {
        }
        if (!self)
            co_return;
        request = VaduModalRequest::client(client.value_or(kjson::Object{}));
    } else if (m_kind == QLatin1String("info")) {
        VaduV2Info info;
        info.head.icon = Fa::icon(u"truck-fast");
        info.head.accent = QColor(tv_frame_style::kOpenAccentRoyalBlue);
        info.head.kicker = QStringLiteral("ENTREGA · ROTA 7");
        info.head.title = QStringLiteral("Metalúrgica Paranaguá — Suporte 42B");
        info.head.lines = {QStringLiteral("Saída 13:30"), QString(),
                           QStringLiteral("Caminhão ABC-1D23")};
        info.body = [](VaduModalKit &kit) -> QList<VaduPart> {
            return {
                kit.facts(
                    {VaduFact{QStringLiteral("Motorista"),
                              kit.txt(QStringLiteral("Eduardo Nunes"))},
                     VaduFact{QStringLiteral("Volumes"),
                              kit.txt(QStringLiteral("3 paletes · 420 kg"))},
                     VaduFact{QStringLiteral("Observação"),
                              kit.txt(QStringLiteral(
                                          "Descarregar pela doca 2; o cliente recebe até as 17h."),
                                      true),
                              true}}),
                kit.sec(QStringLiteral("Situação")),
                kit.chips(
                    {VaduChipLook{QStringLiteral("Carregado"), QStringLiteral("green"), 0,
                                  VaduIcon{0xF00C}},
                     VaduChipLook{QStringLiteral("Nota fiscal"), QStringLiteral("amber"), 2}})};
        };
        request = VaduModalRequest::info(std::move(info));
    } else if (m_kind == QLatin1String("v2ticket") || m_kind == QLatin1String("locked")) {
        // Copied into a local so that the loader captures a plain bool and does not depend on the
        // page still being there when the modal calls it.
        const bool locked = m_kind == QLatin1String("locked");
        VaduV2Ticket ticket;
        ticket.restricted = vaduModalCopy(QStringLiteral("m_ticket_restricted"), m_lang);
        ticket.load = [locked] { return modalCheckTicketValue(locked); };
        // The detail may be null, as with the locked order. The title then falls back to the order
        // code and the head has no lines.
        ticket.head = [](const kjson::Object *detail,
                         const kjson::Value &) -> std::optional<VaduV2Head> {
            VaduV2Head head;
            head.kicker = QStringLiteral("FÁBRICA · OS-4512");
            head.title =
                detail ? kjson::textOrJson(kjson::at(*detail, "title")) : QStringLiteral("OS-4512");
            head.icon = Fa::icon(u"industry");
            if (detail)
                head.lines = {kjson::textOrJson(kjson::at(*detail, "client"))};
            return head;
        };
        const QString lang = m_lang;
        // The first tab is there in either case; overview, materials and history are added only
        // with a detail. Tabs are addressed by their position in this list, so their order matters
        // to selectTab().
        ticket.tabs = [lang](const kjson::Object *detail,
                             const kjson::Value &) -> QList<VaduV2Tab> {
            const auto tr = [lang](const char *key) {
                return vaduModalCopy(QString::fromLatin1(key), lang);
            };
            QList<VaduV2Tab> tabs;
            tabs << VaduV2Tab{
                tr("c_stage"), std::nullopt, [tr](VaduModalKit &kit) {
                    return kit.scroll({kit.facts(
                        {VaduFact{tr("c_stage"), kit.txt(QStringLiteral("Corte e dobra"))},
                         VaduFact{tr("c_due"), kit.txt(QStringLiteral("22/12"))}})});
                }};
            if (!detail)
                return tabs;
            // The tab builders run later than this function, so they capture copies. Capturing
            // `detail` itself would tie them to a pointer that may no longer be valid by then.
            const kjson::Object d = *detail;
            const QList<kjson::Object> materials = kjson::objects(d, "materials");
            tabs << VaduV2Tab{tr("m_overview"), std::nullopt, [d, tr](VaduModalKit &kit) {
                                  return kit.scroll({kit.sec(tr("m_stages")),
                                                     kit.stages(kjson::objects(d, "stages"))});
                              }};
            tabs << VaduV2Tab{tr("m_bom"), qint64(materials.size()),
                              [materials](VaduModalKit &kit) { return kit.bom(materials); }};
            tabs << VaduV2Tab{tr("m_history"), std::nullopt, [d](VaduModalKit &kit) {
                                  return kit.history(kjson::objects(d, "history"));
                              }};
            return tabs;
        };
        request = VaduModalRequest::v2ticket(4512, std::move(ticket));
    } else {
        request = VaduModalRequest::ticket(4512);
    }
    show(std::move(request));
}

// Builds the whole configuration anew from m_request, so show() has to store the request before
// calling this. build() uses it too, to give the open modal the same request with new metrics.
VaduModalConfig VaduModalCheckPage::configFor(const VaduMetrics &metrics)
{
    VaduModalConfig config;
    config.request = m_request;
    config.metrics = metrics;
    const QString lang = m_lang;
    config.t = [lang](const QString &key) { return vaduModalCopy(key, lang); };
    // Puts the number in place of the marker: a text "{n} files" with n = 3 reads "3 files". The
    // callbacks capture a copy of the language, not the page.
    config.fmt = [lang](const QString &key, qint64 n) {
        return vaduModalCopy(key, lang).replace(QStringLiteral("{n}"), QString::number(n));
    };
    config.lang = m_lang;
    // A plain pointer: the page keeps ownership, which is why its destructor deletes the modal
    // first.
    config.source = m_source.get();
    config.host.baseUrl = KConfig::baseUrl();
    // Both do nothing when called, yet they are set. The modal tests openViewer before it offers
    // the action on a 3D file, so that action still appears here.
    config.host.openUrl = [](const QString &) {};
    config.host.openViewer = [](const QString &) {};
    // The board row of the sample order: blockers and stage.
    kjson::Object row;
    row["id"] = 4512;
    row["stage"] = "purchase";
    row["stage_label"] = "Compras";
    row["sub_status"] = "chapa atrasada";
    row["exec"] = 3;
    row["blockers"] =
        kjson::Array{kjson::Object{{"label", "Material"}, {"tone", "red"}, {"n", "3"}},
                     kjson::Object{{"label", "Desenho rev."}, {"tone", "amber"}}};
    config.orders = {vadu_modal::OrderRow::fromJson(row)};
    QPointer<VaduModalCheckPage> self(this);
    // Closing waits for the next turn of the event loop, because the modal calls this from its own
    // code and close() deletes it. The page is also the timer's context object, so nothing runs if
    // it goes first.
    config.onClose = [self] {
        if (self)
            QTimer::singleShot(0, self.data(), &VaduModalCheckPage::close);
    };
    // Can run at once, unlike onClose: show() keeps the existing modal and changes its
    // configuration, so the caller is not deleted under its own feet.
    config.onOpen = [self](VaduModalRequest::Ptr request) {
        if (self)
            self->show(std::move(request));
    };
    return config;
}

// A modal that is already up is reconfigured in place and keeps its connections. The view from the
// kind string is applied to a newly created modal alone, so following a link inside the modal does
// not select it again, but closing and reopening does.
void VaduModalCheckPage::show(VaduModalRequest::Ptr request)
{
    m_request = std::move(request);
    if (m_modal) {
        m_modal->setConfig(configFor(m_frame->metrics()));
        return;
    }
    m_modal = vaduShowModal(m_frame, configFor(m_frame->metrics()));
    if (m_view.isEmpty())
        return;
    // A tab or file to show once the order is in.
    auto done = std::make_shared<bool>(false);
    connect(m_modal, &VaduModal::built, this, [this, done] {
        // Waits for the first build that is no longer loading. The flag is set before the
        // selection because pick() rebuilds the modal, and a signal from that would otherwise come
        // back in here and select again.
        if (*done || !m_modal || m_modal->loading())
            return;
        *done = true;
        // The position in this list is the file's index in the sample order, so "glb" picks index
        // 2 and "photo" index 3. The two orders have to stay in step.
        static const QStringList files{QStringLiteral("pdf"), QStringLiteral("dxf"),
                                       QStringLiteral("glb"), QStringLiteral("photo"),
                                       QStringLiteral("step")};
        if (m_view == QLatin1String("bom"))
            m_modal->selectTab(1);
        else if (m_view == QLatin1String("history"))
            m_modal->selectTab(2);
        else if (files.contains(m_view))
            m_modal->pick(int(files.indexOf(m_view)));
    });
}

void VaduModalCheckPage::close()
{
    // Deleting the object resets the QPointer to null. The key handler then treats the page as a
    // bare board, and show() creates a new modal.
    delete m_modal;
}

void VaduModalCheckPage::build(QGraphicsWidget *root, const VaduMetrics &m)
{
    // A plain board behind the modal: header band and order cards.
    auto *band = new VaduModalBox(
        QRectF(0, 0, m.w, 64), QColor(tv_frame_style::kVaduModalCheckPageBuildBandBlack), 0, root);
    auto *title = new VaduModalText(QStringLiteral("Vendas e projetos"), vaduFont(m.h1(), 900),
                                    Qt::white, m.w - 40, 1, Qt::AlignLeft, band);
    title->setPos(20, (64 - title->height()) / 2);
    const qreal gap = 14;
    // Four cards share a row, with margins of 20 and three gaps. At a width of 1920 a card is
    // (1920 - 40 - 42) / 4 = 459.5 wide.
    const qreal cardWidth = (m.w - 40 - 3 * gap) / 4;
    const char *const codes[] = {"OS-4512",  "OS-4498", "OS-4460", "ORC-2240",
                                 "ORC-2236", "OS-4433", "OS-4420", "OS-4415"};
    for (int i = 0; i < 8; ++i) {
        auto *card =
            new VaduModalBox(QRectF(0, 0, cardWidth, 120),
                             QColor(tv_frame_style::kVaduModalCheckPageBuildCardBlack), 14, root);
        // Column is i % 4 and row is i / 4. At that width card 5 lands in column 1 of row 1, at x
        // = 20 + 473.5 = 493.5 and y = 84 + 134 = 218.
        card->setPos(20 + (i % 4) * (cardWidth + gap), 84 + (i / 4) * (120 + gap));
        auto *code =
            new VaduModalText(QString::fromLatin1(codes[i]), vaduFont(m.h3(), 800),
                              QColor(tv_frame_style::kVaduModalCheckPageBuildCodeAliceBlue),
                              cardWidth - 28, 1, Qt::AlignLeft, card);
        code->setPos(14, 14);
    }
    // The modal was configured with the metrics of its time, so it is given the new ones here. It
    // may not exist yet when the board is built.
    if (m_modal)
        m_modal->setConfig(configFor(m));
}
