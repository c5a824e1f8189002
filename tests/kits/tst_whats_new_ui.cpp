/*
 * Drives the notes as a user meets them: the pop-up dialog, the gate that decides to raise it, the
 * history screen, the thumbnails and the picture viewer. A Fixture writes generated notes to a
 * file and sets up a store, a window and a controller over it. Showing a dialog is a task that
 * ends when the dialog closes, so a test starts the task, waits for the dialog, works it, closes
 * it and then awaits the task. Animations are off for the class, apart from one test that changes
 * the motion factor and puts it back.
 */
#include "test_support.h"

#include "core/prefs.h"
#include "kits/whats_new/note_image.h"
#include "kits/whats_new/notes_dialog.h"
#include "kits/whats_new/pager.h"
#include "kits/whats_new/picture_viewer.h"
#include "kits/whats_new/type_chip.h"
#include "kits/whats_new/whats_new.h"
#include "kits/whats_new/whats_new_ui.h"
#include "ui/image/zoom_image_view.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The build number is part of what is stored as seen, while titles and the match with a release go
// by 2.4.1.
const QString kCurrent = QStringLiteral("2.4.1+311");

// Items alternate between new and fixed, starting with new, and each has an English and a Japanese
// text. An empty date leaves the key out, which gives a release without a date. The version and
// date go in unescaped, so they must not hold quotes.
QByteArray release(const QString &version, int items, const QString &date = {})
{
    QByteArray out = "{\"version\":\"" + version.toUtf8() + "\",";
    if (!date.isEmpty())
        out += "\"date\":\"" + date.toUtf8() + "\",";
    out += "\"items\":[";
    for (int i = 0; i < items; ++i)
        out += QByteArray(i ? "," : "") + "{\"type\":\"" + (i % 2 ? "fixed" : "new") +
               "\",\"text\":{\"en\":\"note " + QByteArray::number(i + 1) + " of " +
               version.toUtf8() + "\",\"ja\":\"ノート\"}}";
    return out + "]}";
}

QByteArray notesOf(const QList<QByteArray> &releases)
{
    QByteArray out = R"({"format":"velmar-whats-new/1","app":"brisel","releases":[)";
    for (qsizetype i = 0; i < releases.size(); ++i)
        out += (i ? "," : "") + releases[i];
    return out + "]}";
}

/// A window with a root navigator, a store and a controller in English.
struct Fixture {
    // The order of the members matters: the store is built on the folder's path and the navigator
    // on the window. Destruction runs backwards, so the controller goes before the window and the
    // store it points to, and the folder goes last.
    QTemporaryDir dir;
    KPrefs prefs{dir.path()};
    QWidget window;
    KNavigator *navigator = new KNavigator(&window);
    std::unique_ptr<VelmarWhatsNew> controller;

