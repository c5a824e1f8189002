#include "sample_workspace.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/reports/report_center_screen.h"
#include "screens/reports/report_panel.h"
#include "screens/reports/reports_screen.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/snack_bar.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kPagePath = QStringLiteral("/api/mobile/brisel/v1/reports_page.php");

// A page of one folder with the ids given, page `page` of `pages`.
QByteArray pageJson(const QString &folder, const QList<int> &ids, int page = 1, int pages = 1)
{
    QStringList items;
    for (int id : ids)
        items.append(QStringLiteral(R"({"id":%1,"subject":"%2 %1"})").arg(id).arg(folder));
    return QStringLiteral(R"({"ok":true,"title":"My reports","labels":{"empty":"Nothing"},)"
                          R"("folders":[{"key":"sent","label":"Sent","count":3},)"
                          R"({"key":"closed","label":"Closed","count":1}],)"
                          R"("items":[%1],"page":%2,"total_pages":%3})")
        .arg(items.join(QLatin1Char(',')))
        .arg(page)
        .arg(pages)
        .toUtf8();
}

QList<qint64> shownIds(const ReportsScreen *screen)
{
    QList<qint64> ids;
    for (const kjson::Object &item : screen->items())
        ids.append(kjson::integer(item, "id"));
    return ids;
}

} // namespace

class TstReportsScreen : public QObject {
    Q_OBJECT
private:
    // The tab's screen as the shell makes it, shown in the test window.
    static ReportsScreen *open()
    {
        auto *screen = qobject_cast<ReportsScreen *>(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
        if (!screen)
            return nullptr;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QPointer<ReportsScreen> guard(screen);
        if (!kWaitFor([&] { return guard && guard->page().has_value(); }))
            return nullptr;
        return screen;
    }

    static QPushButton *button(ReportsScreen *screen, const QString &name)
    {
        return screen->findChild<QPushButton *>(name);
    }

private Q_SLOTS:
    void sampleFoldersPagesAndSearch()
    {
        KScreenTestEnv env;
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QCOMPARE(screen->items().size(), 8);
        QVERIFY(button(screen, QStringLiteral("reports_folder_sent"))->isChecked());
        QVERIFY(button(screen, QStringLiteral("reports_panel")));

        // Load more appends page 2, the last one.
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        QTest::mouseClick(button(screen, QStringLiteral("reports-load-more")), Qt::LeftButton);
        QVERIFY(shown.wait());
        QCOMPARE(screen->items().size(), 12);
        QCOMPARE(screen->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^reports-card-\\d+$"))).size(), 12);
        QCOMPARE(screen->query().page, 2);
        QVERIFY(!button(screen, QStringLiteral("reports-load-more")));

        // The awaiting folder: amber reports with check boxes; a new folder starts at page 1.
        QTest::mouseClick(button(screen, QStringLiteral("reports_folder_awaiting")), Qt::LeftButton);
        QVERIFY(shown.wait());
        QCOMPARE(screen->query().page, 1);
        QCOMPARE(shownIds(screen), (QList<qint64>{12, 15, 16}));
        QVERIFY(screen->findChild<QCheckBox *>(QStringLiteral("reports-select-15")));
        // The last word from someone else shows their initial avatar; my own last word none.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("reports-avatar-12"))->accessibleName(),
                 QStringLiteral("Kenji Sato"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("reports-avatar-15")));

        // A search with no match shows the page's empty text.
        screen->searchField()->setText(QStringLiteral("no such report"));
        QTest::keyClick(screen->searchField(), Qt::Key_Return);
        QVERIFY(shown.wait());
        QVERIFY(screen->items().isEmpty());
        auto *empty = screen->findChild<QLabel *>(QStringLiteral("reports-empty"));
        QVERIFY(empty);
        QCOMPARE(empty->text(), QStringLiteral("No reports here."));
    }

    void aThousandPixelWindowShowsTheRailAndTheTable()
    {
        KScreenTestEnv env(QSize(1000, 900));
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(screen->wide());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports_wide")));
        QWidget *rail = screen->findChild<QWidget *>(QStringLiteral("reports-rail"));
        QVERIFY(rail && rail->findChild<QPushButton *>(QStringLiteral("reports_folder_sent")));
        QWidget *table = screen->findChild<QWidget *>(QStringLiteral("reports_table"));
        QVERIFY(table);
        QStringList heads;
        for (QLabel *label : table->findChild<QWidget *>(QStringLiteral("reports_table_head"))->findChildren<QLabel *>())
            heads.append(label->text());
        QCOMPARE(heads, (QStringList{QStringLiteral("#"), QStringLiteral("Subject"), QStringLiteral("Type"),
                                     QStringLiteral("Status"), QStringLiteral("Updated")}));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("reports-card-12")));
        // A report waiting for the user is amber; a row opens it like a card.
        QWidget *amber = table->findChild<QWidget *>(QStringLiteral("reports-row-12"));
        QVERIFY(amber);
        QCOMPARE(amber->grab().toImage().pixelColor(amber->width() / 2, amber->height() - 3), QColor(0xFF, 0xFB, 0xEB));

