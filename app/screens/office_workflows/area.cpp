/*
 * Connects the office workflow screens to the app's registry: it stores builders that turn named
 * values into screens, routes that turn a request into such values, and text entries for QA runs.
 * Most routes and entries name a screen and let its builder create it, so a rule such as "an id
 * below 1 means none" sits in the builder. The registered functions run later, when something is
 * opened, and capture nothing. The area also supplies the hook that opens a guided form and awaits
 * its outcome, and a step for sign-out.
 */
#include "screens/office_workflows/area.h"

#include "core/session.h"
#include "nav/area_registry.h"
#include "nav/guided_form.h"
#include "nav/nav.h"
#include "nav/qa_route_args.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/office_workflows/dadi_contract_signature_screen.h"
#include "screens/office_workflows/dadi_contracts_screen.h"
#include "screens/office_workflows/dadi_event_detail_screen.h"
#include "screens/office_workflows/dadi_events_screen.h"
#include "screens/office_workflows/dadi_quote_screen.h"
#include "screens/office_workflows/guided_form_screen.h"
#include "screens/office_workflows/model/office_workflows_args.h"
#include "screens/office_workflows/office_audio.h"
#include "screens/office_workflows/office_request_screen.h"
#include "screens/office_workflows/pre_registration_portal_screen.h"

#include <stdexcept>

namespace office_workflows_area {

/// Pushes the guided form a screen asks for and completes with whether it closed after an
/// accepted submit.
QCoro::Task<bool> openGuidedForm(KGuidedFormRequest request)
{
    // The request is taken by value, so it lives in the coroutine while the form is open; its two
    // callbacks are moved into the screen, which loads and submits through them.
    auto *screen = new GuidedFormScreen(request.path, request.query, std::move(request.loadData),
                                        std::move(request.submitData));
    QCoro::Task<QVariant> pushing = KNav::instance().push(screen);
    const QVariant result = co_await std::move(pushing);
    // The type is checked first because QVariant converts freely: a number such as 1 would also
    // read as true. An empty result, or one of another type, counts as not submitted.
    co_return result.typeId() == QMetaType::Bool &&result.toBool();
}

} // namespace office_workflows_area

