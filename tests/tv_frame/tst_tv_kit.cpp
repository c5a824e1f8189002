// The television kit's readers, colours, photo links, metrics, icon table, contracts, path
// reader and rail sizing.
#include "test_support.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_rail.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QTest>

#include <limits>

namespace {

// The parse result is dereferenced without a check, so the text must be valid JSON. Raw literals
// such as R"({"a":1})" keep the quotes readable.
kjson::Value json(const char *text)
{
    return *kjson::parse(QByteArray(text));
}

/// A V2 source whose file operations echo their arguments.
class EchoSource final : public TvV2Source {
public:
    QCoro::Task<kjson::Object> page(QString) override { co_return kjson::Object{}; }
    QCoro::Task<QString> sig() override { co_return QString(); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        // A real answer on purpose: fileBridge() expects the bridge to refuse detail(), and an
        // empty object here would leave it unclear whether the source had been asked.
        co_return kjson::Object{{"detail", true}};
    }
    QCoro::Task<kjson::Object> fileMeta(qint64 detailId, qint64 fileId, QString lang) override
    {
        // Each argument goes back under its own key, so swapped ids show up: fileMeta(4, 9, "pt")
        // gives d 4, f 9 and lang "pt".
        co_return kjson::Object{{"d", detailId}, {"f", fileId}, {"lang", kjson::jstr(lang)}};
    }
    QCoro::Task<QByteArray> filePage(qint64 detailId, qint64 fileId, int page) override
    {
        // The three numbers are joined in argument order: page 2 of file 9 under detail 4 reads
        // "4/9/2".
        co_return QByteArray::number(detailId) + '/' + QByteArray::number(fileId) + '/' +
            QByteArray::number(page);
    }
    QCoro::Task<QString> fileRaw(qint64, qint64) override
    {
        // The co_return after the throw is not reached, but it makes this function a coroutine.
        // The exception is therefore kept in the task and comes out when the task is awaited; in a
        // plain function it would leave at the call itself.
        throw std::runtime_error("raw failed");
        co_return QString();
    }
    QCoro::Task<QByteArray> fileModel(qint64 detailId, qint64) override
    {
        co_return QByteArray("glb") + QByteArray::number(detailId);
    }
};

// Stands in for a mounted television page. It claims each key it gets, so when
// TvV2Controller::remote() answers true in controllerBinding(), the key went through the
// controller to the bound state.
class CountingState final : public V2State {
public:
    bool remoteKey(VaduKey key) override
    {
        keys.append(key);
        return true;
    }
    QList<VaduKey> keys;
};

// Reduces a path to its element types, for comparing shapes without coordinates. A cubic curve
// counts as three elements: its first control point, then two data elements for the second control
// point and the end.
QList<QPainterPath::ElementType> kinds(const QPainterPath &path)
{
    QList<QPainterPath::ElementType> out;
    for (int i = 0; i < path.elementCount(); ++i)
        out.append(path.elementAt(i).type);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name, which then runs once per row, so a new case is usually just a new row.
class TstTvKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void integerReader_data()
    {
        // The column holds JSON text and not a C++ value, so that the number 7 and the string "7"
        // stay different inputs.
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("int") << QByteArray("7") << qint64(7);
        QTest::newRow("double truncates") << QByteArray("7.99") << qint64(7);
        // Fractions are cut towards zero: -0.5 gives 0 and -3.7 gives -3. Rounding down would give
        // -1 and -4.
        QTest::newRow("negative fraction") << QByteArray("-0.5") << qint64(0);
        QTest::newRow("negative double") << QByteArray("-3.7") << qint64(-3);
        QTest::newRow("text") << QByteArray("\"7\"") << qint64(7);
        QTest::newRow("text with blanks") << QByteArray("\" 7 \"") << qint64(7);
        QTest::newRow("plus sign") << QByteArray("\"+7\"") << qint64(7);
        // Text may carry a 0x prefix in either case; 0X1F is 1 * 16 + 15 = 31.
        QTest::newRow("hex") << QByteArray("\"0x10\"") << qint64(16);
        QTest::newRow("hex upper") << QByteArray("\"0X1F\"") << qint64(31);
        // Text must be a whole integer from end to end. The number 7.99 is truncated to 7, but the
        // string "7.0" is not read as a fraction and gives 0, as do "7a" and "1e3".
        QTest::newRow("decimal text") << QByteArray("\"7.0\"") << qint64(0);
        QTest::newRow("trailing letter") << QByteArray("\"7a\"") << qint64(0);
        QTest::newRow("exponent") << QByteArray("\"1e3\"") << qint64(0);
        QTest::newRow("flag") << QByteArray("true") << qint64(0);
        QTest::newRow("empty list") << QByteArray("[]") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        // About 1.2e19, above the signed 64-bit maximum of about 9.2e18. The answer is 0, not the
        // nearest value that fits.
        QTest::newRow("20 digits") << QByteArray("\"12345678901234567890\"") << qint64(0);
        // Both ends of the range must survive. The minimum is the delicate one: its digits without
        // the sign, 9223372036854775808, do not fit a qint64, so reading the digits first and
        // negating afterwards would overflow.
        QTest::newRow("64-bit min text")
            << QByteArray("\"-9223372036854775808\"") << std::numeric_limits<qint64>::min();
        QTest::newRow("64-bit max text")
            << QByteArray("\"9223372036854775807\"") << std::numeric_limits<qint64>::max();
        // This is 2^64 - 1, which fits an unsigned integer. Reinterpreting its bits as signed
        // would give -1; the reader has to answer 0.
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551615") << qint64(0);
        // Converting a double outside the range of the target integer is undefined in C++, so the
        // range has to be tested before the conversion.
        QTest::newRow("huge double") << QByteArray("1e300") << qint64(0);
    }
    void integerReader()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        const kjson::Value v = *kjson::parse(value);
        QCOMPARE(kjson::integerOrHex(&v), expected);
    }

