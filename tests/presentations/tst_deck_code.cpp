/*
 * Checks the moving parts of presentation slides: typed code panels, steps, product showcase,
 * gallery and product slides. Rule functions are tested with plain numbers; widget tests build a
 * Stage, give widgets its host and move the slide clock, either with setValue to jump to a share
 * of the slide or with forward and runTo to play it. The result is read back through accessors and
 * object names. Slide, card, product and deck literals go through fromJson or fromDeck, so absent,
 * null and mistyped fields are tested too. Easing tests add a Motion: setValue triggers the
 * change, then manual.advance lets the easing run.
 */
#include "test_support.h"

#include "core/json.h"
#include "manual_clock.h"
#include "screens/presentations/presentations_palette.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_code.h"
#include "screens/presentations/slide_flow.h"
#include "screens/presentations/slide_gallery.h"
#include "screens/presentations/slide_products.h"
#include "screens/presentations/slide_rules.h"
#include "screens/presentations/slide_views.h"
#include "ui/theme/motion.h"

#include <QPainter>
#include <QScrollArea>
#include <QTest>

using namespace std::chrono_literals;

namespace {

kjson::Object json(const QByteArray &text)
{
    // The result is unwrapped without a check, so a literal must be valid JSON with an object at
    // the top.
    return kjson::parse(text).value().as_object();
}

// The parser fills in whatever is left out, so a literal names just the fields its case is about;
// even {} makes a usable slide.
DxSlide slideOf(const QByteArray &text)
{
    return DxSlide::fromJson(json(text));
}

DxCard cardOf(const QByteArray &text)
{
    return DxCard::fromJson(json(text));
}

DxProduct productOf(const QByteArray &text)
{
    return DxProduct::fromJson(json(text));
}

DxDeckPage deckOf(const QByteArray &text)
{
    return DxDeckPage::fromDeck(json(text));
}

/// Whether nothing at all was painted.
bool blank(QWidget &widget)
{
    // The image starts fully transparent, so a pixel that is not 0 afterwards was touched by the
    // widget. A faint or nearly transparent stroke counts as painted too.
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    // Empty render flags replace the default ones, which would draw the window background and the
    // children. Without this the background could fill the image and a panel that paints nothing
    // itself would not count as blank.
    widget.render(&image, {}, {}, QWidget::RenderFlags());
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != 0)
                return false;
        }
    }
    return true;
}

/// A host on a slide clock of `seconds`, run by the manual clock.
struct Stage {
    // The host keeps plain pointers into this object, and widgets keep using the host. Declare the
    // Stage before the widgets in a test, so that they are destroyed first. The text function
    // returns its key unchanged, which keeps the tests free of translations.
    explicit Stage(std::chrono::milliseconds length = 14s)
    {
        clock.setDuration(length);
        host.clock = &clock;
        host.t = [](const QString &key) { return key; };
        host.textFactor = 1;
    }
    /// Runs the clock on to `seconds` of the slide, tick by tick.
    void runTo(double seconds)
    {
        // The clock value is a share from 0 to 1, so it is turned back into seconds first. The
        // loop stops on the first 40 ms tick at or past the target: runTo(2.9) ends at 2.92 s. The
        // 1e-9 stops rounding from costing an extra tick when the target falls on one, such as
        // 1.16 s. Call clock.forward() before this; with a standing clock the value does not
        // change and the loop does not end. A target past the end of the slide stops at Completed.
        while (clock.value() * double(clock.duration().count()) / 1000 < seconds - 1e-9 &&
               clock.status() != DxSlideClock::Status::Completed) {
            manual.advance(40ms);
        }
        kDrainEvents();
    }
    // Members are built in this order and destroyed in reverse, so the manual clock exists before
    // the slide clock and outlives it.
    KManualClock manual;
    DxSlideClock clock{40ms};
    DxSlideHost host;
};

/// Animations on at their own pace while it lives.
struct Motion {
    // The member initializer of before runs ahead of this body, so the old factor is saved before
    // it is overwritten. The destructor puts it back even when a failed check returns early from
    // the test, and copying is off because a second copy would restore it twice.
    Motion() { KMotion::setFactor(1); }
    ~Motion() { KMotion::setFactor(before); }
    Motion(const Motion &) = delete;
    Motion &operator=(const Motion &) = delete;
    double before = KMotion::factor();
};

} // namespace

