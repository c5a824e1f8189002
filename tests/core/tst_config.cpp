/*
 * Checks which workspaces are accepted, how they are stored and which URLs follow from the current
 * one. Each test gets new services from init and begins in the core workspace, until useWorkspace
 * or the store itself sets another. The core host and the maker domain come from the build
 * configuration, so test data says $CORE and $MAKER, and hostsIn puts in the real names on both
 * the input and the expected side.
 */
#include "test_support.h"

#include "core/config.h"
#include "core/secure_box.h"
#include "core/workspace.h"
#include "shell/services.h"

#include "brisel_build_config.h"
#include "screens/field_pages/model/endpoints.h"
#include "screens/login/model/endpoints.h"
#include "screens/tv_hosts/model/endpoints.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

const QString kCore = QString::fromUtf8(brisel::build::kCoreHost);
const QString kMaker = QString::fromUtf8(brisel::build::kMakerDomain);

// Gives a value of whatever kind the text holds, since some rows pass a plain string where an
// object is wanted. The text itself has to parse.
kjson::Value json(const QString &text)
{
    return kjson::parse(text.toUtf8()).value();
}

// Takes its text by value because replace() edits in place. Text without a placeholder comes back
// unchanged, so rows need not say whether they use one.
QString hostsIn(QString text)
{
    return text.replace("$CORE", kCore).replace("$MAKER", kMaker);
}

} // namespace

class TestConfig : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;

    // Goes through set(), which also writes to the secure store, and waits until that is done. The
    // text has to describe an accepted workspace, because the result of fromJson is dereferenced
    // unchecked.
    void useWorkspace(const QString &text)
    {
        kAwait(KWorkspaceStore::instance().set(*KWorkspace::fromJson(json(hostsIn(text)))));
    }