void area::office_workflows::registerArea(KAreaRegistry &registry)
{
    // An event of 0 or less reaches the screen as no event, so callers may pass on a number
    // without checking it.
    registry.addScreen<DadiEventsArgs>([](DadiEventsArgs args) -> QWidget * {
        return new DadiEventsScreen(args.event >= 1 ? std::optional<qint64>(args.event)
                                                    : std::nullopt);
    });
    // Uses the same rule as the list: an id below 1 becomes none.
    registry.addScreen<DadiEventEditArgs>([](DadiEventEditArgs args) -> QWidget * {
        return new DadiEventEditScreen(args.id >= 1 ? std::optional<qint64>(args.id)
                                                    : std::nullopt);
    });
    registry.addScreen<DadiEventDetailArgs>(
        [](DadiEventDetailArgs args) -> QWidget * { return new DadiEventDetailScreen(args.id); });
    // "dadi_event:<id>" for QA runs: the page of one event.
    registry.addQaEntry("dadi_event", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // "dadi_event:42" arrives as two parts and gives 42. Without a second part the id is 0 and
        // the entry returns none, because the detail builder passes on any id as it is.
        const qint64 id = parts.size() >= 2 ? KQaOpen::number(parts[1]) : 0;
        if (id < 1)
            return std::nullopt;
        return KQaOpen::screen(QString::fromLatin1(DadiEventDetailArgs::kScreen),
                               DadiEventDetailArgs{id}.toValues());
    });
    // "dadi_events" with `id` ≥ 1 in its arguments opens the list on that event.
    registry.addScreenRoute("dadi_events", [](const KRouteRequest &request) {
        // The id is not checked here; the list's builder turns anything below 1 into no event.
        const qint64 id = request.input().number("id");
        return KRouteScreen::push(KScreenRegistry::make(
            QString::fromLatin1(DadiEventsArgs::kScreen), DadiEventsArgs{id}.toValues()));
    });

    // The quote builder; "pre_registration_id" (as text, empty counts as none) opens it for a
    // pre-registration entry.
    registry.addScreen(
        "DadiQuoteScreen", [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
            // Only a string counts as an entry; null or a missing value gives none. An empty
            // string would count as present, which is why the route and the QA entry below write
            // null instead.
            const kjson::Value *pre = kjson::at(values, "preRegistration");
            return new DadiQuoteScreen(
                pre && pre->is_string() ? std::optional<QString>(kjson::str(pre)) : std::nullopt);
        });
    registry.addScreenRoute("dadi_quote", [](const KRouteRequest &request) {
        const QString pre = request.input().text("pre_registration_id");
        kjson::Object values;
        values["preRegistration"] =
            pre.isEmpty() ? kjson::Value(nullptr) : kjson::Value(kjson::jstr(pre));
        return KRouteScreen::push(KScreenRegistry::make("DadiQuoteScreen", values));
    });
    // "dadi_quote[:<pre-registration id>]" for QA runs.
    registry.addQaEntry("dadi_quote", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // Both "dadi_quote" and "dadi_quote:" open the builder without an entry.
        kjson::Object values;
        values["preRegistration"] = parts.size() >= 2 && !parts[1].isEmpty()
                                        ? kjson::Value(kjson::jstr(parts[1]))
                                        : kjson::Value(nullptr);
        return KQaOpen::screen(QStringLiteral("DadiQuoteScreen"), std::move(values));
    });

    // The contracts board; "quote_id" (1 or more) opens that quote's detail after the first load.
    registry.addScreen<DadiContractsArgs>([](DadiContractsArgs args) -> QWidget * {
        // A quote of 0 or less opens the board alone, with no detail to follow.
        return new DadiContractsScreen(args.quote >= 1 ? std::optional<qint64>(args.quote)
                                                       : std::nullopt);
    });
    registry.addScreenRoute("dadi_contracts", [](const KRouteRequest &request) {
        const qint64 id = request.input().number("quote_id");
        return KRouteScreen::push(KScreenRegistry::make(
            QString::fromLatin1(DadiContractsArgs::kScreen), DadiContractsArgs{id}.toValues()));
    });
    // "dadi_contracts[:<quote id>]" for QA runs.
    registry.addQaEntry("dadi_contracts", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // Unlike the entries for one event or one signature, a missing id is fine here: 0 goes to
        // the builder, which opens the plain board.
        const qint64 id = parts.size() >= 2 ? KQaOpen::number(parts[1]) : 0;
        return KQaOpen::screen(QString::fromLatin1(DadiContractsArgs::kScreen),
                               DadiContractsArgs{id}.toValues());
    });

    // The signature page of one contract, opened from the contracts board.
    registry.addScreen<DadiContractSignatureArgs>([](DadiContractSignatureArgs args) -> QWidget * {
        return new DadiContractSignatureScreen(args.id);
    });
    // "dadi_contract_signature:<id>" for QA runs.
    registry.addQaEntry(
        "dadi_contract_signature", [](const QStringList &parts) -> std::optional<KQaOpen> {
            // The page needs a contract, and its builder does not check the id, so an id below 1
            // is refused here.
            const qint64 id = parts.size() >= 2 ? KQaOpen::number(parts[1]) : 0;
            if (id < 1)
                return std::nullopt;
            return KQaOpen::screen(QString::fromLatin1(DadiContractSignatureArgs::kScreen),
                                   DadiContractSignatureArgs{id}.toValues());
        });

    // The server-described guided form: its routes, the seam other areas open it through, and
    // "native_form:<form>[:<id>]" for QA runs.
    registry.addScreen("GuidedFormScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // `endpoint` wins, and `path` is read only when that is empty.
                           QString path = kjson::str(values, "endpoint");
                           if (path.isEmpty())
                               path = kjson::str(values, "path");
                           // A missing `query`, or one that is no object, opens the form with an
                           // empty query. Forms built here get no load or submit callbacks, unlike
                           // those opened through openGuidedForm().
                           const kjson::Object *query = kjson::obj(kjson::at(values, "query"));
                           return new GuidedFormScreen(path, query ? *query : kjson::Object());
                       });
    // The names `endpoint` and `query` in these rows have to match the keys that the builder above
    // reads.
    registry.addRouteRow("discovery", "GuidedFormScreen",
                         "endpoint=c:/api/mobile/brisel/v1/discovery_page.php;query=args");
    registry.addRouteRow("logistics_employee", "GuidedFormScreen",
                         "endpoint=c:/api/mobile/brisel/v1/logistics_employee_page.php;query=o:");
    registry.addRouteRow("public_invoice", "GuidedFormScreen",
                         "endpoint=c:/api/mobile/brisel/v1/public_invoice_page.php;query=o:");
    registry.addRouteRow("user_registration", "GuidedFormScreen",
                         "endpoint=c:/api/mobile/brisel/v1/user_registration_page.php;query=args");
    // "native_form": the route's arguments, with `id` when the call's id is 1 or more.
    registry.addScreenRoute("native_form", [](const KRouteRequest &request) {
        // Works on a copy, since the request is const. An id of 1 or more replaces an `id` among
        // the arguments; with an id of 0 the arguments' own one stays.
        kjson::Object query = request.params.args;
        if (request.params.id >= 1)
            query["id"] = request.params.id;
        // Creates the screen directly with its fixed endpoint instead of going through the
        // screen's registered builder.
        return KRouteScreen::push(
            new GuidedFormScreen(QStringLiteral("/api/mobile/brisel/v1/form_view.php"), query));
    });
    registry.addQaEntry("native_form", [](const QStringList &parts) -> std::optional<KQaOpen> {
        // The name of the form is required, so the bare entry returns none.
        if (parts.size() < 2)
            return std::nullopt;
        // The parser takes the whole text, so the parts are joined again: "native_form", "visit"
        // and "7" become "native_form:visit:7".
        std::optional<kjson::Object> args = kQaNativeFormArgs(parts.join(QLatin1Char(':')));
        // Arguments that cannot be parsed raise an error, while a missing form name merely gives
        // none.
        if (!args)
            throw std::runtime_error("INVALID_NATIVE_FORM_QA_ROUTE");
        // Opens through the route rather than the screen, so the step above that writes the id
        // into the query applies here too: a third part of 7 ends up as `id` 7, and without one
        // the id is 0 and is not written.
        return KQaOpen::route(parts[0], parts.size() >= 3 ? KQaOpen::number(parts[2]) : 0,
                              std::move(*args));
    });
    // Fills the hook with the function above, so that its callers need not know the screen's
    // class.
    registry.fill<KGuidedFormHook>(office_workflows_area::openGuidedForm);

    // The office's request forms and the pre-registration portal.
    registry.addScreen("MeetingRequestScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new MeetingRequestScreen;
                       });
    registry.addScreen("PreRegistrationRequestScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new PreRegistrationRequestScreen;
                       });
    registry.addScreen("PreRegistrationPortalScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           // Without an `args` object the portal starts with an empty one; it does
                           // not fail.
                           const kjson::Object *args = kjson::obj(kjson::at(values, "args"));
                           return new PreRegistrationPortalScreen(args ? *args : kjson::Object());
                       });
    registry.addRouteRow("meeting_request", "MeetingRequestScreen", "");
    registry.addRouteRow("pre_registration_request", "PreRegistrationRequestScreen", "");
    // `args` on the left is the key the portal's builder reads.
    registry.addRouteRow("pre_registration_portal", "PreRegistrationPortalScreen", "args=args");
    // "pre_registration_portal[:<id>]" for QA runs (the sample record "pre_ana" without one).
    registry.addQaEntry(
        "pre_registration_portal", [](const QStringList &parts) -> std::optional<KQaOpen> {
            kjson::Object args;
            // An empty second part falls back to the sample as well, so a tab can be given without
            // naming a record.
            args["id"] = kjson::jstr(
                parts.size() >= 2 && !parts[1].isEmpty() ? parts[1] : QStringLiteral("pre_ana"));
            // The key is left out when no tab is given, so the screen can tell that none was asked
            // for.
            if (parts.size() >= 3 && !parts[2].isEmpty())
                args["tab"] = kjson::jstr(parts[2]);
            // The record's id is text and travels in the arguments, so the route's numeric id
            // stays 0.
            return KQaOpen::route(parts[0], 0, std::move(args));
        });
    // Recordings already uploaded go with the user who made them.
    registry.addSignOutStep(KSession::SignOutStage::First, []() -> QCoro::Task<void> {
        // The clearing is done before the task completes. The co_return below is what makes this
        // lambda a coroutine, as the step's return type demands; nothing is awaited.
        OfficeAudioInput::clearUploaded();
        co_return;
    });
}