    void absentAndNonFinite()
    {
        QCOMPARE(kjson::integerOrHex(nullptr), 0);
        // JSON has no spelling for NaN or infinity, so these values are built in C++ and cannot be
        // rows of the table above.
        const kjson::Value nan = std::numeric_limits<double>::quiet_NaN();
        const kjson::Value inf = std::numeric_limits<double>::infinity();
        QCOMPARE(kjson::integerOrHex(&nan), 0);
        QCOMPARE(kjson::integerOrHex(&inf), 0);
        // A null pointer stands for an absent member and reads as empty text. A value that is not
        // a string comes back as its JSON text, so 2.5 gives "2.5".
        QCOMPARE(kjson::textOrJson(nullptr), QString());
        const kjson::Value number = 2.5;
        QCOMPARE(kjson::textOrJson(&number), QStringLiteral("2.5"));
    }

    void mapAndListReaders()
    {
        const kjson::Value list = json(R"([{"a":1}, 3, "x", {"b":2}])");
        // Two of the four entries are objects. The 3 and the "x" are left out without an error,
        // and the objects keep their order.
        const QList<kjson::Object> maps = kjson::requireObjects<VaduTypeError>(&list);
        QCOMPARE(maps.size(), 2);
        QVERIFY(maps[0].contains("a"));
        QVERIFY(maps[1].contains("b"));
        QVERIFY(kjson::requireObjects<VaduTypeError>(nullptr).isEmpty());
        const kjson::Value map = json(R"({"a":{"n":1}})");
        // Only an absent list counts as empty. A value that is present but is no list throws the
        // type named as the template argument, here for an object and below for a string.
        QVERIFY_THROWS_EXCEPTION(VaduTypeError, (void)kjson::requireObjects<VaduTypeError>(&map));
        const kjson::Value text = json(R"("list")");
        QVERIFY_THROWS_EXCEPTION(VaduTypeError, (void)kjson::requireObjects<VaduTypeError>(&text));

        // A copy: changing it leaves the decoded source alone.
        kjson::Object copy = kjson::object(&map);
        copy["a"] = 5;
        copy["new"] = true;
        QVERIFY(map.as_object().at("a").is_object());
        QCOMPARE(map.as_object().size(), size_t(1));
        // object() is the lenient counterpart of requireObjects(): a value of another type, or
        // none, gives an empty object and no exception.
        QVERIFY(kjson::object(&list).empty());
        QVERIFY(kjson::object(nullptr).empty());
    }

