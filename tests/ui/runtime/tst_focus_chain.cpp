#include "ui/runtime/runtime_input.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

/// The names of the widgets Tab stops at in `window`, in its focus chain from its start.
QStringList stops(const QWidget *window)
{
    QStringList out;
    const QWidget *w = window;
    do {
        if (w != window && (w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
            out << w->objectName();
        w = w->nextInFocusChain();
    } while (w && w != window);
    return out;
}

template <typename W = QPushButton>
W *named(const char *name, QWidget *parent)
{
    auto *w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

} // namespace

/// A window: button "a", a box (no focus) with button "b1", button "z"; the cases add to the
/// box later, so that what they add comes last in the window's chain.
class TstFocusChain : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> m_window;
    QWidget *m_a = nullptr;
    QWidget *m_box = nullptr;
    QVBoxLayout *m_boxLayout = nullptr;

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<QWidget>();
        auto *column = new QVBoxLayout(m_window.get());
        m_a = named("a", m_window.get());
        column->addWidget(m_a);
        m_box = new QWidget(m_window.get());
        m_boxLayout = new QVBoxLayout(m_box);
        m_boxLayout->addWidget(named("b1", m_box));
        column->addWidget(m_box);
        column->addWidget(named("z", m_window.get()));
        m_window->show();
    }
    void cleanup() { m_window.reset(); }

    void widgetsMadeLateFollowTheAnchorInLayoutOrder()
    {
        // Made last, shown first and in the middle of the box.
        m_boxLayout->insertWidget(0, named("b0", m_box));
        auto *inner = new QHBoxLayout;
        inner->addWidget(named("b2", m_box));
        m_boxLayout->addLayout(inner);
        // A box without focus inside, and a widget outside the box's layout.
        auto *sub = new QWidget(m_box);
        auto *subLayout = new QVBoxLayout(sub);
        subLayout->addWidget(named("c", sub));
        inner->addWidget(sub);
        named("loose", m_box)->show();
        // Widgets laid out in a shown window show once the queued events ran.
        QCoreApplication::processEvents();
        QCOMPARE(stops(m_window.get()), QStringList({"a", "b1", "z", "b0", "b2", "c", "loose"}));
        kFocusChainAfter(m_a, m_box);
        QCOMPARE(stops(m_window.get()), QStringList({"a", "b0", "b1", "b2", "c", "loose", "z"}));
        // Once in place, again changes nothing.
        kFocusChainAfter(m_a, m_box);
        QCOMPARE(stops(m_window.get()), QStringList({"a", "b0", "b1", "b2", "c", "loose", "z"}));
        // The box makes no stop of its own and stays where it was; what comes before it on Tab
        // is the button before it.
        QCOMPARE(kFocusBefore(m_box), m_a);
        QCOMPARE(kFocusBefore(m_a), nullptr);
    }

    void compoundWidgetsKeepTheirParts()
    {
        auto *spin = named<QSpinBox>("spin", m_box);
        m_boxLayout->addWidget(spin);
        // A field without focus of its own that hands it to its line edit.
        auto *field = new QWidget(m_box);
        field->setObjectName(QStringLiteral("field"));
        auto *edit = named<QLineEdit>("edit", field);
        (new QVBoxLayout(field))->addWidget(edit);
        field->setFocusProxy(edit);
        m_boxLayout->addWidget(field);
        // Widgets laid out in a shown window show once the queued events ran.
        QCoreApplication::processEvents();
        kFocusChainAfter(m_a, m_box);
        // The spin box's own editor stays right after it.
        QCOMPARE(stops(m_window.get()),
                 QStringList({"a", "b1", "spin", "qt_spinbox_lineedit", "edit", "z"}));
    }

    void anAnchorWithoutFocusMovesNothing()
    {
        m_boxLayout->insertWidget(0, named("b0", m_box));
        // Widgets laid out in a shown window show once the queued events ran.
        QCoreApplication::processEvents();
        const QStringList before = stops(m_window.get());
        kFocusChainAfter(m_box, m_box);
        kFocusChainAfter(nullptr, m_box);
        QCOMPARE(stops(m_window.get()), before);
        // Widgets of another window stay there.
        QWidget other;
        auto *stranger = named("stranger", &other);
        kFocusChainAfter(m_a, &other);
        QCOMPARE(stops(m_window.get()), before);
        QCOMPARE(stranger->window(), &other);
    }
};

QTEST_MAIN(TstFocusChain)
#include "tst_focus_chain.moc"
