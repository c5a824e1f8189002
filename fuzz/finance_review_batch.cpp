// The finance entry's review batches over any server batch: the input is read as JSON (a batch
// with "items", any of them missing or mistyped, "ocr_payload" texts that may be no JSON) and
// turned into a review batch and its commit payload. It never fails but by the documented read
// error, every item names a group that exists, and "groups_json" always parses back as an array
// whose "record_id" and "card_id" are whole numbers.
#include "core/json.h"
#include "screens/finance/model/finance_entry_page.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    boost::system::error_code ec;
    const kjson::Value input = boost::json::parse(
        boost::json::string_view(reinterpret_cast<const char *>(data), size), ec);
    if (ec || !input.is_object())
        return 0;
    area::finance::FinanceReviewBatch batch;
    try {
        batch = area::finance::financeReviewBatch(input.get_object());
    } catch (const area::finance::FinanceEntryReadError &) {
        return 0;
    }
    for (const kjson::Object &item : batch.items) {
        if (batch.groupIndex(kjson::str(item, "groupKey")) < 0)
            std::abort();
    }
    if (!batch.items.isEmpty())
        area::finance::financeEditDocument(batch, 0, batch.items.first(), 1);
    const std::optional<kjson::Value> parsed =
        kjson::parse(area::finance::financeBatchPayloadJson(batch).toUtf8());
    if (!parsed || !parsed->is_array())
        std::abort();
    for (const kjson::Value &group : parsed->as_array()) {
        if (!group.is_object())
            std::abort();
        for (const char *key : {"record_id", "card_id"}) {
            const kjson::Value *id = kjson::at(group.as_object(), key);
            if (!id || !(id->is_int64() || id->is_uint64()))
                std::abort();
        }
    }
    return 0;
}
