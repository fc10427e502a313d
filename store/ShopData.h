#pragma once
// The ledger of obtained offers, kept as JSON under "pelk-shop-data":
// {"allTransactions":[{"OfferID":"..."}, ...]} in the order of obtaining (dates are not written).
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/DateTime.h"

namespace shop {

struct ShopOfferConfig;

struct TransactionData {
    std::string OfferID;
    engine::DateTime CompletedAt;
};

struct TransactionsContainer {
    std::vector<TransactionData> allTransactions;
};

// A ledger entry resolved through the offer map; `offer` is none for an id the map does not know.
struct Transaction {
    const ShopOfferConfig* offer = nullptr;
    engine::DateTime CompletedAt;
};

class ShopData {
public:
    static constexpr const char* Key = "pelk-shop-data";
    // Where a stored ledger that could not be read is kept before the store starts on an empty one.
    static constexpr const char* UnreadableKey = "pelk-shop-data-unreadable";

    using OfferLookup = std::function<const ShopOfferConfig*(const std::string& offerID)>;

    // Reads the stored ledger, or starts empty. Text that is not a ledger is kept under UnreadableKey
    // (a numbered key when that one is taken), with a warning, and the empty ledger is saved in its
    // place at once, so the next launch reads a good one and keeps nothing twice.
    void Load();
    // Writes the whole ledger and commits the preferences.
    void Save() const;
    // Appends the id and writes the ledger without committing: the purchase is committed together
    // with its grant, so a crash in between leaves neither.
    void AddTransaction(const std::string& offerID);
    // A new list on every call, in stored order.
    std::vector<Transaction> GetAllTransactions(const OfferLookup& lookup) const;

    const TransactionsContainer& container() const { return container_; }
    size_t Count() const { return container_.allTransactions.size(); }

    static std::string ToJson(const TransactionsContainer& container);
    // False with the reason when the text is not a ledger.
    static bool FromJson(const std::string& text, TransactionsContainer& out, std::string& error);

private:
    TransactionsContainer container_;
};

}  // namespace shop
