// The mail address book (list, import and export, a contact's detail and edit page) against
// the loopback mail service.

#include "mail_test_env.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/mail/attachments.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/contact_pages.h"
#include "kits/mail/contacts_logic.h"
#include "kits/mail/contacts_screen.h"
#include "kits/mail/kit_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/save_bytes.h"
#include "url_recorder.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace mail_test;
using velmail::Contact;

namespace {

// Looks up a widget by object name and hands back the first match that is on show. Several pages
// can hold widgets of the same name, so a plain findChild could return one from a covered page.
// Null when none qualifies, and callers use that to assert absence.
template <typename T>
T *shown(QWidget *root, const QString &key)
{
    for (T *each : root->findChildren<T *>(key)) {
        // isVisibleTo asks whether something between the widget and the window was hidden
        // explicitly, so the answer does not depend on the window itself being shown.
        if (each->isVisibleTo(root->window()))
            return each;
    }
    return nullptr;
}

// Builds a contact the way the screen gets one, from JSON. The parse result is dereferenced
// unchecked, so the text has to be a valid object.
Contact contactOf(const QByteArray &json)
{
    return Contact::fromJson(kjson::parse(json)->as_object());
}

/// Hands back fixed files and remembers what it was asked.
class FixedFiles final : public KFilePicker {
public:
    // Paths the next choose() returns. A test sets them before it starts the action that picks.
    QStringList answer;
    // One entry for each choose() call, so an empty list proves that the picker was not opened.
    QList<KPickOptions> asked;
    // The options are taken by value because a coroutine keeps its parameters in its own frame.
    // Nothing is awaited, so the answer is ready at once.
    QCoro::Task<QStringList> choose(KPickOptions options) override
    {
        asked.append(options);
        // Returns a copy, so the same answer serves a second pick.
        co_return QStringList(answer);
    }
};

// Three contacts have a real address and two only a `tel:` one. The personal count of 10
// deliberately differs from the two `pessoal` entries, which shows whether a chip uses the
// server's count or its own. Mori's address and phone hold different numbers, so a hit on "090"
// can only come from the phone field.
const QByteArray kBook =
    "{\"contacts\":["
    "{\"email\":\"ana@velmar.test\",\"name\":\"Ana\",\"phone\":\"+81 90-1234-5678\","
    "\"sourceGroup\":\"pessoal\"},"
    "{\"email\":\"bruno@velmar.test\",\"name\":\"Bruno\",\"sourceGroup\":\"brisel\","
    "\"readonly\":true},"
    "{\"email\":\"tel:+819012345678\",\"name\":\"\",\"phone\":\"+81-90-1234-5678\"},"
    "{\"email\":\"tel:0312345678\",\"name\":\"Mori\",\"phone\":\"090-1234-5678\"},"
    "{\"email\":\"carla@dias.test\",\"name\":\"Carla Dias\",\"sourceGroup\":\"pessoal\"}"
    "],\"counts\":{\"personal\":10}}";

// A mail environment with the contact routes scripted and the file dialogs replaced. The handlers
// capture `this` and read the members at each request, so a test changes the next answer by
// assigning a member, even after the screen has loaded. With `open` false no list is pushed and
// `screen` stays null, so the helpers that use it must not be called.
struct ContactsEnv : MailEnv {
    explicit ContactsEnv(QByteArray answer = kBook, bool open = true) : book(std::move(answer))
    {
        server->on("GET", kApi + "contacts/all", [this](const KLocalHttpRequest &) {
            // `book` is read here and not when the route is registered, which lets a test swap the
            // book and reload.
            return KScript::json(200, book).withDelay(delay);
        });
        // Answers with `resolved` whatever address was asked for. A test that expects another
        // contact has to change the member first and check the query itself.
        server->on("GET", kApi + "contacts/resolve",
                   [this](const KLocalHttpRequest &) { return KScript::json(200, resolved); });
        server->on("POST", kApi + "contacts/save",
                   [this](const KLocalHttpRequest &) { return saving; });
        // Only acknowledges: `book` is left as it is, so a reload after a delete still lists the
        // contact.
        server->on("POST", kApi + "contacts/delete",
                   [](const KLocalHttpRequest &) { return KScript::json(200, "{\"ok\":true}"); });
        server->on("POST", kApi + "contacts/import",
                   [this](const KLocalHttpRequest &) { return importing; });
        server->on("GET", kApi + "contacts/export", [this](const KLocalHttpRequest &) {
            // The failure is answered without `exportDelay`, which applies to a successful export
            // only.
            if (exportFails)
                return KScript::json(500, "{\"error\":\"boom\"}");
            return KScript::raw(200, "text/csv", exported).withDelay(exportDelay);
        });
        // Stands in for the save dialog. It notes the dialog name and suggested file name as
        // "name|file" and picks that file inside `saveDir`, so a save runs through without a
        // person.
        kSetSaveTargetChooser(
            [this](QWidget *, QString dialogName, QString suggested) -> QCoro::Task<QString> {
                chosen << dialogName + QLatin1Char('|') + suggested;
                co_return saveDir.filePath(suggested);
            });
        // The picker instance is a plain pointer to a member of this object, which is why the
        // destructor has to take it back.
        KFilePicker::setInstance(&files);
        if (!open)
            return;
        screen = new velmail::ContactsScreen();
        // The task of a pushed page ends when the page is popped, so it is detached here and not
        // awaited. Awaiting it would block the constructor for as long as the list is open.
        kDetach(navigator->push(screen), QStringLiteral("test"));
        (void)waitLoaded();
    }
    ~ContactsEnv() override
    {
        // The chooser's lambda holds `this` and the picker points at `files`. Both are cleared in
        // the destructor's body, which runs before the members are destroyed, so neither hook is
        // left dangling for the next test.
        kSetSaveTargetChooser({});
        KFilePicker::setInstance(nullptr);
    }
    // Waits until the list has settled, with either a failure or a finished load. The result is
    // dropped in the constructor, so a test that depends on a good load checks loaded() itself.
    bool waitLoaded()
    {
        return kWaitFor([this] {
            // loaded() alone is not enough: contacts of an earlier load stay in place during a
            // reload, so the load cycle must be idle as well.
            return screen->showsFailure() || (screen->loaded() && !screen->loadCycle().isLoading());
        });
    }
    // Searches the whole window and not just the list, so it also reaches dialogs and pushed
    // pages.
    template <typename T>
    T *find(const QString &key) const
    {
        return shown<T>(window.get(), key);
    }
    // Waits for a button to come on show and clicks it, false when it does not appear in time.
    // QAbstractButton::click() does nothing on a disabled button, so true means that the button
    // was found, not that it acted.
    bool press(const QString &key)
    {
        QAbstractButton *button = nullptr;
        if (!kWaitFor([&] { return (button = find<QAbstractButton>(key)) != nullptr; }))
            return false;
        button->click();
        return true;
    }
    // The label texts of a dialog in child order, title included. It does not wait: call it once
    // the dialog is known to be up, as an absent dialog gives an empty list.
    [[nodiscard]] QStringList dialogTexts(const char *key) const
    {
        QStringList out;
        if (QWidget *dialog = find<QWidget>(QString::fromLatin1(key)))
            for (QLabel *label : dialog->findChildren<QLabel *>())
                out.append(label->text());
        return out;
    }
    // Empty for a chip that does not exist, so a comparison fails cleanly where a null pointer
    // would crash.
    [[nodiscard]] QString chipLabel(const QString &key) const
    {
        KChipButton *chip = screen->chip(key);
        return chip ? chip->chipText() : QString();
    }
    /// Taps the chip of a filter.
    void tapChip(const QString &key) const
    {
        // Sends a real mouse click to the middle of the chip, so its event handling is tested too.
        // The chip must exist, as there is no null check.
        KChipButton *chip = screen->chip(key);
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->rect().center());
    }
    /// Pushes a contact's detail page and waits for its answer.
    velmail::ContactDetailPage *openDetail(const QString &email)
    {
        auto *page = new velmail::ContactDetailPage(email);
        // The task is kept so that resultOf() can read what the page was popped with. Opening
        // another detail replaces it, so read the first result before that.
        detailResult = navigator->push(page);
        // A failed resolve ends the wait too, so a non-null page does not prove that there is a
        // card. Null means neither came in time.
        if (!kWaitFor([&] { return page->card().has_value() || page->showsFailure(); }))
            return nullptr;
        return page;
    }
    /// Pushes the edit page of `contact` (none: a new contact).
    velmail::ContactEditPage *openEditor(std::optional<kjson::Object> contact)
    {
        // Returns without waiting. Tests reach for the form's fields straight after this call, so
        // they have to exist as soon as the page is built and pushed.
        auto *page = new velmail::ContactEditPage(std::move(contact));
        editResult = navigator->push(page);
        return page;
    }
    [[nodiscard]] QString lineText(QWidget *root, const QString &key) const
    {
        // Gives an empty string both for an absent label and for a label without text, which lets
        // a test read one row past the last and expect nothing. Unlike find(), it ignores
        // visibility.
        auto *label = root->findChild<QLabel *>(key);
        return label ? label->text() : QString();
    }

