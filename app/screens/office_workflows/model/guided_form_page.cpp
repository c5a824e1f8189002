/*
 * Turns the server's JSON answers for the guided form into value structs, so that the screen works
 * on typed members. Simple members go through a table that pairs a member with its key; those with
 * a fallback, an unset state or a list are read by hand after it. Lists read with `shapeList` can
 * throw, and then no struct comes back, while those read with `objects` just come out empty.
 * Several structs keep the raw map or value beside the texts read from it.
 */
#include "screens/office_workflows/model/guided_form_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

GuidedFormPage GuidedFormPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&GuidedFormPage::title, "title"),
                   kfield::text(&GuidedFormPage::subtitle, "subtitle"),
                   kfield::text(&GuidedFormPage::protocol, "protocol"),
                   kfield::text(&GuidedFormPage::color, "color"),
                   kfield::integer(&GuidedFormPage::draftId, "draft_id").hexText(),
                   kfield::text(&GuidedFormPage::draftToken, "draft_token"),
                   kfield::integer(&GuidedFormPage::rate, "rate").hexText(),
                   kfield::map(&GuidedFormPage::analysis, "analysis"),
                   kfield::map(&GuidedFormPage::completed, "completed")};
    GuidedFormPage page = kfield::read<GuidedFormPage>(answer, kFields);
    const kjson::Value *canEdit = kjson::at(answer, "can_edit");
    page.editable = !(canEdit && canEdit->is_bool() && !canEdit->get_bool());
    const kjson::Value *nonce = kjson::at(answer, "form_nonce");
    // An empty nonce text still sets the optional; only a missing or null one leaves it unset.
    if (nonce && !nonce->is_null())
        page.formNonce = kjson::str(nonce);
    for (const auto &entry : kjson::object(answer, "labels"))
        if (entry.value().is_string() && !entry.value().get_string().empty())
            page.labels.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    // `tools` comes second because a later insert replaces an earlier one. With labels {"a": "x",
    // "b": "y"} and tools {"a": "z", "b": ""} the result is "z" under a and "y" under b, as an
    // empty text is skipped and does not erase the label.
    for (const char *table : {"labels", "tools"}) {
        for (const auto &entry : kjson::object(answer, table))
            if (const QString text = kjson::str(&entry.value()); !text.isEmpty())
                page.toolLabels.insert(kjson::qstr(entry.key()), text);
    }
    if (const kjson::Array *sections = kjson::arr(kjson::at(answer, "sections"))) {
        for (const kjson::Value &entry : *sections) {
            const kjson::Object *section = kjson::obj(&entry);
            // Elements that are no maps are left out, as in `guided_form::sectionsOf`, so that an
            // index means the same section in both lists.
            if (!section)
                continue;
            // The texts are matched to members by position and all are `QString`, so a swapped
            // pair would still compile; keep the order of `GuidedSectionHead`.
            GuidedSectionHead head{kjson::str(*section, "title"),
                                   kjson::str(*section, "hint"),
                                   kjson::str(*section, "body"),
                                   kjson::str(*section, "company_code"),
                                   kjson::str(*section, "company_code_label"),
                                   {}};
            for (const kjson::Object &link : kjson::shapeList(*section, "links"))
                head.links.append(
                    {kjson::str(link, "icon"), kjson::str(link, "label"), kjson::str(link, "url")});
            page.sections.append(std::move(head));
        }
    }
    for (const kjson::Object &draft : kjson::shapeList(answer, "drafts"))
        page.drafts.append(
            {kjson::integerOrHex(kjson::at(draft, "id")), kjson::str(draft, "title")});
    // A copy of the whole answer: later changes to `form` do not reach the members read above.
    page.form = answer;
    return page;
}

GuidedReply GuidedReply::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::map(&GuidedReply::analysis, "analysis"),
                                               kfield::text(&GuidedReply::message, "message"),
                                               kfield::integer(&GuidedReply::id, "id").hexText()};
    GuidedReply out = kfield::read<GuidedReply>(answer, kFields);
    // Absent and null leave the optional unset, whereas a value that is no number gives 0, so a
    // caller can tell "no draft named" from an id that could not be read.
    if (const kjson::Value *draft = kjson::at(answer, "draft_id"); draft && !draft->is_null())
        out.draftId = kjson::integerOrHex(draft);
    // An empty map counts as present here; `guided_form::validConfirmation` is the test for a form
    // that can be run.
    if (const kjson::Object *form = kjson::obj(kjson::at(answer, "confirmation_form")))
        out.confirmationForm = *form;
    return out;
}

