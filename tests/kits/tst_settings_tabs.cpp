#include "manual_clock.h"
#include "test_support.h"

#include "kits/settings/settings.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointingDevice>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWheelEvent>

#include <memory>

namespace {

/// A frame of tabs a, b, c (or `ids`) on a plain window; every page is a tall scrolling page
/// with a line edit, and the rig counts how often each page was built and what the frame
/// reported.
struct Rig {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    VelmarSettingsTabs *frame = nullptr;
    QStringList changes;
    QMap<QString, int> builds;

    explicit Rig(const QString &initialId, QSize size = {800, 600},
                 const QStringList &ids = {"a", "b", "c"})
    {
        window->resize(size);
        frame = new VelmarSettingsTabs(options(ids, initialId), window.get());
        frame->setGeometry(QRect(QPoint(0, 0), size));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    VelmarSettingsTabs::Options options(const QStringList &ids, const QString &initialId)
    {
        VelmarSettingsTabs::Options options;
        options.initialId = initialId;
        options.onChanged = [this](const QString &id) { changes << id; };
        for (const QString &id : ids) {
            options.tabs.append({id, QStringLiteral("Tab ") + id.toUpper(),
                                 QStringLiteral("settings"), [this, id](QWidget *parent) {
                                     ++builds[id];
                                     auto *edit = new QLineEdit;
                                     edit->setObjectName(QStringLiteral("edit"));
                                     auto *tall = new QLabel(QStringLiteral("page ") + id);
                                     tall->setMinimumHeight(2000);
                                     return new VelmarSettingsPage({edit, tall}, {}, parent);
                                 }});
        }
        return options;
    }

    void resize(int width)
    {
        frame->resize(width, frame->height());
        kDrainEvents();
    }

    [[nodiscard]] QWidget *named(const QString &name) const
    {
        return frame->findChild<QWidget *>(name);
    }
    [[nodiscard]] QWidget *content(const QString &id) const
    {
        return named(QStringLiteral("velmar-settings-content-") + id);
    }
    [[nodiscard]] QScrollBar *scroll(const QString &id) const
    {
        auto *page = content(id)->findChild<VelmarSettingsPage *>();
        return page ? page->verticalScrollBar() : nullptr;
    }
    [[nodiscard]] QWidget *sideEntry(const QString &id) const
    {
        return named(QStringLiteral("velmar-settings-side-") + id);
    }
    [[nodiscard]] QWidget *topTab(const QString &id) const
    {
        return named(QStringLiteral("velmar-settings-tab-") + id);
    }
    static bool selected(QWidget *entry)
    {
        QAccessibleInterface *face = QAccessible::queryAccessibleInterface(entry);
        return face && face->role() == QAccessible::PageTab && face->state().selected;
    }
    static void click(QWidget *entry)
    {
        QTest::mouseClick(entry, Qt::LeftButton, {}, entry->rect().center());
        kDrainEvents();
    }
    /// A wheel event as the window system delivers it, so it travels up to whoever takes it.
    static void wheel(QWidget *over, QPoint pixels, Qt::ScrollPhase phase)
    {
        const QPointF at = over->rect().center();
        QWheelEvent event(at, over->mapToGlobal(at), pixels, pixels * 2, Qt::NoButton,
                          Qt::NoModifier, phase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(over, &event);
    }
    void save(const QString &name) const
    {
        // Kept for a look by eye next to the test's own checks.
        window->grab().save(QDir::current().filePath(name));
    }
};

bool near(QColor a, QColor b, int tolerance = 3)
{
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

QColor over(QColor top, double alpha, QColor bottom)
{
    const auto mix = [alpha](int t, int b) {
        return int(std::lround(t * alpha + b * (1 - alpha)));
    };
    return QColor(mix(top.red(), bottom.red()), mix(top.green(), bottom.green()),
                  mix(top.blue(), bottom.blue()));
}

} // namespace

class TestSettingsTabs : public QObject {
    Q_OBJECT
private slots:
    void init() { KMotion::setFactor(0); }

    void sideLayoutShowsTheChosenPageAlone()
    {
        Rig rig(QStringLiteral("b"));
        QWidget *side = rig.named(QStringLiteral("velmar-settings-side"));
        QVERIFY(side);
        QCOMPARE(side->width(), 232);
        QVERIFY(Rig::selected(rig.sideEntry("b")));
        QVERIFY(!Rig::selected(rig.sideEntry("a")));
        QVERIFY(rig.content("b"));
        QVERIFY(!rig.content("a") && !rig.content("c"));
        QVERIFY(rig.content("b")->width() <= 760);
        QCOMPARE(rig.content("b")->x(), 232);
        QVERIFY(rig.changes.isEmpty());
        QVERIFY(!rig.named(QStringLiteral("velmar-settings-topbar")));

        // The chosen entry sits on the primary colour at 10 % over the panel's surface.
        const QImage shot = rig.frame->grab().toImage();
        const QRect entry = rig.sideEntry("b")->geometry().translated(side->pos());
        const QColor fill = shot.pixelColor(entry.right() - 12, entry.center().y());
        QVERIFY2(near(fill, over(KTheme::kPrimary, 0.10, KTheme::kSurface)),
                 qPrintable(fill.name()));
        const QRect plain = rig.sideEntry("a")->geometry().translated(side->pos());
        QVERIFY(near(shot.pixelColor(plain.right() - 12, plain.center().y()), KTheme::kSurface));
        rig.save(QStringLiteral("settings_tabs_800x600.png"));
    }

    void unknownOrNoTabs()
    {
        Rig unknown(QStringLiteral("zz"));
        QVERIFY(Rig::selected(unknown.sideEntry("a")));
        QCOMPARE(unknown.frame->currentId(), QStringLiteral("a"));

        VelmarSettingsTabs empty({});
        QCOMPARE(empty.sizeHint().height(), 0);
        QCOMPARE(empty.minimumSizeHint().height(), 0);
        QCOMPARE(empty.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        QVERIFY(empty.children().isEmpty());
    }

    void resizingAcrossTheBreakpointKeepsTheChoiceAndTheTypedText()
    {
        Rig rig(QStringLiteral("b"));
        auto *edit = rig.content("b")->findChild<QLineEdit *>(QStringLiteral("edit"));
        QTest::keyClicks(edit, QStringLiteral("typed"));

        rig.resize(700);
        QVERIFY(rig.named(QStringLiteral("velmar-settings-topbar")));
        QVERIFY(!rig.named(QStringLiteral("velmar-settings-side")));
        QVERIFY(Rig::selected(rig.topTab("b")));
        QCOMPARE(rig.content("b")->findChild<QLineEdit *>(QStringLiteral("edit"))->text(),
                 QStringLiteral("typed"));
        QVERIFY(rig.content("b")->isVisible());
        QCOMPARE(rig.content("b")->geometry().x(), 0);
        QCOMPARE(rig.builds.value("b"), 1);

        // The indicator is as wide as the chosen label and sits under it.
        const QImage bar = rig.named(QStringLiteral("velmar-settings-topbar"))->grab().toImage();
        const int row = bar.height() - 2;
        int first = -1;
        int last = -1;
        for (int x = 0; x < bar.width(); ++x) {
            if (near(bar.pixelColor(x, row), KTheme::kPrimary, 8)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        const QRect tab = rig.topTab("b")->geometry();
        QVERIFY2(first > tab.left() && last < tab.right(),
                 qPrintable(QStringLiteral("%1..%2 in %3..%4")
                                .arg(first)
                                .arg(last)
                                .arg(tab.left())
                                .arg(tab.right())));
        const QFontMetrics bold([] {
            QFont f = KTheme::font(KTheme::Type::Label);
            f.setPixelSize(KTheme::px(13.5));
            f.setWeight(QFont::Bold);
            return f;
        }());
        QVERIFY2(std::abs((last - first + 1) - bold.horizontalAdvance(QStringLiteral("Tab B"))) <=
                     1,
                 qPrintable(QStringLiteral("%1..%2 vs %3")
                                .arg(first)
                                .arg(last)
                                .arg(bold.horizontalAdvance(QStringLiteral("Tab B")))));
        rig.save(QStringLiteral("settings_tabs_700x600.png"));

        rig.resize(800);
        QVERIFY(Rig::selected(rig.sideEntry("b")));
        QCOMPARE(rig.content("b")->findChild<QLineEdit *>(QStringLiteral("edit"))->text(),
                 QStringLiteral("typed"));
        QVERIFY(!rig.content("a"));
        QVERIFY(rig.changes.isEmpty());
    }

    void choosingReportsOnceAndTheChosenOneNever_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("side") << 800;
        QTest::newRow("top") << 700;
    }
    void choosingReportsOnceAndTheChosenOneNever()
    {
        QFETCH(int, width);
        Rig rig(QStringLiteral("a"), {width, 600});
        const auto entry = [&](const char *id) {
            return width >= 720 ? rig.sideEntry(id) : rig.topTab(id);
        };
        Rig::click(entry("a"));
        QVERIFY(rig.changes.isEmpty());
        Rig::click(entry("c"));
        QCOMPARE(rig.changes, QStringList{"c"});
        QVERIFY(Rig::selected(entry("c")));
        QVERIFY(rig.content("c")->isVisible());

        // The keyboard: the arrow keys of the layout move the focus, Enter chooses.
        entry("c")->setFocus();
        QTest::keyClick(entry("c"), width >= 720 ? Qt::Key_Up : Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), entry("b"));
        QTest::keyClick(entry("b"), Qt::Key_Return);
        kDrainEvents();
        QCOMPARE(rig.changes, (QStringList{"c", "b"}));
    }

    void topPagesKeepTheirStateSidePagesStartAfresh()
    {
        Rig top(QStringLiteral("a"), {700, 600});
        top.scroll("a")->setValue(300);
        Rig::click(top.topTab("c"));
        Rig::click(top.topTab("a"));
        QCOMPARE(top.scroll("a")->value(), 300);
        QCOMPARE(top.builds.value("a"), 1);

        Rig side(QStringLiteral("a"));
        side.scroll("a")->setValue(300);
        Rig::click(side.sideEntry("c"));
        QVERIFY(!side.content("a"));
        Rig::click(side.sideEntry("a"));
        QCOMPARE(side.scroll("a")->value(), 0);
        QCOMPARE(side.builds.value("a"), 2);
        QCOMPARE(side.changes, (QStringList{"c", "a"}));
    }

    void touchpadSwipeTurnsThePage()
    {
        KManualClock clock;
        Rig rig(QStringLiteral("a"), {700, 600});
        QWidget *viewport = rig.content("a")->findChild<VelmarSettingsPage *>()->viewport();

        // A vertical scroll scrolls the page only.
        rig.wheel(viewport, {0, -120}, Qt::NoScrollPhase);
        kDrainEvents();
        QVERIFY(rig.scroll("a")->value() > 0);
        QVERIFY(rig.changes.isEmpty());

        // A sideways swipe of one page width, with the touchpad's phases.
        rig.wheel(viewport, {0, 0}, Qt::ScrollBegin);
        for (int i = 0; i < 7; ++i)
            rig.wheel(viewport, {-100, 0}, Qt::ScrollUpdate);
        QVERIFY(rig.changes.isEmpty());
        rig.wheel(viewport, {0, 0}, Qt::ScrollEnd);
        kDrainEvents();
        QCOMPARE(rig.changes, QStringList{"b"});
        QVERIFY(Rig::selected(rig.topTab("b")));

        // A touchpad without phases: the swipe ends when the steps stop.
        QWidget *pagerView = rig.content("b")->findChild<VelmarSettingsPage *>()->viewport();
        rig.wheel(pagerView, {-300, 0}, Qt::NoScrollPhase);
        rig.wheel(pagerView, {-100, 0}, Qt::NoScrollPhase);
        clock.advance(std::chrono::milliseconds(100));
        QCOMPARE(rig.changes, QStringList{"b"});
        clock.advance(std::chrono::milliseconds(100));
        kDrainEvents();
        QCOMPARE(rig.changes, (QStringList{"b", "c"}));

        // A short swipe springs back.
        rig.wheel(rig.content("c")->findChild<VelmarSettingsPage *>()->viewport(), {60, 0},
                  Qt::NoScrollPhase);
        clock.advance(std::chrono::milliseconds(200));
        kDrainEvents();
        QCOMPARE(rig.changes, (QStringList{"b", "c"}));
        QCOMPARE(rig.content("c")->x(), 0);
    }

    void touchSwipeTurnsThePage()
    {
        Rig rig(QStringLiteral("a"), {700, 600});
        QWidget *pager = rig.named(QStringLiteral("velmar-settings-pager"));
        std::unique_ptr<QPointingDevice> screen(QTest::createTouchDevice());
        const QPoint from(500, 200);
        QTest::touchEvent(pager, screen.get()).press(0, from);
        QTest::touchEvent(pager, screen.get()).move(0, from - QPoint(150, 0));
        QTest::touchEvent(pager, screen.get()).move(0, from - QPoint(350, 0));
        QTest::touchEvent(pager, screen.get()).release(0, from - QPoint(350, 0));
        kDrainEvents();
        QCOMPARE(rig.changes, QStringList{"b"});
    }

    void rebuildingWithFewerTabsChoosesTheLastQuietly()
    {
        Rig rig(QStringLiteral("c"));
        rig.frame->rebuild(rig.options({"a", "b"}, QStringLiteral("a")));
        QCOMPARE(rig.frame->currentId(), QStringLiteral("b"));
        QVERIFY(Rig::selected(rig.sideEntry("b")));
        QVERIFY(!rig.sideEntry("c"));
        QVERIFY(rig.content("b"));
        QVERIFY(rig.changes.isEmpty());

        // A changed first tab after the start changes nothing.
        rig.frame->rebuild(rig.options({"a", "b", "c"}, QStringLiteral("a")));
        QCOMPARE(rig.frame->currentId(), QStringLiteral("b"));
        QVERIFY(rig.changes.isEmpty());
    }
};

QTEST_MAIN(TestSettingsTabs)
#include "tst_settings_tabs.moc"
