#include "screen_test_env.h"

#include "screens/field_pages/field_style.h"
#include "screens/field_pages/receive_views.h"
#include "ui/image/image.h"
#include "ui/kit/chip_button.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace area::field_pages;

/// The receiving page's small views: the chip's tones and its inert form, the pill's tones, the
/// icon button's count, the person line's dash and initial, the key figure's inks and its
/// selection.
class TstReceiveViews : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private slots:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    void chipTones_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("icon");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("border");
        QTest::newRow("selected alarm") << true << true << QColor(u"#B91C1C") << QColor(u"#B91C1C")
                                        << QColor(u"#FEF2F2") << QColor(u"#FECACA");
        QTest::newRow("selected") << true << false << QColor(u"#1D4ED8") << QColor(u"#1D4ED8")
                                  << QColor(u"#EFF6FF") << QColor(u"#BFDBFE");
        QTest::newRow("alarm only") << false << true << QColor(u"#334155") << QColor(u"#94A3B8")
                                    << QColor(u"#FFFFFF") << QColor(u"#E2E8F0");
    }
    void chipTones()
    {
        QFETCH(bool, selected);
        QFETCH(bool, alarm);
        QFETCH(QColor, ink);
        QFETCH(QColor, icon);
        QFETCH(QColor, ground);
        QFETCH(QColor, border);
        auto *chip = receiveChip(QStringLiteral("Late"), selected, alarm, false,
                                 QStringLiteral("warning"), [] {});
        const std::unique_ptr<KChipButton> owned(chip);
        const KToneColors tone = field_style::receiveChipTone(selected, alarm);
        QCOMPARE(tone.fg, ink);
        QCOMPARE(field_style::receiveChipIconInk(selected, alarm), icon);
        QCOMPARE(tone.bg, ground);
        QCOMPARE(tone.line, border);
        QCOMPARE(chip->chipStyle().tone.fg, ink);
        QCOMPARE(chip->chipStyle().tone.bg, ground);
        QCOMPARE(chip->chipStyle().tone.line, border);
        QCOMPARE(chip->chipStyle().opacity, 1.0);
        QCOMPARE(chip->sizeHint().height(), field_style::kReceiveChipHeight);
    }

    void chipWithoutActionIsInert()
    {
        auto *row = new QWidget;
        int taps = 0;
        auto *inert = receiveChip(QStringLiteral("Mine"), false, false, true, {}, {}, row);
        auto *live = receiveChip(
            QStringLiteral("All"), true, false, true, {}, [&taps] { ++taps; }, row);
        live->move(0, 40);
        m_env->place(row);
        QCOMPARE(inert->chipStyle().opacity, field_style::kReceiveChipInertOpacity);
        QVERIFY(!inert->isTappable());
        QCOMPARE(inert->sizeHint().height(), field_style::kReceiveChipCompactHeight);
        QTest::mouseClick(inert, Qt::LeftButton);
        QTest::mouseClick(live, Qt::LeftButton);
        QCOMPARE(taps, 1);
        QCOMPARE(live->accessibleName(), QStringLiteral("All"));
    }

    void pillTones_data()
    {
        QTest::addColumn<bool>("alarm");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("shaded");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("ground");
        QTest::addColumn<QColor>("border");
        QTest::newRow("alarm wins") << true << true << true << QColor(u"#B91C1C")
                                    << QColor(u"#FEF2F2") << QColor(u"#FECACA");
        QTest::newRow("muted shaded") << false << true << true << QColor(u"#64748B")
                                      << QColor(u"#F1F5F9") << QColor(u"#E2E8F0");
        QTest::newRow("plain") << false << false << false << QColor(u"#334155")
                               << QColor(u"#F8FAFC") << QColor(u"#E2E8F0");
    }
    void pillTones()
    {
        QFETCH(bool, alarm);
        QFETCH(bool, muted);
        QFETCH(bool, shaded);
        QFETCH(QColor, ink);
        QFETCH(QColor, ground);
        QFETCH(QColor, border);
        const std::unique_ptr<KChipLabel> pill(
            receivePill(QStringLiteral("event"), QStringLiteral("12/03"), alarm, muted, shaded));
        QCOMPARE(pill->chipStyle().tone.fg, ink);
        QCOMPARE(pill->chipStyle().tone.bg, ground);
        QCOMPARE(pill->chipStyle().tone.line, border);
        QVERIFY(pill->chipStyle().border);
        QCOMPARE(pill->sizeHint().height(), field_style::kReceivePillHeight);
    }

    void iconButtonCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("name");
        QTest::newRow("none") << 0 << QString() << "Photos";
        QTest::newRow("three") << 3 << "3"
                               << "Photos 3";
    }
    void iconButtonCount()
    {
        QFETCH(int, count);
        QFETCH(QString, shown);
        QFETCH(QString, name);
        int taps = 0;
        auto *button = new ReceiveIconButton(
            QStringLiteral("photo_library"), QStringLiteral("Photos"), [&taps] { ++taps; }, count);
        m_env->place(button);
        QCOMPARE(button->countText(), shown);
        QCOMPARE(button->toolTip(), QStringLiteral("Photos"));
        QCOMPARE(button->accessibleName(), name);
        QCOMPARE(button->sizeHint().height(), ReceiveIconButton::kSide);
        QVERIFY(button->sizeHint().width() >= ReceiveIconButton::kSide);
        QCOMPARE(button->sizeHint().width() > ReceiveIconButton::kSide, count > 0);
        QTest::mouseClick(button, Qt::LeftButton, {},
                          QPoint(button->width() / 2, button->height() / 2));
        QCOMPARE(taps, 1);
    }

    void person_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("photo");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("initial");
        QTest::newRow("nobody") << QString() << QString() << "—" << QString();
        QTest::newRow("accented") << "Édouard" << QString() << "Édouard"
                                  << "É";
        QTest::newRow("combining") << QStringLiteral("E\u0301douard") << QString()
                                   << QStringLiteral("E\u0301douard") << QStringLiteral("E\u0301");
        QTest::newRow("photo") << "Ana Souza"
                               << "/uploads/staff/ana.jpg"
                               << "Ana Souza"
                               << "A";
    }
    void person()
    {
        QFETCH(QString, name);
        QFETCH(QString, photo);
        QFETCH(QString, shown);
        QFETCH(QString, initial);
        auto *person = new ReceivePerson(false, name, photo, QStringLiteral("Receiver"), 28);
        m_env->place(person);
        QCOMPARE(person->shownName(), shown);
        QCOMPARE(ReceivePerson::initialOf(name), initial);
        QCOMPARE(person->findChild<QLabel *>(QStringLiteral("receive-person-name"))->text(), shown);
        auto *letter = person->findChild<QWidget *>(QStringLiteral("receive-person-initial"));
        QCOMPARE(letter != nullptr, !name.isEmpty() && photo.isEmpty());
        QCOMPARE(person->photo() != nullptr, !name.isEmpty() && !photo.isEmpty());
        QCOMPARE(person->toolTip(), name.isEmpty() ? QString() : QStringLiteral("Receiver"));
    }

    void kpiInksAndSelection()
    {
        ReceiveKpi::Data data;
        data.icon = QStringLiteral("inventory_2");
        data.value = 12;
        data.label = QStringLiteral("Waiting");
        data.primary = true;
        int taps = 0;
        auto *kpi = new ReceiveKpi(data, [&taps] { ++taps; });
        m_env->place(kpi);
        QCOMPARE(kpi->valueInk(), QColor(u"#1D4ED8"));
        QCOMPARE(kpi->iconInk(), QColor(u"#1D4ED8"));
        QCOMPARE(kpi->borderColor(), QColor(u"#E2E8F0"));
        QCOMPARE(kpi->borderWidth(), 1.0);
        QCOMPARE(kpi->accessibleName(), QStringLiteral("12 Waiting"));
        kpi->setSelected(true);
        QCOMPARE(kpi->borderColor(), QColor(u"#2563EB"));
        QCOMPARE(kpi->borderWidth(), 1.5);
        QTest::mouseClick(kpi, Qt::LeftButton, {}, QPoint(kpi->width() / 2, kpi->height() / 2));
        QCOMPARE(taps, 1);

        data.primary = false;
        data.valueColor = QColor(u"#B91C1C");
        const ReceiveKpi own(data, {});
        QCOMPARE(own.valueInk(), QColor(u"#B91C1C"));
        QCOMPARE(own.iconInk(), QColor(u"#B91C1C"));
        data.valueColor.reset();
        const ReceiveKpi plain(data, {});
        QCOMPARE(plain.valueInk(), QColor(u"#0F172A"));
    }

    void kpiAnimatesItsSelection()
    {
        KMotion::setFactor(1);
        ReceiveKpi::Data data;
        data.value = 3;
        auto *kpi = new ReceiveKpi(data, {});
        m_env->place(kpi);
        kpi->setSelected(true);
        QVERIFY(kpi->borderWidth() < 1.5);
        QVERIFY(kWaitFor([&] { return kpi->borderWidth() == 1.5; }));
        KMotion::setFactor(0);
    }
};

QTEST_MAIN(TstReceiveViews)
#include "tst_receive_views.moc"
