// The QA session (`prepare`) and the screenshot run (`run`) of KQaShot.
#include "desktop/qa_shot.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "kits/calendar/check_page.h"
#include "kits/tv_presentation/check_page.h"
#include "kits/tv_presentation/drawing_check_page.h"
#include "kits/tv_presentation/model_check_page.h"
#include "kits/tv_presentation/modal_check_page.h"
#include "kits/tv_presentation/sales_design_check_page.h"
#include "kits/tv_presentation/v2_check_page.h"
#include "desktop/doorbell.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/hid_scan_check_page.h"
#include "ui/scan/hid_scan_dialog.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/text_scale.h"

#include <QApplication>
#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUrlQuery>
#include <QWidget>

#include <QCoro/QCoroTimer>

Q_LOGGING_CATEGORY(lcQa, "brisel.desktop.qa")

namespace {

const QString kRefusedLine =
    QStringLiteral("QA session refused; saved credentials were not loaded.");
constexpr char kIdentityPath[] = "/api/mobile/brisel/v1/qa_identity.php";

qint64 toInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

// Local time as ISO 8601 with milliseconds and no zone ("2024-05-01T09:30:00.123").
QString localStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QByteArray readCapped(const QString &path, qint64 cap)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("arquivo de sessão ilegível");
    const QByteArray bytes = file.read(cap + 1);
    if (bytes.size() > cap)
        throw std::runtime_error("arquivo de sessão grande demais");
    return bytes;
}

bool sessionGone()
{
    return !KSession::instance().signedIn();
}

} // namespace

// Opens a route without waiting for its screen to close; an error of the opening is logged
// under the entry, as a failed navigation of the run.
QCoro::Task<void> KQaShot::openMonthSheet()
{
    const QString url = KConfig::attendance();
    kjson::Object page = co_await KApi::instance().get(url);
    kjson::Object values;
    values["attendancePage"] = std::move(page);
    QWidget *sheet = KScreenRegistry::make(QStringLiteral("MonthSheetScreen"), values);
    co_await KNav::instance().push(sheet);
}

QCoro::Task<void> KQaShot::openDetached(QString outputDir, QString entry, QString key,
                                        KOpenParams params)
{
    QString failure;
    try {
        co_await KNav::instance().open(key, params);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("erro desconhecido");
    }
    if (!failure.isEmpty())
        appendLog(outputDir, entry + QStringLiteral(": ") + failure);
}

// The reader's check page (no screen of the route tables takes codes yet), and its test
// dialog once the page has slid in, showing one read. The dialog catches its own failures.
QCoro::Task<void> KQaShot::openScanCheck(bool withDialog)
{
    auto *page = new HidScanCheckPage;
    const QPointer<HidScanCheckPage> guard(page);
    QCoro::Task<QVariant> pushed = KNav::instance().push(page);
    if (!withDialog)
        co_return;
    co_await QCoro::sleepFor(std::chrono::milliseconds(800));
    if (!guard)
        co_return;
    QCoro::Task<void> dialog = showHidScanDialog(guard.data());
    // A read as a US-set reader types a link on a JIS keyboard, so the picture shows its rows.
    co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    if (HidScanner::instance().hasProbe())
        HidScanner::instance().handleBurst(QStringLiteral("[Q1https+//core.brisel.test/a?b^1"),
                                           QStringLiteral("enter"), 34, 8.0);
    co_await std::move(dialog);
}

const QStringList &KQaShot::defaultRoutes()
{
    static const QStringList routes = {
        QStringLiteral("home"),          QStringLiteral("tasks"),
        QStringLiteral("approvals"),     QStringLiteral("registrations"),
        QStringLiteral("payments"),      QStringLiteral("invoices"),
        QStringLiteral("pm_projects"),   QStringLiteral("events"),
        QStringLiteral("reports_panel"), QStringLiteral("directors_time"),
        QStringLiteral("site_report"),   QStringLiteral("calendar"),
        QStringLiteral("announcements"), QStringLiteral("notification"),
    };
    return routes;
}

// ---- the QA session

