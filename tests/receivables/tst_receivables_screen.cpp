/*
 * Drives the receivables ledger screen with Qt Test and compares what it shows and sends. A test
 * calls start(), which builds a window and a loopback server answering GET and POST on one path,
 * then open() or a hand-placed screen, which loads the page. Clicks and setters then change the
 * screen, and the outcome is read from widgets found by object name and from the requests the
 * server has kept. Two tests swap in the sample workspace for its larger ledger. Work finishes
 * asynchronously, so a step that loads, sends or closes a dialog is followed by a wait before the
 * next check.
 */
#include "multipart.h"
#include "sample_workspace.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "l10n/s.h"
#include "screens/charts/finance_chart.h"
#include "screens/common/record_assistant_panel.h"
#include "screens/receivables/receivables.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_screen.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_ledger_view.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>

namespace {

// Loads and actions share this path, so requests to it have to be told apart by method; see
// sent().
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/receivables_page.php");

/// Hands back the files the test sets.
class FixedPicker final : public KFilePicker {
public:
    // Has to be set before the file button is clicked; an empty list is what a cancelled choice
    // would give.
    QStringList answer;
    // Ignores the options and awaits nothing, so the answer is there without a native dialog that
    // a test could not operate.
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        const QStringList chosen = answer;
        co_return chosen;
    }
};

/// Keeps the text of every snack bar shown in a window: a bar hides itself after its seconds,
/// which a slow run (the sanitizers) may pass before the test looks.
class SnackWatcher final : public QObject {
public:
    // Qt reports a polished child to its parent, so the filter sees bars whose direct parent is
    // this window. Create the watcher before the action whose message is wanted: earlier bars are
    // not in the list.
    explicit SnackWatcher(QWidget *window) { window->installEventFilter(this); }
    QStringList texts;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ChildPolished comes when the child is fully built. At ChildAdded the object may still be
        // in its base class constructor, and the cast to KSnackBar below would fail.
        if (event->type() == QEvent::ChildPolished) {
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (auto *bar = qobject_cast<KSnackBar *>(child))
                texts.append(bar->text());
        }
        // The event is passed on, not swallowed, so watching leaves the window's own handling as
        // it is.
        return QObject::eventFilter(watched, event);
    }
};

// Returns an object of the caller's own, so a test can change its rows without affecting another
// call.
boost::json::object fixture()
{
    return kFixtureJson(QStringLiteral("receivables/ledger.json")).as_object();
}

/// The fixture with `count` rows: copies of its first row under the keys "r:1" … .
QByteArray manyRows(int count)
{
    // Everything but the rows stays as in the fixture. The copies differ in key and id alone, so a
    // search that matches the first row's text matches all of them.
    boost::json::object page = fixture();
    const boost::json::object first = page["rows"].as_array()[0].as_object();
    boost::json::array rows;
    // Counts from 1 so that key and id agree: manyRows(30) gives "r:1" with id 1 up to "r:30" with
    // id 30.
    for (int i = 1; i <= count; ++i) {
        boost::json::object row = first;
        row["key"] = "r:" + std::to_string(i);
        row["id"] = i;
        rows.emplace_back(std::move(row));
    }
    page["rows"] = std::move(rows);
    return kjson::serialize(page);
}

QPoint centre(const QRect &r)
{
    return r.center();
}

} // namespace

/// The receivables ledger against a loopback server (the fixture page) and the sample
/// workspace: loading, layout, paging, selection, the action dialogs and what they send, the
/// destinations and the reloads after them, failures.
class TstReceivablesScreen : public QObject {
    Q_OBJECT
private:
    // Holds the window, navigator and server. Made anew by start(); widget pointers taken from it
    // die with it in cleanup().
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read at the moment a GET is answered, so assigning it between two loads changes what the
    // next load receives. start() sets it to the fixture, so a test's own page has to be assigned
    // after start().
    QByteArray m_page;
    QList<KScript> m_gets;  // scripted GET answers, used before the page
    QList<KScript> m_posts; // scripted POST answers, the last one stays
    FixedPicker m_picker;

