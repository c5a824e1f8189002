// The sample company has one demo user: "Ana Lima", ana@velmar.test, the account the sign-in
// answers with. Every data file and handler of the sample server names her so: no other address
// of hers, no former name, and no record that pairs her address with another name or her name
// with another address.
#include "test_support.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

namespace sample_identity_test {

const QString kName = QStringLiteral("Ana Lima");
const QString kMail = QStringLiteral("ana@velmar.test");

/// Names the demo user carried in older sample data.
const QStringList kFormerNames = {QStringLiteral("Ana Souza")};

struct SampleFile {
    QString path;
    QString text;
};

QList<SampleFile> sampleFiles()
{
    QList<SampleFile> files;
    const QString root = kSourceDir() + QStringLiteral("/tools/sample_server");
    QDirIterator it(root,
                    {QStringLiteral("*.json"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            files.append({path.mid(root.size() + 1), QString::fromUtf8(file.readAll())});
    }
    return files;
}

/// Every object of a JSON tree, depth first.
void objectsOf(const QJsonValue &value, QList<QJsonObject> &out)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        out.append(object);
        for (const QJsonValue &member : object)
            objectsOf(member, out);
    } else if (value.isArray()) {
        for (const QJsonValue &entry : value.toArray())
            objectsOf(entry, out);
    }
}

} // namespace sample_identity_test

class TestSampleIdentity : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void oneAddressAndName()
    {
        using namespace sample_identity_test;
        const QList<SampleFile> files = sampleFiles();
        QVERIFY(files.size() > 100);
        // Her address in any other spelling or domain.
        const QRegularExpression other(QStringLiteral(R"(\bana(?:[._]lima)?@[A-Za-z0-9.-]+)"));
        QStringList found;
        for (const SampleFile &file : files) {
            for (const QString &former : kFormerNames) {
                if (file.text.contains(former))
                    found << file.path + QStringLiteral(": ") + former;
            }
            QRegularExpressionMatchIterator matches = other.globalMatch(file.text);
            while (matches.hasNext()) {
                const QString mail = matches.next().captured();
                if (mail != kMail)
                    found << file.path + QStringLiteral(": ") + mail;
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // The sign-in answers with the same account.
        const auto auth = std::find_if(files.cbegin(), files.cend(), [](const SampleFile &file) {
            return file.path == u"handlers/auth.cpp";
        });
        QVERIFY(auth != files.cend());
        QVERIFY(auth->text.contains(QStringLiteral(R"("name":"Ana Lima")")));
        QVERIFY(auth->text.contains(QStringLiteral(R"("email":"ana@velmar.test")")));
    }

    // In the data files, a record with her address carries her name, and a record with her
    // name and an address carries hers.
    void recordsPairNameAndAddress()
    {
        using namespace sample_identity_test;
        QStringList found;
        int records = 0;
        for (const SampleFile &file : sampleFiles()) {
            if (!file.path.endsWith(u".json"))
                continue;
            QList<QJsonObject> objects;
            objectsOf(QJsonDocument::fromJson(file.text.toUtf8()).object(), objects);
            for (const QJsonObject &object : objects) {
                const QString name = object.value(u"name").toString();
                const QString mail = object.value(u"email").toString();
                if (name.isEmpty() || mail.isEmpty())
                    continue;
                if ((mail == kMail) != (name == kName))
                    found << file.path + QStringLiteral(": ") + name + u' ' + mail;
                records += mail == kMail ? 1 : 0;
            }
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        QVERIFY(records > 0);
    }
};

QTEST_GUILESS_MAIN(TestSampleIdentity)
#include "tst_sample_identity.moc"
