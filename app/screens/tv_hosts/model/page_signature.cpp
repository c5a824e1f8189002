/*
 * Picks the signature and the unchanged flag from an answer.
 */
#include "screens/tv_hosts/model/page_signature.h"

#include "core/json_read.h"

TvPageSignature TvPageSignature::fromJson(const kjson::Object &answer)
{
    return {kjson::str(answer, "sig"), kjson::isTrue(answer, "same")};
}