QCoro::Task<void> KQaShot::prepare()
{
    if (m_outputDir.isEmpty())
        co_return;
    if (m_sessionPath.isEmpty())
        throw KQaError("QA_SESSION_REQUIRED");
    QString reason;
    try {
        co_await installSession();
        co_return;
    } catch (const std::exception &e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("erro desconhecido");
    }
    qCWarning(lcQa).noquote() << "[qa] sessão QA recusada:" << reason;
    if (KSession::instance().ephemeral()) {
        try {
            co_await KSession::instance().signOut();
        } catch (...) {
            KErrorHook::report(QStringLiteral("signing the QA session out"),
                               std::current_exception());
        }
    }
    // The start-up that called us logs the failure code after this line.
    log(kRefusedLine);
    throw KQaError("QA_SESSION_INVALID");
}

QCoro::Task<void> KQaShot::installSession()
{
    const std::optional<kjson::Value> decoded =
        kjson::parse(readCapped(m_sessionPath, kMaxSessionBytes));
    if (!decoded || !decoded->is_object())
        throw std::runtime_error("arquivo de sessão não é um objeto JSON");
    const boost::json::object session = decoded->as_object();
    if (!validSession(session))
        throw KQaError("QA_SESSION_NOT_DEDICATED");

    const boost::json::value *workspaceJson = session.if_contains("workspace");
    const bool hasWorkspace = workspaceJson && !workspaceJson->is_null();
    const kjson::Value workspaceValue =
        hasWorkspace ? *workspaceJson : kjson::Value(kjson::Object());
    const std::optional<KWorkspace> workspace = KWorkspace::fromJson(workspaceValue);
    if (hasWorkspace && !workspace)
        throw KQaError("QA_WORKSPACE_INVALID");
    KWorkspaceStore::instance().applyEphemeral(workspace.value_or(KWorkspace::core()));

    const boost::json::value *langJson = session.if_contains("lang");
    const QString lang =
        (!langJson || langJson->is_null()) ? QStringLiteral("jp") : kjson::str(langJson);
    const kjson::Object *user = kjson::obj(session.if_contains("user"));
    KSession::instance().applyEphemeral(kjson::str(session.if_contains("token")),
                                        user ? *user : kjson::Object(), lang);

    const QString url = KConfig::baseUrl() + QLatin1String(kIdentityPath);
    const kjson::Object answer = co_await KApi::instance().get(url);
    const boost::json::value *dedicated = answer.if_contains("dedicated");
    const std::optional<qint64> qaUid = idOf(answer.if_contains("qa_uid"));
    const std::optional<qint64> userId = idOf(user ? user->if_contains("id") : nullptr);
    const QString scope = kjson::str(answer.if_contains("scope"));
    const QString expected =
        managedReviewSession(session) ? QStringLiteral("review_demo") : QStringLiteral("core_qa");
    const bool passed = dedicated && dedicated->is_bool() && dedicated->get_bool() && qaUid &&
                        userId && *qaUid == *userId && scope == expected;
    if (!passed)
        throw KQaError("QA_TOKEN_IDENTITY_MISMATCH");
}

// ---- route entries

std::optional<boost::json::object> KQaShot::nativePageArgs(const QString &entry)
{
    const QStringList parts = entry.split(QLatin1Char(':'));
    if (parts.size() < 2 || parts.size() > 3 || parts[0] != QLatin1String("native_page"))
        return std::nullopt;
    bool logs = false;
    std::optional<qint64> id;
    if (parts.size() == 3) {
        bool ok = false;
        const qint64 number = parts[2].toLongLong(&ok);
        if (parts[2] == QLatin1String("logs"))
            logs = true;
        else if (ok)
            id = number;
        else
            return std::nullopt;
    }
    const QUrl url(parts[1], QUrl::StrictMode);
    if (!url.isValid() || !url.scheme().isEmpty() || !url.authority().isEmpty() ||
        url.hasFragment())
        return std::nullopt;
    const QString path = url.path();
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return std::nullopt;

    boost::json::object args;
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyDecoded);
    for (const auto &[key, value] : items)
        args[kjson::jstr(key)] = kjson::jstr(value);
    args["page"] = kjson::jstr(path);
    if (logs)
        args["view"] = "logs";
    if (id)
        args["id"] = *id;
    return args;
}