    QByteArray book;
    int delay = 0;
    // Body of the next resolve answer. Set it before the action that makes the detail page ask,
    // including the second lookup after a save.
    QByteArray resolved = "{\"email\":\"ana@velmar.test\",\"name\":\"Ana\"}";
    KScript saving = KScript::json(200, "{\"ok\":true,\"contact\":{}}");
    KScript importing = KScript::json(200, "{\"ok\":true,\"added\":3,\"updated\":1}");
    QByteArray exported = "name,email\r\nAna,ana@velmar.test\r\n";
    int exportDelay = 0;
    bool exportFails = false;
    QTemporaryDir saveDir;
    // What the save chooser was asked, as "dialog name|suggested file name".
    QStringList chosen;
    FixedFiles files;
    // Null when the environment was built with `open` false.
    velmail::ContactsScreen *screen = nullptr;
    // Empty until openDetail() runs, then the task of the latest detail page.
    std::optional<QCoro::Task<QVariant>> detailResult;
    std::optional<QCoro::Task<QVariant>> editResult;
};

/// The value a pushed page was popped with, once it was.
std::optional<QVariant> resultOf(std::optional<QCoro::Task<QVariant>> &task)
{
    // Nullopt means that no page was pushed or that it was not popped in time. A page popped
    // without a value gives a filled optional holding an invalid QVariant, so a test can tell the
    // two apart.
    if (!task || !kWaitFor([&] { return task->isReady(); }))
        return std::nullopt;
    // Moves the task out while the optional stays engaged, so this works once for each pushed
    // page.
    return kAwait(std::move(*task));
}

// Writes a JPEG of one flat colour into `dir` and returns its path, or an empty string when
// writing fails. Only the size and the format matter to the test.
QString fixtureImage(const QString &dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x0F, 0x76, 0x6E));
    const QString path = dir + QStringLiteral("/wide.jpg");
    QImageWriter writer(path, "jpeg");
    return writer.write(image) ? path : QString();
}

} // namespace