    // Comes first in a test: the other helpers use m_env. The size is the window's, and the
    // default is wide enough for the table layout.
    void start(QSize size = QSize(1200, 900))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_page = kjson::serialize(fixture());
        // The scripted answers are used up one per GET, then the page is served again. A single
        // failure in m_gets therefore fails one load and lets the retry succeed.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return m_gets.isEmpty() ? KScript::json(200, m_page) : m_gets.takeFirst();
        });
        // With no script, each POST succeeds with "Feito.". With two scripts the first answers
        // once and the second answers every POST after it.
        m_env->server->on("POST", kPath, [this](const KLocalHttpRequest &) {
            if (m_posts.isEmpty())
                return KScript::json(200, R"({"ok":true,"message":"Feito."})");
            return m_posts.size() == 1 ? m_posts.first() : m_posts.takeFirst();
        });
    }
    // Pushes the ledger on the navigator and returns it loaded. Counts as the first GET, so the
    // reload after it is number 2 in waitLoads().
    ReceivablesScreen *open()
    {
        auto *screen = new ReceivablesScreen;
        // Detached instead of awaited, so that the code below can go on and wait for the load
        // itself.
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Both conditions are needed: the page says that an answer has been taken in, the cycle
        // that no load is still running. The drain afterwards lets the widgets catch up before a
        // test looks at them.
        kWaitFor(
            [screen] { return screen->page().has_value() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }
    // Covers the whole test from its start, in the order the server gives, so sizes taken from it
    // are running totals.
    [[nodiscard]] QList<KLocalHttpRequest> sent(const QByteArray &method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            if (r.method == method)
                out << r;
        }
        return out;
    }
    // Looks through the whole window, dialogs included. Gives null when no widget has the name or
    // when the one that has it is not a T, which the tests use to check that a part does not
    // exist.
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // The placeholder makes a missing label show up as a readable mismatch in QCOMPARE instead of
    // a null dereference.
    [[nodiscard]] QString text(const QString &name) const
    {
        auto *label = find<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }
    // QVERIFY2 returns from this helper alone; the calling test goes on, already marked as failed.
    // click() does nothing on a disabled button, so tests that care about that state check
    // isEnabled() themselves.
    void click(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
        kDrainEvents();
    }
    /// Clicks the painted part of a row of the list.
    static void clickAt(RvLedgerView *view, const QRect &rect)
    {
        // A cell that is not there has an empty rectangle, whose centre would be a meaningless
        // point to click.
        QVERIFY(!rect.isEmpty());
        // The row parts are painted, not widgets, and their rectangles are in viewport
        // coordinates, so the click has to go to the viewport.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(rect));
        kDrainEvents();
    }
    // Gives the position among the rows now shown, or -1 for a key that is filtered out. Ask again
    // after a filter change: "p:9" is row 3 in the full fixture and row 0 among the payables.
    static int rowOf(ReceivablesScreen *screen, const QString &key)
    {
        return int(screen->shownKeys().indexOf(key));
    }
    // Looked up afresh at each call, so it turns null once the dialog is gone; tests wait on that
    // instead of keeping a pointer.
    RvActionDialog *dialog() const { return m_env->window->findChild<RvActionDialog *>(); }
    // The number is the total of GETs since start(), not of new ones: 2 means the first load and
    // one reload. Waiting for the request as well as the idle cycle keeps the wait from ending
    // before the reload has begun.
    void waitLoads(ReceivablesScreen *screen, int gets)
    {
        QVERIFY(kWaitFor(
            [&] { return sent("GET").size() >= gets && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test runs this after each test function and each data row, on the same object, so
    // whatever is left here would leak into the next one. The picker is unset because the instance
    // points at a member of this class, and leftover scripts would answer the next test's
    // requests.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        m_env.reset();
        m_gets.clear();
        m_posts.clear();
    }

    void loadsOnceWithTheTable()
    {
        start();
        auto *screen = open();
        const QList<KLocalHttpRequest> gets = sent("GET");
        // One request and no more: building the wide layout must not set off a second load.
        QCOMPARE(gets.size(), 1);
        // The ledger adds no parameters of its own; the language and the tenant checked below are
        // the whole query.
        QCOMPARE(KScreenTestEnv::ownQuery(gets[0]), QString());
        QUrlQuery query(QString::fromUtf8(gets[0].rawQuery));
        QCOMPARE(query.queryItemValue("ui_lang"), QStringLiteral("en"));
        QCOMPARE(query.queryItemValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(query.queryItems().size(), 2);

        QVERIFY(screen->isWide());
        auto *table = find<RvLedgerView>(QStringLiteral("receivables-table"));
        QVERIFY(table);
        // The first caption is empty because that column holds the ticks. The positions matter
        // elsewhere: theTableFitsAnOrdinaryWindow() picks columns by index in this order.
        QCOMPARE(table->headerTexts(), (QStringList{"", "Documento", "Cliente", "Demanda", "Origem",
                                                    "Vencimento", "Situação", "Valor", "Ações"}));
        // Receivables and payables share one list, so the keys carry a prefix; the number alone
        // would not tell the two kinds apart.
        QCOMPARE(screen->shownKeys(), (QStringList{"r:1", "r:2", "r:7", "p:9", "p:12"}));
        auto *scroll = find<QScrollArea>(QStringLiteral("receivables-table-scroll"));
        QCOMPARE(scroll->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(text(QStringLiteral("receivables-count")), QStringLiteral("5"));
        QCOMPARE(m_env->window->findChildren<KKpiTile *>(QStringLiteral("receivables-kpi")).size(),
                 4);
        // Hero: the chart first, the page's actions (the browser one marked), the reset.
        QStringList captions;
        for (const QString &key : {"receivables-chart", "receivables-hero-0", "receivables-hero-1",
                                   "receivables-hero-2", "receivables-reset"}) {
            auto *button = find<KActionButton>(key);
            QVERIFY2(button, qPrintable(key));
            // Taken from the button's action, so the arrow that marks the browser page is part of
            // the compared caption.
            captions << button->action().label;
        }
        QCOMPARE(captions, (QStringList{"Gráfico", "Novo lançamento", "Painel web ↗", "Relatório",
                                        "Zerar importados"}));
    }

    // The first row is the one where the two widths differ: an 800 pixel list must fall back to
    // cards although its window is wider than that.
    void layoutNeedsWindowAndList_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("list");
        QTest::addColumn<bool>("wide");
        QTest::newRow("window 950, list 800") << 950 << 800 << false;
        QTest::newRow("window 1200") << 1200 << 1200 << true;
        QTest::newRow("window 899") << 899 << 899 << false;
    }
    void aLedgerFigurePaintsAsItsOwnPainterDid_data()
    {
        // The ledger's figure, as wide as it asks or narrower, drawn as its own painter drew it:
        // the stripe, the tone's icon, the label and the figure on one row, cut where they
        // meet.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("icon");
        // 0 stands for the width the tile asks for; any other value forces the tile to that width
        // to make its texts give way.
        QTest::addColumn<int>("width");
        QTest::newRow("its own width")
            << QStringLiteral("Em aberto") << QStringLiteral("R$ 12.300")
            << QStringLiteral("warning") << QStringLiteral("currency_yen") << 0;
        QTest::newRow("japanese") << QStringLiteral("未入金") << QStringLiteral("¥1,234,567")
                                  << QStringLiteral("danger") << QStringLiteral("warning_amber")
                                  << 0;
        QTest::newRow("both cut") << QStringLiteral("Recebidos neste mês inteiro")
                                  << QStringLiteral("¥98,765,432,100") << QStringLiteral("success")
                                  << QStringLiteral("check_circle") << 150;
        // At 190 pixels the texts have 190 - 44 - 12 = 134 to share. However long the figure is,
        // the label may still take up to 134 / 3 = 44.
        QTest::newRow("the label keeps a third")
            << QStringLiteral("Vencidos") << QStringLiteral("¥1,000,000,000,000,000,000")
            << QStringLiteral("danger") << QStringLiteral("warning_amber") << 190;
        // The texts would ask for more than the cap, so this row covers the size hint's limit and
        // the cutting that follows from it.
        QTest::newRow("held at 460")
            << QStringLiteral("Total de lançamentos importados do banco neste período")
            << QStringLiteral("¥123,456,789,012,345") << QStringLiteral("warning")
            << QStringLiteral("currency_yen") << 0;
    }
    void aLedgerFigurePaintsAsItsOwnPainterDid()
    {
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, tone);
        QFETCH(QString, icon);
        QFETCH(int, width);
        const std::unique_ptr<KKpiTile> tile(rvKpiTile(label, value, tone));
        // The same two fonts serve the expected size hint and the expected picture; a different
        // size in either would move the cut.
        const QFont labelFont = KKitStyle::font(receivables_type::kRvKpiTileLabelPx);
        const QFont valueFont = KKitStyle::font(receivables_type::kRvKpiTilePx, QFont::Bold);
        // Left margin 18, icon 18, gap 8, the two texts and right margin 18, capped at 460. The
        // blank measured with the label is the space between label and figure. With texts of 70
        // and 80 pixels the tile asks for 44 + 70 + 80 + 18 = 212.
        const QSize asked(
            std::min(460, 18 + 18 + 8 + QFontMetrics(labelFont).horizontalAdvance(label + u' ') +
                              QFontMetrics(valueFont).horizontalAdvance(value) + 18),
            46);
        QCOMPARE(tile->sizeHint(), asked);
        QCOMPARE(tile->accessibleName(), label + u' ' + value);
        const QSize size = width > 0 ? QSize(width, 46) : asked;
        tile->resize(size);
        QImage shown(size, QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::white);
        // Copied before the tile is drawn, so both pictures start from the same white ground and
        // pixel format.
        QImage expected = shown;
        // DrawChildren without DrawWindowBackground leaves the widget's background out, so the
        // corners outside the rounded body stay white as in the expected picture.
        tile->render(&shown, QPoint(), QRegion(), QWidget::DrawChildren);
        {
            // The figure's own painter before it was a stacked tile.
            QPainter p(&expected);
            const QColor color = receivablesTone(tone);
            p.setRenderHint(QPainter::Antialiasing);
            // Moved in by half a pixel so that the 1 pixel outline runs through pixel centres and
            // stays sharp with antialiasing on.
            const QRectF body = QRectF(QPointF(), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
            p.setPen(QPen(rvpal::kLine, 1));
            p.setBrush(KRole::kSurface);
            p.drawRoundedRect(body, 10, 10);
            p.save();
            // The stripe is the same rounded body filled with the tone and clipped to its first 4
            // pixels, so it follows the rounded corners. restore() lifts the clip, without which
            // the icon and the texts would not be drawn.
            p.setClipRect(QRectF(0, 0, 4, size.height()));
            p.setPen(Qt::NoPen);
            p.setBrush(color);
            p.drawRoundedRect(body, 10, 10);
            p.restore();
            // Centred in the height: (46 - 18) / 2 = 14 pixels from the top.
            KKitStyle::paintIcon(p, QRectF(18, (size.height() - 18) / 2.0, 18, 18),
                                 KIcons::named(icon, color), color);
            const int x = 18 + 18 + 8;
            // The painter keeps 12 pixels free on the right while the size hint counts 18. The 6
            // left over cover the 2 spare pixels given to each text, so nothing is cut at the
            // asked width.
            const int avail = size.width() - x - 12;
            const QString shownLabel = label + u' ';
            const int valueW = QFontMetrics(valueFont).horizontalAdvance(value) + 2;
            // The label gets its own width unless that would squeeze the figure. For texts of 70
            // and 80 at 212 pixels: avail 156, valueW 82, limit max(52, 74) = 74, so the label
            // gets 72 and the figure 84. A figure wider than the room makes avail - valueW
            // negative; the third then keeps the limit from falling below 0, which std::clamp
            // requires.
            const int labelW = std::clamp(QFontMetrics(labelFont).horizontalAdvance(shownLabel) + 2,
                                          0, std::max(avail / 3, avail - valueW));
            p.setFont(labelFont);
            p.setPen(rvpal::kFaint);
            p.drawText(QRect(x, 0, labelW, size.height()), Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(labelFont).elidedText(shownLabel, Qt::ElideRight, labelW));
            p.setFont(valueFont);
            p.setPen(rvpal::kInk);
            // The figure takes whatever the label leaves and is cut in its turn if that is too
            // little.
            p.drawText(QRect(x + labelW, 0, avail - labelW, size.height()),
                       Qt::AlignVCenter | Qt::TextSingleLine,
                       QFontMetrics(valueFont).elidedText(value, Qt::ElideRight, avail - labelW));
        }
        // The painter's block has ended, so the expected picture is complete. The comparison is
        // pixel by pixel: a shift of one pixel or a changed shade fails it.
        QCOMPARE(shown, expected);
    }

    void layoutNeedsWindowAndList()
    {
        QFETCH(int, window);
        QFETCH(int, list);
        QFETCH(bool, wide);
        start(QSize(window, 900));
        // Placed by hand instead of through open(), because the navigator would not let the list
        // be narrower than its window.
        auto *screen = new ReceivablesScreen;
        // setParent() comes before the geometry, which is relative to the parent, and before
        // show(), since a change of parent hides a widget.
        screen->setParent(m_env->window.get());
        screen->setGeometry(0, 0, list, 900);
        screen->show();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        kDrainEvents();
        QCOMPARE(screen->isWide(), wide);
        // Checks that the other layout does not exist at all, not merely that it is hidden.
        QCOMPARE(find(QStringLiteral("receivables-table")) != nullptr, wide);
        QCOMPARE(find(QStringLiteral("receivables-cards")) != nullptr, !wide);
    }

    void emptyTexts()
    {
        start();
        auto *screen = open();
        // The text's widget exists from the start and is just hidden while there are rows, hence
        // isVisible() and not a null check.
        QVERIFY(!find(QStringLiteral("receivables-empty"))->isVisible());
        find<QLineEdit>(QStringLiteral("invoice-search"))->setText(QStringLiteral("zzz"));
        kDrainEvents();
        QVERIFY(find(QStringLiteral("receivables-empty"))->isVisible());
        QCOMPARE(text(QStringLiteral("receivables-empty")), QStringLiteral("Nada encontrado"));
        QCOMPARE(text(QStringLiteral("receivables-range")), QStringLiteral("Mostrando 0–0 de 0"));
        // Clearing empties the search and sets the three filters back to "all".
        screen->setStatusFilter(QStringLiteral("overdue"));
        click(QStringLiteral("receivables-clear"));
        QCOMPARE(find<QLineEdit>(QStringLiteral("invoice-search"))->text(), QString());
        QCOMPARE(find<QComboBox>(QStringLiteral("receivables-filter-status"))->currentData(),
                 QVariant(QStringLiteral("all")));
        // Five rows again shows that both the search and the status filter were lifted, since
        // "zzz" alone would leave none.
        QCOMPARE(screen->shownKeys().size(), 5);
        find<QLineEdit>(QStringLiteral("invoice-search"))->setText(QStringLiteral("zzz"));
        kDrainEvents();
        // The search stays across the reload; with no rows at all the empty page's text.
        boost::json::object page = fixture();
        // The page is swapped after the first load, so it is the reload below that receives the
        // empty list.
        page["rows"] = boost::json::array();
        m_page = kjson::serialize(page);
        screen->reload();
        waitLoads(screen, 2);
        QCOMPARE(find<QLineEdit>(QStringLiteral("invoice-search"))->text(), QStringLiteral("zzz"));
        QCOMPARE(text(QStringLiteral("receivables-empty")), QStringLiteral("Sem lançamentos"));
    }

    void theTableFitsAnOrdinaryWindow_data()
    {
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("list");
        // The desktop's sidebar takes about 280 pixels of the window.
        QTest::newRow("1600 with the sidebar") << 1600 << 1320;
        QTest::newRow("1440 with the sidebar") << 1440 << 1160;
    }

    /// At an ordinary window's width the sample ledger's table holds its columns in its room:
    /// it does not scroll sideways, every row's action icons lie inside it, and the source and
    /// status pills and the amounts are as wide as their texts in the view's own fonts.
    void theTableFitsAnOrdinaryWindow()
    {
        QFETCH(int, window);
        QFETCH(int, list);
        start(QSize(window, 1000));
        // Comes after start() and before the screen is made, so that the screen's first load reads
        // the sample ledger. The pointer has to live to the end of the test to keep that server
        // answering.
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        auto *screen = new ReceivablesScreen;
        screen->setParent(m_env->window.get());
        screen->setGeometry(0, 0, list, 1000);
        screen->show();
        QVERIFY(kWaitFor(
            [screen] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        auto *view = find<RvLedgerView>(QStringLiteral("receivables-table"));
        auto *scroll = find<QScrollArea>(QStringLiteral("receivables-table-scroll"));
        QVERIFY(view && scroll);
        // Without rows the loop below would check nothing and pass.
        QVERIFY(view->ledgerModel()->rowCount() > 0);
        // The table may be narrower than the scroll area's viewport but not wider; one pixel more
        // would make it scroll sideways. The message gives both widths.
        QVERIFY2(view->width() <= scroll->viewport()->width(),
                 qPrintable(QStringLiteral("table %1, room %2")
                                .arg(view->width())
                                .arg(scroll->viewport()->width())));
        const QFontMetrics pill(KKitStyle::font(12, QFont::DemiBold));
        const QFontMetrics bold(KKitStyle::font(13.5, QFont::Bold));
        // Indexes follow the header order with the tick column as 0: 4 is the source, 6 the status
        // and 7 the amount.
        const RvLedgerView::Columns &columns = view->columns();
        for (int row = 0; row < view->ledgerModel()->rowCount(); ++row) {
            const RvRowView &shown = view->ledgerModel()->row(row);
            // The actions differ from row to row, so each row is asked for its own.
            for (const RvRowAction action : shown.actions()) {
                const QRect icon = view->actionRect(row, action);
                // QRect::right() is the last pixel inside the rectangle, so it must be less than
                // the width: in a view 1160 wide an icon may end at pixel 1159.
                QVERIFY2(!icon.isNull() && icon.right() < view->viewport()->width(),
                         qPrintable(shown.title));
            }
            // A pill is its text and 18 pixels of padding.
            QVERIFY2(columns[4] >= pill.horizontalAdvance(shown.sourceLabel) + 18,
                     qPrintable(shown.sourceLabel));
            QVERIFY2(columns[6] >= pill.horizontalAdvance(shown.statusLabel) + 18,
                     qPrintable(shown.statusLabel));
            // Amounts are plain text without a pill, so no padding is added to the measured width.
            QVERIFY2(columns[7] >= bold.horizontalAdvance(shown.total), qPrintable(shown.total));
        }
    }

    void pagingOverTheSampleLedger()
    {
        start();
        // Set up before any action, as it cannot report a bar that was already shown.
        SnackWatcher snacks(m_env->window.get());
        std::unique_ptr<KSampleServer> sample = kSampleWorkspace();
        QVERIFY(sample);
        auto *screen = open();
        QCOMPARE(screen->rows().size(), 60);
        // 60 entries at 25 a page make three pages, the last holding entries 51 to 60.
        QCOMPARE(text(QStringLiteral("receivables-range")), QStringLiteral("Showing 1–25 of 60"));
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("1 / 3"));
        click(QStringLiteral("receivables-next"));
        click(QStringLiteral("receivables-next"));
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("3 / 3"));
        QCOMPARE(text(QStringLiteral("receivables-range")), QStringLiteral("Showing 51–60 of 60"));
        QVERIFY(!find(QStringLiteral("receivables-next"))->isEnabled());
        // A filter change returns to page 1.
        auto *kind = find<QComboBox>(QStringLiteral("receivables-filter-kind"));
        const int receivable = kind->findData(QStringLiteral("receivable"));
        // setCurrentIndex() from code does not emit activated(), which Qt keeps for a user's
        // choice. The signal is emitted by hand so that the screen reacts as it would to a real
        // pick.
        kind->setCurrentIndex(receivable);
        Q_EMIT kind->activated(receivable);
        kDrainEvents();
        QCOMPARE(screen->filter().kind, QStringLiteral("receivable"));
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("1 / 2"));
        // All rows on one page: both arrows off.
        auto *sizes = find<QComboBox>(QStringLiteral("receivables-page-size"));
        // The entry for all rows carries the value 0, so it is found by its data and not by its
        // translated text.
        const int all = sizes->findData(0);
        QCOMPARE(sizes->itemText(all), QStringLiteral("All"));
        sizes->setCurrentIndex(all);
        Q_EMIT sizes->activated(all);
        kDrainEvents();
        // The kind filter is still on "receivable" from above; it has to go back to "all" before
        // the range can read 60.
        screen->setKindFilter(QStringLiteral("all"));
        QCOMPARE(text(QStringLiteral("receivables-range")), QStringLiteral("Showing 1–60 of 60"));
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("1 / 1"));
        QVERIFY(!find(QStringLiteral("receivables-prev"))->isEnabled());
        QVERIFY(!find(QStringLiteral("receivables-next"))->isEnabled());

        // A bulk settlement of five entries: the server does three and says so; the dialog
        // closes with its message and the ledger loads again without a selection.
        QStringList five;
        // Takes the first five entries that can be settled, in the page's order. Entries without
        // canSettle are left out so that the 5 in the messages holds.
        for (const RvRow &row : screen->rows()) {
            if (five.size() < 5 && row.canSettle)
                five << row.key;
        }
        for (const QString &key : five)
            screen->toggleKey(key);
        QCOMPARE(text(QStringLiteral("receivables-selected")), QStringLiteral("5 selected"));
        // Noted before the action: a higher number later proves that a new load took place, where
        // an idle cycle alone could still be the old one.
        const int loads = screen->loadCycle().seq();
        click(QStringLiteral("receivables-bulk-settle"));
        QVERIFY(dialog());
        click(QStringLiteral("confirm-finance-action"));
        // The snack bar is looked at as the dialog closes (it hides after its seconds).
        QVERIFY(kWaitFor([&] { return !dialog(); }));
        QVERIFY(!snacks.texts.isEmpty());
        // Compares the beginning only, since the message may go on after the counts.
        QVERIFY(snacks.texts.last().startsWith(QStringLiteral("3 of 5 entries settled")));
        QVERIFY(kWaitFor(
            [&] { return screen->loadCycle().seq() > loads && !screen->loadCycle().isLoading(); }));
        kDrainEvents();
        QVERIFY(screen->selection().isEmpty());
        int settled = 0;
        // The rows are those of the new load, so this checks what the server now holds. Each
        // comparison adds 0 or 1 to the count.
        for (const RvRow &row : screen->rows())
            settled += five.contains(row.key) && row.statusGroup == u"settled";
        QCOMPARE(settled, 3);
    }

    void everyLoadEmptiesSelectionAndPage()
    {
        start();
        // After start(), which would overwrite it with the fixture, and before open(), which loads
        // it.
        m_page = manyRows(30);
        auto *screen = open();
        click(QStringLiteral("receivables-next"));
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("2 / 2"));
        // With 25 rows on the first page, this key lies on the second.
        screen->toggleKey(QStringLiteral("r:27"));
        screen->setSearch(QStringLiteral("hamada"));
        // A search narrows what is shown but leaves the selection alone; what empties it below is
        // the load.
        QCOMPARE(screen->selection().size(), 1);
        // A pull on the list loads again: page 1, nothing selected, the search kept.
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull);
        // Stands for the pull gesture, so the test needs no drag on the list.
        pull->trigger();
        waitLoads(screen, 2);
        QVERIFY(screen->selection().isEmpty());
        QCOMPARE(text(QStringLiteral("receivables-page")), QStringLiteral("1 / 2"));
        QCOMPARE(screen->filter().search, QStringLiteral("hamada"));
    }

    void selectionAndBulkSettlement()
    {
        start();
        SnackWatcher snacks(m_env->window.get());
        auto *screen = open();
        RvLedgerView *view = screen->ledgerView();
        // The entry that can be neither settled nor edited takes no tick.
        clickAt(view, view->checkRect(rowOf(screen, "r:2")));
        QVERIFY(screen->selection().isEmpty());
        clickAt(view, view->checkRect(rowOf(screen, "r:1")));
        QCOMPARE(screen->selection(), (QSet<QString>{"r:1"}));
        auto *all = find<QCheckBox>(QStringLiteral("receivables-select-all"));
        // One of the four rows that can be ticked is selected, which makes the box partial. A
        // click on a partial box selects the rest instead of clearing.
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        all->click();
        kDrainEvents();
        QCOMPARE(screen->selection(), (QSet<QString>{"r:1", "r:7", "p:9", "p:12"}));
        // "r:2" cannot be selected and so does not keep the box from being fully checked.
        QCOMPARE(all->checkState(), Qt::Checked);
        click(QStringLiteral("receivables-deselect"));
        QVERIFY(screen->selection().isEmpty());

        // r:1 selected, then hidden by a filter: it still goes with the bulk action, in the
        // page's order.
        screen->toggleKey(QStringLiteral("r:1"));
        screen->setKindFilter(QStringLiteral("payable"));
        QCOMPARE(screen->shownKeys(), (QStringList{"p:9", "p:12"}));
        // Neither of the rows shown is selected; the hidden "r:1" is enough to make the box
        // partial.
        QCOMPARE(all->checkState(), Qt::PartiallyChecked);
        // The row is looked up after the filter change, as its position has moved. The view itself
        // is still the same one, since a filter does not load again.
        clickAt(view, view->checkRect(rowOf(screen, "p:9")));
        click(QStringLiteral("receivables-bulk-settle"));
        QVERIFY(dialog());
        QCOMPARE(dialog()->title(), QStringLiteral("Baixar selecionados"));
        click(QStringLiteral("confirm-finance-action"));
        QVERIFY(kWaitFor([&] { return !dialog(); }));
        // Exactly one message for two entries, and its text is the server's, not one of the
        // screen's own.
        QCOMPARE(snacks.texts, QStringList{QStringLiteral("Feito.")});
        waitLoads(screen, 2);
        QCOMPARE(sent("POST").size(), 1);
        // One request carries all the keys. They keep their prefix because the list mixes kinds,
        // and the amount goes out empty, unlike in a single settlement.
        QCOMPARE(kBodyOf(sent("POST")[0]),
                 QByteArray(R"({"action":"bulk_settle","ids":["r:1","p:9"],"amount":"",)"
                            R"("event_date":"2024-05-31","notes":"","document_type":"receipt"})"));
        QVERIFY(screen->selection().isEmpty());

        // Cancelling a bulk dialog still loads again, which empties the selection.
        screen->toggleKey(QStringLiteral("p:9"));
        click(QStringLiteral("receivables-bulk-delete"));
        QVERIFY(dialog());
        click(QStringLiteral("cancel-finance-action"));
        waitLoads(screen, 3);
        QVERIFY(screen->selection().isEmpty());
        // Still the one POST from the settlement: the cancelled deletion reloaded without sending
        // anything.
        QCOMPARE(sent("POST").size(), 1);
    }

    void settlementChecks()
    {
        start();
        auto *screen = open();
        RvLedgerView *view = screen->ledgerView();
        clickAt(view, view->actionRect(rowOf(screen, "r:1"), RvRowAction::Settle));
        QVERIFY(dialog());
        // The two fields are kept across all the cases below, which works because a failed check
        // leaves the dialog open.
        auto *amount = find<QLineEdit>(QStringLiteral("settlement-amount"));
        auto *date = find<QLineEdit>(QStringLiteral("settlement-date"));
        QCOMPARE(amount->text(), QStringLiteral("1250.50"));
        QCOMPARE(date->text(), QStringLiteral("2024-05-31"));
        // An empty error text means that the field's error label must be hidden, which also shows
        // that the previous case's error was cleared.
        struct Case {
            const char *amount;
            const char *date;
            const char *amountError;
            const char *dateError;
        };
        // The balance is 1250.50. An amount 0.0001 above it is refused, while one 0.000005 above
        // passes, so a tiny rounding difference is tolerated. Dates need two-digit months and days
        // and must exist in the calendar: 2024-02-30 has the right form and is still refused.
        const Case cases[] = {
            {"1250.5001", "2024-02-03", "Acima do saldo", ""},
            {"0", "2024-02-03", "Informe o valor", ""},
            {"", "2024-02-03", "Informe o valor", ""},
            {"1250.500005", "2024-2-3", "", "Data (AAAA-MM-DD)"},
            {"10", "03/02/2024", "", "Data (AAAA-MM-DD)"},
            {"10", "2024-02-30", "", "Data (AAAA-MM-DD)"},
        };
        for (const Case &c : cases) {
            amount->setText(QString::fromUtf8(c.amount));
            date->setText(QString::fromUtf8(c.date));
            click(QStringLiteral("confirm-finance-action"));
            QCOMPARE(find<QLabel>("settlement-amount-error")->isVisible(), *c.amountError != 0);
            if (*c.amountError)
                QCOMPARE(text("settlement-amount-error"), QString::fromUtf8(c.amountError));
            QCOMPARE(find<QLabel>("settlement-date-error")->isVisible(), *c.dateError != 0);
            if (*c.dateError)
                QCOMPARE(text("settlement-date-error"), QString::fromUtf8(c.dateError));
        }
        QCOMPARE(sent("POST").size(), 0);
        // The remaining balance follows the amount and never goes below 0.
        amount->setText(QStringLiteral("250.25"));
        // 1250.50 - 250.25 = 1000.25, updated as the text changes and without a confirm.
        QCOMPARE(text("settlement-remaining"), QStringLiteral("Em aberto: 1000.25"));
        amount->setText(QStringLiteral("5000"));
        QCOMPARE(text("settlement-remaining"), QStringLiteral("Em aberto: 0.00"));

        // A refusal keeps the dialog, its fields and the red message; confirm works again.
        m_posts = {KScript::json(422, R"({"message":"Saldo insuficiente"})")};
        amount->setText(QStringLiteral("1250.500005"));
        // A time after a well-formed date is accepted; the body below shows that it is sent along
        // unchanged.
        date->setText(QStringLiteral("2024-02-03T10:00"));
        click(QStringLiteral("confirm-finance-action"));
        // Waits for the request and for the end of the work, since the error text is set once the
        // answer has been handled.
        QVERIFY(kWaitFor([&] { return sent("POST").size() == 1 && !dialog()->isWorking(); }));
        kDrainEvents();
        QCOMPARE(dialog()->errorText(), QStringLiteral("Saldo insuficiente"));
        QVERIFY(find(QStringLiteral("receivables-dialog-error"))->isVisible());
        QCOMPARE(amount->text(), QStringLiteral("1250.500005"));
        QVERIFY(find(QStringLiteral("confirm-finance-action"))->isEnabled());
        // The amount goes out as the text that was typed, neither rounded nor cut down to the
        // balance. The id is a number next to a separate record_kind here, where the bulk action
        // sends prefixed keys.
        QCOMPARE(kBodyOf(sent("POST")[0]),
                 QByteArray(R"({"action":"settle","id":1,"record_kind":"receivable",)"
                            R"("amount":"1250.500005","event_date":"2024-02-03T10:00",)"
                            R"("notes":"","document_type":"receipt"})"));
        // A single settlement cancelled after a failure does not load again.
        click(QStringLiteral("cancel-finance-action"));
        QVERIFY(kWaitFor([&] { return !dialog(); }));
        kDrainEvents();
        // The one GET is the first load; unlike the bulk dialog, this one closes without a reload
        // when cancelled.
        QCOMPARE(sent("GET").size(), 1);
    }

    void settlementWithReceipt()
    {
        start();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("recibo maio.pdf"));
        const QByteArray bytes = kFixture(QStringLiteral("receivables/receipt.pdf"));
        {
            // The block closes the file, and so writes out its buffer, before the dialog gets to
            // read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        // The name has a blank in it on purpose of the check below: it must come through unchanged
        // on the button and in the upload.
        m_picker.answer = {path};
        KFilePicker::setInstance(&m_picker);
        auto *screen = open();
        screen->rowAction(QStringLiteral("r:1"), RvRowAction::Settle);
        kDrainEvents();
        QVERIFY(dialog());
        click(QStringLiteral("settlement-file"));
        QCOMPARE(find<QPushButton>(QStringLiteral("settlement-file"))->text(),
                 QStringLiteral("recibo maio.pdf"));
        auto *types = find<QComboBox>(QStringLiteral("settlement-document-type"));
        QCOMPARE(types->count(), 4);
        // The second of the four types, sent as "nohinsho" below; the default "receipt" would not
        // show whether the choice is used.
        types->setCurrentIndex(1);
        Q_EMIT types->activated(1);
        find<QLineEdit>(QStringLiteral("settlement-amount"))->setText(QStringLiteral("1000"));
        click(QStringLiteral("confirm-finance-action"));
        waitLoads(screen, 2);
        QVERIFY(!dialog());
        const QList<KLocalHttpRequest> posts = sent("POST");
        QCOMPARE(posts.size(), 1);
        // With a file attached the settlement goes out as multipart instead of JSON.
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(posts[0]);
        QVERIFY(parts);
        QStringList names;
        for (const KSamplePart &part : *parts)
            names << part.name;
        // The same fields in the same order as in the JSON body, with the file last. This check
        // also has to come before the lookups below, which use the found parts without a null
        // test.
        QCOMPARE(names, (QStringList{"action", "id", "record_kind", "amount", "event_date", "notes",
                                     "document_type", "attachment"}));
        QCOMPARE(kSamplePart(*parts, "id")->value, QByteArray("1"));
        QCOMPARE(kSamplePart(*parts, "amount")->value, QByteArray("1000"));
        QCOMPARE(kSamplePart(*parts, "document_type")->value, QByteArray("nohinsho"));
        const KSamplePart *file = kSamplePart(*parts, "attachment");
        QVERIFY(file->file);
        QCOMPARE(file->fileName, QStringLiteral("recibo maio.pdf"));
        // Byte for byte the file on disk, so the upload neither converts nor shortens it.
        QCOMPARE(file->value, bytes);

        // A receipt that has gone since it was picked: the shared error, nothing sent.
        screen->rowAction(QStringLiteral("r:7"), RvRowAction::Settle);
        kDrainEvents();
        click(QStringLiteral("settlement-file"));
        // Removed between the pick and the confirm: the file's content is read on confirming, so
        // that is where the failure appears.
        QVERIFY(QFile::remove(path));
        click(QStringLiteral("confirm-finance-action"));
        QVERIFY(kWaitFor([&] { return dialog() && !dialog()->isWorking(); }));
        QCOMPARE(dialog()->errorText(), S::t(QStringLiteral("common_error")));
        QCOMPARE(sent("POST").size(), 1);
        // After a failure before sending, the screen must be free again, or further actions would
        // stay blocked.
        QVERIFY(!screen->isBusy());
    }

    void resetAndPartialAnswer()
    {
        start();
        SnackWatcher snacks(m_env->window.get());
        auto *screen = open();
        click(QStringLiteral("receivables-reset"));
        QVERIFY(dialog());
        auto *confirmText = find<QLineEdit>(QStringLiteral("reset-confirm"));
        confirmText->setText(QStringLiteral("zerou"));
        click(QStringLiteral("confirm-finance-action"));
        QCOMPARE(text("reset-confirm-error"), QStringLiteral("Digite ZERAR para confirmar"));
        QCOMPARE(sent("POST").size(), 0);

        // Typed in lower case with blanks around: accepted and sent as typed. A second confirm
        // while the first is on its way sends nothing.
        confirmText->setText(QStringLiteral("  zerar "));
        m_posts = {KScript::json(409, R"({"partial":true,"message":"2 de 5 restaurados."})")
                       .withDelay(200)};
        // Set up before the confirm so that the coming answer is counted.
        KAnswerCounter answers(kPath);
        click(QStringLiteral("confirm-finance-action"));
        // The delay of 200 ms keeps the answer away long enough for these checks to meet the
        // dialog at work.
        QVERIFY(dialog()->isWorking());
        QVERIFY(!find(QStringLiteral("cancel-finance-action"))->isEnabled());
        // Calls confirm() directly, as a click on a button would not reach it if the button were
        // disabled, and waits for the call to end.
        kAwait(dialog()->confirm());
        QVERIFY(kWaitFor([&] { return answers.count() >= 1 && !dialog(); }));
        // The partial answer counts as done: closed, its message, loaded again.
        QCOMPARE(snacks.texts, QStringList{QStringLiteral("2 de 5 restaurados.")});
        waitLoads(screen, 2);
        // Two confirms and one request: the second returned without sending.
        QCOMPARE(sent("POST").size(), 1);
        QCOMPARE(
            kBodyOf(sent("POST")[0]),
            QByteArray(R"({"action":"reset_imported_receivables","confirm_text":"  zerar "})"));
    }

    void destinationsAndReloads()
    {
        start();
        // Has to exist before the first link is clicked, since the web addresses checked below are
        // read from it.
        KUrlRecorder urls;
        auto *screen = open();
        // Turned on after open(), so the ledger itself is not in the list and the detail is its
        // first entry.
        m_env->recordScreens();
        RvLedgerView *view = screen->ledgerView();
        // A row opens its detail; back from it, the ledger loads again.
        clickAt(view, view->actionRect(rowOf(screen, "r:7"), RvRowAction::Details));
        QCOMPARE(m_env->made.size(), 1);
        // The detail is the same class as the ledger; the record and kind values tell the two
        // apart.
        QCOMPARE(m_env->made[0].className, QStringLiteral("ReceivablesScreen"));
        QCOMPARE(kjson::integer(m_env->made[0].values, "record"), 7);
        QCOMPARE(kjson::str(m_env->made[0].values, "kind"), QStringLiteral("receivable"));
        // Opening the detail does not load the ledger again; coming back from it does.
        QCOMPARE(sent("GET").size(), 1);
        m_env->navigator->pop();
        waitLoads(screen, 2);
        // The form reloads on return too.
        screen->rowAction(QStringLiteral("r:1"), RvRowAction::Edit);
        kDrainEvents();
        QCOMPARE(m_env->made.last().className, QStringLiteral("ReceivableFormScreen"));
        m_env->navigator->pop();
        waitLoads(screen, 3);
        // A web page does not; neither does the ticket's web link.
        KAnswerCounter answers(kPath);
        view = screen->ledgerView(); // made again by every load
        const int row = rowOf(screen, "p:9");
        // Aims 60 pixels to the right of the tick, at the row itself and clear of the box, which
        // would select the row instead of opening it.
        clickAt(view, QRect(view->checkRect(row).right() + 60, view->checkRect(row).top(), 4, 4));
        clickAt(view, view->ticketRect(rowOf(screen, "r:7")));
        kDrainEvents();
        QCOMPARE(urls.urls.size(), 2);
        QVERIFY(urls.urls[0].toString().endsWith(u"/modules/financeiro/lancamento.php?id=9"));
        QVERIFY(urls.urls[1].toString().endsWith(u"/modules/tickets/view.php?id=77"));
        // The PDF action of the hero opens nothing.
        const int depth = m_env->navigator->depth();
        click(QStringLiteral("receivables-hero-2"));
        QCOMPARE(m_env->navigator->depth(), depth);
        QCOMPARE(urls.urls.size(), 2);
        // No answer on the path and still three GETs: leaving for a web page is not treated as a
        // return that needs a reload.
        QCOMPARE(answers.count(), 0);
        QCOMPARE(sent("GET").size(), 3);
    }

    void failedReloadKeepsRowsUnderThePane()
    {
        start();
        auto *screen = open();
        // Set after open(), so it hits the reload and is used up by it; the retry then gets the
        // normal page.
        m_gets = {KScript::json(500, R"({"message":"Servidor fora do ar"})")};
        screen->reload();
        QVERIFY(kWaitFor([&] { return find(QStringLiteral("receivables-reload-error")); }));
        kDrainEvents();
        QVERIFY(find(QStringLiteral("receivables-reload-error"))->isVisible());
        QCOMPARE(screen->shownKeys().size(), 5);
        QVERIFY(find(QStringLiteral("receivables-table"))->isVisible());
        // Searched inside the pane, so that a retry button of the same name elsewhere in the
        // window cannot be picked up.
        auto *retry = find(QStringLiteral("receivables-reload-error"))
                          ->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        // The third GET is the retry, after the first load and the failed one, which counts as a
        // request too.
        waitLoads(screen, 3);
        QVERIFY(kWaitFor([&] { return !find(QStringLiteral("receivables-reload-error")); }));
    }

    void chartAndAssistant()
    {
        start();
        auto *screen = open();
        click(QStringLiteral("receivables-chart"));
        auto *chart = m_env->window->findChild<FinanceChart *>();
        QVERIFY(chart);
        QCOMPARE(chart->title(), QStringLiteral("Contas a receber"));
        QVERIFY(m_env->overlays()->dismissTop());
        // Waits for the chart to be gone from the window, since closing an overlay need not delete
        // it at once.
        QVERIFY(kWaitFor([&] { return !m_env->window->findChild<FinanceChart *>(); }));
        RvLedgerView *view = screen->ledgerView();
        clickAt(view, view->actionRect(rowOf(screen, "p:9"), RvRowAction::Assistant));
        QVERIFY(m_env->window->findChild<KRecordAssistantPanel *>());
    }
};

// Makes the application object that the widgets need and runs the slots above. The moc file
// follows because a Q_OBJECT class defined in a source file has to be visible to its generated
// code.
QTEST_MAIN(TstReceivablesScreen)
#include "tst_receivables_screen.moc"