std::optional<boost::json::object> KQaShot::nativeFormArgs(const QString &entry)
{
    static const QString prefix = QStringLiteral("native_form:");
    if (!entry.startsWith(prefix))
        return std::nullopt;
    const std::optional<boost::json::object> page =
        nativePageArgs(QStringLiteral("native_page:") + entry.mid(prefix.size()));
    if (!page)
        return std::nullopt;
    boost::json::object args;
    for (const auto &member : *page)
        args[member.key() == "page" ? boost::json::string_view("form") : member.key()] =
            member.value();
    return args;
}

KQaNavigation KQaShot::navigationFor(const QString &entry)
{
    const QStringList p = entry.split(QLatin1Char(':'));
    const QString &first = p[0];
    const qsizetype n = p.size();
    KQaNavigation nav;
    nav.key = first;
    auto text = [&](const char *key, const QString &value) { nav.args[key] = kjson::jstr(value); };

    if (first == QLatin1String("native_page") && n >= 2) {
        const auto args = nativePageArgs(entry);
        if (!args)
            throw KQaError("INVALID_NATIVE_QA_ROUTE");
        nav.args = *args;
    } else if (first == QLatin1String("native_form") && n >= 2) {
        const auto args = nativeFormArgs(entry);
        if (!args)
            throw KQaError("INVALID_NATIVE_FORM_QA_ROUTE");
        nav.id = n >= 3 ? toInteger(p[2]) : 0;
        nav.args = *args;
    } else if (first == QLatin1String("stock") && n >= 2) {
        text("type", p[1]);
    } else if (first == QLatin1String("stock_create") && n >= 2) {
        text("stock_type", p[1]);
    } else if (first == QLatin1String("stock_item") && n >= 2) {
        nav.args["id"] = toInteger(p[1]);
    } else if (first == QLatin1String("stock_panel") && n >= 2) {
        text("tab", p[1]);
    } else if (first == QLatin1String("dadi_stock") && n >= 2) {
        // dadi_stock:<zone>[:<type>]: the floor stock catalog of a location (and stock type).
        nav.args["zone"] = toInteger(p[1]);
        if (n >= 3)
            text("type", p[2]);
    } else if (first == QLatin1String("receipt_detail") && n >= 4) {
        nav.args["ticket_id"] = toInteger(p[1]);
        nav.args["part_id"] = toInteger(p[2]);
        text("purchase_order_ref", p.mid(3).join(QLatin1Char(':')));
    } else if (first == QLatin1String("dadi_ticket") && n >= 2) {
        // dadi_ticket:<order> through the floor route table;
        // dadi_ticket:<order>:<scanned material id> opens the ticket screen itself on its parts
        // with that piece in view.
        nav.id = toInteger(p[1]);
        if (n >= 3) {
            nav.kind = KQaNavigation::Kind::Screen;
            nav.key = QStringLiteral("DadiTicketScreen");
            nav.args["ticketId"] = nav.id;
            bool number = false;
            const qint64 material = p[2].toLongLong(&number);
            if (number)
                nav.args["focusMaterialId"] = material;
            else
                text("open", p[2]);
        }
    } else if (first == QLatin1String("dadi_factory") && n >= 2) {
        // dadi_factory:<tab>[:<plan|site|delivery>:<order>]: the factory overview on a tab, and
        // there the manufacturing plan, site plan or delivery settings of a work order.
        text("tab", p[1]);
        if (n >= 4) {
            text("open", p[2]);
            nav.args["order"] = toInteger(p[3]);
        }
    } else if (first == QLatin1String("dadi_stock_qr") && n >= 2) {
        // dadi_stock_qr:<code>[:edit]: the code resolved at once (a QR link keeps its colons);
        // ":edit" at the end opens the item's edit dialog over it.
        QStringList rest = p.mid(1);
        if (rest.size() >= 2 && rest.last() == QLatin1String("edit")) {
            rest.removeLast();
            text("open", QStringLiteral("edit"));
        }
        text("code", rest.join(QLatin1Char(':')));
    } else if (first == QLatin1String("dadi_station") && n >= 2) {
        // dadi_station:<step>[:<order>]: the queue of a step, or an order at that step.
        text("step", p[1]);
        nav.id = n >= 3 ? toInteger(p[2]) : 0;
    } else if ((first == QLatin1String("ticket") || first == QLatin1String("stock_edit") ||
                first == QLatin1String("schedule_poll") || first == QLatin1String("meetings")) &&
               n >= 2) {
        // ticket:<work order>, stock_edit:<stock item>, schedule_poll:<poll>, meetings:<meeting>
        nav.id = toInteger(p[1]);
    } else if (first == QLatin1String("tickets")) {
        text("scope", n >= 2 ? p[1] : QStringLiteral("case"));
    } else if (first == QLatin1String("textscale")) {
        nav.kind = KQaNavigation::Kind::TextScale;
        bool ok = false;
        const double value = n >= 2 ? p[1].toDouble(&ok) : 1.0;
        nav.scale = ok ? value : 1.0;
    } else if (first == QLatin1String("attendance_request_detail") && n >= 3) {
        // attendance_request_detail:<kind>:<request id>
        text("kind", p[1]);
        nav.id = toInteger(p[2]);
    } else if (first == QLatin1String("project_library_file") && n >= 3) {
        // project_library_file:<project>:<file>: the project with that file open in the viewer.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("ProjectLibraryDetailScreen");
        nav.args["id"] = toInteger(p[1]);
        nav.args["open"] = toInteger(p[2]);
    } else if (first == QLatin1String("project_file") && n >= 3) {
        // project_file:<record>:<attachment>: one stored file in the viewer (work order 42's
        // drawings are 11 and 15).
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("ProjectFileScreen");
        nav.args["record"] = toInteger(p[1]);
        nav.args["attachment"] = toInteger(p[2]);
    } else if (first == QLatin1String("attendance_requests")) {
        // The simple request list, which the route "approvals" opens only without approvals.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("AttendanceRequestsScreen");
        text("scope", n >= 2 ? p[1] : QStringLiteral("mine"));
    } else if (first == QLatin1String("report_files") && n >= 2) {
        // report_files:<report>: the report's files, and the chips of picked ones.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("ReportFilesPage");
        nav.args["id"] = toInteger(p[1]);
    } else if (first == QLatin1String("report_detail") && n >= 2) {
        // report_detail:<report>[:history|:conversation]: the full page of a report, on its
        // history tab or scrolled to its conversation.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("ReportDetailScreen");
        nav.args["id"] = toInteger(p[1]);
        if (n >= 3)
            text("focus", p[2]);
    } else if (first == QLatin1String("report") && n >= 2) {
        nav.id = toInteger(p[1]);
    } else if (first == QLatin1String("monthly_report")) {
        if (n >= 2)
            text("month", p[1]);
    } else if (first == QLatin1String("monthly_report_list")) {
        text("side", n >= 2 ? p[1] : QStringLiteral("out"));
    } else if (first == QLatin1String("dx_finance")) {
        if (n >= 2)
            text("fintab", p[1]);
        if (n >= 3)
            text("costsub", p[2]);
    } else if (first == QLatin1String("operations")) {
        text("view", n >= 2 ? p[1] : QStringLiteral("list"));
    } else if (first == QLatin1String("gyoumu_worklist") && n >= 2) {
        text("kind", p[1]);
    } else if (first == QLatin1String("mfg_docs") && n >= 2) {
        text("doc", p[1]);
        if (n >= 3 && p[2] != QLatin1String("open"))
            text("tab", p[2]);
        if (n >= 4 && p[2] == QLatin1String("open"))
            text("id", p[3]);
    } else if (first == QLatin1String("quotation_history")) {
        if (n >= 2)
            text("view", p[1]);
    } else if (first == QLatin1String("mfg_payments")) {
        if (n >= 3 && p[1] == QLatin1String("open"))
            text("id", p[2]);
        if (n == 2)
            text("month", p[1]);
    } else if (first == QLatin1String("outsourced")) {
        if (n >= 3 && p[1] == QLatin1String("open"))
            text("id", p[2]);
        if (n >= 2 && p[1] == QLatin1String("new"))
            text("new", QStringLiteral("true"));
    } else if (first == QLatin1String("calendar_kit")) {
        nav.kind = KQaNavigation::Kind::CalendarKit;
        nav.key = n >= 2 ? p[1] : QString();
    } else if (first == QLatin1String("tv_kit")) {
        // tv_kit[:drawing|model[:<upload file>]]: the kit's check page, or its drawing or model
        // preview; tv_kit:modal[:ticket|event|client|info|v2ticket|locked]: the detail modal;
        // tv_kit:v2[:<lang>]: a V2 board of the sample orders; tv_kit:sales[:<lang>]: the
        // sales-and-design board over the sample page.
        nav.kind = KQaNavigation::Kind::TvKit;
        nav.key = n >= 2 ? p[1] : QString();
        if (n >= 3)
            text("file", p[2]);
    } else if (first == QLatin1String("invoke") && n == 3) {
        // invoke:<objectName>:<method>: calls an invokable method of a shown widget, for what
        // only a click or a key opens (the desktop palette, the user menu).
        nav.kind = KQaNavigation::Kind::Invoke;
        nav.key = p[1];
        text("method", p[2]);
    } else if (first == QLatin1String("doorbell")) {
        // The doorbell is off in screenshot runs; this asks the server once and shows its card.
        nav.kind = KQaNavigation::Kind::Doorbell;
    } else if (first == QLatin1String("time_report") && n >= 2) {
        // time_report:<YYYY-MM>
        text("month", p[1]);
    } else if (first == QLatin1String("attendance_report") && n >= 3) {
        // attendance_report:<kind>:<id>: one person's month
        text("target", p[1] + QLatin1Char(':') + p[2]);
        if (n >= 4)
            text("month", p[3]);
    } else if (first == QLatin1String("calendar_resources")) {
        // calendar_resources[:day|period|month[:<YYYY-MM-DD>]]: the resource booking screen in
        // that mode, on that day.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("CalendarResourcesScreen");
        text("mode", n >= 2 ? p[1] : QStringLiteral("day"));
        if (n >= 3)
            text("focus", p[2]);
    } else if (first == QLatin1String("month_sheet")) {
        // The punch clock's month sheet, over the attendance page the clock loads.
        nav.kind = KQaNavigation::Kind::MonthSheet;
    } else if (first == QLatin1String("screen") && n == 2) {
        // screen:<class>: a page the shell opens by its class name and no route reaches.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = p[1];
    } else if (first == QLatin1String("search")) {
        // search[:<query>]: the search screen the app bar's search opens.
        nav.kind = KQaNavigation::Kind::Screen;
        nav.key = QStringLiteral("SearchScreen");
        text("query", n >= 2 ? QStringList(p.mid(1)).join(u':') : QString());
    } else if (first == QLatin1String("hid_scan")) {
        nav.kind = KQaNavigation::Kind::ScanCheck;
        nav.key = n >= 2 ? p[1] : QString();
    } else if (first == QLatin1String("home") || first == QLatin1String("tasks") ||
               first == QLatin1String("reports") || first == QLatin1String("more")) {
        nav.kind = KQaNavigation::Kind::Tab;
        nav.tab = first == QLatin1String("home")      ? KNav::HomeTab
                  : first == QLatin1String("tasks")   ? KNav::TasksTab
                  : first == QLatin1String("reports") ? KNav::ReportsTab
                                                      : KNav::MoreTab;
    } else if (first != QLatin1String("sales_revenue") && first != QLatin1String("request_hub") &&
               first != QLatin1String("service_provision") &&
               first != QLatin1String("factory_list")) {
        // Unknown keys and known ones with too few parts go to the dispatcher whole.
        nav.key = entry;
    }
    return nav;
}