    explicit Fixture(const QByteArray &notes, QString lang = "en", QSize size = {1000, 800})
    {
        // The file is flushed when this object closes at the end of the constructor, so load() has
        // to come after that.
        QFile file(dir.filePath("notes.json"));
        if (file.open(QIODevice::WriteOnly))
            file.write(notes);
        VelmarWhatsNewOptions options;
        options.prefs = &prefs;
        options.notesPath = file.fileName();
        options.version = [] { return kCurrent; };
        controller = std::make_unique<VelmarWhatsNew>(
            "brisel", [lang] { return std::optional(lang); }, std::nullopt, options);
        window.resize(size);
        navigator->setGeometry(window.rect());
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    [[nodiscard]] WhatsNewDialog *dialog() const { return window.findChild<WhatsNewDialog *>(); }
};

QString textOf(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(name);
    // isVisibleTo() asks whether the label would show along with root, so a hidden label reads
    // like a missing one: as an empty text.
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

// The list is taken by value and lives in the coroutine frame, so the caller's own list may go.
// The controller and the context are bare pointers and must outlive the task.
QCoro::Task<void> showReleases(VelmarWhatsNew *controller, QWidget *context,
                               QList<WhatsNewRelease> releases)
{
    co_await VelmarWhatsNewUi::show(controller, context, std::move(releases));
}

} // namespace

class TestWhatsNewUi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        KMotion::setFactor(0);
        // The delays are static, so they hold for each gate built later in this run.
        VelmarWhatsNewGate::setRetryDelays(20ms, 20ms);
    }

    void dialogPagesThroughOneRelease()
    {
        Fixture f(notesOf({release("2.4.1", 3)}));
        const WhatsNewData data = kAwait(f.controller->load());
        auto pending = showReleases(f.controller.get(), f.navigator, data.releases);
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        WhatsNewDialog *d = f.dialog();
        auto *primary = d->findChild<QPushButton *>("velmar_whats_new_next");
        auto *back = d->findChild<QPushButton *>("velmar_whats_new_back");
        QCOMPARE(d->pageCount(), 3);
        // Focus may settle an event loop turn after the dialog appears, hence the retrying
        // comparison.
        QTRY_COMPARE(d->window()->focusWidget(), primary);
        const QStringList expected = {"Next", "Next", "Got it"};
        for (int page = 0; page < 3; ++page) {
            QCOMPARE(d->currentPage(), page);
            QCOMPARE(textOf(d, "velmar_whats_new_title"), QString("What's new in version 2.4.1"));
            QCOMPARE(textOf(d, "velmar_whats_new_page"), QString("%1 of 3").arg(page + 1));
            QCOMPARE(primary->text(), expected[page]);
            QCOMPARE(back->isVisibleTo(d), page > 0);
            // With a single release the title already names the version, so the pages carry no
            // version label of their own.
            QVERIFY(d->findChildren<QLabel *>("velmar_whats_new_version").isEmpty());
            // A click on the last page would close the dialog, and the arrow keys below still need
            // it open.
            if (page < 2)
                primary->click();
        }
        QTest::keyClick(primary, Qt::Key_Left);
        QCOMPARE(d->currentPage(), 1);
        QTest::keyClick(primary, Qt::Key_Right);
        QCOMPARE(d->currentPage(), 2);
        primary->click();
        kAwait(std::move(pending));
        // Closing without touching the box leaves the opt-out key absent, not stored as false.
        QVERIFY(!f.prefs.contains("velmar_whats_new.brisel.opt_out"));
    }

    void dialogWithTwoReleasesNamesThePageVersion()
    {
        Fixture f(notesOf({release("2.4.1", 1), release("2.4.0", 1)}));
        const WhatsNewData data = kAwait(f.controller->load());
        auto pending = showReleases(f.controller.get(), f.navigator, data.releases);
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        WhatsNewDialog *d = f.dialog();
        // Each release has one item, so the second page belongs to 2.4.0 and the title has to
        // follow the page.
        d->next();
        QCOMPARE(textOf(d, "velmar_whats_new_title"), QString("What's new in version 2.4.0"));
        QCOMPARE(textOf(d->pager()->page(1), "velmar_whats_new_version"), QString("Version 2.4.0"));
        d->finish();
        kAwait(std::move(pending));
    }

    void dontShowAgain_data()
    {
        QTest::addColumn<bool>("untickBeforeClosing");
        QTest::addColumn<bool>("stored");
        QTest::newRow("ticked, closed with the cross") << false << true;
        QTest::newRow("unticked again") << true << false;
    }
    void dontShowAgain()
    {
        QFETCH(bool, untickBeforeClosing);
        QFETCH(bool, stored);
        Fixture f(notesOf({release("2.4.1", 1)}));
        const WhatsNewData data = kAwait(f.controller->load());
        auto pending = showReleases(f.controller.get(), f.navigator, data.releases);
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        WhatsNewDialog *d = f.dialog();
        auto *box = d->findChild<QCheckBox *>("velmar_whats_new_dont_show");
        box->click();
        // The rows also close the dialog by different buttons: a ticked box counts even when the
        // cross is used.
        if (untickBeforeClosing) {
            box->click();
            d->findChild<QPushButton *>("velmar_whats_new_next")->click();
        } else {
            d->findChild<QToolButton *>("velmar_whats_new_close")->click();
        }
        kAwait(std::move(pending));
        // A box that was unticked again leaves no key behind, so the presence of the value is
        // compared and not the value.
        QCOMPARE(f.prefs.getBool("velmar_whats_new.brisel.opt_out").has_value(), stored);
        QCOMPARE(f.controller->optedOut(), stored);
    }

    void wideFormOnALowWideWindow()
    {
        // The two windows differ in height alone: at 500 the wide form is chosen with pages 326
        // high, at 800 the standard form with pages 448 high.
        const auto m = WhatsNewDialogMetrics::forWindow({1000, 500});
        QVERIFY(m.wide);
        QCOMPARE(m.pageHeight, 326);
        QCOMPARE(m.widthIn({1000, 500}), 820);
        const auto standard = WhatsNewDialogMetrics::forWindow({1000, 800});
        QVERIFY(!standard.wide);
        QCOMPARE(standard.pageHeight, 448);
        // In a window 400 wide the dialog narrows to 364, which leaves 36 beside it.
        QCOMPARE(standard.widthIn({400, 800}), 364);

        Fixture f(notesOf({release("2.4.1", 2)}), "en", {1000, 500});
        const WhatsNewData data = kAwait(f.controller->load());
        auto pending = showReleases(f.controller.get(), f.navigator, data.releases);
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        QCOMPARE(f.dialog()->width(), 820);
        QCOMPARE(f.dialog()->pager()->height(), 326);
        f.dialog()->finish();
        kAwait(std::move(pending));
    }

    void gateShowsNotesOnceAfterAnUpdate()
    {
        // The last seen version is 2.3.0 and the running one 2.4.1. 2.5.0 is ahead of the program
        // and 2.3.0 is already seen, so the two items of 2.4.1 make up the two pages expected
        // below.
        Fixture f(notesOf({release("2.5.0", 1), release("2.4.1", 2), release("2.3.0", 1)}));
        f.prefs.setString("velmar_whats_new.brisel.seen", "2.3.0+300");
        f.prefs.setString("brisel_lang", "en");
        f.controller->prime();
        // This has to come before the push: QtTest matches the message when it is logged, and
        // fails the test if it does not come.
        QTest::ignoreMessage(QtDebugMsg, "velmar_whats_new: brisel 2.4.1+311 → show");
        f.navigator->push(new VelmarWhatsNewGate(f.controller.get(), new QWidget, 10ms));
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        QCOMPARE(f.dialog()->pageCount(), 2);
        QVERIFY(f.controller->handledThisRun);
        f.dialog()->finish();
        QVERIFY(kWaitFor(
            [&] { return f.prefs.getString("velmar_whats_new.brisel.seen") == kCurrent; }));
        // A gate built again later in the run does nothing.
        KOverlayHost *overlays = KOverlayHost::of(&f.window);
        // The first dialog's overlay must be gone by now, or the count taken below would pick it
        // up.
        QTRY_COMPARE(overlays->count(), 0);
        f.navigator->push(new VelmarWhatsNewGate(f.controller.get(), new QWidget, 1ms));
        QVERIFY(!kWaitFor([&] { return overlays->count() > 0; }, 100));
    }

    void freshInstallShowsNothing()
    {
        // With no seen version stored, the run counts as a first install: no dialog opens, and the
        // current version is marked at once so that a later update has something to compare with.
        Fixture f(notesOf({release("2.4.1", 2)}));
        f.controller->prime();
        f.prefs.setString("brisel_lang", "en"); // written after prime, as start-up does
        f.navigator->push(new VelmarWhatsNewGate(f.controller.get(), new QWidget, 1ms));
        QVERIFY(kWaitFor([&] { return f.controller->handledThisRun; }));
        QVERIFY(f.dialog() == nullptr);
        QCOMPARE(f.prefs.getString("velmar_whats_new.brisel.seen"), kCurrent);
    }

    void anOpenDialogDelaysTheNotes()
    {
        Fixture f(notesOf({release("2.4.1", 1)}));
        f.prefs.setString("velmar_whats_new.brisel.seen", "2.4.0+1");
        f.navigator->push(new QWidget);
        auto *gate = new VelmarWhatsNewGate(f.controller.get(), new QWidget, 1ms);
        f.navigator->push(gate);
        auto *other = new QLabel("other");
        // The other dialog goes up before the test waits on the event loop again, so the gate's 1
        // ms timer cannot get in first.
        auto otherDone = KOverlayHost::of(&f.window)->showDialog(other);
        // Three attempts show that the gate keeps trying while it is blocked, and does not give up
        // after one retry.
        QVERIFY(kWaitFor([&] { return gate->attempts() >= 3; }));
        QVERIFY(f.dialog() == nullptr);
        // The run must still count as unhandled, or closing the other dialog would not bring the
        // notes up.
        QVERIFY(!f.controller->handledThisRun);
        KOverlayHost::close(other, std::nullopt);
        QVERIFY(kWaitFor([&] { return f.dialog() != nullptr; }));
        f.dialog()->finish();
    }

    void optedOutRaisesANoticeInsteadOfTheDialog()
    {
        Fixture f(notesOf({release("2.4.1", 1)}));
        f.prefs.setString("velmar_whats_new.brisel.seen", "2.4.0+1");
        f.controller->setOptedOut(true);
        const WhatsNewDecision decision = kAwait(f.controller->check());
        QCOMPARE(decision.kind, QString("opted_out"));
        // The false result tells that no dialog was shown. present() still stores the notice and
        // marks the version as seen, so the same update is not announced again.
        QVERIFY(!kAwait(VelmarWhatsNewUi::present(f.controller.get(), f.navigator, decision)));
        QVERIFY(f.dialog() == nullptr);
        QVERIFY(f.prefs.getString("velmar_whats_new.brisel.notice")->startsWith("2.4.1|"));
        QCOMPARE(f.prefs.getString("velmar_whats_new.brisel.seen"), kCurrent);
    }

    void historyShowsTwelveAtATime()
    {
        QList<QByteArray> releases;
        // The versions run from 1.30.0 down to 1.1.0. They are older than the running 2.4.1, so
        // none is held back from the list.
        for (int i = 30; i >= 1; --i)
            releases << release(QString("1.%1.0").arg(i), 1);
        Fixture f(notesOf(releases), "en", {600, 400});
        auto *screen = new VelmarWhatsNewScreen(f.controller.get());
        f.navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->isLoaded(); }));
        QCOMPARE(screen->listed().size(), 30);
        QCOMPARE(screen->shownCount(), 12);
        QVERIFY(screen->moreButton());
        QCOMPARE(screen->moreButton()->text(), QString("Show more (18 versions)"));
        QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
        // Reaching the end of the scroll bar brings the next batch, as the button would: 12
        // releases, then 24, then the last 6 to make 30.
        bar->setValue(bar->maximum());
        QVERIFY(kWaitFor([&] { return screen->shownCount() == 24; }));
        // The list has just grown, so the bar needs a usable range again before its maximum means
        // the new end.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QVERIFY(kWaitFor([&] { return screen->shownCount() == 30; }));
        QVERIFY(screen->moreButton() == nullptr);
    }

    void historyBands_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("dates");
        QTest::addColumn<QStringList>("bands");
        QTest::newRow("en") << "en" << QStringList{"2025-03-10", "2025-03-02", "2025-02-20"}
                            << QStringList{"March 2025", "February 2025"};
        QTest::newRow("ja") << "ja" << QStringList{"2025-03-10", "2025-03-02", "2025-02-20"}
                            << QStringList{"2025年3月", "2025年2月"};
        // An unreadable date and an absent one fall into the same band, and neighbours in one band
        // share a label, so three releases give two bands.
        QTest::newRow("day first and none") << "en" << QStringList{"10/03/2025", "", "2025-01-05"}
                                            << QStringList{"No date", "January 2025"};
    }
    void historyBands()
    {
        QFETCH(QString, lang);
        QFETCH(QStringList, dates);
        QFETCH(QStringList, bands);
        // 2.6.0 is ahead of the running version, so neither the release nor a band for April may
        // appear.
        Fixture f(notesOf({release("2.4.1", 1, dates[0]), release("2.4.0", 1, dates[1]),
                           release("2.3.0", 1, dates[2]), release("2.6.0", 1, "2025-04-01")}),
                  lang);
        auto *screen = new VelmarWhatsNewScreen(f.controller.get());
        f.navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->isLoaded(); }));
        QCOMPARE(screen->bandLabels(), bands);
        QCOMPARE(screen->listed().size(), 3);
    }

    void emptyHistoryAndTheSwitch()
    {
        // 2.5.0 is ahead of the program and 2.4.1 has no items, so nothing is left to list.
        Fixture f(notesOf({release("2.5.0", 1), release("2.4.1", 0)}));
        f.controller->raiseNotice("2.4.1");
        auto *screen = new VelmarWhatsNewScreen(f.controller.get());
        f.navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->isLoaded(); }));
        QCOMPARE(textOf(screen, "velmar_whats_new_empty"), QString("Nothing recorded yet."));
        QCOMPARE(textOf(screen, "velmar_whats_new_current"), QString("You're on version 2.4.1"));
        // Opening the history counts as having read the notice, so the stored key goes without a
        // click.
        QVERIFY(kWaitFor([&] { return !f.prefs.contains("velmar_whats_new.brisel.notice"); }));
        QVERIFY(!f.controller->notice().has_value());
        QVERIFY(screen->updateSwitch()->isChecked());
        // The switch is the reverse of the stored key: checked means that notes are wanted, so
        // unchecking it stores opt_out as true.
        screen->updateSwitch()->click();
        QCOMPARE(f.prefs.getBool("velmar_whats_new.brisel.opt_out"), std::optional(true));
    }

    void decodeWidth_data()
    {
        QTest::addColumn<int>("box");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("expected");
        // The width is box times ratio, held between 64 and 4096: 400 at 2 gives 800, 20 at 1
        // rises to 64, and 3000 at 2 drops from 6000 to 4096.
        QTest::newRow("400 at 2") << 400 << 2.0 << 800;
        QTest::newRow("20 at 1") << 20 << 1.0 << 64;
        QTest::newRow("3000 at 2") << 3000 << 2.0 << 4096;
    }
    void decodeWidth()
    {
        QFETCH(int, box);
        QFETCH(double, ratio);
        QFETCH(int, expected);
        QCOMPARE(WhatsNewImage::decodeWidth(std::nullopt, box, ratio), expected);
        // A width given by the caller wins over the box and the ratio.
        QCOMPARE(WhatsNewImage::decodeWidth(252, box, ratio), 252);
    }

    void placeholders()
    {
        WhatsNewImage thumb(QString("https://core.brisel.test/none.png"), WhatsNewType::Fixed,
                            WhatsNewImage::Fit::Cover, QString("offline"), 252);
        thumb.resize(84, 120);
        // 28 is a third of the 84 px width. At 300 px the icon is 48 and not 100, so it does not
        // keep growing with the box.
        QCOMPARE(thumb.placeholderIconSize(), 28);
        QVERIFY(!thumb.showsSpinner());
        QVERIFY(thumb.shownLabel().isEmpty());

        WhatsNewImage cleartext(QString("http://core.brisel.test/a.png"), WhatsNewType::Added,
                                WhatsNewImage::Fit::Contain, QString("offline"));
        cleartext.resize(300, 300);
        // A plain http address is settled as Offline at once, with no wait for a download.
        QCOMPARE(cleartext.state(), WhatsNewImage::State::Offline);
        QCOMPARE(cleartext.shownLabel(), QString("offline"));
        QCOMPARE(cleartext.placeholderIconSize(), 48);

        WhatsNewImage missing(QString("assets/whats_new/nope.png"), WhatsNewType::Added,
                              WhatsNewImage::Fit::Contain, QString("offline"));
        missing.resize(300, 300);
        QCOMPARE(missing.state(), WhatsNewImage::State::Offline);
        // A missing packaged picture ends up Offline too, but without the label, since a
        // connection would not bring it.
        QVERIFY(missing.shownLabel().isEmpty());

        WhatsNewImage packaged(QString("assets/whats_new/shell.png"), WhatsNewType::Added,
                               WhatsNewImage::Fit::Contain, QString("offline"));
        packaged.resize(400, 250);
        QVERIFY(kWaitFor([&] { return packaged.state() == WhatsNewImage::State::Picture; }));
        QVERIFY(packaged.picture().width() <= 960);
    }

    void pictureViewerZoomsAndClosesOnATap()
    {
        Fixture f(notesOf({release("2.4.1", 1)}));
        auto done = whatsNewOpenImage(f.navigator, "assets/whats_new/shell.png",
                                      WhatsNewType::Added, "Close", "offline");
        KOverlayHost *overlays = KOverlayHost::of(&f.window);
        QTRY_COMPARE(overlays->count(), 1);
        auto *zoom = f.window.findChild<KZoomImageView *>();
        QVERIFY(zoom);
        zoom->setZoom(10, QRectF(zoom->rect()).center());
        // The request for 10 is held at kMaxZoom, and the content is laid out at that same factor.
        QCOMPARE(zoom->zoom(), KZoomImageView::kMaxZoom);
        QCOMPARE(zoom->content()->width(), int(zoom->width() * KZoomImageView::kMaxZoom));
        // A drag pans and keeps the viewer open; a click closes it.
        const QPoint c = zoom->rect().center();
        // The 60 px move turns the press into a drag, so the release must not count as the click
        // that closes the viewer.
        QTest::mousePress(zoom, Qt::LeftButton, {}, c);
        QTest::mouseMove(zoom, c + QPoint(60, 0));
        QTest::mouseRelease(zoom, Qt::LeftButton, {}, c + QPoint(60, 0));
        QCOMPARE(overlays->count(), 1);
        QTest::mouseClick(zoom, Qt::LeftButton, {}, c);
        kAwait(std::move(done));
        QCOMPARE(overlays->count(), 0);
    }

    void themedSurfaceFadesInOnce_data()
    {
        QTest::addColumn<double>("motion");
        QTest::addColumn<bool>("fades");
        QTest::newRow("animations on") << 1.0 << true;
        QTest::newRow("animations off") << 0.0 << false;
    }

    void themedSurfaceFadesInOnce()
    {
        QFETCH(double, motion);
        QFETCH(bool, fades);
        KMotion::setFactor(motion);
        QWidget surface;
        whatsNewThemed(&surface);
        surface.show();
        // Read straight after show(), before the event loop has had a turn in which the fade could
        // finish.
        const bool faded = surface.graphicsEffect() != nullptr;
        QVERIFY(kWaitFor([&] { return surface.graphicsEffect() == nullptr; }));
        surface.hide();
        surface.show();
        const bool again = surface.graphicsEffect() != nullptr;
        // The factor is global and a failed QCOMPARE leaves the function, so it is put back before
        // the two results are compared.
        KMotion::setFactor(0);
        QCOMPARE(faded, fades);
        QVERIFY(!again);
    }

    void chipColours()
    {
        QCOMPARE(whatsNewTypeColor(WhatsNewType::Fixed), QColor("#B35C00"));
        QCOMPARE(whatsNewTypeColor(WhatsNewType::Fixed, true), QColor("#FFB86B"));
        QCOMPARE(whatsNewTypeColor(WhatsNewType::Added), QColor("#1E7E34"));
        const std::unique_ptr<KChipLabel> chip(
            whatsNewTypeChip(WhatsNewType::Fixed, WhatsNewStrings("en")));
        QCOMPARE(chip->text(), QString("Fixed"));
        QCOMPARE(chip->chipStyle().tone.fg, QColor("#B35C00"));
    }

private:
    KTestRoot m_root;
};

QTEST_MAIN(TestWhatsNewUi)
#include "tst_whats_new_ui.moc"