    void coloursAndTones()
    {
        const QColor fallback(0x123456);
        // The three-digit short form is not expanded to AABBCC; it counts as unreadable and gives
        // the fallback.
        QCOMPARE(vaduHex(QStringLiteral("#abc"), fallback), fallback);
        // The '#' is taken out wherever it stands: "ab#cdef" becomes "abcdef", which is six digits
        // and therefore valid.
        QCOMPARE(vaduHex(QStringLiteral("ab#cdef"), fallback), QColor(0xABCDEF));
        QCOMPARE(vaduHex(QStringLiteral("1E293B"), fallback), QColor(0x1E293B));
        QCOMPARE(vaduHex(QStringLiteral("#1e293b"), fallback), QColor(0x1E293B));
        QCOMPARE(vaduHex(QStringLiteral("zzzzzz"), fallback), fallback);
        QCOMPARE(vaduHex(QStringLiteral("##123456"), fallback), fallback);
        QCOMPARE(vaduTone(QStringLiteral("Red")),
                 std::make_pair(QColor(0xE2E8F0), QColor(0x475569)));
        QCOMPARE(vaduTone(QStringLiteral("cyan")),
                 std::make_pair(QColor(0xCFFAFE), QColor(0x0E7490)));
        QCOMPARE(vaduTone(QStringLiteral("amber")).second, QColor(0xB45309));
    }