// Each test that needs the service builds its own ContactsEnv, so scripted answers and request
// logs do not carry over. Qt Test runs a slot once for each row of the slot with the same name
// plus `_data`. Most page actions are coroutines: a test detaches them, waits for an ended signal
// or a request, then checks what was sent and shown.
class TestMailContacts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The list.

    void loadsTheBook()
    {
        ContactsEnv env;
        QVERIFY(env.screen->loaded());
        const QList<KLocalHttpRequest> asks = env.to("contacts/all");
        // Opening the screen asks exactly once. Later tests rely on this when they take a second
        // request as proof of a reload.
        QCOMPARE(asks.size(), 1);
        QCOMPARE(asks[0].header("Authorization"), QByteArray("Bearer K1"));
        QCOMPARE(KScreenTestEnv::ownQuery(asks[0]), QString());
        QCOMPARE(env.screen->contacts().size(), 5);
        QCOMPARE(env.chipLabel("all"), QStringLiteral("All (5)"));
        // The two counts split the book without a rest: ana, bruno and carla have real addresses,
        // the two `tel:` entries do not, and 3 + 2 = 5.
        QCOMPARE(env.chipLabel("email"), QStringLiteral("With email (3)"));
        QCOMPARE(env.chipLabel("noemail"), QStringLiteral("No email (2)"));
        // The server's personal count; the directory counted here without one.
        QCOMPARE(env.chipLabel("personal"), QStringLiteral("Personal (10)"));
        QCOMPARE(env.chipLabel("brisel"), QStringLiteral("BRISEL (1)"));
        QVERIFY(velmail::mailChipSelected(env.screen->chip("all")));
        QVERIFY(env.find<velmail::ContactListView>("velmail-ct-list"));
        // F5 loads again.
        QTest::keyClick(env.screen, Qt::Key_F5);
        // The second request has to be seen first. Waiting for the load alone could succeed on the
        // state left by the first one, before F5 has taken effect.
        QVERIFY(kWaitFor([&] { return env.to("contacts/all").size() == 2; }));
        QVERIFY(env.waitLoaded());
    }

    void emptyStates()
    {
        {
            // Each environment here lives in a block of its own. The destructor clears the
            // process-wide dialog hooks, so one that died late would take them from its successor.
            ContactsEnv empty("{\"contacts\":[]}");
            QVERIFY(kWaitFor([&] { return empty.find<velmail::KEmpty>("velmail-ct-empty"); }));
            QCOMPARE(empty.find<velmail::KEmpty>("velmail-ct-empty")->title(),
                     QStringLiteral("No contacts yet."));
            QCOMPARE(empty.find<QAbstractButton>("velmail-ct-empty-new")->text(),
                     QStringLiteral("New contact"));
        }
        {
            // A search without hits.
            ContactsEnv env;
            env.screen->setSearch(QStringLiteral("zzz"));
            QVERIFY(kWaitFor([&] { return env.find<velmail::KEmpty>("velmail-ct-empty"); }));
            QCOMPARE(env.find<velmail::KEmpty>("velmail-ct-empty")->title(),
                     QStringLiteral("No contact found."));
            // Creating a contact is offered only for an empty book. A search without hits offers
            // to clear the search instead.
            QVERIFY(!env.find<QAbstractButton>("velmail-ct-empty-new"));
            QVERIFY(env.press("velmail-ct-clear"));
            QCOMPARE(env.screen->query(), QString());
            QVERIFY(kWaitFor([&] { return !env.find<velmail::KEmpty>("velmail-ct-empty"); }));
        }
        // A filter without hits.
        ContactsEnv directory("{\"contacts\":[{\"email\":\"a@b.test\",\"name\":\"A\"}]}");
        // The only contact has no source group, so the directory filter matches nothing. The text
        // is that of a search without hits, because the book itself is not empty.
        directory.tapChip(QStringLiteral("brisel"));
        QCOMPARE(directory.screen->filter(), QStringLiteral("brisel"));
        QVERIFY(kWaitFor([&] { return directory.find<velmail::KEmpty>("velmail-ct-empty"); }));
        QCOMPARE(directory.find<velmail::KEmpty>("velmail-ct-empty")->title(),
                 QStringLiteral("No contact found."));
    }

    // Expected addresses stand in the order of kBook, which the filter keeps.
    void searchRules_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("trimmed, any case") << " Ana " << QStringList{"ana@velmar.test"};
        QTest::newRow("lower case") << "ana" << QStringList{"ana@velmar.test"};
        // The name "Carla Dias" does not contain "dias.test", so this hit comes from the address,
        // with case ignored.
        QTest::newRow("address") << "DIAS.TEST" << QStringList{"carla@dias.test"};
        // Phones are compared by their digits. Mori's 090-1234-5678 becomes 09012345678 and
        // contains 090, while +81 90-1234-5678 becomes 819012345678 and does not.
        QTest::newRow("digits of a phone") << "090" << QStringList{"tel:0312345678"};
        // "+81 90" comes down to 8190, which starts both 819012345678 numbers however they are
        // punctuated. Mori's 09012345678 does not contain it.
        QTest::newRow("plus and blanks")
            << "+81 90" << QStringList{"ana@velmar.test", "tel:+819012345678"};
        // Each phone is written with dashes, yet "-" finds none. Without this rule the query's
        // empty digit string would be contained in every phone.
        QTest::newRow("no digits never by phone") << "-" << QStringList{};
    }
    void searchRules()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        QList<Contact> book;
        for (const kjson::Object &each :
             kjson::objects(kjson::parse(kBook)->as_object(), "contacts"))
            book.append(Contact::fromJson(each));
        QStringList got;
        // Runs the query through contactQuery() first, as that is where typed text becomes the
        // form the filter compares with.
        for (const Contact &c :
             velmail::contactsVisible(book, velmail::contactQuery(typed), QStringLiteral("all")))
            got.append(c.email);
        QCOMPARE(got, found);
    }

    void noEmailShowsPhoneOnlyContacts()
    {
        ContactsEnv env;
        env.tapChip(QStringLiteral("noemail"));
        QVERIFY(kWaitFor([&] { return env.screen->list()->contacts().size() == 2; }));
        for (const Contact &c : env.screen->list()->contacts()) {
            QVERIFY(c.email.startsWith(u"tel:"));
            QCOMPARE(velmail::contactRowLines(c).second, c.phone);
        }
        // This contact has no name, so the phone fills both lines and the raw `tel:` address is
        // not shown.
        QCOMPARE(
            velmail::contactRowLines(env.screen->list()->contacts().first()),
            std::make_pair(QStringLiteral("+81-90-1234-5678"), QStringLiteral("+81-90-1234-5678")));
        // No write button: a tap where it would be opens the detail.
        env.recordScreens();
        velmail::ContactListView *list = env.screen->list();
        // Item views lay out lazily. Forcing it here makes the row rectangles valid before a click
        // position is taken from them.
        list->doItemsLayout();
        QSignalSpy opened(list, &velmail::ContactListView::opened);
        QSignalSpy written(list, &velmail::ContactListView::written);
        // Row 0 is the section header, so the first contact is row 1.
        const QModelIndex row = list->model()->index(1, 0);
        // writeButtonRect() still gives the place of the button for a row that has none, so the
        // click lands exactly where a contact with an address would open the composer.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->writeButtonRect(row).center());
        QCOMPARE(opened.count(), 1);
        QCOMPARE(written.count(), 0);
        QVERIFY(kWaitFor(
            [&] { return qobject_cast<velmail::ContactDetailPage *>(env.top()) != nullptr; }));
    }

    void theWriteButtonOpensTheComposer()
    {
        ContactsEnv env;
        velmail::ContactListView *list = env.screen->list();
        list->doItemsLayout();
        // Row 1 is Ana's (row 0 her header).
        const QModelIndex row = list->model()->index(1, 0);
        // The same click as on a phone-only row, but Ana has an address, so it opens the composer
        // and not the detail.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->writeButtonRect(row).center());
        velmail::ComposeScreen *compose = nullptr;
        QVERIFY(kWaitFor(
            [&] { return (compose = qobject_cast<velmail::ComposeScreen *>(env.top())); }));
        QCOMPARE(velmail::contactComposeTarget("ana@velmar.test", "Ana"),
                 QStringLiteral("Ana <ana@velmar.test>"));
        QCOMPARE(velmail::contactComposeTarget("a@b.test", "a@b.test"), QStringLiteral("a@b.test"));
        QCOMPARE(velmail::contactComposeTarget("a@b.test", ""), QStringLiteral("a@b.test"));
    }

    void initials_data()
    {
        QTest::addColumn<QByteArray>("contact");
        QTest::addColumn<QString>("initial");
        // Accents are stripped before the letter is taken, so É files under E and a lower case ñ
        // under N.
        QTest::newRow("accented") << QByteArray("{\"name\":\"Élodie\",\"email\":\"e@x.test\"}")
                                  << "E";
        QTest::newRow("tilde") << QByteArray("{\"name\":\"ñandu\",\"email\":\"n@x.test\"}") << "N";
        // Initials outside A to Z share the "#" section, whatever their script.
        QTest::newRow("kanji") << QByteArray("{\"name\":\"山田\",\"email\":\"y@x.test\"}") << "#";
        // Without a name the address supplies the initial. Its leading blank is skipped, and the
        // digit 3 then falls under "#".
        QTest::newRow("nameless digit") << QByteArray("{\"email\":\" 3d@x.test\"}") << "#";
        // The T comes from the `tel:` prefix of the address, so nameless phone contacts gather
        // under T.
        QTest::newRow("nameless phone") << QByteArray("{\"email\":\"tel:+8190\"}") << "T";
        QTest::newRow("blank") << QByteArray("{\"name\":\"  \",\"email\":\"\"}") << "#";
        QTest::newRow("cyrillic") << QByteArray("{\"name\":\"Борис\"}") << "#";
    }
    void initials()
    {
        QFETCH(QByteArray, contact);
        QFETCH(QString, initial);
        QCOMPARE(velmail::contactInitialOf(contactOf(contact)), initial);
    }

    // Contacts are grouped as they come and not sorted, so a letter that returns later gets a
    // second header.
    void sectionsKeepTheServersOrder()
    {
        QList<Contact> book;
        for (const char *name : {"Ana", "Alice", "Bia", "Ari"})
            book.append(contactOf(QByteArray("{\"name\":\"") + name + "\"}"));
        const velmail::ContactSections sections = velmail::contactSections(book);
        // The runs are A (Ana, Alice), B (Bia) and A (Ari): three headers and four contacts make 7
        // entries, but only two letters go on the rail.
        QCOMPARE(sections.entries.size(), 7);
        // A heads two runs: its first place, its last run's offset.
        QCOMPARE(sections.offsets.size(), 2);
        QCOMPARE(sections.offsets[0].first, QStringLiteral("A"));
        // A header is 34 high and a row 64. The second A run starts below header A, two rows,
        // header B and one row: 34 + 128 + 34 + 64 = 260.
        QCOMPARE(sections.offsets[0].second, 34 + 64 * 2 + 34 + 64);
        QCOMPARE(sections.offsets[1], std::make_pair(QStringLiteral("B"), 34 + 128));
        QCOMPARE(velmail::contactRailIndex(0, 100, 4), 0);
        // The rail divides its height evenly: 99.9 of 100 with 4 letters is 3.996, cut to 3.
        QCOMPARE(velmail::contactRailIndex(99.9, 100, 4), 3);
        // The lower edge itself would give 4, one past the last letter, so it is held at 3.
        // Positions above the rail are held at 0 in the same way.
        QCOMPARE(velmail::contactRailIndex(100, 100, 4), 3);
        QCOMPARE(velmail::contactRailIndex(-5, 100, 4), 0);
        QCOMPARE(velmail::contactRailIndex(50, 100, 4), 2);
    }

    void theRailShowsFromFourInitials()
    {
        // Ten contacts for each letter, addresses only, so the letter becomes the initial. That
        // makes the list long enough to scroll.
        auto bookOf = [](const QString &letters) {
            QByteArray json = "{\"contacts\":[";
            for (const QChar letter : letters)
                for (int i = 0; i < 10; ++i)
                    json += QByteArray("{\"email\":\"") + QString(letter).toLatin1() +
                            QByteArray::number(i) + "@x.test\"},";
            // Drops the comma after the last contact, which JSON does not allow.
            json.chop(1);
            return json + "]}";
        };
        {
            ContactsEnv three(bookOf(QStringLiteral("ABC")));
            QVERIFY(three.screen->loaded());
            // Thirty contacts, but only three initials: the rail is not built at all, not just
            // hidden.
            QVERIFY(!three.screen->rail());
        }
        ContactsEnv four(bookOf(QStringLiteral("ABCD")));
        velmail::ContactRail *rail = four.screen->rail();
        QVERIFY(rail);
        QCOMPARE(rail->accessibleName(), QStringLiteral("Jump to letter"));
        // The click positions are fractions of the rail's height, so they mean nothing until the
        // layout has given it its size.
        QVERIFY(kWaitFor([&] { return rail->isVisible() && rail->height() > 100; }));
        QScrollBar *bar = four.screen->list()->verticalScrollBar();
        // The jumps are compared with the scroll range, which is 0 until the list has been laid
        // out.
        QVERIFY(kWaitFor([&] { return bar->maximum() > 0; }));
        // The second quarter picks B; a click at the bottom the last initial, clamped.
        QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(12, rail->height() * 3 / 8));
        // The click at 3/8 of the height is 0.375 * 4 = 1.5, so index 1. B starts after one header
        // and ten rows, 34 + 640 = 674. The scroll bar cannot pass its maximum, hence the min().
        QCOMPARE(bar->value(), std::min(34 + 640, bar->maximum()));
        QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(12, rail->height() - 1));
        // D follows three full sections, 3 * 674 = 2022, unless the end of the list is reached
        // first.
        QCOMPARE(bar->value(), std::min(3 * (34 + 640), bar->maximum()));
        QTest::mouseClick(rail, Qt::LeftButton, {}, QPoint(12, 1));
        QCOMPARE(bar->value(), 0);
    }

    void aFailedLoadShowsThePaneAndRetries()
    {
        ContactsEnv env;
        // Valid JSON of the wrong shape: `contacts` is a string here and not a list. That must
        // count as a failed load and not as an empty book.
        env.book = "{\"contacts\":\"x\"}";
        env.screen->reload();
        QVERIFY(kWaitFor([&] { return env.screen->showsFailure(); }));
        // What was loaded stays.
        QCOMPARE(env.screen->contacts().size(), 5);
        env.book = kBook;
        env.screen->reload();
        QVERIFY(kWaitFor([&] { return !env.screen->showsFailure() && env.screen->loaded(); }));
    }

    // Export and import.

    void exportSavesPrivatelyThenOffersTheFile()
    {
        ContactsEnv env;
        // Fixes the day that goes into the file name, so the expected name does not depend on the
        // clock.
        env.screen->setToday(QDate(2025, 3, 1));
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->exportContacts(QStringLiteral("csv")), QStringLiteral("test"));
        // Checked without running the event loop: the transfer marks the screen busy before its
        // first wait, so a second one cannot slip in between.
        QVERIFY(env.screen->busy());
        QVERIFY(!env.find<QAbstractButton>("velmail-ct-new")->isEnabled());
        // The download has to finish before this button appears, and press() does the waiting.
        QVERIFY(env.press("velmail-ct-export-save"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        const QList<KLocalHttpRequest> asks = env.to("contacts/export");
        QCOMPARE(asks.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(asks[0]), QStringLiteral("format=csv"));
        QCOMPARE(asks[0].header("Authorization"), QByteArray("Bearer K1"));
        const QString path =
            velmail::attachmentDirectory() + QStringLiteral("/contatos-2025-03-01.csv");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), env.exported);
        // On Unix Qt reports the current user's rights next to the owner's, so the user bits are
        // masked out. What remains must be read and write for the owner alone, with nothing for
        // group or others.
        QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(env.chosen, QStringList{"velmail-ct-save|contatos-2025-03-01.csv"});
        QFile saved(env.saveDir.filePath(QStringLiteral("contatos-2025-03-01.csv")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The chosen target gets the same bytes as the private copy, byte for byte including the
        // CRLF line ends.
        QCOMPARE(saved.readAll(), env.exported);
        QVERIFY(!env.screen->busy());
    }

    void aSecondTransferMeanwhileSendsNothing()
    {
        ContactsEnv env;
        // Keeps the first export waiting for its answer while the other two are tried.
        env.exportDelay = 300;
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->exportContacts(QStringLiteral("vcf")), QStringLiteral("first"));
        kDetach(env.screen->exportContacts(QStringLiteral("vcf")), QStringLiteral("second"));
        kDetach(env.screen->importContacts(), QStringLiteral("third"));
        // The refused calls end at once and still emit the signal, so a caller waiting for it does
        // not hang. The first export is still running and has not counted yet.
        QCOMPARE(ended.count(), 2);
        // The first export carries on to its dialog, unharmed by the refused ones.
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-ct-export"); }));
        // Gives a stray request time to arrive. Without this pause the checks for absence could
        // pass merely by being early.
        QVERIFY(kSettle());
        QCOMPARE(env.to("contacts/export").size(), 1);
        QVERIFY(env.files.asked.isEmpty());
        QVERIFY(env.to("contacts/import").isEmpty());
    }

    void aFailedExportSaysWhy()
    {
        ContactsEnv env;
        env.exportFails = true;
        // A day other than that of the successful export. The attachment directory is not tied to
        // one environment, so a file left there by the other test must not be mistaken for one
        // written here.
        env.screen->setToday(QDate(2025, 4, 2));
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->exportContacts(QStringLiteral("vcf")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // The service's bare `error` word is no reason for people: the kit's own text says it.
        QCOMPARE(env.snack(),
                 QStringLiteral("Failed: Couldn't finish. Please try again. (http_500)"));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        QVERIFY(!env.screen->busy());
        QVERIFY(!QFile::exists(velmail::attachmentDirectory() + QLatin1Char('/') +
                               velmail::contactExportName(QDate(2025, 4, 2), "vcf")));
    }

    void importPostsTheFileAndReloads_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("said");
        QTest::newRow("counts") << QByteArray("{\"ok\":true,\"added\":3,\"updated\":1}")
                                << "Imported: 3 new, 1 updated";
        // An answer without counts still means success, and the absent numbers read as 0.
        QTest::newRow("no counts") << QByteArray("{\"ok\":true}") << "Imported: 0 new, 0 updated";
    }
    void importPostsTheFileAndReloads()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, said);
        ContactsEnv env;
        env.importing = KScript::json(200, answer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book.vcf"));
        // Holds CRLF line ends and a two-byte UTF-8 letter, so a change of line ends or of
        // encoding on the way would show in the posted body.
        const QByteArray text = "BEGIN:VCARD\r\nFN:Jo\xc3\xa3o\r\nEMAIL:j@x.test\r\nEND:VCARD\r\n";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Closing flushes the text to disk before the import opens the file by its path.
        file.close();
        env.files.answer = {path};
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(env.files.asked.size(), 1);
        QCOMPARE(env.files.asked[0].multiple, false);
        // The limit is 25 * 1024 * 1024 = 26,214,400 bytes, handed to the picker with the request.
        QCOMPARE(env.files.asked[0].maxFileBytes, qint64(25) * 1024 * 1024);
        QVERIFY(env.files.asked[0].filters.join(u' ').contains(u"*.vcf *.csv"));
        const QList<KLocalHttpRequest> posts = env.to("contacts/import");
        QCOMPARE(posts.size(), 1);
        // The file travels as one JSON string: line ends are escaped, the accented letter stays
        // plain UTF-8.
        QCOMPARE(kBodyOf(posts[0]),
                 QByteArray("{\"content\":\"BEGIN:VCARD\\r\\nFN:Jo\xc3\xa3o\\r\\nEMAIL:j@x.test"
                            "\\r\\nEND:VCARD\\r\\n\"}"));
        QCOMPARE(env.snack(), said);
        // The first request came from opening the screen, so the second is the reload after the
        // import.
        QVERIFY(kWaitFor([&] { return env.to("contacts/all").size() == 2; }));
    }

    void aHugeImportIsRefusedUnread()
    {
        ContactsEnv env;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize() sets the length without writing 30 MB of data.
        QVERIFY(file.resize(qint64(30) * 1024 * 1024));
        file.close();
        // FixedFiles does not enforce the size limit it is given, so the refusal has to come from
        // the import itself.
        env.files.answer = {path};
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // Sizes are counted in steps of 1024: 31,457,280 / 1,048,576 = 30.0.
        QVERIFY2(env.snack().startsWith(u"Failed: huge.csv · 30.0 MB"), qPrintable(env.snack()));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        QVERIFY(kSettle());
        QVERIFY(env.to("contacts/import").isEmpty());
        QVERIFY(!env.screen->busy());
    }

    // A file over the limit when it is read (one that grew since the pick, or one whose size the
    // system tells only by reading it, as here) is refused after the limit's bytes and not posted.
    void anImportOverTheLimitWhenReadIsRefused()
    {
        // The process's page map says 0 bytes and reads on for gigabytes.
        const QString endless = QStringLiteral("/proc/self/pagemap");
        const QFileInfo info(endless);
        // Only Linux has this file, and it may be unreadable there. A size other than 0 would also
        // defeat the purpose, as the size check before reading would then refuse it.
        if (!info.isFile() || !info.isReadable() || info.size() != 0)
            QSKIP("no page map to read");
        ContactsEnv env;
        env.files.answer = {endless};
        QSignalSpy ended(env.screen, &velmail::ContactsScreen::transferEnded);
        kDetach(env.screen->importContacts(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        // Only the start of the message is compared, because the reported size is not fixed by the
        // test.
        QVERIFY2(env.snack().startsWith(u"Failed: pagemap · "), qPrintable(env.snack()));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        QVERIFY(kSettle());
        QVERIFY(env.to("contacts/import").isEmpty());
        QVERIFY(!env.screen->busy());
    }

    // The detail.

    void detailResolvesAndShowsAPersonalContact()
    {
        ContactsEnv env(kBook, false);
        // The second of the extra addresses is blank and must not produce a row.
        env.resolved = "{\"email\":\"ana@velmar.test\",\"name\":\"Ana\",\"phone\":\"+81 "
                       "90-1234-5678\",\"company\":\"Velmar\",\"job_title\":\"Gerente\","
                       "\"emails\":[\"ana.lima@velmar.test\",\"\"],\"sourceGroup\":\"pessoal\"}";
        velmail::ContactDetailPage *page = env.openDetail(QStringLiteral("ana@velmar.test"));
        QVERIFY(page);
        const QList<KLocalHttpRequest> asks = env.to("contacts/resolve");
        QCOMPARE(asks.size(), 1);
        QCOMPARE(KScreenTestEnv::ownQuery(asks[0]), QStringLiteral("email=ana@velmar.test"));
        QVERIFY(kWaitFor([&] { return env.find<QLabel>("velmail-ctd-name"); }));
        QCOMPARE(env.find<QLabel>("velmail-ctd-name")->text(), QStringLiteral("Ana"));
        QCOMPARE(env.find<QLabel>("velmail-ctd-badge")->text(),
                 QStringLiteral("Personal contact · only you"));
        QStringList rows;
        // Reads six rows where five are expected. The last comes back empty, which shows that the
        // blank address added no line.
        for (int i = 0; i < 6; ++i)
            rows << env.lineText(page, QStringLiteral("velmail-ctd-row-%1-value").arg(i));
        QCOMPARE(rows, (QStringList{"ana@velmar.test", "ana.lima@velmar.test", "+81 90-1234-5678",
                                    "Velmar", "Gerente", ""}));
        QVERIFY(env.find<QWidget>("velmail-ctd-write"));
        QVERIFY(env.find<QWidget>("velmail-ctd-call"));
        QVERIFY(env.find<QWidget>("velmail-ctd-edit"));
        QVERIFY(env.find<QWidget>("velmail-ctd-delete"));
        QVERIFY(!env.find<QWidget>("velmail-ctd-readonly"));
        // Leaving unchanged returns false.
        env.navigator->back();
        const std::optional<QVariant> result = resultOf(env.detailResult);
        QVERIFY(result);
        QCOMPARE(result->toBool(), false);
        // An invalid QVariant also converts to false, so this check is what proves that the page
        // returned a real value.
        QVERIFY(result->isValid());
    }

    void detailOfDirectoryAndPhoneOnlyContacts()
    {
        ContactsEnv env(kBook, false);
        // A read-only directory contact with a phone: editing and deleting must go, while writing
        // and calling stay.
        env.resolved = "{\"email\":\"bruno@velmar.test\",\"name\":\"Bruno\",\"sourceGroup\":"
                       "\"brisel\",\"readonly\":true,\"phone\":\"1\"}";
        velmail::ContactDetailPage *page = env.openDetail(QStringLiteral("bruno@velmar.test"));
        QVERIFY(page);
        QVERIFY(kWaitFor([&] { return env.find<QLabel>("velmail-ctd-badge"); }));
        QCOMPARE(env.find<QLabel>("velmail-ctd-badge")->text(),
                 QStringLiteral("BRISEL directory · shared"));
        QVERIFY(env.find<QWidget>("velmail-ctd-readonly"));
        QCOMPARE(env.find<QLabel>("velmail-ctd-readonly-text")->text(),
                 QStringLiteral("This contact comes from the BRISEL directory: it is edited "
                                "there, not here."));
        QVERIFY(!env.find<QWidget>("velmail-ctd-edit"));
        QVERIFY(!env.find<QWidget>("velmail-ctd-delete"));
        QVERIFY(env.find<QWidget>("velmail-ctd-write"));
        QVERIFY(env.find<QWidget>("velmail-ctd-call"));
        env.navigator->back();
        // Waits until the first page is really popped before the second one is pushed.
        QVERIFY(resultOf(env.detailResult));

        env.resolved = "{\"email\":\"tel:+819012345678\",\"name\":\"\",\"phone\":"
                       "\"+81-90-1234-5678\"}";
        page = env.openDetail(QStringLiteral("tel:+819012345678"));
        QVERIFY(page);
        QVERIFY(kWaitFor([&] { return env.find<QLabel>("velmail-ctd-name"); }));
        QCOMPARE(env.find<QLabel>("velmail-ctd-name")->text(), QStringLiteral("+81-90-1234-5678"));
        // The phone is the first row and there is no second: the `tel:` address is not listed as
        // an email.
        QCOMPARE(env.lineText(page, "velmail-ctd-row-0-value"), QStringLiteral("+81-90-1234-5678"));
        QVERIFY(env.lineText(page, "velmail-ctd-row-1-value").isEmpty());
        QVERIFY(!env.find<QWidget>("velmail-ctd-write"));
        QVERIFY(env.find<QWidget>("velmail-ctd-call"));
        // "Call" hands the digits to the desktop; none taking it says so.
        {
            // Takes over `tel` links for this block only, so the call is recorded and does not
            // reach the desktop.
            KUrlRecorder recorder({QStringLiteral("tel")});
            page->call();
            QCOMPARE(recorder.urls.size(), 1);
            // The dashes are dropped and the leading plus is kept.
            QCOMPARE(recorder.urls[0].toString(), QStringLiteral("tel:+819012345678"));
            QCOMPARE(env.snack(), QString());
        }
        // The recorder is gone here, so nothing takes the link and the page has to report that.
        page->call();
        QCOMPARE(env.snack(), QStringLiteral("Couldn't open this device's phone app."));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
    }

    void jobTitles_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("title");
        // `jobTitle` wins over `title` and is trimmed.
        QTest::newRow("jobTitle") << QByteArray("{\"jobTitle\":\" Chefe \",\"title\":\"x\"}")
                                  << "Chefe";
        QTest::newRow("job_title alone") << QByteArray("{\"job_title\":\"Gerente\"}") << "Gerente";
        // A value of blanks counts as absent, so the next key is used.
        QTest::newRow("blank jobTitle yields")
            << QByteArray("{\"jobTitle\":\"  \",\"title\":\"Diretora\"}") << "Diretora";
        QTest::newRow("none") << QByteArray("{\"jobTitle\":null}") << "";
    }
    void jobTitles()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, title);
        QCOMPARE(velmail::ContactCard::fromJson(kjson::parse(json)->as_object()).jobTitle, title);
    }

    void deleteAsksPostsAndReportsAChange()
    {
        ContactsEnv env;
        // Opened through the screen and not through env.openDetail(), because the list must be the
        // one that receives the page's result and reloads.
        kDetach(env.screen->openDetail(QStringLiteral("ana@velmar.test")), QStringLiteral("test"));
        velmail::ContactDetailPage *page = nullptr;
        // The page is looked up anew on each poll, and its card is required too, as the delete
        // needs a resolved contact.
        QVERIFY(kWaitFor([&] {
            page = qobject_cast<velmail::ContactDetailPage *>(env.top());
            return page && page->card();
        }));
        QSignalSpy ended(page, &velmail::ContactDetailPage::actionEnded);
        // remove() stays suspended until the dialog is answered, so it is detached to let the test
        // press the button.
        kDetach(page->remove(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.find<QWidget>("velmail-confirm"); }));
        QCOMPARE(env.dialogTexts("velmail-confirm"),
                 (QStringList{"Delete contact", "Delete — Ana?"}));
        QVERIFY(env.press("velmail-confirm-ok"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(kBodyOf(env.to("contacts/delete").last()),
                 QByteArray("{\"email\":\"ana@velmar.test\"}"));
        QCOMPARE(env.snack(), QStringLiteral("Contact deleted"));
        // The page closed with true: the list loads again.
        QVERIFY(kWaitFor([&] { return env.top() == env.screen; }));
        // The list reloads only because the page returned true. Leaving a detail unchanged returns
        // false.
        QVERIFY(kWaitFor([&] { return env.to("contacts/all").size() == 2; }));
    }

    // The edit page.

    void anInvalidPrimaryAddressSendsNothing()
    {
        ContactsEnv env(kBook, false);
        velmail::ContactEditPage *page = env.openEditor(std::nullopt);
        // No "@", so the form has to refuse it before anything is sent.
        page->findChild<QLineEdit *>("velmail-cte-email")->setText(QStringLiteral("bob"));
        QSignalSpy ended(page, &velmail::ContactEditPage::actionEnded);
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QCOMPARE(env.snack(), QStringLiteral("Enter a valid email"));
        QVERIFY(kSettle());
        QVERIFY(env.to("contacts/save").isEmpty());
    }

    void editingSendsTheCleanedForm()
    {
        ContactsEnv env(kBook, false);
        env.resolved = "{\"email\":\"ana@velmar.test\",\"name\":\"Ana\",\"phone\":\"+81 "
                       "90-1234-5678\",\"company\":\"Velmar\",\"photo\":\"data:image/png;base64,"
                       "AAAA\"}";
        velmail::ContactDetailPage *detail = env.openDetail(QStringLiteral("ana@velmar.test"));
        QVERIFY(detail);
        kDetach(detail->edit(), QStringLiteral("test"));
        velmail::ContactEditPage *page = nullptr;
        QVERIFY(
            kWaitFor([&] { return (page = qobject_cast<velmail::ContactEditPage *>(env.top())); }));
        page->findChild<QLineEdit *>("velmail-cte-email")->setText(" Ana2@Velmar.test ");
        for (const char *extra : {" X@Y.test ", "", "ana2@velmar.test"})
            page->addExtra(QString::fromUtf8(extra));
        // Set before the save, because the detail page resolves the new address as soon as the
        // editor closes.
        env.resolved = "{\"email\":\"ana2@velmar.test\",\"name\":\"Ana\"}";
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.to("contacts/save").size() == 1; }));
        // `old` names the address the contact had, so the service can find the entry that is being
        // renamed. The photo was not touched and is therefore left out of the body.
        QCOMPARE(kBodyOf(env.to("contacts/save")[0]),
                 QByteArray("{\"email\":\"ana2@velmar.test\",\"name\":\"Ana\",\"old\":"
                            "\"ana@velmar.test\",\"emails\":[\"x@y.test\"],\"phone\":\"+81 "
                            "90-1234-5678\",\"company\":\"Velmar\"}"));
        QVERIFY(kWaitFor([&] { return env.snack() == QStringLiteral("Contact saved ✓"); }));
        // The detail resolves the new address and reports a change.
        QVERIFY(kWaitFor([&] { return env.to("contacts/resolve").size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(env.to("contacts/resolve")[1]),
                 QStringLiteral("email=ana2@velmar.test"));
        QCOMPARE(detail->email(), QStringLiteral("ana2@velmar.test"));
        QVERIFY(detail->changed());
        // The new address is set before its card arrives, so the card needs a wait of its own.
        QVERIFY(kWaitFor(
            [&] { return detail->card() && detail->card()->email == u"ana2@velmar.test"; }));
        env.navigator->back();
        const std::optional<QVariant> result = resultOf(env.detailResult);
        QVERIFY(result);
        QCOMPARE(result->toBool(), true);
    }

    void aNewContactAndARemovedPhoto()
    {
        ContactsEnv env(kBook, false);
        velmail::ContactEditPage *page = env.openEditor(std::nullopt);
        page->findChild<QLineEdit *>("velmail-cte-email")->setText("new@x.test");
        page->findChild<QLineEdit *>("velmail-cte-name")->setText(" Nova ");
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.to("contacts/save").size() == 1; }));
        // A new contact has neither `old` nor `photo`, while the fields left blank are sent as
        // empty values.
        QCOMPARE(kBodyOf(env.to("contacts/save")[0]),
                 QByteArray("{\"email\":\"new@x.test\",\"name\":\"Nova\",\"emails\":[],"
                            "\"phone\":\"\",\"company\":\"\"}"));
        const std::optional<QVariant> result = resultOf(env.editResult);
        QVERIFY(result);
        // The scripted answer holds an empty contact, so the returned address comes from the form.
        QCOMPARE(result->toString(), QStringLiteral("new@x.test"));

        const kjson::Object withPhoto =
            kjson::parse("{\"email\":\"p@x.test\",\"photo\":\"data:image/png;base64,AAAA\"}")
                ->as_object();
        page = env.openEditor(withPhoto);
        QCOMPARE(page->currentPhoto(), QStringLiteral("data:image/png;base64,AAAA"));
        QVERIFY(env.find<QWidget>("velmail-cte-photo-remove"));
        page->removePhoto();
        QVERIFY(!env.find<QWidget>("velmail-cte-photo-remove"));
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return env.to("contacts/save").size() == 2; }));
        // A removed photo is sent as an empty string, unlike an untouched one, whose key is
        // absent. `old` is sent for an existing contact even when the address did not change.
        QCOMPARE(kBodyOf(env.to("contacts/save")[1]),
                 QByteArray("{\"email\":\"p@x.test\",\"name\":\"\",\"old\":\"p@x.test\","
                            "\"emails\":[],\"phone\":\"\",\"company\":\"\",\"photo\":\"\"}"));
    }

    void aFailedSaveKeepsTheForm()
    {
        ContactsEnv env(kBook, false);
        env.saving = KScript::json(422, "{\"error\":\"invalid\",\"message\":\"Nope\"}");
        velmail::ContactEditPage *page = env.openEditor(std::nullopt);
        page->findChild<QLineEdit *>("velmail-cte-email")->setText("a@b.test");
        QSignalSpy ended(page, &velmail::ContactEditPage::actionEnded);
        kDetach(page->save(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY2(env.snack().startsWith(u"Failed: "), qPrintable(env.snack()));
        QVERIFY(!page->busy());
        // Only a successful save closes the page. Here it stays on top with what was typed, ready
        // for another try.
        QCOMPARE(env.top(), page);
        QCOMPARE(page->findChild<QLineEdit *>("velmail-cte-email")->text(),
                 QStringLiteral("a@b.test"));
    }

    void aPickedPhotoBecomesASmallPng()
    {
        ContactsEnv env(kBook, false);
        QTemporaryDir dir;
        env.files.answer = {fixtureImage(dir.path(), QSize(2000, 1000))};
        velmail::ContactEditPage *page = env.openEditor(std::nullopt);
        QSignalSpy ended(page, &velmail::ContactEditPage::actionEnded);
        kDetach(page->pickPhoto(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY(page->photo().has_value());
        // Copied, so it can be compared after the refused photo below.
        const QString url = *page->photo();
        QVERIFY(url.startsWith(u"data:image/png;base64,"));
        const std::optional<QByteArray> png = velmail::KContactPhoto::decodeDataUrl(url);
        QVERIFY(png);
        QBuffer buffer;
        buffer.setData(*png);
        QImageReader reader(&buffer);
        QCOMPARE(reader.format(), QByteArray("png"));
        // Scaled to fit 128 with the proportions kept: 2000 / 128 = 15.625, and 1000 / 15.625 =
        // 64.
        QCOMPARE(reader.size(), QSize(128, 64));

        // A data URL of 260,000 characters is refused; the photo stays.
        page->takePhoto(QStringLiteral("data:image/png;base64,") +
                        QString(260'000 - 22, QLatin1Char('A')));
        // The prefix is 22 characters long, so the whole URL has exactly 260,000, shown as 260,000
        // / 1024 = 253.9, rounded to 254 KB.
        QCOMPARE(env.snack(), QStringLiteral("Image failed: 254 KB"));
        QCOMPARE(*page->photo(), url);
        page->takePhoto(QStringLiteral("data:image/png;base64,") +
                        QString(259'999 - 22, QLatin1Char('A')));
        // One character less is accepted, so the limit is strictly below 260,000. A run of the
        // letter A is no picture, which shows that takePhoto() goes by length and does not decode.
        QCOMPARE(page->photo()->size(), 259'999);
    }

    void anUnreadablePhotoSaysSo()
    {
        ContactsEnv env(kBook, false);
        QTemporaryDir dir;
        QFile junk(dir.filePath(QStringLiteral("x.jpg")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        // The name says JPEG but the content does not, so the failure comes from decoding and not
        // from the extension.
        junk.write("not a picture");
        junk.close();
        env.files.answer = {junk.fileName()};
        velmail::ContactEditPage *page = env.openEditor(std::nullopt);
        QSignalSpy ended(page, &velmail::ContactEditPage::actionEnded);
        kDetach(page->pickPhoto(), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return ended.count() == 1; }));
        QVERIFY2(env.snack().startsWith(u"Image failed: "), qPrintable(env.snack()));
        // No photo is set at all, so a later save would not take the failed pick for a change.
        QVERIFY(!page->photo());
    }
};

// Supplies main() with an application object and runs the slots. The moc output is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestMailContacts)
#include "tst_mail_contacts.moc"
