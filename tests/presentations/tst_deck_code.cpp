#include "core/json.h"
#include "screens/presentations/slide_rules.h"

#include <QTest>

namespace {

kjson::Object json(const QByteArray &text)
{
    return kjson::parse(text).value().as_object();
}

} // namespace

class TstDeckCode final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void generatorFollowsTheSeed()
    {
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
            const int lines = int(sample->code.count(u'\n')) + 1;
            QVERIFY2(lines >= 10 && lines <= 15, qPrintable(key));
            QVERIFY(sample->caption.contains(QStringLiteral(" · ")));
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
        QCOMPARE(dxTypingBudget(14), 0.78 * 14 - 1.4);
        QCOMPARE(dxTypedChars(times, 1.2, 14), 0);
        QVERIFY(dxTypedChars(times, 1.3, 14) > 0);
        QCOMPARE(dxTypedChars(times, 1.2 + 9.52 + 1e-9, 14), int(code.size()));
        // A short slide has 4 s and does not get to the end.
        QCOMPARE(dxTypingBudget(3), 4.0);
        QVERIFY(times.last() > 4);
        QVERIFY(dxTypedChars(times, 3, 3) < code.size());
        QCOMPARE(dxTypedChars({}, 10, 14), 0);
    }

    void highlighting_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("at");
        QTest::addColumn<int>("length");
        QTest::addColumn<QRgb>("colour");
        QTest::newRow("php hash comment") << "a # note\nb"
                                          << "php" << 2 << 6 << QRgb(0xFF6B8796);
        QTest::newRow("php comment ends at line") << "# x\nb"
                                                  << "php" << 4 << 1 << QRgb(0xFFD7E6EE);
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
        QTest::newRow("call") << "Foo (1)"
                              << "js" << 0 << 3 << QRgb(0xFF7FD8FF);
        QTest::newRow("call paren") << "Foo(1)"
                                    << "js" << 3 << 1 << QRgb(0xFF89A8B8);
        QTest::newRow("keyword") << "return x"
                                 << "js" << 0 << 6 << QRgb(0xFFC792EA);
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
        QCOMPARE(colours.size(), code.size());
        for (int i = at; i < at + length; ++i)
            QCOMPARE(QString::number(colours[i], 16), QString::number(colour, 16));
    }

    void samplesBySlide()
    {
        const auto caption = [](const QByteArray &slide) {
            const std::optional<DxSnippet> found = dxslide::snippetFor(json(slide));
            return found ? found->caption : QString();
        };
        QCOMPARE(caption(R"({"id":"services","type":"items"})"),
                 dxslide::snippet("services")->caption);
        QCOMPARE(caption(R"({"id":"other","type":"architecture"})"),
                 dxslide::snippet("architecture")->caption);
        QCOMPARE(caption(R"({"id":7,"type":"items"})"), QString());
        QCOMPARE(caption(R"({})"), QString());
    }

    void codeBesideBody()
    {
        QVERIFY(!dxslide::codeSplit(219, 100).panel); // wide: the width decides
        QVERIFY(dxslide::codeSplit(400, 100).horizontal);
        QVERIFY(!dxslide::codeSplit(300, 219).panel); // not wide: the height decides
        QVERIFY(dxslide::codeSplit(300, 220).panel);
        QVERIFY(!dxslide::codeSplit(300, 220).horizontal);
    }

    void flowSteps()
    {
        QCOMPARE(dxslide::flowSteps(json(R"({"steps":[{"title":"a"}],"items":[{},{}]})")).size(),
                 1);
        QCOMPARE(dxslide::flowSteps(json(R"({"steps":[1,"x"],"items":[{},{}]})")).size(), 2);
        QCOMPARE(dxslide::flowSteps(json(R"({"steps":[]})")).size(), 0);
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
        const dxslide::ShowcasePages wide = dxslide::showcasePages(1000, 20, 0);
        QCOMPARE(wide.perPage, 8);
        QCOMPARE(wide.pages, 3);
        QCOMPARE(wide.page, 0);
        QCOMPARE(dxslide::showcasePages(300, 20, 0).perPage, 3);
        QCOMPARE(dxslide::showcasePages(1000, 1, 0).perPage, 1);
        QCOMPARE(dxslide::showcasePages(1000, 1, 0).pages, 1);
        QCOMPARE(dxslide::cardOffset(0, 1), 0.0);
        QCOMPARE(dxslide::showcasePages(1000, 0, 0).pages, 0);
        const double next = dxslide::pageSeek(1, 8, 20);
        QCOMPARE(next, 0.401);
        QCOMPARE(dxslide::shareAt(next, 20), 8);
        QCOMPARE(dxslide::seekPosition(1.5), 0.999);
        QCOMPARE(dxslide::shareAt(1, 4), 3);
        QCOMPARE(dxslide::shareAt(0.5, 2), 1);
        QCOMPARE(dxslide::shareAt(0.49, 2), 0);
    }

    void previews()
    {
        const kjson::Object product = json(R"({"preview":"a.avi","previews":{"jp":"b.avi"}})");
        QCOMPARE(dxslide::previewOf(product, "jp"), "b.avi");
        QCOMPARE(dxslide::previewOf(product, "en"), "a.avi");
        QCOMPARE(dxslide::previewOf(json(R"({})"), "en"), QString());
    }
};

QTEST_GUILESS_MAIN(TstDeckCode)
#include "tst_deck_code.moc"