        // One pixel narrower: cards.
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        env.window->resize(999, 900);
        env.navigator->resize(999, 900);
        QVERIFY(kWaitFor([&] { return !screen->wide(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports-card-12")));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("reports_table")));
        QCOMPARE(shown.size(), 0);
    }

    void bulkConfirmationGoesOneByOneAndKeepsTheRefused()
    {
        KScreenTestEnv env;
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        screen->setFolder(QStringLiteral("awaiting"));
        QVERIFY(shown.wait());
        // "Select all" takes every confirmable report and, pressed again, gives them back.
        QTest::mouseClick(button(screen, QStringLiteral("reports-select-all")), Qt::LeftButton);
        QCOMPARE(screen->selected(), (QSet<qint64>{12, 15, 16}));
        QTest::mouseClick(button(screen, QStringLiteral("reports-select-all")), Qt::LeftButton);
        QVERIFY(screen->selected().isEmpty());
        for (qint64 id : {16, 12, 15})
            screen->findChild<QCheckBox *>(QStringLiteral("reports-select-%1").arg(id))->setChecked(true);
        QCOMPARE(screen->selected().size(), 3);
        auto *count = screen->findChild<QLabel *>(QStringLiteral("reports-bulk-count"));
        QVERIFY(count);
        QCOMPARE(count->text(), QStringLiteral("3 selected"));

        QSignalSpy done(screen, &ReportsScreen::bulkDone);
        QTest::mouseClick(button(screen, QStringLiteral("reports-bulk-confirm")), Qt::LeftButton);
        QLabel *question = nullptr;
        QVERIFY(kWaitFor([&] {
            question = env.window->findChild<QLabel *>(QStringLiteral("reports-bulk-question"));
            return question && question->isVisible();
        }));
        QCOMPARE(question->text(), QStringLiteral("Confirm 3 reports?"));
        QTest::mouseClick(env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-ok")), Qt::LeftButton);
        QVERIFY(done.wait());

        // 16 is refused: it stays selected, the red bar counts both outcomes.
        QCOMPARE(screen->selected(), (QSet<qint64>{16}));
        KSnackBar *bar = KSnackBar::current(screen);
        QVERIFY(bar);
        QCOMPARE(bar->text(), QStringLiteral("2 confirmed\n1 failed"));
        QCOMPARE(bar->tone(), KSnackTone::Failure);
        QVERIFY(kWaitFor([&] { return shownIds(screen) == QList<qint64>{16}; }));
    }

    void cancellingTheQuestionConfirmsNothing()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1, 2})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        screen->setSelected(2, true);
        kDetach(screen->confirmSelected(), QStringLiteral("test"));
        QPushButton *cancel = nullptr;
        QVERIFY(kWaitFor([&] {
            cancel = env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-cancel"));
            return cancel && cancel->isVisible();
        }));
        QTest::mouseClick(cancel, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !env.window->findChild<QPushButton *>(QStringLiteral("reports-bulk-cancel")); }));
        kDrainEvents();
        QVERIFY(env.server->requestsTo(QStringLiteral("/api/mobile/brisel/v1/report_view_page.php")).isEmpty());
        QCOMPARE(screen->selected(), (QSet<qint64>{2}));
    }

    void filtersLoadOnlyOnApplyAndClearSendsTheFolderAlone()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        screen->setFolder(QStringLiteral("closed"));
        QVERIFY(kWaitFor([&] { return !screen->isLoading(); }));
        QTest::mouseClick(button(screen, QStringLiteral("reports-filters")), Qt::LeftButton);
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports-filter-card")));
        const qsizetype asked = env.server->requestsTo(kPagePath).size();

        screen->setDraftType(QStringLiteral("bug"));
        screen->setDraftDate(false, QStringLiteral("2024-03-07"));
        kDrainEvents();
        QCOMPARE(env.server->requestsTo(kPagePath).size(), asked);
        QCOMPARE(button(screen, QStringLiteral("reports-filter-from"))->text(), QStringLiteral("2024/03/07"));
        QCOMPARE(button(screen, QStringLiteral("reports-filter-to"))->text(), QStringLiteral("—"));

        screen->searchField()->setText(QStringLiteral(" press "));
        QTest::mouseClick(button(screen, QStringLiteral("reports-filter-apply")), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kPagePath).size() == asked + 1; }));
        QCOMPARE(env.server->lastTo(kPagePath)->target,
                 QByteArray("/api/mobile/brisel/v1/reports_page.php?folder=closed&q=press&ftype=bug&dfrom=2024-03-07"
                            "&page=1&translation_watch=1&ui_lang=en&tenant=acme"));
        QVERIFY(kWaitFor([&] { return !screen->isLoading(); }));

        QTest::mouseClick(button(screen, QStringLiteral("reports-filter-clear")), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return env.server->requestsTo(kPagePath).size() == asked + 2; }));
        QCOMPARE(env.server->lastTo(kPagePath)->target,
                 QByteArray("/api/mobile/brisel/v1/reports_page.php?folder=closed&page=1&translation_watch=1"
                            "&ui_lang=en&tenant=acme"));
        QVERIFY(screen->searchField()->text().isEmpty());
        QVERIFY(kWaitFor([&] { return !screen->isLoading(); }));
        QVERIFY(screen->filtersOpen());
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("reports-filter-card")));
    }

    void theDatePickerKeepsToItsRange()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        screen->setDraftDate(true, QStringLiteral("2019-05-01"));
        kDetach(screen->pickDate(true), QStringLiteral("test"));
        QCalendarWidget *calendar = nullptr;
        QVERIFY(kWaitFor([&] {
            calendar = env.window->findChild<QCalendarWidget *>(QStringLiteral("reports-date-calendar"));
            return calendar && calendar->isVisible();
        }));
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate().addDays(30));
        QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 1));
        Q_EMIT calendar->clicked(QDate(2024, 3, 7));
        QVERIFY(kWaitFor([&] { return screen->draft().to == QStringLiteral("2024-03-07"); }));
        QVERIFY(screen->query().to.isEmpty());
    }

    void theCenterSwitchEmbedsTheReportCenter()
    {
        KScreenTestEnv env;
        QByteArray page = pageJson(QStringLiteral("sent"), {1});
        page.chop(1);
        page += R"(,"center":{"mine_label":"Mine","label":"Report center"}})";
        env.server->on("GET", kPagePath, KScript::json(200, page));
        const QString centerPath = QStringLiteral("/api/mobile/brisel/v1/report_center_page.php");
        env.server->on("GET", centerPath, KScript::json(200, R"({"ok":true,"items":[],"page":1,"total_pages":1})"));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        auto *toggle = screen->findChild<KSegmented *>(QStringLiteral("reports-center-switch"));
        QVERIFY(toggle);
        QVERIFY2(screen->page()->center.has_value(), page.constData());
        QVERIFY(toggle->isVisible());
        QCOMPARE(toggle->selected(), QStringLiteral("mine"));
        QVERIFY(toggle->findChild<QWidget *>() != nullptr);
        const qsizetype asked = env.server->requestsTo(kPagePath).size();

        screen->setSide(QStringLiteral("center"));
        auto *center = qobject_cast<ReportCenterScreen *>(screen->center());
        QVERIFY(center && center->isVisible() && center->embedded());
        QVERIFY(kWaitFor([&] { return center->page().has_value(); }));
        QCOMPARE(env.server->lastTo(centerPath)->target,
                 QByteArray("/api/mobile/brisel/v1/report_center_page.php?page=1&translation_watch=1"
                            "&ui_lang=en&tenant=acme"));

        center->mine();
        QCOMPARE(screen->side(), QStringLiteral("mine"));
        QVERIFY(!center->isVisible());
        kDrainEvents();
        QCOMPARE(env.server->requestsTo(kPagePath).size(), asked);
    }

    void aPageWithoutCenterHasNoSwitch()
    {
        KScreenTestEnv env;
        env.server->on("GET", kPagePath, KScript::json(200, pageJson(QStringLiteral("sent"), {1})));
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QVERIFY(!screen->findChild<KSegmented *>(QStringLiteral("reports-center-switch"))->isVisible());
    }

    void closingThePanelReloadsTheListQuietlyOnce()
    {
        KScreenTestEnv env(QSize(1000, 900));
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        ReportsScreen *screen = open();
        QVERIFY(screen);
        QSignalSpy shown(screen, &ReportsScreen::pageShown);
        const int loads = screen->loadSeq();
        QTest::mouseClick(button(screen, QStringLiteral("reports_panel")), Qt::LeftButton);
        KReportPanel *panel = nullptr;
        QVERIFY(kWaitFor([&] { return (panel = env.window->findChild<KReportPanel *>()) != nullptr; }));
        kDrainEvents();
        QCOMPARE(screen->loadSeq(), loads);
        panel->close();
        QVERIFY(shown.wait());
        QCOMPARE(screen->loadSeq(), loads + 1);
        QVERIFY(!screen->showsFailure());
    }

    void theLatestFolderWinsAndAFailedReloadKeepsTheList()
    {
        KScreenTestEnv env;
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        env.server->onRaw("GET", kPagePath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.append(std::move(exchange));
        });
        auto *screen = qobject_cast<ReportsScreen *>(KScreenRegistry::make(QStringLiteral("ReportsScreen")));
        QVERIFY(screen);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.takeFirst()->respondJson(200, pageJson(QStringLiteral("sent"), {1, 2, 3}));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 3; }));

        // Two folders asked quickly: the first answer arrives last and is dropped.
        screen->setFolder(QStringLiteral("closed"));
        screen->setFolder(QStringLiteral("sent"));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(held.at(0)->request().target,
                 QByteArray("/api/mobile/brisel/v1/reports_page.php?folder=closed&page=1&translation_watch=1"
                            "&ui_lang=en&tenant=acme"));
        held.at(1)->respondJson(200, pageJson(QStringLiteral("sent"), {4}));
        QVERIFY(kWaitFor([&] { return shownIds(screen) == QList<qint64>{4}; }));
        held.at(0)->respondJson(200, pageJson(QStringLiteral("closed"), {9}));
        kDrainEvents();
        QCOMPARE(shownIds(screen), QList<qint64>{4});
        QCOMPARE(screen->query().folder, QStringLiteral("sent"));
        held.clear();

        // A quiet reload that fails keeps the list and shows nothing.
        screen->refresh();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held.takeFirst()->respondJson(500, QByteArray(R"({"ok":false})"));
        QVERIFY(kWaitFor([&] { return !screen->isLoading(); }));
        kDrainEvents();
        QCOMPARE(shownIds(screen), QList<qint64>{4});
        QVERIFY(!screen->showsFailure());
        QVERIFY(!KSnackBar::current(screen));
    }
};

QTEST_MAIN(TstReportsScreen)
#include "tst_reports_screen.moc"
