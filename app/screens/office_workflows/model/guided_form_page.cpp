#include "screens/office_workflows/model/guided_form_page.h"

GuidedFormPage GuidedFormPage::fromJson(const kjson::Object &answer)
{
    GuidedFormPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.protocol = kjson::str(answer, "protocol");
    page.color = kjson::str(answer, "color");
    const kjson::Value *canEdit = kjson::at(answer, "can_edit");
    page.editable = !(canEdit && canEdit->is_bool() && !canEdit->get_bool());
    const kjson::Value *nonce = kjson::at(answer, "form_nonce");
    if (nonce && !nonce->is_null())
        page.formNonce = kjson::str(nonce);
    for (const auto &entry : kjson::object(answer, "labels"))
        if (entry.value().is_string() && !entry.value().get_string().empty())
            page.labels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    page.form = answer;
    return page;
}

GuidedSession GuidedSession::fromJson(const kjson::Object &guided)
{
    GuidedSession out;
    out.record = guided;
    out.started = !guided.empty();
    if (const kjson::Value *id = kjson::at(guided, "id"))
        out.id = *id;
    out.summary = kjson::str(guided, "summary");
    for (const kjson::Object &step : kjson::objects(guided, "history"))
        out.history.append({kjson::str(step, "question"), kjson::str(step, "answer")});
    const kjson::Object question = kjson::object(guided, "question");
    out.hasQuestion = !question.empty();
    if (const kjson::Value *id = kjson::at(question, "id"))
        out.questionId = *id;
    out.questionTitle = kjson::str(question, "title");
    out.questionHint = kjson::str(question, "hint");
    out.multiple = kjson::isTrue(kjson::at(question, "multiple"));
    for (const kjson::Object &option : kjson::objects(question, "options"))
        out.choices.append(
            {kjson::str(option, "id"), kjson::str(option, "label"), kjson::str(option, "detail")});
    out.ready = kjson::isTrue(kjson::at(guided, "ready"));
    out.canFinish = kjson::isTrue(kjson::at(guided, "can_finish"));
    out.answers = kjson::object(guided, "answers");
    return out;
}

GuidedSession GuidedSession::of(const kjson::Object &answer)
{
    return fromJson(kjson::object(answer, "guided"));
}

void GuidedShare::markSent(const QString &channel)
{
    kjson::Object delivery = kjson::object(record, "delivery");
    kjson::Object status;
    status["status"] = "sent";
    delivery[channel.toStdString()] = std::move(status);
    record["delivery"] = std::move(delivery);
    sentChannels.insert(channel);
}

GuidedShare GuidedShare::of(const kjson::Object &answer)
{
    GuidedShare out;
    out.record = kjson::object(answer, "share");
    out.received = !out.record.empty();
    const kjson::Value *url = kjson::at(out.record, "url");
    out.link = url && url->is_string() ? kjson::str(url) : QString();
    out.status = kjson::str(out.record, "status");
    for (const auto &entry : kjson::object(out.record, "delivery"))
        if (kjson::str(kjson::object(&entry.value()), "status") == u"sent")
            out.sentChannels.insert(kjson::qstr(entry.key()));
    return out;
}
