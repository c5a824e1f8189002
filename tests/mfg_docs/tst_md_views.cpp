/*
 * Builds the area's badges, buttons and customer-access views from fixed inputs and checks both
 * what they report and what they paint. Logic is read through getters such as size hints, label
 * lines and drawn tone; painting is read by showing the widget, grabbing it into an image and
 * looking at the pixels of a small rectangle. Buttons that have to be shown sit in a host that
 * owns them, while the others have no parent. A slot ending in _data fills the table whose rows
 * the slot of the same name then fetches by column name.
 */
#include "../ui/kit/kit_test_util.h"
#include "core/json.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_views.h"
#include "ui/theme/motion.h"

#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <QVBoxLayout>
#include <memory>

namespace {

// Takes a Latin-1 literal such as #212529. Text that QColor cannot parse gives an invalid colour
// rather than an error, so check the spelling when a pixel check fails unexpectedly.
QColor rgb(const char *css)
{
    return QColor(QString::fromLatin1(css));
}

// Text that does not parse yields a JSON null instead of stopping the test, so a typo in a fixture
// looks the same as the literal null.
boost::json::value json(const char *text)
{
    return kjson::parse(QByteArray(text)).value_or(boost::json::value());
}

/// A customer-access block as the pages read it (anything but a map is not there).
MdCustomerAccess accessOf(const char *text)
{
    // Kept in a named local because kjson::object takes its address; the value has to live until
    // fromJson has returned.
    const boost::json::value value = json(text);
    return MdCustomerAccess::fromJson(kjson::object(&value));
}

/// True when some pixel of `area` lies within `tolerance` (per channel) of `color`.
bool hasNear(const QImage &image, const QRect &area, const QColor &color, int tolerance)
{
    // RGB32 carries no alpha, so the comparison below rests on the three colour channels alone.
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    // Clipping keeps pixelColor within the image. If the area lies wholly outside, the
    // intersection is empty, the loops do not run and the answer is false.
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            // The tolerance is inclusive: with 24 around #212529, which is (33, 37, 41), red may
            // lie from 9 to 57, green from 13 to 61 and blue from 17 to 65.
            if (std::abs(c.red() - color.red()) <= tolerance &&
                std::abs(c.green() - color.green()) <= tolerance &&
                std::abs(c.blue() - color.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

/// A button inside a plain white host, shown at its size hint.
struct Hosted {
    // Held by value, so leaving the test's scope destroys it and, with it, the button parented to
    // it.
    QWidget host;
    // Not owned through this pointer; it is valid as long as host lives.
    MdButton *button;
    // The button must come from new, because the host deletes it as its child. A button on the
    // stack must not be passed here.
    explicit Hosted(MdButton *b) : button(b)
    {
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(10, 10, 10, 10);
        // Adding the button makes host its parent. The alignment keeps it at its size hint;
        // without it the layout could stretch the button over the whole host.
        layout->addWidget(b, 0, Qt::AlignLeft | Qt::AlignTop);
    }
};

} // namespace

// The test slots build their own widgets and keep no members, so the language and the motion
// factor are the settings they share.
class TstMdViews : public QObject {
    Q_OBJECT
private slots:
    // Runs once ahead of the tests, so widgets are shown and grabbed with the motion factor
    // already at 0.
    void initTestCase() { KMotion::setFactor(0); }
    // Runs before every test and every data row, so a row is checked in English whatever ran
    // before it.
    void init() { S::setLang(QStringLiteral("en")); }

    void badgeStyleTable_data()
    {
        // The cells below are streamed as char literals, which QTestLib stores as QString, so the
        // columns have to be declared QString for the fetch to match.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("border");
        QTest::addColumn<QString>("icon");
        // The dn rows use fills without a border; an empty border cell stands for that.
        QTest::newRow("dn creating") << "dn"
                                     << "creating"
                                     << "#FEF3C7"
                                     << "#92400E"
                                     << ""
                                     << "edit";
        QTest::newRow("dn created") << "dn"
                                    << "created"
                                    << "#DCFCE7"
                                    << "#15803D"
                                    << ""
                                    << "check";
        QTest::newRow("dn sent") << "dn"
                                 << "sent"
                                 << "#DBEAFE"
                                 << "#1D4ED8"
                                 << ""
                                 << "send";
        QTest::newRow("dn deleted") << "dn"
                                    << "deleted"
                                    << "#334155"
                                    << "#F8FAFC"
                                    << ""
                                    << "delete_outline";
        // Groups are matched with their case: Sent with a capital gets the same grey style and
        // block icon as the unknown group x, not the blue of sent.
        QTest::newRow("dn Sent (case)") << "dn"
                                        << "Sent"
                                        << "#F1F5F9"
                                        << "#475569"
                                        << ""
                                        << "block";
        QTest::newRow("dn unknown") << "dn"
                                    << "x"
                                    << "#F1F5F9"
                                    << "#475569"
                                    << ""
                                    << "block";
        // Outside the dn kind the styles carry a border, so the same group looks different per
        // kind: creating is yellow for dn and bordered grey for inv.
        QTest::newRow("inv reviewing") << "inv"
                                       << "reviewing"
                                       << "#FFF5DD"
                                       << "#8A5A00"
                                       << "#F0D692"
                                       << "check";
        QTest::newRow("inv creating") << "inv"
                                      << "creating"
                                      << "#EFF1F5"
                                      << "#5A6275"
                                      << "#CED2DA"
                                      << "edit";
        // A kind that is neither dn nor inv still gets a bordered style for sent, green here, and
        // not the dn blue.
        QTest::newRow("other kind sent") << "other"
                                         << "sent"
                                         << "#E7F6EE"
                                         << "#157347"
                                         << "#B8E3CB"
                                         << "send";
        // The three colours are those of inv creating, so the icon, block against edit, is what
        // tells the two apart.
        QTest::newRow("inv canceled") << "inv"
                                      << "canceled"
                                      << "#EFF1F5"
                                      << "#5A6275"
                                      << "#CED2DA"
                                      << "block";
    }
    void badgeStyleTable()
    {
        QFETCH(QString, kind);
        QFETCH(QString, group);
        QFETCH(QString, fill);
        QFETCH(QString, text);
        QFETCH(QString, border);
        QFETCH(QString, icon);
        const MdBadgeStyle style = mdBadgeStyle(kind, group);
        QCOMPARE(style.tone.bg, QColor(fill));
        QCOMPARE(style.tone.fg, QColor(text));
        // A missing border is an invalid QColor, so validity is compared first and the colour is
        // compared just when the row names one.
        QCOMPARE(style.tone.line.isValid(), !border.isEmpty());
        if (!border.isEmpty())
            QCOMPARE(style.tone.line, QColor(border));
        QCOMPARE(style.icon, icon);

        // The pill is painted in that fill (sampled away from icon, text and border).
        const std::unique_ptr<KChipLabel> badge(mdBadge(kind, group, QStringLiteral("Label")));
        // Shown at exactly its size hint, so that the sample position worked out from width and
        // height below fits the laid-out badge.
        QVERIFY(kShowAt(badge.get(), badge->sizeHint().width(), badge->sizeHint().height()));
        const QImage image = badge->grab().toImage();
        // Two columns starting 6 pixels from the right edge and two rows at the middle: a badge 80
        // wide and 20 high is sampled at x 74 and 75, y 9 and 10.
        const QRect inside(badge->width() - 6, badge->height() / 2 - 1, 2, 2);
        // The sample has 2 x 2 pixels, so a count of 4 means the whole of it has the exact fill.
        QVERIFY2(kCountColor(image, inside, QColor(fill)) == 4, qPrintable(kind + u' ' + group));
    }

    // Markup in a label must survive untouched in the text and in the name given to assistive
    // tools.
    void badgeLabelIsPlainAndCut()
    {
        const std::unique_ptr<KChipLabel> badge(
            mdBadge(QStringLiteral("inv"), QStringLiteral("sent"), QStringLiteral("<b>x</b>")));
        QCOMPARE(badge->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(badge->accessibleName(), QStringLiteral("<b>x</b>"));
        // Wider than "x" alone: the tags are measured as characters.
        const std::unique_ptr<KChipLabel> plain(
            mdBadge(QStringLiteral("inv"), QStringLiteral("sent"), QStringLiteral("x")));
        QVERIFY(badge->sizeHint().width() > plain->sizeHint().width());
        // A narrower badge keeps its height (one line, cut).
        QCOMPARE(badge->minimumSizeHint().height(), badge->sizeHint().height());
        // The smaller minimum is what lets a layout squeeze the badge below its full text width.
        QVERIFY(badge->minimumSizeHint().width() < badge->sizeHint().width());
    }

    void toneTable_data()
    {
        QTest::addColumn<QString>("tone");
        QTest::addColumn<bool>("outlined");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("border");
        // In the solid rows the border has the colour of the fill, so changing a solid tone means
        // changing both cells.
        QTest::newRow("primary solid") << "primary" << false << "#0D6EFD"
                                       << "#FFFFFF"
                                       << "#0D6EFD";
        QTest::newRow("success solid") << "success" << false << "#198754"
                                       << "#FFFFFF"
                                       << "#198754";
        // This solid row has dark text, #212529 on the yellow fill, where the other solid rows
        // have white.
        QTest::newRow("warning solid") << "warning" << false << "#FFC107"
                                       << "#212529"
                                       << "#FFC107";
        // Outlined turns the fill white and moves the tone to text and border. Warning differs in
        // its text, which takes the darker #997404 while the border keeps #FFC107; in the danger
        // row below both are #DC3545.
        QTest::newRow("warning outlined") << "warning" << true << "#FFFFFF"
                                          << "#997404"
                                          << "#FFC107";
        QTest::newRow("secondary") << "secondary" << false << "#6C757D"
                                   << "#FFFFFF"
                                   << "#6C757D";
        // An unknown tone name falls back to the secondary colours instead of failing.
        QTest::newRow("teal") << "teal" << false << "#6C757D"
                              << "#FFFFFF"
                              << "#6C757D";
        QTest::newRow("danger outlined") << "danger" << true << "#FFFFFF"
                                         << "#DC3545"
                                         << "#DC3545";
    }
    void toneTable()
    {
        QFETCH(QString, tone);
        QFETCH(bool, outlined);
        QFETCH(QString, fill);
        QFETCH(QString, text);
        QFETCH(QString, border);
        const KToneColors t = mdButtonTone(tone, outlined);
        QCOMPARE(t.bg, QColor(fill));
        QCOMPARE(t.fg, QColor(text));
        QCOMPARE(t.line, QColor(border));

        // A pressable button paints its fill (sampled in a corner away from the content).
        auto *button = new MdButton(
            QStringLiteral("Go"), QStringLiteral("check"), [] {}, tone, outlined, false);
        // The button was given a real, if empty, action. Without one it would be drawn faded and
        // the exact fill would not be found.
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 200, 80));
        const QImage image = button->grab().toImage();
        // Columns 3 and 4 lie within the 12-pixel side padding of a normal labelled button, so the
        // icon cannot get into the sample.
        QCOMPARE(kCountColor(image, QRect(3, button->height() / 2, 2, 2), QColor(fill)), 4);
    }

    void pressRunsActionByMouseSpaceAndEnter()
    {
        // Declared before the host, so it is destroyed after the button whose action refers to it.
        int runs = 0;
        auto *button = new MdButton(
            QStringLiteral("Send"), QStringLiteral("send"), [&runs] { ++runs; },
            QStringLiteral("primary"), false, false);
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 200, 80));
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        // Signal and action are counted separately. Three presses, by mouse, Space and Return,
        // must give three of both, which rules out a signal that skips the action and an action
        // that runs twice.
        QCOMPARE(clicked.size(), 3);
        QCOMPARE(runs, 3);
        QCOMPARE(button->accessibleName(), QStringLiteral("Send"));
    }