    void photoLinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("server path") << "/p/1.jpg"
                                     << "https://acme.brisel.test/p/1.jpg";
        // A plain http link on the maker's domain is raised to https. The port goes with the old
        // scheme, while the path and the query stay.
        QTest::newRow("maker subdomain, port") << "http://cdn.brisel.test:8080/a.png?x=1"
                                               << "https://cdn.brisel.test/a.png?x=1";
        QTest::newRow("maker domain") << "http://brisel.test/a.png"
                                      << "https://brisel.test/a.png";
        // Scheme and host are matched without regard to case, and the result carries both in lower
        // case.
        QTest::newRow("deep subdomain, upper case") << "HTTP://A.B.Brisel.Test/a.png"
                                                    << "https://a.b.brisel.test/a.png";
        // The host ends in "brisel.test" but not in ".brisel.test". The match works on whole
        // labels, so this foreign host keeps its http link.
        QTest::newRow("suffix without dot") << "http://evilbrisel.test/a.png"
                                            << "http://evilbrisel.test/a.png";
        QTest::newRow("other host") << "http://other.example/a.png"
                                    << "http://other.example/a.png";
        // A link that is already https is left as it is, port included; dropping the port belongs
        // to the change of scheme.
        QTest::newRow("https kept") << "https://cdn.brisel.test:8443/a.png"
                                    << "https://cdn.brisel.test:8443/a.png";
        QTest::newRow("not a url") << "not a url"
                                   << "not a url";
        QTest::newRow("empty") << ""
                               << "";
    }
    void photoLinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // The base address is shared by the whole process and vaduPhoto() reads it without being
        // given it, so it has to be set first. The maker's domain is the host without its first
        // label: acme.brisel.test gives brisel.test.
        vaduSetBaseUrl(QStringLiteral("https://acme.brisel.test"));
        QCOMPARE(vaduMakerDomain(), QStringLiteral("brisel.test"));
        QCOMPARE(vaduPhoto(text), expected);
    }

    void metrics()
    {
        // A small and a large screen pin the two ends of the scale, for example 13 and 19 for
        // fs(). The 1920 by 1080 size below falls between them with 18.24.
        const VaduMetrics small(1000, 600);
        QCOMPARE(small.fs(), 13.0);
        QCOMPARE(small.rowMin(), 40.0);
        QCOMPARE(small.gap(), 6.0);
        QCOMPARE(small.padX(), 10.0);
        const VaduMetrics big(2560, 1440);
        QCOMPARE(big.fs(), 19.0);
        QCOMPARE(big.fsS(), 15.0);
        QCOMPARE(big.rowMin(), 58.0);
        QCOMPARE(big.row(), 58.0);
        QVERIFY(qFuzzyCompare(big.rowMat2(), 56.38));
        QCOMPARE(big.av(), 40.0);
        QCOMPARE(big.kpiMin(), 92.0);
        const VaduMetrics hd(1920, 1080);
        QVERIFY(qFuzzyCompare(hd.fs(), 18.24));
        QCOMPARE(hd.h1(), 27.2);
        QCOMPARE(hd.clock(), 28.8);
        QVERIFY(qFuzzyCompare(hd.row(), 55.08));
        // The expected number is written with four decimals, so the comparison allows a difference
        // of 0.001.
        QVERIFY(qAbs(hd.rowMat2() - 54.2522) < 1e-3);
        const VaduMetrics base(1280, 720);
        QVERIFY(qFuzzyCompare(base.rowMat2(), 42.78));
        // A height of 800 does not yet count as tall, and the gap and the padding equal those of
        // the 1000 by 600 screen.
        const VaduMetrics edge(1280, 800);
        QVERIFY(!edge.tall());
        QCOMPARE(edge.gap(), 6.0);
        QCOMPARE(edge.padX(), 10.0);
        // The arguments are low, value, high, unlike std::clamp, which takes the value first.
        // Where low exceeds high, as in (110, 5, 100), the high limit wins; std::clamp leaves that
        // case undefined.
        QCOMPARE(VaduMetrics::clamp(70, 120, 100), 100.0);
        QCOMPARE(VaduMetrics::clamp(70, 50, 100), 70.0);
        QCOMPARE(VaduMetrics::clamp(110, 5, 100), 100.0);
        // A small window is laid out at a larger size with the same proportions: 640 by 360
        // doubles to 1280 by 720. A size with no width comes back unchanged, since no scale can be
        // worked out from it.
        QCOMPARE(VaduMetrics::layoutSize(QSizeF(640, 360)), QSizeF(1280, 720));
        QCOMPARE(VaduMetrics::layoutSize(QSizeF(1920, 1080)), QSizeF(1920, 1080));
        QCOMPARE(VaduMetrics::layoutSize(QSizeF(0, 500)), QSizeF(0, 500));
    }

    void iconClasses_data()
    {
        QTest::addColumn<QString>("classes");
        QTest::addColumn<int>("codepoint"); // 0: none
        QTest::newRow("solid truck") << "fa-solid fa-truck" << 0xF0D1;
        QTest::newRow("regular style ignored") << "fa-regular fa-clock" << 0xF017;
        // The scan goes on past tokens that name no icon, so an unknown class in front does not
        // hide a known one after it.
        QTest::newRow("unknown passed over") << "fa-fw fa-no-such-icon fa-user" << 0xF007;
        QTest::newRow("blanks around") << "  fa-user\t" << 0xF007;
        QTest::newRow("no prefix") << "truck" << 0;
        QTest::newRow("fas fa") << "fas fa" << 0;
        QTest::newRow("empty") << "" << 0;
        // The prefix must start the token and a name must follow it. "xfa-truck", "fa-" and plain
        // "truck" all give no icon, and the name itself is case-sensitive.
        QTest::newRow("prefix inside") << "xfa-truck" << 0;
        QTest::newRow("bare prefix") << "fa-" << 0;
        QTest::newRow("other case") << "fa-Truck" << 0;
        QTest::newRow("only style tokens") << "fa-solid fa-fw fa-regular" << 0;
    }
    void iconClasses()
    {
        QFETCH(QString, classes);
        QFETCH(int, codepoint);
        const std::optional<VaduIcon> icon = Fa::byName(classes);
        // Checking presence first covers the rows with codepoint 0; the codepoint is compared only
        // when there is an icon to read.
        QCOMPARE(icon.has_value(), codepoint != 0);
        if (icon)
            QCOMPARE(int(icon->codepoint), codepoint);
    }

    void iconFallbacks()
    {
        // Unlike Fa::byName(), vaduIcon() returns an icon and not an optional. This name has no
        // entry in the table, as the last check of the next test shows, yet it gets a glyph; an
        // empty name gets 0xF111.
        QCOMPARE(int(vaduIcon(u"fa-file-circle-check").codepoint), 0xF46C);
        QCOMPARE(int(vaduIcon(u"").codepoint), 0xF111);
        QCOMPARE(int(vaduIcon(u"fa-solid fa-truck").codepoint), 0xF0D1);
        QCOMPARE(int(vaduIcon(u"fa-hourglass-half").codepoint), 0xF254);
    }

    void iconTableEqualsTheNameList()
    {
        // Every name of the list, in order, and nothing else: a missing name fails here.
        const QList<QByteArray> expected =
            kFixture(QStringLiteral("kits/tv_fa_names.txt")).trimmed().split('\n');
        QStringList table;
        QSet<char32_t> codepoints;
        // begin() and end() are plain pointers over a half-open range, so end() itself must not be
        // read.
        for (const Fa::Row *row = Fa::begin(); row != Fa::end(); ++row) {
            table << QString::fromLatin1(row->name);
            codepoints.insert(row->codepoint);
        }
        QStringList names;
        // The list was trimmed before the split. The line break at the end of the file would
        // otherwise add an empty last name, and the two lists would differ in length.
        for (const QByteArray &name : expected)
            names << QString::fromLatin1(name);
        QCOMPARE(table, names);
        QCOMPARE(table.size(), 1673);
        // 1673 names share 1128 codepoints, so 545 of them are further names for a glyph, such as
        // shield-alt and shield-blank on 0xF3ED. A change to the table means changing the name
        // list and both counts together.
        QCOMPARE(codepoints.size(), 1128);
        struct Row {
            const char16_t *name;
            char32_t codepoint;
        };
        // Some glyphs sit on ordinary ASCII codepoints: "a" on 0x41, the letter A, "usd" on 0x24,
        // the dollar sign, and "add" on 0x2B, the plus sign. A low codepoint is thus no sign of a
        // bad entry.
        const Row rows[] = {{u"a", 0x41},
                            {u"z", 0x5A},
                            {u"0", 0x30},
                            {u"jpy", 0xF157},
                            {u"shield-alt", 0xF3ED},
                            {u"shield-blank", 0xF3ED},
                            {u"usd", 0x24},
                            {u"percentage", 0x25},
                            {u"redo-alt", 0xF2F9},
                            {u"truck-fast", 0xF48B},
                            {u"zap", 0xF0E7},
                            {u"add", 0x2B}};
        for (const Row &row : rows) {
            const std::optional<VaduIcon> icon = Fa::icon(row.name);
            QVERIFY2(icon.has_value(), qPrintable(QString::fromUtf16(row.name)));
            QCOMPARE(int(icon->codepoint), int(row.codepoint));
        }
        QVERIFY(!Fa::icon(u"shield-halved"));
        QVERIFY(!Fa::icon(u"file-circle-check"));
    }

    void fileBridge()
    {
        EchoSource source;
        VaduFileBridge bridge(&source);
        // The bridge serves file operations and refuses the other two itself, with the operation's
        // name as the error text. EchoSource would have answered detail().
        const auto detailError = kAwaitError(bridge.detail(1, QStringLiteral("jp")));
        const auto eventError = kAwaitError(bridge.event(1, QStringLiteral("jp")));
        // An exception_ptr can be inspected only by throwing it again. Another type gives "other",
        // so a wrong error fails the comparison and does not escape from the test.
        const auto message = [](std::exception_ptr error) {
            try {
                std::rethrow_exception(error);
            } catch (const VaduUnsupportedError &e) {
                return QString::fromUtf8(e.what());
            } catch (...) {
                return QStringLiteral("other");
            }
        };
        QCOMPARE(message(detailError), QStringLiteral("detail"));
        QCOMPARE(message(eventError), QStringLiteral("event"));
        const kjson::Object meta = kAwait(bridge.fileMeta(4, 9, QStringLiteral("pt")));
        QCOMPARE(kjson::integer(meta, "d"), 4);
        QCOMPARE(kjson::integer(meta, "f"), 9);
        QCOMPARE(kjson::str(meta, "lang"), QStringLiteral("pt"));
        QCOMPARE(kAwait(bridge.filePage(4, 9, 2)), QByteArray("4/9/2"));
        QCOMPARE(kAwait(bridge.fileModel(7, 1)), QByteArray("glb7"));
        // An exception of the source also reaches whoever awaits the bridge. Its type is not
        // checked here.
        QVERIFY(kAwaitError(bridge.fileRaw(4, 9)) != nullptr);
    }

    void controllerBinding()
    {
        TvV2Controller controller;
        // With no state bound there is nobody to take the key, so remote() answers false.
        QVERIFY(!controller.remote(VaduKey::ok));
        {
            CountingState state;
            state.bindController(&controller);
            QVERIFY(controller.remote(VaduKey::left));
            QCOMPARE(state.keys, QList<VaduKey>{VaduKey::left});
            // A newer state took the controller: the old one's disposal leaves it bound.
            auto newer = std::make_unique<CountingState>();
            newer->bindController(&controller);
            state.bindController(nullptr);
            QCOMPARE(controller.state(), newer.get());
            // Destroying the bound state must unbind it. The controller outlives this block and
            // would otherwise keep a pointer to freed memory, which the next remote() call would
            // follow.
            newer.reset();
        }
        QCOMPARE(controller.state(), nullptr);
        QVERIFY(!controller.remote(VaduKey::ok));
        QCOMPARE(vaduKeyName(VaduKey::back), QStringLiteral("VaduKey.back"));
        // A controller that goes first leaves its state working.
        CountingState state;
        {
            TvV2Controller shortLived;
            state.bindController(&shortLived);
        }
        // The controller is already gone here. Its destruction has to clear the pointer held by
        // the state, or this call would reach into a dead object.
        state.bindController(nullptr);
    }

    void remoteKeys()
    {
        QList<VaduKey> seen;
        const auto remote = [&](VaduKey key) {
            seen.append(key);
            return true;
        };
        // The last argument of the event sets its auto-repeat flag, which is what tells a held key
        // from a fresh press.
        const auto press = [&](int key, bool repeat) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
            return vaduRemoteKeyPress(event, nullptr, remote);
        };
        // Holding Right: every repeat moves; holding OK: one open, repeats swallowed.
        QVERIFY(press(Qt::Key_Right, false));
        QVERIFY(press(Qt::Key_Right, true));
        QVERIFY(press(Qt::Key_Right, true));
        QVERIFY(press(Qt::Key_Return, false));
        QVERIFY(press(Qt::Key_Return, true));
        // Space and Escape arrive here as repeats with no first press. They are reported as
        // handled but do not reach the handler: seven presses go in and four keys are seen.
        QVERIFY(press(Qt::Key_Space, true));
        QVERIFY(press(Qt::Key_Escape, true));
        QCOMPARE(seen,
                 (QList<VaduKey>{VaduKey::right, VaduKey::right, VaduKey::right, VaduKey::ok}));
        seen.clear();
        for (const auto &[key, expected] : {std::pair{Qt::Key_Up, VaduKey::up},
                                            {Qt::Key_Down, VaduKey::down},
                                            {Qt::Key_Left, VaduKey::left},
                                            {Qt::Key_Enter, VaduKey::ok},
                                            {Qt::Key_Select, VaduKey::ok},
                                            {Qt::Key_Space, VaduKey::ok},
                                            {Qt::Key_Back, VaduKey::back},
                                            {Qt::Key_Escape, VaduKey::back}}) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            QCOMPARE(vaduKeyOf(event), std::optional<VaduKey>(expected));
        }
        QVERIFY(!press(Qt::Key_A, false));
        // Releases are ignored, otherwise one push of a button would act twice.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier);
        QVERIFY(!vaduRemoteKeyPress(release, nullptr, remote));
        // A handler that does not take the key leaves the event unhandled.
        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QVERIFY(!vaduRemoteKeyPress(up, nullptr, [](VaduKey) { return false; }));
    }

    void svgPaths()
    {
        // Further pairs after a moveto are read as linetos, so one M with three pairs gives one
        // move and two lines.
        const QPainterPath lines = svgPathToPath(u"M10 10 20 20 30 10");
        QCOMPARE(kinds(lines), (QList{QPainterPath::MoveToElement, QPainterPath::LineToElement,
                                      QPainterPath::LineToElement}));
        QCOMPARE(QPointF(lines.elementAt(2)), QPointF(30, 10));

        // With a lower-case m the extra pairs are relative as well: (10, 10) plus (5, 5) gives
        // (15, 15).
        const QPainterPath relative = svgPathToPath(u"m10 10 5 5");
        QCOMPARE(QPointF(relative.elementAt(0)), QPointF(10, 10));
        QCOMPARE(QPointF(relative.elementAt(1)), QPointF(15, 15));

        // The z returns to the start of the subpath, and the relative l that follows counts from
        // there: (0, 0) plus (5, 0) gives (5, 0).
        const QPainterPath square = svgPathToPath(u"M0 0h10v10H0zl5 0");
        QCOMPARE(QPointF(square.elementAt(3)), QPointF(0, 10));
        QCOMPARE(QPointF(square.elementAt(4)), QPointF(0, 0)); // the close
        QCOMPARE(square.currentPosition(), QPointF(5, 0));

        // S mirrors the previous second control point in the current point: 2 * (3, 3) - (2, 2) =
        // (4, 4). Element 0 is the move and 1 to 3 are the first curve, so element 4 is the
        // mirrored point.
        const QPainterPath smooth = svgPathToPath(u"M0 0C1 1 2 2 3 3S5 5 6 6");
        QCOMPARE(QPointF(smooth.elementAt(4)), QPointF(4, 4));
        // After a line there is no control point to mirror, so the current point (1, 1) serves as
        // the first control point.
        const QPainterPath smoothAfterLine = svgPathToPath(u"M0 0L1 1S5 5 6 6");
        QCOMPARE(QPointF(smoothAfterLine.elementAt(2)), QPointF(1, 1));

        const QPainterPath arc = svgPathToPath(u"M0 0a1 1 0 0 1 2 0");
        QCOMPARE(kinds(svgPathToPath(u"M0 0a1,1,0,0,1,2,0")), kinds(arc));
        // The two arc flags are one digit each and need no separator: "012" reads as flag 0, flag
        // 1 and the number 2, which makes the end point (2, 0).
        const QPainterPath packed = svgPathToPath(u"M0 0a1 1 0 012 0");
        QCOMPARE(packed.currentPosition(), QPointF(2, 0));
        QCOMPARE(kinds(packed), kinds(arc));
        // Sweep 1 runs clockwise on the screen: over the top of the circle around (1, 0).
        QVERIFY(std::abs(packed.pointAtPercent(0.5).y() + 1) < 0.02);
        // With sweep 0 the same half circle passes below, through (1, 1). The tolerance of 0.02
        // leaves room for an arc drawn with curves.
        QVERIFY(std::abs(svgPathToPath(u"M0 0a1 1 0 0 0 2 0").pointAtPercent(0.5).y() - 1) < 0.02);
        // A zero radius draws a line.
        QCOMPARE(kinds(svgPathToPath(u"M0 0a0 1 0 0 1 2 0")),
                 (QList{QPainterPath::MoveToElement, QPainterPath::LineToElement}));

        QCOMPARE(QPointF(svgPathToPath(u"M1e1 5").elementAt(0)), QPointF(10, 5));
        // A second dot or a minus sign starts a new number: "1.5.5" is 1.5 and 0.5, and "2-3" is 2
        // and -3.
        const QPainterPath packedNumbers = svgPathToPath(u"M1.5.5L2-3");
        QCOMPARE(QPointF(packedNumbers.elementAt(0)), QPointF(1.5, 0.5));
        QCOMPARE(QPointF(packedNumbers.elementAt(1)), QPointF(2, -3));
        // Numbers before the first command, stray characters and incomplete groups are dropped.
        QCOMPARE(kinds(svgPathToPath(u"5 5 M0 0 L4 ? 4 L9")),
                 (QList{QPainterPath::MoveToElement, QPainterPath::LineToElement}));
    }

    void lineIcons()
    {
        QVERIFY(!lucidePath(QStringLiteral("truck")).isEmpty());
        // An unknown name gives an empty path and no substitute glyph, unlike vaduIcon().
        QVERIFY(lucidePath(QStringLiteral("no-such-icon")).isEmpty());
        const QRectF bounds = lucidePath(QStringLiteral("layout-dashboard")).boundingRect();
        QCOMPARE(bounds, QRectF(3, 3, 18, 18));
    }

    void railHeadingsAndLabelSize()
    {
        const QList<TvRailItem> items = {{"a", "One", "map", "A"},
                                         {"b", "Two", "map", "A"},
                                         {"c", "Three", "map", ""},
                                         {"d", "Four", "map", "A"}};
        // A heading stands where a new group begins. "Two" continues group A, "Three" has no group
        // and gets none, and "Four" gets A again because the ungrouped item broke the run.
        QCOMPARE(TvRail::headingsBefore(items), (QList<int>{0, 3}));
        // The expected values leave 56 of the 76 for the label. A width of 60 gives 12 * 56 / 60 -
        // 0.2 = 11, a width of 80 would give 8.2 and is held at 9, and a width of 56 fits and
        // keeps 12.
        QCOMPARE(TvRail::fitSize(80, 76, 12), 9.0);
        QVERIFY(qFuzzyCompare(TvRail::fitSize(60, 76, 12), 12 * 56.0 / 60 - 0.2));
        QCOMPARE(TvRail::fitSize(56, 76, 12), 12.0);
        QCOMPARE(TvRail::fitWord(QStringLiteral("生産管理ボード"), true, 40, 12), 12.0);
        // The exact size depends on the fonts installed, so the test asks only that the long word
        // shrinks.
        QVERIFY(TvRail::fitWord(QStringLiteral("Administration"), true, 40, 12) < 12);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so its moc output has to be included here,
// after the class.
QTEST_MAIN(TstTvKit)
#include "tst_tv_kit.moc"
