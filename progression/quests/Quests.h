#pragma once
// The quest catalogue asset ("Quests" in the resources) and the formula helpers over the quest counters.
//
// A formula or condition is first rewritten as plain text: every stored counter that is global or belongs
// to the given quest has each occurrence of its key replaced by its value, in store order (so a key inside a
// longer name is replaced too). The text is then evaluated by the shared expression parser, where any name
// left over reads 0.
#include <string>

#include "platform/runtime/Asset.h"
#include "progression/quests/QuestsContainer.h"

class Quests : public engine::Asset {
public:
    QuestsContainer questsContainer;

    // The formula's value truncated toward zero; 0 for an empty or unparsable formula, and for a value
    // that is not finite or does not fit an int.
    static int GetIntResult(const std::string& formula, const std::string& questId);
    // True for an empty or unparsable condition.
    static bool parseCondition(const std::string& condition, const std::string& questId);

    // The counter replacement alone (exposed for the tests of its plain-text rule).
    static std::string ReplaceCounters(const std::string& text, const std::string& questId);
};
