/*
 * Turns web links into native targets and checks the result: kWebNativeRoute() for routes, the
 * presentation helpers for decks and their list, receiptDetailScope() for receipts, and
 * kQueryItems() for splitting a query. In the link tables an empty route, deck or scope means that
 * the link yields none. These tests build a NavTestEnv for each row because the answer depends on
 * the current workspace, whose host is acme.brisel.test unless a test applies another.
 * smallRules() and the query tests run without one.
 */
#include "nav_test_env.h"

#include "nav/receipt_detail_scope.h"
#include "nav/web_native_route.h"
#include "screens/logistics/daskel_private_asset.h"
#include "screens/menus/model/web_menu.h"
#include "screens/presentations/presentation_urls.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QTest>
#include <QUrlQuery>

class TestWebNativeRoute : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void mapsWorkspaceLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("route"); // empty: none
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("args"); // compact JSON

        const QString base = "https://acme.brisel.test";
        // 200 characters is the longest purchase order reference accepted: the "ref 200" row maps,
        // and one more R refuses the link.
        const QString ref200(200, 'R');
        // The /system prefix and the .php ending are both optional, and the rows mix the forms. A
        // link without a host is read as one of the workspace's own.
        QTest::newRow("system php") << "/system/modules/tasks/view.php?id=12"
                                    << "task" << 12LL << "{}";
        QTest::newRow("task without id") << "/modules/tasks/view?id=0"
                                         << "tasks" << 0LL << "{}";
        // The stage "summary" is dropped from the arguments and "visit" is passed on, while an
        // unknown stage such as x refuses the whole link.
        QTest::newRow("ticket summary") << base + "/modules/tickets/v2/view?id=5&stage=summary"
                                        << "ticket" << 5LL << R"({"id":5})";
        QTest::newRow("ticket stage") << "/modules/tickets/v2/view.php?id=5&stage=visit"
                                      << "ticket" << 5LL << R"({"id":5,"stage":"visit"})";
        // Two ids leave open which ticket is meant, so the link is refused although id=5 alone is
        // accepted.
        QTest::newRow("ticket repeated id") << "/modules/tickets/v2/view?id=5&id=6"
                                            << "" << 0LL << "";
        QTest::newRow("ticket fragment") << "/modules/tickets/v2/view?id=5#x"
                                         << "" << 0LL << "";
        QTest::newRow("ticket odd stage") << "/modules/tickets/v2/view?id=5&stage=x"
                                          << "" << 0LL << "";
        QTest::newRow("calendar host") << base + "/modules/calendar/"
                                       << "calendar" << 0LL << "{}";
        // tv=1, or kiosk=1 in the next row, takes the native route away from a calendar link that
        // is otherwise accepted.
        QTest::newRow("television") << base + "/modules/calendar/?tv=1"
                                    << "" << 0LL << "";
        QTest::newRow("kiosk") << "/modules/calendar?kiosk=1"
                               << "" << 0LL << "";
        // A full link must be https, on the default port, without a user name and on the
        // workspace's host. This row and the next three each break one of these conditions.
        QTest::newRow("plain http") << "http://acme.brisel.test/modules/calendar"
                                    << "" << 0LL << "";
        QTest::newRow("other port") << "https://acme.brisel.test:8443/modules/calendar"
                                    << "" << 0LL << "";
        QTest::newRow("user info") << "https://u@acme.brisel.test/modules/calendar"
                                   << "" << 0LL << "";
        QTest::newRow("foreign host") << "https://other.brisel.test/modules/calendar"
                                      << "" << 0LL << "";
        QTest::newRow("mailto") << "mailto:a@acme.brisel.test"
                                << "" << 0LL << "";
        QTest::newRow("no host") << "https:///modules/calendar"
                                 << "" << 0LL << "";
        // Refused because the workspace is acme; under the core workspace the same link maps to
        // profile, as the next test shows.
        QTest::newRow("maker domain outside core")
            << "https://brisel.test/system/modules/profile.php"
            << "" << 0LL << "";
        QTest::newRow("part alone") << "/purchase_receipt_detail?part_id=3"
                                    << "" << 0LL << "";
        QTest::newRow("ref 200") << "/purchase_receipt_detail?purchase_order_ref=" + ref200
                                 << "receipt_detail" << 0LL
                                 << "{\"purchase_order_ref\":\"" + ref200 + "\"}";
        QTest::newRow("ref 201") << "/purchase_receipt_detail?purchase_order_ref=" + ref200 + "R"
                                 << "" << 0LL << "";
        // The spaces around 12 are decoded from %20 and trimmed before the number is read. part_id
        // travels along beside a ticket_id, but alone it maps to nothing.
        QTest::newRow("receipt ticket")
            << "/purchase_receipt_detail.php?ticket_id=%2012%20&part_id=3"
            << "receipt_detail" << 0LL << R"({"ticket_id":12,"part_id":3})";
        // With an id the request itself opens, marked as overtime; without one, the next row opens
        // the approvals list.
        QTest::newRow("manage zangyo")
            << "/modules/cadastros/ponto/manage_zangyo.php?id=8"
            << "attendance_request_detail" << 8LL << R"({"kind":"overtime"})";
        QTest::newRow("manage zangyo no id") << "/modules/cadastros/ponto/manage_zangyo.php"
                                             << "approvals:overtime" << 0LL << "{}";
        QTest::newRow("request absence")
            << "/modules/cadastros/ponto/"
               "request_absence?type=a&attendance_type=b&date=%202025-01-02"
            << "attendance_request:absence" << 0LL
            << R"({"date":"2025-01-02","attendance_type":"b"})";
        // A number of 20 digits does not fit the signed 64-bit id, so it is read like id=0 and
        // opens the task list instead of a wrapped, wrong record.
        QTest::newRow("huge id") << "/modules/tasks/view?id=99999999999999999999"
                                 << "tasks" << 0LL << "{}";
        // announcement_id takes precedence over id: the result is 4, not 3.
        QTest::newRow("announcement id") << "/modules/announcements/view.php?announcement_id=4&id=3"
                                         << "announcements" << 4LL << "{}";
        // open supplies the id and tab is dropped. Without open, the next row has no route.
        QTest::newRow("invoices open") << "/modules/fabricacao/invoices?open=7&tab=list"
                                       << "mfg_docs" << 7LL << R"({"doc":"inv"})";
        QTest::newRow("invoices no open") << "/modules/fabricacao/invoices?tab=list"
                                          << "" << 0LL << "";
        // An empty q is kept as empty text, and mine=1 becomes the flag true.
        QTest::newRow("stock receiving") << "/modules/cadastros/material_stock/receiving?q=&mine=1"
                                         << "stock_receiving" << 0LL << R"({"q":"","mine":true})";
        QTest::newRow("driver month") << "/modules/logistica/driver_shift_calendar?month=2025-13"
                                      << "" << 0LL << "";
        QTest::newRow("lead")
            << "/modules/comercial_vendas/pre_registration_view?id=pre_ab1&tab=tasks"
            << "lead" << 0LL << R"({"lead":"pre_ab1","tab":"tasks"})";
        QTest::newRow("events outside core") << "/modules/events/view?id=9#production"
                                             << "" << 0LL << "";
        QTest::newRow("developer scope") << "/modules/developer?scope=mine"
                                         << "report_center" << 0LL << R"({"scope":"mine"})";
        QTest::newRow("developer other key") << "/modules/developer?x=1"
                                             << "" << 0LL << "";
        QTest::newRow("developer decks") << "/modules/developer/presentations"
                                         << "" << 0LL << "";
        // The query is passed on and page is added after it. The comparison is made on serialized
        // text, so this order of keys matters.
        QTest::newRow("developer clients")
            << "/system/modules/developer/servicos/clientes.php?a=1"
            << "native_page" << 0LL << R"({"a":"1","page":"developer/clients"})";
        QTest::newRow("unknown path") << "/modules/nothing"
                                      << "" << 0LL << "";
    }
    void mapsWorkspaceLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, route);
        QFETCH(qint64, id);
        QFETCH(QString, args);
        NavTestEnv env;
        const std::optional<WebNativeRoute> r = kWebNativeRoute(link);
        // An empty route column stands for no result; the id and args of such a row are fillers,
        // hence the early return.
        QCOMPARE(r.has_value(), !route.isEmpty());
        if (!r)
            return;
        QCOMPARE(r->route, route);
        QCOMPARE(r->id, id);
        QCOMPARE(QString::fromUtf8(kjson::serialize(r->args)), args);
    }

    void coreWorkspaceAcceptsTheMakerDomainUnderSystem()
    {
        NavTestEnv env;
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        QCOMPARE(kWebNativeRoute("https://brisel.test/system/modules/profile.php")->route,
                 QString("profile"));
        // Even for core, the maker domain counts only below /system.
        QVERIFY(!kWebNativeRoute("https://brisel.test/modules/profile.php"));
        // The same link, fragment included, is refused outside core in the table above.
        QCOMPARE(kWebNativeRoute("/modules/events/view?id=9#production")->args.size(), 2u);
    }

    void recognisesPresentationLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("deck"); // empty: none
        QTest::addColumn<bool>("list");
        QTest::newRow("dx deck") << "/modules/developer/presentations/dx/index.php"
                                 << "dx" << false;
        QTest::newRow("named tv") << "/system/sales_design_presentation_tv.php"
                                  << "sales-design" << false;
        // Expo_2025 comes out as expo2025, in lower case and without the underscore.
        QTest::newRow("showcase") << "/showcase?deck=Expo_2025"
                                  << "expo2025" << false;
        QTest::newRow("showcase without deck") << "/showcase"
                                               << "" << false;
        QTest::newRow("empty deck") << "/modules/developer/presentations/deck?deck="
                                    << "" << false;
        QTest::newRow("other host") << "https://other.brisel.test/showcase?deck=a"
                                    << "" << false;
        QTest::newRow("own host") << "https://acme.brisel.test/showcase?deck=a"
                                  << "a" << false;
        QTest::newRow("list") << "/modules/developer/presentations"
                              << "" << true;
        QTest::newRow("list index") << "/system/modules/developer/presentations/index.php"
                                    << "" << true;
    }
    void recognisesPresentationLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, deck);
        QFETCH(bool, list);
        NavTestEnv env;
        QCOMPARE(presentationDeckFromUrl(link).value_or(QString()), deck);
        // The two helpers must agree: a link is a presentation link exactly when it yields a deck.
        // The list pages therefore give false here and true only in the check below.
        QCOMPARE(isDxPresentationUrl(link), !deck.isEmpty());
        QCOMPARE(isPresentationListUrl(link), list);
    }

    void readsGoodsReceiptLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("scope"); // empty: none
        QTest::newRow("relative") << "purchase_receipt_detail.php?ticket_id=12"
                                  << R"({"ticket_id":12})";
        QTest::newRow("trimmed reference")
            << "/system/purchase_receipt_detail?purchase_order_ref=%20PO-1%20"
            << R"({"purchase_order_ref":"PO-1"})";
        QTest::newRow("part alone") << "/purchase_receipt_detail.php?part_id=3"
                                    << "";
        QTest::newRow("other host") << "https://x.brisel.test/purchase_receipt_detail?ticket_id=1"
                                    << "";
        QTest::newRow("ftp") << "ftp://acme.brisel.test/purchase_receipt_detail?ticket_id=1"
                             << "";
        QTest::newRow("letter case") << "/Purchase_receipt_detail?ticket_id=1"
                                     << "";
    }
    void readsGoodsReceiptLinks()
    {
        QFETCH(QString, link);
        QFETCH(QString, scope);
        NavTestEnv env;
        const std::optional<kjson::Object> got = receiptDetailScope(link);
        // QCOMPARE treats a null and an empty QString as equal, so a missing scope matches the
        // empty column.
        QCOMPARE(got ? QString::fromUtf8(kjson::serialize(*got)) : QString(), scope);
    }

    void smallRules()
    {
        // The largest accepted id is 9999999999; one more is refused, and so is 0. The bound lies
        // above the 32-bit range, so the parameter needs a 64-bit type.
        QVERIFY(DaskelPrivateAssetScreen::validSelection("license-back", 9999999999));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection("license-back", 10000000000));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection("Staff", 1));
        QVERIFY(!DaskelPrivateAssetScreen::validSelection("staff", 0));
        QCOMPARE(AiScreenTvScreen::keyOf("opsmap"), QString("ai-operating-map"));
        // An unknown name falls back to a default key instead of giving an empty one.
        QCOMPARE(AiScreenTvScreen::keyOf("x"), QString("dadi_ai_office_v2"));
        kjson::Object item;
        item["route"] = "monthly_pl:2025";
        QVERIFY(kIsRetiredMonthlyPl(item));
        // item is reused, so what is not set again stays. With the route now "reports", the url
        // alone has to make it match.
        item["route"] = "reports";
        item["url"] = "https://acme.brisel.test/system/modules/reports/relatorio_mensal_pl/";
        QVERIFY(kIsRetiredMonthlyPl(item));
        // A shared beginning is not enough: the url now continues with _old.php after
        // relatorio_mensal_pl and must not match.
        item["url"] = "/modules/reports/relatorio_mensal_pl_old.php";
        QVERIFY(!kIsRetiredMonthlyPl(item));
    }

    // The quick split of a query without escapes gives what QUrlQuery gives, null and empty
    // names and values alike; queries with escapes go through QUrlQuery itself.
    void queryItemsAsQUrlQueryGives_data()
    {
        QTest::addColumn<QString>("link");
        // The cases cover a missing and an empty query, names without =, empty and repeated names,
        // stray & signs, and characters such as + and ; that do not split or change anything. The
        // link doubles as the row's name.
        for (const char *link :
             {"/p", "/p?", "/p?a=1", "/p?b=2&a=1&b=3", "/p?a", "/p?a=", "/p?=x", "/p?&&a=1&",
              "/p?a==b&c=d=e", "/p?a+b=c+d;e", "/p?x=%41%26&y=%3D", "/p?q=%C3%A9", "/p?q=é",
              "/p?a=1#f", "/p?a=1&a=", "https://h.example/p?id=7&tv=1", "/p?@=:/?!$'()*,"})
            QTest::newRow(link) << QString::fromUtf8(link);
    }
    void queryItemsAsQUrlQueryGives()
    {
        QFETCH(QString, link);
        // StrictMode makes a malformed link invalid instead of repairing it, so both sides split
        // the text as the row gives it.
        const QUrl url(link, QUrl::StrictMode);
        QVERIFY(url.isValid());
        // Decoding comes after splitting: in x=%41%26&y=%3D the %26 does not end the item, so x is
        // A& and y is =.
        const QList<std::pair<QString, QString>> expected =
            QUrlQuery(url).queryItems(QUrl::FullyDecoded);
        const QList<std::pair<QString, QString>> items = kQueryItems(url);
        QCOMPARE(items, expected);
        // The comparison above cannot tell null from empty, so both strings of each pair are
        // checked again. It returns on a mismatch, so the sizes are equal here and the index fits
        // both lists.
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i).first.isNull(), expected.at(i).first.isNull());
            QCOMPARE(items.at(i).second.isNull(), expected.at(i).second.isNull());
        }
    }
};

// The class is declared in a .cpp, so its .moc has to be included below; without it the functions
// that Q_OBJECT declares stay undefined and linking fails.
QTEST_MAIN(TestWebNativeRoute)
#include "tst_web_native_route.moc"