QString KQaShot::pictureName(int index, const QString &entry)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_-]+"));
    QString name = QString(entry).replace(unsafe, QStringLiteral("_")).left(128);
    if (name.isEmpty())
        name = QStringLiteral("page");
    return QStringLiteral("%1-%2").arg(index, 2, 10, QLatin1Char('0')).arg(name);
}

void KQaShot::navigate(const QString &entry) const
{
    const KQaNavigation nav = navigationFor(entry);
    switch (nav.kind) {
    case KQaNavigation::Kind::Tab:
        KNav::instance().goToTab(nav.tab);
        break;
    case KQaNavigation::Kind::TextScale:
        KTextScale::instance().set(nav.scale);
        break;
    case KQaNavigation::Kind::ScanCheck:
        openScanCheck(nav.key == QLatin1String("dialog"));
        break;
    case KQaNavigation::Kind::CalendarKit: {
        QCoro::Task<QVariant> pushed =
            KNav::instance().push(new KCalCheckPage(KCalCheckPage::viewOf(nav.key)));
        break;
    }
    case KQaNavigation::Kind::TvKit: {
        if (nav.key == QLatin1String("drawing") || nav.key == QLatin1String("model")) {
            const bool model = nav.key == QLatin1String("model");
            QString file = kjson::str(kjson::at(nav.args, "file"));
            if (file.isEmpty())
                file = model ? QStringLiteral("flange-dn80.glb") : QStringLiteral("suporte-42b.dxf");
            QWidget *page = nullptr;
            if (model)
                page = new VaduModelCheckPage(QStringLiteral("/uploads/models/") + file);
            else
                page = new VaduDrawingCheckPage(QStringLiteral("/uploads/drawings/") + file);
            QCoro::Task<QVariant> pushed = KNav::instance().push(page);
            break;
        }
        if (nav.key == QLatin1String("v2")) {
            QCoro::Task<QVariant> pushed =
                KNav::instance().push(new V2CheckPage(kjson::str(kjson::at(nav.args, "file"))));
            break;
        }
        if (nav.key == QLatin1String("sales")) {
            QCoro::Task<QVariant> pushed = KNav::instance().push(
                new SalesDesignCheckPage(kjson::str(kjson::at(nav.args, "file"))));
            break;
        }
        if (nav.key == QLatin1String("modal")) {
            QCoro::Task<QVariant> pushed =
                KNav::instance().push(new VaduModalCheckPage(kjson::str(kjson::at(nav.args, "file"))));
            break;
        }
        QCoro::Task<QVariant> pushed = KNav::instance().push(new VaduCheckPage);
        break;
    }
    case KQaNavigation::Kind::Doorbell:
        kDetach(KDoorbell::instance().check(), QStringLiteral("checking the doorbell"));
        break;
    case KQaNavigation::Kind::Invoke: {
        const QByteArray method = kjson::str(kjson::at(nav.args, "method")).toLatin1();
        for (QWidget *window : QApplication::topLevelWidgets()) {
            for (QWidget *target : window->findChildren<QWidget *>(nav.key)) {
                if (target->isVisible()) {
                    QMetaObject::invokeMethod(target, method.constData(), Qt::QueuedConnection);
                    return;
                }
            }
        }
        qCWarning(lcQa).noquote() << "invoke: no shown widget named" << nav.key;
        break;
    }
    case KQaNavigation::Kind::Screen: {
        QCoro::Task<QVariant> pushed =
            KNav::instance().push(KScreenRegistry::make(nav.key, nav.args));
        break;
    }
    case KQaNavigation::Kind::MonthSheet:
        kDetach(openMonthSheet(), QStringLiteral("opening the month sheet"));
        break;
    case KQaNavigation::Kind::Open: {
        KOpenParams params;
        params.id = nav.id;
        params.args = nav.args;
        openDetached(m_outputDir, entry, nav.key, std::move(params));
        break;
    }
    }
}

