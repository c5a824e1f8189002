/*
 * Exercises the tabs of a ticket screen in two ways: helper functions are fed parsed JSON
 * directly, and whole screens are pushed on a navigator and fed by a local HTTP server. Most
 * screen tests call startEnv(), fill m_answer and then call open(), which waits for the load and
 * selects a tab. The server serialises m_answer at each request, so a test changes that object and
 * calls reload() to make the screen follow. Widgets are found by object name, so renaming one in
 * the screens breaks the checks here. The environment is dropped after each test function, while
 * m_answer stays until it is assigned again.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "dadi/dadi_theme.h"
#include "dadi/model/dadi_api.h"
#include "dadi/station_helpers.h"
#include "screens/dadi_ticket/ticket_files_tab.h"
#include "screens/dadi_ticket/ticket_history_tab.h"
#include "screens/dadi_ticket/ticket_materials_tab.h"
#include "screens/dadi_ticket/ticket_rows.h"
#include "screens/dadi_ticket/ticket_screen.h"
#include "screens/work_orders/gyoumu_case_files.h"
#include "ui/image/image.h"
#include "ui/kit/kit_style.h"
#include "viewers/file_viewer_screen.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

namespace {

const QString kTicketPath = QStringLiteral("/api/mobile/v1/station.php");
// Serves both the description of a file and, with raw=1, its bytes, as the handler in
// aWholeOrder() shows. filesTab() counts the requests to it.
const QString kFilePath = QStringLiteral("/api/mobile/brisel/v1/project_file.php");

// Expects well-formed JSON with an object at the top, since the result is dereferenced straight
// away. It returns by value, so the object outlives the temporary parse result. A bare array has
// to be wrapped in an object first, as stationFiles() does with "s".
kjson::Object parsed(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

QList<kjson::Object> list(const char *json)
{
    // Kept in a named variable because dadiTl() takes its address; a temporary would have none to
    // give.
    const kjson::Value parsedList = *kjson::parse(QByteArray(json));
    return dadiTl(&parsedList);
}

/// Order 1003 with a few of everything the tabs show.
kjson::Object baseAnswer()
{
    // Several fields come in more than one JSON type, and tests below depend on it: `active` is
    // true, "true" and 1, a filter is the number 5, sizes are 180, "2048" and "big", and ids are
    // 9, "10" and 0. The numbers of entries matter too: 3 time lines, 2 history entries, 3
    // materials and 4 files, of which 3 have a viewable id.
    return parsed(R"({"ok":true,"ticket":{"id":1003,"ref":"OS-1003","title":"Suporte"},
      "labels":{},"steps":[{"key":"cut","label":"Corte","is_station_focus":true}],
      "time_report":[
        {"day":"17/12","person":{"name":"Ana Souza","photo":""},"production":"2h","justified":"5min","active":true},
        {"day":"16/12","production":"1h","justified":"","active":"true"},
        {"day":"15/12","person":{"name":"Rui"},"production":"3h","justified":"","active":1}],
      "history":[
        {"actor":"Ana","action":"pause","action_label":"Pausa","step":"Corte","notes":"Sem chapa","source":"tablet","at_label":"07/03 14:05"},
        {"actor":"Ana","action":"start","action_label":"Início","step":"Corte","at_label":"07/03 08:00"}],
      "material_filters":[{"key":"all","label":"Todos","count":3},{"key":"steel","label":"Aço","count":"1"},
        {"key":"none","label":"Nada","count":0}],
      "materials":[
        {"name":"Chapa 4,5","photo":"/uploads/records/missing.jpg","filters":["steel"],"qty_label":"6 chapas",
         "spec":"Chapa 4,5","sku":"CH-45","facts":[{"label":"Peso","value":"254 kg"},{"label":"Lote","value":"L-7"},{"label":"Cert.","value":"Sim"}],
         "usage":[],"usage_empty":"Nunca usado","notes":"Prateleira B","factory_note":"Separar"},
        {"name":"Tubo 50","filters":[5],"qty_label":"18 barras","usage":[{"by":"","process":"","at":""}]},
        {"name":"Arame","qty_label":"2 rolos"}],
      "files":[
        {"id":9,"label":"Corte","name":"corte.dxf","preview":"cad","size":180,"created_label":"12/12","download_url":"/files/9.dxf","url":"/other/9"},
        {"id":"10","name":"portao.pdf","preview":"pdf","size":"2048","created_label":"12/12","url":"/files/10.pdf"},
        {"id":11,"label":"Foto","name":"Foto","preview":"image","size":"big"},
        {"id":0,"label":"Modelo","name":"suporte.dwg","ext":"dwg","size_label":"2 MB","type_label":"CAD",
         "created_label":"11/12","description":"Original"}]})");
}

} // namespace

/// The ticket's time, history, materials and files tabs, the business case's materials and
/// drawings and the station's process files, on a ticket screen against a loopback workspace.
class TestTicketTabs : public QObject {
    Q_OBJECT
private:
    // Owns the window, the navigator and the server. It is null in tests that only call helper
    // functions.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Qt Test runs all test functions on one object and cleanup() leaves this field alone, so each
    // test that serves it assigns it before opening a screen. Otherwise it would start with the
    // previous test's changes.
    kjson::Object m_answer;

    // The default size is a narrow, phone-like window; tests of the three-column grid or of the
    // dialog pass a wider one. The "pt" language is what makes the built-in texts, such as "Nada
    // por aqui", come out in Portuguese.
    void startEnv(QSize size = QSize(420, 860))
    {
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, "pt");
        // The handler reads m_answer when a request arrives, not when it is registered. That is
        // why m_answer may be filled after startEnv() and changed again before a reload().
        m_env->server->on("GET", kTicketPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, kjson::serialize(m_answer));
        });
    }
    // Needs a running environment and a filled m_answer. `step` is passed on as the screen's step
    // argument, from which stationFiles() gets its station keys.
    DadiTicketScreen *open(const QString &tab, const QString &step = {})
    {
        auto *screen = new DadiTicketScreen(DadiApi::instance(), DadiS("pt"), 1003, step);
        kDetach(m_env->navigator->push(dadiThemed(screen)), "ticket");
        // An error ends the wait as well as a page does, so a failed load shows at once in the
        // caller's widget checks instead of using up the whole timeout.
        kWaitFor([&] { return screen->page() || screen->error(); });
        screen->selectTab(tab);
        return screen;
    }
    // Finds the first child of that name and type which is not hidden inside `root`. isVisibleTo()
    // looks only at the widgets up to `root`, so the result does not depend on the window itself
    // being on screen. Hidden children of the same name are skipped, and null means that none is
    // shown.
    template <typename T>
    T *shown(const QWidget *root, const QString &name)
    {
        for (T *found : root->findChildren<T *>(name)) {
            if (found->isVisibleTo(root))
                return found;
        }
        return nullptr;
    }
    QString text(const QWidget *root, const QString &name)
    {
        auto *label = shown<QLabel>(root, name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    qsizetype fileRequests() const { return m_env->server->requestsTo(kFilePath).size(); }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a check has failed
    // and returned early, so no window or server reaches the next test.
    void cleanup() { m_env.reset(); }

    // Badge colours by action, and the footer of who, where and when.
    void historyPieces()
    {
        // The last row, "Pause" with a capital, gets the colours of "start" and not those of
        // "pause": actions are matched by exact case, and one that is not recognised takes the
        // blue pair.
        const QList<std::tuple<QString, QColor, QColor>> colours{
            {"pause", QColor("#997404"), QColor("#FFF3CD")},
            {"complete", QColor("#0A3622"), QColor("#D1E7DD")},
            {"problem", QColor("#DC3545"), QColor("#F8D7DA")},
            {"reset", QColor("#41464B"), QColor("#E2E3E5")},
            {"start", QColor("#0D6EFD"), QColor("#CFE2FF")},
            {"Pause", QColor("#0D6EFD"), QColor("#CFE2FF")}};
        for (const auto &[action, text, ground] : colours) {
            QCOMPARE(dadiActionColours(action).fg, text);
            QCOMPARE(dadiActionColours(action).bg, ground);
        }
        // Goes through fromJson() so that missing, null and empty fields are tested as they arrive
        // in an answer.
        const auto footer = [](const char *json) {
            return dadiHistoryFooter(DadiTicketHistoryEntry::fromJson(parsed(json)));
        };
        QCOMPARE(footer(R"({"actor":"Ana","source":"tablet","at_label":"07/03 14:05"})"),
                 QString("Ana  ·  tablet  ·  07/03 14:05"));
        // Without a source its separator goes too: the result has one "·" between the two
        // remaining parts, not two in a row.
        QCOMPARE(footer(R"({"actor":"Ana","at_label":"07/03 14:05"})"),
                 QString("Ana  ·  07/03 14:05"));
        // The action is no part of the footer, so an entry holding nothing else gives an empty
        // text without separators.
        QCOMPARE(footer(R"({"actor":"","source":null,"action":"pause"})"), QString());
    }

    // Entries in answer order, with their heights; no entries show the label, else "Nada por aqui".
    void badgesPaintAsTheyDid_data()
    {
        // Each row runs the painting test once. "light" takes the branch with a border, the other
        // tones take their colours from dadiBsTone(), and the Japanese text checks that the size
        // follows glyphs outside the Latin range.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tone");
        QTest::newRow("light") << QStringLiteral("08:30") << QStringLiteral("light");
        QTest::newRow("primary") << QStringLiteral("2h 15m") << QStringLiteral("primary");
        QTest::newRow("japanese") << QStringLiteral("作業中") << QStringLiteral("success");
    }
    void badgesPaintAsTheyDid()
    {
        // The history's badges: a rounded rectangle of corners 6 half a pixel inside (a light
        // one under a 1-pixel border), the text 8 from the start, whole.
        QFETCH(QString, text);
        QFETCH(QString, tone);
        const QSize size = dadirow::badgeSize(text);
        // Two spare pixels on each side: the badge is drawn at (2, 2), so paint that spills over
        // its edge lands in the image and makes the comparison fail instead of being clipped away.
        QImage before(size + QSize(4, 4), QImage::Format_ARGB32_Premultiplied);
        before.fill(Qt::white);
        // Copied after the fill, so both images start with the same format and the same white
        // pixels. A new QImage is uninitialised, and painting on one copy detaches it from the
        // other.
        QImage after = before;
        {
            // The inner block ends the painter before its image is read; the second painting below
            // is scoped in the same way.
            QPainter p(&before);
            p.setRenderHint(QPainter::Antialiasing);
            const bool light = tone == QLatin1String("light");
            // The light tone is spelled out here and not taken from dadiBsTone(), because its
            // border is a part of the expected look.
            const KToneColors colours =
                light ? KToneColors{KRole::kFloorInk, KRole::kSurfaceSubtle, KRole::kBorder}
                      : dadiBsTone(tone);
            const QRect rect(QPoint(2, 2), size);
            p.setPen(light ? QPen(KRole::kBorder, 1) : QPen(Qt::NoPen));
            p.setBrush(colours.bg);
            // A 1-pixel pen is centred on the outline, so the half-pixel inset makes the border
            // cover whole pixels. With the outline on the pixel edge, antialiasing would spread it
            // over two pixels.
            p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
            p.setPen(colours.fg);
            p.setFont(KKitStyle::font(12, QFont::Bold));
            p.drawText(rect.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        }
        {
            QPainter p(&after);
            p.setRenderHint(QPainter::Antialiasing);
            // The return value has to equal the width given by badgeSize(), so that measuring a
            // badge and painting it agree.
            QCOMPARE(dadirow::paintBadge(p, QPoint(2, 2), text, tone), size.width());
        }
        // Compares every pixel, margin included; a change of font, inset or colour on one side
        // only is enough to fail.
        QCOMPARE(after, before);
    }

    void historyTab()
    {
        startEnv();
        m_answer = baseAnswer();
        DadiTicketScreen *screen = open("history");
        // The lookup goes by DadiRowList, since a class template cannot carry its own Q_OBJECT.
        // The cast is not checked at run time, so the object name and the entry type must belong
        // together. A null result stays null and is caught by the next check.
        auto *rows = static_cast<DadiRows<DadiTicketHistoryEntry> *>(
            shown<DadiRowList>(screen, "dadi-history-rows"));
        QVERIFY(rows);
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->row(0).action, QString("pause"));
        // The note makes the first card taller.
        QTRY_VERIFY(rows->width() > 0);
        QVERIFY(rows->rowRect(0).height() > rows->rowRect(1).height());
        // QRect::bottom() is the last row of pixels inside the rectangle, so +1 gives the first
        // one below it, and 8 is the gap between cards. A first card at top 0 with height 60 has
        // bottom 59 and puts the next card at 68.
        QCOMPARE(rows->rowRect(1).top(), rows->rowRect(0).bottom() + 1 + 8);
        // The gap stands only between cards: the list ends right below the last one.
        QCOMPARE(rows->height(), rows->rowRect(1).bottom() + 1);

        // An empty array must replace the list by a label. `labels` is still an empty object at
        // this point, so the built-in text appears first.
        m_answer["history"] = kjson::Array();
        screen->reload();
        QTRY_VERIFY(!shown<DadiRowList>(screen, "dadi-history-rows"));
        QCOMPARE(text(screen, "dadi-history-empty"), QString("Nada por aqui"));
        m_answer["labels"] = parsed(R"({"history_empty":"Sem histórico"})");
        screen->reload();
        // Polled and not compared once, because the label of the previous answer is still in place
        // until the reload has finished.
        QTRY_COMPARE(text(screen, "dadi-history-empty"), QString("Sem histórico"));
    }

    // Only the boolean true shows "●"; the heading box shows with both labels empty.
    void timeTab()
    {
        const QList<DadiTicketTimeLine> entries = DadiTicketPage::fromJson(baseAnswer()).timeReport;
        QCOMPARE(dadiTimeBadges(entries.at(0)), QStringList({"⏱ 2h", "✎ 5min", "●"}));
        // "active" is the text "true" here, so no dot is added. The empty `justified` still gives
        // its badge, with nothing after the pencil.
        QCOMPARE(dadiTimeBadges(entries.at(1)), QStringList({"⏱ 1h", "✎ "}));
        // The number 1 does not count as true either, which leaves the two time badges.
        QCOMPARE(dadiTimeBadges(entries.at(2)).size(), 2);

        startEnv();
        m_answer = baseAnswer();
        DadiTicketScreen *screen = open("time");
        QVERIFY(shown<QWidget>(screen, "dadi-time-heading"));
        QCOMPARE(text(screen, "dadi-time-title"), QString());
        QVERIFY(!shown<QLabel>(screen, "dadi-time-desc"));
        auto *rows = static_cast<DadiRows<DadiTicketTimeLine> *>(
            shown<DadiRowList>(screen, "dadi-time-rows"));
        QVERIFY(rows);
        QStringList days;
        for (int i = 0; i < rows->count(); ++i)
            days << rows->row(i).day;
        QCOMPARE(days, QStringList({"17/12", "16/12", "15/12"}));
        // The rows paint, the one without a person included.
        QImage image(rows->size() * 2, QImage::Format_ARGB32_Premultiplied);
        // With twice the pixels and a ratio of 2 the image has the same logical size as the list,
        // so render() covers the three rows and lastPainted() can count them all.
        image.setDevicePixelRatio(2);
        image.fill(Qt::transparent);
        rows->render(&image);
        QCOMPARE(rows->lastPainted(), 3);

        m_answer["time_report"] = kjson::Array();
        m_answer["labels"] = parsed(R"({"trp_title":"Horas","trp_desc":"Por pessoa"})");
        screen->reload();
        // Waits for the new description, which was absent before the reload; once it is there, the
        // title and the empty text can be compared directly.
        QTRY_COMPARE(text(screen, "dadi-time-desc"), QString("Por pessoa"));
        QCOMPARE(text(screen, "dadi-time-title"), QString("Horas"));
        QCOMPARE(text(screen, "dadi-time-empty"), QString("Nada por aqui"));
    }

    // "all" shows everything; other keys only texts in `filters`, never numbers.
    void visibleMaterials()
    {
        QList<DadiTicketMaterial> materials;
        for (const kjson::Object &material : list(R"([
          {"name":"a","filters":["steel","5"]},{"name":"b"},{"name":"c","filters":[5,"x"]},
          {"name":"d","filters":null},{"name":"e","filters":"steel"}])"))
            materials.append(DadiTicketMaterial::fromJson(material));
        // Key "5" finds only "a", which holds the text "5"; the number 5 in "c" is ignored, yet
        // the "x" beside it still counts. "e" has a plain text instead of an array and so matches
        // no key but "all".
        const QList<std::pair<QString, QStringList>> cases{{"all", {"a", "b", "c", "d", "e"}},
                                                           {"steel", {"a"}},
                                                           {"5", {"a"}},
                                                           {"x", {"c"}},
                                                           {"nobody", {}}};
        for (const auto &[key, names] : cases) {
            QStringList got;
            for (const DadiTicketMaterial &m : dadiVisibleMaterials(materials, key))
                got << m.name;
            QCOMPARE(got, names);
        }
    }

    // The second line of a row: late arrival red and bold, else grey; an empty use is an item.
    void materialItems()
    {
        using Kind = DadiMaterialItem::Kind;
        // Only the boolean true marks a late arrival; the text "true" stays grey, as do false and
        // a missing field.
        const QList<std::pair<const char *, Kind>> etas{
            {R"({"eta":"15/12","eta_late":true})", Kind::Late},
            {R"({"eta":"15/12","eta_late":"true"})", Kind::Grey},
            {R"({"eta":"15/12","eta_late":false})", Kind::Grey},
            {R"({"eta":"15/12"})", Kind::Grey}};
        for (const auto &[json, kind] : etas) {
            const QList<DadiMaterialItem> items =
                dadiMaterialItems(DadiTicketMaterial::fromJson(parsed(json)));
            // The JSON gives nothing but the arrival, yet one item stands before it, which is why
            // the date is looked up at index 1.
            QCOMPARE(items.size(), 2);
            QCOMPARE(items.at(1).text, QString("15/12"));
            QVERIFY(items.at(1).kind == kind);
        }
        const QList<DadiMaterialItem> items = dadiMaterialItems(DadiTicketMaterial::fromJson(parsed(
            R"({"state":{"label":"Pedido","tone":"warning"},"qty_label":"6","stock_detail":"14",
                "usage":[{"by":"","process":"","at":""},{"by":"Ana","at":"17/12"}]})")));
        QStringList texts;
        for (const DadiMaterialItem &item : items)
            texts << item.text;
        // The order is state, quantity, stock and then the uses; without an `eta` no item is made
        // for it. The use with three empty fields keeps its place as an empty text, and the one
        // without a process joins only its two filled fields.
        QCOMPARE(texts, QStringList({"Pedido", "6", "14", "", "Ana · 17/12"}));
        QVERIFY(items.at(0).kind == Kind::Pill);
        QCOMPARE(items.at(0).tone, QString("warning"));
        QVERIFY(items.at(2).kind == Kind::Grey);
    }

    // A filter press rebuilds the rows; a key no material carries keeps the header and shows
    // the empty text, and stays selected after a reload.
    void materialsFilter()
    {
        startEnv();
        m_answer = baseAnswer();
        DadiTicketScreen *screen = open("materials");
        auto *tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab");
        QVERIFY(tab);
        // The filter with a count of 0 gets a button too. The buttons follow the order of
        // `material_filters`: 0 is "all", 1 is "steel" and 2 is "none".
        QCOMPARE(tab->filterButtons().size(), 3);
        QVERIFY(tab->filterButtons().at(0)->isChecked());
        QCOMPARE(tab->rows()->count(), 3);
        // Each press builds the tab again.
        auto press = [&](int index) {
            // A QPointer becomes null once the old tab is destroyed. The comparison below
            // therefore still tells the two apart if the new tab happens to be created at the same
            // address.
            const QPointer<DadiMaterialsTab> old = tab;
            QTest::mouseClick(tab->filterButtons().at(index), Qt::LeftButton);
            return kWaitFor([&] {
                // `tab` is captured by reference, so after a press the checks that follow read the
                // new tab and not the replaced one.
                tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab");
                return tab && tab != old;
            });
        };
        QVERIFY(press(1));
        QCOMPARE(screen->materialFilter(), QString("steel"));
        QVERIFY(tab->filterButtons().at(1)->isChecked());
        QVERIFY(!tab->filterButtons().at(0)->isChecked());
        // Only "Chapa 4,5" carries the text "steel": the filter of "Tubo 50" is a number and
        // "Arame" has none.
        QCOMPARE(tab->rows()->count(), 1);

        QVERIFY(press(2));
        QVERIFY(tab->filterButtons().at(2)->isChecked());
        // With no match there is no row list at all, so rows() is null and must be checked before
        // use; emptyLabel() takes its place.
        QVERIFY(!tab->rows());
        QCOMPARE(tab->emptyLabel()->text(), QString("Nada por aqui"));
        QVERIFY(shown<QWidget>(screen, "dadi-materials-header"));

        m_answer["labels"] = parsed(R"({"empty_filter":"Nenhum material"})");
        screen->reload();
        QTRY_COMPARE(text(screen, "dadi-materials-empty"), QString("Nenhum material"));
        QCOMPARE(screen->materialFilter(), QString("none"));
        // The reload builds the tab again, so the pointer from before it must be fetched anew.
        // That the third button is checked shows that the choice lives in the screen and not in
        // the tab.
        tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab");
        QVERIFY(tab->filterButtons().at(2)->isChecked());
        QVERIFY(!tab->filterButtons().at(0)->isChecked());
    }

    // A row opens the detail: a grade equal to the name is hidden, the note prefers
    // `factory_note`, a photo that fails shows the inventory icon; a click outside closes it.
    void materialDetail()
    {
        // The window is larger than the 760 × 720 limit checked below, so a dialog that ignored
        // the limit would have the room to exceed it.
        startEnv(QSize(900, 860));
        m_answer = baseAnswer();
        DadiTicketScreen *screen = open("materials");
        auto *tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab");
        QVERIFY(tab);
        DadiRowList *rows = tab->rows();
        // The row rectangles and the image size below depend on the width, which is there only
        // after the first layout.
        QTRY_VERIFY(rows->width() > 0);
        // The row's photo fails: the tile reports it (the icon is painted in its place).
        QImage image(rows->size(), QImage::Format_ARGB32_Premultiplied);
        rows->render(&image);
        // This test registers no answer for the photo's path, so loading it has to end in the
        // failed state. That takes a request, hence the polling.
        QTRY_COMPARE(rows->pictures()->state("/uploads/records/missing.jpg", false, 56, 1.0),
                     KRecordPictures::State::Failed);

        QTest::mouseClick(rows, Qt::LeftButton, {}, rows->rowRect(0).center());
        QWidget *detail = nullptr;
        // Searched from the window, because the dialog is not a child of the tab. The assignment
        // sits inside the macro so that each attempt looks again, and the extra parentheses mark
        // it as intended.
        QTRY_VERIFY((detail = shown<QWidget>(m_env->window.get(), "dadi-material-detail")));
        QCOMPARE(text(detail, "dadi-material-detail-name"), QString("Chapa 4,5"));
        QCOMPARE(text(detail, "dadi-material-detail-sku"), QString("CH-45"));
        // `name` and `spec` are both "Chapa 4,5", so the grade would only repeat the heading.
        QVERIFY(!shown<QLabel>(detail, "dadi-material-detail-grade"));
        QCOMPARE(text(detail, "dadi-material-detail-usage-empty"), QString("Nunca usado"));
        // `factory_note` wins over `notes`, which holds "Prateleira B". The text starts with a
        // colon because the answer's `labels` are empty, so nothing stands before it.
        QCOMPARE(text(detail, "dadi-material-detail-note"), QString(": Separar"));
        QVERIFY(detail->width() <= 760 && detail->height() <= 720);
        auto *photo = detail->findChild<KImage *>("dadi-material-detail-photo");
        QVERIFY(photo);
        QTRY_COMPARE(photo->state(), KImage::State::Failed);
        // The bound is 144 logical pixels: the picture is to be decoded near its display size and
        // not at full resolution.
        QVERIFY(photo->decodeLogicalWidth() <= 96 * 1.5);

        // Outside the dialog: closed.
        QWidget *scrim = m_env->window->findChild<QWidget *>("dadi-material-detail-scrim");
        QVERIFY(scrim);
        // A click is given in the receiver's own coordinates, so the point near the window's
        // corner is converted to those of the scrim.
        const QPoint outside = scrim->mapFrom(m_env->window.get(), QPoint(3, 3));
        QTest::mouseClick(scrim, Qt::LeftButton, {}, outside);
        QTRY_VERIFY(!shown<QWidget>(m_env->window.get(), "dadi-material-detail"));

        // From the keyboard: the next row, then Enter.
        m_env->window->activateWindow();
        // A widget has the keyboard focus only in an active window; without this wait hasFocus()
        // below could stay false.
        QVERIFY(QTest::qWaitForWindowActive(m_env->window.get()));
        // The list is the one fetched before the dialog was opened. Opening and closing the detail
        // must leave the tab in place, or this pointer would no longer be valid.
        rows->setFocus();
        QTRY_VERIFY(rows->hasFocus());
        QTest::keyClick(rows, Qt::Key_Down);
        // Row 0 was the one clicked above, so one Down leads to row 1, "Tubo 50", whose detail
        // Enter then opens.
        QCOMPARE(rows->currentRow(), 1);
        QTest::keyClick(rows, Qt::Key_Return);
        QTRY_VERIFY((detail = shown<QWidget>(m_env->window.get(), "dadi-material-detail")));
        QCOMPARE(text(detail, "dadi-material-detail-name"), QString("Tubo 50"));
    }

    // Facts: one a line below 520 px, two from 520 on, in answer order; a use with three empty
    // fields is an empty line; the grade shows when it differs from the name.
    void detailLayout()
    {
        const DadiTicketMaterial material =
            DadiTicketMaterial::fromJson(parsed(R"({"name":"Tubo","spec":"Tubo 50","usage":[
            {"by":"","process":"","at":""},{"by":"Ana","process":"Corte","at":"17/12"}],
            "facts":[{"label":"A","value":"1"},{"label":"B","value":"2"},{"label":"C","value":"3"}]})"));
        // No parent is passed, so the unique_ptr owns the dialog and no screen or server is
        // needed.
        std::unique_ptr<QWidget> detail(
            dadiMaterialDetail(material, DadiTicketLabels(), DadiS("pt"), {}));
        // Qt holds back the resize event of a hidden widget until it is shown. The grid must be
        // visible for resize() below to place its boxes at once.
        detail->show();
        auto *grid = detail->findChild<DadiFactsGrid *>();
        QVERIFY(grid);
        // At 519 the boxes take the full width and all start at x 0. At 520 there are two columns
        // with a gap of 10: (520 - 10) / 2 = 255 for each box, and the second starts at 255 + 10 =
        // 265. The third box begins a new line in both cases.
        for (const auto &[width, boxWidth, secondX] :
             {std::tuple{519, 519, 0}, std::tuple{520, 255, 265}}) {
            grid->resize(width, grid->heightForWidth(width));
            const QList<QWidget *> boxes = grid->boxes();
            QCOMPARE(boxes.at(0)->width(), boxWidth);
            QCOMPARE(boxes.at(1)->x(), secondX);
            QCOMPARE(boxes.at(2)->x(), 0);
        }
        QStringList uses;
        for (QLabel *line : detail->findChildren<QLabel *>("dadi-material-detail-use"))
            uses << line->text();
        // The detail puts two spaces on each side of the dot, the rows of the list only one, so
        // the two texts cannot share one expected value.
        QCOMPARE(uses, QStringList({"", "Ana  ·  Corte  ·  17/12"}));
        QCOMPARE(detail->findChild<QLabel *>("dadi-material-detail-grade")->text(),
                 QString("Tubo 50"));
        // findChild() also sees hidden widgets, so this shows that no note label is made when both
        // note fields are missing.
        QVERIFY(!detail->findChild<QLabel *>("dadi-material-detail-note"));
    }

    // The case's materials: the count pill, `no_materials` for none, "—" for an empty drawing,
    // the notes cell only with notes.
    void caseMaterials()
    {
        std::unique_ptr<QWidget> empty(dadiGyoumuMaterials(
            DadiGyoumuCase::fromJson(parsed(
                R"({"labels":{"materials":"Materiais","no_materials":"Sem materiais"},"materials":[]})")),
            false));
        // The number is read from the accessible name, so the pill must keep that name up to date.
        QCOMPARE(empty->findChild<QWidget *>("dadi-case-materials-count")->accessibleName(),
                 QString("0"));
        QCOMPARE(empty->findChild<QLabel *>("dadi-case-materials-empty")->text(),
                 QString("Sem materiais"));
        QVERIFY(empty->findChildren<QWidget *>("dadi-case-material").isEmpty());

        std::unique_ptr<QWidget> panel(dadiGyoumuMaterials(
            DadiGyoumuCase::fromJson(
                parsed(R"({"labels":{"mat_drawing":"Desenho","mat_notes":"Obs."},"materials":[
              {"label":"Chapa","qty_label":"2","drawing":""},
              {"label":"Tubo","qty_label":"4","drawing":"D-7","notes":"Cortar"}]})")),
            true));
        const QList<QWidget *> lines = panel->findChildren<QWidget *>("dadi-case-material");
        QCOMPARE(lines.size(), 2);
        // Collects the values of one line in the order of its child labels, so the position in the
        // result stands for the column.
        auto values = [](QWidget *line) {
            QStringList out;
            for (QLabel *label : line->findChildren<QLabel *>("dadi-case-material-value"))
                out << label->text();
            return out;
        };
        // The third value is the drawing, a dash because it is empty. The second is a dash in both
        // lines, as neither material fills that column. Without notes the line ends after three
        // values.
        QCOMPARE(values(lines.at(0)), QStringList({"2", "—", "—"}));
        QCOMPARE(values(lines.at(1)), QStringList({"4", "—", "D-7", "Cortar"}));
        QVERIFY(!panel->findChild<QLabel *>("dadi-case-materials-empty"));
    }

    // Viewable ids are decimal integers of 1 or more.
    void fileIds()
    {
        // An id of 0 means that the file cannot be viewed, and whatever is not a plain positive
        // integer ends there: a fraction, "3.0", a leading space, a negative number or a boolean.
        // The value of twenty nines does not fit in 64 bits and gives 0 instead of a wrapped
        // number.
        const QList<std::pair<const char *, qint64>> cases{{R"({"id":9})", 9},
                                                           {R"({"id":"9"})", 9},
                                                           {R"({"id":0})", 0},
                                                           {R"({})", 0},
                                                           {R"({"id":"3.0"})", 0},
                                                           {R"({"id":3.5})", 0},
                                                           {R"({"id":""})", 0},
                                                           {R"({"id":"-2"})", 0},
                                                           {R"({"id":-2})", 0},
                                                           {R"({"id":" 9"})", 0},
                                                           {R"({"id":"99999999999999999999"})", 0},
                                                           {R"({"id":null})", 0},
                                                           {R"({"id":true})", 0}};
        for (const auto &[json, id] : cases) {
            const kjson::Object file = parsed(json);
            // The JSON is passed as the message, so a failure names the row of the table it came
            // from.
            QVERIFY2(DadiTicketFile::fromJson(file).id == id, json);
        }
    }

    // The viewer's list: the order's viewable files in order, the opened one first when it is
    // not among them, the first of two with the same id text.
    void viewerPlan()
    {
        const QList<DadiTicketFile> files = DadiTicketPage::fromJson(baseAnswer()).files;
        DadiViewerPlan plan = dadiViewerPlan(files.at(1), files);
        // `initial` is an index into the plan's entries and not into the order's files. The file
        // with id 0 is left out, so 4 files give 3 entries.
        QCOMPARE(plan.initial, 1);
        QCOMPARE(plan.entries.size(), 3);
        // The entry takes `name` and not the label "Corte", and prefers `download_url` over `url`.
        QCOMPARE(plan.entries.at(0),
                 (DadiViewerEntry{9, "corte.dxf", 180, "12/12", "/files/9.dxf"}));
        // Id and size arrive as texts here and come out as numbers; without a `download_url` the
        // plain `url` is used.
        QCOMPARE(plan.entries.at(1),
                 (DadiViewerEntry{10, "portao.pdf", 2048, "12/12", "/files/10.pdf"}));
        // A size that is no number, "big", becomes 0, and the missing date and address become
        // empty texts.
        QCOMPARE(plan.entries.at(2), (DadiViewerEntry{11, "Foto", 0, "", ""}));

        plan = dadiViewerPlan(
            DadiTicketFile::fromJson(parsed(R"({"id":77,"label":"Desenho","url":"/d/77"})")),
            files);
        QCOMPARE(plan.initial, 0);
        QList<qint64> ids;
        for (const DadiViewerEntry &entry : plan.entries)
            ids << entry.id;
        QCOMPARE(ids, QList<qint64>({77, 9, 10, 11}));
        // This file has no `name`, so its label serves as the name.
        QCOMPARE(plan.entries.at(0).name, QString("Desenho"));

        QList<DadiTicketFile> twice;
        for (const kjson::Object &file :
             list(R"([{"id":"9","name":"a"},{"id":3,"name":"b"},{"id":9,"name":"c"}])"))
            twice.append(DadiTicketFile::fromJson(file));
        plan = dadiViewerPlan(DadiTicketFile::fromJson(parsed(R"({"id":9})")), twice);
        // "9" and 9 become the same id. The entry at index 0 is opened, and the later duplicate
        // stays in the list, which keeps its 3 entries.
        QCOMPARE(plan.initial, 0);
        QCOMPARE(plan.entries.size(), 3);
    }

    // The grid: 3 a row when wide with equal widths, the count label; Details of a file that
    // has no viewable id explains itself and fetches nothing; Open pushes the viewer.
    void filesTab()
    {
        startEnv(QSize(900, 900));
        m_answer = baseAnswer();
        m_answer["labels"] = parsed(R"({"files_count":"4 arquivos"})");
        DadiTicketScreen *screen = open("files");
        QVERIFY(screen->wide());
        auto *count = shown<QWidget>(screen, "dadi-files-count");
        QVERIFY(count);
        QCOMPARE(count->accessibleName(), QString("4 arquivos"));
        QList<DadiFileCard *> cards = screen->findChildren<DadiFileCard *>("dadi-file-card");
        QCOMPARE(cards.size(), 4);
        // The cards exist before they are placed; the positions below mean nothing until the
        // layout has given them a width.
        QTRY_VERIFY(cards.at(3)->width() > 0);
        QCOMPARE(cards.at(0)->y(), cards.at(2)->y());
        // With three columns, cards 0 to 2 share the first line, and card 3 starts the second one
        // exactly below card 0.
        QVERIFY(cards.at(3)->y() > cards.at(0)->y());
        QCOMPARE(cards.at(3)->x(), cards.at(0)->x());
        // The width left for the cards need not divide evenly by three, so one pixel of difference
        // is allowed.
        QVERIFY(qAbs(cards.at(3)->width() - cards.at(0)->width()) <= 1);
        QVERIFY(qAbs(cards.at(1)->width() - cards.at(0)->width()) <= 1);
        QCOMPARE(cards.at(0)->height(), cards.at(2)->height());

        // The caption follows the viewable id: "suporte.dwg" has id 0 and offers details,
        // "corte.dxf" has id 9 and can be opened.
        QCOMPARE(cards.at(3)->button()->text(), QString("Detalhes"));
        QCOMPARE(cards.at(0)->button()->text(), QString("Abrir"));
        QTest::mouseClick(cards.at(3)->button(), Qt::LeftButton);
        QWidget *info = nullptr;
        QTRY_VERIFY((info = shown<QWidget>(m_env->window.get(), "dadi-file-info")));
        QCOMPARE(text(info, "dadi-file-info-note"),
                 QString("Este formato não tem pré-visualização no tablet. Abra no computador do "
                         "escritório."));
        QStringList lines;
        for (QLabel *line : info->findChildren<QLabel *>("dadi-file-info-line"))
            lines << line->text();
        // The lines run from name, type and format with size to date and description. The
        // extension "dwg" is shown in capitals.
        QCOMPARE(lines, QStringList({"suporte.dwg", "CAD", "DWG · 2 MB", "11/12", "Original"}));
        QTest::mouseClick(shown<QPushButton>(info, "dadi-file-info-close"), Qt::LeftButton);
        QTRY_VERIFY(!shown<QWidget>(m_env->window.get(), "dadi-file-info"));
        // Checked before a file is opened below, since the viewer may ask this address itself.
        QCOMPARE(fileRequests(), 0);

        QTest::mouseClick(cards.at(1)->button(), Qt::LeftButton);
        KFileViewerScreen *viewer = nullptr;
        QTRY_VERIFY((viewer = m_env->window->findChild<KFileViewerScreen *>()));
        // The 4 cards lead to 3 viewer items because the file with id 0 is left out. Card 1 keeps
        // index 1 only because that file comes last.
        QCOMPARE(viewer->count(), 3);
        QCOMPARE(viewer->index(), 1);
        QCOMPARE(viewer->lang(), QString("pt"));
        QCOMPARE(viewer->items().at(0).attachmentId(), std::optional<qint64>(9));
        QCOMPARE(viewer->items().at(2).attachmentId(), std::optional<qint64>(11));
        QCOMPARE(viewer->items().at(1).size(), 2048);
    }

    // Titles fall back to the name; the second line only when the name differs.
    void fileCardTitles()
    {
        const QList<std::tuple<const char *, bool>> cases{
            {R"({"name":"a.pdf"})", false},
            {R"({"label":"a.pdf","name":"a.pdf"})", false},
            {R"({"label":"Plano","name":"a.pdf"})", true}};
        for (const auto &[json, second] : cases) {
            // The card stands alone on the stack and is never shown, so the label is looked up
            // with findChild() and without regard to visibility.
            DadiFileCard card(DadiTicketFile::fromJson(parsed(json)), DadiS("pt"), {});
            QCOMPARE(card.accessibleName(), QString(second ? "Plano" : "a.pdf"));
            QCOMPARE(card.findChild<QLabel *>("dadi-file-name") != nullptr, second);
        }
    }

    // Drawings: linked materials make the description, else the group shows; the case's
    // drawing opens first in the viewer, before the order's files.
    void caseDrawings()
    {
        // The copy is an object that DadiTicketFile::fromJson() can read, so a drawing uses the
        // same card as a file. The materials are joined behind the given words and win over the
        // group "G"; `origin_label` goes to `type_label`.
        const kjson::Object linked = dadiDrawingCopy(
            parsed(
                R"({"id":77,"origin_label":"Cliente","materials":["Chapa 4,5","Tubo 50"],"group":"G"})"),
            "Ligado a");
        QCOMPARE(kjson::str(kjson::at(linked, "description")),
                 QString("Ligado a: Chapa 4,5 · Tubo 50"));
        QCOMPARE(kjson::str(kjson::at(linked, "type_label")), QString("Cliente"));
        const kjson::Object alone =
            dadiDrawingCopy(parsed(R"({"id":78,"group":"Corte"})"), "Ligado a");
        DadiFileCard card(DadiTicketFile::fromJson(alone), DadiS("pt"), {});
        // Without materials the group alone becomes the description, and "Ligado a" is not put
        // before it.
        QCOMPARE(card.findChild<QLabel *>("dadi-file-description")->text(), QString("Corte"));

        startEnv(QSize(900, 900));
        m_answer = baseAnswer();
        m_answer["gyoumu_case"] = parsed(R"({"labels":{"drawings":"Desenhos","linked_to":"Ligado a",
            "drawings_hint":"Do cliente","no_drawings":"Sem desenhos","materials":"Materiais"},
            "materials":[],"drawings":[{"id":77,"name":"base.pdf","materials":["Chapa 4,5"]}]})");
        DadiTicketScreen *screen = open("gyoumu");
        QWidget *drawings = shown<QWidget>(screen, "dadi-case-drawings");
        QVERIFY(drawings);
        QCOMPARE(text(drawings, "dadi-files-hint"), QString("Do cliente"));
        QVERIFY(shown<QWidget>(screen, "dadi-case-materials"));
        auto *drawingCard = shown<DadiFileCard>(screen, "dadi-file-card");
        QVERIFY(drawingCard);
        QTest::mouseClick(drawingCard->button(), Qt::LeftButton);
        KFileViewerScreen *viewer = nullptr;
        QTRY_VERIFY((viewer = m_env->window->findChild<KFileViewerScreen *>()));
        // Drawing 77 is not among the order's files, so it is put before the three viewable ones:
        // 1 + 3 = 4, opened at index 0.
        QCOMPARE(viewer->count(), 4);
        QCOMPARE(viewer->index(), 0);
        QCOMPARE(viewer->items().at(0).attachmentId(), std::optional<qint64>(77));
    }

    // Station keys from the step argument and the station steps; the panel's groups.
    void stationFiles()
    {
        const auto stepsOf = [](const char *json) {
            QList<DadiTicketStep> steps;
            for (const kjson::Object &step : list(json))
                steps.append(DadiTicketStep::fromJson(step));
            return steps;
        };
        const QList<DadiTicketStep> steps = stepsOf(
            R"([{"key":"weld","is_station_focus":true},{"key":"paint"},{"key":"", "is_station_focus":true}])");
        // The argument is split at commas, trimmed and stripped of empty parts. "weld" is named
        // both there and by a focused step but appears once; "paint" has no focus and the last
        // step has an empty key, so neither is added.
        QCOMPARE(dadiStationKeys(" cut , weld ,, ", steps), QStringList({"cut", "weld"}));
        // The text "true" does not make a step a station step; only the boolean does.
        QCOMPARE(dadiStationKeys("", stepsOf(R"([{"key":"paint","is_station_focus":"true"}])")),
                 QStringList());

        const kjson::Object gyoumu = parsed(R"({
          "process_files":[{"id":1,"ticket_id":1003,"name":"a.pdf","process_label":" Corte "},
                           {"id":2,"ticket_id":1003,"name":"b.pdf","process_label":"Solda"},
                           {"id":3,"ticket_id":1003,"name":"c.pdf","process_label":"Corte"}],
          "rows":[{"key":"cut","label":"Corte","files":[{"id":4,"ticket_id":1003,"name":"d.dxf"}]},
                  {"key":"weld","label":"Solda","files":[]},
                  {"key":"paint","label":"Pintura","files":[{"id":5,"ticket_id":1003,"name":"e.pdf"}]}]})");
        auto labelsOf = [](const QList<QPair<QString, QList<kjson::Object>>> &groups) {
            QStringList out;
            for (const auto &group : groups)
                out << group.first + "/" + QString::number(group.second.size());
            return out;
        };
        const DadiGyoumuTime time = DadiGyoumuTime::fromJson(gyoumu);
        // With keys the groups come from `rows`, one for each matching row that has files. "weld"
        // has none and is dropped, which leaves "Corte" with the single file d.dxf.
        QCOMPARE(labelsOf(dadiStationGroups(time, {"cut", "weld"})), QStringList({"Corte/1"}));
        // Without keys the groups come from `process_files`, collected by trimmed label: " Corte "
        // and "Corte" join into one group of 2, followed by "Solda" with 1.
        QCOMPARE(labelsOf(dadiStationGroups(time, {})), QStringList({"Corte/2", "Solda/1"}));
        // A key without a matching row gives no groups; it does not switch over to the list of all
        // process files.
        QVERIFY(dadiStationGroups(time, {"ship"}).isEmpty());

        startEnv();
        m_answer = baseAnswer();
        // The base answer's step has the station focus. These steps do not, so the keys can come
        // only from the screen's step argument. The wrapper "s" is there because parsed() returns
        // objects only.
        m_answer["steps"] =
            parsed(R"({"s":[{"key":"cut","label":"Corte"},{"key":"weld","label":"Solda"}]})")["s"];
        m_answer["gyoumu"] = gyoumu;
        DadiTicketScreen *screen = open("released", " cut , weld ");
        QWidget *panel = shown<QWidget>(screen, "dadi-station-process-files");
        QVERIFY(panel);
        QCOMPARE(text(panel, "dadi-station-files-title"), QString("Arquivos deste processo"));
        QCOMPARE(text(panel, "dadi-station-files-group"), QString("Corte"));
        // One chips widget stands for one group, so the empty "weld" group leaves no widget
        // behind.
        QCOMPARE(panel->findChildren<GyoumuFileChips *>().size(), 1);
        // The panel stands above the step cards.
        QWidget *firstCard = shown<QWidget>(screen, "dadi-step-card");
        // Both positions are mapped to the screen, their common ancestor; y() alone would be
        // relative to different parents.
        QVERIFY(panel->mapTo(screen, QPoint()).y() < firstCard->mapTo(screen, QPoint()).y());

        // startEnv() builds the new environment before the assignment would destroy the old one.
        // Resetting first keeps the two from existing side by side.
        m_env.reset();
        startEnv();
        m_answer = baseAnswer();
        m_answer["steps"] = parsed(R"({"s":[{"key":"cut"}]})")["s"];
        m_answer["gyoumu"] = gyoumu;
        screen = open("released");
        panel = shown<QWidget>(screen, "dadi-station-process-files");
        QVERIFY(panel);
        // With neither a step argument nor a focused step there are no station keys, so the panel
        // covers all processes and its title changes to the plural.
        QCOMPARE(text(panel, "dadi-station-files-title"), QString("Arquivos dos processos"));

        m_answer.erase("gyoumu");
        screen->reload();
        // Without `gyoumu` in the answer the panel must disappear, while the step cards below it
        // stay.
        QTRY_VERIFY(!shown<QWidget>(screen, "dadi-station-process-files"));
        QVERIFY(shown<QWidget>(screen, "dadi-step-card"));
    }

    // When the project file cannot be had, the viewer takes the fallback address: with the
    // session's credentials on the workspace's own origin, without them anywhere else.
    void viewerFallback()
    {
        // Built here and not by startEnv(), which passes no extra host names. The ticket handler
        // therefore has to be registered again below. The second host is answered by the same
        // local server, as the handler for /10.pdf shows.
        m_env = std::make_unique<KScreenTestEnv>(QSize(900, 900), QStringList{"files.example.test"},
                                                 "pt");
        m_answer = baseAnswer();
        // The first file has an address on the workspace itself and a second one, "/never", that
        // must not be used; the other file has only an absolute address on another host.
        m_answer["files"] = kjson::Array{
            kjson::Object{{"id", 9},
                          {"name", "corte.dxf"},
                          {"download_url", "/files/9.dxf"},
                          {"url", "/never"}},
            kjson::Object{
                {"id", 10}, {"name", "portao.pdf"}, {"url", "https://files.example.test/10.pdf"}}};
        m_env->server->on("GET", kTicketPath, [this](const KLocalHttpRequest &) {
            return KScript::json(200, kjson::serialize(m_answer));
        });
        // The 404 is what sends the viewer to the addresses in the ticket.
        m_env->server->on("GET", kFilePath, KScript::json(404, R"({"error":"not_found"})"));
        m_env->server->on("GET", "/files/9.dxf", KScript::raw(200, "application/dxf", "DXF9"));
        m_env->server->on("GET", "/10.pdf", KScript::raw(200, "application/pdf", "PDF10"));
        DadiTicketScreen *screen = open("files");
        const QList<DadiFileCard *> cards = screen->findChildren<DadiFileCard *>("dadi-file-card");
        QCOMPARE(cards.size(), 2);
        QTest::mouseClick(cards.at(0)->button(), Qt::LeftButton);
        KFileViewerScreen *viewer = nullptr;
        QTRY_VERIFY((viewer = m_env->window->findChild<KFileViewerScreen *>()));
        // kAwait() waits for the asynchronous read, so the requests have reached the server before
        // the headers are inspected below.
        QCOMPARE(kAwait(viewer->items().at(0).bytes()), QByteArray("DXF9"));
        QCOMPARE(kAwait(viewer->items().at(1).bytes()), QByteArray("PDF10"));
        const std::optional<KLocalHttpRequest> own = m_env->server->lastTo("/files/9.dxf");
        QVERIFY(own);
        QCOMPARE(own->header("Authorization"), QByteArray("Bearer T"));
        const std::optional<KLocalHttpRequest> other = m_env->server->lastTo("/10.pdf");
        QVERIFY(other);
        // The session's token belongs to the workspace, so sending it to another host would hand
        // it to a third party.
        QVERIFY(!other->hasHeader("Authorization"));
        // Shows that `url` is left alone when `download_url` is given, also after the project file
        // has failed.
        QVERIFY(!m_env->server->lastTo("/never"));
    }

    // A whole order (1003): the station's files above the steps, the history, the materials
    // by filter, the files opening in the viewer with the bytes of the project file endpoint,
    // and the case's materials and drawings.
    void aWholeOrder()
    {
        // Uses a stored answer and not m_answer, so the expected texts and counts below must
        // change together with that fixture.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1200, 900), QStringList{}, "pt");
        m_env->server->on("GET", kTicketPath,
                          KScript::json(200, kFixture(QStringLiteral("dadi/ticket_1003.json"))));
        // One address answers two questions: with raw=1 it sends the bytes of a minimal DXF,
        // otherwise the JSON description of the file.
        m_env->server->on("GET", kFilePath, [](const KLocalHttpRequest &request) {
            if (request.queryValue("raw") == u"1")
                return KScript::raw(200, "application/octet-stream",
                                    "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
            return KScript::json(200, R"({"name":"corte-chapas.dxf","kind":"dxf","pages":0})");
        });
        auto *screen = new DadiTicketScreen(DadiApi::instance(), DadiS("pt"), 1003);
        kDetach(m_env->navigator->push(dadiThemed(screen)), "ticket");
        // Unlike open(), this wait accepts only a loaded page, so a load error fails here. No tab
        // is selected either: the station panel is looked up on the tab the screen starts with.
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));

        QWidget *panel = shown<QWidget>(screen, "dadi-station-process-files");
        QVERIFY(panel);
        QStringList groups;
        for (QLabel *label : panel->findChildren<QLabel *>("dadi-station-files-group"))
            groups << label->text();
        QCOMPARE(groups, QStringList({"Corte", "Solda"}));

        screen->selectTab("history");
        auto *history = static_cast<DadiRows<DadiTicketHistoryEntry> *>(
            shown<DadiRowList>(screen, "dadi-history-rows"));
        QVERIFY(history);
        // The last entry has no source, so its footer consists of the name and the time alone.
        QCOMPARE(dadiHistoryFooter(history->row(history->count() - 1)),
                 QString("Rafael Lima  ·  16/12 08:02"));

        screen->selectTab("materials");
        auto *tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab");
        QCOMPARE(tab->rows()->count(), 5);
        // Held as a QPointer for the same reason as in materialsFilter(): the click replaces the
        // tab, and the new one must be told apart from the old.
        const QPointer<DadiMaterialsTab> before = tab;
        QTest::mouseClick(tab->filterButtons().at(1), Qt::LeftButton);
        QTRY_VERIFY((tab = shown<DadiMaterialsTab>(screen, "dadi-materials-tab")) && tab != before);
        QCOMPARE(tab->rows()->count(), 3);

        screen->selectTab("files");
        const QList<DadiFileCard *> cards = screen->findChildren<DadiFileCard *>("dadi-file-card");
        QCOMPARE(cards.size(), 4);
        QTest::mouseClick(cards.at(0)->button(), Qt::LeftButton);
        KFileViewerScreen *viewer = nullptr;
        QTRY_VERIFY((viewer = m_env->window->findChild<KFileViewerScreen *>()));
        QCOMPARE(viewer->count(), 3);
        const QByteArray bytes = kAwait(viewer->items().at(0).bytes());
        // Proves that the bytes come from the raw=1 branch above and not from the JSON
        // description.
        QVERIFY(bytes.startsWith("0\nSECTION"));
        // The viewer has to be gone before the test goes on, because the next checks use the
        // ticket screen below it.
        KNav::instance().rootNavigator()->pop();
        QTRY_VERIFY(!m_env->window->findChild<KFileViewerScreen *>());

        screen->selectTab("gyoumu");
        QWidget *materials = shown<QWidget>(screen, "dadi-case-materials");
        QVERIFY(materials);
        QCOMPARE(materials->findChildren<QWidget *>("dadi-case-material").size(), 3);
        QWidget *drawings = shown<QWidget>(screen, "dadi-case-drawings-section");
        QVERIFY(drawings);
        const QList<DadiFileCard *> drawingCards =
            drawings->findChildren<DadiFileCard *>("dadi-file-card");
        QCOMPARE(drawingCards.size(), 2);
        // The first drawing is described by its linked materials; the second, checked next, shows
        // its text without the "Ligado a" prefix.
        QCOMPARE(drawingCards.at(0)->findChild<QLabel *>("dadi-file-description")->text(),
                 QString("Ligado a: Chapa 4,5 · Tubo 50"));
        QCOMPARE(drawingCards.at(1)->findChild<QLabel *>("dadi-file-description")->text(),
                 QString("Croquis recebidos"));
    }
};

// Supplies main() with an application object and runs the private slots above. The .moc file has
// to be included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestTicketTabs)
#include "tst_ticket_tabs.moc"
