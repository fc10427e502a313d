/*
 * Turns the ledger into JSON text and back, and keeps it in the player preferences. The container
 * in memory is the working copy: loading fills it once, and each added entry rewrites the whole
 * text from it. Reading is all or nothing, so a single malformed entry rejects the entire ledger
 * and sends loading down its recovery path.
 */
#include "store/ShopData.h"

#include <nlohmann/json.hpp>

#include "platform/runtime/JsonDepth.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace shop {

namespace {

// The first free key for a kept unreadable ledger: the plain one, then "-2", "-3", ...
std::string FreeUnreadableKey() {
    std::string key = ShopData::UnreadableKey;
    for (int n = 2; PlayerPrefs::HasKey(key); ++n) key = std::string(ShopData::UnreadableKey) + "-" + std::to_string(n);
    return key;
}

}  // namespace

std::string ShopData::ToJson(const TransactionsContainer& container) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    // The doubled braces make each entry an object with one key, not a two-element array.
    for (const TransactionData& t : container.allTransactions) entries.push_back({{"OfferID", t.OfferID}});
    nlohmann::ordered_json root;
    root["allTransactions"] = std::move(entries);
    return root.dump();
}

bool ShopData::FromJson(const std::string& text, TransactionsContainer& out, std::string& error) {
    const nlohmann::json root = engine::ParseOutsideJson(text, &error);
    if (root.is_discarded()) return false;
    if (!root.is_object()) { error = "expected a JSON object"; return false; }
    // Entries gather in a local container, so a failure halfway leaves `out` untouched.
    TransactionsContainer read;
    auto list = root.find("allTransactions");
    // A missing or null list counts as an empty ledger, not as an error.
    if (list != root.end() && !list->is_null()) {
        if (!list->is_array()) { error = "allTransactions is not a list"; return false; }
        for (const auto& entry : *list) {
            auto id = entry.is_object() ? entry.find("OfferID") : entry.end();
            if (!entry.is_object() || id == entry.end() || !id->is_string()) {
                error = "an entry has no text OfferID";
                return false;
            }
            // The text holds no dates, so reloaded entries carry MinValue; only those added since
            // loading have a real time.
            read.allTransactions.push_back({id->get<std::string>(), engine::DateTime::MinValue});
        }
    }
    out = std::move(read);
    return true;
}

void ShopData::Load() {
    container_ = {};
    if (!PlayerPrefs::HasKey(Key)) return;
    const std::string text = PlayerPrefs::GetString(Key, "");
    std::string error;
    if (FromJson(text, container_, error)) return;
    const std::string kept = FreeUnreadableKey();
    // The copy must be written before Save, which overwrites Key with the still empty container
    // and commits both values.
    PlayerPrefs::SetString(kept, text);
    Save();
    engine::Log::Warning("[SHOP] The stored ledger cannot be read (" + error + "); kept under \"" + kept +
                         "\", starting with an empty one");
}

void ShopData::Save() const {
    PlayerPrefs::SetString(Key, ToJson(container_));
    PlayerPrefs::Save();
}

void ShopData::AddTransaction(const std::string& offerID) {
    container_.allTransactions.push_back({offerID, engine::DateTime::Now()});
    PlayerPrefs::SetString(Key, ToJson(container_));
}

std::vector<Transaction> ShopData::GetAllTransactions(const OfferLookup& lookup) const {
    std::vector<Transaction> out;
    out.reserve(container_.allTransactions.size());
    // An empty lookup is allowed and resolves each entry to no offer, so the result still matches
    // the ledger in length and order.
    for (const TransactionData& t : container_.allTransactions) out.push_back({lookup ? lookup(t.OfferID) : nullptr, t.CompletedAt});
    return out;
}

}  // namespace shop