// ---- the run

QWidget *KQaShot::captureBoundary()
{
    QWidget *found = nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *boundary = window->findChild<QWidget *>(QLatin1String(kCaptureKey));
        if (!boundary)
            continue;
        if (boundary->isVisible())
            return boundary;
        found = boundary;
    }
    return found;
}

void KQaShot::writeFile(const QString &name, const QByteArray &bytes) const
{
    QSaveFile file(m_outputDir + QLatin1Char('/') + name);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw std::runtime_error(("cannot write " + name).toStdString());
}

void KQaShot::shot(const QString &name) const
{
    QWidget *boundary = captureBoundary();
    if (!boundary) {
        log(name + QStringLiteral(": sem QWidget"));
        return;
    }
    QImage image(boundary->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::white);
    // Through the window, so that the in-window overlays and notices above the pages show.
    QWidget *window = boundary->window();
    const QRect area(boundary->mapTo(window, QPoint(0, 0)), boundary->size());
    window->render(&image, QPoint(), QRegion(area));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty())
        return;
    writeFile(name + QStringLiteral(".png"), png);
}

QCoro::Task<void> KQaShot::resizeForCapture()
{
    if (!m_windowSize)
        co_return;
    if (!KSession::instance().ephemeral())
        throw KQaError("QA_SESSION_REQUIRED");
    const QSize target = *m_windowSize;
    for (int attempt = 0; attempt < 3; ++attempt) {
        QWidget *boundary = captureBoundary();
        if (!boundary || !boundary->isVisible())
            throw KQaError("QA_VIEW_NOT_READY");
        const QSize difference = target - boundary->size();
        if (difference.isNull())
            break;
        QWidget *window = boundary->window();
        window->resize(window->size() + difference);
        co_await QCoro::sleepFor(m_timing.afterResize);
    }
    QWidget *boundary = captureBoundary();
    if (!boundary || !boundary->isVisible() || boundary->size() != target)
        throw KQaError("QA_SIZE_NOT_REACHED");
}

