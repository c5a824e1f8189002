/*
 * Checks how templates are reached from the settings tab and the note list, and how the template
 * dialog shows, uploads, switches and downloads them. A local HTTP server answers GET requests by
 * their "op" value, reading m_list and m_templates at that moment, so a test changes these before
 * it opens a screen. The file picker and the save dialog are replaced in init() and put back in
 * cleanup(), so no native dialog opens. Most dialog tests start with dialog(), click by object
 * name, and then look at the message line, the recorded requests and the number of list loads.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "l10n/s.h"
#include "screens/mfg_docs/md_template_dialog.h"
#include "screens/mfg_docs/md_views.h"
#include "screens/mfg_docs/mfg_docs_screen.h"
#include "ui/kit/save_bytes.h"
#include "viewers/pdf_preview_page.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/mfg_docs_page.php");

/// Hands back the files the test sets.
class FixedPicker final : public KFilePicker {
public:
    // Set by a test before it clicks the upload button.
    QStringList answer;
    // The options are ignored and nothing is filtered, so a file of a wrong size gets through and
    // has to be refused by the dialog itself.
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        // A member handed to co_return is moved from: hand back a copy.
        const QStringList chosen = answer;
        co_return chosen;
    }
};

// The server's answer for the dialog. The scan mixes in a number and an unknown key on purpose of
// the counts: from "a", "b", 3 and "c" the dialog keeps "a" and "c" as detected, drops the number
// and lists "b" as unknown.
QJsonObject templates(bool manage, int itemSlots = 12)
{
    return {
        {"active", QJsonObject{{"id", 3},
                               {"name", "forms/Invoice.final.xlsx"},
                               {"has_file", true},
                               {"scan", QJsonObject{{"readable", true},
                                                    {"keys", QJsonArray{"a", "b", 3, "c"}},
                                                    {"unknown", QJsonArray{"b"}}}}}},
        {"draft", QJsonObject{{"name", "Invoice.draft.xlsx"}, {"has_file", true}, {"id", 9}}},
        {"sample", QJsonObject{{"name", "Invoice.sample.xlsx"}}},
        {"history", QJsonArray{QJsonObject{{"id", 2}, {"name", "forms/Invoice.v2.xlsx"}}}},
        {"fields", QJsonArray{QJsonObject{{"key", "client_name"}, {"label", "Client"}}}},
        {"labels", QJsonObject{{"disable", "Disable"},
                               {"detected", "Detected"},
                               {"unknown", "Unknown"},
                               {"view", "View"},
                               {"download", "Download"},
                               {"upload", "Upload"},
                               {"history", "History"},
                               {"placeholders", "Placeholders"},
                               {"copy", "Copy"}}},
        {"can_manage", manage},
        {"item_slots", itemSlots},
    };
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A PDF with an empty page tree; the test needs the preview to open with the right title, not to
// draw a page.
const QByteArray kPdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                        "2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\ntrailer<</Root 1 0 R>>\n"
                        "%%EOF\n";

} // namespace

class TstMdTemplates : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answer to the list request, and to a GET whose "op" is not one of the two template values.
    QJsonObject m_list;
    QJsonObject m_templates;
    FixedPicker m_picker;
    // File names suggested to the save dialog, in the order they were offered.
    QStringList m_offered;
    // Holds the upload files and removes them when the test object is destroyed.
    QTemporaryDir m_dir;

    // Can be called again within a test to start over with a new window and an empty request log.
    // m_list and m_templates keep their values.
    void makeEnv()
    {
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 900));
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &request) {
            const QString op = request.queryValue("op");
            if (op == u"templates")
                return KScript::json(200, compact(m_templates));
            // A preview gets a PDF and the other modes get raw bytes, so a download never depends
            // on the preview data.
            if (op == u"template_file")
                return request.queryValue("mode") == u"preview"
                           ? KScript::raw(200, "application/pdf", kPdf)
                           : KScript::raw(200, "application/octet-stream", "PK\x03\x04xlsx");
            return KScript::json(200, compact(m_list));
        });
    }
    // Queries of the GET requests with this "op", oldest first, so last() is the newest and size()
    // the number of loads.
    [[nodiscard]] QStringList gets(const char *op) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "GET" && request.queryValue("op") == QLatin1String(op))
                out << KScreenTestEnv::ownQuery(request);
        }
        return out;
    }
    // Returns whole requests and not just bodies, because the upload test also looks at the
    // content type.
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath)) {
            if (request.method == "POST")
                out << request;
        }
        return out;
    }
    template <typename T>
    T *find(const QString &name) const
    {
        return m_env->window->findChild<T *>(name);
    }
    // Waits until the confirmation is visible and reads text and colour before clicking, as the
    // dialog may be gone afterwards. The colour is that of the OK button, even when the answer is
    // no.
    bool answerConfirm(bool yes, QString *message = nullptr, QColor *fill = nullptr)
    {
        QPushButton *button = nullptr;
        if (!kWaitFor([&] {
                button = find<QPushButton>(QStringLiteral("confirm-ok"));
                return button && button->isVisible();
            }))
            return false;
        if (message)
            *message = find<QLabel>(QStringLiteral("confirm-message"))->text();
        if (fill)
            *fill = button->property("fill").value<QColor>();
        if (!yes)
            button = find<QPushButton>(QStringLiteral("confirm-cancel"));
        button->click();
        return true;
    }
    // Pushes a screen of the given kind and waits for its list to load. The navigator takes the
    // screen over; it is not deleted here.
    MfgDocsScreen *screen(const char *kind, const char *tab = "")
    {
        MfgDocsArgs args;
        args.kind = QString::fromLatin1(kind);
        args.tab = QString::fromLatin1(tab);
        auto *shown = new MfgDocsScreen(args);
        m_env->navigator->push(shown);
        kWaitFor([shown] { return shown->page().has_value(); });
        return shown;
    }
    // Opens the dialog the way a user does, through the button on the invoice settings tab. That
    // button leads to the dialog only if m_list has template_manager set to true.
    MdTemplateDialog *dialog()
    {
        MfgDocsScreen *list = screen("inv", "settings");
        qobject_cast<QPushButton *>(find<QWidget>(QStringLiteral("mfg-invoice-templates")))
            ->click();
        MdTemplateDialog *shown = nullptr;
        // The dialog exists before its data does, so the wait also asks for the loaded answer; the
        // buttons the tests click depend on it.
        kWaitFor([&] {
            shown = find<MdTemplateDialog>(QStringLiteral("md-templates"));
            return shown && shown->answer().has_value();
        });
        Q_UNUSED(list);
        return shown;
    }
    // Writes a file of exactly this size into the temporary folder and returns its path. A size of
    // 0 gives an empty file.
    QString file(const QString &name, qint64 size)
    {
        const QString path = m_dir.path() + u'/' + name;
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        QByteArray bytes(size, 'x');
        // Puts a changing letter at the start of each 4096-byte block: offset 0 gets 'a', 4096
        // gets 'b', 8192 gets 'c'. A lost or swapped block then shows up when the upload is
        // compared with the file.
        for (qint64 i = 0; i < size; i += 4096)
            bytes[i] = char('a' + (i / 4096) % 26);
        out.write(bytes);
        return path;
    }
    // A missing label gives the same empty string as a label without text, so waiting for a
    // non-empty message covers both.
    QString messageText() const
    {
        auto *label = find<QLabel>(QStringLiteral("md-templates-message"));
        return label ? label->text() : QString();
    }
    // Shows whether closing the dialog made the screen behind it load its list again.
    int listLoads() const { return int(gets("list").size()); }

private Q_SLOTS:
    void init()
    {
        // The starting point is a user who may manage templates, with no template set yet; tests
        // override single keys.
        m_list = {{"can_edit", true},
                  {"rows", QJsonArray{}},
                  {"template_manager", true},
                  {"settings_url", "https://acme.brisel.test/modules/settings?a=1"},
                  {"web_url", "https://acme.brisel.test/modules/mfg/docs?tpl=0&x=1"}};
        m_templates = templates(true);
        m_offered.clear();
        makeEnv();
        KFilePicker::setInstance(&m_picker);
        // Notes the suggested name and returns an empty path, so the tests check the name and no
        // file is written.
        kSetSaveTargetChooser([this](QWidget *, QString, QString name) -> QCoro::Task<QString> {
            m_offered.append(name);
            co_return QString();
        });
    }
    // Both hooks are global and refer to this object, so they are taken out before the environment
    // goes.
    void cleanup()
    {
        kSetSaveTargetChooser({});
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Covers the settings tab for a template manager first, then for users who are sent to the
    // browser.
    void settingsTab()
    {
        // Makes the environment record the screens that get opened; the check on "made" below
        // relies on it.
        m_env->recordScreens();
        screen("inv", "settings");
        QCOMPARE(find<QLabel>(QStringLiteral("md-set-tpl-state"))->text(),
                 QStringLiteral("No template — the built-in VELMAR layout is used."));
        QCOMPARE(find<QPushButton>(QStringLiteral("mfg-invoice-templates"))->text(),
                 QStringLiteral("Templates"));
        // Outlined: on the style sheet's filled blue button the blue icon would not show.
        QCOMPARE(
            find<QPushButton>(QStringLiteral("mfg-invoice-templates"))->property("kind").toString(),
            QStringLiteral("outlined"));
        QVERIFY(!find<QLabel>(QStringLiteral("md-set-tpl-web")));
        find<MdButton>(QStringLiteral("md-set-clients"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        m_env->navigator->pop();
        QVERIFY(kSettle());

        // The number 1 and the string "1" are not the JSON value true. Neither may pass as the
        // manager flag, so the tab has to offer the browser in both turns.
        for (const QJsonValue &flag : {QJsonValue(1), QJsonValue("1")}) {
            m_list["template_manager"] = flag;
            m_list["template"] = QJsonObject{{"id", 3}, {"name", "forms/Invoice.final.xlsx"}};
            makeEnv();
            // Created anew in each turn, so a URL from the turn before cannot satisfy the wait
            // below.
            KUrlRecorder recorder;
            screen("inv", "settings");
            QCOMPARE(find<QLabel>(QStringLiteral("md-set-tpl-state"))->text(),
                     QStringLiteral("Active: forms/Invoice.final.xlsx"));
            QCOMPARE(find<QLabel>(QStringLiteral("md-set-tpl-web"))->text(),
                     QStringLiteral("Uploading or changing the template (.xlsx) is done in the "
                                    "browser."));
            // The button has the same object name as for a manager, but another text and another
            // action: it opens the settings address just as the server sent it.
            auto *open = find<QPushButton>(QStringLiteral("mfg-invoice-templates"));
            QCOMPARE(open->text(), QStringLiteral("Open in browser"));
            open->click();
            QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
            QCOMPARE(recorder.urls.first().toString(),
                     QStringLiteral("https://acme.brisel.test/modules/settings?a=1"));
        }
    }

    // The address for notes is the list's web address with tpl set to 1. An existing tpl=0 is
    // replaced in place and the other parameters stay.
    void noteTemplatesOnTheWeb()
    {
        QCOMPARE(mdTemplateWebUrl(
                     "dn", QStringLiteral("https://acme.brisel.test/modules/mfg/docs?tpl=0&x=1")),
                 QStringLiteral("https://acme.brisel.test/modules/mfg/docs?tpl=1&x=1"));
        // Without an address there is nothing to build on, and the result stays empty.
        QCOMPARE(mdTemplateWebUrl("dn", QString()), QString());
        m_list["template_manager"] = false;
        // Has to exist before the click, or the opened address would not be caught.
        KUrlRecorder recorder;
        screen("dn");
        find<MdButton>(QStringLiteral("md-template"))->click();
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        QCOMPARE(recorder.urls.first().toString(),
                 QStringLiteral("https://acme.brisel.test/modules/mfg/docs?tpl=1&x=1"));
        // A foreign host opens nothing.
        m_list["web_url"] = "https://evil.example/x";
        makeEnv();
        KUrlRecorder none;
        screen("dn");
        find<MdButton>(QStringLiteral("md-template"))->click();
        // Waits for things to calm down before checking that nothing was opened; an immediate
        // check could miss a late call.
        QVERIFY(kSettle());
        QVERIFY(none.urls.isEmpty());
    }

    void dialogShowsTheTemplate()
    {
        MdTemplateDialog *shown = dialog();
        QVERIFY(shown);
        // Exactly one load: opening the dialog must not fetch the templates twice.
        QCOMPARE(gets("templates"), QStringList{"doc=inv&op=templates"});
        // Two of the four scanned entries are left: the number is dropped and the unknown key is
        // listed on its own.
        QCOMPARE(find<QWidget>(QStringLiteral("md-templates-detected-head"))
                     ->property("text")
                     .toString(),
                 QStringLiteral("Detected (2)"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-templates-detected-keys"))->text(),
                 QStringLiteral("{{a}}  {{c}}"));
        QCOMPARE(
            find<QWidget>(QStringLiteral("md-templates-unknown-head"))->property("text").toString(),
            QStringLiteral("Unknown (1)"));
        QCOMPARE(find<QLabel>(QStringLiteral("md-templates-unknown-keys"))->text(),
                 QStringLiteral("{{b}}"));
        // The second line comes from item_slots; readOnlyUser() shows that 0 leaves it out.
        QCOMPARE(
            find<QWidget>(QStringLiteral("md-templates-fields-head"))->property("text").toString(),
            QStringLiteral("Placeholders\nUp to 12 item rows"));
        QVERIFY(find<QPushButton>(QStringLiteral("md-templates-upload")));
        QVERIFY(find<QPushButton>(QStringLiteral("md-templates-disable")));
        // The copied text includes the braces, so it can be pasted into a template as it is.
        find<QToolButton>(QStringLiteral("md-templates-copy-client_name"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("{{client_name}}"));
    }

    void readOnlyUser()
    {
        // Has to be set before dialog(), which loads this answer. Managing is off and there are no
        // item slots.
        m_templates = templates(false, 0);
        dialog();
        QVERIFY(!find<QPushButton>(QStringLiteral("md-templates-upload")));
        QVERIFY(!find<QPushButton>(QStringLiteral("md-templates-disable")));
        // The button for an older template is present even without the right to manage; uploading
        // and disabling are what disappears.
        QVERIFY(find<QToolButton>(QStringLiteral("md-templates-enable-2")));
        QCOMPARE(
            find<QWidget>(QStringLiteral("md-templates-fields-head"))->property("text").toString(),
            QStringLiteral("Placeholders"));
    }

    // Tries the limits of the allowed size: one byte too many, an empty file, and exactly the
    // largest one.
    void uploadSizes()
    {
        dialog();
        // 8388609 is 8 × 1024 × 1024 + 1, one byte over the limit. Both sizes must be refused
        // before a question is asked or a request is sent.
        for (qint64 size : {qint64(8388609), qint64(0)}) {
            m_picker.answer = {file(QStringLiteral("t%1.xlsx").arg(size), size)};
            find<QPushButton>(QStringLiteral("md-templates-upload"))->click();
            QVERIFY(kWaitFor([&] { return !messageText().isEmpty(); }));
            QCOMPARE(messageText(), QStringLiteral("Something went wrong. (.xlsx ≤ 8 MB)"));
            QVERIFY(kSettle());
            QVERIFY(posts().isEmpty());
            QVERIFY(!find<QPushButton>(QStringLiteral("confirm-ok")));
        }
        // Exactly 8 MiB: asked, then streamed as it is.
        const QString path = file(QStringLiteral("Invoice new.xlsx"), 8388608);
        m_picker.answer = {path};
        find<QPushButton>(QStringLiteral("md-templates-upload"))->click();
        QString message;
        QVERIFY(answerConfirm(false, &message));
        // The question shows the bare file name, without the folder.
        QCOMPARE(message, QStringLiteral("Invoice new.xlsx"));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        m_env->server->on("POST", kPath, KScript::json(200, "{\"message\":\"保存しました\"}"));
        // Counted before the upload, so that the reload after it shows as exactly one more.
        const int loads = gets("templates").size();
        find<QPushButton>(QStringLiteral("md-templates-upload"))->click();
        QVERIFY(answerConfirm(true));
        // Eight megabytes through the loopback server take a moment on a busy machine.
        QVERIFY(kWaitFor([&] { return messageText() == QStringLiteral("Saved"); }, 60000));
        QCOMPARE(posts().size(), 1);
        QVERIFY(kWaitFor([&] { return gets("templates").size() == loads + 1; }));
        // Copied out, because posts() builds a new list at each call.
        const KLocalHttpRequest sent = posts().first();
        QVERIFY(sent.header("Content-Type").startsWith("multipart/form-data"));
        // In a multipart body, a blank line separates a part's headers from its value; matching
        // across it ties the value to its field name.
        QVERIFY(sent.body.contains("name=\"doc\"\r\n\r\ninv\r\n"));
        QVERIFY(sent.body.contains("name=\"action\"\r\n\r\nupload_template\r\n"));
        QVERIFY(sent.body.contains("name=\"template_file\"; filename=\"Invoice new.xlsx\""));
        QFile original(path);
        original.open(QIODevice::ReadOnly);
        // The complete file must appear in one piece and unchanged, not merely with the right
        // length.
        QVERIFY(sent.body.contains(original.readAll()));
        const int before = listLoads();
        find<QPushButton>(QStringLiteral("md-templates-close"))->click();
        QVERIFY(kWaitFor([&] { return listLoads() == before + 1; }));
        QVERIFY(kSettle());
        // Checked again after things have settled, so a second reload that comes late would be
        // noticed.
        QCOMPARE(listLoads(), before + 1);
    }

    // The server refuses an upload and then a switch to an older template; each code has to lead
    // to its own message.
    void refusedUploads()
    {
        // Answers are used in the order they are registered: this one for the upload, the next for
        // the switch.
        m_env->server->on("POST", kPath,
                          KScript::json(422, "{\"code\":\"invalid_template_upload\"}"));
        m_env->server->on("POST", kPath, KScript::json(422, "{\"code\":\"template_changed\"}"));
        dialog();
        // Ten bytes pass the dialog's own size check, so the refusal really comes from the server.
        m_picker.answer = {file(QStringLiteral("bad.xlsx"), 10)};
        find<QPushButton>(QStringLiteral("md-templates-upload"))->click();
        QVERIFY(answerConfirm(true));
        QVERIFY(kWaitFor([&] { return messageText() == QStringLiteral("Something went wrong."); }));
        find<QToolButton>(QStringLiteral("md-templates-enable-2"))->click();
        QString message;
        QVERIFY(answerConfirm(true, &message));
        QCOMPARE(message, QStringLiteral("forms/Invoice.v2.xlsx"));
        QVERIFY(kWaitFor([&] { return messageText() == QStringLiteral("Try again"); }));
        QCOMPARE(QJsonDocument::fromJson(posts()[1].body).object(),
                 (QJsonObject{{"doc", "inv"}, {"action", "enable_template"}, {"template_id", 2}}));
        // The comparison above ignores the order of keys; this one fixes the exact bytes.
        QCOMPARE(posts()[1].body,
                 QByteArray("{\"doc\":\"inv\",\"action\":\"enable_template\",\"template_id\":2}"));
        // Both requests were refused, yet closing still loads the list once more: having tried is
        // enough.
        const int before = listLoads();
        find<QPushButton>(QStringLiteral("md-templates-close"))->click();
        QVERIFY(kWaitFor([&] { return listLoads() == before + 1; }));
    }

    // While a request is running, the dialog must stay open and block new uploads, but copying a
    // placeholder still works.
    void busyRefusesClosing()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        // Keeps the exchange without answering it, so the dialog stays busy until respondJson() is
        // called below.
        m_env->server->onRaw("POST", kPath,
                             [&held](std::shared_ptr<KLocalHttpExchange> e) { held = e; });
        MdTemplateDialog *shown = dialog();
        find<QPushButton>(QStringLiteral("md-templates-disable"))->click();
        QString message;
        QColor fill;
        QVERIFY(answerConfirm(true, &message, &fill));
        QCOMPARE(message,
                 QStringLiteral("Disable — forms/Invoice.final.xlsx\n") + S::t("md_tpl_none"));
        QCOMPARE(fill, QColor(0xDC, 0x35, 0x45));
        // The click returns before the request arrives, and the checks below need the exchange to
        // be there.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        QVERIFY(shown->isBusy());
        // Tries both ways out, the Escape key and the close button; neither may close the dialog
        // now.
        QTest::keyClick(shown, Qt::Key_Escape);
        find<QPushButton>(QStringLiteral("md-templates-close"))->click();
        // Settles with the one held exchange still open, which gives a wrongly accepted close the
        // time to take effect.
        QVERIFY(kSettleHolding(1));
        QVERIFY(find<MdTemplateDialog>(QStringLiteral("md-templates")));
        QVERIFY(!find<QPushButton>(QStringLiteral("md-templates-upload"))->isEnabled());
        auto *copy = find<QToolButton>(QStringLiteral("md-templates-copy-client_name"));
        QVERIFY(copy->isEnabled());
        copy->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("{{client_name}}"));
        QCOMPARE(held->request().body,
                 QByteArray("{\"doc\":\"inv\",\"action\":\"disable_template\",\"template_id\":3}"));
        held->respondJson(200, "{\"message\":\"保存しました\"}");
        // Lets the dialog finish its work before cleanup() takes the environment down.
        QVERIFY(kWaitFor([&] { return !shown->isBusy(); }));
    }

    // Follows the three file actions: preview, download and sample.
    void files()
    {
        dialog();
        find<QPushButton>(QStringLiteral("md-templates-view"))->click();
        KPdfPreviewPage *preview = nullptr;
        // With a default name, findChild() matches by type alone.
        QVERIFY(kWaitFor([&] { return (preview = find<KPdfPreviewPage>({})) != nullptr; }));
        // The title is the last part of the stored name, without the "forms" folder.
        QCOMPARE(preview->title(), QStringLiteral("Invoice.final.xlsx"));
        QCOMPARE(gets("template_file").last(),
                 QStringLiteral("doc=inv&op=template_file&mode=preview&id=3"));
        // Closed before going on, so the next clicks act on a dialog that is no longer covered.
        KOverlayHost::close(preview, std::nullopt);
        QVERIFY(kSettle());
        find<QPushButton>(QStringLiteral("md-templates-download"))->click();
        QVERIFY(kWaitFor([&] { return m_offered.size() == 1; }));
        QCOMPARE(m_offered.last(), QStringLiteral("Invoice.final.xlsx"));
        find<QPushButton>(QStringLiteral("md-templates-sample"))->click();
        QVERIFY(kWaitFor([&] { return m_offered.size() == 2; }));
        // The sample is requested without an id, unlike the preview, which names template 3.
        QCOMPARE(gets("template_file").last(),
                 QStringLiteral("doc=inv&op=template_file&mode=sample"));
        // For a preview, only the last extension is exchanged: "Invoice.final.xlsx" becomes
        // "Invoice.final.pdf".
        QCOMPARE(MdTemplateDialog::fileName("forms/Invoice.final.xlsx", "preview"),
                 QStringLiteral("Invoice.final.pdf"));
        // A backslash separates folders as well, and a name without an extension simply gets
        // ".pdf" added.
        QCOMPARE(MdTemplateDialog::fileName("a\\Plain", "preview"), QStringLiteral("Plain.pdf"));
        // In the other modes the name keeps its ending, so one without an extension stays as it
        // is.
        QCOMPARE(MdTemplateDialog::fileName("a\\Plain", "draft"), QStringLiteral("Plain"));
    }
};

// Provides main(); the moc output for the class above has to follow in this same .cpp.
QTEST_MAIN(TstMdTemplates)
#include "tst_md_templates.moc"