// Qt Test runs the private slots as separate tests and calls a slot ending in _data first to
// supply rows for the test of the same name. The class keeps no fields, so each test sets up what
// it needs and does not depend on the order of the others.
class TstDeckCode final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatorFollowsTheSeed()
    {
        // The same seed must give the same sequence, because typing times that differ between runs
        // would make a slide look different each time. Doubles are compared here with Qt's
        // relative tolerance, not bit by bit.
        DxMulberry next = dxMulberry(1);
        QCOMPARE(next(), 0.6270739405881613);
        QCOMPARE(next(), 0.002735721180215478);
        QCOMPARE(next(), 0.5274470399599522);
    }

    void typingIsFixedPerSlide()
    {
        for (const QString key : {"architecture", "services", "screens", "fabrication"}) {
            const std::optional<DxSnippet> sample = dxslide::snippet(key);
            QVERIFY(sample);
            // Lines are newlines plus one, so a sample ending in a newline would count one line
            // more than it shows.
            const int lines = int(sample->code.count(u'\n')) + 1;
            QVERIFY2(lines >= 10 && lines <= 15, qPrintable(key));
            QVERIFY(sample->caption.contains(QStringLiteral(" · ")));
            // The second argument is the seed, and code panels pass their slide index for it.
            // There is one time per character, the same seed repeats the list exactly and another
            // seed changes it. The times do not decrease, so the number typed at a moment is a
            // prefix of the code.
            const QList<double> three = dxTypingTimes(sample->code, 3);
            QCOMPARE(three.size(), sample->code.size());
            QCOMPARE(dxTypingTimes(sample->code, 3), three);
            QVERIFY(dxTypingTimes(sample->code, 4) != three);
            QVERIFY(std::is_sorted(three.begin(), three.end()));
        }
    }

    void typingFitsTheSlide()
    {
        const QString code = dxslide::snippet("screens")->code;
        const QList<double> times = dxTypingTimes(code, 2);
        // For 14 s the budget is 10.92 - 1.4 = 9.52 s. Typing begins 1.2 s into the slide, so the
        // last character is due by 10.72 s; the 1e-9 below keeps rounding from leaving one out.
        QCOMPARE(dxTypingBudget(14), 0.78 * 14 - 1.4);
        QCOMPARE(dxTypedChars(times, 1.2, 14), 0);
        QVERIFY(dxTypedChars(times, 1.3, 14) > 0);
        QCOMPARE(dxTypedChars(times, 1.2 + 9.52 + 1e-9, 14), int(code.size()));
        // A short slide has 4 s and does not get to the end.
        QCOMPARE(dxTypingBudget(3), 4.0);
        QVERIFY(times.last() > 4);
        QVERIFY(dxTypedChars(times, 3, 3) < code.size());
        // A sample without characters has no times, and the count stays 0 however late it is.
        QCOMPARE(dxTypedChars({}, 10, 14), 0);
    }

    void highlighting_data()
    {
        // Rows must stream their values in the order and with the types of these columns. The
        // columns at and length mark the run of characters whose colour is checked; the rest of
        // the text is context. In "a # note" the hash is at 2 and the comment runs for 6
        // characters up to the newline.
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("php hash comment") << "a # note\nb"
                                          << "php" << 2 << 6 << QRgb(0xFF6B8796);
        QTest::newRow("php comment ends at line") << "# x\nb"
                                                  << "php" << 4 << 1 << QRgb(0xFFD7E6EE);
        // All 8 characters are plain, the quoted part included. So in js a hash still takes the
        // rest of its line as one run, which gets the plain colour in place of the comment colour,
        // and the quotes do not start a string.
        QTest::newRow("js hash stays plain") << "#x = 'a'\n"
                                             << "js" << 0 << 8 << QRgb(0xFFD7E6EE);
        QTest::newRow("slash comment") << "x // a 'b'"
                                       << "js" << 2 << 8 << QRgb(0xFF6B8796);
        QTest::newRow("dollar name") << "$name = 1"
                                     << "php" << 0 << 5 << QRgb(0xFFFFB27A);
        QTest::newRow("fraction") << "x = 2.6;"
                                  << "js" << 4 << 3 << QRgb(0xFFF7C873);
        QTest::newRow("type") << "new Foo;"
                              << "js" << 4 << 3 << QRgb(0xFFFFD479);
        // A space between name and bracket still makes a call, while a capitalised name without a
        // bracket is a type, as in the row above.
        QTest::newRow("call") << "Foo (1)"
                              << "js" << 0 << 3 << QRgb(0xFF7FD8FF);
        QTest::newRow("call paren") << "Foo(1)"
                                    << "js" << 3 << 1 << QRgb(0xFF89A8B8);
        QTest::newRow("keyword") << "return x"
                                 << "js" << 0 << 6 << QRgb(0xFFC792EA);
        // The keyword test comes before the call test; otherwise the bracket would turn if into a
        // call.
        QTest::newRow("keyword call") << "if (x)"
                                      << "php" << 0 << 2 << QRgb(0xFFC792EA);
        QTest::newRow("plain name") << "value"
                                    << "js" << 0 << 5 << QRgb(0xFFD7E6EE);
        QTest::newRow("arrow") << "a => b"
                               << "php" << 2 << 2 << QRgb(0xFF89A8B8);
        QTest::newRow("member") << "a->b"
                                << "php" << 1 << 2 << QRgb(0xFF89A8B8);
        QTest::newRow("open tag") << "<?php\n"
                                  << "php" << 0 << 5 << QRgb(0xFF89A8B8);
        QTest::newRow("backquotes span lines") << "`a\nb` x"
                                               << "js" << 0 << 5 << QRgb(0xFF9FE39B);
        // The raw string holds 'a\'b' followed by a space and c. The escaped quote does not close
        // the string, so the run covers 6 characters and not 4.
        QTest::newRow("escaped quote") << R"('a\'b' c)"
                                       << "js" << 0 << 6 << QRgb(0xFF9FE39B);
        QTest::newRow("cpp keyword") << "nullptr"
                                     << "cpp" << 0 << 7 << QRgb(0xFFC792EA);
        QTest::newRow("unknown tag reads as js") << "let x"
                                                 << "rb" << 0 << 3 << QRgb(0xFFC792EA);
        QTest::newRow("digits in a word") << "x2"
                                          << "js" << 0 << 2 << QRgb(0xFFD7E6EE);
    }

    void highlighting()
    {
        QFETCH(QString, code);
        QFETCH(QString, lang);
        QFETCH(int, at);
        QFETCH(int, length);
        QFETCH(QRgb, colour);
        const QList<QRgb> colours = dxHighlight(code, lang);
        // One colour per character is what lets the painter use the same index for both. This
        // check also returns on a mismatch, before the loop below could read past the end of the
        // list.
        QCOMPARE(colours.size(), code.size());
        for (int i = at; i < at + length; ++i)
            QCOMPARE(QString::number(colours[i], 16), QString::number(colour, 16));
    }

    void samplesBySlide()
    {
        const auto caption = [](const QByteArray &slide) {
            const std::optional<DxSnippet> found = dxslide::snippetFor(slideOf(slide));
            return found ? found->caption : QString();
        };
        // The id is looked up first and the type is the fallback: "other" has no sample, so the
        // architecture type supplies one. A number as id matches nothing, and "items" has no
        // sample of its own.
        QCOMPARE(caption(R"({"id":"services","type":"items"})"),
                 dxslide::snippet("services")->caption);
        QCOMPARE(caption(R"({"id":"other","type":"architecture"})"),
                 dxslide::snippet("architecture")->caption);
        QCOMPARE(caption(R"({"id":7,"type":"items"})"), QString());
        QCOMPARE(caption(R"({})"), QString());
    }

    void codeBesideBody()
    {
        // The shape of the area picks the direction first, then the side being divided must reach
        // 220. A 219 by 100 area is split across and is one short; 300 by 219 is split downwards
        // and is one short in height.
        QVERIFY(!dxslide::codeSplit(219, 100).panel); // wide: the width decides
        QVERIFY(dxslide::codeSplit(400, 100).horizontal);
        QVERIFY(!dxslide::codeSplit(300, 219).panel); // not wide: the height decides
        QVERIFY(dxslide::codeSplit(300, 220).panel);
        QVERIFY(!dxslide::codeSplit(300, 220).horizontal);
    }

    void flowSteps()
    {
        // A steps list with an object in it is preferred to items, so the result is 1 and not 2.
        QCOMPARE(slideOf(R"({"steps":[{"title":"a"}],"items":[{},{}]})").steps.size(), 1);
        QCOMPARE(slideOf(R"({"steps":[1,"x"],"items":[{},{}]})").steps.size(), 2);
        QCOMPARE(slideOf(R"({"steps":[]})").steps.size(), 0);
        QCOMPARE(dxslide::stepAt(0, 1), 0);
        QCOMPARE(dxslide::stepAt(0.9, 0), 0);
        // Four steps on 14 s change near 3.0, 6.1 and 9.1 s.
        const auto at = [](double seconds) { return dxslide::stepAt(seconds / 14, 4); };
        QCOMPARE(at(0), 0);
        QCOMPARE(at(3.0), 0);
        QCOMPARE(at(3.1), 1);
        QCOMPARE(at(6.0), 1);
        QCOMPARE(at(6.2), 2);
        QCOMPARE(at(9.1), 2);
        QCOMPARE(at(9.2), 3);
        QCOMPARE(at(14), 3);
    }

    void showcasePages()
    {
        // Twenty products at 8 a page need 3 pages, the last one partly filled. With fewer
        // products than fit, the page size shrinks to the number there are, and an empty list has
        // no pages.
        const dxslide::ShowcasePages wide = dxslide::showcasePages(1000, 20, 0);
        QCOMPARE(wide.perPage, 8);
        QCOMPARE(wide.pages, 3);
        QCOMPARE(wide.page, 0);
        QCOMPARE(dxslide::showcasePages(300, 20, 0).perPage, 3);
        QCOMPARE(dxslide::showcasePages(1000, 1, 0).perPage, 1);
        QCOMPARE(dxslide::showcasePages(1000, 1, 0).pages, 1);
        QCOMPARE(dxslide::cardOffset(0, 1), 0.0);
        QCOMPARE(dxslide::showcasePages(1000, 0, 0).pages, 0);
        // Page 1 starts at product 8, so the seek goes to 8 / 20 plus 0.001 = 0.401. The small
        // surplus puts it inside the product's share: 0.401 * 20 = 8.02 gives 8, where an exact
        // edge could round down to 7.
        const double next = dxslide::pageSeek(1, 8, 20);
        QCOMPARE(next, 0.401);
        QCOMPARE(dxslide::shareAt(next, 20), 8);
        // Seeks are capped below 1 so that a jump does not land on the end of the slide. shareAt
        // needs its own limit as well, since a clock that has run out stands at 1: 1 * 4 would
        // give index 4 of 4.
        QCOMPARE(dxslide::seekPosition(1.5), 0.999);
        QCOMPARE(dxslide::shareAt(1, 4), 3);
        QCOMPARE(dxslide::shareAt(0.5, 2), 1);
        QCOMPARE(dxslide::shareAt(0.49, 2), 0);
    }

    void previews()
    {
        const DxProduct product = productOf(R"({"preview":"a.avi","previews":{"jp":"b.avi"}})");
        QCOMPARE(dxslide::previewOf(product, "jp"), "b.avi");
        QCOMPARE(dxslide::previewOf(product, "en"), "a.avi");
        QCOMPARE(dxslide::previewOf(productOf(R"({})"), "en"), QString());
    }

    void panelTypesWithinTheSlide()
    {
        Stage stage;
        const DxSnippet sample = *dxslide::snippet("screens");
        // The last argument is the slide index, which seeds the typing and is compared with the
        // host's current index.
        DxCodePanel panel(&stage.host, sample, 3);
        panel.resize(600, 400);
        panel.show();
        QCOMPARE(panel.typing().chars(), 0);
        QVERIFY(panel.typing().cursor());
        stage.clock.forward();
        // This is tick 29, the last one before typing begins at 1.2 s. The cursor already shows
        // while there is no text.
        stage.runTo(1.16);
        QCOMPARE(panel.typing().chars(), 0);
        stage.runTo(3);
        QVERIFY(panel.typing().chars() > 0);
        QVERIFY(panel.typing().chars() < sample.code.size());
        QVERIFY(panel.typing().cursor());
        stage.runTo(10.72);
        QCOMPARE(panel.typing().chars(), int(sample.code.size()));
        // Then the cursor blinks every 0.53 s.
        QList<bool> blinks;
        // The results fit half periods of 0.53 s counted from the start of the slide, with the
        // cursor on in the even ones: 11.3 / 0.53 is 21.3, so off; 11.7 / 0.53 is 22.1, so on;
        // 12.3 and 12.8 fall into 23 and 24. Counting from the end of typing at 10.72 s would give
        // another pattern.
        for (const double t : {11.3, 11.7, 12.3, 12.8}) {
            stage.clock.setValue(t / 14);
            blinks.append(panel.typing().cursor());
        }
        QCOMPARE(blinks, (QList<bool>{false, true, false, true}));
    }

    void shortSlideEndsUnfinished()
    {
        Stage stage(3s);
        const DxSnippet sample = *dxslide::snippet("architecture");
        DxCodePanel panel(&stage.host, sample, 1);
        panel.resize(400, 300);
        panel.show();
        stage.clock.forward();
        // The target lies past the 3 s slide on purpose, so the loop ends through the Completed
        // status.
        stage.runTo(4);
        QCOMPARE(stage.clock.status(), DxSlideClock::Status::Completed);
        QVERIFY(panel.typing().chars() > 0);
        QVERIFY(panel.typing().chars() < sample.code.size());
    }

    void pausedDeckFreezesTheWindow()
    {
        Stage stage;
        const DxSnippet sample = *dxslide::snippet("services");
        DxCodePanel panel(&stage.host, sample, 2);
        panel.resize(400, 300);
        panel.show();
        stage.clock.forward();
        stage.runTo(4);
        stage.clock.stop();
        kDrainEvents();
        const int chars = panel.typing().chars();
        const bool cursor = panel.typing().cursor();
        // The repaint count is compared as well as the text, because a panel repainting the same
        // picture on a paused deck would otherwise pass unnoticed.
        const int repaints = panel.repaints();
        stage.manual.advance(3s);
        kDrainEvents();
        QCOMPARE(panel.typing().chars(), chars);
        QCOMPARE(panel.typing().cursor(), cursor);
        QCOMPARE(panel.repaints(), repaints);
        // Past the end, paused: the cursor stands too.
        stage.clock.setValue(13.0 / 14);
        const bool after = panel.typing().cursor();
        stage.manual.advance(2s);
        kDrainEvents();
        QCOMPARE(panel.typing().cursor(), after);
    }

    void closeUpdatesAreSkipped()
    {
        Stage stage;
        const DxSnippet sample = *dxslide::snippet("fabrication");
        const QList<double> times = dxTypingTimes(sample.code, 5);
        // Two slide times less than 1/30 s apart that type different counts.
        double first = 2;
        // The search finds a moment when the next 0.03 s adds a character. Without that, an
        // unchanged count further down would not show whether the update was skipped or simply had
        // nothing new to type.
        while (dxTypedChars(times, first, 14) == dxTypedChars(times, first + 0.03, 14))
            first += 0.005;
        stage.clock.setValue(first / 14);
        DxCodePanel panel(&stage.host, sample, 5);
        QCOMPARE(panel.typing().chars(), dxTypedChars(times, first, 14));
        stage.clock.setValue((first + 0.03) / 14);
        QCOMPARE(panel.typing().chars(), dxTypedChars(times, first, 14));
        // The gap is measured from the last update shown, not from the last one received. This
        // step is just 0.01 s after the skipped one but 0.04 s after the picture on show, more
        // than 1/30 s, so it goes through.
        stage.clock.setValue((first + 0.04) / 14);
        QCOMPARE(panel.typing().chars(), dxTypedChars(times, first + 0.04, 14));
        // A panel whose slide is not on show keeps its last picture.
        stage.host.currentIndex = [] { return 6; };
        stage.clock.setValue(0.9);
        QCOMPARE(panel.typing().chars(), dxTypedChars(times, first + 0.04, 14));
    }

    void panelsAndLayout()
    {
        Stage stage;
        // With either side at 39 the panel paints nothing, whatever the other side is.
        for (const QSize size : {QSize(39, 200), QSize(200, 39)}) {
            DxCodePanel panel(&stage.host, *dxslide::snippet("screens"), 1);
            panel.resize(size);
            QVERIFY(blank(panel));
        }
        DxCodePanel drawn(&stage.host, *dxslide::snippet("screens"), 1);
        drawn.resize(200, 120);
        QVERIFY(!blank(drawn));

        DxWithCode both(new QWidget, new QWidget);
        both.resize(219, 100);
        both.show();
        QVERIFY(both.panel()->isHidden());
        // The shape 800 by 300 puts the panel to the right of the body; 400 by 300 puts it
        // underneath with a gap of 14. The same two widgets are moved and hidden, so body() and
        // panel() stay valid through the resizes.
        both.resize(800, 300);
        kDrainEvents();
        QVERIFY(!both.panel()->isHidden());
        QCOMPARE(both.panel()->y(), 0);
        QVERIFY(both.panel()->x() > both.body()->width());
        both.resize(400, 300);
        kDrainEvents();
        QCOMPARE(both.panel()->x(), 0);
        QCOMPARE(both.panel()->y(), both.body()->height() + 14);

        DxArchitecture empty(&stage.host, {});
        QCOMPARE(empty.stackHeight(), 285);
    }

    void slidesGetTheirPanel_data()
    {
        QTest::addColumn<QByteArray>("slide");
        QTest::addColumn<QString>("caption");
        QTest::newRow("services on items") << QByteArray(R"({"id":"services","type":"items"})")
                                           << dxslide::snippet("services")->caption;
        QTest::newRow("services on a cover") << QByteArray(R"({"id":"services","type":"cover"})")
                                             << dxslide::snippet("services")->caption;
        QTest::newRow("architecture") << QByteArray(R"({"id":"x","type":"architecture"})")
                                      << dxslide::snippet("architecture")->caption;
        // Contact and statement slides get no panel even when their id has a sample. The lookup by
        // id alone would find one, so the slide view decides this by type.
        QTest::newRow("contact") << QByteArray(R"({"id":"services","type":"contact"})")
                                 << QString();
        QTest::newRow("statement")
            << QByteArray(R"({"id":"services","type":"statement"})") << QString();
        QTest::newRow("none") << QByteArray(R"({"type":"items"})") << QString();
    }

    void slidesGetTheirPanel()
    {
        QFETCH(QByteArray, slide);
        QFETCH(QString, caption);
        Stage stage;
        // A landscape and a portrait size are both used, as whether a slide has a panel must not
        // depend on its layout. The object name ends in the slide index, here 0.
        for (const QSize size : {QSize(1400, 700), QSize(420, 800)}) {
            DxSlideView view(&stage.host, slideOf(slide), 0, size);
            view.resize(size);
            const auto *panel = view.findChild<DxCodePanel *>("dx-code-0");
            QCOMPARE(panel ? panel->snippet().caption : QString(), caption);
        }
    }

    void stepsFollowTheClock()
    {
        Stage stage;
        QList<DxCard> four;
        for (int i = 0; i < 4; ++i)
            four.append(cardOf(QStringLiteral(R"({"title":"s%1"})").arg(i).toUtf8()));
        DxSteps steps(&stage.host, four, 2);
        steps.resize(1000, 300);
        steps.show();
        kDrainEvents();
        QVERIFY(steps.inRow());
        QCOMPARE(steps.chevrons(), 3);
        QCOMPARE(steps.active(), 0);
        // Done includes the active step and those before it, while current marks the active one
        // alone. So the first card is both from the start.
        QVERIFY(steps.cards()[0]->done() && steps.cards()[0]->current());
        for (int i = 1; i < 4; ++i)
            QVERIFY(!steps.cards()[i]->done());
        stage.clock.forward();
        stage.runTo(2.9);
        QCOMPARE(steps.active(), 0);
        stage.runTo(3.1);
        QCOMPARE(steps.active(), 1);
        QVERIFY(steps.cards()[1]->current() && steps.cards()[0]->done());
        stage.runTo(7);
        stage.clock.stop();
        // The clock stopped at 7 s, where 0.5 * 4 * 1.15 = 2.3 gives step 2. The 5 s that follow
        // would reach step 3 if the steps kept a time of their own.
        QCOMPARE(steps.active(), 2);
        stage.manual.advance(5s);
        kDrainEvents();
        QCOMPARE(steps.active(), 2);
        // Back to the start, the first step again.
        stage.clock.setValue(0);
        QCOMPARE(steps.active(), 0);
    }

    void stepsLayout()
    {
        Stage stage;
        const auto make = [](int count) {
            QList<DxCard> list;
            for (int i = 0; i < count; ++i)
                list.append(cardOf(R"({"title":"t","text":"x"})"));
            return list;
        };
        DxSteps one(&stage.host, make(1), 0);
        one.show();
        one.resize(1000, 300);
        kDrainEvents();
        QVERIFY(one.inRow());
        QCOMPARE(one.chevrons(), 0);
        QVERIFY(one.cards()[0]->done() && one.cards()[0]->current());
        DxSteps five(&stage.host, make(5), 0);
        five.show();
        // At a width of 901 five cards still fit in a row and six do not, so the count matters as
        // well as the width.
        five.resize(901, 300);
        kDrainEvents();
        QVERIFY(five.inRow());
        DxSteps six(&stage.host, make(6), 0);
        six.show();
        six.resize(901, 300);
        kDrainEvents();
        QVERIFY(!six.inRow());
        QCOMPARE(six.cards().size(), 6);
        DxSteps none(&stage.host, {}, 0);
        none.show();
        none.resize(901, 300);
        kDrainEvents();
        QVERIFY(none.cards().isEmpty());
    }

    void productRules()
    {
        const DxDeckPage deck = deckOf(R"({"coupon":{"code":"VELMAR27"}})");
        const DxDeckPage noCoupon = deckOf(R"({"coupon":{"code":""}})");
        const DxProduct both = productOf("{\"url\":\"https://velmar.brisel.app/"
                                         "p\",\"coupon_url\":\"https://velmar.brisel.app/c\"}");
        // The coupon address is used when the deck has a coupon code, otherwise the product's own
        // address. An empty code counts as no coupon. Addresses with http give no code at all,
        // even with a coupon.
        QCOMPARE(dxslide::productQr(both, deck), "https://velmar.brisel.app/c");
        QCOMPARE(dxslide::productQr(both, noCoupon), "https://velmar.brisel.app/p");
        const DxProduct plain = productOf(
            "{\"url\":\"http://velmar.example/p\",\"coupon_url\":\"http://velmar.example/c\"}");
        QCOMPARE(dxslide::productQr(plain, deck), QString());
        // Only the exact language replaces the default; a null entry empties it.
        const DxProduct product = productOf(
            R"({"preview":"a.avi","previews":{"jp":null,"pt":"p.avi"},"poster":"a.png"})");
        QCOMPARE(dxslide::previewOf(product, "jp"), QString());
        QCOMPARE(dxslide::previewOf(product, "pt"), "p.avi");
        QCOMPARE(dxslide::previewOf(product, "en"), "a.avi");
        // A slide's own list wins, even empty; none or null takes the deck's.
        const DxDeckPage withProducts = deckOf(R"({"products":[{"name":"a"},{"name":"b"}]})");
        QCOMPARE(dxslide::productsOf(slideOf(R"({"products":[]})"), withProducts).size(), 0);
        QCOMPARE(dxslide::productsOf(slideOf(R"({"products":null})"), withProducts).size(), 2);
        QCOMPARE(dxslide::productsOf(slideOf(R"({})"), withProducts).size(), 2);
        // Entries that are not objects are dropped, so the number 1 is not counted as a product.
        QCOMPARE(
            dxslide::productsOf(slideOf(R"({"products":[1,{"name":"c"}]})"), withProducts).size(),
            1);
    }

    void productSlideCards()
    {
        Stage stage;
        // The deck has to be in the host before a view is built, since the coupon decides which
        // address and band the card gets.
        stage.host.deck = deckOf(R"({"coupon":{"code":"VELMAR27","band":"VELMAR27 · 20%"}})");
        const auto view = [&](const QByteArray &product) {
            return std::make_unique<DxSlideView>(
                &stage.host,
                slideOf(QByteArray("{\"type\":\"product\",\"product\":") + product + "}"), 0,
                QSize(1200, 700));
        };
        // A proof value of 0 is a real value and gets its card; further down, a proof with a label
        // but no value gets none. The test is whether the value is there, not whether it is zero.
        const auto slide = view(R"({"name":"Estoque QR","proof":{"label":"x","value":0},)"
                                "\"coupon_url\":\"https://velmar.brisel.app/c\"}");
        QVERIFY(slide->findChild<QWidget *>("dx-product-proof"));
        QVERIFY(slide->findChild<QWidget *>("dx-product-qr-card")
                    ->findChild<QWidget *>("dx-coupon-band"));
        QCOMPARE(slide->findChild<DxQrCode *>("dx-product-qr")->text(),
                 "https://velmar.brisel.app/c");
        const auto bare =
            view("{\"name\":\"a\",\"proof\":{\"label\":\"x\"},\"url\":\"http://a.test/\"}");
        QVERIFY(!bare->findChild<QWidget *>("dx-product-proof"));
        QVERIFY(!bare->findChild<QWidget *>("dx-product-qr-card"));
        // The deck still has its coupon, but this product has no coupon address. The code then
        // leads to the plain address, and the band is left out because scanning would not bring
        // the coupon.
        const auto address = view("{\"name\":\"a\",\"url\":\"https://velmar.brisel.app/p\"}");
        QVERIFY(!address->findChild<QWidget *>("dx-coupon-band"));
        QCOMPARE(address->findChild<DxQrCode *>("dx-product-qr")->text(),
                 "https://velmar.brisel.app/p");
    }

    void showcasePagesAndPicks()
    {
        Stage stage;
        QList<DxProduct> twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append(
                productOf(QStringLiteral(R"({"slug":"p%1","name":"P%1"})").arg(i).toUtf8()));
        QList<double> seeks;
        stage.host.seek = [&](double position) {
            seeks.append(position);
            stage.clock.setValue(dxslide::seekPosition(position));
        };
        DxShowcase showcase(&stage.host, twenty, 14);
        showcase.resize(1000, 600);
        showcase.show();
        kDrainEvents();
        QCOMPARE(showcase.cards().size(), 8);
        QCOMPARE(showcase.pageText(), "1 / 3");
        QCOMPARE(showcase.cards()[0]->accessibleName(), "P0");
        QVERIFY(showcase.cards()[0]->isChecked());
        QVERIFY(showcase.device());
        showcase.nextPage();
        QCOMPARE(seeks.size(), 1);
        QCOMPARE(seeks[0], 0.401);
        QCOMPARE(stage.clock.value(), 0.401);
        QCOMPARE(showcase.featured(), 8);
        QCOMPARE(showcase.pageText(), "2 / 3");
        // The second call goes to product 16 at 0.801 and shows page 3; the third wraps to page 1.
        // previousPage wraps the other way.
        showcase.nextPage();
        showcase.nextPage();
        QCOMPARE(showcase.pageText(), "1 / 3");
        showcase.previousPage();
        QCOMPARE(showcase.pageText(), "3 / 3");
        // A tap holds its product while the clock runs on; a page button lets go.
        stage.clock.setValue(0);
        QCOMPARE(showcase.featured(), 0);
        showcase.cards()[3]->click();
        QCOMPARE(showcase.featured(), 3);
        // The clock alone would feature product 0.5 * 20 = 10 here, so 3 shows that the tapped
        // product is held.
        stage.clock.setValue(0.5);
        QCOMPARE(showcase.featured(), 3);
        QVERIFY(showcase.cards()[3]->isChecked());
        // The arrow keys step through the products, wrapping.
        stage.host.nudge(1);
        QCOMPARE(showcase.featured(), 4);
        showcase.select(0);
        stage.host.nudge(-1);
        QCOMPARE(showcase.featured(), 19);
        stage.host.nudge(1);
        QCOMPARE(showcase.featured(), 0);
        showcase.nextPage();
        QCOMPARE(showcase.featured(), 8);
        // Product 10 shows that the page button released the held product and the clock decides
        // again.
        stage.clock.setValue(0.5);
        QCOMPARE(showcase.featured(), 10);
        // These products have no preview: the poster alone, no player.
        QVERIFY(showcase.preview());
        QCOMPARE(showcase.preview()->objectName(), "dx-preview-p10");
        QVERIFY(!showcase.preview()->hasPlayer());
        // Narrow: three a page; too low for the device: the cards alone.
        showcase.resize(300, 600);
        kDrainEvents();
        QCOMPARE(showcase.cards().size(), 3);
        showcase.resize(1000, 190);
        kDrainEvents();
        QVERIFY(!showcase.device());
        QCOMPARE(showcase.cards()[0]->cardSize().height(), 132.0);
        // One product: one card in the middle, no pages.
        DxShowcase one(&stage.host, twenty.mid(0, 1), 3);
        one.resize(1000, 600);
        one.show();
        kDrainEvents();
        QCOMPARE(one.cards().size(), 1);
        QCOMPARE(one.cards()[0]->offset(), 0.0);
        QCOMPARE(one.pageText(), QString());
        DxShowcase none(&stage.host, {}, 3);
        none.resize(1000, 600);
        none.show();
        kDrainEvents();
        QVERIFY(none.cards().isEmpty());
        QVERIFY(!none.device());
    }

    void showcaseFollowsWithoutRebuilding()
    {
        Stage stage;
        const Motion motion;
        QList<DxProduct> four;
        for (int i = 0; i < 4; ++i) {
            four.append(productOf(
                QStringLiteral(R"({"slug":"p%1","name":"P%1","preview":"/assets/p%1.avi"})")
                    .arg(i)
                    .toUtf8()));
        }
        DxShowcase showcase(&stage.host, four, 14);
        showcase.resize(1000, 600);
        showcase.show();
        kDrainEvents();
        // These pointers are compared with a fresh list after the clock moves. Equal lists mean
        // that the cards were kept, which easing needs because a new card would have no earlier
        // state to ease from.
        const QList<DxLogoCard *> cards = showcase.cards();
        QCOMPARE(cards.size(), 4);
        // The first look is the resting one: no easing on the way in.
        QCOMPARE(cards[0]->lift(), 1.0);
        QCOMPARE(cards[1]->lift(), 0.0);
        QCOMPARE(showcase.preview()->objectName(), "dx-preview-p0");
        // The clock features the next product: the same cards ease over 320 ms, a new preview.
        stage.clock.setValue(0.25);
        QCOMPARE(showcase.cards(), cards);
        QCOMPARE(showcase.preview()->objectName(), "dx-preview-p1");
        QVERIFY(cards[1]->isChecked() && !cards[0]->isChecked());
        QCOMPARE(cards[1]->lift(), 0.0);
        stage.manual.advance(160ms);
        kDrainEvents();
        QVERIFY(cards[1]->lift() > 0.4 && cards[1]->lift() < 0.6);
        QVERIFY(cards[0]->lift() > 0.4 && cards[0]->lift() < 0.6);
        stage.manual.advance(160ms);
        kDrainEvents();
        QCOMPARE(cards[1]->lift(), 1.0);
        QCOMPARE(cards[0]->lift(), 0.0);
        // A tap on the featured card keeps it featured (it does not toggle itself off).
        cards[1]->click();
        QVERIFY(cards[1]->isChecked());
        QCOMPARE(showcase.featured(), 1);
        // A press beside the card, in the room its lift and glow take, is no tap.
        QTest::mouseClick(cards[2], Qt::LeftButton, {}, QPoint(1, 1));
        QCOMPARE(showcase.featured(), 1);
    }

    void galleryEases()
    {
        Stage stage;
        const Motion motion;
        // The gallery hands its picture to this function to be framed; returning it unchanged
        // leaves the frame out of the test.
        const auto frame = [](QWidget *child) { return child; };
        DxGallery gallery(&stage.host, {"/a.png", "/b.png"}, 13, frame);
        gallery.resize(800, 500);
        gallery.show();
        kDrainEvents();
        DxGalleryThumb *first = gallery.thumbs()[0];
        DxGalleryThumb *second = gallery.thumbs()[1];
        QCOMPARE(first->stroke(), 2.0);
        QCOMPARE(second->stroke(), 1.0);
        const auto pictures = [&] {
            QStringList names;
            for (DxImageView *view : gallery.findChildren<DxImageView *>()) {
                if (view->objectName().startsWith("dx-gallery-image-"))
                    names.append(view->objectName());
            }
            // Child order depends on when the pictures were created and stacked, so the names are
            // sorted to make the comparison stable.
            names.sort();
            return names;
        };
        QCOMPARE(pictures(), QStringList{"dx-gallery-image-0"});
        stage.clock.setValue(0.5);
        // The outlines ease over 300 ms; the new picture fades in over the old for 700 ms.
        QCOMPARE(pictures(), (QStringList{"dx-gallery-image-0", "dx-gallery-image-1"}));
        // 144 of 300 ms is 0.48 of the way, so both outlines are near 1.5, one growing and one
        // shrinking. The next 160 ms make 304, past the end of the outlines but not of the 700 ms
        // fade, so both pictures still exist. The 400 ms after that make 704, and the old picture
        // is gone.
        stage.manual.advance(144ms);
        kDrainEvents();
        QVERIFY(second->stroke() > 1.4 && second->stroke() < 1.6);
        QVERIFY(first->stroke() > 1.4 && first->stroke() < 1.6);
        stage.manual.advance(160ms);
        kDrainEvents();
        QCOMPARE(second->stroke(), 2.0);
        QCOMPARE(second->outline(), stage.host.palette.accent2);
        QCOMPARE(first->stroke(), 1.0);
        QCOMPARE(pictures(), (QStringList{"dx-gallery-image-0", "dx-gallery-image-1"}));
        stage.manual.advance(400ms);
        kDrainEvents();
        QCOMPARE(pictures(), QStringList{"dx-gallery-image-1"});
        // A tap on the thumbnail on show keeps its outline steady.
        second->click();
        QVERIFY(second->isChecked());
        QCOMPARE(second->stroke(), 2.0);
    }

    void stepBadgesEase()
    {
        Stage stage;
        const Motion motion;
        const QList<DxCard> two{cardOf(R"({"title":"a"})"), cardOf(R"({"title":"b"})")};
        DxSteps steps(&stage.host, two, 2);
        steps.resize(1000, 300);
        steps.show();
        kDrainEvents();
        DxStepCard *second = steps.cards()[1];
        const QColor accent = stage.host.palette.accent;
        QCOMPARE(second->badge().alpha(), 0);
        // rgb() leaves out the alpha, so this compares the hue of the number and not how opaque it
        // is. Its colour has to change with the badge, as accent on an accent fill could not be
        // read.
        QCOMPARE(second->number().rgb(), accent.rgb());
        QCOMPARE(second->ring(), accent);
        // Step 2 is reached at 1 / 2.3 of the slide: its badge fills over 450 ms.
        stage.clock.setValue(0.5);
        QCOMPARE(steps.active(), 1);
        QVERIFY(second->easing());
        // 224 of 450 ms is just under half, and a further 240 make 464, past the end. easing()
        // must then be false, so that a finished badge asks for no more frames.
        stage.manual.advance(224ms);
        kDrainEvents();
        QVERIFY(second->badge().alphaF() > 0.4 && second->badge().alphaF() < 0.6);
        stage.manual.advance(240ms);
        kDrainEvents();
        QVERIFY(!second->easing());
        QCOMPARE(second->badge(), accent);
        QCOMPARE(second->number(), QColor(prespal::kOnAccent));
        QCOMPARE(second->ring(), accent);
    }

    void productSlideArrangements()
    {
        Stage stage;
        const DxSlide slide = slideOf(R"({"type":"product","title":"Registry",)"
                                      R"("product":{"name":"Estoque QR","poster":"/p.png",)"
                                      R"("solves":"s","for_whom":"w","features":["a","b"]}})");
        DxSlideView view(&stage.host, slide, 0, QSize(1440, 900));
        // The view is shown first because Qt delivers a resize event at once to a visible widget
        // and delays it for a hidden one. The checks below follow layout->resize directly.
        view.show();
        kDrainEvents();
        auto *layout = view.findChild<QWidget *>("dx-product");
        QVERIFY(layout);
        auto *media = view.findChild<QWidget *>("dx-bezel");
        auto *list = view.findChild<QScrollArea *>("dx-product-list");
        QVERIFY(media && list);
        // Tall and wide: the media at 1.6 : 1 beside the cards, no single list.
        QVERIFY(layout->height() >= 360 && layout->width() > 640);
        QVERIFY(list->isHidden());
        // Sizes are whole pixels, so the ratio is met only nearly: 641 by 400 gives 1.6025. The
        // tolerance allows for that rounding.
        QVERIFY(std::abs(double(media->width()) / media->height() - 1.6) < 0.02);
        QVERIFY(media->geometry().right() <
                view.findChild<QScrollArea *>("dx-product-scroll")->geometry().left());
        // Lower than 360: one scrolling list of the header, the media 180 high and the cards.
        layout->resize(1000, 300);
        QVERIFY(!list->isHidden());
        QCOMPARE(media->height(), 180);
        // The media is moved into the list and later out again, not built anew. The pointer found
        // at the start therefore stays valid through both changes, and a player inside it would
        // not have to start over.
        QVERIFY(list->widget()->isAncestorOf(media));
        QVERIFY(list->widget()->isAncestorOf(view.findChild<QWidget *>("dx-product-solves")));
        // And back.
        layout->resize(1000, 600);
        QVERIFY(list->isHidden());
        QVERIFY(!list->widget()->isAncestorOf(media));
        QVERIFY(std::abs(double(media->width()) / media->height() - 1.6) < 0.02);
    }

    void galleryFollowsTheClock()
    {
        Stage stage;
        const auto frame = [](QWidget *child) { return child; };
        DxGallery two(&stage.host, {"/a.png", "/b.png"}, 13, frame);
        two.resize(800, 500);
        two.show();
        QVERIFY(two.hasStrip());
        QCOMPARE(two.showing(), 0);
        // With two pictures the change comes at half the slide: 0.49 * 2 = 0.98 gives 0 and 0.5 *
        // 2 gives 1. At the very end 1 * 2 is held to the last index.
        stage.clock.setValue(0.49);
        QCOMPARE(two.showing(), 0);
        stage.clock.setValue(0.5);
        QCOMPARE(two.showing(), 1);
        QCOMPARE(two.picture()->objectName(), "dx-gallery-image-1");
        stage.clock.setValue(1);
        QCOMPARE(two.showing(), 1);
        // A tapped thumbnail holds its picture and its outline.
        two.thumbs()[0]->click();
        // The clock alone would show picture 1 here; the tapped one stays.
        stage.clock.setValue(0.9);
        QCOMPARE(two.showing(), 0);
        QVERIFY(two.thumbs()[0]->isChecked());
        QCOMPARE(two.thumbs()[0]->outline(), stage.host.palette.accent2);
        QVERIFY(!two.thumbs()[1]->isChecked());
        DxGallery one(&stage.host, {"/a.png"}, 13, frame);
        QVERIFY(!one.hasStrip());
        stage.clock.setValue(0.99);
        QCOMPARE(one.showing(), 0);
        // No pictures, or no list of them: the hub.
        for (const QByteArray slide :
             {QByteArray(R"({"type":"gallery","media":{"images":[]}})"),
              QByteArray(R"({"type":"gallery","media":{"images":"a.png"}})")}) {
            DxSlideView view(&stage.host, slideOf(slide), 0, QSize(800, 600));
            QVERIFY(view.findChild<QWidget *>("dx-hub"));
            QVERIFY(!view.findChild<DxGallery *>());
        }
    }
};

// The main function made here starts the application object the widgets need. Since the class with
// Q_OBJECT is defined in a source file, the generated moc code has to be included after it, or the
// build fails at linking.
QTEST_MAIN(TstDeckCode)
#include "tst_deck_code.moc"