    void busyButtonShowsRingAndWithholdsPresses()
    {
        int runs = 0;
        auto *button = new MdButton(
            QStringLiteral("Send"), QStringLiteral("send"), [&runs] { ++runs; },
            QStringLiteral("primary"), false, false);
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 200, 80));
        // The ring exists just while the button is busy: null before, visible after setBusy(true)
        // and null again after setBusy(false).
        QVERIFY(!button->busyRing());
        button->setBusy(true);
        QVERIFY(button->busyRing());
        QVERIFY(button->busyRing()->isVisible());
        QVERIFY(!button->isPressable());
        // The signal itself must stay away and not merely the action, since a slot connected to it
        // would otherwise still run.
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Enter);
        QCOMPARE(clicked.size(), 0);
        QCOMPARE(runs, 0);
        // Busy looks faded like a button without action.
        QVERIFY(qAbs(button->drawnTone().fg.alphaF() - 0.5) < 0.01);

        button->setBusy(false);
        QVERIFY(!button->busyRing());
        QTest::mouseClick(button, Qt::LeftButton);
        // One run and not four: the three presses made while busy are dropped, not stored up for
        // later.
        QCOMPARE(runs, 1);
    }

    void buttonWithoutActionIsFadedAndSilent()
    {
        // The empty action, {}, is what makes this button unpressable; setBusy is not called.
        auto *button = new MdButton(QStringLiteral("Delete"), QStringLiteral("delete_outline"), {},
                                    QStringLiteral("danger"), false, true);
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 200, 80));
        QVERIFY(!button->isPressable());
        const KToneColors tone = button->drawnTone();
        // Text fades to 0.5 and fill to 0.6. The margin of 0.01 absorbs rounding of the stored
        // alpha: half in 8 bits is 128/255, about 0.502.
        QVERIFY(qAbs(tone.fg.alphaF() - 0.5) < 0.01);
        QVERIFY(qAbs(tone.bg.alphaF() - 0.6) < 0.01);
        // rgb() leaves out the alpha, so this shows that fading changes the opacity and not the
        // danger colour itself.
        QCOMPARE(tone.bg.rgb(), QColor(QStringLiteral("#DC3545")).rgb());
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Space);
        QTest::keyClick(button, Qt::Key_Return);
        QCOMPARE(clicked.size(), 0);
        // The faded fill is lighter than the solid one on white.
        const QImage image = button->grab().toImage();
        // Over white, a 0.6 fill of (220, 53, 69) comes to about (234, 134, 143), so no sampled
        // pixel may still have the pure colour.
        QCOMPARE(kCountColor(image, QRect(3, button->height() / 2, 2, 2), QColor("#DC3545")), 0);
    }

    void sizesAndSidePadding()
    {
        // The last two flags are outlined and small. The lower bound of 32 for the width is the
        // icon between its two side spaces, 8 + 16 + 8.
        MdButton small(
            QStringLiteral(""), QStringLiteral("edit"), [] {}, QStringLiteral("secondary"), true,
            true);
        QVERIFY(small.sizeHint().width() >= 32);
        QVERIFY(small.sizeHint().height() >= 30);
        QCOMPARE(small.sidePadding(), 8);
        QVERIFY(small.labelLines().isEmpty());

        MdButton normal(
            QStringLiteral("Save"), QStringLiteral("check"), [] {}, QStringLiteral("primary"),
            false, false);
        QVERIFY(normal.sizeHint().height() >= 38);
        // The wider 12-pixel padding needs both the normal size and a label: leaving out the
        // label, or asking for the small size, brings it down to 8, as the next two buttons show.
        QCOMPARE(normal.sidePadding(), 12);
        MdButton iconOnly(
            QString(), QStringLiteral("edit"), [] {}, QStringLiteral("primary"), false, false);
        QCOMPARE(iconOnly.sidePadding(), 8);
        // Icon alone: two side spaces and the 16-pixel icon.
        QCOMPARE(iconOnly.sizeHint().width(), 8 + 16 + 8);
        MdButton smallLabel(
            QStringLiteral("Save"), QStringLiteral("check"), [] {}, QStringLiteral("primary"),
            false, true);
        QCOMPARE(smallLabel.sidePadding(), 8);

        // An icon-only button is named by its tool tip.
        iconOnly.setToolTip(QStringLiteral("Edit"));
        // The tip is set after construction, so a name fixed once in the constructor would miss
        // it.
        QCOMPARE(iconOnly.accessibleName(), QStringLiteral("Edit"));
    }

    void labelWrapsToTwoLinesOnlyWhenNarrower()
    {
        const QString text = QStringLiteral("Create invoices for every client of this month");
        auto *button = new MdButton(
            text, QStringLiteral("send"), [] {}, QStringLiteral("primary"), false, false);
        // The hint is the size at which the whole label fits on one line; the widths below are
        // measured against it.
        const QSize hint = button->sizeHint();
        // No layout is at work here, so the test asks heightForWidth itself for the height that
        // goes with a width. labelLines then answers for the new size.
        button->resize(hint.width(), button->heightForWidth(hint.width()));
        QCOMPARE(button->labelLines(), QStringList{text});
        const int narrow = hint.width() / 2;
        button->resize(narrow, button->heightForWidth(narrow));
        const QStringList lines = button->labelLines();
        QCOMPARE(lines.size(), 2);
        // A layout relies on this growth: with an unchanged height the second line would have no
        // room.
        QVERIFY(button->heightForWidth(narrow) > button->heightForWidth(hint.width()));
        // Very narrow: still two lines, the second cut.
        button->resize(80, button->heightForWidth(80));
        // At 80 pixels, 2 x 12 of padding and 16 of icon leave at most 40 for text. That is too
        // little for the sentence on two lines, so the last one ends in the ellipsis U+2026.
        QCOMPARE(button->labelLines().size(), 2);
        QVERIFY(button->labelLines().last().endsWith(QChar(0x2026)));
        // No host owns this button, so it is deleted by hand.
        delete button;
    }

    void labelIsPlainText()
    {
        MdButton button(
            QStringLiteral("<b>x</b>"), QStringLiteral("check"), [] {}, QStringLiteral("primary"),
            false, false);
        // Sized to the hint so that the label has its full width and comes back uncut on one line.
        button.resize(button.sizeHint());
        QCOMPARE(button.labelLines(), QStringList{QStringLiteral("<b>x</b>")});
        QCOMPARE(button.accessibleName(), QStringLiteral("<b>x</b>"));
        MdButton icon(
            QString(), QStringLiteral("check"), [] {}, QStringLiteral("primary"), false, false);
        // A tool tip can render HTML, hence the escaping before it is set. The name taken from the
        // tip must then hold no bare < either.
        icon.setToolTip(QStringLiteral("<b>x</b>").toHtmlEscaped());
        QVERIFY(!icon.accessibleName().contains(u'<'));
    }

    void countPill_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("pill");
        // Zero and negative counts mean no pill, so a caller can pass its count without testing it
        // first.
        QTest::newRow("0") << 0 << false;
        QTest::newRow("-1") << -1 << false;
        QTest::newRow("3") << 3 << true;
    }
    void countPill()
    {
        QFETCH(int, count);
        QFETCH(bool, pill);
        auto *button = new MdButton(
            QStringLiteral("Notes"), QStringLiteral("send"), [] {}, QStringLiteral("primary"),
            false, false);
        // Set before the button is laid out, so the size hint used for showing it already includes
        // the pill.
        button->setCount(count);
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 300, 80));
        const QRect r = button->countRect();
        // An empty rectangle is how the button reports that it has no pill; there is nothing to
        // sample then and the test ends early.
        QCOMPARE(!r.isEmpty(), pill);
        if (!pill)
            return;
        const QImage image = button->grab().toImage();
        // Inset by one pixel on all sides to stay off the pill's rim. The digits cover part of the
        // fill, so one matching pixel is enough.
        QVERIFY(kCountColor(image, r.adjusted(1, 1, -1, -1), rgb("#F8F9FA")) > 0);
        // A smoothed digit may have no pixel of the pure text colour, hence the near match instead
        // of an exact count.
        QVERIFY(hasNear(image, r, rgb("#212529"), 24));
        // Without a count the button is narrower by the pill and its gap.
        MdButton plain(
            QStringLiteral("Notes"), QStringLiteral("send"), [] {}, QStringLiteral("primary"),
            false, false);
        // Strictly greater, because the gap counts as well: with a plain width of 80 and a pill of
        // 18 the button must be wider than 98.
        QVERIFY(button->sizeHint().width() > plain.sizeHint().width() + r.width());
    }

    void trailingViewSitsAtTheEnd()
    {
        auto *button = new MdButton(
            QStringLiteral("More"), QStringLiteral("send"), [] {}, QStringLiteral("secondary"),
            true, false);
        auto *tail = new QWidget;
        // A bare QWidget has no size hint to be placed by, so the tail needs a fixed size.
        tail->setFixedSize(10, 10);
        // The button becomes the tail's parent and so deletes it; the test must not.
        button->setTrailing(tail);
        Hosted hosted(button);
        QVERIFY(kShowAt(&hosted.host, 300, 80));
        QCOMPARE(tail->parentWidget(), button);
        // QRect::right() is left + width - 1, so being below the button's width means that the
        // tail ends inside it.
        QVERIFY(tail->geometry().right() < button->width());
        QVERIFY(tail->geometry().left() > button->width() / 2);
    }

    void accessEmptyMapShowsDash()
    {
        // An empty map, null, a list and a bare text do not count as an access block. The view
        // then shows a lone dash, no tip and an empty state, unlike a map with an unknown state,
        // which reads as untracked.
        for (const char *text : {"{}", "null", "[1]", "\"read\""}) {
            MdInvoiceAccess view(accessOf(text), false);
            QCOMPARE(view.lines(), QStringList{QStringLiteral("—")});
            QVERIFY(view.toolTip().isEmpty());
            QCOMPARE(view.state(), QString());
        }
    }

    void accessStates_data()
    {
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("detailed");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QStringList>("lines");
        // Expected lines are looked up in the same texts as the view's, so wording can change
        // without touching the rows; days(3) is mia_days with n = 3.
        const auto days = [](int n) {
            return S::f(QStringLiteral("mia_days"), {{QStringLiteral("n"), n}});
        };
        // The block is there but its state is unknown, so the view reports untracked and not a
        // dash. An empty state is treated the same way.
        QTest::newRow("weird") << "{\"state\":\"weird\"}" << false << "untracked"
                               << "#475569" << QStringList{S::t(QStringLiteral("mia_untracked"))};
        QTest::newRow("empty state")
            << "{\"state\":\"\"}" << false << "untracked"
            << "#475569" << QStringList{S::t(QStringLiteral("mia_untracked"))};
        QTest::newRow("untracked detailed")
            << "{\"state\":\"untracked\"}" << true << "untracked"
            << "#475569"
            << QStringList{S::t(QStringLiteral("mia_untracked")),
                           S::t(QStringLiteral("mia_hint_untracked"))};
        // Days given as the text 3 count as 3. In the next rows missing days count as 0, and 4.9
        // becomes 4: the fraction is cut, not rounded.
        QTest::newRow("unread days text")
            << "{\"state\":\"unread\",\"days\":\"3\"}" << false << "unread"
            << "#D97706" << QStringList{S::t(QStringLiteral("mia_unread")), days(3)};
        QTest::newRow("overdue no days")
            << "{\"state\":\"overdue\"}" << false << "overdue"
            << "#DC2626" << QStringList{S::t(QStringLiteral("mia_overdue")), days(0)};
        QTest::newRow("no account days number")
            << "{\"state\":\"no_account\",\"days\":4.9}" << false << "no_account"
            << "#DC2626" << QStringList{S::t(QStringLiteral("mia_no_account")), days(4)};
        const char *read =
            "{\"state\":\"read\",\"first_read_at\":\"\",\"last_read_at\":\"2024-05-02 10:00\","
            "\"read_count\":2,\"reader\":\"山田\"}";
        // Compact stops after the first reading. An empty first_read_at keeps its line, which then
        // ends after the colon.
        QTest::newRow("read compact")
            << QString::fromUtf8(read) << false << "read"
            << "#16A34A"
            << QStringList{S::t(QStringLiteral("mia_read")),
                           S::t(QStringLiteral("mia_first")) + QStringLiteral(": ")};
        // Detailed adds, in this order, the last reading, the number of times, the reader and the
        // hint.
        QTest::newRow("read detailed")
            << QString::fromUtf8(read) << true << "read"
            << "#16A34A"
            << QStringList{S::t(QStringLiteral("mia_read")),
                           S::t(QStringLiteral("mia_first")) + QStringLiteral(": "),
                           S::t(QStringLiteral("mia_last")) + QStringLiteral(": 2024-05-02 10:00"),
                           S::f(QStringLiteral("mia_times"), {{QStringLiteral("n"), 2}}),
                           QStringLiteral("山田"),
                           S::t(QStringLiteral("mia_hint_read"))};
        // Without a reader that line is dropped, not left blank, so five lines remain instead of
        // six. The read_count x does not read as a number and shows as 0.
        QTest::newRow("read detailed no reader")
            << "{\"state\":\"read\",\"first_read_at\":\"a\",\"last_read_at\":\"b\",\"read_count\":"
               "\"x\"}"
            << true << "read"
            << "#16A34A"
            << QStringList{S::t(QStringLiteral("mia_read")),
                           S::t(QStringLiteral("mia_first")) + QStringLiteral(": a"),
                           S::t(QStringLiteral("mia_last")) + QStringLiteral(": b"),
                           S::f(QStringLiteral("mia_times"), {{QStringLiteral("n"), 0}}),
                           S::t(QStringLiteral("mia_hint_read"))};
    }
    void accessStates()
    {
        QFETCH(QString, access);
        QFETCH(bool, detailed);
        QFETCH(QString, state);
        QFETCH(QString, tone);
        QFETCH(QStringList, lines);
        // The buffer made by toUtf8 lives to the end of this statement, long enough for accessOf
        // to parse it.
        MdInvoiceAccess view(accessOf(access.toUtf8().constData()), detailed);
        QCOMPARE(view.state(), state);
        QCOMPARE(view.toneColor(), QColor(tone));
        QCOMPARE(view.lines(), lines);
        // Built from the resolved state: weird in the JSON has become untracked, so the tip is
        // mia_hint_untracked. It is escaped because Qt renders a tip that looks like HTML.
        QCOMPARE(view.toolTip(), S::t(QStringLiteral("mia_hint_") + state).toHtmlEscaped());
        // QLabel guesses the format by default, so a label without PlainText would turn tags in a
        // reader's name into formatting.
        for (const QLabel *label : view.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }

    void accessTextsExistInThreeLanguages()
    {
        // Five states with a label and a hint apiece, plus four texts for the read and day lines.
        // A new state needs both of its keys added here.
        const QStringList keys{"mia_read",           "mia_unread",       "mia_overdue",
                               "mia_no_account",     "mia_untracked",    "mia_hint_read",
                               "mia_hint_unread",    "mia_hint_overdue", "mia_hint_no_account",
                               "mia_hint_untracked", "mia_first",        "mia_last",
                               "mia_times",          "mia_days"};
        for (const QString &lang :
             {QStringLiteral("pt"), QStringLiteral("ja"), QStringLiteral("en")}) {
            // A lookup that hands back its own key is taken as a missing text; 14 keys in 3
            // languages make 42 checks.
            for (const QString &key : keys)
                QVERIFY2(S::tIn(lang, key) != key, qPrintable(lang + u' ' + key));
        }
        // Catches one language standing in for another, which the loop above would let pass.
        QVERIFY(S::tIn(QStringLiteral("ja"), QStringLiteral("mia_read")) !=
                S::tIn(QStringLiteral("en"), QStringLiteral("mia_read")));
        // The view takes the language it is given.
        MdInvoiceAccess view(accessOf("{\"state\":\"read\"}"), false, nullptr,
                             QStringLiteral("ja"));
        // init() set English, so a Japanese first line can come just from the constructor's
        // argument.
        QCOMPARE(view.lines().first(), S::tIn(QStringLiteral("ja"), QStringLiteral("mia_read")));
    }

    void accessReaderIsPlainText()
    {
        // Detailed, because the compact view has no line for the reader.
        MdInvoiceAccess view(accessOf("{\"state\":\"read\",\"reader\":\"<b>x</b>\"}"), true);
        QVERIFY(view.lines().contains(QStringLiteral("<b>x</b>")));
        for (const QLabel *label : view.findChildren<QLabel *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
    }
};

// The Q_OBJECT class is defined in a source file, so its moc output has to be included here, after
// the class; without it the program does not link.
QTEST_MAIN(TstMdViews)
#include "tst_md_views.moc"