private Q_SLOTS:
    void init() { m_root = KServices::forTests(m_dir.path()); }
    void cleanup() { m_root.reset(); }

    // Each host is tried twice: plain is the answer without the custom flag, custom the answer
    // with it.
    void hostRule_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("plain");
        QTest::addColumn<bool>("custom");
        // Case and outer blanks do not matter, but a domain outside the maker's passes only as
        // custom.
        QTest::newRow("custom domain, mixed case, blanks")
            << " Portal.Example.COM " << false << true;
        QTest::newRow("maker subdomain") << "acme.$MAKER" << true << true;
        QTest::newRow("core host") << "$CORE" << true << true;
        // From here to the underscore row the host is refused in both modes: the custom flag
        // widens the choice of domains, not the form of a host name.
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("port") << "acme.$MAKER:8443" << false << false;
        QTest::newRow("path") << "acme.$MAKER/x" << false << false;
        QTest::newRow("user") << "me@acme.$MAKER" << false << false;
        QTest::newRow("no dot") << "localhost" << false << false;
        QTest::newRow("ipv4") << "127.0.0.1" << false << false;
        QTest::newRow("one-letter label") << "example.c" << false << false;
        QTest::newRow("underscore") << "my_host.example.com" << false << false;
        // Has no dot before the maker domain. With a maker domain of m.test the host would be
        // evilm.test, which ends in the same letters but is a different domain, so it passes only
        // as custom.
        QTest::newRow("maker domain look-alike") << "evil$MAKER" << false << true;
    }
    void hostRule()
    {
        QFETCH(QString, host);
        QFETCH(bool, plain);
        QFETCH(bool, custom);
        QCOMPARE(KWorkspace::isAllowedHost(hostsIn(host)), plain);
        QCOMPARE(KWorkspace::isAllowedHost(hostsIn(host), true), custom);
    }

    void builders_data()
    {
        QTest::addColumn<QString>("builder");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected"); // toJson, or "" for nothing
        // The core key, in upper or lower case, overrides the rest: name and host of the input
        // give way to the fixed ones.
        QTest::newRow("core key in any case")
            << "json"
            << R"({"key":"VELMAR","name":"x","host":"acme.$MAKER"})"
            << R"({"key":"velmar","name":"VELMAR","host":"$CORE","custom":false})";
        // The stored flag is worked out from the host and not copied: a host under the maker
        // domain gets false although the input says true. Key and host are put in lower case, the
        // name is kept.
        QTest::newRow("custom flag under maker domain")
            << "json"
            << R"({"key":"Acme","name":"Acme","host":"ACME.$MAKER","custom":true})"
            << R"({"key":"acme","name":"Acme","host":"acme.$MAKER","custom":false})";
        // Only the JSON value true asks for a custom domain; the text "true" does not, so the
        // outside host is refused.
        QTest::newRow("custom as text is no request")
            << "json"
            << R"({"key":"a","host":"portal.example.com","custom":"true"})"
            << "";
        QTest::newRow("custom domain")
            << "json"
            << R"({"key":"a","host":"portal.example.com","custom":true})"
            << R"({"key":"a","name":"a","host":"portal.example.com","custom":true})";
        QTest::newRow("no name uses key")
            << "json"
            << R"({"key":"a","host":"a.$MAKER"})"
            << R"({"key":"a","name":"a","host":"a.$MAKER","custom":false})";
        // A missing name is filled with the key, as in the row above, but one that is present and
        // empty is kept.
        QTest::newRow("empty name stays")
            << "json"
            << R"({"key":"a","name":"","host":"a.$MAKER"})"
            << R"({"key":"a","name":"","host":"a.$MAKER","custom":false})";
        QTest::newRow("no key") << "json"
                                << R"({"host":"a.$MAKER"})"
                                << "";
        // A lookup answer may name an outside domain without a custom member; the flag is then set
        // in the result.
        QTest::newRow("lookup custom without member")
            << "lookup"
            << R"({"key":"a","name":"A","host":" Portal.Example.com"})"
            << R"({"key":"a","name":"A","host":"portal.example.com","custom":true})";
        // The core flag is honoured before key and host count, so even a malformed host does no
        // harm.
        QTest::newRow("lookup core wins")
            << "lookup"
            << R"({"core":true,"key":"a","host":"bad host"})"
            << R"({"key":"velmar","name":"VELMAR","host":"$CORE","custom":false})";
        // A login hint is stricter than a lookup answer: an outside domain gives nothing.
        QTest::newRow("hint outside maker domain") << "hint"
                                                   << R"({"key":"a","host":"x.example.com"})"
                                                   << "";
        QTest::newRow("hint text") << "hint"
                                   << R"("acme")"
                                   << "";
        QTest::newRow("hint maker host")
            << "hint"
            << R"({"key":"a","name":"A","host":"a.$MAKER","custom":true})"
            << R"({"key":"a","name":"A","host":"a.$MAKER","custom":false})";
    }
    void builders()
    {
        QFETCH(QString, builder);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const kjson::Value value = json(hostsIn(input));
        const auto workspace = builder == "json"     ? KWorkspace::fromJson(value)
                               : builder == "lookup" ? KWorkspace::fromLookup(value)
                                                     : KWorkspace::fromLoginHint(value);
        if (expected.isEmpty()) {
            QVERIFY(!workspace);
            return;
        }
        QVERIFY(workspace);
        // Compares the serialized text, so the order key, name, host, custom is part of what is
        // checked.
        QCOMPARE(QString::fromUtf8(kjson::serialize(workspace->toJson())), hostsIn(expected));
    }

    void withTenant_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("inAcme");
        QTest::newRow("no query") << "https://h/p"
                                  << "https://h/p?tenant=acme";
        QTest::newRow("query") << "https://h/p?id=3"
                               << "https://h/p?id=3&tenant=acme";
        // The tenant has to go before the #, because a fragment is not sent to the server.
        QTest::newRow("fragment") << "https://h/p#s"
                                  << "https://h/p?tenant=acme#s";
        // The question mark after # belongs to the fragment. The pair is joined with & because of
        // ?a=1, not because of that later mark.
        QTest::newRow("query and fragment") << "https://h/p?a=1#s?x"
                                            << "https://h/p?a=1&tenant=acme#s?x";
    }
    void withTenant()
    {
        QFETCH(QString, url);
        QFETCH(QString, inAcme);
        // No workspace has been set yet, so the core one is current and the URL stays as it is.
        QCOMPARE(KConfig::withTenant(url), url);
        useWorkspace(R"({"key":"acme","name":"Acme","host":"acme.$MAKER"})");
        QCOMPARE(KConfig::withTenant(url), inAcme);
    }

    void everyGetterFollowsTheRuleOrItsException()
    {
        // Getters whose path cannot be derived from their name by the rule in the loop below. A
        // new endpoint needs an entry here only when its path differs from that rule.
        const QHash<QString, QString> exceptions = {
            {"companyPlan", "/api/mobile/brisel/v1/plan.php"},
            {"dataTranslationEvents", "/api/mobile/brisel/v1/translation_events.php"},
            {"peopleV2Page", "/api/mobile/brisel/v1/tv_people_v2_page.php"},
            {"stockPanel", "/api/mobile/brisel/v1/stock_panel_page.php"},
            {"systemUsersPage", "/api/mobile/brisel/v1/users_page.php"},
            {"file", "/api/mobile/file.php"},
            {"files", "/api/mobile/files.php"},
            {"logout", "/api/mobile/logout.php"},
            {"menu", "/api/mobile/menu.php"},
            {"pushRegister", "/api/mobile/push_register.php"},
            {"ticketComment", "/api/mobile/ticket_comment.php"},
            {"qrIdentify", "/api/mobile/v1/qr_identify.php"},
            {"financeEntry", "/api/mobile/v1/finance_entry.php"},
            {"financeEntryFile", "/api/mobile/v1/finance_entry_file.php"},
            {"appUpdate", "/api/public/app_update.php"},
            {"wikiApi", "/api/wiki/v1.php"},
            {"parcelTiles", "/api/maps/parcels.php"},
            {"velmapTiles", "/api/maps/velmap.php"},
            {"socialExchange", "/api/mobile/social_exchange.php"},
            {"passwordRecovery", "/password_recover.php"},
        };
        useWorkspace(R"({"key":"acme","name":"Acme","host":"acme.$MAKER"})");
        const QString base = "https://acme." + kMaker;
        QCOMPARE(KConfig::baseUrl(), base);
        QSet<QString> names;
        for (const KConfig::Endpoint &endpoint : KConfig::endpoints()) {
            const QString name = QString::fromLatin1(endpoint.name);
            names.insert(name);
            QString snake = name;
            // Puts an underscore before each capital, then the name is lowered: tenantLookup
            // becomes tenant_Lookup and then tenant_lookup.php. Digits get none, so V2 stays
            // together as v2.
            snake.replace(QRegularExpression("([A-Z])"), "_\\1");
            const QString rule = "/api/mobile/brisel/v1/" + snake.toLower() + ".php";
            const QString url = KConfig::endpoint(name);
            // Such endpoints stay on the core host although acme is the current workspace.
            if (endpoint.coreHostOnly)
                QCOMPARE(url, "https://" + kCore + exceptions.value(name, rule));
            else
                QCOMPARE(url, base + exceptions.value(name, rule));
        }
        // The set drops repeats, so a name listed twice would make it smaller than the list.
        QCOMPARE(names.size(), KConfig::endpoints().size()); // every getter name once
        QCOMPARE(area::field_pages::endpoints::kPreview3dListPage.url(),
                 base + "/api/mobile/brisel/v1/preview3d_list_page.php");
        QCOMPARE(area::tv_hosts::endpoints::kFactoryV2Page.url(),
                 base + "/api/mobile/brisel/v1/factory_v2_page.php");
    }

    void baseUrlFallsBackToCoreHost()
    {
        QCOMPARE(KConfig::baseUrl(), "https://" + kCore);
        useWorkspace(R"({"key":"p","host":"portal.example.com","custom":true})");
        QCOMPARE(KConfig::baseUrl(), QString("https://portal.example.com"));
        // The lookup stays on the core host even when a custom domain is current.
        QCOMPARE(area::login::endpoints::kTenantLookup.url(),
                 "https://" + kCore + "/api/mobile/brisel/v1/tenant_lookup.php");
    }

    void storeLoad_data()
    {
        QTest::addColumn<QString>("stored"); // "<none>" for absent
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<QString>("key");
        // Nothing stored, or an empty text, leaves the current workspace alone. Stored text that
        // cannot be used, and a store that cannot be read, fall back to the core workspace with
        // key velmar.
        QTest::newRow("absent keeps current") << "<none>" << false << "acme";
        QTest::newRow("empty keeps current") << "" << false << "acme";
        QTest::newRow("no key") << "{}" << false << "velmar";
        QTest::newRow("not json") << "{oops" << false << "velmar";
        QTest::newRow("array") << "[]" << false << "velmar";
        // The host is outside the maker domain and custom is not set, so stored data goes through
        // the same host rule.
        QTest::newRow("refused host")
            << R"({"key":"x","host":"x.example.com"})" << false << "velmar";
        QTest::newRow("stored") << R"({"key":"b","host":"b.$MAKER"})" << false << "b";
        QTest::newRow("unreadable store") << "<none>" << true << "velmar";
    }
    void storeLoad()
    {
        QFETCH(QString, stored);
        QFETCH(bool, failRead);
        QFETCH(QString, key);
        KWorkspaceStore &store = KWorkspaceStore::instance();
        // Starts from acme and not from the core workspace, so that keeping the current one and
        // falling back to core give different keys.
        store.applyEphemeral(
            *KWorkspace::fromJson(json(hostsIn(R"({"key":"acme","host":"acme.$MAKER"})"))));
        // The cast relies on forTests having set up the in-memory backend; its items and failure
        // sets are what the test steers.
        auto &backend = static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
        if (stored != "<none>")
            backend.items().insert("brisel_workspace", hostsIn(stored));
        if (failRead)
            backend.failRead.insert("brisel_workspace");
        QSignalSpy changed(&store, &KWorkspaceStore::changed);
        kAwait(store.load());
        QCOMPARE(store.current().key(), key);
        // One signal comes in each case, even when the workspace stays the same.
        QCOMPARE(changed.count(), 1);
    }

    void setStoresTheJsonForm()
    {
        useWorkspace(R"({"key":"acme","name":"Acme","host":"acme.$MAKER"})");
        auto &backend = static_cast<KMemorySecureBackend &>(KSecureBox::instance().backend());
        // The stored text has custom false although the input had no such member: what is written
        // is the form made by toJson.
        QCOMPARE(backend.items().value("brisel_workspace"),
                 hostsIn(R"({"key":"acme","name":"Acme","host":"acme.$MAKER","custom":false})"));
        // A failed write still leaves the new workspace current.
        backend.failWrite.insert("brisel_workspace");
        // The failure reaches the caller of set(), and the switch is not undone for it.
        QVERIFY(kAwaitError(KWorkspaceStore::instance().set(KWorkspace::core())));
        QVERIFY(KWorkspaceStore::instance().current().isCore());
    }
};

QTEST_GUILESS_MAIN(TestConfig)
#include "tst_config.moc"
