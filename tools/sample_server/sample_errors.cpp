/*
 * Puts the readable texts of a JSON refusal body in the asked language. The body is parsed, walked
 * recursively, and written out again, and a string is replaced only where it stands under a
 * "message" or "error" member and equals a known text exactly. The known texts sit in one constant
 * table, reached through a hash that is built on first use and only read afterwards. Whatever
 * fails to parse or match passes through unchanged, so a new refusal text shows in the language it
 * was written in until the table gets a row for it.
 */
#include "sample_errors.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <utility>

namespace {

// The refusals' texts as the handlers write them: Portuguese, then Japanese and English. A
// handler that writes one in English is found by its English text too.
const KSamplePhrase kRefusals[] = {
    {"Aceite a entrega antes de concluí-la", "完了する前に配送を受け付けてください",
     "Accept the delivery before completing it"},
    {"Arquivo não encontrado", "ファイルが見つかりません", "File not found"},
    {"Arquivo não encontrado.", "ファイルが見つかりません。", "File not found."},
    {"Assinatura não encontrada", "署名が見つかりません", "Signature not found"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
    {"Ação desconhecida.", "不明な操作です。", "Unknown action."},
    {"Cadastro não encontrado", "登録が見つかりません", "Registration not found"},
    {"Contrato não encontrado", "契約が見つかりません", "Contract not found"},
    {"Documento não encontrado", "書類が見つかりません", "Document not found"},
    {"Documento não encontrado.", "書類が見つかりません。", "Document not found."},
    {"E-mail inválido: falta o @.", "メールアドレスが正しくありません: @ がありません。",
     "Invalid e-mail: the @ is missing."},
    {"Entrega não encontrada", "配送が見つかりません", "Delivery not found"},
    {"Envie a imagem do recibo", "領収書の画像を送ってください", "Send the receipt's image"},
    {"Envie o PDF.", "PDF を送ってください。", "Send the PDF."},
    {"Envie o arquivo do nohinsho", "納品書のファイルを送ってください",
     "Send the delivery note's file"},
    {"Envie o documento como formulário.", "書類はフォームとして送ってください。",
     "Send the document as a form."},
    {"Envie um arquivo.", "ファイルを送ってください。", "Send a file."},
    {"Escolha um arquivo.", "ファイルを選んでください。", "Choose a file."},
    {"Esta entrega já foi aceita", "この配送はすでに受け付けられています",
     "This delivery was already accepted"},
    {"Esta tarefa já foi decidida.", "このタスクはすでに決定済みです。",
     "This task was already decided."},
    {"Este pedido já foi decidido.", "この申請はすでに決定済みです。",
     "This request was already decided."},
    {"Este pedido não pode mais ser excluído.", "この申請はもう削除できません。",
     "This request can no longer be deleted."},
    {"Este pedido não pode mais ser retirado.", "この申請はもう取り下げできません。",
     "This request can no longer be withdrawn."},
    {"Este usuário não pode ser alterado.", "このユーザーは変更できません。",
     "This user cannot be changed."},
    {"Evento não encontrado", "イベントが見つかりません", "Event not found"},
    {"Evento não encontrado.", "イベントが見つかりません。", "Event not found."},
    {"Falha ao gerar o PDF", "PDF を作成できませんでした", "The PDF could not be made"},
    {"Falha ao salvar a conferência", "照合を保存できませんでした", "The check could not be saved"},
    {"Falta descrição", "説明がありません", "The description is missing"},
    {"Fatura não encontrada", "請求書が見つかりません", "Invoice not found"},
    {"Gráfico desconhecido.", "不明なグラフです。", "Unknown chart."},
    {"Informe o motivo da rejeição.", "却下の理由を入力してください。",
     "Give the reason for the rejection."},
    {"Informe o motivo.", "理由を入力してください。", "Give the reason."},
    {"Já existe um pedido para este dia.", "この日の申請はすでにあります。",
     "There is already a request for this day."},
    {"Já reaberto.", "すでに再開されています。", "Already reopened."},
    {"Lançamento não encontrado.", "明細が見つかりません。", "Entry not found."},
    {"Loja recusada pelo servidor de exemplo", "サンプルサーバーがこの店舗を受け付けませんでした",
     "Store refused by the sample server"},
    {"Método não permitido.", "このメソッドは使えません。", "Method not allowed."},
    {"Nenhum contato escolhido", "連絡先が選ばれていません", "No contact chosen"},
    {"Não encontrado", "見つかりません", "Not found"},
    {"Operação desconhecida", "不明な操作です", "Unknown operation"},
    {"Operação desconhecida.", "不明な操作です。", "Unknown operation."},
    {"Pasta não encontrada.", "フォルダが見つかりません。", "Folder not found."},
    {"Pedido não encontrado", "申請が見つかりません", "Request not found"},
    {"Pedido não encontrado.", "申請が見つかりません。", "Request not found."},
    {"Período inválido", "期間が正しくありません", "Invalid period"},
    {"Recibo inválido", "領収書が正しくありません", "Invalid receipt"},
    {"Relato não encontrado.", "報告が見つかりません。", "Report not found."},
    {"Sem dados de contato", "連絡先の情報がありません", "No contact details"},
    {"Sem permissão", "権限がありません", "No permission"},
    {"Tipo de documento desconhecido.", "不明な書類の種類です。", "Unknown document type."},
    {"Usuário não encontrado", "ユーザーが見つかりません", "User not found"},
    {"Valor inválido", "値が正しくありません", "Invalid value"},
    {"Veículo inválido", "車両が正しくありません", "Invalid vehicle"},
    {"Você não pode alterar este evento.", "このイベントは変更できません。",
     "You may not change this event."},
    {"Comentário vazio", "コメントが空です", "Empty comment"},
    {"Comentário longo demais", "コメントが長すぎます", "Too long"},
    {"Entre de novo.", "もう一度サインインしてください。", "Sign in again."},
    {"Tipo desconhecido ou relatório vazio.", "不明な種類か、空の報告です。",
     "Unknown type or empty report."},
    {"Você não pode ver as contas a pagar.", "支払い一覧を見る権限がありません。",
     "You may not see the payables."},
    {"Envie como multipart/form-data.", "multipart/form-data で送ってください。",
     "multipart expected"},
    {"Sem dados", "データがありません", "No data"},
    {"Relatório desconhecido", "不明なレポートです", "unknown report"},
};

/// Each refusal's text, Portuguese or English, to its phrase.
const QHash<QString, const KSamplePhrase *> &byText()
{
    // Built once, on the first call. The values point into kRefusals, which lives as long as the
    // program, so the pointers stay good.
    static const QHash<QString, const KSamplePhrase *> table = [] {
        QHash<QString, const KSamplePhrase *> out;
        for (const KSamplePhrase &phrase : kRefusals) {
            // Keys are whole texts, compared with case and punctuation: "File not found" and "File
            // not found." need a row each. Japanese is not a key, so a text already in Japanese
            // stays as it is. Were two rows to share a text, the later one would replace the
            // earlier.
            out.insert(QString::fromUtf8(phrase.pt), &phrase);
            out.insert(QString::fromUtf8(phrase.en), &phrase);
        }
        // Texts written otherwise for the same refusal.
        const std::pair<const char *, const char *> aliases[] = {
            {"multipart/form-data esperado", "Envie como multipart/form-data."},
            {"sem dados", "Sem dados"}};
        // Runs after the table's rows are in, because each alias takes its phrase from the entry
        // of the text it stands for. A second text that is no key would store a null pointer,
        // which the lookup treats like an unknown text.
        for (const auto &[alias, written] : aliases)
            out.insert(QString::fromUtf8(alias), out.value(QString::fromUtf8(written)));
        return out;
    }();
    return table;
}

// `read` says whether `value` is under a member whose texts people read. A list hands it on to its
// items, so both texts in {"error": ["Sem dados", "Valor inválido"]} are translated. An object
// sets it afresh for each member by name, so in {"error": {"code": "Sem dados"}} the text stays,
// while a "message" inside that object would be translated.
QJsonValue inLanguage(const QJsonValue &value, KSampleLang lang, bool read)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(inLanguage(item, lang, read));
        return out;
    }
    if (value.isObject()) {
        // A copy, changed in place: only values are assigned, never keys, so the iterator stays
        // valid through the loop.
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it)
            it.value() =
                inLanguage(it.value(), lang, it.key() == u"message" || it.key() == u"error");
        return out;
    }
    if (!read || !value.isString())
        return value;
    // A missing key gives a null pointer, and the value then goes back as written. Portuguese is
    // looked up too, since a refusal may be written in English: "unknown report" becomes
    // "Relatório desconhecido" for KSampleLang::Pt.
    const KSamplePhrase *phrase = byText().value(value.toString());
    return phrase ? QJsonValue(kSamplePick(lang, phrase->pt, phrase->ja, phrase->en)) : value;
}

} // namespace

QByteArray kSampleRefusalInLanguage(const QByteArray &json, KSampleLang lang)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // An empty body is a parse error too, and goes back as the same bytes.
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray()))
        return json;
    // The walk starts with `read` false, as the root has no member name: a bare list of strings is
    // left alone. For English, {"error":"not_found","message":"Sem permissão"} keeps its "error",
    // which is no key of the table, and gets "No permission" as its "message".
    const QJsonValue told = inLanguage(document.isArray() ? QJsonValue(document.array())
                                                          : QJsonValue(document.object()),
                                       lang, false);
    // The walk keeps the root's kind, so a list is written as a list and an object as an object.
    // Even when no text was changed, the body comes out compact and with its members in Qt's
    // sorted order.
    return (told.isArray() ? QJsonDocument(told.toArray()) : QJsonDocument(told.toObject()))
        .toJson(QJsonDocument::Compact);
}
