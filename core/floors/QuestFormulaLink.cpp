/*
 * Forwards formulas to one replaceable function pointer, kept in a function-local static so that
 * it is ready even during static initialization.
 */
#include "core/floors/QuestFormulaLink.h"

namespace {
QuestFormulaLink::Evaluator& evaluator() {
    static QuestFormulaLink::Evaluator e = nullptr;
    return e;
}
}  // namespace

void QuestFormulaLink::Set(Evaluator e) { evaluator() = e; }

int QuestFormulaLink::GetIntResult(const std::string& formula, const std::string& questId) {
    Evaluator e = evaluator();
    return e ? e(formula, questId) : 0;
}
