/*
 * Supplies the attribution settings and decides where the signing secret comes from. AppSecret
 * prefers the parts authored in the asset and otherwise parses the text that Secrets returns. The
 * static registrations at the end make the enums, the event entry and the asset known to the type
 * registry by name.
 */
#include "services/attribution/AdjustAttribConfiguration.h"

#include <charconv>

#include "platform/runtime/Serialize.h"
#include "platform/vendors/Secrets.h"

namespace pelk {

using engine::AttributionAppSecret;

// Each round skips blanks, reads one number, skips blanks again and, except after the fifth,
// requires a comma. "1, 2,3 ,4,5" gives the parts 1 to 5; "1,2,3,4" fails after the 4, where a
// comma is still due.
std::optional<AttributionAppSecret> ParseAttributionAppSecret(const std::string& text) {
    int64_t parts[5];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 5; ++i) {
        while (p < end && *p == ' ') ++p;
        // from_chars takes a minus sign but no plus sign, and reports an error for an empty part
        // or a value beyond int64_t.
        auto r = std::from_chars(p, end, parts[i]);
        if (r.ec != std::errc()) return std::nullopt;
        p = r.ptr;
        while (p < end && *p == ' ') ++p;
        if (i < 4) {
            if (p >= end || *p != ',') return std::nullopt;
            ++p;
        }
    }
    // Text left after the fifth number, such as a sixth part, rejects the whole secret.
    if (p != end) return std::nullopt;
    return AttributionAppSecret{parts[0], parts[1], parts[2], parts[3], parts[4]};
}

std::optional<AttributionAppSecret> AdjustAttribConfiguration::AppSecret() const {
    AttributionAppSecret authored{_secretId, _info1, _info2, _info3, _info4};
    // One part that differs from the default is enough for the authored secret to win as a whole;
    // parts from the two sources are never mixed.
    if (authored != AttributionAppSecret{}) return authored;
    auto text = engine::Secrets::Get(engine::Secrets::AttributionAppSecret);
    if (!text) return std::nullopt;
    return ParseAttributionAppSecret(*text);
}

namespace {
const bool enums = engine::RegisterEnum<engine::AttributionEnvironment>({
                       {"Sandbox", engine::AttributionEnvironment::Sandbox},
                       {"Production", engine::AttributionEnvironment::Production},
                   }) &&
                   engine::RegisterEnum<engine::AttributionLogLevel>({
                       {"Verbose", engine::AttributionLogLevel::Verbose},
                       {"Debug", engine::AttributionLogLevel::Debug},
                       {"Info", engine::AttributionLogLevel::Info},
                       {"Warn", engine::AttributionLogLevel::Warn},
                       {"Error", engine::AttributionLogLevel::Error},
                       {"Assert", engine::AttributionLogLevel::Assert},
                       {"Suppress", engine::AttributionLogLevel::Suppress},
                   });
const bool record = engine::RegisterRecord<AdjustEventEntry>("AdjustEventEntry", [](auto& t) {
    t.field("EventId", &AdjustEventEntry::EventId);
    t.field("AdjustEventToken", &AdjustEventEntry::AdjustEventToken);
});
// The registered name is a string of its own, so renaming a member does not change it.
const bool asset = engine::RegisterAsset<AdjustAttribConfiguration>("AdjustAttribConfiguration", [](auto& t) {
    t.field("_appToken", &AdjustAttribConfiguration::_appToken);
    t.field("_adjustEvents", &AdjustAttribConfiguration::_adjustEvents);
    t.field("_secretId", &AdjustAttribConfiguration::_secretId);
    t.field("_info1", &AdjustAttribConfiguration::_info1);
    t.field("_info2", &AdjustAttribConfiguration::_info2);
    t.field("_info3", &AdjustAttribConfiguration::_info3);
    t.field("_info4", &AdjustAttribConfiguration::_info4);
    t.field("_environment", &AdjustAttribConfiguration::_environment);
    t.field("_logLevel", &AdjustAttribConfiguration::_logLevel);
    t.field("_bypassAppSecret", &AdjustAttribConfiguration::_bypassAppSecret);
});
}  // namespace

}  // namespace pelk