QCoro::Task<void> KQaShot::run(qint64 firstFrameMs)
{
    if (m_outputDir.isEmpty())
        co_return;
    QString failure;
    try {
        if (!QDir().mkpath(m_outputDir))
            throw std::runtime_error("cannot create the output folder");
        boost::json::object timing;
        timing["firstFrameMs"] = firstFrameMs;
        timing["epochMs"] = QDateTime::currentMSecsSinceEpoch();
        writeFile(QStringLiteral("first-frame.json"), kjson::serialize(timing));

        co_await QCoro::sleepFor(m_timing.beforeFirstShot);
        if (sessionGone())
            throw KQaError("QA_SESSION_ENDED");
        co_await resizeForCapture();
        shot(QStringLiteral("00-start"));

        // A session that ended with the first picture is no failure: the run just stops.
        const QStringList routes = m_routes.isEmpty() ? defaultRoutes() : m_routes;
        const int count = sessionGone() ? 0 : int(routes.size());
        for (int i = 0; i < count; ++i) {
            const QString entry = routes[i];
            try {
                navigate(entry);
            } catch (const std::exception &e) {
                log(entry + QStringLiteral(": ") + QString::fromUtf8(e.what()));
            }
            co_await QCoro::sleepFor(m_timing.afterRoute);
            if (sessionGone())
                throw KQaError("QA_SESSION_ENDED");
            shot(pictureName(i + 1, entry));
            if (m_interactive) {
                writeFile(QStringLiteral("interactive-ready.txt"),
                          (QStringLiteral("ready ") + localStamp() + QLatin1Char('\n')).toUtf8());
                co_return;
            }
            // A dialog a route opened closes too: while one is open, pages pushed by the
            // next route would stack above it, over the whole window.
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (KOverlayHost *host = KOverlayHost::find(window))
                    host->dismissAll();
            }
            if (KNavigator *navigator = KNav::instance().activeNavigator())
                navigator->popToFirst();
        }
        writeFile(QStringLiteral("done.txt"),
                  (QStringLiteral("ok ") + localStamp() + QLatin1Char('\n')).toUtf8());
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("erro desconhecido");
    }
    if (!failure.isEmpty())
        log(QStringLiteral("falhou: ") + failure);
    if (m_exit)
        m_exit(0);
    else
        QCoreApplication::exit(0);
}
