// What the mail reader asks of the sample mail service, beside the mailbox:
//   POST share {"uid","folder","ttlHours"[,"password"]} → {"ok","url","expiresAt","hasPassword"}:
//        a new link on the web client's host for each call, expiring ttlHours from now
//   POST ai {"action","thread"[,"instruction","target","refs"]} → {"jobId"}, done on the third
//        poll of ai/job/<id> (handlers/mail_mailbox.cpp): "summarize" a summary with "**"
//        marks, "translate" the text in the target ("pt", "jp", "en", "tl"), "reply" a draft
#include "handlers/mail_reader.h"
#include "handlers/mail_mailbox.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

namespace sample_mail_reader {

// Answers two POST operations with canned content: a numbered share link, and an AI text chosen by
// action and target language. The share reply is built at once and takes its number from a counter
// in the server state. The AI text is also worked out at once, but it is handed to
// `kMailStartJob`, and the client gets that call's reply instead of the text. Other methods and
// paths return false with nothing sent, so the caller can try its next handler.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

/// The subject line of the thread text the kit sends.
QString subjectOf(const QString &thread)
{
    const QString first = thread.section(QLatin1Char('\n'), 0, 0);
    // The prefix is nine characters long, so "Assunto: Pedido 12" gives "Pedido 12". A first line
    // without it gives an empty subject, and the texts then show empty quotes.
    return first.startsWith(u"Assunto: ") ? first.mid(9).trimmed() : QString();
}

// Only the subject and the target shape the text; the rest of the thread is not used. An action
// other than "summarize" or "translate", including an empty one, gets the reply draft.
QJsonObject aiResult(const QJsonObject &body)
{
    const QString action = body.value("action").toString();
    const QString subject = subjectOf(body.value("thread").toString());
    QString text;
    if (action == u"summarize") {
        text = QString::fromUtf8("Resumo de “%1”: o relatório foi enviado à **diretoria**; a "
                                 "**linha 2** fechou acima da meta e uma versão errada foi "
                                 "descartada. **Próximo passo:** levar os totais à reunião.")
                   .arg(subject);
    } else if (action == u"translate") {
        // Portuguese is the fallback: "pt", an absent target and an unknown one all end in the
        // last branch.
        const QString target = body.value("target").toString();
        if (target == u"jp")
            text = QString::fromUtf8(
                       "件名「%1」\n\nアナさん、大阪向け注文の最新の出荷予定をお送りします。"
                       "コンテナは12日にサントスを出港し、28日に大阪へ到着予定です。"
                       "日程に問題がないかお知らせください。")
                       .arg(subject);
        else if (target == u"en")
            text = QStringLiteral("Subject “%1”\n\nHere is the monthly production report. The "
                                  "November figures are in the table below.")
                       .arg(subject);
        else if (target == u"tl")
            text = QStringLiteral("Paksa “%1”\n\nNarito ang buwanang ulat ng produksyon. Nasa "
                                  "talahanayan sa ibaba ang mga bilang ng Nobyembre.")
                       .arg(subject);
        else
            text = QString::fromUtf8("Assunto “%1”\n\nOlá, Ana. Segue o cronograma de embarque "
                                     "atualizado do pedido de Osaka. Os contêineres saem de "
                                     "Santos no dia 12 e chegam a Osaka no dia 28. Avise se as "
                                     "datas funcionam para a sua equipe.")
                       .arg(subject);
    } else {
        text = QString::fromUtf8("Olá! Obrigada pela mensagem. Confirmo o recebimento e retorno "
                                 "até amanhã com os próximos passos.\n\nAtenciosamente,\nAna Lima");
    }
    return {{"ok", true}, {"text", text}, {"engine", "velmail-ai"}};
}

} // namespace sample_mail_reader

bool kMailReaderAnswer(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                       const QString &path)
{
    const KLocalHttpRequest &request = exchange->request();
    if (request.method != "POST")
        return false;
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (path == u"share") {
        // A missing counter reads as 0, so the first link gets number 1. The counter is shared by
        // all users, which keeps two links for the same message apart: uid 42 shared first and
        // second ends in "m42-1" and "m42-2".
        const int n = server.state().value(QStringLiteral("mail/shares")).toInt() + 1;
        server.state().insert(QStringLiteral("mail/shares"), n);
        // Without a usable number the link lasts 168 hours, which is seven days. A value of 24
        // adds 24 * 3600 = 86400 seconds to the server's clock.
        const qint64 hours = body.value("ttlHours").toInteger(168);
        // A password made of spaces counts as none, because it is trimmed before the test.
        sample_mail_reader::answer(
            exchange, 200,
            {{"ok", true},
             {"url", QStringLiteral("https://webmail.brisel.test/s/m") +
                         QString::number(body.value("uid").toInteger()) + QLatin1Char('-') +
                         QString::number(n)},
             {"expiresAt", kSampleUtcNow().addSecs(hours * 3600).toString(Qt::ISODate)},
             {"hasPassword", !body.value("password").toString().trimmed().isEmpty()}});
        return true;
    }
    if (path == u"ai") {
        sample_mail_reader::answer(
            exchange, 200,
            kMailStartJob(server, QStringLiteral("ai"), sample_mail_reader::aiResult(body)));
        return true;
    }
    return false;
}