GuidedPostalAnswer GuidedPostalAnswer::fromJson(const kjson::Object &answer)
{
    GuidedPostalAnswer out;
    for (const kjson::Object &address : kjson::shapeList(answer, "addresses")) {
        const kjson::Value *line = kjson::at(address, "address");
        const kjson::Value *code = kjson::at(address, "postal_code");
        out.addresses.append({kjson::str(line), kjson::str(code),
                              line ? *line : kjson::Value(nullptr),
                              code ? *code : kjson::Value(nullptr)});
    }
    return out;
}

GuidedSupplier GuidedSupplier::fromJson(const kjson::Object &entry)
{
    const kjson::Value *id = kjson::at(entry, "id");
    return {id ? *id : kjson::Value(nullptr), kjson::integerOrHex(id), kjson::str(entry, "label"),
            entry};
}

GuidedSupplierSearch GuidedSupplierSearch::fromJson(const kjson::Object &answer)
{
    GuidedSupplierSearch out;
    for (const kjson::Object &entry : kjson::shapeList(answer, "items"))
        out.items.append(GuidedSupplier::fromJson(entry));
    return out;
}

GuidedSupplierProfile GuidedSupplierProfile::fromJson(const kjson::Object &answer)
{
    GuidedSupplierProfile out;
    const kjson::Object profile = kjson::object(answer, "profile");
    out.documentTitleCode = kjson::str(profile, "default_document_title_code");
    // Testing the text also guards the dereference, since a missing date is a null pointer with an
    // empty text. A list or map has an empty text too and is dropped, while a stored value keeps
    // its JSON kind.
    if (const kjson::Value *due = kjson::at(profile, "suggested_due_date");
        !kjson::str(due).isEmpty())
        out.suggestedDueDate = *due;
    return out;
}

GuidedReceiptScan GuidedReceiptScan::fromJson(const kjson::Object &answer)
{
    GuidedReceiptScan out;
    out.data = kjson::object(answer, "data");
    out.rawText = kjson::str(out.data, "raw_text");
    return out;
}

GuidedSubmitted GuidedSubmitted::fromJson(const kjson::Object &answer)
{
    GuidedSubmitted out;
    out.message = kjson::str(answer, "message");
    const kjson::Value *reference = kjson::at(answer, "reference");
    // The fallback is taken on a missing or null `reference` only: {"reference": null, "quote_id":
    // 12} gives "12", but {"reference": "", "quote_id": 12} gives an empty text. With neither, the
    // optional stays unset.
    if (!reference || reference->is_null())
        reference = kjson::at(answer, "quote_id");
    if (reference && !reference->is_null())
        out.reference = kjson::str(reference);
    out.qr = kjson::str(answer, "qr");
    return out;
}

GuidedSession GuidedSession::fromJson(const kjson::Object &guided)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&GuidedSession::summary, "summary"),
                   kfield::isTrue(&GuidedSession::ready, "ready"),
                   kfield::isTrue(&GuidedSession::canFinish, "can_finish"),
                   kfield::map(&GuidedSession::answers, "answers")};
    GuidedSession out = kfield::read<GuidedSession>(guided, kFields);
    out.record = guided;
    out.started = !guided.empty();
    if (const kjson::Value *id = kjson::at(guided, "id"))
        out.id = *id;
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
    return out;
}

GuidedSession GuidedSession::of(const kjson::Object &answer)
{
    return fromJson(kjson::object(answer, "guided"));
}

// Writes the new state to both `record` and `sentChannels`, so that reading `record` again through
// `of` finds the same channel sent. Other channels' delivery entries stay, the one for `channel`
// is replaced whole, and a `delivery` that was no map becomes a map with this channel alone.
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
    // A `url` of another kind gives no link; `str` alone would turn the number 5 into the link
    // "5".
    out.link = url && url->is_string() ? kjson::str(url) : QString();
    out.status = kjson::str(out.record, "status");
    for (const auto &entry : kjson::object(out.record, "delivery"))
        if (kjson::str(kjson::object(&entry.value()), "status") == u"sent")
            out.sentChannels.insert(kjson::qstr(entry.key()));
    return out;
}
