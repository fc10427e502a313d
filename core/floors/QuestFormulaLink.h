#pragma once
// The quest formulas, as the floors' unlock progress reads them. The quest store links its evaluator
// in when the program starts; without it every formula reads 0.
#include <string>

class QuestFormulaLink {
public:
    using Evaluator = int (*)(const std::string& formula, const std::string& questId);
    static void Set(Evaluator evaluator);
    static int GetIntResult(const std::string& formula, const std::string& questId);
};
